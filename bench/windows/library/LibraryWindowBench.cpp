// The Library window on a real server (offline, stores as the application
// has them), offscreen: the window built, bound, put on the Scene tab and
// painted; a switch between the Equalizer and Effect tabs; and the lists'
// refresh the server asks for after a synchronisation or a file load.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMessageBox>
#include <memory>
#include <mutex>

#include "model/MemoryRoot.h"
#include "model/MixerMemory.h"
#include "protocol/SysExProtocol.h"
#include "resources/Resources.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "shell/MessageBox.h"
#include "shell/windows/WindowManager.h"
#include "tests/support/CoreComposition.h"
#include "windows/library/Library.h"
#include "windows/library/LibraryList.h"

namespace {

class NullTransport : public TMIDIProxyInOut {
 public:
  long read(int length, const void*) override { return length; }
  bool write(int, const void*) override { return true; }
  QUuid portIdentity(int) override { return QUuid(); }
  void selectPorts(const QUuid&, const QUuid&) override {}
};

struct Rig {
  Rig() {
    server = std::make_unique<TMemAPI>(nullptr, withCoreParts());
    {
      std::lock_guard<std::recursive_mutex> g(server->mutex());
      if (!server->memory()->GetLibraryTable()[0]) {
        mem_CreateStores(*server->memory());
        mem_PowerOnReset(*server->memory());
        created = true;
      }
    }
    server->assignTransport(new NullTransport());
    server->setOnline(false);
  }
  ~Rig() {
    if (created) {
      if (TConsoleProtocol* p = TConsoleProtocol::of(server.get())) p->shutdown();
      std::lock_guard<std::recursive_mutex> g(server->mutex());
      mem_DestroyStores(*server->memory());
    }
  }
  std::unique_ptr<TMemAPI> server;
  bool created = false;
};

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
  CAppServer::Instance();
  NS_Resources::registerEditorFonts();
  NS_Shell::setMessageBoxFunction([](QMessageBox::Icon, QWidget*, const QString&, const QString&,
                                     QMessageBox::StandardButtons, QMessageBox::StandardButton def,
                                     QMessageBox::StandardButton) { return def; });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
