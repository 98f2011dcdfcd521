#include "shell/EditorMdiSubWindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QWindowStateChangeEvent>

EditorMdiSubWindow::EditorMdiSubWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMdiSubWindow(parent, flags) {}

EditorMdiSubWindow::~EditorMdiSubWindow() = default;

void EditorMdiSubWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && mdiArea()) {
    auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if (change->isOverride()) {
      event->ignore();
      return;
    }
    if (!(change->oldState() & Qt::WindowMaximized) && (windowState() & Qt::WindowMaximized)) {
      event->ignore();
      specificMaximize();
      return;
    }
  }
  QMdiSubWindow::changeEvent(event);
}

void EditorMdiSubWindow::specificMaximize() {
  QMdiArea* area = mdiArea();
  if (!area) return;
  QWidget* focus = QApplication::focusWidget();
  showNormal();
  if (focus) focus->setFocus(Qt::TabFocusReason);
  const QSize max = maximumSize();
  QPoint pos = this->pos();
  const QSize room = area->size();
  bool move = false;
  int h = max.height();
  if (room.height() < max.height()) {
    h = qMax(room.height(), minimumHeight());
    pos.setY(0);
    move = true;
  }
  int w = max.width();
  if (room.width() < max.width()) {
    w = qMax(room.width(), minimumWidth());
    pos.setX(0);
    move = true;
  }
  if (move) this->move(pos);
  resize(w, h);
}
