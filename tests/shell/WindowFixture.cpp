/*
 * Builds what the window manager tests run on: one process-wide application object with the scene
 * stores, then for each fixture a shown main window, a server that gets the fixture's manager and
 * state as core parts, a capturing MIDI adapter and, on request, the test editors. Tests reach
 * parameters by name; a name pair is resolved to a kind and index, then to the server's element
 * number. The captured MIDI is cleared last, so a test starts without the traffic of the setup.
 */
#include "tests/shell/WindowFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QTimer>

#include "model/NameTable.h"
#include "server/Marshall.h"
#include "server/MemAPIInstance.h"
#include "server/MemProxy.h"
#include "stores/SceneStores.h"
#include "tests/shell/TestEditors.h"
#include "tests/support/CoreComposition.h"
#include "tests/support/EventLoopWait.h"

namespace {
class ShellEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // QApplication keeps referring to argc and argv for its whole life, so they have to outlast
    // this call.
    static int argc = 1;
    static char name[] = "test_shell_windows";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    CAppServer::Instance();
    mem_InstallSceneStores();
  }
};
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new ShellEnvironment);
}  // namespace

WindowFixture::WindowFixture(bool registerEditors) : mainWindow(new QMainWindow) {
  area = new EditorMdiArea(mainWindow.get());
  area->setObjectName(QStringLiteral("Tamarin"));
  mainWindow->setCentralWidget(area);
  mainWindow->setWindowTitle(QStringLiteral("Tamarin"));
  mainWindow->setGeometry(20, 20, 1000, 700);
  mainWindow->show();
  CoreServices services;
  services.windows = &manager;
  services.state = &state;
  server.reset(MemAPIBasicInstance(nullptr, withCoreParts(services)));
  midi = CapturingAdapter::make();
  server->assignTransport(midi);
  manager.setServer(server.get());
  manager.assignContext(area);
  if (registerEditors) registerTestEditors(manager);
  settle();
  midi->clear();
}

WindowFixture::~WindowFixture() {
  // Ending the server here rather than with the members lets settle() run what it leaves behind
  // while the manager and the main window still exist.
  server.reset();
  settle();
}

void WindowFixture::settle() {
  for (int i = 0; i < 3; ++i) {
    // processEvents() does not run deferred deletions posted at its own loop level, so they are
    // sent explicitly. The repeated rounds pick up events posted by the round before.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

int WindowFixture::element(const char* name, const char* param, int* paramIndex) const {
  int kind = 0, index = 0, p = 0;
  if (!vireo_lookupName(QString::fromLatin1(name), QString::fromLatin1(param), kind, index, p))
    return -1;
  if (paramIndex) *paramIndex = p;
  return server->translateElementIndex(kind, index);
}

int WindowFixture::value(const char* name, const char* param, int channel) const {
  int p = 0;
  const int e = element(name, param, &p);
  return server->getIndParam(unsigned(e), unsigned(p), channel);
}

void WindowFixture::setValue(const char* name, const char* param, int channel, int v) {
  int p = 0;
  const int e = element(name, param, &p);
  server->setIndParam(e, p, channel, v, server->dirtyAllFlags(), ePostSend);
}

void WindowFixture::consoleWrite(const char* name, const char* param, int channel, int v) {
  int p = 0;
  const int e = element(name, param, &p);
  // Unlike setValue(), the mask leaves out the smFlags() bits, and the channel goes in
  // complemented (0 as -1).
  const unsigned mask = server->dirtyAllFlags() & ~server->smFlags();
  server->setIndParamAndDirty(unsigned(e), unsigned(p), ~channel, v, mask);
}

int WindowFixture::subWindowCount() const { return area->subWindowList().size(); }

QObject* onNextModal(std::function<void(QWidget*)> action) {
  auto* timer = new QTimer;
  timer->setInterval(1);
  QObject::connect(timer, &QTimer::timeout, [timer, action] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    // Stopped before the action, which may run an event loop of its own where the timer would fire
    // again.
    timer->stop();
    timer->deleteLater();
    action(modal);
  });
  timer->start();
  return timer;
}
