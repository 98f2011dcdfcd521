#pragma once
// CSceneMemory: the scene library (library 0). 101 slots (0 undo, 1 initial
// data, 2-100 scenes 1-99), each holding one stored scene in a sector file
// store: file 0 the undo slot as an uncompressed scene blob, files 1-100 the
// stored scenes compressed, files 101-200 their shadows (the last edited state
// of each scene while scene auto mode is on). A 101-entry big-endian index
// table maps slots to files, so scenes are reordered without moving data.
//
// Stored scene: bytes 0-19 of the scene blob (title, version, attribute and
// patch-link word), an LH5-layout stream of blob bytes 20..L-3, a pad byte
// when the stream length is odd, and the block checksum in the last word.
//
// Store, recall (with recall safe, shadows and the linked patch libraries),
// undo, clear, list operations and data set from outside all work here.
// No locks: callers hold the parameter server's mutex.

#include <cstdint>
#include <vector>

#include "model/MemFile.h"
#include "model/SceneMemoryBase.h"

using SceneFadeCallbackProc = void (*)(uint32_t mask);

class CSceneMemory : public CSceneMemoryBase {
 public:
  static constexpr uint16_t kNumSlots = 101;
  // Slot 1 holds the initial data (scene number 0) under this title.
  static constexpr uint16_t kInitialDataSlot = 1;
  static constexpr char kInitialDataTitle[17] = "Initial Data    ";
  static constexpr uint16_t kNumFiles = 201;
  static constexpr uint16_t kSectorSize = 512;
  static constexpr uint16_t kSectorCount = 1026;
  static constexpr uint32_t kStoreBytes = uint32_t(kSectorSize) * kSectorCount;  // 525,312
  static constexpr uint32_t kMinWorkSize = 12032;
  static constexpr uint32_t kIndexTableSize = 2u * kNumSlots;  // 202
  static constexpr uint16_t kMaxPatchNumber = 33;
  static constexpr int32_t kInitialFaderLevel = 823;
  // Every value a recall or undo delivers is marked with mask & this.
  static constexpr DirtyMask kRecallMaskKeep = 0xFFFFFD19u;

  explicit CSceneMemory(CMixerMemory* root);
  ~CSceneMemory() override;

  // ---- lifecycle ----------------------------------------------------------------
  MemStatus Initialize() override;
  void FileInitialize() override;
  void LibIndexTableInitialize() override;
  void InitUndo() override;
  uint16_t GetNumScene() const { return kNumSlots; }
  MemStatus SetSceneParamDirty(DirtyMask mask);

  // ---- files ------------------------------------------------------------------
  // File of a raw number: r, or r + 100 while the shadow flag is set; raw 0 is file 0.
  uint16_t GetFileIDFromRawLib(uint16_t raw) const;
  // Raw number of a slot from the index table (0xFFFF out of range).
  uint16_t RawOfSlot(uint16_t slot) const;
  // File of a data index: 0-100 a slot, 101-200 the shadow of slot index - 100.
  uint16_t FileOfIndex(uint16_t index) const;
  // Size of a file in bytes (rounded up to whole sectors on request); 0 on failure.
  uint32_t FileSize(uint16_t file, bool rounded = false) const;
  // Reads a whole file into buffer (capacity bytes); size returns its length.
  MemStatus ReadFile(uint16_t file, uint32_t* size, uint8_t* buffer, uint32_t capacity);
  // Writes size bytes into file when they fit (the file's own sectors count as free).
  MemStatus WriteIfSpaceAvailable(uint16_t file, uint32_t size, const uint8_t* buffer);
  // Expands (and converts) a file into out, which holds the scene data size.
  // An empty file gives 0 and leaves out untouched.
  MemStatus ReadFileWithExpand(uint16_t file, uint8_t* out, uint8_t* converted = nullptr);
  MemStatus WriteFileWithCompress(uint16_t file, const uint8_t* blob);
  // Compresses a scene blob into its stored form; returns the stored size.
  uint32_t CompressToBuffer(const uint8_t* blob, uint8_t* out);
  // Checks and expands a stored scene into out (outCapacity bytes, at least
  // the data size), converting older layouts.
  MemStatus ExpandConvertSceneToBuffer(const uint8_t* stored, uint32_t size, uint8_t* out,
                                       uint32_t outCapacity, uint8_t* converted);
  MemStatus ConvertData(const uint8_t* blob, uint32_t length, uint8_t* out, uint32_t outLength,
                        uint16_t channel) override;
  MemStatus CopyScene(uint16_t fromFile, uint16_t toFile);
  // Empties the file of raw number `raw` (through the shadow flag).
  MemStatus FillZero(uint16_t raw) override;
  bool HasValidData(uint16_t index) override;

