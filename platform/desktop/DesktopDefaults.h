#pragma once
// Desktop defaults the editor switches at start-up.

// Switches off the desktop's own menu extras (dictation, the character
// palette, the full-screen entry) and automatic window tabbing. Linux
// desktops add none of these to an application's menus and do not tab its
// windows, so there is nothing to switch: the function does nothing.
void removeMacosSpecificMenuItems();
