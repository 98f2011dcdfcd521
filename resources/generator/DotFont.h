#pragma once
// The dot-matrix glyph table (resources/glyphs.txt) and the labels drawn from it.
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QVector>

namespace artgen {

struct Glyph {
  int width = 0;
  QVector<QString> rows;  // '#' dot, '.' none; all rows as wide as the glyph
  bool dot(int x, int y) const { return rows[y][x] == QLatin1Char('#'); }
};

// One section of the table: glyphs of the same height.
struct GlyphSet {
  int height = 0;  // rows per glyph
  int capTop = 0;  // first row of the capital height
  int capHeight = 0;
  QHash<uint, Glyph> glyphs;
  bool has(uint cp) const { return glyphs.contains(cp); }
};

class GlyphTable {
 public:
  // Reads the table; false with a message naming the line when it is malformed.
  bool parse(const QByteArray& text, const QString& tableName, QString* error);
  const GlyphSet& main() const { return m_main; }
  const GlyphSet& micro() const { return m_micro; }
  // Narrower forms of a few micro glyphs, for tiny keys whose word is otherwise set solid.
  const GlyphSet& narrow() const { return m_narrow; }
  // Four-column forms of the five-column main glyphs (the fonts' narrow faces), and the narrower
  // forms the table gives for the generator's five-column cells alone (its three-dot plus).
  const GlyphSet& condensed() const { return m_condensed; }
  // The infinity sign at the micro height: the main set's open loops, which a level scale's
  // "-\u221e" shares with the read-outs, on the micro set's lower rows (the micro set's own
  // loops close up into a blob). Width 0 when the main set has no loops that short.
  const Glyph& microInfinity() const { return m_microInfinity; }

 private:
  Glyph m_microInfinity;
  GlyphSet m_main;
  GlyphSet m_micro;
  GlyphSet m_narrow;
  GlyphSet m_condensed;
};

enum class DotShape { Square, Round };

// How a label is set: the glyph set, the size of one dot in pixels, its shape, and the gap
// between characters in dots.
struct TextStyle {
  const GlyphSet* set = nullptr;
  int scale = 1;
  DotShape shape = DotShape::Square;
  int spacing = 1;
  bool bold = false;    // each dot repeated one column to the right
  int wordSpace = -1;   // width of a space in dots; -1 the glyph's own
  bool narrow = false;  // micro only: the narrow form of a glyph where the table has one
  // Condensed only: the O in its round five-column main form. The four-column O is an oval the
  // shape of a digit zero; a word that fits with the round one takes it.
  bool roundO = false;
};

// A text as drawn: its characters and the box of its dots in the device's pixels.
struct DrawnText {
  QString text;
  QRect box;
  QColor colour;
};

// While it lives, collects every text DotText draws on this thread onto the device (and only
// that device: texts drawn into a scratch image are not the picture's).
class TextLog {
 public:
  explicit TextLog(const QPaintDevice* device);
  ~TextLog();
  TextLog(const TextLog&) = delete;
  TextLog& operator=(const TextLog&) = delete;
  // The log collecting on this thread for the device, or null.
  static TextLog* on(const QPaintDevice* device);
  QVector<DrawnText> texts;

 private:
  const QPaintDevice* m_device;
  TextLog* m_previous;
};

class DotText {
 public:
  explicit DotText(const GlyphTable& table) : m_table(table) {}

  // Width in pixels of the text in a style.
  int width(const QString& text, const TextStyle& style) const;
  // Height of the capitals in pixels.
  int capHeight(const TextStyle& style) const { return style.set->capHeight * style.scale; }

  // The largest of the standard styles (main at 1 pixel a dot, then micro, then the main
  // capitals in their four-column forms, all with a clear column between glyphs; then main
  // without spacing, micro in its narrow forms a column apart, micro without spacing) in which
  // the text fits into the box; the micro set only for texts it covers.
  TextStyle fit(const QString& text, int maxWidth, int maxHeight) const;
  TextStyle mainStyle(int scale = 1, DotShape shape = DotShape::Square) const;
  TextStyle microStyle() const;
  // The main glyphs in the four-column forms of the condensed set where it has one (the narrow
  // fonts' faces), a column apart.
  TextStyle condensedStyle() const;
  // Whether the micro set holds every character of the text (lower case read as capitals).
  bool microCovers(const QString& text) const;

  // Draws the text with the top of its capitals at y, starting at x.
  void draw(QPainter& p, int x, int y, const QString& text, const QColor& colour,
            const TextStyle& style) const;
  // Draws the text centred in the box (capital height centred vertically).
  void drawCentred(QPainter& p, const QRect& box, const QString& text, const QColor& colour,
                   const TextStyle& style) const;
  // Fits and centres in one call.
  void label(QPainter& p, const QRect& box, const QString& text, const QColor& colour) const;

 private:
  const Glyph* glyph(const TextStyle& style, uint cp) const;
  const Glyph* glyph(const GlyphSet& set, uint cp) const;
  // The text as the set draws it: in capitals when it has a small letter the set lacks.
  QString casedFor(const QString& text, const GlyphSet& set) const;
  const GlyphTable& m_table;
};

// The labels of one scale or row: each is drawn only where it stands `clearance` clear pixels
// (two unless given) from every label drawn before it, so a crowded scale leaves a label out
// (its tick stays) rather than run two together. Draw the labels that must show first.
class LabelRow {
 public:
  explicit LabelRow(const DotText& text, int clearance = 2)
      : m_text(text), m_clearance(clearance) {}
  // Draws the text with the top of its capitals at y, starting at x, when it stands clear;
  // false when it would not and nothing is drawn.
  bool draw(QPainter& p, int x, int y, const QString& text, const QColor& colour,
            const TextStyle& style);
  // Whether a text there would stand clear of the labels drawn.
  bool clear(const QRect& box) const;

 private:
  const DotText& m_text;
  int m_clearance;
  QVector<QRect> m_boxes;
};

}  // namespace artgen
