// The three dot-matrix font families and the narrow faces register, hold every glyph of the glyph
// table, and draw U+20AC (the value label's stand-in for "INF") as an infinity sign; in every face
// the look-alikes ("1", "l", "I", "|"; "0", "O", "Q"; in the micro section "8", "B", "3") stay
// apart, the bold faces never fuse dots, and a small letter's umlaut stands a row clear of the
// letter; a V is pointed and a plus-minus sign square.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QVector>
#include <climits>
#include <functional>

#include "resources/Resources.h"
#include "tests/resources/ResourceFixture.h"

namespace {

struct Face {
  const char* family;
  bool bold;
};
const Face kFaces[] = {
    {NS_Resources::kWindowFontFamily, false},       {NS_Resources::kDisplayFontFamily, false},
    {NS_Resources::kDisplayFontFamily, true},       {NS_Resources::kBigFontFamily, false},
    {NS_Resources::kWindowNarrowFontFamily, false}, {NS_Resources::kDisplayNarrowFontFamily, false},
    {NS_Resources::kDisplayNarrowFontFamily, true}};

QFont fontOf(const Face& f, int pixels) {
  QFont font(QString::fromLatin1(f.family));
  font.setPixelSize(pixels);
  font.setBold(f.bold);
  return font;
}

// One character drawn black on white, and the box of its ink.
QImage drawn(const QFont& font, uint cp, QRect* ink) {
  QImage img(64, 64, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(8, 44, QString::fromUcs4(&cp, 1));
  p.end();
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  if (ink) *ink = box;
  return img;
}

class Fonts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(NS_Resources::registerEditorFonts()); }
};

TEST_F(Fonts, TheThreeFamiliesRegisterWithABoldDisplayFont) {
  const QFontDatabase db;
  for (const char* family : {NS_Resources::kWindowFontFamily, NS_Resources::kDisplayFontFamily,
                             NS_Resources::kBigFontFamily}) {
    SCOPED_TRACE(family);
    EXPECT_TRUE(db.families().contains(QString::fromLatin1(family)));
    EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(family))).family(), QString::fromLatin1(family));
  }
  EXPECT_TRUE(db.styles(QString::fromLatin1(NS_Resources::kDisplayFontFamily))
                  .contains(QStringLiteral("Bold")));
  QFont bold(QString::fromLatin1(NS_Resources::kDisplayFontFamily));
  bold.setBold(true);
  EXPECT_TRUE(QFontInfo(bold).bold());
  // Registering again changes nothing.
  EXPECT_TRUE(NS_Resources::registerEditorFonts());
}

TEST_F(Fonts, EveryFontHoldsEveryGlyphOfTheTable) {
  QList<uint> codes = restest::glyphTable().main().glyphs.keys();
  ASSERT_GT(codes.size(), 95);
  ASSERT_TRUE(codes.contains(0x20AC));
  for (const Face& face : kFaces) {
    const QFontMetrics fm(fontOf(face, 10));
    for (uint cp : codes)
      EXPECT_TRUE(fm.inFontUcs4(cp))
          << face.family << (face.bold ? " bold" : "") << " U+" << std::hex << cp;
  }
}

TEST_F(Fonts, TheEuroSignDrawsAnInfinitySignNotAnE) {
  for (const Face& face : kFaces) {
    SCOPED_TRACE(face.family);
    const QFont font = fontOf(face, 20);
    QRect euroInk, eInk;
    const QImage euro = drawn(font, 0x20AC, &euroInk);
    const QImage e = drawn(font, 'E', &eInk);
    EXPECT_NE(euro, e);
    // Two loops side by side: wider than tall, and lower than a capital.
    EXPECT_GT(euroInk.width(), euroInk.height());
    EXPECT_LT(euroInk.height(), eInk.height());
  }
}

// A face as the windows draw it: at one pixel a dot, unhinted.
// A face as the editor draws a dot face: one pixel a dot, unhinted, unsmoothed.
QFont wholeDots(const char* family, bool bold = false) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(10);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setBold(bold);
  return font;
}

// A glyph as a grid of dots, row by row ('#' a dot).
using Dots = QVector<QString>;

std::string shown(const Dots& d) { return QStringList(d.toList()).join('\n').toStdString(); }

