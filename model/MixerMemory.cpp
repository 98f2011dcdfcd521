#include "model/MixerMemory.h"

#include "model/FactoryDefaults.h"
#include "model/MemoryRoot.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

const uint32_t CMixerMemory::kAreaCapacity[CMixerMemory::kNumAreas] = {
    6976,    // 0 scene region values
    1536,    // 1 input patch side values
    768,     // 2 output patch side values
    18560,   // 3 setup values
    2896,    // 4 backup values
    512,     // 5 scene index table
    534784,  // 6 scene sector file store
    175104,  // 7 library entry storage
    14752,   // 8 per-element pointer arrays
    3840,    // 9 play buffers
    2976,    // A values of the not-backed-up region
    1696,    // B element table
    64,      // C library table
    64,      // D collection table
    77312,   // E library and collection work buffers
    11264,   // F change-flag sets and automix edit flags
};

namespace {
// Appends the element numbers first..last to the creation order.
struct OrderBuilder {
  uint16_t order[kNumElements];
  uint32_t count = 0;
  constexpr void add(uint16_t first, uint16_t last) {
    for (uint16_t e = first; e <= last; ++e) order[count++] = e;
  }
};

OrderBuilder BuildCreationOrder() {
  OrderBuilder b{};
  b.add(0, 13);
  b.add(96, 102);
  b.add(14, 21);
  b.add(51, 51);
  b.add(54, 54);
  b.add(37, 37);
  b.add(22, 36);
  b.add(50, 50);
  b.add(38, 49);
  b.add(63, 63);
  b.add(52, 53);
  b.add(55, 62);
  b.add(73, 73);
  b.add(64, 72);
  b.add(85, 85);
  b.add(74, 84);
  b.add(86, 95);
  b.add(103, 415);
  return b;
}

const OrderBuilder kOrder = BuildCreationOrder();
}  // namespace

const uint16_t* CMixerMemory::CreationOrder() { return kOrder.order; }

CMixerMemory::CMixerMemory() {
  for (uint32_t a = 0; a < kNumAreas; ++a) mAreaBlocks[a].assign((kAreaCapacity[a] + 7) / 8, 0);
  mSceneBase = mSceneInUse = GetAreaData(0);
  mPlayBufferBase = GetAreaData(9);
}

CMixerMemory::~CMixerMemory() {
  mLibCallbackEnable = 0;
  mElmCallbackEnable = 0;
  mem_DestroyStores(*this);
  DestroyElements();
  for (void* block : mSpillBlocks) std::free(block);
}

// ---- areas ------------------------------------------------------------------------

uint8_t* CMixerMemory::GetAreaData(uint32_t area) const {
  if (area >= kNumAreas) return nullptr;
  return reinterpret_cast<uint8_t*>(const_cast<uint64_t*>(mAreaBlocks[area].data()));
}

void* CMixerMemory::AllocateMemory(uint32_t count, uint32_t sizeClass, uint32_t region) {
  if (region & 0x0FFFFFFFu) return nullptr;
  const uint32_t area = region >> 28;
  AllocMemPrm prm{&mUsed[area], GetAreaData(area), kAreaCapacity[area], &mSpill[area]};
  return AllocateMemoryCommon(count, sizeClass, prm);
}

void* CMixerMemory::AllocateMemoryCommon(uint32_t count, uint32_t sizeClass,
                                         const AllocMemPrm& prm) {
  if (sizeClass > 3) return nullptr;
  if (count == 0) return prm.dataStart + *prm.used;
  const uint32_t unit = 1u << sizeClass;
  *prm.used = (*prm.used + unit - 1) & ~(unit - 1);
  const uint32_t size = count * unit;
  if (*prm.used + size < prm.capacity) {
    void* block = prm.dataStart + *prm.used;
    *prm.used += size;
    return block;
  }
  // The area is full: the block comes from the heap and lives as long as the root.
  void* block = std::calloc(size, 1);
  mSpillBlocks.push_back(block);
  *prm.spill += size;
  mSpillTotal += size;
  return block;
}

