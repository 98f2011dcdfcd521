// Channel module rules: pan, attenuator, gate, compressor, EQ, delay,
// routing, AUX sends, AUX type, matrix sends, balance and surround.

#include "rules/link/LinkDefs.h"
#include "rules/link/LinkGroups.h"
#include "rules/link/LinkProcs.h"
#include "rules/link/LinkRules.h"
#include "rules/link/LinkTables.h"

using namespace lk;

namespace {

// ---- linked partner
// ----------------------------------------------------------------------------------

// Copies every value of channel c but the link switch and `except` to its partner.
void CopyToPartner(ElementTable t, uint32_t e, uint32_t c, uint32_t numParams, uint32_t link,
                   uint32_t except, uint32_t mask) {
  // c ^ 1 flips the lowest bit, so partners are an even channel and the odd one above it: 6 gives
  // 7 and 7 gives 6. Get still reads the old value of the parameter being written, so callers pass
  // that one as `except` and write its new value themselves.
  for (uint32_t k = 0; k < numParams; ++k)
    if (k != link && k != except) Set(t, e, c ^ 1, k, Get(t, e, c, k), mask);
}

// A write of channel c's link switch: switching on brings the partner the
// channel's values (a pair has them already) and sets its switch; switching
// off is refused on a pair, else clears the partner's switch.
uint8_t LinkSwitchWrite(ElementTable t, uint32_t e, uint32_t c, uint32_t numParams, uint32_t link,
                        bool on, bool paired, uint32_t mask) {
  // The copy leaves the link switch out, so the partner's switch needs its own write. Channel c's
  // own switch is not written here; returning 1 accepts the value in p.
  if (on) {
    if (!paired) CopyToPartner(t, e, c, numParams, link, link, mask);
    Set(t, e, c ^ 1, link, 1, mask);
    return 1;
  }
  // A pair already behaves as linked, so its switch cannot go off here. InputPairProc, OutPairProc
  // and AUXPairProc clear compressor links themselves when a pair is broken.
  if (paired) return 0;
  Set(t, e, c ^ 1, link, 0, mask);
  return 1;
}

// A value written on a paired or linked channel reaches its partner; outside
// a recall the partner takes the channel's other values too.
void FollowToPartner(ElementTable t, uint32_t e, uint32_t c, uint32_t numParams, uint32_t link,
                     uint32_t q, int32_t v, bool paired, bool recalling, uint32_t mask) {
  // Either condition is enough: a pair follows even with its link switch at 0. During a recall
  // only q goes across, so the partner's other values are not overwritten with channel c's.
  if (!paired && Get(t, e, c, link) == 0) return;
  Set(t, e, c ^ 1, q, v, mask);
  if (!recalling) CopyToPartner(t, e, c, numParams, link, q, mask);
}

// ---- relative gang
// ----------------------------------------------------------------------------------

uint8_t RelativeGang(ElementTable t, ElementParams& p, uint32_t mask, uint32_t pairElement) {
  // Moves both channels of a pair by the same step and so keeps their difference. The step is cut
  // to what the partner has room for. With a range of 0 to 100, channel at 10 and partner at 90, a
  // write of 30 asks for +20, gets +10, and ends at 20 and 100.
  const uint32_t e = p.element, c = p.channel, q = p.param;
  if (Recalling(t) || !Paired(t, pairElement, c)) return 1;
  CElement* el = t[e];
  const int32_t stored = el->GetIndParam(c, q);
  const int32_t h = el->GetIndParam(c ^ 1, q);
  const int32_t lo = el->GetIndParamMin(q), hi = el->GetIndParamMax(q);
  int32_t delta = p.value - stored;
  if (delta < 0 && h + delta < lo) delta = lo - h;
  if (delta >= 0 && h + delta > hi) delta = hi - h;
  // No step is left, either because the value is unchanged or because the partner already sits at
  // its limit, so the write is refused and neither channel moves.
  if (delta == 0) return 0;
  p.value = stored + delta;
  Set(t, e, c ^ 1, q, h + delta, mask);
  return 1;
}

// Only the attenuation value is ganged; other parameters of the element are accepted for the one
// channel.
uint8_t AttenuatorRule(ElementTable t, ElementParams& p, uint32_t mask, uint32_t pairElement) {
  return p.param == kAtt ? RelativeGang(t, p, mask, pairElement) : 1;
}

// The delay time is ganged only while the scene's delay mode is nonzero. In mode 0, or for another
// parameter, the channel takes its value alone and the partner stays put.
uint8_t DelayRule(ElementTable t, ElementParams& p, uint32_t mask, uint32_t pairElement,
                  uint32_t timeParam) {
  if (p.param != timeParam || Get(t, kSceneDelayMode, 0, 0) == 0) return 1;
  return RelativeGang(t, p, mask, pairElement);
}

// ---- pan
// ------------------------------------------------------------------------------------------------

// Steps 1-2 of the pan rule on (element, param) with pan mode m: rewrites the
// value; tells whether and where the partner moves. Returns 0 to refuse.
uint8_t PanGang(ElementTable t, ElementParams& p, uint32_t e, uint32_t q, int32_t m,
                bool* partnerMoves, int32_t* partnerValue) {
  *partnerMoves = false;
  // The partner's new value is only reported through the out parameters, because the caller
  // decides when to write it. With m neither 1 nor 2 the request passes unchanged and partnerMoves
  // stays false.
  const uint32_t c = p.channel;
  const int32_t stored = Get(t, e, c, q);
  int32_t delta = p.value - stored;
  const int32_t h = Get(t, e, c ^ 1, q);
  // Mode 1 moves both pans the same way, with the shared step cut where the partner would leave
  // -63 to 63.
  if (m == 1) {
    if (delta > 0 && h + delta > 63) delta = 63 - h;
    if (delta < 0 && h + delta < -63) delta = -63 - h;
    *partnerMoves = true;
    *partnerValue = h + delta;
  } else if (m == 2) {
    // Mode 2 moves the partner the opposite way. If the partner is at -60 and the channel asks for
    // +10, the partner has only -3 left, so move becomes -3, delta becomes 3 and the partner lands
    // on -63.
    int32_t move = -delta;
    if (delta > 0 && h - delta < -63) move = -63 - h;
    if (delta < 0 && h - delta > 63) move = 63 - h;
    delta = -move;
    *partnerMoves = true;
    *partnerValue = h + move;
  }
  // A zero step refuses the write, also when the partner's limit has used up the whole request.
  if (delta == 0) return 0;
  p.value = stored + delta;
  return 1;
}

// Carries a channel pan into the AUX pans of AUX pairs 0 to 3. Pair k covers AUX channels 2k and
// 2k + 1 and its switch is read on the even one; the AUX must be paired and its pan link on.
void AUXPanFollow(ElementTable t, uint32_t ch, int32_t value, uint32_t mask) {
  for (uint32_t k = 0; k < 4; ++k)
    if (Get(t, kAUXPair, 2 * k, kPair) == 1 && Get(t, kScenePanLink, 0, k) == 1)
      Set(t, kInputAUXPan, ch, k, value, mask);
}

// Tells whether pan and surround position move together for channel c. The channel must be the
// selected one, or linked to it, with a surround mode active and the pan link on. needEffLinkOff
// adds the demand that the effect link is 0; PanFollowPartner is the caller that leaves that
// demand out.
bool SurroundFollowsPan(ElementTable t, uint32_t c, bool linked, bool needEffLinkOff) {
  const int32_t sel = Get(t, kBackupKeySelect, 0, kKeySelectSelCh);
  const bool selected = sel == int32_t(c) || (linked && sel == int32_t(c ^ 1));
  return selected && Get(t, kSceneSurroundMode, 0, 0) != 0 &&
         (!needEffLinkOff || Get(t, kBackupKeySelect, 0, kKeySelectEffLink) == 0) &&
         Get(t, kBackupKeySelect, 0, kKeySelectPanLink) == 1;
}

// Takes a snapshot: later Set calls do not show up in it, so a rule handling a new value has to
// put that value into the struct before transforming it.
SurrParams ReadSurround(ElementTable t, uint32_t c) {
  SurrParams s{};
  s.direction = int8_t(Get(t, kInputSurround, c, kSurroundDirection));
  s.pattern = int8_t(Get(t, kInputSurround, c, kSurroundPattLink));
  s.x = int8_t(Get(t, kInputSurround, c, kSurroundX));
  s.y = int8_t(Get(t, kInputSurround, c, kSurroundY));
  s.width = int8_t(Get(t, kInputSurround, c, kSurroundWidth));
  s.depth = int8_t(Get(t, kInputSurround, c, kSurroundDepth));
  s.offsetX = int8_t(Get(t, kInputSurround, c, kSurroundOffsetX));
  s.offsetY = int8_t(Get(t, kInputSurround, c, kSurroundOffsetY));
  return s;
}

// The pan and surround rules ask this before writing across to each other, and leave a parameter
// alone while its edit flag is set.
bool EditFlag(ElementTable t, uint32_t e, uint32_t ch, uint32_t q) {
  return t[e]->GetIndEditFlag(ch, q) != 0;
}

// Order matters: the gang step may shorten the move, and surround and AUX pans must follow the
// shortened value. In a recall the gang and surround steps are skipped, so the value is taken as
// given, but the AUX pans still follow it.
uint8_t InputPanRule(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t c = p.channel, partner = c ^ 1;
  const bool recalling = Recalling(t);
  const int32_t m = Paired(t, kInputPair, c) ? Get(t, kScenePanMode, 0, kPanModeChannel) : 0;
  bool partnerMoves = false;
  int32_t partnerPan = 0;
  if (!recalling && !PanGang(t, p, kInputChannelPan, kChannelPan, m, &partnerMoves, &partnerPan))
    return 0;
  // Read only after PanGang has rewritten p.value.
  const int32_t value = p.value;

  if (!recalling) {
    const bool linked = Get(t, kInputSurround, c, kSurroundLink) == 1;
    if (SurroundFollowsPan(t, c, linked, true)) {
      if (!EditFlag(t, kInputSurround, c, kSurroundX))
        Set(t, kInputSurround, c, kSurroundX, value, mask);
      if (linked) {
        // This read comes after the X write above, so the partner's position is worked out from
        // the X now held. With a pattern outside 1 to 7, out stays equal to in and the partner
        // gets the same X and Y.
        SurrParams in = ReadSurround(t, c);
        SurrParams out = in;
        if (in.pattern >= 1 && in.pattern <= 7) SurroudXYSet(c, in, out);
        if (!EditFlag(t, kInputSurround, partner, kSurroundX))
          Set(t, kInputSurround, partner, kSurroundX, out.x, mask);
        if (!EditFlag(t, kInputChannelPan, partner, kChannelPan))
          Set(t, kInputChannelPan, partner, kChannelPan, out.x, mask);
        if (!EditFlag(t, kInputSurround, partner, kSurroundY))
          Set(t, kInputSurround, partner, kSurroundY, out.y, mask);
      }
    }
  }
  AUXPanFollow(t, c, value, mask);
  // Done after the surround step, so when the pair is ganged the partner's pan ends on the gang
  // value, not on the X taken from the surround pattern.
  if (partnerMoves && !recalling) {
    Set(t, kInputChannelPan, partner, kChannelPan, partnerPan, mask);
    AUXPanFollow(t, partner, partnerPan, mask);
  }
  return 1;
}

// ---- compressor and EQ
// ------------------------------------------------------------------------------

struct ModuleSet {
  // Element ids that belong together for one kind of channel. They let CompRule and EQRule serve
  // inputs and outputs with the same code.
  uint32_t comp, eq, group, pair;
  uint32_t module;  // -1 for inputs, else the output index (0 bus, 1 AUX, 2 matrix, 3 stereo)
};
const ModuleSet kInputSet = {kInputComp, kInputEQ, kInputGroup, kInputPair, 0xFFFFFFFFu};
// The position in this array equals the module field. ForEachOtherMember indexes it by module
// number and compares that field to recognise the writing channel, so order and numbers must stay
// in step.
const ModuleSet kOutSets[4] = {{kBusComp, kBusEQ, kBusOutGroup, kBusPair, 0},
                               {kAUXComp, kAUXEQ, kAUXOutGroup, kAUXPair, 1},
                               {kMatrixComp, kMatrixEQ, kMatrixOutGroup, kMatrixPair, 2},
                               {kStereoComp, kStereoEQ, kStereoOutGroup, kStereoPair, 3}};
// Output groups are walked over bus, AUX and stereo; matrix, index 2, is not visited.
const uint32_t kOutVisit[3] = {0, 1, 3};

// The two type families carry different limits in CompRule: types 0 and 1 hold the knee to at most
// 5, types 2 and 3 hold the ratio to at most 14.
bool CompFamilyType01(int32_t type) { return type == 0 || type == 1; }
bool CompFamilyType23(int32_t type) { return type == 2 || type == 3; }

// Calls fn(element, channel) for every other member of group g of the
// compressor (eq = false) or EQ (eq = true) group kind.
template <typename Fn>
void ForEachOtherMember(ElementTable t, const ModuleSet& own, bool eq, uint32_t c, uint32_t g,
                        Fn fn) {
  // Group memberships are parameters of the group element, four per kind. For g = 2 an input
  // compressor uses parameter 18 and an input EQ 22; on outputs they are 10 and 14.
  if (own.module == 0xFFFFFFFFu) {
    const uint32_t param = (eq ? 20u : 16u) + g;
    for (uint32_t i = 0; i < 40; ++i)
      if (i != c && Get(t, kInputGroup, i, param) == 1) fn(eq ? kInputEQ : kInputComp, i);
    return;
  }
  const uint32_t param = (eq ? 12u : 8u) + g;
  for (uint32_t m : kOutVisit) {
    const ModuleSet& s = kOutSets[m];
    const uint32_t n = m == 3 ? 2 : 8;
    for (uint32_t i = 0; i < n; ++i) {
      // The writing channel is skipped only when module and index both match, since bus 3 and AUX
      // 3 are different channels that may share a group.
      if ((m == own.module && i == c) || Get(t, s.group, i, param) != 1) continue;
      fn(eq ? s.eq : s.comp, i);
    }
  }
}

// Handles the link switch first and returns, then applies the type limits, then spreads the value
// to the group and last to the partner. The limits come before the spreading so that members and
// partner receive the limited value.
uint8_t CompRule(ElementTable t, ElementParams& p, uint32_t mask, const ModuleSet& s) {
  const uint32_t e = p.element, c = p.channel, partner = c ^ 1, q = p.param;
  const bool paired = Paired(t, s.pair, c);
  const uint32_t firstDyn = s.module == 0xFFFFFFFFu ? 16 : 8;
  if (q == kCompLink) {
    // Linking also gives the partner the channel's dynamics group memberships.
    if (p.value == 1)
      for (uint32_t h = 0; h < 4; ++h)
        Set(t, s.group, partner, firstDyn + h, Get(t, s.group, c, firstDyn + h) == 1 ? 1 : 0, mask);
    return LinkSwitchWrite(t, e, c, kNumCompParams, kCompLink, p.value == 1, paired, mask);
  }
  // Type limits.
  const int32_t type = Get(t, e, c, kCompType);
  // A new type pulls the stored ratio or knee into its range at once: a stored ratio of 20 becomes
  // 14 when type 2 is chosen. The branches below limit a new ratio or knee against the type
  // already stored.
  if (q == kCompType) {
    if (CompFamilyType23(p.value) && Get(t, e, c, kCompRatio) >= 15)
      Set(t, e, c, kCompRatio, 14, mask);
    if (CompFamilyType01(p.value) && Get(t, e, c, kCompKnee) >= 6) Set(t, e, c, kCompKnee, 5, mask);
  } else if (q == kCompRatio && p.value > 14 && CompFamilyType23(type)) {
    p.value = 14;
  } else if (q == kCompKnee && p.value > 5 && CompFamilyType01(type)) {
    p.value = 5;
  }
  const int32_t v = p.value;
  const bool recalling = Recalling(t);
  // Group spreading stops during a scene recall, and kCompLocComp stays with the channel. The
  // partner step further down still runs in both cases.
  if (!SceneRecalling(t) && q != kCompLocComp) {
    const int32_t g =
        s.module == 0xFFFFFFFFu ? mem_ChCompFindGroup(t, c) : mem_OutCompFindGroup(t, e, c);
    if (g >= 0) {
      ForEachOtherMember(t, s, false, c, uint32_t(g), [&](uint32_t me, uint32_t i) {
        Set(t, me, i, q, v, mask);
        // Outside a recall a member takes over the rest of the channel's settings as well. q is
        // left out because channel c still holds its old value, and the link switch belongs to
        // each channel. Parameter 0 is not copied here, while the partner copy does include it.
        if (!recalling)
          for (uint32_t k = 1; k < kNumCompParams; ++k)
            if (k != kCompLink && k != q) Set(t, me, i, k, Get(t, e, c, k), mask);
      });
    }
  }
  FollowToPartner(t, e, c, kNumCompParams, kCompLink, q, v, paired, recalling, mask);
  return 1;
}

// Marks controls whose display depends on the written parameter; no value changes. It has to run
// before the Set of the same parameter, because it compares with the value still stored. HiQ going
// from 43 to 10 marks HiG, from 10 to 43 marks LPFOn, and from 10 to 11 marks nothing.
void EQMarks(ElementTable t, uint32_t e, uint32_t ch, uint32_t q, int32_t v) {
  CElement* el = t[e];
  const DirtyMask display = kDirtyDisplayBit;
  if (q == kEQHiQ) {
    if (v == 43)
      el->SetIndParamDirtyCore(ch, kEQLPFOn, display);
    else if (el->GetIndParam(ch, kEQHiQ) == 43)
      el->SetIndParamDirtyCore(ch, kEQHiG, display);
  } else if (q == kEQLowQ) {
    if (v == 44)
      el->SetIndParamDirtyCore(ch, kEQHPFOn, display);
    else if (v == 43)
      el->SetIndParamDirtyCore(ch, kEQLPFOn, display);
    else if (el->GetIndParam(ch, kEQLowQ) == 44)
      el->SetIndParamDirtyCore(ch, kEQLowG, display);
  } else if (q == kEQMode) {
    // A mode change marks all four band gains, whatever the old mode was.
    for (uint32_t g : {kEQLowG, kEQLowMidG, kEQHiMidG, kEQHiG})
      el->SetIndParamDirtyCore(ch, g, display);
  }
}

// Group members and the partner receive only the written parameter, not the whole EQ as in
// CompRule. There is no link switch here: the partner follows through pairing alone, also during a
// recall, while the group step is skipped in a scene recall.
uint8_t EQRule(ElementTable t, ElementParams& p, uint32_t mask, const ModuleSet& s) {
  const uint32_t e = p.element, c = p.channel, q = p.param;
  const int32_t v = p.value;
  if (!SceneRecalling(t)) {
    const int32_t g =
        s.module == 0xFFFFFFFFu ? mem_ChEQFindGroup(t, c) : mem_OutEQFindGroup(t, e, c);
    if (g >= 0) {
      ForEachOtherMember(t, s, true, c, uint32_t(g), [&](uint32_t me, uint32_t i) {
        EQMarks(t, me, i, q, v);
        Set(t, me, i, q, v, mask);
      });
    }
  }
  EQMarks(t, e, c, q, v);
  if (Paired(t, s.pair, c)) {
    EQMarks(t, e, c ^ 1, q, v);
    Set(t, e, c ^ 1, q, v, mask);
  }
  return 1;
}

}  // namespace

