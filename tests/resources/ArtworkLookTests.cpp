// What the generated pictures show where the windows rely on it: the part of a direction key
// each frame lights, and every caption beside its control.
#include <functional>

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QXmlStreamReader>
#include <QtMath>
#include <algorithm>
#include <climits>

#include "resources/data/EqGraphRange.h"
#include "resources/data/GeqGraphRange.h"
#include "resources/generator/ArtCaptions.h"
#include "resources/generator/KeyLabels.h"
#include "resources/generator/KnobRings.h"
#include "rules/fx/EffectFormat.h"
#include "rules/fx/EffectFormatTables.h"
#include "rules/fx/EffectTables.h"
#include "server/Utilities.h"
#include "tests/resources/ResourceFixture.h"

namespace {

QImage picture(const char* name) {
  return NS_Utilities::loadPixmap(QStringLiteral(":/images/") + QLatin1String(name))
      .toImage()
      .convertToFormat(QImage::Format_ARGB32);
}

int brightness(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }

// How far in grey a pixel of plain face round a text may stray from the face's median.
constexpr int kRingTolerance = 5;

// How much brighter frame n is than the idle frame 0 over the ring of a round key, summed over
// a few points around the centre direction of a part. Directions: degrees clockwise from twelve
// o'clock.
int gainAt(const QImage& strip, int frames, int n, double direction) {
  const int side = strip.height() / frames;
  const QPointF c(side / 2.0, side / 2.0);
  int sum = 0;
  for (double d = -25; d <= 25; d += 5) {
    for (double radius = side * 0.30; radius <= side * 0.42; radius += 2) {
      const double a = qDegreesToRadians(direction + d);
      const QPoint at(qFloor(c.x() + radius * std::sin(a)), qFloor(c.y() - radius * std::cos(a)));
      sum += brightness(strip.pixel(at.x(), at.y() + n * side)) - brightness(strip.pixel(at));
    }
  }
  return sum;
}

}  // namespace

TEST(RoundKeyPictures, FrameNLightsThePartTheKeyReportsAsN) {
  // Four sectors: frame 1 up, 2 down, 3 left, 4 right; two halves: 1 upper, 2 lower.
  const struct {
    const char* name;
    int frames;
    QVector<double> directions;  // of frames 1, 2, ...
  } keys[] = {
      {"FieldRotation/frot_psw_ofs.png", 5, {0, 180, 270, 90}},
      {"FieldRotation/frot_psw_rds.png", 3, {0, 180}},
      {"FieldRotation/frot_psw_deg.png", 3, {0, 180}},
  };
  for (const auto& key : keys) {
    SCOPED_TRACE(key.name);
    const QImage strip = picture(key.name);
    ASSERT_FALSE(strip.isNull());
    ASSERT_EQ(strip.height() % key.frames, 0);
    for (int n = 1; n < key.frames; ++n) {
      SCOPED_TRACE(n);
      const double lit = key.directions[n - 1];
      const int litGain = gainAt(strip, key.frames, n, lit);
      EXPECT_GT(litGain, 0);
      for (double other : key.directions) {
        if (other == lit) continue;
        EXPECT_GT(litGain, 4 * std::abs(gainAt(strip, key.frames, n, other)) + 100)
            << "part at " << other << " degrees";
      }
    }
  }
}

namespace {

const artgen::ArtRow* rowNamed(const QString& name) {
  for (const artgen::ArtRow& r : restest::manifestRows())
    if (r.name == name) return &r;
  return nullptr;
}

// Every picture's frame size, as the generator places the captions with them.
const QHash<QString, QSize>& frameSizes() {
  static const QHash<QString, QSize> sizes = [] {
    QHash<QString, QSize> s;
    for (const artgen::ArtRow& r : restest::manifestRows())
      s.insert(r.name, QSize(r.frameWidth(), r.frameHeight()));
    return s;
  }();
  return sizes;
}

// Pixels that stand out from the picture's face around a caption: text, not background.
bool inked(const QImage& img, const QPoint& at, int baseline) {
  return std::abs(qGray(img.pixel(at)) - baseline) > 70;
}

// The ink of a dot text in its box: the colour of the box that stands out most from the
// pixels round it.
QRgb inkIn(const QImage& img, const QRect& box) {
  QVector<int> round;
  for (int x = box.left() - 1; x <= box.right() + 1; ++x)
    for (int y : {box.top() - 1, box.bottom() + 1})
      if (img.rect().contains(x, y)) round.append(qGray(img.pixel(x, y)));
  std::sort(round.begin(), round.end());
  const int face = round.value(round.size() / 2);
  QRgb ink = img.pixel(box.topLeft());
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (std::abs(qGray(img.pixel(x, y)) - face) > std::abs(qGray(ink) - face))
        ink = img.pixel(x, y);
  return ink;
}

// Whether a text's box stands clear: the ring of pixels just outside it lies inside the
// picture and is plain face, each pixel within a shade of the face the text stands on in its
// row (the pixels of the box's row, or of its nearest row, that are not ink): a face's gradient
// changes a shade or two a row, a bevel, frame line or rim a good deal more. Otherwise names
// the first pixel that is not.
bool clearRing(const QImage& img, const QRect& box, QRgb ink, QString* why) {
  const QRect ring = box.adjusted(-1, -1, 1, 1);
  if (!img.rect().contains(ring)) {
    *why = QStringLiteral("the text reaches the picture's edge");
    return false;
  }
  QVector<int> faceOfRow(box.height(), -1);
  for (int y = box.top(); y <= box.bottom(); ++y) {
    QVector<int> greys;
    for (int x = box.left(); x <= box.right(); ++x)
      if (img.pixel(x, y) != ink) greys.append(qGray(img.pixel(x, y)));
    std::sort(greys.begin(), greys.end());
    faceOfRow[y - box.top()] = greys.isEmpty() ? -1 : greys[greys.size() / 2];
  }
  for (int k = 1; k < faceOfRow.size(); ++k)
    if (faceOfRow[k] < 0) faceOfRow[k] = faceOfRow[k - 1];
  for (int k = faceOfRow.size() - 2; k >= 0; --k)
    if (faceOfRow[k] < 0) faceOfRow[k] = faceOfRow[k + 1];
  // A line through the box shows as a row whose face jumps from the rows round it.
  for (int k = 0; k < faceOfRow.size(); ++k) {
    const int y = box.top() + k;
    const int before = k > 0 ? faceOfRow[k - 1] : qGray(img.pixel(box.left(), y - 1));
    if (std::abs(faceOfRow[k] - before) > 6) {
      *why = QStringLiteral("a line through the text at row %1: %2 on a face of %3")
                 .arg(y)
                 .arg(faceOfRow[k])
                 .arg(before);
      return false;
    }
  }
  for (int y = ring.top(); y <= ring.bottom(); ++y)
    for (int x = ring.left(); x <= ring.right(); ++x) {
      if (box.contains(x, y)) continue;
      const int face = faceOfRow[qBound(0, y - box.top(), box.height() - 1)];
      if (std::abs(qGray(img.pixel(x, y)) - face) > kRingTolerance) {
        *why = QStringLiteral("grey %1 at %2,%3 beside the text, on a face of %4")
                   .arg(qGray(img.pixel(x, y)))
                   .arg(x)
                   .arg(y)
                   .arg(face);
        return false;
      }
    }
  return true;
}

// The caption table of the source tree.
bool readCaptionTable(QVector<artgen::CaptionRow>* rows, QString* error) {
  return artgen::parseCaptions(restest::readSourceFile(QStringLiteral("resources/captions.tsv")),
                               QStringLiteral("captions.tsv"), rows, error);
}

// Every caption of the table, placed as the generator places it, by picture; the table's rows
// in *rows. Placed once for all the tests that read it (placing reads every form).
const QHash<QString, QVector<artgen::PlacedCaption>>& placedCaptions(
    QVector<artgen::CaptionRow>* rows) {
  static QVector<artgen::CaptionRow> table;
  static const QHash<QString, QVector<artgen::PlacedCaption>> placed = [] {
    QHash<QString, QVector<artgen::PlacedCaption>> out;
    QString error;
    EXPECT_TRUE(readCaptionTable(&table, &error)) << error.toStdString();
    const artgen::DotText text(restest::glyphTable());
    EXPECT_TRUE(artgen::placeCaptions(table, QStringLiteral(VIREO_SOURCE_DIR), text, &out, &error,
                                      &frameSizes()))
        << error.toStdString();
    return out;
  }();
  *rows = table;
  return placed;
}

}  // namespace

TEST(Captions, EveryCaptionSitsBesideItsControlAndIsDrawnThere) {
  QVector<artgen::CaptionRow> rows;
  const auto& placed = placedCaptions(&rows);
  ASSERT_FALSE(rows.isEmpty());
  QString error;
  const artgen::DotText text(restest::glyphTable());
  QHash<QString, int> nth;  // the next caption of each picture, in the table's order
  for (const artgen::CaptionRow& row : rows) {
    SCOPED_TRACE(QStringLiteral("captions.tsv:%1 %2 '%3'")
                     .arg(row.line)
                     .arg(row.control, row.text)
                     .toStdString());
    const artgen::ArtRow* picture = rowNamed(row.picture);
    ASSERT_NE(picture, nullptr);
    QHash<QString, QRect> rects;
    QSet<QString> bare;
    ASSERT_TRUE(
        artgen::formRects(restest::readSourceFile(row.form), row.origin, &rects, &error, &bare))
        << error.toStdString();
    QRect control;
    ASSERT_TRUE(artgen::controlRect(rects, row.control, &control, &error)) << error.toStdString();
    for (const QString& hidden : row.hides)
      EXPECT_TRUE(rects.contains(hidden)) << "no widget " << hidden.toStdString();
    const artgen::PlacedCaption c = placed.value(row.picture).value(nth[row.picture]++);
    EXPECT_EQ(c.control, control);
    // Whole, inside the picture's frame, the text at its full width.
    const QRect frame(0, 0, picture->frameWidth(), picture->frameHeight());
    EXPECT_TRUE(frame.contains(c.box)) << c.box.x() << "," << c.box.y();
    EXPECT_EQ(c.box.width(), artgen::captionWidth(text, row.text, c.style));
    // Beside its control (one at its side may stand out to its column's line, one above rise
    // to its row's baseline), on no control of the form (frames and backgrounds that hold the
    // caption whole, and widgets that draw nothing such as invisible key-group frames, do not
    // count, nor widgets the window hides while the control shows).
    const bool sideways =
        row.side == artgen::CaptionSide::Left || row.side == artgen::CaptionSide::Right;
    const int reach = sideways ? 20 : 4;
    const int rise = row.side == artgen::CaptionSide::Above ? 4 + 10 : 4;
    const QRect near = c.control.adjusted(-reach, -rise, reach, 4);
    EXPECT_TRUE(near.intersects(c.box) && !c.control.intersects(c.box));
    for (auto it = rects.cbegin(); it != rects.cend(); ++it) {
      if (it.value().contains(c.box) || !it.value().intersects(c.box)) continue;
      if (bare.contains(it.key()) || row.hides.contains(it.key())) continue;
      ADD_FAILURE() << "the caption covers " << it.key().toStdString();
    }
    // Drawn there in every frame: ink inside its box, none on the face just around it.
    const QImage img = NS_Utilities::loadPixmap(QStringLiteral(":/images/") + row.picture)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(img.isNull());
    for (int f = 0; f < picture->frames; ++f) {
      SCOPED_TRACE(f);
      const QPoint o = picture->frameRect(f).topLeft();
      const QRect box = c.box.translated(o);
      const QRect ring = box.adjusted(-2, -2, 2, 2) & frame.translated(o);
      const QRect control = c.control.translated(o);
      QVector<int> face;
      for (int y = ring.top(); y <= ring.bottom(); ++y)
        for (int x = ring.left(); x <= ring.right(); ++x)
          if (!box.contains(x, y)) face.append(qGray(img.pixel(x, y)));
      std::sort(face.begin(), face.end());
      const int baseline = face.value(face.size() / 2);
      int inside = 0, outside = 0;
      for (int y = ring.top(); y <= ring.bottom(); ++y) {
        for (int x = ring.left(); x <= ring.right(); ++x) {
          const QPoint at(x, y);
          if (box.contains(at))
            inside += inked(img, at, baseline);
          else if (!control.contains(at))
            outside += inked(img, at, baseline);
        }
      }
      if (row.frames.isEmpty() || row.frames.contains(f)) {
        EXPECT_GE(inside, 2 * row.text.size()) << "no caption drawn in its box";
      } else {
        // A frame in which the window hides the control carries no caption for it.
        EXPECT_EQ(inside, 0) << "a caption in a frame without its control";
      }
      EXPECT_EQ(outside, 0) << "ink around the caption's box";
    }
  }
}

// Two captions of different controls that show in one frame stand apart as two: three clear rows
// between them, or eight clear columns (a row's gap) beside each other. Nearer, stacked or one a
// little higher than the other, they read as one caption ("OFF" at a lever's lower end over the
// unit "dB" of the read-out beside it read "OFF dB").
TEST(Captions, CaptionsOfDifferentControlsNeverReadAsOne) {
  QVector<artgen::CaptionRow> rows;
  const auto& placed = placedCaptions(&rows);
  int pairs = 0;
  for (auto it = placed.cbegin(); it != placed.cend(); ++it) {
    const QVector<artgen::PlacedCaption>& cs = it.value();
    for (int i = 0; i < cs.size(); ++i)
      for (int j = i + 1; j < cs.size(); ++j) {
        const artgen::PlacedCaption& a = cs[i];
        const artgen::PlacedCaption& b = cs[j];
        if (a.control == b.control) continue;
        bool together = a.frames.isEmpty() || b.frames.isEmpty();
        for (int f : a.frames) together = together || b.frames.contains(f);
        if (!together) continue;
        ++pairs;
        const int across =
            qMax(a.box.left(), b.box.left()) - qMin(a.box.right(), b.box.right()) - 1;
        const int down = qMax(a.box.top(), b.box.top()) - qMin(a.box.bottom(), b.box.bottom()) - 1;
        EXPECT_TRUE(down >= 3 || across >= 8)
            << it.key().toStdString() << ": '" << a.text.toStdString() << "' and '"
            << b.text.toStdString() << "', " << down << " clear rows and " << across
            << " clear columns apart";
      }
  }
  EXPECT_GT(pairs, 0);
}

// Every caption of the table, as the generator places it, in every frame that carries it: a
// clear column and row of face between its ink and any frame line, bevel or edge.
TEST(Captions, EveryCaptionStandsClearOfEveryFrameLine) {
  QVector<artgen::CaptionRow> rows;
  const auto& placed = placedCaptions(&rows);
  int checked = 0;
  for (auto it = placed.cbegin(); it != placed.cend(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    const artgen::ArtRow* row = rowNamed(it.key());
    ASSERT_NE(row, nullptr);
    const QImage strip = picture(it.key().toLatin1().constData());
    ASSERT_FALSE(strip.isNull());
    for (int f = 0; f < row->frames; ++f) {
      const QImage frame = strip.copy(row->frameRect(f));
      for (const artgen::PlacedCaption& c : it.value()) {
        if (!c.inFrame(f)) continue;
        QString why;
        EXPECT_TRUE(clearRing(frame, c.box, inkIn(frame, c.box), &why))
            << "frame " << f << " '" << c.text.toStdString() << "': " << why.toStdString();
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 0);
}

namespace {

// A text the generator drew, as its text table lists it.
struct TableText {
  QString picture;
  int frame = 0;
  QRect box;  // of its dots, in the frame
  QColor ink;
  QString text;
};

QVector<TableText> drawnTexts() {
  QVector<TableText> out;
  QFile f(QStringLiteral(VIREO_ARTWORK_DIR "/texts.tsv"));
  if (!f.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QStringList c = QString::fromUtf8(line).split(QLatin1Char('\t'));
    if (c.size() != 8) continue;
    out.append({c[0], c[1].toInt(), QRect(c[2].toInt(), c[3].toInt(), c[4].toInt(), c[5].toInt()),
                QColor(c[6]), c[7]});
  }
  return out;
}

// A pixel's shade, transparency below black.
int shade(QRgb c) { return qGray(c) * qAlpha(c) / 255 - (255 - qAlpha(c)); }

// How far the face round a text may stray from the face of its row: a gradient changes a
// shade or two a row, a frame line, bevel or rim a good deal more.
constexpr int kFaceTolerance = 7;

// Whether a pixel is the text's ink (a pixel of a smoothed dot nearly so).
bool isInk(QRgb c, const QColor& ink) {
  return std::abs(qRed(c) - ink.red()) + std::abs(qGreen(c) - ink.green()) +
                 std::abs(qBlue(c) - ink.blue()) <
             48 &&
         std::abs(qAlpha(c) - ink.alpha()) < 48;
}

// Whether `clear` pixels of plain face stand between a text's dots and any line or edge drawn
// in the frame: the face of each row of the text is the median shade of the row's pixels that
// are not ink; the rings outside the box keep to the face of the row they are
// level with (the nearest row of the box above and below it), and no row of the box jumps
// from the one before (a line through the text). Pixels beyond the frame are not the
// picture's. Otherwise names the first pixel that is not clear.
bool clearAround(const QImage& frame, const QRect& box, const QColor& ink, int clear,
                 QString* why) {
  const QRect ring = box.adjusted(-clear, -clear, clear, clear);
  QVector<int> faceOfRow;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    QVector<int> shades;
    for (int x = ring.left(); x <= ring.right(); ++x)
      if (frame.rect().contains(x, y) && !isInk(frame.pixel(x, y), ink))
        shades.append(shade(frame.pixel(x, y)));
    std::sort(shades.begin(), shades.end());
    faceOfRow.append(shades.isEmpty() ? INT_MIN : shades[shades.size() / 2]);
  }
  for (int k = 1; k < faceOfRow.size(); ++k)
    if (faceOfRow[k] == INT_MIN) faceOfRow[k] = faceOfRow[k - 1];
  for (int k = faceOfRow.size() - 2; k >= 0; --k)
    if (faceOfRow[k] == INT_MIN) faceOfRow[k] = faceOfRow[k + 1];
  for (int k = 1; k < faceOfRow.size(); ++k)
    if (std::abs(faceOfRow[k] - faceOfRow[k - 1]) > kFaceTolerance) {
      *why = QStringLiteral("a line through the text at row %1").arg(box.top() + k);
      return false;
    }
  for (int y = ring.top(); y <= ring.bottom(); ++y)
    for (int x = ring.left(); x <= ring.right(); ++x) {
      if (box.contains(x, y) || !frame.rect().contains(x, y)) continue;
      const int face = faceOfRow[qBound(0, y - box.top(), box.height() - 1)];
      const int s = shade(frame.pixel(x, y));
      if (std::abs(s - face) > kFaceTolerance) {
        *why = QStringLiteral("shade %1 at %2,%3, %4 px from the text, on a face of %5")
                   .arg(s)
                   .arg(x)
                   .arg(y)
                   .arg(qMax(qMax(box.left() - x, x - box.right()),
                             qMax(box.top() - y, y - box.bottom())))
                   .arg(face);
        return false;
      }
    }
  return true;
}

}  // namespace

// Every text the generator draws (captions, scale numbers, box labels, titles, legends) in
// every frame: two clear pixels of plain face between its dots and any line, edge or other
// text of the frame. A key's legend keeps one clear pixel inside its bevel: the keys are the
// windows' size, most too short for two clear rows above and below a legend (their families'
// faces are checked by the key tests).
TEST(Captions, EveryTextStandsTwoPixelsClearOfEveryLineAndText) {
  const QVector<TableText> texts = drawnTexts();
  ASSERT_GT(texts.size(), 500) << "no text table beside the pictures";
  QHash<QString, QVector<int>> byPicture;
  for (int i = 0; i < texts.size(); ++i) byPicture[texts[i].picture].append(i);
  // The pictures not mended yet: each must still fail, every other must pass.
  QSet<QString> notYet;
  for (const QByteArray& line :
       restest::readSourceFile(QStringLiteral("tests/resources/texts-not-yet-clear.txt"))
           .split('\n'))
    if (!line.trimmed().isEmpty() && !line.startsWith('#'))
      notYet.insert(QString::fromUtf8(line.trimmed()));
  QStringList faults, nowClear;
  for (auto it = byPicture.cbegin(); it != byPicture.cend(); ++it) {
    const artgen::ArtRow* row = rowNamed(it.key());
    ASSERT_NE(row, nullptr) << it.key().toStdString();
    const QImage strip = picture(it.key().toLatin1().constData());
    ASSERT_FALSE(strip.isNull()) << it.key().toStdString();
    const int clear = artgen::drawnAsKey(*row) ? 1 : 2;
    // A meter's picture is its frame, its edge the frame's line: its scale figures stand clear
    // of that edge as well.
    const bool edgeIsFrame = row->role.startsWith(QLatin1String("meter"));
    const QRect inside =
        QRect(QPoint(0, 0), row->frameRect(0).size()).adjusted(clear, clear, -clear, -clear);
    QStringList own;
    for (int i : it.value()) {
      const TableText& t = texts[i];
      const QString where = QStringLiteral("%1 frame %2 '%3' at %4,%5")
                                .arg(t.picture)
                                .arg(t.frame)
                                .arg(t.text)
                                .arg(t.box.x())
                                .arg(t.box.y());
      bool apart = true;
      for (int j : it.value()) {
        const TableText& o = texts[j];
        if (j == i || o.frame != t.frame ||
            !o.box.intersects(t.box.adjusted(-clear, -clear, clear, clear)))
          continue;
        own << where + QStringLiteral(": within %1 pixels of '%2'").arg(clear).arg(o.text);
        apart = false;
        break;
      }
      if (!apart) continue;
      if (edgeIsFrame && !inside.contains(t.box)) {
        own << where + QStringLiteral(": within %1 pixels of the meter's edge").arg(clear);
        continue;
      }
      QString why;
      if (!clearAround(strip.copy(row->frameRect(t.frame)), t.box, t.ink, clear, &why))
        own << where + QStringLiteral(": ") + why;
    }
    if (notYet.contains(it.key()) && own.isEmpty()) nowClear << it.key();
    if (!notYet.contains(it.key())) faults << own;
  }
  EXPECT_TRUE(nowClear.isEmpty()) << "clear now, to be taken off the list: "
                                  << nowClear.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " texts not clear:\n"
                                << faults.join(QLatin1Char('\n')).toStdString();
}

// A label picture laid on a field, whose edge is where the field's picture takes over: the
// auto-Doppler pad's scale labels ("1UNIT=160m") stand two clear pixels inside their labels.
TEST(Captions, ScaleLabelsStandTwoPixelsInsideTheirLabels) {
  int labels = 0;
  for (const TableText& t : drawnTexts()) {
    if (t.picture != QLatin1String("AutoDoppler/atdp_txt_unt.png")) continue;
    ++labels;
    EXPECT_TRUE(QRect(0, 0, 51, 9).contains(t.box.adjusted(-2, -2, 2, 2)))
        << "'" << t.text.toStdString() << "' at " << t.box.x() << "," << t.box.y() << " "
        << t.box.width() << "x" << t.box.height();
  }
  EXPECT_EQ(labels, 7);
}

// A caption that is a degree sign reads as one: a ring of dots four across and four high round
// a clear 2 x 2 hole (the three-dot sign read as a diamond), at the top of the capitals.
TEST(Captions, DegreeSignsAreRings) {
  const char* const ring[] = {".##.", "#..#", "#..#", ".##."};
  int signs = 0;
  for (const TableText& t : drawnTexts()) {
    if (t.text != QStringLiteral("\u00b0")) continue;
    ++signs;
    SCOPED_TRACE(
        QStringLiteral("%1 at %2,%3").arg(t.picture).arg(t.box.x()).arg(t.box.y()).toStdString());
    const artgen::ArtRow* row = rowNamed(t.picture);
    ASSERT_NE(row, nullptr);
    const QImage frame = picture(t.picture.toLatin1().constData()).copy(row->frameRect(t.frame));
    ASSERT_EQ(t.box.size(), QSize(4, 4));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(frame.pixel(t.box.topLeft() + QPoint(x, y)) == t.ink.rgba(), ring[y][x] == '#')
            << x << "," << y;
  }
  EXPECT_EQ(signs, 2);
}

// The round direction buttons of one size carry their legends in one face (RADIUS stood in
// the main capitals, R-RATIO, OFFSET and DEGREE in the small ones), inside their discs, and
// in every frame (at rest too) the legend reads on its disc at 4.5:1, in the ink of the
// window's own captions (at rest they stood in a dim grey, the weakest text of the window).
TEST(Captions, RoundDirectionButtonsOfOneSizeShareTheirLegendsFace) {
  QHash<QString, QSet<int>> heights;  // by button size, the legends' heights
  QHash<QString, QStringList> names;
  QSet<QRgb> captionInks;
  for (const TableText& t : drawnTexts())
    if (t.picture == QLatin1String("FieldRotation/frot_bak_all.png"))
      captionInks.insert(t.ink.rgba());
  ASSERT_EQ(captionInks.size(), 1);
  for (const TableText& t : drawnTexts()) {
    const artgen::ArtRow* row = rowNamed(t.picture);
    if (!row || !t.picture.contains(QLatin1String("/frot_psw_")) || row->frameWidth() < 60)
      continue;
    const QImage img = picture(t.picture.toLatin1());
    const QRgb disc =
        img.pixel(t.box.left() - 1, t.frame * row->frameHeight() + t.box.center().y());
    EXPECT_GE(restest::contrast(t.ink.rgb(), disc), 4.5)
        << t.picture.toStdString() << " frame " << t.frame << " " << t.text.toStdString();
    EXPECT_TRUE(captionInks.contains(t.ink.rgba()))
        << t.picture.toStdString() << " frame " << t.frame << " " << t.text.toStdString() << " "
        << t.ink.name().toStdString();
    const QString size = QStringLiteral("%1x%2").arg(row->frameWidth()).arg(row->frameHeight());
    heights[size].insert(t.box.height());
    names[size] << t.text;
  }
  ASSERT_FALSE(heights.isEmpty());
  for (auto it = heights.cbegin(); it != heights.cend(); ++it)
    EXPECT_EQ(it.value().size(), 1)
        << it.key().toStdString() << ": " << names[it.key()].join(' ').toStdString();
}

// The Vuze276 read-outs show their knobs' value texts without the unit: the panel prints that
// unit (the format table's) right of each read-out.
TEST(Captions, ReadOutsWithoutUnitHaveTheirUnitBeside) {
  QVector<artgen::CaptionRow> rows;
  QString error;
  ASSERT_TRUE(readCaptionTable(&rows, &error)) << error.toStdString();
  const struct {
    const char* picture;
    int type;
    const char* suffix;
  } panels[] = {{"SSCompback_mono.png", 52, "_1"}, {"SSCompback_stereo.png", 53, ""}};
  // By display position: input 0, output 1, attack 2, release 3.
  const char* const readouts[] = {"input", "output", "attack", "release"};
  for (const auto& panel : panels)
    for (int pos = 0; pos < 4; ++pos) {
      const QString control =
          QStringLiteral("sscmp_%1Label%2").arg(QLatin1String(readouts[pos]), panel.suffix);
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(panel.picture, control).toStdString());
      const fx::FxCtlRow* row = fx::CtlRowOf(panel.type, fx::DispToAdrOfs(panel.type, pos));
      ASSERT_TRUE(row);
      const QString unit = QString::fromLatin1(row->unit).trimmed();
      ASSERT_FALSE(unit.isEmpty());
      const bool beside = std::any_of(rows.cbegin(), rows.cend(), [&](const artgen::CaptionRow& c) {
        return c.picture == QLatin1String(panel.picture) && c.control == control &&
               c.side == artgen::CaptionSide::Right && c.text == unit;
      });
      EXPECT_TRUE(beside) << unit.toStdString();
    }
}

// The lever switches of the Dual Phaser and Vuze276 panels name their parameter above them and
// their two positions beside their ends with the parameter's value texts: the end that writes 1
// (the window tests find which) carries the text of 1.
TEST(Captions, LeverSwitchesNameTheirParameterAndTheirPositions) {
  QVector<artgen::CaptionRow> rows;
  QString error;
  ASSERT_TRUE(readCaptionTable(&rows, &error)) << error.toStdString();
  const struct {
    const char* picture;
    const char* control;
    int type, offset;
    int top;  // the value the upper end writes
  } levers[] = {{"DualPhaser/dph_Back.png", "Phaser_A_ON_OFF", 67, 6, 1},
                {"DualPhaser/dph_Back.png", "Phaser_B_ON_OFF", 67, 9, 1},
                {"DualPhaser/dph_Back.png", "Phaser_B_SWEEP_LFO_LFO2", 67, 10, 0},
                {"DualPhaser/dph_Back.png", "Phaser_B_SWEEP_NORM_REV", 67, 11, 0},
                {"SSCompback_mono.png", "sscmp_autoToggle_1", 52, 5, 1},
                {"SSCompback_mono.png", "sscmp_sideToggle_1", 52, 6, 1},
                {"SSCompback_stereo.png", "sscmp_autoToggle", 53, 5, 1},
                {"SSCompback_stereo.png", "sscmp_sideToggle", 53, 6, 1}};
  for (const auto& l : levers) {
    SCOPED_TRACE(l.control);
    const fx::FxCtlRow* row = fx::CtlRowOf(l.type, l.offset);
    ASSERT_TRUE(row);
    const fx::FxTextTable& texts = fx::TextTableOf(row->func);
    ASSERT_EQ(texts.count, 2);
    // By end (0 upper, 1 lower), the caption beside it: the control's part nearer that end.
    QString beside[2];
    const QString prefix = QLatin1String(l.control) + QLatin1Char('[');
    for (const artgen::CaptionRow& c : rows) {
      if (c.picture != QLatin1String(l.picture) || !c.control.startsWith(prefix)) continue;
      const int y = c.control.section(QLatin1Char(','), 1, 1).toInt();
      beside[y < 20 ? 0 : 1] = c.text;
    }
    for (int end : {0, 1}) {
      const int value = end == 0 ? l.top : 1 - l.top;
      EXPECT_EQ(beside[end], QString::fromLatin1(texts.texts[value]).trimmed()) << "end " << end;
    }
    // The caption above names the switch's parameter (its name, or the name without the
    // row's letter where the row says which phaser it is).
    const QString name = QString::fromLatin1(row->name).trimmed();
    int above = 0;
    for (const artgen::CaptionRow& c : rows)
      if (c.picture == QLatin1String(l.picture) && c.control == QLatin1String(l.control) &&
          c.side == artgen::CaptionSide::Above) {
        ++above;
        EXPECT_TRUE(name.startsWith(c.text))
            << c.text.toStdString() << " names " << name.toStdString();
      }
    EXPECT_LE(above, 1);
  }
}

// Every caption of the effect panels whose control the form binds to an effect parameter
// ("FEkEffect/kEffectParamN", offset N-1 of the type's parameter set; a field drawn inside a
// container counts for the container's part it lies in) tells the truth about it: a caption in
// the micro face (a switch end, a knob detent) is one of the parameter's value texts, one over
// a radio key the text of the value the key writes, any other names the parameter and no other
// of its set.
TEST(Captions, BoundCaptionsNameTheirParameterOrItsValues) {
  QVector<artgen::CaptionRow> rows;
  QString error;
  ASSERT_TRUE(readCaptionTable(&rows, &error)) << error.toStdString();
  const QHash<QString, int> types = {{QStringLiteral("windows/addons/SSComp.ui"), 52},
                                     {QStringLiteral("windows/addons/SSCompSingle.ui"), 53},
                                     {QStringLiteral("windows/addons/Rede260.ui"), 54},
                                     {QStringLiteral("windows/addons/Rede260s.ui"), 55},
                                     {QStringLiteral("windows/addons/VeQ.ui"), 56},
                                     {QStringLiteral("windows/addons/TapeTwin.ui"), 57},
                                     {QStringLiteral("windows/addons/reverbEffect.ui"), 58},
                                     {QStringLiteral("windows/addons/reverbRoomEffect.ui"), 59},
                                     {QStringLiteral("windows/addons/reverbPlateEffect.ui"), 60},
                                     {QStringLiteral("windows/room/RoomER.ui"), 62},
                                     {QStringLiteral("windows/rotation/AutoDoppler.ui"), 63},
                                     {QStringLiteral("windows/rotation/FieldRotation.ui"), 64},
                                     {QStringLiteral("windows/addons/Zud100.ui"), 65},
                                     {QStringLiteral("windows/addons/VintagePhaser.ui"), 66},
                                     {QStringLiteral("windows/addons/DualPhaser.ui"), 67}};
  // Console wordings of a parameter or a value that share no word with its name or text.
  const QSet<QString> wordings = {QStringLiteral("INPUT=REC LVL"),
                                  QStringLiteral("OUTPUT=REPR LVL"), QStringLiteral("BACK=GO&REV")};
  // The words of a name without the marks inside them ("L/R", "INI.DLY", "R-RATIO").
  const auto words = [](const QString& s) {
    QStringList out;
    for (const QString& w : s.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      // Letters and digits apart: "KY1" is "KY" of row 1.
      QString bare;
      for (QChar c : w) {
        if (!c.isLetterOrNumber()) continue;
        if (!bare.isEmpty() && bare.back().isDigit() != c.isDigit()) {
          out << bare;
          bare.clear();
        }
        bare += c;
      }
      if (!bare.isEmpty()) out << bare;
    }
    return out;
  };
  const auto within = [](const QString& few, const QString& many) {
    int i = 0;
    for (QChar c : many)
      if (i < few.size() && c == few[i]) ++i;
    return i == few.size();
  };
  // A caption names a parameter when each of its words is part of a word of the name or an
  // abbreviation of one ("FB" of "FEEDBACK", "SRC" of "SOURCE"): the same first letter, the
  // shorter's letters in the longer's order.
  const auto names = [&](const QString& caption, const QString& name) {
    const QStringList nameWords = words(name);
    for (const QString& c : words(caption)) {
      const bool found = std::any_of(nameWords.cbegin(), nameWords.cend(), [&](const QString& n) {
        return n.contains(c) || (c.size() > 1 && c[0] == n[0] && (within(c, n) || within(n, c)));
      });
      if (!found) return false;
    }
    return true;
  };
  struct Binding {
    QString address;
    int onValue = -1;  // a radio key's value, 0 unless the form gives one; -1 other controls
  };
  QHash<QString, QHash<QString, Binding>> bindings;  // by form, by widget
  QHash<QString, QHash<QString, QRect>> formRectsByOrigin;
  int checked = 0;
  for (const artgen::CaptionRow& c : rows) {
    if (!types.contains(c.form)) continue;
    if (!bindings.contains(c.form)) {
      QHash<QString, Binding>& b = bindings[c.form];
      QXmlStreamReader xml(restest::readSourceFile(c.form));
      QStringList widgets;
      QString property;
      while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("widget")) {
          widgets << xml.attributes().value(QLatin1String("name")).toString();
          if (xml.attributes().value(QLatin1String("class")) == QLatin1String("CRadioButtonImages"))
            b[widgets.last()].onValue = 0;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("widget") &&
                   !widgets.isEmpty())
          widgets.removeLast();
        else if (xml.isStartElement() && xml.name() == QLatin1String("property"))
          property = xml.attributes().value(QLatin1String("name")).toString();
        else if (xml.isCharacters() && !widgets.isEmpty() && !xml.isWhitespace()) {
          if (property == QLatin1String("namedAddress"))
            b[widgets.last()].address = xml.text().toString();
          else if (property == QLatin1String("onValue"))
            b[widgets.last()].onValue = xml.text().toInt();
        }
      }
      ASSERT_FALSE(xml.hasError()) << c.form.toStdString();
    }
    const QHash<QString, Binding>& b = bindings[c.form];
    const QString key = c.form + QLatin1Char(' ') + c.origin;
    if (!formRectsByOrigin.contains(key)) {
      ASSERT_TRUE(artgen::formRects(restest::readSourceFile(c.form), c.origin,
                                    &formRectsByOrigin[key], &error))
          << error.toStdString();
    }
    const QHash<QString, QRect>& rects = formRectsByOrigin[key];
    SCOPED_TRACE(
        (c.picture + QLatin1Char(' ') + c.control + QLatin1Char(' ') + c.text).toStdString());
    // The bound widget: the control itself, or the one field bound inside the part it names.
    Binding bound = b.value(c.control.section(QLatin1Char('['), 0, 0));
    if (bound.address.isEmpty()) {
      QRect part;
      ASSERT_TRUE(artgen::controlRect(rects, c.control, &part, &error)) << error.toStdString();
      int inside = 0;
      for (auto w = b.cbegin(); w != b.cend(); ++w)
        if (!w->address.isEmpty() && rects.contains(w.key()) && part.contains(rects[w.key()])) {
          bound = *w;
          ++inside;
        }
      if (inside != 1) continue;
    }
    const QString prefix = QStringLiteral("FEkEffect/kEffectParam");
    if (!bound.address.startsWith(prefix)) continue;
    const int type = types[c.form];
    const fx::FxCtlRow* row = fx::CtlRowOf(type, bound.address.mid(prefix.size()).toInt() - 1);
    ASSERT_TRUE(row);
    const QString name = QString::fromLatin1(row->name).trimmed();
    // The parameter's value texts (value + display offset through its formatter) where it has
    // few values.
    QStringList values;
    for (int v = 0; v <= row->max && row->max < 64; ++v) {
      char text[9] = "        ";
      fxPrmFunc(v + row->offset, text, row, nullptr);
      values << QString::fromLatin1(text, 6).trimmed();
    }
    ++checked;
    if (c.micro)
      EXPECT_TRUE(values.contains(c.text))
          << "values: " << values.join(QLatin1Char('|')).toStdString();
    else if (bound.onValue >= 0)
      EXPECT_TRUE(c.text == values.value(bound.onValue) ||
                  wordings.contains(c.text + QLatin1Char('=') + values.value(bound.onValue)))
          << "value " << values.value(bound.onValue).toStdString();
    else {
      EXPECT_TRUE(names(c.text, name) || wordings.contains(c.text + QLatin1Char('=') + name) ||
                  (values.size() == 2 && values[1] == c.text && values[0] == QLatin1String("OFF")))
          << "parameter " << name.toStdString();
      // Nor is it the name of another parameter of the set (the field-rotation speed sliders
      // captioned RADIUS and DEGREE).
      const fx::FxTypeRow* t = fx::TypeRow(type);
      for (int a = 0; t && a < t->numParams; ++a) {
        const fx::FxCtlRow* other = fx::CtlRowOf(type, a);
        if (other && other != row) {
          EXPECT_NE(words(c.text), words(QString::fromLatin1(other->name))) << "names offset " << a;
        }
      }
    }
  }
  EXPECT_GT(checked, 0);
}

