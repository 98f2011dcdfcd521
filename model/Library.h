#pragma once
// CLibraryBase: a collection that keeps many blobs, its entries. Entry 0 is
// the undo slot, entries 1..p read-only presets, the rest user entries. A
// library stores a strip into an entry, recalls an entry into a strip, clears,
// titles and protects entries, reads and writes them raw, mirrors its current
// number, title and undo state into backup elements and tells registered
// callbacks about every change.

#include <cstdint>
#include <vector>

#include "model/Collection.h"

// Library kinds (library number = kind).
enum LibraryKind : uint8_t {
  kLibScene = 0,
  kLibChannel = 1,
  kLibGate = 2,
  kLibComp = 3,
  kLibEQ = 4,
  kLibEffect = 6,
  kLibInPatch = 7,
  kLibOutPatch = 8,
};

// Strip kinds of library and copy operations.
enum LibModule : uint16_t {
  kModInput = 0,
  kModBus = 1,
  kModAUX = 2,
  kModMatrix = 3,
  kModStereo = 4
};

enum LibCallbackKind : uint8_t {
  kLibCbStore = 0,
  kLibCbRecall = 1,
  kLibCbClear = 2,
  kLibCbTitle = 3,
  kLibCbSort = 4,
  kLibCbProtect = 5,
  kLibCbPatchLink = 7,
  kLibCbDataSet = 8,
};

struct CallbackParams {
  ElementTable table;
  uint32_t mask;
  uint16_t entry;
  uint16_t module;  // for a protect callback: the new protect value
  uint16_t channel;
};

using LibraryCallbackProc = void (*)(LibCallbackKind kind, CallbackParams params);

// Texts of entries without data and of a valid undo slot.
extern const char kLibNoDataTitle[17];
extern const char kLibUndoTitle[17];

class CLibraryBase : public CCollectionBase {
 public:
  static constexpr uint32_t kNumCallbackKeys = 11;
  // Undo kinds written to the status element.
  enum : uint8_t { kUndoStore = 0, kUndoRecall = 1, kUndoRecallUndo = 2, kUndoClear = 3 };

  explicit CLibraryBase(CMixerMemory* root);
  ~CLibraryBase() override;

  MemStatus Initialize() override;
  MemStatus AllocateMemory() override;
  MemStatus GetDataInfo(uint16_t entry, const uint8_t** pointer, uint32_t* size) override;
  MemStatus GetData(uint16_t entry, void* out, uint32_t length) override;
  // Imports a blob (any version) into an entry; nothing is delivered. A
  // refused blob leaves the entry as it was.
  MemStatus SetData(uint16_t entry, const void* blob, uint32_t length, DirtyMask mask,
                    uint8_t ignoreProtect) override;
  MemStatus CollectParamsToBuffer(uint16_t module, uint16_t channel, uint8_t* blob,
                                  uint8_t withChecksum) override;
  MemStatus DeliverParamsFromBuffer(uint16_t module, uint16_t channel, DirtyMask mask,
                                    const uint8_t* blob) override;
  MemStatus GetInitialData(uint8_t* out, uint32_t length, uint16_t channel) override;

