// Symbolic names of the 416 elements, in element order, each with its parameter
// names in parameter order. "a..b" stands for the consecutively numbered names
// from a to b (the number may sit inside the name: kEditAUX1On..kEditAUX12On).

#include "model/data/ParamNames.h"

// Maps element and parameter numbers to names purely by position, so inserting, dropping or
// reordering a row or name shifts everything after it away from the numbers used elsewhere, such
// as in the pair copy tables. Parameter numbers start at 0 and a range counts once for each name
// it stands for: in row 37 the ranges take 8 + 8 + 4 + 4 = 24 numbers, 0 to 23, so kInGroupLevel
// is 24, the last parameter of the pair copy row {37, 0, 24, 1}. Parameter names such as kFader
// recur across elements and identify nothing without their element. With the size fixed at 416, an
// extra row fails to compile, but a missing one silently leaves an empty last entry.
const ElementNameEntry gElementNames[416] = {
    {"kSceneTitle", "kTitle1..kTitle16"}, // 0
    {"kSceneVersion", "kVersion"}, // 1
    {"kSceneAttribute", "kAttribute"}, // 2
    {"kNumModules", "kInputModuleNum kBusModuleNum kAUXModuleNum kMatrixModuleNum kStereoModuleNum kGEQModuleNum kEffectModuleNum kPlugInModuleNum kRemoteModuleNum kKiteModuleNum"}, // 3
    {"kScenePairMode", "kPairMode"}, // 4
    {"kSceneDirectOutPre", "kDirectOutPre"}, // 5
    {"kSceneMatrixSend", "kMatrixSendPre"}, // 6
    {"kSceneRecallSafeIn", "kRecallSafeIndex"}, // 7
    {"kSceneRecallSafeBus", "kRecallSafeIndex"}, // 8
    {"kSceneRecallSafeAUX", "kRecallSafeIndex"}, // 9
    {"kSceneRecallSafeMatrix", "kRecallSafeIndex"}, // 10
    {"kSceneRecallSafeStereo", "kRecallSafeIndex"}, // 11
    {"kSceneRecallSafeEffect", "kRecallSafeIndex"}, // 12
    {"kSceneRecallSafeGEQ", "kRecallSafeIndex"}, // 13
    {"kSceneRecallSafeEnable", "kRecallSafeEnable kRecallSafeMode kRecallSafeIndMode"}, // 14
    {"kScenePatchLink", "kInPatchLinkOn kOutPatchLinkOn kInPatchLinkNo kOutPatchLinkNo"}, // 15
    {"kScenePanMode", "kPanModeAUX0102 kPanModeAUX0304 kPanModeAUX0506 kPanModeAUX0708 kPanModeAUX0910 kPanModeAUX1112 kPanModeChannel"}, // 16
    {"kScenePanLink", "kPanLinkAUX0102 kPanLinkAUX0304 kPanLinkAUX0506 kPanLinkAUX0708 kPanLinkAUX0910 kPanLinkAUX1112"}, // 17
    {"kSceneDelayMode", "kDelayMode"}, // 18
    {"kSceneSurroundMode", "kSurroundMode"}, // 19
    {"kSceneInputGroup", "kInFaderGroup1..kInFaderGroup8 kInMuteGroup1..kInMuteGroup8 kInDynamicsGroup1..kInDynamicsGroup4 kInEQGroup1..kInEQGroup4 kInGroupLevelIndex kInFaderGrpMasterEnable kInMuteGrpMasterEnable"}, // 20
    {"kSceneOutputGroup", "kOutFaderGroup1..kOutFaderGroup4 kOutMuteGroup1..kOutMuteGroup4 kOutDynamicsGroup1..kOutDynamicsGroup4 kOutEQGroup1..kOutEQGroup4 kOutGroupLevel kOutFaderGrpMasterEnable kOutMuteGrpMasterEnable"}, // 21
    {"kInputPhase", "kPhase"}, // 22
    {"kInputPair", "kPair kPairMS"}, // 23
    {"kInputInsert", "kInsertOn kInsertLocInsertFirst kInsertLocInsert"}, // 24
    {"kInputChannelOn", "kChannelOn"}, // 25
    {"kInputChannelPan", "kChannelPan"}, // 26
    {"kInputFader", "kFader kFadeTime"}, // 27
    {"kInputAttenuator", "kAtt kAttBitShift"}, // 28
    {"kInputGate", "kGateOn kGateLink kGateKeyIn kGateKeyAUX kGateKeyCh kGateType kGateAttack kGateRange kGateHold kGateDecay kGateThreshold"}, // 29
    {"kInputComp", "kCompLocComp kCompOn kCompLink kCompType kCompAttack kCompRelease kCompRatio kCompGain kCompKnee kCompThreshold"}, // 30
    {"kInputEQ", "kEQMode kEQLowQ kEQLowF kEQLowG kEQHPFOn kEQLowMidQ kEQLowMidF kEQLowMidG kEQHiMidQ kEQHiMidF kEQHiMidG kEQHiQ kEQHiF kEQHiG kEQLPFOn kEQOn"}, // 31
    {"kInputDelay", "kInDelayOn kInDelayMix kInDelayFBGain kInDelayTime"}, // 32
    {"kInputRouting", "kRoutingStereo kRoutingPan kRoutingDirect kRoutingBus1..kRoutingBus8"}, // 33
    {"kInputAUX", "kAUX1On kAUX1Pre kAUX1Level kAUX2On kAUX2Pre kAUX2Level kAUX3On kAUX3Pre kAUX3Level kAUX4On kAUX4Pre kAUX4Level kAUX5On kAUX5Pre kAUX5Level kAUX6On kAUX6Pre kAUX6Level kAUX7On kAUX7Pre kAUX7Level kAUX8On kAUX8Pre kAUX8Level kAUX9On kAUX9Pre kAUX9Level kAUX10On kAUX10Pre kAUX10Level kAUX11On kAUX11Pre kAUX11Level kAUX12On kAUX12Pre kAUX12Level"}, // 34
    {"kInputAUXPan", "kAUX0102Pan kAUX0304Pan kAUX0506Pan kAUX0708Pan kAUX0910Pan kAUX1112Pan"}, // 35
    {"kInputSurround", "kSurroundDirection kSurroundLink kSurroundPattLink kSurroundLFE kSurroundDiv kSurroundX kSurroundY kSurroundWidth kSurroundDepth kSurroundOffsetX kSurroundOffsetY kSurroundDivLink kSurroundDivRear"}, // 36
    {"kInputGroup", "kInGroupFader1..kInGroupFader8 kInGroupMute1..kInGroupMute8 kInGroupDynamics1..kInGroupDynamics4 kInGroupEQ1..kInGroupEQ4 kInGroupLevel kInMasterFaderAsgn kInMasterMuteAsgn"}, // 37
    {"kBusPair", "kPair"}, // 38
    {"kBusInsert", "kInsertOn kInsertLocInsertFirst kInsertLocInsert"}, // 39
    {"kBusChannelOn", "kChannelOn"}, // 40
    {"kBusBalance", "kBalance"}, // 41
    {"kBusFader", "kFader kFadeTime"}, // 42
    {"kBusAttenuator", "kAtt kAttBitShift"}, // 43
    {"kBusComp", "kCompLocComp kCompOn kCompLink kCompType kCompAttack kCompRelease kCompRatio kCompGain kCompKnee kCompThreshold"}, // 44
    {"kBusEQ", "kEQMode kEQLowQ kEQLowF kEQLowG kEQHPFOn kEQLowMidQ kEQLowMidF kEQLowMidG kEQHiMidQ kEQHiMidF kEQHiMidG kEQHiQ kEQHiF kEQHiG kEQLPFOn kEQOn"}, // 45
    {"kBusDelay", "kOutDelayOn kOutDelayTime"}, // 46
    {"kBusToMatrix", "kBusToMatrix1On kBusToMatrix1Level kBusToMatrix2On kBusToMatrix2Level kBusToMatrix3On kBusToMatrix3Level kBusToMatrix4On kBusToMatrix4Level kBusToMatrix5On kBusToMatrix5Level kBusToMatrix6On kBusToMatrix6Level kBusToMatrix7On kBusToMatrix7Level kBusToMatrix8On kBusToMatrix8Level"}, // 47
    {"kBusToMatrixPan", "kBusToMatrixPan0102 kBusToMatrixPan0304 kBusToMatrixPan0506 kBusToMatrixPan0708"}, // 48
    {"kBusToStereo", "kBusToStereoOn kBusToStereoLevel kBusToStereoPan"}, // 49
    {"kBusOutGroup", "kBusGroupFader1..kBusGroupFader4 kBusGroupMute1..kBusGroupMute4 kBusGroupDynamics1..kBusGroupDynamics4 kBusGroupEQ1..kBusGroupEQ4 kBusGroupLevel kOutMasterFaderAsgn kOutMasterMuteAsgn"}, // 50
    {"kAUXPair", "kPair kPairFS"}, // 51
    {"kAUXInsert", "kInsertOn kInsertLocInsertFirst kInsertLocInsert"}, // 52
    {"kAUXChannelOn", "kChannelOn"}, // 53
    {"kAUXType", "kAUXTypeIndex"}, // 54
    {"kAUXBalance", "kBalance"}, // 55
    {"kAUXFader", "kFader kFadeTime"}, // 56
    {"kAUXAttenuator", "kAtt kAttBitShift"}, // 57
    {"kAUXComp", "kCompLocComp kCompOn kCompLink kCompType kCompAttack kCompRelease kCompRatio kCompGain kCompKnee kCompThreshold"}, // 58
    {"kAUXEQ", "kEQMode kEQLowQ kEQLowF kEQLowG kEQHPFOn kEQLowMidQ kEQLowMidF kEQLowMidG kEQHiMidQ kEQHiMidF kEQHiMidG kEQHiQ kEQHiF kEQHiG kEQLPFOn kEQOn"}, // 59
    {"kAUXDelay", "kOutDelayOn kOutDelayTime"}, // 60
    {"kAUXToMatrix", "kBusToMatrix1On kBusToMatrix1Level kBusToMatrix2On kBusToMatrix2Level kBusToMatrix3On kBusToMatrix3Level kBusToMatrix4On kBusToMatrix4Level kBusToMatrix5On kBusToMatrix5Level kBusToMatrix6On kBusToMatrix6Level kBusToMatrix7On kBusToMatrix7Level kBusToMatrix8On kBusToMatrix8Level"}, // 61
    {"kAUXToMatrixPan", "kBusToMatrixPan0102 kBusToMatrixPan0304 kBusToMatrixPan0506 kBusToMatrixPan0708"}, // 62
    {"kAUXOutGroup", "kBusGroupFader1..kBusGroupFader4 kBusGroupMute1..kBusGroupMute4 kBusGroupDynamics1..kBusGroupDynamics4 kBusGroupEQ1..kBusGroupEQ4 kBusGroupLevel kOutMasterFaderAsgn kOutMasterMuteAsgn"}, // 63
    {"kMatrixPair", "kPair"}, // 64
    {"kMatrixInsert", "kInsertOn kInsertLocInsertFirst kInsertLocInsert"}, // 65
    {"kMatrixChannelOn", "kChannelOn"}, // 66
    {"kMatrixBalance", "kBalance"}, // 67
    {"kMatrixFader", "kFader kFadeTime"}, // 68
    {"kMatrixAttenuator", "kAtt kAttBitShift"}, // 69
    {"kMatrixComp", "kCompLocComp kCompOn kCompLink kCompType kCompAttack kCompRelease kCompRatio kCompGain kCompKnee kCompThreshold"}, // 70
    {"kMatrixEQ", "kEQMode kEQLowQ kEQLowF kEQLowG kEQHPFOn kEQLowMidQ kEQLowMidF kEQLowMidG kEQHiMidQ kEQHiMidF kEQHiMidG kEQHiQ kEQHiF kEQHiG kEQLPFOn kEQOn"}, // 71
    {"kMatrixDelay", "kOutDelayOn kOutDelayTime"}, // 72
    {"kMatrixOutGroup", "kBusGroupFader1..kBusGroupFader4 kBusGroupMute1..kBusGroupMute4 kBusGroupDynamics1..kBusGroupDynamics4 kBusGroupEQ1..kBusGroupEQ4 kBusGroupLevel kOutMasterFaderAsgn kOutMasterMuteAsgn"}, // 73
    {"kStereoPair", "kPair"}, // 74
    {"kStereoInsert", "kInsertOn kInsertLocInsertFirst kInsertLocInsert"}, // 75
    {"kStereoChannelOn", "kChannelOn"}, // 76
    {"kStereoBalance", "kBalance"}, // 77
    {"kStereoFader", "kFader kFadeTime"}, // 78
    {"kStereoAttenuator", "kAtt kAttBitShift"}, // 79
    {"kStereoComp", "kCompLocComp kCompOn kCompLink kCompType kCompAttack kCompRelease kCompRatio kCompGain kCompKnee kCompThreshold"}, // 80
    {"kStereoEQ", "kEQMode kEQLowQ kEQLowF kEQLowG kEQHPFOn kEQLowMidQ kEQLowMidF kEQLowMidG kEQHiMidQ kEQHiMidF kEQHiMidG kEQHiQ kEQHiF kEQHiG kEQLPFOn kEQOn"}, // 81
    {"kStereoDelay", "kOutDelayOn kOutDelayTime"}, // 82
    {"kStereoToMatrix", "kBusToMatrix1On kBusToMatrix1Level kBusToMatrix2On kBusToMatrix2Level kBusToMatrix3On kBusToMatrix3Level kBusToMatrix4On kBusToMatrix4Level kBusToMatrix5On kBusToMatrix5Level kBusToMatrix6On kBusToMatrix6Level kBusToMatrix7On kBusToMatrix7Level kBusToMatrix8On kBusToMatrix8Level"}, // 83
    {"kStereoToMatrixPan", "kBusToMatrixPan0102 kBusToMatrixPan0304 kBusToMatrixPan0506 kBusToMatrixPan0708"}, // 84
    {"kStereoOutGroup", "kBusGroupFader1..kBusGroupFader4 kBusGroupMute1..kBusGroupMute4 kBusGroupDynamics1..kBusGroupDynamics4 kBusGroupEQ1..kBusGroupEQ4 kBusGroupLevel kOutMasterFaderAsgn kOutMasterMuteAsgn"}, // 85
    {"kGEQ", "kGEQOn kGEQLinkOn kGEQLinkType kGEQFlat kGEQGain1..kGEQGain31 kGEQLimitType kGEQNotch1On kGEQNotch1Freq kGEQNotch1Q kGEQReserved"}, // 86
    {"kEffect", "kEffectTitle1..kEffectTitle16 kEffectParam1..kEffectParam32 kEffectMix kEffectType kEffectBPM kEffectMode kEffectBypass kEffectUtility kEffectReserved"}, // 87
    {"kPlugin", "kPluginMakerID kPluginProductID kPluginVersionID kPluginTarget kPluginBank kPluginKnobData1..kPluginKnobData32 kPluginReserved"}, // 88
    {"kKite", "kKitePort kKitePhantom1..kKitePhantom8 kKiteGain1..kKiteGain8 kKiteHPFOn1..kKiteHPFOn8 kKiteHPFF1..kKiteHPFF8 kHADevice"}, // 89
    {"kRemote", "kRemoteChannelOn1..kRemoteChannelOn24 kRemoteFader1..kRemoteFader24 kRemoteEncoder1..kRemoteEncoder24 kRemoteTarget kRemoteBank"}, // 90
    {"kInFaderGrpMaster", "kFader kFadeTime kMasterOn"}, // 91
    {"kInMuteGrpMaster", "kMasterMute"}, // 92
    {"kOutFaderGrpMaster", "kFader kFadeTime kMasterOn"}, // 93
    {"kOutMuteGrpMaster", "kMasterMute"}, // 94
    {"kAuxSendPrePoint", "kPrePoint"}, // 95
    {"kSceneRecallSafeRemote", "kRecallSafeIndex"}, // 96
    {"kSceneRecallSafePlugIn", "kRecallSafeIndex"}, // 97
    {"kSceneRecallSafeKite", "kRecallSafeIndex"}, // 98
    {"kSceneRecallSafeInMasterFader", "kRecallSafeIndex"}, // 99
    {"kSceneRecallSafeInMasterMute", "kRecallSafeIndex"}, // 100
    {"kSceneRecallSafeOutMasterFader", "kRecallSafeIndex"}, // 101
    {"kSceneRecallSafeOutMasterMute", "kRecallSafeIndex"}, // 102
    {"kSceneReserved", "kSceneReservedIndex"}, // 103
    {"kSceneCheckSum", "kSceneCheckSumIndex"}, // 104
    {"kChannelInput", "kChannelIn"}, // 105
    {"kChannelInsertInput", "kChannelInsert"}, // 106
    {"kEffectInput", "kEffectIn1..kEffectIn8"}, // 107
    {"kInputChannelName", "kChannelNameShort1..kChannelNameShort4 kChannelNameLong1..kChannelNameLong16"}, // 108
    {"kSlotOutput", "kSlotOut1..kSlotOut16"}, // 109
    {"kOmniOutput", "kOmniOut"}, // 110
    {"kBusInsertInput", "kBusInsertIn"}, // 111
    {"kAUXInsertInput", "kAUXInsertIn"}, // 112
    {"kMatrixInsertInput", "kMatrixInsertIn"}, // 113
    {"kStereoInsertInput", "kStereoInsertIn"}, // 114
    {"kDirectOut", "kDirectOutIndex"}, // 115
    {"kDigital2trOut", "kDigital2trOutIndex"}, // 116
    {"kStereoOut", "kStereoOutIndex"}, // 117
    {"kGEQInsertion", "kGEQInsert"}, // 118
    {"kBusModuleName", "kBusModuleNameShort1..kBusModuleNameShort4 kBusModuleNameLong1..kBusModuleNameLong16"}, // 119
    {"kAUXModuleName", "kAUXModuleNameShort1..kAUXModuleNameShort4 kAUXModuleNameLong1..kAUXModuleNameLong16"}, // 120
    {"kMatrixModuleName", "kMatrixModuleNameShort1..kMatrixModuleNameShort4 kMatrixModuleNameLong1..kMatrixModuleNameLong16"}, // 121
    {"kStereoOutModuleName", "kStOutModuleNameShort1..kStOutModuleNameShort4 kStOutModuleNameLong1..kStOutModuleNameLong16"}, // 122
    {"kBusCascadeInput", "kBusCascadeIn"}, // 123
    {"kAUXCascadeInput", "kBusCascadeIn"}, // 124
    {"kStereoCascadeInput", "kBusCascadeIn"}, // 125
    {"kSoloCascadeInput", "kBusCascadeIn"}, // 126
    {"kStereoInChannelName", "kChannelNameShort1..kChannelNameShort4 kChannelNameLong1..kChannelNameLong16"}, // 127
    {"kSetupPreference", "kPreference"}, // 128
    {"kSetupDelayFunc", "kDelayFuncUnit kDelayFuncNote kDelayFuncTempo"}, // 129
    {"kSetupGPIFunc", "kGPIFunc kGPILogic"}, // 130
    {"kSetupEncoderFunc", "kEncoderFunc"}, // 131
    {"kSetupUserDefine", "kUserDefineBankCh1..kUserDefineBankCh16 kUserDefineBankMem1..kUserDefineBankMem16 kUserDefineBankName1..kUserDefineBankName16"}, // 132
    {"kSetupUserDefineBank", "kUserDefineBankSel"}, // 133
    {"kSetupKite", "kSetupKitePort kSetupKitePhantom1..kSetupKitePhantom8 kSetupKitePortValidity kSetupKiteHADevice"}, // 134
    {"kSetupRemoteFunc", "kRemoteFunction"}, // 135
    {"kSetupTalkback", "kTalkbackADOn kTalkbackADCh kTalkbackNeverLatch kTalkbackDimmLevel kTalkbackStdMon"}, // 136
    {"kSetupTalkbackSlot", "kTalkbackSlot1..kTalkbackSlot16"}, // 137
    {"kSetupTalkbackOmni", "kTalkbackOmni1..kTalkbackOmni16"}, // 138
    {"kSetupMeterSetup", "kMeterSetupInpPoint kMeterSetupOutPoint kMeterSetupLayerSwMB kMeterSetupCRMeterMB kMeterSetupFollowLayer kMeterSetupFastFall kMeterSetupPeakHold kMeterSetupModeInput kMeterSetupModeMaster"}, // 139
    {"kSetupMachineControl", "kMachineLocTime1Hour kMachineLocTime1Minute kMachineLocTime1Second kMachineLocTime1Frame kMachineLocTime2Hour kMachineLocTime2Minute kMachineLocTime2Second kMachineLocTime2Frame kMachineLocTime3Hour kMachineLocTime3Minute kMachineLocTime3Second kMachineLocTime3Frame kMachineLocTime4Hour kMachineLocTime4Minute kMachineLocTime4Second kMachineLocTime4Frame kMachineLocTime5Hour kMachineLocTime5Minute kMachineLocTime5Second kMachineLocTime5Frame kMachineLocTime6Hour kMachineLocTime6Minute kMachineLocTime6Second kMachineLocTime6Frame kMachineLocTime7Hour kMachineLocTime7Minute kMachineLocTime7Second kMachineLocTime7Frame kMachineLocTime8Hour kMachineLocTime8Minute kMachineLocTime8Second kMachineLocTime8Frame kMachineInTimeHour kMachineInTimeMinute kMachineInTimeSecond kMachineInTimeFrame kMachineOutTimeHour kMachineOutTimeMinute kMachineOutTimeSecond kMachineOutTimeFrame kMachineRtzTimeHour kMachineRtzTimeMinute kMachineRtzTimeSecond kMachineRtzTimeFrame kMachinePreRollTime kMachinePostRollTime kMachineRollBackTime kMachineLocClock1..kMachineLocClock8 kMachineInClock kMachineOutClock kMachineRtzClock kMachinePreRollBeat kMachinePostRollBeat kMachineRollBackBeat"}, // 140
    {"kAutomixCopyBank", "kCopyBankNo kCopyBankInTime1..kCopyBankInTime8 kCopyBankOutTime1..kCopyBankOutTime8 kCopyBankInClock1..kCopyBankInClock8 kCopyBankOutClock1..kCopyBankOutClock8"}, // 141
    {"kAutomixEditBank", "kEditBankNo kEditBankTime1Hour kEditBankTime1Minute kEditBankTime1Second kEditBankTime1Frame kEditBankTime2Hour kEditBankTime2Minute kEditBankTime2Second kEditBankTime2Frame kEditBankTime3Hour kEditBankTime3Minute kEditBankTime3Second kEditBankTime3Frame kEditBankTime4Hour kEditBankTime4Minute kEditBankTime4Second kEditBankTime4Frame kEditBankTime5Hour kEditBankTime5Minute kEditBankTime5Second kEditBankTime5Frame kEditBankTime6Hour kEditBankTime6Minute kEditBankTime6Second kEditBankTime6Frame kEditBankTime7Hour kEditBankTime7Minute kEditBankTime7Second kEditBankTime7Frame kEditBankTime8Hour kEditBankTime8Minute kEditBankTime8Second kEditBankTime8Frame kEditBankClock1..kEditBankClock8"}, // 142
    {"kSetupArmingGroup", "kArmingGrouptr1..kArmingGrouptr24"}, // 143
    {"kSetupMachineConfig", "kMachineConfigType kMachineConfigID kMachineConfigMaxTrack kMachineConfigTransport kMachineConfigChase kMachineConfigPortTerminal kMachineConfigPortPortNum kMachineConfigMTR"}, // 144
    {"kSetupTrackConfig", "kTrackConfigMachine kTrackConfigTrack"}, // 145
    {"kSetupMasterConfig", "kMasterConfigMachine kMasterConfigTrack"}, // 146
    {"kSetupPluginUDTPort", "kPluginPortTerminal kPluginPortPortNum kPluginPortTarget kPluginLearn kPluginRemoteEnable kPluginRemoteBank"}, // 147
    {"kSetupPluginUDFTitle", "kPluginTitle1..kPluginTitle16"}, // 148
    {"kSetupPluginUDFKnob", "kPluginKnobName1..kPluginKnobName16 kPluginKnobMin kPluginKnobMax kPluginKnobDataForm1..kPluginKnobDataForm16 kPluginKnobValForm"}, // 149
    {"kSetupRemote", "kSetupRemoteTarget kSetupRemoteBank kSetupRemoteSwLatch kSetupRemoteEnable kSetupRemoteOnLearn kSetupRemoteFdLearn kSetupRemoteEncLearn kSetupRemoteTerminal kSetupRemotePortNum"}, // 150
    {"kSetupRemoteUDFBank", "kRemoteUDFBTitle1..kRemoteUDFBTitle16 kRemoteSwOnLatch"}, // 151
    {"kSetupRemoteUDFBCName", "kRemoteCNameShort1..kRemoteCNameShort4 kRemoteCNameLong1..kRemoteCNameLong16"}, // 152
    {"kSetupRemoteUDFBDForm", "kRemoteDFormOnFormat1..kRemoteDFormOnFormat16 kRemoteDFormFadFormat1..kRemoteDFormFadFormat16 kRemoteDFormEncFormat1..kRemoteDFormEncFormat16"}, // 153
    {"kSetupRemoteFreeChAss", "kRemoteFreeChAssign1..kRemoteFreeChAssign24"}, // 154
    {"kSetupPortNameAD", "kNameADShort1..kNameADShort4 kNameADLong1..kNameADLong16"}, // 155
    {"kSetupPortNameSlotIn", "kNameSlotInShort1..kNameSlotInShort4 kNameSlotInLong1..kNameSlotInLong16"}, // 156
    {"kSetupPortNameD2TrIn", "kNameD2TrInShort1..kNameD2TrInShort4 kNameD2TrInLong1..kNameD2TrInLong16"}, // 157
    {"kSetupPortNameA2Tr", "kNameA2TrShort1..kNameA2TrShort4 kNameA2TrLong1..kNameA2TrLong16"}, // 158
    {"kSetupPortNameSlotOut", "kNameSlotOutShort1..kNameSlotOutShort4 kNameSlotOutLong1..kNameSlotOutLong16"}, // 159
    {"kSetupPortNameOmniOut", "kNameOmniOutShort1..kNameOmniOutShort4 kNameOmniOutLong1..kNameOmniOutLong16"}, // 160
    {"kSetupPortNameD2TrOut", "kNameD2TrOutShort1..kNameD2TrOutShort4 kNameD2TrOutLong1..kNameD2TrOutLong16"}, // 161
    {"kSetupDIOParam", "kDIOWcMaster kDIOSRC2TrD1In..kDIOSRC2TrD3In kDIOSRC2TrD1Out..kDIOSRC2TrD3Out kDIOFs2TrD1Out..kDIOFs2TrD3Out kDIOHighFsFormInSL1..kDIOHighFsFormInSL6 kDIOHighFsFormOutSL1..kDIOHighFsFormOutSL6 kDIOSL1SRC12Bt kDIOSL1SRC34Bt kDIOSL1SRC56Bt kDIOSL1SRC78Bt kDIOSL2SRC12Bt kDIOSL2SRC34Bt kDIOSL2SRC56Bt kDIOSL2SRC78Bt kDIOSL3SRC12Bt kDIOSL3SRC34Bt kDIOSL3SRC56Bt kDIOSL3SRC78Bt kDIOSL4SRC12Bt kDIOSL4SRC34Bt kDIOSL4SRC56Bt kDIOSL4SRC78Bt kDIOSL5SRC12Bt kDIOSL5SRC34Bt kDIOSL5SRC56Bt kDIOSL5SRC78Bt kDIOSL6SRC12Bt kDIOSL6SRC34Bt kDIOSL6SRC56Bt kDIOSL6SRC78Bt kDIOSL1SRC12Fs kDIOSL1SRC34Fs kDIOSL1SRC56Fs kDIOSL1SRC78Fs kDIOSL2SRC12Fs kDIOSL2SRC34Fs kDIOSL2SRC56Fs kDIOSL2SRC78Fs kDIOSL3SRC12Fs kDIOSL3SRC34Fs kDIOSL3SRC56Fs kDIOSL3SRC78Fs kDIOSL4SRC12Fs kDIOSL4SRC34Fs kDIOSL4SRC56Fs kDIOSL4SRC78Fs kDIOSL5SRC12Fs kDIOSL5SRC34Fs kDIOSL5SRC56Fs kDIOSL5SRC78Fs kDIOSL6SRC12Fs kDIOSL6SRC34Fs kDIOSL6SRC56Fs kDIOSL6SRC78Fs"}, // 162
    {"kSetupDIODitherSlot", "kDitherBit0102 kDitherBit0304 kDitherBit0506 kDitherBit0708 kDitherBit0910 kDitherBit1112 kDitherBit1314 kDitherBit1516"}, // 163
    {"kSetupDIODitherD2Tr", "kDitherTr1..kDitherTr3"}, // 164
    {"kSetupDIOCascade", "kDIOCascadeBus1..kDIOCascadeBus8 kDIOCascadeAUX1..kDIOCascadeAUX12 kDIOCascadeSolo kDIOCascadeStereo kDIOCascadeAttBus1..kDIOCascadeAttBus8 kDIOCascadeAttAUX1..kDIOCascadeAttAUX12 kDIOCascadeAttSolo kDIOCascadeAttStereo kDIOCascadeShrkMode kDIOCascadeMode kDIOCascadeMaster"}, // 165
    {"kSetupDIOTASCAM", "kDIOTASCAM"}, // 166
    {"kSoloSafeInput", "kSoloSafeInputIndex"}, // 167
    {"kSoloSafeBus", "kSoloSafeBusIndex"}, // 168
    {"kSoloSafeAUX", "kSoloSafeAUXIndex"}, // 169
    {"kSoloSafeMatrix", "kSoloSafeMatrixIndex"}, // 170
    {"kSoloSafeStereo", "kSoloSafeStereoIndex"}, // 171
    {"kSetupSolo", "kSoloSolo kSoloSel kSoloListen kSoloDimmLevel kSoloSoloLevel kSoloStatus kSoloInOut kSoloFollowPan kSoloAUXLink kSoloFaderRelease"}, // 172
    {"kSetupSoloChOn", "kSoloChOn kSoloChSafe kSoloChTotalOn"}, // 173
    {"kSetupSoloMasterOn", "kSoloMasterOn kSoloMasterOnBK kSoloMasterTotalOn"}, // 174
    {"kSetupSurrMonitor", "kMonitorMatrix kMonitorMatrix1ATT1..kMonitorMatrix1ATT3 kMonitorMatrix2ATT1..kMonitorMatrix2ATT5 kMonitorMatrix3ATT1..kMonitorMatrix3ATT3 kMonitorMatrix4ATT1 kBassManagePattern kBassManageOn kBassManageHPF kBassManageLPF1 kBassManageLPF2 kBassManageATT kBassManageAMP kSurrMonitorAttBusOn kSurrMonitorDlyBusOn kMonitorBusSolo kMonitorSurrToCr kSurrMonitorSPL85 kMonitorSurrSPL85Level kSpeakerOscOn kSpeakerOscRotOn kSpeakerOscLFEPhase kSpeakerOscSel kMonitorMatrix1ATT4 kMonitorMatrix5ATT1 kMonitorMatrix5ATT2 kMonitorMatrix6ATT1 kMonitorMatrix6ATT2 kMonitorMatrix7ATT1..kMonitorMatrix7ATT5 kMonitorMatrix8ATT1..kMonitorMatrix8ATT6 kBassManageHPF2 kBassManageHPF3 kBassManageATT2 kSnapToSPL85"}, // 175
    {"kSetupSurrMoniAssign", "kMonitorAssign1 kMonitorAssign2"}, // 176
    {"kSetupSurrMoniBus", "kSurrMonitorAtt kSurrMonitorDly kMonitorBusOn kMonitorBusOnBK kSpeakerOscBus kSpeakerOscBusBK"}, // 177
    {"kSetupSurrMonitorPatch", "kSurrMonitorPatchCh1..kSurrMonitorPatchCh8 kSurrMonitorAttInput kSurrStMonitorPatchCh1..kSurrStMonitorPatchCh8 kSurr31MonitorPatchCh1..kSurr31MonitorPatchCh8 kSurr61MonitorPatchCh1..kSurr61MonitorPatchCh8"}, // 178
    {"kMuteSafeInput", "kMuteSafeInputIndex"}, // 179
    {"kMuteSafeBus", "kMuteSafeBusIndex"}, // 180
    {"kMuteSafeAUX", "kMuteSafeAUXIndex"}, // 181
    {"kMuteSafeMatrix", "kMuteSafeMatrixIndex"}, // 182
    {"kMuteSafeStereo", "kMuteSafeStereoIndex"}, // 183
    {"kSetupAutomixSetup", "kAutomixTimRef kAutomixMotorOff kAutomixTimReturn kAutomixGen kAutomixOffset kAutomixAmixEnable kAutomixWriteToEnd kAutomixFdReturn kAutomixRelative kAutomixTouchOut kAutomixTouchIn kAutomixFader kAutomixChOn kAutomixPan kAutomixEQ kAutomixAUX kAutomixAUXOn kAutomixEffect kAutomixSurr kAutomixAccuracy kAutomixSyncDropSMPTE kAutomixSyncDropMTC kAutomixSyncLockSMPTE kAutomixSyncLockMTC kAutomixSyncJumpSMPTE kAutomixSyncJumpMTC kAutomixInsertTimeLink"}, // 184
    {"kAutomixEditInput", "kEditInput"}, // 185
    {"kAutomixEditBus", "kEditBus"}, // 186
    {"kAutomixEditAUX", "kEditAUX"}, // 187
    {"kAutomixEditMatrix", "kEditMatrix"}, // 188
    {"kAutomixEditStereo", "kEditStereo"}, // 189
    {"kAutomixEditEffect", "kEditEff"}, // 190
    {"kAutomixEditPlugIn", "kEditPlug"}, // 191
    {"kAutomixEditRemote", "kEditRemo"}, // 192
    {"kAutomixEditParameter", "kEditFader kEditChOn kEditPan kEditSurr kEditEQ kEditEffect kEditPlugIn kEditAUX1..kEditAUX12 kEditAUX1On..kEditAUX12On kEditMtrx1..kEditMtrx4 kEditMtrx1On..kEditMtrx4On kEditRemote kEditScene kEditPatch kEditEQLib kEditGateLib kEditCompLib kEditEffLib kEditGEQLib kEditChLib kEditEffLib1..kEditEffLib8"}, // 193
    {"kAutomixEdit", "kEditInTime kEditOutTime kEditTrim kEditTrimIn kEditTrimOut kEditMemNo kEditType kEditStatus kEditCpToTime kEditCpToCh kEditSelectedCh kEditEventType kEditSurrType kEditEQType"}, // 194
    {"kAutomixSafeInput", "kSafeInput"}, // 195
    {"kAutomixSafeBus", "kSafeBus"}, // 196
    {"kAutomixSafeAUX", "kSafeAUX"}, // 197
    {"kAutomixSafeMatrix", "kSafeMatrix"}, // 198
    {"kAutomixSafeStereo", "kSafeStereo"}, // 199
    {"kAutomixSafeEffect", "kSafeEffect"}, // 200
    {"kAutomixSafePlugIn", "kSafePlugIn"}, // 201
    {"kAutomixSafeRemote", "kSafeRemote"}, // 202
    {"kSetupNameAutoCopy", "kNameInputAutoCopy kNameOutputAutoCopy kChNameInputAutoCopy kChNameOutputAutoCopy"}, // 203
    {"kSetupToHostSerial", "kToHostSerial"}, // 204
    {"kSetupMIDIRx", "kMIDIRxTerminal kMIDIRxPortNum kMIDIRxMidiCh"}, // 205
    {"kSetupMIDITx", "kMIDITxTerminal kMIDITxPortNum kMIDITxMidiCh"}, // 206
    {"kSetupMIDIThruPort", "kMIDIThruTerminal kMIDIThruPortNum"}, // 207
    {"kSetupProToolsPort", "kMIDIProToolsTerminal kMIDIProToolsPortNum"}, // 208
    {"kSetupOrreryMgrPort", "kMIDIOrreryMgrTerminal kMIDIOrreryMgrPortNum kMIDIOrreryMgrID"}, // 209
    {"kSetupTimeReference", "kTimeReference kTimeRefUSBPortNum kTimeRefSerialPortNum kTimeRefSlotPortNum kTimeRefFrames"}, // 210
    {"kSetupTimeSignature", "kTimeSignatureBar kTimeSignatureTime"}, // 211
    {"kSetupMIDITxEnable", "kTxEnablePgmChange kTxEnableCtlChange kTxEnablePrmChange kTxEnableBulk kTxEnableMTC kTxEnableOthers kTxBulkInterval"}, // 212
    {"kSetupMIDIRxEnable", "kRxEnablePgmChange kRxEnableCtlChange kRxEnablePrmChange kRxEnableBulk kRxEnableMTC kRxEnableOthers"}, // 213
    {"kSetupMIDIOmniEnable", "kOmniEnablePgmChange kOmniEnableCtlChange kOmniEnablePrmChange kOmniEnableBulk kOmniEnableMTC kOmniEnableOthers"}, // 214
    {"kSetupMIDIEchoEnable", "kEchoEnablePgmChange kEchoEnableCtlChange kEchoEnablePrmChange kEchoEnableBulk kEchoEnableMTC kEchoEnableOthers"}, // 215
    {"kSetupMIDIControl", "kMIDIControlMode"}, // 216
    {"kSetupPGMChangeTable", "kPGMChangeTable"}, // 217
    {"kSetupCntrlChangeTable", "kCntrlChangeTable0_1..kCntrlChangeTable0_3 kCntrlChangeTable1_1..kCntrlChangeTable1_3 kCntrlChangeTable2_1..kCntrlChangeTable2_3 kCntrlChangeTable3_1..kCntrlChangeTable3_3 kCntrlChangeTable4_1..kCntrlChangeTable4_3 kCntrlChangeTable5_1..kCntrlChangeTable5_3 kCntrlChangeTable6_1..kCntrlChangeTable6_3 kCntrlChangeTable7_1..kCntrlChangeTable7_3 kCntrlChangeTable8_1..kCntrlChangeTable8_3 kCntrlChangeTable9_1..kCntrlChangeTable9_3 kCntrlChangeTableA_1..kCntrlChangeTableA_3 kCntrlChangeTableB_1..kCntrlChangeTableB_3 kCntrlChangeTableC_1..kCntrlChangeTableC_3 kCntrlChangeTableD_1..kCntrlChangeTableD_3 kCntrlChangeTableE_1..kCntrlChangeTableE_3 kCntrlChangeTableF_1..kCntrlChangeTableF_3"}, // 218
    {"kSetupSurrBusAssign", "kSurr31BusAssign kSurr51BusAssign kSurr61BusAssign"}, // 219
    {"kSetupGPIInFunc", "kGPIFunc kGPILogic"}, // 220
    {"kSetupMIDISetup", "kFaderResolution"}, // 221
    {"kUserAssignableLayer", "kAssignedChannel1..kAssignedChannel24"}, // 222
    {"kSetupUserAssignLayer", "kSetupUserAssignBank"}, // 223
    {"kSetupMIDICasLink", "kMIDICasLinkTerminal kMIDICasLinkPort"}, // 224
    {"kSetupSurrLRtoSTOut", "kSurrLRtoST"}, // 225
    {"kOutPortAttLevel", "kOutPortLevel"}, // 226
    {"kGlobalRecallSafeIn", "kRecallSafeIndex"}, // 227
    {"kGlobalRecallSafeBus", "kRecallSafeIndex"}, // 228
    {"kGlobalRecallSafeAUX", "kRecallSafeIndex"}, // 229
    {"kGlobalRecallSafeMatrix", "kRecallSafeIndex"}, // 230
    {"kGlobalRecallSafeStereo", "kRecallSafeIndex"}, // 231
    {"kGlobalRecallSafeEffect", "kRecallSafeIndex"}, // 232
    {"kGlobalRecallSafeGEQ", "kRecallSafeIndex"}, // 233
    {"kGlobalRecallSafeEnable", "kRecallSafeEnable kRecallSafeMode kRecallSafeIndMode"}, // 234
    {"kGlobalInputFadeTime", "kFadeTimeIndex"}, // 235
    {"kGlobalBusFadeTime", "kFadeTimeIndex"}, // 236
    {"kGlobalAUXFadeTime", "kFadeTimeIndex"}, // 237
    {"kGlobalMatrixFadeTime", "kFadeTimeIndex"}, // 238
    {"kGlobalStereoFadeTime", "kFadeTimeIndex"}, // 239
    {"kGlobalInGroupFadeTime", "kFadeTimeIndex"}, // 240
    {"kGlobalOutGroupFadeTime", "kFadeTimeIndex"}, // 241
    {"kAutomixEditInputGroup", "kEditGroup"}, // 242
    {"kAutomixEditOutputGroup", "kEditGroup"}, // 243
    {"kAutomixSafeInputGroup", "kSafeGroup"}, // 244
    {"kAutomixSafeOutputGroup", "kSafeGroup"}, // 245
    {"kSetupGroupSoloChOn", "kSoloChOn"}, // 246
    {"kSetupGroupSoloMasterOn", "kSoloMasterOn kSoloMasterOnBK"}, // 247
    {"kGlobalRecallSafeRemote", "kRecallSafeIndex"}, // 248
    {"kGlobalRecallSafePlugIn", "kRecallSafeIndex"}, // 249
    {"kGlobalRecallSafeKite", "kRecallSafeIndex"}, // 250
    {"kGlobalRecallSafeInMasterFader", "kRecallSafeIndex"}, // 251
    {"kGlobalRecallSafeInMasterMute", "kRecallSafeIndex"}, // 252
    {"kGlobalRecallSafeOutMasterFader", "kRecallSafeIndex"}, // 253
    {"kGlobalRecallSafeOutMasterMute", "kRecallSafeIndex"}, // 254
    {"kEsamSetup", "kRecMachine kMotorOn kParity kAutoPreRead"}, // 255
    {"kEsamMachine", "kMachineAss"}, // 256
    {"kSetupCheckSum", "kSetupCheckSumIndex"}, // 257
    {"kBackupLCD", "kLCDNo kLCDLastNo kLCDLastPage kLCDRedraw kLCDTab kLCDPageFlag"}, // 258
    {"kBackupLCDPage", "kLCDPage"}, // 259
    {"kBackupLCDCursorPos", "kLCDCp"}, // 260
    {"kBackupGEQCursorPos", "kCursorPosGEQ"}, // 261
    {"kBackupEffectCursorPos", "kCursorPosEffect"}, // 262
    {"kBackupPluginCursorPos", "kCursorPosPlugin"}, // 263
    {"kBackupLCDHistory", "kLCDCHistoryNo kLCDCHistoryPage"}, // 264
    {"kBackupSurrLCDPage", "kSurrLCDPage"}, // 265
    {"kBackupKeySelect", "kKeySelectEncMode kKeySelectFaderMode kKeySelectAUX kKeySelectMtrx kKeySelectEff kKeySelectEffUnit kKeySelectGEQUnit kKeySelectPlgInUnit kKeySelectGrab kKeySelectPanLink kKeySelectEffLink kKeySelectPanLR kKeySelectDynBank kKeySelectAUXBank kKeySelectFbMix kKeySelectFqLow kKeySelectFqLoM kKeySelectFqHiM kKeySelectFqHigh kKeySelectForward kKeySelectBack kKeySelectScrub kKeySelectShuttle kKeySelectLayer kKeySelectSelCh kKeySelectSelRmt1..kKeySelectSelRmt4 kKeySelectSelMtrx1..kKeySelectSelMtrx4 kKeySelectSelStereo kKeySelectGrabFlag kKeySelectGrabSize kKeySelectSelKeyFunc kKeySelectSelStIn kKeySelectSelStIn1..kKeySelectSelStIn4 kKeySelectGEQFader kKeySelectGrpFader"}, // 266
    {"kBackupMemoryScene", "kMemSceneNow kMemSceneLast kMemSceneEditFlag kMemSceneUndoStatus kMemSceneUndoKind kMemSceneUndoNum"}, // 267
    {"kBackupMemoryInPatch", "kMemInPatchNow kMemInPatchLast kMemInPatchEditFlag kMemInPatchUndoStatus kMemInPatchUndoKind kMemInPatchUndoNum"}, // 268
    {"kBackupMemoryOutPatch", "kMemOutPatchNow kMemOutPatchLast kMemOutPatchEditFlag kMemOutPatchUndoStatus kMemOutPatchUndoKind kMemOutPatchUndoNum"}, // 269
    {"kBackupMemoryChLibrary", "kMemChLibNow kMemChLibLast kMemChLibEditFlag kMemChLibUndoStatus kMemChLibUndoKind kMemChLibUndoNum"}, // 270
    {"kBackupMemoryEQLibrary", "kMemEQLibNow kMemEQLibLast kMemEQLibEditFlag kMemEQLibUndoStatus kMemEQLibUndoKind kMemEQLibUndoNum"}, // 271
    {"kBackupMemoryGtLibrary", "kMemGtLibNow kMemGtLibLast kMemGtLibEditFlag kMemGtLibUndoStatus kMemGtLibUndoKind kMemGtLibUndoNum"}, // 272
    {"kBackupMemoryCoLibrary", "kMemCoLibNow kMemCoLibLast kMemCoLibEditFlag kMemCoLibUndoStatus kMemCoLibUndoKind kMemCoLibUndoNum"}, // 273
    {"kBackupMemoryEfLibrary", "kMemEfLibNow kMemEfLibLast kMemEfLibEditFlag kMemEfLibUndoStatus kMemEfLibUndoKind kMemEfLibUndoNum"}, // 274
    {"kBackupMemoryGEQLibrary", "kMemGEQLibNow kMemGEQLibLast kMemGEQLibEditFlag kMemGEQLibUndoStatus kMemGEQLibUndoKind kMemGEQLibUndoNum"}, // 275
    {"kBackupMemoryB2SLibrary", "kMemB2SLibNow kMemB2SLibLast kMemB2SLibEditFlag kMemB2SLibUndoStatus kMemB2SLibUndoKind kMemB2SLibUndoNum"}, // 276
    {"kBackupMemoryMonLibrary", "kMemMonLibNow kMemMonLibLast kMemMonLibEditFlag kMemMonLibUndoStatus kMemMonLibUndoKind kMemMonLibUndoNum"}, // 277
    {"kBackupMonitor", "kMonitorStdStOut kMonitorStdCr kMonitorStdAUX11 kMonitorStdAUX12 kMonitorAssign1L kMonitorAssign1R kMonitorAssign2L kMonitorAssign2R kMonitorCrMoni kMonitorCrStereo kMonitorCrAssign1 kMonitorCrAssign2 kMonitorCrMono kMonitorCrDim kMonitorCrDimLevel kMonitorCrSmall kMonitorSelSurr kMonitorTalkBack kMonitorSlate kMonitorSurrLevel kMonitorSoloInterrupt kMonitorTrimLevel kMonitor2TrFlip1 kMonitor2TrFlip2 kMonitorStdStOutBak kMonitorStdAUX11Bak kMonitorStdAUX12Bak"}, // 278
    {"kBackupOscAsignAUX", "kOscAsignAUX"}, // 279
    {"kBackupOscAsignMatrix", "kOscAsignMatrix"}, // 280
    {"kBackupOscAsignBus", "kOscAsignBus"}, // 281
    {"kBackupOscAsignStereo", "kOscAsignStereo"}, // 282
    {"kBackupOscSetting", "kOscSettingOn kOscSettingForm kOscSettingLevel"}, // 283
    {"kBackupAutomix", "kAutomixMem kAutomixChr"}, // 284
    {"kBackupCascade", "kCascadeID kCascadeDelay kCascadeOutDelay"}, // 285
    {"kBackupFadCalibFlag", "kFadCalibFlag"}, // 286
    {"kBackupFadCalibFdRank", "kFadCalibFdRank"}, // 287
    {"kBackupDIOSlot", "kSlotCardID kSlotNumInput kSlotNumOutput kSlotStatus0102 kSlotStatus0304 kSlotStatus0506 kSlotStatus0708 kSlotStatus0910 kSlotStatus1112 kSlotStatus1314 kSlotStatus1516 kSlotFs0102 kSlotFs0304 kSlotFs0506 kSlotFs0708 kSlotFs0910 kSlotFs1112 kSlotFs1314 kSlotFs1516 kSlotEmphasis0102 kSlotEmphasis0304 kSlotEmphasis0506 kSlotEmphasis0708 kSlotEmphasis0910 kSlotEmphasis1112 kSlotEmphasis1314 kSlotEmphasis1516 kSlotCategory0102 kSlotCategory0304 kSlotCategory0506 kSlotCategory0708 kSlotCategory0910 kSlotCategory1112 kSlotCategory1314 kSlotCategory1516 kSlotCopy0102 kSlotCopy0304 kSlotCopy0506 kSlotCopy0708 kSlotCopy0910 kSlotCopy1112 kSlotCopy1314 kSlotCopy1516 kSlotEmphasis0102Flg kSlotEmphasis0304Flg kSlotEmphasis0506Flg kSlotEmphasis0708Flg kSlotEmphasis0910Flg kSlotEmphasis1112Flg kSlotEmphasis1314Flg kSlotEmphasis1516Flg kSlotCategory0102Flg kSlotCategory0304Flg kSlotCategory0506Flg kSlotCategory0708Flg kSlotCategory0910Flg kSlotCategory1112Flg kSlotCategory1314Flg kSlotCategory1516Flg kSlotCopy0102Flg kSlotCopy0304Flg kSlotCopy0506Flg kSlotCopy0708Flg kSlotCopy0910Flg kSlotCopy1112Flg kSlotCopy1314Flg kSlotCopy1516Flg kSlotChChoiceSw"}, // 288
    {"kBackupIntClock", "kInternalStatus"}, // 289
    {"kBackupWCIn", "kWCInStatus"}, // 290
    {"kBackupCascadeIn", "kCascadeInStatus"}, // 291
    {"kBackupD2TrIn", "kD2TrInStatus kD2TrInFs kD2TrInEmphasis kD2TrInCategory kD2TrInCopy kD2TrInMeasuredFs kD2TrInEmphasisFlg kD2TrInCategoryFlg kD2TrInCopyFlg"}, // 292
    {"kBackupCurrentFs", "kCurrentFs kLockStatus"}, // 293
    {"kBackupBLUKCategory", "kBLUKCategory kSceneSelection kAutomixSelection kBULKLibraryType kEQLibSelection kGateLibSelection kCompLibSelection kChLibSelection kEffectLibSelection kBus2StLibSelection kGEQLibSelection kInPatchLibSelection kOutPatchLibSelection kSurrMonLibSelection kBULKBankType kLayerBankSelection kPluginBankSelection kKeyBankSelection kPluginSelection kUAssLayerBankSelection"}, // 294
    {"kBackupTrackArm", "kTrackArmTr1..kTrackArmTr32"}, // 295
    {"kBackupMachine", "kMachineLocSwitch1..kMachineLocSwitch10 kMachineRTZ kMachineLocSwitchPre kMachineLocSwitchPost kMachineLocSwitchIn kMachineLocSwitchOut kMachineRollback kMachineREW kMachineFF kMachineStop kMachinePlay kMachineRec kMachineAudition kMachineQuickPunch kMachineLoop kMachineOnline kMachineRehearsal kMachineSet kMachineShuttle kMachineScrub"}, // 296
    {"kBackupTrackMaster", "kTrackMaster"}, // 297
    {"kBackupLocateMaster", "kLocateMaster"}, // 298
    {"kHuiChannel", "kHuiChannelTouch kHuiChannelSelect kHuiChannelMute kHuiChannelSolo kHuiChannelAuto kHuiChannelVSel kHuiChannelInsert kHuiChannelRecRdy kHuiChannelFader kHuiChannelName1..kHuiChannelName4 kHuiChannelVPod kHuiChannelMeterL kHuiChannelMeterR kQuillonChIndicator1..kQuillonChIndicator5"}, // 299
    {"kHuiPanel", "kHuiCtrlClutch kHuiShiftAdd kHuiEditMode kHuiUndo kHuiAltFine kHuiOptionAll kHuiEditTool kHuiSave kHuiMix kHuiEdit kHuiTransport kHuiMemLoc kHuiStatus kHuiAlt kHuiChannelDec kHuiChannelInc kHuiBankDec kHuiBankInc kHuiVPodOutput kHuiVPodInput kHuiVPodPan kHuiVPodSendA kHuiVPodSendB kHuiVPodSendC kHuiVPodSendD kHuiVPodSendE kHuiSelectAssign kHuiDefault kHuiSuspendAll kHuiShift kHuiVSelSendMute kHuiInsertBypassAll kHuiRecRdyAll kHuiCursorDown kHuiCursorLeft kHuiCursorMode kHuiCursorRight kHuiCursorUp kHuiScrub kHuiShuttle kHuiTalkback kHuiRewind kHuiFastFWD kHuiStop kHuiPlay kHuiRecord kHuiRTZ kHuiEnd kHuiOnline kHuiLoop kHuiQuickPunch kHuiAudition kHuiPre kHuiIn kHuiOut kHuiPost kHuiNumerics0 kHuiNumerics1 kHuiNumerics4 kHuiNumerics2 kHuiNumerics5 kHuiNumericsDot kHuiNumerics3 kHuiNumerics6 kHuiNumericsEnter kHuiNumericsPlus kHuiNumerics7..kHuiNumerics9 kHuiNumericsMinus kHuiNumericsCLR kHuiNumericsEqual kHuiNumericsDev kHuiNumericsMul kHuiTimeCode kHuiFeet kHuiBeats kHuiRudeSoloLight kHuiAutoPlugin kHuiAutoPan kHuiAutoFader kHuiAutoSendMute kHuiAutoSend kHuiAutoMute kHuiAutoTrim kHuiAutoLatch kHuiAutoRead kHuiAutoOff kHuiAutoWrite kHuiAutoTouch kHuiStatusPhase kHuiStatusMonitor kHuiStatusAuto kHuiGroupSuspend kHuiGroupCreate kHuiStatusGroup kHuiEditPaste kHuiEditCut kHuiEditCapture kHuiEditDelete kHuiEditCopy kHuiEditSeparate kHuiF1..kHuiF7 kHuiF8Esc kHuiDSPInsert kHuiDSPAssign kHuiDSPSelect1..kHuiDSPSelect4 kHuiDSPBypass kHuiDSPCompare kHuiSelectMode kHuiPrmWheelMode kQuillonAdvanceVersion kQuillonAUX6..kQuillonAUX12 kQuillonEncAsgn4 kQuillonIntEffect kQuillonPlugIns kQuillonChInsert kQuillonEffectPlugIn1..kQuillonEffectPlugIn4 kQuillonAmxSurround kQuillonTransSet kQuillonTransRollBack kQuillonTransRehearsal"}, // 300
    {"kHuiDisplay", "kHuiDispAssignName1..kHuiDispAssignName4 kHuiDispDSPEdit1..kHuiDispDSPEdit80 kHuiDispDSPKnob1..kHuiDispDSPKnob4 kHuiTimeCounter1..kHuiTimeCounter8 kQuillPlugIn1Title1..kQuillPlugIn1Title6 kQuillPlugIn2Title1..kQuillPlugIn2Title6 kQuillPlugIn3Title1..kQuillPlugIn3Title6"}, // 301
    {"kBackupEffect", "kEffectMidiClkFlag kEffectTapFlag kEffectPlayFlag kEffectRecFlag kEffectRecTimer kEffectPanTrig kEffectGRSelect kEffectSoloLow kEffectSoloMid kEffectSoloHigh kEffectMeterPos kEffectTempoBasePrm1..kEffectTempoBasePrm32 kEffectTempoBaseBPM kEffectFollowSurr kEffectVUType kEffectVUAdjust"}, // 302
    {"kBackupEffectKnobLine", "kEffectKnobLine kPluginKnobSelect"}, // 303
    {"kBackupJoyStick", "kJoyStickX kJoyStickY"}, // 304
    {"kBackupSolo", "kSoloLocal kSoloGlobal kSoloInOutLocal kSoloInOutGlobal kSoloInOutGlobalBK"}, // 305
    {"kBackupInPatchTitle", "kTitle1..kTitle16"}, // 306
    {"kBackupOutPatchTitle", "kTitle1..kTitle16"}, // 307
    {"kBackupChLibraryTitle", "kTitle1..kTitle16"}, // 308
    {"kBackupEQLibraryTitle", "kTitle1..kTitle16"}, // 309
    {"kBackupGtLibraryTitle", "kTitle1..kTitle16"}, // 310
    {"kBackupCoLibraryTitle", "kTitle1..kTitle16"}, // 311
    {"kBackupEfLibraryTitle", "kTitle1..kTitle16"}, // 312
    {"kBackupGEQLibraryTitle", "kTitle1..kTitle16"}, // 313
    {"kBackupB2SLibraryTitle", "kTitle1..kTitle16"}, // 314
    {"kBackupMonLibraryTitle", "kTitle1..kTitle16"}, // 315
    {"kBackupPanelPrefs", "kBrightness kTouchSensitivity"}, // 316
    {"kAutomixScene", "kAutomixSceneLast"}, // 317
    {"kAutomixInPatchLib", "kAutomixInPatchLast"}, // 318
    {"kAutomixOutPatchLib", "kAutomixOutPatchLast"}, // 319
    {"kAutomixInputLib", "kAutomixChLibLast kAutomixEQLibLast kAutomixGtLibLast kAutomixCoLibLast"}, // 320
    {"kAutomixBusLib", "kAutomixChLibLast kAutomixEQLibLast kAutomixGtLibLast kAutomixCoLibLast"}, // 321
    {"kAutomixAUXLib", "kAutomixChLibLast kAutomixEQLibLast kAutomixGtLibLast kAutomixCoLibLast"}, // 322
    {"kAutomixMatrixLib", "kAutomixChLibLast kAutomixEQLibLast kAutomixGtLibLast kAutomixCoLibLast"}, // 323
    {"kAutomixStereoLib", "kAutomixChLibLast kAutomixEQLibLast kAutomixGtLibLast kAutomixCoLibLast"}, // 324
    {"kAutomixEffectLib", "kAutomixEfLibLast"}, // 325
    {"kAutomixGEQLib", "kAutomixGEQLibLast"}, // 326
    {"kAutomixB2SLib", "kAutomixB2SLibLast"}, // 327
    {"kAutomixMonLib", "kAutomixMonLibLast"}, // 328
    {"kOutPortTrimParam", "kOutPortTrimSel kOutPortTrimInit"}, // 329
    {"kOutPortTrimLevel", "kOutPortLevel"}, // 330
    {"kBackupSurroundFast", "kSurroundFast"}, // 331
    {"kBackupDimmBack", "kDimmBack"}, // 332
    {"kEQBand", "kEQBandIndex"}, // 333
    {"kSetupMachineDaw", "kMachineDaw"}, // 334
    {"kOperationLock", "kOpeLockPassword1..kOpeLockPassword4 kOpeLockStatus kLockSafeChFader kLockSafeChOn kLockSafeChSolo kLockSafeChSel kLockSafeSceneMemory kLockSafeSelectedCh kLockSafeFaderMode kLockSafeLayer kLockSafeUserDefKey kLockSafeChEncoder kLockSafeEncoderMode kLockSafeAuxSelect kLockSafeEffectPlugin kLockSafeMonitor kLockSafeMachineControl kLockSafeMatrixSelect kLockSafeAutomix"}, // 335
    {"kBackupLCDGeneral", "kCCTargetChannel kControlChangeSel kProgramChangeSel kProToolsTabSel kOutputAttPortSel kSlotChoiceSw"}, // 336
    {"kInputAutoStatus", "kAutoStatus"}, // 337
    {"kBusAutoStatus", "kAutoStatus"}, // 338
    {"kAUXAutoStatus", "kAutoStatus"}, // 339
    {"kMatrixAutoStatus", "kAutoStatus"}, // 340
    {"kStereoAutoStatus", "kAutoStatus"}, // 341
    {"kRemoteAutoStatus", "kRemoteAutoStatus1..kRemoteAutoStatus24"}, // 342
    {"kAutomixInfo", "kAutomixSeqStatus kAutomixCurrentSize kAutomixFreeSize kAutomixTotalSize"}, // 343
    {"kInGrpMasterAutoStatus", "kAutoStatus"}, // 344
    {"kOutGrpMasterAutoStatus", "kAutoStatus"}, // 345
    {"kEffectAddOnEnable", "kAddOnEnable"}, // 346
    {"kInputChannelDSPOn", "kChannelOn"}, // 347
    {"kBusChannelDSPOn", "kChannelOn"}, // 348
    {"kAUXChannelDSPOn", "kChannelOn"}, // 349
    {"kMatrixChannelDSPOn", "kChannelOn"}, // 350
    {"kStereoChannelDSPOn", "kChannelOn"}, // 351
    {"kGlobalPasteIn", "kGlobalPasteIndex"}, // 352
    {"kGlobalPasteBus", "kGlobalPasteIndex"}, // 353
    {"kGlobalPasteAUX", "kGlobalPasteIndex"}, // 354
    {"kGlobalPasteMatrix", "kGlobalPasteIndex"}, // 355
    {"kGlobalPasteStereo", "kGlobalPasteIndex"}, // 356
    {"kGlobalPasteEffect", "kGlobalPasteIndex"}, // 357
    {"kGlobalPasteGEQ", "kGlobalPasteIndex"}, // 358
    {"kGlobalPasteRemote", "kGlobalPasteIndex"}, // 359
    {"kGlobalPastePlugIn", "kGlobalPasteIndex"}, // 360
    {"kGlobalPasteKite", "kGlobalPasteIndex"}, // 361
    {"kGlobalPasteInMasterFader", "kGlobalPasteIndex"}, // 362
    {"kGlobalPasteInMasterMute", "kGlobalPasteIndex"}, // 363
    {"kGlobalPasteOutMasterFader", "kGlobalPasteIndex"}, // 364
    {"kGlobalPasteOutMasterMute", "kGlobalPasteIndex"}, // 365
    {"kGlobalPasteEnable", "kGlobalPasteMode kGlobalPasteIndMode kGlobalPasteDstMin kGlobalPasteDstMax"}, // 366
    {"kEffectAdditional", "kEffectAddParam1..kEffectAddParam4"}, // 367
    {"kCardFiler", "kCardFilerEnable"}, // 368
    {"kTouchSenseSel", "kTouchSenseSelMask"}, // 369
    {"kMeterInputRaw", "kMeterChannel kMeterEQOut kMeterCompOut kMeterCompGR kMeterGateOut kMeterGateGR"}, // 370
    {"kMeterInput12P", "kMeterChannel kMeterEQOut kMeterCompOut kMeterCompGR kMeterGateOut kMeterGateGR"}, // 371
    {"kMeterInput12H", "kMeterChannelH kMeterEQOutH kMeterCompOutH kMeterGateOutH"}, // 372
    {"kMeterBusRaw", "kMeterChannel kMeterEQOut kMeterCompOut kMeterCompGR"}, // 373
    {"kMeterBus12P", "kMeterChannel kMeterEQOut kMeterCompOut kMeterCompGR"}, // 374
    {"kMeterBus12H", "kMeterChannelH kMeterEQOutH kMeterCompOutH"}, // 375
    {"kMeterAUXRaw", "kMeterChannel kMeterEQOut kMeterCompOut kMeterCompGR"}, // 376
    {"kMeterAUX12P", "kMeterChannel kMeterEQOut kMeterCompOut kMeterCompGR"}, // 377
    {"kMeterAUX12H", "kMeterChannelH kMeterEQOutH kMeterCompOutH"}, // 378
    {"kMeterMatrixRaw", "kMeterChannel kMeterEQOut kMeterCompOut kMeterCompGR"}, // 379
    {"kMeterMatrix12P", "kMeterChannel kMeterEQOut kMeterCompOut kMeterCompGR"}, // 380
    {"kMeterMatrix12H", "kMeterChannelH kMeterEQOutH kMeterCompOutH"}, // 381
    {"kMeterStereoRaw", "kMeterChannel kMeterEQOut kMeterCompOut kMeterCompGR"}, // 382
    {"kMeterStereo12P", "kMeterChannel kMeterEQOut kMeterCompOut kMeterCompGR"}, // 383
    {"kMeterStereo12H", "kMeterChannelH kMeterEQOutH kMeterCompOutH"}, // 384
    {"kMeterStereo32P", "kMeterChannel kMeterEQOut kMeterCompOut kMeterCompGR"}, // 385
    {"kMeterStereo32H", "kMeterChannelH kMeterEQOutH kMeterCompOutH"}, // 386
    {"kMeterEffectRaw", "kMeterOut1..kMeterOut8 kMeterIn1..kMeterIn8 kMeterGR1..kMeterGR8 kMeterVU1..kMeterVU8"}, // 387
    {"kMeterEffect12P", "kMeterOut1..kMeterOut8 kMeterIn1..kMeterIn8 kMeterGR1..kMeterGR8 kMeterVU1..kMeterVU8"}, // 388
    {"kMeterEffect12H", "kMeterOut1..kMeterOut8 kMeterIn1..kMeterIn7"}, // 389
    {"kMeterGEQRaw", "kMeterInput kMeterOutput"}, // 390
    {"kMeterGEQ12P", "kMeterInput kMeterOutput"}, // 391
    {"kMeterGEQ12H", "kMeterInput kMeterOutput"}, // 392
    {"kMeterCRRaw", "kMeterCR"}, // 393
    {"kMeterCR32P", "kMeterCR"}, // 394
    {"kMeterCR32H", "kMeterCR"}, // 395
    {"kMeterMonitorRaw", "kMeterSurr"}, // 396
    {"kMeterMonitor12P", "kMeterCR"}, // 397
    {"kMeterMonitor12H", "kMeterCR"}, // 398
    {"kMeterOscRaw", "kMeterOsc"}, // 399
    {"kMeterOsc12P", "kMeterOsc"}, // 400
    {"kMeterOsc12H", "kMeterOsc"}, // 401
    {"kFaderTouchSens", "kFaderTouch"}, // 402
    {"kDawOpPhase", "kDawPhaseOn"}, // 403
    {"kDawOpInsert", "kDawInsertOn"}, // 404
    {"kDawOpDelay", "kDawDelayOn kDawDelayTime kDawDelayFBGain kDawDelayMixBalance"}, // 405
    {"kDawOpRouting", "kDawRoutingBus1..kDawRoutingBus32 kDawRoutingStereo kDawRoutingDirectOut kDawRoutingFollowPan"}, // 406
    {"kDawOpGate", "kDawGateOn kDawGateThreshold kDawGateRange kDawGateAttack kDawGateDecay kDawGateHold"}, // 407
    {"kDawOpComp", "kDawCompOn kDawCompThreshold kDawCompRatio kDawCompAttack kDawCompRelease kDawCompGain"}, // 408
    {"kDawOpAtt", "kDawAtt"}, // 409
    {"kDawOpAllEq", "kDawAllEqOn"}, // 410
    {"kDawOpEq", "kDawEqOn kDawEqQ kDawEqQDisp1..kDawEqQDisp3 kDawEqQDispScale kDawEqF kDawEqFDisp1..kDawEqFDisp3 kDawEqFDispScale kDawEqG kDawEqGDisp1..kDawEqGDisp3 kDawEqGDispScale"}, // 411
    {"kDawOpSend", "kDawSendOn kDawSendPrePost kDawSendLevel"}, // 412
    {"kDawOpPanSurround", "kDawPan kDawSurroundX kDawSurroundY kDawPanSurL kDawPanSurR kDawPanSurLink kDawPanSurEffect"}, // 413
    {"kMCSPanner", "kMcsS1..kMcsS8 kMcsSelect kMcsTakeOver"}, // 414
    {"kOrrMgrWindow", "kOrrMgrWinSelCh kOrrMgrWinLibrary kOrrMgrWinPatch kOrrMgrWinSurround kOrrMgrWinTime kOrrMgrWinEffect kOrrMgrWinGEQ kOrrMgrWinMeter kOrrMgrWinLayer kOrrMgrWinMasterSection kOrrMgrWinClose kOrrMgrWinCloseAll"}, // 415
};
