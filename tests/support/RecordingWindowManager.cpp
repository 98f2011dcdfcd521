/*
 * Keeps a real QMdiArea filled with plain editor widgets, so code that walks or closes sub-windows
 * has real ones to work on. Requests to open go through the log and then addEditor(), which a test
 * may also call directly to set up windows without logging them.
 */
#include "tests/support/RecordingWindowManager.h"

#include <QMdiSubWindow>

RecordingWindowManager::RecordingWindowManager() : m_area(new QMdiArea) {
  m_area->resize(1200, 800);
  m_area->show();
}

RecordingWindowManager::~RecordingWindowManager() = default;

RecordingEditor* RecordingWindowManager::addEditor(int id, const QRect& geometry,
                                                   const QVariant& argument,
                                                   const QVariant& privateValue) {
  auto* editor = new RecordingEditor;
  editor->setObjectName(QStringLiteral("Tamarin;%1").arg(id));
  editor->privateValue = privateValue;
  if (argument.isValid()) editor->setProperty("effectUnitId", argument);
  QMdiSubWindow* sub = m_area->addSubWindow(editor);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->show();
  // A default QRect() is invalid and leaves size and place to the area.
  if (geometry.isValid()) sub->setGeometry(geometry);
  return editor;
}

QWidget* RecordingWindowManager::open_any_editor(int id, const QRect& geometry, int argument) {
  opened << OpenCall{id, geometry, argument};
  return addEditor(id, geometry, argument >= 0 ? QVariant(argument) : QVariant());
}

void RecordingWindowManager::window_closeAllAlsoDelete(bool keepLibrary, bool) {
  ++closeAllCalls;
  if (!keepLibrary) {
    // Direct deletion sends no close event that an editor could refuse, so openEditorCount() is 0
    // afterwards.
    for (QMdiSubWindow* sub : m_area->subWindowList()) delete sub;
  }
}

int RecordingWindowManager::openEditorCount() const { return m_area->subWindowList().size(); }