// The captions beside a column of controls, as drawn, stand as the controls stand: on one
// centre line where the controls share a centre line but not their near edge (the vintage EQ's
// FREQ, GAIN and ON beside the last band's knobs and key), flush on one edge where the
// controls share their near edge (labels before a column of fields); each at least two clear
// columns from its control.
TEST(Captions, EachColumnOfCaptionsStandsAsItsControlsStand) {
  QVector<artgen::CaptionRow> rows;
  QString error;
  ASSERT_TRUE(readCaptionTable(&rows, &error)) << error.toStdString();
  const artgen::DotText text(restest::glyphTable());
  struct Beside {
    const artgen::CaptionRow* row;
    QRect control;
    int inkLeft = -1, inkRight = -1;
  };
  // By picture and side, the captions beside a control, their ink measured in the picture.
  QHash<QString, QVector<Beside>> beside;
  QHash<QString, QImage> images;
  for (const artgen::CaptionRow& row : rows) {
    if (row.side != artgen::CaptionSide::Left && row.side != artgen::CaptionSide::Right) continue;
    SCOPED_TRACE(QStringLiteral("captions.tsv:%1").arg(row.line).toStdString());
    QHash<QString, QRect> rects;
    QRect control;
    ASSERT_TRUE(artgen::formRects(restest::readSourceFile(row.form), row.origin, &rects, &error));
    ASSERT_TRUE(artgen::controlRect(rects, row.control, &control, &error));
    if (!images.contains(row.picture)) images.insert(row.picture, picture(row.picture.toLatin1()));
    const QImage& img = images[row.picture];
    const artgen::ArtRow* art = rowNamed(row.picture);
    ASSERT_NE(art, nullptr);
    const QImage frame = img.copy(art->frameRect(row.frames.value(0)));
    // The caption's rows: its height beside the control's middle.
    const QRect rowsOf = artgen::placeCaption(text, row.text, control, row.side).box;
    const bool right = row.side == artgen::CaptionSide::Right;
    // From the control outwards: the first run of ink, ended by four plain columns.
    Beside b{&row, control};
    int plain = 0;
    for (int x = right ? control.right() + 1 : control.left() - 1;
         x >= 0 && x < frame.width() && plain < 4; x += right ? 1 : -1) {
      QVector<int> greys;
      for (int y = rowsOf.top() - 1; y <= rowsOf.bottom() + 1; ++y)
        greys.append(qGray(frame.pixel(x, y)));
      const auto [lo, hi] = std::minmax_element(greys.begin(), greys.end());
      const bool ink = *hi - *lo > 70;
      if (ink) {
        plain = 0;
        (right ? b.inkRight : b.inkLeft) = x;
        if ((right ? b.inkLeft : b.inkRight) < 0) (right ? b.inkLeft : b.inkRight) = x;
      } else if (b.inkLeft >= 0) {
        ++plain;
      }
    }
    EXPECT_GE(b.inkLeft, 0) << "no caption beside " << row.control.toStdString();
    EXPECT_GE(right ? b.inkLeft - control.right() : control.left() - b.inkRight, 3)
        << row.text.toStdString() << " within two columns of its control";
    beside[row.picture + (right ? QStringLiteral(" right") : QStringLiteral(" left"))].append(b);
  }
  int columns = 0;
  for (auto it = beside.cbegin(); it != beside.cend(); ++it) {
    const QVector<Beside>& all = it.value();
    const bool right = it.key().endsWith(QLatin1String(" right"));
    QVector<bool> done(all.size(), false);
    for (int i = 0; i < all.size(); ++i) {
      if (done[i]) continue;
      QVector<const Beside*> column;
      for (int j = i; j < all.size(); ++j)
        if (!done[j] && qAbs(all[j].control.center().x() - all[i].control.center().x()) <= 2) {
          done[j] = true;
          column.append(&all[j]);
        }
      if (column.size() < 2) continue;
      ++columns;
      const bool oneEdge = std::all_of(column.begin(), column.end(), [&](const Beside* b) {
        return right ? b->control.right() == column[0]->control.right()
                     : b->control.left() == column[0]->control.left();
      });
      for (const Beside* b : column) {
        SCOPED_TRACE((it.key() + QLatin1Char(' ') + b->row->text).toStdString());
        if (oneEdge && right) {
          EXPECT_EQ(b->inkLeft, column[0]->inkLeft);
        } else if (oneEdge) {
          EXPECT_EQ(b->inkRight, column[0]->inkRight);
        } else {
          // Twice the centre, so that odd and even widths compare whole.
          EXPECT_NEAR(b->inkLeft + b->inkRight, column[0]->inkLeft + column[0]->inkRight, 1);
        }
      }
    }
  }
  EXPECT_GT(columns, 5);
}

// A row of captions above controls standing side by side reads on one baseline, and a column
// of like captions above stacked controls of one width starts at one left edge: over every
// picture of the table, and the rows the review found ragged by name.
TEST(Captions, EachRowSharesOneBaselineAndEachColumnOneLeftEdge) {
  QVector<artgen::CaptionRow> rows;
  const auto& placed = placedCaptions(&rows);
  QHash<QString, QVector<artgen::CaptionSide>> sides;
  for (const artgen::CaptionRow& row : rows) sides[row.picture].append(row.side);
  for (auto it = placed.cbegin(); it != placed.cend(); ++it) {
    const QVector<artgen::PlacedCaption>& cs = it.value();
    for (int i = 0; i < cs.size(); ++i)
      for (int j = i + 1; j < cs.size(); ++j) {
        if (sides[it.key()][i] != artgen::CaptionSide::Above ||
            sides[it.key()][j] != artgen::CaptionSide::Above || cs[i].frames != cs[j].frames)
          continue;
        const QRect &a = cs[i].control, &b = cs[j].control;
        const bool sideBySide = a.top() <= b.bottom() && b.top() <= a.bottom();
        if (sideBySide && qAbs(cs[i].box.bottom() - cs[j].box.bottom()) <= 3) {
          EXPECT_EQ(cs[i].box.bottom(), cs[j].box.bottom())
              << it.key().toStdString() << ": '" << cs[i].text.toStdString() << "' and '"
              << cs[j].text.toStdString() << "'";
        }
      }
  }
  const auto box = [&](const char* picture, const char* caption, int nth = 0) {
    for (const artgen::PlacedCaption& c : placed.value(QLatin1String(picture)))
      if (c.text == QLatin1String(caption) && nth-- == 0) return c.box;
    ADD_FAILURE() << picture << " has no caption " << caption;
    return QRect();
  };
  for (const char* c : {"SHAPE", "DEPTH A", "FEEDBACK", "SW A"})
    EXPECT_EQ(box("DualPhaser/dph_Back.png", c).bottom(),
              box("DualPhaser/dph_Back.png", "RATE 1").bottom())
        << c;
  // The vintage phaser's STAGE knob names its four detents (4, 6, 8, 10 stages) in the micro
  // face, from the bottom detent up, each beside its tick.
  const artgen::DotText microText(restest::glyphTable());
  int lastTop = INT_MAX;
  for (const char* c : {"4", "6", "8", "10"}) {
    const QRect b = box("VintagePhaser/vph_Back.png", c);
    EXPECT_LT(b.top(), lastTop) << c;
    EXPECT_EQ(b.height(), microText.capHeight(microText.microStyle())) << c;
    lastTop = b.top();
  }
  for (const char* c : {"LINK", "KNEE", "GR", "ATTACK", "OUTPUT"})
    EXPECT_EQ(box("Rede260Back.png", c).bottom(), box("Rede260Back.png", "THRE.").bottom()) << c;
  for (const char* c : {"EFFECT 2", "EFFECT 3", "EFFECT 4"})
    EXPECT_EQ(box("EffectPatchVireo.png", c).left(), box("EffectPatchVireo.png", "EFFECT 1").left())
        << c;
}

TEST(Captions, TheTableRefusesABadRowNamingIt) {
  const struct {
    const char* row;
    const char* reason;
  } cases[] = {
      {"a.png\tf.ui\to\tc\tabove", "5 columns"},
      {"a.png\tf.ui\to\tc\tabove\tX\tm\t1\tY", "9 columns"},
      {"a.png\tf.ui\to\tc\tabove\tX\tm,\t1", "an empty widget in 'hides'"},
      {"a.png\tf.ui\to\tc\tabove\tX\t\t1,", "'' is not a frame number"},
      {"a.png\tf.ui\to\tc\tabove\tX\t\t-1", "'-1' is not a frame number"},
      {"a.png\tf.ui\to\tc\tabove\tX\tm,", "an empty widget in 'hides'"},
      {"a.png\tf.ui\to\tc\tinside\tX", "unknown side 'inside'"},
      {"a.png\tf.ui\to\tc\tabove:4\tX", "unknown side 'above:4'"},
      {"a.png\tf.ui\to\tc\tleft:1\tX", "unknown side 'left:1'"},
      {"a.png\tf.ui\to\tc\tright:x\tX", "unknown side 'right:x'"},
      {"a.png\t../f.ui\to\tc\tabove\tX", "not a plain path"},
      {"a.png\tf.ui\t\tc\tabove\tX", "an empty column"},
  };
  for (const auto& c : cases) {
    QVector<artgen::CaptionRow> rows;
    QString error;
    EXPECT_FALSE(artgen::parseCaptions(QByteArray("# c\n") + c.row + "\n",
                                       QStringLiteral("captions.tsv"), &rows, &error));
    EXPECT_TRUE(error.startsWith(QLatin1String("captions.tsv:2: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
  }
}

TEST(Captions, FormRectsAddTheParentsAndCountFromTheOrigin) {
  const QByteArray ui =
      "<ui><widget class=\"QWidget\" name=\"W\">"
      "<property name=\"geometry\"><rect><x>100</x><y>100</y><width>300</width>"
      "<height>200</height></rect></property>"
      "<widget class=\"QLabel\" name=\"back\"><property name=\"geometry\"><rect><x>0</x>"
      "<y>20</y><width>300</width><height>180</height></rect></property></widget>"
      "<widget class=\"QFrame\" name=\"group\"><property name=\"geometry\"><rect><x>50</x>"
      "<y>60</y><width>100</width><height>50</height></rect></property>"
      "<widget class=\"CDial\" name=\"knob\"><property name=\"display\" stdset=\"0\"><rect>"
      "<x>1</x><y>1</y><width>2</width><height>2</height></rect></property>"
      "<property name=\"geometry\"><rect><x>5</x><y>6</y><width>30</width><height>20</height>"
      "</rect></property></widget></widget></widget></ui>";
  QHash<QString, QRect> rects;
  QString error;
  ASSERT_TRUE(artgen::formRects(ui, QStringLiteral("back"), &rects, &error)) << error.toStdString();
  EXPECT_EQ(rects.value(QStringLiteral("knob")), QRect(55, 46, 30, 20));
  EXPECT_EQ(rects.value(QStringLiteral("group")), QRect(50, 40, 100, 50));
  // A picture the window shows at a place of its own: a part of a form widget as the origin.
  ASSERT_TRUE(artgen::formRects(ui, QStringLiteral("back[10,5,100,50]"), &rects, &error))
      << error.toStdString();
  EXPECT_EQ(rects.value(QStringLiteral("knob")), QRect(45, 41, 30, 20));
  EXPECT_FALSE(artgen::formRects(ui, QStringLiteral("back[10,5,300,50]"), &rects, &error));
  EXPECT_FALSE(artgen::formRects(ui, QStringLiteral("nothing"), &rects, &error));
  EXPECT_TRUE(error.contains(QLatin1String("nothing")));
}

TEST(Captions, FormRectsNameTheWidgetsThatDrawNothing) {
  // A key group's frame without an edge and a plain page draw nothing over the picture; a frame
  // with an edge, a label and a key do.
  const QByteArray ui =
      "<ui><widget class=\"QWidget\" name=\"W\">"
      "<widget class=\"QWidget\" name=\"page\"><property name=\"geometry\"><rect><x>0</x>"
      "<y>0</y><width>300</width><height>200</height></rect></property>"
      "<widget class=\"QFrame\" name=\"group\"><property name=\"geometry\"><rect><x>5</x>"
      "<y>5</y><width>100</width><height>30</height></rect></property>"
      "<property name=\"frameShape\"><enum>QFrame::NoFrame</enum></property>"
      "<widget class=\"CRadioButton\" name=\"key\"><property name=\"geometry\"><rect>"
      "<x>5</x><y>5</y><width>40</width><height>14</height></rect></property></widget>"
      "</widget>"
      "<widget class=\"QFrame\" name=\"box\"><property name=\"geometry\"><rect><x>5</x>"
      "<y>50</y><width>100</width><height>30</height></rect></property>"
      "<property name=\"frameShape\"><enum>QFrame::Box</enum></property></widget>"
      "<widget class=\"QLabel\" name=\"label\"><property name=\"geometry\"><rect><x>5</x>"
      "<y>90</y><width>100</width><height>30</height></rect></property></widget>"
      "</widget></widget></ui>";
  QHash<QString, QRect> rects;
  QSet<QString> bare;
  QString error;
  ASSERT_TRUE(artgen::formRects(ui, QStringLiteral("page"), &rects, &error, &bare))
      << error.toStdString();
  EXPECT_EQ(rects.value(QStringLiteral("key")), QRect(10, 10, 40, 14));
  EXPECT_EQ(bare, (QSet<QString>{QStringLiteral("page"), QStringLiteral("group")}));
}

TEST(Captions, AControlIsAWidgetOrAPartTheWidgetDraws) {
  const QHash<QString, QRect> rects{{QStringLiteral("field"), QRect(10, 20, 100, 50)}};
  const struct {
    const char* control;
    bool ok;
    QRect rect;
  } cases[] = {
      {"field", true, QRect(10, 20, 100, 50)},
      {"field[90,5,10,12]", true, QRect(100, 25, 10, 12)},
      {"field[ 0, 0, 100, 50 ]", true, QRect(10, 20, 100, 50)},
      {"field[91,5,10,12]", false, {}},  // one pixel past the widget's right edge
      {"field[0,0,0,12]", false, {}},
      {"field[1,2,3]", false, {}},
      {"field[1,2,3,x]", false, {}},
      {"field[1,2,3,4", false, {}},
      {"other[1,2,3,4]", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    QRect rect;
    QString error;
    EXPECT_EQ(artgen::controlRect(rects, QLatin1String(c.control), &rect, &error), c.ok);
    if (c.ok)
      EXPECT_EQ(rect, c.rect);
    else
      EXPECT_FALSE(error.isEmpty());
  }
}

TEST(MeterWindowPictures, EachTabPictureLightsItsOwnTabInsideTheTabArea) {
  // The strip shows image i for tab i, and the window opens page i for a click in the i-th
  // fifth of the tab area (18, 27, 384, 13): the lit tab of image i must be that fifth.
  const char* const images[] = {"MeterVireoInputCH_tab.png", "MeterVireoST_IN_tab.png",
                                "MeterVireoMaster_tab.png", "MeterVireoEffect1-4_tab.png",
                                "MeterVireoStereo_tab.png"};
  const QRect area(18, 27, 384, 13);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(images[i]);
    const QImage img = picture(images[i]);
    ASSERT_EQ(img.size(), QSize(422, 41));
    // The lit tab is the brightest stretch of the row under the tabs' outline.
    int best = -1, bestX0 = 0, bestX1 = 0;
    for (int k = 0; k < 5; ++k) {
      const int x0 = area.left() + k * area.width() / 5,
                x1 = area.left() + (k + 1) * area.width() / 5;
      int sum = 0;
      for (int x = x0 + 2; x < x1 - 2; ++x) sum += brightness(img.pixel(x, area.top() + 1));
      if (sum > best) {
        best = sum;
        bestX0 = x0;
        bestX1 = x1;
      }
    }
    EXPECT_EQ(bestX0, area.left() + i * area.width() / 5);
    EXPECT_EQ(bestX1, area.left() + (i + 1) * area.width() / 5);
    // The lit tab reads as lit at a glance: its ground clearly lighter than every other tab's
    // (beside the caption), its top drawn in a colour none of theirs has.
    const auto ground = [&](int k) {
      return img.pixel(area.left() + k * area.width() / 5 + 4, area.top() + 6);
    };
    const auto top = [&](int k) {
      return img.pixel(area.left() + k * area.width() / 5 + area.width() / 10, area.top());
    };
    for (int k = 0; k < 5; ++k) {
      if (k == i) continue;
      EXPECT_GE(restest::contrast(ground(i), ground(k)), 1.5) << "tab " << k;
      EXPECT_NE(top(i), top(k)) << "tab " << k;
    }
    // Every lower tab's caption is written in the captions' light ink, not a dim grey that
    // reads as a disabled tab.
    for (int k = 0; k < 5; ++k) {
      if (k == i) continue;
      int brightest = 0;
      for (int y = area.top() + 2; y < area.bottom(); ++y)
        for (int x = area.left() + k * area.width() / 5 + 2;
             x < area.left() + (k + 1) * area.width() / 5 - 2; ++x)
          brightest = qMax(brightest, brightness(img.pixel(x, y)));
      EXPECT_GE(brightest, 3 * 190) << "tab " << k;
    }
    // Every caption keeps two clear rows from the tab's top outline and from the line the tabs
    // stand on (row 39), and the outline's top corners are cut, as the editor's other tabs'.
    for (int k = 0; k < 5; ++k) {
      const int x0 = area.left() + k * area.width() / 5,
                x1 = area.left() + (k + 1) * area.width() / 5;
      for (int y : {area.top() + 1, area.top() + 2, area.bottom() - 2, area.bottom() - 1})
        for (int x = x0 + 2; x < x1 - 2; ++x)
          EXPECT_LT(brightness(img.pixel(x, y)), 3 * 150) << "tab " << k << " at " << x << "," << y;
      EXPECT_NE(img.pixel(x0 + 1, area.top()), img.pixel(x0 + 4, area.top())) << "tab " << k;
    }
    // Nothing of a tab is drawn above the tab area.
    for (int x = area.left(); x <= area.right(); ++x)
      EXPECT_LT(brightness(img.pixel(x, area.top() - 1)), 3 * 80) << x;
  }
}

TEST(MeterWindowPictures, EveryMeterPlaceShowsAnEmptyMeter) {
  // Under every meter of the input page's two banks the page draws a dark bed with unlit
  // segments, so a meter at zero level still shows where it is.
  const QImage page = picture("MeterVireoInputCH.png");
  ASSERT_EQ(page.size(), QSize(422, 564));
  for (int y : {57, 181}) {
    for (int i = 0; i < 16; ++i) {
      const QRect meter(62 + 13 * i + 6 * (i / 8), y, 7, 72);
      SCOPED_TRACE(QStringLiteral("meter at %1, %2").arg(meter.x()).arg(meter.y()).toStdString());
      // The bed's edge is darker than the face beside the meter ...
      EXPECT_LT(brightness(page.pixel(meter.left() - 1, meter.center().y())),
                brightness(page.pixel(meter.left() - 3, meter.center().y())));
      // ... and each of the twelve segments shows a tinted unlit cell with a dark gap above it.
      for (int s = 0; s < 12; ++s) {
        const QRgb cell = page.pixel(meter.left() + 3, meter.bottom() - s * 6 - 2);
        const QRgb gap = page.pixel(meter.left() + 3, meter.bottom() - s * 6 - 5);
        EXPECT_GT(brightness(cell), brightness(gap)) << "segment " << s;
      }
    }
  }
}

// The compressor panels carry the names of their effects.
TEST(HardwarePanelPictures, EachCompressorPanelCarriesItsEffectsName) {
  const QVector<TableText> texts = drawnTexts();
  ASSERT_FALSE(texts.isEmpty());
  const struct {
    const char* picture;
    const char* name;
  } panels[] = {{"SSCompback_mono.png", "VUZE 276"},
                {"SSCompback_stereo.png", "VUZE 276"},
                {"Rede260Back.png", "REDE 260"}};
  for (const auto& panel : panels)
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const TableText& t) {
      return t.picture == QLatin1String(panel.picture) && t.text == QLatin1String(panel.name);
    })) << panel.picture;
}

