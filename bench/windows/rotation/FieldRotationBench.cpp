// The field-rotation editor on a real server, offscreen: the window built,
// bound, initialised and painted; the scope painted (idle, hovered with its
// guides, CLV with six speakers); a preview tick and a preview paint; a
// degree drag step; 1,000 changes of the unit from a worker thread
// delivered, with the paints per view counted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <cmath>
#include <memory>

#include "bench/support/WindowBench.h"
#include "server/MemAPI.h"
#include "windows/rotation/FieldRotation.h"
#include "windows/rotation/FrotFieldScope.h"
#include "windows/rotation/FrotPreview.h"

namespace {

using namespace NS_WindowBench;

// One of the effect unit's parameters, written for every unit.
void fx(TMemAPI& s, int raw, int value) { write(s, kEffect, raw, ~0, value); }

std::unique_ptr<TMemAPI> makeServer() {
  auto s = newServer();
  forceAddOnType(*s, 64);
  s->setIndParamAndDirty(19, 0, ~0, 3, s->dirtyAllWOsmFlags());
  const int values[][2] = {{16, 30}, {17, 3},  {20, 44}, {21, 12}, {22, 70}, {23, 60}, {25, 70},
                           {26, 2},  {27, 20}, {28, 50}, {29, 80}, {31, 4},  {32, 15}, {33, 90},
                           {35, 40}, {36, 90}, {37, 75}, {38, 1},  {39, 90}, {40, 40}, {41, 1}};
  for (const auto& v : values) fx(*s, v[0], v[1]);
  QCoreApplication::sendPostedEvents();
  return s;
}

std::unique_ptr<FieldRotation> open(TMemAPI& server) { return openWindow<FieldRotation>(server); }

void mouse(QWidget* v, QEvent::Type type, QPoint live, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(live + QPoint(1, 3)),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(v, &e);
}

void BM_WindowOpenedAndPainted(benchmark::State& state) {
  auto server = makeServer();
  QImage target(889, 335, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    auto w = open(*server);
    w->render(&target);
    deliver();
    benchmark::DoNotOptimize(target.bits());
  }
}
BENCHMARK(BM_WindowOpenedAndPainted)->Unit(benchmark::kMillisecond);

// Arg 0: mouse outside; 1: radius handle hovered (guides, handles); 2: CLV,
// degree button protractor, mouse inside.
void BM_ScopeRepaint(benchmark::State& state) {
  auto server = makeServer();
  if (state.range(0) == 2) fx(*server, 45, 1);
  auto w = open(*server);
  w->show();
  deliver();
  CFrotFieldScope* s = w->fieldScope;
  if (state.range(0) >= 1) {
    mouse(s, QEvent::MouseMove, s->handleCentre(0), Qt::NoButton);
    for (int i = 0; i < 3; ++i) s->repaint();
  }
  if (state.range(0) == 2) s->mOverDegBtnSlot(true);
  QImage target(312, 312, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    s->render(&target);
    benchmark::DoNotOptimize(target.bits());
  }
}
BENCHMARK(BM_ScopeRepaint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_PreviewTick(benchmark::State& state) {
  auto server = makeServer();
  auto w = open(*server);
  CFrotPreview* p = w->prevScope;
  for (auto _ : state) p->rateTimerSlot();
}
BENCHMARK(BM_PreviewTick)->Unit(benchmark::kMicrosecond);

void BM_PreviewPaint(benchmark::State& state) {
  auto server = makeServer();
  auto w = open(*server);
  CFrotPreview* p = w->prevScope;
  QImage target(112, 109, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    p->rateTimerSlot();
    p->render(&target);
    benchmark::DoNotOptimize(target.bits());
  }
}
BENCHMARK(BM_PreviewPaint)->Unit(benchmark::kMicrosecond);

// A key value change: the preview rebuilds its 3,600-step buffers.
void BM_PreviewRebuild(benchmark::State& state) {
  auto server = makeServer();
  auto w = open(*server);
  int v = 40;
  for (auto _ : state) {
    v = v == 40 ? 41 : 40;
    fx(*server, 35, v);
    QCoreApplication::sendPostedEvents();
  }
}
BENCHMARK(BM_PreviewRebuild)->Unit(benchmark::kMicrosecond);

void BM_DegreeDragStep(benchmark::State& state) {
  auto server = makeServer();
  auto w = open(*server);
  w->show();
  deliver();
  CFrotFieldScope* s = w->fieldScope;
  const QPoint h = s->handleCentre(9);
  mouse(s, QEvent::MouseMove, h, Qt::NoButton);
  mouse(s, QEvent::MouseButtonPress, h, Qt::LeftButton);
  const QPoint c = s->ellipseCentre();
  int i = 0;
  for (auto _ : state) {
    i = (i + 7) % 360;
    const double a = i * 3.14159265 / 180;
    mouse(s, QEvent::MouseMove, c + QPoint(int(60 * std::sin(a)), int(-60 * std::cos(a))),
          Qt::LeftButton);
  }
  mouse(s, QEvent::MouseButtonRelease, h, Qt::NoButton);
}
BENCHMARK(BM_DegreeDragStep)->Unit(benchmark::kMicrosecond);

// 1,000 changes of the unit's field parameters made on a worker thread, then
// the GUI thread's delivery of them (the time measured is the GUI side).
void BM_WorkerChangesDelivered(benchmark::State& state) {
  auto server = makeServer();
  auto w = open(*server);
  w->show();
  deliver();
  TPaintCounter scopePaints(w->fieldScope), previewPaints(w->prevScope);
  const int passes = deliverWorkerChanges(
      state, *server, [&server](int i) { fx(*server, 20 + i % 4, 20 + i % 80); });
  state.counters["scopePaintsPerPass"] = double(scopePaints.paints) / passes;
  state.counters["previewPaintsPerPass"] = double(previewPaints.paints) / passes;
}
BENCHMARK(BM_WorkerChangesDelivered)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  NS_WindowBench::preferOffscreen();
  QApplication app(argc, argv);
  NS_WindowBench::startWithFonts();
  // The preview steps only when a benchmark asks.
  CFrotPreview::setIntervals(3600000, 3600000);
  return NS_WindowBench::runBenchmarks(argc, argv);
}
