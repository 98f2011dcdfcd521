#pragma once
// The fixture of the effect window tests: a shown main window whose document
// area is the real window manager's, the real parameter server made as the
// application makes it (the shell over the manager, the console protocol and
// the session document), a capturing MIDI transport, and the effect windows
// registered.
#include "shell/windows/WindowManager.h"
#include "tests/support/EditorWindowFixture.h"

class genericEditor;

struct EffectsFixture : EditorWindowFixture {
  EffectsFixture();
  ~EffectsFixture();
  // Loads an effect type into a unit (utility on) as the console does.
  void loadType(int unit, int type) { loadEffectType(unit, type); }

  // The following window ("Effect Editor" command) and a pinned one.
  genericEditor* openFollowing();
  genericEditor* openPinned(int unit);

  TWindowManager manager;
};

// Element numbers and parameters the tests address.
enum : int {
  kEffectElement = 87,
  kTypeParam = 49,
  kUtilityParam = 53,
  kBackupEffectElement = 302,
  kKeySelectElement = 266,
  kAddOnElement = 346,
  kFsElement = 293
};
// kBackupKeySelect / kKeySelectEffUnit.
int effectUnitParam();
