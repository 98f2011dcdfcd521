/*
 * Fills and empties the store tables of a CMixerMemory and returns the whole memory to factory
 * state. Two factories turn a table slot number into a concrete class, falling back to the plain
 * base class, so creation leaves no slot null. The reset reaches elements and stores through the
 * root's tables and depends on its order: switches are set for bulk writing, values and libraries
 * are rebuilt, the result is stored as scene 1, and the switches are then set for normal use.
 */
#include "model/MemoryRoot.h"

#include <cstring>

#include "model/ChannelCopy.h"
#include "model/CollectionKinds.h"
#include "model/ElementIds.h"
#include "model/FactoryDefaults.h"
#include "model/LibraryKinds.h"
#include "model/MixerMemory.h"
#include "model/SceneMemoryBase.h"
#include "model/Seams.h"

namespace {
CLibraryBase* NewLibrary(CMixerMemory* root, uint32_t kind) {
  switch (kind) {
    case kLibScene: {
      // The base address is set here because mem_CreateStores calls Initialize as soon as this
      // function returns.
      CSceneMemoryBase* scenes = mem_CreateSceneMemory(root);
      scenes->SetMemoryBaseAddr(root->GetSceneBase());
      return scenes;
    }
    case kLibChannel:
      return new CChLibrary(root);
    case kLibGate:
      return new CGateLibrary(root);
    case kLibComp:
      return new CCompLibrary(root);
    case kLibEQ:
      return new CEQLibrary(root);
    case kLibEffect:
      return new CEffectLibrary(root);
    case kLibInPatch:
      return new CInPatchLibrary(root);
    case kLibOutPatch:
      return new COutPatchLibrary(root);
    default:
      return new CLibraryBase(root);  // 5, 9, 10: no entries, never ready
  }
}

CCollectionBase* NewCollection(CMixerMemory* root, uint32_t kind) {
  switch (kind) {
    case kColProgram:
      return new CPragramCollection(root);
    case kColControl:
      return new CControlCollection(root);
    case kColUdefLayer:
      return new CUdefLayerCollection(root);
    case kColUdefKey:
      return new CUdefKeyCollection(root);
    case kColSetup:
      return new CSetupCollection(root);
    case kColAsgnLayer:
      return new CAsgnLayerCollection(root);
    default:
      return new CCollectionBase(root);  // 0-3, 7, 10: never ready
  }
}

CSceneMemoryBase* Scenes(CMixerMemory& root) {
  // The cast is unchecked and holds because NewLibrary puts a CSceneMemoryBase in this slot; an
  // empty slot stays null, which the reset tests for.
  return static_cast<CSceneMemoryBase*>(root.GetLibraryTable()[kLibScene]);
}
}  // namespace

// Deleting a null slot does nothing, so this can run twice or before any store exists, as on the
// first mem_CreateStores. Libraries are created first and destroyed last, so they outlive the copy
// objects and collections.
void mem_DestroyStores(CMixerMemory& root) {
  delete root.GetChCopy();
  root.SetChCopy(nullptr);
  delete root.GetGlobalCopy();
  root.SetGlobalCopy(nullptr);
  CCollectionBase** collections = root.GetCollectionTable();
  for (uint32_t i = 0; i < CMixerMemory::kNumCollections; ++i) {
    delete collections[i];
    collections[i] = nullptr;
  }
  CLibraryBase** libraries = root.GetLibraryTable();
  for (uint32_t i = 0; i < CMixerMemory::kNumLibraries; ++i) {
    delete libraries[i];
    libraries[i] = nullptr;
  }
}

void mem_CreateStores(CMixerMemory& root) {
  mem_DestroyStores(root);
  CLibraryBase** libraries = root.GetLibraryTable();
  for (uint32_t i = 0; i < CMixerMemory::kNumLibraries; ++i) {
    libraries[i] = NewLibrary(&root, i);
    libraries[i]->Initialize();
  }
  CChCopy* copy = new CChCopy(&root, kLibChannel, mem_CopyFilter);
  copy->Initialize();
  root.SetChCopy(copy);
  root.SetGlobalCopy(mem_CreateGlobalCopy(&root));
  CCollectionBase** collections = root.GetCollectionTable();
  for (uint32_t i = 0; i < CMixerMemory::kNumCollections; ++i) {
    collections[i] = NewCollection(&root, i);
    collections[i]->Initialize();
  }
  libraries[kLibScene]->SetLibParamDirty(0, kDirtyLibParam);
}

