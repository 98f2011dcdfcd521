#pragma once
// The surround motion window group's entries in the window manager's
// factory table.
class TEditorWindowFactories;

// Registers the auto-doppler (identifier 31) and field-rotation (32) editors.
void registerRotationWindows(TEditorWindowFactories& factories);
