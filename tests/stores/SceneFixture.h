#pragma once
// A memory root at factory state with the scene memory layer and the link
// rules installed.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/FactoryDefaults.h"
#include "model/MemUtil.h"
#include "model/MemoryRoot.h"
#include "model/MixerMemory.h"
#include "rules/link/LinkRules.h"
#include "stores/GlobalPaste.h"
#include "stores/SceneMemory.h"
#include "stores/SceneStores.h"

class SceneFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { mem_InstallSceneStores(); }
  void SetUp() override {
    mem_InstallLinkRules(memory);
    memory.Initialize();
    memory.PowerOnReset();
  }

  CSceneMemory* S() { return dynamic_cast<CSceneMemory*>(memory.GetLibraryTable()[0]); }
  CSceneGlobalCopy* G() { return dynamic_cast<CSceneGlobalCopy*>(memory.GetGlobalCopy()); }
  CLibraryBase* Lib(uint32_t n) { return memory.GetLibraryTable()[n]; }
  CElement* E(uint32_t n) { return memory.GetElement(n); }
  int32_t V(uint32_t element, uint32_t channel, uint32_t param = 0) {
    return E(element)->GetIndParam(channel, param);
  }
  // A write that runs no link rule.
  void Raw(uint32_t element, uint32_t channel, uint32_t param, int32_t value) {
    E(element)->SetIndParamCoreComp(channel, param, value, 0);
  }
  void Pref(uint32_t number, int32_t value) { Raw(128, number, 0, value); }
  int32_t Fader(uint32_t ch) { return V(27, ch); }
  void SetFader(uint32_t ch, int32_t v) { E(27)->SetIndParamAndDirty(ch, 0, v, kDirtyAll); }
  int32_t Status(uint32_t param) { return V(267, 0, param); }

  std::vector<uint8_t> FileBytes(uint16_t file) {
    uint32_t size = S()->FileSize(file);
    std::vector<uint8_t> out(size);
    if (size) S()->ReadFile(file, &size, out.data(), size);
    return out;
  }
  // Overwrites a file's bytes directly in the file store.
  void PutFile(uint16_t file, const std::vector<uint8_t>& bytes) {
    CMemFile& f = S()->Files();
    ASSERT_EQ(f.Open(file, CMemFile::kWrite), 0);
    uint32_t size = 0;
    f.GetEOF(file, size, 0);
    if (size) f.SetEOF(file, 0);
    uint32_t n = uint32_t(bytes.size());
    ASSERT_EQ(f.Write(file, n, bytes.data()), 0);
    f.Close(file);
  }
  // A stored scene of the current scene image, with its title.
  std::vector<uint8_t> StoredCurrent(const char* title = "Stored          ") {
    std::vector<uint8_t> image(S()->GetWorkSize()), out(S()->GetWorkSize());
    S()->CollectParamsToBuffer(0, 0, image.data(), 1);
    std::memcpy(image.data(), title, 16);
    out.resize(S()->CompressToBuffer(image.data(), out.data()));
    return out;
  }
  // A stored scene whose image bytes 20..L-3 are random (it hardly compresses).
  std::vector<uint8_t> StoredRandom(uint32_t seed) {
    std::vector<uint8_t> image(S()->GetWorkSize()), out(S()->GetWorkSize());
    S()->CollectParamsToBuffer(0, 0, image.data(), 1);
    std::mt19937 rng(seed);
    for (uint32_t i = 20; i + 2 < S()->GetDataSize(); ++i) image[i] = uint8_t(rng());
    out.resize(S()->CompressToBuffer(image.data(), out.data()));
    return out;
  }

  CMixerMemory memory;
};
