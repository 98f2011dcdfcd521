// GetParam with value and text for every display position of every effect
// type on one unit (target: the whole sweep under 5 ms).
#include <benchmark/benchmark.h>

#include "model/MixerMemory.h"
#include "rules/fx/EffectDisp.h"
#include "rules/fx/EffectMemory.h"

namespace {

// Times the effect display layer on top of a mixer memory that has been initialised and reset. One
// benchmark reads the display positions of each effect type with value, text, name and maximum
// requested; the other keeps writing one parameter of a fixed type. Both select the type in the
// effect element first.
struct Root {
  Root() {
    memory.Initialize();
    memory.PowerOnReset();
  }
  CMixerMemory memory;
};

void BM_EffectSweepAllTypes(benchmark::State& state) {
  Root root;
  ElementTable table = root.memory.GetElementTable();
  CEffectDisp disp(table);
  CElement* effect = table[elem::kEffect];
  const uint32_t flags = kFxValue | kFxText | kFxName | kFxMax;
  int64_t calls = 0;
  for (auto _ : state) {
    for (int type = 0; type < fx::kNumTypes; ++type) {
      effect->SetIndParamCoreComp(0, fx::kPrmEffectType, type, 0);
      for (int pos = 0; pos < 132; ++pos) {
        // Positions 32 to 63 are skipped, which leaves 32 + 68 = 100 calls for each type.
        if (pos == 32) pos = 64;
        FX_PRMINFO info;
        benchmark::DoNotOptimize(disp.GetParam(0, pos, &info, flags));
        benchmark::DoNotOptimize(info.text[0]);
        ++calls;
      }
    }
  }
  state.counters["calls"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EffectSweepAllTypes)->Unit(benchmark::kMillisecond);

void BM_EffectSetMainParam(benchmark::State& state) {
  Root root;
  ElementTable table = root.memory.GetElementTable();
  CEffectDisp disp(table);
  table[elem::kEffect]->SetIndParam(0, fx::kPrmEffectType, 7, kDirtyAll);  // MONO DELAY
  int32_t v = 0;
  for (auto _ : state) {
    // 37 shares no factor with 27300, so all values below 27300 come up before one repeats, and
    // successive writes always differ.
    v = (v + 37) % 27300;
    benchmark::DoNotOptimize(disp.SetParam(0, 0, v, kDirtyAll));
  }
}
BENCHMARK(BM_EffectSetMainParam)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
