#pragma once
// Fixtures of the Library window tests.
// - LibWindowFixture: the real server wired to the console simulator and a
//   shown Library window bound to it; message boxes answered from a queue
//   and recorded with the open-dialog counter and whether the server's
//   mutex was free while each box was open.
// - LibManagerFixture: the real server made with the real shell, a shown
//   main window whose document area is the window manager's, and the
//   Library window's factory entries registered.
#include <QMainWindow>
#include <QMessageBox>
#include <QStringList>
#include <memory>

#include "server/MemAPI.h"
#include "shell/EditorMdiArea.h"
#include "shell/EditorShell.h"
#include "shell/ShellDialogs.h"
#include "shell/windows/WindowManager.h"
#include "tests/protocol/ProtocolSupport.h"
#include "tests/support/CapturingAdapter.h"
#include "tests/support/EditorWindowFixture.h"
#include "windows/library/Library.h"
#include "windows/library/LibraryList.h"
#include "windows/library/LibraryPanel.h"

// What the message boxes saw.
struct BoxRecorder {
  BoxRecorder();
  ~BoxRecorder();
  QStringList messages;                         // warnings and errors
  QStringList questions;                        // questions
  QList<QMessageBox::StandardButton> answers;   // to questions; empty: the default
  QList<QMessageBox::StandardButton> defaults;  // the default button of each question
  QList<int> holds;                             // the open-dialog counter while each box was open
  QList<bool> serverFree;  // whether another thread could take the server's mutex
  TMemAPIBasic* server = nullptr;
};

struct LibWindowFixture {
  LibWindowFixture();
  ~LibWindowFixture();
  // Puts the keyboard focus in list and selects rows (others deselected).
  void select(CLibraryList* list, std::initializer_list<int> rows);
  // Stores the selected channel's state into console row and titles it.
  void storeConsole(int row, const QString& title);
  // Copies console row onto file row by a drop.
  void copyToFile(int consoleRow, int fileRow);
  void setPreference(int id, bool on);
  int hold() const { return s.server->windowCommandHold(); }

  SimServer s{false};
  std::unique_ptr<LibraryHelper> window;
  CLibraryList* file = nullptr;
  CLibraryList* console = nullptr;
  BoxRecorder boxes;
};

struct LibManagerFixture : EditorWindowFixture {
  LibManagerFixture();
  ~LibManagerFixture();
  Library* library() const;
  int subWindowCount() const;

  TWindowManager manager;
  std::unique_ptr<TEditorShell> shell;
  // The application's dialogs: every box through the recorder.
  TShellDialogs dialogs;
  BoxRecorder boxes;
};
