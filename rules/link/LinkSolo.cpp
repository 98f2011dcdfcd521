// Solo rules: one kind of source soloed at a time (input channels, output
// masters, input or output fader group masters), the total solo values, pair
// partners, clearing on solo-setting changes, the saved output master solos
// and the release of group-master solos with user-layer assignments.

#include "rules/link/LinkDefs.h"
#include "rules/link/LinkProcs.h"
#include "rules/link/LinkRules.h"

using namespace lk;

namespace {

// Keeps one kind of source soloed at a time. A solo write enters through one of the On procs and,
// once accepted, reaches SoloSetCommon, which clears or switches the current kind and then writes
// through the SoloMemberProc of the matching SoloKindDesc. The shared state sits in kBackupSolo:
// kSoloInOutLocal names the active kind and kSoloLocal is the flag that lets BackupSoloProc act on
// a later kind change. Output solos displaced by an input-side kind are parked in kSoloSafeOrBK,
// so they must be saved before the old kind is cleared. Procs return 0 to refuse the write and 1
// to let it go on.
struct SoloKindDesc;
using SoloMemberProc = void (*)(ElementTable t, const SoloKindDesc& r, uint32_t ch, int32_t v,
                                DirtyMask m);

// Lets the common code handle every kind without branching on it. The two side flags decide when
// output solos are saved, restored or dropped; both are 0 for the none kind.
struct SoloKindDesc {
  uint32_t element, param, totalParam, kind;
  uint8_t channelSide, masterSide;
  SoloMemberProc proc;
};

// These numbers are stored in kSoloInOutLocal and compared with the values of kSoloInOutGlobal,
// and kSoloKinds is ordered by them, so they cannot be renumbered alone.
constexpr uint32_t kKindChannel = 0, kKindMaster = 1, kKindNone = 2, kKindGroupChannel = 3,
                   kKindGroupMaster = 4;

// The total value follows only when the solo write itself reports kMemNoError; any other result
// leaves the total as it was.
void SoloKindSetCommon(ElementTable t, const SoloKindDesc& r, uint32_t ch, int32_t v, DirtyMask m) {
  if (Set(t, r.element, ch, r.param, v, m) == kMemNoError)
    Set(t, r.element, ch, r.totalParam, v, m);
}

void SoloKindNothing(ElementTable, const SoloKindDesc&, uint32_t, int32_t, DirtyMask) {}

// Assignments are stored one-based, so group 2 reaches the inputs whose kInMasterFaderAsgn is 3.
// Members get only their total value; their own kSoloOn is untouched.
void GroupSoloChKindSet(ElementTable t, const SoloKindDesc&, uint32_t g, int32_t v, DirtyMask m) {
  if (Set(t, kSetupGroupSoloChOn, g, kSoloOn, v, m) != kMemNoError) return;
  for (uint32_t i = 0; i < 40; ++i)
    if (Get(t, kInputGroup, i, kInMasterFaderAsgn) == int32_t(g) + 1)
      Set(t, kSetupSoloChOn, i, kSoloTotalOn, v, m);
}

// Buses take master indexes 0-7 and AUX outputs 8-15, so a member AUX 2 is written at index 10.
// SoloPartner relies on the same layout.
void GroupSoloMasterKindSetImpl(ElementTable t, uint32_t g, int32_t v, DirtyMask m) {
  if (Set(t, kSetupGroupSoloMasterOn, g, kSoloOn, v, m) != kMemNoError) return;
  for (uint32_t i = 0; i < 8; ++i)
    if (Get(t, kBusOutGroup, i, kOutMasterFaderAsgn) == int32_t(g) + 1)
      Set(t, kSetupSoloMasterOn, i, kSoloTotalOn, v, m);
  for (uint32_t i = 0; i < 8; ++i)
    if (Get(t, kAUXOutGroup, i, kOutMasterFaderAsgn) == int32_t(g) + 1)
      Set(t, kSetupSoloMasterOn, i + 8, kSoloTotalOn, v, m);
}

void GroupSoloMasterKindSet(ElementTable t, const SoloKindDesc&, uint32_t g, int32_t v,
                            DirtyMask m) {
  GroupSoloMasterKindSetImpl(t, g, v, m);
}

const SoloKindDesc SoloKindChannel = {kSetupSoloChOn,   kSoloOn, kSoloTotalOn, kKindChannel, 1, 0,
                                      SoloKindSetCommon};
const SoloKindDesc SoloKindMaster = {kSetupSoloMasterOn, kSoloOn, kSoloTotalOn, kKindMaster, 0, 1,
                                     SoloKindSetCommon};
const SoloKindDesc SoloKindNone = {0, 0, 0, kKindNone, 0, 0, SoloKindNothing};
const SoloKindDesc SoloKindGroupChannel = {
    kSetupGroupSoloChOn, kSoloOn, kSoloTotalOn, kKindGroupChannel, 1, 0, GroupSoloChKindSet};
const SoloKindDesc SoloKindGroupMaster = {
    kSetupGroupSoloMasterOn, kSoloOn, kSoloTotalOn, kKindGroupMaster, 0, 1, GroupSoloMasterKindSet};

// Indexed by kind minus 1, so the order must follow the kind numbers: 1 is the master record, 4
// the group master record.
const SoloKindDesc* const kSoloKinds[4] = {&SoloKindMaster, &SoloKindNone, &SoloKindGroupChannel,
                                           &SoloKindGroupMaster};

// Any kind number reads as a record: 1-4 their own, everything else the channel kind.
const SoloKindDesc& SoloKindOf(int32_t kind) {
  return (kind >= 1 && kind <= 4) ? *kSoloKinds[kind - 1] : SoloKindChannel;
}

bool AnySoloOn(ElementTable t, const SoloKindDesc& d) {
  // The none record carries element 0 and parameter 0, which must not be read as solos.
  if (d.kind == kKindNone) return false;
  const uint32_t n = NumCh(t, d.element);
  for (uint32_t i = 0; i < n; ++i)
    if (Get(t, d.element, i, d.param) == 1) return true;
  return false;
}

// Looks at both output masters and output groups, since SoloKindChange saves the two together.
bool AnySavedMasterSolo(ElementTable t) {
  for (uint32_t i = 0; i < NumCh(t, kSetupSoloMasterOn); ++i)
    if (Get(t, kSetupSoloMasterOn, i, kSoloSafeOrBK) == 1) return true;
  for (uint32_t g = 0; g < NumCh(t, kSetupGroupSoloMasterOn); ++g)
    if (Get(t, kSetupGroupSoloMasterOn, g, kSoloSafeOrBK) == 1) return true;
  return false;
}

void ClearSaved(ElementTable t, const SoloKindDesc& d, DirtyMask mask) {
  const uint32_t n = NumCh(t, d.element);
  for (uint32_t i = 0; i < n; ++i) Set(t, d.element, i, kSoloSafeOrBK, 0, mask);
}

// Moves from kind p to kind d in a fixed order: save output solos, clear p, then restore or drop
// the saved ones. With equal kinds nothing is touched. The caller updates kSoloInOutLocal and
// kSoloLocal afterwards.
void SoloKindChange(ElementTable t, const SoloKindDesc& p, const SoloKindDesc& d, DirtyMask mask,
                    bool restore) {
  if (p.kind == d.kind) return;
  if (p.masterSide && d.channelSide) {
    // Input-side solo takes over: save the output master solos.
    for (uint32_t i = 0; i < NumCh(t, kSetupSoloMasterOn); ++i)
      Set(t, kSetupSoloMasterOn, i, kSoloSafeOrBK, Get(t, kSetupSoloMasterOn, i, kSoloOn), mask);
    // Both output elements are saved whichever of them was active, and before the loop below,
    // because p.proc zeroes the kSoloOn values copied here.
    for (uint32_t g = 0; g < NumCh(t, kSetupGroupSoloMasterOn); ++g)
      Set(t, kSetupGroupSoloMasterOn, g, kSoloSafeOrBK, Get(t, kSetupGroupSoloMasterOn, g, kSoloOn),
          mask);
  }
  if (p.kind != kKindNone) {
    const uint32_t n = NumCh(t, p.element);
    for (uint32_t i = 0; i < n; ++i) p.proc(t, p, i, 0, mask);
  }
  if (d.masterSide) {
    // Saved solos come back only when no kind is active. A direct change from an input kind to an
    // output kind skips this and goes on to drop the saved values of d.
    if (restore && p.kind == kKindNone) {
      for (uint32_t i = 0; i < NumCh(t, kSetupSoloMasterOn); ++i) {
        const int32_t saved = Get(t, kSetupSoloMasterOn, i, kSoloSafeOrBK);
        if (Set(t, kSetupSoloMasterOn, i, kSoloOn, saved, mask) == kMemNoError)
          Set(t, kSetupSoloMasterOn, i, kSoloTotalOn, saved, mask);
      }
      // Groups follow the masters because they also write kSoloTotalOn of their member masters,
      // which the loop above has just set from the saved values.
      for (uint32_t g = 0; g < NumCh(t, kSetupGroupSoloMasterOn); ++g)
        GroupSoloMasterKindSetImpl(t, g, Get(t, kSetupGroupSoloMasterOn, g, kSoloSafeOrBK), mask);
    }
    ClearSaved(t, d, mask);
  }
}

// Tells whether channel c has a paired neighbour to solo along with it. Master indexes are mapped
// back to their own pair element, for example 10 to AUX 2 and 17 to matrix 1. Group kinds have no
// partner.
bool SoloPartner(ElementTable t, const SoloKindDesc& d, uint32_t c) {
  if (!t[0]->GetSoloPairEnable()) return false;
  if (d.kind == kKindChannel) return Paired(t, kInputPair, c);
  if (d.kind == kKindMaster) {
    if (c < 8) return Paired(t, kBusPair, c);
    if (c < 16) return Paired(t, kAUXPair, c - 8);
    return Paired(t, kMatrixPair, c - 16);
  }
  return false;
}

// Shared path of the four On procs. Switching on first clears or changes the kind, then sets the
// channel and its partner; switching off clears them and then checks whether the kind is still in
// use.
uint8_t SoloSetCommon(ElementTable t, ElementParams& p, const SoloKindDesc& d, uint32_t mask) {
  const uint32_t c = p.channel;
  if (Get(t, kSetupSolo, 0, kSoloSolo) == 0) return 0;
  const bool partner = SoloPartner(t, d, c);
  if (p.value != 0) {
    const int32_t k = Get(t, kBackupSolo, 0, kSoloInOutLocal);
    const SoloKindDesc& cur = SoloKindOf(k);
    if (k == int32_t(d.kind)) {
      // An exclusive solo clears the others of its kind.
      if (Get(t, kSetupSolo, 0, kSoloSel) == 1 && !t[0]->GetPairCopying()) {
        const uint32_t n = NumCh(t, cur.element);
        for (uint32_t i = 0; i < n; ++i) cur.proc(t, cur, i, 0, mask);
      }
    } else {
      // Restore is off: a newly set output solo replaces the saved ones rather than bringing them
      // back.
      SoloKindChange(t, cur, d, mask, false);
      Set(t, kBackupSolo, 0, kSoloInOutLocal, int32_t(d.kind), mask);
      Set(t, kBackupSolo, 0, kSoloLocal, 1, mask);
    }
    d.proc(t, d, c, 1, mask);
    // Flipping the lowest bit gives the other half of a pair: 4 and 5 lead to each other.
    if (partner) d.proc(t, d, c ^ 1, 1, mask);
    return 1;
  }
  d.proc(t, d, c, 0, mask);
  if (partner) d.proc(t, d, c ^ 1, 0, mask);
  // While another source of this kind is still soloed, the kind stays active and the bookkeeping
  // below must wait.
  if (AnySoloOn(t, d)) return 1;
  if (d.masterSide && !d.channelSide) ClearSaved(t, d, mask);
  Set(t, kBackupSolo, 0, kSoloInOutLocal, int32_t(kKindNone), mask);
  // After the last input-side solo goes, kSoloLocal stays 1 if output solos are saved. With the
  // kind now none, a later write of kSoloInOutGlobal 1 can then restore them through
  // BackupSoloProc.
  Set(t, kBackupSolo, 0, kSoloLocal, (d.channelSide && AnySavedMasterSolo(t)) ? 1 : 0, mask);
  return 1;
}

bool SoloReleaseBlocks(ElementTable t) {
  return Get(t, kSetupSolo, 0, kSoloFaderRelease) == 1 && Get(t, kSetupSolo, 0, kSoloStatus) == 0;
}

// The nested full write of a kBackupSolo value; marks with 8127 when it stores.
void BackupSoloFullWrite(ElementTable t, uint32_t param, int32_t value) {
  CElement* solo = t[kBackupSolo];
  if (solo->SetIndParam(0, param, value, solo->GetRelatedDIrtyFlag()) == kMemNoError)
    solo->SetIndParamDirty(0, param, 8127);
}

}  // namespace

