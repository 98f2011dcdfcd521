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
#include <QMap>
#include <QString>
#include <Qt>
#include <functional>

class QMetaObject;
class QWidget;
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
