// The mixer windows on the real server, offscreen: opening the mixer layer
// window through both evaluation rounds and its first paint; layer changes
// until every strip re-evaluated and repainted; fader changes from a worker
// thread shown by the strips; one update of the strips' and the meter
// window's meters; opening the meter window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QEventLoop>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>

#include <sys/resource.h>
#include <memory>
#include <thread>

#include "bench/support/WindowBench.h"
#include "binding/RepaintPacer.h"
#include "controls/Meter.h"
#include "model/ElementIds.h"
#include "server/MemAPI.h"
#include "windows/mixer/MainMixerLayerWindow.h"
#include "windows/mixer/VireoMeterWindow.h"

namespace {

TMemAPI* server() {
  static std::unique_ptr<TMemAPI> s = [] {
    auto p = NS_WindowBench::newServer();
    QCoreApplication::sendPostedEvents();
    return p;
  }();
  return s.get();
}

void drain() {
  for (int i = 0; i < 8; ++i) QCoreApplication::sendPostedEvents();
}

// Paints the whole widget tree once, as the first show does.
void paint(QWidget* w) {
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  w->render(&p);
}

std::unique_ptr<MainMixerLayerWindow> openMixer() {
  auto w = std::make_unique<MainMixerLayerWindow>();
  w->setSlaveWindow(true);
  w->postInitialize(*server());
  w->setLayer(0);
  drain();
  w->resize(w->maximumSize());
  return w;
}

void BM_MixerWindowOpen(benchmark::State& state) {
  openMixer();  // the first picture load happens once, outside the figure
  for (auto _ : state) {
    auto w = openMixer();
    paint(w.get());
    state.PauseTiming();
    w.reset();
    drain();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MixerWindowOpen)->Unit(benchmark::kMillisecond);

void layerChange(benchmark::State& state, int from, int to) {
  auto w = openMixer();
  for (auto _ : state) {
    state.PauseTiming();
    w->setLayer(from);
    drain();
    state.ResumeTiming();
    w->setLayer(to);
    drain();
    paint(w->group());
  }
}
void BM_LayerChange0to1(benchmark::State& s) { layerChange(s, 0, 1); }
void BM_LayerChange0to3(benchmark::State& s) { layerChange(s, 0, 3); }
BENCHMARK(BM_LayerChange0to1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerChange0to3)->Unit(benchmark::kMillisecond);

// 800 changes (40 per shown channel) written by a worker thread, then the
// GUI thread's work until every control shows them.
void BM_WorkerChangesShown(benchmark::State& state) {
  auto w = openMixer();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    std::thread worker([round] {
      for (int i = 0; i < 40; ++i)
        for (int ch = 0; ch < 20; ++ch)
          server()->setIndParam(elem::kInputFader, 0, ch < 16 ? ch : 32 + 2 * (ch - 16),
                                (round * 40 + i + ch) % 1024, server()->dirtyAllFlags(), ePostNone);
    });
    worker.join();
    state.ResumeTiming();
    drain();
    paint(w->group());
  }
}
BENCHMARK(BM_WorkerChangesShown)->Unit(benchmark::kMillisecond);

// Fader changes arriving at 2,000 per second over the 20 shown strips, as a
// busy console sends them: a worker thread writes one every 0.5 ms for one
// second while the GUI thread runs its event loop with the window shown
// (offscreen), so deliveries and repaints happen as in use. The figure is
// the GUI thread's CPU time over the wall time of the pass ("gui_share",
// per cent of one core; "gui_least" the lowest of the passes, the one least
// disturbed by other work on the machine), of which "gui_system" is spent in
// the kernel (the wake-ups of the event loop); "process_share" adds the
// writing thread and the memory task.
double cpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double threadSystemSeconds() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return double(u.ru_stime.tv_sec) + double(u.ru_stime.tv_usec) * 1e-6;
}

