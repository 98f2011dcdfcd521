/*
 * Connects the concrete scene stores to the model by registering factories, a paste filter and
 * shadow operations as function pointers. The shadow operations receive a plain CLibraryBase and
 * cast it at run time; a library that is not a CSceneMemory gives a free ratio of 0 or
 * kMemNotAvailable.
 */
#include "stores/SceneStores.h"

#include "model/Seams.h"
#include "rules/link/LinkRules.h"
#include "stores/GlobalPaste.h"
#include "stores/RecallSafe.h"
#include "stores/SceneMemory.h"

namespace {
CSceneMemoryBase* NewSceneMemory(CMixerMemory* root) { return new CSceneMemory(root); }

CGlobalCopy* NewGlobalCopy(CMixerMemory* root) {
  CSceneGlobalCopy* copy = new CSceneGlobalCopy(root);
  // Done in the factory because its caller receives only the base type CGlobalCopy.
  copy->Initialize();
  return copy;
}

CSceneMemory* AsScenes(CLibraryBase* library) { return dynamic_cast<CSceneMemory*>(library); }

int32_t FreeRatio(CLibraryBase* library) {
  CSceneMemory* scenes = AsScenes(library);
  return scenes ? scenes->FreeMemRatio() : 0;
}

MemStatus CopyShadow(CLibraryBase* library, uint16_t direction) {
  CSceneMemory* scenes = AsScenes(library);
  return scenes ? scenes->CopySceneShadow(direction) : MemStatus(kMemNotAvailable);
}

MemStatus FreeShadows(CLibraryBase* library) {
  CSceneMemory* scenes = AsScenes(library);
  return scenes ? scenes->FreeShadow() : MemStatus(kMemNotAvailable);
}
}  // namespace

void mem_InstallSceneStores() {
  mem_SetSceneMemoryFactory(NewSceneMemory);
  mem_SetGlobalCopyFactory(NewGlobalCopy);
  mem_SetGlobalPasteFilter(mem_GlobalPasteFilterImpl);
  mem_SetSceneShadowOps(SceneShadowOps{FreeRatio, CopyShadow, FreeShadows});
}
