/*
 * Sets up the editor shell, a server and a main window as the application would, then photographs
 * the window, each of its menus opened, the submenus of the Windows menu and a sheet of frame
 * styles. Services are filled by the shell before the server is built from them, and the server is
 * then handed back to the shell and to the window. Paths of the files that were written collect in
 * one list.
 */
#include "tests/gallery/ShellGallery.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

#include "server/MemAPI.h"
#include "shell/EditorMdiArea.h"
#include "shell/EditorShell.h"
#include "shell/ForeignWindowWrapper.h"
#include "shell/Frame.h"

namespace {

// The path is returned even when saving fails; only its presence in out tells that the file was
// written.
QString save(const QString& folder, const QString& name, const QImage& image, QStringList& out) {
  const QString path = QDir(folder).filePath(name);
  if (image.save(path)) out << path;
  return path;
}

// Lets pending layout and paint requests run.
void settle() {
  // Handling one event can post others, so a few passes are made.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The main window with one menu open below its title.
QImage withMenuOpen(CForeignWindowWrapper& window, QAction* title) {
  // An open menu is a window of its own and would be missing from a grab of the main window, so
  // both are grabbed separately and the menu is painted in at the place where it opened.
  QImage image = window.grab().toImage();
  QMenu* menu = title->menu();
  const QRect at = window.menuBar()->actionGeometry(title);
  // bottomLeft() is still inside the title's rectangle, so one more pixel leads to the row below:
  // a title 20 pixels high from y = 0 ends at 19, and the menu starts at 20.
  const QPoint origin = window.menuBar()->mapTo(&window, at.bottomLeft() + QPoint(0, 1));
  menu->popup(window.mapToGlobal(origin));
  settle();
  const QImage popup = menu->grab().toImage();
  menu->hide();
  QPainter p(&image);
  p.drawImage(origin, popup);
  p.setPen(QColor(0, 0, 0, 90));
  p.drawRect(QRect(origin, popup.size()).adjusted(0, 0, -1, -1));
  return image;
}

QImage frameStates() {
  QWidget sheet;
  sheet.resize(4 * 170 + 10, 150);
  sheet.setAutoFillBackground(true);
  QPalette pal = sheet.palette();
  pal.setColor(QPalette::Window, QColor(58, 60, 64));
  sheet.setPalette(pal);
  QPixmap picture(150, 110);
  {
    QLinearGradient g(0, 0, 150, 110);
    g.setColorAt(0, QColor(90, 110, 140));
    g.setColorAt(1, QColor(30, 36, 48));
    // The enclosing block ends this painter before the pixmap is handed to a frame.
    QPainter p(&picture);
    p.fillRect(picture.rect(), g);
    p.setPen(QColor(220, 225, 230));
    p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("picture"));
  }
  const QColor panel(148, 156, 166);
  // Frames are 150 wide at a step of 170, so they start at x = 10, 180, 350 and 520. Case 1 sets
  // no rounding and so shows the frame's own default.
  for (int i = 0; i < 4; ++i) {
    auto* f = new CFrame(&sheet);
    f->setGeometry(10 + i * 170, 10, 150, 110);
    switch (i) {
      case 0:
        f->setPaletteBackgroundPixmap(picture);
        break;
      case 1:
        f->setinsideColor(panel);
        break;
      case 2:
        f->setinsideColor(panel);
        f->setxRnd(8);
        f->setyRnd(12);
        break;
      case 3:
        f->setinsideColor(panel);
        f->setxRnd(0);
        f->setyRnd(0);
        break;
    }
    static const char* const kNames[4] = {"picture", "colour, 25 x 25", "colour, 8 x 12",
                                          "0 x 0: not drawn"};
    // The label paints nothing; it only carries a position and a text, which are drawn into the
    // grabbed image below. Children without the text property are skipped there.
    auto* label = new QWidget(&sheet);
    label->setGeometry(10 + i * 170, 124, 150, 20);
    label->setProperty("text", QString::fromLatin1(kNames[i]));
  }
  sheet.show();
  settle();
  QImage image = sheet.grab().toImage();
  QPainter p(&image);
  p.setPen(QColor(230, 232, 235));
  for (QObject* c : sheet.children()) {
    auto* w = qobject_cast<QWidget*>(c);
    if (w && w->property("text").isValid())
      p.drawText(w->geometry(), Qt::AlignHCenter | Qt::AlignTop, w->property("text").toString());
  }
  return image;
}

}  // namespace

QStringList renderShellGallery(const QString& folder) {
  QStringList out;
  QDir().mkpath(folder);
  TEditorShell shell;
  CoreServices services;
  shell.fillServices(services);
  TMemAPI server(nullptr, services);
  shell.setServer(&server);

  CForeignWindowWrapper window(0, 1000, 700);
  window.setWindowTitle(QStringLiteral("Tamarin"));
  auto* area = new EditorMdiArea(&window);
  area->setObjectName(QStringLiteral("Tamarin"));
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  window.setCentralWidget(area);
  shell.assignContext(area);
  shell.insertMenuBarElements(area, window.menuBar());
  window.setServer(&server);
  window.show();
  settle();

  save(folder, QStringLiteral("shell_main_window.png"), window.grab().toImage(), out);
  // The number counts only the menus that are pictured, so skipped titles leave no gaps. A first
  // title "&File" would give shell_menu_1_file.png.
  int n = 0;
  for (QAction* title : window.menuBar()->actions()) {
    if (!title->menu() || title->text().isEmpty()) continue;
    emit title->menu()->aboutToShow();
    QString name = title->text().remove(QLatin1Char('&')).toLower();
    save(folder, QStringLiteral("shell_menu_%1_%2.png").arg(++n).arg(name),
         withMenuOpen(window, title), out);
  }
  // The submenus of the Windows menu, each on its own.
  for (QAction* title : window.menuBar()->actions()) {
    // The action's text keeps its mnemonic sign, so the comparison needs the ampersand.
    if (title->text() != QLatin1String("&Windows")) continue;
    for (QAction* a : title->menu()->actions()) {
      if (!a->menu()) continue;
      emit a->menu()->aboutToShow();
      // Only the submenu itself is grabbed, so where it pops up does not matter.
      a->menu()->popup(QPoint(0, 0));
      settle();
      save(folder,
           QStringLiteral("shell_menu_windows_%1.png")
               .arg(a->menu()->title().toLower().replace(QLatin1Char(' '), QLatin1Char('_'))),
           a->menu()->grab().toImage(), out);
      a->menu()->hide();
    }
  }
  save(folder, QStringLiteral("shell_frame_states.png"), frameStates(), out);
  // The window lets go of the server before the locals are destroyed, in reverse order of
  // declaration: window, server, then shell.
  window.setServer(nullptr);
  return out;
}
