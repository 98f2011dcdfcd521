// Fader, mute, dynamics and EQ groups, the group masters, and the fader and
// channel-on rules that carry out group moves.

#include "rules/link/LinkGroups.h"

#include "rules/link/LinkDefs.h"
#include "rules/link/LinkProcs.h"
#include "rules/link/LinkRules.h"

using namespace lk;

// ---- descriptors
// ---------------------------------------------------------------------------------

extern const GroupMasterMember* const kInMuteMembers[];
// The member lists are declared ahead because the tables point at each other: a master holds its
// list, and each member in the list points back to its master. The extern also gives these const
// arrays external linkage, so that the declarations and the definitions further down name the same
// objects.
extern const GroupMasterMember* const kOutMuteMembers[];
extern const GroupMasterMember* const kInSoloMembers[];
extern const GroupMasterMember* const kOutSoloMembers[];

// The enable flag is a scene parameter, while the state of the masters sits in parameter 0 of
// kInMuteGrpMaster with one channel per group. The 1 is the length of kInMuteMembers and must be
// kept in step with it, because GroupMuteMasterSet loops up to that count.
const GroupMaster GroupMasterInMasterMute = {
    kSceneInputGroup, kInMuteGrpMasterEnable, kInMuteGrpMaster,  0, 1,
    kInMuteMembers,   GroupMuteAssign,        GroupMuteMasterSet};
// One output group spans four kinds of module, so this master has four member entries, and muting
// group 2 reaches buses, AUX sends, matrix and stereo channels alike.
const GroupMaster GroupMasterOutMasterMute = {
    kSceneOutputGroup, kOutMuteGrpMasterEnable, kOutMuteGrpMaster, 0, 4,
    kOutMuteMembers,   GroupMuteAssign,         GroupMuteMasterSet};
// Solo masters hang on the fader group enable, not on one of their own: the fader group a channel
// belongs to also decides which group solo it follows.
const GroupMaster GroupMasterInGrpSolo = {
    kSceneInputGroup, kInFaderGrpMasterEnable, kSetupGroupSoloChOn, 0, 1,
    kInSoloMembers,   GroupSoloAssign,         GroupSoloMasterSet};
const GroupMaster GroupMasterOutGrpSolo = {
    kSceneOutputGroup, kOutFaderGrpMasterEnable, kSetupGroupSoloMasterOn, 0, 4,
    kOutSoloMembers,   GroupSoloAssign,          GroupSoloMasterSet};

// Source and result are separate parameters. kInputChannelOn keeps what was set for the channel,
// and kInputChannelDSPOn holds what applies after the group master is taken into account. The
// assignment parameter holds group + 1, with 0 for no group.
const GroupMasterMember GroupMasterInputChannelOn = {kInputChannelOn,
                                                     0,
                                                     kInputChannelDSPOn,
                                                     0,
                                                     kInputGroup,
                                                     kInMasterMuteAsgn,
                                                     0,
                                                     &GroupMasterInMasterMute,
                                                     GroupMuteMemberProc};
const GroupMasterMember GroupMasterBusChannelOn = {kBusChannelOn,
                                                   0,
                                                   kBusChannelDSPOn,
                                                   0,
                                                   kBusOutGroup,
                                                   kOutMasterMuteAsgn,
                                                   0,
                                                   &GroupMasterOutMasterMute,
                                                   GroupMuteMemberProc};
const GroupMasterMember GroupMasterAUXChannelOn = {kAUXChannelOn,
                                                   0,
                                                   kAUXChannelDSPOn,
                                                   0,
                                                   kAUXOutGroup,
                                                   kOutMasterMuteAsgn,
                                                   0,
                                                   &GroupMasterOutMasterMute,
                                                   GroupMuteMemberProc};
const GroupMasterMember GroupMasterMatrixChannelOn = {kMatrixChannelOn,
                                                      0,
                                                      kMatrixChannelDSPOn,
                                                      0,
                                                      kMatrixOutGroup,
                                                      kOutMasterMuteAsgn,
                                                      0,
                                                      &GroupMasterOutMasterMute,
                                                      GroupMuteMemberProc};
const GroupMasterMember GroupMasterStereoChannelOn = {kStereoChannelOn,
                                                      0,
                                                      kStereoChannelDSPOn,
                                                      0,
                                                      kStereoOutGroup,
                                                      kOutMasterMuteAsgn,
                                                      0,
                                                      &GroupMasterOutMasterMute,
                                                      GroupMuteMemberProc};
// For solo, source and result lie in the same element: kSoloOn is the channel's own solo,
// kSoloTotalOn is that solo combined with the group.
const GroupMasterMember GroupMasterInputSolo = {
    kSetupSoloChOn,     kSoloOn, kSetupSoloChOn,        kSoloTotalOn,       kInputGroup,
    kInMasterFaderAsgn, 0,       &GroupMasterInGrpSolo, GroupSoloMemberProc};
const GroupMasterMember GroupMasterBusSolo = {
    kSetupSoloMasterOn,  kSoloOn, kSetupSoloMasterOn,     kSoloTotalOn,       kBusOutGroup,
    kOutMasterFaderAsgn, 0,       &GroupMasterOutGrpSolo, GroupSoloMemberProc};
// The output kinds share one solo element, so each has an offset into it: AUX send 2 is solo
// channel 10. The assignment parameter stays with the module's own channel number and takes no
// offset.
const GroupMasterMember GroupMasterAUXSolo = {
    kSetupSoloMasterOn,  kSoloOn, kSetupSoloMasterOn,     kSoloTotalOn,       kAUXOutGroup,
    kOutMasterFaderAsgn, 8,       &GroupMasterOutGrpSolo, GroupSoloMemberProc};
const GroupMasterMember GroupMasterMatrixSolo = {
    kSetupSoloMasterOn,  kSoloOn, kSetupSoloMasterOn,     kSoloTotalOn,       kMatrixOutGroup,
    kOutMasterFaderAsgn, 16,      &GroupMasterOutGrpSolo, GroupSoloMemberProc};
// Channels 16 and 17 of kSetupSoloMasterOn do not exist: the range check of
// the related write drops the stereo members' solo writes.
const GroupMasterMember GroupMasterStereoSolo = {
    kSetupSoloMasterOn,  kSoloOn, kSetupSoloMasterOn,     kSoloTotalOn,       kStereoOutGroup,
    kOutMasterFaderAsgn, 16,      &GroupMasterOutGrpSolo, GroupSoloMemberProc};

