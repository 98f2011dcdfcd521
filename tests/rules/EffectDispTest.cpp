// The effect display library over a memory root at factory state.
#include <cmath>
#include <string>

#include "EffectTestSupport.h"
#include "rules/fx/EffectFormat.h"
#include "rules/fx/EffectRules.h"
#include "rules/fx/EffectTempo.h"

using namespace fx;

namespace {
constexpr uint32_t kAll = 0x1FFF;
int Pos(int type, int offset) { return AdrOfsToPos(type, offset); }
}  // namespace

class EffectDisp : public EffectMemoryTest {
 protected:
  // Writes a main parameter by its address offset through the display library.
  int SetOffset(int unit, int offset, int32_t v) {
    return Set(unit, Pos(UnitType(table, unit), offset), v);
  }
};

TEST_F(EffectDisp, MixBalanceOnEveryUnit) {
  for (int unit = 0; unit < 4; ++unit)
    for (int type : {0, 7, 41, 56, 67}) {
      SetType(unit, type);
      SetPrm(unit, kPrmEffectMix, 42);
      FX_PRMINFO info{};
      ASSERT_EQ(Get(unit, 64, info, kFxName | kFxText | kFxMax | kFxElement | kFxParameter), kFxOk);
      EXPECT_STREQ(info.name, "MIX BAL.");
      EXPECT_STREQ(info.text, " 42%");
      EXPECT_EQ(info.max, 100);
      EXPECT_EQ(info.element, elem::kEffect);
      EXPECT_EQ(info.parameter, kPrmEffectMix);
    }
}

TEST_F(EffectDisp, MainParameterFields) {
  FX_PRMINFO info{};
  // REVERB HALL position 1 shows offset 0 "INI.DLY" (default 360 = 36.0 ms).
  EXPECT_EQ(Get(0, 1, info, kAll), kFxOk);
  EXPECT_EQ(info.defValue, 360);  // the effect library's preset of REVERB HALL
  EXPECT_EQ(info.value, 360);
  EXPECT_EQ(info.max, 5000);
  EXPECT_EQ(info.min, 0);
  EXPECT_STREQ(info.name, "INI.DLY ");
  EXPECT_STREQ(info.text, "  36.0ms");
  EXPECT_EQ(info.element, elem::kEffect);
  EXPECT_EQ(info.channel, 0u);
  EXPECT_EQ(info.parameter, 16u);
  EXPECT_EQ(info.visible, 1);
  EXPECT_EQ(info.type, 0);
  EXPECT_EQ(info.result, kFxOk);

  // With the presets installed the default comes from the type's preset.
  static uint8_t presets[2 * 88] = {};
  presets[85] = 7;
  presets[88 + 85] = 0;
  presets[88 + 20] = 0x01;
  presets[88 + 21] = 0x2C;  // offset 0 = 300
  fx_SetDefaultPresets(presets, 2);
  EXPECT_EQ(Get(0, 1, info, kFxDefault | kFxText), kFxOk);
  EXPECT_EQ(info.defValue, 300);
  SetType(0, 8);  // not in the installed table
  EXPECT_EQ(Get(0, 0, info, kFxDefault), kFxBadType);
  fx_SetDefaultPresets(nullptr, 0);
  EXPECT_EQ(Get(0, 0, info, kFxDefault), kFxOk);
  // REVERB 5.1 has no preset: the other requested fields are still filled.
  SetType(0, 43);
  info.value = -1;
  EXPECT_EQ(Get(0, 0, info, kFxDefault | kFxValue), kFxBadType);
  EXPECT_EQ(info.value, 360);
}

