#include "windows/library/LibraryFactories.h"

#include "shell/windows/EditorWindowFactory.h"

void registerLibraryWindows(TEditorWindowFactories& factories) {
  // The Library window adds its registration lines below.
  (void)factories;
}
