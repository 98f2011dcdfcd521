// Structure of the effect tables and the rows the console documents.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "rules/fx/EffectFormatTables.h"
#include "rules/fx/EffectTables.h"

using namespace fx;

namespace {
// Takes exactly eight characters, so the blank padding stays and no terminator is needed; expected
// names must be padded to eight as well, as in "DIFF.   ".
std::string Name(const FxCtlRow& r) { return std::string(r.name, 8); }
std::string Unit(const FxCtlRow& r) { return std::string(r.unit, 2); }
}  // namespace

// Indexes fx_prmCtl directly by row number, without going through a type. The stored value runs
// from 0 to max and offset shifts what is shown: FB.GAIN with max 198 and offset -99 covers -99 to
// 99.
TEST(EffectTables, DocumentedControlRows) {
  struct Row {
    int row;
    const char* name;
    const char* unit;
    int32_t max;
    int16_t offset;
    uint16_t format;
    uint16_t func;
  };
  const Row rows[] = {
      {0, "REV TIME", "s ", 83, 0, 0x0168, 0},
      {1, "INI.DLY ", "ms", 5000, 0, 0x0160, 255},
      {2, "HI.RATIO", "  ", 9, 1, 0x0160, 255},
      {14, "TYPE    ", "  ", 5, 0, 0x006A, 6},
      {15, "TYPE    ", "  ", 1, 6, 0x006A, 6},
      {19, "FB.GAIN ", "% ", 198, -99, 0x0061, 255},
      {24, "DELAY   ", "ms", 27300, 0, 0x0160, 255},
      {37, "NOTE    ", "  ", 14, 0, 0x0064, 255},
      {38, "NOTE    ", "  ", 12, 2, 0x0064, 255},
      {39, "SYNC    ", "  ", 1, 0, 0x006A, 7},
      {48, "FREQ.   ", "Hz", 799, 1, 0x026B, 8},
      {139, "START   ", "ms", 262000, 0, 0x016B, 28},
      {140, "END     ", "ms", 262000, 0, 0x016B, 28},
      {141, "LOOP    ", "ms", 262000, 0, 0x016B, 28},
      {142, "[SAMPLE]", "  ", 262000, 0, 0x0060, 255},
      {172, "CMP.RAT ", "  ", 14, 0, 0x006D, 36},
      {185, "L-M XOVR", "Hz", 103, 0, 0x006B, 39},
      {186, "M-H XOVR", "Hz", 103, 0, 0x006B, 39},
      {206, "REV TIME", "s ", 69, 0, 0x026E, 45},
  };
  for (const Row& r : rows) {
    const FxCtlRow& c = fx_prmCtl[r.row];
    SCOPED_TRACE(r.row);
    EXPECT_EQ(Name(c), r.name);
    EXPECT_EQ(Unit(c), r.unit);
    EXPECT_EQ(c.max, r.max);
    EXPECT_EQ(c.offset, r.offset);
    EXPECT_EQ(c.format, r.format);
    EXPECT_EQ(c.func, r.func);
  }
  // Only the names of these two neighbours are pinned here; they guard against the compressor and
  // limiter thresholds changing places.
  EXPECT_EQ(Name(fx_prmCtl[169]), "CMP.THRE");
  EXPECT_EQ(Name(fx_prmCtl[170]), "LIM.THRE");
}

// The surround-field types 62 (ROOM ER) and 64 (FLD ROTATION) take the ranges
// their editors state for each parameter.
TEST(EffectTables, SurroundFieldRowsTakeTheirStatedRanges) {
  struct Case {
    int type, offset;
    int32_t max;
    // Added to the stored value for display: max 359 with -180 gives -180 to 179, and max 260 with
    // 40 gives 40 to 300.
    int16_t displayOffset;
    uint16_t func;
  };
  const Case cases[] = {
      {62, 2, 359, -180, 255}, {62, 8, 260, 40, 255}, {62, 10, 100, 0, 255},
      {62, 11, 101, 0, 2},     {62, 15, 100, 0, 255}, {62, 18, 2, 0, 68},
      {62, 19, 2, 0, 80},      {62, 23, 1, 0, 7},     {62, 24, 100, 0, 255},
      {64, 0, 359, 0, 255},    {64, 2, 10, 0, 76},    {64, 4, 62, 1, 255},
      {64, 9, 127, -64, 255},  {64, 11, 62, 1, 255},  {64, 21, 127, -64, 255},
      {64, 27, 100, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " offset " << c.offset);
    // A type reaches its rows in two steps: its paramSet picks a line of fx_prmTypeNum, and the
    // parameter's offset picks the row number in that line.
    const uint16_t row = fx_prmTypeNum[fx_type[c.type].paramSet][c.offset];
    // Must come before the reads below, since an entry without a row is no valid index into
    // fx_prmCtl. A failure ends the whole test, not just this case.
    ASSERT_LT(row, kNumCtlRows);
    EXPECT_EQ(fx_prmCtl[row].max, c.max);
    EXPECT_EQ(fx_prmCtl[row].offset, c.displayOffset);
    EXPECT_EQ(fx_prmCtl[row].func, c.func);
  }
}