const GroupMasterMember* const kInMuteMembers[] = {&GroupMasterInputChannelOn};
const GroupMasterMember* const kOutMuteMembers[] = {
    &GroupMasterBusChannelOn, &GroupMasterAUXChannelOn, &GroupMasterMatrixChannelOn,
    &GroupMasterStereoChannelOn};
const GroupMasterMember* const kInSoloMembers[] = {&GroupMasterInputSolo};
const GroupMasterMember* const kOutSoloMembers[] = {&GroupMasterBusSolo, &GroupMasterAUXSolo,
                                                    &GroupMasterMatrixSolo, &GroupMasterStereoSolo};

// Eight groups, with enable flags at scene parameters 0-7 and memberships at channel parameters
// 0-7. kInGroupLevel holds the fader position that group moves are measured from.
const GroupDesc gInFaderGroup = {
    kInputFader,   kInputPair,           8, kSceneInputGroup, 0, kInputGroup, 0,
    kInGroupLevel, &GroupMasterInputSolo};
// The level parameter of 0 is a filler, because mute groups keep no reference level. Parameter 0
// is in fact the membership in fader group 0, so code that writes levelParam must not be given a
// mute descriptor.
const GroupDesc gInMuteGroup = {kInputChannelOn, kInputPair, 8, kSceneInputGroup,          8,
                                kInputGroup,     8,          0, &GroupMasterInputChannelOn};
// Dynamics and EQ groups have no group master. Their member pointer is null, and functions that
// follow d.member must not be called with them.
const GroupDesc gInDynamicsGroup = {kInputComp,  kInputPair, 4, kSceneInputGroup, 16,
                                    kInputGroup, 16,         0, nullptr};
const GroupDesc gInEQGroup = {kInputEQ,    kInputPair, 4, kSceneInputGroup, 20,
                              kInputGroup, 20,         0, nullptr};
// The row order of bus, AUX, matrix, stereo is the module number the rules pass in and the index
// kOutVisit uses; the four output tables must keep the same order. The rows share enable flags
// 0-3, which is what makes one group span the modules.
const GroupDesc gOutFaderGroup[4] = {
    {kBusFader, kBusPair, 4, kSceneOutputGroup, 0, kBusOutGroup, 0, kBusGroupLevel,
     &GroupMasterBusSolo},
    {kAUXFader, kAUXPair, 4, kSceneOutputGroup, 0, kAUXOutGroup, 0, kBusGroupLevel,
     &GroupMasterAUXSolo},
    {kMatrixFader, kMatrixPair, 4, kSceneOutputGroup, 0, kMatrixOutGroup, 0, kBusGroupLevel,
     &GroupMasterMatrixSolo},
    {kStereoFader, kStereoPair, 4, kSceneOutputGroup, 0, kStereoOutGroup, 0, kBusGroupLevel,
     &GroupMasterStereoSolo},
};
// Same row order as gOutFaderGroup. Enable flags and memberships both start at parameter 4, so
// output mute group 1 is parameter 5 in the scene and in the channel.
const GroupDesc gOutMuteGroup[4] = {
    {kBusChannelOn, kBusPair, 4, kSceneOutputGroup, 4, kBusOutGroup, 4, 0,
     &GroupMasterBusChannelOn},
    {kAUXChannelOn, kAUXPair, 4, kSceneOutputGroup, 4, kAUXOutGroup, 4, 0,
     &GroupMasterAUXChannelOn},
    {kMatrixChannelOn, kMatrixPair, 4, kSceneOutputGroup, 4, kMatrixOutGroup, 4, 0,
     &GroupMasterMatrixChannelOn},
    {kStereoChannelOn, kStereoPair, 4, kSceneOutputGroup, 4, kStereoOutGroup, 4, 0,
     &GroupMasterStereoChannelOn},
};
const GroupDesc gOutDynamicsGroup[4] = {
    {kBusComp, kBusPair, 4, kSceneOutputGroup, 8, kBusOutGroup, 8, 0, nullptr},
    {kAUXComp, kAUXPair, 4, kSceneOutputGroup, 8, kAUXOutGroup, 8, 0, nullptr},
    {kMatrixComp, kMatrixPair, 4, kSceneOutputGroup, 8, kMatrixOutGroup, 8, 0, nullptr},
    {kStereoComp, kStereoPair, 4, kSceneOutputGroup, 8, kStereoOutGroup, 8, 0, nullptr},
};
const GroupDesc gOutEQGroup[4] = {
    {kBusEQ, kBusPair, 4, kSceneOutputGroup, 12, kBusOutGroup, 12, 0, nullptr},
    {kAUXEQ, kAUXPair, 4, kSceneOutputGroup, 12, kAUXOutGroup, 12, 0, nullptr},
    {kMatrixEQ, kMatrixPair, 4, kSceneOutputGroup, 12, kMatrixOutGroup, 12, 0, nullptr},
    {kStereoEQ, kStereoPair, 4, kSceneOutputGroup, 12, kStereoOutGroup, 12, 0, nullptr},
};

namespace {

bool Enabled(ElementTable t, const GroupDesc& d, uint32_t g) {
  return Get(t, d.enableElement, 0, d.firstEnableParam + g) == 1;
}

bool MasterEnabled(ElementTable t, const GroupMaster& m) {
  return Get(t, m.enableElement, 0, m.enableParam) == 1;
}

// The first group of the descriptor's kind that the channel belongs to, when enabled.
int32_t FindGroup(ElementTable t, const GroupDesc& d, uint32_t ch) {
  for (uint32_t g = 0; g < d.numGroups; ++g) {
    // The first membership ends the search, whether or not that group is enabled. A channel in
    // disabled group 2 and enabled group 5 yields -1, not 5; the membership rules keep this case
    // away by clearing the other groups when a channel joins one.
    if (Get(t, d.memberElement, ch, d.firstMemberParam + g) != 0)
      return Enabled(t, d, g) ? int32_t(g) : -1;
  }
  return -1;
}

// Taking a reference to an array of exactly four rows stops a shorter table from being passed. An
// element that is not in the table gives nullptr, which the finders turn into -1.
const GroupDesc* OutDesc(const GroupDesc (&descs)[4], uint32_t moduleElement) {
  for (const GroupDesc& d : descs)
    if (d.moduleElement == moduleElement) return &d;
  return nullptr;
}

// Output module order for group moves: buses, AUX sends, stereo (the matrix
// is not visited).
const uint32_t kOutVisit[3] = {0, 1, 3};

// Takes the present fader position of each member as its new reference level. Later group moves
// are worked out from these levels, so the balance between the members at this moment is the one
// that is kept.
void ResetLevels(ElementTable t, const GroupDesc& d, uint32_t g, DirtyMask mask) {
  const uint32_t n = NumCh(t, d.memberElement);
  for (uint32_t i = 0; i < n; ++i)
    if (Get(t, d.memberElement, i, d.firstMemberParam + g) == 1)
      Set(t, d.memberElement, i, d.levelParam, Get(t, d.moduleElement, i, kFader), mask);
}

// Stored values outside a law's index range (a console value the rules never
// wrote) are read as the top index.
inline int32_t LawIndex(int32_t index) { return index < 0 ? 0 : index > 1023 ? 1023 : index; }

}  // namespace

