#pragma once
// The channel windows' entry in the window manager's factory table.
class TEditorWindowFactories;

// Registers the Selected Channel window (identifier 24).
void registerChannelWindows(TEditorWindowFactories& factories);
