#pragma once
// The modal progress dialog of a synchronisation job: the shell's
// IShellProgress. Reports from the task's thread are coalesced into one
// update on the GUI thread.
#include <QProgressDialog>
#include <QString>
#include <mutex>

#include "server/ShellSeam.h"

class PrivateIMPClientProgressHandler : public QProgressDialog, public IShellProgress {
  Q_OBJECT
 public:
  // abort is told the code when the user cancels (1223) or the task aborts.
  PrivateIMPClientProgressHandler(QWidget* parent, const QString& title,
                                  IShellDialogs::AbortProc abort);
  ~PrivateIMPClientProgressHandler() override;
  void MPProgress(void* caller, int done, int total, const QString* text) override;
  void MPAbort(void* caller, int code) override;
  // IShellProgress
  int exec() override;
  bool wasCanceled() const override { return QProgressDialog::wasCanceled(); }
  void finish() override;
  void release() override { deleteLater(); }
  // Shows the latest pending report (GUI thread).
  void doMPProgress();
  void stillProcessing() {}
  // Number of reports shown on the GUI thread (for tests).
  int shownReports() const { return m_shown; }
  QString labelShown() const { return m_label; }

  bool event(QEvent* e) override;

 private:
  void showProgress(int done, int total, const QString* text);

  IShellDialogs::AbortProc m_abort;
  std::recursive_mutex m_mutex;
  QString m_label;
  struct Pending {
    int done = 0;
    int total = 0;
    QString text;
    bool hasText = false;
  } m_pending;
  bool m_posted = false;
  int m_lastDone = int(0xDEADBEEF);
  int m_lastTotal = 0;
  int m_shown = 0;
  // Cancelled, finished or no longer executed: a late report is not shown,
  // since showing it would bring the hidden dialog back.
  bool m_ended = false;
};
