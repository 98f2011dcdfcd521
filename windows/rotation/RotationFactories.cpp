/*
 * Fills one factory entry for each of the two rotation editors, with its post-initialise and
 * effect-changed hooks, and registers it under the editor's identifier.
 */
#include "windows/rotation/RotationFactories.h"

#include "shell/windows/EditorWindowFactory.h"
#include "windows/rotation/AutoDoppler.h"
#include "windows/rotation/FieldRotation.h"

void registerRotationWindows(TEditorWindowFactories& factories) {
  TEditorWindowEntry fieldRotation = NS_EditorWindowEntry::of<FieldRotation>();
  fieldRotation.postInitialize = NS_EditorWindowEntry::call(&FieldRotation::postInitialize);
  // The cast is unchecked, so the class named here must match the one given to of<>() for the same
  // entry.
  fieldRotation.effectChanged = [](QWidget* w) { static_cast<FieldRotation*>(w)->effectChanged(); };
  factories.registerEditor(eEditorFieldRotation, fieldRotation);
  TEditorWindowEntry doppler = NS_EditorWindowEntry::of<AutoDoppler>();
  doppler.postInitialize = NS_EditorWindowEntry::call(&AutoDoppler::postInitialize);
  doppler.effectChanged = [](QWidget* w) { static_cast<AutoDoppler*>(w)->effectChanged(); };
  factories.registerEditor(eEditorAutoDoppler, doppler);
}