void mem_PowerOnReset(CMixerMemory& root) {
  // CreateElements fills the whole element table, so a nonzero count lets the code below use its
  // slots without null checks.
  if (root.GetNumTotalElements() == 0) return;
  ElementTable table = root.GetElementTable();
  CLibraryBase** libraries = root.GetLibraryTable();
  CSceneMemoryBase* scenes = Scenes(root);

  // 1-3. Callbacks off; the value, scene index and library areas cleared.
  root.SetLibCallbackEnable(0);
  // Each area is cleared to its full capacity, not just its used size. Area 6, the scene sector
  // file store, is left out.
  for (uint32_t a : {0u, 1u, 2u, 3u, 4u, 5u, 7u})
    std::memset(root.GetAreaData(a), 0, CMixerMemory::kAreaCapacity[a]);
  if (scenes) {
    scenes->FileInitialize();
    scenes->LibIndexTableInitialize();
  }

  // 4-5. Every default, no link rules, raw reads.
  root.SetGroupPairEnable(0);
  root.SetRawRead(1);
  for (uint32_t e = 0; e < kNumElements; ++e) {
    CElement* el = table[e];
    for (uint32_t p = 0; p < el->GetNumParams(); ++p) {
      const int32_t d = el->GetIndParamDefault(p);
      for (uint32_t c = 0; c < el->GetNumChannels(); ++c) el->SetIndParam(c, p, d, kDirtyAll);
    }
  }

  // 6. Stereo inputs: paired, panned hard left and right.
  CElement* pair = table[elem::kInputPair];
  CElement* pan = table[elem::kInputChannelPan];
  // Even channels go left and odd ones right: 32 gets the pan minimum, 33 the maximum. This must
  // follow the default loop, which would overwrite both settings.
  for (uint32_t c = 32; c < 40; ++c) {
    pair->SetIndParam(c, 0, 1, kDirtyAll);
    pan->SetIndParam(c, 0, (c & 1) ? pan->GetIndParamMax(0) : pan->GetIndParamMin(0), kDirtyAll);
  }

  // 7.
  setDefault_StereoToMatrixPan(table);
  setDefault_RemoteTarget(table);

  // 8. Libraries emptied.
  for (uint32_t i = 0; i < CMixerMemory::kNumLibraries; ++i) {
    CLibraryBase* lib = libraries[i];
    if (!lib) continue;
    for (uint32_t e = 0; e < lib->GetNumLibrary(); ++e) lib->Clear(uint16_t(e), kDirtyAll);
    lib->InitUndo();
  }

  // 9. Library bookkeeping numbers.
  for (uint32_t e = elem::kBackupMemoryScene; e <= elem::kBackupMemoryMonLibrary; ++e) {
    CElement* el = table[e];
    for (uint32_t c = 0; c < el->GetNumChannels(); ++c)
      for (uint32_t p = 0; p < 2; ++p) el->SetIndParam(c, p, el->GetIndParamDefault(p), kDirtyAll);
  }

  // 10. Effect presets 1-4 into the four units.
  if (CLibraryBase* effects = libraries[kLibEffect]) {
    // Units count from 0 and presets from 1, so unit 0 recalls preset 1 and unit 3 recalls preset
    // 4.
    for (uint16_t unit = 0; unit < 4; ++unit) effects->Recall(0, unit, uint16_t(unit + 1), 0);
    effects->InitUndo();
  }

  // 11. The current state becomes scene 1.
  if (scenes) {
    // The forced write enable covers just this one store.
    scenes->ForceWriteEnable(1);
    scenes->Store(0, 0, 1, kDirtyAll);
    scenes->ForceWriteEnable(0);
  }

  // 12-13. Initial patches.
  for (uint32_t kind : {uint32_t(kLibInPatch), uint32_t(kLibOutPatch)}) {
    if (CLibraryBase* lib = libraries[kind]) {
      lib->Recall(0, 0, 1, kDirtyLibParam);
      lib->InitUndo();
    }
  }
  for (uint32_t kind : {uint32_t(kLibScene), uint32_t(kLibInPatch), uint32_t(kLibOutPatch)})
    if (libraries[kind]) libraries[kind]->SetLibParamDirty(0, kDirtyLibParam);

  // 14-15.
  mem_SetDefault(table);
  if (scenes) {
    scenes->SetCurrentInPatch(0);
    scenes->SetCurrentOutPatch(0);
  }

  // 16.
  root.SetRawRead(0);
  root.SetGroupPairEnable(1);
  root.SetLibCallbackEnable(1);
}
