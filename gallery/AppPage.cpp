// The editor as users start it, made through the one composition (app/EditorComposition.h):
// the main window as start-up leaves it, then, with a show loaded, each window of the Windows
// menu opened from its menu entry, every one at 1:1; and, when scripts/screenshot has left its
// screen grab in the output folder, that grab beside this rendering of the main window.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include "app/EditorApp.h"
#include "app/EditorComposition.h"
#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "shell/EditorMdiArea.h"
#include "shell/ForeignWindowWrapper.h"
#include "shell/MessageBox.h"
#include "shell/windows/WindowManager.h"

namespace gallery {

namespace {

void settleEditor() {
  for (int i = 0; i < 6; ++i) {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
  }
}

QString plain(QString text) { return text.remove(QLatin1Char('&')); }

// The Windows menu's entries that open windows, as paths of actions.
void collect(QMenu* menu, QList<QAction*> prefix, QList<QList<QAction*>>& out) {
  static const QSet<QString> kCommands = {QStringLiteral("Close"), QStringLiteral("Close All"),
                                          QStringLiteral("Tile"), QStringLiteral("Cascade")};
  emit menu->aboutToShow();
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || kCommands.contains(a->text())) continue;
    QList<QAction*> path = prefix;
    path << a;
    if (a->menu())
      collect(a->menu(), path, out);
    else
      out << path;
  }
}

QString caption(const QList<QAction*>& path) {
  QStringList parts;
  for (QAction* a : path) parts << plain(a->text());
  return parts.join(QStringLiteral(" > "));
}

QString slug(QString text) {
  text = text.toLower();
  QString out;
  for (QChar c : text) out += c.isLetterOrNumber() ? c : QLatin1Char('-');
  while (out.contains(QStringLiteral("--"))) out.replace(QStringLiteral("--"), QStringLiteral("-"));
  return out;
}

// The windows the editor shows: the document area's sub-windows and its docked tools.
QList<QWidget*> shown(TComposedEditor& editor) {
  QList<QWidget*> out;
  if (EditorMdiArea* area = editor.application().documentArea())
    for (QMdiSubWindow* s : area->subWindowList())
      if (s->isVisible()) out << s;
  for (QWidget* w : editor.windows().editorWindows())
    if (w && w->isVisible() && !w->parentWidget()) out << w;
  return out;
}

}  // namespace

void renderAppPages(GalleryContext& context) {
  // A message box would wait for a user; the gallery shows none.
  auto previous = NS_Shell::setMessageBoxFunction(
      [](QMessageBox::Icon, QWidget*, const QString& title, const QString& text,
         QMessageBox::StandardButtons, QMessageBox::StandardButton,
         QMessageBox::StandardButton escape) {
        qWarning("app page: a message box \"%s\": %s", qPrintable(title), qPrintable(text));
        return escape;
      });
  {
    TComposedEditor editor;
    watchWindows(&editor.windows());
    editor.start();
    settleEditor();
    CForeignWindowWrapper* main = editor.application().mainWindow();
    context.save(main->grab().toImage(), QStringLiteral("app-main.png"));
    // The screen of the editor started by scripts/screenshot under a virtual
    // display, beside this rendering of the same main window; then the screen
    // with the Selected Channel window the script opens from the Windows menu.
    const QString screenshot = context.outDir() + QStringLiteral("/app-screenshot.png");
    if (QFile::exists(screenshot)) {
      const QImage screen(screenshot);
      const QImage selected(context.outDir() + QStringLiteral("/app-selected-channel.png"));
      ContactSheet sheet(context, QStringLiteral("app-00-screenshot"),
                         QStringLiteral("The editor as scripts/screenshot starts it"),
                         qMax(screen.width(), main->width()) + 40);
      sheet.tile(screen, QStringLiteral("scripts/screenshot: the screen under Xvfb at 96 dpi"),
                 QStringLiteral("%1 x %2").arg(screen.width()).arg(screen.height()));
      sheet.tile(main->grab().toImage(), QStringLiteral("this page: the main window offscreen"),
                 QStringLiteral("%1 x %2").arg(main->width()).arg(main->height()));
      if (!selected.isNull())
        sheet.tile(selected,
                   QStringLiteral("scripts/screenshot: Windows > Selected Channel > Main View"),
                   QStringLiteral("%1 x %2").arg(selected.width()).arg(selected.height()));
      sheet.finish();
    }

    // The windows then show a console in use, as an engineer's show leaves it: named channels
    // patched to their inputs, faders near unity, the strips' processing and the AUX mixes set
    // (dressShow), written through the server as a loaded session or the console would write
    // them.
    if (TMemAPI* server = editor.application().server()) {
      dressShow(*server);
      deliver(*server);
      settleEditor();
    }
    QList<QList<QAction*>> entries;
    for (QAction* a : main->menuBar()->actions())
      if (a->text() == QLatin1String("&Windows")) collect(a->menu(), {a}, entries);
    int n = 0;
    for (const QList<QAction*>& path : entries) {
      const QList<QWidget*> before = shown(editor);
      path.last()->trigger();
      settleEditor();
      QWidget* window = nullptr;
      for (QWidget* w : shown(editor))
        if (!before.contains(w)) window = w;
      if (!window) {
        EditorMdiArea* area = editor.application().documentArea();
        window = area ? area->activeSubWindow() : nullptr;
      }
      if (!window) continue;
      ++n;
      ContactSheet sheet(context,
                         QStringLiteral("app-%1-%2")
                             .arg(n, 2, 10, QLatin1Char('0'))
                             .arg(slug(caption(path.mid(1)))),
                         QStringLiteral("Windows > %1").arg(caption(path.mid(1))),
                         qMax(400, window->width() + 40));
      sheet.tile(window->grab().toImage(), caption(path.mid(1)),
                 QStringLiteral("%1 x %2").arg(window->width()).arg(window->height()));
      sheet.finish();
    }
    context.save(main->grab().toImage(), QStringLiteral("app-main-every-window.png"));
    editor.shutdown();
    unwatchWindows(&editor.windows());
  }
  NS_Shell::setMessageBoxFunction(previous);
}

}  // namespace gallery