// ---- finders and resets
// ----------------------------------------------------------------------------

int32_t mem_ChFaderFindGroup(ElementTable t, uint32_t ch) {
  return FindGroup(t, gInFaderGroup, ch);
}
int32_t mem_ChOnFindGroup(ElementTable t, uint32_t ch) { return FindGroup(t, gInMuteGroup, ch); }
int32_t mem_ChEQFindGroup(ElementTable t, uint32_t ch) { return FindGroup(t, gInEQGroup, ch); }
int32_t mem_ChCompFindGroup(ElementTable t, uint32_t ch) {
  return FindGroup(t, gInDynamicsGroup, ch);
}

// An element that is not an output fader gives -1, the same answer as a channel without an enabled
// group. Callers cannot tell the two apart and need not: in both cases there is no group to move.
int32_t mem_OutFaderFindGroup(ElementTable t, uint32_t e, uint32_t ch) {
  const GroupDesc* d = OutDesc(gOutFaderGroup, e);
  return d ? FindGroup(t, *d, ch) : -1;
}
int32_t mem_OutOnFindGroup(ElementTable t, uint32_t e, uint32_t ch) {
  const GroupDesc* d = OutDesc(gOutMuteGroup, e);
  return d ? FindGroup(t, *d, ch) : -1;
}
int32_t mem_OutEQFindGroup(ElementTable t, uint32_t e, uint32_t ch) {
  const GroupDesc* d = OutDesc(gOutEQGroup, e);
  return d ? FindGroup(t, *d, ch) : -1;
}
int32_t mem_OutCompFindGroup(ElementTable t, uint32_t e, uint32_t ch) {
  const GroupDesc* d = OutDesc(gOutDynamicsGroup, e);
  return d ? FindGroup(t, *d, ch) : -1;
}

void mem_ResetFaderGroupLevelInput(ElementTable t, int32_t group, DirtyMask mask) {
  // The finders return -1 for no group, so the sign is tested before the number is made unsigned.
  if (group < 0 || group >= int32_t(gInFaderGroup.numGroups)) return;
  ResetLevels(t, gInFaderGroup, uint32_t(group), mask);
}

void mem_ResetFaderGroupLevelOutput(ElementTable t, int32_t group, DirtyMask mask) {
  if (group < 0 || group >= 4) return;
  // The reset runs over all four module kinds because they share the group. This includes the
  // matrix, although kOutVisit leaves it out of the moves.
  for (const GroupDesc& d : gOutFaderGroup) ResetLevels(t, d, uint32_t(group), mask);
}

void mem_ChLibFaderGroupResetRule(ElementTable t, uint16_t module, uint16_t channel,
                                  DirtyMask mask) {
  // Module 0 stands for the inputs and 1 to 4 for the rows of the output tables, hence the module
  // - 1 below. Larger numbers are ignored.
  if (module == 0) {
    const int32_t g = mem_ChFaderFindGroup(t, channel);
    if (g >= 0) mem_ResetFaderGroupLevelInput(t, g, mask);
    return;
  }
  if (module > 4) return;
  const int32_t g = mem_OutFaderFindGroup(t, gOutFaderGroup[module - 1].moduleElement, channel);
  if (g >= 0) mem_ResetFaderGroupLevelOutput(t, g, mask);
}

// Writes the one channel and its DSP state, and passes nothing on to pair partner or mute group.
// kMemOutOfRange means that the element is not a channel-on element; the outcome of the write
// itself is not reported.
MemStatus mem_AmxChannelOnGroupRule(ElementTable t, uint32_t element, uint32_t channel,
                                    int32_t value, DirtyMask mask) {
  const GroupMasterMember* member = nullptr;
  switch (element) {
    case kInputChannelOn:
      member = &GroupMasterInputChannelOn;
      break;
    case kBusChannelOn:
      member = &GroupMasterBusChannelOn;
      break;
    case kAUXChannelOn:
      member = &GroupMasterAUXChannelOn;
      break;
    case kMatrixChannelOn:
      member = &GroupMasterMatrixChannelOn;
      break;
    case kStereoChannelOn:
      member = &GroupMasterStereoChannelOn;
      break;
    default:
      return kMemOutOfRange;
  }
  GroupMuteMemberProc(t, *member, channel, value, mask);
  return kMemNoError;
}

// ---- master callbacks
// ------------------------------------------------------------------------------

void GroupMuteAssign(ElementTable t, const GroupMaster& master, const GroupMasterMember& member,
                     bool assigned, uint32_t ch, uint32_t group, DirtyMask mask) {
  // Starts from "not assigned", so a channel that leaves its group, or whose master is disabled,
  // gets assignment 0 and its own on state back. Joining group 2 while its master is on stores
  // assignment 3 and sets the result to 0.
  int32_t assignment = 0;
  bool muted = false;
  if (assigned && MasterEnabled(t, master)) {
    assignment = int32_t(group) + 1;
    muted = Get(t, master.masterElement, group, master.masterParam) == 1;
  }
  Set(t, member.assignElement, ch, member.assignParam, assignment, mask);
  Set(t, member.resultElement, ch, member.resultParam,
      muted ? 0 : Get(t, member.sourceElement, ch, member.sourceParam), mask);
}

void GroupMuteMasterSet(ElementTable t, const GroupMaster& master, uint32_t group, int32_t value,
                        DirtyMask mask) {
  // The members are touched only after the master value has been stored; otherwise their DSP state
  // would disagree with the master.
  if (Set(t, master.masterElement, group, master.masterParam, value, mask) != kMemNoError) return;
  for (uint32_t k = 0; k < master.memberCount; ++k) {
    const GroupMasterMember& m = *master.members[k];
    const uint32_t n = NumCh(t, m.sourceElement);
    for (uint32_t j = 0; j < n; ++j) {
      // Members are found by the assignment, not by the membership flag. The assignment is 0 while
      // the group or the master function is disabled, so those channels are left out without
      // another test.
      if (Get(t, m.assignElement, j, m.assignParam) != int32_t(group) + 1) continue;
      // Releasing the master does not switch all channels on: each one gets back its own source
      // value, so a channel that was off before stays off.
      Set(t, m.resultElement, j, m.resultParam,
          value != 0 ? 0 : Get(t, m.sourceElement, j, m.sourceParam), mask);
    }
  }
}

