#include "tests/windows/channel/ChannelFixture.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "documents/UndoStore.h"
#include "resources/Resources.h"
#include "server/Marshall.h"
#include "server/MemAPITask.h"
#include "server/MemProxy.h"
#include "stores/SceneStores.h"
#include "tests/support/CoreComposition.h"
#include "tests/support/EventLoopWait.h"
#include "windows/channel/ChannelFactories.h"
#include "windows/channel/SelectedChannel.h"

namespace {
class ChannelEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_windows_channel";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    CAppServer::Instance();
    mem_InstallSceneStores();
    NS_Resources::initEditorArtwork();
  }
};
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new ChannelEnvironment);
}  // namespace

ChannelFixture::ChannelFixture() : mainWindow(new QMainWindow) {
  area = new EditorMdiArea(mainWindow.get());
  area->setObjectName(QStringLiteral("Tamarin"));
  mainWindow->setCentralWidget(area);
  mainWindow->setGeometry(20, 20, 1100, 800);
  mainWindow->show();
  CoreServices services;
  services.windows = &manager;
  services.dialogs = &dialogs;
  server = std::make_unique<TMemAPI>(nullptr, withCoreParts(services));
  midi = CapturingAdapter::make();
  server->assignTransport(midi);
  manager.setServer(server.get());
  manager.assignContext(area);
  registerChannelWindows(manager.factories());
  settle();
  midi->clear();
}

ChannelFixture::~ChannelFixture() {
  for (QWidget* w : manager.mainWindowList() + manager.additionalWindowList()) delete w;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  server.reset();
  QCoreApplication::sendPostedEvents();
}

void ChannelFixture::settle() { settleWindows(*server); }

void ChannelFixture::consoleWrite(const Param& p, int channel, int value) {
  server->setIndParamAndDirty(unsigned(p.element), unsigned(p.param), ~channel, value,
                              server->dirtyAllWOsmFlags());
  settle();
}

void ChannelFixture::write(const Param& p, int channel, int value) {
  server->setIndParam(p.element, p.param, channel, value, server->dirtyAllFlags(), ePostNone);
  settle();
}

int ChannelFixture::model(const Param& p, int channel) const {
  return server->getIndParam(unsigned(p.element), unsigned(p.param), channel);
}

Param ChannelFixture::param(const char* element, const char* parameter) const {
  Param p;
  int kind = 0, index = 0;
  if (vireo_lookupName(QString::fromLatin1(element), QString::fromLatin1(parameter), kind, index,
                       p.param))
    p.element = server->translateElementIndex(kind, index);
  return p;
}

TUndoStore* ChannelFixture::undo() const { return dynamic_cast<TUndoStore*>(server->undoStore()); }

SelectedChannel* ChannelFixture::openMain(int channel) {
  server->setCurrentChannel(channel);
  settle();
  auto* w = qobject_cast<SelectedChannel*>(manager.editor_selectedChannel_helper(-1));
  settle();
  return w;
}

SelectedChannel* ChannelFixture::openPinned(int channel) {
  int ch = channel;
  auto* w =
      qobject_cast<SelectedChannel*>(manager.editor_selectedChannel_additionalView_helper(-1, &ch));
  settle();
  return w;
}