// ---- procs
// ------------------------------------------------------------------------------------------------

uint8_t InputAttenuatorProc(ElementTable t, ElementParams& p, uint32_t mask) {
  // The procs from here to StereoEQProc only bind a shared rule to one module's elements. The pair
  // element passed must belong to the element being written, as the rule uses it to decide whether
  // the partner follows.
  return AttenuatorRule(t, p, mask, kInputPair);
}
uint8_t BusAttenuatorProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return AttenuatorRule(t, p, mask, kBusPair);
}
uint8_t AUXAttenuatorProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return AttenuatorRule(t, p, mask, kAUXPair);
}

// Inputs and outputs keep the delay time under different parameter indices, so the index is passed
// along with the pair element.
uint8_t InputDelayProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return DelayRule(t, p, mask, kInputPair, kInDelayTime);
}
uint8_t BusDelayProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return DelayRule(t, p, mask, kBusPair, kOutDelayTime);
}
uint8_t AUXDelayProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return DelayRule(t, p, mask, kAUXPair, kOutDelayTime);
}
uint8_t MatrixDelayProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return DelayRule(t, p, mask, kMatrixPair, kOutDelayTime);
}
uint8_t StereoDelayProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return DelayRule(t, p, mask, kStereoPair, kOutDelayTime);
}

