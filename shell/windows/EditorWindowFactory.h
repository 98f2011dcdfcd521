#pragma once
// The window factory table of the window manager: one entry per editor
// identifier, filled by the window groups (the shell includes no window
// header). An entry says how its window class is built and what the
// window manager calls on it besides the common steps: the class's
// differences in the open-or-raise operation and the calls the opening
// functions make after a window opened. A hook left empty is not called.
//
// The identifiers with special handling are fixed by number: 1-10 share one
// Library window (register one entry with registerLibrary), 11 is the
// generic effect editor, 22 the master section panel, 23 the mixer layer
// window, 24 the Selected Channel window, 25 the patch editor.
//
// A window group registers its windows with one function in its factories
// file, called with one line from app/main.cpp next to the window manager
// (registerMixerWindows(windows.factories());):
//
//   void registerMixerWindows(TEditorWindowFactories& factories) {
//     TEditorWindowEntry mixer = NS_EditorWindowEntry::of<MainMixerLayerWindow>();
//     mixer.setLayer = NS_EditorWindowEntry::call(&MainMixerLayerWindow::setLayer);
//     mixer.layer = NS_EditorWindowEntry::call(&MainMixerLayerWindow::layer);
//     factories.registerEditor(eEditorMixerLayer, mixer);
//   }
//
// The identifiers (EEditorIdentifier) and IPersistPrivateData come with this
// header. The window binds itself in IPostInitialize::postInitialize
// (shell/WindowRoles.h) or the entry's postInitialize hook, and keeps its
// saved-layout value through IPersistPrivateData (ppd_save/ppd_load, read
// with NS_PersistValues). A window that can be pinned answers what it is
// pinned to through a property, which finds a pinned view again and is
// saved as the window's argument: effectUnitId (effect editors), layerId
// and channelId (mixer layer and Selected Channel views, pinned ones only).
#include <QMap>
#include <QString>
#include <QWidget>
#include <Qt>
#include <functional>
#include <type_traits>

#include "shell/WindowSeam.h"

class QMetaObject;
class TMemAPIBasic;

struct TEditorWindowEntry {
  // The class windows are found by: an open window of this class (or a
  // class derived from it) is raised instead of building another.
  const QMetaObject* windowClass = nullptr;
  // Builds the window with the given parent and window flags, unnamed.
  std::function<QWidget*(QWidget* parent, Qt::WindowFlags flags)> create;
  // Binds the window to the server. Empty: the window's IPostInitialize.
  std::function<void(QWidget*, TMemAPIBasic&)> postInitialize;

  // ---- after-open calls of the opening functions ----
  // Library window: select tab 0-7.
  std::function<void(QWidget*, int)> changeTab;
  // Patch editor: show page n.
  std::function<void(QWidget*, int)> initTabs;
  // Effect editors: re-read the unit's effect and parameters.
  std::function<void(QWidget*)> effectChanged;
  // Reverb editors (18-20): the graph zoom for the current reverb time.
  std::function<void(QWidget*)> openingAutoZoom;

  // ---- generic effect editor (11) ----
  std::function<void(QWidget*, bool)> setSlaveWindow;
  std::function<void(QWidget*, int)> handleUnitChange;

  // ---- mixer layer window (23) ----
  // The slave mark (a view that keeps its layer) and the layer, 0-3.
  std::function<void(QWidget*, bool)> setSlave;
  std::function<bool(QWidget*)> isSlave;
  std::function<int(QWidget*)> layer;
  // Takes the layer and announces it (layerChanged(int)).
  std::function<void(QWidget*, int)> setLayer;

  // A dialog (the two setup dialogs of identifier 0): built bare, never
  // shown by the operation; the command that asked for it runs it.
  bool dialog = false;

  bool isValid() const { return windowClass && create; }
};

class TEditorWindowFactories {
 public:
  // Adds or replaces the entry of one identifier (1-35 except 21, 27, 28);
  // false for an identifier without window.
  bool registerEditor(int identifier, const TEditorWindowEntry& entry);
  // The one Library window, for identifiers 1-10.
  bool registerLibrary(const TEditorWindowEntry& entry);
  void unregisterEditor(int identifier);

  // Null when the identifier has no entry.
  const TEditorWindowEntry* entry(int identifier) const;
  bool has(int identifier) const { return entry(identifier) != nullptr; }
  QList<int> identifiers() const { return m_entries.keys(); }

  // Builds a parentless channel strip of the mixer layer window with the
  // given object name (the start-up preload of its pictures); empty while
  // the mixer windows are not registered.
  std::function<QWidget*(const char* name)> channelStrip;

 private:
  QMap<int, TEditorWindowEntry> m_entries;
};

namespace NS_EditorWindowEntry {

// An entry for the window class T: found by T's meta-object, built with the
// parent, a null name and the window flags. T takes (parent, name, flags),
// the designer dialogs' (parent, name, modal, flags), (parent, flags), or
// only the parent (the flags are then added to its own).
template <typename T>
TEditorWindowEntry of() {
  static_assert(std::is_base_of<QWidget, T>::value, "an editor window is a widget");
  TEditorWindowEntry e;
  e.windowClass = &T::staticMetaObject;
  e.create = [](QWidget* parent, Qt::WindowFlags flags) -> QWidget* {
    // The four-argument form first: flags would convert to its modal flag.
    if constexpr (std::is_constructible<T, QWidget*, const char*, bool, Qt::WindowFlags>::value) {
      return new T(parent, nullptr, false, flags);
    } else if constexpr (std::is_constructible<T, QWidget*, const char*, Qt::WindowFlags>::value) {
      return new T(parent, nullptr, flags);
    } else if constexpr (std::is_constructible<T, QWidget*, Qt::WindowFlags>::value) {
      return new T(parent, flags);
    } else {
      T* window = new T(parent);
      window->setWindowFlags(window->windowFlags() | flags);
      return window;
    }
  };
  return e;
}

// A hook that calls a member function of the window class on the window
// the manager hands over: entry.changeTab = call(&Library::changeTab).
template <typename T, typename R, typename... A>
std::function<R(QWidget*, A...)> call(R (T::*method)(A...)) {
  return [method](QWidget* w, A... args) -> R { return (static_cast<T*>(w)->*method)(args...); };
}
template <typename T, typename R, typename... A>
std::function<R(QWidget*, A...)> call(R (T::*method)(A...) const) {
  return
      [method](QWidget* w, A... args) -> R { return (static_cast<const T*>(w)->*method)(args...); };
}

}  // namespace NS_EditorWindowEntry

namespace NS_EditorIdentifiers {
// Whether an identifier names an editor window (1-35 except 21, 27, 28).
bool isEditorWindow(int identifier);
// The identifier's enumerator name ("eEditorMixerLayer"); empty for none.
QString name(int identifier);
// The object name of an editor window: "Tamarin;<identifier>".
QString objectName(int identifier);
// The effect editors (11-20, 30-35).
bool isEffectEditor(int identifier);
}  // namespace NS_EditorIdentifiers
