// The curves' arithmetic and stored shapes: telling table entries, transfer
// functions, band sums and bad values.
#include <gtest/gtest.h>

#include <climits>

#include "graphs/CurveMath.h"
#include "graphs/CurveTables.h"

namespace {

using namespace NS_Curves;
using NS_CurveTables::eqAltShape;
using NS_CurveTables::eqMainShape;
using NS_CurveTables::peqShape;

// Rows 0 to 40 are bells with their peak of 512 at entry 127. In the main table 41 and 42 mirror
// each other, as do 43 and 44, which fall to -1798 at the top and the bottom end.
TEST(CurveTables, EqShapesHoldTheirTellingEntries) {
  // Samples lie 1, 3, 7, 15, 31 and 63 entries either side of 127, plus both ends. Entry 0 is 127
  // steps away but 255 is 128, so the ends may differ: 8 and 7 in alternate row 40.
  const int at[] = {0, 64, 96, 112, 120, 124, 126, 127, 128, 130, 134, 142, 158, 190, 255};
  const struct {
    bool alt;
    int row;
    int values[15];
  } rows[] = {
      {false, 0, {0, 0, 2, 18, 78, 215, 409, 512, 409, 215, 78, 18, 2, 0, 0}},
      {false, 20, {0, 5, 126, 324, 448, 498, 510, 512, 510, 498, 448, 324, 126, 5, 0}},
      {false, 40, {0, 199, 476, 507, 511, 511, 511, 512, 511, 511, 511, 507, 476, 199, 0}},
      {false, 41, {511, 511, 508, 492, 467, 447, 435, 428, 421, 405, 370, 288, 121, 5, 0}},
      {false, 42, {0, 5, 121, 288, 370, 405, 421, 428, 435, 447, 467, 492, 508, 511, 511}},
      {false, 43, {0, 0, 0, -3, -22, -50, -72, -85, -100, -135, -222, -431, -884, -1798, -1798}},
      {false, 44, {-1798, -1798, -884, -431, -222, -135, -100, -85, -72, -50, -22, -3, 0, 0, 0}},
      {true, 0, {0, 2, 14, 39, 89, 190, 383, 512, 383, 190, 89, 39, 14, 2, 0}},
      {true, 20, {0, 24, 130, 293, 431, 493, 509, 512, 509, 493, 431, 293, 130, 24, 0}},
      {true, 40, {8, 206, 470, 506, 510, 511, 512, 512, 512, 511, 510, 506, 470, 206, 7}},
  };
  for (const auto& r : rows) {
    const qint16* shape = r.alt ? eqAltShape(r.row) : eqMainShape(r.row);
    for (int i = 0; i < 15; ++i)
      EXPECT_EQ(shape[at[i]], r.values[i]) << (r.alt ? "alt " : "main ") << r.row << " @" << at[i];
  }
}

TEST(CurveTables, EqBellsAreSymmetricAndWidenWithQ) {
  for (int alt = 0; alt < 2; ++alt) {
    for (int q = 0; q <= 40; ++q) {
      const qint16* s = alt ? eqAltShape(q) : eqMainShape(q);
      EXPECT_EQ(s[127], 512);
      for (int d = 1; d <= 127; ++d) {
        EXPECT_EQ(s[127 - d], s[127 + d]) << q << " " << d;
        EXPECT_LE(s[127 + d], s[127 + d - 1]) << q << " " << d;
        if (q > 0) {
          // A higher row is a wider bell: no entry is smaller than in the row before.
          EXPECT_GE(s[127 + d], (alt ? eqAltShape(q - 1) : eqMainShape(q - 1))[127 + d]);
        }
      }
    }
  }
  // Out-of-range rows come from the nearest row.
  EXPECT_EQ(eqMainShape(-3), eqMainShape(0));
  EXPECT_EQ(eqMainShape(500), eqMainShape(44));
  // The alternate table ends at row 40, the main one at 44.
  EXPECT_EQ(eqAltShape(43), eqAltShape(40));
}

TEST(CurveTables, GraphicEqHalfBells) {
  const struct {
    int row, column, length, beforePeak;
  } fixed[] = {{0, 0, 51, 415}, {7, 0, 80, 489}, {3, 11, -1, 5893}, {0, 23, 183, 11773}};
  for (const auto& f : fixed) {
    const NS_CurveTables::TPeqShape& s = peqShape(f.row, f.column);
    const int h = s.length();
    if (f.length > 0) {
      EXPECT_EQ(h, f.length);
    }
    // half runs from tail to peak: h - 1 is the peak, h - 2 its neighbour.
    EXPECT_EQ(s.half[h - 2], f.beforePeak) << f.row << "/" << f.column;
  }
  const int column0[8] = {51, 55, 59, 64, 68, 72, 76, 80};
  const int column23[8] = {183, 187, 191, 197, 201, 205, 210, 214};
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(peqShape(r, 0).length(), column0[r]);
    EXPECT_EQ(peqShape(r, 23).length(), column23[r]);
    for (int c = 0; c < 24; ++c) {
      const NS_CurveTables::TPeqShape& s = peqShape(r, c);
      const int h = s.length();
      // The peak keeps one place while a longer half bell starts earlier: length 51 gives offset
      // 220, length 214 gives 57.
      EXPECT_EQ(s.offset + h, 271);
      if (c > 0) {
        EXPECT_GE(h, peqShape(r, c - 1).length());
      }
      EXPECT_EQ(s.half[0], 1);
      // 512 stands for 1 dB, so column 0 peaks at 1 dB and column 23 at 24 dB, 12288.
      EXPECT_EQ(s.half[h - 1], 512 * (c + 1));
      for (int k = 1; k < h; ++k) ASSERT_LE(s.half[k - 1], s.half[k]) << r << "/" << c;
    }
  }
  EXPECT_EQ(&peqShape(-1, 99), &peqShape(0, 23));
}

