// The application shell: start-up to the first turn of the event loop and
// shutdown of the whole editor (virtual MIDI, no ports), the event filter on
// an event it ignores, a wheel step that takes two snapshots, menus rebuilt
// as they open, the channel context menu without its popup, and tiling.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMdiSubWindow>
#include <QWheelEvent>
#include <chrono>
#include <cstdio>

#include "app/EditorApp.h"
#include "server/Marshall.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// The clock values are taken by hand, so the reported span runs from the constructor to the end of
// the first processEvents call and leaves out the deletion.
void BM_StartupToFirstLoopTurn(benchmark::State& state) {
  MessageBoxRecorder boxes;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto* editor = new TEditorApplication();
    editor->start();
    QCoreApplication::processEvents();  // the first turn: the default window's callback
    const auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    delete editor;
  }
}
// UseManualTime makes the library use the seconds given to SetIterationTime, so every pass has to
// report one.
BENCHMARK(BM_StartupToFirstLoopTurn)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Shutdown(benchmark::State& state) {
  MessageBoxRecorder boxes;
  for (auto _ : state) {
    auto* editor = new TEditorApplication();
    editor->start();
    // The first turn runs before the clock starts, so work that start left in the event queue is
    // not charged to the shutdown.
    QCoreApplication::processEvents();
    const auto t0 = Clock::now();
    editor->shutdown();
    delete editor;
    const auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}
BENCHMARK(BM_Shutdown)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FilterIgnoredEvent(benchmark::State& state) {
  ShellRig rig(false);
  TestKnob knob;
  knob.setNamedAddress("03kInputFader");
  rig.server->assignServerChannel(&knob, 0);
  // One event object serves all passes, and the filter is called directly, so Qt's own event
  // dispatch is not part of the figure.
  QEvent event(QEvent::UpdateRequest);
  for (auto _ : state) benchmark::DoNotOptimize(rig.server->eventFilter(&knob, &event));
}
BENCHMARK(BM_FilterIgnoredEvent);

void BM_WheelStepTwoSnapshots(benchmark::State& state) {
  ShellRig rig(false);
  QWidget window;
  TestKnob a(&window), b(&window);
  a.setNamedAddress("03kInputFader");
  b.setNamedAddress("04kInputFader");
  rig.server->assignServerChannel(&window, 0);
  TestKnob* knobs[2] = {&a, &b};
  int i = 0;
  for (auto _ : state) {
    // Alternating controls: each step starts an undo step of its own.
    TestKnob* k = knobs[i++ & 1];
    // A knob at or next to its maximum goes back to 0 with the timer paused, so the wheel step
    // still has room to move. With a maximum of 100 this happens at 99.
    if (k->value() >= k->maximum() - 1) {
      state.PauseTiming();
      k->write(0);
      state.ResumeTiming();
    }
    // An angle delta of 120 is one notch of a common wheel, as Qt counts in eighths of a degree:
    // 120 / 8 = 15 degrees.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(k, &wheel);
  }
}
BENCHMARK(BM_WheelStepTwoSnapshots);

void BM_RebuiltMenus(benchmark::State& state) {
  ShellRig rig;
  auto* mixer = new StandInMixer({0, 1, 2, 3});
  rig.addWindow(mixer);
  QMenu* effect = nullptr;
  for (QAction* a : rig.menu("&Windows")->actions())
    if (a->menu() && a->menu()->title() == "Effect Editor") effect = a->menu();
  // The argument picks the handler: 0 and 1 are tested for, and any other value, here 2, takes the
  // last branch.
  const int which = int(state.range(0));
  for (auto _ : state) {
    if (which == 0)
      rig.shell->effectMenuActivated();
    else if (which == 1)
      rig.shell->viewMenuActivated();
    else
      rig.shell->syncMenuActivated();
  }
  benchmark::DoNotOptimize(effect);
  state.SetLabel(which == 0   ? "Effect Editor"
                 : which == 1 ? "View (10 sections)"
                              : "Synchronization");
}
BENCHMARK(BM_RebuiltMenus)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_ContextMenuWithoutPopup(benchmark::State& state) {
  ShellRig rig(false);
  auto* mixer = new StandInMixer({0, 1, 2, 3, 4, 5, 6, 7});
  rig.addWindow(mixer);
  // The replacement returns null at once instead of opening the menu, so the loop does not block
  // waiting for a choice.
  rig.shell->setPopupFunction([](QMenu&, const QPoint&) -> QAction* { return nullptr; });
  QWidget* strip = mixer->group->strips[3];
  for (auto _ : state) {
    // A new event each pass keeps the accepted state left by one pass from reaching the next.
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
    benchmark::DoNotOptimize(rig.shell->doEventFilter(strip, &e));
  }
}
BENCHMARK(BM_ContextMenuWithoutPopup)->Unit(benchmark::kMicrosecond);

void BM_TileTwelve(benchmark::State& state) {
  EditorMdiArea area;
  area.resize(1000, 700);
  area.show();
  for (int i = 0; i < 12; ++i) {
    auto* w = new QWidget;
    w->setMinimumSize(120, 90);
    area.addSubWindow(w)->show();
  }
  // Showing the windows posts events of its own; they are worked off here, before the timed loop.
  QCoreApplication::processEvents();
  for (auto _ : state) {
    area.specificTileSubWindows();
    // Runs inside the timing, so events that the tiling posts are counted along with the call
    // itself.
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_TileTwelve)->Unit(benchmark::kMicrosecond);

}  // namespace

// Keeps the figures readable: the start-up's notes and the offscreen
// platform's remarks are dropped.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtInfoMsg || text.startsWith(QLatin1String("This plugin does not support"))) return;
  std::fprintf(stderr, "%s\n", qPrintable(text));
}

int main(int argc, char** argv) {
  // Installed before QApplication is built, so messages from loading the platform plugin pass
  // through the filter too.
  qInstallMessageHandler(&quietMessages);
  // QApplication reads this variable when it is constructed, so it must be set first. A platform
  // already named in the environment is kept.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  CAppServer::Instance();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
