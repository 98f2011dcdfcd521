#pragma once
// The constant tables and the geometry shared by the field-rotation scope and
// preview: the width and depth factors of the 19 r-ratio indexes, the CLV
// (constant linear velocity) angle tables with their mapping, and the point
// of an ellipse in a direction given in degrees clockwise from the top.
#include <QPointF>
#include <QtGlobal>

namespace NS_FrotTables {

constexpr int kRratioCount = 19;
// One parameter unit is 4/3 pixels on the scope.
constexpr double kUnit = 1.3333333333333333;
constexpr double kPi = 3.14159265;

struct RratioFactor {
  float width;
  float depth;
};
// Index k: width (k + 1) / 10, depth 1 for k = 0..9; width 1, depth
// (19 - k) / 10 for k = 10..18.
extern const RratioFactor rratioFactors[kRratioCount];
// The factors of an index, limited to 0..18.
RratioFactor factorsOf(int k);

// Row k, column d (0..90): the angle from the top at which a point stands
// that has covered d / 90 of the quarter ellipse's arc (clvAngleTable), and
// its inverse (clvPickTable).
extern const quint16 clvAngleTable[kRratioCount][91];
extern const quint16 clvPickTable[kRratioCount][91];

// Maps d (0..359) through one quarter table row by its quadrant; any other
// d, or an index outside 0..18, is returned unchanged.
int clvMap(const quint16 (&table)[kRratioCount][91], int k, int d);
inline int clvDegree(int k, int d) { return clvMap(clvAngleTable, k, d); }
inline int clvPick(int k, int d) { return clvMap(clvPickTable, k, d); }

// The point of the ellipse with half axes a (across) and b (up) in the
// direction deg (0 up, clockwise), x to the right and y upward from the
// centre.
QPointF ellipsePoint(double a, double b, int deg);

// A degree reduced into 0..359.
inline int wrapDegree(int d) {
  d %= 360;
  return d < 0 ? d + 360 : d;
}

}  // namespace NS_FrotTables
