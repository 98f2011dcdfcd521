#pragma once
// The Library window's entries in the window manager's factory table.
class TEditorWindowFactories;

// Registers the Library window on each of its tabs (identifiers 1-10).
void registerLibraryWindows(TEditorWindowFactories& factories);
