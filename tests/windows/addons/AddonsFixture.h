#pragma once
// The fixture of the add-on editor tests: a shown main window whose document
// area is the real window manager's, the real parameter server made with the
// real shell as its window and state roles (so editors open through
// activateEffectUnitEditor), a capturing MIDI transport, and the add-on
// editors registered.
#include <QMdiSubWindow>
#include <memory>

#include "shell/EditorShell.h"
#include "shell/windows/WindowManager.h"
#include "tests/support/EditorWindowFixture.h"

class CPixmapMeter;

struct AddonsFixture : EditorWindowFixture {
  AddonsFixture();
  ~AddonsFixture();
  // Loads an effect type into a unit as the console does: utility on, the
  // type's add-on enabled.
  void loadType(int unit, int type) { loadEffectType(unit, type, true); }
  // The shell's opening call for the unit; the editor of class T on the unit.
  template <typename T>
  T* open(int unit) {
    shell->activateEffectUnitEditor(false, unit);
    settle();
    return find<T>(unit);
  }
  template <typename T>
  T* find(int unit) const {
    for (T* w : area->findChildren<T*>())
      if (w->property("effectUnitId").toInt() == unit) return w;
    return nullptr;
  }
  int editorCount() const;
  static QMdiSubWindow* subWindowOf(QWidget* w) {
    return qobject_cast<QMdiSubWindow*>(w ? w->parentWidget() : nullptr);
  }
  // Delivers one meter level (first byte << 7 | second byte) to a meter.
  static void deliver(CPixmapMeter* meter, int level);

  TWindowManager manager;
  std::unique_ptr<TEditorShell> shell;
};

// Element numbers and parameters the tests address.
enum : int {
  kEffectElement = 87,
  kParam1 = 16,  // kEffectParam1; kEffectParamN is 15 + N
  kTypeParam = 49,
  kUtilityParam = 53,
  kBackupEffectElement = 302,
  kVUTypeParam = 45,
  kAddOnElement = 346
};
