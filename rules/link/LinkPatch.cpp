// Patch, name and cascade rules.

#include "model/MemUtil.h"
#include "rules/link/LinkDefs.h"
#include "rules/link/LinkProcs.h"
#include "rules/link/LinkRules.h"

using namespace lk;

namespace {

struct Range {
  int32_t lo, hi;
};

bool InRanges(int32_t v, const Range* ranges, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i)
    if (v >= ranges[i].lo && v <= ranges[i].hi) return true;
  return false;
}

// The gaps between the ranges are the accepted values. 25 to 48 lies between {17, 24} and {49,
// 56}, and InputPatchProc compares exactly that gap with the cascade inputs.
const Range kInputPatchRefused[] = {{17, 24},   {49, 56},   {73, 120},
                                    {123, 128}, {131, 136}, {141, 148}};
const Range kEffectInputRefused[] = {{9, 12}, {45, 108}, {125, 136}};
const Range kOutputRefused[] = {{17, 28}, {63, 126}, {143, 154}, {157, 166}};
const Range kDirectOutRefused[] = {{25, 32}, {49, 96}, {101, 104}, {107, 110}};
const Range kDigitalOutRefused[] = {{17, 28}, {63, 126}, {143, 154}, {157, 158}};
const Range kCascadeRefused[] = {{17, 20}, {45, 52}};

template <uint32_t N>
bool Refused(int32_t v, const Range (&ranges)[N]) {
  return InRanges(v, ranges, N);
}

// Cascade inputs in search order: bus 0-7, AUX 0-7, stereo 0-1, solo 0-1.
const uint32_t kCascadeElements[4] = {kBusCascadeInput, kAUXCascadeInput, kStereoCascadeInput,
                                      kSoloCascadeInput};
const uint32_t kCascadeChannels[4] = {8, 8, 2, 2};

// Reads stored values only. The source must be in cascade numbering and not 0, because 0 is the
// unpatched value and would match every free input.
bool AnyCascadeHolds(ElementTable t, int32_t source) {
  for (uint32_t k = 0; k < 4; ++k)
    for (uint32_t ch = 0; ch < kCascadeChannels[k]; ++ch)
      if (Get(t, kCascadeElements[k], ch, 0) == source) return true;
  return false;
}

// Input patch points that a cascade source competes with.
const uint32_t kInputPatchElements[5] = {kChannelInput, kChannelInsertInput, kBusInsertInput,
                                         kAUXInsertInput, kStereoInsertInput};
const uint32_t kInputPatchChannels[5] = {40, 32, 8, 8, 2};

// The digital two-track output numbers these sources 8 lower: 167 on a slot or omni output is 159
// there.
bool DirectOutSource(int32_t v) { return v >= 167 && v <= 186; }
bool DirectOutSourceDigital(int32_t v) { return v >= 159 && v <= 178; }

// Lets an output port take a source and keeps that port from being fed twice. When the new source
// is a direct output, the channel whose direct output points at this port loses it. DirectOutProc
// covers the opposite direction by refusing.
uint8_t OutputPortRule(ElementTable t, ElementParams& p, uint32_t mask, int32_t port,
                       bool digital) {
  if (!mem_PatchValueAllowed(p.element, p.param, p.value)) return 0;
  const int32_t v = p.value;
  if (digital ? DirectOutSourceDigital(v) : DirectOutSource(v)) {
    const uint32_t n = NumCh(t, kDirectOut);
    for (uint32_t i = 0; i < n; ++i) {
      if (Get(t, kDirectOut, i, 0) != port) continue;
      Set(t, kDirectOut, i, 0, 0, mask);
      if (Get(t, kSetupPreference, 20, 0) != 0) Set(t, kInputRouting, i, kRoutingDirect, 0, mask);
      // One match is enough, since DirectOutProc takes a port away from its former channel before
      // giving it to another.
      break;
    }
  }
  return 1;
}

}  // namespace

