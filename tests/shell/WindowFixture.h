#pragma once
// Shared fixture of the window manager and dialog tests: a shown main window
// whose document area is the manager's, the real parameter server (with the
// console protocol and the session document) made with the manager as its
// window role, a capturing MIDI transport and the test editors registered.
#include <QMainWindow>
#include <memory>

#include "server/MemAPI.h"
#include "shell/EditorMdiArea.h"
#include "shell/windows/WindowManager.h"
#include "tests/support/CapturingAdapter.h"

class QMessageBox;

// The shell state the server asks for the selected effect unit: a pinned
// unit first (while a pinned view initialises), else the console's unit.
class TestShellState : public IShellState {
 public:
  explicit TestShellState(const TWindowManager& m) : manager(m) {}
  int selectedEffectUnit() const override {
    return manager.pinnedEffectUnit() >= 0 ? manager.pinnedEffectUnit() : unit;
  }
  const TWindowManager& manager;
  int unit = 0;
};

struct WindowFixture {
  explicit WindowFixture(bool registerEditors = true);
  ~WindowFixture();
  // Lets posted events, deferred deletions and zero-delay timers run.
  static void settle();
  // Element number and parameter of a name pair (-1 when unknown).
  int element(const char* name, const char* param, int* paramIndex) const;
  int value(const char* name, const char* param, int channel) const;
  void setValue(const char* name, const char* param, int channel, int value);
  // Writes a value as the console reports it (through the memory task).
  void consoleWrite(const char* name, const char* param, int channel, int value);

  int subWindowCount() const;

  std::unique_ptr<QMainWindow> mainWindow;
  EditorMdiArea* area = nullptr;
  TWindowManager manager;
  TestShellState state{manager};
  std::unique_ptr<TMemAPI> server;
  CapturingAdapter* midi = nullptr;
};

// Runs action on the next modal widget that opens (a dialog or message box
// run with exec()); the caller's exec() returns as the action decides. The
// watch (deleted once it acted) can be deleted to stop waiting.
QObject* onNextModal(std::function<void(QWidget*)> action);
