// The installation table of the element procs (ordered by module) and the
// installer that the memory root runs once after creating its elements.

#include "model/MixerMemory.h"
#include "model/Seams.h"
#include "rules/link/LinkProcs.h"
#include "rules/link/LinkRules.h"

// Binds element numbers to the callbacks that react to them, and hands a memory root the means to
// apply those bindings. The table is plain data; the installer walks it and gives each listed
// element that exists its proc, leaving unlisted elements untouched. A second path passes three
// rule functions to setters elsewhere in the model, so those rules are reached through the setters
// and not through the table. The entry point at the end does both jobs: it registers the rules at
// once, but only hands over the installer, so element procs are set when the root runs it.
const uint64_t gGroupProcTableCount = 164;

// The bound 164 is written here and again in the count above, so adding or removing a row means
// changing both. Too many rows fail to compile, while too few leave zero-filled rows at the end,
// which the installer would read as element 0 with a null proc. Each element number appears once,
// so row order, such as 35 before 33, does not affect the result. One proc may serve several
// elements: ToMatrixProc is bound to 47, 61 and 83.
const GroupProcRow gGroupProcTable[164] = {
    // scene settings
    {4, ScenePairModeProc},
    {7, InputPairMirrorProc},
    {8, BusPairMirrorProc},
    {9, AUXPairMirrorProc},
    {14, RecallSafeEnableProc},
    {16, ScenePanModeProc},
    {17, ScenePanLinkProc},
    {19, SceneSurroundModeProc},
    {20, SceneInGroupProc},
    {21, SceneOutGroupProc},
    // input module
    {23, InputPairProc},
    {24, InputPairMirrorProc},
    {25, InputChannelOnProc},
    {26, InputChannelPanProc},
    {27, InputFaderProc},
    {28, InputAttenuatorProc},
    {29, InputGateProc},
    {30, InputCompProc},
    {31, InputEQProc},
    {32, InputDelayProc},
    {34, InputAUXProc},
    {35, InputAUXPanProc},
    {33, InputRoutingProc},
    {36, InputSurroundProc},
    {37, InGroupProc},
    // bus module
    {38, OutPairProc},
    {39, BusInsertProc},
    {40, BusChannelOnProc},
    {42, BusFaderProc},
    {43, BusAttenuatorProc},
    {44, BusCompProc},
    {45, BusEQProc},
    {46, BusDelayProc},
    {47, ToMatrixProc},
    {49, BusToStereoProc},
    {50, BusGroupProc},
    // AUX module
    {51, AUXPairProc},
    {52, AUXPairMirrorProc},
    {53, AUXChannelOnProc},
    {54, AUXTypeProc},
    {56, AUXFaderProc},
    {57, AUXAttenuatorProc},
    {58, AUXCompProc},
    {59, AUXEQProc},
    {60, AUXDelayProc},
    {61, ToMatrixProc},
    {63, AUXGroupProc},
    {95, AUXPairMirrorProc},
    // matrix module
    {64, OutPairProc},
    {65, OutPairProc},
    {66, MatrixChannelOnProc},
    {67, BalanceProc},
    {68, MatrixFaderProc},
    {69, RefuseProc},
    {70, MatrixCompProc},
    {71, MatrixEQProc},
    {72, MatrixDelayProc},
    {73, MatrixGroupProc},
    // stereo module
    {74, OutPairProc},
    {75, OutPairProc},
    {76, StereoChannelOnProc},
    {77, BalanceProc},
    {78, StereoFaderProc},
    {79, StereoPairMirrorProc},
    {80, StereoCompProc},
    {81, StereoEQProc},
    {82, StereoDelayProc},
    {83, ToMatrixProc},
    {85, StereoGroupProc},
    // graphic EQ, effects, group masters
    {86, GEQProc},
    {87, EffectTypeProc},
    {91, InGroupMasterFaderProc},
    {92, InGroupMasterMuteProc},
    {94, OutGroupMasterMuteProc},
    // machine config and plug-in remote
    {144, SetupMachineConfigProc},
    {147, PluginUDTPortProc},
    {88, PluginKnobProc},
    {149, PluginUDFKnobProc},
    {150, SetupRemoteProc},
    // patch
    {105, InputPatchProc},
    {106, InputPatchProc},
    {107, PatchValidityProc},
    {108, InputChannelNameProc},
    {109, SlotOutputProc},
    {110, OmniOutputProc},
    {111, InputPatchProc},
    {112, InputPatchProc},
    {114, InputPatchProc},
    {115, DirectOutProc},
    {116, DigitalTwoTrackOutProc},
    {118, RefuseProc},
    {119, BusModuleNameProc},
    {120, AUXModuleNameProc},
    {121, MatrixModuleNameProc},
    {122, StereoOutModuleNameProc},
    {123, CascadeInputProc},
    {124, CascadeInputProc},
    {125, CascadeInputProc},
    {126, CascadeInputProc},
    {127, StereoInChannelNameProc},
    // setup
    {128, SetupPreferenceProc},
    {134, SetupKiteProc},
    {135, RemoteFuncProc},
    {140, MachineControlProc},
    {154, RemoteFreeChAssProc},
    {155, PortNameADProc},
    {156, PortNameSlotInProc},
    {157, PortNameD2TrInProc},
    {158, PortNameA2TrProc},
    {159, PortNameSlotOutProc},
    {160, PortNameOmniOutProc},
    {161, PortNameD2TrOutProc},
    {162, DIOParamProc},
    {172, SetupSoloProc},
    {173, SoloChOnProc},
    {174, SoloMasterOnProc},
    {246, GroupSoloChOnProc},
    {247, GroupSoloMasterOnProc},
    {175, SurrMonitorProc},
    {177, SurrMoniBusProc},
    {178, SurrMonitorPatchProc},
    {184, AcceptProc},
    {204, ToHostSerialProc},
    {205, MIDIRxProc},
    {206, MIDITxProc},
    {207, MIDIThruPortProc},
    {208, ProToolsPortProc},
    {209, OrreryMgrPortProc},
    {210, TimeReferenceProc},
    {219, SurrBusAssignProc},
    {222, UserAssignableLayerProc},
    {224, AcceptProc},
    // global recall safe, fade times, external machine
    {227, InputPairMirrorProc},
    {228, BusPairMirrorProc},
    {229, AUXPairMirrorProc},
    {234, RecallSafeEnableProc},
    {235, InputPairMirrorProc},
    {236, BusPairMirrorProc},
    {237, AUXPairMirrorProc},
    {238, RefuseProc},
    {239, StereoPairMirrorProc},
    {255, AcceptProc},
    {256, AcceptProc},
    // backup
    {258, BackupLCDProc},
    {259, BackupLCDPageProc},
    {260, LCDCursorPosProc},
    {266, BackupKeySelectProc},
    {274, MemoryEfLibraryProc},
    {278, BackupMonitorProc},
    {283, OscSettingProc},
    {302, BackupEffectProc},
    {305, BackupSoloProc},
    {329, OutPortTrimParamProc},
    {343, AcceptProc},
    {346, AcceptProc},
    {347, RefuseProc},
    {348, RefuseProc},
    {349, RefuseProc},
    {350, RefuseProc},
    {351, RefuseProc},
    // global paste
    {352, InputPairMirrorProc},
    {353, BusPairMirrorProc},
    {354, AUXPairMirrorProc},
    {366, GlobalPasteEnableProc},
};

