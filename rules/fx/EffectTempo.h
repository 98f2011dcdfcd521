#pragma once
// Tempo conversions between delay times, modulation frequencies, notes and
// BPM. All arithmetic is 64-bit: stored two-word values reach 2^28 - 1 and
// tempo bases may hold anything a console wrote, so the products d x b and
// B x d x 10 do not fit 32 bits.

#include <cstdint>

#include "rules/fx/EffectTypes.h"

// Delay d (0.1 ms) taken at base BPM B, rescaled to b and rounded.
int64_t bpmToDelay(int64_t b, int64_t B, int64_t d);
// Modulation value r taken at base BPM B, rescaled to b.
int64_t bpmToMod(int64_t b, int64_t B, int64_t r);
// Delay of note n at BPM b (0.1 ms); remainder optional.
int64_t noteToDelay(int n, int64_t b, int64_t* remainder = nullptr);
// Modulation value of note n at BPM b; remainder optional.
int64_t noteToMod(int n, int64_t b, int64_t* remainder = nullptr);
int dlyToNote(int64_t d, int64_t b);
int modToNote(int64_t r, int64_t b);
int64_t dlyMaxToBpm(int64_t d, int64_t B, int64_t m, int64_t* remainder = nullptr);
int64_t freqMaxToBpm(int64_t r, int64_t B, int64_t m, int64_t* remainder = nullptr);
int64_t compareDly(const int64_t* values, int count);
// Range check over the tempo-linked offsets of the buffer's type: mode 1 limits
// a delay note, mode 0 a new BPM for a buffer holding the tempo base taken at B.
int64_t checkTempoRange(int mode, const FX_PRM* buffer, int64_t x, int64_t B);
