/*
 * Converts the reverb's stored parameter numbers to and from physical units, maps values to and
 * from positions, and writes them as short texts. A stored value arrives as a float, becomes an
 * integer and is usually clamped to its parameter's range, then serves as a table index or is
 * scaled by ten or a hundred. The text functions repeat those clamps, so the two sets of limits
 * must change together. Nothing here keeps state.
 */
#include "graphs/ReverbUtils.h"

#include <cmath>
#include <cstdio>

#include "graphs/GraphMath.h"

using NS_Graphs::truncToInt;
using NS_Graphs::truncToShort;

namespace {

int clampi(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A float parameter value as the integer the conversions use: truncated
// toward zero, then a 16-bit value (saturating rather than wrapping).
int paramInt(float v) { return truncToShort(v); }

// Half is added away from zero before truncating, so 2.5 gives 3 and -2.5 gives -3; NaN gives 0.
long roundHalfAway(float r) {
  if (std::isnan(r)) return 0;
  const double d = r < 0 ? double(r) - 0.5 : double(r) + 0.5;
  return truncToInt(d);
}

// snprintf reports the length the full text needed, so a cut text is counted as what fits: 7
// characters into a buffer of 5 return 4. An encoding error returns 0.
int written(int n, int size) {
  if (n < 0) return 0;
  return n < size ? n : (size > 0 ? size - 1 : 0);
}

template <typename... Args>
int print(char* buf, int size, const char* format, Args... args) {
  if (!buf || size <= 0) return 0;
  return written(std::snprintf(buf, size_t(size), format, args...), size);
}

// Takes a table index, not hertz; the index alone picks the unit and the decimals.
int frequencyText(int index, char* buf, int size) {
  const float f = ReverbUtils::freqAt(index);
  if (index <= 33) return print(buf, size, "%4dHz", int(f));
  if (index <= 53) return print(buf, size, "%3.1fkHz", double(f) / 1000.0);
  return print(buf, size, "%3dkHz", int(f / 1000.0f));
}

}  // namespace

float ReverbUtils::freqAt(int index) { return kFreqTable[clampi(index, 0, kFreqCount - 1)]; }
float ReverbUtils::timeAt(int index) { return kTimeTable[clampi(index, 0, kTimeCount - 1)]; }

// Linear and unclamped: a value outside vmin..vmax lands outside the positions. pmin may exceed
// pmax, so 2 in 0..10 over 100..0 gives 80.
long ReverbUtils::Float2Pos(float value, float vmin, float vmax, long pmin, long pmax) {
  if (vmax == vmin || std::isnan(value)) return pmin;
  const float r = float(pmin) + float(pmax - pmin) * (value - vmin) / (vmax - vmin);
  return roundHalfAway(r);
}

float ReverbUtils::Pos2Float(long pos, float atMin, float atMax, long pmin, long pmax) {
  if (pmax == pmin) return atMin;
  return atMin + float(pos - pmin) / float(pmax - pmin) * (atMax - atMin);
}

// Equal ratios take equal distances. The result is truncated, not rounded: 300 in 20..2000 over
// 0..100 is 58.8 and gives 58.
long ReverbUtils::Log2Pos(float value, float vmin, float vmax, long pmin, long pmax) {
  if (!(value > 0.0f) || !(vmin > 0.0f) || !(vmax > 0.0f) || pmax == pmin || vmax == vmin)
    return pmin;
  const double k = std::log(double(vmax) / vmin) / double(pmax - pmin);
  return truncToInt(double(pmin) + std::log(double(value) / vmin) / k);
}

float ReverbUtils::Pos2Log(long pos, float vmin, float vmax, long pmin, long pmax) {
  if (pmax == pmin || !(vmin > 0.0f) || !(vmax > 0.0f)) return vmin;
  return float(vmin *
               std::exp(std::log(double(vmax) / vmin) / double(pmax - pmin) * double(pos - pmin)));
}

float ReverbUtils::ConvKLIBtoDisp_HPF(float v) { return freqAt(clampi(paramInt(v), 0, 52)); }
float ReverbUtils::ConvKLIBtoDisp_LPF(float v) { return freqAt(clampi(paramInt(v), 34, 60)); }
float ReverbUtils::ConvKLIBtoDisp_LowFreq(float v) { return freqAt(clampi(paramInt(v), 1, 59)); }

float ReverbUtils::ConvKLIBtoDisp_InitDly(float v) {
  return float(clampi(truncToShort(double(v) + 0.5), 0, 1250)) / 10.0f;
}

float ReverbUtils::ConvKLIBtoDispLog(float v, short low, short high) {
  return float(clampi(truncToShort(double(v) + 0.5), low, high)) / 10.0f;
}

// Finds the nearest table entry by ratio, which needs an ascending table. Between neighbours of
// 100 and 200 the switch comes at their geometric mean, about 141, not at 150; a tie takes the
// lower one.
float ReverbUtils::ConvDisptoKLIB_Freq(float hz) {
  if (!(hz > 20.0f)) return 0.0f;  // 20 Hz or less (and NaN)
  for (int i = 1; i < kFreqCount; ++i) {
    if (kFreqTable[i] < hz) continue;
    return hz / kFreqTable[i] > kFreqTable[i - 1] / hz ? float(i) : float(i - 1);
  }
  return 60.0f;
}

float ReverbUtils::ConvDisptoKLIB_HPF(float hz) {
  return float(clampi(int(ConvDisptoKLIB_Freq(hz)), 0, 52));
}
float ReverbUtils::ConvDisptoKLIB_LPF(float hz) {
  return float(clampi(int(ConvDisptoKLIB_Freq(hz)), 34, 60));
}
float ReverbUtils::ConvDisptoKLIB_LowFreq(float hz) {
  return float(clampi(int(ConvDisptoKLIB_Freq(hz)), 1, 59));
}

// Fractions of a millisecond are dropped before scaling to tenths, so 12.7 gives 120. The negated
// test also sends NaN to the lower limit.
float ReverbUtils::ConvDisptoKLIB_InitDly(float ms) {
  if (!(ms >= 0.1f)) ms = 0.1f;
  if (ms > 125.0f) ms = 125.0f;
  const int whole = int(ms);
  return float(clampi(int(double(whole * 10) + 0.5), 0, 1250));
}

float ReverbUtils::ConvDisptoKLIBExp(float value, float low, float high, int intLow, int intHigh) {
  if (!(value >= low)) value = low;
  if (value > high) value = high;
  const int whole = truncToInt(value);
  return float(clampi(truncToInt(double(whole) * 10.0 + 0.5), intLow, intHigh));
}

// Each step of room size below the type's reference shortens the time by 3.5 percent and each step
// above lengthens it, compounding: type 0 at size 28 gives 0.965 squared, about 0.931. Other types
// ignore the size.
double ReverbUtils::roomFactor(short type, short roomSize) {
  int d = 0;
  switch (type) {
    case 0:
      d = 30 - roomSize;
      break;
    case 1:
      d = 19 - roomSize;
      break;
    case 2:
      d = 15 - roomSize;
      break;
    default:
      d = 0;
      break;
  }
  if (d > 0) return std::pow(0.965, d);
  if (d < 0) return std::pow(1.035, -d);
  return 1.0;
}

float ReverbUtils::GetActualReverbTime(short type, short roomSize, short timeIndex) {
  const float t = float(roomFactor(type, roomSize) * double(timeAt(timeIndex)));
  // Rounds to whole milliseconds.
  return float(double(truncToInt(t * 1000.0f + 0.5f)) * 0.001);
}

int ReverbUtils::Float2RevTimeStr(float s, char* buf, int size) {
  if (s < 1.0f) return print(buf, size, "%3dms", truncToInt(double(s) * 1000.0));
  if (s < 10.0f) return print(buf, size, "%4.2f s", double(s));
  return print(buf, size, "%4.1f s", double(s));
}

// The input is in tenths of a millisecond, and decimals shrink as it grows: 5 gives 0.500ms, 25
// gives 2.50ms, 250 gives 25.0ms.
int ReverbUtils::Float2InitDlyStr(float v, char* buf, int size) {
  const double m = clampi(truncToInt(double(v) + 0.5), 0, 1250) / 10.0;
  if (m < 1.0) return print(buf, size, "%1.3fms", m);
  if (m < 10.0) return print(buf, size, "%2.2fms", m);
  return print(buf, size, "%3.1fms", m);
}

int ReverbUtils::Float2HPFStr(float v, char* buf, int size) {
  return frequencyText(clampi(paramInt(v), 0, 52), buf, size);
}
int ReverbUtils::Float2LPFStr(float v, char* buf, int size) {
  return frequencyText(clampi(paramInt(v), 34, 60), buf, size);
}
int ReverbUtils::Float2LowFreqStr(float v, char* buf, int size) {
  return frequencyText(clampi(paramInt(v), 1, 59), buf, size);
}

// Stored 1 to 127 becomes 0 to 100 with 64 at 50; a stored 0 comes to -0.79, which truncates to 0.
int ReverbUtils::Float2MixStr(float v, char* buf, int size) {
  const int i = paramInt(v);
  return print(buf, size, "%3d", truncToInt((double(i) - 64.0) / 63.0 * 50.0 + 50.0));
}

void ReverbUtils::Float2TypeStr(float v, char* buf, int size) {
  const int i = paramInt(v);
  print(buf, size, "%s", i == 1 ? "Room" : (i == 2 ? "Plate" : "Hall"));
}

int ReverbUtils::Float2RatioStr(float v, char* buf, int size) {
  return print(buf, size, "%.1f", double(paramInt(v)) / 10.0);
}

// Stored with an offset of 1000, in thousandths: 500 reads -0.500 and 1500 reads 0.500.
int ReverbUtils::Float2ApfStr(float v, char* buf, int size) {
  return print(buf, size, "%.3f", (double(paramInt(v)) - 1000.0) / 1000.0);
}

int ReverbUtils::Float2ApfDStr(float v, char* buf, int size) {
  return print(buf, size, "%.2fms", double(truncToInt(double(v) + 0.5)) / 100.0);
}

int ReverbUtils::Float2StrShort(float v, char* buf, int size) {
  return print(buf, size, "%d", paramInt(v));
}
