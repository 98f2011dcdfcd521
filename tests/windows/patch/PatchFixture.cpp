#include "tests/windows/patch/PatchFixture.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "controls/Popup.h"
#include "resources/Resources.h"
#include "server/Marshall.h"
#include "shell/MessageBox.h"
#include "shell/windows/EditorWindowFactory.h"
#include "stores/SceneStores.h"
#include "tests/support/CoreComposition.h"
#include "windows/patch/PatchFactories.h"

namespace {
class PatchEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_windows_patch";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    CAppServer::Instance();
    mem_InstallSceneStores();
    NS_Resources::initEditorArtwork();
  }
};
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new PatchEnvironment);
}  // namespace

PatchFixture::PatchFixture() : mainWindow(new QMainWindow) {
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
  registerPatchWindows(manager.factories());
  TEditorWindowEntry library = NS_EditorWindowEntry::of<StandInLibrary>();
  library.changeTab = NS_EditorWindowEntry::call(&StandInLibrary::changeTab);
  manager.factories().registerLibrary(library);
  StandInLibrary::tabs().clear();
  NS_Shell::setMessageBoxFunction([this](QMessageBox::Icon, QWidget*, const QString&,
                                         const QString& text, QMessageBox::StandardButtons,
                                         QMessageBox::StandardButton, QMessageBox::StandardButton) {
    questions << text;
    return answers.isEmpty() ? QMessageBox::No : answers.takeFirst();
  });
  settle();
  midi->clear();
}

PatchFixture::~PatchFixture() {
  NS_Shell::setMessageBoxFunction(nullptr);
  for (QMdiSubWindow* sub : area->subWindowList()) delete sub;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  server.reset();
  QCoreApplication::sendPostedEvents();
}

void PatchFixture::settle() { settleWindows(*server); }

void PatchFixture::consoleWrite(int element, int param, int channel, int value) {
  server->setIndParamAndDirty(unsigned(element), unsigned(param), ~channel, value,
                              server->dirtyAllWOsmFlags());
  settle();
}

PatchMatrixHelper* PatchFixture::open() {
  auto* w = qobject_cast<PatchMatrixHelper*>(manager.editor_patch_helper(-1));
  settle();
  return w;
}

int PatchFixture::positionOf(CPopup* popup, int value) {
  popup->createDynamicStringList();
  return popup->indexOfValue(value);
}