void BM_FaderChangesPerSecond(benchmark::State& state) {
  constexpr int perSecond = 2000;
  auto w = openMixer();
  w->show();
  drain();
  QCoreApplication::processEvents();
  double guiShare = 0, guiLeast = 1e9, guiSystem = 0, processShare = 0;
  int round = 0;
  for (auto _ : state) {
    ++round;
    QEventLoop loop;
    const double gui0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double sys0 = threadSystemSeconds();
    const double proc0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto wall0 = std::chrono::steady_clock::now();
    std::thread worker([&loop, round, wall0] {
      const auto step = std::chrono::microseconds(1000000 / perSecond);
      for (int i = 0; i < perSecond; ++i) {
        std::this_thread::sleep_until(wall0 + step * i);
        const int strip = i % 20;
        const int ch = strip < 16 ? strip : 32 + 2 * (strip - 16);
        server()->setIndParam(elem::kInputFader, 0, ch, (round * 97 + i * 7) % 1024,
                              server()->dirtyAllFlags(), ePostNone);
      }
      QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    drain();
    QCoreApplication::processEvents();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const double gui = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - gui0) / wall;
    guiShare += gui;
    guiLeast = std::min(guiLeast, gui);
    guiSystem += (threadSystemSeconds() - sys0) / wall;
    processShare += (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - proc0) / wall;
  }
  state.counters["gui_share"] = 100.0 * guiShare / double(state.iterations());
  state.counters["gui_least"] = 100.0 * guiLeast;
  state.counters["gui_system"] = 100.0 * guiSystem / double(state.iterations());
  state.counters["process_share"] = 100.0 * processShare / double(state.iterations());
}
BENCHMARK(BM_FaderChangesPerSecond)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// One delivery of meter data to all 100 meters (76 of the meter window and
// 24 of the strips: 16 mono, 4 stereo pairs) and their repaint. The windows
// are shown, as in use, on the meter window's input page (32 meters): every
// meter takes its value, the shown ones repaint (a meter of a hidden page
// schedules no paint; rendering it by hand would lay out its whole window
// first, a cost the editor never pays).
void BM_HundredMeterUpdate(benchmark::State& state) {
  auto w = openMixer();
  VireoMeterWindow meters;
  meters.postInitialize(*server());
  meters.tabChanged(0);
  w->show();
  meters.show();
  drain();
  QList<CMeter*> all = meters.meters();
  for (ChannelStrip* s : w->group()->strips()) {
    all << s->meter;
    if (s->rightMeter()) all << s->rightMeter();
  }
  state.counters["meters"] = all.size();
  int shown = 0;
  for (CMeter* m : all) shown += m->isVisible() ? 1 : 0;
  state.counters["shown"] = shown;
  int level = 0;
  for (auto _ : state) {
    level = (level + 517) % 4000;
    const UINT8 d[4] = {UINT8((level >> 7) & 0x7F), UINT8(level & 0x7F), UINT8((level >> 7) & 0x7F),
                        UINT8(level & 0x7F)};
    for (CMeter* m : all) m->process(d, eProcessChanged, 0);
    drain();
    for (CMeter* m : all) {
      if (!m->isVisible()) continue;
      QImage image(m->size(), QImage::Format_ARGB32_Premultiplied);
      QPainter p(&image);
      m->render(&p);
    }
  }
}
BENCHMARK(BM_HundredMeterUpdate)->Unit(benchmark::kMicrosecond);

void BM_MeterWindowOpen(benchmark::State& state) {
  for (auto _ : state) {
    auto w = std::make_unique<VireoMeterWindow>();
    server()->assignServerChannel(w.get(), 0);
    w->postInitialize(*server());
    drain();
    paint(w.get());
    state.PauseTiming();
    w.reset();
    drain();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MeterWindowOpen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  NS_Utilities::paceRepaints();  // as the editor does at start-up
  NS_WindowBench::startWithFonts();
  server();
  return NS_WindowBench::runBenchmarks(argc, argv);
}
