// The Library window on a real server (offline, stores as the application
// has them), offscreen: the window built, bound, put on the Scene tab and
// painted; a switch between the Equalizer and Effect tabs; and the lists'
// refresh the server asks for after a synchronisation or a file load.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "bench/support/WindowBench.h"
#include "server/MemAPI.h"
#include "shell/windows/WindowManager.h"
#include "windows/library/Library.h"
#include "windows/library/LibraryList.h"

namespace {

using Rig = NS_WindowBench::TStoredServer;

void BM_LibraryBuiltOnSceneTabPainted(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    LibraryHelper w(nullptr, nullptr, TWindowManager::kEditorFlags);
    w.postInitialize(*rig.server);
    w.changeTab(0);
    w.show();
    QImage image = w.grab().toImage();
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(BM_LibraryBuiltOnSceneTabPainted)->Unit(benchmark::kMillisecond);

void BM_TabSwitch(benchmark::State& state) {
  Rig rig;
  LibraryHelper w(nullptr, nullptr, TWindowManager::kEditorFlags);
  w.postInitialize(*rig.server);
  w.show();
  QCoreApplication::processEvents();
  int t = 0;
  for (auto _ : state) {
    t = t == 4 ? 7 : 4;
    w.changeTab(t);
    benchmark::DoNotOptimize(w.currentTab());
  }
}
BENCHMARK(BM_TabSwitch)->Unit(benchmark::kMillisecond);

void BM_UpdateList(benchmark::State& state) {
  Rig rig;
  LibraryHelper w(nullptr, nullptr, TWindowManager::kEditorFlags);
  w.postInitialize(*rig.server);
  w.changeTab(4);
  w.show();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    w.updateList();
    // The repaint the refresh asks for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    w.consoleList()->viewport()->repaint();
    w.fileList()->viewport()->repaint();
  }
}
BENCHMARK(BM_UpdateList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  NS_WindowBench::startWithFonts();
  NS_WindowBench::answerMessageBoxesWithDefault();
  return NS_WindowBench::runBenchmarks(argc, argv);
}