// The param decides whether the value is a patch at all; other params and unlisted elements pass.
// A channel input at param 0 refuses 20, which lies in {17, 24}, and accepts 30.
uint8_t mem_PatchValueAllowed(uint32_t element, uint32_t param, int32_t v) {
  switch (element) {
    case kChannelInput:
    case kChannelInsertInput:
    case kBusInsertInput:
    case kAUXInsertInput:
    case kStereoInsertInput:
      return param == 0 && Refused(v, kInputPatchRefused) ? 0 : 1;
    case kEffectInput:
      if (param > 7) return 1;
      if (Refused(v, kEffectInputRefused)) return 0;
      return mem_FxInPatchValidity(uint32_t(v), 0) ? 1 : 0;
    case kSlotOutput:
      return param <= 15 && Refused(v, kOutputRefused) ? 0 : 1;
    case kOmniOutput:
      return param == 0 && Refused(v, kOutputRefused) ? 0 : 1;
    case kDirectOut:
      return param == 0 && Refused(v, kDirectOutRefused) ? 0 : 1;
    case kDigital2trOut:
      return param == 0 && Refused(v, kDigitalOutRefused) ? 0 : 1;
    case kBusCascadeInput:
    case kAUXCascadeInput:
    case kStereoCascadeInput:
    case kSoloCascadeInput:
      return param == 0 && Refused(v, kCascadeRefused) ? 0 : 1;
    default:
      return 1;
  }
}

uint8_t PatchValidityProc(ElementTable, ElementParams& p, uint32_t) {
  return mem_PatchValueAllowed(p.element, p.param, p.value);
}

// Gives cascade inputs priority: a source they hold is refused here, whereas CascadeInputProc
// clears the input patch when it takes a source. Together they keep a source from being used on
// both sides.
uint8_t InputPatchProc(ElementTable t, ElementParams& p, uint32_t) {
  if (!mem_PatchValueAllowed(p.element, p.param, p.value)) return 0;
  const int32_t v = p.value;
  if (v == 0) return 1;
  // A source that a cascade input uses stays away from the input patch.
  if (v >= 1 && v <= 16) return AnyCascadeHolds(t, v) ? 0 : 1;
  // Cascade numbering runs 4 lower here, so 25 is looked up as 21 and 48 as 44.
  if (v >= 25 && v <= 48) return AnyCascadeHolds(t, v - 4) ? 0 : 1;
  if (v >= 149 && v <= 150) return AnyCascadeHolds(t, v - 96) ? 0 : 1;
  return 1;
}

uint8_t CascadeInputProc(ElementTable t, ElementParams& p, uint32_t mask) {
  if (!mem_PatchValueAllowed(p.element, p.param, p.value)) return 0;
  const int32_t v = p.value;
  if (v == 0) return 1;
  for (uint32_t k = 0; k < 4; ++k) {
    for (uint32_t ch = 0; ch < kCascadeChannels[k]; ++ch) {
      // Skipping the input being written lets its present value be written again without clearing
      // it.
      if (kCascadeElements[k] == p.element && ch == p.channel) continue;
      if (Get(t, kCascadeElements[k], ch, 0) == v) {
        Set(t, kCascadeElements[k], ch, 0, 0, mask);
        // The input patch needs no search here: it was already cleared when the earlier cascade
        // input took the source, and InputPatchProc refuses the source from then on.
        return 1;
      }
    }
  }
  // Inverse of the offsets in InputPatchProc: 21 becomes 25 and 54 becomes 150. 0 means that no
  // input patch number corresponds.
  int32_t source = 0;
  if (v >= 1 && v <= 16)
    source = v;
  else if (v >= 21 && v <= 44)
    source = v + 4;
  else if (v >= 53 && v <= 54)
    source = v + 96;
  if (source == 0) return 1;
  for (uint32_t k = 0; k < 5; ++k)
    for (uint32_t ch = 0; ch < kInputPatchChannels[k]; ++ch)
      if (Get(t, kInputPatchElements[k], ch, 0) == source)
        Set(t, kInputPatchElements[k], ch, 0, 0, mask);
  return 1;
}

// Ports count from 1: channel 1, param 3 gives 16 + 3 + 1 = 20, which DirectOutProc turns back
// into channel 1, param 3.
uint8_t SlotOutputProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return OutputPortRule(t, p, mask, int32_t(16 * p.channel + p.param + 1), false);
}