// Clears solo, total and saved values of all kinds, then resets the bookkeeping to no local solo,
// kind none and global kind 1.
void SoloClearAll(ElementTable t, DirtyMask mask) {
  for (uint32_t i = 0; i < NumCh(t, kSetupSoloChOn); ++i)
    SoloKindSetCommon(t, SoloKindChannel, i, 0, mask);
  for (uint32_t i = 0; i < NumCh(t, kSetupSoloMasterOn); ++i)
    SoloKindSetCommon(t, SoloKindMaster, i, 0, mask);
  for (uint32_t i = 0; i < NumCh(t, kSetupSoloMasterOn); ++i)
    Set(t, kSetupSoloMasterOn, i, kSoloSafeOrBK, 0, mask);
  for (uint32_t g = 0; g < NumCh(t, kSetupGroupSoloChOn); ++g)
    GroupSoloChKindSet(t, SoloKindGroupChannel, g, 0, mask);
  for (uint32_t g = 0; g < NumCh(t, kSetupGroupSoloMasterOn); ++g)
    GroupSoloMasterKindSetImpl(t, g, 0, mask);
  for (uint32_t g = 0; g < NumCh(t, kSetupGroupSoloMasterOn); ++g)
    Set(t, kSetupGroupSoloMasterOn, g, kSoloSafeOrBK, 0, mask);
  BackupSoloFullWrite(t, kSoloLocal, 0);
  Set(t, kBackupSolo, 0, kSoloGlobal, 0, mask);
  BackupSoloFullWrite(t, kSoloInOutLocal, int32_t(kKindNone));
  Set(t, kBackupSolo, 0, kSoloInOutGlobal, 1, mask);
  Set(t, kBackupSolo, 0, kSoloInOutGlobalBK, 1, mask);
}

