#pragma once
// The editor as users start it, composed in one place. main(), the
// application tests, the gallery's application page and the application
// benchmark all make their editor here, so none of them can differ from the
// one a user gets:
//
// - the process: the compiled-in artwork and the editor's fonts (the font
//   registrar installed), the picture cache, paced repaints, the desktop
//   defaults;
// - the window manager with every window group's factories registered;
// - the application (TEditorApplication) over that window manager, with the
//   Help command of the window manager routed to the shell.
//
// Needs the QApplication; everything runs on the GUI thread.
#include <memory>

class TEditorApplication;
class TEditorWindowFactories;
class TWindowManager;

// Registers the factories of every window group.
void registerEditorWindowGroups(TEditorWindowFactories& factories);

// Prepares the process for the editor's windows: artwork, font registrar,
// picture cache, repaint pacing, desktop defaults. Safe to call more than once.
void prepareEditorProcess();

class TComposedEditor {
 public:
  TComposedEditor();
  ~TComposedEditor();
  TComposedEditor(const TComposedEditor&) = delete;
  TComposedEditor& operator=(const TComposedEditor&) = delete;

  // Prepares the process and starts the application (main window, MIDI,
  // server, default window posted for the first turn of the event loop).
  void start();
  // Safe to call more than once; the destructor calls it.
  void shutdown();

  TWindowManager& windows() { return *m_windows; }
  TEditorApplication& application() { return *m_application; }

 private:
  std::unique_ptr<TWindowManager> m_windows;
  std::unique_ptr<TEditorApplication> m_application;
};

// Starts a composed editor, runs the event loop until the application quits,
// shuts the editor down and returns the loop's exit status: the whole run of
// main(), for a QApplication that already exists.
int runComposedEditor();