uint8_t InputCompProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return CompRule(t, p, mask, kInputSet);
}
uint8_t BusCompProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return CompRule(t, p, mask, kOutSets[0]);
}
uint8_t AUXCompProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return CompRule(t, p, mask, kOutSets[1]);
}
uint8_t MatrixCompProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return CompRule(t, p, mask, kOutSets[2]);
}
uint8_t StereoCompProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return CompRule(t, p, mask, kOutSets[3]);
}

uint8_t InputEQProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return EQRule(t, p, mask, kInputSet);
}
uint8_t BusEQProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return EQRule(t, p, mask, kOutSets[0]);
}
uint8_t AUXEQProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return EQRule(t, p, mask, kOutSets[1]);
}
uint8_t MatrixEQProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return EQRule(t, p, mask, kOutSets[2]);
}
uint8_t StereoEQProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return EQRule(t, p, mask, kOutSets[3]);
}

// Moves the partner opposite to the channel, so their sum stays constant, without asking for a
// pair or a recall. With a range of 0 to 100, channel at 50 and partner at 95, a write of 40 asks
// for -10; the partner has room for only 5, so the result is 45 and 100. Unlike RelativeGang, a
// zero step is still accepted.
uint8_t BalanceProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t e = p.element, c = p.channel, q = p.param;
  CElement* el = t[e];
  const int32_t stored = el->GetIndParam(c, q);
  const int32_t h = el->GetIndParam(c ^ 1, q);
  const int32_t lo = el->GetIndParamMin(q), hi = el->GetIndParamMax(q);
  int32_t d = p.value - stored;
  if (d < 0 && h - d > hi) d = h - hi;
  if (d >= 0 && h - d < lo) d = h - lo;
  p.value = stored + d;
  Set(t, e, c ^ 1, q, h - d, mask);
  return 1;
}

