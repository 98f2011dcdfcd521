#pragma once
// Menu entries found by their path of texts, as a user reads them: the
// top-level menu's title ("&Windows"), then each entry down to the action
// ("Layer", "Main View"). Header only, for every test that drives a menu bar.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QStringList>

namespace NS_MenuPaths {

// Whether each menu on the way is told it is about to show first, so a menu
// rebuilt on opening (the Windows menu) is up to date.
enum class Refresh { kNo, kOnOpening };

// The top-level menu of that title; null for none.
inline QMenu* menu(const QMenuBar* bar, const QString& title) {
  if (!bar) return nullptr;
  for (QAction* a : bar->actions())
    if (a->menu() && a->text() == title) return a->menu();
  return nullptr;
}

// The action at the end of path; null for none (the last of equal texts wins).
inline QAction* action(const QMenuBar* bar, const QStringList& path,
                       Refresh refresh = Refresh::kNo) {
  QMenu* m = menu(bar, path.value(0));
  for (int i = 1; m && i < path.size(); ++i) {
    if (refresh == Refresh::kOnOpening) emit m->aboutToShow();
    QAction* found = nullptr;
    for (QAction* a : m->actions())
      if (a->text() == path[i]) found = a;
    if (!found) return nullptr;
    if (i == path.size() - 1) return found;
    m = found->menu();
  }
  return nullptr;
}

}  // namespace NS_MenuPaths
