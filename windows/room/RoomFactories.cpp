/*
 * Registers the RoomER window together with its hooks for post-initialisation and effect changes.
 */
#include "windows/room/RoomFactories.h"

#include "shell/windows/EditorWindowFactory.h"
#include "windows/room/RoomER.h"

void registerRoomWindows(TEditorWindowFactories& factories) {
  TEditorWindowEntry room = NS_EditorWindowEntry::of<RoomER>();
  room.postInitialize = NS_EditorWindowEntry::call(&RoomER::postInitialize);
  // The cast is unchecked: w must be a RoomER.
  room.effectChanged = [](QWidget* w) { static_cast<RoomER*>(w)->effectChanged(); };
  factories.registerEditor(eEditorRoomER, room);
}
