// The room editor's pure parts: console maths, room geometry, value texts,
// effect time conversions, the mark store and the wall graph's geometry.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "controls/addon/EffectTime.h"
#include "windows/room/RoomER.h"
#include "windows/room/RoomERPositionMark.h"
#include "windows/room/RoomERPositionView.h"
#include "windows/room/WallCharacterGraph.h"

using V = CRoomERPositionView;

// The angle is counted from the positive b axis towards positive a and rounded: 1,2 is 26.57 and
// gives 27. It is not wrapped after rounding, so -1,1000 (359.94) gives 360 and not 0. Two equal
// points, 0,0, give 180. INT_MIN + 1 is the lowest value whose negation still fits an int.
TEST(RoomMaths, DegreesByTable) {
  const struct {
    int a, b, deg;
  } rows[] = {{0, 5, 0},    {0, 0, 180},     {0, -5, 180},     {5, 0, 90},
              {-5, 0, 270}, {1, 1, 45},      {-1, -1, 225},    {1, 2, 27},
              {1, 1000, 0}, {-1, 1000, 360}, {INT_MAX, 1, 90}, {INT_MIN + 1, -1, 270}};
  for (const auto& r : rows) EXPECT_EQ(r.deg, V::getDegFirmware(r.a, r.b)) << r.a << "," << r.b;
}

TEST(RoomMaths, FixedPointLength) {
  // Fractions are cut, not rounded: 2,2 is 2.83 and gives 2. The fixed-point result may also fall
  // one short of an exact length, as 0,2 does with 1, so a floating-point root would not reproduce
  // this table.
  const struct {
    int x, y, len;
  } rows[] = {{0, 0, 0}, {1, 0, 1},   {0, 2, 1}, {2, 2, 2},       {63, 63, 89},
              {3, 4, 5}, {5, 12, 13}, {1, 1, 1}, {126, 126, 178}, {300, 400, 500}};
  for (const auto& r : rows) EXPECT_EQ(r.len, V::getLengthFirmware(r.x, r.y)) << r.x << "," << r.y;
  // Scale 0: 126 steps read 3.58 m; scale 16,383 stays defined.
  EXPECT_EQ(QStringLiteral("3.58"), V::lengthText(V::lengthOf(0, 126, 0)));
  EXPECT_EQ(QStringLiteral("0.00"), V::lengthText(V::lengthOf(0, 0, 0)));
  EXPECT_GE(V::lengthOf(16383, 126, 126), 0);
}

// A position is drawn at 35 + 2 * unit, which puts the middle, 63, on pixel 161. Mouse moves go
// the other way at two pixels a unit, with the same size in both directions.
TEST(RoomMaths, UnitsAndPixels) {
  EXPECT_EQ(35, V::unitToPixel(0));
  EXPECT_EQ(161, V::unitToPixel(63));
  EXPECT_EQ(287, V::unitToPixel(126));
  EXPECT_EQ(5, V::pixelDeltaToUnits(10));
  EXPECT_EQ(-5, V::pixelDeltaToUnits(-10));
}

TEST(RoomMaths, RoomRowsAndBadAspects) {
  // The longer side reaches 140 pixels from the centre at 161, and the shorter one is that divided
  // by the ratio. Aspect 20 is 1/2, so the room reaches about 70 pixels, from 91 to 230. lr and fr
  // are the furthest units a point may lie from 63, and they stay inside the drawn walls.
  const struct {
    int a, lr, fr;
    QRect room;
  } rows[] = {{0, 63, 10, QRect(QPoint(21, 126), QPoint(301, 195))},
              {10, 63, 16, QRect(QPoint(21, 115), QPoint(301, 207))},
              {20, 63, 28, QRect(QPoint(21, 91), QPoint(301, 230))},
              {29, 63, 57, QRect(QPoint(21, 34), QPoint(301, 288))},
              {30, 63, 63, QRect(QPoint(21, 21), QPoint(301, 301))},
              {40, 28, 63, QRect(QPoint(91, 21), QPoint(230, 301))},
              {60, 10, 63, QRect(QPoint(126, 21), QPoint(195, 301))},
              // Stored aspects past 60 are taken as 60: the limits never turn negative.
              {127, 10, 63, QRect(QPoint(126, 21), QPoint(195, 301))},
              {16383, 10, 63, QRect(QPoint(126, 21), QPoint(195, 301))}};
  for (const auto& r : rows) {
    QRect room;
    int lr = 0, fr = 0;
    V::roomGeometry(r.a, room, lr, fr);
    EXPECT_EQ(r.lr, lr) << r.a;
    EXPECT_EQ(r.fr, fr) << r.a;
    EXPECT_EQ(r.room, room) << r.a;
  }
}