// Walks every offset of every type and checks the two-word rule from both sides: a second word
// needs a wide first word before it, and a wide first word needs a second word after it.
TEST(EffectTables, EveryUsedRowIsConsistent) {
  const std::set<uint16_t> formats = {0x0060, 0x0061, 0x0064, 0x006A, 0x006B, 0x006D, 0x0160,
                                      0x0161, 0x0168, 0x016B, 0x0268, 0x026B, 0x026E};
  std::set<int> used;
  for (int t = 0; t < kNumTypes; ++t) {
    const FxTypeRow& type = fx_type[t];
    SCOPED_TRACE(t);
    ASSERT_LT(type.paramSet, kNumParamSets);
    ASSERT_LE(type.numParams, kNumOffsets);
    EXPECT_TRUE(type.tempoIndex == kNoTempo || type.tempoIndex < kNumTempoRows);
    for (int a = 0; a < kNumOffsets; ++a) {
      const uint16_t e = fx_prmTypeNum[type.paramSet][a];
      // Offsets past the type's count must carry no row, so a count that is too small shows up
      // here as a leftover entry.
      if (a >= type.numParams) {
        EXPECT_EQ(e, kNoRow) << "offset " << a;
        continue;
      }
      // Set 55 may have entries without a row inside its count. They are not second words, so the
      // check below would wrongly reject them, at offset 0 already.
      if (e == kNoRow && type.paramSet == 55) continue;
      ASSERT_TRUE(e == kNoRow || e < kNumCtlRows);
      if (e == kNoRow || e == kRowSample) {
        // A second word follows a first word whose maximum needs two words.
        ASSERT_GT(a, 0);
        // For a second word the lookup gives the row that describes the whole value, so the
        // maximum tested is that of the pair.
        const FxCtlRow* first = CtlRowOf(t, a);
        ASSERT_NE(first, nullptr);
        // A word holds 14 bits, 0 to 16383. A delay of 27300 is stored as 1 and 10916, because 1 *
        // 16384 + 10916 = 27300.
        EXPECT_GE(first->max, 16384);
        continue;
      }
      // Second words have already been skipped, so this set holds only rows that describe a value
      // of their own.
      used.insert(e);
      const FxCtlRow& r = fx_prmCtl[e];
      EXPECT_TRUE(formats.count(r.format)) << "row " << e;
      // Value texts are six characters wide, with the two-character unit following them.
      EXPECT_EQ(FormatWidth(r.format), 6);
      if (r.max >= 16384) {
        // Keeps the read of a + 1 inside the line, as numParams was checked against kNumOffsets
        // above.
        ASSERT_LT(a + 1, type.numParams);
        const uint16_t next = fx_prmTypeNum[type.paramSet][a + 1];
        EXPECT_TRUE(next == kNoRow || next == kRowSample) << "row " << e;
      }
    }
  }
  // No type may refer to these eight rows.
  for (int r = 291; r <= 298; ++r) EXPECT_FALSE(used.count(r)) << r;
  // Proves that the walk really collected rows; with an empty set the loop above would pass
  // without testing anything.
  EXPECT_TRUE(used.count(139) && used.count(185) && used.count(206));
}

