// Every way the parameter server is made (the application, the window and
// control fixtures, the gallery's pages, the benchmarks) starts it as the
// application does, so a window under test sees what it sees in the editor.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/EditorApp.h"
#include "documents/SessionDocument.h"
#include "gallery/PageSupport.h"
#include "protocol/SysExProtocol.h"
#include "server/MemAPI.h"
#include "shell/EditorServer.h"
#include "shell/EditorShell.h"
#include "shell/windows/WindowManager.h"
#include "tests/app/AppFixture.h"
#include "tests/support/ControlsTestSupport.h"
#include "tests/support/EditorWindowFixture.h"

namespace {

// What a window reads of a server at its start.
struct StartState {
  int sampleRate = -1;  // kBackupCurrentFs
  bool modified = true;
  bool shellRoles = false;  // window, state and events roles are the server's shell
  bool protocol = false;
  bool document = false;
};

bool operator==(const StartState& a, const StartState& b) {
  return a.sampleRate == b.sampleRate && a.modified == b.modified && a.shellRoles == b.shellRoles &&
         a.protocol == b.protocol && a.document == b.document;
}

std::ostream& operator<<(std::ostream& os, const StartState& s) {
  return os << "fs " << s.sampleRate << (s.modified ? ", modified" : "")
            << (s.shellRoles ? ", shell roles" : ", other roles")
            << (s.protocol ? ", protocol" : "") << (s.document ? ", document" : "");
}

StartState startState(TMemAPI& server) {
  const CoreServices& roles = server.services();
  auto* shell = dynamic_cast<TEditorShell*>(roles.windows);
  // A fixture may relay the events role; the relay then hands to the shell.
  IShellEvents* events = roles.events;
  if (auto* relay = dynamic_cast<EventsRelay*>(events)) events = relay->target;
  StartState s;
  s.sampleRate = server.getIndParam(293, 0, 0);
  s.modified = server.isModified();
  s.shellRoles = shell && shell->server() == &server &&
                 roles.state == static_cast<IShellState*>(shell) &&
                 events == static_cast<IShellEvents*>(shell);
  s.protocol = TConsoleProtocol::of(&server) != nullptr;
  s.document = TSessionDocument::of(&server) != nullptr;
  return s;
}

// A window fixture on its own shell over a window manager.
struct ManagerFixture : EditorWindowFixture {
  ManagerFixture() : EditorWindowFixture(800) { startServer(manager); }
  ~ManagerFixture() { shutDown(manager); }
  TWindowManager manager;
};

TEST_F(EditorJourney, EveryServerStartsAsTheApplicationsDoes) {
  startEditor(false);
  const StartState application = startState(*server());
  EXPECT_EQ(application.sampleRate, 1);  // 48 kHz
  EXPECT_TRUE(application.shellRoles);

  const struct {
    const char* path;
    std::function<StartState()> read;
  } paths[] = {
      {"window fixture",
       [] {
         ManagerFixture f;
         return startState(*f.server);
       }},
      {"controls fixture",
       [] {
         ControlsFixture f;
         return startState(*f.server);
       }},
      {"gallery page",
       [] {
         gallery::PageServer page;
         return startState(page.server());
       }},
      {"benchmark",
       [] {
         std::unique_ptr<TMemAPI> s(makeEditorServerWithShell(nullptr, nullptr, nullptr));
         return startState(*s);
       }},
  };
  for (const auto& p : paths) {
    SCOPED_TRACE(p.path);
    EXPECT_EQ(p.read(), application);
  }
}

}  // namespace
