#include "windows/rotation/RotationFactories.h"

#include "shell/windows/EditorWindowFactory.h"

void registerRotationWindows(TEditorWindowFactories& factories) {
  // Each editor adds its registration line below.
  (void)factories;
}