// Every level scale of the meter window's pages names its top segment OVR, above its 0 (the
// walk over every text holds them two pixels apart); every picture spells it so, the master
// frames' as the window's (one console, one word).
TEST(MeterWindowPictures, EveryLevelScaleNamesItsTopSegmentOver) {
  const QVector<TableText> texts = drawnTexts();
  ASSERT_FALSE(texts.isEmpty());
  for (const TableText& t : texts)
    EXPECT_NE(t.text, QLatin1String("OVER")) << t.picture.toStdString();
  int pages = 0;
  for (const char* page : {"MeterVireoInputCH.png", "MeterVireoST_IN.png",
                           "MeterShrikeMaster_2.png", "MeterVireoEffect1-4.png"}) {
    SCOPED_TRACE(page);
    QVector<QRect> overs, zeros;
    int scales = 0;
    for (const TableText& t : texts) {
      if (t.picture != QLatin1String(page)) continue;
      if (t.text == QLatin1String("OVR")) overs.append(t.box);
      if (t.text == QLatin1String("0")) zeros.append(t.box);
      if (t.text == QLatin1String("-48")) ++scales;
    }
    ++pages;
    EXPECT_GT(scales, 0);
    EXPECT_EQ(overs.size(), scales);
    for (const QRect& over : overs)
      EXPECT_TRUE(std::any_of(
          zeros.begin(), zeros.end(),
          [&](const QRect& z) { return over.bottom() < z.top() && z.top() - over.bottom() < 8; }))
          << "OVR at " << over.x() << "," << over.y() << " stands above no 0";
  }
  EXPECT_EQ(pages, 4);
  // Every page names METER MODE and POSITION legibly, in the captions' ink, also where the
  // page lacks the controls (the stereo page's captions stood dim grey on the panel).
  int stereoNamed = 0;
  for (const TableText& t : texts) {
    if (!t.picture.startsWith(QLatin1String("Meter")) ||
        (t.text != QLatin1String("METER MODE") && t.text != QLatin1String("POSITION")))
      continue;
    if (t.picture == QLatin1String("Meter_Stereo.png")) ++stereoNamed;
    const QImage img = picture(t.picture.toLatin1().constData());
    EXPECT_GE(restest::contrast(t.ink.rgb(), img.pixel(t.box.left() - 2, t.box.center().y())), 4.5)
        << t.picture.toStdString() << " " << t.text.toStdString();
  }
  EXPECT_EQ(stereoNamed, 2);
  // The stereo page's two long scales run across: each names 0 and OVR, and labels side by side
  // stand five clear columns apart, more than a word space, so that "0 OVR" is not read as one.
  QVector<TableText> stereo;
  for (const TableText& t : texts)
    if (t.picture == QLatin1String("Meter_Stereo.png") && t.box.top() > 60) stereo.append(t);
  EXPECT_EQ(std::count_if(stereo.begin(), stereo.end(),
                          [](const TableText& t) { return t.text == QLatin1String("OVR"); }),
            2);
  EXPECT_EQ(std::count_if(stereo.begin(), stereo.end(),
                          [](const TableText& t) { return t.text == QLatin1String("0"); }),
            2);
  for (const TableText& a : stereo)
    for (const TableText& b : stereo)
      if (&a != &b && a.box.top() <= b.box.bottom() && b.box.top() <= a.box.bottom() &&
          a.box.right() < b.box.left()) {
        EXPECT_GE(b.box.left() - a.box.right() - 1, 5)
            << "'" << a.text.toStdString() << "' and '" << b.text.toStdString() << "'";
      }
}

// Where a page lacks a mode key (the window hides or has none), its picture draws that key
// greyed: the legend of the key's own pictures, dimmer than a live key's, on a flat face with
// no bevel, so it reads as a mode the page does not offer, not as a blank or a live key. Where
// the page has the key, the window's key covers the place and the picture names nothing there.
TEST(MeterWindowPictures, APageDrawsTheModeKeysItLacksGreyed) {
  const QVector<TableText> texts = drawnTexts();
  ASSERT_FALSE(texts.isEmpty());
  const char* const keyPictures[3] = {"MeterGateGROff.png", "MeterCompGROff_2.png",
                                      "MeterLevelOff.png"};
  const int keyX[3] = {20, 73, 126};
  const struct {
    const char* page;
    bool shown[3];  // gate GR, comp GR, level
  } pages[] = {{"MeterVireoInputCH.png", {true, true, true}},
               {"MeterVireoInputCHGR.png", {true, true, true}},
               {"MeterVireoST_IN.png", {false, false, true}},
               {"MeterShrikeMaster_2.png", {false, true, true}},
               {"MeterShrikeMasterGR_2.png", {false, true, true}},
               {"MeterVireoEffect1-4.png", {false, false, false}},
               {"Meter_Stereo.png", {false, false, false}}};
  for (int k = 0; k < 3; ++k) {
    const artgen::ArtRow* live = rowNamed(QString::fromLatin1(keyPictures[k]));
    ASSERT_NE(live, nullptr) << keyPictures[k];
    const QString legend = artgen::plainLabel(live->label);
    // The live key at rest: its legend's ink and how well it reads on its face.
    const auto liveText = std::find_if(texts.begin(), texts.end(),
                                       [&](const TableText& t) { return t.picture == live->name; });
    ASSERT_NE(liveText, texts.end()) << keyPictures[k];
    const QImage liveImg = picture(keyPictures[k]);
    const double liveContrast =
        restest::contrast(liveText->ink.rgb(), liveImg.pixel(liveText->box.left() - 1, 7));
    for (const auto& pg : pages) {
      SCOPED_TRACE(QStringLiteral("%1, key %2").arg(pg.page, legend).toStdString());
      const QRect place(keyX[k], 27, 46, 14);
      QVector<TableText> inside;
      for (const TableText& t : texts)
        if (t.picture == QLatin1String(pg.page) && t.box.intersects(place)) inside.append(t);
      if (pg.shown[k]) {
        EXPECT_TRUE(inside.isEmpty()) << inside.first().text.toStdString();
        continue;
      }
      ASSERT_EQ(inside.size(), 1);
      const TableText& t = inside.first();
      EXPECT_EQ(t.text, legend);
      EXPECT_TRUE(place.adjusted(2, 2, -2, -2).contains(t.box));
      // A flat face: one colour round the legend inside the key's rim.
      const QImage img = picture(pg.page);
      const QRect face = place.adjusted(1, 1, -1, -1);
      const QRgb faceColour = img.pixel(face.topLeft());
      for (int y = face.top(); y <= face.bottom(); ++y)
        for (int x = face.left(); x <= face.right(); ++x)
          if (!t.box.contains(x, y)) {
            ASSERT_EQ(img.pixel(x, y), faceColour) << x << "," << y;
          }
      // Dim, yet there to read: it stands out of its face less than a live key's legend does.
      const double c = restest::contrast(t.ink.rgb(), faceColour);
      EXPECT_LT(c, liveContrast / 2);
      EXPECT_GE(c, 1.4);
    }
  }
  // A page without the position menu draws it greyed with a dim dash for its absent value,
  // never an empty field.
  for (const char* page : {"MeterVireoEffect1-4.png", "Meter_Stereo.png"}) {
    SCOPED_TRACE(page);
    const QImage img = picture(page);
    const QRect face = QRect(181, 27, 56, 14).adjusted(1, 1, -1, -1);
    const QRgb faceColour = img.pixel(face.topLeft());
    QRect ink;
    double strongest = 0;
    for (int y = face.top(); y <= face.bottom(); ++y)
      for (int x = face.left(); x <= face.right(); ++x)
        if (img.pixel(x, y) != faceColour) {
          ink |= QRect(x, y, 1, 1);
          strongest = qMax(strongest, restest::contrast(img.pixel(x, y), faceColour));
        }
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_EQ(ink.height(), 1);  // whole dots
    EXPECT_LE(qAbs(ink.center().x() - face.center().x()), 1);
    EXPECT_GE(strongest, 1.4);
    EXPECT_LT(strongest, 3.0);
  }
}

TEST(MasterSectionPictures, StackedLayerKeysLeaveTheirLastRowsClear) {
  // The layer keys stand 10 pixels apart in 11-pixel pictures: the face is 9 rows high, the
  // last two rows clear, so no key covers the top edge of the one below and a row of the panel
  // stands between the two faces. REMOTE, level with 1-16, is a key of the same family, as
  // high, with the same rim.
  for (const char* name :
       {"MS_1_16Off.png", "MS_1_16On.png", "MS_1_16Down.png", "MS_17_32Off.png", "MS_17_32On.png",
        "MS_17_32Down.png", "MS_MasterOff.png", "MS_MasterOn.png", "MS_MasterDown.png",
        "MS_remoteOff_2.png", "MS_remoteOn_2.png", "MS_remoteDown_2.png"}) {
    SCOPED_TRACE(name);
    const QImage img = picture(name);
    ASSERT_EQ(img.size(), QSize(33, 11));
    for (int x = 0; x < img.width(); ++x) {
      EXPECT_EQ(qAlpha(img.pixel(x, 10)), 0) << x;
      EXPECT_EQ(qAlpha(img.pixel(x, 9)), 0) << x;
      EXPECT_EQ(qAlpha(img.pixel(x, 8)), 255) << x;
    }
  }
  // REMOTE's rim and bevel are 1-16's in every state, row for row at both ends.
  for (const char* state : {"Off", "On", "Down"}) {
    SCOPED_TRACE(state);
    const QImage remote = picture(QByteArray("MS_remote").append(state).append("_2.png"));
    const QImage layer = picture(QByteArray("MS_1_16").append(state).append(".png"));
    for (int y = 0; y < 11; ++y)
      for (int x : {0, 1, 31, 32})
        EXPECT_EQ(remote.pixel(x, y), layer.pixel(x, y)) << x << "," << y;
  }
}

TEST(MasterSectionPictures, TheSceneDisplayCarriesItsNameInsideItsWell) {
  // The scene number's display (58 x 29 at (9, 371), its 20-pixel digits on rows 378-391) sits
  // right under the sound mode keys: its name stands inside its own well, under the digits,
  // and the rows between the well and the SELECT key under it (y 413) carry no text that would
  // read as the key's.
  const QImage img = picture("Vireo-master.png");
  ASSERT_EQ(img.size(), QSize(77, 650));
  const artgen::DotText text(restest::glyphTable());
  restest::FoundText t;
  ASSERT_TRUE(restest::findText(img, QStringLiteral("SCENE"), text.microStyle(), &t,
                                QRect(9, 371, 58, 31)));
  EXPECT_GE(t.box.top(), 391 + 3);
  for (int y = t.box.bottom() + 3; y < 412; ++y) {
    SCOPED_TRACE(y);
    const QRgb face = img.pixel(9, y);
    for (int x = 9; x < 67; ++x) EXPECT_EQ(img.pixel(x, y), face) << x;
  }
}

TEST(MeterPictures, AnImageStripMetersSegmentsAreWholeAndOfOneSize) {
  // The vintage EQ's 11 x 75 meters light one more of their 11 segments a frame: in the last,
  // every segment is lit, all of one height, each with a dark row above and below it.
  for (const char* name : {"VEQLevelMeter_L.png", "VEQLevelMeter_R.png"}) {
    SCOPED_TRACE(name);
    const artgen::ArtRow* row = rowNamed(QLatin1String(name));
    ASSERT_NE(row, nullptr);
    const QImage frame = picture(name).copy(row->frameRect(row->frames - 1));
    ASSERT_EQ(frame.size(), QSize(11, 75));
    const QRgb dark = frame.pixel(0, 0);
    QVector<int> heights;
    for (int y = 0, run = 0; y <= frame.height(); ++y) {
      const bool lit = y < frame.height() && frame.pixel(5, y) != dark;
      if (lit) ++run;
      if (!lit && run > 0) {
        heights.append(run);
        run = 0;
      }
      if (lit && (y == 0 || y == frame.height() - 1)) ADD_FAILURE() << "no dark row at " << y;
    }
    ASSERT_EQ(heights.size(), row->frames - 1);
    for (int h : heights) EXPECT_EQ(h, heights.first());
  }
}

// Every meter picture colours its segments by one law: red over the top of the scale only,
// amber from -6 dB up to 0 dB, green below (lit or unlit alike).
TEST(MeterPictures, EveryMeterColoursItsSegmentsByOneLaw) {
  enum Zone { Green, Amber, Red };
  const auto zoneOf = [](QRgb c) {
    const int hue = QColor(c).hsvHue();
    return hue < 20 || hue > 340 ? Red : hue < 80 ? Amber : Green;
  };
  const struct {
    const char* picture;
    int segments;
    std::function<QPoint(int)> centre;  // of segment s, from the bottom or left
    int zero, minus6;                   // the segments lit at 0 and -6 dB
    bool over;                          // a segment over the top
  } meters[] = {
      {"Meter_Small_Vertical.png", 12, [](int s) { return QPoint(3, 69 - 6 * s); }, 10, 8, true},
      {"Meter_Horiz2.png", 32, [](int s) { return QPoint(10 * s + 4, 3); }, 30, 24, true},
      {"Tmm_110-a.png", 32, [](int s) { return QPoint(11, 228 - 7 * s); }, 30, 24, true},
      {"Tmm_110-d.png", 32, [](int s) { return QPoint(3, 228 - 7 * s); }, 30, 24, true},
      // The reverb's strip lights its last segment at the top of the level range, 0 dB; its
      // table steps one dB a frame.
      {"LumenMeter.png", 50, [](int s) { return QPoint(4 + 3 * s, 2 + 250); }, 49, 43, false},
      // The vintage EQ's 12-frame strip (its last frame, at y 825) reaches its top segment at
      // its table's full scale (4095, 0 dBFS): its table has no over step, so no red.
      {"VEQLevelMeter_L.png", 11, [](int s) { return QPoint(5, 825 + 66 - 6 * s); }, 10, 7, false},
  };
  for (const auto& m : meters) {
    SCOPED_TRACE(m.picture);
    const QImage img = picture(m.picture);
    ASSERT_FALSE(img.isNull());
    for (int s = 0; s < m.segments; ++s) {
      SCOPED_TRACE(s);
      const Zone want = s > m.zero ? Red : s >= m.minus6 ? Amber : Green;
      EXPECT_EQ(zoneOf(img.pixel(m.centre(s))), want);
    }
    EXPECT_EQ(m.zero == m.segments - 1, !m.over);
  }
}

// The strip's gate lamp: off is an unlit lamp of no colour (not a dimmed red), green and red
// the lit states.
TEST(MeterPictures, TheGateLampIsGreyWhenOffAndColouredWhenLit) {
  const struct {
    const char* picture;
    int hue;  // -1: no colour
  } lamps[] = {{"CS_GTOff.png", -1}, {"CS_GTGreen.png", 120}, {"CS_GTRed.png", 0}};
  for (const auto& l : lamps) {
    SCOPED_TRACE(l.picture);
    const QColor c(picture(l.picture).pixel(10, 2));
    if (l.hue < 0) {
      EXPECT_LT(c.hsvSaturation(), 40);
    } else {
      EXPECT_GT(c.hsvSaturation(), 100);
      const int d = qAbs(c.hsvHue() - l.hue);
      EXPECT_LT(qMin(d, 360 - d), 40);
    }
  }
}

// The strip's surround frame: plain face between the panner and the LFE send, holding only the
// send's name in one ink, and a dark track where the send's bar (32 x 4 at 1, 39) lies, which
// draws nothing at zero.
TEST(MeterPictures, TheSurroundFrameGivesTheLfeSendATrackAndNoEmptyField) {
  const QImage img = picture("12061_Tmc_104.png");
  ASSERT_EQ(img.size(), QSize(35, 44));
  QSet<QRgb> ink;
  for (int y = 31; y < 38; ++y)
    for (int x = 3; x < 32; ++x)
      if (img.pixel(x, y) != img.pixel(2, y)) ink.insert(img.pixel(x, y));
  EXPECT_EQ(ink.size(), 1);
  for (int x = 1; x < 33; ++x)
    for (int y = 40; y < 43; ++y)
      EXPECT_LT(brightness(img.pixel(x, y)) + 60, brightness(img.pixel(2, 35))) << x << ", " << y;
}

// The master section's 33 x 11 sound-mode keys: their words keep two clear rows of plain face
// above and below, inside the key's outline.
TEST(MeterPictures, TheMasterModeKeysKeepTwoClearRowsAboutTheirWords) {
  for (const char* name : {"1310_Tmm_10-1_2.png", "1312_Tmm_10-3_2.png", "1320_Tmm_11-1_2.png",
                           "1322_Tmm_11-3_2.png"}) {
    SCOPED_TRACE(name);
    const QImage img = picture(name);
    ASSERT_EQ(img.size(), QSize(33, 11));
    for (const auto& rows : {std::make_pair(1, 2), std::make_pair(9, 8)})
      for (int x = 2; x < 31; ++x) {
        EXPECT_EQ(img.pixel(x, rows.first), img.pixel(2, rows.first)) << x;
        EXPECT_EQ(img.pixel(x, rows.second), img.pixel(2, rows.second)) << x;
        EXPECT_LT(
            qAbs(brightness(img.pixel(x, rows.first)) - brightness(img.pixel(x, rows.second))), 30)
            << x;
      }
  }
}

TEST(MeterBedPictures, EveryMeterOfASectionShowsEmptyAndScaledAtItsFormPlace) {
  // A meter paints only its lit part over its parent's picture: the picture gives every meter a
  // dark bed with twelve unlit segments where the form puts it, and a dB scale beside it.
  const struct {
    const char* picture;
    const char* form;
    const char* origin;
    const char* meter;
    bool reduction;
    int scaleSide;  // -1 left of the meter, +1 right of it, 0 none of its own
  } cases[] = {
      {"SC_GateBG_2.png", "windows/channel/SelectedChannel.ui", "gate", "cMeter1", true, -1},
      {"SC_GateBG_2.png", "windows/channel/SelectedChannel.ui", "gate", "cMeter_gateout", false, 1},
      {"SC_CompBG.png", "windows/channel/SelectedChannel.ui", "compressor", "cMeter1_2", true, -1},
      {"SC_CompBG.png", "windows/channel/SelectedChannel.ui", "compressor", "cMeter3", false, 1},
      {"15005_EE_02.png", "windows/effects/genericEditor.ui", "smallMeter", "effect_small_meter_1",
       false, -1},
      {"15005_EE_02.png", "windows/effects/genericEditor.ui", "smallMeter", "effect_small_meter_2",
       false, 0},
      {"15005_EE_08.png", "windows/effects/genericEditor.ui", "largeMeter", "effect_large_meter_1",
       false, -1},
      {"15005_EE_08.png", "windows/effects/genericEditor.ui", "largeMeter", "effect_large_meter_8",
       false, 0},
      {"15054_EE_104.png", "windows/effects/genericEditor.ui", "GR", "effect_GR_meter_1", true, -1},
      {"15054_EE_104.png", "windows/effects/genericEditor.ui", "GR", "effect_GR_meter_3", true, 0},
      {"15061_EE_110.png", "windows/effects/genericEditor.ui", "GR_51_Frame", "effect_GR51_meter_1",
       true, -1},
      {"15061_EE_110.png", "windows/effects/genericEditor.ui", "GR_51_Frame", "effect_GR51_meter_3",
       true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.picture, c.meter).toStdString());
    QHash<QString, QRect> rects;
    QString error;
    ASSERT_TRUE(artgen::formRects(restest::readSourceFile(QString::fromLatin1(c.form)),
                                  QString::fromLatin1(c.origin), &rects, &error))
        << error.toStdString();
    const QRect meter = rects.value(QString::fromLatin1(c.meter));
    ASSERT_FALSE(meter.isEmpty());
    const QImage img = picture(c.picture);
    // Each segment a tinted cell with a dark row before the next, as the meter pictures cut
    // them: the length shared out in twelve. A gain-reduction meter's bar of k segments ends on
    // the row Qt's slider places k of twelve at (to the nearest row): its segments end there,
    // on a dark row.
    const auto barEnd = [&](int k) { return (2 * k * meter.height() + 12) / 24; };
    for (int s = 0; s < 12; ++s) {
      const int a = s * meter.height() / 12, b = (s + 1) * meter.height() / 12 - 1;
      const int cell = c.reduction ? meter.top() + (barEnd(s) + barEnd(s + 1)) / 2
                                   : meter.bottom() - (a + b) / 2;
      const int gap = c.reduction ? meter.top() + barEnd(s + 1) : meter.bottom() - b;
      EXPECT_GT(brightness(img.pixel(meter.center().x(), cell)),
                brightness(img.pixel(meter.center().x(), gap)) + 30)
          << "segment " << s;
    }
    // The bed's edge is dark.
    EXPECT_LT(brightness(img.pixel(meter.left() - 1, meter.center().y())), 3 * 20);
    if (c.scaleSide == 0) continue;
    // Scale marks: light ink in the strip beside the meter.
    const QRect strip = c.scaleSide < 0 ? QRect(meter.left() - 16, meter.top(), 14, meter.height())
                                        : QRect(meter.right() + 3, meter.top(), 14, meter.height());
    int ink = 0;
    for (int y = strip.top(); y <= strip.bottom(); ++y)
      for (int x = strip.left(); x <= strip.right(); ++x)
        ink += brightness(img.pixel(x, y)) > 3 * 100;
    EXPECT_GE(ink, 40) << "no scale beside the meter";
  }
}

