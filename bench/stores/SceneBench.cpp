// Scene store and recall with recall safe on eight input channels, and the
// recall-safe filter on its own.
#include <benchmark/benchmark.h>

#include "model/FactoryDefaults.h"
#include "model/MemoryRoot.h"
#include "model/MixerMemory.h"
#include "rules/link/LinkRules.h"
#include "stores/RecallSafe.h"
#include "stores/SceneMemory.h"
#include "stores/SceneStores.h"

namespace {

struct Console {
  CMixerMemory memory;
  // The stores and link rules are installed before the memory is initialised and reset, so both
  // are in place during those steps.
  Console() {
    mem_InstallSceneStores();
    mem_InstallLinkRules(memory);
    memory.Initialize();
    memory.PowerOnReset();
    // Recall safe (individual: faders, on switches, EQ) on inputs 1-8.
    E(14)->SetIndParamCoreComp(0, 0, 1, 0);
    E(14)->SetIndParamCoreComp(0, 1, 0, 0);
    // 0x0B is binary 1011: bits 0, 1 and 3 are set and bit 2 is clear.
    E(14)->SetIndParamCoreComp(0, 2, 0x0B, 0);
    for (uint32_t ch = 0; ch < 8; ++ch) E(7)->SetIndParamCoreComp(ch, 0, 1, 0);
  }
  CElement* E(uint32_t n) { return memory.GetElement(n); }
  // The cast is unchecked and relies on entry 0 of the library table being the scene memory.
  CSceneMemory* Scenes() { return static_cast<CSceneMemory*>(memory.GetLibraryTable()[0]); }
};

void BM_SceneStore(benchmark::State& state) {
  Console c;
  int32_t v = 0;
  for (auto _ : state) {
    // The mask keeps the value between 100 and 611, and consecutive passes differ, so each store
    // into slot 5 has changed data.
    c.E(27)->SetIndParamAndDirty(12, 0, 100 + (v++ & 511), kDirtyAll);
    benchmark::DoNotOptimize(c.Scenes()->Store(0, 0, 5, kDirtyAll));
  }
}
BENCHMARK(BM_SceneStore)->Unit(benchmark::kMicrosecond);

void BM_SceneRecallWithRecallSafe(benchmark::State& state) {
  Console c;
  for (uint32_t ch = 0; ch < 40; ++ch) c.E(27)->SetIndParamAndDirty(ch, 0, 600, kDirtyAll);
  c.Scenes()->Store(0, 0, 5, kDirtyAll);
  for (uint32_t ch = 0; ch < 40; ++ch) c.E(27)->SetIndParamAndDirty(ch, 0, 200, kDirtyAll);
  c.Scenes()->Store(0, 0, 6, kDirtyAll);
  // Slot 5 holds 600 and slot 6 holds 200, the current value. Starting at 5 and alternating means
  // the recalled scene differs from the one before on every pass.
  uint16_t slot = 5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(c.Scenes()->Recall(0, 0, slot, kDirtyAll));
    slot = slot == 5 ? 6 : 5;
  }
}
BENCHMARK(BM_SceneRecallWithRecallSafe)->Unit(benchmark::kMicrosecond);

void BM_RecallSafeFilter(benchmark::State& state) {
  Console c;
  ElementTable t = c.memory.GetElementTable();
  uint32_t i = 0;
  for (auto _ : state) {
    const RecallSafeRow& r = gRecallSafeTable[i++ % kRecallSafeRowCount];
    // i has already been incremented above, so the first pass takes row 0 with channel 1. The mask
    // keeps the channel within 0 to 7, the channels made recall safe.
    benchmark::DoNotOptimize(mem_SceneRecallSafe(t, r.element, r.lastParam, i & 7, 0, kDirtyAll));
  }
}
BENCHMARK(BM_RecallSafeFilter);

}  // namespace
