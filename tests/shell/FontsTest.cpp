// The one rule for font sizes: a size the forms give in points is that many
// pixels, whatever the screen's dpi, and the window raise (8 to 10, 14 to
// 20) applies to point- and pixel-sized fonts alike.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include "shell/Fonts.h"

namespace {

QFont sized(int size, bool pixels) {
  QFont f(QStringLiteral("Orrery Dot Font 1"));
  if (pixels)
    f.setPixelSize(size);
  else
    f.setPointSize(size);
  return f;
}

TEST(FontRule, FormPointsArePixelsAndTheWindowRaiseAppliesToBoth) {
  const struct {
    int size;
    bool pixels;
    int raised;  // after the window raise
    int plain;   // after the rule without the raise
  } cases[] = {
      {8, false, 10, 8},  {8, true, 10, 8},    {14, false, 20, 14}, {14, true, 20, 14},
      {7, false, 7, 7},   {10, false, 10, 10}, {10, true, 10, 10},  {12, false, 12, 12},
      {20, true, 20, 20}, {60, false, 60, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << (c.pixels ? " px" : " pt"));
    QWidget window;
    auto* label = new QLabel(QStringLiteral("-26.0dB"), &window);
    label->setFont(sized(c.size, c.pixels));
    QWidget copy;
    auto* plainLabel = new QLabel(&copy);
    plainLabel->setFont(sized(c.size, c.pixels));

    EditorFonts::raiseWindowFonts(&window);
    EXPECT_EQ(label->font().pixelSize(), c.raised);
    EXPECT_EQ(EditorFonts::formSize(label->font()), c.raised);
    // The font the screen gets has that many pixels, whatever its dpi.
    EXPECT_EQ(QFontInfo(label->font()).pixelSize(), c.raised);
    // A second raise changes nothing: 10 and 20 are not raised again.
    EditorFonts::raiseWindowFonts(&window);
    EXPECT_EQ(label->font().pixelSize(), c.raised);

    EditorFonts::setFormFonts(&copy);
    EXPECT_EQ(plainLabel->font().pixelSize(), c.plain);
  }
}

TEST(FontRule, ScreenDpiDoesNotChangeAFormSize) {
  // A 10-point font follows the screen's dpi (13 pixels at 96 dpi); the
  // same size given as form points is 10 pixels at any dpi.
  QFont f(QStringLiteral("Orrery Dot Font 1"));
  EditorFonts::setFormSize(f, 10);
  EXPECT_EQ(f.pixelSize(), 10);
  EXPECT_EQ(f.pointSize(), -1);
  EXPECT_EQ(QFontInfo(f).pixelSize(), 10);
  const QFont g = EditorFonts::formFont(QStringLiteral("Orrery Dot Font 3"), 12);
  EXPECT_EQ(g.family(), QStringLiteral("Orrery Dot Font 3"));
  EXPECT_EQ(g.pixelSize(), 12);
  // Sizes of no meaning leave the font alone.
  EditorFonts::setFormSize(f, 0);
  EditorFonts::setFormSize(f, -3);
  EXPECT_EQ(f.pixelSize(), 10);
}

TEST(FontRule, InheritedFontsKeepInheritingAndNullIsHarmless) {
  QWidget window;
  window.setFont(sized(8, false));
  auto* inner = new QWidget(&window);
  auto* own = new QLabel(inner);
  own->setFont(sized(14, false));
  auto* inheriting = new QLabel(inner);

  EditorFonts::raiseWindowFonts(&window);
  EXPECT_EQ(window.font().pixelSize(), 10);
  EXPECT_EQ(own->font().pixelSize(), 20);
  EXPECT_FALSE(inner->testAttribute(Qt::WA_SetFont));
  EXPECT_FALSE(inheriting->testAttribute(Qt::WA_SetFont));
  EXPECT_EQ(inheriting->font().pixelSize(), 10);

  EditorFonts::raiseWindowFonts(nullptr);
  EditorFonts::changeFontSize(8, 10, nullptr);
  EditorFonts::setFormFonts(nullptr);
}

TEST(FontRule, ChangeMatchesOneFormSizeOrEvery) {
  QWidget root;
  auto* a = new QLabel(&root);
  auto* b = new QLabel(&root);
  a->setFont(sized(8, true));
  b->setFont(sized(9, false));
  EditorFonts::changeFontSize(9, 11, &root);
  EXPECT_EQ(a->font().pixelSize(), 8);
  EXPECT_EQ(b->font().pixelSize(), 11);
  EditorFonts::changeFontSize(0, 13, &root);
  EXPECT_EQ(a->font().pixelSize(), 13);
  EXPECT_EQ(b->font().pixelSize(), 13);
}

TEST(FontRule, ANarrowFieldGetsTheFaceCondensedNotCut) {
  const QFont f = EditorFonts::formFont(QStringLiteral("Orrery Dot Font 1"), 10);
  const QString text = QStringLiteral("-26.0dB");
  const int ink = QFontMetrics(f).tightBoundingRect(text).width();
  ASSERT_GT(ink, 20);
  // Wide enough: the face as it is.
  EXPECT_EQ(EditorFonts::stretchToFit(f, {text}, ink), 100);
  EXPECT_EQ(EditorFonts::condensedToFit(f, {text}, ink).stretch(), f.stretch());
  // Narrower: condensed just enough, every text of the list whole.
  for (int width : {ink - 1, ink - 4, ink * 8 / 10}) {
    SCOPED_TRACE(width);
    const QFont g = EditorFonts::condensedToFit(f, {QStringLiteral("0ms"), text}, width);
    EXPECT_LT(g.stretch(), 100);
    EXPECT_EQ(g.pixelSize(), 10);
    EXPECT_LE(QFontMetrics(g).tightBoundingRect(text).width(), width);
  }
  // No field that narrow: the narrowest face there is.
  EXPECT_EQ(EditorFonts::stretchToFit(f, {text}, 2, 60), 60);
}

TEST(FontRule, AFaceCondensedAlreadyIsNeverWidened) {
  QFont f = EditorFonts::formFont(QStringLiteral("Orrery Dot Font 1"), 10);
  f.setStretch(74);
  const QString text = QStringLiteral("-89.80dB");
  const int ink = QFontMetrics(f).tightBoundingRect(text).width();
  // A field wider than the text at the face's own stretch keeps that stretch
  // (a wider face could reach the field's edge).
  EXPECT_EQ(EditorFonts::stretchToFit(f, {text}, ink + 6), 74);
  EXPECT_EQ(EditorFonts::condensedToFit(f, {text}, ink + 6).stretch(), 74);
  // Narrower: condensed further.
  EXPECT_LT(EditorFonts::condensedToFit(f, {text}, ink - 2).stretch(), 74);
}

}  // namespace