TEST(MeterBedPictures, TheStripsAndTheSelectedChannelFaderShowTheirMetersAtRest) {
  // The strips' fader frames and the Selected Channel's fader panel give their meters the bed of
  // unlit segments the master section has: at no level a meter still shows. (The strip moves
  // its fader group, the meter with it, up 10 rows from its form place; a stereo input splits
  // the meter into two 2-pixel meters one column apart.)
  const struct {
    const char* picture;
    const char* form;
    const char* origin;
    int dy;
    bool stereo;
  } cases[] = {
      {"FaderInput_vireo_2.png", "windows/mixer/ChannelStrip.ui", "Fader", -10, false},
      {"FaderBus_vireo_2.png", "windows/mixer/ChannelStrip.ui", "Fader", -10, false},
      {"FaderAUX_vireo_2.png", "windows/mixer/ChannelStrip.ui", "Fader", -10, false},
      {"FaderStIn_vireo_2.png", "windows/mixer/ChannelStrip.ui", "Fader", -10, true},
      {"SelCHHeronxRight.png", "windows/channel/SelectedChannel.ui", "faderPanel", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    QHash<QString, QRect> rects;
    QString error;
    ASSERT_TRUE(artgen::formRects(restest::readSourceFile(QString::fromLatin1(c.form)),
                                  QString::fromLatin1(c.origin), &rects, &error))
        << error.toStdString();
    const QString name =
        QString::fromLatin1(c.origin == QLatin1String("Fader") ? "meter" : "channel_meter");
    const QRect form = rects.value(name).translated(0, c.dy);
    ASSERT_FALSE(form.isEmpty());
    QVector<int> columns;
    if (c.stereo)
      columns = {form.left() - 1, form.left(), form.left() + 2, form.left() + 3};
    else
      for (int x = form.left(); x <= form.right(); ++x) columns << x;
    const QImage img = picture(c.picture);
    for (int x : columns)
      for (int s = 0; s < 12; ++s) {
        const int a = s * form.height() / 12, b = (s + 1) * form.height() / 12 - 1;
        EXPECT_GT(brightness(img.pixel(x, form.bottom() - (a + b) / 2)),
                  brightness(img.pixel(x, form.bottom() - b)) + 30)
            << "column " << x << " segment " << s;
      }
    // The bed's edges are dark.
    const int edge = c.stereo ? 2 : 1;
    EXPECT_LT(brightness(img.pixel(form.left() - edge, form.center().y())), 3 * 20);
    EXPECT_LT(brightness(img.pixel(form.right() + edge, form.center().y())), 3 * 20);
  }
}

TEST(ChannelSectionPictures, TheGateAndCompressorBandsHoldTheirTypeCaptionsBox) {
  // The type caption's box (the form's sc_gate_type and sc_comp_type) lies inside the header
  // band: the band's rule runs under it with a clear row between, never through it.
  const struct {
    const char* picture;
    const char* origin;
    const char* caption;
  } cases[] = {{"SC_GateBG_2.png", "gate", "sc_gate_type"},
               {"SC_CompBG.png", "compressor", "sc_comp_type"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    QHash<QString, QRect> rects;
    QString error;
    ASSERT_TRUE(artgen::formRects(
        restest::readSourceFile(QStringLiteral("windows/channel/SelectedChannel.ui")),
        QString::fromLatin1(c.origin), &rects, &error))
        << error.toStdString();
    const QRect box = rects.value(QString::fromLatin1(c.caption));
    ASSERT_FALSE(box.isEmpty());
    const QImage img = picture(c.picture);
    // The rule: the first row below the band's top that is much darker than the row above it.
    for (int x : {box.left(), box.center().x(), box.right()}) {
      int rule = -1;
      for (int y = 4; y < 40 && rule < 0; ++y)
        if (brightness(img.pixel(x, y)) + 40 < brightness(img.pixel(x, y - 1))) rule = y;
      EXPECT_GE(rule, box.bottom() + 2) << "column " << x;
    }
  }
}

namespace {

// Where a Selected Channel section's header band starts: the first column of its third row in
// the colour of its right end.
int sectionBandLeft(const QImage& img) {
  const QRgb band = img.pixel(img.width() - 5, 4);
  int x = 0;
  while (x < img.width() && img.pixel(x, 4) != band) ++x;
  return x;
}

}  // namespace

TEST(ChannelSectionPictures, ACoverHidesTheSectionCaptionWholeOrLeavesItWhole) {
  // The window covers these sections, or the pair indicator in them, with a shield: the
  // caption in the header band lies wholly under the shield or wholly outside it, never cut.
  const struct {
    const char* picture;
    const char* origin;
    const char* covered;
    int inset;
  } cases[] = {
      {"SC_GateBG_2.png", "gate", "gateBlankGroup", 5},
      {"SC_CompBG.png", "compressor", "compBlankGroup", 5},
      {"SC_insertBG.png", "insert_out_in", "insBlankGroup", 5},
      {"SC_PairsBG.png", "inputGroupA_P", "sc_pair_item01", 0},
      {"SC_PairsBGAux.png", "faderMuteGroupQX", "sc_pair_item", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    QHash<QString, QRect> rects;
    QString error;
    ASSERT_TRUE(artgen::formRects(
        restest::readSourceFile(QStringLiteral("windows/channel/SelectedChannel.ui")),
        QString::fromLatin1(c.origin), &rects, &error))
        << error.toStdString();
    const QRect cover =
        rects.value(QString::fromLatin1(c.covered)).adjusted(c.inset, c.inset, -c.inset, -c.inset);
    ASSERT_FALSE(cover.isEmpty());
    const QImage img = picture(c.picture);
    ASSERT_FALSE(img.isNull());
    // The caption's ink: what differs from the band's own colour at its right end, row by row.
    int inside = 0, outside = 0;
    for (int y = 2; y < 14; ++y)
      for (int x = sectionBandLeft(img); x < img.width() - 5; ++x)
        if (img.pixel(x, y) != img.pixel(img.width() - 5, y))
          ++(cover.contains(x, y) ? inside : outside);
    EXPECT_GT(inside + outside, 0) << "no caption";
    EXPECT_TRUE(inside == 0 || outside == 0)
        << inside << " under the cover, " << outside << " beside it";
  }
}

// Every section of the Selected Channel names itself alike: its header band spans the section
// from column 2, and its title stands four columns into the band, under no control of the form
// (in the pair sections four columns past the pair indicator, which reaches into the band; a
// band; a cover over a whole section holds the title whole).
TEST(ChannelSectionPictures, EveryTitleStandsAtTheStartOfItsBandUnderNoControl) {
  static const QRegularExpression background(QStringLiteral(
      "(\\w+)->setPaletteBackgroundPixmap\\(pic\\(\":/images/(SC_\\w+BG\\w*\\.png)\"\\)\\)"));
  const QString code = QString::fromUtf8(
      restest::readSourceFile(QStringLiteral("windows/channel/SelectedChannel.cpp")));
  const QByteArray form =
      restest::readSourceFile(QStringLiteral("windows/channel/SelectedChannel.ui"));
  int sections = 0;
  for (auto m = background.globalMatch(code); m.hasNext();) {
    const QRegularExpressionMatch section = m.next();
    const QString origin = section.captured(1), name = section.captured(2);
    SCOPED_TRACE(name.toStdString());
    const QImage img = picture(name.toLatin1().constData());
    ASSERT_FALSE(img.isNull());
    // The title's ink in the band's rows.
    const int bandLeft = sectionBandLeft(img);
    QRect ink;
    for (int y = 2; y < 14; ++y)
      for (int x = bandLeft; x < img.width() - 5; ++x)
        if (img.pixel(x, y) != img.pixel(img.width() - 5, y)) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty()) << "no title";
    EXPECT_EQ(bandLeft, 2);
    QHash<QString, QRect> rects;
    QSet<QString> bare;
    QString error;
    ASSERT_TRUE(artgen::formRects(form, origin, &rects, &error, &bare)) << error.toStdString();
    const QString cover = name == QLatin1String("SC_PairsBG.png")      ? "pairBlank01"
                          : name == QLatin1String("SC_PairsBGAux.png") ? "pairBlank"
                                                                       : QString();
    const int titleStart = cover.isEmpty() ? bandLeft : rects.value(cover).right() + 1;
    EXPECT_EQ(ink.left() - titleStart, 4);
    for (auto it = rects.cbegin(); it != rects.cend(); ++it) {
      if (it.key() == origin || bare.contains(it.key())) continue;
      EXPECT_TRUE(it.value().contains(ink) || !it.value().intersects(ink))
          << "the title lies partly under " << it.key().toStdString();
    }
    ++sections;
  }
  EXPECT_EQ(sections, 9);
}

TEST(SurroundEditorPictures, TheSpeakerLabelsStandClearOfEveryDrawnEdge) {
  // The speaker labels fill their boxes black over the mode picture: nothing the picture draws
  // (the pad's frame, the preset keys' sockets) may reach up to a box, or it reads as running
  // through it. Around each box lies one pixel of plain face, the face's colour of its row.
  QHash<QString, QRect> rects;
  QString error;
  ASSERT_TRUE(
      artgen::formRects(restest::readSourceFile(QStringLiteral("windows/mixer/SurroundEditor.ui")),
                        QStringLiteral("se_surroundPanel"), &rects, &error))
      << error.toStdString();
  for (const char* name : {"13202_31.png", "13203_51.png", "13204_61.png"}) {
    SCOPED_TRACE(name);
    const QImage img = picture(name);
    ASSERT_EQ(img.size(), QSize(430, 482));
    for (const char* label : {"txt_L", "txt_C", "txt_R", "txt_Ls", "txt_Bs", "txt_Rs"}) {
      SCOPED_TRACE(label);
      ASSERT_TRUE(rects.contains(QLatin1String(label)));
      const QRect ring = rects.value(QLatin1String(label)).adjusted(-1, -1, 1, 1);
      for (int y = ring.top(); y <= ring.bottom(); ++y) {
        const QRgb face = img.pixel(10, y);
        for (int x = ring.left(); x <= ring.right(); ++x) {
          if (y != ring.top() && y != ring.bottom() && x != ring.left() && x != ring.right())
            continue;
          EXPECT_EQ(img.pixel(x, y), face) << x << "," << y;
        }
      }
    }
  }
}

TEST(SurroundPictures, TheSurroundPanelNamesItselfAndNoMode) {
  // The panel shows frame 0 in 3-1, frame 1 in stereo and in 5.1, frame 2 in 6.1: a frame that
  // named its mode would name one the console is not in (frame 1 in stereo), so none does. The
  // panel's name reads as well as the captions (4.5:1 against the panel beside it).
  const artgen::DotText text(restest::glyphTable());
  const QImage strip = picture("Ambio/ambio_bak_srr.png");
  ASSERT_EQ(strip.size(), QSize(118, 375));
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    const QImage frame = strip.copy(0, 125 * f, 118, 125);
    restest::FoundText name;
    ASSERT_TRUE(restest::findText(frame, QStringLiteral("SURROUND"), text.microStyle(), &name));
    EXPECT_GE(restest::contrast(name.ink, frame.pixel(name.box.left() - 2, name.box.center().y())),
              4.5);
    for (const char* mode : {"3-1", "5.1", "ST", "6.1"}) {
      restest::FoundText t;
      EXPECT_FALSE(restest::findText(frame, QLatin1String(mode), text.microStyle(), &t)) << mode;
    }
  }
}

TEST(AddOnPictures, TheVuzeRatioKnobsPositionsCarryTheEffectsRatios) {
  // Both Vuze276 panels print the ratio knob's five ratios (the effect's ratio texts) in the
  // micro face round the knob (126, 46, 47 x 49), left to right in the knob's order; the top
  // one five clear rows under the knob's caption, so that it does not read as the caption's value.
  const artgen::DotText text(restest::glyphTable());
  const fx::FxTextTable& ratios = fx::TextTableOf(47);
  ASSERT_EQ(ratios.count, 5);
  for (const char* name : {"SSCompback_mono.png", "SSCompback_stereo.png"}) {
    SCOPED_TRACE(name);
    const QImage img = picture(name);
    // The lower ratios left of the knob's centre, the higher right of it ("2:1" reads in
    // "12:1" too).
    const QRect round(96, 40, 107, 60);
    const QRect lower(96, 40, 54, 60), higher(150, 40, 53, 60);
    restest::FoundText caption;
    ASSERT_TRUE(restest::findText(img, QStringLiteral("RATIO"), text.mainStyle(), &caption,
                                  QRect(126, 20, 47, 30)));
    int left = 0;
    for (int i = 0; i < ratios.count; ++i) {
      const QString ratio = QString::fromLatin1(ratios.texts[i]).trimmed();
      const QRect within = 2 * i + 1 < ratios.count   ? lower
                           : 2 * i + 1 > ratios.count ? higher
                                                      : round;
      restest::FoundText t;
      ASSERT_TRUE(restest::findText(img, ratio, text.microStyle(), &t, within))
          << ratio.toStdString();
      EXPECT_GT(t.box.left(), left) << ratio.toStdString();
      EXPECT_GE(t.box.top() - caption.box.bottom() - 1, 5) << ratio.toStdString();
      left = t.box.left();
    }
  }
}

TEST(AddOnPictures, TheZud100ModeKnobsPositionsCarryTheConsolesModeTexts) {
  // The mode knob (26, 23, 65 x 66) turns counter-clockwise over its lower arc: its four
  // legends stand under the knob, left to right, each the console's text of its value.
  const fx::FxCtlRow* row = fx::CtlRowOf(65, 0);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(fx::FormatKind(row->format), fx::kDispNumber);
  ASSERT_FALSE(fx::FormatTable(row->format));
  const QStringList texts = artgen::zudModeTexts();
  ASSERT_EQ(texts.size(), row->max + 1);
  const artgen::DotText text(restest::glyphTable());
  const QImage img = picture("Zud100/mx1_Back.png");
  int left = 0;
  for (int v = 0; v <= row->max; ++v) {
    EXPECT_EQ(texts[v], QString::number(v + row->offset));
    restest::FoundText t;
    ASSERT_TRUE(restest::findText(img, texts[v], text.microStyle(), &t, QRect(26, 60, 65, 28)))
        << texts[v].toStdString();
    EXPECT_GT(t.box.left(), left) << texts[v].toStdString();
    left = t.box.left();
  }
}

TEST(KnobPictures, EverySpeedSwitchKnobMarksItsOffPositionWithATick) {
  // A 52-frame speed knob's off position (-156 degrees, before its arc from -132) carries a tick
  // as the arc's positions do, in every frame: its pointer stood between two ticks.
  // Each knob stands in its form's active area (a pixel inside it), about the area's middle.
  const struct {
    const char* name;
    QRect area;
  } knobs[] = {{"Zud100/mx1_Vo_Speed.png", QRect(0, 0, 51, 51)},
               {"VintagePhaser/vph_Vo_Speed.png", QRect(0, 0, 45, 45)}};
  for (const auto& k : knobs) {
    const char* name = k.name;
    SCOPED_TRACE(name);
    const artgen::ArtRow* row = rowNamed(QString::fromLatin1(name));
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->frames, 52);
    const QImage strip = picture(name);
    const QRect f = row->frameRect(row->frames - 1);  // the pointer at the arc's far end
    const double size = qMin(k.area.width(), k.area.height()) - 2;
    const QPointF c = QPointF(f.topLeft()) +
                      QPointF(k.area.x() + k.area.width() / 2, k.area.y() + k.area.height() / 2) +
                      QPointF(0.5, 0.5);
    const auto inked = [&](double deg) {
      const double a = qDegreesToRadians(deg);
      const double r = size / 2.0 - 2.5;
      const QPoint at(qFloor(c.x() + r * std::sin(a)), qFloor(c.y() - r * std::cos(a)));
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (qAlpha(strip.pixel(at + QPoint(dx, dy))) > 128) return true;
      return false;
    };
    EXPECT_TRUE(inked(-132));
    EXPECT_TRUE(inked(-156));
    EXPECT_FALSE(inked(-144));
  }
}

TEST(SurroundPictures, TheStereoSpeakersFaceEachOther) {
  // The stereo picture's two speakers (18 x 13 at 45, 81 and 297, 81) face the listener between
  // them: the right one is the left one mirrored, not repeated.
  const QImage img = picture("13201_St.png");
  ASSERT_EQ(img.size(), QSize(430, 482));
  const QRect left(45, 81, 18, 13), right(297, 81, 18, 13);
  // The speaker's ink: pixels well brighter than the face beside it.
  const auto inked = [&](int x, int y) {
    return brightness(img.pixel(x, y)) > brightness(img.pixel(left.left() - 3, y)) + 90;
  };
  int ink = 0, mirrored = 0, repeated = 0;
  for (int y = left.top(); y <= left.bottom(); ++y)
    for (int x = 0; x < left.width(); ++x) {
      const bool a = inked(left.left() + x, y);
      ink += a;
      mirrored += a == inked(right.right() - x, y);
      repeated += a == inked(right.left() + x, y);
    }
  ASSERT_GT(ink, 20);
  const int all = left.width() * left.height();
  EXPECT_GE(mirrored, all - all / 20);
  EXPECT_LT(repeated, all - all / 10);
}

// A surround pad's outer ring marks the marker centre's reach along the axes (the pad's half
// side less half its marker), clear of the pad's frame; the large pad's marker shows a puck of
// at least nine columns, not a speck in its glow.
TEST(SurroundPictures, ThePadsOuterRingMarksTheMarkersReachClearOfTheFrame) {
  const struct {
    const char* pad;
    const char* marker;
  } pads[] = {{"6710_SE_5-1.png", "6711_SE_5-2.png"},
              {"15060_EE_17-1.png", "7310_EE_17-2.png"},
              {"12062_Tmc_102.png", "12063_Tmc_102-2.png"}};
  for (const auto& pad : pads) {
    SCOPED_TRACE(pad.pad);
    const QImage img = picture(pad.pad), marker = picture(pad.marker);
    ASSERT_FALSE(img.isNull());
    ASSERT_FALSE(marker.isNull());
    const int w = img.width(), reach = (w - marker.width()) / 2;
    // Down the column a quarter of the side from the left edge (clear of the cross), the
    // outer ring is the first ink below the frame; it lies where a circle of the reach does.
    const int x = w / 4;
    const QRgb ground = img.pixel(x, w / 2 - 2 > 0 ? 1 : 0);
    int first = -1;
    for (int y = 1; y < w / 2 && first < 0; ++y)
      if (brightness(img.pixel(x, y)) > brightness(ground) + 24) first = y;
    const double dx = w / 2.0 - (x + 0.5);
    const double expected = w / 2.0 - std::sqrt(double(reach) * reach - dx * dx);
    EXPECT_NEAR(first, expected, 1.5);
    EXPECT_GE(first, 2);
  }
  const QImage big = picture("6711_SE_5-2.png");
  int widest = 0;
  for (int y = 0; y < big.height(); ++y) {
    int n = 0;
    for (int x = 0; x < big.width(); ++x) n += qAlpha(big.pixel(x, y)) > 200;
    widest = qMax(widest, n);
  }
  EXPECT_GE(widest, 9);
}

// The mixer strips' fader slots are one family: ticks two columns long on either side of the
// slot, a column clear of it, and on the strips with levels the levels right-aligned three
// columns clear of the left tick (at two, "-10" and its tick read as one word "-10-"), each
// level with its tick, three rows clear of the next; the
// remote (DAW) strip's fader has no levels, so nothing labels its ticks. Off, 0 dB and the
// tens the scale names first all stand. The caps of the channel faders leave three clear rows
// at either end, so at the end of its travel a cap meets neither the name nor the level field;
// the strips' cap covers no level beside it.
TEST(FaderStripPictures, EveryStripsTicksCarryTheirLevelsClearOfEachOther) {
  const artgen::TextStyle micro = artgen::DotText(restest::glyphTable()).microStyle();
  const QString off = QStringLiteral("-\u221e");
  const QStringList toTen = {QStringLiteral("+10"), QStringLiteral("0"),   QStringLiteral("-10"),
                             QStringLiteral("-20"), QStringLiteral("-40"), off};
  const QStringList toZero = toTen.mid(1);
  const struct {
    const char* name;
    QStringList labels;
  } strips[] = {{"FaderInput_vireo_2.png", toTen},      {"FaderBus_vireo_2.png", toZero},
                {"FaderAUX_vireo_2.png", toZero},       {"FaderStIn_vireo_2.png", toTen},
                {"FaderMasterGroup_vireo.png", toZero}, {"FaderRemote_vireo.png", {}}};
  // The strip's fader: 20 x 186 at (11, 96), its cap 39 rows; the slot's well at x 20-23.
  const int capH = 39;
  for (const auto& strip : strips) {
    SCOPED_TRACE(strip.name);
    const QImage img = picture(strip.name);
    ASSERT_EQ(img.size(), QSize(38, 291));
    // Ticks cover x 17-18 and 25-26; columns 14-16, 19 and 24 stay clear, and the levels'
    // dots stand in columns 3-13, columns 1 and 2 clear of the seam.
    QVector<int> rows, labelled;
    for (int y = 0; y < img.height(); ++y) {
      const int face = qGray(img.pixel(2, y));
      const auto inked = [&](int x) { return qGray(img.pixel(x, y)) > face + 40; };
      EXPECT_FALSE(inked(1) || inked(14) || inked(15) || inked(16) || inked(19) || inked(24)) << y;
      EXPECT_EQ(inked(17), inked(26)) << y;
      if (inked(17)) rows << y;
      for (int x = 3; x <= 13; ++x)
        if (inked(x)) {
          labelled << y;
          break;
        }
    }
    // Each level within five rows, three clear rows from the next level (at two, two figures
    // read as touching); the levels that must stand are there, each centred on its tick.
    int runStart = labelled.isEmpty() ? -1 : labelled.first(), runs = 0;
    for (int k = 0; k < labelled.size(); ++k) {
      const bool ends = k + 1 == labelled.size() || labelled[k + 1] != labelled[k] + 1;
      if (!ends) continue;
      ++runs;
      EXPECT_LE(labelled[k] - runStart, 4) << "rows " << runStart << "-" << labelled[k];
      if (k + 1 < labelled.size()) {
        EXPECT_GE(labelled[k + 1] - labelled[k] - 1, 3) << "rows " << labelled[k];
        runStart = labelled[k + 1];
      }
    }
    EXPECT_GE(runs, strip.labels.size());
    for (const QString& level : strip.labels) {
      restest::FoundText t;
      EXPECT_TRUE(restest::findText(img, level, micro, &t, QRect(3, 96, 11, 186)))
          << level.toStdString();
      EXPECT_TRUE(rows.contains(t.box.center().y())) << level.toStdString();
      // Right-aligned: every level ends in column 13, two clear columns from the cap's body
      // (x 16 on) at any position and from the left tick.
      EXPECT_EQ(t.box.right(), 13) << level.toStdString();
    }
    // Every level of the scale (+10 or 0 dB down to -inf) or the remote fader's ninths.
    EXPECT_GE(rows.size(), 7);
    ASSERT_FALSE(rows.isEmpty());
    // The lowest tick stands where the cap's index line stands at the bottom of its travel
    // (-inf, or the remote fader's end): the fader's top, its travel and half the cap.
    EXPECT_EQ(rows.last(), 96 + (186 - capH) + capH / 2);
  }
  for (const char* name : {"12071_Tmc_45-2.png", "4320_CH_23-2.png"}) {
    SCOPED_TRACE(name);
    const QImage cap = picture(name).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(cap.height(), capH);
    const auto shown = [&](int y) {
      for (int x = 0; x < cap.width(); ++x)
        if (qAlpha(cap.pixel(x, y)) > 0) return true;
      return false;
    };
    for (int y : {0, 1, 2, capH - 3, capH - 2, capH - 1}) EXPECT_FALSE(shown(y)) << y;
    EXPECT_TRUE(shown(3) && shown(capH - 4));
  }
  // The strips' cap (at x 11 of the strip) keeps five columns clear at the left, two clear of
  // the levels' last column, and three at the right: centred on the slot.
  const QImage cap = picture("12071_Tmc_45-2.png").convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < capH; ++y)
    for (int x : {0, 1, 2, 3, 4, cap.width() - 3, cap.width() - 2, cap.width() - 1})
      EXPECT_EQ(qAlpha(cap.pixel(x, y)), 0) << x << ", " << y;
  EXPECT_GT(qAlpha(cap.pixel(5, capH / 2)), 0);
  EXPECT_GT(qAlpha(cap.pixel(cap.width() - 4, capH / 2)), 0);
}

TEST(FaderStripPictures, TheTuneFadersCentreMarkStandsUnderTheCentreValuesIndexLine) {
  // The auto-doppler window's fine-tune faders (161 x 24 frames, 142 of them) show their centre
  // value in frame trunc((F - 1) / 2): the cap's index line there stands over the middle of the
  // scale's centre mark (3 columns under the travel), which is in the scale's ink, not the
  // line's, so that it does not read as a second pointer.
  for (const char* name : {"AutoDoppler/atdp_sld_spd.png", "AutoDoppler/atdp_sld_fdt.png"}) {
    SCOPED_TRACE(name);
    const QImage strip = picture(name);
    ASSERT_EQ(strip.size(), QSize(161, 3408));
    const int frames = 142, h = 24;
    const QImage frame = strip.copy(0, (frames - 1) / 2 * h, 161, h);
    // The mark: a run of three like pixels in row 19 unlike the row's ground.
    const int markRow = 19;
    const QRgb ground = frame.pixel(0, markRow);
    int mark = -1;
    QRgb ink = 0;
    for (int x = 1; x + 2 < frame.width() && mark < 0; ++x) {
      const QRgb c = frame.pixel(x, markRow);
      if (c != ground && frame.pixel(x + 1, markRow) == c && frame.pixel(x + 2, markRow) == c) {
        mark = x + 1;
        ink = c;
      }
    }
    ASSERT_GE(mark, 0);
    int ticks = 0;
    for (int x = 0; x < frame.width(); ++x)
      if (qAbs(x - mark) > 1 && frame.pixel(x, markRow) == ink) ++ticks;
    EXPECT_GT(ticks, 0) << "the mark is in the ticks' ink";
    const QRgb index = frame.pixel(mark, 4);
    EXPECT_NE(index, ink);
    QVector<int> line;
    for (int x = 0; x < frame.width(); ++x)
      if (frame.pixel(x, 4) == index) line << x;
    EXPECT_EQ(line, QVector<int>({mark}));
  }
}

TEST(RouterKeyPictures, TheSelectedChannelRoutersKeysShareOneFace) {
  // The router's bus-number keys and its surround keys stand in the same places (in 6.1 the
  // eighth bus key among the surround keys): in each state every key's rim and face away from
  // its label are the first key's.
  const struct {
    const char* state;
    const char* numberSuffix;
    const char* surroundSuffix;
  } states[] = {{"off", "1", "Off"}, {"on", "3", "On"}, {"down", "2", "Down"}};
  const char* const surround[] = {"L", "R", "Ls", "Rs", "C", "Bs", "Lfe", "S"};
  for (const auto& st : states) {
    SCOPED_TRACE(st.state);
    QStringList names;
    for (int k = 0; k < 8; ++k)
      names << QStringLiteral("41%1%2_CH_%3-%4.png")
                   .arg(k + 2)
                   .arg(QLatin1String(st.numberSuffix) == QLatin1String("1")   ? 0
                        : QLatin1String(st.numberSuffix) == QLatin1String("2") ? 1
                                                                               : 2)
                   .arg(k + 6)
                   .arg(QLatin1String(st.numberSuffix));
    for (const char* s : surround)
      names << QStringLiteral("LY_R%1%2_big.png")
                   .arg(QLatin1String(s), QLatin1String(s) == QLatin1String("L") &&
                                                  QLatin1String(st.state) == QLatin1String("on")
                                              ? QStringLiteral("ON")
                                              : QLatin1String(st.surroundSuffix));
    const QImage first = picture(names.first().toLatin1().constData());
    ASSERT_EQ(first.size(), QSize(13, 12));
    for (const QString& name : names) {
      SCOPED_TRACE(name.toStdString());
      const QImage img = picture(name.toLatin1().constData());
      ASSERT_EQ(img.size(), first.size());
      for (const QPoint at : {QPoint(0, 0), QPoint(1, 1), QPoint(2, 2), QPoint(1, 10),
                              QPoint(11, 1), QPoint(11, 10), QPoint(6, 1), QPoint(1, 6)})
        EXPECT_EQ(img.pixel(at), first.pixel(at)) << at.x() << "," << at.y();
    }
  }
}

TEST(MasterSectionPictures, EveryMeterFrameNamesItsTopSegmentLevelWithIt) {
  // The top segment's caption reads alike in every sound mode's meter frame, OVR, the word the
  // 5.1 and 6.1 scale columns hold with two clear columns: the word's dots in one ink, nothing
  // else of that ink in its box, the word level with the top segment (rows 8 to 13 of the
  // 64 x 260 frame), whose name it is, and two columns clear of the last meter and of the rim
  // (in the micro capitals, its V in the three-column narrow form).
  const artgen::DotText text(restest::glyphTable());
  artgen::TextStyle micro = text.microStyle();
  micro.narrow = true;
  const auto maskOf = [&](const QString& word) {
    QImage mask(text.width(word, micro), text.capHeight(micro), QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    QPainter p(&mask);
    text.draw(p, 0, 0, word, Qt::black, micro);
    return mask;
  };
  const auto spelt = [&](const QImage& mask, const QImage& img, int x0, int y0) {
    QVector<QRgb> ink, rest;
    for (int y = 0; y < mask.height(); ++y)
      for (int x = 0; x < mask.width(); ++x)
        (qAlpha(mask.pixel(x, y)) ? ink : rest).append(img.pixel(x0 + x, y0 + y));
    return std::all_of(ink.begin(), ink.end(), [&](QRgb c) { return c == ink.first(); }) &&
           std::none_of(rest.begin(), rest.end(), [&](QRgb c) { return c == ink.first(); });
  };
  const struct {
    const char* name;
    const char* word;
    int meterRight;  // the last column of the meters beside the scale
  } frames[] = {{"Tmm_110-a.png", "OVR", 15},
                {"Tmm_110-b.png", "OVR", 38},
                {"Tmm_110-c.png", "OVR", 46},
                {"Tmm_110-d.png", "OVR", 47}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.name);
    const QImage img = picture(f.name);
    ASSERT_EQ(img.size(), QSize(64, 260));
    const QImage mask = maskOf(QLatin1String(f.word));
    int at = -1, left = -1;
    for (int y = 0; at < 0 && y + mask.height() <= img.height(); ++y)
      for (int x = 0; at < 0 && x + mask.width() <= img.width(); ++x)
        if (spelt(mask, img, x, y)) {
          at = y;
          left = x;
        }
    ASSERT_GE(at, 0) << f.word;
    const int middle = at + mask.height() / 2;
    EXPECT_GE(middle, 8);
    EXPECT_LE(middle, 13);
    EXPECT_GE(left, f.meterRight + 3);
    EXPECT_LE(left + mask.width() - 1, img.width() - 4);
  }
}

// The meter frames of the sound modes name each meter under it (the name centred on the
// meter's middle column, to a column), and names on one row stand six clear columns apart or
// more: a word space and more, so that neighbours never read as one word ("Bs LFE" stood five
// apart). The rows stand three clear rows apart, clear of the meters' foot and the well's rim.
TEST(MasterSectionPictures, MeterNamesStandUnderTheirMetersAndApart) {
  const QVector<TableText> texts = drawnTexts();
  const struct {
    const char* name;
    QVector<int> meterX;  // the meters' left columns, in the names' order
    int meterWidth;
    QStringList names;
  } frames[] = {
      {"Tmm_110-a.png", {8, 48}, 8, {"L", "R"}},
      {"Tmm_110-b.png", {8, 17, 26, 35}, 4, {"L", "C", "R", "S"}},
      {"Tmm_110-c.png", {3, 11, 19, 27, 35, 43}, 4, {"L", "C", "R", "Ls", "Rs", "LFE"}},
      {"Tmm_110-d.png", {2, 9, 16, 23, 30, 37, 44}, 4, {"L", "C", "R", "Ls", "Bs", "Rs", "LFE"}}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.name);
    QVector<QRect> boxes;
    for (int k = 0; k < f.names.size(); ++k) {
      const TableText* found = nullptr;
      for (const TableText& t : texts)
        if (t.picture == QLatin1String(f.name) && t.text == f.names[k] && t.box.top() > 230)
          found = &t;
      ASSERT_NE(found, nullptr) << f.names[k].toStdString();
      const double middle = f.meterX[k] + (f.meterWidth - 1) / 2.0;
      EXPECT_LE(std::abs(found->box.left() + (found->box.width() - 1) / 2.0 - middle), 1.0)
          << f.names[k].toStdString();
      EXPECT_GE(found->box.top(), 233) << f.names[k].toStdString();
      EXPECT_LE(found->box.bottom(), 255) << f.names[k].toStdString();
      boxes.append(found->box);
    }
    for (int a = 0; a < boxes.size(); ++a)
      for (int b = a + 1; b < boxes.size(); ++b) {
        const QRect &l = boxes[a], &r = boxes[b];
        if (l.top() == r.top())
          EXPECT_GE(r.left() - l.right() - 1, 6)
              << f.names[a].toStdString() << " " << f.names[b].toStdString();
        else if (l.bottom() >= r.top() - 3 && r.bottom() >= l.top() - 3)
          ADD_FAILURE() << f.names[a].toStdString() << " and " << f.names[b].toStdString()
                        << " on rows less than three clear rows apart";
      }
  }
}

