// Setup and backup rules: connection ports (changed only by writes that are
// sent to the console or by recalls), plug-in remote, preferences, port
// names, surround bus assignment, user-assignable layers, display and key
// selection, per-unit copies and the monitor section.

#include <atomic>

#include "model/Element.h"
#include "model/MemUtil.h"
#include "rules/link/LinkDefs.h"
#include "rules/link/LinkProcs.h"
#include "rules/link/LinkRules.h"

using namespace lk;

// ---- scene memory calls
// ------------------------------------------------------------------------------

namespace {
// Each pointer is loaded once into a local, tested and then called, so a reset in between can't
// turn a tested pointer null. Null means that the operation isn't installed.
std::atomic<int32_t (*)(CLibraryBase*)> gFreeMemRatio{nullptr};
std::atomic<MemStatus (*)(CLibraryBase*, uint16_t)> gCopySceneShadow{nullptr};
std::atomic<MemStatus (*)(CLibraryBase*)> gFreeShadow{nullptr};

CLibraryBase* SceneMemory(ElementTable t) {
  CLibraryBase** libraries = t[0]->GetLibrary();
  return libraries ? libraries[0] : nullptr;
}
}  // namespace

void mem_SetSceneShadowOps(const SceneShadowOps& ops) {
  gFreeMemRatio = ops.freeMemRatio;
  gCopySceneShadow = ops.copySceneShadow;
  gFreeShadow = ops.freeShadow;
}

void mem_ResetSceneShadowOps() { mem_SetSceneShadowOps(SceneShadowOps{nullptr, nullptr, nullptr}); }

// ---- port gate
// ---------------------------------------------------------------------------------------------

namespace {

constexpr DirtyMask kConnectionBits = 36;  // bits 2 and 5: the write is sent to the console

// Both bits must be set: 4 or 32 alone isn't enough. A recall passes whatever its mask.
bool GatePasses(ElementTable t, uint32_t mask) {
  return (mask & kConnectionBits) == kConnectionBits || Recalling(t);
}

// Stores the write's value itself and tells the (empty) port status hook.
uint8_t StoreWithPortStatus(ElementTable t, ElementParams& p, uint32_t mask) {
  // The store precedes the hook, so the new value is in the table when the hook is called. p.value
  // must be final by now.
  Set(t, p.element, p.channel, p.param, p.value, mask);
  mem_ComSetPortStatus();
  return 1;
}

uint8_t PortGate(ElementTable t, ElementParams& p, uint32_t mask) {
  if (!GatePasses(t, mask)) return 0;
  return StoreWithPortStatus(t, p, mask);
}

uint8_t MIDIPortRule(ElementTable t, ElementParams& p, uint32_t mask) {
  return p.param <= 1 ? PortGate(t, p, mask) : 1;
}

// Channel 0 gives up such a target when another channel takes one, and LCDRule refuses display
// changes while the selected remote layer has one.
bool RemoteTargetExclusive(int32_t target) {
  return target == 2 || target == 3 || target == 4 || target == 6;
}

}  // namespace

uint8_t SetupMachineConfigProc(ElementTable t, ElementParams& p, uint32_t mask) {
  constexpr uint32_t kTerminal = 5, kPortNum = 6;
  constexpr uint32_t kTimeReference = 0, kTimeRefUSBPortNum = 1, kTimeRefSlotPortNum = 3;
  if (p.param == 0) return StoreWithPortStatus(t, p, mask);
  if (p.param != kTerminal && p.param != kPortNum) return 1;
  if (!GatePasses(t, mask)) return 0;
  // The time reference follows the machine-control port.
  if (p.param == kTerminal) {
    const int32_t n = Get(t, kSetupMachineConfig, 0, kPortNum);
    // Terminals 0, 1, 2 and 3 become time references 0, 3, 4 and 6. The last two carry the stored
    // port number with them.
    switch (p.value) {
      case 0:
        Set(t, kSetupTimeReference, 0, kTimeReference, 0, mask);
        break;
      case 1:
        Set(t, kSetupTimeReference, 0, kTimeReference, 3, mask);
        break;
      case 2:
        Set(t, kSetupTimeReference, 0, kTimeReference, 4, mask);
        Set(t, kSetupTimeReference, 0, kTimeRefUSBPortNum, n, mask);
        break;
      case 3:
        Set(t, kSetupTimeReference, 0, kTimeReference, 6, mask);
        Set(t, kSetupTimeReference, 0, kTimeRefSlotPortNum, n, mask);
        break;
      default:
        break;
    }
  } else {
    // Only terminals 2 and 3 have a port number to pass on. It comes from p.value, as the table
    // still holds the old one.
    const int32_t terminal = Get(t, kSetupMachineConfig, 0, kTerminal);
    if (terminal == 2)
      Set(t, kSetupTimeReference, 0, kTimeRefUSBPortNum, p.value, mask);
    else if (terminal == 3)
      Set(t, kSetupTimeReference, 0, kTimeRefSlotPortNum, p.value, mask);
  }
  return StoreWithPortStatus(t, p, mask);
}

