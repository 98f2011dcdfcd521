#pragma once
// The fixture of the add-on editor tests: a shown main window whose document
// area is the real window manager's, the real parameter server made with the
// real shell as its window and state roles (so editors open through
// activateEffectUnitEditor), a capturing MIDI transport, and the add-on
// editors registered.
#include <QMainWindow>
#include <QMdiSubWindow>
#include <memory>

#include "server/MemAPI.h"
#include "shell/EditorMdiArea.h"
#include "shell/EditorShell.h"
#include "shell/windows/WindowManager.h"
#include "tests/support/CapturingAdapter.h"

class CPixmapMeter;

struct AddonsFixture {
  AddonsFixture();
  ~AddonsFixture();
  // Lets the memory task scan twice and delivers what it posted.
  void settle();
  // Runs the deferred deletions (a closed editor's sub-window).
  static void runDeferredDeletes();
  // Writes a value as the console reports it (not sent back).
  void consoleWrite(int element, int param, int channel, int value);
  int model(int element, int param, int channel) const {
    return server->getIndParam(unsigned(element), unsigned(param), channel);
  }
  // Loads an effect type into a unit as the console does: utility on, the
  // type's add-on enabled.
  void loadType(int unit, int type);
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

  std::unique_ptr<QMainWindow> mainWindow;
  EditorMdiArea* area = nullptr;
  TWindowManager manager;
  std::unique_ptr<TEditorShell> shell;
  std::unique_ptr<TMemAPI> server;
  CapturingAdapter* midi = nullptr;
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
