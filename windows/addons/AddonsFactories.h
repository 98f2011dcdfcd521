#pragma once
// The add-on effect editors' entries in the window manager's factory table.
class TEditorWindowFactories;

// Registers the tape deck (12), Rede260 (14), Rede260s (15), SSComp (16) and
// SSCompSingle (17).
void registerAddonsWindows(TEditorWindowFactories& factories);