TEST_F(EffectDisp, EmptyAndHiddenPositions) {
  FX_PRMINFO info{};
  EXPECT_EQ(Get(0, 10, info, kFxValue | kFxText), kFxNoParam);
  info.visible = 7;
  EXPECT_EQ(Get(0, 10, info, kFxVisible), kFxOk);
  EXPECT_EQ(info.visible, 0);
  EXPECT_EQ(Get(0, 40, info, kFxValue), kFxNoParam);
  EXPECT_EQ(Get(0, 66, info, kFxValue), kFxBadType);  // no tempo on REVERB HALL
  EXPECT_EQ(Get(0, 66, info, kFxVisible), kFxOk);
  EXPECT_EQ(info.visible, 0);
  EXPECT_EQ(Get(0, 132, info, kFxValue), kFxNoParam);
  EXPECT_EQ(Get(0, -1, info, kFxValue), kFxNoParam);
  EXPECT_EQ(Set(0, 10, 1), kFxNoParam);
  EXPECT_EQ(Set(0, 66, 100), kFxNoParam);
  // M.BAND COMP. describes no parameter at all.
  SetType(1, 61);
  for (int p = 0; p < 32; ++p) {
    EXPECT_EQ(Get(1, p, info, kFxName | kFxText | kFxMax), kFxNoParam) << p;
    EXPECT_EQ(Set(1, p, 5), kFxNoParam) << p;
  }
}

TEST_F(EffectDisp, UnitsOrTypesOutsideTheTablesAnswerTwo) {
  FX_PRMINFO info{};
  for (int unit : {-1, 4, 1000}) {
    EXPECT_EQ(Get(unit, 64, info, kFxValue | kFxResult), kFxBadType);
    EXPECT_EQ(info.result, kFxBadType);
    EXPECT_EQ(Set(unit, 64, 1), kFxBadType);
  }
  // A stored type above 67 (seen while raw reads are on).
  E(elem::kEffect)->SetIndParamCoreComp(2, kPrmEffectType, 200, 0);
  memory.SetRawRead(1);
  EXPECT_EQ(Get(2, 0, info, kFxValue), kFxBadType);
  EXPECT_EQ(Get(2, 64, info, kFxValue), kFxBadType);
  EXPECT_EQ(Set(2, 0, 1), kFxBadType);
  EXPECT_EQ(disp->SetParam2(2, 64, 1, kDirtyAll), kFxBadType);
  EXPECT_EQ(disp->SetParam3(2, 65, 1, kDirtyAll), kFxBadType);
  EXPECT_EQ(disp->GetParamDirty(2, 0, 1, 0), kFxBadType);
  memory.SetRawRead(0);
}

TEST_F(EffectDisp, NoteAndImageResults) {
  FX_PRMINFO info{};
  SetType(0, 7);  // MONO DELAY: delay note at offset 7
  EXPECT_EQ(Get(0, Pos(7, 7), info, kFxText), kFxOk | kFxDelayNote);
  EXPECT_STREQ(info.text, "");
  SetType(0, 12);  // CHORUS: modulation note at offset 13
  EXPECT_EQ(Get(0, Pos(12, 13), info, kFxText), kFxOk | kFxModNote);
  SetType(0, 49);  // M.BAND DYNA.: CMP.RAT at offset 9
  EXPECT_EQ(Get(0, Pos(49, 9), info, kFxText), kFxOk | kFxImage);
  SetType(0, 54);  // REDE260 RATIO 1 (offset 4) at its top: infinite, no text
  SetOffset(0, 4, 120);
  EXPECT_EQ(Get(0, Pos(54, 4), info, kFxText), kFxInfinite);
}

TEST_F(EffectDisp, FreezeSampleWindow) {
  SetRate(1);
  SetType(0, 41);
  ASSERT_EQ(SetOffset(0, 5, 1000), kFxOk);
  ASSERT_EQ(SetOffset(0, 7, 5000), kFxOk);
  ASSERT_EQ(SetOffset(0, 9, 3000), kFxOk);
  // START above END: LOOP moves to lie between them.
  ASSERT_EQ(SetOffset(0, 5, 8000), kFxOk);
  EXPECT_EQ(Offset(0, 5, true), 8000);
  EXPECT_EQ(Offset(0, 9, true), 5000);
  // At normal rate START is limited to 131000.
  ASSERT_EQ(Set(0, 5, 200000), kFxOk);
  EXPECT_EQ(Offset(0, 5, true), 131000);
  FX_PRMINFO info{};
  Get(0, 9, info, kFxValue | kFxMax | kFxName);  // the [SAMPLE] view of START
  EXPECT_EQ(info.value, 131000);
  EXPECT_EQ(info.max, 131000);
  EXPECT_STREQ(info.name, "[SAMPLE]");
  // At high rate 262000 is stored as 15 and 16240 (14 bits a word).
  SetRate(3);
  ASSERT_EQ(Set(0, 9, 262000), kFxOk);
  EXPECT_EQ(Prm(0, 21), 15);
  EXPECT_EQ(Prm(0, 22), 16240);
  Get(0, 5, info, kFxValue | kFxMax);
  EXPECT_EQ(info.value, 262000);
  EXPECT_EQ(info.max, 262000);
  // Both words of the written value carry the change flags.
  E(elem::kEffect)->ResetAllParamDirty(kDirtyAll);
  ASSERT_EQ(Set(0, 6, 200000), kFxOk);  // END (0, 5000) -> (12, 3392)
  EXPECT_EQ(disp->GetParamDirty(0, 6, 2, 0), 1);
  EXPECT_EQ(E(elem::kEffect)->GetIndParamDirty(0, 23, 2, 0), 1);
  EXPECT_EQ(E(elem::kEffect)->GetIndParamDirty(0, 24, 2, 0), 1);
}

