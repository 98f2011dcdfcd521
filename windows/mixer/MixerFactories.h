#pragma once
// The mixer windows' entries of the window manager's factory table.
class TEditorWindowFactories;

void registerMixerWindows(TEditorWindowFactories& factories);
