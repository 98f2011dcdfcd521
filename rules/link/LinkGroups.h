#pragma once
// Descriptors of the fader, mute, dynamics and EQ groups and of the group
// master functions (master mute, group solo), and the callbacks that keep the
// masters' assignments, totals and DSP-on states in step.

#include <cstdint>

#include "model/Element.h"

struct GroupMaster;
struct GroupMasterMember;

using GroupMemberProc = void (*)(ElementTable table, const GroupMasterMember& member,
                                 uint32_t channel, int32_t value, DirtyMask mask);
using GroupAssignProc = void (*)(ElementTable table, const GroupMaster& master,
                                 const GroupMasterMember& member, bool assigned, uint32_t channel,
                                 uint32_t group, DirtyMask mask);
using GroupMasterSetProc = void (*)(ElementTable table, const GroupMaster& master, uint32_t group,
                                    int32_t value, DirtyMask mask);

// One member kind of a master.
struct GroupMasterMember {
  uint16_t sourceElement, sourceParam;
  uint16_t resultElement, resultParam;
  uint16_t assignElement, assignParam;
  uint32_t offset;  // added to the channel to address source and result of solo members
  const GroupMaster* master;
  GroupMemberProc proc;
};

// One group-master function.
struct GroupMaster {
  uint16_t enableElement, enableParam;
  uint16_t masterElement, masterParam;
  uint32_t memberCount;
  const GroupMasterMember* const* members;
  GroupAssignProc assign;
  GroupMasterSetProc masterSet;
};

// One kind of group for one module kind.
struct GroupDesc {
  uint16_t moduleElement, pairElement, numGroups;
  uint16_t enableElement, firstEnableParam;
  uint16_t memberElement, firstMemberParam;
  uint16_t levelParam;
  const GroupMasterMember* member;
};

// Module order of the output descriptors: bus, AUX, matrix, stereo.
extern const GroupDesc gInFaderGroup, gInMuteGroup, gInDynamicsGroup, gInEQGroup;
extern const GroupDesc gOutFaderGroup[4], gOutMuteGroup[4], gOutDynamicsGroup[4], gOutEQGroup[4];
extern const GroupMaster GroupMasterInMasterMute, GroupMasterOutMasterMute, GroupMasterInGrpSolo,
    GroupMasterOutGrpSolo;
extern const GroupMasterMember GroupMasterInputChannelOn, GroupMasterBusChannelOn,
    GroupMasterAUXChannelOn, GroupMasterMatrixChannelOn, GroupMasterStereoChannelOn,
    GroupMasterInputSolo, GroupMasterBusSolo, GroupMasterAUXSolo, GroupMasterMatrixSolo,
    GroupMasterStereoSolo;

void GroupMuteAssign(ElementTable table, const GroupMaster& master, const GroupMasterMember& member,
                     bool assigned, uint32_t channel, uint32_t group, DirtyMask mask);
void GroupMuteMasterSet(ElementTable table, const GroupMaster& master, uint32_t group,
                        int32_t value, DirtyMask mask);
void GroupSoloAssign(ElementTable table, const GroupMaster& master, const GroupMasterMember& member,
                     bool assigned, uint32_t channel, uint32_t group, DirtyMask mask);
void GroupSoloMasterSet(ElementTable table, const GroupMaster& master, uint32_t group,
                        int32_t value, DirtyMask mask);
void GroupMuteMemberProc(ElementTable table, const GroupMasterMember& member, uint32_t channel,
                         int32_t value, DirtyMask mask);
void GroupSoloMemberProc(ElementTable table, const GroupMasterMember& member, uint32_t channel,
                         int32_t value, DirtyMask mask);

void FaderGroupMasterReset(ElementTable table, const GroupDesc& desc, DirtyMask mask);
void MuteGroupMasterReset(ElementTable table, const GroupDesc& desc, DirtyMask mask);