// Changing the target resets the terminal to 0. Params 0 and 1 pass through the gate, the target
// doesn't.
uint8_t PluginUDTPortProc(ElementTable t, ElementParams& p, uint32_t mask) {
  constexpr uint32_t kPluginPortTerminal = 0, kPluginPortTarget = 2;
  if (p.param <= 1) return PortGate(t, p, mask);
  if (p.param != kPluginPortTarget) return 1;
  // A slot reading 9 admits target 1 alone. The replacement has to precede the store below.
  if (Get(t, kBackupDIOSlot, p.channel, 0) == 9) p.value = 1;
  Set(t, kSetupPluginUDTPort, p.channel, kPluginPortTerminal, 0, mask);
  return StoreWithPortStatus(t, p, mask);
}

uint8_t SetupRemoteProc(ElementTable t, ElementParams& p, uint32_t mask) {
  constexpr uint32_t kTarget = 0, kBank = 1, kTerminal = 7, kRemoteTarget = 72, kRemoteBank = 73;
  const uint32_t c = p.channel;
  const int32_t v = p.value;
  switch (p.param) {
    case kTarget: {
      const int32_t current = Get(t, kSetupRemote, c, kTarget);
      if (current == 1) Set(t, kSetupRemote, c, kTerminal, 0, mask);
      if (RemoteTargetExclusive(v) && c != 0 &&
          RemoteTargetExclusive(Get(t, kSetupRemote, 0, kTarget)))
        Set(t, kSetupRemote, 0, kTarget, 0, mask);
      // A channel whose stored target is 5 releases the solos of all 4 layers with 16 slots each.
      // Channels other than 0 skip this while channel 0 itself has target 5, which keeps its layer
      // solos alive.
      if (current == 5 && (c == 0 || Get(t, kSetupRemote, 0, kTarget) != 5))
        for (uint32_t l = 0; l < 4; ++l)
          for (uint32_t s = 0; s < 16; ++s) UserLayerSoloRelease(t, l, s, mask, false);
      Set(t, kRemote, c, kRemoteTarget, v, mask);
      return StoreWithPortStatus(t, p, mask);
    }
    case kBank:
      Set(t, kRemote, c, kRemoteBank, v, mask);
      return 1;
    case 4:
    case 5:
    case 6:  // learn switches: one at a time
      if (v == 1)
        for (uint32_t q = 4; q <= 6; ++q)
          if (q != p.param) Set(t, kSetupRemote, c, q, 0, mask);
      return 1;
    case 7:
    case 8:
      return PortGate(t, p, mask);
    default:
      return 1;
  }
}

uint8_t RemoteFuncProc(ElementTable t, ElementParams& p, uint32_t mask) {
  Set(t, p.element, p.channel, p.param, p.value, mask);
  mem_ComSetRemoteTerminal();
  return 1;
}

uint8_t ToHostSerialProc(ElementTable t, ElementParams& p, uint32_t mask) {
  Set(t, p.element, p.channel, p.param, p.value, mask);
  mem_ComSetModeToHost();
  return 1;
}

uint8_t MIDIRxProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return MIDIPortRule(t, p, mask);
}
uint8_t MIDITxProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return MIDIPortRule(t, p, mask);
}
uint8_t MIDIThruPortProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return MIDIPortRule(t, p, mask);
}
uint8_t OrreryMgrPortProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return MIDIPortRule(t, p, mask);
}

// Value 1 is refused before the gate, so not even a recall can bring it in.
uint8_t ProToolsPortProc(ElementTable t, ElementParams& p, uint32_t mask) {
  if (p.param == 0 && p.value == 1) return 0;
  return MIDIPortRule(t, p, mask);
}