uint8_t InputChannelPanProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return InputPanRule(t, p, mask);
}

uint8_t InputAUXPanProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t k = p.param, c = p.channel;
  // Checked first, because k selects the AUX pair and the scene settings read below.
  if (k > 5) return 0;
  // An AUX pan exists only for a normal pair: it is refused for an FS pair and for two unpaired
  // AUXes.
  if (Get(t, kAUXPair, 2 * k, kPairFS) == 1 || Get(t, kAUXPair, 2 * k, kPair) == 0) return 0;
  if (Get(t, kScenePanLink, 0, k) == 1) {
    // The AUX pans of a linked pair follow the channel pan: write that instead.
    p.element = kInputChannelPan;
    // p itself is redirected, so after the call it names the channel pan instead of the AUX pan.
    // InputPanRule then runs as if the channel pan had been written, including its gang and
    // surround steps.
    p.param = kChannelPan;
    if (!InputPanRule(t, p, mask)) return 0;
    t[kInputChannelPan]->SetIndParamDirty(c, kChannelPan, mask);
    return 1;
  }
  if (Recalling(t)) return 1;
  // Each AUX pair has its own pan mode entry, separate from the one used for the channel pan;
  // unpaired inputs use mode 0 and move alone.
  const int32_t m = Paired(t, kInputPair, c) ? Get(t, kScenePanMode, 0, k) : 0;
  bool partnerMoves = false;
  int32_t partnerPan = 0;
  if (!PanGang(t, p, kInputAUXPan, k, m, &partnerMoves, &partnerPan)) return 0;
  if (partnerMoves) Set(t, kInputAUXPan, c ^ 1, k, partnerPan, mask);
  return 1;
}

