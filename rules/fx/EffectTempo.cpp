// Tempo conversions and the tempo range check.
#include "rules/fx/EffectTempo.h"

#include "rules/fx/EffectTables.h"

using namespace fx;

// Works in tenths of a unit and adds 5 to round. With B = 120, d = 5000 and b = 130: 46153 + 5,
// divided by 10, gives 4615. A b of 0 or less leaves d as it is.
int64_t bpmToDelay(int64_t b, int64_t B, int64_t d) {
  if (b <= 0) return d;
  return (B * d * 10 / b + 5) / 10;
}

// The stored value is one less than the frequency step it stands for, hence r + 1 here and the - 1
// below. From 39 at 120 to 60 BPM: 205 / 10 - 1 = 19.
int64_t bpmToMod(int64_t b, int64_t B, int64_t r) {
  if (B <= 0) return r;
  const int64_t x = b * (r + 1) * 10 / B + 5;
  // Results under one step stay 0 instead of becoming -1.
  return x > 9 ? x / 10 - 1 : x / 10;
}

int64_t noteToDelay(int n, int64_t b, int64_t* remainder) {
  if (n < 0 || n > 15 || b <= 0) {
    if (remainder) *remainder = 0;
    return 0;
  }
  // A quarter note (48) at 120 BPM: 28800000 / 5760 = 5000, which is 500 ms. The quotient is cut,
  // not rounded.
  const int64_t num = int64_t(fx_noteLength[n]) * 600000;
  if (remainder) *remainder = num % (b * 48);
  return num / (b * 48);
}

int64_t noteToMod(int n, int64_t b, int64_t* remainder) {
  if (remainder) *remainder = 0;
  if (n < 0 || n + 2 > 15) return 0;
  // Modulation notes start two entries into the length table: note 7 is the quarter note, and at
  // 120 BPM gives 115200 / 2880 - 1 = 39. Note 13 meets the closing 0 and returns 0.
  const int64_t den = int64_t(fx_noteLength[n + 2]) * 60;
  if (den == 0) return 0;
  const int64_t q = b * 960 / den;
  if (remainder) *remainder = b * 960 % den;
  return q != 0 ? q - 1 : 0;
}

int dlyToNote(int64_t d, int64_t b) {
  if (d == 0) return 0;
  // A note of length L has the product d * b = L * 12500. Each limit lies one length unit below
  // the next note, so a delay cut slightly short still finds its note: 5000 at 120 gives 600000,
  // note 9.
  static const int64_t kLimit[13] = {87500,  137500, 187500,  212500,  287500,  387500, 437500,
                                     587500, 887500, 1187500, 1787500, 2387500, 4787500};
  const int64_t p = d * b;
  for (int i = 0; i < 13; ++i)
    if (p < kLimit[i]) return i + 1;
  return 14;
}

int modToNote(int64_t r, int64_t b) {
  if (r <= 0) return 12;
  // t is the period in the units of fx_noteLength; the result is a noteToMod number. 39 at 120 BPM
  // gives t = 49, note 7.
  const int64_t t = b * 960 / (r * 60);
  if (t <= 10) return 0;
  if (t < 15) return 1;
  if (t <= 16) return 2;
  if (t < 23) return 3;
  if (t <= 30) return 4;
  if (t < 35) return 5;
  if (t < 47) return 6;
  if (t <= 70) return 7;
  if (t < 95) return 8;
  if (t < 143) return 9;
  if (t <= 190) return 10;
  if (t < 383) return 11;
  return 12;
}

int64_t dlyMaxToBpm(int64_t d, int64_t B, int64_t m, int64_t* remainder) {
  if (d == 0) {
    if (remainder) *remainder = 0;
    return 0;
  }
  if (remainder) *remainder = B * m % d;
  return B * m / d;
}

int64_t freqMaxToBpm(int64_t r, int64_t B, int64_t m, int64_t* remainder) {
  if (remainder) *remainder = B * (r + 1) % (m + 1);
  return m + 1 != 0 ? B * (r + 1) / (m + 1) : 0;
}

int64_t compareDly(const int64_t* values, int count) {
  int64_t best = 0;
  for (int i = 0; i < count; ++i)
    if (i == 0 || values[i] > best) best = values[i];
  return count > 0 ? best : 0;
}

int64_t checkTempoRange(int mode, const FX_PRM* buffer, int64_t x, int64_t B) {
  const FxTypeRow* t = TypeRow(buffer->type);
  if (!t) return x;
  bool haveDelay = false, haveMod = false;
  int64_t D = 0, Dmax = 0, R = 0, Rmax = 0;
  const int n = t->numParams < kNumOffsets ? t->numParams : kNumOffsets;
  for (int i = 0; i < n; ++i) {
    // Second words are skipped here, since CtlRowOf would hand back the row of their first word.
    if (CtlEntry(buffer->type, i) == kNoRow) continue;
    const int code = TempoEntry(buffer->type, i) >> 8;
    const FxCtlRow* row = CtlRowOf(buffer->type, i);
    if (!row) continue;
    // Each word carries 14 bits; a two-word value has its high part first.
    const int64_t w0 = buffer->prm[i] & 0x3FFF;
    const int64_t w1 = (i + 1 < kNumOffsets) ? (buffer->prm[i + 1] & 0x3FFF) : 0;
    if (code == kTempoDelay1 || code == kTempoDelay2) {
      const int64_t d = code == kTempoDelay1 ? w0 : (w0 << 14 | w1);
      if (!haveDelay || d > D) D = d;
      haveDelay = true;
      Dmax = row->max;
    } else if (code == kTempoMod1 || code == kTempoMod2) {
      R = code == kTempoMod1 ? w0 : (w0 << 14 | w1);
      Rmax = row->max;
      haveMod = true;
    }
  }
  if (mode == 1) {
    const int64_t b = buffer->bpm;
    if (!haveDelay || noteToDelay(int(x), b) <= Dmax) return x;
    return Dmax == 0 ? 0 : dlyToNote(Dmax, b);
  }
  // A lower BPM lengthens the delay, so the limit is a lowest BPM: D = 5000 at B = 120 with Dmax =
  // 10000 gives 60.
  if (haveDelay && bpmToDelay(x, B, D) > Dmax) return Dmax > 0 ? B * D / Dmax : x;
  // Modulation rises with the BPM, so here the limit is a highest one: R = 39 at 120 with Rmax =
  // 99 gives 100 * 120 / 40 = 300.
  if (haveMod && bpmToMod(x, B, R) > Rmax) return (Rmax + 1) * B / (R + 1);
  return x;
}
