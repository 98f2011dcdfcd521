#pragma once
// The fixture of the auto-doppler editor tests: a shown main window whose
// document area is the real window manager's, the real parameter server made
// as the application makes it (the shell over the manager), a capturing MIDI
// transport, and the rotation window group registered. Unit 0 holds type 63
// as the console reports it (a local type change to 63 is refused by the
// effect rules).
#include "shell/windows/WindowManager.h"
#include "tests/support/EditorWindowFixture.h"

class AutoDoppler;

struct DopplerFixture : EditorWindowFixture {
  DopplerFixture();
  ~DopplerFixture();
  // A time pair (high half at raw) as the console reports it.
  void setTime(int highRaw, int value, int unit = 0);
  int time(int highRaw, int unit = 0) const {
    return (fx(highRaw, unit) & 0x3FFF) << 14 | (fx(highRaw + 1, unit) & 0x3FFF);
  }
  // A straight path through the origin at angle 0 (x axis, left to right).
  void straightPath();
  // Loads an effect type into a unit (utility on) as the console does.
  void loadType(int unit, int type) { loadEffectType(unit, type); }
  // Opens (or raises) the editor of a unit through the window manager.
  AutoDoppler* open(int unit = 0);
  void goOnline();

  TWindowManager manager;
};
