/*
 * Puts a real parameter server behind a shown main window and takes both down again. A derived
 * fixture starts the server on its manager or on its own shell, and ends with one of the two
 * shutdown calls, which delete the windows while the server still exists. Both then pass through
 * endServer, as does the base destructor.
 */
#include "tests/support/EditorWindowFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <utility>

#include "model/MemUtil.h"
#include "server/Marshall.h"
#include "shell/EditorServer.h"
#include "shell/EditorShell.h"
#include "shell/WindowSeam.h"
#include "stores/SceneStores.h"
#include "tests/support/CoreComposition.h"

namespace {
class EditorTestEnvironment : public ::testing::Environment {
 public:
  EditorTestEnvironment(const char* program, std::function<void()> prepare)
      : m_prepare(std::move(prepare)) {
    // Cuts the name to 63 characters and always terminates it. m_argv points into this buffer, so
    // the object must stay where it was made.
    qstrncpy(m_name, program, sizeof m_name);
  }
  void SetUp() override {
    if (!QCoreApplication::instance()) new QApplication(m_argc, m_argv);
    CAppServer::Instance();
    mem_InstallSceneStores();
    if (m_prepare) m_prepare();
  }

 private:
  // The application keeps the arguments for its whole life.
  int m_argc = 1;
  char m_name[64] = {};
  char* m_argv[2] = {m_name, nullptr};
  std::function<void()> m_prepare;
};
}  // namespace

::testing::Environment* addEditorTestEnvironment(const char* program,
                                                 std::function<void()> prepare) {
  return ::testing::AddGlobalTestEnvironment(
      new EditorTestEnvironment(program, std::move(prepare)));
}

EditorWindowFixture::EditorWindowFixture(int width) : mainWindow(new QMainWindow) {
  // The main window owns the area, so the fixture keeps only a plain pointer.
  area = new EditorMdiArea(mainWindow.get());
  area->setObjectName(QStringLiteral("Tamarin"));
  mainWindow->setCentralWidget(area);
  mainWindow->setGeometry(20, 20, width, 800);
  mainWindow->show();
}

EditorWindowFixture::~EditorWindowFixture() { endServer(); }

void EditorWindowFixture::startServer(IEditorWindows& manager, IShellDialogs* dialogs) {
  ownShell = std::make_unique<TEditorShell>(&manager);
  startServerWithShell(*ownShell, dialogs);
}

void EditorWindowFixture::startServerWithShell(TEditorShell& shell, IShellDialogs* dialogs) {
  server.reset(makeEditorServer(shell, nullptr, dialogs));
  midi = CapturingAdapter::make();
  server->assignTransport(midi);
  shell.assignContext(area);
}

void EditorWindowFixture::shutDown(const IEditorWindows& manager) {
  // The joined list is a copy, so windows may leave the manager's own lists while they are
  // deleted.
  for (QWidget* w : manager.mainWindowList() + manager.additionalWindowList()) delete w;
  endServer();
}

void EditorWindowFixture::shutDownSubWindows() {
  for (QMdiSubWindow* sub : area->subWindowList()) delete sub;
  endServer();
}

void EditorWindowFixture::endServer() {
  // Makes a second call do nothing, so the base destructor can follow a shutdown already done.
  // Otherwise, deferred deletions run while the server lives, and the shell goes only after the
  // last posted events.
  if (!server) return;
  runDeferredDeletes();
  server.reset();
  QCoreApplication::sendPostedEvents();
  ownShell.reset();
}

void EditorWindowFixture::runDeferredDeletes() {
  // Deferred deletions normally wait for the event loop; asking for their type explicitly runs
  // them at once.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void EditorWindowFixture::settle() { settleWindows(*server); }

void EditorWindowFixture::consoleWrite(int element, int param, int channel, int value) {
  server->setIndParamAndDirty(unsigned(element), unsigned(param), ~channel, value,
                              server->dirtyAllWOsmFlags());
  settle();
}

void EditorWindowFixture::loadEffectType(int unit, int type, bool enableAddOn) {
  // The check is one global setting, so the previous one is kept and put back before settling; the
  // scans then run under the usual rules.
  const FxTypeValidityCheck check = mem_GetFxTypeValidityCheck();
  mem_SetFxTypeValidityCheck(
      [](uint32_t, uint32_t, uint32_t, uint32_t, ElementTable) { return MemStatus(kMemNoError); });
  const unsigned flags = server->dirtyAllWOsmFlags();
  // The add-on is indexed by the type's low byte: type 261 (0x105) gives 5, passed complemented as
  // -6.
  if (enableAddOn) server->setIndParamAndDirty(346, 0, ~(type & 0xFF), 1, flags);
  server->setIndParamAndDirty(87, 53, ~unit, 1, flags);
  server->setIndParamAndDirty(87, 49, ~unit, type, flags);
  mem_SetFxTypeValidityCheck(check);
  settle();
}