  // ---- room -----------------------------------------------------------------
  uint32_t FreeMem() const;
  uint32_t FreeMemExceptUndo() const;
  int32_t FreeMemRatio() const;
  MemStatus CheckMemoryAvailable(uint16_t index, uint32_t size) const;

  // ---- data access ------------------------------------------------------------
  MemStatus GetDataInfo(uint16_t index, const uint8_t** pointer, uint32_t* size) override;
  MemStatus GetData(uint16_t index, void* out, uint32_t capacity) override;
  MemStatus SetData(uint16_t index, const void* stored, uint32_t size, DirtyMask mask,
                    uint8_t force) override;
  MemStatus GetDataWithExpand(uint16_t slot, uint8_t* out, uint8_t* converted) override;
  MemStatus SetDataWithCompress(uint16_t slot, const uint8_t* blob) override;
  MemStatus CollectParamsToBuffer(uint16_t module, uint16_t channel, uint8_t* blob,
                                  uint8_t withChecksum) override;
  // Collects the current scene and compresses it into out; returns the stored size.
  uint32_t CollectParamsCompressToBuffer(uint16_t module, uint16_t channel, uint8_t* out);
  MemStatus GetInitialData(uint8_t* out, uint32_t length, uint16_t channel) override;
  MemStatus SetDefault(uint16_t slot) override;
  void CopyToUndoMemory(const uint8_t* blob) override;
  MemStatus CopyLibrary(uint16_t, uint16_t) override { return kMemNoError; }
  using CLibraryBase::ExtractIndParam;
  MemStatus ExtractIndParam(uint16_t slot, uint32_t element, uint32_t param, uint16_t channel,
                            int32_t* value) override;
  MemStatus ExtractIndParamCont(uint16_t slot, uint32_t element, uint32_t param, uint16_t channel,
                                int32_t* value);
  uint16_t GetCheckSum(uint16_t slot, uint32_t size) override;
  bool CheckCheckSum(uint16_t slot, uint32_t size) override;
  uint16_t GetCheckSumBuf(uint16_t slot, uint32_t size, const uint8_t* blob) const;
  bool CheckCheckSumBuf(uint16_t slot, uint32_t size, const uint8_t* blob) const;

  // ---- store, recall, undo, clear ------------------------------------------------
  MemStatus Store(uint16_t module, uint16_t channel, uint16_t slot, DirtyMask mask) override;
  MemStatus Recall(uint16_t module, uint16_t channel, uint16_t slot, DirtyMask mask) override;
  MemStatus Undo(uint16_t module, uint16_t channel, uint16_t slot, DirtyMask mask);
  MemStatus Clear(uint16_t slot, DirtyMask mask) override;
  MemStatus DeliverParams(uint16_t module, uint16_t channel, uint16_t raw, DirtyMask mask) override;
  MemStatus DeliverParamsWithEnable(uint16_t channel, uint16_t raw, DirtyMask mask,
                                    uint8_t enable) override;
  MemStatus DeliverParamsWithEnableCore(uint16_t channel, DirtyMask mask, uint8_t enable,
                                        const uint8_t* blob) override;
  MemStatus DeliverParamsExpandFromBuffer(uint16_t module, uint16_t channel, uint16_t slot,
                                          DirtyMask mask, const uint8_t* stored, uint32_t size,
                                          uint8_t asRecall);
  MemStatus RecallFromBufferPreProc(uint16_t module, uint16_t channel, const uint8_t* blob,
                                    DirtyMask mask) override;
  void RecallFromBufferPostProc(MemStatus result, uint16_t module, uint16_t channel,
                                const uint8_t* blob, DirtyMask mask) override;
  MemStatus RecallToBuffer(uint16_t module, uint16_t channel, uint16_t slot,
                           uint8_t* image) override;
  MemStatus SetSceneDataCore(uint16_t index, const uint8_t* stored, uint32_t size, DirtyMask mask,
                             uint8_t force);
  void SetRecalling(uint8_t on) override;
  void AutomixRecallNotify(uint16_t module, uint16_t channel, uint16_t slot) override;