// Params 1 to 3 follow the ordinary gate. Param 0 tests its two conditions separately, because a
// recall must store the reference without resetting the automix settings.
uint8_t TimeReferenceProc(ElementTable t, ElementParams& p, uint32_t mask) {
  constexpr uint32_t kAutomixOffset = 4, kEditCpToTime = 8;
  if (p.param >= 1 && p.param <= 3) return PortGate(t, p, mask);
  if (p.param != 0) return 1;
  if (Recalling(t)) return StoreWithPortStatus(t, p, mask);
  if ((mask & kConnectionBits) != kConnectionBits) return 0;
  const int32_t current = Get(t, kSetupTimeReference, 0, 0);
  // True when the write enters or leaves reference 2. Going from 2 to 3 resets both automix
  // values; going from 3 to 4 leaves them.
  if ((p.value == 2) != (current == 2)) {
    Set(t, kSetupAutomixSetup, 0, kAutomixOffset, 0, mask);
    Set(t, kAutomixEdit, 0, kEditCpToTime, 0, mask);
  }
  return StoreWithPortStatus(t, p, mask);
}

uint8_t DIOParamProc(ElementTable, ElementParams& p, uint32_t) {
  const int32_t v = p.value;
  if (p.param == 0) return (v == 5 || v == 7 || v == 8 || v > 20) ? 0 : 1;
  // Params 10 to 15 and 16 to 21 are two groups of six, each counted from 0 for the check: param
  // 18 is index 2 of group 1.
  if (p.param >= 10 && p.param <= 15) return mem_LimitHighFsFormat(0, p.param - 10, v) ? 1 : 0;
  if (p.param >= 16 && p.param <= 21) return mem_LimitHighFsFormat(1, p.param - 16, v) ? 1 : 0;
  return 1;
}

uint8_t MachineControlProc(ElementTable, ElementParams& p, uint32_t) {
  return (p.param >= 32 && p.param <= 39) ? 0 : 1;
}

// The written value plays no part: a write to param 0 clears the four kMonitorCr selections, one
// to param 1 clears kMonitorSelSurr.
uint8_t RemoteFreeChAssProc(ElementTable t, ElementParams& p, uint32_t mask) {
  if (p.param == 0) {
    for (uint32_t q : {kMonitorCrMoni, kMonitorCrStereo, kMonitorCrAssign1, kMonitorCrAssign2})
      Set(t, kBackupMonitor, 0, q, 0, mask);
  } else if (p.param == 1) {
    Set(t, kBackupMonitor, 0, kMonitorSelSurr, 0, mask);
  }
  return 1;
}

// ---- plug-in remote
// ----------------------------------------------------------------------------------

namespace {
// Each bank has four knobs, so bank 2, knob 3 reads row 11. The two limits may be stored in either
// order: 100 and 20 give lo 20 and hi 100.
void KnobLimits(ElementTable t, int32_t bank, uint32_t knob, int32_t* lo, int32_t* hi) {
  constexpr uint32_t kPluginKnobMin = 16, kPluginKnobMax = 17;
  const uint32_t ch = uint32_t(4 * bank) + knob;
  const int32_t a = Get(t, kSetupPluginUDFKnob, ch, kPluginKnobMin);
  const int32_t b = Get(t, kSetupPluginUDFKnob, ch, kPluginKnobMax);
  *lo = a < b ? a : b;
  *hi = a < b ? b : a;
}
}  // namespace

uint8_t PluginKnobProc(ElementTable t, ElementParams& p, uint32_t mask) {
  constexpr uint32_t kPluginTarget = 3, kPluginBank = 4, kPluginKnobData1 = 5;
  const uint32_t c = p.channel;
  int32_t lo, hi;
  if (p.param >= kPluginKnobData1 && p.param <= kPluginKnobData1 + 3) {
    KnobLimits(t, Get(t, kPlugin, c, kPluginBank), p.param - kPluginKnobData1, &lo, &hi);
    if (p.value < lo)
      p.value = lo;
    else if (p.value > hi)
      p.value = hi;
    return 1;
  }
  if (p.param == kPluginBank) {
    for (uint32_t k = 0; k < 4; ++k) {
      // The new bank is still only in p.value. Values kept from the old bank are pulled into the
      // new limits, so no knob is left out of range by the change.
      KnobLimits(t, p.value, k, &lo, &hi);
      const int32_t d = Get(t, kPlugin, c, kPluginKnobData1 + k);
      if (d < lo)
        Set(t, kPlugin, c, kPluginKnobData1 + k, lo, mask);
      else if (d > hi)
        Set(t, kPlugin, c, kPluginKnobData1 + k, hi, mask);
    }
    return 1;
  }
  if (p.param == kPluginTarget) {
    // Target 1 belongs to a slot reading 9: there every write becomes 1, elsewhere 1 is refused.
    if (Get(t, kBackupDIOSlot, c, 0) == 9) {
      p.value = 1;
      return 1;
    }
    return p.value == 1 ? 0 : 1;
  }
  return 1;
}