// The glyph of cp as a face draws it at one pixel a dot, read back from its pixels: the ten rows
// of the em, the columns of its advance less the blank one after it.
Dots drawnDots(const QFont& font, uint cp) {
  const QString text = QString::fromUcs4(&cp, 1);
  const int advance = QFontMetrics(font).horizontalAdvance(text);
  QImage img(advance + 4, 14, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(2, 10, text);
  }
  Dots dots;
  for (int y = 2; y < 12; ++y) {
    QString row;
    for (int x = 2; x < 2 + advance - 1; ++x)
      row += qAlpha(img.pixel(x, y)) > 0 ? QLatin1Char('#') : QLatin1Char('.');
    dots << row;
  }
  return dots;
}

bool dotAt(const Dots& d, int row, int column) {
  return row < d.size() && column >= 0 && column < d[row].size() && d[row][column] == '#';
}

// The fewest dots in which two glyphs differ, however one is moved sideways against the other.
int dotDistance(const Dots& a, const Dots& b) {
  const int wa = a.isEmpty() ? 0 : a[0].size();
  const int wb = b.isEmpty() ? 0 : b[0].size();
  const int rows = qMax(a.size(), b.size());
  int fewest = INT_MAX;
  for (int shift = -wb; shift <= wa; ++shift) {
    int differ = 0;
    for (int r = 0; r < rows; ++r)
      for (int x = qMin(0, shift); x < qMax(wa, wb + shift); ++x)
        differ += dotAt(a, r, x) != dotAt(b, r, x - shift);
    fewest = qMin(fewest, differ);
  }
  return fewest;
}

// The runs of dots of each row.
QVector<int> rowRuns(const Dots& d) {
  QVector<int> runs;
  for (const QString& row : d) {
    int n = 0;
    for (int x = 0; x < row.size(); ++x)
      if (row[x] == '#' && (x == 0 || row[x - 1] != '#')) ++n;
    runs << n;
  }
  return runs;
}

// Characters that read alike when a dot or two is off.
const QVector<const char*> kLookAlikes = {"1lI|", "0OQ"};
// In the micro section's five rows also the B, the 8 and the 3, which differ by their left
// corners and stem ("-60dB" read "-60d8").
const QVector<const char*> kMicroLookAlikes = {"1lI|", "0OQ", "8B3"};

// Each two look-alikes a face holds differ by at least two dots; `dots` gives a glyph, empty
// when the face has none.
void expectLookAlikesApart(const QString& face, const std::function<Dots(uint)>& dots,
                           const QVector<const char*>& lookAlikes = kLookAlikes) {
  for (const char* set : lookAlikes)
    for (const char* a = set; *a; ++a)
      for (const char* b = a + 1; *b; ++b) {
        const Dots da = dots(uint(*a));
        const Dots db = dots(uint(*b));
        if (da.isEmpty() || db.isEmpty()) continue;
        EXPECT_GE(dotDistance(da, db), 2)
            << face.toStdString() << ": '" << *a << "' and '" << *b << "'\n"
            << shown(da) << "\n\n"
            << shown(db);
      }
}

TEST_F(Fonts, LookAlikesDifferByMoreThanADotInEveryFaceAndTable) {
  for (const Face& face : kFaces) {
    const QFont font = wholeDots(face.family, face.bold);
    expectLookAlikesApart(QString::fromLatin1(face.family) + (face.bold ? " bold" : ""),
                          [&](uint cp) { return drawnDots(font, cp); });
    // The small f stands as tall as the capitals: it keeps more than a corner apart from the F,
    // the narrow faces' four-column F included, or "Effect" reads "EFFect".
    EXPECT_GE(dotDistance(drawnDots(font, 'f'), drawnDots(font, 'F')), 4)
        << face.family << (face.bold ? " bold" : "");
  }
  // The generator's small labels: the micro section, and the micro section with its narrow forms.
  const artgen::GlyphTable& table = restest::glyphTable();
  const auto fromTable = [](const artgen::GlyphSet& set, const artgen::GlyphSet* over, uint cp) {
    if (over && over->has(cp)) return over->glyphs.value(cp).rows;
    return set.has(cp) ? set.glyphs.value(cp).rows : Dots();
  };
  expectLookAlikesApart(
      QStringLiteral("micro"), [&](uint cp) { return fromTable(table.micro(), nullptr, cp); },
      kMicroLookAlikes);
  expectLookAlikesApart(
      QStringLiteral("micro narrow"),
      [&](uint cp) { return fromTable(table.micro(), &table.narrow(), cp); }, kMicroLookAlikes);
  // Five rows leave a three-column O only its missing corners against the square zero, and a
  // three-column B only its right corners against the 8, which at one pixel a dot is not enough:
  // the micro O is wider than the zero, the micro B than the 8.
  EXPECT_GT(fromTable(table.micro(), nullptr, 'O')[0].size(),
            fromTable(table.micro(), nullptr, '0')[0].size());
  EXPECT_GT(fromTable(table.micro(), nullptr, 'B')[0].size(),
            fromTable(table.micro(), nullptr, '8')[0].size());
}