  // ---- shadows and scene auto mode ----------------------------------------------
  bool IsSceneAutoMode() const;
  bool IsSceneDirty() const;
  bool IsAutomixRec() const;
  MemStatus BackupToShadow();
  bool RecallFromShadow(uint16_t slot) const;
  MemStatus CopySceneShadow(uint16_t direction);
  MemStatus FreeShadow();
  MemStatus RecallLinkedPatchLibrary(uint16_t slot, DirtyMask mask);
  MemStatus RecallLinkedPatchLibrary(const uint8_t* stored, DirtyMask mask);
  MemStatus ResetEditMark(uint16_t slot, DirtyMask mask, uint8_t fromShadow);
  MemStatus StartSceneFade(DirtyMask mask);
  MemStatus SetFadeTimeCallbackProc(uint32_t index, SceneFadeCallbackProc callback);
  void PrepareTouchSafe();
  MemStatus GetFrontLayerFaders(uint32_t records[17][3]);
  void WrapupTouchSafe();
  void ClearGlobalPasteUndo();

  // ---- titles, attributes, patch links -----------------------------------------------
  MemStatus SetTitle(uint16_t slot, const char* title, DirtyMask mask) override;
  MemStatus GetTitle(uint16_t slot, char* out) override;
  MemStatus SetTitleToCompressedBuffer(uint8_t* stored, uint32_t size, const char* title);
  MemStatus GetTitleFromCompressedBuffer(const uint8_t* stored, char* out);
  MemStatus GetCurrentTitle(char* out) override;
  MemStatus GetCurrentTitle(uint16_t module, uint16_t channel, char* out) override;
  MemStatus SetCurrentTitle(uint16_t module, uint16_t channel, const char* title,
                            DirtyMask mask) override;
  MemStatus GetVersion(uint16_t slot, uint16_t* version) override;
  MemStatus SetLibAttribute(uint16_t slot, uint8_t attribute) override;
  MemStatus GetLibAttribute(uint16_t slot, uint8_t* attribute) override;
  uint8_t GetProtect(uint16_t slot) override;
  MemStatus SetInPatch(uint16_t slot, uint16_t number, DirtyMask mask);
  MemStatus SetOutPatch(uint16_t slot, uint16_t number, DirtyMask mask);
  MemStatus GetInPatch(uint16_t slot, uint16_t* number);
  MemStatus GetOutPatch(uint16_t slot, uint16_t* number);
  static MemStatus SetInPatchToBuffer(uint8_t* blob, uint16_t number);
  static MemStatus SetOutPatchToBuffer(uint8_t* blob, uint16_t number);
  static MemStatus GetInPatchFromBuffer(const uint8_t* blob, uint16_t* number);
  static MemStatus GetOutPatchFromBuffer(const uint8_t* blob, uint16_t* number);
  MemStatus SetCurrentInPatch(uint16_t number) override;
  MemStatus SetCurrentOutPatch(uint16_t number) override;
  MemStatus GetCurrentInPatch(uint16_t* number) const override;
  MemStatus GetCurrentOutPatch(uint16_t* number) const override;

