// Effect rules: validity, recall fix-ups and address conversions.
#include "rules/fx/EffectRules.h"

#include <algorithm>

#include "model/Library.h"
#include "model/MemUtil.h"
#include "rules/fx/EffectDisp.h"
#include "rules/fx/EffectMemory.h"
#include "rules/fx/EffectTables.h"

using namespace fx;

namespace {

constexpr uint32_t kRecallKey = 0x2000000;

bool IsAddOn(uint32_t type) { return (type >= 52 && type <= 60) || (type >= 65 && type <= 67); }

// The type number serves as the channel of the enable element. If that element is missing, the
// read gives 0 and the add-on counts as not installed.
bool AddOnInstalled(ElementTable table, uint32_t type) {
  return ReadParam(table, elem::kEffectAddOnEnable, type, 0) != 0;
}

// Runs `body` with the scene edited mark suppressed.
template <typename F>
void WithoutEditMark(ElementTable table, F body) {
  CElement* el = Elem(table, elem::kEffect);
  if (el) el->SetEditFlagMask(1);
  body();
  // The mask goes back to 0, not to its former value, so calls must not be nested: the inner one
  // would end the suppression for the rest of the outer body.
  if (el) el->SetEditFlagMask(0);
}

void Write(ElementTable table, uint32_t element, uint32_t channel, uint32_t param, int32_t value,
           DirtyMask mask) {
  if (CElement* el = Elem(table, element))
    el->SetIndParamAndDirty(channel, param, value, mask);  // a failing fix-up write is ignored
}

int32_t Read(ElementTable table, uint32_t unit, uint32_t param) {
  return ReadParam(table, elem::kEffect, unit, param);
}

// Joins two neighbouring 14-bit parameters, high part first: 7 and 16312 give 7 x 16384 + 16312 =
// 131000.
int64_t ReadPair28(ElementTable table, uint32_t unit, uint32_t param) {
  return int64_t(Read(table, unit, param) & 0x3FFF) << 14 | (Read(table, unit, param + 1) & 0x3FFF);
}

// Like ReadPair28, but bit 13 of the high part is dropped, so the result stays below 2^27 and the
// difference of two such times fits an int32_t.
int64_t ReadTime27(ElementTable table, uint32_t unit, uint32_t param) {
  return int64_t(Read(table, unit, param) & 0x1FFF) << 14 | (Read(table, unit, param + 1) & 0x3FFF);
}

// Two separate writes, high part first; between them the memory holds a mix of the old and new
// value.
void WritePair28(ElementTable table, uint32_t unit, uint32_t param, int64_t v) {
  Write(table, elem::kEffect, unit, param, int32_t((v >> 14) & 0x3FFF), kDirtyAll);
  Write(table, elem::kEffect, unit, param + 1, int32_t(v & 0x3FFF), kDirtyAll);
}

}  // namespace

// The order of the tests decides which error is reported. Types 18 and 41 on units 2 and 3 are not
// available whatever the rate, and an add-on that is not enabled is reported as such before the
// unit's state at the current rate counts.
MemStatus fx_chkRclValidity(uint32_t unit, uint32_t type, uint32_t, uint32_t, ElementTable table) {
  if (unit >= uint32_t(kNumUnits) || type >= uint32_t(kNumTypes)) return kEffNotAvailable;
  // 255 in the row for the current rate class means the unit has no processor there.
  const uint8_t dsp = fx_dspAssign[HighRate(table) ? 1 : 0][unit];
  const MemStatus byRate = dsp == 255 ? kEffUnitUnavailable : kMemNoError;
  if (type == 18 || type == 41) return unit >= 2 ? MemStatus(kEffNotAvailable) : byRate;
  if ((type >= 43 && type <= 48) || type == 50 || type == 51 || (type >= 61 && type <= 64))
    return kEffNotAvailable;
  if (IsAddOn(type)) return AddOnInstalled(table, type) ? byRate : MemStatus(kEffAddOnNotEnabled);
  return byRate;  // 0-17, 19-40, 42, 49
}

// Answers 0 for a type that can be used and 1 otherwise. Unlike the other two checks it does not
// limit types 18 and 41 to units 0 and 1, and the sample rate plays no part.
int fx_chkHugeFxType(uint32_t unit, uint32_t type, ElementTable table) {
  if (unit >= uint32_t(kNumUnits)) return 1;
  if (type <= 42 || type == 49) return 0;
  if (IsAddOn(type)) return AddOnInstalled(table, type) ? 0 : 1;
  return 1;
}

