/*
 * Maps normalised values, classifies sampling rates, fills fader gain tables and converts fader
 * positions to readings and back. The two fader conversions share g_cal, which is built from the
 * stored survey on first use and again after fad_setSurvey clears the ready flag. Each conversion
 * picks a segment by law and position, then combines a table lookup with a 16.16 scale. AxisConv
 * is separate: one of its SetAxis calls stores a linear mapping that GetPoint applies.
 */
#include "graphs/GraphMath.h"

#include <atomic>

#include "graphs/FaderTables.h"
#include "resources/data/FaderLaws.h"

using NS_Graphs::truncToInt;

float float2lin(float x, float lo, float hi) { return x * (hi - lo) + lo; }

// The limit matters at x = 1: with n = 10 the product is 10 and the result 9, still a valid index.
// A negative x is not limited.
int float2int(float x, int n) {
  const int i = truncToInt(double(float(n) * x));
  return i > n - 1 ? n - 1 : i;
}

// An exponential over r decibels, shifted and rescaled so that x = 0 gives 0 and x = 1 gives 1. r
// must not be 0, because numerator and denominator would both vanish.
float float2expz(float x, float r) {
  const float floor = std::pow(10.0f, -r / 20.0f);
  return (std::pow(10.0f, (x - 1.0f) * r / 20.0f) - floor) / (1.0f - floor);
}

// Approximates 2^(16x - 16) by straight lines between powers of two. For x = 0.53125, a is 8.5, so
// the result is 1/256 * 1.5, about 0.00586. x = 0 gives 1/65536, not 0, and x = 1 needs the 17th
// entry.
float ExpLinCoef(float x) {
  static const float kPow2[17] = {
      1.0f / 65536, 1.0f / 32768, 1.0f / 16384, 1.0f / 8192, 1.0f / 4096, 1.0f / 2048,
      1.0f / 1024,  1.0f / 512,   1.0f / 256,   1.0f / 128,  1.0f / 64,   1.0f / 32,
      1.0f / 16,    1.0f / 8,     1.0f / 4,     1.0f / 2,    1.0f};
  float a = 16.0f * x;
  if (!(a > 0.0f)) a = 0.0f;  // negative or NaN
  if (a > 16.0f) a = 16.0f;
  const int i = int(a);
  return kPow2[i] * (1.0f + a - float(i));
}

// The limits are the geometric means of neighbouring nominal rates, for example sqrt(44100 *
// 48000), about 46008.7, so a slightly deviating rate still falls into its class.
int getFSid(double fs) {
  if (fs < 46008.69483043395) return 0;
  if (fs < 65066.1202162846) return 1;
  if (fs < 92017.3896608679) return 2;
  return 3;
}

// --- fader gain tables ---

namespace {
int g_fadP10[1024];
int g_fadP00[1024];

// The gains are the console's fader laws (0.01 dB per position).
int fillTable(int* table, const int16_t* gains, double full) {
  for (int i = 0; i < 1024; ++i)
    table[i] = truncToInt(std::pow(10.0, double(gains[i]) / 2000.0) * full + 0.5);
  return 1024;
}
}  // namespace

// Here 0 dB is 2^29, half the scale of the other table: +10 dB is then about 1.70e9 and fits an
// int, while 2^30 would overflow.
int Calc_FadTbl_p10dB(int*) { return fillTable(g_fadP10, _fad_p10dB, 536870912.0); }
int Calc_FadTbl_p00dB(int*) { return fillTable(g_fadP00, _fad_p00dB, 1073741824.0); }
const int* fadTbl_p10dB() { return g_fadP10; }
const int* fadTbl_p00dB() { return g_fadP00; }

int fadGain(int law, int position) {
  if (position < 0) position = 0;
  if (position > 1023) position = 1023;
  return law == 0 ? _fad_p10dB[position] : _fad_p00dB[position];
}

// --- fader calibration ---

namespace {
struct Survey {
  int bottom = 0, first = 0, second = 0, top = 0;
};
struct Calibration {
  Survey survey;
  // Segment starts and ends: bottom + 9, second mark - 2, second mark + 3, top - 8.
  int b9 = 0, s2 = 0, s3 = 0, t8 = 0;
  // 16.16 scales (segment length / nominal span) and their inverses, for the
  // segments 1 (to the first mark), 2 (to the second mark), 3 (to the top) and
  // 4 (first mark to the top, the 0 dB law's upper segment).
  qint64 scale[4] = {0, 0, 0, 0};
  qint64 inverse[4] = {0, 0, 0, 0};
};
Survey g_stored;  // empty until set: the built-in survey applies
Calibration g_cal;
std::atomic<bool> g_calReady{false};

// Each segment must be at least as long as its nominal span. A second mark of 0 skips the three
// segment checks, but the empty survey still fails the last one (-8 against 519), which brings in
// the built-in values.
bool acceptable(const Survey& s) {
  if (s.second != 0) {
    if (s.first - s.bottom - 9 < 371) return false;
    if (s.second - 2 - s.first < 340) return false;
    if (s.top - 8 - (s.second + 3) < 176) return false;
  }
  return s.top - 8 - s.first >= 519;
}

// Rounds to nearest, and an empty denominator gives 0. Example: 409 over 371 gives 72249, about
// 1.1024 in 16.16.
qint64 fixedRatio(qint64 num, qint64 den) { return den ? ((num << 16) + den / 2) / den : 0; }

int law01(int law) { return law == 0 ? 0 : 1; }

// The acquire load pairs with the release store that ends fad_correct_init: a caller that sees the
// flag set also sees the g_cal written before it.
void ensureCalibration() {
  if (!g_calReady.load(std::memory_order_acquire)) fad_correct_init(nullptr);
}

// start + scale * offset in 16.16, rounded.
int scaled(int start, qint64 scale, int offset) {
  return start + int((scale * offset + 0x8000) >> 16);
}
}  // namespace

