#include "shell/ShellDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>

#include "shell/ProgressDialog.h"
#include "shell/dialogs/synchronization.h"

TShellDialogs::TShellDialogs(QMdiArea* area) : m_area(area) {}

TShellDialogs::~TShellDialogs() = default;

void TShellDialogs::setDocumentArea(QMdiArea* area) { m_area = area; }

QWidget* TShellDialogs::dialogParent() const {
  if (!m_area) return nullptr;
  if (QMdiSubWindow* active = m_area->activeSubWindow()) return active;
  return m_area.data();
}

QString TShellDialogs::windowTitleOf(QWidget* widget) const {
  return widget ? widget->window()->windowTitle() : QString();
}

void TShellDialogs::activateWindow(QWidget* widget) {
  if (widget) widget->activateWindow();
}

bool TShellDialogs::cancelPopupWidgets() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    if (QApplication::activePopupWidget()) return false;
  }
  return true;
}

QString TShellDialogs::getSaveFileName(const QString& caption, const QString& proposal,
                                       const QString& filter, QString* selectedFilter) {
  return QFileDialog::getSaveFileName(nullptr, caption, proposal, filter, selectedFilter);
}

QString TShellDialogs::getOpenFileName(const QString& caption, const QString& directory,
                                       const QString& filter, QString* selectedFilter) {
  return QFileDialog::getOpenFileName(nullptr, caption, directory, filter, selectedFilter);
}

int TShellDialogs::question(QWidget* parent, const QString& caption, const QString& text,
                            bool withCancel) {
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
  QAbstractButton* yes = box.addButton(QMessageBox::Yes);
  QAbstractButton* no = box.addButton(QMessageBox::No);
  QAbstractButton* cancel = withCancel ? box.addButton(QMessageBox::Cancel) : nullptr;
  box.setDefaultButton(static_cast<QPushButton*>(yes));
  box.setEscapeButton(withCancel ? cancel : no);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (clicked == yes) return kAnswerYes;
  if (clicked == no) return kAnswerNo;
  if (clicked && clicked == cancel) return kAnswerCancel;
  return kAnswerOther;
}

void TShellDialogs::message(QWidget* parent, int box, const QString& caption, const QString& text) {
  if (box == kBoxCritical)
    QMessageBox::critical(parent, caption, text, QMessageBox::Ok);
  else if (box == kBoxWarning)
    QMessageBox::warning(parent, caption, text, QMessageBox::Ok);
  else
    QMessageBox::information(parent, caption, text, QMessageBox::Ok);
}

IShellProgress* TShellDialogs::createSyncProgress(QWidget* parent, const QString& title,
                                                  AbortProc abort) {
  auto* dialog = new PrivateIMPClientProgressHandler(parent, title, std::move(abort));
  dialog->setAutoClose(true);
  dialog->setAutoReset(true);
  dialog->setMinimumDuration(666);
  dialog->setValue(0);
  return dialog;
}

bool TShellDialogs::synchronizationDialog(QWidget* parent, const QString& title, bool* toConsole,
                                          bool* allLibs) {
  return runSynchronizationDialog(parent, title, toConsole, allLibs);
}
