// Effect type validity, the recall fix-ups and the address conversions.
#include <cstring>
#include <set>

#include "EffectTestSupport.h"
#include "model/Library.h"
#include "model/MemUtil.h"
#include "rules/fx/EffectFormat.h"
#include "rules/fx/EffectRules.h"

using namespace fx;

class EffectRules : public EffectMemoryTest {
 protected:
  void TearDown() override {
    mem_SetFxTypeValidityCheck(nullptr);
    EffectMemoryTest::TearDown();
  }
  void SetAddOn(int type, int on) {
    E(elem::kEffectAddOnEnable)->SetIndParam(type, 0, on, kDirtyAll);
  }
  void SetPair(int unit, uint32_t param, int64_t v) {
    SetPrm(unit, param, int32_t(v >> 14));
    SetPrm(unit, param + 1, int32_t(v & 0x3FFF));
  }
  int64_t Pair(int unit, uint32_t param) {
    return int64_t(Prm(unit, param)) << 14 | Prm(unit, param + 1);
  }
  int32_t SceneEdited() { return E(267)->GetIndParam(0, 2); }
  CLibraryBase* EffectLibrary() { return memory.GetLibraryTable()[kLibEffect]; }
};

TEST_F(EffectRules, ValidityAgainstProcessorsAndAddOns) {
  struct Case {
    uint32_t unit, type;
    int rate, addOn;
    MemStatus expect;
  };
  const Case cases[] = {
      {2, 18, 1, 0, kEffNotAvailable},  // HQ.PITCH into unit 3
      {0, 18, 3, 0, kMemNoError},       // into unit 1 at 96 kHz
      {1, 41, 2, 0, kMemNoError},
      {3, 41, 1, 0, kEffNotAvailable},
      {2, 0, 3, 0, kEffUnitUnavailable},  // an ordinary type into unit 3 at 96 kHz
      {3, 49, 2, 0, kEffUnitUnavailable},
      {3, 42, 1, 0, kMemNoError},
      {2, 18, 3, 0, kEffNotAvailable},  // ... but not every type: these are never available
      {2, 41, 3, 0, kEffNotAvailable},
      {2, 43, 3, 0, kEffNotAvailable},
      {3, 64, 3, 0, kEffNotAvailable},
      {2, 52, 3, 0, kEffAddOnNotEnabled},  // and a missing add-on comes first
      {2, 52, 3, 1, kEffUnitUnavailable},
      {0, 52, 1, 0, kEffAddOnNotEnabled},
      {0, 67, 0, 1, kMemNoError},
      {0, 43, 1, 1, kEffNotAvailable},  // REVERB 5.1 and ROOM ER: any unit
      {1, 62, 0, 1, kEffNotAvailable},
      {0, 61, 1, 1, kEffNotAvailable},
      {4, 0, 1, 0, kEffNotAvailable},  // unit or type out of range
      {0, 68, 1, 0, kEffNotAvailable},
      {0, 255, 1, 0, kEffNotAvailable},
  };
  for (const Case& c : cases) {
    SetRate(c.rate);
    SetAddOn(52, c.addOn);
    SetAddOn(67, c.addOn);
    EXPECT_EQ(fx_chkRclValidity(c.unit, c.type, 0, 0, table), c.expect)
        << "unit " << c.unit << " type " << c.type << " rate " << c.rate;
  }
  // Units 1 and 2 at normal rate with every add-on installed run all but the never-available types.
  SetRate(1);
  for (int t = 0; t < 68; ++t) SetAddOn(t, 1);
  for (uint32_t t = 0; t < 68; ++t) {
    const bool never = (t >= 43 && t <= 48) || t == 50 || t == 51 || (t >= 61 && t <= 64);
    for (uint32_t u = 0; u < 2; ++u)
      EXPECT_EQ(fx_chkRclValidity(u, t, 0, 0, table), never ? kEffNotAvailable : kMemNoError) << t;
  }
  // Units 3 and 4 at 96 kHz: not every type gives "unit unavailable"; the types no unit 3/4
  // can run give -12, and an add-on that is not installed gives -13 before the rate counts.
  SetRate(3);
  for (int addOns : {1, 0}) {
    for (int t = 0; t < 68; ++t) SetAddOn(t, addOns);
    for (uint32_t t = 0; t < 68; ++t) {
      const bool never =
          t == 18 || t == 41 || (t >= 43 && t <= 48) || t == 50 || t == 51 || (t >= 61 && t <= 64);
      const bool addOn = (t >= 52 && t <= 60) || t >= 65;
      const MemStatus expect = never                ? kEffNotAvailable
                               : (addOn && !addOns) ? kEffAddOnNotEnabled
                                                    : kEffUnitUnavailable;
      for (uint32_t u = 2; u < 4; ++u)
        EXPECT_EQ(fx_chkRclValidity(u, t, 0, 0, table), expect) << "unit " << u << " type " << t;
    }
  }
}

