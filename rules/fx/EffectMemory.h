#pragma once
// Memory places the effect layer reads and writes, and small checked accessors
// over the element table.

#include <cstdint>

#include "model/Element.h"
#include "model/ElementIds.h"

namespace fx {

// Parameters of kEffect.
enum : uint32_t {
  kPrmEffectParam1 = 16,
  kPrmEffectMix = 48,
  kPrmEffectType = 49,
  kPrmEffectBPM = 50,
  kPrmEffectMode = 51,
  kPrmEffectBypass = 52,
  kPrmEffectUtility = 53,
  kPrmEffectReserved = 54,
};
// Parameters of kBackupEffect.
enum : uint32_t {
  kPrmMidiClkFlag = 0,
  kPrmTapFlag = 1,
  kPrmPlayFlag = 2,
  kPrmRecFlag = 3,
  kPrmRecTimer = 4,
  kPrmPanTrig = 5,
  kPrmGRSelect = 6,
  kPrmTempoBase1 = 11,
  kPrmTempoBaseBPM = 43,
};
enum : uint32_t { kPrmKeySelectEffLink = 10, kPrmTimeRefFrames = 4 };

inline CElement* Elem(ElementTable t, uint32_t e) {
  return (t && e < kNumElements) ? t[e] : nullptr;
}
inline int32_t ReadParam(ElementTable t, uint32_t e, uint32_t ch, uint32_t p,
                         int32_t fallback = 0) {
  CElement* el = Elem(t, e);
  return el ? el->GetIndParam(ch, p) : fallback;
}
// Sample rate code 0-3 (44.1, 48, 88.2, 96 kHz); bit 1 set = high rate.
inline int RateCode(ElementTable t) { return ReadParam(t, elem::kBackupCurrentFs, 0, 0); }
inline bool HighRate(ElementTable t) { return (RateCode(t) & 2) != 0; }
inline int UnitType(ElementTable t, int unit) {
  return ReadParam(t, elem::kEffect, unit, kPrmEffectType, 0);
}

}  // namespace fx
