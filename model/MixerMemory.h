#pragma once
// CMixerMemory: the root of the console memory model. It owns the 416
// elements (created in a fixed order so that each region's values form one
// contiguous big-endian image), the fixed memory areas those values live in,
// and the memory-wide switches that elements, link rules and libraries read.
// The library table, collection table, channel copy and global paste slots
// are filled by the stores built on top of this root.
//
// Single-threaded: the parameter server calls everything under its mutex.

#include <cstdint>
#include <vector>

#include "model/Element.h"
#include "model/ElementDesc.h"
#include "model/MemStatus.h"

class CLibraryBase;
class CCollectionBase;
class CChCopy;
class CGlobalCopy;

// Parameters of one area allocation (AllocateMemoryCommon).
struct AllocMemPrm {
  uint32_t* used;      // the area's used-bytes counter
  uint8_t* dataStart;  // first byte of the area's data
  uint32_t capacity;   // bytes the area holds
  uint32_t* spill;     // bytes of this area taken from the heap
};

class CMixerMemory {
 public:
  static constexpr uint32_t kNumAreas = 16;
  static constexpr uint32_t kNumLibraries = 11;
  static constexpr uint32_t kNumCollections = 12;
  // Data capacity of each area in bytes (area = region number).
  static const uint32_t kAreaCapacity[kNumAreas];
  // The region of the work area (area 14): the libraries', collections' and
  // channel copy's scratch buffers.
  static constexpr uint32_t kAreaWork = 0xE0000000u;
  // Element numbers in creation order; this order fixes every region layout.
  static const uint16_t* CreationOrder();

  // Installs the link rules into the element table (the rules layer's
  // installer); run by Initialize after the elements exist.
  using ElementProcInstaller = void (*)(ElementTable table);

  CMixerMemory();
  virtual ~CMixerMemory();
  CMixerMemory(const CMixerMemory&) = delete;
  CMixerMemory& operator=(const CMixerMemory&) = delete;

  // Creates the 416 elements and sets the switches to their start state.
  virtual void Initialize();
  // Factory state: every value to its default (raw reads on meanwhile) and
  // the stereo input pairs; group/pair enable on afterwards.
  virtual void PowerOnReset();

  // ---- areas --------------------------------------------------------------
  // region: area number in bits 28-31, bits 0-27 zero (else null).
  // sizeClass: 0 bytes, 1 16-bit, 2 32-bit, 3 64-bit units (else null).
  virtual void* AllocateMemory(uint32_t count, uint32_t sizeClass, uint32_t region);
  virtual void* AllocateMemoryCommon(uint32_t count, uint32_t sizeClass, const AllocMemPrm& prm);
  virtual MemStatus DeallocateMemory(void* address);  // releases nothing; 0
  // Used bytes of an area (region value as for AllocateMemory; 0 when invalid).
  virtual uint32_t GetMemorySize(uint32_t region) const;
  // Data start of an area by area number (0-15); null otherwise.
  uint8_t* GetAreaData(uint32_t area) const;
  uint32_t GetAreaSpill(uint32_t area) const { return area < kNumAreas ? mSpill[area] : 0; }
  uint32_t GetSpillTotal() const { return mSpillTotal; }

  // ---- tables ------------------------------------------------------------
  ElementTable GetElementTable() { return mElements; }
  CElement* GetElement(uint32_t element) const {
    return element < kNumElements ? mElements[element] : nullptr;
  }
  uint32_t GetNumTotalElements() const { return mElementCount; }
  CLibraryBase** GetLibraryTable() { return mLibraries; }
  CCollectionBase** GetCollectionTable() { return mCollections; }
  uint32_t GetNumLibraries() const { return mLibraryCount; }
  uint32_t GetNumCollections() const { return mCollectionCount; }
  CChCopy* GetChCopy() const { return mChCopy; }
  CGlobalCopy* GetGlobalCopy() const { return mGlobalCopy; }
  void SetChCopy(CChCopy* copy) { mChCopy = copy; }
  void SetGlobalCopy(CGlobalCopy* copy) { mGlobalCopy = copy; }
  void SetElementProcInstaller(ElementProcInstaller installer) { mProcInstaller = installer; }

  // ---- scene redirection -------------------------------------------------
  uint8_t* GetSceneBase() const { return mSceneBase; }
  uint8_t* GetSceneImageInUse() const { return mSceneInUse; }
  // Points the scene region at another image of the scene region's size
  // (null or the base restores it). While redirected, scene elements read and
  // write that image and every other element is read-only.
  void SetSceneImageInUse(uint8_t* image);
  bool IsSceneRedirected() const { return mSceneInUse != mSceneBase; }
  intptr_t GetSceneDelta() const { return mSceneDelta; }
  uint8_t* GetPlayBufferBase() const { return mPlayBufferBase; }