TEST_F(Fonts, BoldDotsNeverFuse) {
  // Every glyph of each bold face against its regular one: each row keeps as many runs of dots,
  // the runs only wider.
  const struct {
    const char* family;
    const artgen::GlyphSet* set;
  } faces[] = {{NS_Resources::kDisplayFontFamily, &restest::glyphTable().main()},
               {NS_Resources::kDisplayNarrowFontFamily, &restest::glyphTable().condensed()}};
  for (const auto& f : faces) {
    const QFont regular = wholeDots(f.family);
    const QFont bold = wholeDots(f.family, true);
    ASSERT_TRUE(QFontInfo(bold).bold()) << f.family;
    ASSERT_GT(drawnDots(bold, 'I')[1].count('#'), drawnDots(regular, 'I')[1].count('#'));
    for (uint cp : f.set->glyphs.keys()) {
      const Dots plain = drawnDots(regular, cp);
      const Dots heavy = drawnDots(bold, cp);
      EXPECT_EQ(rowRuns(heavy), rowRuns(plain)) << f.family << " U+" << std::hex << cp << "\n"
                                                << shown(plain) << "\n\n"
                                                << shown(heavy);
    }
  }
}

// The clear columns between a glyph and a mark set after it, counted where the mark has ink, from
// the glyph's ink in the same row and the rows beside it (a corner a pixel off touches as well).
int clearBefore(const Dots& glyph, const Dots& mark) {
  const int width = glyph.isEmpty() ? 0 : glyph[0].size();
  int fewest = INT_MAX;
  for (int r = 0; r < mark.size(); ++r) {
    const int left = mark[r].indexOf(QLatin1Char('#'));
    if (left < 0) continue;
    for (int g = qMax(0, r - 1); g <= qMin(glyph.size() - 1, r + 1); ++g) {
      const int right = glyph[g].lastIndexOf(QLatin1Char('#'));
      // The glyph's columns, the blank one after it, then the mark's.
      if (right >= 0) fewest = qMin(fewest, (width - 1 - right) + 1 + left);
    }
  }
  return fewest;
}

TEST_F(Fonts, AOneDotMarkStandsTwoColumnsClearOfTheGlyphBeforeIt) {
  // A mark one dot wide a single column from its neighbour reads as part of it at one pixel a dot:
  // "!!" as one mark, "1.41" as "141", "23:59" as "23159".
  for (const Face& face : kFaces) {
    const QFont font = wholeDots(face.family, face.bold);
    for (uint mark : {uint('!'), uint('.'), uint(':')}) {
      const Dots m = drawnDots(font, mark);
      for (uint cp = 0x21; cp < 0x7F; ++cp) {
        const Dots g = drawnDots(font, cp);
        EXPECT_GE(clearBefore(g, m), 2)
            << face.family << (face.bold ? " bold" : "") << ": '" << char(cp) << char(mark) << "'\n"
            << shown(g) << "\n\n"
            << shown(m);
      }
    }
  }
}

TEST_F(Fonts, AWStandsTwoColumnsClearOfTheGlyphAfterIt) {
  // Its stems stand a column apart: with one blank after it "WWWW" reads as an even comb. The
  // narrow faces keep the letter without the column, for a text that must fit; a bold face sets
  // every glyph a column further apart.
  for (const Face& face : kFaces) {
    const QFont font = wholeDots(face.family, face.bold);
    const bool narrow = QFontInfo(font).family().endsWith(QLatin1String("Narrow"));
    const Dots w = drawnDots(font, 'W');
    for (uint next : {uint('W'), uint('M'), uint('N'), uint('I')}) {
      const Dots g = drawnDots(font, next);
      EXPECT_EQ((narrow ? 1 : 2) + (face.bold ? 1 : 0), clearBefore(w, g))
          << face.family << (face.bold ? " bold" : "") << ": 'W" << char(next) << "'\n"
          << shown(w) << "\n\n"
          << shown(g);
    }
  }
}

