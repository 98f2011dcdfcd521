// Scene-setting rules: pan modes and pan links of AUX pairs, surround mode,
// recall-safe and global-paste modes, graphic EQ, effect type, and the
// bass-management presets of the surround monitor.

#include "model/MemUtil.h"
#include "rules/link/LinkDefs.h"
#include "rules/link/LinkProcs.h"
#include "rules/link/LinkRules.h"

using namespace lk;

// Linked AUX pairs and the channel pan share one mode. A write to either side is repeated on the
// other: with pairs 0 and 2 linked, a write to pair 0 also reaches pair 2 and the channel. An
// unlinked pair keeps its mode to itself.
uint8_t ScenePanModeProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t k = p.param;
  const int32_t v = p.value;
  if (k < kNumAUXPanPairs) {
    if (Get(t, kScenePanLink, 0, k) != 1) return 1;
    for (uint32_t i = 0; i < kNumAUXPanPairs; ++i)
      if (i != k && Get(t, kScenePanLink, 0, i) != 0) Set(t, kScenePanMode, 0, i, v, mask);
    Set(t, kScenePanMode, 0, kPanModeChannel, v, mask);
  } else if (k == kPanModeChannel) {
    for (uint32_t i = 0; i < kNumAUXPanPairs; ++i)
      if (Get(t, kScenePanLink, 0, i) != 0) Set(t, kScenePanMode, 0, i, v, mask);
  } else {
    return 1;
  }
  // The pan link key goes with mode 0: BackupKeySelectProc sets that mode when the key goes on,
  // and another mode drops the key here.
  if (v != 0 && Get(t, kBackupKeySelect, 0, kKeySelectPanLink) == 1)
    Set(t, kBackupKeySelect, 0, kKeySelectPanLink, 0, mask);
  return 1;
}

// Linking copies the mode and the 40 input pans from the channel side once, so both sides start
// equal. Unlinking leaves the values where they are.
uint8_t ScenePanLinkProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t k = p.param;
  if (p.value == 1) {
    Set(t, kScenePanMode, 0, k, Get(t, kScenePanMode, 0, kPanModeChannel), mask);
    for (uint32_t i = 0; i < 40; ++i)
      Set(t, kInputAUXPan, i, k, Get(t, kInputChannelPan, i, kChannelPan), mask);
  }
  return 1;
}

uint8_t SceneSurroundModeProc(ElementTable t, ElementParams& p, uint32_t mask) {
  // Index of the first AUX pair whose kPairFS is cleared; 8 clears none. Mode 1 clears 4 to 7,
  // mode 2 clears 6 and 7, mode 3 none.
  uint32_t firstCleared = 8;
  switch (p.value) {
    case 0:
      Set(t, kSetupSurrMonitor, 0, kMonitorMatrix, 2, mask);
      // BackupKeySelectProc refuses to switch this key on in mode 0, so it may not stay on either.
      Set(t, kBackupKeySelect, 0, kKeySelectPanLink, 0, mask);
      firstCleared = 0;
      break;
    case 1:
      Set(t, kSetupSurrMonitor, 0, kMonitorMatrix, 1, mask);
      firstCleared = 4;
      break;
    case 2:
      Set(t, kSetupSurrMonitor, 0, kMonitorMatrix, 0, mask);
      firstCleared = 6;
      break;
    case 3:
      Set(t, kSetupSurrMonitor, 0, kMonitorMatrix, 3, mask);
      break;
    default:
      break;
  }
  for (uint32_t a = firstCleared; a < 8; ++a) Set(t, kAUXPair, a, kPairFS, 0, mask);
  Set(t, kSetupSurrMonitor, 0, kMonitorBusSolo, 0, mask);
  for (uint32_t b = 0; b < 8; ++b) Set(t, kSetupSurrMoniBus, b, kMonitorBusOn, 1, mask);
  return 1;
}

// kMode and kIndMode are opposites. Switching kMode off is refused unless kIndMode is on, so such
// a write can't leave both off. A recall bypasses this coupling, and both values are accepted as
// they come.
uint8_t RecallSafeEnableProc(ElementTable t, ElementParams& p, uint32_t mask) {
  constexpr uint32_t kMode = 1, kIndMode = 2;
  const uint32_t e = p.element;
  if (p.param == kMode) {
    if (Recalling(t)) return 1;
    if (p.value != 0) {
      Set(t, e, 0, kIndMode, 0, mask);
      return 1;
    }
    return Get(t, e, 0, kIndMode) != 0 ? 1 : 0;
  }
  if (p.param == kIndMode) {
    if (!Recalling(t)) Set(t, e, 0, kMode, p.value == 0 ? 1 : 0, mask);
    return 1;
  }
  return 1;
}

