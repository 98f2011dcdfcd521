#pragma once
// Free numeric operations offered to the graphs and the console-side
// conversions: normalised-value mappings, the sampling-rate class, the fader
// gain tables and the fader position conversions with their calibration, and
// the one safe float-to-integer conversion every graph uses.
#include <QtGlobal>
#include <cmath>
#include <limits>

namespace NS_Graphs {

// Truncates toward zero; NaN gives 0 and values beyond the int range the
// nearest end, so no non-finite or out-of-range float reaches an int.
inline int truncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return int(v);
}

// The same for a 16-bit field: truncated, then brought into -32768..32767.
inline short truncToShort(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 32767.0) return 32767;
  if (v <= -32768.0) return -32768;
  return short(v);
}

// Truncation limited to lo..hi (NaN gives lo).
inline int truncClamp(double v, int lo, int hi) {
  if (std::isnan(v)) return lo;
  const int i = truncToInt(v);
  return i < lo ? lo : (i > hi ? hi : i);
}

}  // namespace NS_Graphs

float float2lin(float x, float lo, float hi);
// The integer part of n*x, limited above to n - 1.
int float2int(float x, int n);
float float2expz(float x, float r);
float ExpLinCoef(float x);
// 0 for 44.1 kHz, 1 for 48 kHz, 2 for 88.2 kHz, 3 for 96 kHz.
int getFSid(double fs);

// Fill the two fader gain tables (the argument is not used); return 1024.
int Calc_FadTbl_p10dB(int* unused);
int Calc_FadTbl_p00dB(int* unused);
// The tables those fill (zero until filled).
const int* fadTbl_p10dB();
const int* fadTbl_p00dB();
// Gains in hundredths of a dB per fader position, the console's fader laws:
// law 0 +10 dB (_fad_p10dB), law 1 0 dB (_fad_p00dB).
int fadGain(int law, int position);

// Fader calibration: a survey of the readings at the bottom, the first mark,
// the second mark and the top. The survey record is empty at start, so the
// built-in survey 5, 423, 813, 1018 applies.
void fad_setSurvey(int bottom, int firstMark, int secondMark, int top);
void fad_correct_init(bool* ok);
// Fader position (0..1023; above gives 1023) to reading and back.
int fad_dt2ad(int law, int fader, quint16 position);
int faddis_ad2dt(int law, int fader, quint16 reading);

class AxisConv {
 public:
  // Nine integers or nine floats: the input x axis runs horizontally over w
  // pixels and the input y axis along (g - e, h - f); cy stays as it was.
  void SetAxisX(int x0, int y0, int x1, int y1, int e, int f, int g, int h, int w);
  void SetAxisX(float x0, float y0, float x1, float y1, float e, float f, float g, float h,
                float w);
  // The input x axis along (g - e, h - f), the input y axis vertically over w
  // pixels; bx stays as it was.
  void SetAxisY(int x0, int y0, int x1, int y1, int e, int f, int g, int h, int w);
  void SetAxisY(float x0, float y0, float x1, float y1, float e, float f, float g, float h,
                float w);
  // Maps in place; an empty input extent maps every value to that axis's origin.
  void GetPoint(float* x, float* y) const;
  void GetPoint(int* x, int* y) const;

  float xExtent = 0, xOrigin = 0, yExtent = 0, yOrigin = 0;
  float ax = 0, ox = 0, dy = 0, oy = 0, cy = 0, bx = 0;
};
