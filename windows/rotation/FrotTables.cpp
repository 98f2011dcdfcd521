/*
 * Holds the r-ratio factors and the functions that limit an index, map an angle by quadrant and
 * find a point on an ellipse.
 */
#include "windows/rotation/FrotTables.h"

#include <cmath>

namespace NS_FrotTables {

const RratioFactor rratioFactors[kRratioCount] = {
    {0.1f, 1.0f}, {0.2f, 1.0f}, {0.3f, 1.0f}, {0.4f, 1.0f}, {0.5f, 1.0f},
    {0.6f, 1.0f}, {0.7f, 1.0f}, {0.8f, 1.0f}, {0.9f, 1.0f}, {1.0f, 1.0f},
    {1.0f, 0.9f}, {1.0f, 0.8f}, {1.0f, 0.7f}, {1.0f, 0.6f}, {1.0f, 0.5f},
    {1.0f, 0.4f}, {1.0f, 0.3f}, {1.0f, 0.2f}, {1.0f, 0.1f}};

RratioFactor factorsOf(int k) { return rratioFactors[k < 0 ? 0 : k > 18 ? 18 : k]; }

// The row covers one quarter, so the others mirror or shift it: 100 uses 180 - row[80], 200 uses
// row[20] + 180. In the last quarter an entry of 0 returns 0, because 360 would leave the range.
int clvMap(const quint16 (&table)[kRratioCount][91], int k, int d) {
  if (k < 0 || k > 18 || d < 0 || d > 359) return d;
  const quint16* row = table[k];
  if (d <= 89) return row[d];
  if (d <= 179) return 180 - row[180 - d];
  if (d <= 269) return row[d - 180] + 180;
  return row[360 - d] == 0 ? 0 : 360 - row[360 - d];
}

QPointF ellipsePoint(double a, double b, int deg) {
  const double t = std::tan(deg * kPi / 180.0);
  double py = a * b / std::sqrt(a * a + t * t * b * b);
  int reduced = deg;
  if (deg >= 91 && deg <= 269) {
    py = -py;
    reduced -= 180;
  }
  double px;
  if (deg == 90)
    px = a;
  else if (deg == 270)
    px = -a;
  else
    px = std::tan(reduced * kPi / 180.0) * py;
  return QPointF(px, py);
}

}  // namespace NS_FrotTables
