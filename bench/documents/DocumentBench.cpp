// Saving and opening a full session (every scene and library entry stored,
// ten editor windows open) and a full console file, through the document
// base as the menu commands do it. File sizes are reported as counters.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "model/Library.h"
#include "model/MixerMemory.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "server/MemAPIInstance.h"
#include "server/MemProxy.h"
#include "documents/SessionDocument.h"
#include "protocol/SysExProtocol.h"
#include "shell/DocumentAreaWindows.h"
#include "stores/SceneStores.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Times saving and opening through the server's own saveAs() and load(), with the file dialogs
// replaced by fixed answers so that no user is needed. full() builds one FullSession on first use:
// the application, a server given these windows and dialogs, and a model and editors filled with
// data. The helpers saveAs() and open() set the file and filter the dialogs will answer, then run
// the timed loop. The four benchmarks share that session, so whatever one of them loads is the
// state the next one starts from.
class FixedDialogs : public IShellDialogs {
 public:
  QString file, filter;
  QString getSaveFileName(const QString&, const QString&, const QString&,
                          QString* selected) override {
    *selected = filter;
    return file;
  }
  QString getOpenFileName(const QString&, const QString&, const QString&,
                          QString* selected) override {
    *selected = filter;
    return file;
  }
  int question(QWidget*, const QString&, const QString&, bool) override { return kAnswerNo; }
  void message(QWidget*, int, const QString&, const QString&) override {}
};

// Editor windows of the benchmark: plain widgets in a document area.
class BenchEditor : public QWidget, public IPersistPrivateData {
 public:
  // Stands for the editor's private state: saved as it is and replaced on load.
  QVariant value;
  void ppd_save(QVariant& v) override { v = value; }
  void ppd_load(const QVariant& v) override { value = v; }
};

class BenchWindows : public TDocumentAreaWindows {
 public:
  BenchWindows() {
    area.resize(1400, 900);
    area.show();
    setDocumentArea(&area);
  }
  using TDocumentAreaWindows::open_any_editor;
  QWidget* open_any_editor(int id, const QRect& geometry, int argument) override {
    auto* e = new BenchEditor;
    e->setObjectName(QStringLiteral("Tamarin;%1").arg(id));
    e->setProperty("effectUnitId", argument);
    QMdiSubWindow* sub = area.addSubWindow(e);
    sub->show();
    // An invalid rectangle, such as a default QRect, leaves the window where the area placed it.
    if (geometry.isValid()) sub->setGeometry(geometry);
    return e;
  }
  void window_closeAllAlsoDelete(bool, bool) override {
    // subWindowList() returns its own list, so deleting windows does not disturb the loop. Each
    // subwindow takes its editor with it.
    for (QMdiSubWindow* sub : area.subWindowList()) delete sub;
  }
  QMdiArea area;
};

struct FullSession {
  FullSession() {
    // QApplication keeps references to argc and argv, so they must outlive this constructor.
    static int argc = 1;
    static char name[] = "bench_server_documents";
    static char* argv[] = {name, nullptr};
    // Qt reads the platform when the application is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
    CAppServer::Instance();
    mem_InstallSceneStores();
    windows = new BenchWindows;
    CoreServices services;
    services.windows = windows;
    // The server gets the address of a member, so the dialogs must live as long as the server
    // does.
    services.dialogs = &dialogs;
    services.protocol = &TConsoleProtocol::create;
    services.documents = &TSessionDocument::create;
    server = MemAPIBasicInstance(nullptr, services);
    session = TSessionDocument::of(server);
    session->timing() = TSessionTiming{0, 0, 0};
    fill();
    // Delivers what filling has posted, so that the first timed save does not pay for it.
    QCoreApplication::sendPostedEvents();
  }

  void setFader(int channel, int value) {
    int kind = 0, index = 0, param = 0;
    vireo_lookupName(QStringLiteral("kInputFader"), QString(), kind, index, param);
    server->setIndParam(server->translateElementIndex(kind, index), param, channel, value, 8191,
                        ePostNone);
  }

