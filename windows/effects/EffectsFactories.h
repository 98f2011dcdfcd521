#pragma once
// The effect windows' entries in the window manager's factory table.
class TEditorWindowFactories;

// Registers the generic effect editor (identifier 11).
void registerEffectsWindows(TEditorWindowFactories& factories);