TEST_F(Fonts, BoldLettersStandTwoColumnsApart) {
  // The bold strokes are two dots wide: with one blank column between two letters "MN" reads as
  // one glyph and "UVWX" as a run. Every pair of letters and digits keeps two.
  QString letters;
  for (char c = 'A'; c <= 'Z'; ++c) letters += QLatin1Char(c);
  for (char c = 'a'; c <= 'z'; ++c) letters += QLatin1Char(c);
  for (char c = '0'; c <= '9'; ++c) letters += QLatin1Char(c);
  for (const Face& face : kFaces) {
    if (!face.bold) continue;
    const QFont font = wholeDots(face.family, true);
    for (QChar a : letters)
      for (QChar b : letters) {
        const Dots first = drawnDots(font, a.unicode()), second = drawnDots(font, b.unicode());
        EXPECT_GE(clearBefore(first, second), 2)
            << face.family << ": '" << char(a.unicode()) << char(b.unicode()) << "'\n"
            << shown(first) << "\n\n"
            << shown(second);
      }
  }
}

TEST_F(Fonts, AMnemonicsUnderlineKeepsAClearRowUnderTheLetters) {
  // Menus and buttons underline their shortcut letter: on the baseline the line joins the
  // letters' stems and "F" reads "E", "O" reads "Q".
  for (const Face& face : kFaces) {
    QFont font = wholeDots(face.family, face.bold);
    font.setUnderline(true);
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      p.setFont(font);
      p.setPen(Qt::black);
      p.drawText(4, 10, QStringLiteral("FO"));
    }
    QVector<bool> inked(img.height(), false);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qGray(img.pixel(x, y)) < 128) inked[y] = true;
    // The letters stand on row 9 (baseline 10); the underline is the lowest inked row.
    const int line = inked.lastIndexOf(true);
    EXPECT_GE(line, 11) << face.family << (face.bold ? " bold" : "");
    EXPECT_FALSE(inked.value(line - 1))
        << face.family << (face.bold ? " bold" : "") << ": the underline joins the row above it";
    EXPECT_TRUE(inked.value(9)) << face.family;
  }
}

TEST_F(Fonts, AnNDrawsItsDiagonalAcrossThreeRowsInEveryTable) {
  // Two dots between its stems read as the bar of an H at one pixel a dot.
  const artgen::GlyphTable& table = restest::glyphTable();
  const struct {
    const char* name;
    const artgen::GlyphSet* set;
  } sets[] = {
      {"main", &table.main()}, {"condensed", &table.condensed()}, {"micro", &table.micro()}};
  for (const auto& s : sets) {
    if (!s.set->has('N')) continue;
    const Dots n = s.set->glyphs.value('N').rows;
    QSet<int> rows;
    for (int r = 0; r < n.size(); ++r)
      for (int x = 1; x + 1 < n[r].size(); ++x)
        if (n[r][x] == '#') rows.insert(r);
    EXPECT_GE(rows.size(), 3) << s.name << "\n" << shown(n);
  }
}

TEST_F(Fonts, AMicroBowlIsClosedSoPAndRNeverReadAsFAndK) {
  // Three columns wide, a bowl cut at its corners reads as an F's arms at one pixel a dot
  // ("INPUT" read "INFUT", "HPF" read "HFF"): the bowl's hole has a dot on all eight sides.
  const artgen::GlyphSet& micro = restest::glyphTable().micro();
  for (char letter : {'P', 'R'}) {
    const Dots d = micro.glyphs.value(uint(letter)).rows;
    bool closed = false;
    for (int r = 1; r + 1 < d.size(); ++r)
      for (int x = 1; x + 1 < d[r].size(); ++x) {
        bool ring = !dotAt(d, r, x);
        for (int dr = -1; dr <= 1; ++dr)
          for (int dx = -1; dx <= 1; ++dx)
            if (dr || dx) ring = ring && dotAt(d, r + dr, x + dx);
        closed = closed || ring;
      }
    EXPECT_TRUE(closed) << "micro '" << letter << "'\n" << shown(d);
  }
  for (const char* pair : {"PF", "RK", "NH", "PR", "B8"})
    EXPECT_GE(
        dotDistance(micro.glyphs.value(uint(pair[0])).rows, micro.glyphs.value(uint(pair[1])).rows),
        2)
        << "micro '" << pair[0] << "' and '" << pair[1] << "'";
}

