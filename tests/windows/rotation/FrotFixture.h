#pragma once
// The fixture of the field-rotation editor tests: a shown main window whose
// document area is the real window manager's, the real parameter server
// with the manager as its window role, a capturing MIDI transport, and the
// rotation window group registered. Unit 0 holds type 64 as the console
// reports it.
#include <QMainWindow>
#include <memory>

#include "server/MemAPI.h"
#include "shell/EditorMdiArea.h"
#include "shell/windows/WindowManager.h"
#include "tests/support/CapturingAdapter.h"

class FieldRotation;

class FrotShellState : public IShellState {
 public:
  explicit FrotShellState(const TWindowManager& m) : manager(m) {}
  int selectedEffectUnit() const override {
    return manager.pinnedEffectUnit() >= 0 ? manager.pinnedEffectUnit() : 0;
  }
  const TWindowManager& manager;
};

struct FrotFixture {
  FrotFixture();
  ~FrotFixture();
  void settle();
  // A value as the console reports it (not sent back, no link rules).
  void consoleWrite(int element, int param, int channel, int value);
  int fx(int raw, int unit = 0) const { return server->getIndParam(87u, unsigned(raw), unit); }
  void setFx(int raw, int value, int unit = 0) { consoleWrite(87, raw, unit, value); }
  // An edit made on the computer (limits and link rules apply).
  void editFx(int raw, int value, int unit = 0);
  // Loads an effect type into a unit (utility on) as the console does.
  void loadType(int unit, int type);
  FieldRotation* open(int unit = 0);

  std::unique_ptr<QMainWindow> mainWindow;
  EditorMdiArea* area = nullptr;
  TWindowManager manager;
  FrotShellState state{manager};
  std::unique_ptr<TMemAPI> server;
  CapturingAdapter* midi = nullptr;
};