uint8_t InputGateProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t c = p.channel, q = p.param;
  const int32_t v = p.value;
  const bool paired = Paired(t, kInputPair, c);
  const uint32_t numParams = t[kInputGate]->GetNumParams();
  if (q == kGateLink)
    return LinkSwitchWrite(t, kInputGate, c, numParams, kGateLink, v == 1, paired, mask);
  if (q == kGateKeyCh) {
    // Key channels count within blocks of 12; the last, shorter block
    // has only (channels - block start) positions.
    const uint32_t n = NumCh(t, kInputGate);
    // With 40 channels the last block starts at 36, so channels 36 to 39 accept key values 0 to 3
    // and refuse 4 and up. When the count is a multiple of 12, blockStart equals n and no channel
    // is limited.
    const uint32_t blockStart = n / 12 * 12;
    if (c >= blockStart && v >= int32_t(n - blockStart)) return 0;
  }
  FollowToPartner(t, kInputGate, c, numParams, kGateLink, q, v, paired, Recalling(t), mask);
  return 1;
}

// Decides only whether the partner gets the same routing. Inputs from 32 up have no direct routing
// and mirror the rest when paired. A pair below 32 mirrors just the stereo routing, and only
// outside a scene recall with preference 46 set to 1.
uint8_t InputRoutingProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t c = p.channel, q = p.param;
  const bool stereoInput = c >= 32;
  const bool paired = Paired(t, kInputPair, c);
  if (q == kRoutingDirect) return stereoInput ? 0 : 1;
  bool repeat = false;
  if (q == kRoutingStereo)
    repeat =
        paired && (stereoInput || (!SceneRecalling(t) && Get(t, kSetupPreference, 46, 0) == 1));
  else
    repeat = paired && stereoInput;
  if (repeat) Set(t, kInputRouting, c ^ 1, q, p.value, mask);
  return 1;
}

