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
// Dialogs and menus without a font of their own take the application's font,
// the windows' dot face in pixels (shell/Look.h).
//
// Whole dots. A dot face is drawn only where each of its dots covers whole
// pixels: at a whole number of pixels a dot (10, 20, ... pixels), unhinted
// (the outline's own dots, not the hinter's guess), unsmoothed (each pixel
// lit whole, in the text's own colour), from a whole-pixel origin. A size between is set to the
// nearest whole-dot size, never below one pixel a dot: 8 form points draw as 10 pixels. A text too
// wide for its field is set in the face's narrow face (the same dots, the wide glyphs a column
// narrower) or shortened, never stretched.
#include <QFont>
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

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
// Gives f the size of `points` form points: that many pixels; for a dot
// face the nearest whole-dot size, unhinted and unsmoothed; any other face
// hinted and smoothed.
void setFormSize(QFont& f, int points);

// True for the editor's dot-matrix faces ("Orrery ..."), whose glyphs are
// dots on a grid of ten to the em.
bool isDotFace(const QFont& f);
// The whole-dot pixel size nearest to `pixels`: a multiple of ten, at least
// ten.
int wholeDotPixels(int pixels);
// f as a dot face is drawn: at its whole-dot size, unhinted, unsmoothed;
// other faces as they are.
QFont wholeDotFace(const QFont& f);
// The narrow face of a dot face (its family followed by " Narrow", where the
// font database has it), at f's size and weight; null (an empty family)
// for any other face.
QFont narrowFace(const QFont& f);

// Where a text starts in a field `room` pixels wide so that its advance
// takes the alignment's place from a whole pixel: 0 for a text set left,
// the room left over for one set right, half of it rounded up for one
// centred (never below 0).
int wholePixelOffset(int room, qreal advance, int align);
// The rectangle to hand QPainter::drawText so that a text takes its
// alignment in field from a whole pixel: the field itself, except that a
// text centred across it gets a rectangle exactly its (whole) advance wide
// at its whole-pixel place.
QRect wholePixelRect(const QRect& field, int align, const QFont& font, const QString& text);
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
// does: a narrower face, never cut. The faces a text too wide for f may
// take, widest first: for a dot face its narrow face; for any other face f
// condensed (narrower glyphs, full height) in steps of 2 percent from its
// own stretch down to minStretch. A condensed face is never widened.
std::vector<QFont> condensedFaces(const QFont& f, int minStretch = 60);
// The widest stretch, in percent from the face's own (100 for an
// unstretched face) down to minStretch, at which the ink of every text is
// at most width pixels wide with its glyphs apart; the face's own when none
// is, and for a dot face (which is never stretched).
int stretchToFit(const QFont& f, const QStringList& texts, int width, int minStretch = 60);
// For a face other than the dot faces, any test of fit: the first stretch,
// in steps of 2 percent from the face's own down to minStretch, whose face
// fits, else minStretch. A dot face is never stretched: its own stretch.
int stretchWhere(const QFont& f, const std::function<bool(const QFont&)>& fits,
                 int minStretch = 60);
// The first of condensedFaces(f, minStretch) for which fits holds; f itself
// when none does.
QFont condensedWhere(const QFont& f, const std::function<bool(const QFont&)>& fits,
                     int minStretch = 60);
// f, or the first of its condensed faces, in which every text fits width
// with every glyph apart (see glyphsApart); f itself when they all fit, and
// when no face does (the field then shows a shorter form).
QFont condensedToFit(const QFont& f, const QStringList& texts, int width);

// True when every glyph of text drawn in f leaves ink (a space none) and
// each two neighbouring glyphs keep at least one clear pixel column between
// their ink, as the raster engine draws them. A condensed dot face whose
// dots fall between pixels runs its glyphs together; this tells it.
bool glyphsApart(const QFont& f, const QString& text);

// The question of a remembered measure or check: a face, a text and what else
// the answer depends on (a width, a field's geometry). QFont's own equality
// and hash cover every property of the face (stretch, spacing, hinting,
// smoothing), without building QFont::key()'s string.
template <typename Rest>
struct TFaceKey {
  QFont font;
  QString text;
  Rest rest;
  bool operator==(const TFaceKey& o) const {
    return rest == o.rest && text == o.text && font == o.font;
  }
};
template <typename Rest>
uint qHash(const TFaceKey<Rest>& k, uint seed = 0) {
  return ::qHash(k.font, seed) ^ ::qHash(k.text, seed) ^ ::qHash(k.rest, seed);
}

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
// The columns the ink of text spans in f, from its first inked column to its last (0 for none).
int inkWidth(const QFont& f, const QString& text);
// Where a line of text in f starts, from a field's left edge, so that its ink stands centred in
// the field's room columns (an odd column left over goes right): a read-out then keeps as many
// clear columns to each side of its frame. A text without ink, or whose ink is wider than the
// room, is centred by its advance.
int inkCentredOffset(int room, const QFont& f, const QString& text);

// The shorter forms of a value text, each shorter than the one before, that
// show the same value: without its unit ("-108.90dB" gives "-108.90"; a
// multiplier stays: "20.0kHz" gives "20.0k"), then without the zeros that
// end its fraction ("-108.9"; "-10.00dB" gives "-10"; "16.00" gives "16").
// None for a text that is not a number, with or without a unit.
QStringList shorterForms(const QString& text);

// What a value field `width` pixels wide shows for text: the first of the
// text and its shorter forms whose ink fits, in f or one of its condensed
// faces with its glyphs apart, and the face it is drawn in. A word
// without a number wider than the whole field is abbreviated as a name.
// When none fits, the shortest form in f (cut rather than squeezed).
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