void GroupMuteMemberProc(ElementTable t, const GroupMasterMember& m, uint32_t ch, int32_t value,
                         DirtyMask mask) {
  // The channel's own state is stored first, even while the master mutes it. That stored state is
  // what GroupMuteMasterSet restores when the master is released.
  if (Set(t, m.sourceElement, ch, m.sourceParam, value, mask) != kMemNoError) return;
  const int32_t a = Get(t, m.assignElement, ch, m.assignParam);
  // The test for 0 has to come first: a - 1 turns the stored number back into a group, and without
  // an assignment it would wrap to a huge channel number.
  if (a != 0 && Get(t, m.master->masterElement, uint32_t(a - 1), m.master->masterParam) != 0)
    return;  // the master mutes the channel: DSP on stays 0
  Set(t, m.resultElement, ch, m.resultParam, value, mask);
}

void GroupSoloAssign(ElementTable t, const GroupMaster& master, const GroupMasterMember& member,
                     bool assigned, uint32_t ch, uint32_t group, DirtyMask mask) {
  // The offset applies to the solo element alone. The assignment below is written at ch, because
  // it belongs to the module's own channel.
  const uint32_t s = ch + member.offset;
  int32_t assignment = 0;
  int32_t total;
  if (assigned && MasterEnabled(t, master)) {
    assignment = int32_t(group) + 1;
    // With an active master the total is the OR of group solo and own solo: group solo 0 with own
    // solo 1 gives 1. Without one, the own solo counts alone.
    total = (Get(t, master.masterElement, group, master.masterParam) == 1 ||
             Get(t, member.sourceElement, s, member.sourceParam) == 1)
                ? 1
                : 0;
  } else {
    total = Get(t, member.sourceElement, s, member.sourceParam);
  }
  Set(t, member.assignElement, ch, member.assignParam, assignment, mask);
  Set(t, member.resultElement, s, member.resultParam, total, mask);
}

void GroupSoloMasterSet(ElementTable t, const GroupMaster& master, uint32_t group, int32_t value,
                        DirtyMask mask) {
  if (Set(t, master.masterElement, group, master.masterParam, value, mask) != kMemNoError) return;
  for (uint32_t k = 0; k < master.memberCount; ++k) {
    const GroupMasterMember& m = *master.members[k];
    const uint32_t n = NumCh(t, m.resultElement);
    // j is the module channel for the assignment test, and j plus the offset is the solo channel
    // to write: AUX send 2 is tested at 2 and written at 10.
    for (uint32_t j = 0; j < n; ++j)
      if (Get(t, m.assignElement, j, m.assignParam) == int32_t(group) + 1)
        Set(t, m.resultElement, j + m.offset, m.resultParam, value, mask);
  }
}

void GroupSoloMemberProc(ElementTable t, const GroupMasterMember& m, uint32_t ch, int32_t value,
                         DirtyMask mask) {
  const uint32_t s = ch + m.offset;
  // The total follows only after the source was stored, so an address that the solo element
  // refuses changes neither of the two.
  if (Set(t, m.sourceElement, s, m.sourceParam, value, mask) == kMemNoError)
    Set(t, m.resultElement, s, m.resultParam, value, mask);
}

// ---- re-evaluations
// ------------------------------------------------------------------------------

namespace {
// Hands each of the n channels to the group master with the enabled group it
// belongs to (none while the master is off); returns the master's enable.
int32_t ReassignToMaster(ElementTable t, const GroupDesc& d, uint32_t n, DirtyMask mask) {
  // Follows d.member, so it works for fader and mute descriptors but not for dynamics or EQ, where
  // that pointer is null.
  const GroupMaster& master = *d.member->master;
  const int32_t e = Get(t, master.enableElement, 0, master.enableParam);
  for (uint32_t i = 0; i < n; ++i) {
    // With the master disabled each channel is passed as unassigned, which clears its assignment
    // and brings back its own state. The group number 0 handed over then has no meaning.
    const int32_t g = e == 1 ? FindGroup(t, d, i) : -1;
    master.assign(t, master, *d.member, g >= 0, i, g >= 0 ? uint32_t(g) : 0, mask);
  }
  return e;
}
}  // namespace

void FaderGroupMasterReset(ElementTable t, const GroupDesc& d, DirtyMask mask) {
  const uint32_t n = NumCh(t, d.memberElement);
  // Fader groups move their members only while the master function is off. When it is off, the
  // reference levels are therefore taken afresh, so that the first group move starts from where
  // the faders stand and not from an old balance.
  if (ReassignToMaster(t, d, n, mask) == 0)
    for (uint32_t i = 0; i < n; ++i)
      Set(t, d.memberElement, i, d.levelParam, Get(t, d.moduleElement, i, kFader), mask);
}

void MuteGroupMasterReset(ElementTable t, const GroupDesc& d, DirtyMask mask) {
  // Needs no level step as the fader version does, since a mute group has no reference positions.
  // The channel count comes from the channel-on element, whose channels receive the result.
  ReassignToMaster(t, d, NumCh(t, d.member->sourceElement), mask);
}

void mem_ResetAllFaderGroupInput(ElementTable t, DirtyMask mask) {
  FaderGroupMasterReset(t, gInFaderGroup, mask);
}
void mem_ResetAllFaderGroupOutput(ElementTable t, DirtyMask mask) {
  for (const GroupDesc& d : gOutFaderGroup) FaderGroupMasterReset(t, d, mask);
}
void mem_ResetAllMuteGroupInput(ElementTable t, DirtyMask mask) {
  MuteGroupMasterReset(t, gInMuteGroup, mask);
}
void mem_ResetAllMuteGroupOutput(ElementTable t, DirtyMask mask) {
  for (const GroupDesc& d : gOutMuteGroup) MuteGroupMasterReset(t, d, mask);
}

// ---- membership rules
// ------------------------------------------------------------------------------

