/*
 * Sets up the state the field-rotation tests start from and gives them one call to edit a
 * parameter and one to open the editor.
 */
#include "tests/windows/rotation/FrotFixture.h"

#include "resources/Resources.h"
#include "windows/rotation/FieldRotation.h"
#include "windows/rotation/FrotFieldScope.h"
#include "windows/rotation/FrotPreview.h"
#include "windows/rotation/RotationFactories.h"

namespace {
[[maybe_unused]] ::testing::Environment* const g_env =
    addEditorTestEnvironment("test_windows_rotation_field", [] {
      NS_Resources::registerEditorFonts();
      // The preview ticks only when a test asks.
      CFrotPreview::setIntervals(3600000, 3600000);
      CFrotFieldScope::setRefreshInterval(1);
    });
}  // namespace

FrotFixture::FrotFixture() : EditorWindowFixture(1200) {
  startServer(manager);
  registerRotationWindows(manager.factories());
  settle();
  // The add-on flag of type 64 goes on before the type is loaded; with it off, the editor's check
  // would read the unit as not its own and close the window.
  consoleWrite(346, 0, 64, 1);
  loadType(0, 64);
  midi->clear();
}

FrotFixture::~FrotFixture() { shutDown(manager); }

void FrotFixture::editFx(int raw, int value, int unit) {
  server->setIndParam(87, unsigned(raw), unit, value, server->dirtyAllFlags(), ePostSend);
  settle();
}

FieldRotation* FrotFixture::open(int unit) {
  return opened<FieldRotation>(manager.editor_addon_helper(32, -1, unit));
}