TEST(EffectTables, TypeRowsAndNames) {
  EXPECT_EQ(std::string(fx_type[0].name), "REVERB HALL     ");
  EXPECT_EQ(std::string(fx_type[67].name), "DUAL PHASER     ");
  EXPECT_EQ(fx_type[43].numParams, 23);
  EXPECT_EQ(fx_type[43].outCode, 0x06);
  EXPECT_EQ(fx_type[43].last, 4);
  EXPECT_EQ(fx_type[64].inCode, 0xE7);
  EXPECT_EQ(fx_type[39].tempoIndex, 21);
  // Parameter names in address order for two sets.
  const char* set0[] = {"INI.DLY ", "REV TIME", "HI.RATIO", "LO.RATIO", "DIFF.   ",
                        "DENSITY ", "HPF     ", "LPF     ", "E/R DLY ", "E/R BAL.",
                        "GATE LVL", "ATTACK  ", "HOLD    ", "DECAY   "};
  // Address order is not screen order: INI.DLY is at offset 0, but the hall layout shows offset 1,
  // REV TIME, first.
  for (int a = 0; a < 14; ++a) EXPECT_EQ(Name(*CtlRowOf(0, a)), set0[a]);
  const char* freeze[] = {"REC MODE", "REC DLY ", "TRG LVL ", "TRG MASK", "PLY MODE",
                          "START   ", "[SAMPLE]", "END     ", "[SAMPLE]", "LOOP    ",
                          "[SAMPLE]", "LOOP NUM", "PITCH   ", "FINE    ", "MIDI TRG"};
  // CtlEntry returns the raw row number, so the second words appear under their own row, [SAMPLE].
  for (int a = 0; a < 15; ++a) EXPECT_EQ(Name(fx_prmCtl[CtlEntry(41, a)]), freeze[a]);
  // M.BAND COMP. has a parameter count but no describable parameter.
  EXPECT_EQ(fx_type[61].numParams, 16);
  // Runs over all offsets, including the 16 that are counted, so numParams alone does not tell a
  // caller that a row exists.
  for (int a = 0; a < kNumOffsets; ++a) {
    EXPECT_EQ(CtlRowOf(61, a), nullptr);
    EXPECT_EQ(DispToAdrOfs(61, a), kNoPos);
  }
}

TEST(EffectTables, Layouts) {
  // The index is the display position and the value the address offset; 255 is a blank position,
  // here 10 and 11.
  const uint8_t hall[16] = {1, 0, 2, 3, 4, 5, 8, 9, 6, 7, 255, 255, 10, 11, 12, 13};
  for (int t = 0; t <= 3; ++t)
    for (int p = 0; p < 16; ++p) EXPECT_EQ(DispToAdrOfs(t, p), hall[p]);
  for (int p = 0; p < 23; ++p) EXPECT_EQ(DispToAdrOfs(43, p), p);
  // Positions 5 to 7 show the first words of START, END and LOOP, at offsets 5, 7 and 9; positions
  // 9 to 11 show their second words.
  EXPECT_EQ(DispToAdrOfs(41, 5), 5);
  EXPECT_EQ(DispToAdrOfs(41, 6), 7);
  EXPECT_EQ(DispToAdrOfs(41, 7), 9);
  EXPECT_EQ(DispToAdrOfs(41, 9), 6);
  EXPECT_EQ(DispToAdrOfs(41, 10), 8);
  EXPECT_EQ(DispToAdrOfs(41, 11), 10);
  // WREN601: the band gains and the outer bands' switches that the flat writes.
  const int wren[][2] = {{2, 6}, {6, 10}, {10, 14}, {14, 18}, {18, 2}, {19, 3}, {22, 22}, {23, 23}};
  // Each pair is a display position followed by the offset expected there.
  for (auto& w : wren) EXPECT_EQ(DispToAdrOfs(56, w[0]), w[1]) << "position " << w[0];
  // Both words of a FREEZE value map to the same position.
  for (int a = 5; a <= 10; ++a) EXPECT_EQ(AdrOfsToPos(41, a), 5 + (a - 5) / 2);
  // Every shown offset maps back to a position showing it.
  for (int t = 0; t < kNumTypes; ++t)
    for (int p = 0; p < kNumOffsets; ++p) {
      const uint8_t a = DispToAdrOfs(t, p);
      if (a == kNoPos) continue;
      ASSERT_LT(a, fx_type[t].numParams);
      const uint8_t back = AdrOfsToPos(t, a);
      ASSERT_NE(back, kNoPos);
      // FREEZE is the exception because its second words have positions of their own: position 9
      // shows offset 6, which maps back to 5, four positions earlier.
      EXPECT_TRUE(back == p || (t == 41 && p == back + 4)) << t << "/" << p;
    }
}