uint8_t PluginUDFKnobProc(ElementTable, ElementParams&, uint32_t) { return 1; }

uint8_t SetupKiteProc(ElementTable t, ElementParams& p, uint32_t mask) {
  if (p.param == 0) Set(t, kKite, p.channel, 0, p.value, mask);
  return 1;
}

// ---- preferences
// -------------------------------------------------------------------------------------

uint8_t SetupPreferenceProc(ElementTable t, ElementParams& p, uint32_t mask) {
  // The preference number is the channel. 23 is the fallback of a group with 24 to 30: it comes on
  // when none of those is left on, and goes off when one is switched on.
  constexpr uint32_t kRadioFirst = 23, kRadioLast = 30, kShadowPreference = 17;
  const uint32_t pref = p.channel;
  if (p.value != 0) {
    if (pref == kRadioFirst) {
      for (uint32_t q = kRadioFirst + 1; q <= kRadioLast; ++q)
        Set(t, kSetupPreference, q, 0, 0, mask);
    } else if (pref > kRadioFirst && pref <= kRadioLast) {
      Set(t, kSetupPreference, kRadioFirst, 0, 0, mask);
    } else if (pref == kShadowPreference) {
      // The shadow copy needs a free ratio of at least 50. Without a scene memory or a ratio
      // function the write is turned into 0 and still accepted.
      CLibraryBase* scenes = SceneMemory(t);
      auto ratio = gFreeMemRatio.load();
      auto copy = gCopySceneShadow.load();
      if (scenes && ratio && ratio(scenes) > 49) {
        if (copy) copy(scenes, 0);
      } else {
        p.value = 0;  // not enough room: the shadow copy stays off
      }
    }
    return 1;
  }
  // 23 can't be switched off directly, only by switching on one of 24 to 30.
  if (pref == kRadioFirst) return 0;
  // The preference being switched off still reads as on, so it is left out of the search.
  // Switching 25 off while 24 and 26 to 30 are off brings 23 back.
  bool other = false;
  for (uint32_t q = kRadioFirst + 1; q <= kRadioLast; ++q)
    if (q != pref && Get(t, kSetupPreference, q, 0) == 1) other = true;
  if (!other) Set(t, kSetupPreference, kRadioFirst, 0, 1, mask);
  if (pref == kShadowPreference) {
    CLibraryBase* scenes = SceneMemory(t);
    if (auto freeShadow = gFreeShadow.load(); scenes && freeShadow) freeShadow(scenes);
  }
  return 1;
}

// ---- port names
// ----------------------------------------------------------------------------------------

uint8_t PortNameADProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return NameAutoCopyCommon(t, p, 0, kSetupPortNameAD, mask);
}
uint8_t PortNameSlotInProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return NameAutoCopyCommon(t, p, 0, kSetupPortNameSlotIn, mask);
}
uint8_t PortNameD2TrInProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return NameAutoCopyCommon(t, p, 0, kSetupPortNameD2TrIn, mask);
}
uint8_t PortNameA2TrProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return NameAutoCopyCommon(t, p, 0, kSetupPortNameA2Tr, mask);
}
uint8_t PortNameSlotOutProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return NameAutoCopyCommon(t, p, 1, kSetupPortNameSlotOut, mask);
}
uint8_t PortNameOmniOutProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return NameAutoCopyCommon(t, p, 1, kSetupPortNameOmniOut, mask);
}
uint8_t PortNameD2TrOutProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return NameAutoCopyCommon(t, p, 1, kSetupPortNameD2TrOut, mask);
}

// ---- surround monitor (no channels on this console model) ---------------------------------------

