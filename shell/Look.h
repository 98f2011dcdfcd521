#pragma once
// The editor's one look: the dark palette of its windows made the
// application's palette, so the main window and its document area, the
// menus, every dialog, popup, combo list and list view match the editor
// windows. A window that sets colours of its own keeps them.
#include <QFont>
#include <QPalette>

class QApplication;

// The editor's dark palette (every colour group).
QPalette editorPalette();
// The application's face where a form sets none: the windows' dot face,
// set in pixels; Qt's default font when the editor's fonts are not
// registered.
QFont applicationFont();
// Makes the palette (and the Fusion style, which draws with it) the
// application's, and gives the document areas already made its background.
// The style measures and draws a widget whose font is set in pixels as at
// 96 dpi (its scroll bars, check marks, button margins and frames), so an
// editor window looks the same whatever the screen's dpi; widgets on the
// desktop's font follow the screen. The application's font becomes
// applicationFont() (when the editor's fonts are registered), so that
// dialogs, menus and message boxes share the windows' face. Disabled texts
// are drawn flat, scroll bars with a thumb that stands off its groove, and a
// checked menu item with a flat tick.
void applyEditorLook(QApplication& app);
