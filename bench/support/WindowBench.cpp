/*
 * Sets up editor servers for benchmarks, changes their parameters and brings the results to the
 * GUI thread. Changes go in through write, possibly from a worker thread; the memory task then
 * scans, and deliver runs the events posted to the GUI thread. The order matters: a scan has to be
 * awaited before delivery, or changes may be left out of it. The start-up helpers, the message box
 * function and the type check act on the whole process, not on one server.
 */
#include "bench/support/WindowBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <QMessageBox>
#include <chrono>
#include <mutex>
#include <thread>

#include "model/MemUtil.h"
#include "model/MemoryRoot.h"
#include "model/MixerMemory.h"
#include "protocol/SysExProtocol.h"
#include "resources/Resources.h"
#include "server/Marshall.h"
#include "server/MemAPITask.h"
#include "server/Utilities.h"
#include "shell/EditorServer.h"
#include "shell/MessageBox.h"
#include "tests/support/CoreComposition.h"

namespace NS_WindowBench {

std::unique_ptr<TMemAPI> newServer() {
  std::unique_ptr<TMemAPI> s(makeEditorServerWithShell(nullptr, nullptr, nullptr));
  s->assignTransport(new TNullTransport());
  return s;
}

void write(TMemAPI& s, int element, int param, int channel, int value) {
  s.setIndParamAndDirty(unsigned(element), unsigned(param), channel, value, s.dirtyAllWOsmFlags());
}

void enableAddOns(TMemAPI& s, std::initializer_list<int> types) {
  for (int type : types) write(s, kAddOn, 0, type, 1);
  write(s, kEffect, kUtility, 0, 1);
}

void forceAddOnType(TMemAPI& s, int type) {
  const FxTypeValidityCheck check = mem_GetFxTypeValidityCheck();
  // The check is shared by the process, so the accept-all version is in place only for the two
  // effect writes and the saved one is put back right after.
  mem_SetFxTypeValidityCheck(
      [](uint32_t, uint32_t, uint32_t, uint32_t, ElementTable) { return MemStatus(kMemNoError); });
  write(s, kEffect, kUtility, ~0, 1);
  write(s, kEffect, kType, ~0, type);
  mem_SetFxTypeValidityCheck(check);
  write(s, kAddOn, 0, type, 1);
}

void deliver() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

void idleTask(TMemAPI* server) {
  MemAPITask* task = server->memTask();
  if (!task) return;
  // The first scan counted may already have been under way and have passed a changed parameter;
  // the second began after the call.
  for (int i = 0; i < 2; ++i) {
    const unsigned scans = task->scanCount();
    task->wake();
    while (task->scanCount() == scans) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

void awaitScan(TMemAPI& server) {
  MemAPITask* task = server.memTask();
  if (!task) return;
  const unsigned scans = task->scanCount();
  task->wake();
  // 2000 sleeps of 50 microseconds make 100 ms; after that the function returns even without a new
  // scan.
  for (int i = 0; i < 2000 && task->scanCount() == scans; ++i)
    std::this_thread::sleep_for(std::chrono::microseconds(50));
}

void paint(QWidget* w) {
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  w->render(&image);
}

int deliverWorkerChanges(benchmark::State& state, TMemAPI& server,
                         const std::function<void(int i)>& change) {
  int passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::thread worker([&change] {
      for (int i = 0; i < 1000; ++i) change(i);
    });
    // Joining first ensures all 1000 changes are made before the scan is requested.
    worker.join();
    awaitScan(server);
    state.ResumeTiming();
    deliver();
    ++passes;
  }
  return passes;
}

TPaintCounter::TPaintCounter(QObject* watched) {
  if (watched) watched->installEventFilter(this);
}

bool TPaintCounter::eventFilter(QObject*, QEvent* e) {
  if (e->type() == QEvent::Paint) ++paints;
  // False lets the event go on to the watched object, so counting does not stop the painting.
  return false;
}

TStoredServer::TStoredServer() {
  server.reset(makeEditorServerWithShell(nullptr, nullptr, nullptr));
  {
    // The lock covers both the test and the creation, and is released before the transport is
    // assigned.
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    if (!server->memory()->GetLibraryTable()[0]) {
      mem_CreateStores(*server->memory());
      mem_PowerOnReset(*server->memory());
      created = true;
    }
  }
  server->assignTransport(new TNullTransport());
  server->setOnline(false);
}

TStoredServer::~TStoredServer() {
  if (created) {
    // Stopped before the lock is taken and the stores go. The server member is still alive, since
    // it is destroyed after this body.
    if (TConsoleProtocol* p = TConsoleProtocol::of(server.get())) p->shutdown();
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    mem_DestroyStores(*server->memory());
  }
}

void answerMessageBoxesWithDefault() {
  NS_Shell::setMessageBoxFunction([](QMessageBox::Icon, QWidget*, const QString&, const QString&,
                                     QMessageBox::StandardButtons, QMessageBox::StandardButton def,
                                     QMessageBox::StandardButton) { return def; });
}

void preferOffscreen() {
  // Takes effect only if called before QApplication is constructed. A variable that is set but
  // empty counts as unset.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

void startWithFonts() {
  CAppServer::Instance();
  NS_Resources::registerEditorFonts();
}

void startWithArtwork() {
  NS_Utilities::reservePictureCache();
  CAppServer::Instance();
  NS_Resources::initEditorArtwork();
}

int runBenchmarks(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}

}  // namespace NS_WindowBench
