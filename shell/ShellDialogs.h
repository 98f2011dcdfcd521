#pragma once
// The shell's dialogs role (IShellDialogs) on Qt's own dialogs and message
// boxes: file dialogs, questions, messages, the pop-up check before a
// document dialog and the progress dialog of a synchronisation job.
#include <QPointer>
#include <functional>

#include "server/ShellSeam.h"

class QMdiArea;

namespace NS_Shell {

// The two file-name questions of the dialogs role.
enum class FileQuestion { Open, Save };

// Answers a file-name question: the chosen path, empty for Cancel;
// selectedFilter (may be null) holds the proposed filter and receives the
// chosen one. start is the proposed name (Save) or directory (Open).
using FileNameFunction =
    std::function<QString(FileQuestion question, const QString& caption, const QString& start,
                          const QString& filter, QString* selectedFilter)>;

// Replaces the function every file dialog of TShellDialogs goes through, so
// that tests and benchmarks answer without a modal loop; an empty one
// restores Qt's own dialogs. Returns the function installed before.
FileNameFunction setFileNameFunction(FileNameFunction function);

}  // namespace NS_Shell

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
