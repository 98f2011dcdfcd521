// The graphic-EQ window offscreen on the real server with six stand-in
// units (this console has none): built, bound and painted (pictures cached
// or cold); a unit change and a limit-type change to the repaint; flat with
// its undo snapshot; 1,000 gain changes written by a worker thread, the GUI
// thread's part until the window shows them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <memory>
#include <thread>

#include "bench/support/WindowBench.h"
#include "model/ElementIds.h"
#include "resources/Resources.h"
#include "server/MemAPI.h"
#include "shell/EditorServer.h"
#include "tests/support/CoreComposition.h"
#include "tests/support/GraphicEqStandIn.h"
#include "windows/aux/GEQCurve.h"

namespace {

using NS_WindowBench::TPaintCounter;

struct GeqFixture {
  GeqFixture() {
    NS_Resources::registerEditorFonts();
    CoreServices services;
    services.graphicEq = &units;
    server.reset(makeEditorServerWithShell(nullptr, nullptr, nullptr, services));
    QCoreApplication::sendPostedEvents();
    for (int u = 0; u < GraphicEqStandIn::kUnits; ++u)
      for (int b = 0; b < 31; ++b) units.store(4 + b, u, ((b + u) * 37) % 240 - 120);
    units.store(35, 2, 3);
  }
  void edit(int element, int param, int channel, int value) {
    server->setIndParam(element, param, channel, value, server->dirtyAllFlags(), ePostSend);
  }
  GraphicEqStandIn units;
  std::unique_ptr<TMemAPI> server;
};

void drain() {
  for (int i = 0; i < 4; ++i) QCoreApplication::sendPostedEvents();
  QApplication::processEvents();
}

void paint(QWidget* w) {
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  w->render(&p);
}

// The window built, bound and shown, its first events delivered.
std::unique_ptr<GEQCurve> openShown(GeqFixture& f) {
  auto w = std::make_unique<GEQCurve>(nullptr, "GEQCurve");
  w->postInitialize(*f.server);
  w->show();
  drain();
  return w;
}

void BM_GeqBuiltBoundPainted(benchmark::State& state) {
  GeqFixture f;
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      QPixmapCache::clear();
      state.ResumeTiming();
    }
    GEQCurve w(nullptr, "GEQCurve");
    w.postInitialize(*f.server);
    paint(&w);
  }
  state.SetLabel(cold ? "cold pictures" : "pictures cached");
}
BENCHMARK(BM_GeqBuiltBoundPainted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GeqUnitChange(benchmark::State& state) {
  GeqFixture f;
  auto w = openShown(f);
  int unit = 0;
  for (auto _ : state) {
    unit = unit == 1 ? 2 : 1;
    f.edit(elem::kBackupKeySelect, 6, 0, unit);  // the popup follows and rebinds the window
    drain();
  }
}
BENCHMARK(BM_GeqUnitChange)->Unit(benchmark::kMillisecond);

void BM_GeqLimitTypeChange(benchmark::State& state) {
  GeqFixture f;
  auto w = openShown(f);
  int type = 0;
  for (auto _ : state) {
    type = type == 0 ? 3 : 0;
    f.edit(elem::kGEQ, 35, 0, type);
    drain();
  }
}
BENCHMARK(BM_GeqLimitTypeChange)->Unit(benchmark::kMillisecond);

// The flat button's two steps: the undo snapshot, then 31 writes; the curve
// painted once.
void BM_GeqFlat(benchmark::State& state) {
  GeqFixture f;
  auto w = openShown(f);
  TPaintCounter curve(w->GEQCurveWidget);
  long passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int b = 0; b < 31; ++b) f.units.store(4 + b, 0, (b * 11) % 200 - 100);
    drain();
    curve.paints = 0;
    state.ResumeTiming();
    w->pushUndo();
    w->doFlat();
    drain();
    state.PauseTiming();
    passes += curve.paints;
    state.ResumeTiming();
  }
  state.counters["curvePaints"] = double(passes) / double(state.iterations());
}
BENCHMARK(BM_GeqFlat)->Unit(benchmark::kMillisecond);

// 1,000 gain changes from a worker (as console traffic arrives): the GUI
// thread's delivery and repaint, paints per control per pass counted.
void BM_GeqWorkerGains(benchmark::State& state) {
  GeqFixture f;
  auto w = openShown(f);
  TPaintCounter curve(w->GEQCurveWidget);
  TPaintCounter fader(w->findChild<QWidget*>(QStringLiteral("fader_16")));
  long curvePaints = 0, faderPaints = 0;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    curve.paints = fader.paints = 0;
    TMemAPI* server = f.server.get();
    std::thread worker([server, round] {
      for (int i = 0; i < 1000; ++i)
        server->setIndParamAndDirty(elem::kGEQ, unsigned(4 + i % 31), ~0,
                                    (round * 7 + i) % 300 - 150, server->dirtyAllWOsmFlags());
    });
    worker.join();
    state.ResumeTiming();
    drain();
    state.PauseTiming();
    curvePaints += curve.paints;
    faderPaints += fader.paints;
    state.ResumeTiming();
  }
  state.counters["curvePaints"] = double(curvePaints) / double(state.iterations());
  state.counters["faderPaints"] = double(faderPaints) / double(state.iterations());
}
BENCHMARK(BM_GeqWorkerGains)->Unit(benchmark::kMillisecond);

}  // namespace
