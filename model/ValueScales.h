#pragma once
// The console's value series as engineering quantities: the stored value that
// the display lists show nearest to a frequency, Q, ratio, time or level. Data
// written in Hz, Q, ratio, ms and dB turns into stored values through these.

// A time list: count steps, geometric from the first to the last sample count
// at the reference rate (the lists of the other rates show the same counts).
struct TimeScale {
  int count;
  double firstSamples;
  double lastSamples;
};

// Sampling rate of the time lists' sample counts.
constexpr double kTimeScaleRate = 48000.0;
// Gate hold list: 216 steps, "0.02ms" to "1.96s" at 48 kHz.
constexpr TimeScale kHoldTimeScale{216, 1.0, 94176.0};
// Gate decay and compressor release list: 160 steps, "5ms" to "42.3s" at 48 kHz.
constexpr TimeScale kDecayTimeScale{160, 240.0, 2030400.0};

// A ratio above every finite step of the compressor ratio list ("INF:1").
constexpr double kRatioInf = 1.0e9;

// EQ frequency list (1/12-octave steps, index 72 = 1 kHz): the nearest index.
int eqFrequencyIndex(double hz);
// EQ Q list (1/20-decade steps, index 0 = Q 10, index 40 = Q 0.1): the nearest index.
int eqQIndex(double q);
// Compressor ratio list ("1:1" ... "INF:1"): the nearest index.
int compRatioIndex(double ratio);
// A time list: the index of the nearest step to ms at the reference rate.
int timeIndex(const TimeScale& scale, double ms);
// A level in 0.1 dB steps.
int tenthsOfDb(double db);
