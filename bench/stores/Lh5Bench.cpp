// Compression and expansion speed of memory blocks in the LH5 layout, with the
// compression ratio (compressed / uncompressed) as a counter.
#include "stores/Lh5.h"
#include "tests/stores/FactoryScene.h"
#include "tests/stores/MixedData.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// 64 KiB of the kinds of data memory images hold.
Bytes mixedBlock() { return mixedData(65536, 42); }

// The part of a scene that its stored form compresses: bytes 20 to L − 3.
Bytes sceneStreamInput() {
  const Bytes image = factorySceneImage();
  return Bytes(image.begin() + 20, image.end() - 2);
}

void compress(benchmark::State& state, const Bytes& in) {
  Bytes out(size_t(mem_Lh5CompBound(int32_t(in.size()))));
  int32_t n = 0;
  for (auto _ : state) {
    n = mem_Lh5Comp(in.data(), int32_t(in.size()), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
  state.counters["ratio"] = double(n) / double(in.size());
}

void expand(benchmark::State& state, const Bytes& in) {
  Bytes stream(size_t(mem_Lh5CompBound(int32_t(in.size()))));
  const int32_t n = mem_Lh5Comp(in.data(), int32_t(in.size()), stream.data());
  Bytes out(in.size());
  for (auto _ : state) {
    if (mem_Lh5Decomp(stream.data(), n, out.data(), int32_t(out.size())) != int32_t(in.size()))
      state.SkipWithError("expansion failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
  state.counters["ratio"] = double(n) / double(in.size());
}

void BM_CompressMixed64K(benchmark::State& state) { compress(state, mixedBlock()); }
void BM_ExpandMixed64K(benchmark::State& state) { expand(state, mixedBlock()); }
void BM_CompressFactoryScene(benchmark::State& state) { compress(state, sceneStreamInput()); }
void BM_ExpandFactoryScene(benchmark::State& state) { expand(state, sceneStreamInput()); }

BENCHMARK(BM_CompressMixed64K);
BENCHMARK(BM_ExpandMixed64K);
BENCHMARK(BM_CompressFactoryScene);
BENCHMARK(BM_ExpandFactoryScene);

}  // namespace

BENCHMARK_MAIN();