namespace {

void FaderGroupAssignCommon(ElementTable t, const GroupDesc& d, uint32_t c, uint32_t g, int32_t v,
                            DirtyMask mask) {
  // Pairs are an even channel and the odd one after it, so flipping the lowest bit finds the
  // partner from either side: 6 gives 7, and 7 gives 6.
  const uint32_t partner = c ^ 1;
  const bool paired = Paired(t, d.pairElement, c);
  if (v == 1) {
    // A newcomer restarts the whole group's references, so that old and new members are measured
    // from the same moment. This is left out during a recall, where the write is not an operation
    // on the group.
    if (Enabled(t, d, g) && !Recalling(t)) {
      if (d.moduleElement == kInputFader)
        mem_ResetFaderGroupLevelInput(t, int32_t(g), mask);
      else
        mem_ResetFaderGroupLevelOutput(t, int32_t(g), mask);
    }
    // A channel belongs to at most one fader group, which lets FindGroup stop at the first hit.
    // The pair partner is cleared as well, so that both channels end up in the same group.
    for (uint32_t h = 0; h < d.numGroups; ++h) {
      if (h == g) continue;
      Set(t, d.memberElement, c, d.firstMemberParam + h, 0, mask);
      if (paired) Set(t, d.memberElement, partner, d.firstMemberParam + h, 0, mask);
    }
  }
  // Joining needs both the membership and an enabled group. A channel put into a disabled group
  // gets its level and assignment later, when GroupEnableCommon runs for that group.
  const bool joined = v != 0 && Get(t, d.enableElement, 0, d.firstEnableParam + g) != 0;
  const GroupMaster& master = *d.member->master;
  // The new membership need not be readable yet when the group is reset above, so the joining
  // channel's own reference level is set separately.
  if (joined) Set(t, d.memberElement, c, d.levelParam, Get(t, d.moduleElement, c, kFader), mask);
  // Also called when the channel does not join: with joined false it clears the assignment and
  // restores the channel's own solo state.
  master.assign(t, master, *d.member, joined, c, g, mask);
  if (paired) {
    // The partner takes the reference level from its own fader, not from channel c, as the two
    // faders may stand at different positions.
    if (joined)
      Set(t, d.memberElement, partner, d.levelParam, Get(t, d.moduleElement, partner, kFader),
          mask);
    master.assign(t, master, *d.member, joined, partner, g, mask);
  }
}

void MuteGroupAssignCommon(ElementTable t, const GroupDesc& d, uint32_t c, uint32_t g, int32_t v,
                           DirtyMask mask) {
  const uint32_t partner = c ^ 1;
  const bool paired = Paired(t, d.pairElement, c);
  if (v == 1) {
    // Unlike the fader version, this loop does not leave out group g, and it writes only
    // memberships that are set.
    for (uint32_t h = 0; h < d.numGroups; ++h) {
      const uint32_t p = d.firstMemberParam + h;
      if (Get(t, d.memberElement, c, p) == 1) Set(t, d.memberElement, c, p, 0, mask);
      if (paired && Get(t, d.memberElement, partner, p) == 1)
        Set(t, d.memberElement, partner, p, 0, mask);
    }
  }
  // As for faders, a disabled group stores the membership without any effect on the DSP state
  // until MuteEnableCommon runs.
  const bool joined = v != 0 && Get(t, d.enableElement, 0, d.firstEnableParam + g) != 0;
  const GroupMaster& master = *d.member->master;
  GroupMuteAssign(t, master, *d.member, joined, c, g, mask);
  // The partner is assigned separately because its own on state may differ: when the group is not
  // muted, each channel keeps what its own source says.
  if (paired) GroupMuteAssign(t, master, *d.member, joined, partner, g, mask);
}

// The group's first member (membership parameter param): inputs 0-39, or
// buses 0-7, AUX sends 0-7, stereo 0 and 1; the matrix is not searched.
bool FirstMember(ElementTable t, bool input, const GroupDesc* outDescs, uint32_t param,
                 uint32_t* element, uint32_t* channel) {
  // For inputs the element is not written, so the caller has to preset it. outDescs is not touched
  // on this branch either, which is why InGroupProc may pass nullptr.
  if (input) {
    for (uint32_t i = 0; i < 40; ++i) {
      if (Get(t, kInputGroup, i, param) == 1) {
        *channel = i;
        return true;
      }
    }
    return false;
  }
  // The visiting order decides whose settings win: a bus in the group is found before an AUX send,
  // whatever their channel numbers. The same membership parameter is used throughout, because all
  // output modules number their groups alike.
  for (uint32_t m : kOutVisit) {
    const GroupDesc& d = outDescs[m];
    const uint32_t n = m == 3 ? 2 : 8;
    for (uint32_t i = 0; i < n; ++i) {
      if (Get(t, d.memberElement, i, param) == 1) {
        *element = d.moduleElement;
        *channel = i;
        return true;
      }
    }
  }
  return false;
}

void CopyParams(ElementTable t, uint32_t fromElement, uint32_t fromCh, uint32_t toElement,
                uint32_t toCh, uint32_t count, int32_t skip, DirtyMask mask) {
  // A skip of -1 matches no parameter and copies them all. Values pass through Set, which brings
  // them inside the target's limits when source and target are different modules.
  for (uint32_t q = 0; q < count; ++q)
    if (int32_t(q) != skip) Set(t, toElement, toCh, q, Get(t, fromElement, fromCh, q), mask);
}

// Dynamics (eq = false) and EQ (eq = true) membership.
void SettingGroupAssignCommon(ElementTable t, const GroupDesc& d, const GroupDesc* outDescs,
                              bool eq, ElementParams& p, uint32_t g, DirtyMask mask) {
  const uint32_t c = p.channel, partner = c ^ 1;
  const int32_t v = p.value;
  const bool paired = Paired(t, d.pairElement, c);
  // Compressors count as linked through the channel pair or through their own link switch; EQs
  // know only the pair.
  const bool linked = eq ? paired : (paired || Get(t, d.moduleElement, c, kCompLink) != 0);
  const uint32_t count = eq ? kNumEQParams : kNumCompParams;
  // The link switch itself is left out of the copy. Copying it would link or unlink the new
  // member's compressor just because it joined a group.
  const int32_t skip = eq ? -1 : int32_t(kCompLink);
  const bool input = d.moduleElement == kInputComp || d.moduleElement == kInputEQ;
  if (v == 1) {
    uint32_t srcElement = d.moduleElement, srcCh = 0;
    // The joining channel takes over the settings of the first member. If the group is still empty
    // it keeps its own, which later members then receive. The group's enable flag is not consulted
    // here, so joining a disabled group copies as well.
    if (FirstMember(t, input, outDescs, p.param, &srcElement, &srcCh))
      CopyParams(t, srcElement, srcCh, d.moduleElement, c, count, skip, mask);
    // One dynamics or EQ group per channel, as for faders. Only memberships that are set get
    // written, and group g is left out.
    for (uint32_t h = 0; h < d.numGroups; ++h) {
      const uint32_t q = d.firstMemberParam + h;
      if (h == g) continue;
      if (Get(t, d.memberElement, c, q) == 1) Set(t, d.memberElement, c, q, 0, mask);
      if (linked && Get(t, d.memberElement, partner, q) == 1)
        Set(t, d.memberElement, partner, q, 0, mask);
    }
    // Has to come after the copy from the first member: the partner receives what channel c holds
    // now, and an earlier copy would hand on the old settings.
    if (linked) CopyParams(t, d.moduleElement, c, d.moduleElement, partner, count, skip, mask);
  }
  // The dynamics membership is written to the partner directly, because two compressors may be
  // linked without their channels being paired, a case that a rule based on the pair element alone
  // does not cover.
  if (eq)
    ModulePairProcCommon(t, p, d.pairElement, mask);
  else if (linked)
    Set(t, p.element, partner, p.param, v, mask);
}

void DynamicsGroupAssignCommon(ElementTable t, const GroupDesc& d, const GroupDesc* outDescs,
                               ElementParams& p, uint32_t g, DirtyMask mask) {
  SettingGroupAssignCommon(t, d, outDescs, false, p, g, mask);
}

void EQGroupAssignCommon(ElementTable t, const GroupDesc& d, const GroupDesc* outDescs,
                         ElementParams& p, uint32_t g, DirtyMask mask) {
  SettingGroupAssignCommon(t, d, outDescs, true, p, g, mask);
}

uint8_t GroupMembershipRule(ElementTable t, ElementParams& p, uint32_t mask, const GroupDesc& fader,
                            const GroupDesc& mute, const GroupDesc& dyn, const GroupDesc& eqDesc,
                            const GroupDesc* outDescsDyn, const GroupDesc* outDescsEQ,
                            uint32_t levelParam) {
  // The tests below rely on the order of the channel's parameters: fader, mute, dynamics, EQ,
  // level, master assignments. For inputs that is 0-7, 8-15, 16-19, 20-23, 24, 25 and up; for
  // outputs 0-3, 4-7, 8-11, 12-15, 16, 17 and up.
  const uint32_t q = p.param;
  // A new reference level has no consequences for other parameters, so nothing more is done.
  if (q == levelParam) return 1;
  if (q > levelParam) return 0;  // master assignments: only the rules write them
  if (q < mute.firstMemberParam) {
    // Subtracting the first parameter gives the group number; in the mute branch, for example,
    // input parameter 10 becomes mute group 2. The group work for both channels of a pair is done
    // before the pair rule is called.
    FaderGroupAssignCommon(t, fader, p.channel, q - fader.firstMemberParam, p.value, mask);
    ModulePairProcCommon(t, p, fader.pairElement, mask);
  } else if (q < dyn.firstMemberParam) {
    MuteGroupAssignCommon(t, mute, p.channel, q - mute.firstMemberParam, p.value, mask);
    ModulePairProcCommon(t, p, mute.pairElement, mask);
  } else if (q < eqDesc.firstMemberParam) {
    DynamicsGroupAssignCommon(t, dyn, outDescsDyn, p, q - dyn.firstMemberParam, mask);
  } else {
    EQGroupAssignCommon(t, eqDesc, outDescsEQ, p, q - eqDesc.firstMemberParam, mask);
  }
  return 1;
}

uint8_t OutGroupRule(ElementTable t, ElementParams& p, uint32_t mask, uint32_t module) {
  // The module picks one row from each table for the channel itself. The dynamics and EQ tables
  // are passed whole as well, because the first member of the group may be in another module.
  return GroupMembershipRule(t, p, mask, gOutFaderGroup[module], gOutMuteGroup[module],
                             gOutDynamicsGroup[module], gOutEQGroup[module], gOutDynamicsGroup,
                             gOutEQGroup, kBusGroupLevel);
}

void GroupEnableCommon(ElementTable t, const GroupDesc& d, uint32_t g, int32_t v, DirtyMask mask) {
  const GroupMaster& master = *d.member->master;
  const uint32_t n = NumCh(t, d.memberElement);
  for (uint32_t i = 0; i < n; ++i) {
    // Channels outside the group are passed over, so enabling or disabling one group does not
    // disturb the assignments of another.
    if (Get(t, d.memberElement, i, d.firstMemberParam + g) == 0) continue;
    // The reference is taken at the moment of enabling: faders moved while the group was disabled
    // start with their present balance.
    if (v != 0) Set(t, d.memberElement, i, d.levelParam, Get(t, d.moduleElement, i, kFader), mask);
    // On disabling, the members are passed as unassigned and fall back to their own solo state.
    master.assign(t, master, *d.member, v != 0, i, g, mask);
  }
}

// Kept apart from GroupEnableCommon because of the reference level: levelParam is 0 in a mute
// descriptor, and writing it would overwrite the membership in fader group 0.
void MuteEnableCommon(ElementTable t, const GroupDesc& d, uint32_t g, int32_t v, DirtyMask mask) {
  const GroupMaster& master = *d.member->master;
  const uint32_t n = NumCh(t, d.memberElement);
  for (uint32_t i = 0; i < n; ++i)
    if (Get(t, d.memberElement, i, d.firstMemberParam + g) != 0)
      GroupMuteAssign(t, master, *d.member, v != 0, i, g, mask);
}

}  // namespace