uint8_t SurrMonitorProc(ElementTable t, ElementParams& p, uint32_t mask) {
  if (p.param == kBassManagePattern && p.value >= 0)
    SurrMonitorPresetApply(t, uint32_t(p.value), mask, false);
  return 1;
}
uint8_t SurrMoniBusProc(ElementTable, ElementParams&, uint32_t) { return 1; }
uint8_t SurrMonitorPatchProc(ElementTable, ElementParams&, uint32_t) { return 1; }

// ---- surround bus assignment and user layers --------------------------------------------------

uint8_t SurrBusAssignProc(ElementTable t, ElementParams& p, uint32_t mask) {
  // The rule only swaps, so no value is lost or doubled within a format. With bus 0 at 2 and bus 3
  // at 5, writing 5 to bus 0 gives bus 3 the 2.
  static const uint32_t kBusesPerFormat[3] = {4, 6, 7};
  const uint32_t c = p.channel, f = p.param;
  if (f > 2) return 1;
  const uint32_t n = kBusesPerFormat[f];
  if (c >= n) return 0;
  for (uint32_t k = 0; k < n; ++k) {
    if (k == c || Get(t, kSetupSurrBusAssign, k, f) != p.value) continue;
    // The two buses swap their surround channels.
    Set(t, kSetupSurrBusAssign, k, f, Get(t, kSetupSurrBusAssign, c, f), mask);
    return 1;
  }
  // No other bus holds the value: it is unknown to this format or already on this bus, and there
  // is nothing to swap.
  return 0;
}

uint8_t UserAssignableLayerProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t l = p.channel, s = p.param;
  const int32_t v = p.value;
  if ((v >= 33 && v <= 96) || (v >= 113 && v <= 120) || v > 136) return 0;
  if (v != 0) {
    // A channel sits in a layer once, so its former slot is emptied. The same channel in another
    // layer is left alone.
    for (uint32_t q = 0; q < 16; ++q) {
      if (q != s && Get(t, kUserAssignableLayer, l, q) == v) {
        Set(t, kUserAssignableLayer, l, q, 0, mask);
        break;
      }
    }
  }
  // Comes before the change takes effect: the slot still holds its former assignment here.
  UserLayerSoloRelease(t, l, s, mask, true);
  return 1;
}

// ---- display and key selection
// ----------------------------------------------------------------------

namespace {
// Layers from 3 up stand for the remote channels, so layer 4 checks the target of channel 1. An
// exclusive target there refuses param 0.
uint8_t LCDRule(ElementTable t, ElementParams& p) {
  if (p.param != 0) return 1;
  const int32_t layer = Get(t, kBackupKeySelect, 0, kKeySelectLayer);
  if (layer >= 3 && RemoteTargetExclusive(Get(t, kSetupRemote, uint32_t(layer - 3), 0))) return 0;
  return 1;
}
}  // namespace

uint8_t BackupLCDProc(ElementTable t, ElementParams& p, uint32_t) { return LCDRule(t, p); }
uint8_t BackupLCDPageProc(ElementTable t, ElementParams& p, uint32_t) { return LCDRule(t, p); }

// A cursor at or beyond the count for its channel is replaced by the initial position instead of
// being refused.
uint8_t LCDCursorPosProc(ElementTable, ElementParams& p, uint32_t) {
  if (p.value >= mem_GetNumLCDCursor(p.channel)) p.value = mem_GetLCDInitCursor(p.channel);
  return 1;
}

uint8_t BackupKeySelectProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const int32_t v = p.value;
  switch (p.param) {
    case kKeySelectPanLink:
      if (Get(t, kBackupKeySelect, 0, kKeySelectEffLink) == 1) return 0;
      if (v == 1) {
        // The key needs a surround mode other than 0. It also replaces the pan links, which are
        // dropped while the channel's pan mode returns to 0.
        if (Get(t, kSceneSurroundMode, 0, 0) == 0) return 0;
        if (Get(t, kScenePanMode, 0, kPanModeChannel) != 0)
          Set(t, kScenePanMode, 0, kPanModeChannel, 0, mask);
        for (uint32_t k = 0; k < kNumAUXPanPairs; ++k)
          if (Get(t, kScenePanLink, 0, k) != 0) Set(t, kScenePanLink, 0, k, 0, mask);
      }
      return 1;
    case kKeySelectEffLink:
      if (v == 1) Set(t, kBackupKeySelect, 0, kKeySelectPanLink, 0, mask);
      return 1;
    case kKeySelectLayer:
      if (v >= 3) {
        Set(t, kBackupLCD, 0, 0, 1, mask);
        Set(t, kBackupLCDPage, 1, 0, 6, mask);
      }
      return 1;
    case kKeySelectSelCh:
      if (v == 56 || v == 57) Set(t, kBackupKeySelect, 0, kKeySelectSelStereo, v & 1, mask);
      return 1;
    default:
      return 1;
  }
}

