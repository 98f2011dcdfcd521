#pragma once
// The composition point: the one place where the layers are wired together,
// and the editor's start-up and shutdown in the order they must run.
//
// Start-up (start):  the editor's fonts; the main window at (20, 20),
// 1000 x 700, titled "Tamarin", with its document area; the MIDI runtime
// (client, host client object, adapter); the parameter server over the
// adapter with the shell's roles, the console protocol and the session
// document; the shell given the server, its document area and the menu bar;
// the transport handed to the server and the adapter connected to it; the
// default editor window posted for the first turn of the event loop; every
// MIDI port opened; the SysEx filter attached; the main window shown.
//
// Shutdown (shutdown), once the event loop has returned: MIDI input stopped
// (no pusher thread reaches the server any more), the main window deleted
// with every editor window (their controls unbind from the live server), the
// server deleted (its
// memory task and synchronisation joined, then what they used), the MIDI
// runtime shut down, the application server's reference dropped; the
// QApplication goes last, with the caller.
#include <QPointer>
#include <memory>

#include "midi/MidiRuntime.h"

class CForeignWindowWrapper;
class EditorMdiArea;
class IEditorWindows;
class TEditorShell;
class TMemAPI;
class TShellDialogs;

class TEditorApplication {
 public:
  // windows: the window manager (not owned); null: one with nothing built.
  explicit TEditorApplication(IEditorWindows* windows = nullptr);
  ~TEditorApplication();
  TEditorApplication(const TEditorApplication&) = delete;
  TEditorApplication& operator=(const TEditorApplication&) = delete;

  // Needs the QApplication. Safe to call once.
  void start();
  // Safe to call more than once; the destructor calls it.
  void shutdown();

  CForeignWindowWrapper* mainWindow() const;
  EditorMdiArea* documentArea() const;
  TMemAPI* server() const { return m_server; }
  TEditorShell* shell() const { return m_shell.get(); }
  TMidiRuntime& midi() { return m_midi; }
  bool started() const { return m_started; }

 private:
  std::unique_ptr<TEditorShell> m_shell;
  std::unique_ptr<TShellDialogs> m_dialogs;
  TMidiRuntime m_midi;
  QPointer<CForeignWindowWrapper> m_window;
  QPointer<EditorMdiArea> m_area;
  TMemAPI* m_server = nullptr;
  bool m_started = false;
  bool m_appServer = false;
};
