#pragma once
// The fixture of the auto-doppler editor tests: a shown main window whose
// document area is the real window manager's, the real parameter server with
// the manager as its window role, a capturing MIDI transport, and the
// rotation window group registered. Unit 0 holds type 63 as the console
// reports it (a local type change to 63 is refused by the effect rules).
#include <QMainWindow>
#include <memory>

#include "server/MemAPI.h"
#include "shell/EditorMdiArea.h"
#include "shell/windows/WindowManager.h"
#include "tests/support/CapturingAdapter.h"

class AutoDoppler;

class DopplerShellState : public IShellState {
 public:
  explicit DopplerShellState(const TWindowManager& m) : manager(m) {}
  int selectedEffectUnit() const override {
    return manager.pinnedEffectUnit() >= 0 ? manager.pinnedEffectUnit() : 0;
  }
  const TWindowManager& manager;
};

struct DopplerFixture {
  DopplerFixture();
  ~DopplerFixture();
  void settle();
  // A value as the console reports it (not sent back, no link rules).
  void consoleWrite(int element, int param, int channel, int value);
  int model(int element, int param, int channel) const {
    return server->getIndParam(unsigned(element), unsigned(param), channel);
  }
  int fx(int raw, int unit = 0) const { return model(87, raw, unit); }
  void setFx(int raw, int value, int unit = 0) { consoleWrite(87, raw, unit, value); }
  // A time pair (high half at raw) as the console reports it.
  void setTime(int highRaw, int value, int unit = 0);
  int time(int highRaw, int unit = 0) const {
    return (fx(highRaw, unit) & 0x3FFF) << 14 | (fx(highRaw + 1, unit) & 0x3FFF);
  }
  // Loads an effect type into a unit (utility on) as the console does.
  void loadType(int unit, int type);
  // Opens (or raises) the editor of a unit through the window manager.
  AutoDoppler* open(int unit = 0);
  void goOnline();

  std::unique_ptr<QMainWindow> mainWindow;
  EditorMdiArea* area = nullptr;
  TWindowManager manager;
  DopplerShellState state{manager};
  std::unique_ptr<TMemAPI> server;
  CapturingAdapter* midi = nullptr;
};