TEST_F(EffectDisp, WrenFrequencyRules) {
  SetType(0, 56);
  SetRate(1);
  ASSERT_EQ(SetOffset(0, 20, 3), kFxOk);  // HI TYPE HSH-2
  ASSERT_EQ(SetOffset(0, 21, 60), kFxOk);
  EXPECT_EQ(Offset(0, 21), 72);
  ASSERT_EQ(SetOffset(0, 1, 130), kFxOk);
  EXPECT_EQ(Offset(0, 1), 124);
  SetRate(3);
  ASSERT_EQ(SetOffset(0, 5, 130), kFxOk);
  EXPECT_EQ(Offset(0, 5), 130);
}

TEST_F(EffectDisp, TapeTwinMakeUp) {
  SetType(0, 57);
  ASSERT_EQ(SetOffset(0, 1, 500), kFxOk);
  ASSERT_EQ(SetOffset(0, 5, 600), kFxOk);
  EXPECT_EQ(Offset(0, 11), 500);  // hidden values reach memory
  EXPECT_EQ(Offset(0, 12), 1100);
  ASSERT_EQ(SetOffset(0, 10, 1), kFxOk);
  ASSERT_EQ(SetOffset(0, 1, 510), kFxOk);
  EXPECT_EQ(Offset(0, 5), 590);
  EXPECT_EQ(Offset(0, 10), 1);
  ASSERT_EQ(SetOffset(0, 5, 700), kFxOk);
  EXPECT_EQ(Offset(0, 10), 0);
}

TEST_F(EffectDisp, RedeStereoLink) {
  SetType(0, 54);
  ASSERT_EQ(SetOffset(0, 2, 33), kFxOk);
  ASSERT_EQ(SetOffset(0, 12, 1), kFxOk);
  EXPECT_EQ(Offset(0, 8), 33);  // 0-4 copied to 6-10 when the link goes on
  ASSERT_EQ(SetOffset(0, 10, 77), kFxOk);
  EXPECT_EQ(Offset(0, 4), 77);
  const int32_t out2 = int32_t(Offset(0, 11));
  ASSERT_EQ(SetOffset(0, 5, out2 + 5), kFxOk);
  EXPECT_EQ(Offset(0, 11), out2);
}

TEST_F(EffectDisp, CrossoverOrderAndThresholds) {
  SetType(0, 49);
  ASSERT_EQ(SetOffset(0, 21, 80), kFxOk);  // M-H
  ASSERT_EQ(SetOffset(0, 20, 60), kFxOk);  // L-M
  ASSERT_EQ(SetOffset(0, 21, 40), kFxOk);
  EXPECT_EQ(Offset(0, 20), 40);
  ASSERT_EQ(SetOffset(0, 20, 90), kFxOk);
  EXPECT_EQ(Offset(0, 21), 90);
  ASSERT_EQ(SetOffset(0, 14, 100), kFxOk);  // LIM.THRE -2.0 dB
  ASSERT_EQ(SetOffset(0, 8, 230), kFxOk);   // CMP.THRE -1.0 dB pulls LIM.THRE to 110
  EXPECT_EQ(Offset(0, 14), 110);
  ASSERT_EQ(SetOffset(0, 14, 20), kFxOk);  // LIM.THRE -10.0 dB pushes CMP.THRE to 140
  EXPECT_EQ(Offset(0, 8), 140);
}

