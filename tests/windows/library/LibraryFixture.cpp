/*
 * Builds the test bed for the library list tests and drives it the way a user would. The
 * constructor wires two lists to one store and one server, makes them partners and redirects
 * message boxes into the fixture's queues. A test then calls setTab before touching rows, since
 * that sets the row counts and kinds of both lists. Drops are played as direct drag calls, with
 * the held keys read from the shared mods field.
 */
#include "tests/windows/library/LibraryFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScrollBar>

#include "shell/MessageBox.h"

namespace {
struct Tab {
  int kind, fileOrigin, fileRows, consoleOrigin, consoleRows;
};
// Indexed by tab, not by kind: tab 5 has kind 7 and tab 7 has kind 6. An entry's number is its row
// plus the origin, so console row 40 with origin 1 is entry 41.
const Tab kTabs[] = {{0, 1, 99, 0, 100},  {1, 2, 127, 0, 129},  {2, 5, 124, 1, 128},
                     {3, 37, 92, 1, 128}, {4, 41, 160, 1, 200}, {7, 1, 32, 0, 33},
                     {8, 1, 32, 0, 33},   {6, 45, 84, 1, 128}};
}  // namespace

LibFixture::LibFixture() {
  host = std::make_unique<StandInHost>();
  host->server = s.server.get();
  host->resize(874, 627);
  filePanel = new CLibraryPanel(host.get(), "librarypanel_left");
  consolePanel = new CLibraryPanel(host.get(), "librarypanel_right");
  filePanel->setGeometry(10, 10, 420, 600);
  consolePanel->setGeometry(440, 10, 420, 600);
  file = filePanel->list();
  console = consolePanel->list();
  // Paired with kinds by position; the first eight must equal the fileRows in kTabs.
  const int counts[] = {99, 127, 124, 92, 160, 32, 32, 84, 0, 0};
  const int kinds[] = {0, 1, 2, 3, 4, 7, 8, 6, 5, 11};
  store = std::make_unique<LibraryDiskData>(10, counts, kinds);
  file->setInternalMode(false);
  file->setPartner(console);
  console->setPartner(file);
  for (CLibraryList* l : {file, console}) {
    l->setFileData(store.get());
    l->setServer(s.server.get());
    l->setModifierSource([this] { return mods; });
  }
  filePanel->setServer(s.server.get());
  consolePanel->setServer(s.server.get());
  NS_Shell::setMessageBoxFunction([this](QMessageBox::Icon icon, QWidget*, const QString&,
                                         const QString& text, QMessageBox::StandardButtons,
                                         QMessageBox::StandardButton def,
                                         QMessageBox::StandardButton) {
    if (icon == QMessageBox::Question) {
      questions << text;
      // With no queued answer, a question gets its default button.
      return answers.isEmpty() ? def : answers.takeFirst();
    }
    messages << text;
    return QMessageBox::Ok;
  });
  host->show();
  QApplication::setActiveWindow(host.get());
}

LibFixture::~LibFixture() {
  // The handler captures this, so it must not outlive the fixture.
  NS_Shell::setMessageBoxFunction(nullptr);
  // Members die in reverse order, so store would otherwise go before the lists that point to it.
  host.reset();
  CLibraryList::setDragging(false);
}

void LibFixture::setTab(int tab) {
  const Tab& t = kTabs[tab];
  filePanel->setIndexOrigin(t.fileOrigin);
  filePanel->setRowNumber(t.fileRows);
  file->setLibTitles(t.kind);
  consolePanel->setIndexOrigin(t.consoleOrigin);
  consolePanel->setRowNumber(t.consoleRows);
  console->setLibTitles(t.kind);
  filePanel->setPatchLinkShow(tab == 0);
  consolePanel->setPatchLinkShow(tab == 0);
}

void LibFixture::select(CLibraryList* list, std::initializer_list<int> rows) {
  list->clearSelection();
  for (int r : rows) list->item(r)->setSelected(true);
}

void LibFixture::storeConsole(int row, const QString& title) {
  // lib_Store works on the selection, so the caller's earlier selection is lost.
  select(console, {row});
  console->lib_Store(8191);
  console->lib_SetTitle(row, title);
}

void LibFixture::setSelectedChannel(int channel) {
  s.server->setIndParam(266, 24, 0, channel, s.server->dirtyAllWOsmFlags(), ePostNone);
}

void LibFixture::goOnline() {
  s.heartbeat();
  QCoreApplication::sendPostedEvents();
}

QPoint LibFixture::rowMiddle(CLibraryList* list, int row) const {
  // With the scroll bar at 7 and 12-pixel rows, row 9 gives y = 2 * 12 + 6 = 30.
  return QPoint(
      60, (row - list->verticalScrollBar()->value()) * list->rowHeight() + list->rowHeight() / 2);
}

void LibFixture::dropOnRow(CLibraryList* source, CLibraryList* target, int row, bool shift) {
  mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
  // Must precede rowMiddle, whose result depends on the scroll position.
  target->scrollToItem(target->item(row));
  const QPoint p = rowMiddle(target, row);
  target->dragEnterFrom(source, p);
  target->dragMoveFrom(source, p);
  target->timerTick(target->viewport()->mapTo(target, p));
  target->dropFrom(source, p);
  mods = Qt::NoModifier;
}
