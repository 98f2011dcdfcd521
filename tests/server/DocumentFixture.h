#pragma once
// Shared fixture of the document tests: a server with a capturing transport,
// the session document, a recording window manager, answering dialogs and a
// temporary folder.
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "server/DocuSaveLoad.h"
#include "server/MemAPI.h"
#include "server/MemoryImage.h"
#include "server/SessionDocument.h"
#include "tests/support/CapturingAdapter.h"
#include "tests/support/RecordingWindowManager.h"

// Answers the document dialogs from queues and records what was shown.
class RecordingDialogs : public NS_Utilities::IDocumentDialogs {
 public:
  struct Message {
    int box;
    QString caption;
    QString text;
  };
  QString getSaveFileName(const QString& caption, const QString& proposal, const QString& filter,
                          QString* selectedFilter) override;
  QString getOpenFileName(const QString& caption, const QString& directory, const QString& filter,
                          QString* selectedFilter) override;
  int question(QWidget* parent, const QString& caption, const QString& text,
               bool withCancel) override;
  void message(QWidget* parent, int box, const QString& caption, const QString& text) override;

  // File answers: name and filter (empty filter: keep the one offered).
  QList<QPair<QString, QString>> saveAnswers, openAnswers;
  QList<int> questionAnswers;
  QStringList proposals, questions;
  QList<Message> messages;
};

struct DocumentFixture {
  DocumentFixture();
  ~DocumentFixture();
  QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
  // The whole memory as the image writes it.
  QByteArray fingerprint() const { return TMemoryImage(*server).assemble(); }
  // Lets posted events and zero-delay timers run.
  static void settle();
  // Element number and parameter of a name pair.
  int element(const char* name, const char* param, int* paramIndex) const;
  void setValue(const char* name, const char* param, int channel, int value);
  int value(const char* name, const char* param, int channel) const;

  static const QString kSessionFilter;
  static const QString kConsoleFilter;

  QTemporaryDir dir;
  RecordingDialogs dialogs;
  std::unique_ptr<TMemAPI> server;
  CapturingAdapter* midi = nullptr;
  std::unique_ptr<RecordingWindowManager> windows;
  std::unique_ptr<TSessionDocument> session;
};

QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);
