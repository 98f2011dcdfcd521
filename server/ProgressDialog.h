#pragma once
// The progress handler of a synchronisation and its modal dialog.
#include <QProgressDialog>
#include <QString>
#include <mutex>

class TConsoleProtocol;

class IMPClientProgressHandler {
 public:
  virtual ~IMPClientProgressHandler() = default;
  // text may be null (no change of the label).
  virtual void MPProgress(void* caller, int done, int total, const QString* text) = 0;
  virtual void MPAbort(void* caller, int code) = 0;
};

class PrivateIMPClientProgressHandler : public QProgressDialog, public IMPClientProgressHandler {
  Q_OBJECT
 public:
  PrivateIMPClientProgressHandler(TConsoleProtocol* protocol, QWidget* parent);
  ~PrivateIMPClientProgressHandler() override;
  void MPProgress(void* caller, int done, int total, const QString* text) override;
  void MPAbort(void* caller, int code) override;
  // Shows the latest pending report (GUI thread).
  void doMPProgress();
  void stillProcessing() {}
  // Number of reports shown on the GUI thread (for tests).
  int shownReports() const { return m_shown; }
  QString labelShown() const { return m_label; }

 private:
  void showProgress(int done, int total, const QString* text);

  TConsoleProtocol* m_protocol;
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
};
