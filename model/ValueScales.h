#pragma once
// The console's value series as engineering quantities: the stored value that
// the display lists show nearest to a frequency, Q, ratio, time or level. Data
// written in Hz, Q, ratio, ms and dB turns into stored values through these.

// A time list: count steps of sample counts at the reference rate (the lists
// of the other rates show the same counts). Only the first and last steps are
// the console's; between them the list rises in equal steps up to the knee
// and geometrically from there, the usual law of dynamics times: fine steps
// where a step of a few samples is audible, a constant ratio (about 4.4 %)
// above, which puts the element defaults on plausible times.
struct TimeScale {
  int count;
  double firstSamples;
  double stepSamples;  // the equal step up to the knee
  int kneeIndex;
  double lastSamples;
};

// Sampling rate of the time lists' sample counts.
constexpr double kTimeScaleRate = 48000.0;
// Gate hold list: 216 steps, "0.02ms" to "1.96s" at 48 kHz; one-sample steps
// up to 0.48 ms (default 60: 2.45 ms).
constexpr TimeScale kHoldTimeScale{216, 1.0, 1.0, 22, 94176.0};
// Gate decay and compressor release list: 160 steps, "5ms" to "42.3s" at 48
// kHz; 5 ms steps up to 125 ms (decay default 44: 296 ms, release default 37:
// 219 ms).
constexpr TimeScale kDecayTimeScale{160, 240.0, 240.0, 24, 2030400.0};

// A ratio above every finite step of the compressor ratio list ("INF:1").
constexpr double kRatioInf = 1.0e9;

// EQ frequency list (1/12-octave steps, index 72 = 1 kHz): the nearest index.
int eqFrequencyIndex(double hz);
// EQ Q list (1/20-decade steps, index 0 = Q 10, index 40 = Q 0.1): the nearest index.
int eqQIndex(double q);
// Compressor ratio list ("1:1" ... "INF:1"): the nearest index.
int compRatioIndex(double ratio);
// A time list: the sample count of a step at the reference rate.
double timeSamples(const TimeScale& scale, int index);
// A time list: the index of the nearest step to ms at the reference rate.
int timeIndex(const TimeScale& scale, double ms);
// A level in 0.1 dB steps.
int tenthsOfDb(double db);
