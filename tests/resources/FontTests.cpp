// The three dot-matrix font families register, hold every glyph of the glyph table, and draw
// U+20AC (the value label's stand-in for "INF") as an infinity sign.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "resources/Resources.h"
#include "tests/resources/ResourceFixture.h"

namespace {

struct Face {
  const char* family;
  bool bold;
};
const Face kFaces[] = {{NS_Resources::kWindowFontFamily, false},
                       {NS_Resources::kDisplayFontFamily, false},
                       {NS_Resources::kDisplayFontFamily, true},
                       {NS_Resources::kBigFontFamily, false}};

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

}  // namespace
