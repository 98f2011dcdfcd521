#include "tests/windows/room/RoomFixture.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "model/MemUtil.h"
#include "resources/Resources.h"
#include "server/Marshall.h"
#include "server/MemAPITask.h"
#include "stores/SceneStores.h"
#include "tests/support/CoreComposition.h"
#include "tests/support/EventLoopWait.h"
#include "windows/room/RoomER.h"
#include "windows/room/RoomERPositionMark.h"
#include "windows/room/RoomERPositionView.h"
#include "windows/room/RoomFactories.h"

namespace {
class RoomEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_windows_room";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    CAppServer::Instance();
    mem_InstallSceneStores();
    NS_Resources::registerEditorFonts();
    RoomER::setBlinkInterval(5);
    CRoomERPositionView::setDrawInterval(1);
  }
};
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new RoomEnvironment);
}  // namespace

RoomFixture::RoomFixture() : mainWindow(new QMainWindow) {
  CRoomERPositionMark::instance().clearAll();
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
  registerRoomWindows(manager.factories());
  settle();
  consoleWrite(346, 0, 62, 1);
  loadType(0, 62);
  midi->clear();
}

RoomFixture::~RoomFixture() {
  for (QWidget* w : manager.mainWindowList() + manager.additionalWindowList()) delete w;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  server.reset();
  QCoreApplication::sendPostedEvents();
  CRoomERPositionMark::instance().clearAll();
}

void RoomFixture::settle() { settleWindows(*server); }

void RoomFixture::consoleWrite(int element, int param, int channel, int value) {
  server->setIndParamAndDirty(unsigned(element), unsigned(param), ~channel, value,
                              server->dirtyAllWOsmFlags());
  settle();
}

void RoomFixture::loadType(int unit, int type) {
  const FxTypeValidityCheck check = mem_GetFxTypeValidityCheck();
  mem_SetFxTypeValidityCheck(
      [](uint32_t, uint32_t, uint32_t, uint32_t, ElementTable) { return MemStatus(kMemNoError); });
  server->setIndParamAndDirty(87, 53, ~unit, 1, server->dirtyAllWOsmFlags());
  server->setIndParamAndDirty(87, 49, ~unit, type, server->dirtyAllWOsmFlags());
  mem_SetFxTypeValidityCheck(check);
  settle();
}

RoomER* RoomFixture::open(int unit) {
  auto* w = qobject_cast<RoomER*>(manager.editor_addon_helper(30, -1, unit));
  settle();
  return w;
}
