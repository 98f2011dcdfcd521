/*
 * Plays the shell's part in tests: opening an editor is logged and puts a plain widget into a real
 * QMdiArea, while dialogs that need an answer take it from the front of a queue. A test fills the
 * queues, runs the code under test, then reads the logs and counters. The window manager owns the
 * document area, and the dialogs are given the same one.
 */
#include "tests/support/RecordingShell.h"

#include <QMdiSubWindow>

RecordingWindowManager::RecordingWindowManager() : m_area(new QMdiArea) {
  m_area->resize(1200, 800);
  m_area->show();
  setDocumentArea(m_area.get());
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
  // Closing the sub-window deletes it together with its editor, so the pointer returned below
  // dangles from then on.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->show();
  if (geometry.isValid()) sub->setGeometry(geometry);
  return editor;
}

QWidget* RecordingWindowManager::open_any_editor(int id, const QRect& geometry, int argument) {
  opened << OpenCall{id, geometry, argument};
  // A negative argument means none: -1 leaves "effectUnitId" unset, whereas 0 is stored as unit 0.
  return addEditor(id, geometry, argument >= 0 ? QVariant(argument) : QVariant());
}

void RecordingWindowManager::window_closeAllAlsoDelete(bool keepLibrary, bool) {
  ++closeAllCalls;
  if (!keepLibrary) {
    // subWindowList() returns a separate list, so deleting its entries does not disturb the loop.
    // With keepLibrary set, the call is only counted.
    for (QMdiSubWindow* sub : m_area->subWindowList()) delete sub;
  }
}

int RecordingWindowManager::openEditorCount() const { return m_area->subWindowList().size(); }

QString RecordingDialogs::getSaveFileName(const QString&, const QString& proposal, const QString&,
                                          QString* selectedFilter) {
  proposals << proposal;
  // An empty queue acts as a cancelled dialog, for which Qt also returns a null string.
  if (saveAnswers.isEmpty()) return QString();
  const auto a = saveAnswers.takeFirst();
  if (selectedFilter && !a.second.isEmpty()) *selectedFilter = a.second;
  return a.first;
}

QString RecordingDialogs::getOpenFileName(const QString&, const QString&, const QString&,
                                          QString* selectedFilter) {
  if (openAnswers.isEmpty()) return QString();
  const auto a = openAnswers.takeFirst();
  if (selectedFilter && !a.second.isEmpty()) *selectedFilter = a.second;
  return a.first;
}

int RecordingDialogs::question(QWidget*, const QString&, const QString& text, bool) {
  questions << text;
  return questionAnswers.isEmpty() ? kAnswerCancel : questionAnswers.takeFirst();
}

void RecordingDialogs::message(QWidget*, int box, const QString& caption, const QString& text) {
  messages << Message{box, caption, text};
}

bool RecordingDialogs::synchronizationDialog(QWidget*, const QString& title, bool* toConsole,
                                             bool* allLibs) {
  syncTitles << title;
  // Both output flags stay untouched here, so the caller's initial values remain.
  if (syncAnswers.isEmpty()) return false;
  const SyncAnswer a = syncAnswers.takeFirst();
  *toConsole = a.toConsole;
  *allLibs = a.allLibs;
  return a.accepted;
}

RecordingShell::RecordingShell() : windows(new RecordingWindowManager) {
  // windows is declared before dialogs, so the area exists here and outlives the dialogs on
  // destruction.
  dialogs.setDocumentArea(windows->documentArea());
}

RecordingShell::~RecordingShell() = default;

CoreServices RecordingShell::services() {
  CoreServices s;
  // The record holds bare pointers into this object, which must outlive their use.
  s.windows = windows.get();
  s.state = &state;
  s.dialogs = &dialogs;
  return s;
}
