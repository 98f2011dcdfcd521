// The vintage EQ editor on a real server, offscreen: opening to its first paint with the
// pictures cached and with the picture cache cleared (the response graph hidden: its drawing
// is timed on its own), folding or unfolding the bar in a sub-window, a flat press (undo
// snapshot of the 27 parameters and the flattening writes) and one pass of defaults.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmapCache>
#include <memory>

#include "bench/support/WindowBench.h"
#include "server/MemAPI.h"
#include "windows/addons/VeQ.h"

namespace {

using namespace NS_WindowBench;

std::unique_ptr<TMemAPI> makeServer() {
  auto s = newServer();
  enableAddOns(*s, {56});
  write(*s, kEffect, kType, 0, 56);
  deliver();
  return s;
}

VeqHelper* openEditor(TMemAPI& server, QWidget* parent = nullptr) {
  auto* w = bindWindow(new VeqHelper(parent), server);
  w->show();
  w->effectChanged();
  return w;
}

// Every EQ parameter away from its default (from the console: nothing is sent).
void spread(TMemAPI& s, int round) {
  for (int p = kParam1; p < kParam1 + 27; ++p) {
    const int lo = s.getIndParamMin(kEffect, unsigned(p), 0);
    const int hi = s.getIndParamMax(kEffect, unsigned(p), 0);
    const int span = hi - lo + 1;
    write(s, kEffect, p, ~0, lo + (p * 7 + round) % (span > 0 ? span : 1));
  }
}

void BM_VeqOpen(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  auto server = makeServer();
  { std::unique_ptr<VeqHelper> warm(openEditor(*server)); }
  deliver();
  for (auto _ : state) {
    if (cold) QPixmapCache::clear();
    std::unique_ptr<VeqHelper> w(openEditor(*server));
    w->VEQGraphBG->hide();
    paint(w.get());
  }
  state.SetLabel(cold ? "pictures cleared" : "pictures cached");
}
BENCHMARK(BM_VeqOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_VeqGraphPaint(benchmark::State& state) {
  auto server = makeServer();
  std::unique_ptr<VeqHelper> w(openEditor(*server));
  spread(*server, 0);
  deliver();
  for (auto _ : state) paint(w->VEQGraphBG);
}
BENCHMARK(BM_VeqGraphPaint)->Unit(benchmark::kMillisecond);

void BM_VeqFoldBar(benchmark::State& state) {
  auto server = makeServer();
  QMdiArea area;
  area.resize(900, 700);
  area.show();
  VeqHelper* w = openEditor(*server);
  QMdiSubWindow* sub = area.addSubWindow(w);
  sub->show();
  deliver();
  for (auto _ : state) {
    w->handleCloseBar();
    deliver();
  }
}
BENCHMARK(BM_VeqFoldBar)->Unit(benchmark::kMicrosecond);

// Each iteration: the parameters spread again (not timed), then press and
// its delivery (timed).
template <typename Press>
void afterSpread(benchmark::State& state, TMemAPI& server, Press press) {
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    spread(server, ++round);
    deliver();
    state.ResumeTiming();
    press();
    deliver();
  }
}

void BM_VeqFlatPress(benchmark::State& state) {
  auto server = makeServer();
  std::unique_ptr<VeqHelper> w(openEditor(*server));
  deliver();
  afterSpread(state, *server, [&w] {
    w->startFlatSeq();
    w->resetFlatTimer();
  });
}
BENCHMARK(BM_VeqFlatPress)->Unit(benchmark::kMicrosecond);

void BM_VeqDefaultPass(benchmark::State& state) {
  auto server = makeServer();
  std::unique_ptr<VeqHelper> w(openEditor(*server));
  deliver();
  afterSpread(state, *server, [&w] { w->VEQGraphBG->doDefault(); });
}
BENCHMARK(BM_VeqDefaultPass)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  NS_WindowBench::startWithArtwork();
  return NS_WindowBench::runBenchmarks(argc, argv);
}
