#pragma once
// The common part of the editor window fixtures: a shown main window whose
// document area ("Tamarin") is a window manager's, the real parameter server
// made as the application makes it (the shell's roles over the manager, the
// console protocol and the session document, the start state), and a
// capturing MIDI transport. A fixture derives from EditorWindowFixture, owns
// its window manager (and its shell, when it uses it), starts the server in
// its constructor and shuts it down in its destructor while those still
// exist.
#include <QMainWindow>
#include <functional>
#include <memory>

#include "server/CoreServices.h"
#include "server/MemAPI.h"
#include "shell/EditorMdiArea.h"
#include "tests/support/CapturingAdapter.h"

namespace testing {
class Environment;
}
class IEditorWindows;
class TEditorShell;

// Registers a test environment that makes the Qt application (named program)
// once, the application server and the scene stores, then runs prepare (the
// artwork or fonts a test program needs, shortened timers).
::testing::Environment* addEditorTestEnvironment(const char* program,
                                                 std::function<void()> prepare = nullptr);

struct EditorWindowFixture {
  // The main window at (20, 20), width by 800, shown.
  explicit EditorWindowFixture(int width);
  // Shuts the server down if the derived fixture has not.
  ~EditorWindowFixture();

  // Lets the memory task scan twice and delivers what it posted.
  void settle();
  // Writes a value as the console reports it (not sent back, no link rules).
  void consoleWrite(int element, int param, int channel, int value);
  int model(int element, int param, int channel) const {
    return server->getIndParam(unsigned(element), unsigned(param), channel);
  }
  // An effect unit's parameter (raw index) as the console reports it.
  int fx(int raw, int unit = 0) const { return model(87, raw, unit); }
  void setFx(int raw, int value, int unit = 0) { consoleWrite(87, raw, unit, value); }
  // Loads an effect type into a unit as the console does: with enableAddOn
  // the type's add-on enabled first, then utility on and the type. The local
  // type rules are suspended, since the console may report any stored type.
  void loadEffectType(int unit, int type, bool enableAddOn = false);
  // Runs the deferred deletions (a closed editor's sub-window).
  static void runDeferredDeletes();
  // The window an opener returned, as T, once what the opening posted has run.
  template <typename T>
  T* opened(QWidget* window) {
    T* w = qobject_cast<T*>(window);
    settle();
    return w;
  }

  std::unique_ptr<QMainWindow> mainWindow;
  EditorMdiArea* area = nullptr;
  std::unique_ptr<TMemAPI> server;
  CapturingAdapter* midi = nullptr;

 protected:
  // The shell startServer makes; it goes after the server.
  std::unique_ptr<TEditorShell> ownShell;

  // Makes the server as the application does, on a shell of the fixture's
  // own over the manager, with the dialogs role given (null: questions
  // answered as when headless) and the capturing transport, and gives the
  // shell and the manager the server and the document area.
  void startServer(IEditorWindows& manager, IShellDialogs* dialogs = nullptr);
  // The same on a shell the derived fixture owns (over its manager).
  void startServerWithShell(TEditorShell& shell, IShellDialogs* dialogs = nullptr);
  // Deletes the manager's main and additional windows, then ends the server.
  void shutDown(const IEditorWindows& manager);
  // Deletes every sub-window of the document area, then ends the server.
  void shutDownSubWindows();

 private:
  void endServer();
};