uint8_t InGroupProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return GroupMembershipRule(t, p, mask, gInFaderGroup, gInMuteGroup, gInDynamicsGroup, gInEQGroup,
                             nullptr, nullptr, kInGroupLevel);
}
uint8_t BusGroupProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return OutGroupRule(t, p, mask, 0);
}
uint8_t AUXGroupProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return OutGroupRule(t, p, mask, 1);
}
uint8_t MatrixGroupProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return OutGroupRule(t, p, mask, 2);
}
uint8_t StereoGroupProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return OutGroupRule(t, p, mask, 3);
}

uint8_t SceneInGroupProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t q = p.param;
  const int32_t v = p.value;
  // Parameters 0-7 enable the fader groups and 8-15 the mute groups. The enables of the dynamics
  // and EQ groups, 16-23, match no branch: changing them moves no setting.
  if (q < 8) {
    GroupEnableCommon(t, gInFaderGroup, q, v, mask);
  } else if (q < 16) {
    MuteEnableCommon(t, gInMuteGroup, q - 8, v, mask);
  } else if (q == kInFaderGrpMasterEnable) {
    Set(t, kSceneInputGroup, 0, q, v, mask);  // the re-evaluation reads the new value
    FaderGroupMasterReset(t, gInFaderGroup, mask);
  } else if (q == kInMuteGrpMasterEnable) {
    // Stored before the re-evaluation, as above: ReassignToMaster reads the enable from the memory
    // and would otherwise act on the old value.
    Set(t, kSceneInputGroup, 0, q, v, mask);
    MuteGroupMasterReset(t, gInMuteGroup, mask);
  }
  return 1;
}

