// The power-on reset of the whole memory, collecting and delivering one input
// strip, and storing and recalling one channel library entry.

#include <benchmark/benchmark.h>

#include <vector>

#include "model/LibraryKinds.h"
#include "model/MixerMemory.h"

namespace {

void Bring(CMixerMemory& memory) {
  memory.Initialize();
  memory.PowerOnReset();
}

void BM_PowerOnReset(benchmark::State& state) {
  CMixerMemory memory;
  Bring(memory);
  for (auto _ : state) memory.PowerOnReset();
}
BENCHMARK(BM_PowerOnReset)->Unit(benchmark::kMillisecond);

// Two different strips alternate into channel 9 so that every delivery changes values.
void BM_CollectDeliverInputStrip(benchmark::State& state) {
  CMixerMemory memory;
  Bring(memory);
  ElementTable t = memory.GetElementTable();
  t[27]->SetIndParam(1, 0, 700, kDirtyAll);
  t[31]->SetIndParam(1, 3, 60, kDirtyAll);
  t[34]->SetIndParam(1, 2, 500, kDirtyAll);
  CLibraryBase* ch = memory.GetLibraryTable()[kLibChannel];
  std::vector<uint8_t> blob(ch->GetDataSize());
  uint16_t source = 0;
  for (auto _ : state) {
    ch->CollectParamsToBuffer(kModInput, source, blob.data(), 1);
    ch->DeliverParamsFromBuffer(kModInput, 9, kDirtyAll, blob.data());
    source ^= 1;
  }
}
BENCHMARK(BM_CollectDeliverInputStrip)->Unit(benchmark::kMicrosecond);

void BM_StoreRecallChannelEntry(benchmark::State& state) {
  CMixerMemory memory;
  Bring(memory);
  memory.GetElementTable()[27]->SetIndParam(2, 0, 700, kDirtyAll);
  CLibraryBase* ch = memory.GetLibraryTable()[kLibChannel];
  uint16_t source = 0;
  for (auto _ : state) {
    ch->Store(kModInput, uint16_t(source * 2), 10, kDirtyAll);
    ch->Recall(kModInput, 9, 10, kDirtyAll);
    source ^= 1;
  }
}
BENCHMARK(BM_StoreRecallChannelEntry)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
