// The add-on effect editors on a real server, offscreen: opening an editor to
// its first paint (pictures cached, and with the picture cache cleared), one
// effectChanged pass, greying and un-greying the largest editor, the tape
// deck's record toggle, a Vuze276 meter-mode switch, one meter delivery to
// every meter of an editor, and a burst of worker-thread parameter changes
// until the editor has repainted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPixmapCache>
#include <memory>
#include <thread>

#include "bench/support/WindowBench.h"
#include "binding/WidgetUtilities.h"
#include "controls/PixmapMeter.h"
#include "server/MemAPI.h"
#include "windows/addons/Rede260.h"
#include "windows/addons/SSComp.h"
#include "windows/addons/TapeTwin.h"

namespace {

using namespace NS_WindowBench;

std::unique_ptr<TMemAPI> makeServer() {
  auto s = newServer();
  enableAddOns(*s, {52, 53, 54, 55, 57});
  deliver();
  return s;
}

template <typename T, int Type>
void BM_OpenCached(benchmark::State& state) {
  auto server = makeServer();
  openToFirstPaint<T>(state, *server, Type);
}
BENCHMARK_TEMPLATE(BM_OpenCached, TapeTwin, 57)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenCached, SSComp, 52)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenCached, Rede260, 54)->Unit(benchmark::kMillisecond);

void BM_OpenCold(benchmark::State& state) {
  auto server = makeServer();
  for (auto _ : state) {
    QPixmapCache::clear();
    auto w = openAddOn<TapeTwin>(*server, 57);
    paint(w.get());
  }
}
BENCHMARK(BM_OpenCold)->Unit(benchmark::kMillisecond);

void BM_EffectChangedPass(benchmark::State& state) {
  auto server = makeServer();
  auto w = openAddOn<SSComp>(*server, 52);
  deliver();
  for (auto _ : state) w->effectChanged();
}
BENCHMARK(BM_EffectChangedPass)->Unit(benchmark::kMicrosecond);

// Step 8 of the check alone (the notifiers apply a utility change at once,
// so the timed call would find the work done): covering with the greyed
// snapshot, or uncovering.
void BM_GreyAndRestore(benchmark::State& state) {
  auto server = makeServer();
  auto w = openAddOn<SSComp>(*server, 52);
  deliver();
  const bool grey = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    NS_Utilities::hideShowWidgets(!grey, w.get(), false);
    state.ResumeTiming();
    NS_Utilities::hideShowWidgets(grey, w.get(), false);
  }
  state.SetLabel(grey ? "grey 530 x 400" : "un-grey");
}
BENCHMARK(BM_GreyAndRestore)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RecordToggle(benchmark::State& state) {
  auto server = makeServer();
  auto w = openAddOn<TapeTwin>(*server, 57);
  deliver();
  bool on = false;
  for (auto _ : state) {
    on = !on;
    w->handleRecord(on);
  }
}
BENCHMARK(BM_RecordToggle)->Unit(benchmark::kMicrosecond);

void BM_MeterModeSwitch(benchmark::State& state) {
  auto server = makeServer();
  auto w = openAddOn<SSComp>(*server, 52);
  deliver();
  bool vu20 = false;
  for (auto _ : state) {
    vu20 = !vu20;
    vu20 ? w->VU20Meter1Changed() : w->VU10Meter1Changed();
  }
}
BENCHMARK(BM_MeterModeSwitch)->Unit(benchmark::kMicrosecond);

void BM_MeterDelivery(benchmark::State& state) {
  auto server = makeServer();
  auto w = openAddOn<TapeTwin>(*server, 57);
  deliver();
  const QList<CPixmapMeter*> meters = w->findChildren<CPixmapMeter*>();
  int level = 2000;
  for (auto _ : state) {
    level = level >= 4000 ? 2000 : level + 37;
    const UINT8 d[4] = {UINT8((level >> 7) & 0x7F), UINT8(level & 0x7F), 0, 0};
    for (CPixmapMeter* m : meters) m->process(d, eProcessChanged, 0);
  }
  state.SetLabel(std::to_string(meters.size()) + " meters");
}
BENCHMARK(BM_MeterDelivery)->Unit(benchmark::kMicrosecond);

// 1,000 changes of the unit's parameters made on a worker thread; timed: the
// GUI thread's work until every posted event is delivered and the editor painted.
void BM_WorkerChanges(benchmark::State& state) {
  auto server = makeServer();
  auto w = openAddOn<Rede260>(*server, 54);
  deliver();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    std::thread worker([&] {
      for (int i = 0; i < 1000; ++i)
        write(*server, kEffect, kParam1 + (i % 12), 0, (i + round) % 20);
    });
    worker.join();
    idleTask(server.get());
    state.ResumeTiming();
    deliver();
    paint(w.get());
  }
}
BENCHMARK(BM_WorkerChanges)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  NS_WindowBench::startWithArtwork();
  return NS_WindowBench::runBenchmarks(argc, argv);
}
