/*
 * A document area that tiles its sub-windows, keeps Ctrl+W off their system menus and limits wheel
 * scrolling to its background. The key is released from two triggers, the viewport's event filter
 * and sub-window activation, both ending in releaseCloseKey. Tiling counts its targets first,
 * sizes the grid from that count, then places them in creation order.
 */
#include "shell/EditorMdiArea.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QWheelEvent>

EditorMdiArea::EditorMdiArea(QWidget* parent) : QMdiArea(parent) {
  // Every sub-window is polished before it shows; activation covers a
  // system menu set later.
  viewport()->installEventFilter(this);
  connect(this, &QMdiArea::subWindowActivated, this, &EditorMdiArea::releaseCloseKey);
  // The document area shows the palette's dark shade around the windows.
  setBackground(palette().brush(QPalette::Dark));
}

EditorMdiArea::~EditorMdiArea() = default;

void EditorMdiArea::releaseCloseKey(QMdiSubWindow* window) {
  QMenu* menu = window ? window->systemMenu() : nullptr;
  if (!menu) return;
  const QKeySequence closeKey(Qt::CTRL | Qt::Key_W);
  for (QAction* a : menu->actions()) {
    QList<QKeySequence> keys = a->shortcuts();
    // Other shortcuts of the action survive, and an action without the key is left untouched.
    if (keys.removeAll(closeKey) > 0) a->setShortcuts(keys);
  }
}

bool EditorMdiArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched == viewport() && event->type() == QEvent::ChildPolished)
    releaseCloseKey(qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()));
  return QMdiArea::eventFilter(watched, event);
}

bool EditorMdiArea::isTileTarget(const QMdiSubWindow& w) const {
  return !w.isMinimized() && w.isVisible();
}

QSize EditorMdiArea::tileGrid(int n) {
  int columns = 1, rows = 1;
  // For n = 5 the grid grows 1x1, 2x1, 2x2, 3x2. For n = 0 it stays 1x1, so the tiling never
  // divides by zero.
  while (columns * rows < n) {
    if (columns <= rows)
      ++columns;
    else
      ++rows;
  }
  return QSize(columns, rows);
}

void EditorMdiArea::specificTileSubWindows() {
  const QList<QMdiSubWindow*> windows = subWindowList(QMdiArea::CreationOrder);
  int n = 0;
  for (QMdiSubWindow* w : windows)
    if (isTileTarget(*w)) ++n;
  const QSize grid = tileGrid(n);
  const int columnStep = width() / grid.width();
  const int rowStep = height() / grid.height();
  const int cellWidth = qMax(columnStep, 100);
  const int cellHeight = qMax(rowStep, 100);
  int column = 0, row = 0;
  for (QMdiSubWindow* w : windows) {
    if (!isTileTarget(*w)) continue;
    // Positions use the step but sizes the larger cell, so windows overlap in a small area: 250
    // wide with three columns steps by 83 while each window is at least 100 wide.
    const int wd = qMax(cellWidth, w->minimumWidth());
    const int ht = qMax(cellHeight, w->minimumHeight());
    w->setGeometry(column * columnStep, row * rowStep, wd, ht);
    setActiveSubWindow(w);
    if (++column == grid.width()) {
      column = 0;
      ++row;
    }
  }
}

void EditorMdiArea::wheelEvent(QWheelEvent* event) {
  const QPoint local = mapFromGlobal(event->globalPosition().toPoint());
  // childAt gives the deepest child, so a pointer over a sub-window does not match the viewport.
  if (childAt(local) == viewport()) QAbstractScrollArea::wheelEvent(event);
}