uint8_t InputAUXProc(ElementTable t, ElementParams& p, uint32_t mask) {
  // Sends are stored in threes per AUX: q = 7 is AUX 2, item 1.
  const uint32_t c = p.channel, q = p.param, n = q / 3, k = q % 3;
  const int32_t v = p.value;
  const bool paired = Paired(t, kInputPair, c);
  if (Get(t, kAUXType, n, 0) == 1) {
    if (k != 0) return 0;  // a fixed AUX has no pre or level
    // On a fixed AUX only stereo inputs mirror the switch; a pair of mono inputs keeps separate
    // switches, and the sibling AUX is not written.
    if (c >= 32 && paired) Set(t, kInputAUX, c ^ 1, q, v, mask);
    return 1;
  }
  if (paired) Set(t, kInputAUX, c ^ 1, q, v, mask);
  if (Get(t, kAUXPair, n, kPair) != 0) {
    // The same item on the other AUX of the pair lies three parameters away: q = 7 on AUX 2 goes
    // to 10 on AUX 3, and 10 goes back to 7. With the inputs paired too, one write reaches four
    // sends.
    const uint32_t sibling = (n % 2 == 0) ? q + 3 : q - 3;
    Set(t, kInputAUX, c, sibling, v, mask);
    if (paired) Set(t, kInputAUX, c ^ 1, sibling, v, mask);
  }
  return 1;
}

namespace {
// Puts the sends of all 40 inputs to this AUX back to the start values of the new type. For aux =
// 2 these are parameters 6 to 8. Type 1 switches the send off and sets its level to 823; other
// types switch it on at level 0.
void AUXTypeInputs(ElementTable t, uint32_t aux, int32_t v, uint32_t mask) {
  for (uint32_t i = 0; i < 40; ++i) {
    Set(t, kInputAUX, i, 3 * aux + 1, 0, mask);
    if (v == 1) {
      Set(t, kInputAUX, i, 3 * aux, 0, mask);
      Set(t, kInputAUX, i, 3 * aux + 2, 823, mask);
    } else {
      Set(t, kInputAUX, i, 3 * aux + 2, 0, mask);
      Set(t, kInputAUX, i, 3 * aux, 1, mask);
    }
  }
}
}  // namespace

uint8_t AUXTypeProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t a = p.channel;
  AUXTypeInputs(t, a, p.value, mask);
  // Both AUXes of a pair must have the same type, since InputAUXProc checks only the AUX written
  // to before it writes the sibling send.
  if (Get(t, kAUXPair, a, kPair) != 0) {
    Set(t, kAUXType, a ^ 1, 0, p.value, mask);
    AUXTypeInputs(t, a ^ 1, p.value, mask);
  }
  return 1;
}

uint8_t ToMatrixProc(ElementTable t, ElementParams& p, uint32_t mask) {
  if (p.element == kBusToMatrix) return 0;
  const uint32_t c = p.channel, q = p.param;
  // Flips bit 1 of the parameter, so 0 goes with 2, 1 with 3, 4 with 6. Both sends always get the
  // same value; a paired AUX repeats the two on its partner, giving four equal sends.
  const uint32_t s = (q & 2) ? q - 2 : q + 2;
  Set(t, p.element, c, s, p.value, mask);
  if (p.element == kAUXToMatrix && Paired(t, kAUXPair, c)) {
    Set(t, p.element, c ^ 1, q, p.value, mask);
    Set(t, p.element, c ^ 1, s, p.value, mask);
  }
  return 1;
}

uint8_t BusToStereoProc(ElementTable t, ElementParams& p, uint32_t mask) {
  // Only parameters 0 and 1 are mirrored on a bus pair; the others stay per channel.
  if (p.param <= 1) return ModulePairProcCommon(t, p, kBusPair, mask);
  return 1;
}

// ---- surround
// ------------------------------------------------------------------------------------------

void SurroudDirectionSet(const SurrParams& in, SurrParams& out) {
  // Keeps the table lookup in bounds. Outside these ranges out.direction is left as the caller
  // filled it.
  if (in.pattern < 0 || in.pattern > 7 || in.direction < 0 || in.direction > 6) return;
  out.direction = gSurroundPartnerDirection[in.pattern][in.direction];
}