TEST(EffectTables, TempoRows) {
  // The high byte is a relation code and the low byte the partner's offset. Offset 0 holds 0x0207,
  // code 2 with partner 7, and offset 7 answers with 0x0500, code 5 with partner 0.
  EXPECT_EQ(fx_prmAdrTempo[0][0], 0x0207);
  EXPECT_EQ(fx_prmAdrTempo[0][1], 0x0307);
  EXPECT_EQ(fx_prmAdrTempo[0][7], 0x0500);
  EXPECT_EQ(fx_prmAdrTempo[2][0], 0x020A);
  EXPECT_EQ(fx_prmAdrTempo[2][1], 0x030A);
  EXPECT_EQ(fx_prmAdrTempo[2][4], 0x060B);
  EXPECT_EQ(fx_prmAdrTempo[2][10], 0x0500);
  EXPECT_EQ(fx_prmAdrTempo[2][11], 0x0904);
  for (int r = 25; r < 28; ++r)
    for (int a = 0; a < kNumOffsets; ++a) EXPECT_EQ(fx_prmAdrTempo[r][a], 0);
  // Every relation is mutual: a time's note names the time back.
  for (int t = 0; t < kNumTypes; ++t) {
    for (int a = 0; a < fx_type[t].numParams; ++a) {
      const uint16_t e = TempoEntry(t, a);
      const int code = e >> 8;
      // Only these codes are followed. Code 3 marks the second word of a time, and the note names
      // just the first word, so it would fail the way back.
      if (code == 1 || code == 2 || code == 6 || code == 7) {
        const int note = TempoEntry(t, e & 0xFF);
        EXPECT_EQ(note & 0xFF, a) << t << "/" << a;
        // The answering code is three higher: 2 is answered by 5, and 6 by 9, as 0x060B and 0x0904
        // show above.
        EXPECT_EQ(note >> 8, code + 3) << t << "/" << a;
      }
    }
  }
  const uint16_t notes[16] = {0, 4, 8, 12, 16, 18, 24, 32, 36, 48, 72, 96, 144, 192, 384, 0};
  // Compares raw bytes, so the table must hold 16-bit elements as well as equal values.
  EXPECT_EQ(0, std::memcmp(notes, fx_noteLength, sizeof notes));
}

TEST(EffectTables, LookupsOutsideTheTablesAreBounded) {
  // 68 is the first number past the last type, so an off-by-one in the bounds check is caught
  // along with the far values.
  for (int t : {-1, 68, 255, 100000}) {
    EXPECT_EQ(TypeRow(t), nullptr);
    EXPECT_EQ(CtlEntry(t, 0), kNoRow);
    EXPECT_EQ(CtlRowOf(t, 0), nullptr);
    EXPECT_EQ(TempoEntry(t, 0), 0);
    EXPECT_EQ(DispToAdrOfs(t, 0), kNoPos);
    EXPECT_EQ(AdrOfsToPos(t, 0), kNoPos);
  }
  for (int a : {-1, 32, 1000}) {
    EXPECT_EQ(CtlEntry(0, a), kNoRow);
    EXPECT_EQ(TempoEntry(7, a), 0);
    EXPECT_EQ(DispToAdrOfs(0, a), kNoPos);
  }
  EXPECT_EQ(CtlRowOf(7, 0)->max, 27300);
  EXPECT_EQ(CtlRowOf(7, 1), CtlRowOf(7, 0));  // the second word is described by the first
  // An index without a text table yields a table with count 0, so callers test the count before
  // reading entries.
  EXPECT_EQ(TextTableOf(-1).count, 0);
  EXPECT_EQ(TextTableOf(96).count, 0);
  EXPECT_EQ(fxPrmTable(1).count, 0);
  EXPECT_EQ(fxPrmTable(0).values[0], 3);
  // Index 83 is also the stored maximum of control row 0, REV TIME.
  EXPECT_EQ(fxPrmTable(0).values[83], 990);
}

TEST(EffectTables, FrequencyListsAndSmallTables) {
  EXPECT_STREQ(fxFreqListA[0], "16.0 ");
  // List A has 40 steps to a decade: 100 Hz at 32, 1 kHz at 72 and 10 kHz at 112. The blanks
  // belong to the five-character text and are compared too.
  EXPECT_STREQ(fxFreqListA[32], " 100 ");
  EXPECT_STREQ(fxFreqListA[72], "1.00k");
  EXPECT_STREQ(fxFreqListA[112], "10.0k");
  EXPECT_STREQ(fxFreqListA[135], "37.5k");
  EXPECT_STREQ(fxFreqListA[136], "40.0k");
  EXPECT_STREQ(fxFreqListB[0], "20.0 ");
  // List B is coarser, with 60 steps over the three decades from 20 Hz to 20 kHz.
  EXPECT_STREQ(fxFreqListB[60], "20.0k");
  EXPECT_EQ(fx_atanTable[0], 0);
  // The arctangent of 1 is 45 degrees, so index 128 stands for a ratio of 1.
  EXPECT_EQ(fx_atanTable[128], 45);
  EXPECT_EQ(fx_dspAssign[1][2], 255);
  EXPECT_EQ(fx_dspAssign[0][3], 1);
  EXPECT_EQ(fx_frotDegStep[10], 120);
}