MemStatus CMixerMemory::DeallocateMemory(void*) { return kMemNoError; }

uint32_t CMixerMemory::GetMemorySize(uint32_t region) const {
  if (region & 0x0FFFFFFFu) return 0;
  return mUsed[region >> 28];
}

void CMixerMemory::ResetAreas() {
  for (uint32_t a = 0; a < kNumAreas; ++a) {
    mUsed[a] = 0;
    mSpill[a] = 0;
    std::fill(mAreaBlocks[a].begin(), mAreaBlocks[a].end(), 0);
  }
  mSpillTotal = 0;
}

// ---- elements -------------------------------------------------------------------------

void CMixerMemory::CreateElements() {
  const CElementDescParser& parser = mem_ElementDescriptions();
  for (uint32_t i = 0; i < kNumElements; ++i) {
    const uint16_t e = kOrder.order[i];
    mElements[e] = new CElement(parser.GetIndElementDescPtr(e), this, e);
    ++mElementCount;
  }
}

void CMixerMemory::DestroyElements() {
  for (CElement*& e : mElements) {
    delete e;
    e = nullptr;
  }
  mElementCount = 0;
}

void CMixerMemory::SetSceneImageInUse(uint8_t* image) {
  mSceneInUse = image ? image : mSceneBase;
  mSceneDelta =
      intptr_t(reinterpret_cast<uintptr_t>(mSceneInUse) - reinterpret_cast<uintptr_t>(mSceneBase));
}

void CMixerMemory::Initialize() {
  // 1. Switches and areas to their start state.
  DestroyElements();
  for (void* block : mSpillBlocks) std::free(block);
  mSpillBlocks.clear();
  ResetAreas();
  mRelatedMask = kDirtyAll;
  mEditFlagMask = mWriteMarks = mPairCopying = mRawRead = mRecalling = mSceneRecalling = 0;
  mLibCallbackEnable = mElmCallbackEnable = 0;
  mColFlipBalanceCh = 0;
  mChPairProc = mBusPairProc = mAUXPairProc = nullptr;
  mFaderGroupEnable = mFaderPairEnable = mSoloPairEnable = 1;
  mGroupPairEnable = 0;

  // 2-4. The 416 elements in creation order.
  CreateElements();

  // 5. Scene and play-buffer bases.
  mSceneBase = mSceneInUse = GetAreaData(0);
  mSceneDelta = 0;
  mPlayBufferBase = GetAreaData(9);

  // 6-8. Libraries, channel copy, global paste and collections; library 0's
  //      parameters marked with mask 25 (step 10).
  mem_CreateStores(*this);

  // 9. Module counts of this console.
  static const int32_t kModules[10] = {40, 8, 8, 0, 2, 0, 4, 1, 1, 0};
  for (uint32_t p = 0; p < 10; ++p) mElements[3]->SetIndParam(0, p, kModules[p], kDirtyAll);

  // 11. Callback enables on; edit-flag mask, recall and raw-read switches off.
  mLibCallbackEnable = 1;
  mElmCallbackEnable = 1;
  mEditFlagMask = mSceneRecalling = mRawRead = mRecalling = 0;

  // 12. Link rules.
  if (mProcInstaller) mProcInstaller(mElements);
  mem_ProcessInitially(mElements);

  // 13.
  mGroupPairEnable = 1;
}

void CMixerMemory::WriteAllDefaults() {
  for (CElement* e : mElements) {
    if (!e) continue;
    for (uint32_t p = 0; p < e->GetNumParams(); ++p) {
      const int32_t d = e->GetIndParamDefault(p);
      for (uint32_t c = 0; c < e->GetNumChannels(); ++c) e->SetIndParam(c, p, d, kDirtyAll);
    }
  }
}

void CMixerMemory::PowerOnReset() {
  // Elements, libraries, the scene memory and the factory tables.
  mem_PowerOnReset(*this);
}
