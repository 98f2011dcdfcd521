// Pictures that are mostly lettering: captions, digit and font strips for the bitmap read-outs,
// value pictures (note lengths and ratios), menu faces and the LED display backdrops.
#include <QPainterPath>
#include <QRegularExpression>
#include <QtMath>

#include "resources/generator/ArtDraw.h"
#include "resources/generator/KnobRings.h"

namespace artgen {

namespace {

const QColor kLed(0xff, 0x6a, 0x3a);
const QColor kLedBack(0x1c, 0x0b, 0x08);

// Note lengths in 48ths of a quarter note; delay notes use indexes 1-14, modulation notes 0-12
// read at index + 2.
const int kNoteLength[] = {0, 4, 8, 12, 16, 18, 24, 32, 36, 48, 72, 96, 144, 192, 384, 0};

// A note symbol for a length in 48ths of a quarter, drawn pixel by pixel so that it stays
// sharp in a 13-pixel label, centred in the box with a clear row above and below: head, stem,
// flags, dot, and a small 3 for triplets. A stemmed note is eleven rows tall: a round head five
// columns by four with its corners cut (at three rows, under a full-height stem, it read as a
// flat bar), the stem on its right column. Each flag is a stroke of three dots down and to the
// right of the stem, three rows below the one before, so that one, two and three flags count
// at a glance. A dotted note's dot is a 2 x 2 square a clear column right of the head, level
// with its middle rows (a single pixel there read as a speck); the triplet's 3 stands on the
// head's bottom row two clear columns right of the flags, so that it never reads as one more
// flag.
void noteSymbol(QPainter& p, const QRect& box, int length, const QColor& c, const Art& art) {
  int base = 0;
  bool dotted = false;
  bool triplet = false;
  bool twice = false;
  // Plain lengths, then dotted (3/2) and triplet (2/3) ones.
  const int plain[] = {6, 12, 24, 48, 96, 192};
  for (int b : plain) {
    if (length == b) base = b;
    if (length * 2 == b * 3) base = b, dotted = true;
    if (length * 3 == b * 2) base = b, triplet = true;
  }
  if (length == 384) base = 192, twice = true;
  if (base == 0) return;
  const bool hollow = base >= 96;
  const bool stem = base < 192;
  const int flags = base == 24 ? 1 : base == 12 ? 2 : base == 6 ? 3 : 0;
  const TextStyle st = art.text.microStyle();
  // A small 3 or X2 after the symbol stands two clear columns from its flags, dot or head.
  constexpr int kMarkGap = 2;
  // A whole note's head is seven columns by four rows: at five by three it read as a dash.
  constexpr int kWholeWidth = 7, kWholeHeight = 4;
  constexpr int kHeadWidth = 5, kHeadHeight = 4, kFlagLength = 3, kDotSize = 2;
  // A stemmed note leaves a clear row above and below it in the box.
  const int stemmedHeight = box.height() - 2;
  // The figure's columns: the head (the stem on its last column), the flags after it, the dot
  // a clear column after the head, then the mark.
  const int headWidth = stem ? kHeadWidth : kWholeWidth;
  int figure = headWidth + (flags ? kFlagLength : 0);
  if (dotted) figure = qMax(figure, headWidth + 1 + kDotSize);
  QString mark;
  if (triplet) mark = QStringLiteral("3");
  if (twice) mark = QStringLiteral("X2");
  const int w = figure + (mark.isEmpty() ? 0 : kMarkGap + art.text.width(mark, st));
  const int h =
      stem ? stemmedHeight : qMax(kWholeHeight, mark.isEmpty() ? 0 : art.text.capHeight(st));
  const int x = box.left() + (box.width() - w) / 2;
  const int top = box.top() + (box.height() - h) / 2;
  auto dot = [&](int dx, int dy) { p.fillRect(x + dx, dy, 1, 1, c); };
  const int headTop = stem ? top + h - kHeadHeight : top + (h - kWholeHeight) / 2;
  if (stem) {
    // The head's rim (its corners cut), filled unless hollow; the stem from the top row down
    // its right column into the head.
    for (int dx = 1; dx <= kHeadWidth - 2; ++dx) dot(dx, headTop), dot(dx, headTop + 3);
    for (int dy = 1; dy <= 2; ++dy)
      for (int dx = 0; dx < kHeadWidth; ++dx)
        if (!hollow || dx == 0 || dx == kHeadWidth - 1) dot(dx, headTop + dy);
    for (int y = top; y <= headTop; ++y) dot(kHeadWidth - 1, y);
    for (int f = 0; f < flags; ++f)
      for (int k = 0; k < kFlagLength; ++k) dot(kHeadWidth + k, top + 3 * f + k);
  } else {
    // Whole note: a wide hollow head with heavy sides.
    for (int dx = 1; dx <= 5; ++dx) dot(dx, headTop), dot(dx, headTop + 3);
    for (int dy = 1; dy <= 2; ++dy)
      for (int dx : {0, 1, 5, 6}) dot(dx, headTop + dy);
  }
  if (dotted) p.fillRect(x + headWidth + 1, headTop + 1, kDotSize, kDotSize, c);
  // Beside a stemmed note the mark stands on the head's bottom row; beside a whole note it
  // starts on the head's top row.
  if (!mark.isEmpty())
    art.text.draw(p, x + figure + kMarkGap,
                  stem ? headTop + kHeadHeight - art.text.capHeight(st) : headTop, mark, c, st);
}

// The width of a cell of the pop-ups' font strips (5 x 180: 20 cells of 5 x 9).
constexpr int kPopupCellWidth = 5;

void ledBackdrop(QPainter& p, const QRect& r) {
  dotDisplay(p, r, kLedBack, QColor(0x38, 0x16, 0x10));
}

// A word on the LED backdrop, its capitals' top at y: the backdrop's dots leave it a ring of
// two plain pixels, so that it stands clear of their texture.
void ledWord(QPainter& p, const QRect& r, int x, int y, const QString& text, const QColor& colour,
             const TextStyle& st, const DotText& dots) {
  const QRect box(x, y, dots.width(text, st), dots.capHeight(st));
  p.fillRect(box.adjusted(-2, -2, 2, 2) & r.adjusted(1, 1, -1, -1), kLedBack);
  dots.draw(p, x, y, text, colour, st);
}

// A pull-down's arrow: a triangle of whole dots, five over three over one, its right column at
// `right` and its middle row at `midY`. No blended edge column that would read as part of the
// text beside it.
constexpr int kArrowWidth = 5;
void pullDownArrow(QPainter& p, int right, int midY, const QColor& c) {
  for (int row = 0; row < 3; ++row)
    p.fillRect(right - kArrowWidth + 1 + row, midY - 1 + row, kArrowWidth - 2 * row, 1, c);
}

// The columns a pull-down's text may take before its arrow: four clear columns between them.
int textRightBeforeArrow(int arrowRight) { return arrowRight - kArrowWidth - 4; }

}  // namespace

void drawTexts(const ArtRow& row, QImage& img, const Art& art) {
  const QString stem = stemOf(row.name);
  const QString low = stem.toLower();
  const Theme th = themeFor(row.name);
  const QString label = plainLabel(row.label);
  eachFrame(row, img, [&](QPainter& p, const QRect& r, int i) {
    if (row.role == QLatin1String("value-picture")) {
      p.fillRect(r, pal::display());
      const int n = stem.toInt();
      if (n >= 200) {
        static const char* ratios[] = {"1:1",   "1.1:1", "1.3:1", "1.5:1",   "1.7:1", "2:1",
                                       "2.5:1", "3:1",   "3.5:1", "4:1",     "5:1",   "6:1",
                                       "8:1",   "10:1",  "20:1",  "\u221E:1"};
        art.text.label(p, r, QString::fromUtf8(ratios[qBound(0, n - 200, 15)]), pal::displayInk());
        return;
      }
      const int index = n >= 100 ? n - 100 + 2 : n;
      const int length = kNoteLength[qBound(0, index, 15)];
      if (length == 0) {
        art.text.label(p, r, QStringLiteral("---"), pal::displayInk());
        return;
      }
      noteSymbol(p, r, length, pal::displayInk(), art);
      return;
    }
    if (row.role == QLatin1String("digit-strip") || row.role == QLatin1String("font-strip")) {
      const QString chars =
          row.role == QLatin1String("digit-strip") ? QStringLiteral("0123456789") : row.label;
      const QString ch = chars.mid(i, 1);
      const QColor c = row.role == QLatin1String("font-strip")
                           ? (low.contains(QLatin1String("under")) ? kLed.darker(130) : kLed)
                           : th.ink;
      // A glyph as wide as its cell takes its four-column form: the pop-ups set the cells side
      // by side, and a glyph filling its cell would touch the next ("48" read as one mark) and
      // stand only the backdrop's two columns from its unit.
      TextStyle st = art.text.mainStyle();
      if (art.text.width(ch, st) >= r.width()) st = art.text.condensedStyle();
      int x = (r.width() - art.text.width(ch, st)) / 2;
      // A point or comma (its dot the glyph's second column) stands between the digits round
      // it: they fill their cells from the left, so centred in its cell it stood a column
      // nearer the next digit ("0 .48"). Its dot takes the middle of the digits' width, the odd
      // column of space going after it, as a decimal point belongs to the digit before it.
      if (ch == QLatin1String(".") || ch == QLatin1String(",")) {
        const QString digit = QStringLiteral("0");
        TextStyle ds = art.text.mainStyle();
        if (art.text.width(digit, ds) >= r.width()) ds = art.text.condensedStyle();
        x = (art.text.width(digit, ds) - 1) / 2 - 1;
      }
      art.text.draw(p, x, 1, ch, c, st);
      return;
    }
    if (row.role == QLatin1String("popup-background") ||
        row.role == QLatin1String("popup-picture")) {
      // The Vintage Phaser's speed read-out reaches three rows into its MODE switch below: its
      // box ends a row under the digits (font offset 3, nine rows), the last two rows the
      // panel's face, so that the box stands apart from the switch's slide and caption.
      if (stem == QLatin1String("vph_Fontback_hz") || stem == QLatin1String("vph_Fontback_Sync")) {
        p.fillRect(r.adjusted(0, r.height() - 2, 0, 0), th.surface);
        ledBackdrop(p, r.adjusted(0, 0, 0, -2));
        if (row.role == QLatin1String("popup-picture")) {
          const QRect box = r.adjusted(1, 1, -1, -3);
          const TextStyle st = art.text.fit(label, box.width(), box.height());
          ledWord(p, r.adjusted(0, 0, 0, -2),
                  box.x() + (box.width() - art.text.width(label, st) + 1) / 2,
                  box.y() + (box.height() - art.text.capHeight(st) + 1) / 2, label, kLed, st,
                  art.text);
          return;
        }
      } else {
        ledBackdrop(p, r);
      }
      if (row.role == QLatin1String("popup-picture")) {
        const QString text = low.contains(QLatin1String("mode"))
                                 ? QStringLiteral("MODE %1").arg(zudModeTexts().value(i))
                                 : label;
        const QRect box = r.adjusted(1, 1, -1, -1);
        const TextStyle st = art.text.fit(text, box.width(), box.height());
        ledWord(p, r, box.x() + (box.width() - art.text.width(text, st) + 1) / 2,
                box.y() + (box.height() - art.text.capHeight(st) + 1) / 2, text, kLed, st,
                art.text);
      } else if (low.endsWith(QLatin1String("_hz")) || low.contains(QLatin1String("_hz_"))) {
        // The pop-up sets its value in five cells of its font strip's width from its font
        // offset (x 4; 5 on the 16-row backdrops): the unit follows two clear columns after
        // the last cell, not run into a value that fills its cells, and ends two clear columns
        // before the backdrop's edge, in the four-column forms where the main ones reach it.
        const int valueEnd = (r.height() >= 16 ? 5 : 4) + 5 * kPopupCellWidth;
        const QString unit = QStringLiteral("Hz");
        const int x = r.left() + valueEnd + 2;
        TextStyle st = art.text.mainStyle();
        if (x + art.text.width(unit, st) - 1 > r.right() - 3) st = art.text.condensedStyle();
        ledWord(p, r, x, (r.height() - 7) / 2, unit, kLed.darker(160), st, art.text);
      }
      return;
    }
    // A pull-down's face: the name stands two clear pixels inside the well's edge lines and
    // four clear columns, twice a letter's gap, before the arrow: in the largest face that
    // leaves those rows and columns (a well of 12 rows holds the small capitals).
    auto menuFace = [&](const QString& text) {
      well(p, r, pal::display());
      const int arrowRight = r.right() - 4;
      const QRect box(QPoint(r.left() + 3, r.top() + 3),
                      QPoint(textRightBeforeArrow(arrowRight), r.bottom() - 3));
      const TextStyle st = art.text.fit(text, box.width(), box.height());
      art.text.drawCentred(p, box, text, pal::displayInk(), st);
      pullDownArrow(p, arrowRight, r.center().y(), pal::displayInk());
    };
    if (row.role == QLatin1String("menu-face")) {
      menuFace(row.label.toUpper());
      return;
    }
    if (row.role == QLatin1String("menu-strip")) {
      if (low.contains(QLatin1String("zoomtext"))) {
        // The reverb graphs' time span menus: one face per item, as the other pull-downs.
        static const char* spans[] = {"500ms", "1s", "2s", "3s", "4s", "5s", "10s", "25s", "50s"};
        menuFace(QString::fromLatin1(spans[i % 9]));
        return;
      }
      // Pull-down items: the odd frames are the faces shown, the even ones their pressed look.
      const QStringList items = {"km/h", "m/sec", "mph"};
      const bool face = i % 2 == 1;
      const QRect box = key(p, r, face ? KeyState::Off : KeyState::Down, th, th.accent);
      const QString item = items.value(i / 2);
      // The faces (the only frames the control shows) carry the pull-down's arrow as the tape
      // deck's menus do, a column inside the face, and the unit stands four clear columns
      // before it, in one face for all three units: the main capitals where the widest unit
      // fits, else their four-column forms.
      QRect area = box;
      TextStyle st = art.text.fit(item, area.width(), area.height());
      if (face) {
        const int arrowRight = box.right() - 1;
        pullDownArrow(p, arrowRight, box.center().y(), th.ink);
        area.setRight(textRightBeforeArrow(arrowRight));
        const QString widest = QStringLiteral("m/sec");
        st = art.text.mainStyle();
        if (art.text.width(widest, st) > area.width()) st = art.text.condensedStyle();
      }
      // Centred by its dots, descenders too ("mph"), so that they keep clear of the key's edge.
      int top = st.set->height, bottom = -1;
      for (const QChar c : item)
        if (const auto g = st.set->glyphs.constFind(c.unicode()); g != st.set->glyphs.cend())
          for (int row = 0; row < st.set->height; ++row)
            if (g->rows[row].contains(QLatin1Char('#'))) {
              top = qMin(top, row);
              bottom = qMax(bottom, row);
            }
      const int rows = bottom >= top ? bottom - top + 1 : art.text.capHeight(st);
      const int inkTop = box.y() + (box.height() - rows * st.scale + 1) / 2;
      // On a face the unit stands as far from the key's edge as from the arrow, never nearer
      // the arrow than its four clear columns.
      const int w = art.text.width(item, st);
      int x = area.x() + (area.width() - w + 1) / 2;
      if (face) {
        const int span = box.right() - kArrowWidth - area.x();  // up to the arrow's first column
        x = qMin(area.x() + (span - w + 1) / 2, area.right() + 1 - w);
      }
      art.text.draw(p, x, inkTop - (bottom >= top ? top - st.set->capTop : 0) * st.scale, item,
                    face ? th.ink : th.accent, st);
      return;
    }
    // Captions.
    if (stem == QLatin1String("atdp_txt_trn")) {
      // Keyed out by the colour of its pixel (0, 5): a plain backdrop behind the letter.
      p.fillRect(r, QColor(0x10, 0x18, 0x20));
      art.text.draw(p, 1, 1, QStringLiteral("T"), pal::yellow(), art.text.mainStyle());
      return;
    }
    if (stem == QLatin1String("atdp_txt_unt")) {
      static const char* units[] = {"1UNIT=2.5m", "1UNIT=5m",  "1UNIT=10m", "1UNIT=20m",
                                    "1UNIT=40m",  "1UNIT=80m", "1UNIT=160m"};
      // Every label in the one face in which the widest stands two clear pixels inside its
      // label on every side: the main capitals, their four-column forms, else the micro ones
      // (whose small m sets the metre).
      const QString widest = QString::fromLatin1(units[6]);
      const QRect room = r.adjusted(2, 2, -2, -2);
      TextStyle st = art.text.microStyle();
      for (const TextStyle& s : {art.text.mainStyle(), art.text.condensedStyle()})
        if (art.text.width(widest, s) <= room.width() && art.text.capHeight(s) <= room.height()) {
          st = s;
          break;
        }
      art.text.drawCentred(p, r, QString::fromLatin1(units[i % 7]), th.ink, st);
      return;
    }
    if (low.startsWith(QLatin1String("rmer_idc_name"))) {
      const QStringList names = row.label.split(QStringLiteral(", "));
      const QString text = names.value(i);
      // One style for all five names: the one the longest of them fits in.
      QString longest;
      for (const QString& n : names)
        if (n.size() > longest.size()) longest = n;
      const TextStyle st = art.text.fit(longest, r.width() - 2, r.height());
      const int w = art.text.width(text, st);
      const int x = low.endsWith(QLatin1String("_l")) ? 1 : r.width() - 1 - w;
      art.text.draw(p, x, (r.height() - art.text.capHeight(st)) / 2, text, th.ink, st);
      return;
    }
    if (low.contains(QLatin1String("openlabel")) || low.contains(QLatin1String("closelabel"))) {
      const bool open = low.contains(QLatin1String("open"));
      fillVertical(p, r, th.raised, th.surface);
      bevel(p, r, th.edgeHi, th.edgeLo);
      const QString text =
          open ? QStringLiteral("OPEN PARAMETERS") : QStringLiteral("CLOSE PARAMETERS");
      art.text.drawCentred(p, r, text, th.ink, art.text.mainStyle());
      drawIcon(p, QRectF(8, r.height() / 2.0 - 4, 8, 8),
               open ? QStringLiteral("plus") : QStringLiteral("minus"), th.accent);
      return;
    }
    art.text.label(p, r, label.toUpper(), th.ink);
  });
}

}  // namespace artgen
