#pragma once
// A memory root brought to factory state with all its libraries and collections.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/ChannelCopy.h"
#include "model/CollectionKinds.h"
#include "model/FactoryDefaults.h"
#include "model/LibraryKinds.h"
#include "model/MemUtil.h"
#include "model/MemoryRoot.h"
#include "model/MixerMemory.h"
#include "model/SceneMemoryBase.h"

class RootFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    memory.Initialize();
    memory.PowerOnReset();
  }
  CElement* E(uint32_t n) { return memory.GetElement(n); }
  CLibraryBase* Lib(uint32_t n) { return memory.GetLibraryTable()[n]; }
  CCollectionBase* Col(uint32_t n) { return memory.GetCollectionTable()[n]; }
  CChLibrary* ChLib() { return static_cast<CChLibrary*>(Lib(kLibChannel)); }

  // Bytes of the value regions, to prove that nothing changed.
  std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> out;
    for (uint32_t a : {0u, 1u, 2u, 3u, 4u, 10u}) {
      const uint8_t* p = memory.GetAreaData(a);
      out.insert(out.end(), p, p + memory.GetMemorySize(uint32_t(a) << 28));
    }
    return out;
  }
  static std::string Text(const char* p, size_t n) { return std::string(p, n); }
  std::string ElementText(uint32_t element, uint32_t channel, uint32_t first, uint32_t count) {
    std::string s;
    for (uint32_t i = 0; i < count; ++i) s += char(E(element)->GetIndParam(channel, first + i));
    return s;
  }

  CMixerMemory memory;
};