TEST_F(EffectDisp, SwitchAndRelativeWrites) {
  SetPrm(0, kPrmEffectBypass, 1);
  E(elem::kEffect)->ResetAllParamDirty(kDirtyAll);
  EXPECT_EQ(disp->SetParam3(0, 65, 1, kDirtyAll), kFxOk);
  EXPECT_EQ(Prm(0, kPrmEffectBypass), 1);
  EXPECT_EQ(disp->GetParamDirty(0, 65, 2, 0), 0);
  EXPECT_EQ(disp->SetParam3(0, 65, 0, kDirtyAll), kFxOk);
  EXPECT_EQ(Prm(0, kPrmEffectBypass), 0);
  EXPECT_EQ(disp->GetParamDirty(0, 65, 2, 1), 1);
  EXPECT_EQ(disp->GetParamDirty(0, 65, 2, 0), 0);           // cleared by the previous call
  EXPECT_EQ(disp->SetParam2(0, 1, -60, kDirtyAll), kFxOk);  // INI.DLY 360 - 60
  EXPECT_EQ(Offset(0, 0), 300);
  EXPECT_EQ(disp->SetParam2(0, 64, -500, kDirtyAll), kFxOk);
  EXPECT_EQ(Prm(0, kPrmEffectMix), 0);
  EXPECT_EQ(disp->SetParam2(0, 99, 1, kDirtyAll), kFxNoParam);
}

TEST_F(EffectDisp, SurroundFieldSubParameters) {
  SetType(0, 62);
  EXPECT_EQ(Set(0, 94, 0), kFxNoParam);
  EXPECT_EQ(Set(0, 94, 1), kFxOk);
  EXPECT_EQ(Offset(0, 16), 2);  // RTZ
  FX_PRMINFO info{};
  Get(0, 94, info, kFxValue);
  EXPECT_EQ(info.value, 1);
  Get(0, 95, info, kFxValue);
  EXPECT_EQ(info.value, 0);
  ASSERT_EQ(Set(0, 103, 0x5ABCDEF), kFxOk);
  Get(0, 103, info, kFxValue);
  EXPECT_EQ(info.value, 0x5ABCDEF & 0x7FFFFFF);
  EXPECT_EQ(Set(0, 97, 1), kFxOk);
  Get(0, 97, info, kFxValue);
  EXPECT_EQ(info.value, 1);
  Get(0, 103, info, kFxValue);
  EXPECT_EQ(info.value, 0x5ABCDEF & 0x7FFFFFF);        // the trigger bit is not part of the time
  EXPECT_EQ(Get(0, 104, info, kFxValue), kFxNoParam);  // a time of AUTO DOPPLER only
  Get(0, 109, info, kFxVisible);
  EXPECT_EQ(info.visible, 1);
  Get(0, 110, info, kFxVisible);
  EXPECT_EQ(info.visible, 0);
  SetType(0, 64);
  EXPECT_EQ(Set(0, 108, 5), kFxOk);
  EXPECT_EQ(Prm(0, 45), 1);
  EXPECT_EQ(Set(0, 107, 3), kFxOk);
  EXPECT_EQ(Prm(0, 45), 0);
}

TEST_F(EffectDisp, EqAlgorithmSwitchIsLimitedToOne) {
  SetType(0, 56);
  EXPECT_EQ(Set(0, 88, 5), kFxOk);
  EXPECT_EQ(Prm(0, 42), 1);
  EXPECT_EQ(Set(0, 87, -3), kFxOk);
  EXPECT_EQ(Prm(0, 42), 0);
  EXPECT_EQ(disp->SetSwtEQAlgoTypeData(0, 86, 1, kDirtyAll), kFxBadPos);
  EXPECT_EQ(Prm(0, 42), 0);
  SetType(0, 0);
  EXPECT_EQ(Set(0, 88, 1), kFxNoParam);  // not shown for other types
}