TEST_F(EffectRules, OlderChecks) {
  SetAddOn(55, 0);
  EXPECT_EQ(fx_chkHugeFxType(0, 42, table), 0);
  EXPECT_EQ(fx_chkHugeFxType(0, 43, table), 1);
  EXPECT_EQ(fx_chkHugeFxType(0, 55, table), 1);
  EXPECT_EQ(fx_chkHugeFxType(4, 0, table), 1);
  EXPECT_EQ(fx_chkUsableFxType(2, 18, table), 2);
  EXPECT_EQ(fx_chkUsableFxType(0, 55, table), 3);
  EXPECT_EQ(fx_chkUsableFxType(0, 43, table), 1);
  SetAddOn(55, 1);
  EXPECT_EQ(fx_chkHugeFxType(0, 55, table), 0);
  EXPECT_EQ(fx_chkUsableFxType(0, 55, table), 0);
}

TEST_F(EffectRules, InstalledAsTheMemoryModelsTypeCheck) {
  SetRate(3);
  SetType(1, 18);
  const uint32_t types[4] = {0, 0, 18, 45};
  EXPECT_EQ(mem_FxTypeValidity(2, 18, table), kMemNoError);  // nothing installed: valid
  fx_InstallValidityCheck();
  EXPECT_EQ(mem_FxTypeValidity(2, 18, table), kEffNotAvailable);
  EXPECT_EQ(mem_FxTypeValidity(2, 0, table), kEffUnitUnavailable);
  EXPECT_EQ(mem_FxTypeCombiValidity(2, types, table), kEffNotAvailable);
  EXPECT_EQ(mem_FxTypeCombiValidity(0, types, table), kMemNoError);
}

TEST_F(EffectRules, FreezeClipAndLoopOrder) {
  SetRate(1);
  SetType(1, 41);
  SetPair(1, 21, 1000);
  SetPair(1, 23, 200000);
  SetPair(1, 25, 500);
  ClearSceneEdited();
  fx_frzClipSample(table, 1);
  EXPECT_EQ(Pair(1, 21), 1000);
  EXPECT_EQ(Pair(1, 23), 131000);
  EXPECT_EQ(Pair(1, 25), 1000);
  EXPECT_EQ(SceneEdited(), 0);  // fix-ups do not count as an edit
  SetRate(3);
  SetPair(1, 23, 200000);
  fx_frzClipSample(table, 1);
  EXPECT_EQ(Pair(1, 23), 200000);
  SetType(2, 0);
  SetPair(2, 21, 200000);
  fx_frzClipSample(table, 2);  // not FREEZE: untouched
  EXPECT_EQ(Pair(2, 21), 200000);
}

TEST_F(EffectRules, WrenAndTapeAndUtilityFixups) {
  SetType(0, 56);
  SetPrm(0, 17, 130);
  SetRate(2);
  fx_limitWrenFreq(table, 0);
  EXPECT_EQ(Prm(0, 17), 130);
  SetRate(0);
  fx_limitWrenFreq(table, 0);
  EXPECT_EQ(Prm(0, 17), 124);

  SetType(1, 57);
  SetPrm(1, 17, 300);
  SetPrm(1, 21, 400);
  fx_setTapeMakeUp(table, 1);
  EXPECT_EQ(Prm(1, 28), 700);
  EXPECT_EQ(Prm(1, 27), 300);

  SetRate(3);
  ClearSceneEdited();
  fx_setAllocAndUtility(table);
  const int32_t expect[4] = {1, 1, 0, 0};
  char name[16];
  for (int u = 0; u < 4; ++u) EXPECT_EQ(Prm(u, kPrmEffectUtility), expect[u]);
  fx_getTypeName2(table, 3, name);
  EXPECT_STREQ(name, "Not Work !! ");
  SetRate(1);
  fx_setAllocAndUtility(table);
  EXPECT_EQ(Prm(3, kPrmEffectUtility), 1);
  EXPECT_EQ(SceneEdited(), 0);
}

