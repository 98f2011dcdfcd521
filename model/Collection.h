#pragma once
// CCollectionBase: a named selection of element parameters packed into one
// self-describing block, the collection blob, and unpacked again into the
// elements. Every stored thing of the console memory is such a blob: library
// entries, scenes and the setup-side memories moved as bulk dumps.
//
// Blob: 16-byte title, big-endian layout version at byte 16, attribute from
// byte 18 (bit 0 = protect), the carried values packed by the layout table,
// even length, big-endian block checksum in the last word. Blobs of older
// layout versions are converted on import.
//
// Not thread-safe: callers hold the parameter server's mutex.

#include <cstdint>

#include "model/CollectionLayout.h"
#include "model/Element.h"
#include "model/MemStatus.h"

class CMixerMemory;

// Decides per value whether a delivery writes it: 0 skips the value.
using DeliverFilter = uint8_t (*)(ElementTable table, uint32_t element, uint32_t param,
                                  uint32_t channel, int32_t value, DirtyMask mask);

// Byte offset of the title, version, attribute in every blob.
constexpr uint32_t kBlobTitleSize = 16;
constexpr uint32_t kBlobVersionOffset = 16;
constexpr uint32_t kBlobAttributeOffset = 18;
// Smallest blob that holds a title, a version, an attribute word and a checksum.
constexpr uint32_t kBlobMinSize = 22;

// Checksum helpers over a blob of `length` bytes (length >= 2).
uint16_t mem_BlobStoredCheckSum(const uint8_t* blob, uint32_t length);
void mem_BlobSetCheckSum(uint8_t* blob, uint32_t length);
bool mem_BlobCheckSumValid(const uint8_t* blob, uint32_t length);

class CCollectionBase {
 public:
  explicit CCollectionBase(CMixerMemory* root);
  virtual ~CCollectionBase();
  CCollectionBase(const CCollectionBase&) = delete;
  CCollectionBase& operator=(const CCollectionBase&) = delete;

  static int32_t sNumAllocatedForClass;

  virtual MemStatus Initialize();
  // Blob size of a layout by the packing rules (current kinds); 0 for none.
  uint32_t CalcDataSize(const VerCtrlTable* layout) const;
  // Blob size of version `version`'s layout with that version's own kinds.
  uint32_t CalcVersionSize(uint16_t version) const;
  uint32_t CalcWorkSize() const;
  virtual MemStatus AllocateMemory();

  uint16_t GetNumBanks() const { return mNumBanks; }
  uint32_t GetDataSize() const { return mDataSize; }
  uint32_t GetWorkSize() const { return mWorkSize; }
  bool IsReady() const { return mReady != 0; }
  uint16_t GetCurrentVersion() const { return mVersion; }
  uint16_t GetHighestVersion() const { return mHighestVersion; }

  virtual MemStatus GetDataInfo(uint16_t bank, const uint8_t** pointer, uint32_t* size);
  virtual MemStatus GetData(uint16_t bank, void* out, uint32_t length);
  virtual MemStatus SetData(uint16_t bank, const void* blob, uint32_t length, DirtyMask mask,
                            uint8_t flag);

  // One value in a blob at its place in the blob's own layout version.
  // blobLength bounds the access (0 = the data size).
  virtual MemStatus InsertIndParamToBuf(uint32_t element, uint32_t param, uint16_t channel,
                                        int32_t value, uint8_t* blob, uint32_t blobLength = 0);
  virtual MemStatus ExtractIndParamCore(uint32_t element, uint32_t param, uint16_t channel,
                                        int32_t* value, const uint8_t* blob,
                                        uint32_t blobLength = 0);

  virtual void SetDeliverFilter(DeliverFilter filter) { mFilter = filter; }
  DeliverFilter GetDeliverFilter() const { return mFilter; }
  virtual void SetFlipBalanceCh(uint8_t flag);