// Maps a position to the partner's by the link pattern. Patterns 0 to 5 undo themselves when
// applied twice. Patterns 6 and 7 are quarter turns, so odd channels turn the other way: in
// pattern 6 an even channel at (10, 20) puts its partner at (20, -10), and from there the odd
// channel leads back to (10, 20).
void SurroudXYSet(uint32_t channel, const SurrParams& in, SurrParams& out) {
  const bool odd = channel & 1;
  const int8_t x = in.x, y = in.y;
  switch (in.pattern) {
    case 0:
      out.x = x;
      out.y = y;
      break;
    case 1:
      out.x = x;
      out.y = int8_t(-y);
      break;
    case 2:
      out.x = int8_t(-x);
      out.y = y;
      break;
    case 3:
      out.x = y;
      out.y = x;
      break;
    case 4:
      out.x = int8_t(-y);
      out.y = int8_t(-x);
      break;
    case 5:
      out.x = int8_t(-x);
      out.y = int8_t(-y);
      break;
    case 6:
      out.x = odd ? int8_t(-y) : y;
      out.y = odd ? x : int8_t(-x);
      break;
    case 7:
      out.x = odd ? y : int8_t(-y);
      out.y = odd ? int8_t(-x) : x;
      break;
    default:
      break;
  }
}

// Offsets are transformed exactly like X and Y. Width and depth swap in patterns 3, 4, 6 and 7,
// but their sign changes only for direction 5 (width) or 4 (depth), the directions in which
// InputSurroundProc lets them be negative. For pattern 1, depth 30 becomes -30 in direction 4 and
// stays 30 in the others.
void SurroudWDOffsetXYSet(uint32_t channel, const SurrParams& in, SurrParams& out) {
  const bool odd = channel & 1;
  const int8_t d = in.direction;
  const int8_t w = in.width, dp = in.depth, ox = in.offsetX, oy = in.offsetY;
  const int8_t wNeg = d == 5 ? int8_t(-w) : w;    // -W if d = 5
  const int8_t dNeg = d == 4 ? int8_t(-dp) : dp;  // -D if d = 4
  switch (in.pattern) {
    case 0:
      out.width = w;
      out.depth = dp;
      out.offsetX = ox;
      out.offsetY = oy;
      break;
    case 1:
      out.width = w;
      out.depth = dNeg;
      out.offsetX = ox;
      out.offsetY = int8_t(-oy);
      break;
    case 2:
      out.width = wNeg;
      out.depth = dp;
      out.offsetX = int8_t(-ox);
      out.offsetY = oy;
      break;
    case 3:
      out.width = dp;
      out.depth = w;
      out.offsetX = oy;
      out.offsetY = ox;
      break;
    case 4:
      out.width = dNeg;
      out.depth = wNeg;
      out.offsetX = int8_t(-oy);
      out.offsetY = int8_t(-ox);
      break;
    case 5:
      out.width = wNeg;
      out.depth = dNeg;
      out.offsetX = int8_t(-ox);
      out.offsetY = int8_t(-oy);
      break;
    case 6:
      out.width = (d == 4 && odd) ? int8_t(-dp) : dp;
      out.depth = (d == 5 && !odd) ? int8_t(-w) : w;
      out.offsetX = odd ? int8_t(-oy) : oy;
      out.offsetY = odd ? ox : int8_t(-ox);
      break;
    case 7:
      out.width = (d == 4 && !odd) ? int8_t(-dp) : dp;
      out.depth = (d == 5 && odd) ? int8_t(-w) : w;
      out.offsetX = odd ? oy : int8_t(-oy);
      out.offsetY = odd ? int8_t(-ox) : ox;
      break;
    default:
      break;
  }
}

namespace {

// Kept apart from direction, X and Y so that a change of width, depth or offset does not disturb
// the partner's position.
void WritePartnerWD(ElementTable t, uint32_t partner, const SurrParams& out, uint32_t mask) {
  Set(t, kInputSurround, partner, kSurroundWidth, out.width, mask);
  Set(t, kInputSurround, partner, kSurroundDepth, out.depth, mask);
  Set(t, kInputSurround, partner, kSurroundOffsetX, out.offsetX, mask);
  Set(t, kInputSurround, partner, kSurroundOffsetY, out.offsetY, mask);
}

// The partner's direction, X, Y, width, depth and offsets from c's values.
void WritePartnerAll(ElementTable t, uint32_t c, const SurrParams& in, uint32_t mask) {
  // The caller must have put any new value into `in` already. `out` starts from the partner's own
  // values, so an unknown pattern or direction writes those back unchanged.
  const uint32_t partner = c ^ 1;
  SurrParams out = ReadSurround(t, partner);
  SurroudDirectionSet(in, out);
  SurroudXYSet(c, in, out);
  SurroudWDOffsetXYSet(c, in, out);
  Set(t, kInputSurround, partner, kSurroundDirection, out.direction, mask);
  Set(t, kInputSurround, partner, kSurroundX, out.x, mask);
  Set(t, kInputSurround, partner, kSurroundY, out.y, mask);
  WritePartnerWD(t, partner, out, mask);
}

void PanFollowPartner(ElementTable t, uint32_t c, bool linked, const SurrParams& in,
                      uint32_t mask) {
  // Used after a link or pattern change, which can move the partner's X without a write of X.
  // `linked` is passed in because the stored switch may still hold the old state.
  if (Recalling(t) || !SurroundFollowsPan(t, c, linked, false)) return;
  SurrParams out = ReadSurround(t, c ^ 1);
  SurroudXYSet(c, in, out);
  FullWrite(t, kInputChannelPan, c ^ 1, kChannelPan, out.x, kDirtyAll, mask);
}

}  // namespace

