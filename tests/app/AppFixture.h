#pragma once
// The editor as users start it (app/EditorComposition.h), on the offscreen
// platform, with a virtual MIDI system whose one port pair leads to the
// console simulator: the editor is online with a console. Every Qt warning
// of a test is a failure unless the test names it as expected; message boxes
// are answered by the fixture and recorded.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QMessageBox>
#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/EditorComposition.h"
#include "tests/support/ConsoleSimulator.h"
#include "tests/support/VirtualMidi.h"

class QAction;
class QMdiSubWindow;
class QMenu;
class QWidget;
class TEditorApplication;
class TMemAPI;
class TWindowManager;

// The warnings (and the font notice) logged while it lives; any thread.
class WarningCollector {
 public:
  WarningCollector();
  ~WarningCollector();
  // Substrings of warnings that are no failure.
  void expect(const QString& substring);
  // The warnings not expected.
  QStringList unexpected() const;

 private:
  static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text);
  mutable QMutex m_mutex;
  QStringList m_messages;
  QStringList m_expected;
  QtMessageHandler m_previous = nullptr;
};

// A message box shown by the shell, with the answer given.
struct ShownBox {
  QMessageBox::Icon icon;
  QString title;
  QString text;
};

class QMenu;

// The entries of a menu (and its submenus) that open windows, as menu paths
// below prefix; Close, Close All, Tile and Cascade are left out.
QList<QStringList> windowEntries(QMenu* menu, const QStringList& prefix);

class EditorJourney : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the editor; withConsole: the simulator answers on the port pair
  // and the editor waits until the console is present.
  void startEditor(bool withConsole = true);

  TComposedEditor& editor() { return *m_editor; }
  TEditorApplication& application();
  TWindowManager& windows();
  TMemAPI* server();
  QWidget* mainWindow();

  // The action of a menu path ("&Windows", "Layer", "Main View"); null for none.
  QAction* action(const QStringList& path);
  // The top-level menu of that title.
  QMenu* menu(const QString& title);
  // Triggers the action of a path and lets the editor settle.
  void trigger(const QStringList& path);
  // The path of effect unit `unit`'s entry in the Windows menu's Effect
  // Editor menu (its text names the unit's type); empty for none.
  QStringList effectEditorEntry(int unit);
  // Runs posted events and short timers until nothing is pending.
  void settle(int rounds = 8);
  // The console reports a value of element/param/channel; returns once the
  // editor's memory holds it, and lets the editor settle.
  void consoleWrites(int element, int param, int channel, int value);

  // The editor windows in the document area, by object name, and the one
  // of an identifier (the first made; null for none).
  QList<QWidget*> editorWindows() const;
  QWidget* editorWindow(int identifier) const;
  int countOf(int identifier) const;
  // Every window the editor shows: its sub-windows and its docked tools.
  QList<QWidget*> shownWindows();

  WarningCollector warnings;
  QList<ShownBox> boxes;
  // Answer of the next boxes (first first); none left: the escape button.
  QList<QMessageBox::StandardButton> answers;
  // File dialogs of the dialogs role: the questions asked (true: a save
  // question) and the paths they are answered with (first first); none
  // left: Cancel.
  QList<bool> fileQuestions;
  QStringList fileAnswers;
  // The file types chosen in those dialogs (first first); none left: the
  // type the dialog offered.
  QStringList fileTypes;

  VirtualMidiEnvironment env;
  ConsoleSimulator sim;
  // Called (on the editor's MIDI output thread) with each whole message
  // before the simulator takes it; empty for none.
  void setBeforeConsole(std::function<void(const QByteArray&)> hook);

 private:
  void wirePorts();
  std::unique_ptr<TComposedEditor> m_editor;
  vireo::pmidi::Endpoint m_source = 0;
  QMutex m_assemblyMutex;
  QByteArray m_assembly;
  std::function<void(const QByteArray&)> m_beforeConsole;  // under m_assemblyMutex
  QTimer m_heartbeat;
};
