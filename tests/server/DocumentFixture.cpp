/*
 * Builds a working session document without a user: a server with a capturing transport, a
 * recording window manager and file dialogs answered from queues. A global test environment first
 * prepares the application, the application server and the scene stores. A test fills the answer
 * lists, drives the session and then reads what the dialogs, windows and transport recorded.
 * Values are reached by name, with element() turning names into the server's indexes for
 * setValue() and value().
 */
#include "tests/server/DocumentFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>

#include "server/Marshall.h"
#include "server/MemProxy.h"
#include "stores/SceneStores.h"

namespace {
class DocumentEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Static, because QApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "test_server_documents";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    CAppServer::Instance();
    mem_InstallSceneStores();
  }
};
// Registered during static initialization, so SetUp runs before the first test; gtest owns and
// deletes the object.
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new DocumentEnvironment);
}  // namespace

const QString DocumentFixture::kSessionFilter = QStringLiteral("Editor File( *.VRX)");
const QString DocumentFixture::kConsoleFilter = QStringLiteral("Console File( *.TMF)");

QString RecordingDialogs::getSaveFileName(const QString&, const QString& proposal, const QString&,
                                          QString* selectedFilter) {
  proposals << proposal;
  // An empty queue acts like a cancelled dialog.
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

DocumentFixture::DocumentFixture() {
  NS_Utilities::setDocumentDialogs(&dialogs);
  server = std::make_unique<TMemAPI>(nullptr);
  midi = CapturingAdapter::make();
  server->assignTransport(midi);
  windows = std::make_unique<RecordingWindowManager>();
  session = std::make_unique<TSessionDocument>(server.get(), windows.get());
  session->timing() = TSessionTiming{0, 0, 0};
  // Delivers what construction posted, then drops the resulting messages, so a test starts with an
  // empty transport.
  settle();
  midi->clear();
}

DocumentFixture::~DocumentFixture() {
  // The session was given plain pointers to the server and the windows, so it has to go first.
  session.reset();
  server.reset();
  windows.reset();
  settle();
  NS_Utilities::setDocumentDialogs(nullptr);
}

void DocumentFixture::settle() {
  // Handling one event can post another, hence several rounds, each limited to 5 ms.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

int DocumentFixture::element(const char* name, const char* param, int* paramIndex) const {
  int kind = 0, index = 0, p = 0;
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
  // A file that cannot be opened and an empty file both give an empty array.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
