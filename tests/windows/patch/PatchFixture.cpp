/*
 * Builds the surroundings a patch editor test runs in and takes them down again. The constructor
 * makes the shell over the window manager, starts the server with it, registers the window
 * factories, and then routes message boxes to the fixture's own lists. Tests open the editor
 * through the manager afterwards.
 */
#include "tests/windows/patch/PatchFixture.h"

#include "controls/Popup.h"
#include "resources/Resources.h"
#include "shell/MessageBox.h"
#include "shell/windows/EditorWindowFactory.h"
#include "windows/patch/PatchFactories.h"

namespace {
[[maybe_unused]] ::testing::Environment* const g_env =
    addEditorTestEnvironment("test_windows_patch", [] {
      NS_Resources::initEditorArtwork();
      // The window's texts in the dot fonts it is drawn with.
      NS_Resources::registerEditorFonts();
    });
}  // namespace

PatchFixture::PatchFixture() : EditorWindowFixture(1100) {
  shell = std::make_unique<TEditorShell>(&manager);
  startServerWithShell(*shell);
  registerPatchWindows(manager.factories());
  TEditorWindowEntry library = NS_EditorWindowEntry::of<StandInLibrary>();
  library.changeTab = NS_EditorWindowEntry::call(&StandInLibrary::changeTab);
  manager.factories().registerLibrary(library);
  // The tab list is a function static that outlives a fixture, so entries of an earlier test would
  // still be in it.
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
  // The installed function captures this, so it has to go before the members it writes to are
  // destroyed.
  NS_Shell::setMessageBoxFunction(nullptr);
  shutDownSubWindows();
}

PatchMatrixHelper* PatchFixture::open() {
  return opened<PatchMatrixHelper>(manager.editor_patch_helper(-1));
}

int PatchFixture::positionOf(CPopup* popup, int value) {
  popup->createDynamicStringList();
  return popup->indexOfValue(value);
}
