#pragma once
// The numbered library kinds: channel strip, gate, compressor, EQ, effect,
// input patch and output patch libraries, each a CLibraryBase with its own
// counts, layouts, presets and backup elements.

#include "model/Library.h"

class CSceneMemoryBase;

// Channel-library recall filter: keeps the gate link and key settings, the
// compressor links and the linked AUX send pans of the strip.
uint8_t mem_ChLibFilter(ElementTable table, uint32_t element, uint32_t param, uint32_t channel,
                        int32_t value, DirtyMask mask);

class CChLibrary : public CLibraryBase {
 public:
  static constexpr uint32_t kEntrySize = 200;  // every module, checksum at 198-199

  explicit CChLibrary(CMixerMemory* root);
  MemStatus Initialize() override;
  MemStatus SwitchElementTable(uint16_t module) override;
  MemStatus CollectParamsToBuffer(uint16_t module, uint16_t channel, uint8_t* blob,
                                  uint8_t withChecksum) override;
  MemStatus SetDefault(uint16_t entry) override;
  MemStatus ImportData(const uint8_t* blob, uint32_t length, uint8_t* out, uint32_t outLength,
                       uint16_t channel, uint8_t* converted) override;
  using CLibraryBase::ExtractIndParam;
  MemStatus ExtractIndParam(uint16_t entry, uint32_t element, uint32_t param, uint16_t channel,
                            int32_t* value) override;
  MemStatus Recall(uint16_t module, uint16_t channel, uint16_t entry, DirtyMask mask) override;
  MemStatus RecallFromBufferPreProc(uint16_t module, uint16_t channel, const uint8_t* blob,
                                    DirtyMask mask) override;
  MemStatus DeliverParams(uint16_t module, uint16_t channel, uint16_t entry,
                          DirtyMask mask) override;
  MemStatus DeliverParamsFromBuffer(uint16_t module, uint16_t channel, DirtyMask mask,
                                    const uint8_t* blob) override;
  MemStatus SetCurrentData(uint16_t module, uint16_t channel, DirtyMask mask, const void* blob,
                           uint32_t length, uint8_t withUndo) override;

  uint8_t GetModule(uint16_t entry) const;
  uint8_t GetChannel(uint16_t entry) const;
  uint8_t GetSendPair(uint16_t entry) const;
  static void SetModule(uint8_t module, uint8_t* blob) { blob[19] = module; }
  static void SetChannel(uint8_t channel, uint8_t* blob) { blob[20] = channel; }
  void SetSendPair(uint8_t* blob) const;
  static uint8_t GetChannel(const uint8_t* blob) { return blob[20]; }
  static uint8_t GetModule(const uint8_t* blob) { return blob[19]; }
  void DeliverPreProc(uint16_t module, uint16_t channel, const uint8_t* blob);
  void DeliverPostProc(uint16_t module, uint16_t channel, DirtyMask mask);

 protected:
  bool AutomixTarget(uint16_t module, uint32_t* element, uint32_t* param) const override;
  void BuildPresets() override;

 private:
  uint16_t mModule = 0;
};

class CGateLibrary : public CLibraryBase {
 public:
  explicit CGateLibrary(CMixerMemory* root);
  MemStatus Initialize() override;

 protected:
  bool AutomixTarget(uint16_t module, uint32_t* element, uint32_t* param) const override;
  void BuildPresets() override;
};

// Compressor and EQ libraries switch their layout by module; their
// ExtractIndParam accepts any module's element number.
class CCompLibrary : public CLibraryBase {
 public:
  explicit CCompLibrary(CMixerMemory* root);
  MemStatus Initialize() override;
  MemStatus SwitchElementTable(uint16_t module) override;
  using CLibraryBase::ExtractIndParam;
  MemStatus ExtractIndParam(uint16_t entry, uint32_t element, uint32_t param, uint16_t channel,
                            int32_t* value) override;

 protected:
  bool AutomixTarget(uint16_t module, uint32_t* element, uint32_t* param) const override;
  void BuildPresets() override;
};

class CEQLibrary : public CLibraryBase {
 public:
  explicit CEQLibrary(CMixerMemory* root);
  MemStatus Initialize() override;
  MemStatus SwitchElementTable(uint16_t module) override;
  using CLibraryBase::ExtractIndParam;
  MemStatus ExtractIndParam(uint16_t entry, uint32_t element, uint32_t param, uint16_t channel,
                            int32_t* value) override;

 protected:
  bool AutomixTarget(uint16_t module, uint32_t* element, uint32_t* param) const override;
  void BuildPresets() override;
};

// Effect library: the channel argument is the effect unit 0-3.
class CEffectLibrary : public CLibraryBase {
 public:
  explicit CEffectLibrary(CMixerMemory* root);
  MemStatus Initialize() override;
  MemStatus CollectParamsCore(uint16_t unit, uint8_t* blob) override;
  MemStatus Store(uint16_t module, uint16_t unit, uint16_t entry, DirtyMask mask) override;
  MemStatus Recall(uint16_t module, uint16_t unit, uint16_t entry, DirtyMask mask) override;
  MemStatus RecallFromBufferPreProc(uint16_t module, uint16_t unit, const uint8_t* blob,
                                    DirtyMask mask) override;
  MemStatus DeliverParamsWithEnableCore(uint16_t unit, DirtyMask mask, uint8_t enable,
                                        const uint8_t* blob) override;
  using CLibraryBase::GetCurrentTitle;
  MemStatus GetCurrentTitle(uint16_t module, uint16_t unit, char* out) override;
  MemStatus SetCurrentTitle(uint16_t module, uint16_t unit, const char* title,
                            DirtyMask mask) override;
  MemStatus SetTitle(uint16_t entry, const char* title, DirtyMask mask) override;

