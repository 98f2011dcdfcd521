/*
 * Puts questions, messages, file choosers and progress dialogs on screen and hands plain results
 * back to the caller. Questions and messages go through NS_Shell::messageBox, and file names
 * through a replaceable function of the same kind, so both can be answered without a dialog. The
 * button pressed is translated into the kAnswer codes here, so callers need not know Qt's buttons.
 * The document area is kept only to find a parent for dialogs.
 */
#include "shell/ShellDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>

#include "shell/MessageBox.h"
#include "shell/ProgressDialog.h"
#include "shell/dialogs/synchronization.h"

namespace {

// Holds the one replacement for both file choosers; while it is empty, Qt's dialogs are used.
NS_Shell::FileNameFunction& fileNameFunction() {
  static NS_Shell::FileNameFunction function;
  return function;
}

}  // namespace

NS_Shell::FileNameFunction NS_Shell::setFileNameFunction(FileNameFunction function) {
  FileNameFunction previous = std::move(fileNameFunction());
  fileNameFunction() = std::move(function);
  return previous;
}

TShellDialogs::TShellDialogs(QMdiArea* area) : m_area(area) {}

TShellDialogs::~TShellDialogs() = default;

void TShellDialogs::setDocumentArea(QMdiArea* area) { m_area = area; }

// Prefers the active document window, then the area itself. Null, when no area is set, gives a
// dialog without a parent.
QWidget* TShellDialogs::dialogParent() const {
  if (!m_area) return nullptr;
  if (QMdiSubWindow* active = m_area->activeSubWindow()) return active;
  return m_area.data();
}

// Reads the title of the top-level window that holds the widget, not a title set on the widget
// itself.
QString TShellDialogs::windowTitleOf(QWidget* widget) const {
  return widget ? widget->window()->windowTitle() : QString();
}

void TShellDialogs::activateWindow(QWidget* widget) {
  if (widget) widget->activateWindow();
}

// Closes at most one popup per call and returns true once none is left. If closing one popup
// leaves another active, the result is false and the caller has to call again.
bool TShellDialogs::cancelPopupWidgets() {
  // Without a QApplication there can be no widgets, and so no popup to close.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    if (QApplication::activePopupWidget()) return false;
  }
  return true;
}

QString TShellDialogs::getSaveFileName(const QString& caption, const QString& proposal,
                                       const QString& filter, QString* selectedFilter) {
  if (const NS_Shell::FileNameFunction& f = fileNameFunction())
    return f(NS_Shell::FileQuestion::Save, caption, proposal, filter, selectedFilter);
  // The document base asks about an existing file itself: the file it writes
  // carries its type's extension, which the name typed here may lack.
  return QFileDialog::getSaveFileName(nullptr, caption, proposal, filter, selectedFilter,
                                      QFileDialog::DontConfirmOverwrite);
}

QString TShellDialogs::getOpenFileName(const QString& caption, const QString& directory,
                                       const QString& filter, QString* selectedFilter) {
  if (const NS_Shell::FileNameFunction& f = fileNameFunction())
    return f(NS_Shell::FileQuestion::Open, caption, directory, filter, selectedFilter);
  // Qt returns a null string when the user cancels, so an empty result means no file was chosen.
  return QFileDialog::getOpenFileName(nullptr, caption, directory, filter, selectedFilter);
}

int TShellDialogs::question(QWidget* parent, const QString& caption, const QString& text,
                            bool withCancel) {
  QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
  if (withCancel) buttons |= QMessageBox::Cancel;
  // Dismissing the box counts as the mildest button offered: with withCancel false, Esc gives No
  // and so kAnswerNo; with it true, Esc gives kAnswerCancel.
  const QMessageBox::StandardButton escape = withCancel ? QMessageBox::Cancel : QMessageBox::No;
  switch (NS_Shell::messageBox(QMessageBox::Question, parent, caption, text, buttons,
                               QMessageBox::Yes, escape)) {
    case QMessageBox::Yes:
      return kAnswerYes;
    case QMessageBox::No:
      return kAnswerNo;
    case QMessageBox::Cancel:
      // Without withCancel the box has no Cancel button, so this answer can come only from a
      // replacement function.
      return withCancel ? kAnswerCancel : kAnswerOther;
    default:
      return kAnswerOther;
  }
}

// No is both the default and the escape button, so Enter pressed at once and Esc both give
// kAnswerNo; Yes has to be chosen on purpose.
int TShellDialogs::questionDefaultNo(QWidget* parent, const QString& caption, const QString& text) {
  switch (NS_Shell::messageBox(QMessageBox::Question, parent, caption, text,
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                               QMessageBox::No)) {
    case QMessageBox::Yes:
      return kAnswerYes;
    case QMessageBox::No:
      return kAnswerNo;
    default:
      return kAnswerOther;
  }
}

void TShellDialogs::message(QWidget* parent, int box, const QString& caption, const QString& text) {
  // A box value other than the two tested here is shown as information.
  const QMessageBox::Icon icon = box == kBoxCritical  ? QMessageBox::Critical
                                 : box == kBoxWarning ? QMessageBox::Warning
                                                      : QMessageBox::Information;
  NS_Shell::messageBox(icon, parent, caption, text, QMessageBox::Ok);
}

// The dialog is only prepared here; the caller runs it through exec() and gives it up through
// release(), which deletes it later.
IShellProgress* TShellDialogs::createSyncProgress(QWidget* parent, const QString& title,
                                                  AbortProc abort) {
  auto* dialog = new PrivateIMPClientProgressHandler(parent, title, std::move(abort));
  // Reaching the maximum resets the dialog, and the reset hides it; closing by itself at the end
  // needs both settings.
  dialog->setAutoClose(true);
  dialog->setAutoReset(true);
  // The duration, in milliseconds, is set before setValue(0), which starts the wait, so a job that
  // ends sooner need not flash a dialog unless exec() shows it.
  dialog->setMinimumDuration(666);
  dialog->setValue(0);
  return dialog;
}

bool TShellDialogs::synchronizationDialog(QWidget* parent, const QString& title, bool* toConsole,
                                          bool* allLibs) {
  return runSynchronizationDialog(parent, title, toConsole, allLibs);
}
