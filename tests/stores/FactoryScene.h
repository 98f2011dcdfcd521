#pragma once
// The factory-default scene image (5,544 bytes) of a freshly reset memory
// root, for the compression tests and benchmarks.

#include "model/Library.h"
#include "model/MixerMemory.h"

#include <cstdint>
#include <vector>

inline std::vector<uint8_t> factorySceneImage() {
  CMixerMemory memory;
  memory.Initialize();
  memory.PowerOnReset();
  const uint8_t* scene = memory.GetSceneBase();
  return std::vector<uint8_t>(scene, scene + memory.GetMemorySize(0));
}
