/*
 * Starts a server and window manager with type 63 in unit 0, then gives tests helpers to set path
 * parameters and open the editor.
 */
#include "tests/windows/rotation/DopplerFixture.h"

#include "resources/Resources.h"
#include "windows/rotation/AutoDoppler.h"
#include "windows/rotation/RotationFactories.h"

namespace {
[[maybe_unused]] ::testing::Environment* const g_env = addEditorTestEnvironment(
    "test_windows_rotation_doppler", [] { NS_Resources::registerEditorFonts(); });
}  // namespace

DopplerFixture::DopplerFixture() : EditorWindowFixture(1200) {
  startServer(manager);
  registerRotationWindows(manager.factories());
  settle();
  consoleWrite(346, 0, 63, 1);
  loadType(0, 63);
  // Drops the MIDI captured during setup.
  midi->clear();
}

// Runs while manager and the base still exist; both are destroyed after this body.
DopplerFixture::~DopplerFixture() { shutDown(manager); }

void DopplerFixture::setTime(int highRaw, int value, int unit) {
  // Low 14 bits go first: 72000 is stored as 6464 here and 4 in highRaw.
  setFx(highRaw + 1, value & 0x3FFF, unit);
  setFx(highRaw, (unsigned(value) >> 14) & 0x3FFF, unit);
}

void DopplerFixture::straightPath() {
  // Offsets are stored plus 3200 and the angle plus 180; curve code 64 decodes to 0.
  setFx(20, 3200);
  setFx(21, 3200);
  setFx(22, 180);
  setFx(23, 64);
}

AutoDoppler* DopplerFixture::open(int unit) {
  return opened<AutoDoppler>(manager.editor_addon_helper(31, -1, unit));
}

void DopplerFixture::goOnline() {
  server->setOnline(true);
  server->setConsolePresent(true);
  settle();
}
