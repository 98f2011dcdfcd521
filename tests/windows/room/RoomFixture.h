#pragma once
// The fixture of the room editor tests: a shown main window whose document
// area is the real window manager's, the real parameter server (console
// protocol and session document) with the manager as its window role, a
// capturing MIDI transport, and the room window group registered. Unit 0
// holds type 62 as the console reports it.
#include <QMainWindow>
#include <memory>

#include "server/MemAPI.h"
#include "shell/EditorMdiArea.h"
#include "shell/windows/WindowManager.h"
#include "tests/support/CapturingAdapter.h"

class RoomER;

class RoomShellState : public IShellState {
 public:
  explicit RoomShellState(const TWindowManager& m) : manager(m) {}
  int selectedEffectUnit() const override {
    return manager.pinnedEffectUnit() >= 0 ? manager.pinnedEffectUnit() : 0;
  }
  const TWindowManager& manager;
};

struct RoomFixture {
  RoomFixture();
  ~RoomFixture();
  void settle();
  // A value as the console reports it (not sent back, no link rules).
  void consoleWrite(int element, int param, int channel, int value);
  int model(int element, int param, int channel) const {
    return server->getIndParam(unsigned(element), unsigned(param), channel);
  }
  int fx(int raw, int unit = 0) const { return model(87, raw, unit); }
  void setFx(int raw, int value, int unit = 0) { consoleWrite(87, raw, unit, value); }
  // Loads an effect type into a unit (utility on) as the console does.
  void loadType(int unit, int type);
  // Opens (or raises) the editor of a unit through the window manager.
  RoomER* open(int unit = 0);

  std::unique_ptr<QMainWindow> mainWindow;
  EditorMdiArea* area = nullptr;
  TWindowManager manager;
  RoomShellState state{manager};
  std::unique_ptr<TMemAPI> server;
  CapturingAdapter* midi = nullptr;
};
