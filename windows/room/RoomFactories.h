#pragma once
// The room early-reflection window group's entry in the window manager's
// factory table.
class TEditorWindowFactories;

// Registers the room early-reflection editor (identifier 30).
void registerRoomWindows(TEditorWindowFactories& factories);
