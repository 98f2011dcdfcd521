/*
 * Builds the add-on editor test window around a real shell and server, then empties the MIDI
 * capture so tests see only later traffic.
 */
#include "tests/windows/addons/AddonsFixture.h"

#include "controls/PixmapMeter.h"
#include "resources/Resources.h"
#include "windows/addons/AddOnEditorFrame.h"
#include "windows/addons/AddonsFactories.h"

namespace {
[[maybe_unused]] ::testing::Environment* const g_env =
    addEditorTestEnvironment("test_windows_addons", [] { NS_Resources::initEditorArtwork(); });
}  // namespace

AddonsFixture::AddonsFixture() : EditorWindowFixture(1100) {
  shell = std::make_unique<TEditorShell>(&manager);
  startServerWithShell(*shell);
  registerAddonsWindows(manager.factories());
  settle();
  midi->clear();
}

// The body runs before shell and manager are destroyed, so sub-windows shut down while both exist.
AddonsFixture::~AddonsFixture() { shutDownSubWindows(); }

int AddonsFixture::editorCount() const { return area->findChildren<AddOnEditorFrame*>().size(); }

void AddonsFixture::deliver(CPixmapMeter* meter, int level) {
  // Level 1797 becomes bytes 14 and 5; bits above the low 14 are dropped.
  const UINT8 data[4] = {UINT8((level >> 7) & 0x7F), UINT8(level & 0x7F), 0, 0};
  meter->process(data, 0, 0);
}