TEST(CurveMath, SegmentsPlotEveryPixelOfTheLongerAxis) {
  QVector<QPoint> points;
  // One step in x against 31 in y gives 32 points, both ends included. At point 30, x is 32 +
  // 30/31, cut to 32; only the last point reaches 33.
  plotSegment(32, 88, 33, 57, points);
  ASSERT_EQ(points.size(), 32);
  EXPECT_EQ(points.front(), QPoint(32, 88));
  EXPECT_EQ(points[30], QPoint(32, 58));
  EXPECT_EQ(points.back(), QPoint(33, 57));
  points.clear();
  plotSegment(84, 0, 84, 0, points);  // one point, no division by its length
  EXPECT_EQ(points, QVector<QPoint>{QPoint(84, 0)});
}

TEST(CurveMath, DynamicsTransferFunctions) {
  TCompValues v;
  v.thresholdMin = -540;
  v.gainMax = 180;
  v.threshold = -200;
  v.ratio = 5;
  const int t = compThresholdDb(v);
  ASSERT_EQ(t, -20);
  // Stored levels are tenths of a dB, inputs and outputs whole dB; -1.5 is cut towards zero.
  EXPECT_EQ(compOutput(v, t, 17), -1);  // whole(-20 + 37 x 0.5)
  v.ratio = 15;
  EXPECT_EQ(compOutput(v, t, 10), -20);
  v.gain = 60;
  EXPECT_EQ(compOutput(v, t, 10), -14);
  // Expander, ratio index 15: slope 100, out of the window one step below T.
  v = TCompValues();
  v.type = eExpander;
  v.ratio = 15;
  v.thresholdMin = -540;
  v.threshold = -200;
  EXPECT_EQ(compOutput(v, -20, -20), -20);
  EXPECT_EQ(compOutput(v, -20, -21), -120);
  // 40 dB below T at slope 100 would be -4020; the output stops at -128.
  EXPECT_EQ(compOutput(v, -20, -60), -128);
  // Compander(H), width 0: 4 dB down per dB below T - 1.
  v.type = eCompanderH;
  v.ratio = 5;
  v.gainMax = 180;
  // The difference cancels constant offsets and leaves the slope alone.
  EXPECT_EQ(compOutput(v, -20, -26) - compOutput(v, -20, -25), -5);
  // A threshold beyond its limits is drawn at the nearest one.
  v.threshold = -900;
  EXPECT_EQ(compThresholdDb(v), -54);
  // Any stored value draws without fault: ratio indexes are bounded.
  v.type = eComp;
  // The points are not compared from here on: each call only has to return.
  v.ratio = 32767;
  v.knee = -32768;
  v.gain = -32768;
  QVector<QPoint> points;
  compCurvePoints(v, 91, 91, points);
  v.ratio = -5;
  compCurvePoints(v, 91, 91, points);
  v.type = 99;
  compCurvePoints(v, 1, 1, points);
  EXPECT_EQ(kneeCorrection(5 | 0x8000, 0), 6);

  // An input at the threshold counts as below it: -40 loses the range of 30 and -39 passes. Mode 1
  // swaps the two sides.
  EXPECT_EQ(gateOutput(-40, -30, 0, -40), -70);
  EXPECT_EQ(gateOutput(-40, -30, 0, -39), -39);
  EXPECT_EQ(gateOutput(-40, -30, 1, -40), -40);
  EXPECT_EQ(gateOutput(-40, -30, 1, -39), -69);
}

