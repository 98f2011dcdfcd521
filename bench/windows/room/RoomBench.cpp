// The room early-reflection editor on a real server, offscreen: the window
// built, bound, initialised and painted; the room view painted with a looped
// curved trajectory, 50 mark crosses and guides (scale 0 and 16,383); the
// wall graph and a mark button painted; the view's parameter read; a 5-point
// drag step; 1,000 changes from a worker thread delivered; the time refresh
// chain.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <memory>

#include "bench/support/WindowBench.h"
#include "server/MemAPI.h"
#include "windows/room/RoomER.h"
#include "windows/room/RoomERPositionMark.h"
#include "windows/room/RoomERPositionView.h"
#include "windows/room/WallCharacterGraph.h"

namespace {

using namespace NS_WindowBench;

// One of the effect unit's parameters, written for every unit.
void fx(TMemAPI& s, int raw, int value) { write(s, kEffect, raw, ~0, value); }

// The add-on type is forced before the parameters are written, and the posted events are delivered
// before any window opens.
std::unique_ptr<TMemAPI> makeServer() {
  auto s = newServer();
  forceAddOnType(*s, 62);
  // Pairs of raw parameter number and value. The last three pack two numbers into one value, the
  // first times 127 plus the second: 30 * 127 + 30 is 3840, and 90 * 127 + 40 is 11470.
  const int values[][2] = {{16, 40},
                           {17, 90},
                           {19, 1},
                           {20, 70},
                           {21, 50},
                           {28, 1},
                           {34, 0},
                           {35, 2},
                           {37, 90},
                           {38, 180},
                           {39, 1},
                           {45, 30 * 127 + 30},
                           {46, 90 * 127 + 40},
                           {47, 100 * 127 + 100}};
  for (const auto& v : values) fx(*s, v[0], v[1]);
  QCoreApplication::sendPostedEvents();
  return s;
}

std::unique_ptr<RoomER> open(TMemAPI& server) { return openWindow<RoomER>(server); }

// The mark store is a single instance that outlives the windows, so it is emptied first and
// callers clear it when done. Ten marks get five points each: mark m has them at 10, 20, 30, 40
// and 50 in a row at 10 + 11 * m, so mark 9 lies at 109.
void fillMarks() {
  CRoomERPositionMark& store = CRoomERPositionMark::instance();
  store.clearAll();
  for (int m = 0; m < 10; ++m)
    for (int i = 0; i < 5; ++i) store.setMark(m, 10 + 10 * i, 10 + 11 * m);
}

// Takes a point in the view's live area and adds the offset (1, 3) to get the widget position. A
// move names no button of its own, as Qt does it, and the held ones go in buttons. sendEvent()
// runs the handler before it returns, so its work falls inside a timed loop.
void mouse(QWidget* v, QEvent::Type type, QPoint live, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent e(type, QPointF(live + QPoint(1, 3)),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, mods);
  QApplication::sendEvent(v, &e);
}

void BM_WindowOpenedAndPainted(benchmark::State& state) {
  auto server = makeServer();
  QImage target(867, 387, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // The window is destroyed at the end of the pass with the clock running, so closing is part of
    // the figure. The image is made once outside the loop.
    auto w = open(*server);
    w->render(&target);
    deliver();
    benchmark::DoNotOptimize(target.bits());
  }
}
BENCHMARK(BM_WindowOpenedAndPainted)->Unit(benchmark::kMillisecond);

// The same with every picture decoded again (the first opening after start-up).
void BM_WindowOpenedCold(benchmark::State& state) {
  auto server = makeServer();
  QImage target(867, 387, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // The cache is emptied on every pass, since the previous window has filled it again.
    QPixmapCache::clear();
    auto w = open(*server);
    w->render(&target);
    deliver();
    benchmark::DoNotOptimize(target.bits());
  }
}
BENCHMARK(BM_WindowOpenedCold)->Unit(benchmark::kMillisecond);

void BM_ViewRepaint(benchmark::State& state) {
  auto server = makeServer();
  // Written before the window opens, so the view starts with this scale and no change is pending
  // when the loop begins.
  fx(*server, 24, int(state.range(0)));
  auto w = open(*server);
  w->show();
  deliver();
  fillMarks();
  CRoomERPositionView* v = w->RoomERPositionView;
  for (int m = 0; m < 10; ++m) v->lightsOnMark(m);
  v->selectOnly({2, 3, 4});
  // A move with Ctrl held and no button down brings up the guides. The repaints that follow let
  // them finish appearing, so every timed pass draws the same picture.
  mouse(v, QEvent::MouseMove, QPoint(250, 250), Qt::NoButton, Qt::ControlModifier);
  for (int i = 0; i < 20; ++i) v->repaint();  // the guide lines fully shown
  QImage target(321, 323, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    v->render(&target);
    benchmark::DoNotOptimize(target.bits());
  }
  // Without this the marks would still be in the shared store for the next benchmark.
  CRoomERPositionMark::instance().clearAll();
}
BENCHMARK(BM_ViewRepaint)->Arg(0)->Arg(16383)->Unit(benchmark::kMicrosecond);

void BM_GraphAndMarkButton(benchmark::State& state) {
  auto server = makeServer();
  auto w = open(*server);
  fillMarks();
  // fillMarks() writes straight to the store after the window was opened, so the window is told of
  // the change here.
  w->markChanged(0);
  // Argument 0 takes the graph, 1 the mark button. The casts give both branches of the conditional
  // one type.
  QWidget* target = state.range(0) == 0 ? static_cast<QWidget*>(w->WallCharacterGraph)
                                        : static_cast<QWidget*>(w->Mark1);
  QImage image(target->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    target->render(&image);
    benchmark::DoNotOptimize(image.bits());
  }
  CRoomERPositionMark::instance().clearAll();
}
BENCHMARK(BM_GraphAndMarkButton)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ValueChange(benchmark::State& state) {
  auto server = makeServer();
  auto w = open(*server);
  CRoomERPositionView* v = w->RoomERPositionView;
  for (auto _ : state) v->valueChange(true);
}
BENCHMARK(BM_ValueChange)->Unit(benchmark::kMicrosecond);

void BM_FivePointDragStep(benchmark::State& state) {
  auto server = makeServer();
  auto w = open(*server);
  CRoomERPositionView* v = w->RoomERPositionView;
  // All five points are selected before the press, so the drag moves them together. The press
  // falls on the pixel position of point 0, and Shift goes with the press only.
  v->selectOnly({0, 1, 2, 3, 4});
  const QPoint p(v->pixelX(0), v->pixelY(0));
  mouse(v, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::ShiftModifier);
  int dx = 0;
  for (auto _ : state) {
    // The offset swings between 4 and -4 and is always counted from p. After the first step each
    // move is 8 pixels both ways, so there is always something to move and the points do not drift
    // off.
    dx = dx == 4 ? -4 : 4;
    mouse(v, QEvent::MouseMove, p + QPoint(dx, dx), Qt::LeftButton);
  }
  // The release ends the drag before the window goes. It passes no held button, since Qt leaves
  // the released one out of that set.
  mouse(v, QEvent::MouseButtonRelease, p, Qt::NoButton);
}
BENCHMARK(BM_FivePointDragStep)->Unit(benchmark::kMicrosecond);

// 1,000 changes of the unit's parameters made on a worker thread, then the
// GUI thread's delivery of them (the time measured is the GUI side).
void BM_WorkerChangesDelivered(benchmark::State& state) {
  auto server = makeServer();
  auto w = open(*server);
  w->show();
  deliver();
  // The function runs on the worker thread and uses the server by reference. Parameters 16 and 17
  // take turns with values from 20 to 99: i = 81 writes 21 to parameter 17.
  deliverWorkerChanges(state, *server, [&server](int i) { fx(*server, 16 + i % 2, 20 + i % 80); });
}
BENCHMARK(BM_WorkerChangesDelivered)->Unit(benchmark::kMillisecond);

void BM_TimeRefreshChain(benchmark::State& state) {
  auto server = makeServer();
  auto w = open(*server);
  // The handler is called directly with nothing written in between, so each pass refreshes from
  // the same values.
  for (auto _ : state) w->startTimeOrTriggerChanged();
}
BENCHMARK(BM_TimeRefreshChain)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // This must come before QApplication, which picks its platform plugin when it is constructed.
  NS_WindowBench::preferOffscreen();
  QApplication app(argc, argv);
  NS_WindowBench::startWithFonts();
  return NS_WindowBench::runBenchmarks(argc, argv);
}
