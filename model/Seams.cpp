/*
 * Keeps one process-wide function pointer per hook and forwards the model's calls to it, with a
 * fallback while the pointer is null. Setters only store the pointer, so setting null brings the
 * fallback back. Each forwarding call loads the pointer once into a local, so the null test and
 * the call use the same value even if a setter runs in between.
 */
#include "model/Seams.h"

#include <atomic>

#include "model/ChannelCopy.h"
#include "model/SceneMemoryBase.h"

namespace {
std::atomic<ChLibFaderGroupResetProc> gFaderGroupReset{nullptr};
std::atomic<AmxChannelOnRule> gAmxChannelOnRule{nullptr};
std::atomic<SurMonitorTHXLimitProc> gSurMonitorTHXLimit{nullptr};
std::atomic<SceneMemoryFactory> gSceneMemoryFactory{nullptr};
std::atomic<GlobalCopyFactory> gGlobalCopyFactory{nullptr};
std::atomic<GlobalPasteFilterProc> gGlobalPasteFilter{nullptr};
}  // namespace

void mem_SetChLibFaderGroupReset(ChLibFaderGroupResetProc proc) { gFaderGroupReset = proc; }

void mem_ChLibFaderGroupReset(ElementTable table, uint16_t module, uint16_t channel,
                              DirtyMask mask) {
  if (ChLibFaderGroupResetProc proc = gFaderGroupReset.load()) proc(table, module, channel, mask);
}

void mem_SetAmxChannelOnRule(AmxChannelOnRule rule) { gAmxChannelOnRule = rule; }

MemStatus mem_AmxChannelOnRule(ElementTable table, uint32_t element, uint32_t channel,
                               int32_t value, DirtyMask mask) {
  // mask reaches only an installed rule; the fallback write below does not use it.
  if (AmxChannelOnRule rule = gAmxChannelOnRule.load())
    return rule(table, element, channel, value, mask);
  // Without the rule the switch itself is written, unmarked like every playback write.
  const MemStatus st = table[element]->SetIndParamCoreComp(channel, 0, value, 0);
  // Rewriting the value already held counts as success, so kMemSameParam becomes kMemNoError;
  // other statuses pass through.
  return st == kMemSameParam ? MemStatus(kMemNoError) : st;
}

void mem_SetSurMonitorTHXLimit(SurMonitorTHXLimitProc proc) { gSurMonitorTHXLimit = proc; }

void mem_SurMonitorTHXLimit(ElementTable table, DirtyMask mask) {
  if (SurMonitorTHXLimitProc proc = gSurMonitorTHXLimit.load()) proc(table, mask);
}

void mem_SetSceneMemoryFactory(SceneMemoryFactory factory) { gSceneMemoryFactory = factory; }

CSceneMemoryBase* mem_CreateSceneMemory(CMixerMemory* root) {
  if (SceneMemoryFactory factory = gSceneMemoryFactory.load()) return factory(root);
  // Initialize, which sets the version table, is not called here, unlike in mem_CreateGlobalCopy
  // below.
  return new CSceneMemoryBase(root);
}

void mem_SetGlobalCopyFactory(GlobalCopyFactory factory) { gGlobalCopyFactory = factory; }

CGlobalCopy* mem_CreateGlobalCopy(CMixerMemory* root) {
  if (GlobalCopyFactory factory = gGlobalCopyFactory.load()) return factory(root);
  // The forwarding function is passed instead of the installed pointer, so a filter set after this
  // object is created still applies.
  CGlobalCopy* copy = new CGlobalCopy(root, mem_GlobalPasteFilter);
  copy->Initialize();
  return copy;
}

void mem_SetGlobalPasteFilter(GlobalPasteFilterProc filter) { gGlobalPasteFilter = filter; }

uint8_t mem_GlobalPasteFilter(ElementTable table, uint32_t element, uint32_t param,
                              uint32_t channel, int32_t value, DirtyMask mask) {
  if (GlobalPasteFilterProc filter = gGlobalPasteFilter.load())
    return filter(table, element, param, channel, value, mask);
  return 1;
}
