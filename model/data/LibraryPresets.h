#pragma once
// The built-in library presets: titles (16 characters, blank padded, no NUL
// needed) and the values that the data leaves to us.

#include <cstdint>

#include "model/ValueScales.h"

// 1024-step fader position of 0 dB on the +10 dB-top scale.
constexpr int32_t kFader0dB = 823;

extern const char gChLibPresetTitles[2][17];
extern const char gEffectPresetTitles[56][17];
extern const char gPatchPresetTitle[17];

// The gate, compressor and EQ presets in the units the editor shows; the
// library kinds turn them into stored values through model/ValueScales.h.

// A gate preset: type 0 gate, 1 ducking; times in ms, levels in dB.
struct GatePreset {
  char title[17];
  int type;
  double thresholdDb;
  int rangeDb;
  int attackMs;
  double holdMs;
  double decayMs;
};

// A compressor preset: type 0 compressor, 1 expander, 2 hard compander, 3
// soft compander. Out gain as shown: 0 to 18 dB for types 0 and 1, -18 to
// 0 dB for the companders. knee: 0 ("HARD") to 5 for types 0 and 1, the
// width in dB (1 to 90) for the companders.
struct CompPreset {
  char title[17];
  int type;
  double thresholdDb;
  double ratio;  // kRatioInf for "INF:1"
  int attackMs;
  double releaseMs;
  double gainDb;
  int knee;
};

// One EQ band: Q (or a band shape below), frequency in Hz, gain in dB.
struct EQBand {
  double q;
  double hz;
  double db;
};
constexpr double kEQShelf = -1.0;   // low shelf in the low band, high shelf in the high band
constexpr double kEQPass = -2.0;  // high-pass filter in the low band, low-pass in the high band

// An EQ preset (type I; the filters' on switches keep their defaults, on).
struct EQPreset {
  char title[17];
  EQBand low, lowMid, hiMid, high;
};

extern const GatePreset gGatePresets[4];
extern const CompPreset gCompPresets[36];
extern const EQPreset gEQPresets[40];

// Parameter values (kEffectParam1..kEffectParam32) of the effect presets, in
// preset order; generated with the effect tables, inside every parameter's row.
extern const uint16_t gEffectPresetValues[56][32];
