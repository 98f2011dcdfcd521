#pragma once
// Registration of the editor's own dot-matrix fonts ("Orrery Dot Font 1",
// "Orrery Dot Font 3", "Orrery Big Font") before any window is made. The
// artwork library supplies the registrar; the composition point installs it.

using EditorFontRegistrar = bool (*)();

// Installs the registrar (null: none).
void setEditorFontRegistrar(EditorFontRegistrar registrar);
// Runs the registrar; false (with a note in the log) when none is installed
// or it failed: the windows then fall back to the application font.
bool registerEditorFonts();
