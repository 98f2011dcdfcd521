/*
 * Turns a text table of '#' and '.' rows into glyph sets and sets words from them in whole pixels.
 * GlyphTable::parse() has to succeed first, since the styles DotText hands out point into the
 * table's sets and the lookups tell those sets apart by address. A caller picks a style, by name
 * or through fit(), and width() and draw() then walk the text in the same way, so that what is
 * measured is what gets painted. LabelRow adds a record of the boxes already taken and refuses a
 * text that comes too near one. While a TextLog is alive for the painter's device, draw() also
 * notes each visible text there with its box and colour.
 */
#include "resources/generator/DotFont.h"

#include <QRegularExpression>
#include <QVector>

namespace artgen {

namespace {
// Head of this thread's chain of live logs, linked through m_previous; painting on another thread
// sees none of them.
thread_local TextLog* t_log = nullptr;
}  // namespace

// The logs form a stack: one must be destroyed on the thread that made it and in reverse order of
// making, or the head would be set back to the wrong log.
TextLog::TextLog(const QPaintDevice* device) : m_device(device), m_previous(t_log) { t_log = this; }

TextLog::~TextLog() { t_log = m_previous; }

// Searches from the newest log outwards, so of two logs on one device the inner one takes the
// texts; null when the device has none.
TextLog* TextLog::on(const QPaintDevice* device) {
  for (TextLog* l = t_log; l; l = l->m_previous)
    if (l->m_device == device) return l;
  return nullptr;
}

// Reads one glyph per line into the section named last. `error` must be a valid pointer, as it is
// written without a check; it gets the table's name and, for a faulty line, its number counted
// from 1. After a false return the sets hold only what was read up to the fault.
bool GlyphTable::parse(const QByteArray& text, const QString& tableName, QString* error) {
  // Rows in a glyph, the row its capitals start on, and the capitals' height: a main glyph has ten
  // rows with its capitals on rows 1 to 7, a micro one five rows, all capital.
  m_main = GlyphSet{10, 1, 7, {}};
  m_micro = GlyphSet{5, 0, 5, {}};
  m_narrow = GlyphSet{5, 0, 5, {}};
  m_condensed = GlyphSet{10, 1, 7, {}};
  GlyphSet* current = nullptr;
  const QList<QByteArray> lines = text.split('\n');
  static const QRegularExpression codeRe(QStringLiteral("^U\\+([0-9A-Fa-f]{4,6})$"));
  for (int i = 0; i < lines.size(); ++i) {
    const QString line = QString::fromUtf8(lines[i]).trimmed();
    auto fail = [&](const QString& why) {
      *error = QStringLiteral("%1:%2: %3").arg(tableName).arg(i + 1).arg(why);
      return false;
    };
    if (line.isEmpty() || line.startsWith('#')) continue;
    if (line == QLatin1String("@main")) {
      current = &m_main;
      continue;
    }
    if (line == QLatin1String("@micro")) {
      current = &m_micro;
      continue;
    }
    if (line == QLatin1String("@narrow")) {
      current = &m_narrow;
      continue;
    }
    if (line == QLatin1String("@condensed")) {
      current = &m_condensed;
      continue;
    }
    // Forms for the generator's five-column cells: its four-column style takes them as the
    // condensed ones (the fonts leave them out).
    if (line == QLatin1String("@cells")) {
      current = &m_condensed;
      continue;
    }
    if (!current)
      return fail(
          QStringLiteral("glyph before a section (@main, @condensed, @cells, @micro or @narrow)"));
    // The first field is the code point, the others are the rows from the top down. The line is
    // already trimmed, so no empty field upsets the row count.
    const QStringList parts = line.split(QRegularExpression(QStringLiteral("\\s+")));
    const QRegularExpressionMatch m = codeRe.match(parts.value(0));
    if (!m.hasMatch())
      return fail(QStringLiteral("'%1' is not a code point U+XXXX").arg(parts.value(0)));
    const uint cp = m.captured(1).toUInt(nullptr, 16);
    if (parts.size() - 1 != current->height)
      return fail(QStringLiteral("U+%1 has %2 rows, %3 expected")
                      .arg(cp, 4, 16, QLatin1Char('0'))
                      .arg(parts.size() - 1)
                      .arg(current->height));
    Glyph g;
    // A lone "-" stands for a blank row. It can come before the row that gives the width, so this
    // pass only finds the width and checks the rows; the blanks are filled in by a second pass.
    for (int r = 1; r < parts.size(); ++r) {
      if (parts[r] == QLatin1String("-")) continue;
      if (g.width == 0) g.width = parts[r].size();
      if (parts[r].size() != g.width)
        return fail(
            QStringLiteral("U+%1: rows of different widths").arg(cp, 4, 16, QLatin1Char('0')));
      for (QChar c : parts[r])
        if (c != QLatin1Char('#') && c != QLatin1Char('.'))
          return fail(QStringLiteral("U+%1: '%2' is neither '#' nor '.'")
                          .arg(cp, 4, 16, QLatin1Char('0'))
                          .arg(c));
    }
    // A blank glyph such as the space therefore needs at least one row written out in '.'.
    if (g.width == 0)
      return fail(
          QStringLiteral("U+%1 has no row that gives its width").arg(cp, 4, 16, QLatin1Char('0')));
    for (int r = 1; r < parts.size(); ++r)
      g.rows.append(parts[r] == QLatin1String("-") ? QString(g.width, QLatin1Char('.')) : parts[r]);
    // @cells and @condensed fill the same set, so a code point given in both is refused here too.
    if (current->glyphs.contains(cp))
      return fail(QStringLiteral("U+%1 is listed twice").arg(cp, 4, 16, QLatin1Char('0')));
    current->glyphs.insert(cp, g);
  }
  // The micro infinity sign is cut from the main one: its inked rows, set on the bottom row of the
  // micro height. A width of 0 means there is none, and glyph() then looks further.
  m_microInfinity = Glyph();
  if (m_main.has(0x221E)) {
    const Glyph& big = m_main.glyphs.value(0x221E);
    int first = -1, last = -1;
    for (int r = 0; r < big.rows.size(); ++r)
      if (big.rows[r].contains(QLatin1Char('#'))) {
        if (first < 0) first = r;
        last = r;
      }
    // At most four inked rows pass, which leaves a clear row above them.
    if (first >= 0 && last - first + 2 <= m_micro.height) {
      m_microInfinity.width = big.width;
      for (int r = 0; r < m_micro.height; ++r) {
        // With ink on main rows 3 to 5, `from` is r + 1: micro rows 2 to 4 take rows 3 to 5, and
        // rows 0 and 1 fall before `first` and stay blank.
        const int from = first + r - (m_micro.height - 1 - (last - first));
        m_microInfinity.rows.append(
            from >= first && from <= last ? big.rows[from] : QString(big.width, QLatin1Char('.')));
      }
    }
  }
  // The main set must be complete because it is the last resort of the condensed one; this also
  // ensures that it has the '?' shown for unknown characters.
  for (uint c = 0x20; c < 0x7F; ++c)
    if (!m_main.has(c)) {
      *error = QStringLiteral("%1: printable ASCII U+%2 is missing")
                   .arg(tableName)
                   .arg(c, 4, 16, QLatin1Char('0'));
      return false;
    }
  return true;
}

// The set must be one of the table's own, not a copy, or the micro and condensed fallbacks are
// passed over. Null is possible only where the set has no '?' either.
const Glyph* DotText::glyph(const GlyphSet& set, uint cp) const {
  if (&set == &m_table.micro() && cp == 0x221E && m_table.microInfinity().width > 0)
    return &m_table.microInfinity();
  auto it = set.glyphs.constFind(cp);
  if (it != set.glyphs.constEnd()) return &it.value();
  if (&set == &m_table.micro() && cp >= 'a' && cp <= 'z') {
    it = set.glyphs.constFind(cp - 32);
    if (it != set.glyphs.constEnd()) return &it.value();
  }
  // A character the condensed set lacks keeps its main form.
  if (&set == &m_table.condensed()) return glyph(m_table.main(), cp);
  // Anything else shows as a question mark rather than vanishing.
  it = set.glyphs.constFind('?');
  return it != set.glyphs.constEnd() ? &it.value() : nullptr;
}

// Applies the style's substitutions before the plain lookup. With roundO a small o also becomes
// the main capital O; a narrow capital replaces a small letter only where the micro set has no
// small form of its own.
const Glyph* DotText::glyph(const TextStyle& style, uint cp) const {
  if (style.roundO && style.set == &m_table.condensed() && (cp == 'O' || cp == 'o'))
    return glyph(m_table.main(), 'O');
  if (style.narrow && style.set == &m_table.micro()) {
    const GlyphSet& n = m_table.narrow();
    auto it = n.glyphs.constFind(cp);
    if (it == n.glyphs.constEnd() && cp >= 'a' && cp <= 'z' && !style.set->has(cp))
      it = n.glyphs.constFind(cp - 32);
    if (it != n.glyphs.constEnd()) return &it.value();
  }
  return glyph(*style.set, cp);
}

// Whole code points, so a character outside the 16-bit range counts as one glyph, not two
// surrogates.
static QVector<uint> codePoints(const QString& text) {
  QVector<uint> out;
  for (uint c : text.toUcs4()) out.append(c);
  return out;
}

QString DotText::casedFor(const QString& text, const GlyphSet& set) const {
  // The micro set has few small letters: a text keeps its small letters only when the set has
  // every one of them, so a word is never set half in capitals.
  if (&set != &m_table.micro()) return text;
  for (uint cp : codePoints(text))
    if (cp >= 'a' && cp <= 'z' && !set.has(cp)) return text.toUpper();
  return text;
}

// Spacing goes between glyphs, not after the last: three five-column glyphs at spacing 1 and scale
// 2 take (5 + 1 + 5 + 1 + 5) * 2 = 34 pixels. Any change to the advance here must be made in
// draw() as well.
int DotText::width(const QString& text, const TextStyle& style) const {
  int w = 0;
  bool first = true;
  for (uint cp : codePoints(casedFor(text, *style.set))) {
    const Glyph* g = glyph(style, cp);
    if (!g) continue;
    if (!first) w += style.spacing;
    w += cp == ' ' && style.wordSpace >= 0 ? style.wordSpace : g->width + (style.bold ? 1 : 0);
    first = false;
  }
  return w * style.scale;
}

bool DotText::microCovers(const QString& text) const {
  for (uint cp : codePoints(text)) {
    const uint up = (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
    if (!m_table.micro().has(up)) return false;
  }
  return true;
}

TextStyle DotText::mainStyle(int scale, DotShape shape) const {
  TextStyle s;
  s.set = &m_table.main();
  s.scale = scale;
  s.shape = shape;
  return s;
}

TextStyle DotText::microStyle() const {
  TextStyle s;
  s.set = &m_table.micro();
  return s;
}

TextStyle DotText::condensedStyle() const {
  TextStyle s;
  s.set = &m_table.condensed();
  return s;
}

// Returns the first style that fits, so the order of `tries` is the order of preference. In a box
// six rows high only the micro styles are tried; a text they don't cover then gets the solid main
// style, taller than the box.
TextStyle DotText::fit(const QString& text, int maxWidth, int maxHeight) const {
  QVector<TextStyle> tries;
  TextStyle m = mainStyle();
  TextStyle u = microStyle();
  const bool micro = microCovers(text);
  if (maxHeight >= m.set->capHeight) tries.append(m);
  if (micro) tries.append(u);
  if (maxHeight >= m.set->capHeight) tries.append(condensedStyle());
  TextStyle m0 = m;
  m0.spacing = 0;
  TextStyle u0 = u;
  u0.spacing = 0;
  if (maxHeight >= m.set->capHeight) tries.append(m0);
  // Micro with the narrow forms keeps its glyphs apart where micro set solid would not: a
  // word that fits so is never set solid.
  TextStyle un = u;
  un.narrow = true;
  if (micro) tries.append(un);
  if (micro) tries.append(u0);
  for (const TextStyle& s : tries)
    if (width(text, s) <= maxWidth && capHeight(s) <= maxHeight) return s;
  // Nothing fits: the smallest there is, cut at the edges.
  return micro ? u0 : m0;
}

// y is the top of the capitals, not of the glyph: main row 0 lands one scaled row above y, and
// descenders go below the capitals' height.
void DotText::draw(QPainter& p, int x, int y, const QString& text, const QColor& colour,
                   const TextStyle& style) const {
  const GlyphSet& set = *style.set;
  const int sc = style.scale;
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.setRenderHint(QPainter::Antialiasing, false);
  QRect ink;  // the box of the dots, in the painter's coordinates
  int cx = x;
  bool first = true;
  for (uint cp : codePoints(casedFor(text, set))) {
    const Glyph* g = glyph(style, cp);
    if (!g) continue;
    if (!first) cx += style.spacing * sc;
    first = false;
    if (cp == ' ' && style.wordSpace >= 0) {
      cx += style.wordSpace * sc;
      continue;
    }
    for (int r = 0; r < set.height; ++r)
      for (int c = 0; c < g->width; ++c) {
        if (!g->dot(c, r)) continue;
        // Bold paints each dot again one column to the right, hence the extra column in the
        // advance.
        for (int b = 0; b <= (style.bold ? 1 : 0); ++b) {
          const int px = cx + (c + b) * sc;
          const int py = y + (r - set.capTop) * sc;
          // A dot of a scaled face fills its cell less a clear column and row from 3 pixels
          // up; a round dot is the square less its corner pixels where it is 4 or more wide.
          // Whole pixels in the text's colour: no dot spills a shade beyond its cell.
          const int d = sc - (sc >= 3 ? 1 : 0);
          ink |= QRect(px, py, d, d);
          // At scale 5, d is 4: two full columns in the middle, then a side column of two pixels
          // left and right. The three rectangles don't overlap, so a translucent colour stays
          // even.
          if (style.shape == DotShape::Round && d >= 4) {
            p.fillRect(px + 1, py, d - 2, d, colour);
            p.fillRect(px, py + 1, 1, d - 2, colour);
            p.fillRect(px + d - 1, py + 1, 1, d - 2, colour);
          } else {
            p.fillRect(px, py, d, d, colour);
          }
        }
      }
    cx += (g->width + (style.bold ? 1 : 0)) * sc;
  }
  // The box is logged in device pixels, cut to the clip's bounds; a text of blanks or one wholly
  // outside the clip leaves no entry. The text is logged as passed in, before any change to
  // capitals.
  if (TextLog* log = TextLog::on(p.device()); log && !ink.isEmpty()) {
    QRect box = p.deviceTransform().mapRect(QRectF(ink)).toAlignedRect();
    if (p.hasClipping()) box &= p.deviceTransform().mapRect(p.clipBoundingRect()).toAlignedRect();
    if (!box.isEmpty()) log->texts.append({text, box, colour});
  }
  p.restore();
}

// Centres the capitals' height, leaving descenders out. An odd spare pixel goes to the left and
// top: a width of 7 in a box of 10 starts at 2 and leaves 1 on the right. Nothing is clipped here,
// so a text wider than the box runs over both sides.
void DotText::drawCentred(QPainter& p, const QRect& box, const QString& text, const QColor& colour,
                          const TextStyle& style) const {
  const int w = width(text, style);
  const int h = capHeight(style);
  const int x = box.x() + (box.width() - w + 1) / 2;
  const int y = box.y() + (box.height() - h + 1) / 2;
  draw(p, x, y, text, colour, style);
}

void DotText::label(QPainter& p, const QRect& box, const QString& text,
                    const QColor& colour) const {
  drawCentred(p, box, text, colour, fit(text, box.width(), box.height()));
}

// With a clearance of 2 and a box ending at column 9, a new one may start at column 12 but not at
// 11: two free columns must remain.
bool LabelRow::clear(const QRect& box) const {
  const QRect halo = box.adjusted(-m_clearance, -m_clearance, m_clearance, m_clearance);
  for (const QRect& b : m_boxes)
    if (b.intersects(halo)) return false;
  return true;
}

// The first text to claim a place keeps it, so the labels that matter most should be drawn first.
// A refused text is neither painted nor recorded. The box covers the capitals only, so descenders
// aren't kept clear.
bool LabelRow::draw(QPainter& p, int x, int y, const QString& text, const QColor& colour,
                    const TextStyle& style) {
  const QRect box(x, y, m_text.width(text, style), m_text.capHeight(style));
  if (!clear(box)) return false;
  m_text.draw(p, x, y, text, colour, style);
  m_boxes.append(box);
  return true;
}

}  // namespace artgen