// ---- per-unit copies
// ---------------------------------------------------------------------------------

namespace {
void CopyToOtherUnits(ElementTable t, ElementParams& p, uint32_t mask) {
  for (uint32_t ch = 0; ch < 4; ++ch)
    if (ch != p.channel) Set(t, p.element, ch, p.param, p.value, mask);
}
}  // namespace

uint8_t MemoryEfLibraryProc(ElementTable t, ElementParams& p, uint32_t mask) {
  if (p.param >= 3 && p.param <= 5) CopyToOtherUnits(t, p, mask);
  return 1;
}

uint8_t BackupEffectProc(ElementTable t, ElementParams& p, uint32_t mask) {
  constexpr uint32_t kEffectMeterPos = 10;
  if (p.param == kEffectMeterPos) CopyToOtherUnits(t, p, mask);
  return 1;
}

uint8_t OutPortTrimParamProc(ElementTable t, ElementParams& p, uint32_t mask) {
  constexpr uint32_t kOutPortTrimInit = 1;
  if (p.param == kOutPortTrimInit && p.value == 1) {
    for (uint32_t ch = 0; ch < 34; ++ch) Set(t, kOutPortTrimLevel, ch, 0, 0, mask);
    p.value = 0;  // a momentary button
  }
  return 1;
}

// ---- monitor section
// ---------------------------------------------------------------------------------

namespace {

constexpr int32_t kMaxDimCount = 4;

// Goes through SetIndParam with every dirty bit, not with the caller's mask. The count stays
// within 0 to 4, so 3 + 2 is stored as 4.
void WriteDimCount(ElementTable t, int32_t n) {
  n = n < 0 ? 0 : n > kMaxDimCount ? kMaxDimCount : n;
  t[kBackupDimmBack]->SetIndParam(0, 0, n, kDirtyAll);
}

// While one of these switches is being turned off it still reads as on, so it is counted here.
int32_t TalkbackAndSlate(ElementTable t) {
  return Get(t, kBackupMonitor, 0, kMonitorTalkBack) + Get(t, kBackupMonitor, 0, kMonitorSlate);
}

void RestoreMonitorSources(ElementTable t, uint32_t mask) {
  Set(t, kBackupMonitor, 0, kMonitorStdStOut, Get(t, kBackupMonitor, 0, kMonitorStdStOutBak), mask);
  Set(t, kBackupMonitor, 0, kMonitorStdAUX11, Get(t, kBackupMonitor, 0, kMonitorStdAUX11Bak), mask);
  Set(t, kBackupMonitor, 0, kMonitorStdAUX12, Get(t, kBackupMonitor, 0, kMonitorStdAUX12Bak), mask);
}

}  // namespace

// The count keeps the dim on while talkback, slate or the oscillator needs it. With talkback and
// oscillator on, the count is 2; talkback off makes it 1 and the dim stays; oscillator off then
// makes it 0 and the dim ends.
uint8_t DimCountCommon(ElementTable t, ElementParams& p, uint32_t mask) {
  const int32_t n = Get(t, kBackupDimmBack, 0, 0);
  if (p.value != 0) {
    WriteDimCount(t, n + 1);
    Set(t, kBackupMonitor, 0, kMonitorCrDim, 1, mask);
    return 1;
  }
  if (n == 0) return 1;
  const int32_t talk = TalkbackAndSlate(t);
  const bool monitor = p.element == kBackupMonitor;
  if (n == 1) {
    // One request is left. For the monitor switches it is their own when talk is 1, because the
    // switch being turned off is still counted; for the oscillator when talk is 0. Otherwise the
    // count and the dim stay.
    if ((monitor && talk == 1) || (!monitor && talk == 0)) {
      WriteDimCount(t, 0);
      Set(t, kBackupMonitor, 0, kMonitorCrDim, 0, mask);
    }
    return 1;
  }
  // The oscillator doesn't lower the count below what talkback and slate still need.
  if (monitor || n > talk) WriteDimCount(t, n - 1);
  return 1;
}

