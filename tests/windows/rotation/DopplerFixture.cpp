#include "tests/windows/rotation/DopplerFixture.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "model/MemUtil.h"
#include "resources/Resources.h"
#include "server/Marshall.h"
#include "stores/SceneStores.h"
#include "tests/support/CoreComposition.h"
#include "tests/support/EventLoopWait.h"
#include "windows/rotation/AutoDoppler.h"
#include "windows/rotation/RotationFactories.h"

namespace {
class DopplerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_windows_rotation_doppler";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    CAppServer::Instance();
    mem_InstallSceneStores();
    NS_Resources::registerEditorFonts();
  }
};
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new DopplerEnvironment);
}  // namespace

DopplerFixture::DopplerFixture() : mainWindow(new QMainWindow) {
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
  consoleWrite(346, 0, 63, 1);
  loadType(0, 63);
  midi->clear();
}

DopplerFixture::~DopplerFixture() {
  for (QWidget* w : manager.mainWindowList() + manager.additionalWindowList()) delete w;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  server.reset();
  QCoreApplication::sendPostedEvents();
}

void DopplerFixture::settle() { settleWindows(*server); }

void DopplerFixture::consoleWrite(int element, int param, int channel, int value) {
  server->setIndParamAndDirty(unsigned(element), unsigned(param), ~channel, value,
                              server->dirtyAllWOsmFlags());
  settle();
}

void DopplerFixture::setTime(int highRaw, int value, int unit) {
  setFx(highRaw + 1, value & 0x3FFF, unit);
  setFx(highRaw, (unsigned(value) >> 14) & 0x3FFF, unit);
}

void DopplerFixture::loadType(int unit, int type) {
  const FxTypeValidityCheck check = mem_GetFxTypeValidityCheck();
  mem_SetFxTypeValidityCheck(
      [](uint32_t, uint32_t, uint32_t, uint32_t, ElementTable) { return MemStatus(kMemNoError); });
  server->setIndParamAndDirty(87, 53, ~unit, 1, server->dirtyAllWOsmFlags());
  server->setIndParamAndDirty(87, 49, ~unit, type, server->dirtyAllWOsmFlags());
  mem_SetFxTypeValidityCheck(check);
  settle();
}

AutoDoppler* DopplerFixture::open(int unit) {
  auto* w = qobject_cast<AutoDoppler*>(manager.editor_addon_helper(31, -1, unit));
  settle();
  return w;
}

void DopplerFixture::goOnline() {
  server->setOnline(true);
  server->setConsolePresent(true);
  settle();
}
