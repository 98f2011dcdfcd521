/*
 * Registers the selected-channel window in the editor factory table, with a hook that hands it the
 * server and does nothing for a widget of another class.
 */
#include "windows/channel/ChannelFactories.h"

#include "shell/WindowSeam.h"
#include "shell/windows/EditorWindowFactory.h"
#include "windows/channel/SelectedChannel.h"

void registerChannelWindows(TEditorWindowFactories& factories) {
  TEditorWindowEntry entry = NS_EditorWindowEntry::of<SelectedChannel>();
  entry.postInitialize = [](QWidget* w, TMemAPIBasic& server) {
    if (auto* window = qobject_cast<SelectedChannel*>(w)) window->postInitialize(server);
  };
  factories.registerEditor(eEditorSelectedChannel, entry);
}
