#pragma once
// What the control benchmarks share: a parameter server on a transport that
// takes every message, a wait for the memory task's idle passes, a paint
// counter and the offscreen main.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHash>
#include <QWidget>
#include <QUuid>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "server/MemAPITask.h"
#include "shell/EditorServer.h"
#include "tests/support/CoreComposition.h"

namespace NS_ControlsBench {

class TNullTransport : public TMIDIProxyInOut {
 public:
  long read(int length, const void*) override { return length; }
  bool write(int, const void*) override { return true; }
  QUuid portIdentity(int) override { return QUuid(); }
  void selectPorts(const QUuid&, const QUuid&) override {}
};

// A server with the core parts on a null transport, its start-up events delivered.
inline std::unique_ptr<TMemAPI> makeServer() {
  std::unique_ptr<TMemAPI> s(makeEditorServerWithShell(nullptr, nullptr, nullptr));
  s->assignTransport(new TNullTransport());
  QCoreApplication::sendPostedEvents();
  return s;
}

// Two idle passes of the memory task, so the alerts of the changes made so
// far have been collected. A task whose thread is not running is scanned on
// this thread; a running one is waited for at most a second a pass.
inline void idleTask(TMemAPI* server) {
  MemAPITask* task = server->memTask();
  if (!task) return;
  for (int i = 0; i < 2; ++i) {
    if (!task->isRunning()) {
      task->scanOnce();
      continue;
    }
    const unsigned scans = task->scanCount();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    task->wake();
    while (task->scanCount() == scans && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

// Counts paint events per object while installed on the application.
class TPaintTally : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints[o];
    return false;
  }
  QHash<QObject*, int> paints;
};

// One console message a vector.
using TMessages = std::vector<std::vector<unsigned char>>;

// Each iteration: the burst of round n (from 1) goes through the server's
// read entry on a worker thread, the memory task runs its idle passes, then
// the GUI thread delivers and paints; only that delivery is timed. Counters:
// the controls, how many were painted (average) and the most paints one
// control received, and the GUI time.
inline void runWorkerBursts(benchmark::State& state, TMemAPI* server,
                            const std::vector<QWidget*>& controls,
                            const std::function<TMessages(int round)>& burstOf) {
  TPaintTally tally;
  qApp->installEventFilter(&tally);
  double guiSeconds = 0;
  int round = 0, maxPaints = 0, painted = 0;
  for (auto _ : state) {
    const TMessages burst = burstOf(++round);
    std::thread worker([&] {
      for (const auto& m : burst) server->read(int(m.size()), m.data());
    });
    worker.join();
    idleTask(server);
    tally.paints.clear();
    const auto start = std::chrono::steady_clock::now();
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    const double g =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    guiSeconds += g;
    state.SetIterationTime(g);
    for (QWidget* c : controls) {
      const int n = tally.paints.value(c, 0);
      maxPaints = qMax(maxPaints, n);
      painted += n > 0 ? 1 : 0;
    }
  }
  qApp->removeEventFilter(&tally);
  state.counters["controls"] = double(controls.size());
  state.counters["controls_painted"] =
      benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
  state.counters["max_paints_per_control"] = maxPaints;
  state.counters["gui_ms"] =
      benchmark::Counter(guiSeconds * 1000.0, benchmark::Counter::kAvgIterations);
}

// The benchmarks' main: an offscreen application with the application
// server; setUp runs before the first benchmark.
inline int run(int argc, char** argv, const std::function<void()>& setUp = {}) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  CAppServer::Instance();
  if (setUp) setUp();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}

}  // namespace NS_ControlsBench
