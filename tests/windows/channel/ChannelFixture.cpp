/*
 * Starts the server with the recording manager and dialogs, registers the channel windows, and
 * gives tests parameter lookup by name, local writes and window opening.
 */
#include "tests/windows/channel/ChannelFixture.h"

#include "documents/UndoStore.h"
#include "resources/Resources.h"
#include "server/MemProxy.h"
#include "windows/channel/ChannelFactories.h"
#include "windows/channel/SelectedChannel.h"

namespace {
[[maybe_unused]] ::testing::Environment* const g_env =
    addEditorTestEnvironment("test_windows_channel", [] {
      NS_Resources::initEditorArtwork();
      // The window's texts in the dot fonts it is drawn with.
      NS_Resources::registerEditorFonts();
    });
}  // namespace

ChannelFixture::ChannelFixture() : EditorWindowFixture(1100) {
  startServer(manager, &dialogs);
  registerChannelWindows(manager.factories());
  settle();
  // Drops anything sent during start-up, so a test counts only the messages it causes.
  midi->clear();
}

// The body runs before the members are destroyed, so manager and dialogs still exist during
// shutdown.
ChannelFixture::~ChannelFixture() { shutDown(manager); }

void ChannelFixture::write(const Param& p, int channel, int value) {
  server->setIndParam(p.element, p.param, channel, value, server->dirtyAllFlags(), ePostNone);
  settle();
}

Param ChannelFixture::param(const char* element, const char* parameter) const {
  Param p;
  int kind = 0, index = 0;
  // A failed lookup leaves element at -1, which a test can check before using the result.
  if (vireo_lookupName(QString::fromLatin1(element), QString::fromLatin1(parameter), kind, index,
                       p.param))
    p.element = server->translateElementIndex(kind, index);
  return p;
}

// Null if the store is not a TUndoStore.
TUndoStore* ChannelFixture::undo() const { return dynamic_cast<TUndoStore*>(server->undoStore()); }

SelectedChannel* ChannelFixture::openMain(int channel) {
  // Must come before the opener, which is passed no channel.
  server->setCurrentChannel(channel);
  settle();
  return opened<SelectedChannel>(manager.editor_selectedChannel_helper(-1));
}

SelectedChannel* ChannelFixture::openPinned(int channel) {
  int ch = channel;
  return opened<SelectedChannel>(manager.editor_selectedChannel_additionalView_helper(-1, &ch));
}
