#include "tests/windows/rotation/FrotFixture.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "model/MemUtil.h"
#include "resources/Resources.h"
#include "server/Marshall.h"
#include "stores/SceneStores.h"
#include "tests/support/CoreComposition.h"
#include "windows/rotation/FieldRotation.h"
#include "windows/rotation/FrotFieldScope.h"
#include "windows/rotation/FrotPreview.h"
#include "windows/rotation/RotationFactories.h"

namespace {
class FrotEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_windows_rotation_field";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    CAppServer::Instance();
    mem_InstallSceneStores();
    NS_Resources::registerEditorFonts();
    // The preview ticks only when a test asks.
    CFrotPreview::setIntervals(3600000, 3600000);
    CFrotFieldScope::setRefreshInterval(1);
  }
};
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new FrotEnvironment);
}  // namespace

FrotFixture::FrotFixture() : mainWindow(new QMainWindow) {
  area = new EditorMdiArea(mainWindow.get());
  area->setObjectName(QStringLiteral("Tamarin"));
  mainWindow->setCentralWidget(area);
  mainWindow->setGeometry(20, 20, 1200, 800);
  mainWindow->show();
  CoreServices services;
  services.windows = &manager;
  services.state = &state;
  server = std::make_unique<TMemAPI>(nullptr, withCoreParts(services));
  midi = CapturingAdapter::make();
  server->assignTransport(midi);
  manager.setServer(server.get());
  manager.assignContext(area);
  registerRotationWindows(manager.factories());
  settle();
  consoleWrite(346, 0, 64, 1);
  loadType(0, 64);
  midi->clear();
}

FrotFixture::~FrotFixture() {
  for (QWidget* w : manager.mainWindowList() + manager.additionalWindowList()) delete w;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  server.reset();
  QCoreApplication::sendPostedEvents();
}

void FrotFixture::settle() { settleWindows(*server); }

void FrotFixture::consoleWrite(int element, int param, int channel, int value) {
  server->setIndParamAndDirty(unsigned(element), unsigned(param), ~channel, value,
                              server->dirtyAllWOsmFlags());
  settle();
}

void FrotFixture::editFx(int raw, int value, int unit) {
  server->setIndParam(87, unsigned(raw), unit, value, server->dirtyAllFlags(), ePostSend);
  settle();
}

void FrotFixture::loadType(int unit, int type) {
  // Types 61-64 come from the console, never from a local type change.
  const FxTypeValidityCheck check = mem_GetFxTypeValidityCheck();
  mem_SetFxTypeValidityCheck(
      [](uint32_t, uint32_t, uint32_t, uint32_t, ElementTable) { return MemStatus(kMemNoError); });
  server->setIndParamAndDirty(87, 53, ~unit, 1, server->dirtyAllWOsmFlags());
  server->setIndParamAndDirty(87, 49, ~unit, type, server->dirtyAllWOsmFlags());
  mem_SetFxTypeValidityCheck(check);
  settle();
}

FieldRotation* FrotFixture::open(int unit) {
  auto* w = qobject_cast<FieldRotation*>(manager.editor_addon_helper(32, -1, unit));
  settle();
  return w;
}