struct Eq {
  int q[4] = {20, 20, 20, 20};
  int f[4] = {64, 64, 64, 64};
  int g[4] = {0, 0, 0, 0};
  int flags = 0;
  int mode = 0;
  qint16 rows[4][kEqPoints];
  qint8 display[kEqPoints];
  // Recomputes the four bands and then combines them. The result points into this object, so the
  // next call overwrites it.
  const qint8* curve() {
    for (int b = 0; b < 4; ++b)
      eqBandResponse(q[b], f[b], g[b], flags, mode, 5, 124, -180, 180, rows[b]);
    eqDisplayCurve(mode, rows, display);
    return display;
  }
};

TEST(CurveMath, EqResponses) {
  Eq flat;
  for (int b = 0; b < 4; ++b) flat.q[b] = b * 13;
  for (int j = 0; j < kEqPoints; ++j) ASSERT_EQ(flat.curve()[j], 0);

  Eq bell;
  bell.g[0] = 180;
  const qint8* c = bell.curve();
  EXPECT_EQ(c[64], 18);
  for (int k = 1; k <= 63; ++k) EXPECT_EQ(c[64 - k], c[64 + k]) << k;
  EXPECT_LT(c[64 + 40], 18);

  Eq two;
  two.g[0] = two.g[1] = 60;
  // Mode 0 adds the two 6 dB peaks to 12; mode 1 shows 10 for the same settings.
  EXPECT_EQ(two.curve()[64], 12);
  two.mode = 1;
  EXPECT_EQ(two.curve()[64], 10);

  Eq pass;
  pass.q[0] = 44;
  pass.g[0] = -180;
  pass.flags = kHighPassOn;
  EXPECT_EQ(pass.curve()[0], -25);
  pass.flags = 0;
  // With its flag off, row 44 adds nothing at point 0, even at a gain of -18 dB.
  EXPECT_EQ(pass.curve()[0], 0);
  pass.q[0] = 43;
  pass.flags = kLowPassOn;
  EXPECT_EQ(pass.curve()[127], -25);

  // Stored values anywhere in their range: indexes bounded, products saturated.
  Eq wild;
  wild.q[0] = 32767;
  wild.q[1] = -32768;
  wild.f[0] = 32767;
  wild.f[1] = -32768;
  wild.g[2] = 32767;
  wild.g[3] = -32768;
  for (int mode : {0, 1}) {
    wild.mode = mode;
    for (int j = 0; j < kEqPoints; ++j) {
      const int v = wild.curve()[j];
      ASSERT_TRUE(v >= -25 && v <= 25) << j;
    }
  }
  qint16 row[kEqPoints];
  // The bell's peak of 512 times this gain is far beyond 16 bits; the entry must stop at 32767,
  // not wrap to a negative value.
  eqBandResponse(20, 64, 32767, 0, 0, 5, 124, -32768, 32767, row);
  EXPECT_EQ(row[64], 32767);
}

