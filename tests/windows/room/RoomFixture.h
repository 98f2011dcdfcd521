#pragma once
// The fixture of the room editor tests: a shown main window whose document
// area is the real window manager's, the real parameter server made as the
// application makes it (the shell over the manager, the console protocol and
// the session document), a capturing MIDI transport, and the room window group
// registered. Unit 0 holds type 62 as the console reports it.
#include "shell/windows/WindowManager.h"
#include "tests/support/EditorWindowFixture.h"

class RoomER;

struct RoomFixture : EditorWindowFixture {
  RoomFixture();
  ~RoomFixture();
  // Loads an effect type into a unit (utility on) as the console does.
  void loadType(int unit, int type) { loadEffectType(unit, type); }
  // Opens (or raises) the editor of a unit through the window manager.
  RoomER* open(int unit = 0);

  TWindowManager manager;
};
