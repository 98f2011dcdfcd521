#pragma once
// Paces the repaint passes of the editor's top-level windows. Qt 5 runs one
// pass for every event-loop round in which a widget asked for an update, so a
// steady stream of console changes (a fader ridden on the console sends a
// change every half millisecond) repaints the window thousands of times a
// second. Installed once at start-up, the pacer lets a window repaint at most
// once per frame: an update asked for sooner is held and all of it runs in one
// pass at the next frame boundary. Values still reach the controls at once;
// only the painting is gathered.
namespace NS_Utilities {

// The frame of the pacer in milliseconds (about 60 passes a second).
enum { kRepaintFrameMs = 16 };

// Installs the pacer on the application (once; later calls do nothing).
// Called after the application object exists.
void paceRepaints();

}  // namespace NS_Utilities
