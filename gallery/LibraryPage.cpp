// The library lists: the file panel and the console panel side by side as
// the Library window holds them, on the Scene tab (protect marks, patch
// links, a selection, drop markers) and on the Equalizer tab (read-only
// presets), plus the row marks at 1:1.
#include <QApplication>
#include <QScrollBar>
#include <QWidget>

#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "server/MemAPI.h"
#include "shell/Fonts.h"
#include "stores/LibraryDiskData.h"
#include "windows/library/LibOperator.h"
#include "windows/library/LibraryHost.h"
#include "windows/library/LibraryList.h"
#include "windows/library/LibraryMarks.h"
#include "windows/library/LibraryPanel.h"

namespace gallery {

namespace {

class HostWindow : public QWidget, public ILibraryHost {
 public:
  TMemAPIBasic* memAPI() const override { return server; }
  TMemAPIBasic* server = nullptr;
};

struct LibraryScene {
  explicit LibraryScene(TMemAPI& s) : server(s) {
    host.server = &server;
    host.resize(790, 400);
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, QColor(170, 170, 170));
    host.setPalette(pal);
    host.setAutoFillBackground(true);
    filePanel = new CLibraryPanel(&host, "librarypanel_left");
    consolePanel = new CLibraryPanel(&host, "librarypanel_right");
    filePanel->setGeometry(8, 8, 380, 384);
    consolePanel->setGeometry(398, 8, 384, 384);
    const int counts[] = {99, 127, 124, 92, 160, 32, 32, 84, 0, 0};
    const int kinds[] = {0, 1, 2, 3, 4, 7, 8, 6, 5, 11};
    store = std::make_unique<LibraryDiskData>(10, counts, kinds);
    file = filePanel->list();
    console = consolePanel->list();
    file->setInternalMode(false);
    file->setPartner(console);
    console->setPartner(file);
    // The panels' font as the Library window gives it.
    const QFont font = EditorFonts::formFont(QStringLiteral("Orrery Dot Font 3"), 10);
    for (CLibraryPanel* p : {filePanel, consolePanel}) {
      p->setServer(&server);
      p->setFont(font);
      p->setTriMarkImg(NS_Library::triangleMark());
      p->setCrossMarkImg(NS_Library::crossMark());
      p->list()->setFileData(store.get());
      p->list()->setServer(&server);
    }
    filePanel->setFileInfoShow(true);
    consolePanel->setLibTitleString(QStringLiteral("INTERNAL DATA"));
    host.show();
  }

  void setTab(int kind, int fileOrigin, int fileRows, int consoleOrigin, int consoleRows,
              bool links) {
    // The protect heading and the patch links show on the tabs that have them, as the window
    // shows them.
    filePanel->setIndexOrigin(fileOrigin);
    filePanel->setRowNumber(fileRows);
    filePanel->setProtectShow(links);
    filePanel->setPatchLinkShow(links);
    file->setLibTitles(kind);
    consolePanel->setIndexOrigin(consoleOrigin);
    consolePanel->setRowNumber(consoleRows);
    consolePanel->setProtectShow(links);
    consolePanel->setPatchLinkShow(links);
    console->setLibTitles(kind);
  }

  void store1(int row, const char* title) {
    console->clearSelection();
    console->item(row)->setSelected(true);
    console->lib_Store(8191);
    console->lib_SetTitle(row, QString::fromLatin1(title));
  }

  // The lists from their headings down, the PATCH LINK caption over INPUT and OUTPUT
  // included. The file panel's name field and file keys are the window's own widgets over
  // the panel (the Library window's sheets show them); alone, the panel would show their
  // empty places. settle false: no events first, so that the lists'
  // drag timer (which reads the real cursor) leaves a staged drop marker alone.
  QImage grab(bool settle = true) {
    if (settle) QApplication::processEvents();
    const int top = filePanel->y() + file->y() - 30;
    return host.grab(QRect(0, top, host.width(), host.height() - top)).toImage();
  }