// Only stores the survey; it is checked when the next conversion or fad_correct_init rebuilds the
// calibration.
void fad_setSurvey(int bottom, int firstMark, int secondMark, int top) {
  g_stored = Survey{bottom, firstMark, secondMark, top};
  g_calReady.store(false, std::memory_order_release);
}

void fad_correct_init(bool* ok) {
  Calibration c;
  c.survey = g_stored;
  const bool good = acceptable(c.survey);
  if (!good) c.survey = Survey{5, 423, 813, 1018};
  if (ok) *ok = good;
  const Survey& s = c.survey;
  c.b9 = s.bottom + 9;
  c.s2 = s.second - 2;
  c.s3 = s.second + 3;
  c.t8 = s.top - 8;
  const int lengths[4] = {s.first - c.b9, c.s2 - s.first, c.t8 - c.s3, c.t8 - s.first};
  const int spans[4] = {371, 340, 176, 519};
  for (int i = 0; i < 4; ++i) {
    c.scale[i] = fixedRatio(lengths[i], spans[i]);
    c.inverse[i] = fixedRatio(spans[i], lengths[i]);
  }
  g_cal = c;
  g_calReady.store(true, std::memory_order_release);
}

int fad_dt2ad(int law, int, quint16 position) {
  ensureCalibration();
  law = law01(law);
  const int p = position > 1023 ? 1023 : position;
  const Survey& s = g_cal.survey;
  // Position 0 goes straight to the bottom reading; the other positions start from bottom + 9.
  if (p == 0) return s.bottom;
  const int offset = fader_data::kCurve[law][p];
  if (law == 0) {
    if (p <= 523) return scaled(g_cal.b9, g_cal.scale[0], offset);
    if (p <= 823) return scaled(s.first, g_cal.scale[1], offset);
    return scaled(g_cal.s3, g_cal.scale[2], offset);
  }
  if (p <= 423) return scaled(g_cal.b9, g_cal.scale[0], offset);
  return scaled(s.first, g_cal.scale[3], offset);
}

int faddis_ad2dt(int law, int, quint16 reading) {
  ensureCalibration();
  law = law01(law);
  const Survey& s = g_cal.survey;
  const int r = reading;
  if (r <= s.bottom) return 0;
  if (r >= s.top) return 1023;
  // The position within segment seg for a reading start + offset.
  auto inside = [&](int seg, int start, int scaleIndex) {
    const fader_data::Segment& sg = fader_data::kSegments[law][seg];
    // Readings just above the bottom lie before the segment start: with the built-in survey,
    // reading 10 is 4 below 14. The limits turn such offsets into 0 and keep the index within the
    // segment's inverse table.
    int o = int((qint64(r - start) * g_cal.inverse[scaleIndex] + 0x8000) >> 16);
    if (o < 0) o = 0;
    if (o > sg.span) o = sg.span;
    return sg.first + sg.inverse[o];
  };
  if (r < s.first) return inside(0, g_cal.b9, 0);
  if (r == s.first) return law == 0 ? 523 : 423;
  if (law == 0) {
    if (r < g_cal.s2) return inside(1, s.first, 1);
    // Readings around the second mark, 811 to 816 with the built-in survey, all snap to one
    // position.
    if (r <= g_cal.s3) return 823;
    if (r < g_cal.t8) return inside(2, g_cal.s3, 2);
    return 1023;
  }
  if (r < g_cal.t8) return inside(1, s.first, 3);
  return 1023;
}

// --- AxisConv ---

void AxisConv::SetAxisX(int x0, int y0, int x1, int y1, int e, int f, int g, int h, int w) {
  SetAxisX(float(x0), float(y0), float(x1), float(y1), float(e), float(f), float(g), float(h),
           float(w));
}

void AxisConv::SetAxisX(float x0, float y0, float x1, float y1, float e, float f, float g, float h,
                        float w) {
  xExtent = x1 - x0;
  xOrigin = x0;
  yExtent = y1 - y0;
  yOrigin = y0;
  ax = w;
  ox = e;
  dy = h - f;
  oy = f;
  bx = g - e;
}

void AxisConv::SetAxisY(int x0, int y0, int x1, int y1, int e, int f, int g, int h, int w) {
  SetAxisY(float(x0), float(y0), float(x1), float(y1), float(e), float(f), float(g), float(h),
           float(w));
}

void AxisConv::SetAxisY(float x0, float y0, float x1, float y1, float e, float f, float g, float h,
                        float w) {
  xExtent = x1 - x0;
  xOrigin = x0;
  yExtent = y1 - y0;
  yOrigin = y0;
  ax = g - e;
  ox = e;
  dy = w;
  oy = f;
  cy = h - f;
}

void AxisConv::GetPoint(float* x, float* y) const {
  // Both fractions are taken before either output is written, because each output depends on both
  // inputs.
  const float u = xExtent != 0.0f ? (*x - xOrigin) / xExtent : 0.0f;
  const float v = yExtent != 0.0f ? (*y - yOrigin) / yExtent : 0.0f;
  *x = bx * v + ax * u + ox;
  *y = cy * u + dy * v + oy;
}

void AxisConv::GetPoint(int* x, int* y) const {
  float fx = float(*x), fy = float(*y);
  GetPoint(&fx, &fy);
  *x = truncToInt(fx);
  *y = truncToInt(fy);
}
