#pragma once
// The editor's fonts: registration of its own dot-matrix fonts ("Orrery Dot
// Font 1", "Orrery Dot Font 3", "Orrery Big Font") before any window is made,
// and the one rule for font sizes.
//
// Sizes. The forms give their font sizes in points of the 72-dpi screens
// they were drawn for, where a point is a pixel; the dot fonts have ten dots
// to the em, so the windows' 10 points are one pixel a dot. Every window and
// dot font is therefore set by pixel size: a window looks the same whatever
// the screen's dpi, and no readout grows out of the field it was sized for.
// Qt's own dialogs and menus keep the desktop's font.
#include <QFont>
#include <functional>
#include <vector>

class QString;
class QStringList;
class QWidget;

using EditorFontRegistrar = bool (*)();

// Installs the registrar (null: none).
void setEditorFontRegistrar(EditorFontRegistrar registrar);
// Runs the registrar; false (with a note in the log) when none is installed
// or it failed: the windows then fall back to the application font.
bool registerEditorFonts();

namespace EditorFonts {

// The size of f in form points: its pixel size when it is set by pixels,
// else its point size (rounded).
int formSize(const QFont& f);
// Gives f the size of `points` form points: that many pixels.
void setFormSize(QFont& f, int points);
// The family at `points` form points.
QFont formFont(const QString& family, int points);

// For root and every descendant widget with a font of its own: the size
// becomes pixels, and a font of `from` form points (every size when from is
// 0) becomes `to` (its own size when to is 0 or less). Widgets without a
// font of their own keep inheriting. Nothing when root is null.
void changeFontSize(int from, int to, QWidget* root);
// The window fonts as a window opens: 8 form points become 10 and 14 become
// 20, and every other size keeps its number; all of them in pixels.
void raiseWindowFonts(QWidget* window);
// The same rule without the raise, for the dialogs that are not opened as
// editor windows: every font of the tree in pixels.
void setFormFonts(QWidget* root);

// Fitting a field too narrow for its longest text, as the console's display
// does: the face condensed (narrower dots, full height), never cut. The
// widest stretch, in percent from the face's own (100 for an unstretched
// face) down to minStretch, at which the ink of every text is at most width
// pixels wide; minStretch when none is. A condensed face is never widened.
int stretchToFit(const QFont& f, const QStringList& texts, int width, int minStretch = 60);
// The same steps (2 percent from the face's own stretch down to minStretch)
// for any test of fit: the first stretch whose face fits, else minStretch.
int stretchWhere(const QFont& f, const std::function<bool(const QFont&)>& fits,
                 int minStretch = 60);
// f condensed so that every text fits width (f itself when they all fit).
// A condensed face keeps every glyph of the texts apart (see glyphsApart):
// when no stretch down to 60 percent does, the texts are left at f's own
// stretch, for the field to show a shorter form.
QFont condensedToFit(const QFont& f, const QStringList& texts, int width);

// True when every glyph of text drawn in f leaves ink (a space none) and
// each two neighbouring glyphs keep at least one clear pixel column between
// their ink, as the raster engine draws them. A condensed dot face whose
// dots fall between pixels runs its glyphs together; this tells it.
bool glyphsApart(const QFont& f, const QString& text);

// The ink of one glyph of a text, drawn alone at its place in the line as the
// raster engine draws it: its x in the line, whether it leaves ink and its
// ink columns (fringes below a quarter of full cover do not count), and
// whether the face has no glyph for its character.
struct TGlyphInk {
  qreal x = 0;
  bool inked = false;
  int left = 0, right = 0;
  bool notdef = false;
};
// Every glyph of text in f, in line order, its columns counted from the
// line's start; advance (when given) receives the line's width rounded up.
std::vector<TGlyphInk> glyphInks(const QFont& f, const QString& text, int* advance = nullptr);

// The shorter forms of a value text, each shorter than the one before, that
// show the same value: without its unit ("-108.90dB" gives "-108.90"; a
// multiplier stays: "20.0kHz" gives "20.0k"), then without the zeros that
// end its fraction ("-108.9"; "-10.00dB" gives "-10"; "16.00" gives "16").
// None for a text that is not a number, with or without a unit.
QStringList shorterForms(const QString& text);

// What a value field `width` pixels wide shows for text: the first of the
// text and its shorter forms whose ink fits, at f's own stretch or
// condensed with its glyphs apart, and the face it is drawn in. A word
// without a number wider than the whole field is abbreviated as a name.
// When none fits, the shortest form at f's own stretch (cut rather than
// squeezed).
struct TFittedText {
  QString text;
  QFont font;
};
TFittedText fitValueText(const QFont& f, const QString& text, int width);
// The shorter forms of a name: without its spaces, then without its dots
// ("Post Fader" as "PostFader"), then without its vowels from the last on
// ("ROOMSIZE" as "ROOMSIZ", "H.SHELF" as "HSHLF"), as the console
// abbreviates; the first letter stays.
QStringList shorterNames(const QString& text);
// The same as fitValueText for a name and its shorter forms.
TFittedText fitNameText(const QFont& f, const QString& text, int width);

}  // namespace EditorFonts
