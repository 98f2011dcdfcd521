// The patch editor on a real server, offscreen: building, binding and
// painting the window; the first switch to the INSERT page; a re-binding
// (as after a synchronisation); a pair-mode change from the console; the
// effect page's output refresh and one choice; and 250 destination changes
// made on a worker thread until the page has shown them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <thread>

#include "bench/support/WindowBench.h"
#include "controls/OrrTabWidget.h"
#include "controls/Popup.h"
#include "server/MemAPI.h"
#include "windows/patch/PatchMatrix.h"
#include "windows/patch/VireoPatchEffect.h"

namespace {

using namespace NS_WindowBench;

std::unique_ptr<TMemAPI> makeServer() {
  // Events posted while the server starts are delivered here, so that they do not fall into the
  // first timed pass.
  auto s = newServer();
  deliver();
  return s;
}

// The window as the window manager opens it.
std::unique_ptr<PatchMatrixHelper> openEditor(TMemAPI& server) {
  auto w = openWindow<PatchMatrixHelper>(server);
  w->show();
  w->initTabs(0);
  return w;
}

void paint(QWidget* w) {
  // Rendering into an image paints the window at once, without waiting for a paint event.
  // constBits() hands out the pixels without the deep copy that bits() may make.
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  w->render(&image);
  benchmark::DoNotOptimize(image.constBits());
}

void BM_BuildBindPaint(benchmark::State& state) {
  auto server = makeServer();
  for (auto _ : state) {
    auto w = openEditor(*server);
    deliver();
    paint(w.get());
    // Closing the window and delivering what that posts are kept out of the figure, and nothing is
    // left over for the next pass.
    state.PauseTiming();
    w.reset();
    deliver();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildBindPaint)->Unit(benchmark::kMillisecond);

void BM_FirstInsertSwitch(benchmark::State& state) {
  auto server = makeServer();
  for (auto _ : state) {
    // Only a new window can show a first switch, so every pass opens one. It is painted before the
    // clock runs, so the opening page is not charged to the switch.
    state.PauseTiming();
    auto w = openEditor(*server);
    deliver();
    paint(w.get());
    state.ResumeTiming();
    w->cOrrTabWidget1->changeTab(2);
    deliver();
    paint(w.get());
    state.PauseTiming();
    w.reset();
    deliver();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstInsertSwitch)->Unit(benchmark::kMillisecond);

void BM_Rebind(benchmark::State& state) {
  auto server = makeServer();
  auto w = openEditor(*server);
  deliver();
  for (auto _ : state) {
    // The same window is bound again on each pass without being closed. The label is taken after
    // the last pass, so notifiers piling up from one binding to the next would show in its count.
    w->postInitialize(*server);
    deliver();
  }
  state.SetLabel(std::to_string(w->effectPage()->notifierCount()) + " page notifiers");
}
BENCHMARK(BM_Rebind)->Unit(benchmark::kMillisecond);

void BM_PairModeChange(benchmark::State& state) {
  auto server = makeServer();
  auto w = openEditor(*server);
  deliver();
  int mode = 0;
  for (auto _ : state) {
    // The mode goes 1, 0, 1 and so on, so each write differs from the one before and there is a
    // change to deliver.
    mode ^= 1;
    write(*server, 4, 0, ~0, mode);
    deliver();
    paint(w.get());
  }
}
BENCHMARK(BM_PairModeChange)->Unit(benchmark::kMillisecond);

void BM_OutputRefresh(benchmark::State& state) {
  auto server = makeServer();
  auto w = openEditor(*server);
  // Two destinations are set and delivered first, so the refresh has assigned outputs to work on.
  write(*server, 105, 0, 3, 121);
  write(*server, 111, 0, 2, 129);
  deliver();
  for (auto _ : state) w->effectPage()->refreshOutputs();
}
BENCHMARK(BM_OutputRefresh)->Unit(benchmark::kMicrosecond);

void BM_Choice(benchmark::State& state) {
  auto server = makeServer();
  auto w = openEditor(*server);
  deliver();
  VireoPatchEffect* page = w->effectPage();
  CPopup* out = page->ep_ef2_out1;
  int k = 0;
  for (auto _ : state) {
    // The value runs from 1 to 32 and starts again: k = 31 gives 32, k = 32 gives 1. Two choices
    // in a row therefore always differ.
    const int value = 1 + (k++ % 32);
    page->selectEffOut(out->indexOfValue(value), out);
  }
  // What the choices posted is delivered after the loop, so the figure covers the calls alone.
  deliver();
}
BENCHMARK(BM_Choice)->Unit(benchmark::kMicrosecond);

// Timed: the GUI thread's work until the 250 changes are delivered and shown.
void BM_WorkerDestinations(benchmark::State& state) {
  auto server = makeServer();
  auto w = openEditor(*server);
  w->cOrrTabWidget1->changeTab(3);
  deliver();
  VireoPatchEffect* page = w->effectPage();
  int round = 0;
  int refreshes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    // As 40 is even, i and i % 40 are both odd or both even, so a target gets one value throughout
    // a pass and the other in the next. For i = 3, 43 and 83, round 1 writes 0 and round 2 writes
    // 121.
    std::thread worker([&] {
      for (int i = 0; i < 250; ++i) write(*server, 105, 0, ~(i % 40), ((i + round) & 1) ? 121 : 0);
    });
    worker.join();
    idleTask(server.get());
    // The count is read after the join and the idle task, so only refreshes made during the timed
    // deliveries are added.
    const int before = page->outputRefreshCount();
    state.ResumeTiming();
    deliver();
    deliver();
    state.PauseTiming();
    refreshes += page->outputRefreshCount() - before;
    state.ResumeTiming();
  }
  // An average over the passes: 30 refreshes in 10 passes give 3. A figure far below 250 means
  // that many changes shared one refresh.
  state.counters["refreshes_per_pass"] =
      benchmark::Counter(double(refreshes) / double(state.iterations()));
}
BENCHMARK(BM_WorkerDestinations)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  NS_WindowBench::startWithArtwork();
  return NS_WindowBench::runBenchmarks(argc, argv);
}
