/*
 * Writes one parameter value after range checks and clamping, then picks one of three routes: the
 * channel on rule, the plug-in's link procedure, or a direct store with an empty dirty mask.
 */
#include "model/AutomixWrite.h"
#include "model/ElementIds.h"

#include "model/Seams.h"

namespace {
constexpr DirtyMask kAmxMask = 8189;  // all sets but set 1

bool IsChannelOnElement(uint32_t e) {
  return e == elem::kInputChannelOn || e == elem::kBusChannelOn || e == elem::kAUXChannelOn ||
         e == elem::kMatrixChannelOn || e == elem::kStereoChannelOn;
}
}  // namespace

MemStatus mem_SetIndParamAmx(CElement& el, uint32_t channel, uint32_t param, int32_t value) {
  if (channel >= el.GetNumChannels() || param >= el.GetNumParams()) return kMemOutOfRange;
  // Values of kind kKindU32 skip both the clamp and the same-value test, so an unchanged one is
  // still written.
  if (el.GetIndParamKind(param) != kKindU32) {
    const int32_t lo = el.GetIndParamMin(param, channel);
    const int32_t hi = el.GetIndParamMax(param, channel);
    if (value > hi) value = hi;
    if (value < lo) value = lo;
    if (el.GetIndParam(channel, param) == value) return kMemSameParam;
  }
  const uint32_t number = el.GetElementNumber();
  if (param == 0 && IsChannelOnElement(number)) {
    mem_AmxChannelOnRule(el.GetElementTable(), number, channel, value, kAmxMask);
    return kMemNoError;
  }
  if (number == elem::kPlugin && param >= 5 && param <= 8 && el.GetGroupPairEnable() &&
      el.GetGroupProcPtr()) {
    uint32_t e = number, ch = channel, p = param;
    int32_t v = value;
    ElementParams record{e, ch, p, v};
    // A zero result from the procedure ends the write. Otherwise e, ch, p and v give the target,
    // and e is range-checked before it indexes the table.
    if (!el.GetGroupProcPtr()(el.GetElementTable(), record, 0)) return kMemSameParam;
    if (e >= kNumElements) return kMemOutOfRange;
    return el.GetElementTable()[e]->SetIndParamCoreComp(ch, p, v, 0);
  }
  return el.SetIndParamCoreComp(channel, param, value, 0);
}
