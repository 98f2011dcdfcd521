#pragma once
// The fixture of the effect window tests: a shown main window whose document
// area is the real window manager's, the real parameter server (with the
// console protocol and the session document) made with the manager as its
// window role, a capturing MIDI transport, and the effect windows registered.
#include <QMainWindow>
#include <memory>

#include "server/MemAPI.h"
#include "shell/EditorMdiArea.h"
#include "shell/windows/WindowManager.h"
#include "tests/support/CapturingAdapter.h"

class genericEditor;

// The shell state the server asks for the selected effect unit: the pinned
// unit while a pinned view initialises, else the console's unit (clamped).
class EffectsShellState : public IShellState {
 public:
  explicit EffectsShellState(const TWindowManager& m) : manager(m) {}
  int selectedEffectUnit() const override;
  const TWindowManager& manager;
  TMemAPI* server = nullptr;
};

struct EffectsFixture {
  EffectsFixture();
  ~EffectsFixture();
  // Lets the memory task scan twice and delivers what it posted.
  void settle();
  // Writes a value as the console reports it (not sent back).
  void consoleWrite(int element, int param, int channel, int value);
  int model(int element, int param, int channel) const {
    return server->getIndParam(unsigned(element), unsigned(param), channel);
  }
  // Loads an effect type into a unit (utility on) as the console does.
  void loadType(int unit, int type);

  // The following window ("Effect Editor" command) and a pinned one.
  genericEditor* openFollowing();
  genericEditor* openPinned(int unit);

  std::unique_ptr<QMainWindow> mainWindow;
  EditorMdiArea* area = nullptr;
  TWindowManager manager;
  EffectsShellState state{manager};
  std::unique_ptr<TMemAPI> server;
  CapturingAdapter* midi = nullptr;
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