  // ---- order ----------------------------------------------------------------------
  MemStatus SortScene(uint16_t from, uint16_t to, DirtyMask mask);
  MemStatus InsertLibrary(uint16_t from, uint16_t to, uint16_t count, DirtyMask mask);
  MemStatus SwapLibrary(uint16_t a, uint16_t b, uint16_t count, DirtyMask mask);
  MemStatus CheckInsSwapCondition(uint16_t from, uint16_t to, uint16_t count, uint8_t isSwap) const;
  uint32_t GetLibIndexTableSize() const { return kIndexTableSize; }
  MemStatus GetLibIndexTable(uint8_t* out) const;
  // Accepts only a permutation of 0-100 that keeps slots 0 and 1 in place;
  // anything else gives -1 and leaves the table as it was.
  MemStatus SetLibIndexTable(const uint8_t* table);

  CMemFile& Files() { return mFiles; }

 private:
  enum PatchSide { kInSide = 0, kOutSide = 1 };
  int32_t Param(uint32_t element, uint32_t param, uint32_t channel = 0) const;
  int32_t Preference(uint32_t number) const;
  uint16_t LastSlot() const;
  void WriteEditMark(int32_t value);
  bool SlotHasData(uint16_t slot) const;
  bool SlotProtected(uint16_t slot);
  // Reads the first `count` header bytes of a file into out; 0 bytes for an empty file.
  MemStatus ReadHeader(uint16_t file, uint32_t count, uint8_t* out, uint32_t* got);
  // Rewrites a slot's stored scene (and, with scene auto mode on, its shadow)
  // through `edit`, with the checksum recomputed.
  template <class Edit>
  MemStatus RewriteStored(uint16_t slot, bool withShadow, Edit edit);
  MemStatus SetPatch(PatchSide side, uint16_t slot, uint16_t number, DirtyMask mask);
  MemStatus GetPatch(PatchSide side, uint16_t slot, uint16_t* number);
  // Decodes a stored scene into out without conversion (version untouched).
  MemStatus ExpandCore(const uint8_t* stored, uint32_t size, uint8_t* out, uint32_t outCapacity,
                       uint32_t* expandedSize);
  // The undo slot's content from an expanded scene blob (with its checksum).
  MemStatus WriteUndo(const uint8_t* blob);
  void RecallPatchSide(PatchSide side, uint16_t number, DirtyMask mask);
  bool InEditMarkRanges(uint32_t position) const;

  CMemFile mFiles;
  uint8_t* mIndexTable = nullptr;  // 101 big-endian raw numbers
  uint8_t mShadowFlag = 0;
  SceneFadeCallbackProc mFadeCallbacks[4] = {};
  // Touch safe: nothing reports touches, so this only ever gets cleared.
  struct TouchSafe {
    uint32_t count = 0;
    uint32_t records[17][3] = {};
    int32_t values[17] = {};
    uint8_t touched[17] = {};
    int32_t extraValue = 0;
    uint8_t extraTouched = 0;
  } mTouchSafe;
  // Work buffers, each of the work size: file buffer (stored scenes read or
  // written), conversion buffer, scratch (expansion before conversion),
  // initial data, edit-mark copy of a delivered shadow, the slot's previous
  // content during a store, and the compressed output of a data set.
  std::vector<uint8_t> mFileBufStore, mConvBufStore, mScratchStore, mInitBufStore, mEditCopyStore,
      mOldSlotStore, mCompBufStore, mPrevStateStore, mUndoBufStore;
  uint8_t* mFileBuf = nullptr;
  uint8_t* mConvBuf = nullptr;
  uint8_t* mScratch = nullptr;
  uint8_t* mInitBuf = nullptr;
  uint8_t* mEditCopy = nullptr;
  uint8_t* mOldSlot = nullptr;
  uint8_t* mCompBuf = nullptr;
  uint8_t* mUndoBuf = nullptr;  // the uncompressed undo slot on its way to file 0
  uint32_t mEditCopySize = 0;
  uint32_t mFileBufSize = 0;
};
