/*
 * Gives the scene library its layout and version table but no slots, so expanding or compressing a
 * stored scene is refused, while the current patch numbers are held as members.
 */
#include "model/SceneMemoryBase.h"

#include "model/MixerMemory.h"

CSceneMemoryBase::CSceneMemoryBase(CMixerMemory* root) : CLibraryBase(root) {
  // No slots here; the scene memory layer configures its 101 slots.
  Configure(0, 0, 0, 0, 0, 267, 0);
}

MemStatus CSceneMemoryBase::Initialize() {
  mSceneImage = 1;
  mFastDeliver = 1;
  SetVersions(&_SceneVerTable, 7, 7);
  return FinishInitialize();
}

MemStatus CSceneMemoryBase::SetCurrentInPatch(uint16_t number) {
  // 33 is the highest number kept: 34 is stored as 0, and the caller still gets kMemNoError.
  mCurrentInPatch = number > 33 ? 0 : number;
  return kMemNoError;
}

MemStatus CSceneMemoryBase::SetCurrentOutPatch(uint16_t number) {
  mCurrentOutPatch = number > 33 ? 0 : number;
  return kMemNoError;
}

MemStatus CSceneMemoryBase::GetCurrentInPatch(uint16_t* number) const {
  *number = mCurrentInPatch;
  return kMemNoError;
}

MemStatus CSceneMemoryBase::GetCurrentOutPatch(uint16_t* number) const {
  *number = mCurrentOutPatch;
  return kMemNoError;
}

MemStatus CSceneMemoryBase::GetDataWithExpand(uint16_t, uint8_t*, uint8_t* converted) {
  // The flag is cleared although the call fails; out stays unwritten.
  if (converted) *converted = 0;
  return kMemNotAvailable;
}

MemStatus CSceneMemoryBase::SetDataWithCompress(uint16_t, const uint8_t*) {
  return kMemNotAvailable;
}
