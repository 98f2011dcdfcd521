// The auxiliary windows offscreen on the real server: the undo history's
// row added and switched, its rebuild of 1,024 steps (also the push at the
// store's limit), going 100 rows back and forth; the counter window built
// and its repaint after a frame-setting change.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDataStream>
#include <memory>

#include "documents/UndoStore.h"
#include "server/MemAPI.h"
#include "server/ParamInfo.h"
#include "shell/EditorServer.h"
#include "windows/aux/History.h"
#include "windows/aux/TimeDisplay.h"

namespace {

// Returns a closed heap buffer holding one serialized record. Closing a QBuffer keeps its bytes,
// so whoever receives it can reopen it and read the step.
QBuffer* faderStep(int channel, int value) {
  auto* b = new QBuffer;
  b->open(QIODevice::WriteOnly);
  QDataStream s(b);
  s.setVersion(6);
  TParamInfo r;
  r.element = 27;  // input fader, kind 1
  r.kind = 1;
  r.param = 0;
  r.channel = channel;
  r.value = value;
  TParamInfoWriter(r, &s);
  b->close();
  return b;
}

struct Fixture {
  Fixture() : server(makeEditorServerWithShell(nullptr, nullptr, nullptr)) {
    // fill works through this pointer, so it needs the cast to find a TUndoStore. The server keeps
    // the store, and the pointer is good only while the server lives.
    store = dynamic_cast<TUndoStore*>(server->undoStore());
  }
  void fill(int steps) {
    store->killUndo();
    // Channels wrap at 32 while the value keeps counting, so no two steps are equal: step 33 is
    // channel 1 with value 33.
    for (int i = 0; i < steps; ++i) server->pushUndoObject(faderStep(i % 32, i), true, true, false);
  }
  std::unique_ptr<TMemAPI> server;
  TUndoStore* store = nullptr;
};

void BM_HistoryRowAdded(benchmark::State& state) {
  // Declared before the window so that it is destroyed after it: the window never outlives the
  // server it is bound to.
  Fixture f;
  History w(nullptr, "History");
  w.setMemAPI(f.server.get());
  w.show();
  f.fill(int(state.range(0)));
  // The timed steps carry values from 5000 up, clear of the at most 1000 values the fill wrote.
  // The loop runs no event processing, so repaints Qt defers are not timed.
  int i = 0;
  for (auto _ : state) {
    // A new step, then its undo: one row added and one switched.
    f.server->pushUndoObject(faderStep(i % 32, 5000 + i), true, true, false);
    f.server->performUndoRedo(true);
    ++i;
  }
  state.SetLabel("push + undo");
}
BENCHMARK(BM_HistoryRowAdded)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same steps with no window: the store's and the server's own part.
void BM_StepsWithoutWindow(benchmark::State& state) {
  Fixture f;
  f.fill(int(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    f.server->pushUndoObject(faderStep(i % 32, 5000 + i), true, true, false);
    f.server->performUndoRedo(true);
    ++i;
  }
  state.SetLabel("push + undo, baseline");
}
// The same sizes as BM_HistoryRowAdded, so subtracting the two at one size leaves the window's
// share.
BENCHMARK(BM_StepsWithoutWindow)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_HistoryRebuild1024(benchmark::State& state) {
  Fixture f;
  History w(nullptr, "History");
  w.show();
  f.fill(TUndoStore::kMaxSnapshots);
  // Bound only after the fill, so the 1,024 pushes happen while the window has no server.
  w.setMemAPI(f.server.get());
  for (auto _ : state) {
    w.buildList();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_HistoryRebuild1024)->Unit(benchmark::kMillisecond);

void BM_HistoryPushAtLimit(benchmark::State& state) {
  Fixture f;
  History w(nullptr, "History");
  w.setMemAPI(f.server.get());
  w.show();
  f.fill(TUndoStore::kMaxSnapshots);
  int i = 0;
  for (auto _ : state) {
    f.server->pushUndoObject(faderStep(i % 32, 9000 + i), true, true, false);
    QApplication::processEvents();
    ++i;
  }
}
BENCHMARK(BM_HistoryPushAtLimit)->Unit(benchmark::kMillisecond);

void BM_HistoryPerformTo100(benchmark::State& state) {
  Fixture f;
  History w(nullptr, "History");
  w.setMemAPI(f.server.get());
  w.show();
  f.fill(200);
  bool back = true;
  for (auto _ : state) {
    // Steps that can be redone sit at the end of the list. With 200 rows and none to redo, current
    // is 199 and the target 99; with 100 to redo, current is 99 and the target 199.
    const int current = w.historyList->count() - w.redoCount() - 1;
    w.historyList->setCurrentRow(back ? current - 100 : current + 100);
    w.performTo();
    QApplication::processEvents();
    back = !back;
  }
}
BENCHMARK(BM_HistoryPerformTo100)->Unit(benchmark::kMillisecond);

void BM_CounterBuilt(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    TimeDisplay w(nullptr, "TimeDisplay");
    w.postInitialize(*f.server);
  }
}
BENCHMARK(BM_CounterBuilt)->Unit(benchmark::kMillisecond);

void BM_CounterFrameChangeRepaint(benchmark::State& state) {
  Fixture f;
  TimeDisplay w(nullptr, "TimeDisplay");
  w.postInitialize(*f.server);
  w.show();
  QApplication::processEvents();
  int frames = 0;
  for (auto _ : state) {
    // Alternates 3, 0, 3, so each pass writes a changed value.
    frames = 3 - frames;
    f.server->setIndParam(210, 4, 0, frames, f.server->dirtyAllFlags(), ePostNone);
    w.handleRefFramesChange(frames);
    // repaint paints at once; update would wait for an event loop that is not run here.
    w.cTimeDisplay1->repaint();
  }
}
BENCHMARK(BM_CounterFrameChangeRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Must precede QApplication, which picks its platform when constructed. A non-empty value from
  // the environment wins.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
