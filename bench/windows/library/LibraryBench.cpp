// The library lists on a real server (offline, stores as the application has
// them), offscreen: a 200-row list built and set to a kind, a 600-pixel paint
// with patch links, the drag timer idle and in a drag, 160 EQ items and 99
// scenes copied from a file into the console with their undo, and a 99-scene
// file opened and saved.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <memory>

#include "bench/support/WindowBench.h"
#include "server/MemAPI.h"
#include "stores/LibraryDiskData.h"
#include "windows/library/LibOperator.h"
#include "windows/library/LibraryHost.h"
#include "windows/library/LibraryList.h"
#include "windows/library/LibraryPanel.h"

namespace {

// The panels and lists take this as their host. The server pointer is borrowed and stays null
// until Rig sets it, which must happen before a panel is built on the host.
class Host : public QWidget, public ILibraryHost {
 public:
  TMemAPIBasic* memAPI() const override { return server; }
  TMemAPIBasic* server = nullptr;
};

// Entry i here goes with entry i of kKinds, and both must have the ten entries that Rig announces
// to LibraryDiskData. For example, index 4 gives kind 4 its 160 items, and index 7 gives kind 6
// its 84.
const int kCounts[] = {99, 127, 124, 92, 160, 32, 32, 84, 0, 0};
const int kKinds[] = {0, 1, 2, 3, 4, 7, 8, 6, 5, 11};

// The lists on a server with library stores; the stores go after the panels.
struct Rig : NS_WindowBench::TStoredServer {
  // The base class is built first, so the server exists here. The host gets it before the panels
  // are made, and the two lists are made partners before either receives the store and the server.
  Rig() {
    host.server = server.get();
    host.resize(800, 700);
    store = std::make_unique<LibraryDiskData>(10, kCounts, kKinds);
    filePanel = new CLibraryPanel(&host, "librarypanel_left");
    consolePanel = new CLibraryPanel(&host, "librarypanel_right");
    filePanel->setGeometry(0, 0, 390, 700);
    consolePanel->setGeometry(400, 0, 390, 700);
    file = filePanel->list();
    console = consolePanel->list();
    file->setInternalMode(false);
    file->setPartner(console);
    console->setPartner(file);
    // Both lists get the same store object, so file and console work on one set of file data,
    // still owned by Rig.
    for (CLibraryList* l : {file, console}) {
      l->setFileData(store.get());
      l->setServer(server.get());
    }
    host.show();
    QCoreApplication::processEvents();
  }
  // The panels go by hand because the members are destroyed in reverse order: the store would go
  // before the host, while the lists were given a raw pointer to it.
  ~Rig() {
    host.hide();
    delete filePanel;
    delete consolePanel;
  }
  // Origin, row count and links are set on each panel before setLibTitles, which comes last so
  // that the titles are made for the new range. tab(4, 41, 160, 1, 200, false) starts the file
  // rows at 41 and the console rows at 1.
  void tab(int kind, int fileOrigin, int fileRows, int consoleOrigin, int consoleRows, bool links) {
    filePanel->setIndexOrigin(fileOrigin);
    filePanel->setRowNumber(fileRows);
    filePanel->setPatchLinkShow(links);
    file->setLibTitles(kind);
    consolePanel->setIndexOrigin(consoleOrigin);
    consolePanel->setRowNumber(consoleRows);
    consolePanel->setPatchLinkShow(links);
    console->setLibTitles(kind);
  }
  // Fills the console entries first..last from the current state, then the file from them.
  void fill(int first, int last) {
    // Both ends are included, and the copy lands from file item 0 on, so console entry first + i
    // becomes file item i. fill(41, 200) therefore gives file items 0 to 159.
    CLibOperatorBasic* op = console->libOperator();
    for (int e = first; e <= last; ++e) op->storeLibrary(e);
    QVector<int> entries;
    for (int e = first; e <= last; ++e) entries << e;
    file->libOperator()->copyLibrary(op, entries, 0);
  }

  Host host;
  std::unique_ptr<LibraryDiskData> store;
  CLibraryPanel* filePanel = nullptr;
  CLibraryPanel* consolePanel = nullptr;
  CLibraryList* file = nullptr;
  CLibraryList* console = nullptr;
};

void BM_Build200RowList(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    // The list lives for one pass only, so its destruction is part of the figure as well as its
    // building.
    CLibraryList list(&rig.host);
    list.setServer(rig.server.get());
    list.setFileData(rig.store.get());
    list.setRowNumber(200);
    list.setLibTitles(4);
    benchmark::DoNotOptimize(list.count());
  }
}
BENCHMARK(BM_Build200RowList)->Unit(benchmark::kMillisecond);