TEST(StripPictures, OnlyStripsWithAuxSendsShowTheirSlotsAndCaption) {
  // Inputs and stereo inputs send to the AUX buses: their send frames number the slots and the
  // caption frame above them reads AUX. AUX, bus and stereo channels, remote channels and group
  // masters have no sends: the same frames show plain panel, with nothing to caption.
  const struct {
    const char* type;
    bool sends;
  } strips[] = {{"Input", true}, {"StIn", true}, {"AUX", false}, {"Bus", false}, {"Remote", false}};
  const auto lettering = [](const QImage& img) {
    int n = 0;
    for (int y = 2; y < img.height() - 2; ++y)
      for (int x = 2; x < img.width() - 2; ++x) n += qGray(img.pixel(x, y)) > 100;
    return n;
  };
  for (const auto& strip : strips) {
    for (const char* frame : {"AUXtxt", "AUX01", "AUX02"}) {
      const QString name =
          QStringLiteral("%1%2.png").arg(QLatin1String(strip.type), QLatin1String(frame));
      SCOPED_TRACE(name.toStdString());
      const QImage img = picture(name.toLatin1().constData());
      ASSERT_FALSE(img.isNull());
      if (strip.sends)
        EXPECT_GT(lettering(img), 0);
      else
        EXPECT_EQ(lettering(img), 0);
    }
  }
}

// The line every strip shows on its top edge is a neutral bevel line: no hue, as a coloured
// line over every strip would read as every strip selected.
TEST(StripPictures, TheTopEdgeLineIsNeutral) {
  const QImage img = picture("CS_HiLight.png");
  ASSERT_FALSE(img.isNull());
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c(img.pixel(x, y));
      EXPECT_LE(qMax(c.red(), qMax(c.green(), c.blue())) - qMin(c.red(), qMin(c.green(), c.blue())),
                24)
          << x << "," << y;
    }
}

// The patch fields (35 x 11 from column 1) reach their frame's bottom row: the column beside a
// field shows the face all down its side, with no dark pixel of the frame's bottom edge left
// at the field's corner.
TEST(StripPictures, TheColumnBesideAPatchFieldIsFaceToItsFoot) {
  const struct {
    const char* frame;
    int top;
  } fields[] = {{"Source", 10}, {"Routing", 57}};
  for (const char* type : {"Input", "StIn", "AUX", "Bus", "Remote", "CS_"})
    for (const auto& field : fields) {
      const QString name =
          QStringLiteral("%1%2.png").arg(QLatin1String(type), QLatin1String(field.frame));
      const QImage img = picture(name.toLatin1().constData());
      if (img.isNull()) continue;
      SCOPED_TRACE(name.toStdString());
      const int above = qGray(img.pixel(36, field.top - 1));
      for (int y = field.top; y < img.height(); ++y)
        EXPECT_LE(std::abs(qGray(img.pixel(36, y)) - above), 6) << y;
    }
}

// The cover over the Selected Channel's order pop-up while it cannot be used is an even,
// translucent veil: the pop-up's text reads through it dimmed, no pattern crosses it.
TEST(SelectedChannelPictures, TheOrderCoverIsAnEvenTranslucentVeil) {
  const QImage img = picture("order_disable.png").convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(img.isNull());
  const QRgb first = img.pixel(0, 0);
  EXPECT_GE(qAlpha(first), 96);
  EXPECT_LE(qAlpha(first), 176);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) EXPECT_EQ(img.pixel(x, y), first) << x << "," << y;
}

TEST(MenuPictures, EveryPullDownFaceStopsItsNameBeforeTheArrow) {
  // A pull-down's face: the name, then four clear columns, twice a letter's gap, then the arrow
  // (the last run of inked columns, five wide: a faint blended edge column counts as ink, as it
  // reads as one beside a letter). The tape deck's menus, and the
  // auto-doppler's speed-unit faces (frames 1, 3 and 5 of its strip) inside their key's face,
  // the reverb graphs' time span menus (the widest and narrowest items).
  const struct {
    const char* name;
    QRect frame, scan;  // the frame in the strip; the columns and rows looked at in it
  } cases[] = {
      {"TwPDMenuSwiss70.png", {0, 0, 68, 12}, {1, 2, 66, 8}},
      {"TwPDMenuSwiss78.png", {0, 0, 68, 12}, {1, 2, 66, 8}},
      {"TwPDMenuSwiss85.png", {0, 0, 68, 12}, {1, 2, 66, 8}},
      {"TwPDMenuAmerica70.png", {0, 0, 68, 12}, {1, 2, 66, 8}},
      {"AutoDoppler/atdp_pdm_kmh.png", {0, 18, 42, 18}, {2, 3, 38, 12}},
      {"AutoDoppler/atdp_pdm_kmh.png", {0, 54, 42, 18}, {2, 3, 38, 12}},
      {"AutoDoppler/atdp_pdm_kmh.png", {0, 90, 42, 18}, {2, 3, 38, 12}},
      {"ReverbHallZoomText.png", {0, 0, 50, 15}, {1, 2, 48, 11}},
      {"ReverbHallZoomText.png", {0, 30, 50, 15}, {1, 2, 48, 11}},
      {"ReverbPlateZoomText.png", {0, 120, 50, 15}, {1, 2, 48, 11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SCOPED_TRACE(c.frame.y());
    const QImage img = picture(c.name).copy(c.frame);
    ASSERT_EQ(img.size(), c.frame.size());
    // Each row's ground: its most common grey.
    QVector<int> ground;
    for (int y = c.scan.top(); y <= c.scan.bottom(); ++y) {
      QHash<int, int> counts;
      for (int x = c.scan.left(); x <= c.scan.right(); ++x) ++counts[qGray(img.pixel(x, y))];
      int best = 0;
      for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(best)) best = it.key();
      ground << best;
    }
    QVector<QPair<int, int>> runs;  // first and last column of each run of inked columns
    for (int x = c.scan.left(); x <= c.scan.right(); ++x) {
      bool inked = false;
      for (int y = c.scan.top(); y <= c.scan.bottom(); ++y)
        inked = inked || std::abs(qGray(img.pixel(x, y)) - ground[y - c.scan.top()]) > 12;
      if (!inked) continue;
      if (!runs.isEmpty() && runs.last().second == x - 1)
        runs.last().second = x;
      else
        runs.append({x, x});
    }
    ASSERT_GE(runs.size(), 2);
    EXPECT_LE(runs.last().second - runs.last().first + 1, 5) << "the name runs into the arrow";
    EXPECT_GE(runs.last().first - runs[runs.size() - 2].second - 1, 4)
        << "the name stands against the arrow";
  }
}

TEST(AutoDopplerPictures, TheScaleLabelsKeepTheSmallMetre) {
  // "1UNIT=2.5m" ... "1UNIT=160m": the unit is a small m, drawn as the faces draw it (its
  // top lower than the capitals'), never as a capital M.
  const QImage strip = picture("AutoDoppler/atdp_txt_unt.png");
  ASSERT_EQ(strip.size(), QSize(51, 63));
  for (int f = 0; f < 7; ++f) {
    SCOPED_TRACE(f);
    const QRect frame(0, 9 * f, 51, 9);
    // The rightmost inked column belongs to the m; the text's top row is the capitals' top.
    int top = frame.bottom(), right = -1;
    for (int y = frame.top(); y <= frame.bottom(); ++y)
      for (int x = 0; x < frame.width(); ++x)
        if (qGray(strip.pixel(x, y)) > 110) {
          top = qMin(top, y);
          right = qMax(right, x);
        }
    ASSERT_GE(right, 0);
    int mTop = frame.bottom();
    for (int y = frame.top(); y <= frame.bottom(); ++y)
      if (qGray(strip.pixel(right, y)) > 110) mTop = qMin(mTop, y);
    EXPECT_GT(mTop, top + 1) << "the m stands as high as the capitals";
  }
}

TEST(SurroundEditorPictures, TheMagentaGraphLinesReadOnTheirSlateWells) {
  // The pitch graph (rows 0-64 of 103 x 78 at 536, 66 of its window, its well's side rims a
  // column outside it) and the wall graph (116 x 114 at 532, 63) draw their lines in (108, 13, 107)
  // straight on the window's picture: every pixel inside the well's rims stands at least 3:1
  // from it, inside a recessed edge, on a ground of the field's slate blue (hue near the
  // field's 208 degrees, not lavender).
  struct Graph {
    const char* picture;
    QSize size;
    QRect well;
  };
  const Graph graphs[] = {
      {"AutoDoppler/atdp_bak_all.png", QSize(828, 334), QRect(535, 66, 105, 65)},
      {"RoomER/rmer_bak_all.png", QSize(867, 387), QRect(532, 63, 116, 114)}};
  const QRgb line = qRgb(108, 13, 107);
  for (const Graph& g : graphs) {
    SCOPED_TRACE(g.picture);
    const QImage img = picture(g.picture);
    ASSERT_EQ(img.size(), g.size);
    const QRect inner = g.well.adjusted(1, 1, -1, -1);
    double worst = 21;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
      for (int x = inner.left(); x <= inner.right(); ++x)
        worst = std::min(worst, restest::contrast(line, img.pixel(x, y)));
    EXPECT_GE(worst, 3.0);
    const int y = g.well.center().y();
    EXPECT_LT(qGray(img.pixel(g.well.left(), y)), qGray(img.pixel(inner.left() + 3, y)))
        << "no edge round the well";
    const int hue = QColor(img.pixel(inner.left() + 3, inner.top() + 3)).hsvHue();
    EXPECT_GE(hue, 200);
    EXPECT_LE(hue, 215);
  }
}

TEST(PedalPictures, TheSpeedReadOutStandsClearOfTheModeSwitch) {
  // The Vintage Phaser's speed read-out (26, 95, 46 x 16) reaches rows 108-110 of its MODE
  // switch (53, 108, 49 x 15): the read-out's box and the switch's slide keep two clear rows.
  const QImage back = picture("VintagePhaser/vph_Back.png");
  const QImage slide = picture("VintagePhaser/vph_Sw_Mode.png");
  for (const char* name :
       {"VintagePhaser/vph_Fontback_hz.png", "VintagePhaser/vph_Fontback_Sync.png"}) {
    SCOPED_TRACE(name);
    const QImage box = picture(name);
    ASSERT_EQ(box.size(), QSize(46, 16));
    int boxBottom = -1;
    for (int y = 0; y < box.height(); ++y)
      if (std::abs(qGray(box.pixel(23, y)) - qGray(back.pixel(26 + 23, 95 + y))) > 4) boxBottom = y;
    int slideTop = slide.height();
    for (int y = 0; y < 15 && slideTop == slide.height(); ++y)
      for (int x = 0; x < 72 - 53; ++x)
        if (qAlpha(slide.pixel(x, y)) > 0) slideTop = y;
    EXPECT_GE((108 + slideTop) - (95 + boxBottom) - 1, 2) << boxBottom << " " << slideTop;
  }
}

TEST(AutoDopplerPictures, EveryScaleLabelStandsWholeWithItsGlyphsApart) {
  // Each label in the main capitals, their four-column forms or the micro capitals, a clear
  // column between glyphs.
  const artgen::DotText dots(restest::glyphTable());
  const QImage strip = picture("AutoDoppler/atdp_txt_unt.png");
  const char* const labels[] = {"1UNIT=2.5m", "1UNIT=5m",  "1UNIT=10m", "1UNIT=20m",
                                "1UNIT=40m",  "1UNIT=80m", "1UNIT=160m"};
  for (int f = 0; f < 7; ++f) {
    SCOPED_TRACE(labels[f]);
    restest::FoundText t;
    bool found = false;
    for (const artgen::TextStyle& st : {dots.mainStyle(), dots.condensedStyle(), dots.microStyle()})
      found = found ||
              restest::findText(strip, QLatin1String(labels[f]), st, &t, QRect(0, 9 * f, 51, 9));
    EXPECT_TRUE(found) << "not whole with its glyphs apart";
  }
}

TEST(ReverbGridPictures, NoScaleLabelLiesWhereAKnobCanStand) {
  // The reverb graph's knobs slide over the grid picture along their paths, each a picture of
  // its handle with its value box beside it: no label of the grid may lie where one can stand,
  // nor within two pixels of it (it would vanish under the knob or read as part of it). The paths,
  // handle sizes and value boxes (offset from the handle's corner, width, 9 high) as the graph lays
  // its knobs out.
  const struct {
    const char* knob;
    QPoint from, to;
    QSize handle;
    QPoint text;
    int textWidth;
  } knobs[] = {
      {"reverb time", {36, 317}, {316, 317}, {87, 10}, {89, 0}, 36},
      {"initial delay", {36, 331}, {316, 331}, {81, 10}, {83, 0}, 42},
      {"high ratio", {126, 94}, {406, 94}, {59, 10}, {61, 0}, 18},
      {"low ratio", {126, 108}, {406, 108}, {71, 10}, {73, 0}, 18},
      {"diffusion", {126, 122}, {406, 122}, {69, 10}, {71, 0}, 12},
      {"room size", {36, 359}, {316, 359}, {73, 10}, {75, 0}, 12},
      {"decay", {36, 345}, {316, 345}, {52, 10}, {54, 0}, 12},
      {"low-shelf frequency", {320, 294}, {410, 204}, {42, 10}, {30, 10}, 36},
      {"high pass", {36, 125}, {126, 35}, {24, 10}, {4, 10}, 36},
      {"low pass", {0, 90}, {90, 0}, {46, 10}, {4, 10}, 36},
  };
  // The labels' ink is brighter than every grid line and plane edge.
  const auto label = [](QRgb c) { return qGray(c) > 115; };
  for (int zoom = 1; zoom <= 9; ++zoom) {
    const QString name = QStringLiteral("ReverbGrid%1.png").arg(zoom);
    SCOPED_TRACE(name.toStdString());
    const QImage img = picture(name.toLatin1().constData());
    ASSERT_EQ(img.size(), QSize(504, 372));
    for (const auto& k : knobs) {
      SCOPED_TRACE(k.knob);
      const int steps = qMax(std::abs(k.to.x() - k.from.x()), std::abs(k.to.y() - k.from.y()));
      QSet<QPair<int, int>> covered;
      for (int s = 0; s <= steps; ++s) {
        const QPoint at(k.from.x() + (k.to.x() - k.from.x()) * s / steps,
                        k.from.y() + (k.to.y() - k.from.y()) * s / steps);
        for (const QRect& part : {QRect(at, k.handle), QRect(at + k.text, QSize(k.textWidth, 9))}) {
          const QRect inside = part.adjusted(-2, -2, 2, 2) & img.rect();
          for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
              if (label(img.pixel(x, y))) covered.insert({x, y});
        }
      }
      EXPECT_TRUE(covered.isEmpty()) << covered.size() << " dots of a label, the first at "
                                     << covered.begin()->first << "," << covered.begin()->second;
    }
  }
}

TEST(ReverbEditorPictures, TheMixFaderHasATrackAndTheMetersAScale) {
  // The mix fader (140 x 20 at 351, 425) shows only its 16-pixel thumb: the faceplate gives it
  // a dark slot along the thumb centre's travel. The output meters (156 x 5 at 102, 430 and
  // 435) get dB marks in light ink just above them.
  for (const char* name : {"ReverbBack_Hall.png", "ReverbBack_Plate.png", "ReverbBack_Room.png"}) {
    SCOPED_TRACE(name);
    const QImage img = picture(name);
    ASSERT_EQ(img.size(), QSize(530, 450));
    for (int x = 351 + 8; x <= 351 + 140 - 9; ++x)
      EXPECT_LT(brightness(img.pixel(x, 435)) + 60, brightness(img.pixel(x, 429))) << x;
    int marks = 0;
    for (int y = 419; y < 430; ++y)
      for (int x = 100; x < 262; ++x) marks += qGray(img.pixel(x, y)) > 100;
    EXPECT_GE(marks, 40) << "no scale over the meters";
  }
  // The scale's numerals read as the MIX and OUT captions do: seven-row capitals in light ink
  // (not the micro face's five rows in a dim grey).
  const QVector<TableText> texts = drawnTexts();
  int numerals = 0;
  for (const TableText& t : texts) {
    if (!t.picture.startsWith(QLatin1String("ReverbBack_")) || t.box.top() < 400) continue;
    if (t.text == QLatin1String("MIX") || t.text == QLatin1String("OUT")) continue;
    SCOPED_TRACE(QStringLiteral("%1 '%2'").arg(t.picture, t.text).toStdString());
    ++numerals;
    EXPECT_EQ(t.box.height(), 7);
    EXPECT_GE(qGray(t.ink.rgb()), 190);
  }
  // 0, -6, -18, -30 and -48.
  EXPECT_EQ(numerals, 3 * 5);
}

// The three reverb editors light their keys alike whatever their panels' accents: AUTO ZOOM on
// and the zoom steps held are one picture in the hall, the plate and the room, and AUTO ZOOM on
// shows a lit face (the hall's silver read as an unlit key).
TEST(ReverbEditorPictures, TheThreeReverbsLightTheirKeysAlike) {
  for (const char* key : {"AZOn", "ZoomPlusOff", "ZoomMinusOff"}) {
    SCOPED_TRACE(key);
    const auto keyOf = [&](const char* reverb) {
      return picture(QStringLiteral("Reverb%1%2.png")
                         .arg(QLatin1String(reverb), QLatin1String(key))
                         .toLatin1()
                         .constData());
    };
    const QImage hall = keyOf("Hall");
    ASSERT_FALSE(hall.isNull());
    EXPECT_EQ(keyOf("Plate"), hall);
    EXPECT_EQ(keyOf("Room"), hall);
  }
  const QImage on = picture("ReverbHallAZOn.png");
  int lit = 0;
  for (int y = 0; y < on.height(); ++y)
    for (int x = 0; x < on.width(); ++x) {
      const QColor c = QColor::fromRgb(on.pixel(x, y));
      lit += c.hsvSaturation() > 120 && c.value() > 120;
    }
  EXPECT_GT(lit, on.width() * on.height() / 2);
}

TEST(RouterPictures, APressedKeyShowsItsWholeLabel) {
  // The router's tiny keys (9 x 8) carry labels as high as the key: pressed, the label keeps
  // every dot it shows off.
  const auto labelDots = [](const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) > 110;
    return n;
  };
  QStringList keys;
  for (int bus = 1; bus <= 8; ++bus)
    keys << QStringLiteral("CS_Routing%1Off.png|CS_Routing%1track.png").arg(bus);
  for (const char* s : {"L", "R", "Ls", "Rs", "C", "Bs", "Lfe", "S"})
    keys << QStringLiteral("LY_R%1Off.png|LY_R%1Down.png").arg(QLatin1String(s));
  for (const QString& pair : keys) {
    SCOPED_TRACE(pair.toStdString());
    const QImage off = picture(pair.section('|', 0, 0).toLatin1().constData());
    const QImage down = picture(pair.section('|', 1, 1).toLatin1().constData());
    ASSERT_EQ(off.size(), QSize(9, 8));
    ASSERT_EQ(down.size(), off.size());
    EXPECT_GT(labelDots(off), 0);
    EXPECT_EQ(labelDots(down), labelDots(off));
  }
}

namespace {

// The styles a key's label may be set in: the main capitals, their four-column forms or the
// micro capitals, their glyphs a column apart (words three), the micro ones with or without
// their narrow forms.
QVector<artgen::TextStyle> spacedStyles() {
  const artgen::DotText dots(restest::glyphTable());
  QVector<artgen::TextStyle> spaced;
  artgen::TextStyle roundO = dots.condensedStyle();
  roundO.roundO = true;
  for (artgen::TextStyle s : {dots.mainStyle(), roundO, dots.condensedStyle(), dots.microStyle()})
    for (bool narrow : {false, true})
      for (int wordSpace : {-1, 1}) {
        if (narrow && s.set != dots.microStyle().set) continue;
        s.narrow = narrow;
        s.wordSpace = wordSpace;
        spaced << s;
      }
  return spaced;
}

// A key's label in a spaced style: the first of the word's forms found in one of them.
bool findKeyLabel(const QImage& img, const QStringList& forms, restest::FoundText* found,
                  artgen::TextStyle* style = nullptr, const QRect& within = QRect()) {
  for (const QString& form : forms)
    for (const artgen::TextStyle& st : spacedStyles())
      if (restest::findText(img, form, st, found, within)) {
        if (style) *style = st;
        return true;
      }
  return false;
}

}  // namespace

TEST(SelectedChannelPictures, ThePanRoutingKeySaysWhatItSwitchesNotThePanHeadingsWord) {
  // The Selected Channel's pan routing key (38 x 14) stands right above the pan column's black
  // "PAN" heading: like ST and DIRECT it names what it switches (the bus routing follows the
  // pan), and no second "PAN" stands on its face.
  const QVector<artgen::TextStyle> styles = spacedStyles();
  for (const char* name : {"4230_CH_17-1.png", "4231_CH_17-2.png", "4232_CH_17-3.png"}) {
    SCOPED_TRACE(name);
    const QImage img = picture(name);
    ASSERT_EQ(img.size(), QSize(38, 14));
    restest::FoundText t;
    EXPECT_TRUE(findKeyLabel(img, {QStringLiteral("FOLLOW")}, &t));
    for (const artgen::TextStyle& st : styles)
      EXPECT_FALSE(restest::findText(img, QStringLiteral("PAN"), st, &t));
  }
}

// A key legend in the four-column capitals sets its O in the round five-column form where the
// word fits so: the four-column O is an oval that reads as a zero ("S0L0", "0N").
TEST(KeyPictures, TheFourColumnCapitalsSetARoundO) {
  const artgen::DotText dots(restest::glyphTable());
  artgen::TextStyle round = dots.condensedStyle();
  round.roundO = true;
  for (const char* name : {"4290_CH_21-1.png", "4292_CH_21-3.png"}) {  // SOLO off and on
    SCOPED_TRACE(name);
    const QImage img = picture(name);
    ASSERT_FALSE(img.isNull());
    restest::FoundText t;
    EXPECT_TRUE(restest::findText(img, QStringLiteral("SOLO"), round, &t));
    EXPECT_FALSE(restest::findText(img, QStringLiteral("SOLO"), dots.condensedStyle(), &t));
  }
}

TEST(KeyPictures, LabelsKeepTheirFamilysFaceAndClearOfTheKeysEdges) {
  // Keys side by side set their labels in one face (a word neither the main face nor its
  // four-column forms hold takes its family into the micro capitals), and every
  // label keeps two clear columns between itself and the bevel on either side. The library's keys,
  // of three sizes, set every legend in the four-column capitals (7 rows), the face its side keys
  // hold "RECALL" in: its 40 x 14 file keys are flat to hold "SAVE AS", its words a space apart,
  // two clear columns inside their rim. The 38 x 14 keys hold "DIRECT" only in the four-column
  // capitals (7 rows), as the effect editor's 36 x 14 BYPASS key holds its word (with the
  // three-column Y), and "LIBRARY" in none but the micro: it says "LIB" in them; so do the patch
  // editor's auto-setup and all-clear keys, in one row with its LIBRARY key, and the AUX sends' PRE
  // keys beside the routing keys. The meter window's keys hold their two words (and LEVEL and PEAK
  // HOLD beside them) in the four-column capitals, six columns from the keys' edges. "MIDI CLK"
  // fills its 49 x 14 key with its words the main face's space apart (five clear columns) and keeps
  // two clear columns inside the bevel.
  const struct {
    const char* name;
    const char* label;
    int rows;
    int edge = 4;     // the columns from the key's edge to the label
    int wordGap = 0;  // the clear columns between two words' ink, where given
  } cases[] = {
      {"Library/lib_btn_open-1.png", "OPEN", 7, 3},
      {"Library/lib_btn_close-1.png", "CLOSE", 7, 3},
      {"Library/lib_btn_saveas-1.png", "SAVE AS", 7, 3},
      {"Library/lib_btn_saveas-2.png", "SAVE AS", 7, 3},
      {"Library/lib_btn_saveas-3.png", "SAVE AS", 7, 3},
      {"Library/lib_btn_store-1.png", "STORE", 7},
      {"Library/lib_btn_recall-1.png", "RECALL", 7},
      {"Library/lib_btn_recall-2.png", "RECALL", 7},
      {"Library/lib_btn_recall-3.png", "RECALL", 7},
      // The protect key stands five columns inside its slot's picture, its bevel a column inside
      // its rim: three clear columns inside the bevel, pressed too.
      {"Library/lib_btn_protect-1.png", "PROTECT", 7, 10},
      {"Library/lib_btn_protect-2.png", "PROTECT", 7, 10},
      {"Library/lib_btn_protect-3.png", "PROTECT", 7, 10},
      {"PM_AutoSetupOff.png", "AUTO SETUP", 7},
      {"PM_AutoSetupOn.png", "AUTO SETUP", 7},
      {"PM_AllClearOff.png", "ALL CLEAR", 7},
      {"4350_CHgt_4-1.png", "LIB", 7},
      {"4220_CH_15-1.png", "DIRECT", 7},
      {"7110_EE_7-1.png", "BYPASS", 7},
      {"4783_CHax_4-4.png", "PRE", 7},
      {"MeterGateGROff.png", "GATE GR", 7, 6},
      {"MeterCompGROn.png", "COMP GR", 7, 6},
      {"MeterLevelOff.png", "LEVEL", 7, 6},
      {"MeterPeakHoldOff.png", "PEAK HOLD", 7, 6},
      {"7220_EE_13-1.png", "MIDI CLK", 7, 4, 5},
      {"7222_EE_13-3.png", "MIDI CLK", 7, 4, 5},
      {"7440.png", "TRIGGER", 7},
      {"7452.png", "RESET", 7},
      {"4232_CH_17-3.png", "FOLLOW", 7},
      // The tape transport's keys name the state they show: the reels' speed, the tape.
      {"TwspeedOff.png", "HALF SPEED", 7},
      {"TwspeedOn.png", "FULL SPEED", 7},
      {"TwoldNewOff.png", "OLD TAPE", 7},
      {"TwoldNewOn.png", "NEW TAPE", 7},
      // The surround editor's 30 x 15 channel keys and the multiband's 25 x 14 band keys: "Ls/Rs"
      // and "HIGH", which neither face of the regular height holds two clear columns inside the
      // bevel, take their rows into the micro capitals (LOW and MID in the main face beside HIGH
      // read as two faces).
      {"7350_EE_24-1.png", "L/R", 5},
      {"7370_EE_26-1.png", "C", 5},
      {"7381_EE_27-2.png", "LFE", 5},
      {"7362_EE_25-3.png", "Ls/Rs", 5},
      {"7410_EE_28-1.png", "LOW", 5},
      {"7422_EE_29-3.png", "MID", 5},
      {"7431_EE_30-2.png", "HIGH", 5},
  };
  QSet<const artgen::GlyphSet*> libraryFaces;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage img = picture(c.name);
    restest::FoundText t;
    artgen::TextStyle st;
    ASSERT_TRUE(findKeyLabel(img, {QLatin1String(c.label)}, &t, &st));
    const QRect box = t.box;
    EXPECT_EQ(box.height(), c.rows);
    // Words stand the face's own space apart, never closer.
    if (QByteArray(c.label).contains(' ')) {
      EXPECT_EQ(st.wordSpace, -1);
    }
    if (c.wordGap > 0) {
      const artgen::DotText dots(restest::glyphTable());
      EXPECT_EQ(dots.width(QStringLiteral("I I"), st) - 2 * dots.width(QStringLiteral("I"), st),
                c.wordGap);
    }
    EXPECT_GE(box.left(), c.edge);
    EXPECT_LE(box.right(), img.width() - 1 - c.edge);
    if (QByteArray(c.name).startsWith("Library/")) libraryFaces.insert(st.set);
  }
  EXPECT_EQ(libraryFaces.size(), 1) << "the library's keys are labelled in one face";
}

