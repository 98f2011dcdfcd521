// Value reads and writes through CElement (no link rules) over a spread of
// elements, channels and value widths like the ones an editing session touches.

#include <benchmark/benchmark.h>

#include <vector>

#include "model/MixerMemory.h"

namespace {

struct Address {
  CElement* element;
  uint32_t channel;
  uint32_t param;
  int32_t low;  // two in-range values the write alternates between
  int32_t high;
};

std::vector<Address> Spread(CMixerMemory& memory) {
  struct Pick {
    uint32_t element, param;
  };
  // bit, s8, u16, s16, u8, u32 and s32 values in scene, patch, setup and backup elements.
  const Pick picks[] = {
      {25, 0},   {26, 0},  {27, 0},   {27, 1},  {28, 0},  {29, 10}, {30, 4},   {31, 3},
      {31, 6},   {34, 2},  {34, 30},  {35, 1},  {36, 5},  {37, 3},  {42, 0},   {45, 12},
      {56, 0},   {87, 20}, {87, 49},  {105, 0}, {108, 6}, {128, 0}, {132, 40}, {153, 17},
      {266, 24}, {302, 4}, {302, 20}, {366, 1}, {415, 0},
  };
  std::vector<Address> out;
  for (const Pick& p : picks) {
    CElement* e = memory.GetElement(p.element);
    const int32_t lo = e->GetIndParamMin(p.param);
    const int32_t hi = e->GetIndParamMax(p.param);
    for (uint32_t c = 0; c < e->GetNumChannels(); c += 3)
      out.push_back({e, c, p.param, lo, lo == hi ? lo : lo + 1 + int32_t(c % 2)});
  }
  return out;
}

CMixerMemory& Memory() {
  static CMixerMemory* memory = [] {
    auto* m = new CMixerMemory;
    m->Initialize();
    m->PowerOnReset();
    return m;
  }();
  return *memory;
}

void BM_ElementRead(benchmark::State& state) {
  const std::vector<Address> spread = Spread(Memory());
  size_t i = 0;
  for (auto _ : state) {
    const Address& a = spread[i];
    benchmark::DoNotOptimize(a.element->GetIndParam(a.channel, a.param));
    if (++i == spread.size()) i = 0;
  }
  state.counters["addresses"] = double(spread.size());
}
BENCHMARK(BM_ElementRead);

void BM_ElementWrite(benchmark::State& state) {
  const std::vector<Address> spread = Spread(Memory());
  size_t i = 0;
  bool flip = false;
  for (auto _ : state) {
    const Address& a = spread[i];
    benchmark::DoNotOptimize(
        a.element->SetIndParamAndDirty(a.channel, a.param, flip ? a.high : a.low, kDirtyAll));
    if (++i == spread.size()) {
      i = 0;
      flip = !flip;
    }
  }
}
BENCHMARK(BM_ElementWrite);

// A write of the value already stored: clamped, compared and refused.
void BM_ElementWriteUnchanged(benchmark::State& state) {
  const std::vector<Address> spread = Spread(Memory());
  size_t i = 0;
  for (auto _ : state) {
    const Address& a = spread[i];
    benchmark::DoNotOptimize(a.element->SetIndParamAndDirty(
        a.channel, a.param, a.element->GetIndParam(a.channel, a.param), kDirtyAll));
    if (++i == spread.size()) i = 0;
  }
}
BENCHMARK(BM_ElementWriteUnchanged);

}  // namespace

BENCHMARK_MAIN();