uint8_t OmniOutputProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return OutputPortRule(t, p, mask, int32_t(97 + p.channel), false);
}

uint8_t DigitalTwoTrackOutProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return OutputPortRule(t, p, mask, int32_t(105 + p.channel), true);
}

// The value is an output port, 0 for none. A port held by another channel is taken over; one that
// the output patch feeds with a direct-output source is refused.
uint8_t DirectOutProc(ElementTable t, ElementParams& p, uint32_t mask) {
  if (p.param != 0) return 1;
  if (!mem_PatchValueAllowed(p.element, p.param, p.value)) return 0;
  const uint32_t c = p.channel;
  const int32_t v = p.value;
  // A port that the output patch already feeds with a direct-output source.
  if (v >= 1 && v <= 24 &&
      DirectOutSource(Get(t, kSlotOutput, uint32_t(v - 1) / 16, uint32_t(v - 1) % 16)))
    return 0;
  if (v >= 97 && v <= 100 && DirectOutSource(Get(t, kOmniOutput, uint32_t(v - 97), 0))) return 0;
  if (v >= 105 && v <= 106 && DirectOutSourceDigital(Get(t, kDigital2trOut, uint32_t(v - 105), 0)))
    return 0;
  const bool linkRouting = !Recalling(t) && Get(t, kSetupPreference, 20, 0) != 0;
  if (v != 0) {
    const uint32_t n = NumCh(t, kDirectOut);
    for (uint32_t j = 0; j < n; ++j) {
      if (j == c || Get(t, kDirectOut, j, 0) != v) continue;
      Set(t, kDirectOut, j, 0, 0, mask);
      if (linkRouting) Set(t, kInputRouting, j, kRoutingDirect, 0, mask);
      break;
    }
    // The channel's own value is still the old one, so routing is switched on when the channel had
    // no port, not when it moves between ports.
    if (linkRouting && Get(t, kDirectOut, c, 0) == 0)
      Set(t, kInputRouting, c, kRoutingDirect, 1, mask);
  } else if (linkRouting) {
    Set(t, kInputRouting, c, kRoutingDirect, 0, mask);
  }
  return 1;
}

// Params 0 to 3 are the short name, 4 to 19 the long one, and their first four characters follow
// each other while the switch is 1. The write is not stored yet, so v stands in for its own
// character: param 5 with v 65 fills 0, 2 and 3 from stored 4, 6 and 7, and 1 with 65.
uint8_t NameAutoCopyCommon(ElementTable t, ElementParams& p, uint32_t autoCopySwitch,
                           uint32_t nameElement, uint32_t mask) {
  const uint32_t c = p.channel, q = p.param;
  const int32_t v = p.value;
  if (q >= 8 || Recalling(t) || Get(t, kSetupNameAutoCopy, 0, autoCopySwitch) != 1) return 1;
  if (q >= 4) {
    for (uint32_t k = 0; k < 4; ++k)
      Set(t, nameElement, c, k, k == q - 4 ? v : Get(t, nameElement, c, 4 + k), mask);
  } else {
    for (uint32_t k = 0; k < 4; ++k)
      Set(t, nameElement, c, 4 + k, k == q ? v : Get(t, nameElement, c, k), mask);
    // A short name replaces the long one entirely, so the rest of it is overwritten with 32.
    for (uint32_t k = 8; k < 20; ++k) Set(t, nameElement, c, k, 32, mask);
  }
  return 1;
}

uint8_t InputChannelNameProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return NameAutoCopyCommon(t, p, 2, kInputChannelName, mask);
}
uint8_t StereoInChannelNameProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return NameAutoCopyCommon(t, p, 2, kStereoInChannelName, mask);
}
uint8_t BusModuleNameProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return NameAutoCopyCommon(t, p, 3, kBusModuleName, mask);
}
uint8_t AUXModuleNameProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return NameAutoCopyCommon(t, p, 3, kAUXModuleName, mask);
}
uint8_t MatrixModuleNameProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return NameAutoCopyCommon(t, p, 3, kMatrixModuleName, mask);
}
uint8_t StereoOutModuleNameProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return NameAutoCopyCommon(t, p, 3, kStereoOutModuleName, mask);
}
