// The Selected Channel window on a real server, offscreen: opening to the
// first paint (once with the first picture loads, then warm), a switch
// between channels of one type (timer expiry through re-binding and repaint),
// a type change with its layout and sub-window fit, a recall changing every
// parameter of the channel and every insert-out destination from a worker
// thread (GUI time: delivery and repaint) and the insert-out search.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>
#include <thread>

#include "bench/support/WindowBench.h"
#include "binding/WidgetUtilities.h"
#include "model/ElementIds.h"
#include "server/MemAPI.h"
#include "server/MemProxy.h"
#include "shell/WindowSeam.h"
#include "windows/channel/SelectedChannel.h"

namespace {

using namespace NS_WindowBench;

std::unique_ptr<TMemAPI> makeServer() {
  auto s = newServer();
  QCoreApplication::sendPostedEvents();
  return s;
}

// A main view in a sub-window of area, as the window manager opens it.
SelectedChannel* openWindow(TMemAPI& server, QMdiArea& area, int channel) {
  server.setCurrentChannel(channel);
  auto* w = new SelectedChannel();
  w->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* sub = area.addSubWindow(w);
  bindWindow(w, server);
  resizeSubWindow(w);
  sub->show();
  return w;
}

void close(SelectedChannel* w) {
  QWidget* sub = w->parentWidget();
  delete sub;
}

void applyNow(SelectedChannel* w, int channel) {
  w->handleChannelChange(channel);
  w->handleChannelAssignment();
}

void BM_OpenFirstPictureLoad(benchmark::State& state) {
  auto server = makeServer();
  QMdiArea area;
  for (auto _ : state) {
    SelectedChannel* w = openWindow(*server, area, 4);
    paint(w);
    state.PauseTiming();
    close(w);
    state.ResumeTiming();
  }
}
// Runs first, once: the pictures are not loaded yet.
BENCHMARK(BM_OpenFirstPictureLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Open(benchmark::State& state) {
  auto server = makeServer();
  QMdiArea area;
  close(openWindow(*server, area, 4));
  for (auto _ : state) {
    SelectedChannel* w = openWindow(*server, area, 4);
    paint(w);
    state.PauseTiming();
    close(w);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

void BM_SameTypeSwitch(benchmark::State& state) {
  auto server = makeServer();
  QMdiArea area;
  SelectedChannel* w = openWindow(*server, area, 0);
  int channel = 0;
  for (auto _ : state) {
    channel = (channel + 1) % 32;
    applyNow(w, channel);
    paint(w);
  }
}
BENCHMARK(BM_SameTypeSwitch)->Unit(benchmark::kMillisecond);

void BM_TypeChange(benchmark::State& state) {
  auto server = makeServer();
  QMdiArea area;
  SelectedChannel* w = openWindow(*server, area, 0);
  bool aux = false;
  for (auto _ : state) {
    aux = !aux;
    applyNow(w, aux ? 40 : 0);
    paint(w);
  }
}
BENCHMARK(BM_TypeChange)->Unit(benchmark::kMillisecond);

int elementOf(const char* name) {
  int kind = 0, index = 0, param = 0;
  return vireo_lookupName(QString::fromLatin1(name), QString(), kind, index, param)
             ? (kind << 16 | index)
             : -1;
}

// Every parameter of input 1 and every insert-out destination, written on a
// worker thread; timed: the GUI thread's delivery and repaint.
void BM_RecallFromWorker(benchmark::State& state) {
  auto server = makeServer();
  QMdiArea area;
  SelectedChannel* w = openWindow(*server, area, 0);
  const char* inputElements[] = {
      "kInputGate",   "kInputComp",         "kInputEQ",     "kInputAttenuator", "kInputDelay",
      "kInputInsert", "kInputAUX",          "kInputAUXPan", "kInputFader",      "kInputChannelOn",
      "kInputPhase",  "kInputRouting",      "kInputGroup",  "kInputChannelPan", "kChannelInput",
      "kDirectOut",   "kChannelInsertInput"};
  QList<int> elements;
  for (const char* e : inputElements) {
    const int packed = elementOf(e);
    if (packed >= 0) elements << server->translateElementIndex(packed >> 16, packed & 0xFFFF);
  }
  struct Destination {
    int element, channels;
  };
  const Destination destinations[] = {{elem::kSlotOutput, 3},
                                      {elem::kOmniOutput, 4},
                                      {elem::kDigital2trOut, 2},
                                      {elem::kEffectInput, 4}};
  int phase = 0;
  int writes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    phase ^= 1;
    std::thread([&] {
      writes = 0;
      for (int e : elements) {
        const int params = server->getNumParams(unsigned(e));
        for (int p = 0; p < params; ++p) {
          const int lo = server->getIndParamMin(unsigned(e), unsigned(p), 0);
          const int hi = server->getIndParamMax(unsigned(e), unsigned(p), 0);
          server->setIndParamAndDirty(unsigned(e), unsigned(p), 0, phase && hi > lo ? lo + 1 : lo,
                                      server->dirtyAllWOsmFlags());
          ++writes;
        }
      }
      for (const Destination& d : destinations) {
        const int params = server->getNumParams(unsigned(d.element));
        for (int c = 0; c < d.channels; ++c)
          for (int p = 0; p < params; ++p) {
            server->setIndParamAndDirty(unsigned(d.element), unsigned(p), c, phase ? 31 : 0,
                                        server->dirtyAllWOsmFlags());
            ++writes;
          }
      }
    }).join();
    idleTask(server.get());
    state.ResumeTiming();
    deliver();
    paint(w);
  }
  state.counters["writes"] = writes;
  state.counters["elements"] = elements.size();
}
BENCHMARK(BM_RecallFromWorker)->Unit(benchmark::kMillisecond);

void BM_GetInsertOutPatch(benchmark::State& state) {
  auto server = makeServer();
  QMdiArea area;
  SelectedChannel* w = openWindow(*server, area, 5);
  for (auto _ : state) benchmark::DoNotOptimize(w->getInsertOutPatch());
}
BENCHMARK(BM_GetInsertOutPatch)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  NS_WindowBench::startWithFonts();
  return NS_WindowBench::runBenchmarks(argc, argv);
}
