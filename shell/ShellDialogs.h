#pragma once
// The shell's dialogs role (IShellDialogs) on Qt's own dialogs and message
// boxes: file dialogs, questions, messages, the pop-up check before a
// document dialog and the progress dialog of a synchronisation job.
#include <QPointer>

#include "server/ShellSeam.h"

class QMdiArea;

class TShellDialogs : public IShellDialogs {
 public:
  // area: the document area whose active sub-window (else itself) parents
  // the dialogs; may be null.
  explicit TShellDialogs(QMdiArea* area = nullptr);
  ~TShellDialogs() override;
  void setDocumentArea(QMdiArea* area);

  QWidget* dialogParent() const override;
  QString windowTitleOf(QWidget* widget) const override;
  void activateWindow(QWidget* widget) override;
  bool cancelPopupWidgets() override;
  QString getSaveFileName(const QString& caption, const QString& proposal, const QString& filter,
                          QString* selectedFilter) override;
  QString getOpenFileName(const QString& caption, const QString& directory, const QString& filter,
                          QString* selectedFilter) override;
  int questionDefaultNo(QWidget* parent, const QString& caption, const QString& text) override;
  int question(QWidget* parent, const QString& caption, const QString& text,
               bool withCancel) override;
  void message(QWidget* parent, int box, const QString& caption, const QString& text) override;
  IShellProgress* createSyncProgress(QWidget* parent, const QString& title,
                                     AbortProc abort) override;
  // The synchronisation question (shell/dialogs/synchronization.h).
  bool synchronizationDialog(QWidget* parent, const QString& title, bool* toConsole,
                             bool* allLibs) override;

 private:
  QPointer<QMdiArea> m_area;
};
