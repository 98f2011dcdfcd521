// The gallery's one registration point. To add a page (a later control or window issue):
//   1. write gallery/<Name>Page.cpp with a function void render<Name>Pages(GalleryContext&)
//      that draws its sheets with ContactSheet (or QWidget::grab() of real controls and
//      windows in representative states) and saves them as <name>-*.png;
//   2. declare it in Gallery.h and add one line to the list below;
//   3. add the file to gallery/CMakeLists.txt and link the library it shows.
// scripts/gallery then renders it with every other page into build/gallery/.
#include "gallery/Gallery.h"

namespace gallery {

// Ties each gallery page name to a one-line description and to the function that draws it.
// Building the table draws nothing; a page appears when the function stored in its row is called
// with a GalleryContext. Those functions are defined by the pages themselves, for example
// renderGraphsPages and renderImageStripPages, so this table is the one link between them and the
// code that runs the gallery. All callers share a single read-only list, and its rows keep the
// order in which they are written here.
const std::vector<GalleryPage>& galleryPages() {
  // A static local is built on the first call, so it does not depend on the order in which other
  // files set up their statics, and later calls reuse the same vector. Each row must keep the
  // order name, description, function, and the function must take a GalleryContext& and return
  // void. Long descriptions are adjacent literals that the compiler joins, so the blank at the end
  // of a piece matters: without it "radio " and "buttons" would read "radiobuttons". Nothing here
  // rejects a repeated name, so a new row needs its own.
  static const std::vector<GalleryPage> pages = {
      {QStringLiteral("artwork"), QStringLiteral("every picture of :/images/, by role"),
       renderArtworkPages},
      {QStringLiteral("fonts"), QStringLiteral("the dot-matrix fonts with their whole glyph table"),
       renderFontPage},
      {QStringLiteral("curves"),
       QStringLiteral("compressor, gate, EQ and graphic-EQ curves; segment, threshold and "
                      "image-strip meters"),
       renderCurvesPages},
      {QStringLiteral("aux"),
       QStringLiteral("auxiliary windows: time-code counter and undo history"), renderAuxPages},
      {QStringLiteral("shell"), QStringLiteral("main window, each menu open, the frame widget"),
       renderShellPages},
      {QStringLiteral("dialogs"),
       QStringLiteral("System Setup, console setup, synchronisation, pairing, About, Legal"),
       renderDialogsPages},
      {QStringLiteral("controls"),
       QStringLiteral("fader, knob, buttons, value label, AUX bars and router in their states"),
       renderControlsPages},
      {QStringLiteral("controls2"),
       QStringLiteral("state pictures, surround pad, time code, picture menus, toggles, radio "
                      "buttons, tabs, frames, drawer, text slider, name field and item list"),
       renderControls2Pages},
      {QStringLiteral("patch"),
       QStringLiteral("the five patch matrices, the row-name editor, grid popups closed and "
                      "open, the patch questions"),
       renderPatchPages},
      {QStringLiteral("mixer"),
       QStringLiteral("mixer layer window, master section, meter window and surround editor"),
       renderMixerPages},
      {QStringLiteral("channel"),
       QStringLiteral("Selected Channel window: channel types, pinned views, AUX rows"),
       renderChannelPages},
      {QStringLiteral("imagestrip"),
       QStringLiteral("image-strip buttons, switches, combo box, knobs, pop-ups, digit displays, "
                      "surround panel, edit fields and faders"),
       renderImageStripPages},
      {QStringLiteral("effects"),
       QStringLiteral("the generic effect editor: built-in types, both modes, messages"),
       renderEffectsPages},
      {QStringLiteral("library"),
       QStringLiteral("library lists: file and console panels on the Scene and Equalizer tabs"),
       renderLibraryPages},
      {QStringLiteral("addons"),
       QStringLiteral("the add-on effect editors: usable, greyed, tape deck states, meter modes"),
       renderAddonsPages},
      {QStringLiteral("graphs"),
       QStringLiteral("vintage-EQ curve editor and reverb picture with its knobs"),
       renderGraphsPages},
      {QStringLiteral("room"),
       QStringLiteral("the room early-reflection editor: window, room view states, wall graph"),
       renderRoomPages},
      {QStringLiteral("pedals"),
       QStringLiteral("the modulation pedal editors: value pop-ups, colour knob, greyed"),
       renderPedalsPages},
      {QStringLiteral("librarywindow"),
       QStringLiteral("the Library window on its Scene and Effect tabs, its buttons and marks"),
       renderLibraryWindowPages},
      {QStringLiteral("veq"),
       QStringLiteral("the vintage EQ editor: open, folded, greyed, outer bands cut"),
       renderVeqPages},
      {QStringLiteral("reverbs"),
       QStringLiteral("the reverb editors: drawer open and closed, widest values, sliding, "
                      "zoomed, greyed"),
       renderReverbPages},
      {QStringLiteral("patcheditor"),
       QStringLiteral("the patch editor: its five pages, the effect routing page resized"),
       renderPatchEditorPages},
      {QStringLiteral("fieldrotation"),
       QStringLiteral("the field-rotation editor: window, scope states, surround modes, preview"),
       renderFieldRotationPages},
      {QStringLiteral("app"),
       QStringLiteral("the editor as users start it: main window, then every Windows-menu window"),
       renderAppPages},
      {QStringLiteral("autodoppler"),
       QStringLiteral("the auto-doppler editor: window, field zooms, hover, play, pitch graph, "
                      "widest texts"),
       renderAutoDopplerPages},
  };
  // Returning a reference is valid because the vector is static and lives until the program shuts
  // down; an ordinary local would leave the caller with a dangling reference. It is const, so rows
  // can be added only in the initializer above.
  return pages;
}

}  // namespace gallery