uint8_t GlobalPasteEnableProc(ElementTable t, ElementParams& p, uint32_t mask) {
  constexpr uint32_t kMode = 0, kIndMode = 1, kDstMin = 2, kDstMax = 3;
  const int32_t v = p.value;
  switch (p.param) {
    case kMode:
      if (v != 0) {
        Set(t, kGlobalPasteEnable, 0, kIndMode, 0, mask);
        return 1;
      }
      return Get(t, kGlobalPasteEnable, 0, kIndMode) == 0 ? 0 : 1;
    case kIndMode:
      Set(t, kGlobalPasteEnable, 0, kMode, v == 0 ? 1 : 0, mask);
      return 1;
    // The range from kDstMin to kDstMax spans at most ten entries, and the end not being written
    // gives way. Minimum 3 with maximum 20 is a distance of 17, so the maximum becomes 12; minimum
    // 12 with maximum 8 lifts it to 12.
    case kDstMin: {
      const int32_t max = Get(t, kGlobalPasteEnable, 0, kDstMax);
      if (max < v)
        Set(t, kGlobalPasteEnable, 0, kDstMax, v, mask);
      else if (max - v >= 10)
        Set(t, kGlobalPasteEnable, 0, kDstMax, v + 9, mask);
      return 1;
    }
    case kDstMax: {
      const int32_t min = Get(t, kGlobalPasteEnable, 0, kDstMin);
      if (v < min)
        Set(t, kGlobalPasteEnable, 0, kDstMin, v, mask);
      else if (v - min >= 10)
        Set(t, kGlobalPasteEnable, 0, kDstMin, v - 9, mask);
      return 1;
    }
    default:
      return 1;
  }
}

uint8_t GEQProc(ElementTable, ElementParams& p, uint32_t) {
  constexpr uint32_t kGEQLinkOn = 1, kGEQLinkType = 2, kGEQReserved = 39;
  return (p.param == kGEQLinkOn || p.param == kGEQLinkType || p.param == kGEQReserved) ? 0 : 1;
}

// Only the two listed statuses refuse the type; any other result lets it through.
uint8_t EffectTypeProc(ElementTable t, ElementParams& p, uint32_t) {
  if (p.param != kEffectType || Recalling(t)) return 1;
  const MemStatus st = mem_FxTypeValidity(p.channel, uint32_t(p.value), t);
  return (st == kEffNotAvailable || st == kEffAddOnNotEnabled) ? 0 : 1;
}

void SurrMonitorPresetApply(ElementTable t, uint32_t pattern, DirtyMask mask, bool limitAmp) {
  if (pattern > 7) return;
  const int8_t* row = gBassManagePreset[pattern];
  const int32_t hpf = row[0], lpf1 = row[1], lpf2 = row[2], att = row[3], amp = row[4];
  Set(t, kSetupSurrMonitor, 0, kBassManageHPF, hpf, mask);
  Set(t, kSetupSurrMonitor, 0, kBassManageHPF2, hpf, mask);
  Set(t, kSetupSurrMonitor, 0, kBassManageHPF3, hpf, mask);
  Set(t, kSetupSurrMonitor, 0, kBassManageLPF1, lpf1, mask);
  Set(t, kSetupSurrMonitor, 0, kBassManageLPF2, lpf2, mask);
  Set(t, kSetupSurrMonitor, 0, kBassManageATT, att, mask);
  Set(t, kSetupSurrMonitor, 0, kBassManageATT2, att, mask);
  const int32_t current = Get(t, kSetupSurrMonitor, 0, kBassManageAMP);
  const bool thx = pattern >= 5 && pattern <= 7;
  // With limitAmp, a current AMP of 10 is kept, as is 0 under pattern 7, and patterns below 5
  // leave it alone. Pattern 6 with a current value of 4 takes the preset.
  if (limitAmp && (!thx || current == 10 || (pattern == 7 && current == 0))) return;
  Set(t, kSetupSurrMonitor, 0, kBassManageAMP, amp, mask);
}

void mem_LimitSurMonitorPrmToTHXPreset(ElementTable t, DirtyMask mask) {
  const int32_t pattern = Get(t, kSetupSurrMonitor, 0, kBassManagePattern);
  // The range test comes before the cast, so a negative pattern can't turn into a large unsigned
  // one.
  if (pattern >= 5 && pattern <= 7 && Get(t, kSetupSurrMonitor, 0, kBassManageOn) == 1)
    SurrMonitorPresetApply(t, uint32_t(pattern), mask, true);
}
