#pragma once
// What the window benchmarks share: a server with the core parts on a
// transport that takes every message, parameter writes, the effect unit set
// to an add-on type, event delivery, waits for the memory task, windows
// bound and opened as the window manager opens them, a paint, a paint
// counter, a server with library stores and the offscreen start-up.
#include <benchmark/benchmark.h>

#include <QObject>
#include <QUuid>
#include <functional>
#include <initializer_list>
#include <memory>

#include "binding/WidgetUtilities.h"
#include "shell/Fonts.h"
#include "server/MemAPI.h"

class QEvent;
class QWidget;

namespace NS_WindowBench {

// The effect element's parameters the benchmarks write, and the add-on element.
enum : int { kEffect = 87, kParam1 = 16, kType = 49, kUtility = 53, kAddOn = 346 };

// A transport that takes every message and reads nothing.
class TNullTransport : public TMIDIProxyInOut {
 public:
  long read(int length, const void*) override { return length; }
  bool write(int, const void*) override { return true; }
  QUuid portIdentity(int) override { return QUuid(); }
  void selectPorts(const QUuid&, const QUuid&) override {}
};

// A server with the core parts on a null transport; its start-up events are
// still posted (the caller delivers them when its own writes are done).
std::unique_ptr<TMemAPI> newServer();

// One parameter written and dirtied as a change from the console (nothing sent).
void write(TMemAPI& s, int element, int param, int channel, int value);

// The add-on types enabled, and effect unit 0 in use.
void enableAddOns(TMemAPI& s, std::initializer_list<int> types);

// Every effect unit's type (channel ~0) set to the add-on type with the type
// check bypassed, as a loaded scene does, and that add-on enabled.
void forceAddOnType(TMemAPI& s, int type);

// The posted events delivered and the event loop run once.
void deliver();

// Two complete scans of the memory task, waited for without bound.
void idleTask(TMemAPI* server);

// One more scan of the memory task, waited for at most 100 ms.
void awaitScan(TMemAPI& server);

// w bound to channel 0 of the server and initialised as the window manager
// does, its fonts raised as a window opens.
template <typename T>
T* bindWindow(T* w, TMemAPI& server) {
  server.assignServerChannel(w, 0);
  w->postInitialize(server);
  EditorFonts::raiseWindowFonts(w);
  return w;
}

// A new window bound.
template <typename T>
std::unique_ptr<T> openWindow(TMemAPI& server) {
  auto w = std::make_unique<T>();
  bindWindow(w.get(), server);
  return w;
}

// An add-on editor opened on unit 0 set to type: bound, shown and checked.
template <typename T>
std::unique_ptr<T> openAddOn(TMemAPI& server, int type) {
  write(server, kEffect, kType, 0, type);
  auto w = std::make_unique<T>();
  bindWindow(w.get(), server);
  w->show();
  w->effectChanged();
  return w;
}

// w rendered into an image of its size.
void paint(QWidget* w);

// Each iteration: an add-on editor opened to its first paint, after a first
// opening has loaded its pictures.
template <typename T>
void openToFirstPaint(benchmark::State& state, TMemAPI& server, int type) {
  openAddOn<T>(server, type);
  deliver();
  for (auto _ : state) {
    auto w = openAddOn<T>(server, type);
    paint(w.get());
  }
}

// Each iteration: change(i) for i from 0 to 999 on a worker thread and the
// memory task's next scan awaited (not timed), then the GUI thread's
// delivery of it all (timed). Returns the passes run.
int deliverWorkerChanges(benchmark::State& state, TMemAPI& server,
                         const std::function<void(int i)>& change);

// Counts the paint events of the objects it is installed on.
class TPaintCounter : public QObject {
 public:
  explicit TPaintCounter(QObject* watched = nullptr);
  bool eventFilter(QObject* o, QEvent* e) override;
  long paints = 0;
};

// A server whose library stores exist, on a null transport and offline. When
// the process has no stores yet they are made and reset here, and destroyed
// again at the end, after the console protocol has stopped.
struct TStoredServer {
  TStoredServer();
  ~TStoredServer();
  std::unique_ptr<TMemAPI> server;
  bool created = false;
};

// Message boxes answered at once with their default button.
void answerMessageBoxesWithDefault();

// Offscreen unless the environment names a platform.
void preferOffscreen();

// Start-up before the first window: the application server and the editor's fonts.
void startWithFonts();

// Start-up as the editor does it: the picture cache reserved, the
// application server and the editor's artwork.
void startWithArtwork();

// Runs the benchmarks the command line chooses.
int runBenchmarks(int& argc, char** argv);

}  // namespace NS_WindowBench
