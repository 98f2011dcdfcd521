#pragma once
// The setup-side collections moved as bulk dumps: program change table,
// control change table, user-defined layers, user-defined keys, setup memory
// and user-assignable layer. The channel argument of their operations is the bank.

#include "model/Collection.h"

// Keeps the editor's own meter, remote, DIO, solo, automix and monitor
// settings out of a delivered setup blob.
uint8_t setup_DeliverFilter(ElementTable table, uint32_t element, uint32_t param, uint32_t channel,
                            int32_t value, DirtyMask mask);

// Collection numbers (collection table index).
enum CollectionKind : uint8_t {
  kColProgram = 4,
  kColControl = 5,
  kColUdefLayer = 6,
  kColUdefKey = 8,
  kColSetup = 9,
  kColAsgnLayer = 11,
};

// A collection of one version table, bank count and current/highest version.
class CSimpleCollection : public CCollectionBase {
 public:
  CSimpleCollection(CMixerMemory* root, const VerTable* table, uint16_t current, uint16_t highest,
                    uint16_t banks);
  MemStatus Initialize() override;

 private:
  const VerTable* mTableOfVersions;
  uint16_t mCurrent;
  uint16_t mHighest;
};

class CPragramCollection : public CSimpleCollection {
 public:
  explicit CPragramCollection(CMixerMemory* root);
};

class CControlCollection : public CSimpleCollection {
 public:
  explicit CControlCollection(CMixerMemory* root);
};

class CUdefLayerCollection : public CSimpleCollection {
 public:
  explicit CUdefLayerCollection(CMixerMemory* root);
};

class CUdefKeyCollection : public CSimpleCollection {
 public:
  explicit CUdefKeyCollection(CMixerMemory* root);
};

class CAsgnLayerCollection : public CSimpleCollection {
 public:
  explicit CAsgnLayerCollection(CMixerMemory* root);
};

class CSetupCollection : public CSimpleCollection {
 public:
  // Size of the first setup blob format, relabelled before import.
  static constexpr uint32_t kOldBlobSize = 4700;

  explicit CSetupCollection(CMixerMemory* root);
  MemStatus Initialize() override;
  // Works on a copy: the caller's blob is never changed.
  MemStatus ImportData(const uint8_t* blob, uint32_t length, uint8_t* out, uint32_t outLength,
                       uint16_t channel, uint8_t* converted) override;
};

// The plug-in user-defined knob collection: part of the model but not
// created for this console (its version table holds no layout and it serves
// no banks). A 144-byte version-0 blob is a half-sized blob carrying knobs
// for two channels: it is assembled into the full layout of bank / 2, at
// channels 2 x (bank AND 1) and the one after, and delivered as converted
// data. Any other blob takes the ordinary SetData.
class CUdefPluginCollection : public CSimpleCollection {
 public:
  static constexpr uint32_t kHalfBlobSize = 144;
  static constexpr uint32_t kKnobElement = 149;  // kSetupPluginUDFKnob
  static constexpr uint32_t kKnobParams = 35;
  // table and banks default to the empty table and no banks of this console.
  explicit CUdefPluginCollection(CMixerMemory* root, const VerTable* table = nullptr,
                                 uint16_t banks = 0);
  MemStatus SetData(uint16_t bank, const void* blob, uint32_t length, DirtyMask mask,
                    uint8_t flag) override;
  // Builds the work buffer from a half-sized blob (read as version 1);
  // the caller's blob is not changed.
  MemStatus AssembleHalfSizedData(uint16_t bank, const uint8_t* blob, uint32_t length);
};
