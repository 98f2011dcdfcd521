/*
 * Runs a room editor test on a window manager and server of its own: it registers the room
 * windows, reports type 62 into unit 0 and hands out the editor of a unit.
 */
#include "tests/windows/room/RoomFixture.h"

#include "resources/Resources.h"
#include "windows/room/RoomER.h"
#include "windows/room/RoomERPositionMark.h"
#include "windows/room/RoomERPositionView.h"
#include "windows/room/RoomFactories.h"

namespace {
[[maybe_unused]] ::testing::Environment* const g_env =
    addEditorTestEnvironment("test_windows_room", [] {
      NS_Resources::registerEditorFonts();
      RoomER::setBlinkInterval(5);
      CRoomERPositionView::setDrawInterval(1);
    });
}  // namespace

RoomFixture::RoomFixture() : EditorWindowFixture(1200) {
  // The mark store is one instance for the whole process, so marks are cleared on both sides of a
  // test.
  CRoomERPositionMark::instance().clearAll();
  startServer(manager);
  registerRoomWindows(manager.factories());
  settle();
  consoleWrite(346, 0, 62, 1);
  loadType(0, 62);
  midi->clear();
}

RoomFixture::~RoomFixture() {
  shutDown(manager);
  CRoomERPositionMark::instance().clearAll();
}

RoomER* RoomFixture::open(int unit) {
  return opened<RoomER>(manager.editor_addon_helper(30, -1, unit));
}