uint8_t SceneOutGroupProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t q = p.param;
  const int32_t v = p.value;
  if (q < 4) {
    // One output enable serves all four module kinds, so each table row is processed with the same
    // group number.
    for (const GroupDesc& d : gOutFaderGroup) GroupEnableCommon(t, d, q, v, mask);
  } else if (q < 8) {
    for (const GroupDesc& d : gOutMuteGroup) MuteEnableCommon(t, d, q - 4, v, mask);
  } else if (q == kOutFaderGrpMasterEnable) {
    // A single write comes before the loop, so that each of the four modules is re-evaluated
    // against the same new enable.
    Set(t, kSceneOutputGroup, 0, q, v, mask);
    for (const GroupDesc& d : gOutFaderGroup) FaderGroupMasterReset(t, d, mask);
  } else if (q == kOutMuteGrpMasterEnable) {
    Set(t, kSceneOutputGroup, 0, q, v, mask);
    for (const GroupDesc& d : gOutMuteGroup) MuteGroupMasterReset(t, d, mask);
  }
  return 1;
}

// ---- masters
// -----------------------------------------------------------------------------------------

namespace {
bool SoloFaderRelease(ElementTable t) {
  // Both conditions must hold: the release option is set and kSoloStatus is 0. With any other
  // status, moving a fader leaves the solos alone.
  return Get(t, kSetupSolo, 0, kSoloFaderRelease) == 1 && Get(t, kSetupSolo, 0, kSoloStatus) == 0;
}
}  // namespace

uint8_t InGroupMasterFaderProc(ElementTable t, ElementParams& p, uint32_t mask) {
  // Moving a group fader to any position but 0 ends that group's solo; pulling it down to 0 does
  // not. The full write is used so that the rule of the group solo runs too, which the related
  // write in Set is not described as doing.
  if (p.param == kFader && p.value != 0 && SoloFaderRelease(t))
    FullWrite(t, kSetupGroupSoloChOn, p.channel, kSoloOn, 0, kDirtyAll, mask);
  return 1;
}

uint8_t InGroupMasterMuteProc(ElementTable t, ElementParams& p, uint32_t mask) {
  // The channel of a master element is the group number, so p.channel goes in as the group.
  if (p.param == 0) GroupMuteMasterSet(t, GroupMasterInMasterMute, p.channel, p.value, mask);
  return 1;
}

uint8_t OutGroupMasterMuteProc(ElementTable t, ElementParams& p, uint32_t mask) {
  if (p.param == 0) GroupMuteMasterSet(t, GroupMasterOutMasterMute, p.channel, p.value, mask);
  return 1;
}

// ---- faders
// ---------------------------------------------------------------------------------------------

int32_t mem_SerachFromFaderTable(int32_t level, const int16_t* law) {
  // Binary search over the 1024 positions of a law, which must be in rising order. It narrows to
  // two neighbours unless it meets the level exactly.
  int32_t lo = 0, hi = 1023;
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    if (law[mid] < level)
      lo = mid;
    else if (law[mid] > level)
      hi = mid;
    else
      return mid;
  }
  const int32_t below = level - law[lo];
  const int32_t above = law[hi] - level;
  // Takes the nearer neighbour, and the upper one on a tie. With 10 at lo and 14 at hi, level 11
  // gives lo and level 12 gives hi. A level below the whole law ends at 0 and one above it at
  // 1023.
  const int32_t n = (below < 0 ? -below : below) < (above < 0 ? -above : above) ? lo : hi;
  return n >= 1024 ? 1023 : n;
}

int32_t mem_FaderGroupOffset(int32_t v, int32_t ref, int32_t r, const int16_t* law) {
  // All three serve as indexes into the law further down, so they are limited before any use.
  v = LawIndex(v);
  ref = LawIndex(ref);
  r = LawIndex(r);
  // v is the new position of the moved fader, ref its reference level, and r the reference level
  // of the member to place. A fader back at its reference puts the member back at its own.
  if (v == ref) return r;
  if (v == 0) return 0;
  // Equal references move together. This stands before the tests for 0, so two faders that both
  // started from 0 rise side by side instead of one jumping to the top.
  if (ref == r) return v;
  // Position 0 is treated as having no usable distance to other positions: leaving it sends the
  // members to the top, while a member whose own reference is 0 stays at 0.
  if (ref == 0) return 1023;
  if (r == 0) return 0;
  // Keeps the distance in law values, not in positions. If law[ref] is -100, law[v] is -50 and
  // law[r] is -200, the target is -150, and the search turns that into a position.
  const int32_t target = int32_t(law[v]) - law[ref] + law[r];
  return mem_SerachFromFaderTable(target, law);
}

uint8_t InputFaderProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t c = p.channel;
  const int32_t v = p.value;
  if (p.param == kFadeTime) return ModulePairProcCommon(t, p, kInputPair, mask);
  if (p.param != kFader) return 1;
  const bool release = SoloFaderRelease(t);
  int32_t g = -1;
  // The group carries the move only outside a recall, with group moves allowed and the master
  // function off. With the master function on, g stays -1 and only the pair can follow.
  if (!Recalling(t) && t[0]->GetFaderGroupEnable() &&
      Get(t, kSceneInputGroup, 0, kInFaderGrpMasterEnable) == 0)
    g = mem_ChFaderFindGroup(t, c);
  if (g < 0) {
    // Without a group the partner takes the same position, unless the pair is in the mode marked
    // by kPairMS, where the two faders stay independent.
    if (Get(t, kInputPair, c, kPairMS) == 0 && t[0]->GetFaderPairEnable() &&
        Paired(t, kInputPair, c))
      Set(t, kInputFader, c ^ 1, kFader, v, mask);
  } else {
    // The reference levels are read but not changed by a move. Each new position is worked out
    // from them afresh, so rounding in the law search does not add up over many small moves.
    const int32_t ref = Get(t, kInputGroup, c, kInGroupLevel);
    for (uint32_t i = 0; i < 40; ++i) {
      // The moved channel is left out, since its own value is already being written. Its pair
      // partner follows through its own membership in the group, not through the pair.
      if (i == c || Get(t, kInputGroup, i, uint32_t(g)) != 1) continue;
      const int32_t n =
          mem_FaderGroupOffset(v, ref, Get(t, kInputGroup, i, kInGroupLevel), _fad_p10dB);
      Set(t, kInputFader, i, kFader, n, mask);
      // Members carried along count as moved: with release active, each one that does not end at 0
      // loses its solo.
      if (release && n != 0) FullWrite(t, kSetupSoloChOn, i, kSoloOn, 0, mask, mask);
    }
  }
  if (release && v != 0) FullWrite(t, kSetupSoloChOn, c, kSoloOn, 0, mask, mask);
  return 1;
}

