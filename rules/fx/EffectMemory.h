#pragma once
// Memory places the effect layer reads and writes, and small checked accessors
// over the element table.

#include <cstdint>

#include "model/Element.h"

namespace fx {

enum : uint32_t {
  kElemSurroundMode = 19,       // kSceneSurroundMode, parameter 0 kSurroundMode
  kElemEffect = 87,             // kEffect, channel = unit
  kElemTimeRef = 210,           // parameter 4 kTimeRefFrames
  kElemKeySelect = 266,         // kBackupKeySelect, parameter 10 kKeySelectEffLink
  kElemCurrentFs = 293,         // kBackupCurrentFs, parameter 0 kCurrentFs
  kElemBackupEffect = 302,      // kBackupEffect, channel = unit
  kElemAddOnEnable = 346,       // kEffectAddOnEnable, channel = type
  kElemEffectAdditional = 367,  // kEffectAdditional, channel = unit
};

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

inline CElement* Elem(ElementTable t, uint32_t e) { return (t && e < 416) ? t[e] : nullptr; }
inline int32_t ReadParam(ElementTable t, uint32_t e, uint32_t ch, uint32_t p,
                         int32_t fallback = 0) {
  CElement* el = Elem(t, e);
  return el ? el->GetIndParam(ch, p) : fallback;
}
// Sample rate code 0-3 (44.1, 48, 88.2, 96 kHz); bit 1 set = high rate.
inline int RateCode(ElementTable t) { return ReadParam(t, kElemCurrentFs, 0, 0); }
inline bool HighRate(ElementTable t) { return (RateCode(t) & 2) != 0; }
inline int UnitType(ElementTable t, int unit) {
  return ReadParam(t, kElemEffect, unit, kPrmEffectType, 0);
}

}  // namespace fx