  // Every user entry of every library and every scene slot gets data.
  void fill() {
    CLibraryBase** libs = server->memory()->GetLibraryTable();
    for (int slot = 2; slot <= 100; ++slot) {
      // One fader changes before each store, so successive scenes differ: slot 2 puts channel 2 at
      // 14, slot 34 puts it at 238, and slot 100 puts channel 4 at 700.
      setFader(slot % 32, slot * 7);
      libs[0]->Store(0, 0, uint16_t(slot), 8191);
    }
    for (int kind = 1; kind < int(CMixerMemory::kNumLibraries); ++kind) {
      CLibraryBase* lib = libs[kind];
      // The table can hold null or unready libraries, which are passed over, as are read-only
      // entries below.
      if (!lib || !lib->IsReady()) continue;
      for (uint32_t entry = 1; entry < lib->GetNumLibrary(); ++entry)
        if (!lib->IsReadOnly(uint16_t(entry))) lib->Store(0, 0, uint16_t(entry), 8191);
    }
    // Ids 11 to 20, cascaded by 20 and 15 pixels, each with its own text as private state. The
    // cast relies on open_any_editor() returning a BenchEditor.
    for (int i = 0; i < 10; ++i)
      static_cast<BenchEditor*>(
          windows->open_any_editor(11 + i, QRect(20 * i, 15 * i, 400, 300), i % 4))
          ->value = QStringLiteral("state %1").arg(i);
  }

  QTemporaryDir dir;
  FixedDialogs dialogs;
  TMemAPI* server = nullptr;
  BenchWindows* windows = nullptr;
  TSessionDocument* session = nullptr;
};

// Never deleted, so no widget or server is torn down during static destruction.
FullSession& full() {
  static FullSession* f = new FullSession;
  return *f;
}

void saveAs(benchmark::State& state, const char* name, const char* filter) {
  FullSession& f = full();
  f.dialogs.file = f.dir.path() + QLatin1Char('/') + QLatin1String(name);
  f.dialogs.filter = QLatin1String(filter);
  for (auto _ : state) {
    if (f.server->saveAs(nullptr, 0) != 0) state.SkipWithError("save failed");
  }
  state.counters["file_bytes"] = double(QFileInfo(f.dialogs.file).size());
}

void open(benchmark::State& state, const char* name, const char* filter) {
  FullSession& f = full();
  f.dialogs.file = f.dir.path() + QLatin1Char('/') + QLatin1String(name);
  f.dialogs.filter = QLatin1String(filter);
  // Lets an open benchmark run alone when its save benchmark was filtered out; this save is not
  // timed.
  if (!QFileInfo::exists(f.dialogs.file)) f.server->saveAs(nullptr, 0);
  for (auto _ : state) {
    if (f.server->load(nullptr, 0) != 0) state.SkipWithError("open failed");
    // Work that loading leaves in the event queue is part of the measured time.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  state.counters["file_bytes"] = double(QFileInfo(f.dialogs.file).size());
}

// A save benchmark and its open partner must use the same name and filter, or the open would read
// a different file.
void BM_SaveFullSession(benchmark::State& state) {
  saveAs(state, "full.VRX", "Editor File( *.VRX)");
}
void BM_OpenFullSession(benchmark::State& state) { open(state, "full.VRX", "Editor File( *.VRX)"); }
void BM_SaveFullConsoleFile(benchmark::State& state) {
  saveAs(state, "full.TMF", "Console File( *.TMF)");
}
void BM_OpenFullConsoleFile(benchmark::State& state) {
  open(state, "full.TMF", "Console File( *.TMF)");
}

// Benchmarks run in the order registered here, so each open normally finds the file its save has
// written.
BENCHMARK(BM_SaveFullSession)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFullSession)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFullConsoleFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFullConsoleFile)->Unit(benchmark::kMillisecond);

}  // namespace

// This main creates no QApplication; a benchmark must reach full() before it touches a widget.
BENCHMARK_MAIN();
