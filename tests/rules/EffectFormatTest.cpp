// Value texts of the effect formatter and the texts about effect types.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "EffectTestSupport.h"
#include "rules/fx/EffectFormat.h"
#include "rules/fx/EffectFormatTables.h"

using namespace fx;

namespace {
// y_decimal edits its text in place, so the literal is copied first: six characters and the
// terminator.
std::string Decimal(const char* six, int decimals) {
  char t[7];
  std::memcpy(t, six, 7);
  y_decimal(6, decimals, t);
  return t;
}

// Builds a control row that selects a formatter by its func number. The copies take fixed lengths,
// so unit must be exactly two characters, padded as in "m ".
FxCtlRow Row(uint16_t func, const char* unit = "  ", int32_t max = 100, int16_t offset = 0) {
  FxCtlRow r{};
  std::memcpy(r.name, "TEST    ", 9);
  std::memcpy(r.unit, unit, 3);
  r.max = max;
  r.offset = offset;
  r.format = 0x006B;
  r.func = func;
  return r;
}
}  // namespace

TEST(EffectFormat, DecimalPointRule) {
  EXPECT_EQ(Decimal("    83", 1), "   8.3");
  EXPECT_EQ(Decimal("     5", 2), "  0.05");
  // Making room for the point moves the leading digits one place left, and the 1 lands where the
  // minus stood.
  EXPECT_EQ(Decimal("  -120", 1), "  12.0");  // the sign is lost
  EXPECT_EQ(Decimal("   -60", 0), "    60");
  EXPECT_EQ(Decimal("    22", 3), " 0.022");
  EXPECT_EQ(Decimal("     0", 1), "   0.0");
}

class EffectFormatMemory : public EffectMemoryTest {
 protected:
  // The buffer starts as eight '#', so a formatter that writes nothing is recognisable by
  // "########". The value is passed with the row's offset already added.
  std::string Text(const FxCtlRow& row, int32_t v, int* result = nullptr) {
    char t[9];
    std::memset(t, '#', 8);
    t[8] = 0;
    const int r = fxPrmFunc(v, t, &row, table);
    if (result) *result = r;
    return t;
  }
  // Stores the frame rate code in the setup element; the formatter reaches it through the table
  // passed by Text.
  void SetFrames(int code) {
    E(elem::kSetupTimeReference)->SetIndParam(0, kPrmTimeRefFrames, code, kDirtyAll);
  }
};

TEST_F(EffectFormatMemory, DocumentedTexts) {
  // Value 0 means off; above it the level is v - 61, so 1 gives -60 dB and 61 gives 0 dB.
  const FxCtlRow gate = Row(1, "dB", 61);
  EXPECT_EQ(Text(gate, 0), "   OFF  ");
  EXPECT_EQ(Text(gate, 1), "-   60dB");
  EXPECT_EQ(Text(gate, 61), "     0dB");
  const FxCtlRow lpf = Row(2, "Hz", 101);
  EXPECT_EQ(Text(lpf, 101), "  Thru  ");
  EXPECT_EQ(Text(lpf, 0), " 50.0 Hz");
  EXPECT_EQ(Text(Row(3, "Hz"), 0), "  Thru  ");
  // Half-decibel steps around zero: -24 is -12.0 dB and 1 is +0.5 dB, while 0 carries no sign.
  const FxCtlRow eqg = Row(11, "dB", 48, -24);
  EXPECT_EQ(Text(eqg, -24), "- 12.0dB");
  EXPECT_EQ(Text(eqg, 0), "   0.0dB");
  EXPECT_EQ(Text(eqg, 1), "+  0.5dB");
  // Tenths of a metre from the centre at 3200: 3255 is 55 steps, or 5.5 m right, and 1000 is 2200
  // steps, or 220.0 m left. Formatter 73 mirrors the sides, so 3100 reads as right.
  const FxCtlRow inflx = Row(72, "m ", 6400);
  EXPECT_EQ(Text(inflx, 3200), "CENTER  ");
  EXPECT_EQ(Text(inflx, 3255), "  R5.5m ");
  EXPECT_EQ(Text(inflx, 1000), "L220.0m ");
  EXPECT_EQ(Text(Row(73, "m "), 3100), " R10.0m ");
  // Steps of 0.05 Hz, so 800 gives 40.00 Hz.
  EXPECT_EQ(Text(Row(8, "Hz", 799, 1), 1), "  0.05Hz");
  EXPECT_EQ(Text(Row(8, "Hz", 799, 1), 800), " 40.00Hz");
  EXPECT_EQ(Text(Row(36), 15), "  oo:1  ");
  EXPECT_EQ(Text(Row(19), 63), "CENTER  ");
  EXPECT_EQ(Text(Row(31), 62), "   ALL  ");
  // For an infinite value only the return code tells the caller; the text stays untouched.
  int r = 0;
  EXPECT_EQ(Text(Row(62), 120, &r), "########");
  EXPECT_EQ(r, kFxInfinite);
}

