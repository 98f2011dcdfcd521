// The generic effect editor on a real server, offscreen: opening a following
// and a pinned window to the first paint, one build per effect type, a
// pinned unit switch, a type change from a worker thread to the repaint, an
// effect recall burst, a meter delivery to the 16 meters and the in/out switch.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <thread>

#include "bench/support/WindowBench.h"
#include "binding/WidgetUtilities.h"
#include "shell/Fonts.h"
#include "controls/Meter.h"
#include "server/MemAPI.h"
#include "windows/effects/genericEditor.h"

namespace {

using namespace NS_WindowBench;

enum : int { kBackupEffect = 302 };

std::unique_ptr<TMemAPI> makeServer() {
  auto s = newServer();
  for (int u = 0; u < 4; ++u)
    s->setIndParamAndDirty(kEffect, kUtility, u, 1, s->dirtyAllWOsmFlags());
  QCoreApplication::sendPostedEvents();
  return s;
}

std::unique_ptr<genericEditor> openEditor(TMemAPI& server, int unit, bool pinned) {
  auto w = std::make_unique<genericEditor>();
  server.assignServerChannel(w.get(), unit);
  if (pinned) w->setSlaveWindow(true);
  w->postInitialize(server);
  EditorFonts::raiseWindowFonts(w.get());
  if (pinned) w->handle_unitChange(unit);
  return w;
}

void BM_OpenFollowing(benchmark::State& state) {
  auto server = makeServer();
  openEditor(*server, 0, false);  // first picture loads happen once
  for (auto _ : state) {
    auto w = openEditor(*server, 0, false);
    paint(w.get());
  }
}
BENCHMARK(BM_OpenFollowing)->Unit(benchmark::kMillisecond);

void BM_OpenPinned(benchmark::State& state) {
  auto server = makeServer();
  openEditor(*server, 0, false);
  for (auto _ : state) {
    auto w = openEditor(*server, 2, true);
    paint(w.get());
  }
}
BENCHMARK(BM_OpenPinned)->Unit(benchmark::kMillisecond);

// One build of each of the 68 types (no widget is created by a build).
void BM_BuildEachType(benchmark::State& state) {
  auto server = makeServer();
  auto w = openEditor(*server, 1, true);
  int worst = 0;
  const int widgets = w->findChildren<QWidget*>().size();
  for (auto _ : state) {
    for (int type = 0; type < 68; ++type) {
      server->setIndParamAndDirty(kEffect, kType, 1, type, server->dirtyAllWOsmFlags());
      w->buildUI(1);
    }
  }
  if (w->findChildren<QWidget*>().size() != widgets) state.SkipWithError("a build made widgets");
  (void)worst;
  state.SetItemsProcessed(state.iterations() * 68);
}
BENCHMARK(BM_BuildEachType)->Unit(benchmark::kMillisecond);

void BM_PinnedUnitSwitch(benchmark::State& state) {
  auto server = makeServer();
  auto w = openEditor(*server, 0, true);
  int unit = 0;
  for (auto _ : state) {
    unit = (unit + 1) & 3;
    w->handle_unitChange(unit);
  }
}
BENCHMARK(BM_PinnedUnitSwitch)->Unit(benchmark::kMicrosecond);

// A type change written on a worker thread; timed: the GUI thread's delivery and repaint.
void BM_TypeChangeFromWorker(benchmark::State& state) {
  auto server = makeServer();
  auto w = openEditor(*server, 0, false);
  int type = 0;
  for (auto _ : state) {
    state.PauseTiming();
    type = type == 0 ? 7 : 0;
    std::thread([&] {
      server->setIndParamAndDirty(kEffect, kType, 0, type, server->dirtyAllWOsmFlags());
    }).join();
    idleTask(server.get());
    state.ResumeTiming();
    deliver();
    paint(w.get());
  }
}
BENCHMARK(BM_TypeChangeFromWorker)->Unit(benchmark::kMillisecond);

// An effect recall: type, 32 parameters, mix and title arrive together.
void BM_RecallBurst(benchmark::State& state) {
  auto server = makeServer();
  auto w = openEditor(*server, 0, false);
  int type = 0;
  for (auto _ : state) {
    state.PauseTiming();
    type = type == 0 ? 3 : 0;
    server->setIndParamAndDirty(kEffect, kType, 0, type, server->dirtyAllWOsmFlags());
    for (int p = 0; p < 32; ++p)
      server->setIndParamAndDirty(kEffect, 16 + p, 0, (p * 7 + type) & 15,
                                  server->dirtyAllWOsmFlags());
    server->setIndParamAndDirty(kEffect, 48, 0, 50 + type, server->dirtyAllWOsmFlags());
    for (int i = 0; i < 16; ++i)
      server->setIndParamAndDirty(kEffect, i, 0, 'A' + type + i, server->dirtyAllWOsmFlags());
    idleTask(server.get());
    state.ResumeTiming();
    deliver();
    paint(w.get());
  }
}
BENCHMARK(BM_RecallBurst)->Unit(benchmark::kMillisecond);

// Meter data to the 16 meters of the window (10 level, 6 gain reduction).
void BM_MeterDelivery(benchmark::State& state) {
  auto server = makeServer();
  auto w = openEditor(*server, 0, false);
  QList<CMeter*> meters = w->levelMeters();
  meters << w->effect_GR_meter_1 << w->effect_GR_meter_2 << w->effect_GR_meter_3
         << w->effect_GR51_meter_1 << w->effect_GR51_meter_2 << w->effect_GR51_meter_3;
  int level = 0;
  for (auto _ : state) {
    level = (level + 97) & 4095;
    const UINT8 d[4] = {UINT8(level >> 7), UINT8(level & 0x7F), UINT8(level >> 7),
                        UINT8(level & 0x7F)};
    for (CMeter* m : meters) m->process(d, eProcessChanged, 0);
  }
}
BENCHMARK(BM_MeterDelivery)->Unit(benchmark::kMicrosecond);

void BM_InOutSwitch(benchmark::State& state) {
  auto server = makeServer();
  auto w = openEditor(*server, 0, false);
  int pos = 0;
  for (auto _ : state) {
    pos ^= 1;
    server->setIndParamAndDirty(kBackupEffect, 10, 0, pos, server->dirtyAllWOsmFlags());
    w->handle_FxMeterInOutChanged(0);
  }
}
BENCHMARK(BM_InOutSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  NS_WindowBench::startWithFonts();
  return NS_WindowBench::runBenchmarks(argc, argv);
}