// Returns the reason as a number: 0 usable, 1 type or unit not available, 2 type 18 or 41 on a
// unit above 1, 3 add-on not enabled. The sample rate is not looked at, so a 0 here can still be
// refused by fx_chkRclValidity.
int fx_chkUsableFxType(uint32_t unit, uint32_t type, ElementTable table) {
  if (unit >= uint32_t(kNumUnits)) return 1;
  if (type == 18 || type == 41) return unit >= 2 ? 2 : 0;
  if (type <= 42 || type == 49) return 0;
  if (IsAddOn(type)) return AddOnInstalled(table, type) ? 0 : 3;
  return 1;
}

void fx_InstallValidityCheck() { mem_SetFxTypeValidityCheck(&fx_chkRclValidity); }

// Units 2 and 3 get utility flag 0 at 88.2 and 96 kHz, and every unit gets 1 otherwise. The flag
// follows the rate only when this runs, and fx_getTypeName2 and fx_getFxChInfo rely on it.
void fx_setAllocAndUtility(ElementTable table) {
  const bool high = HighRate(table);
  WithoutEditMark(table, [&] {
    for (uint32_t u = 0; u < 4; ++u)
      Write(table, elem::kEffect, u, kPrmEffectUtility, (u >= 2 && high) ? 0 : 1, kDirtyAll);
  });
}

// Cuts the sample positions of type 41 to the limit of the current rate, so a setting stored at 96
// kHz with an end of 200000 comes down to 131000 at 48 kHz. Each position is a pair: start at
// 21-22, end at 23-24, loop at 25-26.
void fx_frzClipSample(ElementTable table, uint32_t unit) {
  if (UnitType(table, int(unit)) != 41) return;
  const int64_t lim = HighRate(table) ? 262000 : 131000;
  const int64_t start = std::min(ReadPair28(table, unit, 21), lim);
  const int64_t end = std::min(ReadPair28(table, unit, 23), lim);
  int64_t loop = std::min(ReadPair28(table, unit, 25), lim);
  // Start may lie after end, so the loop point is held between the two in either order. With start
  // 100000, end 50000 and loop 20000 it becomes 50000. Both bounds are already limited, which
  // keeps the loop within the limit too.
  loop = start < end ? std::min(end, std::max(loop, start)) : std::max(end, std::min(loop, start));
  WithoutEditMark(table, [&] {
    WritePair28(table, unit, 21, start);
    WritePair28(table, unit, 25, loop);
    WritePair28(table, unit, 23, end);
  });
}

// Parameters 27 and 28 of type 57 are derived: 27 copies parameter 17, and 28 is the sum of 17 and
// 21. They go stale when a source is changed without deriving them again, which is why recalls and
// start-up call this.
void fx_setTapeMakeUp(ElementTable table, uint32_t unit) {
  if (UnitType(table, int(unit)) != 57) return;
  const int32_t rec = Read(table, unit, 17), repr = Read(table, unit, 21);
  WithoutEditMark(table, [&] {
    Write(table, elem::kEffect, unit, 28, rec + repr, kDirtyAll);
    Write(table, elem::kEffect, unit, 27, rec, kDirtyAll);
  });
}

// Stores the second and third time of type 63 as distances from the first. A time earlier than the
// first gives a negative distance.
void fx_setAdopOffsets(ElementTable table, uint32_t unit) {
  if (UnitType(table, int(unit)) != 63) return;
  const int64_t t0 = ReadTime27(table, unit, 32);
  const int64_t t1 = ReadTime27(table, unit, 34);
  const int64_t t2 = ReadTime27(table, unit, 36);
  WithoutEditMark(table, [&] {
    Write(table, elem::kEffectAdditional, unit, 0, int32_t(t1 - t0), kDirtyAll);
    Write(table, elem::kEffectAdditional, unit, 1, int32_t(t2 - t0), kDirtyAll);
  });
}

void fx_setErxKeyFrame(ElementTable table, uint32_t unit) {
  if (UnitType(table, int(unit)) != 62) return;
  WithoutEditMark(table, [&] {
    Write(table, elem::kEffectAdditional, unit, 0, Read(table, unit, 38), kDirtyAll);
  });
}

// Covers the three types 62-64 and only sets the flag; nothing is written for other types, so an
// earlier 1 stays.
void fx_setFieldFlag(ElementTable table, uint32_t unit) {
  const int type = UnitType(table, int(unit));
  if (type < 62 || type > 64) return;
  WithoutEditMark(table, [&] { Write(table, elem::kEffectAdditional, unit, 2, 1, kDirtyAll); });
}