TEST(RoomMaths, HitTests) {
  // The handle is the midpoint in whole pixels: 11.5 is cut to 11.
  EXPECT_EQ(QPoint(11, 11), V::straightHandle(10, 10, 13, 13));
  EXPECT_TRUE(V::containsObject(QRect(100, 100, 1, 1), 100, 100));
  EXPECT_FALSE(V::containsObject(QRect(120, 120, 5, 5), 100, 100));
  // A small rectangle inside the arrow triangle (facing 0 points down) is no hit.
  EXPECT_FALSE(V::containsArrow(QRect(100, 115, 1, 1), 100, 100, 0));
  // This rectangle is large enough to reach over the outline of the triangle, which makes it a
  // hit.
  EXPECT_TRUE(V::containsArrow(QRect(95, 118, 10, 10), 100, 100, 0));
  EXPECT_TRUE(V::isCross(QPoint(0, 0), QPoint(10, 10), QPoint(0, 10), QPoint(10, 0)));
  EXPECT_FALSE(V::isCross(QPoint(0, 0), QPoint(10, 0), QPoint(0, 1), QPoint(10, 1)));
}

TEST(RoomValueTexts, AspectTextsTypeBack) {
  QString t;
  // Values count tenths away from 1/1 at 30. 45 is 1 + 15 / 10 = 2.5 to 1, and 29 is 1 to 1 + 1 /
  // 10.
  const struct {
    int v;
    const char* text;
  } shown[] = {{0, "1/4.0"},  {30, "1/1"},   {45, "2.5/1"},
               {60, "4.0/1"}, {29, "1/1.1"}, {31, "1.1/1"}};
  for (const auto& s : shown) {
    RoomER::ratioLookupFunc(t, s.v);
    EXPECT_EQ(QLatin1String(s.text), t);
  }
  // Every shown text types back to its value ("1/3.8" is 2, not 1).
  for (int v = 0; v <= 60; ++v) {
    RoomER::ratioLookupFunc(t, v);
    int back = -1;
    // Stops at the first refused text, since back then holds nothing worth comparing.
    ASSERT_TRUE(RoomER::ratioSetupFunc(t, back)) << v;
    EXPECT_EQ(v, back) << t.toStdString();
  }
  // Typed ratios are cut to a step: 1.25 would be 32.5 and becomes 32. A sign, a missing side or a
  // zero divisor refuses the text.
  const struct {
    const char* text;
    bool ok;
    int v;
  } typed[] = {{"2", true, 40},     {"1/2", true, 20}, {"0.25", true, 0}, {"1.25", true, 32},
               {"1/3.8", true, 2},  {"3/0", false, 0}, {"-1", false, 0},  {"", false, 0},
               {"/", false, 0},     {"/2", false, 0},  {"k", false, 0},   {"1/-2", false, 0},
               {"+-1/2", false, 0}, {"2/", false, 0}};
  for (const auto& ty : typed) {
    // The value is compared only for accepted texts, so the test sets no rule for what a refused
    // one leaves in v.
    QString text = QLatin1String(ty.text);
    int v = -99;
    EXPECT_EQ(ty.ok, RoomER::ratioSetupFunc(text, v)) << ty.text;
    if (ty.ok) {
      EXPECT_EQ(ty.v, v) << ty.text;
    }
  }
}

TEST(RoomValueTexts, FrequencyTexts) {
  QString t;
  EXPECT_TRUE(RoomER::freqLookupFunc(t, 101));
  EXPECT_EQ(QStringLiteral("THRU"), t);
  EXPECT_FALSE(RoomER::freqLookupFunc(t, 102));
  EXPECT_FALSE(RoomER::freqLookupFunc(t, -1));
  // A k multiplies by a thousand, so 1k and 1000 land on the same value, but it needs a number
  // before it. A single t is enough for THRU.
  const struct {
    const char* text;
    bool ok;
    int v;
  } typed[] = {{"t", true, 101},  {"THRU", true, 101}, {"1k", true, 52},    {"1000", true, 52},
               {"51.5", true, 1}, {"20", true, 0},     {"20k", true, 100},  {"k", false, 0},
               {"", false, 0},    {"-k", false, 0},    {"abcde", false, 0}, {"1.5.k", false, 0}};
  for (const auto& ty : typed) {
    QString text = QLatin1String(ty.text);
    int v = -99;
    EXPECT_EQ(ty.ok, RoomER::freqSetupFunc(text, v)) << ty.text;
    if (ty.ok) {
      EXPECT_EQ(ty.v, v) << ty.text;
    }
  }
}