TEST_F(EffectFormatMemory, FreezeTimesUseTheSampleRateAndNeverOverflow) {
  const FxCtlRow start = fx_prmCtl[kRowFrzStart];
  SetRate(1);
  // At 48 kHz, 48000 samples last exactly one second.
  EXPECT_EQ(Text(start, 48000), "1000.0ms");
  // 262000 x 10000 does not fit 32 bits; the time is still right.
  SetRate(0);
  // 262000 / 44100 s is 5941.04 ms. At 96 kHz below, 2729.17 ms is rounded to 2729.2.
  EXPECT_EQ(Text(start, 262000), "5941.0ms");
  SetRate(3);
  EXPECT_EQ(Text(start, 262000), "2729.2ms");
}

TEST_F(EffectFormatMemory, FramesFollowTheFrameRate) {
  const FxCtlRow frames = Row(69);
  SetFrames(0);
  // Seconds, then the frames left over. With 30 frames a second 100 is 3 x 30 + 10; with 25 it is
  // exactly 4 seconds; with 24 it is 4 x 24 + 4.
  EXPECT_EQ(Text(frames, 100), "003.10  ");
  SetFrames(4);
  EXPECT_EQ(Text(frames, 100), "004.00  ");
  SetFrames(5);
  EXPECT_EQ(Text(frames, 100), "004.04  ");
}

TEST_F(EffectFormatMemory, IndexesWithoutFormatterOrOutsideATableAnswerFour) {
  for (uint16_t f : {0, 45, 49, 61, 96, 255}) {
    int r = 0;
    EXPECT_EQ(Text(Row(f), 1, &r), "########") << f;
    EXPECT_EQ(r, kFxNoParam);
  }
  for (int v : {-1, 3, 1000000}) {
    int r = 0;
    Text(Row(9), v, &r);
    EXPECT_EQ(r, kFxNoParam) << v;
  }
  int r = 0;
  Text(Row(10, "Hz"), 105, &r);  // past the end of the frequency list
  EXPECT_EQ(r, kFxNoParam);
}

TEST_F(EffectFormatMemory, EveryRowFormatsItsWholeRangeInsideEightCharacters) {
  FX_PRM b{};
  // fxPrmFunc2 also reads the parameter block and refuses a type that does not fit the row, so the
  // block gets type 58.
  b.type = 58;
  for (int r = 0; r < kNumCtlRows; ++r) {
    const FxCtlRow& row = fx_prmCtl[r];
    // The low end, middle and top of the row's range, counted from 0; the row's offset is added at
    // the call.
    for (int32_t v : {int32_t(0), row.max / 2, row.max}) {
      char t[12];
      std::memset(t, '#', sizeof t);
      t[8] = 0;
      const int k = FormatKind(row.format);
      if (k == kDispFunc || k == kDispFuncNoUnit) {
        const int res = fxPrmFunc(v + row.offset, t, &row, table);
        EXPECT_TRUE(res == kFxOk || res == kFxInfinite) << "row " << r << " value " << v;
      } else if (k == kDispFunc2) {
        EXPECT_EQ(fxPrmFunc2(v + row.offset, t, &row, &b, table), kFxOk) << r;
      }
      // The terminator must survive and the '#' after it must be intact, which shows that no text
      // ran past eight characters.
      EXPECT_EQ(t[8], 0);
      EXPECT_EQ(t[9], '#');
    }
  }
}

