#pragma once
// The fixture of the field-rotation editor tests: a shown main window whose
// document area is the real window manager's, the real parameter server made
// as the application makes it (the shell over the manager), a capturing MIDI
// transport, and the rotation window group registered. Unit 0 holds type 64
// as the console reports it.
#include "shell/windows/WindowManager.h"
#include "tests/support/EditorWindowFixture.h"

class FieldRotation;

struct FrotFixture : EditorWindowFixture {
  FrotFixture();
  ~FrotFixture();
  // An edit made on the computer (limits and link rules apply).
  void editFx(int raw, int value, int unit = 0);
  // Loads an effect type into a unit (utility on) as the console does;
  // types 61-64 come from the console, never from a local type change.
  void loadType(int unit, int type) { loadEffectType(unit, type); }
  FieldRotation* open(int unit = 0);

  TWindowManager manager;
};
