/*
 * Turns open editor windows into layout records and reopens one from its record.
 * editorWindowRecords walks the area's sub-windows, then the docked tools, passing each to
 * saveEditorWindowInfo, which refuses hidden ones. Reopening goes through the derived class's
 * three-argument open_any_editor, and the saved private value is loaded afterwards.
 */
#include "shell/DocumentAreaWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

QVariant TDocumentAreaWindows::saveEditorWindowInfoProperty(QWidget* window) {
  if (!window) return QVariant();
  if (window->inherits("MainMixerLayerWindow")) return window->property("layerId");
  if (window->inherits("SelectedChannel")) return window->property("channelId");
  return window->property("effectUnitId");
}

bool TDocumentAreaWindows::saveEditorWindowInfo(QWidget* window, TEditorWindowRecord& out) {
  if (!window || window->isHidden()) return false;
  QWidget* frame = window->parentWidget();
  if (qobject_cast<QMdiSubWindow*>(frame) && frame->isHidden()) return false;
  const QString name = window->objectName();
  if (name.isEmpty()) {
    out.id = QStringLiteral("0");
  } else {
    // The id is what follows the first semicolon: "Editor;12" gives "12", while "12" without one
    // is kept whole.
    const int semi = name.indexOf(QLatin1Char(';'));
    out.id = semi < 0 ? name : name.mid(semi + 1);
  }
  out.geometry = frame ? frame->geometry() : window->geometry();
  // Callers reuse one record for several windows, so the previous window's private value must be
  // cleared here.
  out.privateValue = QVariant();
  if (auto* persist = dynamic_cast<IPersistPrivateData*>(window))
    persist->ppd_save(out.privateValue);
  out.argument = saveEditorWindowInfoProperty(window);
  return true;
}

QRect TDocumentAreaWindows::documentAreaBounds() const {
  if (!m_area) return QRect();
  return m_area->viewport() ? m_area->viewport()->rect() : m_area->rect();
}

QList<TEditorWindowRecord> TDocumentAreaWindows::editorWindowRecords() const {
  QList<TEditorWindowRecord> out;
  if (!m_area) return out;
  TEditorWindowRecord r;
  // Stacking order runs from the bottom window up, so the topmost sub-window is recorded last
  // among them.
  for (QMdiSubWindow* sub : m_area->subWindowList(QMdiArea::StackingOrder))
    if (saveEditorWindowInfo(sub->widget(), r)) out << r;
  for (QWidget* w : editorWindows()) {
    if (w && w->inherits("StereoTool")) {
      if (saveEditorWindowInfo(w, r)) out << r;
      // Ends at the first match even when it was hidden and gave no record.
      break;
    }
  }
  return out;
}

bool TDocumentAreaWindows::open_any_editor(int id, const QRect& geometry, int argument,
                                           const QVariant& privateValue) {
  QWidget* window = open_any_editor(id, geometry, argument);
  if (auto* persist = window ? dynamic_cast<IPersistPrivateData*>(window) : nullptr)
    persist->ppd_load(privateValue);
  return window != nullptr;
}