TEST_F(EffectFormatMemory, LumenReverbTimeFollowsTheRoomSize) {
  const FxCtlRow& row = fx_prmCtl[206];
  FX_PRM b{};
  b.type = 58;
  b.prm[5] = 30;  // room size at the base: the table time itself
  char t[9];
  EXPECT_EQ(fxPrmFunc2(0, t, &row, &b, table), kFxOk);
  EXPECT_STREQ(t, "  0.30s ");
  // Table entry 10 is 13 tenths of a second, so 13 x 10 x 1.035 = 134.55 hundredths, rounded by
  // the added 0.5 to 135, or 1.35 s.
  b.prm[5] = 31;  // one step larger: x 1.035
  fxPrmFunc2(10, t, &row, &b, table);
  const double expect = fxPrmTable(0).values[10] * 10 * 1.035 + 0.5;
  char want[9];
  PutNumber(want, int64_t(expect), 2);
  PutUnit(want, &row);
  EXPECT_STREQ(t, want);
  // A block of another type is refused, and so is a row that does not use this formatter.
  b.type = 57;
  EXPECT_EQ(fxPrmFunc2(0, t, &row, &b, table), kFxBadType);
  EXPECT_EQ(fxPrmFunc2(0, t, &fx_prmCtl[0], &b, table), kFxNoParam);
}

// The speed, LFO rate, level and depth tables of the add-on phaser and
// modulation types are known in full, and their rows reach the last entry.
TEST_F(EffectFormatMemory, AddOnTablesKnownInFull) {
  // Goes from the type to its parameter set, then from the address offset to the control row.
  auto row = [](int type, int a) -> const FxCtlRow& {
    return fx_prmCtl[fx_prmTypeNum[fx_type[type].paramSet][a]];
  };
  const FxCtlRow& zud = row(65, 1);
  EXPECT_EQ(zud.max, 251);
  // Entry 0 holds a word in place of a speed; the numeric entries follow it.
  EXPECT_EQ(Text(zud, 0), "  SYNC  ");
  EXPECT_EQ(Text(zud, 13), " 0.125Hz");
  EXPECT_EQ(Text(zud, 126), " 1.000Hz");
  EXPECT_EQ(Text(zud, 233), " 7.178Hz");
  EXPECT_EQ(Text(zud, 251), "10.000Hz");
  EXPECT_EQ(Text(row(66, 0), 126), " 1.000Hz");
  const FxCtlRow& manual = row(66, 1);
  EXPECT_EQ(manual.max, 250);
  // Even steps of 0.04: 5 gives 0.20 and 250 gives 10.00.
  EXPECT_EQ(Text(manual, 5), "  0.20  ");
  EXPECT_EQ(Text(manual, 250), " 10.00  ");
  // The two rates use separate tables: entry 1 is 0.067 Hz in one and 0.111 Hz in the other.
  const FxCtlRow& rate1 = row(67, 0);
  const FxCtlRow& rate2 = row(67, 2);
  EXPECT_EQ(rate1.max, 251);
  EXPECT_EQ(Text(rate1, 1), " 0.067Hz");
  EXPECT_EQ(Text(rate1, 206), "10.030Hz");
  EXPECT_EQ(Text(rate1, 251), "20.000Hz");
  EXPECT_EQ(Text(rate2, 1), " 0.111Hz");
  EXPECT_EQ(Text(rate2, 202), "10.070Hz");
  // Runs from 1.00 to 10.00 in steps of 0.036, so 125 lands on 5.50.
  const FxCtlRow& depth = row(67, 4);
  EXPECT_EQ(depth.max, 250);
  EXPECT_EQ(Text(depth, 0), "  1.00  ");
  EXPECT_EQ(Text(depth, 125), "  5.50  ");
  EXPECT_EQ(Text(depth, 250), " 10.00  ");
  EXPECT_EQ(Text(row(67, 5), 250), " 10.00  ");  // FB A
}

