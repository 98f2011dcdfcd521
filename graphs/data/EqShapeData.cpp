// EQ band shapes. Fixed: the entries at offsets 0, ±1, ±3, ±7, ±15, ±31, ±63,
// -127 and +128 from entry 127 of main rows 0, 20, 40 (bells), 41 (low shelf)
// and 43 (low-pass) and of alternative rows 0, 20 and 40. Generated: the other
// entries of those rows (interpolated over log2(|offset| + 1), in log values
// between two positive bell entries, linearly otherwise), the bell rows
// between them (blended from the two neighbouring fixed rows), and rows 42 and
// 44 (mirror images of 41 and 43).
#include <array>
#include <cmath>
#include <vector>

#include "graphs/CurveTables.h"

namespace {

using NS_CurveTables::kEqAltRows;
using NS_CurveTables::kEqMainRows;
using NS_CurveTables::kEqShapeLength;

// Offsets from entry 127 at which the fixed entries stand.
const int kOffsets[] = {-127, -63, -31, -15, -7, -3, -1, 0, 1, 3, 7, 15, 31, 63, 128};
const int kOffsetCount = int(sizeof(kOffsets) / sizeof(kOffsets[0]));

// Fixed entries in the order of kOffsets.
const double kMain0[] = {0, 0, 2, 18, 78, 215, 409, 512, 409, 215, 78, 18, 2, 0, 0};
const double kMain20[] = {0, 5, 126, 324, 448, 498, 510, 512, 510, 498, 448, 324, 126, 5, 0};
const double kMain40[] = {0, 199, 476, 507, 511, 511, 511, 512, 511, 511, 511, 507, 476, 199, 0};
const double kLowShelf[] = {511, 511, 508, 492, 467, 447, 435, 428,
                            421, 405, 370, 288, 121, 5,   0};
const double kLowPass[] = {0, 0, 0, -3, -22, -50, -72, -85, -100, -135, -222, -431, -884, -1798,
                           -1798};
const double kAlt0[] = {0, 2, 14, 39, 89, 190, 383, 512, 383, 190, 89, 39, 14, 2, 0};
const double kAlt20[] = {0, 24, 130, 293, 431, 493, 509, 512, 509, 493, 431, 293, 130, 24, 0};
const double kAlt40[] = {8, 206, 470, 506, 510, 511, 512, 512, 512, 511, 510, 506, 470, 206, 7};

double axis(int offset) {
  const double u = std::log2(std::abs(offset) + 1.0);
  return offset < 0 ? -u : u;
}

// The value of a fixed row at any offset from -128 to 128; beyond the fixed
// ends the end value holds.
double rowValue(const double* fixed, int offset, bool logValues) {
  if (offset <= kOffsets[0]) return fixed[0];
  if (offset >= kOffsets[kOffsetCount - 1]) return fixed[kOffsetCount - 1];
  int i = 0;
  while (kOffsets[i + 1] < offset) ++i;
  if (kOffsets[i + 1] == offset) return fixed[i + 1];
  const double a = axis(kOffsets[i]), b = axis(kOffsets[i + 1]);
  const double t = (axis(offset) - a) / (b - a);
  const double va = fixed[i], vb = fixed[i + 1];
  if (logValues && va > 0 && vb > 0) return std::exp(std::log(va) + (std::log(vb) - std::log(va)) * t);
  return va + (vb - va) * t;
}

qint16 whole(double v) { return qint16(std::lround(v)); }

// A bell row's value: symmetric about entry 127 (computed on the side of the
// lower entries, so both sides come out alike); entry 255 is fixed apart.
double bellValue(const double* fixed, int offset) {
  return offset > 127 ? fixed[kOffsetCount - 1] : rowValue(fixed, -std::abs(offset), true);
}

// Bell row q of a table whose fixed rows stand at 0, 20 and 40.
void bellRow(const double* r0, const double* r20, const double* r40, int q, qint16* out) {
  const double* lo = q <= 20 ? r0 : r20;
  const double* hi = q <= 20 ? r20 : r40;
  const double t = (q <= 20 ? q : q - 20) / 20.0;
  for (int j = 0; j < kEqShapeLength; ++j) {
    const double a = bellValue(lo, j - 127), b = bellValue(hi, j - 127);
    out[j] = whole(a + (b - a) * t);
  }
}

struct TEqTables {
  std::vector<std::array<qint16, kEqShapeLength>> main{size_t(kEqMainRows)};
  std::vector<std::array<qint16, kEqShapeLength>> alt{size_t(kEqAltRows)};
  TEqTables() {
    for (int q = 0; q <= 40; ++q) {
      bellRow(kMain0, kMain20, kMain40, q, main[size_t(q)].data());
      bellRow(kAlt0, kAlt20, kAlt40, q, alt[size_t(q)].data());
    }
    for (int j = 0; j < kEqShapeLength; ++j) {
      const int k = j - 127;
      main[41][size_t(j)] = whole(rowValue(kLowShelf, k, false));
      main[42][size_t(j)] = whole(rowValue(kLowShelf, -k, false));
      main[43][size_t(j)] = whole(rowValue(kLowPass, k, false));
      main[44][size_t(j)] = whole(rowValue(kLowPass, -k, false));
    }
  }
};

const TEqTables& tables() {
  static const TEqTables t;
  return t;
}

}  // namespace

namespace NS_CurveTables {

const qint16* eqMainShape(int q) {
  return tables().main[size_t(qBound(0, q, kEqMainRows - 1))].data();
}

const qint16* eqAltShape(int q) { return tables().alt[size_t(qBound(0, q, kEqAltRows - 1))].data(); }

}  // namespace NS_CurveTables