// Releases the group solo whose code sits in the given layer slot. Codes 125-132 are input groups
// 0-7 and 133-136 output groups 0-3, so 134 releases output group 1; other codes do nothing.
void UserLayerSoloRelease(ElementTable t, uint32_t layer, uint32_t slot, DirtyMask mask,
                          bool checkOthers) {
  const int32_t code = Get(t, kUserAssignableLayer, layer, slot);
  const SoloKindDesc* rec;
  uint32_t g;
  if (code >= 125 && code <= 132) {
    rec = &SoloKindGroupChannel;
    g = uint32_t(code - 125);
  } else if (code >= 133 && code <= 136) {
    rec = &SoloKindGroupMaster;
    g = uint32_t(code - 133);
  } else {
    return;
  }
  // The same group may sit in another of the 4 by 16 slots; its solo is then kept.
  if (checkOthers) {
    for (uint32_t l = 0; l < 4; ++l)
      for (uint32_t s = 0; s < 16; ++s)
        if ((l != layer || s != slot) && Get(t, kUserAssignableLayer, l, s) == code) return;
  }
  FullWrite(t, rec->element, g, rec->param, 0, mask, mask);
  if (rec->kind != kKindGroupMaster) return;
  // The saved solo must go too, or a later restore would bring the released group back.
  if (Set(t, kSetupGroupSoloMasterOn, g, kSoloSafeOrBK, 0, mask) != kMemNoError) return;
  bool any = AnySavedMasterSolo(t);
  for (uint32_t i = 0; !any && i < NumCh(t, kSetupSoloChOn); ++i)
    any = Get(t, kSetupSoloChOn, i, kSoloOn) == 1;
  for (uint32_t i = 0; !any && i < NumCh(t, kSetupGroupSoloChOn); ++i)
    any = Get(t, kSetupGroupSoloChOn, i, kSoloOn) == 1;
  // kSoloLocal drops only when no saved output solo and no input or input group solo remains.
  if (!any) Set(t, kBackupSolo, 0, kSoloLocal, 0, mask);
}

