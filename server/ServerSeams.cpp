#include "server/ServerSeams.h"

#include <atomic>

namespace {
std::atomic<AutomixLibraryFactory> g_automixFactory{nullptr};
}

void setAutomixLibraryFactory(AutomixLibraryFactory factory) { g_automixFactory.store(factory); }
AutomixLibraryFactory automixLibraryFactory() { return g_automixFactory.load(); }

namespace {
std::atomic<EffectDisplayFactory> g_fxFactory{nullptr};
std::atomic<PresetValueLookup> g_presetLookup{nullptr};
}  // namespace

void setEffectDisplayFactory(EffectDisplayFactory factory) { g_fxFactory.store(factory); }
EffectDisplayFactory effectDisplayFactory() { return g_fxFactory.load(); }
void setPresetValueLookup(PresetValueLookup lookup) { g_presetLookup.store(lookup); }
PresetValueLookup presetValueLookup() { return g_presetLookup.load(); }
