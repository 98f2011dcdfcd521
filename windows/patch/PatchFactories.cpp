#include "windows/patch/PatchFactories.h"

#include "shell/windows/EditorWindowFactory.h"

void registerPatchWindows(TEditorWindowFactories& factories) {
  // The patch editor adds its registration line below.
  (void)factories;
}
