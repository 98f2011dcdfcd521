#pragma once
// The patch editor's entry in the window manager's factory table.
class TEditorWindowFactories;

// Registers the patch editor (identifier 25).
void registerPatchWindows(TEditorWindowFactories& factories);