// The tape deck: each deck names one of the four machines its editor offers,
// the tape kind is old or new, the speed 15 or 30 inches.
TEST_F(EffectFormatMemory, TapeDeckRowsMatchItsEditor) {
  auto row = [](int a) -> const FxCtlRow& {
    return fx_prmCtl[fx_prmTypeNum[fx_type[57].paramSet][a]];
  };
  // Offsets 0 and 4 select the machine of each deck and must offer the same names.
  for (int deck : {0, 4}) {
    SCOPED_TRACE(deck);
    EXPECT_EQ(row(deck).max, 3);
    EXPECT_EQ(Text(row(deck), 0), "Swss70  ");
    EXPECT_EQ(Text(row(deck), 2), "Swss85  ");
    EXPECT_EQ(Text(row(deck), 3), "Amer70  ");
  }
  EXPECT_EQ(row(8).max, 1);
  EXPECT_EQ(Text(row(8), 1), "   30i  ");
  EXPECT_EQ(row(9).max, 1);
  EXPECT_EQ(Text(row(9), 0), "   Old  ");
  EXPECT_EQ(Text(row(9), 1), "   New  ");
}

// The REV TIME table: 0.3-4.9 s in 0.1 s steps, 5.0-10.0 s in 0.5 s steps,
// 11-20 s in 1 s steps, then 25 and 30 s (the LUMEN reverb time's 70 values).
TEST(EffectFormat, ReverbTimeTable) {
  const FxNumberTable t = fxPrmTable(0);
  // Fatal on purpose: the loop below reads up to index 83.
  ASSERT_EQ(t.count, 84);
  // Index and value in tenths of a second, chosen where the step changes: 47 is 5.0 s, 48 is 5.5
  // s, 58 is 11 s.
  const std::pair<int, int> rows[] = {{0, 3},    {46, 49},  {47, 50},  {48, 55},  {57, 100},
                                      {58, 110}, {67, 200}, {68, 250}, {69, 300}, {83, 990}};
  for (const auto& r : rows) EXPECT_EQ(t.values[r.first], r.second) << r.first;
  EXPECT_EQ(fx_prmCtl[206].max, 69);
}

TEST_F(EffectFormatMemory, TypeTexts) {
  char t[32];
  EXPECT_EQ(fx_getTypeName(41, t), kFxOk);
  EXPECT_STREQ(t, "FREEZE          ");
  // Types end at 67, so 68 is the first number refused.
  EXPECT_EQ(fx_getTypeName(68, t), kFxBadType);
  EXPECT_EQ(fx_getIOType(table, 0, t), kFxOk);
  EXPECT_STREQ(t, "1IN/2OUT");
  EXPECT_EQ(fx_getIOType(table, 44, t), kFxOk);
  EXPECT_STREQ(t, "8IN/8OUT");
  EXPECT_EQ(fx_getIOType(table, 68, t), kFxBadType);
  // Surround codes take their count from the surround mode.
  E(elem::kSceneSurroundMode)->SetIndParam(0, 0, 1, kDirtyAll);
  fx_getIOType(table, 64, t);
  EXPECT_STREQ(t, "4IN/4OUT");
  E(elem::kSceneSurroundMode)->SetIndParam(0, 0, 3, kDirtyAll);
  fx_getIOType(table, 64, t);
  EXPECT_STREQ(t, "7IN/7OUT");

  // This variant takes a unit rather than a type and pads the name to 12 characters.
  EXPECT_EQ(fx_getTypeName2(table, 0, t), kFxOk);
  EXPECT_STREQ(t, "REVERB HALL ");
  SetType(1, 56);
  fx_getTypeName2(table, 1, t);
  EXPECT_STREQ(t, "WREN601     ");
  // With its utility parameter at 0 the unit shows this text in place of its type name. The
  // channel check on unit 2 further down relies on this setting too.
  SetPrm(2, kPrmEffectUtility, 0);
  fx_getTypeName2(table, 2, t);
  EXPECT_STREQ(t, "Not Work !! ");

  FX_CHN chn;
  EXPECT_EQ(fx_getFxChInfo(table, 0, &chn), kFxOk);  // 0x11 in, 0x02 out
  const uint8_t in[4] = {0, 1, 0, 255}, out[4] = {0, 1, 8, 9};
  EXPECT_EQ(0, std::memcmp(chn.in, in, 4));
  EXPECT_EQ(0, std::memcmp(chn.out, out, 4));
  SetType(0, 45);
  EXPECT_EQ(fx_getFxChInfo(table, 0, &chn), kFxBadType);
  const uint8_t idle[4] = {0, 1, 255, 255};
  fx_getFxChInfo(table, 2, &chn);
  EXPECT_EQ(0, std::memcmp(chn.in, idle, 4));
  EXPECT_EQ(fx_getConf(), kFxOk);
}
