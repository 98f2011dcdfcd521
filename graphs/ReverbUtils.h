#pragma once
// Conversions of the add-on reverbs between parameter values (the integers
// the console stores, carried as floats: KLIB), display values (Hz, ms, s:
// Disp) and pixel positions on linear and logarithmic axes, and the short
// texts the reverb graph's knobs show. No state.

class ReverbUtils {
 public:
  enum { kFreqCount = 61, kTimeCount = 70 };
  // Reverb frequencies (Hz), index 0..60, and reverb times (s), index 0..69.
  static const float kFreqTable[kFreqCount];
  static const float kTimeTable[kTimeCount];
  // Out-of-range indices give the nearest end.
  static float freqAt(int index);
  static float timeAt(int index);

  // Axis mappings. An empty value or position range, a value with no
  // logarithm (<= 0) and NaN give the low end (pmin or the value at pmin).
  static long Float2Pos(float value, float vmin, float vmax, long pmin, long pmax);
  static float Pos2Float(long pos, float atMin, float atMax, long pmin, long pmax);
  static long Log2Pos(float value, float vmin, float vmax, long pmin, long pmax);
  static float Pos2Log(long pos, float vmin, float vmax, long pmin, long pmax);

  // Parameter value to display value.
  static float ConvKLIBtoDisp_HPF(float v);
  static float ConvKLIBtoDisp_LPF(float v);
  static float ConvKLIBtoDisp_LowFreq(float v);
  static float ConvKLIBtoDisp_InitDly(float v);
  static float ConvKLIBtoDispLog(float v, short low, short high);

  // Display value to parameter value (a float holding an integer).
  static float ConvDisptoKLIB_Freq(float hz);
  static float ConvDisptoKLIB_HPF(float hz);
  static float ConvDisptoKLIB_LPF(float hz);
  static float ConvDisptoKLIB_LowFreq(float hz);
  static float ConvDisptoKLIB_InitDly(float ms);
  static float ConvDisptoKLIBExp(float value, float low, float high, int intLow, int intHigh);

  // Reverb time in seconds of a time index for a family (0 hall, 1 room,
  // 2 plate) and room size, rounded to whole milliseconds.
  static float GetActualReverbTime(short type, short roomSize, short timeIndex);
  // The room-size factor of that rule.
  static double roomFactor(short type, short roomSize);

  // Value texts: each writes a NUL-terminated text of at most size - 1
  // characters into buf and returns the number written.
  static int Float2RevTimeStr(float v, char* buf, int size);
  static int Float2InitDlyStr(float v, char* buf, int size);
  static int Float2HPFStr(float v, char* buf, int size);
  static int Float2LPFStr(float v, char* buf, int size);
  static int Float2LowFreqStr(float v, char* buf, int size);
  static int Float2MixStr(float v, char* buf, int size);
  static void Float2TypeStr(float v, char* buf, int size);
  static int Float2RatioStr(float v, char* buf, int size);
  static int Float2ApfStr(float v, char* buf, int size);
  static int Float2ApfDStr(float v, char* buf, int size);
  static int Float2StrShort(float v, char* buf, int size);
};

// The knobs' formatter type.
typedef int (*ReverbTextFormatter)(float value, char* buf, int size);