// Lowers the listed parameters of type 56 to 136 at the high rates and to 124 at the low ones. An
// unknown rate code changes nothing.
void fx_limitWrenFreq(ElementTable table, uint32_t unit) {
  if (UnitType(table, int(unit)) != 56) return;
  const int rate = RateCode(table);
  int32_t lim;
  if (rate == 2 || rate == 3)
    lim = 136;
  else if (rate == 0 || rate == 1)
    lim = 124;
  else
    return;
  WithoutEditMark(table, [&] {
    for (uint8_t off : fx_wrenFreqOffsets) {
      const uint32_t p = kPrmEffectParam1 + off;
      // Values within the limit are not written again, so their change flags stay as they are.
      if (Read(table, unit, p) > lim) Write(table, elem::kEffect, unit, p, lim, kDirtyAll);
    }
  });
}

void fx_InitTempoPrmBase(ElementTable table, uint32_t unit) {
  // A temporary object is enough, since the element table is all it needs to work.
  CEffectDisp(table).InitTempoPrmBase(int(unit));
}

namespace {
void RecallFixups(ElementTable table, uint32_t unit) {
  fx_frzClipSample(table, unit);
  fx_setTapeMakeUp(table, unit);
}
}  // namespace

// A recall brings back values as they were stored, perhaps at another rate, so derived and limited
// parameters are worked out again. Each fix-up tests the unit's type itself and can be called for
// any unit. Those for types 62-64 run for unit 0 only.
void fx_ScnRecallCallBack(LibCallbackKind kind, CallbackParams params) {
  if (kind != kLibCbRecall) return;
  ElementTable table = params.table;
  for (uint32_t u = 0; u < 4; ++u) fx_InitTempoPrmBase(table, u);
  fx_setAllocAndUtility(table);
  for (uint32_t u = 0; u < 4; ++u) fx_frzClipSample(table, u);
  for (uint32_t u = 0; u < 4; ++u) fx_setTapeMakeUp(table, u);
  fx_setErxKeyFrame(table, 0);
  fx_setAdopOffsets(table, 0);
  fx_setFieldFlag(table, 0);
  for (uint32_t u = 0; u < 4; ++u) fx_limitWrenFreq(table, u);
}

// The channel is the effect unit that was recalled. Its fix-ups run for that unit alone, types
// 62-64 included, but fx_setAllocAndUtility writes the flags of all four units again.
void fx_LibRecallCallBack(LibCallbackKind kind, CallbackParams params) {
  if (kind != kLibCbRecall || params.channel >= 4) return;
  ElementTable table = params.table;
  const uint32_t u = params.channel;
  fx_InitTempoPrmBase(table, u);
  fx_setAllocAndUtility(table);
  RecallFixups(table, u);
  fx_setErxKeyFrame(table, u);
  fx_setAdopOffsets(table, u);
  fx_setFieldFlag(table, u);
  fx_limitWrenFreq(table, u);
}

// Brings the memory present at start-up into line, then hooks the recalls. The callbacks do the
// same work later, plus the limits of fx_frzClipSample and fx_limitWrenFreq, which are not applied
// here. A null library list or entry is skipped.
void fx_comnInit(ElementTable table, CLibraryBase** libraries) {
  fx_setAllocAndUtility(table);
  for (uint32_t u = 0; u < 4; ++u) fx_InitTempoPrmBase(table, u);
  for (uint32_t u = 0; u < 4; ++u) fx_setTapeMakeUp(table, u);
  fx_setErxKeyFrame(table, 0);
  fx_setAdopOffsets(table, 0);
  fx_setFieldFlag(table, 0);
  if (libraries) {
    if (libraries[kLibScene])
      libraries[kLibScene]->SetLibraryCallbackProc(kRecallKey, &fx_ScnRecallCallBack);
    if (libraries[kLibEffect])
      libraries[kLibEffect]->SetLibraryCallbackProc(kRecallKey, &fx_LibRecallCallBack);
  }
}

uint8_t fx_DispToAdrOfs(int type, int pos) { return DispToAdrOfs(type, pos); }

// Packs two positions into one value: the low byte is the position, the high byte a second one
// showing the same parameter, or 255. For type 41, position 5 pairs with 9 and gives 0x0905.
// Without a second position, 5 gives 0xFF05, which is negative as int16_t, so callers have to take
// the bytes apart and not test the sign.
int16_t fx_AdrToDispPos(int type, int offset) {
  if (type < 0 || type >= kNumTypes || offset < 0 || offset >= kNumOffsets) return -1;
  const uint8_t p = AdrOfsToPos(type, offset);
  uint8_t hi = 255;
  if (type == 41 && p >= 5 && p <= 7) hi = uint8_t(p + 4);
  return int16_t(uint16_t(hi) << 8 | p);
}

