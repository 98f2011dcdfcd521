// The value label: infinity glyph, picture names, unit stripping and the
// alternative display that returns after its hold.
#include <gtest/gtest.h>

#include "controls/LabelDisplay.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

struct Label : ::testing::Test {
  Label() { CLabelDisplay::setAltDisplayHoldForTesting(5); }
  ~Label() override { CLabelDisplay::setAltDisplayHoldForTesting(0); }
  CLabelDisplay label;
};

TEST_F(Label, TextsGlyphsAndPictures) {
  EXPECT_TRUE(label.alignment() & Qt::AlignHCenter);
  struct Case {
    const char* in;
    QString shown;
  } cases[] = {{"-INF", QStringLiteral("-") + QChar(0x20AC)},
               {"INF:1", QChar(0x20AC) + QStringLiteral(":1")},
               {"INF INF", QChar(0x20AC) + QStringLiteral(" INF")},
               {"inf", QStringLiteral("inf")}};
  for (const Case& c : cases) {
    label.setText(QString::fromLatin1(c.in));
    EXPECT_EQ(c.shown, label.text()) << c.in;
  }
  label.setTextNoUnit(QStringLiteral("12dB"));
  EXPECT_EQ(QStringLiteral("12"), label.text());
  label.setTextNoUnit(QStringLiteral("x"));
  EXPECT_EQ(QString(), label.text());

  // A picture name shows that picture (none when it does not load) and leaves the texts.
  label.setText(QStringLiteral("before"));
  label.setText(QStringLiteral("EE_NoSuchPicture.png"));
  EXPECT_TRUE(label.pictureShown());
  EXPECT_EQ(QStringLiteral("before"), label.normalText());
  // The same text again after a picture is shown again.
  label.setText(QStringLiteral("before"));
  EXPECT_FALSE(label.pictureShown());
  EXPECT_EQ(QStringLiteral("before"), label.text());
}

TEST_F(Label, AlternativeDisplayReturnsAfterItsHold) {
  EXPECT_EQ(700, int(CLabelDisplay::kAltDisplayHoldMs));
  label.setText(QStringLiteral("CH 1"));
  label.altDisplayBegin();
  label.setText(QStringLiteral("-10dB"));
  EXPECT_EQ(QStringLiteral("-10dB"), label.text());
  EXPECT_EQ(QStringLiteral("CH 1"), label.normalText());
  label.altDisplayEnd();
  EXPECT_EQ(QStringLiteral("-10dB"), label.text());
  EXPECT_TRUE(waitFor([&] { return label.text() == QStringLiteral("CH 1"); }));
  EXPECT_EQ(0, label.alternativeDepth());

  // Ends without begins (a right-button release) never push the depth below 0.
  label.altDisplayEnd();
  label.altDisplayEnd();
  waitFor([] { return false; }, 30);  // let both hold timers run out
  EXPECT_EQ(0, label.alternativeDepth());
  label.altDisplayBegin();
  label.setText(QStringLiteral("drag"));
  EXPECT_EQ(QStringLiteral("drag"), label.text());
  label.altDisplayEnd();
  EXPECT_TRUE(waitFor([&] { return label.text() == QStringLiteral("CH 1"); }));

  // A picture in the normal slot comes back after the alternative display.
  label.setPixmap(solid(4, 4, Qt::red));
  label.altDisplayBegin();
  label.setText(QStringLiteral("x"));
  label.altDisplayEnd();
  EXPECT_TRUE(waitFor([&] { return label.pictureShown(); }));
}

}  // namespace
