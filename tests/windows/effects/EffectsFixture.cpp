/*
 * Starts the parameter server over the window manager for each test, opens effect windows through
 * that manager, and shuts both down afterwards.
 */
#include "tests/windows/effects/EffectsFixture.h"

#include "resources/Resources.h"
#include "server/MemProxy.h"
#include "windows/effects/EffectsFactories.h"
#include "windows/effects/genericEditor.h"

namespace {
[[maybe_unused]] ::testing::Environment* const g_env =
    addEditorTestEnvironment("test_windows_effects", [] {
      NS_Resources::initEditorArtwork();
      // The knob names in the dot faces they are drawn in (before any text
      // is measured: measures are remembered by face).
      NS_Resources::registerEditorFonts();
    });
}  // namespace

int effectUnitParam() {
  int kind = 0, index = 0, param = 0;
  // The lookup fills three outputs, but only the parameter number is kept.
  vireo_lookupName(QStringLiteral("kBackupKeySelect"), QStringLiteral("kKeySelectEffUnit"), kind,
                   index, param);
  return param;
}

// Settling before the clear lets start-up traffic arrive first, so it is not counted among a
// test's messages.
EffectsFixture::EffectsFixture() : EditorWindowFixture(1100) {
  startServer(manager);
  registerEffectsWindows(manager.factories());
  settle();
  midi->clear();
}

// Runs here because the manager, a member, is destroyed before the base class destructor starts.
EffectsFixture::~EffectsFixture() { shutDown(manager); }

// Unit -1 pins nothing; openPinned passes a real unit, such as 0.
genericEditor* EffectsFixture::openFollowing() {
  return opened<genericEditor>(manager.editor_generic_helper(-1, -1));
}

genericEditor* EffectsFixture::openPinned(int unit) {
  return opened<genericEditor>(manager.editor_generic_helper(-1, unit));
}