TEST_F(EffectDisp, RoomGeometryAndAngles) {
  EXPECT_EQ(disp->ambio_Atan2(0, 5), 0);
  EXPECT_EQ(disp->ambio_Atan2(0, -5), 180);
  EXPECT_EQ(disp->ambio_Atan2(0, 0), 180);
  EXPECT_EQ(disp->ambio_Atan2(5, 5), 45);
  EXPECT_EQ(disp->ambio_Atan2(5, 0), 90);
  EXPECT_EQ(disp->ambio_Atan2(-5, -5), 225);
  EXPECT_EQ(disp->ambio_Atan2(-5, 0), 270);
  EXPECT_EQ(disp->ambio_Atan2(-1, 100000), 360);
  EXPECT_EQ(disp->ambio_Atan2(1, 2), 27);

  SetType(0, 62);
  ASSERT_EQ(SetOffset(0, 9, 30), kFxOk);  // ASPECT 1/1: half sizes 63
  ASSERT_EQ(SetOffset(0, 12, 2), kFxOk);  // SRC MODE "LIS"
  ASSERT_EQ(SetOffset(0, 0, 63), kFxOk);
  ASSERT_EQ(SetOffset(0, 1, 63), kFxOk);
  ASSERT_EQ(SetOffset(0, 4, 100), kFxOk);  // listener to the right
  ASSERT_EQ(SetOffset(0, 5, 63), kFxOk);
  EXPECT_EQ(Offset(0, 2), 270);            // (630 - 0) mod 360
  ASSERT_EQ(SetOffset(0, 5, 100), kFxOk);  // and to the front
  EXPECT_EQ(Offset(0, 2), 225);

  // Key frames stay inside the frame length.
  ASSERT_EQ(SetOffset(0, 20, 100), kFxOk);
  ASSERT_EQ(SetOffset(0, 22, 80), kFxOk);
  ASSERT_EQ(SetOffset(0, 21, 90), kFxOk);  // KEY1 past KEY2: both become KEY2
  EXPECT_EQ(Offset(0, 21), 80);
  EXPECT_EQ(Offset(0, 22), 80);
  // F/R link copies the divergence.
  ASSERT_EQ(SetOffset(0, 24, 11), kFxOk);
  ASSERT_EQ(SetOffset(0, 26, 1), kFxOk);
  EXPECT_EQ(Offset(0, 25), 11);
  ASSERT_EQ(SetOffset(0, 25, 7), kFxOk);
  EXPECT_EQ(Offset(0, 24), 7);
}

TEST_F(EffectDisp, DopplerClosestPoint) {
  SetType(0, 63);
  ASSERT_EQ(SetOffset(0, 6, 180), kFxOk);  // path along +x
  ASSERT_EQ(SetOffset(0, 7, 64), kFxOk);   // straight
  ASSERT_EQ(SetOffset(0, 4, 4200), kFxOk);
  ASSERT_EQ(SetOffset(0, 5, 3700), kFxOk);  // inflection point (1000, 500)
  EXPECT_EQ(Prm(0, 42), 6400);
  EXPECT_EQ(Prm(0, 43), 6900);
  ASSERT_EQ(SetOffset(0, 4, 3200), kFxOk);
  ASSERT_EQ(SetOffset(0, 5, 4200), kFxOk);  // (0, 1000)
  for (int c : {100, 0}) {
    ASSERT_EQ(SetOffset(0, 7, c), kFxOk);
    // Brute-force the nearest point of y = k x^2 + 1000 to the origin.
    const double k =
        c > 63 ? std::pow(2.0, (c - 136) / 8.0) / 200 : -std::pow(2.0, (-c - 8) / 8.0) / 200;
    double bestX = 0, bestD = 1e300;
    for (double x = -3000; x <= 3000; x += 0.25) {
      const double y = k * x * x + 1000, d = x * x + y * y;
      if (d < bestD - 1e-9) {
        bestD = d;
        bestX = x;
      }
    }
    SCOPED_TRACE(c);
    EXPECT_NEAR(Prm(0, 42), bestX + 6400, 2.0);
    EXPECT_NEAR(Prm(0, 43), k * bestX * bestX + 1000 + 6400, 2.0);
  }
  EXPECT_NEAR(disp->ambio_cuberoot(27.0), 3.0, 1e-6);
  EXPECT_NEAR(disp->ambio_lcuberoot(-8.0), -2.0, 1e-9);
  EXPECT_EQ(disp->ambio_cuberoot(0), 0);
}