// The rows of a glyph that hold a dot, top to bottom.
QVector<int> inkedRows(const Dots& d) {
  QVector<int> rows;
  for (int r = 0; r < d.size(); ++r)
    if (d[r].contains('#')) rows << r;
  return rows;
}

TEST_F(Fonts, AVNarrowsToItsPointOverItsLowerThirdInEveryFaceAndTable) {
  // Straight stems down to the last row but one read as a U at one pixel a dot: over the lower
  // third of its height a V (and a v) keeps its left edge's column clear.
  const auto expectPointed = [](const std::string& face, const Dots& d, char letter) {
    const QVector<int> rows = inkedRows(d);
    ASSERT_FALSE(rows.isEmpty()) << face << " '" << letter << "'";
    const int height = rows.last() - rows.first() + 1;
    int left = INT_MAX;
    for (const QString& row : d)
      if (row.contains('#')) left = qMin(left, int(row.indexOf('#')));
    for (int r = rows.last() - (height + 2) / 3 + 1; r <= rows.last(); ++r)
      EXPECT_NE(d[r].indexOf('#'), left) << face << " '" << letter << "'\n" << shown(d);
  };
  for (const Face& face : kFaces) {
    const QFont font = wholeDots(face.family, face.bold);
    for (char letter : {'V', 'v'})
      expectPointed(std::string(face.family) + (face.bold ? " bold" : ""),
                    drawnDots(font, uint(letter)), letter);
  }
  expectPointed("micro", restest::glyphTable().micro().glyphs.value('V').rows, 'V');
  expectPointed("micro narrow", restest::glyphTable().narrow().glyphs.value('V').rows, 'V');
}

TEST_F(Fonts, APlusMinusIsASquarePlusOverItsBarInEveryFace) {
  // A plus taller than wide over a bar reads as a "t" underlined.
  for (const Face& face : kFaces) {
    const Dots d = drawnDots(wholeDots(face.family, face.bold), 0xB1);
    const QVector<int> rows = inkedRows(d);
    ASSERT_GE(rows.size(), 3) << face.family;
    int plusRows = 0;
    while (plusRows < rows.size() && rows[plusRows] == rows.first() + plusRows) ++plusRows;
    ASSERT_LT(plusRows, rows.size()) << face.family << ": the bar touches the plus\n" << shown(d);
    int armWidth = 0;
    for (int r = rows.first(); r < rows.first() + plusRows; ++r)
      armWidth = qMax(armWidth, int(d[r].count('#')));
    EXPECT_LE(qAbs(plusRows - armWidth), 1) << face.family << (face.bold ? " bold" : "") << "\n"
                                            << shown(d);
  }
}

// The holes of a glyph: its blank dots that no step across a side of a dot leads out of the
// glyph from.
int holes(const Dots& d) {
  const int h = d.size(), w = d.isEmpty() ? 0 : d[0].size();
  QVector<QVector<int>> seen(h, QVector<int>(w, 0));
  int count = 0;
  for (int y0 = 0; y0 < h; ++y0)
    for (int x0 = 0; x0 < w; ++x0) {
      if (dotAt(d, y0, x0) || seen[y0][x0]) continue;
      bool open = false;
      QVector<QPoint> todo{QPoint(x0, y0)};
      seen[y0][x0] = 1;
      while (!todo.isEmpty()) {
        const QPoint at = todo.takeLast();
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
          const QPoint n = at + step;
          if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h) {
            open = true;
          } else if (!dotAt(d, n.y(), n.x()) && !seen[n.y()][n.x()]) {
            seen[n.y()][n.x()] = 1;
            todo.append(n);
          }
        }
      }
      count += open ? 0 : 1;
    }
  return count;
}

