// Compression and expansion speed of memory blocks in the LH5 layout, with the
// compression ratio (compressed / uncompressed) as a counter.
#include "stores/Lh5.h"
#include "tests/stores/FactoryScene.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// 64 KiB of the kinds of data memory images hold: names, runs of zeros and
// full-scale bytes, small parameter values, repeated strips, a little noise.
Bytes mixedBlock()
{
    std::mt19937 rng(42);
    static const char* words[] = {"Input", "Fader", "Reverb Hall", "  ", "AUX", "Stereo", "EQ "};
    Bytes out;
    while (out.size() < 65536) {
        switch (rng() % 5) {
        case 0: {
            const char* w = words[rng() % 7];
            out.insert(out.end(), w, w + std::strlen(w));
            break;
        }
        case 1: out.insert(out.end(), 3 + rng() % 40, uint8_t(rng() % 3 ? 0 : 0xFF)); break;
        case 2: for (int i = 0; i < 8; ++i) out.push_back(uint8_t(rng() % 16)); break;
        case 3: out.push_back(uint8_t(rng())); break;
        default:
            if (out.size() > 300) {
                const size_t from = out.size() - 1 - rng() % 300;
                const size_t len = 3 + rng() % 200;
                for (size_t i = 0; i < len; ++i)
                    out.push_back(out[from + i]);
            }
        }
    }
    out.resize(65536);
    return out;
}

// The part of a scene that its stored form compresses: bytes 20 to L − 3.
Bytes sceneStreamInput()
{
    const Bytes image = factorySceneImage();
    return Bytes(image.begin() + 20, image.end() - 2);
}

void compress(benchmark::State& state, const Bytes& in)
{
    Bytes out(size_t(mem_Lh5CompBound(int32_t(in.size()))));
    int32_t n = 0;
    for (auto _ : state) {
        n = mem_Lh5Comp(in.data(), int32_t(in.size()), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
    state.counters["ratio"] = double(n) / double(in.size());
}

void expand(benchmark::State& state, const Bytes& in)
{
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

} // namespace

BENCHMARK_MAIN();