TEST(AboutPicture, TheNamesTwoWordsShareOneStyleOfDots) {
  // "TAMARIN" and "EDITOR" are one name: both in the same round dots, at one size.
  const QImage img = picture("About_Tamarin.png");
  const artgen::DotText dots(restest::glyphTable());
  const artgen::TextStyle style = dots.mainStyle(5, artgen::DotShape::Round);
  for (const char* word : {"TAMARIN", "EDITOR"}) {
    restest::FoundText t;
    EXPECT_TRUE(restest::findText(img, QLatin1String(word), style, &t)) << word;
  }
}

TEST(RouterPictures, LegendsKeepTheirGlyphsApartAndClearOfTheKeysEdges) {
  // Both routers name the LFE bus "LF", which the 9 x 8 keys hold with its glyphs apart, and set
  // "Ls", "Rs", "Bs" as a capital and a small s, whose top stands below the capital's. The 9 x 8
  // keys have no rim: a legend leaves the face's edge columns clear, and one of five columns or
  // fewer a clear column inside them as well ("Ls" six columns, "Rs" and "Bs" seven: the small s
  // keeps its three columns).
  const struct {
    const char* name;
    const char* label;
  } keys[] = {{"LY_RLfeOff.png", "LF"},     {"LY_RLfeOn.png", "LF"}, {"LY_RLfeDown.png", "LF"},
              {"LY_RLfeOff_big.png", "LF"}, {"LY_RLOff.png", "L"},   {"LY_RSOn.png", "S"},
              {"LY_RLsOff.png", "Ls"},      {"LY_RRsOn.png", "Rs"},  {"LY_RBsDown.png", "Bs"},
              {"LY_RBsOff_big.png", "Bs"}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    const QImage img = picture(k.name);
    restest::FoundText t;
    ASSERT_TRUE(findKeyLabel(img, {QLatin1String(k.label)}, &t));
    QVector<int> top(img.width(), img.height());
    for (const QPoint& d : t.dots) top[d.x()] = qMin(top[d.x()], d.y());
    int runs = 0;
    for (int x = 0; x < top.size(); ++x)
      runs += top[x] < img.height() && (x == 0 || top[x - 1] == img.height());
    EXPECT_EQ(runs, int(qstrlen(k.label)));
    int inked = 0;  // the label's ink anywhere in the key: the label is all it writes
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) inked += img.pixel(x, y) == t.ink;
    EXPECT_EQ(inked, t.dots.size());
    if (k.label[1] == 's') {
      EXPECT_GT(top[t.box.right()], t.box.top());
    }
    if (img.width() > 9) continue;
    EXPECT_GE(t.box.left(), t.box.width() <= img.width() - 4 ? 2 : 1);
    EXPECT_LE(t.box.right(), img.width() - 2);
  }
}

TEST(ReverbHandlePictures, NamesReadWholeBesideTheHotColumnTheMarkerStandsOn) {
  // Each handle of the reverb graph names its parameter whole, its glyphs a column apart and
  // three columns clear of the tab's ends and of the column the graph draws the handle's edit
  // marker from: three pixels in, and on the low-pass handle five pixels from its right end.
  // The handle is a pill: round ends (its corners clear), its body lighter than the graph's
  // floor it slides over (a body of the floor's own dark left two rims that read as "(|" and
  // ")"), and the hot column a tick of the caption's rows inside it.
  const struct {
    const char* name;
    const char* label;
    int hot;  // the marker's column from the left, or from the right when negative
  } handles[] = {
      {"ReverbTimeKnobWithAlpha.png", "REV TIME", 3},
      {"ReverbInitialDelayWithAlpha.png", "INI DLY", 3},
      {"ReverbHiRatioWithAlpha.png", "HI RATIO", 3},
      {"ReverbLowRatioWithAlpha.png", "LO RATIO", 3},
      {"ReverbDiffusionWithAlpha.png", "DIFFUSION", 3},
      {"ReverbRoomSizeWithAlpha.png", "ROOM SIZE", 3},
      {"ReverbDelayWithAlpha.png", "DECAY", 3},
      {"ReverbLowFreqWithAlpha.png", "LO FREQ", 5},  // its pill two columns in
      {"ReverbHPFWithAlpha.png", "HPF", 3},
      {"ReverbLPFWithAlpha.png", "LPF", -6},
  };
  for (const auto& h : handles) {
    SCOPED_TRACE(h.name);
    const QImage strip = picture(h.name);
    const QRect frame(0, 0, strip.width(), 10);
    const int hot = h.hot >= 0 ? h.hot : strip.width() + h.hot;
    for (int y = 2; y <= 6; ++y)
      EXPECT_EQ(strip.pixel(hot, y), qRgb(0x9a, 0xb4, 0xc4)) << "hot column, row " << y;
    for (const QPoint& corner :
         {QPoint(1, 0), QPoint(1, 8), QPoint(strip.width() - 2, 0), QPoint(strip.width() - 2, 8)})
      EXPECT_LT(qAlpha(strip.pixel(corner)), 64) << corner.x() << "," << corner.y();
    const QColor body = strip.pixelColor(strip.width() / 2, 1);
    EXPECT_EQ(body.alpha(), 255);
    EXPECT_GE(restest::contrast(body.rgb(), qRgb(0x10, 0x1d, 0x2a)), 1.4);
    restest::FoundText t;
    ASSERT_TRUE(findKeyLabel(strip, {QLatin1String(h.label)}, &t, nullptr, frame));
    // Three clear columns between the name and the hot column, and between it and the tab's
    // rims (each end's two columns): at two, the hot column and the rim read as brackets the
    // name touches.
    if (hot < t.box.left()) {
      EXPECT_GE(t.box.left(), hot + 4);
    } else {
      EXPECT_LE(t.box.right(), hot - 4);
    }
    EXPECT_GE(t.box.left(), 5);
    EXPECT_LE(t.box.right(), strip.width() - 6);
    // Two pixels of body round every dot of the name, the round ends' cut corners included.
    for (const QPoint& d : t.dots)
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const QPoint q = d + QPoint(dx, dy);
          EXPECT_TRUE(frame.contains(q) && qAlpha(strip.pixel(q)) == 255)
              << "the pill's outline " << q.x() << "," << q.y();
        }
  }
}

// The note pictures (44 x 13) centre their figure in the box with a clear row above and below
// it (at the box's full height the stem touched its top and the head lay on its bottom edge). A
// stemmed note is eleven rows tall on a round head: at least four columns by four rows (at
// three it read as a bar), its corners clear but for the stem's on the top right. Right of the
// stem the flags fall into as many separate strokes as the note has, each three columns long
// (two-dot flags read as one comb). A dotted note's dot is a 2 x 2 square standing apart: a
// clear pixel all round it, a clear column between it and the head, level with the head (a
// single pixel there made a dotted half one pixel from a plain one). A triplet's 3 stands
// level with the head, its foot on the head's bottom row, two clear columns right of the flags,
// so that it never reads as one more flag. The modulation notes show the delay notes' figures
// two indexes on.
TEST(NotePictures, FiguresStandCentredOnRoundHeadsWithCountableFlagsDotsAndTriplets) {
  const QVector<TableText> texts = drawnTexts();
  const struct {
    const char* name;
    bool stem;
    int flags;
    bool triplet;
    bool dotted;
  } notes[] = {{"001.png", true, 3, true, false},   {"002.png", true, 2, true, false},
               {"003.png", true, 2, false, false},  {"004.png", true, 1, true, false},
               {"005.png", true, 2, false, true},   {"006.png", true, 1, false, false},
               {"007.png", true, 0, true, false},   {"008.png", true, 1, false, true},
               {"009.png", true, 0, false, false},  {"010.png", true, 0, false, true},
               {"011.png", true, 0, false, false},  {"012.png", true, 0, false, true},
               {"013.png", false, 0, false, false}, {"014.png", false, 0, false, false}};
  for (const auto& n : notes) {
    SCOPED_TRACE(n.name);
    const QImage img = picture(n.name);
    ASSERT_EQ(img.size(), QSize(44, 13));
    const int face = qGray(img.pixel(0, 0));
    const auto ink = [&](int x, int y) {
      return img.rect().contains(x, y) && qGray(img.pixel(x, y)) > face + 60;
    };
    QRect box;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (ink(x, y)) box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_LE(std::abs(box.left() - (img.width() - 1 - box.right())), 1)
        << box.left() << ".." << box.right();
    EXPECT_LE(std::abs(box.top() - (img.height() - 1 - box.bottom())), 1)
        << box.top() << ".." << box.bottom();
    EXPECT_GE(box.top(), 1) << "no clear row above";
    EXPECT_LE(box.bottom(), img.height() - 2) << "no clear row below";
    // A triplet's 3 or a whole note's X2 is no part of the figure.
    QRect mark;
    for (const TableText& t : texts)
      if (t.picture == QLatin1String(n.name)) mark |= t.box;
    EXPECT_EQ(!mark.isEmpty(), n.triplet || QLatin1String(n.name) == QLatin1String("014.png"));
    const auto figure = [&](int x, int y) { return ink(x, y) && !mark.contains(x, y); };
    // The head's box and its corners.
    const auto roundHead = [&](const QRect& head, bool stemOnTopRight) {
      EXPECT_GE(head.width(), 4);
      EXPECT_GE(head.height(), 4) << "a head of three rows reads as a bar";
      EXPECT_FALSE(figure(head.left(), head.top())) << "top left corner";
      EXPECT_FALSE(figure(head.left(), head.bottom())) << "bottom left corner";
      EXPECT_FALSE(figure(head.right(), head.bottom())) << "bottom right corner";
      if (!stemOnTopRight) {
        EXPECT_FALSE(figure(head.right(), head.top())) << "top right corner";
      }
    };
    if (!n.stem) {
      QRect head;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
          if (figure(x, y)) head |= QRect(x, y, 1, 1);
      roundHead(head, false);
      if (!mark.isEmpty()) {
        EXPECT_GE(mark.left(), head.right() + 3) << "the X2 against the head";
      }
      continue;
    }
    EXPECT_EQ(box.height(), img.height() - 2);
    // The stem: the column with the longest run of ink; the head: the ink left of it, to the
    // stem.
    int stem = -1, longest = 0;
    for (int x = 0; x < img.width(); ++x)
      for (int y = 0, run = 0; y < img.height(); ++y) {
        run = ink(x, y) ? run + 1 : 0;
        if (run > longest) longest = run, stem = x;
      }
    ASSERT_GE(longest, 8);
    QRect head;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < stem; ++x)
        if (ink(x, y)) head |= QRect(x, y, 1, 1);
    ASSERT_FALSE(head.isEmpty());
    head.setRight(stem);
    EXPECT_EQ(head.bottom(), box.bottom()) << "the head at the foot";
    roundHead(head, true);
    // Right of the stem: strokes of ink joined by an edge or a corner. Those joined to the stem
    // are flags; one standing alone is the dot.
    QVector<QVector<QPoint>> strokes;
    for (int y = 0; y < img.height(); ++y)
      for (int x = stem + 1; x < img.width(); ++x) {
        if (!figure(x, y)) continue;
        const QPoint q(x, y);
        QVector<int> joined;
        for (int k = 0; k < strokes.size(); ++k)
          for (const QPoint& o : strokes[k])
            if (std::abs(o.x() - q.x()) <= 1 && std::abs(o.y() - q.y()) <= 1) {
              joined.append(k);
              break;
            }
        if (joined.isEmpty()) {
          strokes.append({q});
          continue;
        }
        strokes[joined.first()].append(q);
        for (int k = joined.size() - 1; k > 0; --k) {
          strokes[joined.first()] += strokes[joined[k]];
          strokes.remove(joined[k]);
        }
      }
    int flags = 0, dots = 0, flagsRight = stem;
    for (const QVector<QPoint>& stroke : strokes) {
      QRect r;
      for (const QPoint& q : stroke) r |= QRect(q, QSize(1, 1));
      if (r.left() == stem + 1) {
        ++flags;
        flagsRight = qMax(flagsRight, r.right());
        EXPECT_GE(r.width(), 3) << "a flag " << r.width() << " columns long";
        continue;
      }
      ++dots;
      EXPECT_EQ(r.size(), QSize(2, 2)) << "the dot at " << r.x() << "," << r.y();
      EXPECT_EQ(stroke.size(), 4) << "the dot a square";
      EXPECT_GE(r.left(), head.right() + 2) << "no clear column between the head and the dot";
      EXPECT_TRUE(head.contains(QRect(head.left(), r.top(), 1, r.height()))) << "the dot level";
      for (int y = r.top() - 1; y <= r.bottom() + 1; ++y)
        for (int x = r.left() - 1; x <= r.right() + 1; ++x)
          if (!r.contains(x, y)) {
            EXPECT_FALSE(ink(x, y)) << "beside the dot " << x << "," << y;
          }
    }
    EXPECT_EQ(flags, n.flags);
    EXPECT_EQ(dots, n.dotted ? 1 : 0);
    if (!mark.isEmpty()) {
      EXPECT_EQ(mark.bottom(), head.bottom()) << "the 3's foot on the head's bottom row";
      EXPECT_GE(mark.left(), flagsRight + 3) << "the 3 against the flags";
    }
  }
  for (int m = 0; m <= 12; ++m) {
    const QString modulation = QStringLiteral("%1.png").arg(100 + m);
    const QString delay = QStringLiteral("%1.png").arg(m + 2, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(picture(modulation.toLatin1().constData()), picture(delay.toLatin1().constData()))
        << modulation.toStdString() << " vs " << delay.toStdString();
  }
}

// The reverbs' open drawer names each value field six clear columns before the field's dark
// well: at the standard three, the names read as touching their wells.
TEST(ReverbDrawerPictures, NamesStandSixColumnsClearOfTheirWells) {
  for (const char* name :
       {"ReverbHallParamsOpen.png", "ReverbPlateParamsOpen.png", "ReverbRoomParamsOpen.png"}) {
    const QImage img = picture(name);
    ASSERT_EQ(img.size(), QSize(298, 92)) << name;
    for (int col = 0; col < 2; ++col)
      for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(
            QStringLiteral("%1 well %2,%3").arg(QLatin1String(name)).arg(col).arg(k).toStdString());
        const QRect well(col == 0 ? 97 : 234, 5 + 15 * k, 48, 13);
        ASSERT_EQ(img.pixel(well.center()) & 0xFFFFFF, 0u);  // the well's black
        const int face = qGray(img.pixel(well.left() - 1, well.center().y()));
        int clear = 0;
        for (int x = well.left() - 1; x >= 0 && clear < 20; --x, ++clear) {
          bool ink = false;
          for (int y = well.top(); y <= well.bottom(); ++y)
            ink = ink || qGray(img.pixel(x, y)) > face + 60;
          if (ink) break;
        }
        EXPECT_EQ(clear, 6);
      }
  }
}

// The wall graph's handle: at rest a (108, 13, 107) square lit orange at its top and left edges
// and shaded (49, 50, 69) at its right and bottom; dragged a cyan square framed in (12, 20, 39).
TEST(RoomErPictures, TheWallHandleHasTheGraphsColours) {
  const QImage strip = picture("RoomER/rmer_hnd_wal.png");
  ASSERT_EQ(strip.size(), QSize(9, 18));
  const QRgb orange = qRgb(255, 128, 0), shade = qRgb(49, 50, 69), purple = qRgb(108, 13, 107);
  const QRgb cyan = qRgb(0, 255, 255), frame = qRgb(12, 20, 39);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      SCOPED_TRACE(QStringLiteral("%1,%2").arg(x).arg(y).toStdString());
      const bool edge = x == 0 || y == 0 || x == 8 || y == 8;
      EXPECT_EQ(strip.pixel(x, y) & 0xFFFFFF, (edge ? frame : cyan) & 0xFFFFFF);
      const QRgb rest = x == 0 || y == 0 ? orange : (x == 8 || y == 8 ? shade : purple);
      EXPECT_EQ(strip.pixel(x, 9 + y) & 0xFFFFFF, rest & 0xFFFFFF);
    }
}

// The room editor's source is a green ball and its listener a pink one, the colours of their
// arrows, in every cell; their path keys are white balls.
TEST(RoomErPictures, TheSourceAndListenerBallsTakeTheirArrowsColours) {
  const struct {
    const char* name;
    int cells;
    bool green;  // else pink
  } balls[] = {{"RoomER/rmer_pnt_src.png", 5, true}, {"RoomER/rmer_pnt_lis.png", 5, false}};
  for (const auto& b : balls) {
    const QImage strip = picture(b.name);
    ASSERT_EQ(strip.size(), QSize(19, 19 * b.cells)) << b.name;
    for (int cell = 0; cell < b.cells; ++cell) {
      SCOPED_TRACE(QStringLiteral("%1 cell %2").arg(QLatin1String(b.name)).arg(cell).toStdString());
      const QRgb c = strip.pixel(11, 19 * cell + 11);  // below right of the highlight
      if (b.green) {
        EXPECT_GT(qGreen(c) - qMax(qRed(c), qBlue(c)), 60);
      } else {
        EXPECT_GT(qRed(c) - qGreen(c), 60);
        EXPECT_GT(qBlue(c) - qGreen(c), 30);
      }
    }
  }
  for (const char* key : {"RoomER/rmer_pnt_sks.png", "RoomER/rmer_pnt_lk1.png"}) {
    const QImage strip = picture(key);
    ASSERT_FALSE(strip.isNull()) << key;
    EXPECT_GT(
        qMin(qRed(strip.pixel(5, 9)), qMin(qGreen(strip.pixel(5, 9)), qBlue(strip.pixel(5, 9)))),
        170)
        << key;
  }
}

// The generic effect editor's knob panel: the knob's name and its value field run the panel's
// width inside its outer bevel, so no frame line crosses their rows (a name as wide as "REV TIME"
// or "[SAMPLE]" stands clear of every line).
TEST(EffectEditorPictures, NoFrameLineCrossesTheKnobPanelsNameOrValueRow) {
  const QImage panel = picture("15042_EE_31-2.png");
  ASSERT_EQ(panel.size(), QSize(46, 75));
  for (int y = 1; y <= 27; ++y)
    for (int x = 2; x <= 44; ++x)
      ASSERT_EQ(panel.pixel(x, y), panel.pixel(1, y)) << "a line at " << x << "," << y;
}

// The field-rotation scope's background marks the loudspeakers of each frame pair's surround
// mode, facing the listener, and no other place of the compass: frames 0/1 at 330, 30, 0 and
// 180 degrees, 2/3 at 330, 30, 240, 120 and 0, 4/5 at all six.
TEST(FieldRotationPictures, EachFramePairMarksItsOwnLoudspeakers) {
  const QImage strip = picture("FieldRotation/frot_bak_fid.png");
  ASSERT_EQ(strip.size(), QSize(181, 1206));
  const int w = 181, h = 201;
  const QVector<int> speakers[] = {
      {330, 30, 0, 180}, {330, 30, 240, 120, 0}, {330, 30, 240, 120, 0, 180}};
  // Cyan ink of a speaker (blue and green far above red) near a point.
  const auto marked = [&](int f, double angle) {
    const double a = qDegreesToRadians(angle);
    const QPointF c(w / 2.0 + (w / 2.0 - 15) * std::sin(a), h / 2.0 - (h / 2.0 - 15) * std::cos(a));
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx) {
        const QRgb px = strip.pixel(qRound(c.x()) + dx, f * h + qRound(c.y()) + dy);
        if (qGreen(px) - qRed(px) > 100 && qBlue(px) - qRed(px) > 100) return true;
      }
    return false;
  };
  for (int f = 0; f < 6; ++f)
    for (int angle = 0; angle < 360; angle += 30) {
      SCOPED_TRACE(QStringLiteral("frame %1 at %2 degrees").arg(f).arg(angle).toStdString());
      EXPECT_EQ(marked(f, angle), speakers[f / 2].contains(angle));
    }
}

TEST(LibraryPictures, TheProtectKeyStandsInASlotAsTheOtherSideKeysStandInTheirs) {
  // The protect key stands below the side column's slots: its 53 x 21 picture is a slot of its
  // own (a black rim with the slot's cheeks at either side) holding a key of the store key's
  // height, two rows under the slot's top, with the store key's rim and bevel at its corners
  // (it was a bare key filling its picture), and two columns of well at either side.
  const QImage store = picture("Library/lib_btn_store-1.png");
  for (const char* name : {"Library/lib_btn_protect-1.png", "Library/lib_btn_protect-2.png",
                           "Library/lib_btn_protect-3.png"}) {
    SCOPED_TRACE(name);
    const QImage protect = picture(name);
    ASSERT_EQ(protect.size(), QSize(53, 21));
    EXPECT_EQ(QColor(protect.pixel(0, 0)), QColor(Qt::black));
    EXPECT_EQ(QColor(protect.pixel(52, 10)), QColor(Qt::black));
    // The cheeks: the slot's well, not the key, at either side of the key, and the slot's
    // shadow edges alike on both sides (a lit edge on one side only reads as a key off centre).
    EXPECT_EQ(protect.pixel(3, 10), protect.pixel(48, 10));
    EXPECT_EQ(protect.pixel(2, 10), protect.pixel(49, 10));
    EXPECT_EQ(protect.pixel(1, 10), protect.pixel(50, 10));
    if (QByteArray(name).endsWith("-1.png"))
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
          EXPECT_EQ(protect.pixel(5 + x, 2 + y), store.pixel(x, y)) << x << "," << y;
          EXPECT_EQ(protect.pixel(46 - x, 19 - y), store.pixel(37 - x, 17 - y)) << x << "," << y;
        }
  }
}

// The reverb graph's scales read their exact values: every time label under its line on the
// floor's front edge (the span's end just left of it), in round 1-2-5 steps ("3.75s" and
// "18.75s" read as arithmetic, not as a scale), in one unit that the span's end names as the
// zoom control names the spans ("500ms", "1s"), the frequency labels above the wall's top edge with
// a clear row between.
TEST(ReverbGridPictures, TimesReadExactlyAndFrequenciesStandClearOfTheWall) {
  const struct {
    const char* name;
    int span, step;     // ms
    QStringList times;  // every step's label after 0, the span's last
  } grids[] = {
      {"ReverbGrid1.png", 500, 100, {"100", "200", "300", "400", "500ms"}},
      {"ReverbGrid2.png", 1000, 200, {"0.2", "0.4", "0.6", "0.8", "1s"}},
      {"ReverbGrid3.png", 2000, 500, {"0.5", "1", "1.5", "2s"}},
      {"ReverbGrid4.png", 3000, 1000, {"1", "2", "3s"}},
      {"ReverbGrid5.png", 4000, 1000, {"1", "2", "3", "4s"}},
      {"ReverbGrid6.png", 5000, 1000, {"1", "2", "3", "4", "5s"}},
      {"ReverbGrid7.png", 10000, 2000, {"2", "4", "6", "8", "10s"}},
      {"ReverbGrid8.png", 25000, 5000, {"5", "10", "15", "20", "25s"}},
      {"ReverbGrid9.png", 50000, 10000, {"10", "20", "30", "40", "50s"}},
  };
  const artgen::DotText dots(restest::glyphTable());
  const artgen::TextStyle micro = dots.microStyle();
  for (const auto& g : grids) {
    SCOPED_TRACE(g.name);
    const QImage img = picture(g.name);
    for (int k = 0; k < g.times.size(); ++k) {
      SCOPED_TRACE(g.times[k].toStdString());
      // The time line's foot on the front edge.
      const int line = 39 + (280 * (k + 1) * g.step + g.span / 2) / g.span;
      // In the main face, whose small letters spell the units below the digits' height.
      restest::FoundText t;
      ASSERT_TRUE(
          restest::findText(img, g.times[k], dots.mainStyle(), &t, QRect(line - 30, 294, 61, 12)));
      if (k + 1 < g.times.size()) {
        EXPECT_LE(std::abs(t.box.center().x() - line), 1);
      } else {
        // The span's end ends just left of its line, clear of the low-shelf knob's path.
        EXPECT_LT(t.box.right(), line);
        EXPECT_GE(t.box.right(), line - 3);
      }
      EXPECT_GT(t.box.top(), 293);
    }
    // The scales name their units: the frequencies' first, both levels.
    for (const char* f : {"100Hz", "1k", "10k"}) {
      SCOPED_TRACE(f);
      restest::FoundText t;
      ASSERT_TRUE(restest::findText(img, QLatin1String(f), micro, &t));
      // The wall's top edge runs from (38, 209) to (129, 118).
      for (const QPoint& d : t.dots) EXPECT_LT(d.y(), 208 - (d.x() - 39) - 2) << d.x();
    }
    // Each level stands on the row of its line's foot (0 dB at y 209, -60 dB at y 293, where the
    // floor's front edge runs on from the corner), two clear rows above it.
    const QPair<const char*, int> levels[] = {{"0dB", 209}, {"-60dB", 293}};
    for (const auto& level : levels) {
      restest::FoundText t;
      ASSERT_TRUE(
          restest::findText(img, QLatin1String(level.first), micro, &t, QRect(0, 195, 38, 105)))
          << level.first;
      EXPECT_LE(t.box.right(), 35) << level.first;  // two clear columns before the wall's edge
      EXPECT_EQ(t.box.bottom(), level.second - 3) << level.first;
    }
  }
}

// The planes' outer edges stand one pixel outside every point the graph plots, so a curve at
// the span's end or the top of the level runs inside them, never on or past them; and the
// low-shelf knob, whose corner slides on the floor's right edge, keeps two clear pixels from
// every line of the grid at every place of its path.
TEST(ReverbGridPictures, PlaneEdgesEncloseThePlotAndTheLowShelfKnobStandsClear) {
  const QRgb edge = qRgb(0x4a, 0x70, 0x88);
  const QImage knob = picture("ReverbLowFreqWithAlpha.png");
  for (int zoom = 1; zoom <= 9; zoom += 4) {
    const QString name = QStringLiteral("ReverbGrid%1.png").arg(zoom);
    SCOPED_TRACE(name.toStdString());
    const QImage img = picture(name.toLatin1().constData());
    for (int i = 0; i <= 90; ++i) {
      // The floor's row 293 - i holds points from x 39 + i (the wall's foot) to 319 + i.
      for (int x = 40 + i; x <= 319 + i; ++x)
        ASSERT_NE(img.pixel(x, 293 - i), edge) << x << "," << 293 - i;
      EXPECT_EQ(img.pixel(320 + i, 293 - i), edge) << i;
      if (i == 90) continue;
      // The wall's column 39 + i holds points from 0 dB at y 209 - i down.
      for (int y = 209 - i; y < 293 - i; ++y)
        ASSERT_NE(img.pixel(39 + i, y), edge) << 39 + i << "," << y;
      EXPECT_EQ(img.pixel(39 + i, 208 - i), edge) << i;
    }
    for (int x = 39; x <= 319; ++x) EXPECT_EQ(img.pixel(x, 294), edge) << x;
    if (zoom > 1) continue;  // the knob's surroundings are alike at every zoom
    // Every line of the grid is lighter than the planes' fill and the ground around them.
    const auto line = [&](int x, int y) {
      return img.rect().contains(x, y) && qGray(img.pixel(x, y)) >= 40;
    };
    for (int s = 0; s <= 90; ++s)
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < knob.width(); ++x) {
          if (qAlpha(knob.pixel(x, y)) < 128) continue;
          for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
              ASSERT_FALSE(line(320 + s + x + dx, 294 - s + y + dy))
                  << "step " << s << ", the knob's pixel " << x << "," << y;
        }
  }
}

