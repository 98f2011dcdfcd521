#pragma once
// Element and parameter numbers the link rules address, and the small
// accessors every rule uses. All reads go through CElement::GetIndParam (an
// address the element does not have reads as a default) and every write of
// another value goes through CElement::SetRelatedParam, which refuses an
// address outside the target's channels or parameters. No rule indexes a
// table of its own with a value read from the memory without a range check.

#include <cstdint>

#include "model/Element.h"
#include "model/ElementIds.h"
#include "model/MemStatus.h"

namespace lk {

// ---- elements: the ids of model/ElementIds.h ----------------------------------------------
using namespace elem;

// ---- parameters ------------------------------------------------------------------------------
constexpr uint32_t kPair = 0, kPairMS = 1, kPairFS = 1;
constexpr uint32_t kFader = 0, kFadeTime = 1;
constexpr uint32_t kChannelPan = 0, kAtt = 0, kChannelOn = 0;
// kInputGate
constexpr uint32_t kGateLink = 1, kGateKeyCh = 4;
// compressors
constexpr uint32_t kCompLocComp = 0, kCompLink = 2, kCompType = 3, kCompRatio = 6, kCompKnee = 8;
constexpr uint32_t kNumCompParams = 10;
// EQs
constexpr uint32_t kEQMode = 0, kEQLowQ = 1, kEQLowG = 3, kEQHPFOn = 4, kEQLowMidG = 7,
                   kEQHiMidG = 10, kEQHiQ = 11, kEQHiG = 13, kEQLPFOn = 14, kNumEQParams = 16;
// delays
constexpr uint32_t kInDelayTime = 3, kOutDelayTime = 1;
// kInputRouting
constexpr uint32_t kRoutingStereo = 0, kRoutingPan = 1, kRoutingDirect = 2;
// kInputSurround
constexpr uint32_t kSurroundDirection = 0, kSurroundLink = 1, kSurroundPattLink = 2,
                   kSurroundLFE = 3, kSurroundDiv = 4, kSurroundX = 5, kSurroundY = 6,
                   kSurroundWidth = 7, kSurroundDepth = 8, kSurroundOffsetX = 9,
                   kSurroundOffsetY = 10, kSurroundDivLink = 11, kSurroundDivRear = 12;
// kScenePanMode
constexpr uint32_t kPanModeChannel = 6, kNumAUXPanPairs = 6;
// kSceneInputGroup
constexpr uint32_t kInFaderGrpMasterEnable = 25, kInMuteGrpMasterEnable = 26;
// kSceneOutputGroup
constexpr uint32_t kOutFaderGrpMasterEnable = 17, kOutMuteGrpMasterEnable = 18;
// kInputGroup / output group elements
constexpr uint32_t kInGroupLevel = 24, kInMasterFaderAsgn = 25, kInMasterMuteAsgn = 26;
constexpr uint32_t kBusGroupLevel = 16, kOutMasterFaderAsgn = 17, kOutMasterMuteAsgn = 18;
// kSetupSolo
constexpr uint32_t kSoloSolo = 0, kSoloSel = 1, kSoloStatus = 5, kSoloAUXLink = 8,
                   kSoloFaderRelease = 9;
// solo channel elements
constexpr uint32_t kSoloOn = 0, kSoloSafeOrBK = 1, kSoloTotalOn = 2;
// kBackupSolo
constexpr uint32_t kSoloLocal = 0, kSoloGlobal = 1, kSoloInOutLocal = 2, kSoloInOutGlobal = 3,
                   kSoloInOutGlobalBK = 4;
// kBackupKeySelect
constexpr uint32_t kKeySelectPanLink = 9, kKeySelectEffLink = 10, kKeySelectLayer = 23,
                   kKeySelectSelCh = 24, kKeySelectSelStereo = 33;
// kEffect
constexpr uint32_t kEffectType = 49;
// kSetupSurrMonitor
constexpr uint32_t kMonitorMatrix = 0, kBassManagePattern = 13, kBassManageOn = 14,
                   kBassManageHPF = 15, kBassManageLPF1 = 16, kBassManageLPF2 = 17,
                   kBassManageATT = 18, kBassManageAMP = 19, kMonitorBusSolo = 22,
                   kSurrMonitorSPL85 = 24, kMonitorSurrSPL85Level = 25, kBassManageHPF2 = 46,
                   kBassManageHPF3 = 47, kBassManageATT2 = 48, kSnapToSPL85 = 49;
constexpr uint32_t kMonitorBusOn = 2;
// kBackupMonitor
constexpr uint32_t kMonitorStdStOut = 0, kMonitorStdCr = 1, kMonitorStdAUX11 = 2,
                   kMonitorStdAUX12 = 3, kMonitorCrMoni = 8, kMonitorCrStereo = 9,
                   kMonitorCrAssign1 = 10, kMonitorCrAssign2 = 11, kMonitorCrDim = 13,
                   kMonitorSelSurr = 16, kMonitorTalkBack = 17, kMonitorSlate = 18,
                   kMonitorSurrLevel = 19, kMonitorStdStOutBak = 24, kMonitorStdAUX11Bak = 25,
                   kMonitorStdAUX12Bak = 26;

// ---- accessors -------------------------------------------------------------------------------
inline int32_t Get(ElementTable t, uint32_t e, uint32_t ch, uint32_t p) {
  return t[e]->GetIndParam(ch, p);
}
// The related write: range-checked, unchanged test on, marks with mask. The
// value is first brought inside the target's limits: rules copy values
// between modules whose limits differ, and a value stored outside its limits
// would read back as the default.
inline MemStatus Set(ElementTable t, uint32_t e, uint32_t ch, uint32_t p, int32_t v, DirtyMask m) {
  CElement* target = t[e];
  if (target->GetIndParamKind(p) != kKindU32) {
    const int32_t lo = target->GetIndParamMin(p, ch), hi = target->GetIndParamMax(p, ch);
    v = v < lo ? lo : v > hi ? hi : v;
  }
  return target->SetRelatedParam(e, ch, p, v, m);
}
inline uint32_t NumCh(ElementTable t, uint32_t e) { return t[e]->GetNumChannels(); }
inline bool Recalling(ElementTable t) { return t[0]->GetRecalling() != 0; }
inline bool SceneRecalling(ElementTable t) { return t[0]->GetSceneRecalling() != 0; }
inline bool Paired(ElementTable t, uint32_t pairElement, uint32_t ch) {
  return Get(t, pairElement, ch, kPair) != 0;
}
// The full write of another value (its own rule runs); when it stores, the
// value is marked with markMask as well.
inline void FullWrite(ElementTable t, uint32_t e, uint32_t ch, uint32_t p, int32_t v,
                      DirtyMask writeMask, DirtyMask markMask) {
  if (t[e]->SetIndParam(ch, p, v, writeMask) == kMemNoError)
    t[e]->SetIndParamDirty(ch, p, markMask);
}

}  // namespace lk
