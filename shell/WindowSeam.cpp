/*
 * Carries out the window commands that need no window factory, and fits sub-windows to the editors
 * they hold. Each command first asks windowCommandAllowed(), then calls
 * CAppServer::PrepareForBusyAction(), and only then changes the document area. The two free
 * functions go from an editor widget up to its QMdiSubWindow parent and report false when there is
 * none.
 */
#include "shell/WindowSeam.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "binding/WidgetUtilities.h"
#include "server/Marshall.h"
#include "shell/EditorMdiArea.h"
#include "shell/WindowRoles.h"
#include "shell/dialogs/SelectedEffectUnit.h"

IEditorWindows::~IEditorWindows() = default;

// The leading :: picks the free function, which the member of the same name would otherwise hide.
void IEditorWindows::doPairingDialog(int channel, QWidget* parent) {
  if (m_server) ::doPairingDialog(*m_server, channel, parent);
}

// The area is tested first, so without one no pop-up is closed.
bool IEditorWindows::windowCommandAllowed() const {
  return documentArea() && NS_Utilities::cancelPopupWidgets();
}

void IEditorWindows::window_close() {
  if (!windowCommandAllowed()) return;
  QMdiArea* area = documentArea();
  CAppServer::PrepareForBusyAction(nullptr);
  area->closeActiveSubWindow();
  area->setFocus(Qt::OtherFocusReason);
}

void IEditorWindows::window_closeAllAlsoDelete(bool keepLibrary, bool) {
  if (!windowCommandAllowed()) return;
  QMdiArea* area = documentArea();
  CAppServer::PrepareForBusyAction(nullptr);
  if (!keepLibrary) {
    area->closeAllSubWindows();
    return;
  }
  // subWindowList() returns its own list, so closing windows cannot disturb the loop. A sub-window
  // without a widget casts to null and is closed too.
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
    if (!dynamic_cast<ILibraryWindow*>(sub->widget())) sub->close();
}

void IEditorWindows::doTile() {
  if (!windowCommandAllowed()) return;
  auto* area = qobject_cast<EditorMdiArea*>(documentArea());
  if (!area) return;
  CAppServer::PrepareForBusyAction(nullptr);
  area->specificTileSubWindows();
}

void IEditorWindows::doCascade() {
  if (!windowCommandAllowed()) return;
  CAppServer::PrepareForBusyAction(nullptr);
  documentArea()->cascadeSubWindows();
}

bool resizeSubWindow(QWidget* editor) {
  auto* sub = editor ? qobject_cast<QMdiSubWindow*>(editor->parentWidget()) : nullptr;
  if (!sub) return false;
  const QMargins m = sub->contentsMargins();
  const QSize extra(m.left() + m.right(), m.top() + m.bottom());
  const QSize wanted = editor->size() + extra;
  if (editor->minimumSize() == editor->maximumSize()) {
    sub->setFixedSize(wanted);
    return true;
  }
  // The editor's maximum may be QWIDGETSIZE_MAX: adding the frame must not
  // overflow it.
  auto capped = [](int a, int b) { return qMin(a + b, QWIDGETSIZE_MAX); };
  // resize() is bounded by the current limits, so the new ones must be in place first.
  sub->setMinimumSize(editor->minimumSize() + extra);
  sub->setMaximumSize(capped(editor->maximumWidth(), extra.width()),
                      capped(editor->maximumHeight(), extra.height()));
  sub->resize(wanted);
  editor->setEnabled(false);
  editor->setEnabled(true);
  return true;
}

bool keepSubWindowInsideArea(QWidget* editor) {
  auto* sub = editor ? qobject_cast<QMdiSubWindow*>(editor->parentWidget()) : nullptr;
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!area) return false;
  const QRect room = area->viewport()->rect();
  const QRect frame = sub->geometry();
  // In a room 800 wide starting at 0, a frame 300 wide at 600 moves to 500, one at -20 moves to 0,
  // and one 900 wide starts at 0.
  auto inside = [](int at, int length, int first, int span) {
    return length > span ? first : qBound(first, at, first + span - length);
  };
  const QPoint to(inside(frame.x(), frame.width(), room.x(), room.width()),
                  inside(frame.y(), frame.height(), room.y(), room.height()));
  if (to != frame.topLeft()) sub->move(to);
  return true;
}