TEST(CurveMath, EqGainForATarget) {
  const int q[4] = {20, 20, 20, 42}, f[4] = {64, 72, 96, 112}, g[4] = {0, 0, 0, 0};
  // The gain comes out half a dB under the target: 10 dB gives 100 - 5 = 95, and 0 dB gives -5.
  // Targets of 25 and 99 stop at the maximum, 180.
  EXPECT_EQ(eqGainFromTarget(10, 0, q, f, g, 0, -180, 180), 95);
  EXPECT_EQ(eqGainFromTarget(25, 0, q, f, g, 0, -180, 180), 180);
  EXPECT_EQ(eqGainFromTarget(0, 0, q, f, g, 0, -180, 180), -5);
  EXPECT_EQ(eqGainFromTarget(99, 0, q, f, g, 0, -180, 180), 180);
  // The other bands' share at the selected frequency is taken out.
  const int g2[4] = {0, 60, 0, 0}, f2[4] = {64, 64, 96, 112};
  // Band 1 already gives 6 dB at point 64, so band 0 has 0 dB left to add: -5, as above.
  EXPECT_EQ(eqGainFromTarget(6, 0, q, f2, g2, 0, -180, 180), -5);
  const int wild[4] = {32767, -32768, 99, 44}, wildF[4] = {-5, 300, 64, 64};
  eqGainFromTarget(25, 1, wild, wildF, wild, kHighPassOn | kLowPassOn, -180, 180);

  // A tie keeps the lower band.
  const int tie[4] = {60, 68, 100, 120};
  EXPECT_EQ(eqNearestBand(64, tie), 0);
  EXPECT_EQ(eqNearestBand(65, tie), 1);
  EXPECT_EQ(eqNearestBand(127, tie), 3);
}

TEST(CurveMath, GraphicEqBandSums) {
  int gains[kGeqBands] = {};
  qint16 curve[kGeqPoints] = {};
  int upper, lower;
  geqLimits(0, upper, lower);
  // Centres lie 9 points apart, at 9 x index - 1: index 15 peaks at 134, index 9 at 80 and index
  // 20 at 179.
  gains[15] = 60;
  geqAddBands(gains, upper, lower, curve);
  EXPECT_EQ(curve[134], 3072);
  EXPECT_LT(curve[133], 3072);
  EXPECT_EQ(curve[133], curve[135]);
  // Limit type 0 spans 20 dB each way over 40 rows, half of the 81: 6 dB takes 12.
  EXPECT_EQ(geqBarLength(3072, 81, 0), 12);

  // Band 10 (centre 80) with a half bell 80 long: its tail starts at point 1.
  std::fill(std::begin(curve), std::end(curve), qint16(0));
  std::fill(std::begin(gains), std::end(gains), 0);
  gains[9] = 10;
  geqAddBands(gains, upper, lower, curve);
  EXPECT_EQ(curve[79], 489);
  EXPECT_EQ(curve[80], 512);
  EXPECT_EQ(curve[81], 489);
  EXPECT_EQ(curve[0], 0);
  // The peak is the half bell's 80th entry, so its first, 1, falls on point 80 - 79 = 1 and point
  // 0 stays empty.
  EXPECT_EQ(curve[1], 1);

  // Gains below 2 dB show as 1 dB.
  for (int gain : {5, 10, 15, -5}) {
    // Cleared on each round, so the gain before leaves nothing in the sum.
    std::fill(std::begin(curve), std::end(curve), qint16(0));
    std::fill(std::begin(gains), std::end(gains), 0);
    gains[20] = gain;
    geqAddBands(gains, upper, lower, curve);
    EXPECT_EQ(curve[179], gain > 0 ? 512 : -512) << gain;
  }

  // Limit type 3: a deep cut on neighbouring bands stops at -40 dB.
  geqLimits(3, upper, lower);
  std::fill(std::begin(curve), std::end(curve), qint16(0));
  std::fill(std::begin(gains), std::end(gains), 0);
  for (int b = 13; b <= 17; ++b) gains[b] = -240;
  geqAddBands(gains, upper, lower, curve);
  // -40 x 512. One band at -24 dB reaches only -12288, so it takes the neighbours' overlapping
  // bells to get to the limit.
  EXPECT_EQ(curve[134], -20480);
  EXPECT_EQ(geqBarLength(-20480, 81, 3), 81);

  // Full 16-bit gains, and beyond: the table's last column, limits held.
  geqLimits(0, upper, lower);
  // INT_MIN has no positive counterpart in an int, so a plain negation would overflow; odd indexes
  // get it, even ones 32767.
  for (int b = 0; b < kGeqBands; ++b) gains[b] = b % 2 ? INT_MIN : 32767;
  std::fill(std::begin(curve), std::end(curve), qint16(0));
  geqAddBands(gains, upper, lower, curve);
  for (int p = 0; p < kGeqPoints; ++p) ASSERT_TRUE(curve[p] >= lower && curve[p] <= upper);
}

}  // namespace
