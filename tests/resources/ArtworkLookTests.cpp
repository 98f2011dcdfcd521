// What the generated pictures show where the windows rely on it: the part of a direction key
// each frame lights, and every caption beside its control.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QtMath>
#include <algorithm>

#include "resources/generator/ArtCaptions.h"
#include "server/Utilities.h"
#include "tests/resources/ResourceFixture.h"

namespace {

QImage picture(const char* name) {
  return NS_Utilities::loadPixmap(QStringLiteral(":/images/") + QLatin1String(name))
      .toImage()
      .convertToFormat(QImage::Format_ARGB32);
}

int brightness(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }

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

// Pixels that stand out from the picture's face around a caption: text, not background.
bool inked(const QImage& img, const QPoint& at, int baseline) {
  return std::abs(qGray(img.pixel(at)) - baseline) > 70;
}

}  // namespace

TEST(Captions, EveryCaptionSitsBesideItsControlAndIsDrawnThere) {
  QVector<artgen::CaptionRow> rows;
  QString error;
  ASSERT_TRUE(
      artgen::parseCaptions(restest::readSourceFile(QStringLiteral("resources/captions.tsv")),
                            QStringLiteral("captions.tsv"), &rows, &error))
      << error.toStdString();
  ASSERT_FALSE(rows.isEmpty());
  const artgen::DotText text(restest::glyphTable());
  for (const artgen::CaptionRow& row : rows) {
    SCOPED_TRACE(QStringLiteral("captions.tsv:%1 %2 '%3'")
                     .arg(row.line)
                     .arg(row.control, row.text)
                     .toStdString());
    const artgen::ArtRow* picture = rowNamed(row.picture);
    ASSERT_NE(picture, nullptr);
    QHash<QString, QRect> rects;
    ASSERT_TRUE(artgen::formRects(restest::readSourceFile(row.form), row.origin, &rects, &error))
        << error.toStdString();
    ASSERT_TRUE(rects.contains(row.control));
    const artgen::PlacedCaption c =
        artgen::placeCaption(text, row.text, rects.value(row.control), row.side);
    // Whole, inside the picture, the text at its full width.
    const QRect frame(0, 0, picture->width, picture->height);
    EXPECT_TRUE(frame.contains(c.box)) << c.box.x() << "," << c.box.y();
    EXPECT_EQ(c.box.width(), text.width(row.text, c.style));
    // Beside its control, on no control of the form (frames and backgrounds that hold the
    // caption whole do not count).
    const QRect near = c.control.adjusted(-4, -4, 4, 4);
    EXPECT_TRUE(near.intersects(c.box) && !c.control.intersects(c.box));
    for (auto it = rects.cbegin(); it != rects.cend(); ++it) {
      if (it.value().contains(c.box) || !it.value().intersects(c.box)) continue;
      ADD_FAILURE() << "the caption covers " << it.key().toStdString();
    }
    // Drawn there: ink inside its box, none on the face just around it.
    const QImage img = NS_Utilities::loadPixmap(QStringLiteral(":/images/") + row.picture)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(img.isNull());
    const QRect ring = c.box.adjusted(-2, -2, 2, 2) & frame;
    QVector<int> face;
    for (int y = ring.top(); y <= ring.bottom(); ++y)
      for (int x = ring.left(); x <= ring.right(); ++x)
        if (!c.box.contains(x, y)) face.append(qGray(img.pixel(x, y)));
    std::sort(face.begin(), face.end());
    const int baseline = face.value(face.size() / 2);
    int inside = 0, outside = 0;
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
      for (int x = ring.left(); x <= ring.right(); ++x) {
        const QPoint at(x, y);
        if (c.box.contains(at))
          inside += inked(img, at, baseline);
        else if (!c.control.contains(at))
          outside += inked(img, at, baseline);
      }
    }
    EXPECT_GE(inside, 2 * row.text.size()) << "no caption drawn in its box";
    EXPECT_EQ(outside, 0) << "ink around the caption's box";
  }
}

TEST(Captions, TheTableRefusesABadRowNamingIt) {
  const struct {
    const char* row;
    const char* reason;
  } cases[] = {
      {"a.png\tf.ui\to\tc\tabove", "5 columns"},
      {"a.png\tf.ui\to\tc\tinside\tX", "unknown side 'inside'"},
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
  EXPECT_FALSE(artgen::formRects(ui, QStringLiteral("nothing"), &rects, &error));
  EXPECT_TRUE(error.contains(QLatin1String("nothing")));
}
