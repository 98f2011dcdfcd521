// The window manager and its dialogs, offscreen, on the real server: an
// editor of 50 controls built in its sub-window and raised again, System
// Setup built and filled with 16 ports each way (up to its modal loop),
// console setup built and loaded, and a layout of ten windows reopened and
// closed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QMainWindow>
#include <QSlider>
#include <memory>

#include "bench/support/WindowBench.h"
#include "documents/WindowLayout.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "shell/EditorMdiArea.h"
#include "shell/EditorServer.h"
#include "shell/EditorShell.h"
#include "shell/dialogs/SystemSetup.h"
#include "shell/dialogs/consoleSetup.h"
#include "shell/windows/WindowManager.h"
#include "stores/SceneStores.h"
#include "tests/shell/TestEditors.h"
#include "tests/support/CoreComposition.h"

namespace {

class ListedPorts : public IMIDIPortAccessor {
 public:
  // Map 0 holds the inputs and map 1 the outputs. For i = 3 the names are "3;Synth In 3<[Inp]>"
  // and "3;Synth Out 3<[Out]>". The keys are random and QMap sorts by key, so the ports come out
  // in a different order from run to run, not by number.
  explicit ListedPorts(int count) {
    for (int d = 0; d < 2; ++d)
      for (int i = 1; i <= count; ++i)
        map[d].insert(QUuid::createUuid(), QStringLiteral("%1;Synth %2 %3<[%4]>")
                                               .arg(i)
                                               .arg(d ? "Out" : "In")
                                               .arg(i)
                                               .arg(d ? "Out" : "Inp"));
  }
  // Nothing to free: the benchmark keeps this object on its stack.
  void Release() override {}
  QUuid portIdentity(const QString&, bool) override { return QUuid(); }
  QString portName(const QUuid&) override { return QString(); }
  int numberOfPlugs(bool output) override { return map[output ? 1 : 0].size(); }
  QMap<QUuid, QString> plugs(bool output) override { return map[output ? 1 : 0]; }
  QMap<QUuid, QString> map[2];
};

// An editor of 50 controls: sliders, labels and check boxes in a grid.
class Editor50 : public TestEditor {
  Q_OBJECT
 public:
  explicit Editor50(QWidget* parent)
      : TestEditor(parent, QStringLiteral("Fifty"), QSize(640, 420), true) {
    auto* grid = new QGridLayout;
    for (int i = 0; i < 50; ++i) {
      // Of each five controls two are sliders, two labels and one a check box, which makes 20, 20
      // and 10. The casts give the branches one common type.
      QWidget* w = i % 5 < 2   ? static_cast<QWidget*>(new QSlider(Qt::Vertical, this))
                   : i % 5 < 4 ? static_cast<QWidget*>(new QLabel(QString::number(i), this))
                               : static_cast<QWidget*>(new QCheckBox(QStringLiteral("On"), this));
      QFont f = w->font();
      f.setPointSize(8);
      w->setFont(f);
      // Five rows of ten: control 37 goes to row 3, column 7.
      grid->addWidget(w, i / 10, i % 10);
    }
    // The cast is unchecked, so the base class has to have set a QVBoxLayout by now. The grid was
    // made without a parent because addLayout takes it over.
    static_cast<QVBoxLayout*>(layout())->addLayout(grid);
  }
};

// Everything a window needs, built anew for each benchmark. The shell keeps the address of the
// manager and is a child of the server, so the server has to go before the manager does.
struct Bench {
  Bench() : mainWindow(new QMainWindow) {
    area = new EditorMdiArea(mainWindow.get());
    mainWindow->setCentralWidget(area);
    mainWindow->setGeometry(20, 20, 1000, 700);
    mainWindow->show();
    auto* shell = new TEditorShell(&manager);
    server.reset(makeEditorServer(*shell, nullptr, nullptr));
    // From here the server deletes the shell, so no other owner may.
    shell->setParent(server.get());
    server->assignTransport(new NS_WindowBench::TNullTransport);
    shell->assignContext(area);
    registerTestEditors(manager);
    TEditorWindowEntry fifty;
    fifty.windowClass = &Editor50::staticMetaObject;
    fifty.create = [](QWidget* parent, Qt::WindowFlags) -> QWidget* {
      return new Editor50(parent);
    };
    // Registered after the test editors, so that the surround window is built as Editor50.
    manager.factories().registerEditor(eEditorSurround, fifty);
    settle();
  }
  ~Bench() {
    // Windows are closed and their deferred deletions carried out while the server is still alive;
    // only then is the server released.
    manager.window_closeAll();
    settle();
    server.reset();
    settle();
  }
  static void settle() {
    // processEvents does not carry out deleteLater requests when no event loop is running, so they
    // are sent by name first. Without this, closed windows would pile up from pass to pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  void closeAll() {
    manager.window_closeAll();
    settle();
  }
  // Members are destroyed in reverse order, so the main window, which owns the area, goes last.
  std::unique_ptr<QMainWindow> mainWindow;
  EditorMdiArea* area = nullptr;
  TWindowManager manager;
  std::unique_ptr<TMemAPI> server;
};

void BM_Editor50BuiltInSubWindow(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    QWidget* w = b.manager.editor_surround_helper(-1);
    benchmark::DoNotOptimize(w);
    state.PauseTiming();
    // Closing between passes, untimed, makes the next call build the window again rather than
    // raise the one already open.
    b.closeAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Editor50BuiltInSubWindow)->Unit(benchmark::kMillisecond);

void BM_Editor50Raised(benchmark::State& state) {
  Bench b;
  // Both windows are opened before the loop, so the timed calls find them existing.
  b.manager.editor_surround_helper(-1);
  b.manager.editor_patch_helper(-1);
  bool patch = false;
  for (auto _ : state) {
    // Alternate so every raise brings a window to the front.
    benchmark::DoNotOptimize(patch ? b.manager.editor_patch_helper(-1)
                                   : b.manager.editor_surround_helper(-1));
    patch = !patch;
    // The repaints and layouts the raise asked for run in the event loop.
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Editor50Raised)->Unit(benchmark::kMicrosecond);

void BM_SystemSetupFilled16Ports(benchmark::State& state) {
  Bench b;
  ListedPorts ports(16);
  for (auto _ : state) {
    SystemSetup* d = b.manager.createSystemSetup();
    // The dialog is only built and filled; its modal loop is not entered, and the benchmark
    // deletes it itself. The port list outlives every dialog, as it is declared outside the loop.
    d->fill(&ports);
    state.PauseTiming();
    delete d;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SystemSetupFilled16Ports)->Unit(benchmark::kMillisecond);

void BM_ConsoleSetupLoaded(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    consoleSetup* d = b.manager.createConsoleSetup();
    state.PauseTiming();
    delete d;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ConsoleSetupLoaded)->Unit(benchmark::kMillisecond);

// Ten windows of ten classes, pinned views among them.
void openTen(TWindowManager& m) {
  int layer = 2, channel = 40;
  m.editor_mixer_helper(-1, nullptr);
  m.editor_mixer_additionalView_helper(-1, &layer);
  m.editor_selectedChannel_additionalView_helper(-1, &channel);
  m.editor_GateLibrary_helper(-1);
  m.editor_reverb_hall_helper(-1, 3);
  m.editor_veq_helper(-1, 1);
  m.editor_generic_helper(-1, 2);
  m.editor_patch_helper(-1);
  m.editor_surround_helper(-1);
  m.editor_meterWindow_helper(-1);
}

void BM_TenWindowLayoutReopened(benchmark::State& state) {
  Bench b;
  openTen(b.manager);
  TEditorUIState layout(b.server.get(), &b.manager);
  // The layout is recorded while the ten windows are open. They are closed afterwards, so the
  // first timed pass starts from an empty area, like the later ones.
  layout.updateUIState();
  b.closeAll();
  for (auto _ : state) {
    layout.openEditorWindows();
    layout.openPendingEditorWindows();
    state.PauseTiming();
    // Counted with the timer paused. An error ends the loop after this pass, and the windows are
    // still closed below.
    if (b.area->subWindowList().size() != 10) state.SkipWithError("layout not reopened");
    b.closeAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TenWindowLayoutReopened)->Unit(benchmark::kMillisecond);

void BM_TenWindowLayoutClosed(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    state.PauseTiming();
    openTen(b.manager);
    // Events left from opening are handled here, untimed, so they do not count as part of closing.
    Bench::settle();
    state.ResumeTiming();
    // This also settles, so the timing covers the actual deletion of the windows and not just the
    // request.
    b.closeAll();
  }
}
BENCHMARK(BM_TenWindowLayoutClosed)->Unit(benchmark::kMillisecond);

}  // namespace

#include "WindowManagerBench.moc"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  CAppServer::Instance();
  // Installed once for the process, before the first benchmark builds a server.
  mem_InstallSceneStores();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
