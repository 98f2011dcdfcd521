#pragma once
// What the editor pages of the gallery share: writing a unit's parameters on a real server,
// letting the event loop settle, opening an editor as the window manager does, grabbing a part
// of a window, sending a view the mouse, and a server with its stores.
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "model/MemUtil.h"
#include "server/MemAPI.h"
#include "shell/MessageBox.h"

class AddOnEditorFrame;
class CPixmapMeter;
class IEditorWindows;
class QMetaObject;
class QWidget;
class TEditorShell;
class TWindowManager;

namespace gallery {

// The elements and effect parameters the editor pages write.
enum : int { kEffect = 87, kParam1 = 16, kType = 49, kUtility = 53, kAddOn = 346 };

// Who writes a unit's parameter: the editor (unit 1 addressed as channel 0), or the console
// reporting it (~0), which the local checks of the editor do not refuse.
enum class Origin { Editor, Console };

// Writes one parameter and marks it dirty for every window.
void write(TMemAPI& server, int element, int param, int channel, int value);
// Writes one parameter of unit 1's effect.
void writeEffect(TMemAPI& server, int param, int value, Origin origin = Origin::Console);

// Lets every effect type pass the type check while it lives: the pages load types the local
// check would refuse, as the console may.
class AnyFxType {
 public:
  AnyFxType();
  ~AnyFxType();
  AnyFxType(const AnyFxType&) = delete;
  AnyFxType& operator=(const AnyFxType&) = delete;