// The graphic EQ's fader scales print their levels with their signs: the top, centre and bottom
// of each range; their ticks stand on the faders' side (the right edge of the scales left of
// the faders, the left edge of those right of them).
TEST(FaderScalePictures, GraphicEqScalesPrintSignedLevels) {
  const struct {
    const char* name;
    QStringList levels;
    bool rightOfFaders;
  } scales[] = {
      {"13310_GEgeq_2-1.png", {"+15", "0", "-15"}, false},
      {"13311_GEgeq_2-2.png", {"+12", "0", "-12"}, false},
      {"13312_GEgeq_2-3.png", {"+6", "0", "-6"}, false},
      {"13313_GEgeq_2-4.png", {"0", "-12", "-24"}, false},
      {"13316_GEgeq_2-10.png", {"+15", "0", "-15"}, true},
      {"13317_GEgeq_2-11.png", {"+12", "0", "-12"}, true},
      {"13318_GEgeq_2-12.png", {"+6", "0", "-6"}, true},
      {"13319_GEgeq_2-13.png", {"0", "-12", "-24"}, true},
  };
  const artgen::TextStyle micro = artgen::DotText(restest::glyphTable()).microStyle();
  for (const auto& s : scales) {
    SCOPED_TRACE(s.name);
    const QImage img = picture(s.name);
    int above = -1;
    for (const QString& level : s.levels) {
      restest::FoundText t;
      ASSERT_TRUE(restest::findText(img, level, micro, &t)) << level.toStdString();
      EXPECT_GT(t.box.top(), above) << level.toStdString();
      above = t.box.bottom();
    }
    // A tick between the labels (the second of seven): inked on the faders' edge only.
    const int tickY = 3 + (img.height() - 7) / 6;
    const QRgb face = img.pixel(0, 0);
    const int faders = s.rightOfFaders ? 0 : img.width() - 1;
    const int away = s.rightOfFaders ? img.width() - 1 : 0;
    EXPECT_NE(img.pixel(faders, tickY), face);
    EXPECT_EQ(img.pixel(away, tickY), face);
  }
}

TEST(FaderScalePictures, TheSelectedChannelScalesLabelEveryLevelWhoseFigureFits) {
  // The levels stand right-aligned in a column left of the fader's ticks (x 0-12, the fader at
  // x 19), each ending in column 11, three clear columns from its tick (at two, a level and its
  // tick read as one word, "-10-"); each run of rows with
  // ink there is one level, three clear rows at least from the next. A level whose figure fits
  // is labelled where it keeps three clear rows from the next figure (-60 on the 0 dB law,
  // not on the +10 dB law, where it stands seven rows over off); a labelled mark has its tick
  // right of the fader (x 42-45), a mark whose figure is left out has none.
  const artgen::TextStyle micro = artgen::DotText(restest::glyphTable()).microStyle();
  const struct {
    const char* name;
    int ticks, labels;
    bool sixty;
  } scales[] = {{"SC_faderScale0.png", 8, 8, true}, {"SC_faderScale10.png", 9, 9, false}};
  for (const auto& c : scales) {
    SCOPED_TRACE(c.name);
    const QImage img = picture(c.name);
    ASSERT_EQ(img.size(), QSize(47, 242));
    const QRgb face = img.pixel(1, 1);
    QVector<int> inked;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x <= 12; ++x)
        if (img.pixel(x, y) != face) {
          inked.append(y);
          break;
        }
    int runs = 1;
    for (int k = 1; k < inked.size(); ++k) {
      if (inked[k] == inked[k - 1] + 1) continue;
      ++runs;
      EXPECT_GE(inked[k] - inked[k - 1] - 1, 3) << "rows " << inked[k - 1] << ", " << inked[k];
    }
    EXPECT_EQ(runs, c.labels);
    for (const char* level : {"0", "-5", "-10", "-40", "-60"}) {
      restest::FoundText t;
      const bool shown =
          restest::findText(img, QString::fromUtf8(level), micro, &t, QRect(0, 0, 13, 242));
      if (qstrcmp(level, "-60") == 0 && !c.sixty) {
        EXPECT_FALSE(shown) << level;
        continue;
      }
      EXPECT_TRUE(shown) << level;
      EXPECT_EQ(t.box.right(), 11) << level;
    }
    int ticks = 0;
    for (int y = 0; y < img.height(); ++y)
      if (img.pixel(43, y) != face && (y == 0 || img.pixel(43, y - 1) == face)) ++ticks;
    EXPECT_EQ(ticks, c.ticks);
    // Off is marked, at its tick (row 216) whatever its neighbour.
    EXPECT_GE(inked.isEmpty() ? 0 : inked.last(), 216);
  }
}

// The dynamics curves' grids (the strip's and the Selected Channel's): the -72 and +18 dB lines
// are the frame, whole to the corners the unity line does not reach (no pixel of the screen's
// bevel left there: a dark dot in the top-left corner).
TEST(GraphScalePictures, TheDynamicsGridsFramesRunToTheirCorners) {
  for (const char* name : {"12020_Tmc_20.png", "14040_CHgt_1.png"}) {
    SCOPED_TRACE(name);
    const QImage img = picture(name);
    ASSERT_FALSE(img.isNull());
    const int w = img.width() - 1, h = img.height() - 1;
    EXPECT_EQ(img.pixel(0, 0), img.pixel(1, 0));
    EXPECT_EQ(img.pixel(0, 0), img.pixel(0, 1));
    EXPECT_EQ(img.pixel(w, h), img.pixel(w - 1, h));
    EXPECT_EQ(img.pixel(w, h), img.pixel(w, h - 1));
  }
}

// The strips' 27-pixel dynamics thumbnail holds its grid alone: off its grid lines every pixel
// is the screen's (the dotted 1:1 line, mostly under the curve there, left a stray dot or two).
TEST(GraphScalePictures, TheStripDynamicsThumbnailHoldsItsGridAlone) {
  const QImage img = picture("12020_Tmc_20.png");
  ASSERT_EQ(img.size(), QSize(27, 27));
  QSet<int> lines;
  for (int db = -72; db <= 18; db += 18) lines.insert((db + 72) * 26 / 90);
  const int screen = brightness(img.pixel(2, 2));
  for (int y = 0; y < 27; ++y)
    for (int x = 0; x < 27; ++x)
      if (!lines.contains(x) && !lines.contains(26 - y)) {
        EXPECT_LE(std::abs(brightness(img.pixel(x, y)) - screen), 30) << x << "," << y;
      }
}

// The graphic EQ's graph scales, shown beside the curve for limit type 3, print the curve's own
// range (they read 0 / -12 / -24 over a curve drawn to -40 dB): its top, middle and bottom
// levels, each beside the row where the curve's bar of that level ends (the curve is 81 rows
// high, 5 rows below the scale's top).
TEST(GraphScalePictures, TheGraphicEqScalesPrintTheCurvesRange) {
  const artgen::DotText dots(restest::glyphTable());
  const geq_graph::Range range = geq_graph::range(3);
  for (const char* name : {"13307_GEgeq_1-4.png", "13308_GEgeq_1-5.png"}) {
    SCOPED_TRACE(name);
    const QImage img = picture(name);
    ASSERT_EQ(img.size(), QSize(25, 90));
    for (int k = 0; k < 3; ++k) {
      const int db = range.topDb + k * (range.bottomDb - range.topDb) / 2;
      SCOPED_TRACE(db);
      const int rows = qRound(double(range.topDb - db) / (range.topDb - range.bottomDb) * 81);
      const int end = 5 + std::max(rows - 1, 0);
      restest::FoundText t;
      ASSERT_TRUE(restest::findText(img, QString::number(db), dots.microStyle(), &t));
      EXPECT_LE(std::abs(t.box.center().y() - end), 1);
    }
  }
}

// Every key that shows a word: the word (or its shorter form) stands whole in a spaced face, a
// clear column between its glyphs; keys of one family set their words in one face (the micro
// capitals where a word of the family needs them); every
// label keeps a clear column and row of face from the key's bevel, rim and edge (two columns
// from a bevel); and it reads at a contrast of at least 4.5:1 against every pixel of the face
// beside its dots (a disabled key's label stays dim: it reads as unavailable).
TEST(KeyPictures, EveryLabelReadsSpacedInItsFamilysFaceClearOfTheBevel) {
  const artgen::DotText dots(restest::glyphTable());
  QHash<QString, const artgen::GlyphSet*> familyFace;  // the face of each family's labels
  // Keys of one size in one folder are one family whatever their pictures' series (the
  // Selected Channel's ON keys show an off picture of one series and on pictures of others).
  QHash<QString, const artgen::GlyphSet*> sizeFace;
  int checked = 0;
  for (const artgen::ArtRow& row : restest::manifestRows()) {
    if (!artgen::drawnAsKey(row)) continue;
    const artgen::KeyFace face = artgen::keyFace(row);
    if (face.text.isEmpty() || !face.icon.isEmpty() || face.toggle) continue;
    SCOPED_TRACE(row.name.toStdString());
    const QImage strip = picture(row.name.toLatin1().constData());
    ASSERT_FALSE(strip.isNull());
    for (int i = 0; i < row.frames; ++i) {
      SCOPED_TRACE(i);
      const QImage frame = strip.copy(row.frameRect(i));
      const QRect key = artgen::keyRect(row, frame.rect());
      restest::FoundText t;
      artgen::TextStyle style;
      const bool found = findKeyLabel(frame, artgen::keyWordForms(face.text), &t, &style, key);
      EXPECT_TRUE(found) << "no spaced label " << face.text.toStdString();
      if (!found) continue;
      ++checked;
      // A word no face of the regular height holds takes its whole family into the micro
      // capitals.
      {
        const QString family = artgen::keyFamily(row);
        EXPECT_EQ(familyFace.value(family, style.set), style.set) << family.toStdString();
        familyFace.insert(family, style.set);
        const QString size = QStringLiteral("%1@%2x%3")
                                 .arg(row.name.section('/', 0, -2))
                                 .arg(row.frameWidth())
                                 .arg(row.frameHeight());
        EXPECT_EQ(sizeFace.value(size, style.set), style.set) << size.toStdString();
        sizeFace.insert(size, style.set);
      }
      // A clear column and row of face between the label and the key's bevel or rim; on a
      // round key (whose face is shaded round its middle), a clear pixel inside its disc (the
      // key's rectangle less its rim and the disc's blended edge).
      if (face.round) {
        EXPECT_TRUE((QRegion(t.box.adjusted(-1, -1, 1, 1)) -
                     QRegion(key.adjusted(2, 2, -2, -2), QRegion::Ellipse))
                        .isEmpty())
            << "the label reaches the disc's rim";
      } else {
        QString why;
        EXPECT_TRUE(clearRing(frame, t.box, t.ink, &why)) << why.toStdString();
        // A label keeps two clear columns from the bevel or rim on either side (GATE GR and
        // INSERT ran to one, the flat keys' words were held a column from their rim); an open
        // key's face reaches its sides.
        if (!artgen::openKey(key)) {
          EXPECT_TRUE(clearRing(frame, t.box.adjusted(-1, 0, 1, 0), t.ink, &why))
              << "two columns: " << why.toStdString();
        }
      }
      if (row.role == QLatin1String("button-disabled")) continue;
      // The room editor's mark keys set their number in a dim ink under the mark's white dots:
      // their own test holds it readable by its own measure.
      if (row.name.startsWith(QLatin1String("RoomER/rmer_psw_mk"))) continue;
      QSet<quint64> inked;
      auto at = [](const QPoint& q) { return (quint64(quint32(q.x())) << 32) | quint32(q.y()); };
      for (const QPoint& d : t.dots) inked.insert(at(d));
      const QRegion faceRegion = artgen::keyFaceRegion(key, face);
      double worst = 21;
      for (const QPoint& d : t.dots)
        for (const QPoint& n : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
          if (!inked.contains(at(d + n)) && faceRegion.contains(d + n))
            worst = std::min(worst, restest::contrast(t.ink, frame.pixel(d + n)));
      EXPECT_GE(worst, 4.5) << face.text.toStdString();
    }
  }
  EXPECT_GT(checked, 0);
}

TEST(LampPictures, TheVintageEqTypeSwitchLightsTheLampOfTheValueItShows) {
  // The type switch shows the first picture of its list at 0, CLEAN (the lower lamp), and the
  // second at 1, DRIVE (the upper lamp).
  const QPoint drive(9, 8), clean(9, 21);
  const struct {
    const char* name;
    QPoint lit, dark;
  } cases[] = {{"VEQTypeLEDOn.png", clean, drive}, {"VEQTypeLEDOff.png", drive, clean}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage img = picture(c.name);
    ASSERT_EQ(img.size(), QSize(64, 29));
    EXPECT_GT(brightness(img.pixel(c.lit)), brightness(img.pixel(c.dark)) + 150);
  }
}

// The box round the pixels of frame f of a strip of frames of the given size that `counts`.
template <typename Counts>
QRect frameInkBox(const QImage& strip, QSize frame, int f, Counts counts) {
  QRect box;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x)
      if (counts(strip.pixel(x, f * frame.height() + y))) box |= QRect(x, y, 1, 1);
  return box;
}

// The foot switches' metal caps stand inside the areas where their forms take presses: the
// Zud100's (1, 23, 31, 31) of its 46 x 67 frame, the vintage phaser's (1, 55, 54, 67) of 59 x 123.
TEST(AddOnPictures, FootSwitchCapsStandWherePressesCount) {
  const struct {
    const char* name;
    QSize frame;
    QRect active;
  } switches[] = {{"Zud100/mx1_Sw_Foot4.png", {46, 67}, {1, 23, 31, 31}},
                  {"VintagePhaser/vph_Sw_Foot4.png", {59, 123}, {1, 55, 54, 67}}};
  for (const auto& s : switches) {
    SCOPED_TRACE(s.name);
    const QImage strip = picture(s.name);
    ASSERT_EQ(strip.size(), QSize(s.frame.width(), 4 * s.frame.height()));
    for (int f = 0; f < 4; ++f) {
      // The metal: bright and grey (the lit lamp above it is red).
      const QRect cap = frameInkBox(strip, s.frame, f, [](QRgb c) {
        return qAlpha(c) > 128 && brightness(c) > 360 && std::abs(qRed(c) - qBlue(c)) < 40;
      });
      ASSERT_FALSE(cap.isEmpty()) << "frame " << f;
      EXPECT_TRUE(s.active.contains(cap)) << "frame " << f << ": cap " << cap.x() << "," << cap.y()
                                          << " " << cap.width() << "x" << cap.height();
    }
  }
}

// A knob turns about the middle of its form's active area and takes presses inside it alone:
// the phasers' and the Zud100's knobs whose areas fall short of their frames stand inside their
// areas, centred across them (the vintage phaser's COLOR knob eight rows down its frame, level
// with its row; the speed knobs in the top left of their larger frames).
TEST(KnobPictures, KnobsStandInTheirActiveAreas) {
  const struct {
    const char* name;
    QSize frame;
    QRect active;
  } knobs[] = {{"VintagePhaser/vph_Vo_Color.png", {48, 55}, {0, 8, 45, 45}},
               {"VintagePhaser/vph_Vo_Color_dis.png", {48, 55}, {0, 8, 45, 45}},
               {"VintagePhaser/vph_Vo_Speed.png", {48, 52}, {0, 0, 45, 45}},
               {"VintagePhaser/vph_Vo_Manual.png", {48, 44}, {0, 0, 45, 44}},
               {"Zud100/mx1_Vo_Speed.png", {62, 66}, {0, 0, 51, 51}}};
  for (const auto& k : knobs) {
    SCOPED_TRACE(k.name);
    const QImage strip = picture(k.name);
    ASSERT_EQ(strip.width(), k.frame.width());
    const int frames = strip.height() / k.frame.height();
    for (int f : {0, frames / 2, frames - 1}) {
      const QRect ink = frameInkBox(strip, k.frame, f, [](QRgb c) { return qAlpha(c) > 128; });
      ASSERT_FALSE(ink.isEmpty()) << "frame " << f;
      // The knob's round top stands at the area's top; its scale leaves the lowest rows open.
      EXPECT_TRUE(k.active.contains(ink)) << "frame " << f << ": ink " << ink.x() << "," << ink.y()
                                          << " " << ink.width() << "x" << ink.height();
      EXPECT_LE(std::abs(ink.top() - k.active.top()), 2) << "frame " << f;
      EXPECT_LE(std::abs(QRectF(ink).center().x() - QRectF(k.active).center().x()), 1.0)
          << "frame " << f;
    }
  }
}

// The vintage EQ's LO TYPE and HI TYPE knobs select one of four filter types: each frame carries
// a legend for every type in the corner its position points to (clockwise from the lower left),
// four different legends, the high band's the low band's mirrored, and the pointer of frame i
// turns towards legend i.
TEST(KnobPictures, TheVintageEqCutSelectorsPointAtTheirTypesLegends) {
  const QSize frame(45, 43);
  const QRect corners[4] = {QRect(1, 36, 10, 6), QRect(1, 1, 10, 6), QRect(34, 1, 10, 6),
                            QRect(34, 36, 10, 6)};
  const QPointF hub(22.5, 21.5);
  QImage legends[2][4];
  const char* const names[2] = {"VEQVo_LC.png", "VEQVo_HC.png"};
  for (int b = 0; b < 2; ++b) {
    SCOPED_TRACE(names[b]);
    const QImage strip = picture(names[b]);
    ASSERT_EQ(strip.size(), QSize(frame.width(), 4 * frame.height()));
    for (int t = 0; t < 4; ++t) {
      legends[b][t] = strip.copy(corners[t]);
      int ink = 0;
      for (int y = 0; y < legends[b][t].height(); ++y)
        for (int x = 0; x < legends[b][t].width(); ++x)
          ink += qAlpha(legends[b][t].pixel(x, y)) > 128 ? 1 : 0;
      EXPECT_GE(ink, 8) << "no legend for type " << t;
      for (int u = 0; u < t; ++u) EXPECT_NE(legends[b][t], legends[b][u]) << t << " and " << u;
      for (int i = 1; i < 4; ++i)
        EXPECT_EQ(strip.copy(corners[t].translated(0, i * frame.height())), legends[b][t])
            << "frame " << i;
    }
    for (int i = 0; i < 4; ++i) {
      // The pointer: what frame i shows that the opposite position's frame does not.
      const QImage mine = strip.copy(QRect(QPoint(0, i * frame.height()), frame));
      const QImage other = strip.copy(QRect(QPoint(0, ((i + 2) % 4) * frame.height()), frame));
      QPointF sum;
      int count = 0;
      for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
          if (brightness(mine.pixel(x, y)) > brightness(other.pixel(x, y)) + 120) {
            sum += QPointF(x, y);
            ++count;
          }
      ASSERT_GT(count, 0) << "frame " << i;
      const QPointF to = sum / count - hub, corner = QRectF(corners[i]).center() - hub;
      EXPECT_GT(to.x() * corner.x(), 0) << "frame " << i;
      EXPECT_GT(to.y() * corner.y(), 0) << "frame " << i;
    }
  }
  for (int t = 0; t < 4; ++t)
    EXPECT_EQ(legends[1][t], legends[0][t].mirrored(true, false)) << "type " << t;
}

TEST(LampPictures, TheWordlessPushKeysLightTheirLampOnlyWhileHeld) {
  // The compressor's knee (and link) key and the vintage EQ's momentary TYPE and FLAT keys
  // carry no word: the picture each shows while held has its lamp lit, the one at rest dark.
  // The TYPE key is a key, not a lever: its lamp stands in the middle in both pictures (a
  // lever parked its handle at one side).
  const struct {
    const char *rest, *held;
    QSize size;
  } cases[] = {{"Rede260SWKneeOn.png", "Rede260SWKneeOff.png", QSize(27, 16)},
               {"VEQTypeSWOff.png", "VEQTypeSWOn.png", QSize(32, 19)},
               {"VEQFlatSWOn.png", "VEQFlatSWOff.png", QSize(18, 18)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rest);
    const QImage rest = picture(c.rest);
    const QImage held = picture(c.held);
    ASSERT_EQ(rest.size(), c.size);
    ASSERT_EQ(held.size(), c.size);
    const QPoint lamp((c.size.width() - 1) / 2, c.size.height() / 2);
    EXPECT_GT(brightness(held.pixel(lamp)), brightness(rest.pixel(lamp)) + 150);
  }
}

namespace {

// The pixels of frame n of a vertical strip that differ from frame m and are darker there.
double darkerColumnCentre(const QImage& strip, int frames, int n, int m) {
  const int h = strip.height() / frames;
  double sum = 0;
  int count = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < strip.width(); ++x)
      if (brightness(strip.pixel(x, y + n * h)) + 120 < brightness(strip.pixel(x, y + m * h))) {
        sum += x;
        ++count;
      }
  return count ? sum / count : -1;
}

}  // namespace

// A gain-reduction meter rests at the top of its scale, that is on the strip's last frame: that
// frame shows no reduction, and each frame below it shows more.
TEST(GainReductionStripPictures, TheLastFrameShowsNoReduction) {
  {
    SCOPED_TRACE("redeMeter_GR.png");
    const int frames = 20;
    const QImage strip = picture("redeMeter_GR.png");
    ASSERT_EQ(strip.size(), QSize(117, 140));
    const int h = strip.height() / frames;
    auto litPixels = [&](int n) {
      int lit = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < strip.width(); ++x)
          lit += brightness(strip.pixel(x, y + n * h)) > 300 ? 1 : 0;
      return lit;
    };
    EXPECT_EQ(litPixels(frames - 1), 0);
    EXPECT_GT(litPixels(0), 0);
    for (int n = 1; n < frames; ++n) EXPECT_LE(litPixels(n), litPixels(n - 1)) << "frame " << n;
  }
  {
    // The needle of the last frame stands at the right, where the scale reads 0; the needle of
    // the first at the left, at 20.
    SCOPED_TRACE("sscmp_VU_gr.png");
    const int frames = 41;
    const QImage strip = picture("sscmp_VU_gr.png");
    ASSERT_EQ(strip.size(), QSize(127, 1763));
    const double rest = darkerColumnCentre(strip, frames, frames - 1, 0);
    const double most = darkerColumnCentre(strip, frames, 0, frames - 1);
    EXPECT_GT(rest, strip.width() * 0.6);
    EXPECT_GE(most, 0);
    EXPECT_LT(most, strip.width() * 0.4);
  }
}

// The tape deck's VU faces: the VU-adjust read-out hides with its knob, so the lower face
// carries no plate for it (an empty dark box where it lay read as a lamp out); and the upper and
// lower faces show one scale: every mark's label at the same place, whole inside the face a
// clear column and row from its glass edge.
TEST(TapeDeckPictures, TheLowerFaceHasNoReadOutPlateAndBothFacesShowOneScale) {
  QHash<QString, QRect> rects;
  QString error;
  ASSERT_TRUE(
      artgen::formRects(restest::readSourceFile(QStringLiteral("windows/addons/TapeTwin.ui")),
                        QStringLiteral("VuMeter2"), &rects, &error))
      << error.toStdString();
  const QRect readout = rects.value(QStringLiteral("lHighDisplay_2_2_2"));
  ASSERT_FALSE(readout.isEmpty());
  const artgen::TextStyle micro = artgen::DotText(restest::glyphTable()).microStyle();
  for (int type = 1; type <= 4; ++type) {
    SCOPED_TRACE(type);
    const QImage lower = picture(QStringLiteral("TwVuMeter2_%1.png").arg(type).toLatin1());
    const QImage upper = picture(QStringLiteral("TwVuMeter1_%1.png").arg(type).toLatin1());
    ASSERT_EQ(lower.size(), QSize(118, 59 * 60));
    ASSERT_EQ(upper.size(), QSize(118, 47 * 60));
    for (int f = 0; f < 60; f += 59) {
      SCOPED_TRACE(f);
      // No plain plate: the face's shading shows in the read-out's place.
      const QRect box = readout.translated(0, 59 * f);
      QSet<QRgb> colours;
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) colours.insert(lower.pixel(x, y));
      EXPECT_GT(colours.size(), 1);
      // The labels the face has room for, each two clear pixels from its tick and neighbours.
      for (const char* mark : {"-20", "-10", "-5", "0", "+3"}) {
        SCOPED_TRACE(mark);
        restest::FoundText top, bottom;
        ASSERT_TRUE(restest::findText(upper, QLatin1String(mark), micro, &top,
                                      QRect(4, 47 * f + 4, 110, 40)));
        ASSERT_TRUE(restest::findText(lower, QLatin1String(mark), micro, &bottom,
                                      QRect(4, 59 * f + 4, 110, 52)));
        EXPECT_EQ(top.box.translated(0, -47 * f), bottom.box.translated(0, -59 * f));
      }
    }
  }
}

// A VU needle reads as a needle, not as a tick: on the deck's taller face it reaches from beyond
// the scale down past three quarters of the face, beside the legend at the face's foot.
TEST(TapeDeckPictures, TheNeedleReachesDownThePlate) {
  const QImage lower = picture("TwVuMeter2_1.png");
  ASSERT_EQ(lower.size(), QSize(118, 59 * 60));
  int lowest = -1;  // frame 0: the needle at rest, at the scale's left end
  for (int y = 0; y < 57; ++y)
    for (int x = 2; x < 50; ++x)
      if (brightness(lower.pixel(x, y)) < 3 * 60) lowest = y;
  EXPECT_GE(lowest, 59 * 3 / 4);
}

