#pragma once
// Shared fixture of the document tests: a server with a capturing transport,
// its session document, the recording shell (window manager, answering
// dialogs) and a temporary folder.
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "server/DocuSaveLoad.h"
#include "server/MemAPI.h"
#include "documents/MemoryImage.h"
#include "documents/SessionDocument.h"
#include "tests/support/CapturingAdapter.h"
#include "tests/support/RecordingShell.h"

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
  RecordingShell shell;
  RecordingDialogs& dialogs;
  RecordingWindowManager* windows;
  std::unique_ptr<TMemAPI> server;
  CapturingAdapter* midi = nullptr;
  TSessionDocument* session = nullptr;  // the server's document part
};

QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);