TEST_F(EffectDisp, DopplerTimeWindow) {
  SetType(0, 63);
  FX_PRMINFO info{};
  ASSERT_EQ(Set(0, 104, 52000000), kFxOk);  // T0 past 23:40:00
  Get(0, 104, info, kFxValue);
  EXPECT_EQ(info.value, 51119980);
  ASSERT_EQ(Set(0, 106, 52000000), kFxOk);  // T2 at most two minutes less a frame after T0
  Get(0, 106, info, kFxValue);
  EXPECT_EQ(info.value, 51119980 + 72000 - 20);
  ASSERT_EQ(Set(0, 105, 1000), kFxOk);  // T1 within 20 minutes of T0
  Get(0, 105, info, kFxValue);
  EXPECT_EQ(info.value, 51119980 - 720000);
}

TEST_F(EffectDisp, RotationDegreeSteps) {
  SetType(0, 64);
  ASSERT_EQ(SetOffset(0, 1, 3), kFxOk);  // 6 degree steps
  ASSERT_EQ(SetOffset(0, 0, 17), kFxOk);
  EXPECT_EQ(Offset(0, 0), 18);
  ASSERT_EQ(SetOffset(0, 0, 358), kFxOk);
  EXPECT_EQ(Offset(0, 0), 0);
}

TEST_F(EffectDisp, TempoFollowsNotesAndBpm) {
  SetType(0, 7);  // MONO DELAY: DELAY (two words) 0-1, SYNC 6, NOTE 7
  ASSERT_EQ(SetOffset(0, 6, 1), kFxOk);
  ASSERT_EQ(SetOffset(0, 7, 9), kFxOk);  // quarter note at 120 BPM
  EXPECT_EQ(Offset(0, 0, true), 5000);
  ASSERT_EQ(Set(0, 66, 90), kFxOk);
  EXPECT_EQ(Prm(0, kPrmEffectBPM), 90);
  EXPECT_EQ(Offset(0, 0, true), 6667);
  ASSERT_EQ(Set(0, 66, 120), kFxOk);
  EXPECT_EQ(Offset(0, 0, true), 5000);  // back from the base, no rounding drift
  // A delay write picks the nearest note.
  ASSERT_EQ(SetOffset(0, 0, 2500), kFxOk);
  EXPECT_EQ(Offset(0, 7), dlyToNote(2500, 120));
  // The longest delay at a low BPM raises the BPM so the delay fits.
  ASSERT_EQ(SetOffset(0, 0, 27300), kFxOk);
  ASSERT_EQ(Set(0, 66, 60), kFxOk);
  EXPECT_EQ(Prm(0, kPrmEffectBPM), 120);
  EXPECT_EQ(Offset(0, 0, true), 27300);
  // With SYNC off a BPM write changes the BPM only; 10 is taken as 25, 400 as 300.
  ASSERT_EQ(SetOffset(0, 0, 1000), kFxOk);
  ASSERT_EQ(SetOffset(0, 6, 0), kFxOk);
  ASSERT_EQ(Set(0, 66, 10), kFxOk);
  EXPECT_EQ(Prm(0, kPrmEffectBPM), 25);
  EXPECT_EQ(Offset(0, 0, true), 1000);
  ASSERT_EQ(Set(0, 66, 400), kFxOk);
  EXPECT_EQ(Prm(0, kPrmEffectBPM), 300);
}

TEST_F(EffectDisp, TempoBaseHoldingHugeValuesStaysInRange) {
  SetType(0, 7);
  // Switching SYNC on over a delay the console wrote as two full words takes the longest note.
  SetPrm(0, 16, 16383);
  SetPrm(0, 17, 16383);
  ASSERT_EQ(SetOffset(0, 6, 1), kFxOk);
  EXPECT_EQ(Offset(0, 7), 14);
  EXPECT_EQ(E(elem::kBackupEffect)->GetIndParam(0, kPrmTempoBase1), 16383);
  // A console wrote a base delay far beyond the row (two full 14-bit words).
  E(elem::kBackupEffect)->SetIndParam(0, kPrmTempoBase1, 16383, kDirtyAll);
  E(elem::kBackupEffect)->SetIndParam(0, kPrmTempoBase1 + 1, 16383, kDirtyAll);
  ASSERT_EQ(Set(0, 66, 25), kFxOk);
  EXPECT_LE(Prm(0, kPrmEffectBPM), 300);
  EXPECT_GE(Prm(0, kPrmEffectBPM), 25);
  EXPECT_LE(Offset(0, 0, true), 27300);
}