// Returns 1 with an address, 0 when the type does not show the position, 2 for a bad type, and 256
// when the type shows it but no single address is given. In all cases but 1 the address stays at
// kPrmEffectReserved.
int fx_cnvDispToAdrOfs(int type, int pos, FX_MEMAPI_ADR* adr) {
  const FxTypeRow* t = TypeRow(type);
  FX_MEMAPI_ADR scratch;
  if (!adr) adr = &scratch;
  adr->element = elem::kEffect;
  adr->param = kPrmEffectReserved;
  if (!t) return 2;
  if (pos >= 0 && pos < 32) {
    const uint8_t a = DispToAdrOfs(type, pos);
    // The layout can name an offset beyond the type's own parameters, which counts as not shown.
    if (a == kNoPos || a >= t->numParams) return 0;
    adr->param = kPrmEffectParam1 + a;
    return 1;
  }
  const bool tempo = t->tempoIndex != kNoTempo;
  const bool dyn = type >= 49 && type <= 51;
  auto place = [adr](uint32_t e, uint32_t p) {
    adr->element = e;
    adr->param = p;
    return 1;
  };
  switch (pos) {
    case 64:
      return place(elem::kEffect, kPrmEffectMix);
    case 65:
      return place(elem::kEffect, kPrmEffectBypass);
    case 66:
      return tempo ? place(elem::kEffect, kPrmEffectBPM) : 0;
    case 67:
      return tempo ? place(elem::kBackupEffect, kPrmMidiClkFlag) : 0;
    case 72:
      return type == 43 ? place(elem::kBackupKeySelect, kPrmKeySelectEffLink) : 0;
    case 79:
      return type == 45 ? place(elem::kBackupEffect, kPrmPanTrig) : 0;
    case 81:
    case 82:
    case 83:
      // Positions 81, 82 and 83 map to parameters 45, 46 and 47.
      return dyn ? place(elem::kEffect, uint32_t(45 + pos - 81)) : 0;
    case 85:
      return (type == 50 || type == 51) ? place(elem::kBackupEffect, kPrmGRSelect) : 0;
    case 87:
    case 88:
      // Both positions share parameter 42, so the address alone cannot tell which was meant.
      return type == 56 ? place(elem::kEffect, 42) : 0;
    case 68:
      return tempo ? 256 : 0;
    case 69:
    case 70:
    case 71:
      return type == 41 ? 256 : 0;
    case 80:
      return type == 45 ? 256 : 0;
    case 84:
      return dyn ? 256 : 0;
    case 86:
    case 89:
      return type == 56 ? 256 : 0;
    case 90:
      return (type == 53 || type == 55) ? 256 : 0;
    case 91:
      return (type == 52 || type == 54) ? 256 : 0;
    case 73:
    case 74:
    case 75:
    case 76:
    case 77:
    case 78:
      return type == 43 ? 256 : 0;
    default:
      return 0;
  }
}

// Both positions are set to kNoPos before any test, so they are defined on every return. A null
// `pos` is allowed when only the result matters: 1 found, 0 no position, 2 bad type.
int fx_cnvAdrToDispPos(int type, const FX_MEMAPI_ADR* adr, FX_ADR2POS* pos) {
  FX_ADR2POS scratch;
  if (!pos) pos = &scratch;
  pos->pos1 = kNoPos;
  pos->pos2 = kNoPos;
  const FxTypeRow* t = TypeRow(type);
  if (!t) return 2;
  if (!adr) return 0;
  const bool tempo = t->tempoIndex != kNoTempo;
  auto one = [pos](uint8_t p) {
    pos->pos1 = p;
    return 1;
  };
  const uint32_t e = adr->element, p = adr->param;
  // This range includes parameters 42 and 45-47, so addresses given out for positions 81-83, 87
  // and 88 are looked up here as main parameters and do not convert back.
  if (e == elem::kEffect && p >= kPrmEffectParam1 && p < kPrmEffectParam1 + 32) {
    const uint8_t d = AdrOfsToPos(type, int(p - kPrmEffectParam1));
    if (d == kNoPos) return 0;
    pos->pos1 = d;
    // Positions 5-7 of type 41 appear a second time at 9-11, and a display has to refresh both.
    if (type == 41 && d >= 5 && d <= 7) pos->pos2 = uint8_t(d + 4);
    return 1;
  }
  if (e == elem::kEffect && p == kPrmEffectMix) return one(64);
  if (e == elem::kEffect && p == kPrmEffectBPM && tempo) return one(66);
  if (e == elem::kEffect && p == kPrmEffectBypass) return one(65);
  if (e == elem::kBackupKeySelect && p == kPrmKeySelectEffLink && type == 43) return one(72);
  if (e == elem::kBackupEffect && p == kPrmMidiClkFlag && tempo) return one(67);
  if (e == elem::kBackupEffect && p == kPrmPanTrig && type == 45) return one(79);
  if (e == elem::kBackupEffect && p == kPrmGRSelect && (type == 50 || type == 51)) return one(85);
  return 0;
}
