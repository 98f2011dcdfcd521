/*
 * Declares the rules that run when a setting of the mixer memory is about to be written. A rule
 * gets the element table, the pending write in params and the dirty mask of that write. It returns
 * 1 to let the write through or 0 to refuse it, may replace params.value first, and may write
 * dependent settings through the table. The new value is normally not stored yet when a rule runs,
 * so a rule that needs it must take it from params and not from the table.
 */
#pragma once
// Every element proc of the link rules, by the family of settings it serves.
// The installation table (LinkInstall.cpp) maps elements to these.

#include "model/Element.h"

// The definitions spell this signature out by hand. One with other parameter types would be a
// separate overload, and the proc declared here would stay undefined at link time.
#define LK_PROC(name) uint8_t name(ElementTable table, ElementParams& params, uint32_t mask)

// pairs and pair mirroring
LK_PROC(ScenePairModeProc);
LK_PROC(InputPairProc);
LK_PROC(OutPairProc);
LK_PROC(AUXPairProc);
LK_PROC(InputPairMirrorProc);
LK_PROC(BusPairMirrorProc);
LK_PROC(BusInsertProc);
LK_PROC(AUXPairMirrorProc);
LK_PROC(StereoPairMirrorProc);

// groups, faders and channel on
LK_PROC(SceneInGroupProc);
LK_PROC(SceneOutGroupProc);
LK_PROC(InGroupProc);
LK_PROC(BusGroupProc);
LK_PROC(AUXGroupProc);
LK_PROC(MatrixGroupProc);
LK_PROC(StereoGroupProc);
LK_PROC(InGroupMasterFaderProc);
LK_PROC(InGroupMasterMuteProc);
LK_PROC(OutGroupMasterMuteProc);
LK_PROC(InputFaderProc);
LK_PROC(BusFaderProc);
LK_PROC(AUXFaderProc);
LK_PROC(MatrixFaderProc);
LK_PROC(StereoFaderProc);
LK_PROC(InputChannelOnProc);
LK_PROC(BusChannelOnProc);
LK_PROC(AUXChannelOnProc);
LK_PROC(MatrixChannelOnProc);
LK_PROC(StereoChannelOnProc);

// channel modules
LK_PROC(InputChannelPanProc);
LK_PROC(InputAUXPanProc);
LK_PROC(InputAttenuatorProc);
LK_PROC(BusAttenuatorProc);
LK_PROC(AUXAttenuatorProc);
LK_PROC(InputGateProc);
LK_PROC(InputCompProc);
LK_PROC(BusCompProc);
LK_PROC(AUXCompProc);
LK_PROC(MatrixCompProc);
LK_PROC(StereoCompProc);
LK_PROC(InputEQProc);
LK_PROC(BusEQProc);
LK_PROC(AUXEQProc);
LK_PROC(MatrixEQProc);
LK_PROC(StereoEQProc);
LK_PROC(InputDelayProc);
LK_PROC(BusDelayProc);
LK_PROC(AUXDelayProc);
LK_PROC(MatrixDelayProc);
LK_PROC(StereoDelayProc);
LK_PROC(InputRoutingProc);
LK_PROC(InputAUXProc);
LK_PROC(InputSurroundProc);
LK_PROC(AUXTypeProc);
LK_PROC(ToMatrixProc);
LK_PROC(BusToStereoProc);
LK_PROC(BalanceProc);

// scene settings
LK_PROC(ScenePanModeProc);
LK_PROC(ScenePanLinkProc);
LK_PROC(SceneSurroundModeProc);
LK_PROC(RecallSafeEnableProc);
LK_PROC(GlobalPasteEnableProc);
LK_PROC(GEQProc);
LK_PROC(EffectTypeProc);

// patch, names, cascade
LK_PROC(PatchValidityProc);
LK_PROC(InputPatchProc);
LK_PROC(SlotOutputProc);
LK_PROC(OmniOutputProc);
LK_PROC(DigitalTwoTrackOutProc);
LK_PROC(DirectOutProc);
LK_PROC(CascadeInputProc);
LK_PROC(InputChannelNameProc);
LK_PROC(StereoInChannelNameProc);
LK_PROC(BusModuleNameProc);
LK_PROC(AUXModuleNameProc);
LK_PROC(MatrixModuleNameProc);
LK_PROC(StereoOutModuleNameProc);
// Takes two more arguments than a proc, so a name element needs its own wrapper to go into the
// table. The port-name procs among the setup rules use it as well.
uint8_t NameAutoCopyCommon(ElementTable table, ElementParams& params, uint32_t autoCopySwitch,
                           uint32_t nameElement, uint32_t mask);

// setup and backup
LK_PROC(SetupMachineConfigProc);
LK_PROC(PluginUDTPortProc);
LK_PROC(PluginKnobProc);
LK_PROC(PluginUDFKnobProc);
LK_PROC(SetupRemoteProc);
LK_PROC(SetupPreferenceProc);
LK_PROC(SetupKiteProc);
LK_PROC(RemoteFuncProc);
LK_PROC(MachineControlProc);
LK_PROC(RemoteFreeChAssProc);
LK_PROC(PortNameADProc);
LK_PROC(PortNameSlotInProc);
LK_PROC(PortNameD2TrInProc);
LK_PROC(PortNameA2TrProc);
LK_PROC(PortNameSlotOutProc);
LK_PROC(PortNameOmniOutProc);
LK_PROC(PortNameD2TrOutProc);
LK_PROC(DIOParamProc);
LK_PROC(SurrMonitorProc);
LK_PROC(SurrMoniBusProc);
LK_PROC(SurrMonitorPatchProc);
LK_PROC(ToHostSerialProc);
LK_PROC(MIDIRxProc);
LK_PROC(MIDITxProc);
LK_PROC(MIDIThruPortProc);
LK_PROC(ProToolsPortProc);
LK_PROC(OrreryMgrPortProc);
LK_PROC(TimeReferenceProc);
LK_PROC(SurrBusAssignProc);
LK_PROC(UserAssignableLayerProc);
LK_PROC(BackupLCDProc);
LK_PROC(BackupLCDPageProc);
LK_PROC(LCDCursorPosProc);
LK_PROC(BackupKeySelectProc);
LK_PROC(MemoryEfLibraryProc);
LK_PROC(BackupMonitorProc);
LK_PROC(OscSettingProc);
LK_PROC(BackupEffectProc);
LK_PROC(OutPortTrimParamProc);
// Serves talkback, slate and the oscillator alike, and tells the monitor switches from the
// oscillator by params.element, so a caller must pass its own params on unchanged.
uint8_t DimCountCommon(ElementTable table, ElementParams& params, uint32_t mask);

// solo
LK_PROC(SetupSoloProc);
LK_PROC(SoloChOnProc);
LK_PROC(SoloMasterOnProc);
LK_PROC(GroupSoloChOnProc);
LK_PROC(GroupSoloMasterOnProc);
LK_PROC(BackupSoloProc);

#undef LK_PROC
