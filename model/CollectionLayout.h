#pragma once
// Static layout tables of the collection blob: which element parameters a
// blob carries, in blob order, for each layout version of each collection
// kind, and the value conversions applied to blobs of older versions.

#include <cstdint>

#include "model/MemStatus.h"

// One layout row.
struct VerCtrlRow {
  uint16_t channels;    // channels carried (n)
  uint16_t element;     // element number
  uint16_t lastParam;   // last parameter carried
  uint16_t firstParam;  // first parameter carried
  uint16_t flags;       // row flags below
  uint16_t reserved;
};

// Row flags.
constexpr uint16_t kRowCarried = 0x8000;    // values are part of the blob
constexpr uint16_t kRowDelivered = 0x4000;  // values are written back on delivery
constexpr uint16_t kRowChannelModeMask = 0x3000;
constexpr uint16_t kRowThroughWrite = 0x0800;  // fast delivery still uses the checked write
constexpr int kRowChannelModeShift = 12;
// Channel modes: first channel of the row for the channel argument c.
enum : uint16_t { kRowModeFixed0 = 0, kRowModeFixed = 1, kRowModeChannel = 2, kRowModeBank = 3 };
// A row whose flags word is at least this is collected.
constexpr uint16_t kRowCollectThreshold = 0x4000;

inline uint16_t mem_RowChannelMode(const VerCtrlRow& r) {
  return uint16_t((r.flags & kRowChannelModeMask) >> kRowChannelModeShift);
}
inline uint32_t mem_RowFirstChannel(const VerCtrlRow& r, uint32_t c) {
  switch (mem_RowChannelMode(r)) {
    case kRowModeChannel:
      return c;
    case kRowModeBank:
      return c * r.channels;
    default:
      return 0;
  }
}

struct VerCtrlTable {
  uint32_t count;
  const VerCtrlRow* rows;
};

// Converts one old value; returns 0 on success.
using ConvertProc = MemStatus (*)(int32_t value, int32_t* out);

struct ConvSuitRow {
  uint16_t element;
  uint16_t param;
  uint32_t oldKind;  // the parameter's kind in the old layout
  ConvertProc proc;
};

struct ConvSuitTable {
  uint32_t count;
  const ConvSuitRow* rows;
};

struct VerTableEntry {
  const VerCtrlTable* layout;       // null: no layout for this version
  const ConvSuitTable* conversion;  // null: plain copy
};

// Versions 0..highest of one collection kind.
struct VerTable {
  uint16_t highest;
  const VerTableEntry* entries;  // highest + 1 entries
};

// Conversion tables.
extern const ConvSuitTable _ConvSuitKestrelV1ToSiskinV2;
extern const ConvSuitTable _ConvSuitKestrelV2ToSiskinV2;
extern const ConvSuitTable _ConvSuitSiskinV1ToSiskinV2;

// Version tables of the libraries.
extern const VerTable _SceneVerTable;
extern const VerTable _InputPatchVerTable;
extern const VerTable _OutPatchVerTable;
extern const VerTable _EQChVerTable;
extern const VerTable _EQBusVerTable;
extern const VerTable _EQAUXVerTable;
extern const VerTable _EQStVerTable;
extern const VerTable _GateVerTable;
extern const VerTable _CompChVerTable;
extern const VerTable _CompBusVerTable;
extern const VerTable _CompAUXVerTable;
extern const VerTable _CompStVerTable;
extern const VerTable _EffectVerTable;
extern const VerTable _ChLibChVerTable;
extern const VerTable _ChLibBusVerTable;
extern const VerTable _ChLibAUXVerTable;
extern const VerTable _ChLibStVerTable;
// Libraries of the model that this console does not create.
extern const VerTable _GEQVerTable;     // empty: no layout
extern const VerTable _Bus2StVerTable;  // versions 0-1
extern const VerTable _SurMonVerTable;  // versions 0-2, layouts for 1 and 2
// Version tables of the setup-side collections.
extern const VerTable _ProgramVerTable;
extern const VerTable _ControlVerTable;
extern const VerTable _UdefRmtVerTable;
extern const VerTable _UdefKeyVerTable;
extern const VerTable _SetUpVerTable;
extern const VerTable _UdefPluginVerTable;  // empty: no layout for versions 0-1
extern const VerTable _AsgnLayerVerTable;
