/*
 * Turns control settings into curve levels, pixel points and bar lengths, keeping no state between
 * calls. The dynamics plotters evaluate an output function at whole dB inputs, clip the results to
 * the -72 to +18 dB window and pass each piece to plotSegment, which appends to the caller's list.
 * The parametric EQ takes two steps: eqBandResponse fills one row per band from a stored shape,
 * then eqDisplayCurve merges the rows into whole dB. eqGainFromTarget runs that sum backwards to
 * find one band's gain. The graphic EQ adds its shapes straight into a curve that the caller has
 * zeroed.
 */
#include "graphs/CurveMath.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "graphs/CurveTables.h"
#include "resources/data/GeqGraphRange.h"

namespace NS_Curves {

namespace {

// Whole number of a double, truncated toward zero and kept inside int.
int whole(double v) {
  // The negated comparisons also catch NaN, which fails every comparison and so returns the int
  // minimum here; converting it or an out-of-range double directly would be undefined.
  if (!(v > double(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
  if (!(v < double(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
  return int(v);
}

qint16 saturate16(qint64 v) { return qint16(qBound<qint64>(-32768, v, 32767)); }

// The window of the dynamics curves, in dB.
enum { kLow = -72, kHigh = 18, kSteps = 90 };

bool inside(int o) { return o >= kLow && o <= kHigh; }

}  // namespace

// Both ends are included, so consecutive segments repeat their shared point. (0,0)-(4,2) has
// length 4 and gives the y values 0, 0, 1, 1, 2.
void plotSegment(int x0, int y0, int x1, int y1, QVector<QPoint>& out) {
  const int dx = x1 - x0, dy = y1 - y0;
  const int length = std::max(std::abs(dx), std::abs(dy));
  // A single point must leave here, as the loop below would divide by a zero length.
  if (length == 0) {
    out.append(QPoint(x0, y0));
    return;
  }
  const bool horizontal = std::abs(dx) >= std::abs(dy);
  for (int i = 0; i <= length; ++i) {
    if (horizontal)
      out.append(QPoint(x0 + (dx < 0 ? -i : i), y0 + int(qint64(i) * dy / length)));
    else
      out.append(QPoint(x0 + int(qint64(i) * dx / length), y0 + (dy < 0 ? -i : i)));
  }
}

// ---------------------------------------------------------------- dynamics

bool TCompValues::operator==(const TCompValues& o) const {
  // The limits count as well as the settings: thresholdMin, thresholdMax and gainMax can move the
  // curve while threshold and gain stay the same.
  return threshold == o.threshold && thresholdMin == o.thresholdMin &&
         thresholdMax == o.thresholdMax && gain == o.gain && gainMin == o.gainMin &&
         gainMax == o.gainMax && knee == o.knee && kneeMin == o.kneeMin && kneeMax == o.kneeMax &&
         ratio == o.ratio && ratioMin == o.ratioMin && ratioMax == o.ratioMax && type == o.type;
}

// Index 0 leaves the level unchanged, index 5 halves the rise above the threshold and index 15
// holds the output flat. That last slope is zero, so a caller that divides by the result has to
// treat it separately.
double compRatio(int ratioIndex) {
  // The slopes as the console lists them, truncated decimals included.
  static const double kSlopes[16] = {1.0,         0.869565217, 0.769230769, 0.666666666666666,
                                     0.588235294, 0.5,         0.4,         0.333333333333333,
                                     0.285714285, 0.25,        0.2,         0.166666666666666,
                                     0.125,       0.1,         0.05,        0.0};
  return kSlopes[qBound(0, ratioIndex, 15)];
}

int kneeCorrection(int knee, int d) {
  // The mask drops the bits above the low 15 before the value is matched. For knee 5 the
  // correction is 6 at the threshold, 4 up to 4 dB away, 2 up to 14 dB and 0 beyond.
  switch (knee & 0x7FFF) {
    case 1:
      return d <= 2 ? 2 : 0;
    case 2:
      return d <= 4 ? 2 : 0;
    case 3:
      return d == 0 ? 4 : d <= 6 ? 2 : 0;
    case 4:
      return d <= 2 ? 4 : d <= 10 ? 2 : 0;
    case 5:
      return d == 0 ? 6 : d <= 4 ? 4 : d <= 14 ? 2 : 0;
    default:
      return 0;
  }
}

int compThresholdDb(const TCompValues& v) {
  const int t = v.threshold < v.thresholdMin   ? v.thresholdMin
                : v.threshold > v.thresholdMax ? v.thresholdMax
                                               : v.threshold;
  // Integer division drops the fraction toward zero: -255 becomes -25, not -26.
  return t / 10;
}

// The knee distance d has no sign, so the correction rounds the curve on both sides of the
// threshold. It is scaled by 1 - r, which makes it vanish at slope 1.
int compOutput(const TCompValues& v, int t, int x) {
  const int g = v.gain / 10;
  const int ratio = qBound(0, v.ratio, 15);
  const int d = std::abs(x - t);
  switch (v.type) {
    case eComp: {
      const double r = compRatio(ratio);
      // With t = -20, ratio index 5 and no knee, input 0 gives -20 + 20 * 0.5 = -10, and a gain of
      // 30 then lifts it to -7.
      const int u = x < t ? x : whole(t + (x - t) * r);
      const int s = ratio == 0 ? 0 : kneeCorrection(v.knee, d);
      return whole(u - s * (1 - r)) + g;
    }
    case eExpander: {
      // The slope at index 15 is 0 and is a divisor in the next line, so 0.01 stands in for it.
      // With index 5 and t = -30, input -40 gives -30 - 10 / 0.5 = -50.
      const double r = ratio == 15 ? 0.01 : compRatio(ratio);
      const int u = x >= t ? x : whole(t + (x - t) / r);
      const int s = r == 1.0 ? 0 : kneeCorrection(v.knee, d);
      return qBound(-128, whole(u - s * (1 - r)) + g, 127);
    }
    case eCompanderH:
    case eCompanderS: {
      const double r = compRatio(ratio);
      const double e = compRatio(v.type == eCompanderH ? 10 : 3);
      // Three ranges follow from here: compression above t, slope 1 from width up to t, and
      // expansion below width. With t = -20 and knee 10, width is -31.
      const qint64 width = qint64(t) - v.knee - 1;
      // Level correction: the curve sits below the gain maximum by the gain setting.
      const int u0 = t <= 0 ? whole(t * (1 - r)) : 0;
      // u0 and s0 repeat the curve for an input of 0 dB, so o0 is the level that input would
      // reach. With t = -20 and slope 0.5, o0 is -10; at full gain m is also -10, and subtracting
      // it brings 0 dB in back to 0 dB out. A gain 30 lower makes m -7 and the output -3.
      const int s0 = ratio != 0 && std::abs(t) <= 4 ? 2 : 0;
      const int o0 = std::max(whole(u0 - s0 * (1 - r)), -18);
      const int m = std::min((v.gainMax - v.gain) / 10 + o0, 6);
      const int u = x < t ? x : whole(t + (x - t) * r);
      const int s = ratio != 0 && d <= 4 ? 2 : 0;
      int o = std::min(whole(u - s * (1 - r)) - m, 0);
      // Each dB below width takes off 1 / e - 1 more: 4 dB for eCompanderH, whose e is 0.2, and
      // about 0.5 dB for eCompanderS.
      if (x < width) o = whole(o - (1 / e - 1) * double(width - x));
      return qBound(-128, o, 127);
    }
    default:
      return 0;
  }
}

void compCurvePoints(const TCompValues& v, int width, int height, QVector<QPoint>& out) {
  const int w = width - 1, h = height - 1;
  const int t = compThresholdDb(v);
  auto column = [&](int k) { return int(qint64(k) * w / kSteps); };
  // -72 dB falls on the bottom row h and +18 dB on row 0; with h = 180, 0 dB is on row 36.
  auto row = [&](int o) { return h + int(qint64(kLow - o) * h / kSteps); };
  int k = 0;
  while (true) {
    const int c = column(k);
    // In a narrow widget several dB share a column, so m skips to the first one in a new column.
    // At a width of one pixel m runs to kSteps and nothing is drawn.
    int m = k + 1;
    while (m < kSteps && column(m) <= c) ++m;
    if (m >= kSteps) break;
    int y1 = compOutput(v, t, k + kLow), y2 = compOutput(v, t, m + kLow);
    int endColumn = column(m);
    const bool in1 = inside(y1), in2 = inside(y2);
    if (in1 || in2) {
      // A piece with one end outside the window is cut at the window's edge; one with both ends
      // outside is skipped.
      if (!in1) y1 = qBound(int(kLow), y1, int(kHigh));
      if (!in2) {
        y2 = qBound(int(kLow), y2, int(kHigh));
        // The level at m - 1 still lies in column c, so a curve leaving the window is drawn as a
        // vertical line to the edge.
        endColumn = column(m - 1);
      }
      plotSegment(c, row(y1), endColumn, row(y2), out);
    }
    k = m;
  }
}

int gateOutput(int thresholdDb, int range, int type, int x) {
  // Type 0 shifts levels at or below the threshold, the other types those above it. With threshold
  // -40 and range -30, type 0 turns -50 into -80 and leaves -39 alone.
  if (type == 0) return x <= thresholdDb ? x + range : x;
  return x > thresholdDb ? x + range : x;
}

void gateCurvePoints(int threshold, int range, int type, int width, int height,
                     QVector<QPoint>& out) {
  const int w = width - 1, h = height - 1;
  const int t = threshold / 10;
  // The scale is fixed at one row per dB and counted up from the bottom row: with h = 90, 0 dB is
  // on row 18.
  auto row = [&](int o) { return h - 72 - o; };
  for (int c = 0; c < w; ++c) {
    const int x = c + kLow;
    int o1 = gateOutput(t, range, type, x), o2 = gateOutput(t, range, type, x + 1);
    int endColumn = c + 1;
    const bool in1 = inside(o1), in2 = inside(o2);
    if (!in1 && !in2) continue;
    if (!in1) o1 = qBound(int(kLow), o1, int(kHigh));
    if (!in2) {
      o2 = qBound(int(kLow), o2, int(kHigh));
      endColumn = c;
    }
    plotSegment(c, row(o1), endColumn, row(o2), out);
  }
}

// --------------------------------------------------------------------- EQ

void eqBandResponse(int q, int f, int g, int flags, int mode, int freqMin, int freqMax, int gainMin,
                    int gainMax, qint16 out[kEqPoints]) {
  q = qBound(0, q, NS_CurveTables::kEqMainRows - 1);
  // The frequency indexes the shape, so it stays on the display's points
  // whatever the limits say.
  f = qBound(0, std::max(freqMin, std::min(f, freqMax)), kEqPoints - 1);
  // Rows 43 and 44 belong to the low-pass and high-pass switches: the gain is ignored, and a
  // switched-off filter gets factor 0, a flat row. Elsewhere the factor counts half dB, so g = 60
  // gives 12.
  int factor;
  if (q == 43)
    factor = (flags & kLowPassOn) ? 36 : 0;
  else if (q == 44)
    factor = (flags & kHighPassOn) ? 36 : 0;
  else
    factor = std::max(gainMin, std::min(g / 5, gainMax));
  const qint16* shape = mode == 1 && q < NS_CurveTables::kEqAltRows
                            ? NS_CurveTables::eqAltShape(q)
                            : NS_CurveTables::eqMainShape(q);
  // The shift puts entry 127 at j = f. With f and j both within 0-127 the index stays within
  // 0-254, inside the 256 entries. At the centre, 512 * 12 / 2 = 3072, which is 6 dB.
  for (int j = 0; j < kEqPoints; ++j) out[j] = saturate16(qint64(shape[127 - f + j]) * factor / 2);
}

void eqDisplayCurve(int mode, const qint16 rows[kEqBands][kEqPoints], qint8 out[kEqPoints]) {
  for (int j = 0; j < kEqPoints; ++j) {
    double v;
    if (mode == 1) {
      double total = 1;
      // Mode 1 adds the bands as amplitudes, 3072 (6 dB) being a factor of 2, and each band
      // contributes its difference from 1. Two bands at 3072 give a total of 3, shown as 10 dB,
      // where the other branch shows 12.
      for (int b = 0; b < kEqBands; ++b) total += std::pow(2.0, rows[b][j] / 3072.0) - 1;
      const double a = std::fabs(total);
      // The logarithm of zero has no finite value, so full cancellation takes the bottom of the
      // display, -25 dB.
      if (a == 0) {
        v = -12800;
      } else {
        v = std::log10(a) * 512 * 6 / 0.3010299956639812;
        v = std::round(qBound(-12800.0, v, 12800.0));
      }
    } else {
      qint16 sum = 0;
      for (int b = 0; b < kEqBands; ++b) sum = saturate16(qint64(sum) + rows[b][j]);
      v = qBound(-12800, int(sum), 12800);
    }
    out[j] = qint8(std::lround(v / 512.0));
  }
}

int eqGainFromTarget(int target, int s, const int q[kEqBands], const int f[kEqBands],
                     const int g[kEqBands], int flags, int gainMin, int gainMax) {
  s = qBound(0, s, kEqBands - 1);
  const int fs = qBound(0, f[s], kEqPoints - 1);
  // Aims half a dB under the target, in 1/512 dB. For target 6, with no other band acting and a
  // peak of 512, e is 2816 and the gain 55; 5.5 dB is then displayed as 6.
  qint64 e = qint64(qBound(-25, target, 25)) * 512 - 256;
  for (int b = 0; b < kEqBands; ++b) {
    if (b == s) continue;
    const int qb = qBound(0, q[b], NS_CurveTables::kEqMainRows - 1);
    qint64 factor;
    if (qb == 43)
      factor = (flags & kLowPassOn) ? 36 : 0;
    else if (qb == 44)
      factor = (flags & kHighPassOn) ? 36 : 0;
    else
      factor = (qint64(g[b]) + 180) / 5 - 36;
    const int fb = qBound(0, f[b], kEqPoints - 1);
    e -= factor * NS_CurveTables::eqMainShape(qb)[127 - fb + fs] / 2;
  }
  const int peak = NS_CurveTables::eqMainShape(q[s])[127];
  // A shape with a zero peak cannot move the curve at this frequency, so the gain is 0 and the
  // division is avoided.
  const int gain = peak ? int(qint16(2 * e / peak)) * 5 : 0;
  return std::max(gainMin, std::min(gain, gainMax));
}

int eqNearestBand(int p, const int f[kEqBands]) {
  int best = 0;
  qint64 distance = std::llabs(qint64(f[0]) - p);
  for (int b = 1; b < kEqBands; ++b) {
    const qint64 d = std::llabs(qint64(f[b]) - p);
    if (d < distance) {
      distance = d;
      best = b;
    }
  }
  return best;
}

// ------------------------------------------------------------- graphic EQ

void geqLimits(int limitType, int& upper, int& lower) {
  const geq_graph::Range r = geq_graph::range(limitType);
  upper = r.topDb * geq_graph::kUnitsPerDb;
  lower = r.bottomDb * geq_graph::kUnitsPerDb;
}

// The size of a gain picks the shape and its sign is applied while adding, so cuts mirror boosts.
// A gain of -65 takes row 4 and column 5, whose peak of 3072 lowers the centre by 6 dB.
void geqAddBands(const int gains[kGeqBands], int upper, int lower, qint16 curve[kGeqPoints]) {
  for (int i = 0; i < kGeqBands; ++i) {
    const qint64 v = gains[i];
    if (v == 0) continue;
    const int sign = v > 0 ? 1 : -1;
    const qint64 a = v > 0 ? v : -v;
    const int row = a <= 10    ? 7
                    : a <= 35  ? 6
                    : a <= 60  ? 5
                    : a <= 85  ? 4
                    : a <= 160 ? 3
                    : a <= 170 ? 2
                    : a <= 180 ? 1
                               : 0;
    // Whole dB, at least 1 dB, at most the table's 24 dB.
    const int column = int(qBound<qint64>(0, a / 10 - 1, NS_CurveTables::kPeqColumns - 1));
    const NS_CurveTables::TPeqShape& shape = NS_CurveTables::peqShape(row, column);
    const int h = shape.length();
    const int s = geqBandPoint(i);
    // The limits apply at each addition, so band order matters once one is reached: with upper at
    // 6144, adding 5000, 3000 and -2000 ends at 4144, not 6000.
    auto add = [&](int point, int value) {
      curve[point] = qint16(qBound(lower, int(curve[point]) + sign * value, upper));
    };
    // Left half: the point before the centre takes the value before the peak;
    // a half longer than the room to the left starts past its tail.
    for (int p = std::max(0, s - h + 1); p < s; ++p) add(p, shape.half[h - s - 1 + p]);
    // Right half: the half shape backwards from its peak.
    const int n = std::min(kGeqPoints - s, h);
    // t = 0 adds the peak, which the left loop leaves out, so the centre is counted once. n stops
    // the tail at the last point: band 30 peaks at 269 and has room for two values.
    for (int t = 0; t < n; ++t) add(s + t, shape.half[h - 1 - t]);
  }
}

int geqBarLength(int value, int height, int limitType) {
  // A bar of the whole range spans the height; one from the middle row half of it.
  const geq_graph::Range r = geq_graph::range(limitType);
  // The sign of value is dropped, so the result tells nothing of direction. For a range of +12 to
  // -12 dB and height 100, 6 dB gives 6 * 50 / 12 = 25 pixels.
  const bool fromMiddle = r.topDb > 0;
  const double d = double(r.topDb - r.bottomDb) / (fromMiddle ? 2 : 1);
  const int span = fromMiddle ? height / 2 : height;
  return whole(std::abs(double(value)) / geq_graph::kUnitsPerDb * span / d + 0.5);
}

}  // namespace NS_Curves
