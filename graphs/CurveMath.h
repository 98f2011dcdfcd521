#pragma once
// The arithmetic of the curve displays, apart from their widgets: dynamics
// transfer functions and their plots, EQ band responses and their sum, the
// graphic-EQ band sum and bar lengths.
#include <QPoint>
#include <QVector>

namespace NS_Curves {

// Appends the points of the segment (x0, y0)-(x1, y1): along the longer axis
// (the horizontal one when both are equal) every pixel from start to end
// inclusive, the other coordinate being start + (steps done x difference) /
// length, truncated. A segment of one point gives that point.
void plotSegment(int x0, int y0, int x1, int y1, QVector<QPoint>& out);

// ---------------------------------------------------------------- dynamics

enum ECompType { eComp = 0, eExpander = 1, eCompanderH = 2, eCompanderS = 3 };

// The compressor element's values the curve needs.
struct TCompValues {
  int threshold = 0, thresholdMin = 0, thresholdMax = 0;
  int gain = 0, gainMin = 0, gainMax = 0;
  int knee = 0, kneeMin = 0, kneeMax = 0;
  int ratio = 0, ratioMin = 0, ratioMax = 0;
  int type = 0;
  bool operator==(const TCompValues& o) const;
  bool operator!=(const TCompValues& o) const { return !(*this == o); }
};

// Slope above the threshold of ratio index 0-15 (other indexes are brought
// to the nearest one).
double compRatio(int ratioIndex);
// The soft-knee correction of knee value k at distance d from the threshold.
int kneeCorrection(int knee, int distance);
// Output level in whole dB for input x dB; t is the threshold in whole dB.
int compOutput(const TCompValues& v, int t, int x);
// The threshold in whole dB: limited to its limits, divided by 10.
int compThresholdDb(const TCompValues& v);
// Points of the transfer curve in a widget of width x height pixels.
void compCurvePoints(const TCompValues& v, int width, int height, QVector<QPoint>& out);

// Gate: threshold (1/10 dB) and range (dB) already limited; type 0 GATE,
// any other DUCKING. One pixel per dB from the top left corner.
int gateOutput(int thresholdDb, int range, int type, int x);
void gateCurvePoints(int threshold, int range, int type, int width, int height,
                     QVector<QPoint>& out);

// --------------------------------------------------------------------- EQ

enum { kEqPoints = 128, kEqBands = 4 };
enum { kHighPassOn = 1, kLowPassOn = 2 };

// One band's response (1/512 dB) at the 128 display points: mode 1 takes the
// alternative shapes for the bell Q indexes.
void eqBandResponse(int q, int f, int g, int filterFlags, int mode, int freqMin, int freqMax,
                    int gainMin, int gainMax, qint16 out[kEqPoints]);
// Adds the four band rows into whole dB from -25 to +25.
void eqDisplayCurve(int mode, const qint16 rows[kEqBands][kEqPoints], qint8 out[kEqPoints]);
// The gain value that makes the curve reach target dB at the selected band's
// frequency, limited to the gain limits.
int eqGainFromTarget(int target, int selected, const int q[kEqBands], const int f[kEqBands],
                     const int g[kEqBands], int filterFlags, int gainMin, int gainMax);
// The band whose frequency is nearest to point p (a tie keeps the lower band).
int eqNearestBand(int p, const int f[kEqBands]);
// The x at which a curve of the given width draws point p (the frequency of index p).
inline int eqPointX(int p, int width) { return p * (width - 2) / (kEqPoints - 1) + 1; }

// ------------------------------------------------------------- graphic EQ

enum { kGeqBands = 31, kGeqPoints = 271 };

// The curve point of band b's peak.
inline int geqBandPoint(int band) { return band == 0 ? 0 : 9 * band - 1; }
// The curve point a curve of the given width shows at pixel x (1 .. width - 2).
inline int geqPointAtPixel(int x, int width) { return int(qint64(x - 1) * kGeqPoints / width); }

// Upper and lower limits of the curve (1/512 dB) for a limit type.
void geqLimits(int limitType, int& upper, int& lower);
// Adds the 31 band gains (1/10 dB) into the curve, which the caller zeroes.
void geqAddBands(const int gains[kGeqBands], int upper, int lower, qint16 curve[kGeqPoints]);
// Bar length in pixels of a curve value for a widget height and limit type.
int geqBarLength(int value, int height, int limitType);

}  // namespace NS_Curves