  TMemAPI& server;
  HostWindow host;
  CLibraryPanel* filePanel;
  CLibraryPanel* consolePanel;
  CLibraryList* file;
  CLibraryList* console;
  std::unique_ptr<LibraryDiskData> store;
};

QImage enlarged(const QPixmap& p, int factor) {
  return p.toImage().scaled(p.width() * factor, p.height() * factor, Qt::IgnoreAspectRatio,
                            Qt::FastTransformation);
}

}  // namespace

void renderLibraryPages(GalleryContext& context) {
  StoresServer stores;
  TMemAPI& server = stores.server();

  ContactSheet sheet(context, QStringLiteral("library"),
                     QStringLiteral("Library lists: file list and console list"));
  {
    LibraryScene s(server);
    s.setTab(0, 1, 99, 0, 100, true);
    s.store1(1, "Opening");
    s.store1(2, "Verse A");
    s.store1(3, "Chorus");
    s.store1(4, "Bridge");
    s.store1(6, "Finale");
    s.console->lib_SetProtect(2, true);
    s.console->libOperator()->setPatchLinkIn(s.console->libOperator()->libraryRowToNumber(3), 3);
    s.console->libOperator()->setPatchLinkOut(s.console->libOperator()->libraryRowToNumber(3), 1);
    // Two scenes copied into the file.
    s.console->clearSelection();
    s.console->item(2)->setSelected(true);
    s.console->item(3)->setSelected(true);
    s.file->dropFrom(s.console, QPoint(60, s.file->rowHeight() / 2));
    s.file->lib_SetTitle(1, QStringLiteral("Chorus (file)"));
    s.console->clearSelection();
    s.console->item(3)->setSelected(true);
    s.console->setFocus();
    sheet.section(QStringLiteral("Scene tab"));
    sheet.tile(s.grab(), QStringLiteral("Scene"),
               QStringLiteral("protect mark on 2, links on 3, two scenes copied to the file"));

    // A drag in progress over the console list: insert line, then the drop marks.
    CLibraryList::setDragging(true);
    const int h = s.console->rowHeight();
    s.console->dragEnterFrom(s.console, QPoint(60, 5 * h + 1));
    s.console->timerTick(s.console->viewport()->mapTo(s.console, QPoint(60, 5 * h + 1)));
    sheet.tile(s.grab(false), QStringLiteral("Insert marker"), QStringLiteral("before row 5"));
    s.console->dragMoveFrom(s.console, QPoint(60, 6 * h + h / 2));
    s.console->timerTick(s.console->viewport()->mapTo(s.console, QPoint(60, 6 * h + h / 2)));
    sheet.tile(s.grab(false), QStringLiteral("Copy marker"), QStringLiteral("onto row 6"));
    CLibraryList::setDragging(false);
    s.console->eraseInsMark();
  }
  {
    LibraryScene s(server);
    s.setTab(4, 41, 160, 1, 200, false);
    s.console->verticalScrollBar()->setValue(36);
    s.store1(40, "Kick Tight");
    s.store1(41, "Snare Crack");
    s.console->lib_SetProtect(41, true);
    s.console->clearSelection();
    s.console->item(38)->setSelected(true);
    s.console->setFocus();
    sheet.section(QStringLiteral("Equalizer tab"));
    sheet.tile(s.grab(), QStringLiteral("Equalizer"),
               QStringLiteral("read-only presets (R), a protected user entry"));
  }
  sheet.section(QStringLiteral("Marks"));
  sheet.tile(NS_Library::protectMark().toImage(), QStringLiteral("protect"),
             QStringLiteral("11 x 13"));
  sheet.tile(NS_Library::readOnlyMark().toImage(), QStringLiteral("read only"),
             QStringLiteral("11 x 13"));
  sheet.tile(enlarged(NS_Library::protectMark(), 6), QStringLiteral("protect x6"));
  sheet.tile(enlarged(NS_Library::readOnlyMark(), 6), QStringLiteral("read only x6"));
  sheet.tile(enlarged(NS_Library::triangleMark(), 6), QStringLiteral("drop (tri) x6"));
  sheet.tile(enlarged(NS_Library::crossMark(), 6), QStringLiteral("swap (cross) x6"));
  sheet.finish();
}

}  // namespace gallery
