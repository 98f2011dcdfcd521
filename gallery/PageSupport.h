#pragma once
// What the editor pages of the gallery share: writing a unit's parameters on a real server,
// letting the event loop settle, opening an editor as the window manager does, grabbing a part
// of a window, sending a view the mouse, and a server with its stores.
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPoint>
#include <functional>
#include <memory>

#include "model/MemUtil.h"
#include "server/MemAPI.h"
#include "shell/MessageBox.h"

class AddOnEditorFrame;
class CPixmapMeter;
class IEditorWindows;
class QWidget;
class TEditorShell;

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

// Delivers the posted events and runs the event loop, as many turns as asked.
void settle(int turns = 1);
// Lets the server's memory task scan every element twice, so that what link rules changed beside
// a write reaches the controls too, then settles: a page grabbed after it shows the same state
// on every run.
void deliver(TMemAPI& server);

// Enlarges the fonts of a window as the window manager does when it opens one.
void enlargeFonts(QWidget* window);

// Binds an editor to unit 1, initialises it, enlarges its fonts and shows it: the steps the
// window manager takes.
template <typename T>
void bindAndShow(TMemAPI& server, T* w) {
  server.assignServerChannel(w, 0);
  w->postInitialize(server);
  enlargeFonts(w);
  w->show();
}

// An editor window as the window manager opens it, after one turn of the event loop.
template <typename T>
std::unique_ptr<T> openEditor(TMemAPI& server) {
  auto w = std::make_unique<T>();
  bindAndShow(server, w.get());
  QApplication::processEvents();
  return w;
}

// An add-on editor as the window manager opens it, its add-on loaded first: bound, initialised,
// fonts enlarged, shown (the stays-on-top hint stays with the sub-window) and told the effect
// changed; prepare runs before the events settle.
template <typename T>
std::unique_ptr<T> openAddOnEditor(TMemAPI& server, int type,
                                   const std::function<void(T&)>& prepare = {},
                                   Origin origin = Origin::Editor) {
  loadAddOn(server, type, origin);
  auto w = std::make_unique<T>();
  w->setWindowFlags(w->windowFlags() & ~Qt::WindowStaysOnTopHint);
  bindAndShow(server, w.get());
  w->effectChanged();
  if (prepare) prepare(*w);
  settle();
  return w;
}

// Sets unit 1's effect usable or not, as the origin writes it, and lets the editor follow.
void setUsable(TMemAPI& server, AddOnEditorFrame* w, bool usable, Origin origin = Origin::Editor);
// The editor greyed (the effect not usable), then usable again.
QImage greyed(TMemAPI& server, AddOnEditorFrame* w, Origin origin = Origin::Editor);

// Shows a level on a meter as the console's meter data does.
void feedMeter(CPixmapMeter* meter, int level);

// A part grabbed from its window, so that the window's background shows through it as it does
// on screen.
QImage grabInWindow(QWidget* w);

// A mouse event at a point of a view's drawing: the views draw moved by (-1, -3), so the
// pointer sits at live + (1, 3).
void mouseAt(QWidget* view, QEvent::Type type, QPoint live, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The parameter server as the editor makes it (shell/EditorServer.h): a shell over windows
// (null: a window manager that builds nothing) in the window, state and events roles, the
// console protocol and the session document, the start state; lower names the layers below.
// Questions are answered as when headless. The server goes before the shell.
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
