// Pair rules: making and breaking pairs, the M/S pair of inputs, the FS pair
// of AUX sends, and the mirroring of per-channel settings onto the partner.

#include "rules/link/LinkDefs.h"
#include "rules/link/LinkProcs.h"
#include "rules/link/LinkRules.h"
#include "rules/link/LinkTables.h"

using namespace lk;

uint8_t RefuseProc(ElementTable, ElementParams&, uint32_t) { return 0; }

uint8_t AcceptProc(ElementTable, ElementParams&, uint32_t) { return 1; }

// Mirrors one value as it is, with no limits and no recall check. An unpaired channel is simply
// accepted.
uint8_t ModulePairProcCommon(ElementTable t, ElementParams& p, uint32_t pairElement,
                             uint32_t mask) {
  if (Paired(t, pairElement, p.channel)) Set(t, p.element, p.channel ^ 1, p.param, p.value, mask);
  return 1;
}

uint8_t ScenePairModeProc(ElementTable, ElementParams&, uint32_t) { return 1; }

uint8_t InputPairProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t c = p.channel, partner = c ^ 1;
  const int32_t v = p.value;
  // The stereo inputs stay paired as the factory set them.
  if (c > 31) return 0;
  // Both channels hold the pair switch, so either may be written and the partner's copy is set to
  // match.
  if (p.param == kPair) {
    if (v != 0) {
      // The callback gets the even channel of the pair, whichever side was written: 5 becomes 4.
      t[kInputPair]->ChPairCallback(uint16_t(c & ~1u));
    } else {
      // Breaking a pair also clears M/S and the gate and compressor links on both channels. A link
      // switch left on would keep the two following each other through FollowToPartner.
      for (uint32_t ch : {c, partner}) Set(t, kInputPair, ch, kPairMS, 0, mask);
      for (uint32_t ch : {c, partner}) Set(t, kInputGate, ch, kGateLink, 0, mask);
      for (uint32_t ch : {c, partner}) Set(t, kInputComp, ch, kCompLink, 0, mask);
    }
    Set(t, kInputPair, partner, kPair, v, mask);
  } else if (p.param == kPairMS) {
    if (v != 0) {
      // Switching M/S on sets both channel pans to 0, and with them the AUX pans that are linked
      // to the channel pan.
      Set(t, kInputChannelPan, c, kChannelPan, 0, mask);
      Set(t, kInputChannelPan, partner, kChannelPan, 0, mask);
      for (uint32_t k = 0; k < kNumAUXPanPairs; ++k) {
        if (Get(t, kScenePanLink, 0, k) != 0) {
          Set(t, kInputAUXPan, c, k, 0, mask);
          Set(t, kInputAUXPan, partner, k, 0, mask);
        }
      }
    } else if (Paired(t, kInputPair, c)) {
      // Leaving M/S on a pair gives the odd channel the even channel's fader and group level,
      // whichever side was written.
      const uint32_t even = c & ~1u, odd = c | 1u;
      Set(t, kInputFader, odd, kFader, Get(t, kInputFader, even, kFader), mask);
      Set(t, kInputGroup, odd, kInGroupLevel, Get(t, kInputGroup, even, kInGroupLevel), mask);
    }
    Set(t, kInputPair, partner, kPairMS, v, mask);
  }
  return 1;
}

uint8_t OutPairProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t e = p.element, c = p.channel, partner = c ^ 1;
  const int32_t v = p.value;
  // Done without asking for a pair; parameters above 2 are accepted for the one channel only.
  if (e == kMatrixInsert || e == kStereoInsert) {
    // The two channels always share their insert settings.
    if (p.param <= 2) Set(t, e, partner, p.param, v, mask);
    return 1;
  }
  if (p.param != kPair) return 1;
  // Only buses have extra work here: the callback when pairing, and clearing both compressor links
  // when unpairing. Other pair elements just set the partner's switch.
  if (e == kBusPair) {
    if (v != 0) {
      t[kBusPair]->BusPairCallback(uint16_t(c & ~1u));
    } else {
      Set(t, kBusComp, c, kCompLink, 0, mask);
      Set(t, kBusComp, partner, kCompLink, 0, mask);
    }
  }
  Set(t, e, partner, kPair, v, mask);
  return 1;
}

uint8_t AUXPairProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t c = p.channel, partner = c ^ 1;
  const int32_t v = p.value;
  if (p.param == kPairFS) {
    const int32_t mode = Get(t, kSceneSurroundMode, 0, 0);
    // Keeps mode - 1 within 0 to 3 for the limit table, which says from which channel on an FS
    // pair is refused in that mode.
    if (mode < 1 || mode > 4) return 0;
    if (c >= gSurroundFSPairLimit[mode - 1]) return 0;
    Set(t, kAUXPair, partner, kPairFS, v, mask);
    return 1;
  }
  if (p.param != kPair) return 1;
  // An FS pair is made and broken by the surround mode only.
  if (!Recalling(t) && Get(t, kAUXPair, c, kPairFS) == 1) return 0;
  // Clears both links so that the compressors stop following each other once the pair is gone.
  if (v == 0) {
    Set(t, kAUXComp, c, kCompLink, 0, mask);
    Set(t, kAUXComp, partner, kCompLink, 0, mask);
  }
  const uint32_t k = c / 2;
  // AUX 4 and 5 share pan entry 2. With the pan link on, that entry is loaded from the channel pan
  // of all 40 inputs, both when pairing and when unpairing.
  if (Get(t, kScenePanLink, 0, k) == 1) {
    for (uint32_t i = 0; i < 40; ++i)
      Set(t, kInputAUXPan, i, k, Get(t, kInputChannelPan, i, kChannelPan), mask);
  }
  Set(t, kAUXPair, partner, kPair, v, mask);
  // Runs after the partner's switch is set, and only for a value of exactly 1.
  if (v == 1) t[kAUXPair]->AUXPairCallback(uint16_t(c & ~1u));
  return 1;
}

// This and the procs below differ only in which pair element decides about mirroring.
uint8_t InputPairMirrorProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return ModulePairProcCommon(t, p, kInputPair, mask);
}

uint8_t BusPairMirrorProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return ModulePairProcCommon(t, p, kBusPair, mask);
}

uint8_t BusInsertProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return ModulePairProcCommon(t, p, kBusPair, mask);
}

uint8_t AUXPairMirrorProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return ModulePairProcCommon(t, p, kAUXPair, mask);
}

uint8_t StereoPairMirrorProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return ModulePairProcCommon(t, p, kStereoPair, mask);
}