namespace {

uint8_t OutFaderCommon(ElementTable t, ElementParams& p, uint32_t mask, uint32_t module) {
  const uint32_t e = p.element, c = p.channel;
  const int32_t v = p.value;
  const GroupDesc& own = gOutFaderGroup[module];
  int32_t g = -1;
  // The same three conditions as for inputs, but with the master enable of the output groups.
  if (!Recalling(t) && t[0]->GetFaderGroupEnable() &&
      Get(t, kSceneOutputGroup, 0, kOutFaderGrpMasterEnable) == 0)
    g = mem_OutFaderFindGroup(t, e, c);
  if (g < 0) {
    if (Paired(t, own.pairElement, c) && t[0]->GetFaderPairEnable())
      Set(t, e, c ^ 1, kFader, v, mask);
    return 1;
  }
  // The reference comes from the moved fader's own module, while the loop below covers members in
  // other modules: moving a bus can move AUX sends and stereo.
  const int32_t ref = Get(t, own.memberElement, c, kBusGroupLevel);
  for (uint32_t m : kOutVisit) {
    const GroupDesc& d = gOutFaderGroup[m];
    const uint32_t n = m == 3 ? 2 : 8;
    for (uint32_t i = 0; i < n; ++i) {
      // Only the same channel of the same element is left out: when bus 3 moves, AUX send 3 still
      // follows. The group number serves directly as the parameter, because fader memberships
      // start at 0.
      if ((d.moduleElement == e && i == c) || Get(t, d.memberElement, i, uint32_t(g)) != 1)
        continue;
      Set(t, d.moduleElement, i, kFader,
          mem_FaderGroupOffset(v, ref, Get(t, d.memberElement, i, kBusGroupLevel), _fad_p00dB),
          mask);
    }
  }
  return 1;
}

uint8_t OutFaderRule(ElementTable t, ElementParams& p, uint32_t mask, uint32_t module) {
  if (p.param == kFadeTime)
    return ModulePairProcCommon(t, p, gOutFaderGroup[module].pairElement, mask);
  if (p.param == kFader) return OutFaderCommon(t, p, mask, module);
  return 1;
}

}  // namespace

uint8_t BusFaderProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return OutFaderRule(t, p, mask, 0);
}
uint8_t AUXFaderProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return OutFaderRule(t, p, mask, 1);
}
uint8_t StereoFaderProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return OutFaderRule(t, p, mask, 3);
}
uint8_t MatrixFaderProc(ElementTable t, ElementParams& p, uint32_t mask) {
  // Returns 0 for the fade time before the shared rule is reached, so the pair partner is not
  // written.
  if (p.param == kFadeTime) return 0;
  return OutFaderRule(t, p, mask, 2);
}

// ---- channel on
// ------------------------------------------------------------------------------------------

uint8_t InputChannelOnProc(ElementTable t, ElementParams& p, uint32_t mask) {
  const uint32_t c = p.channel;
  const GroupMasterMember& member = GroupMasterInputChannelOn;
  // Stores the channel's own state and its DSP state first, with the group master taken into
  // account. This happens in each case, group or not.
  GroupMuteMemberProc(t, member, c, p.value, mask);
  int32_t g = -1;
  // As with faders, a recall or an active master function keeps the change from spreading through
  // the group.
  if (!Recalling(t) && Get(t, kSceneInputGroup, 0, kInMuteGrpMasterEnable) == 0)
    g = mem_ChOnFindGroup(t, c);
  if (g < 0) {
    // Without a group the partner takes the same value as the channel, in contrast to the
    // inversion used for group members below.
    if (Paired(t, kInputPair, c)) GroupMuteMemberProc(t, member, c ^ 1, p.value, mask);
    return 1;
  }
  for (uint32_t i = 0; i < 40; ++i) {
    if (i == c || Get(t, kInputGroup, i, 8 + uint32_t(g)) != 1) continue;
    // Members are inverted from their own state instead of copying the new value. With channel 1
    // on and channel 2 off, switching a third member turns 1 off and 2 on, so a group can swap
    // between two sets of channels.
    GroupMuteMemberProc(t, member, i, Get(t, kInputChannelOn, i, kChannelOn) != 1 ? 1 : 0, mask);
  }
  return 1;
}

namespace {

uint8_t OutChannelOnCommon(ElementTable t, ElementParams& p, uint32_t mask, uint32_t module) {
  const uint32_t e = p.element, c = p.channel;
  const GroupDesc& own = gOutMuteGroup[module];
  // The row's own member entry is used, so one function serves the four output modules with the
  // right source, result and assignment elements.
  GroupMuteMemberProc(t, *own.member, c, p.value, mask);
  int32_t g = -1;
  if (!Recalling(t) && Get(t, kSceneOutputGroup, 0, kOutMuteGrpMasterEnable) == 0)
    g = mem_OutOnFindGroup(t, e, c);
  if (g < 0) {
    if (Paired(t, own.pairElement, c)) GroupMuteMemberProc(t, *own.member, c ^ 1, p.value, mask);
    return 1;
  }
  for (uint32_t m : kOutVisit) {
    const GroupDesc& d = gOutMuteGroup[m];
    const uint32_t n = m == 3 ? 2 : 8;
    for (uint32_t i = 0; i < n; ++i) {
      // Membership starts at parameter 4 for outputs, so the first parameter is added, which the
      // fader version can leave out. Only the changed channel itself is skipped, not the same
      // number in another module.
      if ((d.moduleElement == e && i == c) ||
          Get(t, d.memberElement, i, d.firstMemberParam + uint32_t(g)) != 1)
        continue;
      // Uses the visited module's member entry, not that of the changed channel, because the write
      // must reach that module's own elements. The state is inverted as for inputs.
      GroupMuteMemberProc(t, *d.member, i, Get(t, d.moduleElement, i, kChannelOn) != 1 ? 1 : 0,
                          mask);
    }
  }
  return 1;
}

}  // namespace

uint8_t BusChannelOnProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return OutChannelOnCommon(t, p, mask, 0);
}
uint8_t AUXChannelOnProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return OutChannelOnCommon(t, p, mask, 1);
}
uint8_t MatrixChannelOnProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return OutChannelOnCommon(t, p, mask, 2);
}
uint8_t StereoChannelOnProc(ElementTable t, ElementParams& p, uint32_t mask) {
  return OutChannelOnCommon(t, p, mask, 3);
}
