// Tempo conversions and the range check.
#include <gtest/gtest.h>

#include "rules/fx/EffectTables.h"
#include "rules/fx/EffectTempo.h"

TEST(EffectTempo, DocumentedConversions) {
  EXPECT_EQ(bpmToDelay(90, 120, 3000), 4000);
  EXPECT_EQ(bpmToDelay(120, 90, 4000), 3000);
  EXPECT_EQ(dlyToNote(5000, 120), 9);
  EXPECT_EQ(noteToDelay(9, 120), 5000);
  for (int b : {25, 120, 300}) EXPECT_EQ(dlyToNote(0, b), 0);
  EXPECT_EQ(modToNote(0, 120), 12);
  // Every note is the note of its own delay.
  for (int n = 1; n <= 14; ++n) EXPECT_EQ(dlyToNote(noteToDelay(n, 120), 120), n) << n;
  EXPECT_EQ(bpmToMod(120, 120, 99), 99);
  EXPECT_EQ(bpmToMod(240, 120, 99), 199);
  EXPECT_EQ(bpmToMod(1, 300, 0), 0);
  EXPECT_EQ(noteToMod(0, 120), 120 * 960 / (8 * 60) - 1);
  int64_t rem = -1;
  EXPECT_EQ(dlyMaxToBpm(27300, 120, 13650, &rem), 60);
  EXPECT_EQ(rem, 0);
  EXPECT_EQ(freqMaxToBpm(99, 120, 799), 15);
  const int64_t values[3] = {5, 9, 2};
  EXPECT_EQ(compareDly(values, 3), 9);
  EXPECT_EQ(compareDly(values, 0), 0);
}

TEST(EffectTempo, LargeStoredValuesDoNotOverflow) {
  const int64_t d = (int64_t(1) << 28) - 1;  // a two-word value the console may write
  EXPECT_EQ(bpmToDelay(25, 300, d), (300 * d * 10 / 25 + 5) / 10);
  EXPECT_EQ(bpmToDelay(300, 300, d), d);
  EXPECT_EQ(dlyToNote(d, 300), 14);
  EXPECT_EQ(bpmToMod(300, 25, d), (300 * (d + 1) * 10 / 25 + 5) / 10 - 1);
  EXPECT_EQ(modToNote(d, 300), 0);
}

TEST(EffectTempo, OutOfTableNotesAndZeroTempoAreSafe) {
  EXPECT_EQ(noteToDelay(-1, 120), 0);
  EXPECT_EQ(noteToDelay(16, 120), 0);
  EXPECT_EQ(noteToDelay(5, 0), 0);
  EXPECT_EQ(noteToMod(13, 120), 0);  // reads index 15, length 0
  EXPECT_EQ(noteToMod(40, 120), 0);
  EXPECT_EQ(bpmToDelay(0, 120, 500), 500);
  EXPECT_EQ(bpmToMod(120, 0, 7), 7);
}

TEST(EffectTempo, RangeCheck) {
  FX_PRM b{};
  b.type = 7;  // MONO DELAY: DELAY two words at offsets 0-1 (max 27300), note at 7
  b.bpm = 120;
  b.prm[0] = 27300 >> 14;
  b.prm[1] = 27300 & 0x3FFF;
  // A note whose delay does not fit is cut to the longest note that does.
  EXPECT_EQ(checkTempoRange(1, &b, 14, 120), 13);
  EXPECT_EQ(checkTempoRange(1, &b, 9, 120), 9);
  // A BPM that stretches the delay past its maximum is raised: 27300 at 120 needs >= 120.
  EXPECT_EQ(checkTempoRange(0, &b, 60, 120), 120);
  b.prm[0] = 0;
  b.prm[1] = 13650;
  EXPECT_EQ(checkTempoRange(0, &b, 60, 120), 60);
  EXPECT_EQ(checkTempoRange(0, &b, 40, 120), 120 * 13650 / 27300);

  FX_PRM m{};
  m.type = 12;  // CHORUS: FREQ. at offset 0 (max 799)
  m.prm[0] = 399;
  // Doubling the BPM would take the frequency past 799: lowered to (799+1) x 120 / (399+1).
  EXPECT_EQ(checkTempoRange(0, &m, 300, 120), 800 * 120 / 400);
  EXPECT_EQ(checkTempoRange(0, &m, 200, 120), 200);
}