 private:
  FxTypeValidityCheck m_previous;
};

// A unit's parameters (channel: the unit's channel as write takes it) as a recall of its type's
// factory preset leaves them: the server's default of each parameter is the preset's value (0
// for a type with no preset).
void recallPreset(TMemAPI& server, int channel);
// Unit 1 holds an effect of type as the console reports it, usable, and the add-on is installed.
void reportEffectType(TMemAPI& server, int type);
// Unit 1 holds the add-on effect of type, installed and usable, as the origin writes it, with the
// type's factory preset as a library recall leaves it.
void loadAddOn(TMemAPI& server, int type, Origin origin = Origin::Editor);

// A show as an engineer sets it: the first sixteen input channels named (Kick, Snare, Hi-Hat...)
// and patched from inputs 1-16, their faders near unity, the stereo master up at 0 dB.
void showValues(TMemAPI& server);
// The same show in use: pans, gates, compressors, EQ, LFE sends, bus assignments and the AUX
// mixes set as an engineer leaves them, channel ON keys in varied states.
void dressShow(TMemAPI& server);

// Delivers the posted events and runs the event loop, as many turns as asked.
void settle(int turns = 1);
// Lets the server's memory task scan every element twice, so that what link rules changed beside
// a write reaches the controls too, then settles: a page grabbed after it shows the same state
// on every run.
void deliver(TMemAPI& server);

// Enlarges the fonts of a window as the window manager does when it opens one.
void enlargeFonts(QWidget* window);

// Closes a window the window manager opened: its sub-window goes with it.
struct CloseWindow {
  void operator()(QWidget* window) const;
};
// A window a page opened; it closes when the page lets it go.
template <typename T>
using Opened = std::unique_ptr<T, CloseWindow>;

// Opens an editor window through the window manager of the server's shell, as the editor
// reopens a saved layout: open-or-raise, bound to its channel, initialised, fonts enlarged, the
// sound mode sent, shown in its sub-window; argument: the layer, channel or effect unit (-1
// none). Null when the window manager builds no such window.
QWidget* openWindow(TMemAPI& server, int identifier, int argument = -1);
// The editor identifier whose window class is windowClass; 0 for none.
int editorIdentifier(const QMetaObject& windowClass);

template <typename T>
Opened<T> openWindow(TMemAPI& server, int identifier, int argument = -1) {
  QWidget* w = openWindow(server, identifier, argument);
  T* window = qobject_cast<T*>(w);
  if (w && !window) CloseWindow()(w);
  return Opened<T>(window);
}

// An editor window (unit 1 for an effect editor) as the window manager opens it, after one
// turn of the event loop.
template <typename T>
Opened<T> openEditor(TMemAPI& server) {
  auto w = openWindow<T>(server, editorIdentifier(T::staticMetaObject), 0);
  QApplication::processEvents();
  return w;
}

// An add-on editor as the window manager opens it on unit 1, its add-on loaded first (the
// window manager tells it the effect changed and zooms a reverb's picture); prepare runs before
// the events settle.
template <typename T>
Opened<T> openAddOnEditor(TMemAPI& server, int type, const std::function<void(T&)>& prepare = {},
                          Origin origin = Origin::Editor) {
  loadAddOn(server, type, origin);
  auto w = openWindow<T>(server, editorIdentifier(T::staticMetaObject), 0);
  if (w && prepare) prepare(*w);
  settle();
  return w;
}

// Resizes a window the window manager opened, as a user drags its sub-window's frame.
void resizeWindow(QWidget* window, const QSize& size);

// Whether a window was opened by a window manager the gallery made (a page's or the composed
// editor's): every editor window a sheet shows must be.
void watchWindows(const IEditorWindows* windows);
void unwatchWindows(const IEditorWindows* windows);

// Watches every paint of an editor window while it lives and records each window class painted
// that no watched window manager opened: a sheet would show a window bound some other way than
// the editor binds it.
class BoundWindowsCheck : public QObject {
 public:
  BoundWindowsCheck();
  ~BoundWindowsCheck() override;
  // The window classes painted unbound, each once.
  const QStringList& unbound() const { return m_unbound; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QList<const QMetaObject*> m_classes;
  QStringList m_unbound;
};

// Sets unit 1's effect usable or not, as the origin writes it, and lets the editor follow.
void setUsable(TMemAPI& server, AddOnEditorFrame* w, bool usable, Origin origin = Origin::Editor);
// The editor greyed (the effect not usable), then usable again.
QImage greyed(TMemAPI& server, AddOnEditorFrame* w, Origin origin = Origin::Editor);

// Takes the clock out of the editor for the rest of the process, so that a sheet shows the same
// state on every run: a guide animation shows its last frame at its first paint; the timers that
// step the field-rotation preview and the reverb drawers never come, so a page steps them
// itself; and the meter hub never pushes the console's levels (at rest, offline) over the levels
// a page fed its meters.
void freezeClocks();

// Holds every movie below root at its first frame: a sheet shows one frame, the same on every run.
void stillMovies(QWidget* root);

// Runs once the refresh that the digit displays below root run on a timer, so that they show
// the value they hold.
void refreshDigits(QWidget* root);

// Shows a level on a meter as the console's meter data does. The pages feed their meters once
// the server has delivered every change (deliver): a change that reaches a window later rebinds
// its meters and empties them.
void feedMeter(CPixmapMeter* meter, int level);

// Runs the meter hub's display cycle once, which the frozen clock keeps from running by itself:
// every meter bound since the last cycle shows the level the hub holds for it, its rest value
// where no data came (a level meter at the bottom, a gain-reduction meter at no reduction), as
// a moment after it was bound in the editor.
void settleMeters(TMemAPI& server);
// Whether a bound meter shows a gain reduction (its value rests at the top of the scale and
// falls as the reduction grows) rather than a level.
bool showsReduction(TMemAPI& server, const CPixmapMeter* meter);

// A part grabbed from its window, so that the window's background shows through it as it does
// on screen.
QImage grabInWindow(QWidget* w);

// A mouse event at a point of a view's drawing: the views draw moved by (-1, -3), so the
// pointer sits at live + (1, 3).
void mouseAt(QWidget* view, QEvent::Type type, QPoint live, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The parameter server as the editor makes it (shell/EditorServer.h): a shell over windows
// (null: a window manager of its own with every window group of the editor registered, over a
// document area of its own) in the window, state and events roles, the console protocol and the
// session document, the start state; lower names the layers below. Questions are answered as
// when headless. The server goes before the shell, the shell before the window manager.
class PageServer {
 public:
  explicit PageServer(const CoreServices& lower = CoreServices(),
                      IEditorWindows* windows = nullptr);
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;
  TMemAPI& server() { return *m_server; }
  TEditorShell& shell() { return *m_shell; }
  // Deletes the server now (the shell stays).
  void reset();

 private:
  std::unique_ptr<QWidget> m_mainWindow;
  std::unique_ptr<TWindowManager> m_windows;
  std::unique_ptr<TEditorShell> m_shell;
  std::unique_ptr<TMemAPI> m_server;
};

// A server with the console protocol, offline, whose stores are made and reset as at power-on;
// while it lives, questions answer their default button and messages are dropped, so that a
// page is drawn without boxes. The protocol stops and the stores go with it.
class StoresServer {
 public:
  StoresServer();
  ~StoresServer();
  StoresServer(const StoresServer&) = delete;
  StoresServer& operator=(const StoresServer&) = delete;
  TMemAPI& server() { return m_page.server(); }

 private:
  PageServer m_page;
  NS_Shell::MessageBoxFunction m_previous;
};

}  // namespace gallery