TEST_F(Fonts, AnInfinitySignIsTwoClosedRoundLoopsWithFlatTopsInEveryFace) {
  // At one pixel a dot a loop whose top and bottom are single dots reads as the strokes of an
  // omega: each loop is closed round a hole and has a top and a bottom two dots long at least.
  for (const Face& face : kFaces) {
    const QFont font = wholeDots(face.family, face.bold);
    for (uint cp : {0x221Eu, 0x20ACu}) {
      const Dots d = drawnDots(font, cp);
      const QVector<int> rows = inkedRows(d);
      ASSERT_FALSE(rows.isEmpty());
      const auto trace = [&] {
        return std::string(face.family) + (face.bold ? " bold" : "") + "\n" + shown(d);
      };
      EXPECT_EQ(holes(d), 2) << trace();
      // Round loops: the top and bottom stand a column in from the sides (square loops read as
      // "00" or a boxed X).
      int left = INT_MAX, right = -1;
      for (int r : rows) {
        left = qMin(left, int(d[r].indexOf('#')));
        right = qMax(right, int(d[r].lastIndexOf('#')));
      }
      for (int r : {rows.first(), rows.last()}) {
        const QStringList runs = d[r].split('.', Qt::SkipEmptyParts);
        ASSERT_EQ(runs.size(), 2) << trace();
        for (const QString& run : runs) EXPECT_GE(run.size(), 2) << trace();
        EXPECT_GT(d[r].indexOf('#'), left) << trace();
        EXPECT_LT(d[r].lastIndexOf('#'), right) << trace();
      }
    }
  }
}

TEST_F(Fonts, SmallUmlautsKeepARowBetweenTheirDotsAndTheirLetter) {
  // In every face, bold ones too, the two dots of a small a, o or u with diaeresis stand a clear
  // row above the letter: set on it, the bold dots join the letter's top into the bar of an "a".
  for (const Face& face : kFaces) {
    const QFont font = wholeDots(face.family, face.bold);
    for (uint cp : {0xE4u, 0xF6u, 0xFCu}) {
      const Dots dots = drawnDots(font, cp);
      int top = 0;
      while (top < dots.size() && !dots[top].contains('#')) ++top;
      ASSERT_LT(top + 2, dots.size());
      EXPECT_FALSE(dots[top + 1].contains('#'))
          << face.family << (face.bold ? " bold" : "") << " U+" << std::hex << cp << "\n"
          << shown(dots);
    }
  }
}

// A glyph as the artwork generator sets it in a style, read back from its pixels: the rows of
// the style's set, the columns of its width.
Dots setDots(const artgen::TextStyle& style, uint cp) {
  const artgen::DotText text(restest::glyphTable());
  const QString s = QString::fromUcs4(&cp, 1);
  const int w = text.width(s, style);
  QImage img(w + 2, style.set->height + 2, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    text.draw(p, 1, 1 + style.set->capTop, s, Qt::black, style);
  }
  Dots dots;
  for (int y = 1; y <= style.set->height; ++y) {
    QString row;
    for (int x = 1; x <= w; ++x) row += qAlpha(img.pixel(x, y)) > 0 ? '#' : '.';
    dots << row;
  }
  return dots;
}

// The length of the run of dots through a column of a row (0 where the column is blank).
int runAt(const QString& row, int column) {
  if (column < 0 || column >= row.size() || row[column] != '#') return 0;
  int a = column, b = column;
  while (a > 0 && row[a - 1] == '#') --a;
  while (b + 1 < row.size() && row[b + 1] == '#') ++b;
  return b - a + 1;
}

// A brace, not a parenthesis: a straight stem, a nib one column out at mid-height, and ends
// that turn away from the nib in a run longer than the stem is wide.
bool readsAsBrace(const Dots& d, bool opening) {
  const QVector<int> rows = inkedRows(d);
  if (rows.size() < 5) return false;
  const auto edge = [&](int r) {  // the side of the nib
    return opening ? int(d[r].indexOf('#')) : int(d[r].lastIndexOf('#'));
  };
  const int mid = rows[rows.size() / 2];
  const int stem = edge(rows[1]);
  for (int r = rows[1]; r < rows.last(); ++r)
    if (r != mid && edge(r) != stem) return false;
  if (opening ? edge(mid) >= stem : edge(mid) <= stem) return false;
  const int stemWidth = runAt(d[rows[1]], stem);
  for (int r : {rows.first(), rows.last()}) {
    const int end = opening ? int(d[r].lastIndexOf('#')) : int(d[r].indexOf('#'));
    if (runAt(d[r], end) <= stemWidth) return false;
  }
  return true;
}

// A plus with arms two dots long at least: a bar five dots across through a stem five rows high.
// `rows` are the plus's rows (the plus-minus's bar below them left out).
bool readsAsPlus(const Dots& d, const QVector<int>& rows) {
  if (rows.size() < 5) return false;
  const int mid = rows[rows.size() / 2];
  int bar = 0;
  for (const QString& run : d[mid].split('.', Qt::SkipEmptyParts)) bar = qMax(bar, int(run.size()));
  return bar >= 5 && rowRuns(d).value(rows.first()) == 1 && rowRuns(d).value(rows.last()) == 1;
}

