#pragma once
// The factory-default scene image (5,544 bytes) of a freshly reset memory
// root, for the compression tests and benchmarks.

#include "model/FactoryDefaults.h"
#include "model/Library.h"
#include "model/MemoryRoot.h"
#include "model/MixerMemory.h"

#include <cstdint>
#include <vector>

inline std::vector<uint8_t> factorySceneImage()
{
    CMixerMemory memory;
    memory.Initialize();
    // The root brings its stores itself once it creates them in Initialize.
    const bool ownStores = !memory.GetLibraryTable()[kLibChannel];
    if (ownStores) {
        mem_CreateStores(memory);
        mem_ProcessInitially(memory.GetElementTable());
        mem_PowerOnReset(memory);
    } else {
        memory.PowerOnReset();
    }
    const uint8_t* scene = memory.GetSceneBase();
    std::vector<uint8_t> image(scene, scene + memory.GetMemorySize(0));
    if (ownStores)
        mem_DestroyStores(memory);
    return image;
}