  // ---- switches --------------------------------------------------------------
  uint8_t GetGroupPairEnable() const { return mGroupPairEnable; }
  void SetGroupPairEnable(uint8_t on) { mGroupPairEnable = on; }
  uint8_t GetFaderGroupEnable() const { return mFaderGroupEnable; }
  void SetFaderGroupEnable(uint8_t on) { mFaderGroupEnable = on; }
  uint8_t GetFaderPairEnable() const { return mFaderPairEnable; }
  void SetFaderPairEnable(uint8_t on) { mFaderPairEnable = on; }
  uint8_t GetSoloPairEnable() const { return mSoloPairEnable; }
  void SetSoloPairEnable(uint8_t on) { mSoloPairEnable = on; }
  uint8_t GetEditFlagMask() const { return mEditFlagMask; }
  void SetEditFlagMask(uint8_t mask) { mEditFlagMask = mask; }
  uint8_t GetWriteMarks() const { return mWriteMarks; }
  void SetWriteMarks(uint8_t on) { mWriteMarks = on; }
  uint8_t GetPairCopying() const { return mPairCopying; }
  void SetPairCopying(uint8_t on) { mPairCopying = on; }
  uint8_t GetRawRead() const { return mRawRead; }
  void SetRawRead(uint8_t on) { mRawRead = on; }
  uint8_t GetRecalling() const { return mRecalling; }
  void SetRecalling(uint8_t on) { mRecalling = on; }
  uint8_t GetSceneRecalling() const { return mSceneRecalling; }
  void SetSceneRecalling(uint8_t on) { mSceneRecalling = on; }
  DirtyMask GetRelatedMask() const { return mRelatedMask; }
  void SetRelatedMask(DirtyMask mask) { mRelatedMask = mask; }

  virtual uint8_t GetLibCallbackEnable() const { return mLibCallbackEnable; }
  virtual void SetLibCallbackEnable(uint8_t on) { mLibCallbackEnable = on; }
  virtual uint8_t GetColFlipBalanceCh() const { return mColFlipBalanceCh; }
  virtual void SetColFlipBalanceCh(uint8_t value) { mColFlipBalanceCh = value; }
  virtual uint8_t GetElmCallbackEnable() const { return mElmCallbackEnable; }
  virtual void SetElmCallbackEnable(uint8_t on) { mElmCallbackEnable = on; }
  virtual PairCallbackProc GetChPairCallbackProc() const { return mChPairProc; }
  virtual int SetChPairCallbackProc(PairCallbackProc proc) {
    mChPairProc = proc;
    return 1;
  }
  virtual PairCallbackProc GetBusPairCallbackProc() const { return mBusPairProc; }
  virtual int SetBusPairCallbackProc(PairCallbackProc proc) {
    mBusPairProc = proc;
    return 1;
  }
  virtual PairCallbackProc GetAUXPairCallbackProc() const { return mAUXPairProc; }
  virtual int SetAUXPairCallbackProc(PairCallbackProc proc) {
    mAUXPairProc = proc;
    return 1;
  }

 protected:
  // Element creation and the switches' start state (steps shared by
  // Initialize and its extensions).
  void CreateElements();
  void DestroyElements();
  void ResetAreas();
  // Writes every parameter default on every channel (raw reads on).
  void WriteAllDefaults();

  CElement* mElements[kNumElements] = {};
  CLibraryBase* mLibraries[kNumLibraries] = {};
  CCollectionBase* mCollections[kNumCollections] = {};
  CChCopy* mChCopy = nullptr;
  CGlobalCopy* mGlobalCopy = nullptr;
  uint32_t mElementCount = 0;
  DirtyMask mRelatedMask = kDirtyAll;
  uint8_t* mSceneBase = nullptr;
  uint8_t* mSceneInUse = nullptr;
  intptr_t mSceneDelta = 0;
  uint8_t* mPlayBufferBase = nullptr;
  uint8_t mGroupPairEnable = 0;
  uint8_t mFaderGroupEnable = 1;
  uint8_t mFaderPairEnable = 1;
  uint8_t mSoloPairEnable = 1;
  uint8_t mEditFlagMask = 0;
  uint8_t mElmCallbackEnable = 0;
  uint8_t mWriteMarks = 0;
  uint8_t mPairCopying = 0;
  PairCallbackProc mChPairProc = nullptr;
  PairCallbackProc mBusPairProc = nullptr;
  PairCallbackProc mAUXPairProc = nullptr;
  uint32_t mLibraryCount = kNumLibraries;
  uint8_t mLibCallbackEnable = 0;
  uint32_t mCollectionCount = kNumCollections;
  uint8_t mColFlipBalanceCh = 0;
  uint8_t mRawRead = 0;
  uint8_t mRecalling = 0;
  uint8_t mSceneRecalling = 0;
  ElementProcInstaller mProcInstaller = nullptr;

  // Areas: one zeroed block per area, used counters, spill counters and the
  // heap blocks taken by spills (released with the root).
  std::vector<uint64_t> mAreaBlocks[kNumAreas];
  uint32_t mUsed[kNumAreas] = {};
  uint32_t mSpill[kNumAreas] = {};
  uint32_t mSpillTotal = 0;
  std::vector<void*> mSpillBlocks;
};