void BM_Paint600PixelsWithLinks(benchmark::State& state) {
  Rig rig;
  // The panel is 706 pixels high so that about 600 remain for the rows. The height really reached
  // is reported in the "height" counter.
  rig.consolePanel->resize(390, 600 + 80 + 24 + 2);
  rig.tab(0, 1, 99, 0, 100, true);
  rig.fill(1, 40);
  QCoreApplication::processEvents();
  // repaint() paints before it returns, whereas update() would only post a request and leave the
  // loop measuring almost nothing.
  for (auto _ : state) rig.console->viewport()->repaint();
  state.counters["height"] = rig.console->viewport()->height();
}
BENCHMARK(BM_Paint600PixelsWithLinks)->Unit(benchmark::kMillisecond);

void BM_TimerTickIdle(benchmark::State& state) {
  Rig rig;
  rig.tab(4, 41, 160, 1, 200, false);
  // The drag flag is static and so shared by every list. It is cleared here so that the idle
  // figure does not depend on what ran before.
  CLibraryList::setDragging(false);
  for (auto _ : state) rig.console->timerTick(QPoint(60, 40));
}
BENCHMARK(BM_TimerTickIdle)->Unit(benchmark::kMicrosecond);

void BM_TimerTickInDrag(benchmark::State& state) {
  Rig rig;
  rig.tab(4, 41, 160, 1, 200, false);
  rig.console->item(60)->setSelected(true);
  // Three row heights plus 7 pixels: inside a row and not on its edge, if a row is higher than 7
  // pixels.
  const QPoint p(60, rig.console->rowHeight() * 3 + 7);
  rig.console->dragEnterFrom(rig.console, p);
  // One tick before the loop keeps the cost of the first tick after entering out of the figure.
  rig.console->timerTick(p);
  for (auto _ : state) rig.console->timerTick(p);
  // The static flag outlives this Rig, so a drag left on would carry over into the next benchmark.
  CLibraryList::setDragging(false);
}
BENCHMARK(BM_TimerTickInDrag)->Unit(benchmark::kMicrosecond);

// The file is filled from console entries first to first + count - 1 and copied back to the same
// place, so that range must exist in the console. With first 41 and count 160 it ends at 200; with
// 2 and 99 it ends at 100.
void copyFileIntoConsole(benchmark::State& state, int kind, int fileRows, int consoleRows,
                         int first, int count) {
  Rig rig;
  rig.tab(kind, 1, fileRows, 0, consoleRows, kind == 0);
  rig.fill(first, first + count - 1);
  QVector<int> items;
  for (int i = 0; i < count; ++i) items << i;
  CLibOperatorBasic* console = rig.console->libOperator();
  CLibOperatorBasic* file = rig.file->libOperator();
  const bool undo = state.range(0) != 0;
  for (auto _ : state) {
    // Each pass hands over its own copy, so items stays intact whatever the call does to its
    // argument. QVector shares its data, so the copy costs little until it is written to.
    QVector<int> e = items;
    console->copyLibrary(file, e, first);
    // With argument 1 a pass is a copy and its undo, so the difference from argument 0 is the
    // price of the undo.
    if (undo) rig.console->lib_Undo();
  }
}

void BM_Copy160EqItemsIntoConsole(benchmark::State& state) {
  copyFileIntoConsole(state, 4, 160, 200, 41, 160);
}
BENCHMARK(BM_Copy160EqItemsIntoConsole)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Copy99ScenesIntoConsole(benchmark::State& state) {
  copyFileIntoConsole(state, 0, 99, 100, 2, 99);
}
BENCHMARK(BM_Copy99ScenesIntoConsole)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SceneFileOpenSave(benchmark::State& state) {
  Rig rig;
  rig.tab(0, 1, 99, 0, 100, true);
  rig.fill(2, 100);
  QByteArray bytes;
  {
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QDataStream s(&b);
    rig.file->saveViaStream(s, 0);
  }
  // Argument 1 measures opening, 0 saving. The bytes above are prepared for both, because the
  // counter at the end reports their size.
  const bool open = state.range(0) != 0;
  for (auto _ : state) {
    if (open) {
      // The document base checks the whole file, then reads it.
      QBuffer b(&bytes);
      b.open(QIODevice::ReadOnly);
      QDataStream s(&b);
      rig.file->checkViaStream(s, 0);
      // The check has moved the read position, so the load must start again from 0. It also gets a
      // new stream, which carries over no error status from the check.
      b.seek(0);
      QDataStream t(&b);
      rig.file->loadViaStream(t, 0);
    } else {
      QByteArray out;
      QBuffer b(&out);
      b.open(QIODevice::WriteOnly);
      QDataStream s(&b);
      rig.file->saveViaStream(s, 0);
    }
  }
  state.counters["bytes"] = bytes.size();
}
BENCHMARK(BM_SceneFileOpenSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // QApplication must exist before any widget, and it takes Qt's own options out of argc and argv
  // before the benchmark library reads them.
  QApplication app(argc, argv);
  NS_WindowBench::startWithFonts();
  // A modal message box would otherwise wait for a click and stop the run.
  NS_WindowBench::answerMessageBoxesWithDefault();
  return NS_WindowBench::runBenchmarks(argc, argv);
}