  // Effect type of each of the 56 presets, in preset order.
  static const uint8_t kPresetTypes[56];

 protected:
  uint16_t StatusChannel(uint16_t channel) const override { return channel; }
  bool AutomixTarget(uint16_t module, uint32_t* element, uint32_t* param) const override;
  void BuildPresets() override;

 private:
  MemStatus CheckType(uint16_t unit, int32_t type) const;
};

// Patch libraries: after a store or recall the scene memory learns the
// current patch number. The input and output kinds differ only in their
// elements, layout and the scene memory's record of the current patch.
class CPatchLibrary : public CLibraryBase {
 public:
  MemStatus Initialize() override;
  MemStatus Store(uint16_t module, uint16_t channel, uint16_t entry, DirtyMask mask) override;
  MemStatus Recall(uint16_t module, uint16_t channel, uint16_t entry, DirtyMask mask) override;

 protected:
  using CurrentPatchSetter = MemStatus (CSceneMemoryBase::*)(uint16_t number);
  CPatchLibrary(CMixerMemory* root, uint16_t mainElement, uint32_t statusElement,
                uint32_t titleElement, const VerTable* versions, uint32_t automixElement,
                CurrentPatchSetter setCurrent);
  bool AutomixTarget(uint16_t module, uint32_t* element, uint32_t* param) const override;
  void BuildPresets() override;

 private:
  // Tells the scene memory the patch now current: the entry, or the undo
  // number for entry 0.
  void NoteCurrentPatch(uint16_t entry, int32_t undoNum) const;

  const VerTable* mVersions;
  uint32_t mAutomixElement;
  CurrentPatchSetter mSetCurrent;
};

class CInPatchLibrary : public CPatchLibrary {
 public:
  explicit CInPatchLibrary(CMixerMemory* root);
};

class COutPatchLibrary : public CPatchLibrary {
 public:
  explicit COutPatchLibrary(CMixerMemory* root);
};

// ---- kinds of the model that this console does not create -------------------------------

// Surround monitor delivery filter: keeps the speaker oscillator switches
// (kSetupSurrMonitor parameters 26 and 27) as they are.
uint8_t surr_CopyFilter(ElementTable table, uint32_t element, uint32_t param, uint32_t channel,
                        int32_t value, DirtyMask mask);

// GEQ library: one entry, an empty version table, blobs of size 0.
class CGEQLibrary : public CLibraryBase {
 public:
  explicit CGEQLibrary(CMixerMemory* root);
  MemStatus Initialize() override;

 protected:
  bool AutomixTarget(uint16_t module, uint32_t* element, uint32_t* param) const override;
  void BuildPresets() override {}
};

// Bus-to-stereo library: after a delivery the on switch and level of every
// even bus of a pair are written again, so that the pair rule brings the
// partner bus along.
class CBusToStereoLibrary : public CLibraryBase {
 public:
  static constexpr uint32_t kNumBuses = 8;

  explicit CBusToStereoLibrary(CMixerMemory* root);
  MemStatus Initialize() override;
  MemStatus DeliverParamsWithEnableCore(uint16_t channel, DirtyMask mask, uint8_t enable,
                                        const uint8_t* blob) override;

 protected:
  bool AutomixTarget(uint16_t module, uint32_t* element, uint32_t* param) const override;
  void BuildPresets() override;
};

// Surround monitor library: no user entries; blobs are delivered through
// SetCurrentData or SetData of the collection interface. Older blobs are
// brought up to the current layout with the newer parameters filled from
// their predecessors; a delivery may snap the monitor level to SPL85 and
// ends with the oscillator rotation off and the THX preset limit.
class CSurroundMonitorLibrary : public CLibraryBase {
 public:
  static constexpr uint32_t kOldBlobSize = 126;  // version-0 blobs, relabelled as version 1
  static constexpr uint16_t kCurrentVersion = 2;

  explicit CSurroundMonitorLibrary(CMixerMemory* root);
  MemStatus Initialize() override;
  // Works on a copy: the caller's blob is never changed, and a version-0
  // blob whose checksum is wrong is refused before it is relabelled.
  MemStatus ImportData(const uint8_t* blob, uint32_t length, uint8_t* out, uint32_t outLength,
                       uint16_t channel, uint8_t* converted) override;
  MemStatus ConvertData(const uint8_t* blob, uint32_t length, uint8_t* out, uint32_t outLength,
                        uint16_t channel) override;
  MemStatus DeliverParamsWithEnableCore(uint16_t channel, DirtyMask mask, uint8_t enable,
                                        const uint8_t* blob) override;

 protected:
  bool AutomixTarget(uint16_t module, uint32_t* element, uint32_t* param) const override;
  void BuildPresets() override;
};
