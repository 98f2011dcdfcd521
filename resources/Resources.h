#pragma once
// The editor's compiled-in artwork: the picture tree ":/images/" and the dot-matrix fonts, all
// drawn at build time by the project's own generators (resources/generator, resources/fonts).
#include <QString>

namespace NS_Resources {

// Font families the windows ask for.
extern const char* const kWindowFontFamily;   // "Orrery Dot Font 1": square dots
extern const char* const kDisplayFontFamily;  // "Orrery Dot Font 3": round dots, regular and bold
extern const char* const kBigFontFamily;      // "Orrery Big Font": the large scene number
// The narrow faces of the first two, for a value too wide for its field: the same dots, the
// five-column glyphs in four columns.
extern const char* const kWindowNarrowFontFamily;   // "Orrery Dot Font 1 Narrow"
extern const char* const kDisplayNarrowFontFamily;  // "Orrery Dot Font 3 Narrow", regular and bold

// Makes ":/images/" and ":/fonts/" available. Safe to call any number of times, from any thread.
void initEditorArtwork();

// Registers the fonts with the application's font database; call it once the QGuiApplication
// exists and before any window is made. Runs initEditorArtwork first. Returns false, after a
// warning naming the file, when a font does not register. Once it has registered (or failed
// to register) the fonts, later calls do nothing more and return that result; a call made
// before the QGuiApplication exists warns, registers nothing and returns false.
bool registerEditorFonts();

}  // namespace NS_Resources