// Every VU and gain-reduction face, in every frame of its needle's travel: no pixel of the
// needle within two rows of its legend ("VU", "GR") over the legend's columns and four more
// either side (a needle ending just off a top corner of the legend read as running into it). The
// needle's pixels are those a frame has apart from the strip's median frame (on any one pixel
// the needle stands in a few frames only).
TEST(MeterPictures, EveryNeedleEndsTwoClearRowsAboveItsLegend) {
  QHash<QString, QHash<int, QRect>> legends;  // by picture and frame
  for (const TableText& t : drawnTexts())
    if (t.text == QLatin1String("VU") || t.text == QLatin1String("GR"))
      legends[t.picture][t.frame] = t.box;
  int checked = 0;
  for (const char* name :
       {"TwVuMeter1_1.png", "TwVuMeter1_2.png", "TwVuMeter1_3.png", "TwVuMeter1_4.png",
        "TwVuMeter2_1.png", "TwVuMeter2_2.png", "TwVuMeter2_3.png", "TwVuMeter2_4.png",
        "sscmp_VU_on.png", "sscmp_VU_gr.png"}) {
    SCOPED_TRACE(name);
    const artgen::ArtRow* row = rowNamed(QLatin1String(name));
    ASSERT_NE(row, nullptr);
    const QImage strip = picture(name);
    ASSERT_FALSE(strip.isNull());
    QVector<QImage> frames;
    for (int f = 0; f < row->frames; ++f) frames << strip.copy(row->frameRect(f));
    const QSize size = frames[0].size();
    QImage median(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) {
        QVector<QPair<int, QRgb>> v;
        for (const QImage& f : frames) v.append({brightness(f.pixel(x, y)), f.pixel(x, y)});
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        median.setPixel(x, y, v[v.size() / 2].second);
      }
    for (int f = 0; f < frames.size(); ++f) {
      ASSERT_TRUE(legends.value(QLatin1String(name)).contains(f)) << "no legend in frame " << f;
      const QRect keep = legends[QLatin1String(name)][f].adjusted(-4, -2, 4, 2);
      for (int y = keep.top(); y <= keep.bottom(); ++y)
        for (int x = keep.left(); x <= keep.right(); ++x) {
          const QRgb a = frames[f].pixel(x, y), b = median.pixel(x, y);
          const int differ = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                             std::abs(qBlue(a) - qBlue(b));
          ASSERT_LE(differ, 24) << "the needle at " << x << "," << y << " in frame " << f;
        }
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

// Every knob of the tape deck's faces stands in a socket of its own, centred in the knob's place
// of the form (where its caption stands centred over it): darker than the plate round it in its
// middle, its rim dark on the upper left and lit on the lower right, clearly lighter than the
// plate, on every tape type's face with record and without.
TEST(TapeDeckPictures, EveryKnobStandsInABevelledSocketAtItsPlace) {
  QHash<QString, QRect> rects;
  QString error;
  ASSERT_TRUE(
      artgen::formRects(restest::readSourceFile(QStringLiteral("windows/addons/TapeTwin.ui")),
                        QStringLiteral("Background"), &rects, &error))
      << error.toStdString();
  const struct {
    const char* suffix;
    QRect place;  // the picture's place in the window
  } halves[] = {{"_nr_left", {24, 23, 318, 177}},
                {"_nr_right", {342, 23, 164, 177}},
                {"_r_left", {24, 23, 165, 177}},
                {"_r_right", {189, 23, 317, 177}}};
  for (const char* type : {"Swiss70", "Swiss78", "Swiss85", "America70"}) {
    for (const auto& half : halves) {
      const QString name =
          QStringLiteral("Tw%1%2.png").arg(QLatin1String(type), QLatin1String(half.suffix));
      SCOPED_TRACE(name.toStdString());
      const QImage img = picture(name.toLatin1().constData());
      ASSERT_EQ(img.size(), half.place.size());
      int knobs = 0;
      for (auto it = rects.cbegin(); it != rects.cend(); ++it) {
        if (!it.key().endsWith(QLatin1String("Dial")) || !half.place.contains(it.value())) continue;
        SCOPED_TRACE(it.key().toStdString());
        ++knobs;
        const QRect dial = it.value().translated(-half.place.topLeft());
        const QPoint c = dial.center();
        const int radius = qRound((qMin(dial.width(), dial.height()) / 2.0 - 0.5) * 0.74 + 1.5);
        // The rim on the diagonal through the centre, and the plate just beyond the lit rim.
        const int d = qRound(radius / std::sqrt(2.0));
        const QRgb upper = img.pixel(c - QPoint(d, d)), lower = img.pixel(c + QPoint(d, d));
        EXPECT_LT(brightness(upper) + 30, brightness(lower));
        EXPECT_LT(brightness(img.pixel(c)), brightness(lower));
        // The lit rim shows clearly against the plate beside the socket, also on the near-black
        // and the brown plates, where a lightened plate colour stays dark.
        QRgb lit = img.pixel(c);
        for (int k = 0; k <= radius; ++k)
          if (brightness(img.pixel(c + QPoint(k, k))) > brightness(lit))
            lit = img.pixel(c + QPoint(k, k));
        EXPECT_GE(restest::contrast(lit, img.pixel(c + QPoint(radius + 4, 0))), 2.0);
      }
      EXPECT_GE(knobs, 3);
    }
  }
}

// The pan fields' centre pictures read CENTER whole, its six glyphs a column apart: the
// 24-pixel one in the narrow forms of the small capitals, never set solid.
TEST(CaptionPictures, TheCentrePicturesKeepTheirGlyphsApart) {
  for (const char* name : {"FieldRotation/frot_txt_cen.png", "RoomER/rmer_txt_cen.png"}) {
    SCOPED_TRACE(name);
    const QImage img = picture(name);
    ASSERT_FALSE(img.isNull());
    const QRgb face = img.pixel(0, 0);
    QVector<bool> inked(img.width());
    for (int x = 0; x < img.width(); ++x)
      for (int y = 0; y < img.height(); ++y)
        if (restest::contrast(img.pixel(x, y), face) > 3) inked[x] = true;
    int runs = 0;
    for (int x = 0; x < inked.size(); ++x) runs += inked[x] && (x == 0 || !inked[x - 1]);
    EXPECT_EQ(runs, 6);
  }
}

// The pop-ups' font strips and the time-code digit strips are set cell beside cell: each
// glyph leaves its cell's last column clear, so that no two glyphs of a value touch ("48") and
// the value ends more than two columns before a backdrop's unit. A font strip's point stands
// between the digits round it, no nearer the next ("0 .48"), the odd column of space after it.
TEST(CaptionPictures, EveryCellOfAFontStripKeepsItsLastColumnClear) {
  int strips = 0;
  for (const artgen::ArtRow& row : restest::manifestRows()) {
    if (row.role != QLatin1String("font-strip") && row.role != QLatin1String("digit-strip"))
      continue;
    ++strips;
    SCOPED_TRACE(row.name.toStdString());
    const QImage img = picture(row.name.toLatin1().constData());
    ASSERT_FALSE(img.isNull());
    for (int f = 0; f < row.frames; ++f) {
      const QRect cell = row.frameRect(f);
      const QRgb face = img.pixel(cell.topLeft());
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        EXPECT_LE(restest::contrast(img.pixel(cell.right(), y), face), 3)
            << "frame " << f << " row " << y - cell.top();
    }
    const int point = row.label.indexOf(QLatin1Char('.'));
    if (row.role != QLatin1String("font-strip") || point < 0) continue;
    // The first and last inked column of a frame, in its cell.
    const auto inkedColumns = [&](int f) {
      const QRect cell = row.frameRect(f);
      const QRgb face = img.pixel(cell.topLeft());
      int first = cell.width(), last = -1;
      for (int x = 0; x < cell.width(); ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
          if (restest::contrast(img.pixel(cell.left() + x, y), face) > 3) {
            first = qMin(first, x);
            last = qMax(last, x);
          }
      return qMakePair(first, last);
    };
    const auto zero = inkedColumns(row.label.indexOf(QLatin1Char('0')));
    const auto dot = inkedColumns(point);
    const int w = row.frameWidth();
    const int before = (w - 1 - zero.second) + dot.first, after = (w - 1 - dot.second) + zero.first;
    EXPECT_LE(before, after) << "point";
    EXPECT_LE(after - before, 1) << "point";
  }
  EXPECT_GT(strips, 0);
}

// Every single knob frame of the console (the fixed send levels, the attenuator's positions)
// shows its pointer, the send switched off too: along the pointer's ray the cap is crossed by
// a line that stands out from the cap a little either side of it.
TEST(KnobPictures, EverySingleKnobFrameShowsItsPointer) {
  const QRegularExpression position(QStringLiteral("(?:CHgt_8-(\\d+)|_31-(\\d+)ATT)\\.png$"));
  int checked = 0;
  for (const artgen::ArtRow& row : restest::manifestRows()) {
    const QRegularExpressionMatch m = position.match(row.name);
    if (row.role != QLatin1String("knob-frame") || !m.hasMatch()) continue;
    SCOPED_TRACE(row.name.toStdString());
    const int n = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toInt();
    const double angle = -135.0 + 270.0 * qBound(0, n - 1, 30) / 30.0;
    const QImage img = picture(row.name.toLatin1().constData());
    ASSERT_FALSE(img.isNull());
    const QPointF c(img.width() / 2.0, img.height() / 2.0);
    const double capR = (qMin(img.width(), img.height()) / 2.0 - 0.5) * 0.7;
    const auto grey = [&](double radius, double a) {
      const double r = qDegreesToRadians(a);
      return qGray(
          img.pixel(qFloor(c.x() + radius * std::sin(r)), qFloor(c.y() - radius * std::cos(r))));
    };
    int best = 0;
    for (double radius = capR * 0.4; radius <= capR * 0.8; radius += 0.5)
      best = qMax(best, qMin(std::abs(grey(radius, angle) - grey(radius, angle - 40)),
                             std::abs(grey(radius, angle) - grey(radius, angle + 40))));
    EXPECT_GE(best, 30);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// The pair mark under an even AUX send's dial shows only while the pair shares the pan, as a
// pan scale: the unpaired mark leaves the fader panel's face showing, no empty bar over the PRE
// key.
TEST(SelectedChannelPictures, ThePairMarkShowsOnlyWhilePaired) {
  const QImage unpaired = picture("CHax_3-1.png");
  const QImage paired = picture("CHax_3-2.png");
  ASSERT_FALSE(unpaired.isNull());
  ASSERT_FALSE(paired.isNull());
  int opaque = 0;
  for (int y = 0; y < unpaired.height(); ++y)
    for (int x = 0; x < unpaired.width(); ++x) opaque += qAlpha(unpaired.pixel(x, y)) > 0;
  EXPECT_EQ(opaque, 0);
  EXPECT_EQ(qAlpha(paired.pixel(paired.width() / 2, paired.height() / 2)), 255);
  // Paired it is a pan scale, no bar: a hairline with marks at its ends and centre, the rows
  // above and below the line clear but for the marks.
  int marked = 0;
  for (int y : {0, paired.height() - 1})
    for (int x = 0; x < paired.width(); ++x) marked += qAlpha(paired.pixel(x, y)) > 0;
  EXPECT_LE(marked, 2);
  EXPECT_EQ(qAlpha(paired.pixel(3, paired.height() / 2 - 1)), 255);
  EXPECT_EQ(qAlpha(paired.pixel(paired.width() - 4, paired.height() / 2 - 1)), 255);
}

// The selectors, key blocks and indicator that carry no word of their own are named in their
// backgrounds (the gate's key-in source showing "Self", the compressor's and the insert's
// position showing "PreFad", "Pre EQ"); the pair sections' band stands over the group keys and
// names them, the pair indicator named under its cover.
TEST(SelectedChannelPictures, TheWordlessSelectorsKeyBlocksAndPairMarkAreNamed) {
  QVector<artgen::CaptionRow> rows;
  const auto& placed = placedCaptions(&rows);
  const artgen::DotText dots(restest::glyphTable());
  const char* const channel = "windows/channel/SelectedChannel.ui";
  const struct {
    const char* picture;
    const char* form;
    const char* origin;
    const char* control;
    const char* text;
  } cases[] = {
      {"SC_GateBG_2.png", channel, "gate", "popupMenu_2", "KEY IN"},
      {"SC_CompBG.png", channel, "compressor", "popupMenu_2_2", "POSITION"},
      {"SC_insertBG.png", channel, "insert_out_in", "popupMenu_2_5", "POSITION"},
      {"SelCHHeronxRight.png", channel, "faderPanel", "CompositeRouter", "BUS"},
      {"SC_PairsBG.png", channel, "inputGroupA_P", "sc_pair_item01", "PAIR"},
      {"SC_PairsBGAux.png", channel, "faderMuteGroupQX", "sc_pair_item", "PAIR"},
      {"15000_EE_01.png", "windows/effects/genericEditor.ui", "frame",
       "radioButtonGroupShrike_Frame", "UNIT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " " + c.control);
    QHash<QString, QRect> rects;
    QString error;
    ASSERT_TRUE(artgen::formRects(restest::readSourceFile(QLatin1String(c.form)),
                                  QLatin1String(c.origin), &rects, &error))
        << error.toStdString();
    QRect control;
    ASSERT_TRUE(artgen::controlRect(rects, QLatin1String(c.control), &control, &error));
    const auto& captions = placed.value(QLatin1String(c.picture));
    const auto it = std::find_if(captions.begin(), captions.end(), [&](const auto& p) {
      return p.control == control && p.text == QLatin1String(c.text);
    });
    ASSERT_NE(it, captions.end()) << "no caption " << c.text;
    restest::FoundText t;
    EXPECT_TRUE(restest::findText(picture(c.picture), QLatin1String(c.text), it->style, &t,
                                  it->box.adjusted(-1, -1, 1, 1)));
    // The group pictures are 67 rows tall in a band that shows 66 of them, its last row reading
    // as the band's edge: PAIR keeps two clear rows above that edge.
    if (QLatin1String(c.text) == QLatin1String("PAIR")) {
      EXPECT_LE(it->box.bottom(), 65 - 1 - 2);
    }
  }
  for (const char* name : {"SC_PairsBG.png", "SC_PairsBGAux.png"}) {
    SCOPED_TRACE(name);
    const QImage img = picture(name);
    const QRect band(sectionBandLeft(img), 2, img.width() - sectionBandLeft(img), 12);
    restest::FoundText t;
    EXPECT_TRUE(restest::findText(img, QStringLiteral("GROUP"), dots.mainStyle(), &t, band));
    EXPECT_FALSE(restest::findText(img, QStringLiteral("PAIR"), dots.mainStyle(), &t, band));
  }
}

// The EQ's row names (Q, FREQ, GAIN) stand five clear columns before their knobs, whose rings
// reach the knobs' edges.
TEST(SelectedChannelPictures, TheEqRowNamesStandClearOfTheKnobRings) {
  QVector<artgen::CaptionRow> rows;
  const auto& placed = placedCaptions(&rows);
  int checked = 0;
  for (const artgen::PlacedCaption& c : placed.value(QStringLiteral("SC_EqualizerBG.png"))) {
    if (c.box.right() >= c.control.left()) continue;  // captions above their controls
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_GE(c.control.left() - c.box.right() - 1, 5);
    ++checked;
  }
  EXPECT_EQ(checked, 3);
}

// The EQ graph names 0 and +-12 dB at its left edge, each two clear rows over the row the curve
// draws that level on, where the level's line runs.
TEST(GraphScalePictures, TheParametricEqGraphNamesItsLevelsOnTheCurvesRows) {
  const artgen::DotText dots(restest::glyphTable());
  const QImage img = picture("14060_CHeq_1.png");
  ASSERT_EQ(img.size(), QSize(206, 103));
  for (const int db : {12, 0, -12}) {
    SCOPED_TRACE(db);
    const QString label = db > 0 ? QStringLiteral("+%1").arg(db) : QString::number(db);
    restest::FoundText t;
    ASSERT_TRUE(
        restest::findText(img, label, dots.microStyle(), &t, QRect(0, 0, 30, img.height())));
    const int y = eq_graph::rowOf(db, img.height());
    EXPECT_EQ(t.box.bottom(), y - 3);
    const int x = t.box.left();
    EXPECT_EQ(img.pixel(x, y - 1), img.pixel(x, y - 2));
    EXPECT_NE(img.pixel(x, y), img.pixel(x, y - 1)) << "no level line under the name";
  }
}

namespace {}  // namespace

// A caption beside its control keeps two clear columns from both of the frame's edge lines (the
// vintage EQ's FREQ, GAIN and ON by its right bezel), so its halo cuts no notch in the inner one.
TEST(Captions, ACaptionBesideItsControlStandsTwoColumnsInsideTheFramesEdgeLines) {
  QVector<artgen::CaptionRow> rows;
  const auto placed = placedCaptions(&rows);
  int checked = 0;
  for (const artgen::CaptionRow& row : rows) {
    if (row.side != artgen::CaptionSide::Left && row.side != artgen::CaptionSide::Right) continue;
    const int width = frameSizes().value(row.picture).width();
    for (const artgen::PlacedCaption& c : placed.value(row.picture)) {
      if (c.text != row.text || c.control.isEmpty()) continue;
      SCOPED_TRACE((row.picture + QLatin1Char(' ') + row.text).toStdString());
      EXPECT_GE(c.box.left(), 4);
      EXPECT_LE(c.box.right(), width - 5);
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

// Two captions of one row (ATTACK and RELEASE over the compressor's knobs) stand well over a
// word space apart, each centred over its own control, so they never read as one phrase.
TEST(Captions, CaptionsOfOneRowStandApart) {
  QVector<artgen::CaptionRow> rows;
  const auto placed = placedCaptions(&rows);
  for (auto it = placed.cbegin(); it != placed.cend(); ++it) {
    const QVector<artgen::PlacedCaption>& all = it.value();
    for (int i = 0; i < all.size(); ++i)
      for (int j = i + 1; j < all.size(); ++j) {
        const QRect a = all[i].box, b = all[j].box;
        const bool oneRow = a.top() <= b.bottom() && b.top() <= a.bottom();
        const bool aside = all[i].control.bottom() >= all[j].control.top() &&
                           all[j].control.bottom() >= all[i].control.top();
        if (!oneRow || aside == false || all[i].control.intersects(all[j].control)) continue;
        if (all[i].box.bottom() >= all[i].control.top() ||
            all[j].box.bottom() >= all[j].control.top())
          continue;  // only captions above their controls
        SCOPED_TRACE(
            (it.key() + QLatin1Char(' ') + all[i].text + QStringLiteral(" / ") + all[j].text)
                .toStdString());
        EXPECT_GE(qMax(a.left(), b.left()) - qMin(a.right(), b.right()) - 1, 8);
      }
  }
  const auto& comp = placed.value(QStringLiteral("SC_CompBG.png"));
  for (const artgen::PlacedCaption& c : comp) {
    if (c.text == QLatin1String("ATTACK") || c.text == QLatin1String("RELEASE")) {
      EXPECT_NEAR(c.box.center().x(), c.control.center().x(), 1) << c.text.toStdString();
    }
  }
}

// A meter scale's marks are one grey, its 0 too, the gain-reduction scale's and the level
// scale's alike (a white 0 among the level scale's grey read as another face).
TEST(ChannelSectionPictures, TheMeterScalesAreOneColour) {
  const QRegularExpression mark(QStringLiteral("^-?\\d+$"));
  for (const char* name : {"SC_CompBG.png", "SC_GateBG_2.png"}) {
    SCOPED_TRACE(name);
    QSet<QRgb> inks;
    int marks = 0;
    for (const TableText& t : drawnTexts())
      if (t.picture == QLatin1String(name) && QRect(120, 40, 80, 100).contains(t.box) &&
          mark.match(t.text).hasMatch())
        inks.insert(t.ink.rgb()), ++marks;
    EXPECT_EQ(marks, 12);  // six of each scale
    EXPECT_EQ(inks.size(), 1);
  }
}

// A caption names what stands right under it: a caption below its control has no other control
// of the form within four rows under it ("PAN" under the bus-to-stereo pan knob read as the
// name of the level read-out under it, "PAN 0.00dB"), and the captions of one picture that
// stand over or under their controls share one face.
TEST(Captions, ACaptionStandsOverNoControlButItsOwnAndTheRowsCaptionsShareOneFace) {
  QVector<artgen::CaptionRow> rows;
  const auto& placed = placedCaptions(&rows);
  QString error;
  QHash<QString, int> nth;
  QHash<QString, int> faceOf;  // the cap height of each picture's captions over or under
  for (const artgen::CaptionRow& row : rows) {
    const artgen::PlacedCaption c = placed.value(row.picture).value(nth[row.picture]++);
    if (row.side != artgen::CaptionSide::Above && row.side != artgen::CaptionSide::Below) continue;
    SCOPED_TRACE(QStringLiteral("captions.tsv:%1 '%2'").arg(row.line).arg(row.text).toStdString());
    const int rowsHigh = c.style.set->capHeight * c.style.scale;
    EXPECT_EQ(faceOf.value(row.picture, rowsHigh), rowsHigh) << row.picture.toStdString();
    faceOf.insert(row.picture, rowsHigh);
    if (row.side != artgen::CaptionSide::Below) continue;
    QHash<QString, QRect> rects;
    QSet<QString> bare;
    ASSERT_TRUE(
        artgen::formRects(restest::readSourceFile(row.form), row.origin, &rects, &error, &bare))
        << error.toStdString();
    const QRect under(c.box.left(), c.box.bottom() + 1, c.box.width(), 4);
    for (auto it = rects.cbegin(); it != rects.cend(); ++it) {
      if (bare.contains(it.key()) || row.hides.contains(it.key())) continue;
      if (it.value() == c.control || it.value().contains(c.box)) continue;
      EXPECT_FALSE(it.value().intersects(under)) << "over " << it.key().toStdString();
    }
  }
}

// The effect editor's group captions under their dials share one face and one inset from the
// frame's bottom edge: TEMPO, its dial two rows lower than MIX's, fell to the small capitals.
TEST(Captions, TheEffectEditorsGroupCaptionsShareOneFaceAndInset) {
  QVector<artgen::CaptionRow> rows;
  const auto& placed = placedCaptions(&rows);
  QVector<QPair<int, int>> seen;  // cap height, clear rows to the frame's last row
  for (const auto& [picture, caption] :
       {std::pair<const char*, const char*>{"EE_mixBalance.png", "MIX"},
        {"15050_EE_100.png", "TEMPO"}}) {
    SCOPED_TRACE(caption);
    const artgen::ArtRow* row = rowNamed(QLatin1String(picture));
    ASSERT_NE(row, nullptr);
    bool found = false;
    for (const artgen::PlacedCaption& c : placed.value(QLatin1String(picture)))
      if (c.text == QLatin1String(caption)) {
        found = true;
        seen.append({c.box.height(), row->height - 1 - c.box.bottom()});
      }
    ASSERT_TRUE(found);
  }
  EXPECT_EQ(seen.first(), seen.last());
}

// A lit key's colour: the commonest saturated pixel inside its one-pixel rim.
static QColor commonestLitColour(const QImage& img) {
  QHash<QRgb, int> count;
  for (int y = 1; y < img.height() - 1; ++y)
    for (int x = 1; x < img.width() - 1; ++x)
      if (QColor::fromRgb(img.pixel(x, y)).hsvSaturation() > 60) ++count[img.pixel(x, y)];
  QRgb commonest = 0;
  for (auto it = count.cbegin(); it != count.cend(); ++it)
    if (it.value() > count.value(commonest)) commonest = it.key();
  return QColor::fromRgb(commonest);
}

// A state shows one colour in every window: the keys that switch one parameter in the strips
// and in the Selected Channel light alike (the strips' EQ key lit orange where the Selected
// Channel's EQ ON key lit green). The lit colour is the hue of the face's commonest pixel.
TEST(KeyPictures, KeysOfOneParameterLightAlikeInEveryWindow) {
  const auto litHue = [](const QImage& img) { return commonestLitColour(img).hsvHue(); };
  const struct {
    const char* strip;
    const char* selectedChannel;
  } pairs[] = {{"CS_EqOn.png", "4691_CHeq_26-3.png"},
               {"CS_OnOn.png", "4312_CH_22-3.png"},
               {"CS_CompOn.png", "4312_CH_22-3.png"}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.strip);
    const int a = litHue(picture(p.strip));
    const int b = litHue(picture(p.selectedChannel));
    ASSERT_GE(a, 0);
    EXPECT_LE(std::min(std::abs(a - b), 360 - std::abs(a - b)), 20) << a << " vs " << b;
  }
}

// The channel keys of the strips and the Selected Channel light by one rule: every key that
// switches a processing block on or off in one colour, every key that selects (the channel,
// its stereo and bus assignments) in the amber of the other selecting keys.
TEST(KeyPictures, ChannelKeysLightOneColourForProcessingAndOneForSelection) {
  const auto litColour = [](const char* name) { return commonestLitColour(picture(name)); };
  const auto hueApart = [](const QColor& a, const QColor& b) {
    const int d = std::abs(a.hsvHue() - b.hsvHue());
    return std::min(d, 360 - d);
  };
  const char* const processing[] = {"CS_GateOn.png",   "CS_CompOn.png",    "CS_EqOn.png",
                                    "CS_InsertOn.png", "CS_DelayOn.png",   "CS_DirectOn.png",
                                    "CS_PhaseOn.png",  "4222_CH_15-3.png", "4492_CHde_2-3.png"};
  const char* const selection[] = {"CS_SelectOn.png",   "CS_StereoOn.png",  "CS_Routing1On.png",
                                   "CS_Routing8On.png", "4212_CH_14-3.png", "4122_CH_6-3.png",
                                   "LY_RLsOn_big.png"};
  const QColor on = litColour(processing[0]), selected = litColour(selection[0]);
  EXPECT_GE(hueApart(on, selected), 40);
  for (const char* name : processing) EXPECT_LE(hueApart(litColour(name), on), 20) << name;
  for (const char* name : selection) EXPECT_LE(hueApart(litColour(name), selected), 20) << name;
  // The selecting keys light in the one amber of every other amber key (FOLLOW, the layer,
  // sound mode and meter keys), not in a tone of their own.
  const char* const amber[] = {"4232_CH_17-3.png", "MS_1_16On.png", "1312_Tmm_10-3_2.png",
                               "MeterLevelOn.png", "EE_OutMeter-3.png"};
  for (const char* name : selection)
    for (const char* other : amber)
      EXPECT_LE(hueApart(litColour(name), litColour(other)), 3) << name << " vs " << other;
}

// The room editor's mark keys draw a stored mark's places as single white dots on the 15 x 15
// square from (4, 4), a row lower while pressed. The key's number stands large under those
// dots, on one line in the middle of the key ("10" two digits a clear column apart, not one
// over the other in a corner strip), sinking a row with the face while pressed, in a dim ink:
// a white dot on a digit stands out at 4.5:1 or more, on the bare well round the digits at 7:1
// or more, and the digits read on the well at 3.5:1 or more.
TEST(RoomMarkKeyPictures, TheNumberReadsOnOneLineCentredUnderTheDots) {
  const QVector<TableText> texts = drawnTexts();
  const artgen::DotText dots(restest::glyphTable());
  for (int n = 1; n <= 10; ++n) {
    const QString name = QStringLiteral("RoomER/rmer_psw_mk%1.png")
                             .arg(n == 10 ? QStringLiteral("x") : QString::number(n));
    SCOPED_TRACE(name.toStdString());
    const QImage strip = picture(name.toLatin1().constData());
    ASSERT_EQ(strip.size(), QSize(25, 100));
    for (int frame = 0; frame < 4; ++frame) {
      SCOPED_TRACE(frame);
      const int drop = frame == 1 || frame == 3 ? 1 : 0;
      const QImage key = strip.copy(0, 25 * frame, 25, 25);
      QVector<TableText> numbers;
      for (const TableText& t : texts)
        if (t.picture == name && t.frame == frame) numbers.append(t);
      ASSERT_EQ(numbers.size(), 1);
      const TableText& t = numbers.first();
      EXPECT_EQ(t.text, QString::number(n));
      EXPECT_EQ(t.box.height(), dots.capHeight(dots.mainStyle())) << "not one line";
      const QRect atRest = t.box.translated(0, -drop);
      EXPECT_LE(std::abs(atRest.left() - (24 - atRest.right())), 1) << atRest.left();
      EXPECT_LE(std::abs(atRest.top() - (24 - atRest.bottom())), 1) << atRest.top();
      // The digits' columns: one run of inked columns a digit.
      int runs = 0;
      bool was = false;
      for (int x = t.box.left(); x <= t.box.right(); ++x) {
        bool inked = false;
        for (int y = t.box.top(); y <= t.box.bottom(); ++y)
          inked = inked || key.pixel(x, y) == t.ink.rgb();
        runs += inked && !was;
        was = inked;
      }
      EXPECT_EQ(runs, QString::number(n).size()) << "the digits run together";
      const QRect square(4, 4 + drop, 15, 15);
      const QRect reach = square.adjusted(-1, -1, 1, 1);
      EXPECT_TRUE(square.contains(t.box)) << "the number outside the dots' square";
      for (int y = reach.top(); y <= reach.bottom(); ++y)
        for (int x = reach.left(); x <= reach.right(); ++x) {
          const QRgb c = key.pixel(x, y);
          EXPECT_GE(restest::contrast(qRgb(255, 255, 255), c), c == t.ink.rgb() ? 4.5 : 7)
              << x << "," << y;
        }
      for (int y = t.box.top() - 1; y <= t.box.bottom() + 1; ++y)
        for (int x = t.box.left() - 1; x <= t.box.right() + 1; ++x)
          if (key.pixel(x, y) != t.ink.rgb()) {
            EXPECT_GE(restest::contrast(t.ink.rgb(), key.pixel(x, y)), 3.5) << x << "," << y;
          }
    }
  }
}

// The mark keys' four frames (off, on and pressed, on, off and pressed) read apart at a glance
// by the face round the map well: lit frames blue, frames at rest grey, a pressed frame darker
// than the same state at rest (the on-and-pressed frame was the pressed-off key's dark grey).
TEST(RoomMarkKeyPictures, TheFourFramesReadApart) {
  const QImage strip = picture("RoomER/rmer_psw_mk1.png");
  ASSERT_EQ(strip.size(), QSize(25, 100));
  // The face's mean colour round the map well (19 x 19 from (3, 3), a row lower pressed),
  // inside the rim.
  const auto faceOf = [&](int frame) {
    const QRect well(3, frame == 1 || frame == 3 ? 4 : 3, 19, 19);
    int r = 0, g = 0, b = 0, n = 0;
    for (int y = 1; y < 24; ++y)
      for (int x = 1; x < 24; ++x) {
        if (well.contains(x, y)) continue;
        const QRgb c = strip.pixel(x, 25 * frame + y);
        r += qRed(c), g += qGreen(c), b += qBlue(c), ++n;
      }
    return QColor(r / n, g / n, b / n);
  };
  QColor face[4];
  for (int f = 0; f < 4; ++f) face[f] = faceOf(f);
  const auto apart = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
  };
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) EXPECT_GE(apart(face[a], face[b]), 36) << a << " vs " << b;
  for (int lit : {1, 2})
    for (int rest : {0, 3})
      EXPECT_GE(face[lit].blue() - face[lit].red(), face[rest].blue() - face[rest].red() + 30)
          << lit << " vs " << rest;
  EXPECT_LT(brightness(face[1].rgb()), brightness(face[2].rgb()));
  EXPECT_LT(brightness(face[3].rgb()), brightness(face[0].rgb()));
}
