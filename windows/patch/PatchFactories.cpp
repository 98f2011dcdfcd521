#include "windows/patch/PatchFactories.h"

#include "shell/windows/EditorWindowFactory.h"
#include "windows/patch/PatchMatrix.h"

void registerPatchWindows(TEditorWindowFactories& factories) {
  // The patch editor adds its registration line below.
  TEditorWindowEntry patch = NS_EditorWindowEntry::of<PatchMatrixHelper>();
  patch.initTabs = NS_EditorWindowEntry::call(&PatchMatrix::initTabs);
  factories.registerEditor(eEditorPatch, patch);
}
