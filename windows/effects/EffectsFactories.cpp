/*
 * Fills one factory table entry for the generic effect editor and registers it under
 * eEditorGeneric. Each callback receives the window as a plain QWidget and casts it back without a
 * check, so the entry must only be used with genericEditor windows.
 */
#include "windows/effects/EffectsFactories.h"

#include "shell/WindowSeam.h"
#include "shell/windows/EditorWindowFactory.h"
#include "windows/effects/genericEditor.h"

void registerEffectsWindows(TEditorWindowFactories& factories) {
  TEditorWindowEntry generic;
  generic.windowClass = &genericEditor::staticMetaObject;
  generic.create = [](QWidget* parent, Qt::WindowFlags flags) -> QWidget* {
    return new genericEditor(parent, nullptr, flags);
  };
  generic.postInitialize = [](QWidget* w, TMemAPIBasic& server) {
    static_cast<genericEditor*>(w)->postInitialize(server);
  };
  generic.setSlaveWindow = [](QWidget* w, bool fixed) {
    static_cast<genericEditor*>(w)->setSlaveWindow(fixed);
  };
  generic.handleUnitChange = [](QWidget* w, int unit) {
    static_cast<genericEditor*>(w)->handle_unitChange(unit);
  };
  generic.effectChanged = [](QWidget* w) { static_cast<genericEditor*>(w)->effectLoaded(-1); };
  factories.registerEditor(eEditorGeneric, generic);
}