TEST_F(EffectRules, SceneRecallCallback) {
  SetRate(1);
  for (int u = 0; u < 4; ++u) {
    SetType(u, 41);
    SetPair(u, 23, 150000);
  }
  fx_ScnRecallCallBack(kLibCbStore, {table, kDirtyAll, 1, 0, 0});
  EXPECT_EQ(Pair(3, 23), 150000);
  fx_ScnRecallCallBack(kLibCbRecall, {table, kDirtyAll, 1, 0, 0});
  for (int u = 0; u < 4; ++u) EXPECT_EQ(Pair(u, 23), 131000) << u;
  // The tempo base is taken from the recalled values before the clip.
  EXPECT_EQ(E(elem::kBackupEffect)->GetIndParam(2, kPrmTempoBase1 + 7), 150000 >> 14);
}

TEST_F(EffectRules, EffectLibraryRefusesAndFixesUp) {
  CLibraryBase* lib = EffectLibrary();
  ASSERT_NE(lib, nullptr);
  fx_InstallValidityCheck();
  fx_comnInit(table, memory.GetLibraryTable());

  // A type the console cannot run, or an add-on that is not installed, is never stored.
  SetType(0, 43);
  EXPECT_EQ(lib->Store(0, 0, 60, kDirtyAll), kEffNotAvailable);
  SetType(0, 52);
  SetAddOn(52, 0);
  EXPECT_EQ(lib->Store(0, 0, 60, kDirtyAll), kEffAddOnNotEnabled);
  SetAddOn(52, 1);
  EXPECT_EQ(lib->Store(0, 0, 60, kDirtyAll), kMemNoError);
  SetAddOn(52, 0);
  SetType(0, 0);
  EXPECT_EQ(lib->Recall(0, 0, 60, kDirtyAll), kEffAddOnNotEnabled);
  EXPECT_EQ(Prm(0, kPrmEffectType), 0);

  // An entry that claims REVERB 5.1 is refused on recall.
  uint8_t blob[88];
  ASSERT_EQ(lib->GetData(60, blob, sizeof blob), kMemNoError);
  blob[85] = 43;
  const uint16_t sum = mem_CalcCheckSum(blob, sizeof blob);
  std::memcpy(blob + 86, &sum, 2);
  ASSERT_EQ(lib->SetData(61, blob, sizeof blob, kDirtyAll, 1), kMemNoError);
  EXPECT_EQ(lib->Recall(0, 1, 61, kDirtyAll), kEffNotAvailable);

  // A FREEZE stored at 96 kHz comes back clipped at 48 kHz.
  SetRate(3);
  SetType(0, 41);
  SetPair(0, 21, 1000);
  SetPair(0, 23, 200000);
  SetPair(0, 25, 250000);
  ASSERT_EQ(lib->Store(0, 0, 62, kDirtyAll), kMemNoError);
  SetRate(1);
  SetType(0, 0);
  ASSERT_EQ(lib->Recall(0, 0, 62, kDirtyAll), kMemNoError);
  EXPECT_EQ(Prm(0, kPrmEffectType), 41);
  EXPECT_EQ(Pair(0, 23), 131000);
  EXPECT_EQ(Pair(0, 25), 131000);

  // WREN601 frequencies stored at 88.2 kHz are limited at 44.1 kHz.
  SetAddOn(56, 1);
  SetRate(2);
  SetType(1, 56);
  SetPrm(1, 21, 130);
  ASSERT_EQ(lib->Store(0, 1, 63, kDirtyAll), kMemNoError);
  SetPrm(1, 21, 5);
  SetRate(0);
  ASSERT_EQ(lib->Recall(0, 1, 63, kDirtyAll), kMemNoError);
  EXPECT_EQ(Prm(1, 21), 124);
}

