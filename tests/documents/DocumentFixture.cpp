/*
 * Sets up the server that the document tests drive, plus helpers to set values, read them back and
 * handle files. A global test environment first creates the application object and the scene
 * stores. A fixture then builds its own server over the recording shell, attaches the capturing
 * transport, runs the pending events and clears the capture. Values are addressed by a name pair,
 * which element() turns into the numbers that setValue() and value() pass on.
 */
#include "tests/documents/DocumentFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>

#include "server/Marshall.h"
#include "server/MemAPIInstance.h"
#include "server/MemProxy.h"
#include "tests/support/CoreComposition.h"
#include "stores/SceneStores.h"

namespace {
class DocumentEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Static because QApplication keeps a reference to argc and the argv pointers for as long as
    // it lives.
    static int argc = 1;
    static char name[] = "test_server_documents";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    CAppServer::Instance();
    mem_InstallSceneStores();
  }
};
// GoogleTest owns and deletes the environment; the variable exists so that registration runs
// during static initialization.
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new DocumentEnvironment);
}  // namespace

const QString DocumentFixture::kSessionFilter = QStringLiteral("Editor File( *.VRX)");
const QString DocumentFixture::kConsoleFilter = QStringLiteral("Console File( *.TMF)");

DocumentFixture::DocumentFixture() : dialogs(shell.dialogs), windows(shell.windows.get()) {
  server.reset(MemAPIBasicInstance(nullptr, withCoreParts(shell.services())));
  midi = CapturingAdapter::make();
  server->assignTransport(midi);
  session = TSessionDocument::of(server.get());
  session->timing() = TSessionTiming{0, 0, 0};
  settle();
  midi->clear();
}

DocumentFixture::~DocumentFixture() {
  // Destroyed here, not with the members, so that settle() runs events left by the shutdown while
  // the shell still exists.
  server.reset();
  settle();
}

void DocumentFixture::settle() {
  // Handling an event can post another one, hence several short passes.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

int DocumentFixture::element(const char* name, const char* param, int* paramIndex) const {
  int kind = 0, index = 0, p = 0;
  // An unknown name gives -1 and leaves *paramIndex untouched.
  if (!vireo_lookupName(QString::fromLatin1(name), QString::fromLatin1(param), kind, index, p))
    return -1;
  if (paramIndex) *paramIndex = p;
  return server->translateElementIndex(kind, index);
}

void DocumentFixture::setValue(const char* name, const char* param, int channel, int v) {
  int p = 0;
  const int e = element(name, param, &p);
  server->setIndParam(e, p, channel, v, server->dirtyAllFlags(), ePostSend);
}

int DocumentFixture::value(const char* name, const char* param, int channel) const {
  int p = 0;
  const int e = element(name, param, &p);
  return server->getIndParam(unsigned(e), unsigned(p), channel);
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  // A file that cannot be opened gives the same empty result as an empty file.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
