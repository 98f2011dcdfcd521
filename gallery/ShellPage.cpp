// The application shell over the editor's window manager: the main window as start-up leaves
// it, each menu of its menu bar open (the Windows menu's submenus on their own), and the frame
// widget in four states.
#include <QApplication>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <memory>

#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "server/CoreServices.h"
#include "server/MemAPI.h"
#include "shell/EditorMdiArea.h"
#include "shell/EditorShell.h"
#include "shell/ForeignWindowWrapper.h"
#include "shell/Frame.h"

namespace gallery {

namespace {

// Lets pending layout and paint requests run.
void settleLayout() {
  // Handling one batch of events can post further ones, such as a resize that asks for a repaint,
  // so the queue is run three times rather than once.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Turns a menu title such as "&Windows" into the caption "Windows". The text is taken by value, so
// remove() edits a copy and the action keeps its mnemonic.
QString plain(QString text) { return text.remove(QLatin1Char('&')); }

// The main window with one menu opened from its title in the menu bar, as a click opens it:
// the title drawn open, the menu where Qt puts it.
QImage withMenuOpen(CForeignWindowWrapper& window, QAction* title) {
  // The title must carry a menu, as the pointer is used unchecked; the caller skips titles without
  // one.
  QMenu* menu = title->menu();
  window.menuBar()->setActiveAction(title);
  settleLayout();
  // The open menu is a top-level window of its own, so grabbing the main window leaves it out. It
  // is grabbed separately and painted in at its position mapped to window coordinates.
  QImage image = window.grab().toImage();
  const QPoint origin = window.mapFromGlobal(menu->pos());
  const QImage popup = menu->grab().toImage();
  menu->hide();
  settleLayout();
  QPainter p(&image);
  p.drawImage(origin, popup);
  p.setPen(QColor(0, 0, 0, 90));
  // A one-pixel outline covers one pixel more than its rectangle each way, so a 200 x 100 menu is
  // outlined with 199 x 99 to keep the line on its edge.
  p.drawRect(QRect(origin, popup.size()).adjusted(0, 0, -1, -1));
  return image;
}

// Shows a menu without its parent, at the screen's corner, just long enough to grab it. The
// position does not matter, since only the menu itself is in the picture.
QImage menuAlone(QMenu* menu) {
  // Lets connected handlers update the entries before popup() works out the menu's size. popup()
  // emits the signal again, so those handlers must bear running twice for one picture.
  emit menu->aboutToShow();
  menu->popup(QPoint(0, 0));
  settleLayout();
  const QImage image = menu->grab().toImage();
  menu->hide();
  return image;
}

void frames(ContactSheet& sheet) {
  sheet.section(QStringLiteral("CFrame: the background panel of the windows' forms"));
  QPixmap picture(150, 110);
  {
    // The scope ends the painter before the pixmap is handed to a frame; the gradient covers the
    // whole pixmap, whose contents start undefined.
    QLinearGradient g(0, 0, 150, 110);
    g.setColorAt(0, QColor(90, 110, 140));
    g.setColorAt(1, QColor(30, 36, 48));
    QPainter p(&picture);
    p.fillRect(picture.rect(), g);
    p.setPen(QColor(220, 225, 230));
    p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("picture"));
  }
  const QColor panel(148, 156, 166);
  const struct {
    int xRnd, yRnd;
    bool picture;
    const char* caption;
    const char* detail;
  } states[] = {{25, 25, true, "picture", "drawn at (0, 0), colour ignored"},
                {25, 25, false, "colour", "roundness 25 x 25 (default)"},
                {8, 12, false, "colour", "roundness 8 x 12"},
                {0, 0, false, "colour", "roundness 0 x 0: nothing drawn"}};
  for (const auto& s : states) {
    QWidget back;
    // Leaves a margin of 10 pixels around the 150 x 110 frame, so the dark backdrop shows beside
    // it and wherever the frame paints nothing.
    back.resize(170, 130);
    back.setAutoFillBackground(true);
    QPalette pal = back.palette();
    pal.setColor(QPalette::Window, QColor(58, 60, 64));
    back.setPalette(pal);
    // Owned by its parent, so each pass starts with a fresh frame and no setting carries over from
    // the state before.
    auto* f = new CFrame(&back);
    f->setGeometry(10, 10, 150, 110);
    f->setinsideColor(panel);
    f->setxRnd(unsigned(s.xRnd));
    f->setyRnd(unsigned(s.yRnd));
    if (s.picture) f->setPaletteBackgroundPixmap(picture);
    // Shown only once the frame is in place and set up: a child added earlier becomes visible
    // together with its parent and needs no show() of its own.
    back.show();
    settleLayout();
    sheet.tile(back.grab().toImage(), QLatin1String(s.caption), QLatin1String(s.detail));
  }
}

}  // namespace

void renderShellPages(GalleryContext& context) {
  // Declared before the window, so the shell and server it hands out outlive everything below that
  // refers to them.
  gallery::PageServer pageServer;
  TEditorShell& shell = pageServer.shell();
  TMemAPI& server = pageServer.server();

  // The main window as start-up makes it (nothing built: no editor window opens).
  auto window = std::make_unique<CForeignWindowWrapper>(0, 1000, 700);
  // The unique_ptr owns the window, so a close must not delete it as well.
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->setWindowTitle(QStringLiteral("Tamarin"));
  auto* area = new EditorMdiArea(window.get());
  area->setObjectName(QStringLiteral("Tamarin"));
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  window->setCentralWidget(area);
  shell.assignContext(area);
  shell.insertMenuBarElements(area, window->menuBar());
  window->setServer(&server);
  window->show();
  settleLayout();

  {
    ContactSheet sheet(context, QStringLiteral("shell-window"),
                       QStringLiteral("Main window (1000 x 700) and its menus"), 1040);
    sheet.section(QStringLiteral("After start-up, offline, nothing built"));
    sheet.tile(window->grab().toImage(), QStringLiteral("Tamarin"),
               QStringLiteral("EditorMdiArea \"Tamarin\", scroll bars as needed"));
    sheet.section(QStringLiteral("Each menu open"));
    for (QAction* title : window->menuBar()->actions()) {
      // Separators and entries without a menu have nothing to open, and an untitled one would get
      // an empty caption.
      if (!title->menu() || title->text().isEmpty()) continue;
      emit title->menu()->aboutToShow();
      sheet.tile(withMenuOpen(*window, title), plain(title->text()));
    }
    sheet.finish();
  }

  {
    ContactSheet sheet(context, QStringLiteral("shell-menus"),
                       QStringLiteral("Windows submenus and rebuilt menus"));
    sheet.section(QStringLiteral("Submenus of the Windows menu"));
    for (QAction* title : window->menuBar()->actions()) {
      // Compared with the mnemonic still in the text, unlike the captions, which have passed
      // through plain().
      if (title->text() != QLatin1String("&Windows")) continue;
      for (QAction* a : title->menu()->actions())
        if (a->menu()) sheet.tile(menuAlone(a->menu()), a->menu()->title());
    }
    sheet.section(QStringLiteral("Rebuilt as they open"));
    // Without a menu the tile is left out and the rest of the sheet is still made.
    if (QMenu* sync = shell.syncMenu())
      sheet.tile(menuAlone(sync), QStringLiteral("Synchronization"),
                 QStringLiteral("no console: Re-Synchronize off"));
    // The same menu is taken a second time in the offline state; going back online afterwards
    // keeps that state out of the View tile.
    server.setOnline(false);
    if (QMenu* sync = shell.syncMenu())
      sheet.tile(menuAlone(sync), QStringLiteral("Synchronization"),
                 QStringLiteral("Offline Edit ticked"));
    server.setOnline(true);
    if (QMenu* view = shell.viewMenu())
      sheet.tile(menuAlone(view), QStringLiteral("View"), QStringLiteral("no mixer: all disabled"));

    sheet.finish();
  }

  {
    ContactSheet sheet(context, QStringLiteral("shell-frame"),
                       QStringLiteral("Frame widget in four states"));
    frames(sheet);
    sheet.finish();
  }

  // The window lets go of the server before it is destroyed. Its destruction takes the area along,
  // as its child, so the shell's context is cleared too and keeps no pointer to it.
  window->setServer(nullptr);
  window.reset();
  shell.assignContext(nullptr);
  shell.setServer(nullptr);
}

}  // namespace gallery