TEST(EffectTime, Conversions) {
  using namespace NS_EffectTime;
  EXPECT_EQ(30, framesPerSecond(0));
  EXPECT_EQ(25, framesPerSecond(4));
  EXPECT_EQ(24, framesPerSecond(5));
  // A second has 600 ticks, so a frame at 30 fps has 20. 51119980 less 23 hours of 2160000 leaves
  // 1439980, less 39 minutes of 36000 leaves 35980, less 59 seconds leaves 580, and 580 / 20 is
  // frame 29.
  TFields f = toFields(51119980, 30);
  EXPECT_EQ(23, f.hours);
  EXPECT_EQ(39, f.minutes);
  EXPECT_EQ(59, f.seconds);
  EXPECT_EQ(29, f.frames);
  // The last tick of a second must still fall in the last frame at each rate, so the frame is cut
  // and never reaches the rate itself.
  EXPECT_EQ(29, toFields(599, 30).frames);
  EXPECT_EQ(24, toFields(599, 25).frames);
  EXPECT_EQ(23, toFields(599, 24).frames);
  // Hours are not wrapped at 24.
  EXPECT_EQ(30, toFields(30 * 2160000, 30).hours);
  EXPECT_EQ(6300, fieldsToTicks(0, 0, 10, 15, 30));
  // Digit fields reach 32,767 hours: the sum stays exact in 64 bits.
  EXPECT_EQ(qint64(32767) * 2160000, fieldsToTicks(32767, 0, 0, 0, 30));
  // The start frame of a start at the top of the 28-bit range, at 30 fps.
  EXPECT_EQ(qint64(kTickMask) * 30 / 600, framesOf(0x7FFFFFF, 30));
  // Each field is one byte, hours on top. The top byte 0xFF must come out as 255, so the sign of
  // the int may not spread into it.
  f = unpackTimeCode(int(0xFF020312u));
  EXPECT_EQ(255, f.hours);
  EXPECT_EQ(2, f.minutes);
  EXPECT_EQ(3, f.seconds);
  EXPECT_EQ(18, f.frames);
}

class MarkStore : public ::testing::Test {
 protected:
  // The store is shared by the whole process. Clearing it here, before a test makes its spy, also
  // keeps these signals out of the count.
  void SetUp() override { CRoomERPositionMark::instance().clearAll(); }
  void TearDown() override { CRoomERPositionMark::instance().clearAll(); }
};

TEST_F(MarkStore, FivePairsAndBadMarks) {
  CRoomERPositionMark& s = CRoomERPositionMark::instance();
  QSignalSpy spy(&s, &CRoomERPositionMark::markChanged);
  // The sixth mark is dropped and the first five stay, so the last one held has LR 14. The signal
  // is still sent for the dropped mark.
  for (int i = 0; i < 6; ++i) s.setMark(3, 10 + i, 20);
  EXPECT_EQ(5, s.getMarkCount(3));
  EXPECT_EQ(14, s.getMarkLR(3, 4));
  EXPECT_EQ(6, spy.count());
  EXPECT_EQ(-1, s.getMarkLR(10, 0));
  EXPECT_EQ(0, s.getMarkCount(-1));
  s.clearMark(12);
  // Clearing signals its index even though nothing was stored there.
  EXPECT_EQ(12, spy.last().at(0).toInt());
}

TEST(MarkButton, DotsFramesAndHover) {
  CPositionMarkButton b(nullptr, "Mark1");
  b.setImage(QPixmap(QStringLiteral(":/images/RoomER/rmer_psw_mk1.png")));
  b.setMark(0, 126);
  b.setMark(126, 0);
  b.setMark(63, 63);
  // A dot sits at 4 + LR / 9 across, and front-rear runs upwards, so FR 126 is at the top: 0,126
  // gives 4,4 and 126,0 gives 18,18.
  EXPECT_EQ(QPoint(4, 4), b.dotPosition(0));
  EXPECT_EQ(QPoint(18, 18), b.dotPosition(1));
  EXPECT_EQ(QPoint(11, 11), b.dotPosition(2));
  EXPECT_EQ(0, b.imageIndex());
  b.setChecked(true);
  EXPECT_EQ(2, b.imageIndex());
  b.setBlink(true);
  // While blinking, the image follows the light and no longer the checked state.
  EXPECT_EQ(0, b.imageIndex());
  b.setLight(true);
  EXPECT_EQ(2, b.imageIndex());
  // Three marks are already set, so these four would make seven, and the count stops at five.
  for (int i = 0; i < 4; ++i) b.setMark(1, 1);
  EXPECT_EQ(5, b.markCount());
}

TEST(WallGraph, LinesAndLiveSquare) {
  using G = CWallCharacterGraph;
  // The base line is y 107 and the right edge x 108. A steep slope ends where it meets the base, a
  // gentle one at the right edge, and 101 stays level at 107 - 40.
  EXPECT_EQ(QPoint(73, 107), G::slopeLine(100, 0).p2());
  EXPECT_EQ(QPoint(108, 93), G::slopeLine(90, 50).p2());
  EXPECT_EQ(QPoint(7, 107), G::slopeLine(0, 0).p2());
  EXPECT_EQ(QPoint(108, 107 - 40), G::slopeLine(40, 101).p2());
  EXPECT_EQ(QLine(7, 7, 7, 7), G::levelLine(100, 0));
  const int r = 60, l = 30;
  // With r 60 and l 30 the probes are 33,43, which is outside, and 42,54, which is inside. The
  // square moves up as r grows.
  EXPECT_FALSE(G::liveSquare(r, l).contains(l + 3, 103 - r));
  EXPECT_TRUE(G::liveSquare(r, l).contains(l + 12, 114 - r));
}