// A plus over a clear row over a bar at least as wide as the plus.
bool readsAsPlusMinus(const Dots& d) {
  const QVector<int> rows = inkedRows(d);
  QVector<int> plus;
  for (int r : rows)
    if (plus.isEmpty() || r == plus.last() + 1) plus << r;
  if (plus.size() + 1 != rows.size() || rows.last() < plus.last() + 2) return false;
  return readsAsPlus(d, plus) && d[rows.last()].count('#') >= d[plus[plus.size() / 2]].count('#');
}

// A small s, not a z: as wide as the capital S and standing below its top; a bar over the left
// side, the right side over a bar, each bar the glyph's width.
bool readsAsSmallS(const Dots& d, const Dots& capital) {
  const QVector<int> rows = inkedRows(d);
  if (rows.size() != 4 || d[0].size() != capital[0].size()) return false;
  if (rows.first() <= inkedRows(capital).first()) return false;
  const int w = d[0].size();
  return d[rows[0]].count('#') == w && d[rows[3]].count('#') == w && d[rows[1]].indexOf('#') == 0 &&
         d[rows[1]].count('#') == 1 && d[rows[2]].lastIndexOf('#') == w - 1 &&
         d[rows[2]].count('#') == 1;
}

// A small m: three stems that reach the baseline.
bool readsAsSmallM(const Dots& d) {
  const QVector<int> rows = inkedRows(d);
  if (rows.size() < 4) return false;
  for (int k = 1; k < rows.size(); ++k)
    if (rowRuns(d)[rows[k]] != 3) return false;
  return true;
}

TEST_F(Fonts, GlyphsKeepTheShapeThatTellsThemApartInEveryFaceAndTable) {
  // At one pixel a dot: braces with pointed ends read as parentheses, a plus three dots across
  // as a dot, a small s with slanted ends and no corner (or two columns wide) as a z, and a
  // small m whose middle stem stops short as another letter than the m the captions set
  // elsewhere.
  const artgen::DotText text(restest::glyphTable());
  artgen::TextStyle narrow = text.microStyle();
  narrow.narrow = true;
  const auto fromStyle = [&](const artgen::TextStyle& st) {
    return [st](uint cp) { return setDots(st, cp); };
  };
  struct Source {
    std::string name;
    std::function<Dots(uint)> dots;
  };
  QVector<Source> fonts;
  for (const Face& face : kFaces) {
    const QFont font = wholeDots(face.family, face.bold);
    fonts.append({std::string(face.family) + (face.bold ? " bold" : ""),
                  [font](uint cp) { return drawnDots(font, cp); }});
  }
  // The generator's styles that set running text with the glyph (the condensed style's plus is
  // the five-column cells' form; the micro set's five rows hold a plus-minus three dots across).
  const QVector<Source> textStyles = {{"generator main", fromStyle(text.mainStyle())},
                                      {"generator condensed", fromStyle(text.condensedStyle())}};
  const QVector<Source> microStyles = {{"generator micro", fromStyle(text.microStyle())},
                                       {"generator micro narrow", fromStyle(narrow)}};
  const struct {
    uint cp;
    QVector<Source> sources;
    std::function<bool(const Dots&, const Source&)> reads;
  } cases[] = {
      {'{', fonts + textStyles, [](const Dots& d, const Source&) { return readsAsBrace(d, true); }},
      {'}', fonts + textStyles,
       [](const Dots& d, const Source&) { return readsAsBrace(d, false); }},
      {'+', fonts, [](const Dots& d, const Source&) { return readsAsPlus(d, inkedRows(d)); }},
      {0xB1, fonts + textStyles, [](const Dots& d, const Source&) { return readsAsPlusMinus(d); }},
      {'s', microStyles,
       [](const Dots& d, const Source& src) { return readsAsSmallS(d, src.dots('S')); }},
      {'m', fonts + textStyles + microStyles,
       [](const Dots& d, const Source&) { return readsAsSmallM(d); }},
  };
  for (const auto& c : cases)
    for (const Source& src : c.sources) {
      const Dots d = src.dots(c.cp);
      EXPECT_TRUE(c.reads(d, src)) << src.name << " U+" << std::hex << c.cp << "\n" << shown(d);
    }
}

}  // namespace
