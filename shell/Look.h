#pragma once
// The editor's one look: the dark palette of its windows made the
// application's palette, so the main window and its document area, the
// menus, every dialog, popup, combo list and list view match the editor
// windows. A window that sets colours of its own keeps them.
#include <QPalette>

class QApplication;

// The editor's dark palette (every colour group).
QPalette editorPalette();
// Makes the palette (and the Fusion style, which draws with it) the
// application's, and gives the document areas already made its background.
// The style measures and draws a widget whose font is set in pixels as at
// 96 dpi (its scroll bars, check marks, button margins and frames), so an
// editor window looks the same whatever the screen's dpi; widgets on the
// desktop's font (Qt's own dialogs and menus) follow the screen.
void applyEditorLook(QApplication& app);