// `in` and `linked` are read before the new value is stored. Each case therefore puts the new
// value into `in` before it computes the partner.
uint8_t InputSurroundProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t c = p.channel, partner = c ^ 1, q = p.param;
  const int32_t v = p.value;
  const bool linked = Get(t, kInputSurround, c, kSurroundLink) == 1;
  SurrParams in = ReadSurround(t, c);
  switch (q) {
    case kSurroundLFE:
      return 1;
    case kSurroundDiv:
    case kSurroundDivRear:
      // While the two divergences are linked, a write to either one sets the other to the same
      // value.
      if (Get(t, kInputSurround, c, kSurroundDivLink) == 1)
        Set(t, kInputSurround, c, q == kSurroundDiv ? kSurroundDivRear : kSurroundDiv, v, mask);
      return 1;
    case kSurroundDivLink:
      // Switching the link on makes the rear value equal to the front one; switching it off leaves
      // both as they are.
      if (v == 1)
        Set(t, kInputSurround, c, kSurroundDivRear, Get(t, kInputSurround, c, kSurroundDiv), mask);
      return 1;
    case kSurroundDirection: {
      // A new direction resets the shape: width 63, or -63 for direction 5, depth 63 and no
      // offset. `in` and the stored values are both set, because the partner's shape is computed
      // from the struct. Its X and Y are left alone.
      in.direction = int8_t(v);
      in.width = v == 5 ? -63 : 63;
      in.depth = 63;
      in.offsetX = in.offsetY = 0;
      Set(t, kInputSurround, c, kSurroundWidth, in.width, mask);
      Set(t, kInputSurround, c, kSurroundDepth, in.depth, mask);
      Set(t, kInputSurround, c, kSurroundOffsetX, 0, mask);
      Set(t, kInputSurround, c, kSurroundOffsetY, 0, mask);
      if (linked) {
        SurrParams out = ReadSurround(t, partner);
        SurroudDirectionSet(in, out);
        SurroudWDOffsetXYSet(c, in, out);
        Set(t, kInputSurround, partner, kSurroundDirection, out.direction, mask);
        WritePartnerWD(t, partner, out, mask);
      }
      return 1;
    }
    case kSurroundWidth:
    case kSurroundDepth:
    case kSurroundOffsetX:
    case kSurroundOffsetY: {
      // A negative width is kept only in direction 5 and a negative depth only in direction 4;
      // otherwise it becomes 0, so width -20 in direction 2 is stored as 0. The partner is
      // computed from the corrected p.value, not from v.
      if (q == kSurroundWidth && v < 0 && in.direction != 5) p.value = 0;
      if (q == kSurroundDepth && v < 0 && in.direction != 4) p.value = 0;
      if (linked) {
        const int8_t nv = int8_t(p.value);
        if (q == kSurroundWidth)
          in.width = nv;
        else if (q == kSurroundDepth)
          in.depth = nv;
        else if (q == kSurroundOffsetX)
          in.offsetX = nv;
        else
          in.offsetY = nv;
        SurrParams out = ReadSurround(t, partner);
        SurroudWDOffsetXYSet(c, in, out);
        WritePartnerWD(t, partner, out, mask);
      }
      return 1;
    }
    case kSurroundLink:
      Set(t, kInputSurround, partner, kSurroundLink, v, mask);
      // Tests v, since `linked` is still the old state. The channel being written is the source
      // and its partner takes the mirrored position; unlinking moves nothing.
      if (v == 1) {
        WritePartnerAll(t, c, in, mask);
        PanFollowPartner(t, c, true, in, mask);
      }
      return 1;
    case kSurroundPattLink:
      // The pattern is shared even by unlinked channels, but the partner is only moved when they
      // are linked.
      Set(t, kInputSurround, partner, kSurroundPattLink, v, mask);
      if (linked) {
        in.pattern = int8_t(v);
        WritePartnerAll(t, c, in, mask);
        PanFollowPartner(t, c, true, in, mask);
      }
      return 1;
    case kSurroundX:
    case kSurroundY: {
      if (q == kSurroundX)
        in.x = int8_t(v);
      else
        in.y = int8_t(v);
      // Computed even when unlinked, as out.x also serves the pan step below; the partner is
      // written only if linked.
      SurrParams out = ReadSurround(t, partner);
      SurroudXYSet(c, in, out);
      if (linked) {
        Set(t, kInputSurround, partner, kSurroundX, out.x, mask);
        Set(t, kInputSurround, partner, kSurroundY, out.y, mask);
      }
      if (!Recalling(t) && SurroundFollowsPan(t, c, linked, true)) {
        // An X write sets the channel's own pan. A Y write leaves that pan alone but can move the
        // partner's, because patterns 3, 4, 6 and 7 turn Y into the partner's X: in pattern 4, Y =
        // 20 gives a partner pan of -20.
        if (q == kSurroundX) {
          if (!EditFlag(t, kInputChannelPan, c, kChannelPan))
            FullWrite(t, kInputChannelPan, c, kChannelPan, v, kDirtyAll, mask);
        } else if (linked && !EditFlag(t, kInputChannelPan, partner, kChannelPan)) {
          FullWrite(t, kInputChannelPan, partner, kChannelPan, out.x, kDirtyAll, mask);
        }
      }
      return 1;
    }
    default:
      return 1;
  }
}
