#pragma once
// Points where the memory model calls code that belongs to higher layers
// (link rules, scene memory). Each is a plain settable function with a
// default that does the least sensible thing, so the model works on its own.
// Set them once at start-up, before any memory root is used.
//
// Filled by the link-rules layer:
//   mem_SetChLibFaderGroupReset  - fader-group level reset after a channel
//                                  library delivery (input: find the channel's
//                                  fader group, reset its level; outputs: the
//                                  same on the module's fader element).
//   mem_SetAmxChannelOnRule      - mute-group master channel-on rule used by
//                                  automix playback writes of channel on switches.
//   mem_SetSurMonitorTHXLimit    - limits the surround monitor parameters to the
//                                  THX bass-management preset after a delivery.
//   (element procs: CMixerMemory::SetElementProcInstaller)
// Filled by the effect layer:
//   mem_SetFxTypeValidityCheck (model/MemUtil.h)
// Filled by the scene memory layer:
//   mem_SetSceneMemoryFactory    - creates library 0 (model/SceneMemoryBase.h)
//   mem_SetGlobalCopyFactory     - creates the global paste object
//   mem_SetGlobalPasteFilter     - the global paste delivery filter

#include <cstdint>

#include "model/Element.h"
#include "model/MemStatus.h"

class CMixerMemory;
class CSceneMemoryBase;
class CGlobalCopy;

// ---- channel library: fader-group level reset ------------------------------------
// module: 0 input, 1 bus, 2 AUX, 3 matrix, 4 stereo; channel within the module.
using ChLibFaderGroupResetProc = void (*)(ElementTable table, uint16_t module, uint16_t channel,
                                          DirtyMask mask);
void mem_SetChLibFaderGroupReset(ChLibFaderGroupResetProc proc);
// Runs the installed reset; nothing without one.
void mem_ChLibFaderGroupReset(ElementTable table, uint16_t module, uint16_t channel,
                              DirtyMask mask);

// ---- automix playback: channel-on through the mute group master rule ---------------
// Gets the channel-on element (25, 40, 53, 66 or 76), channel, value and
// mask 8189. Default: the value is stored with the core write.
using AmxChannelOnRule = MemStatus (*)(ElementTable table, uint32_t element, uint32_t channel,
                                       int32_t value, DirtyMask mask);
void mem_SetAmxChannelOnRule(AmxChannelOnRule rule);
MemStatus mem_AmxChannelOnRule(ElementTable table, uint32_t element, uint32_t channel,
                               int32_t value, DirtyMask mask);

// ---- surround monitor library: THX preset limit -------------------------------------------
// Run after a surround monitor delivery. Default: nothing.
using SurMonitorTHXLimitProc = void (*)(ElementTable table, DirtyMask mask);
void mem_SetSurMonitorTHXLimit(SurMonitorTHXLimitProc proc);
void mem_SurMonitorTHXLimit(ElementTable table, DirtyMask mask);

// ---- scene memory ---------------------------------------------------------------------
// Creates library 0. Default: a CSceneMemoryBase with the scene layout and no slots.
using SceneMemoryFactory = CSceneMemoryBase* (*)(CMixerMemory* root);
void mem_SetSceneMemoryFactory(SceneMemoryFactory factory);
CSceneMemoryBase* mem_CreateSceneMemory(CMixerMemory* root);

// Creates the global paste object. Default: a CGlobalCopy over the scene
// memory with the global paste filter.
using GlobalCopyFactory = CGlobalCopy* (*)(CMixerMemory* root);
void mem_SetGlobalCopyFactory(GlobalCopyFactory factory);
CGlobalCopy* mem_CreateGlobalCopy(CMixerMemory* root);

// The global paste delivery filter (same shape as DeliverFilter). Default: every value passes.
using GlobalPasteFilterProc = uint8_t (*)(ElementTable table, uint32_t element, uint32_t param,
                                          uint32_t channel, int32_t value, DirtyMask mask);
void mem_SetGlobalPasteFilter(GlobalPasteFilterProc filter);
uint8_t mem_GlobalPasteFilter(ElementTable table, uint32_t element, uint32_t param,
                              uint32_t channel, int32_t value, DirtyMask mask);
