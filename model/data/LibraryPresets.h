#pragma once
// Titles of the built-in library presets (16 characters, blank padded, no NUL needed).

#include <cstdint>

// 1024-step fader position of 0 dB on the +10 dB-top scale.
constexpr int32_t kFader0dB = 823;

extern const char gChLibPresetTitles[2][17];
extern const char gGatePresetTitles[4][17];
extern const char gCompPresetTitles[36][17];
extern const char gEQPresetTitles[40][17];
extern const char gEffectPresetTitles[56][17];
extern const char gPatchPresetTitle[17];

// Parameter values (kEffectParam1..kEffectParam32) of the effect presets, in
// preset order; generated with the effect tables, inside every parameter's row.
extern const uint16_t gEffectPresetValues[56][32];