  virtual MemStatus DeliverIndParam(uint32_t element, uint32_t param, DirtyMask mask,
                                    const uint8_t* blob);
  virtual MemStatus CollectParamsToBuffer(uint16_t module, uint16_t channel, uint8_t* blob,
                                          uint8_t withChecksum);
  virtual MemStatus CollectParamsCore(uint16_t channel, uint8_t* blob);
  virtual MemStatus DeliverParamsFromBuffer(uint16_t module, uint16_t channel, DirtyMask mask,
                                            const uint8_t* blob);
  virtual MemStatus DeliverParamsWithEnableCore(uint16_t channel, DirtyMask mask, uint8_t enable,
                                                const uint8_t* blob);
  virtual MemStatus DeliverPreProcess(DirtyMask mask, uint8_t enable, const uint8_t* blob);
  virtual MemStatus SetDirtyForElementTable(uint16_t channel, DirtyMask mask);
  virtual void RestoreModuleNum();
  virtual MemStatus GetVersionCore(const uint8_t* blob, uint16_t* version) const;
  // Validates a blob (size, version, checksum) and brings it to the current
  // layout in out (outLength bytes, at least the data size). The caller's
  // blob is never written.
  virtual MemStatus ImportData(const uint8_t* blob, uint32_t length, uint8_t* out,
                               uint32_t outLength, uint16_t channel, uint8_t* converted);
  virtual MemStatus ConvertData(const uint8_t* blob, uint32_t length, uint8_t* out,
                                uint32_t outLength, uint16_t channel);
  virtual MemStatus GetConvertInfo(uint32_t element, uint32_t param, uint16_t version,
                                   uint32_t* oldKind, ConvertProc* proc) const;
  virtual MemStatus GetInitialData(uint8_t* out, uint32_t length, uint16_t channel);
  virtual MemStatus GetIndParamOffset(const VerCtrlTable* layout, uint32_t element, uint32_t param,
                                      uint32_t channel, uint32_t* offset, uint32_t* bit,
                                      uint32_t* rowChannels) const;
  virtual void SetRecalling(uint8_t flag);
  void SetConvertedFlag(uint8_t flag) { mConverted = flag; }

  // Layout of a version of the current version table; null when none.
  const VerCtrlTable* LayoutOf(uint16_t version) const;
  const VerCtrlTable* CurrentLayout() const { return LayoutOf(mVersion); }
  uint8_t* WorkBuffer() const { return mWork; }
  CMixerMemory* GetMemoryRoot() const { return mRoot; }
  ElementTable GetElementTableOfRoot() const { return mTable; }

 protected:
  // Kind of a parameter now: the element's kind, 0 beyond its last parameter.
  uint32_t KindOf(uint32_t element, uint32_t param) const;
  // Kind in the layout of `version`: the conversion table's old kind when listed.
  uint32_t VersionKindOf(uint16_t version, uint32_t element, uint32_t param) const;
  uint32_t LayoutSize(const VerCtrlTable* layout, uint16_t kindVersion) const;
  // Position of (element, param, k-th channel of the row) in a layout using
  // the kinds of `kindVersion`.
  bool FindOffset(const VerCtrlTable* layout, uint16_t kindVersion, uint32_t element,
                  uint32_t param, uint32_t k, uint32_t* offset, uint32_t* bit,
                  uint32_t* rowChannels, uint32_t* kind) const;
  // Place of a value in a blob by the blob's own layout version, checked
  // against blobLength (0 = the data size); width is the bytes it touches.
  MemStatus LocateInBlob(uint32_t element, uint32_t param, uint16_t channel, const uint8_t* blob,
                         uint32_t blobLength, uint32_t* offset, uint32_t* bit, uint32_t* kind,
                         uint32_t* width) const;
  void SetVersions(const VerTable* table, uint16_t current, uint16_t highest);
  MemStatus FinishInitialize();  // sizes, work buffer, ready flag

  uint16_t mVersion = 0;
  uint16_t mHighestVersion = 0;
  const VerTable* mVerTable = nullptr;
  uint8_t* mWork = nullptr;
  uint32_t mDataSize = 0;
  uint32_t mWorkSize = 0;
  uint16_t mNumBanks = 0;
  uint16_t mModuleNum[10];
  ElementTable mTable = nullptr;
  CMixerMemory* mRoot = nullptr;
  uint8_t mSceneImage = 0;
  uint8_t mConverted = 0;
  uint8_t mFastDeliver = 0;
  uint8_t mReady = 0;
  DeliverFilter mFilter = nullptr;
  // Fixed data size that overrides the layout's (0 = from the layout).
  uint32_t mFixedDataSize = 0;
  // Delivery stored at least one value directly (scene edit mark).
  uint8_t mStoredDirectly = 0;
};