// Must run after the elements exist: a slot that is still null is passed over silently and is not
// retried. Numbers absent from the table, such as 5 or 22, get no call at all.
void mem_SetGroupProc(ElementTable table) {
  // The range test comes before the lookup, so a row numbered kNumElements or higher yields null
  // instead of reading past the table.
  for (const GroupProcRow& row : gGroupProcTable)
    if (CElement* element = row.element < kNumElements ? table[row.element] : nullptr)
      element->SetGroupProcPtr(row.proc);
}

// Takes neither a root nor a table, so it does not depend on elements having been created. Running
// it again passes the same three functions.
void mem_InstallLinkRuleSeams() {
  mem_SetChLibFaderGroupReset(mem_ChLibFaderGroupResetRule);
  mem_SetAmxChannelOnRule(mem_AmxChannelOnGroupRule);
  mem_SetSurMonitorTHXLimit(mem_LimitSurMonitorPrmToTHXPreset);
}

// Call this before the root creates its elements, since the root runs the installer once, right
// after that step.
void mem_InstallLinkRules(CMixerMemory& root) {
  mem_InstallLinkRuleSeams();
  // Passes the function itself without calling it; the table argument is supplied later by whoever
  // runs the installer.
  root.SetElementProcInstaller(mem_SetGroupProc);
}