  virtual void SetCallbackEnable(uint8_t on);
  virtual uint8_t GetCallbackEnable() const;
  virtual void InitUndo();
  virtual void ForceWriteEnable(uint8_t on) { mForceWrite = on; }
  virtual MemStatus SetLibParamDirty(uint16_t channel, DirtyMask mask);
  virtual uint32_t GetNumLibrary() const { return mNumEntries; }
  virtual MemStatus ExtractIndParam(uint16_t entry, uint32_t element, uint32_t param,
                                    int32_t* value);
  virtual MemStatus ExtractIndParam(uint16_t entry, uint32_t element, uint32_t param,
                                    uint16_t channel, int32_t* value);
  virtual MemStatus StoreWithNum(uint16_t module, uint16_t channel, uint16_t number);
  // Stores and, when the store succeeded, titles the entry; returns the store's code.
  virtual MemStatus StoreWithTitle(uint16_t module, uint16_t channel, uint16_t entry,
                                   const char* title, DirtyMask mask);
  // A failed store changes nothing: no Now, no undo slot, no callback.
  virtual MemStatus Store(uint16_t module, uint16_t channel, uint16_t entry, DirtyMask mask);
  virtual MemStatus RecallWithNum(uint16_t module, uint16_t channel, uint16_t number,
                                  DirtyMask mask);
  virtual MemStatus Recall(uint16_t module, uint16_t channel, uint16_t entry, DirtyMask mask);
  virtual MemStatus RecallToBuffer(uint16_t module, uint16_t channel, uint16_t entry,
                                   uint8_t* buffer);
  virtual MemStatus Clear(uint16_t entry, DirtyMask mask);
  virtual MemStatus SetTitleWithNum(uint16_t number, const char* title);
  virtual MemStatus SetTitle(uint16_t entry, const char* title, DirtyMask mask);
  virtual MemStatus SetTitleToBuffer(uint8_t* blob, const char* title);
  virtual MemStatus GetTitle(uint16_t entry, char* out);
  virtual MemStatus GetTitleFromBuffer(const uint8_t* blob, char* out);
  virtual MemStatus GetCurrentTitle(char* out);
  virtual MemStatus GetCurrentTitle(uint16_t module, uint16_t channel, char* out);
  virtual MemStatus SetCurrentTitle(uint16_t module, uint16_t channel, const char* title,
                                    DirtyMask mask);
  virtual MemStatus SetProtect(uint16_t entry, uint8_t on, DirtyMask mask);
  virtual uint8_t GetProtect(uint16_t entry);
  virtual uint8_t GetProtectFromBuffer(const uint8_t* blob);
  virtual MemStatus SetProtectToBuffer(uint8_t* blob, uint32_t length, uint8_t on);
  virtual bool IsReadOnly(uint16_t entry) const;
  virtual bool HasValidData(uint16_t entry);
  virtual MemStatus GetNumberString(uint16_t entry, char* out);
  virtual MemStatus GetCurrentData(uint16_t module, uint16_t channel, void* out, uint32_t length);
  virtual MemStatus SetCurrentData(uint16_t module, uint16_t channel, DirtyMask mask,
                                   const void* blob, uint32_t length, uint8_t withUndo);
  virtual void AutomixRecallNotify(uint16_t module, uint16_t channel, uint16_t number);
  virtual uint16_t CalcCheckSumForTable(uint16_t entry, uint32_t size);
  virtual int SetLibraryCallbackProc(uint32_t key, LibraryCallbackProc callback);
  virtual MemStatus FillZero(uint16_t entry);
  virtual MemStatus CopyLibrary(uint16_t source, uint16_t destination);
  virtual uint16_t CalcCheckSum(uint16_t entry, uint32_t size);
  virtual void SetCheckSum(uint16_t entry, uint32_t size);
  virtual uint16_t GetCheckSum(uint16_t entry, uint32_t size);
  virtual bool CheckCheckSum(uint16_t entry, uint32_t size);
  // The same on a blob held anywhere: the checksum of bytes start..end-1
  // (its last word is the stored checksum), storing and reading the last
  // word of a blob of size bytes. A range shorter than one word gives 0xFFFF
  // / false; null blobs give 0 / false and store nothing.
  static uint16_t CalcCheckSumCore(const uint8_t* words, uint32_t start, uint32_t end);
  static void SetCheckSumCore(uint16_t value, uint8_t* words, uint32_t size);
  static uint16_t GetCheckSumCore(const uint8_t* words, uint32_t size);
  static bool CheckCheckSumCore(const uint8_t* words, uint32_t start, uint32_t end);
  virtual bool IsPreset(uint16_t entry) const { return entry >= 1 && entry <= mNumPresets; }
  virtual uint32_t PresetIndex(uint16_t entry) const { return entry - 1u; }
  virtual uint32_t MemblockIndex(uint16_t entry) const {
    return entry == 0 ? 0 : entry + mExtraBlocks - mNumPresets;
  }
  virtual MemStatus GetIndLibAddress(uint16_t entry, uint8_t** pointer);
  virtual MemStatus GetVersion(uint16_t entry, uint16_t* version);
  virtual MemStatus SetLibAttribute(uint16_t entry, uint8_t attribute);
  virtual MemStatus GetLibAttribute(uint16_t entry, uint8_t* attribute);
  virtual MemStatus SetLibAttributeCore(uint8_t attribute, uint8_t* blob, uint32_t length);
  virtual uint8_t GetLibAttributeCore(const uint8_t* blob);
  virtual MemStatus CollectParamsToLib(uint16_t module, uint16_t channel, uint16_t entry);
  virtual MemStatus DeliverParams(uint16_t module, uint16_t channel, uint16_t entry,
                                  DirtyMask mask);
  virtual MemStatus DeliverParamsWithEnable(uint16_t channel, uint16_t entry, DirtyMask mask,
                                            uint8_t enable);
  virtual void SetCheckSumToBuffer(uint8_t* blob, uint32_t length) {
    mem_BlobSetCheckSum(blob, length);
  }
  virtual MemStatus SetDefault(uint16_t entry);
  virtual MemStatus SetDefaultCore(uint16_t entry, uint8_t* blob);
  virtual MemStatus SwitchElementTable(uint16_t module) { return kMemNoError; }
  virtual void ExecLibraryCallbackProc(LibCallbackKind kind, DirtyMask mask, CallbackParams params);
  virtual void SetLibNumberNow(uint16_t channel, uint16_t entry);
  virtual void SetLibNumberLast(uint16_t channel, uint16_t entry);
  virtual void SetLibUndoInfo(uint16_t channel, uint8_t kind, uint16_t entry);
  virtual void CallRecallCallback(uint16_t module, uint16_t channel, uint16_t entry,
                                  DirtyMask mask);
  virtual void CallEffectRecallCallback(uint16_t module, uint16_t channel, uint16_t entry,
                                        DirtyMask mask);
  virtual void CallStoreCallback(uint16_t module, uint16_t channel, uint16_t entry, DirtyMask mask);
  virtual void StoreToUndoAsRecall(uint16_t channel, DirtyMask mask, uint8_t ofUndo);
  virtual void CopyToUndoMemory(const uint8_t* blob);
  virtual MemStatus RecallFromBufferPreProc(uint16_t module, uint16_t channel, const uint8_t* blob,
                                            DirtyMask mask);
  virtual void RecallFromBufferPostProc(MemStatus result, uint16_t module, uint16_t channel,
                                        const uint8_t* blob, DirtyMask mask);