uint8_t BackupMonitorProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t q = p.param;
  const int32_t v = p.value;
  if (q <= kMonitorStdAUX12) {
    // kMonitorStdCr excludes the other three sources. Their state is saved before it is cleared,
    // and comes back when this one goes off.
    if (q == kMonitorStdCr) {
      if (v == 1) {
        Set(t, kBackupMonitor, 0, kMonitorStdStOutBak, Get(t, kBackupMonitor, 0, kMonitorStdStOut),
            0);
        Set(t, kBackupMonitor, 0, kMonitorStdAUX11Bak, Get(t, kBackupMonitor, 0, kMonitorStdAUX11),
            0);
        Set(t, kBackupMonitor, 0, kMonitorStdAUX12Bak, Get(t, kBackupMonitor, 0, kMonitorStdAUX12),
            0);
        for (uint32_t s : {kMonitorStdStOut, kMonitorStdAUX11, kMonitorStdAUX12})
          Set(t, kBackupMonitor, 0, s, 0, mask);
      } else {
        RestoreMonitorSources(t, mask);
      }
      return 1;
    }
    // Choosing another source ends kMonitorStdCr. The saved sources come back first, and the
    // accepted write then adds the chosen one.
    if (v == 1 && Get(t, kBackupMonitor, 0, kMonitorStdCr) == 1) {
      Set(t, kBackupMonitor, 0, kMonitorStdCr, 0, mask);
      RestoreMonitorSources(t, mask);
    }
    if ((q == kMonitorStdAUX11 || q == kMonitorStdAUX12) && Paired(t, kAUXPair, 6))
      Set(t, kBackupMonitor, 0, q == kMonitorStdAUX11 ? kMonitorStdAUX12 : kMonitorStdAUX11, v,
          mask);
    return 1;
  }
  switch (q) {
    case kMonitorCrMoni:
      // Both low bits of the stored input value must be set: 3 or 7 passes, 2 is refused.
      if (v == 1 || v == 2) return (Get(t, kBackupD2TrIn, uint32_t(v - 1), 0) & 3) == 3 ? 1 : 0;
      return 1;
    case kMonitorCrDim: {
      const int32_t n = Get(t, kBackupDimmBack, 0, 0);
      const bool osc = Get(t, kBackupOscSetting, 0, 0) == 1;
      const int32_t talk = TalkbackAndSlate(t);
      // Switching the dim on by hand adds two to the count while the oscillator is on. Without the
      // oscillator the count becomes 1, unless talkback or slate already keeps it up.
      if (v != 0) {
        if (osc)
          WriteDimCount(t, n + 2);
        else if (talk == 0)
          WriteDimCount(t, 1);
      } else if (Get(t, kBackupMonitor, 0, kMonitorTalkBack) == 1 ||
                 Get(t, kBackupMonitor, 0, kMonitorSlate) == 1) {
        p.value = 1;  // the dim stays on while talkback or slate is on
        // Drops what the oscillator and the manual dim had added, so the count is just the
        // talkback and slate switches.
        if (osc) WriteDimCount(t, talk);
      } else {
        WriteDimCount(t, 0);
      }
      return 1;
    }
    case kMonitorTalkBack:
    case kMonitorSlate:
      return DimCountCommon(t, p, mask);
    case kMonitorSurrLevel:
      // Needs bit 2 of the mask, and a recall is no exception.
      if (!(mask & 4)) return 0;
      // Records whether the level sits at the reference. From 126 up both count as equal: 127
      // against 126 gives 1, 125 against 126 gives 0.
      if (Get(t, kSetupSurrMonitor, 0, kSurrMonitorSPL85) == 1) {
        const int32_t level = Get(t, kSetupSurrMonitor, 0, kMonitorSurrSPL85Level);
        Set(t, kSetupSurrMonitor, 0, kSnapToSPL85,
            (v == level || (v >= 126 && level >= 126)) ? 1 : 0, mask);
      }
      return 1;
    default:
      return 1;
  }
}

uint8_t OscSettingProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return p.param == 0 ? DimCountCommon(t, p, mask) : 1;
}
