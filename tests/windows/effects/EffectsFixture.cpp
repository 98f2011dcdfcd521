#include "tests/windows/effects/EffectsFixture.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "model/MemUtil.h"
#include "resources/Resources.h"
#include "server/Marshall.h"
#include "server/MemAPITask.h"
#include "server/MemProxy.h"
#include "stores/SceneStores.h"
#include "tests/support/CoreComposition.h"
#include "tests/support/EventLoopWait.h"
#include "windows/effects/EffectsFactories.h"
#include "windows/effects/genericEditor.h"

namespace {
class EffectsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_windows_effects";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    CAppServer::Instance();
    mem_InstallSceneStores();
    NS_Resources::initEditorArtwork();
  }
};
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new EffectsEnvironment);
}  // namespace

int effectUnitParam() {
  int kind = 0, index = 0, param = 0;
  vireo_lookupName(QStringLiteral("kBackupKeySelect"), QStringLiteral("kKeySelectEffUnit"), kind,
                   index, param);
  return param;
}

int EffectsShellState::selectedEffectUnit() const {
  if (manager.pinnedEffectUnit() >= 0) return manager.pinnedEffectUnit();
  if (!server) return 0;
  return qBound(0, server->getIndParam(kKeySelectElement, unsigned(effectUnitParam()), 0), 3);
}

EffectsFixture::EffectsFixture() : mainWindow(new QMainWindow) {
  area = new EditorMdiArea(mainWindow.get());
  area->setObjectName(QStringLiteral("Tamarin"));
  mainWindow->setCentralWidget(area);
  mainWindow->setGeometry(20, 20, 1100, 800);
  mainWindow->show();
  CoreServices services;
  services.windows = &manager;
  services.state = &state;
  server = std::make_unique<TMemAPI>(nullptr, withCoreParts(services));
  state.server = server.get();
  midi = CapturingAdapter::make();
  server->assignTransport(midi);
  manager.setServer(server.get());
  manager.assignContext(area);
  registerEffectsWindows(manager.factories());
  settle();
  midi->clear();
}

EffectsFixture::~EffectsFixture() {
  for (QWidget* w : manager.mainWindowList() + manager.additionalWindowList()) delete w;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  server.reset();
  QCoreApplication::sendPostedEvents();
}

void EffectsFixture::settle() { settleWindows(*server); }

void EffectsFixture::consoleWrite(int element, int param, int channel, int value) {
  server->setIndParamAndDirty(unsigned(element), unsigned(param), ~channel, value,
                              server->dirtyAllWOsmFlags());
  settle();
}

void EffectsFixture::loadType(int unit, int type) {
  // The console may report any stored type, also those this editor never loads itself.
  const FxTypeValidityCheck check = mem_GetFxTypeValidityCheck();
  mem_SetFxTypeValidityCheck(
      [](uint32_t, uint32_t, uint32_t, uint32_t, ElementTable) { return MemStatus(kMemNoError); });
  server->setIndParamAndDirty(kEffectElement, kUtilityParam, ~unit, 1, server->dirtyAllWOsmFlags());
  server->setIndParamAndDirty(kEffectElement, kTypeParam, ~unit, type, server->dirtyAllWOsmFlags());
  mem_SetFxTypeValidityCheck(check);
  settle();
}

genericEditor* EffectsFixture::openFollowing() {
  auto* w = qobject_cast<genericEditor*>(manager.editor_generic_helper(-1, -1));
  settle();
  return w;
}

genericEditor* EffectsFixture::openPinned(int unit) {
  auto* w = qobject_cast<genericEditor*>(manager.editor_generic_helper(-1, unit));
  settle();
  return w;
}