  // Pointer to an entry's blob (null out of range).
  uint8_t* EntryPointer(uint16_t entry) const;
  uint16_t GetNumberOffset() const { return mNumberOffset; }
  uint32_t GetNumPresets() const { return mNumPresets; }
  uint32_t GetStatusElement() const { return mStatusElement; }
  uint32_t GetTitleElement() const { return mTitleElement; }
  uint16_t GetMainElement() const { return mMainElement; }

 protected:
  // Channel of the status element that receives Now, Last and undo state.
  virtual uint16_t StatusChannel(uint16_t channel) const { return 0; }
  // Automix element and parameter of a module; false when none.
  virtual bool AutomixTarget(uint16_t module, uint32_t* element, uint32_t* param) const {
    return false;
  }
  // Fills the preset store (mNumPresets blobs of the data size).
  virtual void BuildPresets();
  // Starts a preset blob: defaults, title, current version; the caller
  // adjusts fields and then seals it.
  uint8_t* PresetBlob(uint32_t index);
  void InitPreset(uint32_t index, const char* title);
  void SealPreset(uint32_t index);
  // Writes a value into a preset blob (entry `index + 1`); ignored when not carried.
  void PresetValue(uint32_t index, uint32_t element, uint32_t param, int32_t value);
  bool EntryHasData(uint16_t entry);
  // Configures the library: counts, read-only range, offset, elements.
  void Configure(uint32_t entries, uint32_t presets, uint32_t extra, uint16_t numberOffset,
                 uint16_t mainElement, uint32_t statusElement, uint32_t titleElement);

  uint32_t mNumEntries = 0;
  uint32_t mNumPresets = 0;
  uint32_t mExtraBlocks = 0;
  const uint8_t* mPresets = nullptr;
  uint8_t* mPrevState = nullptr;
  uint8_t* mEntries = nullptr;
  uint16_t mMainElement = 22;
  uint16_t mReadOnlyFirst = 0;
  uint16_t mReadOnlyLast = 0;
  uint16_t mNumberOffset = 0;
  uint8_t mForceWrite = 0;
  uint32_t mStatusElement = 0;
  uint32_t mLastParam = 1;
  uint32_t mTitleElement = 0;
  LibraryCallbackProc mCallbacks[kNumCallbackKeys] = {};
  std::vector<uint8_t> mPresetStore;
};
