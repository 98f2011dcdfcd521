// Graphic-EQ band shapes `_peq_table`: 8 rows x 24 columns of half bells.
// Fixed: the half lengths of columns 0 and 23 of every row, each shape's ends
// (1 at the far tail, 512 x (column + 1) at the peak) and the value before the
// peak of row 0 column 0, row 7 column 0, row 3 column 11 and row 0 column 23.
// Generated: the other half lengths (even steps from column 0 to column 23)
// and every shape: the level in dB of a peaking band of column + 1 dB over
// the distance from its centre (27 points to the octave, the bands 9 points
// apart), scaled to run from 1 at the tail to the peak, with a Q that is
// log-bilinear over row and column through the four records fixed above.
#include <array>
#include <cmath>
#include <vector>

#include "graphs/CurveTables.h"

namespace {

using NS_CurveTables::kPeqColumns;
using NS_CurveTables::kPeqPoints;
using NS_CurveTables::kPeqRows;
using NS_CurveTables::TPeqShape;

const int kHalfColumn0[kPeqRows] = {51, 55, 59, 64, 68, 72, 76, 80};
const int kHalfColumn23[kPeqRows] = {183, 187, 191, 197, 201, 205, 210, 214};

// Q of the four fixed records, each inside the interval that gives its
// fixed value before the peak.
const double kQR0C0 = 9.971841249;
const double kQR7C0 = 4.471218896;
const double kQR3C11 = 6.983100015;
const double kQR0C23 = 9.967156974;
const double kPointsPerOctave = 27.0;

int halfLength(int row, int column) {
  const int a = kHalfColumn0[row], b = kHalfColumn23[row];
  return int(std::floor(a + (b - a) * column / 23.0 + 0.5));
}

double bandQ(int row, int column) {
  const double a = std::log(kQR0C0);
  const double b = (std::log(kQR7C0) - a) / 7.0;
  const double c = (std::log(kQR0C23) - a) / 23.0;
  const double d = (std::log(kQR3C11) - a - 3.0 * b - 11.0 * c) / 33.0;
  return std::exp(a + b * row + c * column + d * row * column);
}

// Level in dB of a peaking band of gain dB and quality q at distance x points.
double bandLevel(double gain, double q, double x) {
  const double r = std::exp2(x / kPointsPerOctave);
  const double detune = q * (r - 1.0 / r);
  return 10.0 * std::log10(1.0 + (std::pow(10.0, gain / 10.0) - 1.0) / (1.0 + detune * detune));
}

struct TPeqTable {
  std::vector<qint16> values;
  std::array<TPeqShape, kPeqRows * kPeqColumns> shapes;
  TPeqTable() {
    std::array<int, kPeqRows * kPeqColumns> starts{};
    for (int r = 0; r < kPeqRows; ++r) {
      for (int c = 0; c < kPeqColumns; ++c) {
        const int h = halfLength(r, c);
        const double peak = 512.0 * (c + 1), gain = c + 1, q = bandQ(r, c), far = h - 1;
        const double top = bandLevel(gain, q, 0), tail = bandLevel(gain, q, far);
        starts[size_t(r * kPeqColumns + c)] = int(values.size());
        for (int k = 0; k < h; ++k) {
          const double level = bandLevel(gain, q, far - k);
          values.push_back(
              qint16(std::floor(1.0 + (peak - 1.0) * (level - tail) / (top - tail) + 0.5)));
        }
        shapes[size_t(r * kPeqColumns + c)].offset = quint16(kPeqPoints - h);
      }
    }
    for (size_t i = 0; i < shapes.size(); ++i) shapes[i].half = values.data() + starts[i];
  }
};

const TPeqTable& table() {
  static const TPeqTable t;
  return t;
}

}  // namespace

namespace NS_CurveTables {

const TPeqShape& peqShape(int row, int column) {
  return table().shapes[size_t(qBound(0, row, kPeqRows - 1) * kPeqColumns +
                               qBound(0, column, kPeqColumns - 1))];
}

}  // namespace NS_CurveTables