// Changing how solo works clears existing solos: for kSoloSolo when switched off, for kSoloSel on
// any value, for the AUX link and fader release when switched on.
uint8_t SetupSoloProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const int32_t v = p.value;
  switch (p.param) {
    case kSoloSolo:
      if (v == 0) SoloClearAll(t, mask);
      return 1;
    case kSoloSel:
      SoloClearAll(t, mask);
      return 1;
    case kSoloStatus:
      if (v == 1) Set(t, kSetupSolo, 0, kSoloFaderRelease, 0, mask);
      return 1;
    case kSoloAUXLink:
      if (v == 1) SoloClearAll(t, mask);
      return 1;
    case kSoloFaderRelease:
      // Fader release is refused while kSoloStatus is 1, except during a recall.
      if (Get(t, kSetupSolo, 0, kSoloStatus) == 1 && !Recalling(t)) return 0;
      if (v == 1) SoloClearAll(t, mask);
      return 1;
    default:
      return 1;
  }
}

uint8_t SoloChOnProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t c = p.channel;
  if (p.param == kSoloSafeOrBK) return ModulePairProcCommon(t, p, kInputPair, mask);
  if (p.param != kSoloOn) return 1;
  // Only switching on is held back, and only while the channel's fader, or its pair partner's, is
  // not at 0. Switching off passes.
  if (p.value == 1 && SoloReleaseBlocks(t)) {
    const bool paired = Get(t, kInputPair, c, kPair) == 1;
    if (Get(t, kInputFader, c, kFader) != 0 || (paired && Get(t, kInputFader, c ^ 1, kFader) != 0))
      return 0;
  }
  return SoloSetCommon(t, p, SoloKindChannel, mask);
}

