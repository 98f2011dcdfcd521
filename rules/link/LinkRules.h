#pragma once
// The console's link rules: one element proc (GroupProc) per element that
// has a rule, installed into a memory root's element table by
// mem_SetGroupProc, plus the group, solo and preset functions that the
// libraries, the scene recall and the automix playback call.
//
// Procs run inside CElement::SetIndParam while the memory-wide group/pair
// enable is on. They write other values only through SetRelatedParam (range
// checked, no clamp, no further rule) or, where a rule must run as well,
// through the target's SetIndParam. They keep no state and take no lock: the
// caller holds the parameter server's mutex.

#include <cstdint>

#include "model/Element.h"
#include "model/MemStatus.h"
#include "resources/data/FaderLaws.h"

class CMixerMemory;
class CLibraryBase;

// ---- installation ----------------------------------------------------------------------------
struct GroupProcRow {
  uint64_t element;
  GroupProc proc;
};
extern const uint64_t gGroupProcTableCount;  // 164
extern const GroupProcRow gGroupProcTable[164];

// Installs every proc of the table into the element table.
void mem_SetGroupProc(ElementTable table);
// Registers mem_SetGroupProc as the root's installer (run by Initialize) and
// fills the model's global seams: the channel library's fader-group level
// reset, the automix channel-on rule and the surround monitor's THX limit.
void mem_InstallLinkRules(CMixerMemory& root);
void mem_InstallLinkRuleSeams();

// ---- common procs ----------------------------------------------------------------------------
uint8_t RefuseProc(ElementTable table, ElementParams& params, uint32_t mask);
uint8_t AcceptProc(ElementTable table, ElementParams& params, uint32_t mask);
// Repeats the write on channel XOR 1 when the written channel is paired in
// pairElement. Always accepts.
uint8_t ModulePairProcCommon(ElementTable table, ElementParams& params, uint32_t pairElement,
                             uint32_t mask);

// ---- fader laws and groups -------------------------------------------------------------------
// The two fader laws, _fad_p10dB and _fad_p00dB, are in resources/data/FaderLaws.h.
// Index of the law nearest to level (ties to the upper index).
int32_t mem_SerachFromFaderTable(int32_t level, const int16_t* law);
// New level of a group member: moved fader's new index v, its reference ref,
// the member's reference r.
int32_t mem_FaderGroupOffset(int32_t v, int32_t ref, int32_t r, const int16_t* law);

// Group finders: the first group of the kind the channel belongs to, when
// that group is enabled; -1 otherwise.
int32_t mem_ChFaderFindGroup(ElementTable table, uint32_t channel);
int32_t mem_ChOnFindGroup(ElementTable table, uint32_t channel);
int32_t mem_ChEQFindGroup(ElementTable table, uint32_t channel);
int32_t mem_ChCompFindGroup(ElementTable table, uint32_t channel);
int32_t mem_OutFaderFindGroup(ElementTable table, uint32_t moduleElement, uint32_t channel);
int32_t mem_OutOnFindGroup(ElementTable table, uint32_t moduleElement, uint32_t channel);
int32_t mem_OutEQFindGroup(ElementTable table, uint32_t moduleElement, uint32_t channel);
int32_t mem_OutCompFindGroup(ElementTable table, uint32_t moduleElement, uint32_t channel);

void mem_ResetFaderGroupLevelInput(ElementTable table, int32_t group, DirtyMask mask);
void mem_ResetFaderGroupLevelOutput(ElementTable table, int32_t group, DirtyMask mask);
// Re-evaluations after a scene was delivered.
void mem_ResetAllFaderGroupInput(ElementTable table, DirtyMask mask);
void mem_ResetAllFaderGroupOutput(ElementTable table, DirtyMask mask);
void mem_ResetAllMuteGroupInput(ElementTable table, DirtyMask mask);
void mem_ResetAllMuteGroupOutput(ElementTable table, DirtyMask mask);
// Channel library: after delivering an entry into (module, channel), the
// reference levels of the channel's fader group follow the faders.
void mem_ChLibFaderGroupResetRule(ElementTable table, uint16_t module, uint16_t channel,
                                  DirtyMask mask);
// Automix playback of a channel-on switch (elements 25, 40, 53, 66, 76): the
// switch and the DSP-on state through the mute group master. Returns 0, or
// -1 for another element.
MemStatus mem_AmxChannelOnGroupRule(ElementTable table, uint32_t element, uint32_t channel,
                                    int32_t value, DirtyMask mask);

// ---- surround pattern tables -----------------------------------------------------------------
struct SurrParams {
  int8_t direction, pattern, x, y, width, depth, offsetX, offsetY;
};
// Partner direction into out.direction (pattern 0-7, direction 0-6; else untouched).
void SurroudDirectionSet(const SurrParams& in, SurrParams& out);
// Partner X and Y into out.x, out.y (pattern above 7: untouched).
void SurroudXYSet(uint32_t channel, const SurrParams& in, SurrParams& out);
// Partner width, depth and offsets (pattern above 7: untouched).
void SurroudWDOffsetXYSet(uint32_t channel, const SurrParams& in, SurrParams& out);

// ---- scene settings ----------------------------------------------------------------------------
// Bass-management preset rows: HPF, LPF1, LPF2, ATT, AMP.
extern const int8_t gBassManagePreset[8][5];
void SurrMonitorPresetApply(ElementTable table, uint32_t pattern, DirtyMask mask, bool limitAmp);
void mem_LimitSurMonitorPrmToTHXPreset(ElementTable table, DirtyMask mask);

// ---- patch -------------------------------------------------------------------------------------
// 1 when the patch value may be written at (element, param), else 0.
uint8_t mem_PatchValueAllowed(uint32_t element, uint32_t param, int32_t value);

// ---- solo
// ----------------------------------------------------------------------------------------
void SoloClearAll(ElementTable table, DirtyMask mask);
void UserLayerSoloRelease(ElementTable table, uint32_t layer, uint32_t slot, DirtyMask mask,
                          bool checkOthers);

// ---- scene memory calls of the setup rules ---------------------------------------------------
// The preference that keeps a shadow copy of the scenes asks the scene memory
// (library 0 of the root) for its free ratio and to copy or free the shadows.
// The scene memory layer installs these; without them the ratio reads 0 (so
// the preference stays off) and the other two do nothing.
struct SceneShadowOps {
  int32_t (*freeMemRatio)(CLibraryBase* sceneMemory);
  MemStatus (*copySceneShadow)(CLibraryBase* sceneMemory, uint16_t slot);
  MemStatus (*freeShadow)(CLibraryBase* sceneMemory);
};
void mem_SetSceneShadowOps(const SceneShadowOps& ops);
void mem_ResetSceneShadowOps();
