// A fader write on a paired input channel that is a member of an enabled
// fader group of eight, with every link rule on (target: under 5 us).
#include <benchmark/benchmark.h>

#include "model/MixerMemory.h"
#include "rules/link/LinkDefs.h"
#include "rules/link/LinkRules.h"

namespace {

void BM_GroupedPairedFaderWrite(benchmark::State& state) {
  CMixerMemory memory;
  mem_InstallLinkRules(memory);
  memory.Initialize();
  memory.PowerOnReset();
  ElementTable t = memory.GetElementTable();
  // Inputs 0-7 in fader group 1, inputs 0 and 1 paired, all at different levels.
  memory.SetGroupPairEnable(0);
  t[lk::kSceneInputGroup]->SetIndParam(0, 0, 1, kDirtyAll);
  t[lk::kInputPair]->SetIndParam(0, lk::kPair, 1, kDirtyAll);
  t[lk::kInputPair]->SetIndParam(1, lk::kPair, 1, kDirtyAll);
  for (uint32_t ch = 0; ch < 8; ++ch) {
    t[lk::kInputGroup]->SetIndParam(ch, 0, 1, kDirtyAll);
    t[lk::kInputFader]->SetIndParam(ch, lk::kFader, int32_t(500 + 40 * ch), kDirtyAll);
    t[lk::kInputGroup]->SetIndParam(ch, lk::kInGroupLevel, int32_t(500 + 40 * ch), kDirtyAll);
  }
  memory.SetGroupPairEnable(1);

  CElement* fader = t[lk::kInputFader];
  int32_t level = 300;
  for (auto _ : state) {
    level = level >= 900 ? 300 : level + 1;
    benchmark::DoNotOptimize(fader->SetIndParamAndDirty(0, lk::kFader, level, kDirtyAll));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GroupedPairedFaderWrite);

}  // namespace