// Every factory preset recalled onto a unit holds, for its own type, values
// inside the limits of each parameter's row; unused parameters are 0, except
// the tape deck's make-up memory (the record level and the sum of the two
// levels), which the recall keeps. The hall preset keeps the stated factory
// values.
TEST_F(EffectRules, EveryPresetRecallsInsideItsTypesRows) {
  CLibraryBase* lib = EffectLibrary();
  ASSERT_NE(lib, nullptr);
  fx_InstallValidityCheck();
  fx_comnInit(table, memory.GetLibraryTable());
  for (int type : {52, 53, 54, 55, 56, 57, 58, 59, 60, 65, 66, 67}) SetAddOn(type, 1);
  ASSERT_EQ(lib->GetNumPresets(), 56u);

  std::set<int> types;
  for (uint16_t entry = 1; entry <= 56; ++entry) {
    SCOPED_TRACE(testing::Message() << "preset entry " << entry);
    SetType(0, 0);
    ASSERT_EQ(lib->Recall(0, 0, entry, kDirtyAll), kMemNoError);
    const int type = Prm(0, kPrmEffectType);
    ASSERT_GE(type, 0);
    ASSERT_LT(type, kNumTypes);
    types.insert(type);
    const FxTypeRow& t = fx_type[type];
    for (int a = 0; a < kNumOffsets; ++a) {
      const uint16_t row = fx_prmTypeNum[t.paramSet][a];
      if (a >= t.numParams) {
        int expected = 0;
        if (type == 57 && a == 11) expected = Offset(0, 1);
        if (type == 57 && a == 12) expected = Offset(0, 1) + Offset(0, 5);
        EXPECT_EQ(Offset(0, a), expected) << "unused offset " << a;
        continue;
      }
      if (IsSecondWordEntry(row)) continue;  // second word of the value at a - 1
      const bool two = fx_prmCtl[row].max >= 16384;
      EXPECT_LE(Offset(0, a, two), fx_prmCtl[row].max)
          << "type " << type << " offset " << a << " row " << row;
    }
  }
  EXPECT_EQ(types.size(), 56u);  // one preset per type

  ASSERT_EQ(lib->Recall(0, 0, 1, kDirtyAll), kMemNoError);
  const int hall[14] = {360, 29, 2, 13, 8, 100, 0, 85, 20, 44, 0, 4, 172, 12};
  for (int a = 0; a < 14; ++a) EXPECT_EQ(Offset(0, a), hall[a]) << a;
  // The dual phaser preset (last entry) sits inside rows that reach 251 and 250.
  ASSERT_EQ(lib->Recall(0, 0, 56, kDirtyAll), kMemNoError);
  EXPECT_EQ(Prm(0, kPrmEffectType), 67);
}

TEST_F(EffectRules, AddressConversions) {
  FX_MEMAPI_ADR adr{};
  EXPECT_EQ(fx_cnvDispToAdrOfs(0, 66, &adr), 0);
  EXPECT_EQ(adr.element, elem::kEffect);
  EXPECT_EQ(adr.param, kPrmEffectReserved);
  EXPECT_EQ(fx_cnvDispToAdrOfs(7, 66, &adr), 1);
  EXPECT_EQ(adr.param, kPrmEffectBPM);
  EXPECT_EQ(fx_cnvDispToAdrOfs(7, 67, &adr), 1);
  EXPECT_EQ(adr.element, elem::kBackupEffect);
  EXPECT_EQ(fx_cnvDispToAdrOfs(41, 69, &adr), 256);
  EXPECT_EQ(adr.param, kPrmEffectReserved);
  EXPECT_EQ(fx_cnvDispToAdrOfs(0, 10, &adr), 0);
  EXPECT_EQ(fx_cnvDispToAdrOfs(0, 1, &adr), 1);
  EXPECT_EQ(adr.param, 16u);
  EXPECT_EQ(fx_cnvDispToAdrOfs(43, 72, &adr), 1);
  EXPECT_EQ(adr.element, elem::kBackupKeySelect);
  EXPECT_EQ(fx_cnvDispToAdrOfs(62, 100, &adr), 0);
  EXPECT_EQ(fx_cnvDispToAdrOfs(68, 0, &adr), 2);

  FX_ADR2POS pos{};
  adr = {elem::kEffect, 22};
  EXPECT_EQ(fx_cnvAdrToDispPos(41, &adr, &pos), 1);
  EXPECT_EQ(pos.pos1, 5);
  EXPECT_EQ(pos.pos2, 9);
  adr = {elem::kEffect, 17};
  EXPECT_EQ(fx_cnvAdrToDispPos(0, &adr, &pos), 1);
  EXPECT_EQ(pos.pos1, 0);
  EXPECT_EQ(pos.pos2, 255);
  adr = {elem::kEffect, kPrmEffectBPM};
  EXPECT_EQ(fx_cnvAdrToDispPos(0, &adr, &pos), 0);
  EXPECT_EQ(fx_cnvAdrToDispPos(7, &adr, &pos), 1);
  EXPECT_EQ(pos.pos1, 66);
  adr = {elem::kBackupEffect, kPrmGRSelect};
  EXPECT_EQ(fx_cnvAdrToDispPos(50, &adr, &pos), 1);
  EXPECT_EQ(pos.pos1, 85);
  EXPECT_EQ(fx_cnvAdrToDispPos(68, &adr, &pos), 2);

  EXPECT_EQ(fx_AdrToDispPos(41, 5), int16_t(0x0905));
  EXPECT_EQ(fx_AdrToDispPos(0, 1), int16_t(0xFF00));
  EXPECT_EQ(fx_AdrToDispPos(68, 0), -1);
  EXPECT_EQ(fx_AdrToDispPos(0, 32), -1);
  EXPECT_EQ(fx_DispToAdrOfs(0, 32), 255);
  EXPECT_EQ(fx_DispToAdrOfs(99, 0), 255);
}