uint8_t SoloMasterOnProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return p.param == kSoloOn ? SoloSetCommon(t, p, SoloKindMaster, mask) : 1;
}

uint8_t GroupSoloChOnProc(ElementTable t, ElementParams& p, uint32_t mask) {
  if (p.value == 1 && SoloReleaseBlocks(t) && Get(t, kInFaderGrpMaster, p.channel, kFader) != 0)
    return 0;
  return SoloSetCommon(t, p, SoloKindGroupChannel, mask);
}

uint8_t GroupSoloMasterOnProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return p.param == kSoloOn ? SoloSetCommon(t, p, SoloKindGroupMaster, mask) : 1;
}

// Follows a change of the global kind: switches the local solos to that kind when kSoloLocal is
// set, then stores the value itself.
uint8_t BackupSoloProc(ElementTable t, ElementParams& p, uint32_t mask) {
  if (p.param == kSoloInOutGlobalBK) return 0;  // only the rules write it
  if (p.param != kSoloInOutGlobal) return 1;
  const int32_t v = p.value;
  // Kind none cannot be selected from here.
  if (v == 2) return 0;
  const DirtyMask own = mask & ~64u;
  if (v == 1 || v == 4) Set(t, kBackupSolo, 0, kSoloInOutGlobalBK, v, own);
  if (Get(t, kBackupSolo, 0, kSoloLocal) != 0) {
    const SoloKindDesc& cur = SoloKindOf(Get(t, kBackupSolo, 0, kSoloInOutLocal));
    const SoloKindDesc& d = SoloKindOf(v);
    // Restore is on, so going from none to an output kind brings the saved solos back; AnySoloOn
    // then decides whether that kind becomes active.
    SoloKindChange(t, cur, d, mask, true);
    if (AnySoloOn(t, d)) {
      Set(t, kBackupSolo, 0, kSoloInOutLocal, int32_t(d.kind), own);
      Set(t, kBackupSolo, 0, kSoloLocal, 1, own);
    } else {
      Set(t, kBackupSolo, 0, kSoloInOutLocal, int32_t(kKindNone), own);
      Set(t, kBackupSolo, 0, kSoloLocal, AnySavedMasterSolo(t) ? 1 : 0, own);
    }
  }
  // Storing the counterpart of the current kind is not sent back (bit 0 off).
  const int32_t g = Get(t, kBackupSolo, 0, kSoloInOutGlobal);
  // Kinds 0 and 3 are counterparts, as are 1 and 4. With 0 stored, writing 3 drops bit 0 from the
  // mask, while writing 1 keeps it. The -1 means no counterpart.
  int32_t counterpart = -1;
  switch (g) {
    case 0:
      counterpart = 3;
      break;
    case 1:
      counterpart = 4;
      break;
    case 3:
      counterpart = 0;
      break;
    case 4:
      counterpart = 1;
      break;
    default:
      break;
  }
  Set(t, kBackupSolo, 0, kSoloInOutGlobal, v,
      (counterpart >= 0 && v == counterpart) ? (mask & ~1u) : mask);
  // Stored and marked above; the write itself reports -4 so nothing is sent.
  return 0;
}
