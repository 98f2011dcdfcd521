#include "tests/windows/addons/AddonsFixture.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "controls/PixmapMeter.h"
#include "model/MemUtil.h"
#include "resources/Resources.h"
#include "server/Marshall.h"
#include "server/MemAPITask.h"
#include "stores/SceneStores.h"
#include "tests/support/CoreComposition.h"
#include "tests/support/EventLoopWait.h"
#include "windows/addons/AddOnEditorFrame.h"
#include "windows/addons/AddonsFactories.h"

namespace {
class AddonsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_windows_addons";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    CAppServer::Instance();
    mem_InstallSceneStores();
    NS_Resources::initEditorArtwork();
  }
};
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new AddonsEnvironment);
}  // namespace

AddonsFixture::AddonsFixture() : mainWindow(new QMainWindow) {
  area = new EditorMdiArea(mainWindow.get());
  area->setObjectName(QStringLiteral("Tamarin"));
  mainWindow->setCentralWidget(area);
  mainWindow->setGeometry(20, 20, 1100, 800);
  mainWindow->show();
  shell = std::make_unique<TEditorShell>(&manager);
  CoreServices services;
  shell->fillServices(services);
  server = std::make_unique<TMemAPI>(nullptr, withCoreParts(services));
  midi = CapturingAdapter::make();
  server->assignTransport(midi);
  shell->setServer(server.get());
  manager.assignContext(area);
  registerAddonsWindows(manager.factories());
  settle();
  midi->clear();
}

AddonsFixture::~AddonsFixture() {
  for (QMdiSubWindow* sub : area->subWindowList()) delete sub;
  runDeferredDeletes();
  server.reset();
  QCoreApplication::sendPostedEvents();
}

void AddonsFixture::settle() { settleWindows(*server); }

void AddonsFixture::runDeferredDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void AddonsFixture::consoleWrite(int element, int param, int channel, int value) {
  server->setIndParamAndDirty(unsigned(element), unsigned(param), ~channel, value,
                              server->dirtyAllWOsmFlags());
  settle();
}

void AddonsFixture::loadType(int unit, int type) {
  // The console may report any stored type, also those this editor never loads itself.
  const FxTypeValidityCheck check = mem_GetFxTypeValidityCheck();
  mem_SetFxTypeValidityCheck(
      [](uint32_t, uint32_t, uint32_t, uint32_t, ElementTable) { return MemStatus(kMemNoError); });
  server->setIndParamAndDirty(kAddOnElement, 0, ~(type & 0xFF), 1, server->dirtyAllWOsmFlags());
  server->setIndParamAndDirty(kEffectElement, kUtilityParam, ~unit, 1, server->dirtyAllWOsmFlags());
  server->setIndParamAndDirty(kEffectElement, kTypeParam, ~unit, type, server->dirtyAllWOsmFlags());
  mem_SetFxTypeValidityCheck(check);
  settle();
}

int AddonsFixture::editorCount() const { return area->findChildren<AddOnEditorFrame*>().size(); }

void AddonsFixture::deliver(CPixmapMeter* meter, int level) {
  const UINT8 data[4] = {UINT8((level >> 7) & 0x7F), UINT8(level & 0x7F), 0, 0};
  meter->process(data, 0, 0);
}
