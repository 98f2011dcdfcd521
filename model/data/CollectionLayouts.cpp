// Layout, version and conversion tables of every collection and library kind.
// All rows are fixed data; they follow the element catalogue and creation order.

#include "model/CollectionLayout.h"
#include "model/MemUtil.h"

namespace {

// Channel library strips (current version 2), one layout per module.
const VerCtrlRow kChLibChV2Rows[] = {
    {1, 308, 15, 0, 0x9000, 0},  // kBackupChLibraryTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {4, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {1, 19, 0, 0, 0x9000, 0},  // kSceneSurroundMode
    {1, 22, 0, 0, 0xE000, 0},  // kInputPhase
    {1, 23, 1, 0, 0xA000, 0},  // kInputPair
    {1, 24, 2, 0, 0xE800, 0},  // kInputInsert
    {1, 25, 0, 0, 0xE800, 0},  // kInputChannelOn
    {1, 26, 0, 0, 0xE800, 0},  // kInputChannelPan
    {1, 27, 1, 0, 0xE800, 0},  // kInputFader
    {1, 28, 1, 0, 0xE000, 0},  // kInputAttenuator
    {1, 29, 10, 0, 0xE800, 0},  // kInputGate
    {1, 30, 9, 0, 0xE800, 0},  // kInputComp
    {1, 31, 15, 0, 0xE800, 0},  // kInputEQ
    {1, 32, 3, 0, 0xE000, 0},  // kInputDelay
    {1, 33, 10, 0, 0xE800, 0},  // kInputRouting
    {1, 34, 35, 0, 0xE800, 0},  // kInputAUX
    {1, 35, 5, 0, 0xE800, 0},  // kInputAUXPan
    {1, 36, 12, 0, 0xE800, 0},  // kInputSurround
    {1, 37, 24, 0, 0xE800, 0},  // kInputGroup
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kChLibChV2 = {21, kChLibChV2Rows};

// Version 0 input strip: kInputSurround ends at parameter 10; levels are bytes (conversion table).
const VerCtrlRow kChLibChV0Rows[] = {
    {1, 308, 15, 0, 0x9000, 0},  // kBackupChLibraryTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {4, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {1, 19, 0, 0, 0x9000, 0},  // kSceneSurroundMode
    {1, 22, 0, 0, 0xE000, 0},  // kInputPhase
    {1, 23, 1, 0, 0xA000, 0},  // kInputPair
    {1, 24, 2, 0, 0xE800, 0},  // kInputInsert
    {1, 25, 0, 0, 0xE800, 0},  // kInputChannelOn
    {1, 26, 0, 0, 0xE800, 0},  // kInputChannelPan
    {1, 27, 1, 0, 0xE800, 0},  // kInputFader
    {1, 28, 1, 0, 0xE000, 0},  // kInputAttenuator
    {1, 29, 10, 0, 0xE800, 0},  // kInputGate
    {1, 30, 9, 0, 0xE800, 0},  // kInputComp
    {1, 31, 15, 0, 0xE800, 0},  // kInputEQ
    {1, 32, 3, 0, 0xE000, 0},  // kInputDelay
    {1, 33, 10, 0, 0xE800, 0},  // kInputRouting
    {1, 34, 35, 0, 0xE800, 0},  // kInputAUX
    {1, 35, 5, 0, 0xE800, 0},  // kInputAUXPan
    {1, 36, 10, 0, 0xE800, 0},  // kInputSurround
    {1, 37, 24, 0, 0xE800, 0},  // kInputGroup
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kChLibChV0 = {21, kChLibChV0Rows};

const VerCtrlRow kChLibBusV2Rows[] = {
    {1, 308, 15, 0, 0x9000, 0},  // kBackupChLibraryTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {4, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {1, 38, 0, 0, 0xA000, 0},  // kBusPair
    {1, 39, 2, 0, 0xE800, 0},  // kBusInsert
    {1, 40, 0, 0, 0xE800, 0},  // kBusChannelOn
    {1, 41, 0, 0, 0xE000, 0},  // kBusBalance
    {1, 42, 1, 0, 0xE800, 0},  // kBusFader
    {1, 43, 1, 0, 0xE000, 0},  // kBusAttenuator
    {1, 44, 9, 0, 0xE800, 0},  // kBusComp
    {1, 45, 15, 0, 0xE800, 0},  // kBusEQ
    {1, 46, 1, 0, 0xE000, 0},  // kBusDelay
    {1, 47, 15, 0, 0xE800, 0},  // kBusToMatrix
    {1, 48, 3, 0, 0xE000, 0},  // kBusToMatrixPan
    {1, 49, 2, 0, 0xE800, 0},  // kBusToStereo
    {1, 50, 16, 0, 0xE800, 0},  // kBusOutGroup
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kChLibBusV2 = {17, kChLibBusV2Rows};

const VerCtrlRow kChLibAUXV2Rows[] = {
    {1, 308, 15, 0, 0x9000, 0},  // kBackupChLibraryTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {4, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {1, 51, 1, 0, 0xA000, 0},  // kAUXPair
    {1, 52, 2, 0, 0xE800, 0},  // kAUXInsert
    {1, 53, 0, 0, 0xE800, 0},  // kAUXChannelOn
    {1, 55, 0, 0, 0xE000, 0},  // kAUXBalance
    {1, 56, 1, 0, 0xE800, 0},  // kAUXFader
    {1, 57, 1, 0, 0xE000, 0},  // kAUXAttenuator
    {1, 58, 9, 0, 0xE800, 0},  // kAUXComp
    {1, 59, 15, 0, 0xE800, 0},  // kAUXEQ
    {1, 60, 1, 0, 0xE000, 0},  // kAUXDelay
    {1, 61, 15, 0, 0xE800, 0},  // kAUXToMatrix
    {1, 62, 3, 0, 0xE000, 0},  // kAUXToMatrixPan
    {1, 63, 16, 0, 0xE800, 0},  // kAUXOutGroup
    {1, 54, 0, 0, 0xE800, 0},  // kAUXType
    {1, 95, 0, 0, 0xE800, 0},  // kAuxSendPrePoint
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kChLibAUXV2 = {18, kChLibAUXV2Rows};

const VerCtrlRow kChLibStV2Rows[] = {
    {1, 308, 15, 0, 0x9000, 0},  // kBackupChLibraryTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {4, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {1, 74, 0, 0, 0xA000, 0},  // kStereoPair
    {1, 75, 2, 0, 0xE800, 0},  // kStereoInsert
    {1, 76, 0, 0, 0xE800, 0},  // kStereoChannelOn
    {1, 77, 0, 0, 0xE800, 0},  // kStereoBalance
    {1, 78, 1, 0, 0xE800, 0},  // kStereoFader
    {1, 79, 1, 0, 0xE800, 0},  // kStereoAttenuator
    {1, 80, 9, 0, 0xE800, 0},  // kStereoComp
    {1, 81, 15, 0, 0xE800, 0},  // kStereoEQ
    {1, 82, 1, 0, 0xE000, 0},  // kStereoDelay
    {1, 83, 15, 0, 0xE800, 0},  // kStereoToMatrix
    {1, 84, 3, 0, 0xE000, 0},  // kStereoToMatrixPan
    {1, 85, 16, 0, 0xE800, 0},  // kStereoOutGroup
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kChLibStV2 = {16, kChLibStV2Rows};

// Gate, compressor, EQ and effect entries.
const VerCtrlRow kGateV0Rows[] = {
    {1, 310, 15, 0, 0x9000, 0},  // kBackupGtLibraryTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {1, 29, 10, 5, 0xE000, 0},  // kInputGate
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kGateV0 = {5, kGateV0Rows};

const VerCtrlRow kCompChV0Rows[] = {
    {1, 311, 15, 0, 0x9000, 0},  // kBackupCoLibraryTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {1, 30, 9, 3, 0xE000, 0},  // kInputComp
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kCompChV0 = {5, kCompChV0Rows};

const VerCtrlRow kCompBusV0Rows[] = {
    {1, 311, 15, 0, 0x9000, 0},  // kBackupCoLibraryTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {1, 44, 9, 3, 0xE000, 0},  // kBusComp
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kCompBusV0 = {5, kCompBusV0Rows};

const VerCtrlRow kCompAUXV0Rows[] = {
    {1, 311, 15, 0, 0x9000, 0},  // kBackupCoLibraryTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {1, 58, 9, 3, 0xE000, 0},  // kAUXComp
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kCompAUXV0 = {5, kCompAUXV0Rows};

const VerCtrlRow kCompStV0Rows[] = {
    {1, 311, 15, 0, 0x9000, 0},  // kBackupCoLibraryTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {1, 80, 9, 3, 0xE000, 0},  // kStereoComp
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kCompStV0 = {5, kCompStV0Rows};

const VerCtrlRow kEQChV0Rows[] = {
    {1, 309, 15, 0, 0x9000, 0},  // kBackupEQLibraryTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {1, 31, 14, 0, 0xE000, 0},  // kInputEQ
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kEQChV0 = {5, kEQChV0Rows};

const VerCtrlRow kEQBusV0Rows[] = {
    {1, 309, 15, 0, 0x9000, 0},  // kBackupEQLibraryTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {1, 45, 14, 0, 0xE000, 0},  // kBusEQ
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kEQBusV0 = {5, kEQBusV0Rows};

const VerCtrlRow kEQAUXV0Rows[] = {
    {1, 309, 15, 0, 0x9000, 0},  // kBackupEQLibraryTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {1, 59, 14, 0, 0xE000, 0},  // kAUXEQ
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kEQAUXV0 = {5, kEQAUXV0Rows};

const VerCtrlRow kEQStV0Rows[] = {
    {1, 309, 15, 0, 0x9000, 0},  // kBackupEQLibraryTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {1, 81, 14, 0, 0xE000, 0},  // kStereoEQ
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kEQStV0 = {5, kEQStV0Rows};

const VerCtrlRow kEffectV0Rows[] = {
    {1, 312, 15, 0, 0x9000, 0},  // kBackupEfLibraryTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {1, 87, 49, 16, 0xE000, 0},  // kEffect
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kEffectV0 = {5, kEffectV0Rows};

// Patch libraries (versions 3 and 4 of the input patch share their rows).
const VerCtrlRow kInPatchV4Rows[] = {
    {1, 306, 15, 0, 0x9000, 0},  // kBackupInPatchTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {40, 105, 0, 0, 0xD000, 0},  // kChannelInput
    {32, 106, 0, 0, 0xD000, 0},  // kChannelInsertInput
    {4, 107, 7, 0, 0xD000, 0},  // kEffectInput
    {8, 123, 0, 0, 0xD000, 0},  // kBusCascadeInput
    {8, 124, 0, 0, 0xD000, 0},  // kAUXCascadeInput
    {2, 125, 0, 0, 0xD000, 0},  // kStereoCascadeInput
    {2, 126, 0, 0, 0xD000, 0},  // kSoloCascadeInput
    {32, 108, 19, 0, 0xD000, 0},  // kInputChannelName
    {4, 127, 19, 0, 0xD000, 0},  // kStereoInChannelName
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kInPatchV4 = {13, kInPatchV4Rows};

const VerCtrlRow kOutPatchV4Rows[] = {
    {1, 307, 15, 0, 0x9000, 0},  // kBackupOutPatchTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {3, 109, 15, 0, 0xD000, 0},  // kSlotOutput
    {4, 110, 0, 0, 0xD000, 0},  // kOmniOutput
    {8, 111, 0, 0, 0xD000, 0},  // kBusInsertInput
    {8, 112, 0, 0, 0xD000, 0},  // kAUXInsertInput
    {2, 114, 0, 0, 0xD000, 0},  // kStereoInsertInput
    {32, 115, 0, 0, 0xD000, 0},  // kDirectOut
    {2, 116, 0, 0, 0xD000, 0},  // kDigital2trOut
    {2, 117, 0, 0, 0xD000, 0},  // kStereoOut
    {8, 119, 19, 0, 0xD000, 0},  // kBusModuleName
    {8, 120, 19, 0, 0xD000, 0},  // kAUXModuleName
    {1, 122, 19, 0, 0xD000, 0},  // kStereoOutModuleName
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kOutPatchV4 = {15, kOutPatchV4Rows};

const VerCtrlRow kOutPatchV3Rows[] = {
    {1, 307, 15, 0, 0x9000, 0},  // kBackupOutPatchTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {2, 109, 15, 0, 0xD000, 0},  // kSlotOutput
    {4, 110, 0, 0, 0xD000, 0},  // kOmniOutput
    {8, 111, 0, 0, 0xD000, 0},  // kBusInsertInput
    {8, 112, 0, 0, 0xD000, 0},  // kAUXInsertInput
    {2, 114, 0, 0, 0xD000, 0},  // kStereoInsertInput
    {32, 115, 0, 0, 0xD000, 0},  // kDirectOut
    {2, 116, 0, 0, 0xD000, 0},  // kDigital2trOut
    {2, 117, 0, 0, 0xD000, 0},  // kStereoOut
    {8, 119, 19, 0, 0xD000, 0},  // kBusModuleName
    {8, 120, 19, 0, 0xD000, 0},  // kAUXModuleName
    {1, 122, 19, 0, 0xD000, 0},  // kStereoOutModuleName
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kOutPatchV3 = {15, kOutPatchV3Rows};

// Setup-side collections: title and attribute rows are not collected.
const VerCtrlRow kProgramV0Rows[] = {
    {1, 0, 15, 0, 0x1000, 0},  // kSceneTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x1000, 0},  // kSceneAttribute
    {128, 217, 0, 0, 0xD000, 0},  // kSetupPGMChangeTable
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kProgramV0 = {5, kProgramV0Rows};

const VerCtrlRow kControlV2Rows[] = {
    {1, 0, 15, 0, 0x1000, 0},  // kSceneTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x1000, 0},  // kSceneAttribute
    {114, 218, 47, 0, 0xD000, 0},  // kSetupCntrlChangeTable
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kControlV2 = {5, kControlV2Rows};

const VerCtrlRow kUdefRmtV1Rows[] = {
    {1, 0, 15, 0, 0x1000, 0},  // kSceneTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x1000, 0},  // kSceneAttribute
    {1, 151, 16, 16, 0xE000, 0},  // kSetupRemoteUDFBank
    {1, 151, 15, 0, 0xE000, 0},  // kSetupRemoteUDFBank
    {16, 152, 19, 0, 0xF000, 0},  // kSetupRemoteUDFBCName
    {16, 153, 47, 0, 0xF000, 0},  // kSetupRemoteUDFBDForm
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kUdefRmtV1 = {8, kUdefRmtV1Rows};

const VerCtrlRow kUdefRmtV0Rows[] = {
    {1, 0, 15, 0, 0x1000, 0},  // kSceneTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x1000, 0},  // kSceneAttribute
    {1, 151, 16, 16, 0xE000, 0},  // kSetupRemoteUDFBank
    {1, 151, 15, 0, 0xE000, 0},  // kSetupRemoteUDFBank
    {24, 152, 19, 0, 0xF000, 0},  // kSetupRemoteUDFBCName
    {24, 153, 47, 0, 0xF000, 0},  // kSetupRemoteUDFBDForm
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kUdefRmtV0 = {8, kUdefRmtV0Rows};

const VerCtrlRow kUdefKeyV2Rows[] = {
    {1, 0, 15, 0, 0x1000, 0},  // kSceneTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x1000, 0},  // kSceneAttribute
    {1, 132, 7, 0, 0xE000, 0},  // kSetupUserDefine
    {1, 132, 23, 16, 0xE000, 0},  // kSetupUserDefine
    {1, 132, 47, 32, 0xE000, 0},  // kSetupUserDefine
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kUdefKeyV2 = {7, kUdefKeyV2Rows};

const VerCtrlRow kAsgnLayerV0Rows[] = {
    {1, 0, 15, 0, 0x1000, 0},  // kSceneTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x1000, 0},  // kSceneAttribute
    {1, 222, 15, 0, 0xE000, 0},  // kUserAssignableLayer
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kAsgnLayerV0 = {5, kAsgnLayerV0Rows};

const VerCtrlRow kAsgnLayerV1Rows[] = {
    {1, 0, 15, 0, 0x1000, 0},  // kSceneTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x1000, 0},  // kSceneAttribute
    {1, 222, 23, 0, 0xE000, 0},  // kUserAssignableLayer
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kAsgnLayerV1 = {5, kAsgnLayerV1Rows};

// Setup memory.
const VerCtrlRow kSetUpV7Rows[] = {
    {1, 0, 15, 0, 0x1000, 0},  // kSceneTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x1000, 0},  // kSceneAttribute
    {47, 128, 0, 0, 0xD000, 0},  // kSetupPreference
    {1, 129, 2, 0, 0xD000, 0},  // kSetupDelayFunc
    {1, 133, 0, 0, 0xD000, 0},  // kSetupUserDefineBank
    {1, 135, 0, 0, 0xD000, 0},  // kSetupRemoteFunc
    {1, 136, 3, 0, 0xD000, 0},  // kSetupTalkback
    {1, 137, 15, 0, 0xD000, 0},  // kSetupTalkbackSlot
    {1, 138, 15, 0, 0xD000, 0},  // kSetupTalkbackOmni
    {1, 139, 8, 0, 0xD000, 0},  // kSetupMeterSetup
    {1, 140, 60, 0, 0xD000, 0},  // kSetupMachineControl
    {1, 144, 7, 0, 0xD000, 0},  // kSetupMachineConfig
    {24, 145, 1, 0, 0xD000, 0},  // kSetupTrackConfig
    {24, 146, 1, 0, 0xD000, 0},  // kSetupMasterConfig
    {1, 147, 5, 0, 0xD000, 0},  // kSetupPluginUDTPort
    {1, 150, 8, 0, 0xD000, 0},  // kSetupRemote
    {1, 154, 23, 0, 0xD000, 0},  // kSetupRemoteFreeChAss
    {16, 155, 19, 0, 0xD000, 0},  // kSetupPortNameAD
    {16, 156, 19, 0, 0xD000, 0},  // kSetupPortNameSlotIn
    {2, 157, 19, 0, 0xD000, 0},  // kSetupPortNameD2TrIn
    {16, 159, 19, 0, 0xD000, 0},  // kSetupPortNameSlotOut
    {4, 160, 19, 0, 0xD000, 0},  // kSetupPortNameOmniOut
    {2, 161, 19, 0, 0xD000, 0},  // kSetupPortNameD2TrOut
    {1, 162, 69, 0, 0xD000, 0},  // kSetupDIOParam
    {2, 163, 7, 0, 0xD000, 0},  // kSetupDIODitherSlot
    {1, 164, 2, 0, 0xD000, 0},  // kSetupDIODitherD2Tr
    {1, 165, 46, 0, 0xD000, 0},  // kSetupDIOCascade
    {1, 166, 0, 0, 0xD000, 0},  // kSetupDIOTASCAM
    {40, 167, 0, 0, 0xD000, 0},  // kSoloSafeInput
    {8, 168, 0, 0, 0xD000, 0},  // kSoloSafeBus
    {8, 169, 0, 0, 0xD000, 0},  // kSoloSafeAUX
    {1, 171, 0, 0, 0xD000, 0},  // kSoloSafeStereo
    {1, 172, 9, 0, 0xD000, 0},  // kSetupSolo
    {40, 173, 1, 0, 0xD000, 0},  // kSetupSoloChOn
    {40, 179, 0, 0, 0xD000, 0},  // kMuteSafeInput
    {8, 180, 0, 0, 0xD000, 0},  // kMuteSafeBus
    {8, 181, 0, 0, 0xD000, 0},  // kMuteSafeAUX
    {1, 183, 0, 0, 0xD000, 0},  // kMuteSafeStereo
    {1, 203, 3, 0, 0xD000, 0},  // kSetupNameAutoCopy
    {1, 204, 0, 0, 0xD000, 0},  // kSetupToHostSerial
    {1, 205, 2, 0, 0xD000, 0},  // kSetupMIDIRx
    {1, 206, 2, 0, 0xD000, 0},  // kSetupMIDITx
    {2, 207, 1, 0, 0xD000, 0},  // kSetupMIDIThruPort
    {1, 208, 1, 0, 0xD000, 0},  // kSetupProToolsPort
    {1, 209, 2, 0, 0xD000, 0},  // kSetupOrreryMgrPort
    {1, 210, 4, 0, 0xD000, 0},  // kSetupTimeReference
    {56, 211, 1, 0, 0xD000, 0},  // kSetupTimeSignature
    {1, 212, 6, 0, 0xD000, 0},  // kSetupMIDITxEnable
    {1, 213, 5, 0, 0xD000, 0},  // kSetupMIDIRxEnable
    {1, 214, 5, 0, 0xD000, 0},  // kSetupMIDIOmniEnable
    {1, 215, 5, 0, 0xD000, 0},  // kSetupMIDIEchoEnable
    {1, 216, 0, 0, 0xD000, 0},  // kSetupMIDIControl
    {1, 278, 19, 0, 0xD000, 0},  // kBackupMonitor
    {1, 334, 0, 0, 0xD000, 0},  // kSetupMachineDaw
    {8, 219, 2, 0, 0xD000, 0},  // kSetupSurrBusAssign
    {1, 221, 0, 0, 0xD000, 0},  // kSetupMIDISetup
    {1, 223, 0, 0, 0xD000, 0},  // kSetupUserAssignLayer
    {1, 224, 1, 0, 0xD000, 0},  // kSetupMIDICasLink
    {1, 225, 0, 0, 0xD000, 0},  // kSetupSurrLRtoSTOut
    {34, 226, 0, 0, 0xD000, 0},  // kOutPortAttLevel
    {40, 227, 0, 0, 0xD000, 0},  // kGlobalRecallSafeIn
    {8, 228, 0, 0, 0xD000, 0},  // kGlobalRecallSafeBus
    {8, 229, 0, 0, 0xD000, 0},  // kGlobalRecallSafeAUX
    {1, 231, 0, 0, 0xD000, 0},  // kGlobalRecallSafeStereo
    {1, 232, 0, 0, 0xD000, 0},  // kGlobalRecallSafeEffect
    {1, 248, 0, 0, 0xD000, 0},  // kGlobalRecallSafeRemote
    {1, 249, 0, 0, 0xD000, 0},  // kGlobalRecallSafePlugIn
    {1, 251, 0, 0, 0xD000, 0},  // kGlobalRecallSafeInMasterFader
    {1, 252, 0, 0, 0xD000, 0},  // kGlobalRecallSafeInMasterMute
    {1, 253, 0, 0, 0xD000, 0},  // kGlobalRecallSafeOutMasterFader
    {1, 254, 0, 0, 0xD000, 0},  // kGlobalRecallSafeOutMasterMute
    {1, 234, 2, 0, 0xD000, 0},  // kGlobalRecallSafeEnable
    {40, 235, 0, 0, 0xD000, 0},  // kGlobalInputFadeTime
    {8, 236, 0, 0, 0xD000, 0},  // kGlobalBusFadeTime
    {8, 237, 0, 0, 0xD000, 0},  // kGlobalAUXFadeTime
    {2, 239, 0, 0, 0xD000, 0},  // kGlobalStereoFadeTime
    {8, 240, 0, 0, 0xD000, 0},  // kGlobalInGroupFadeTime
    {4, 241, 0, 0, 0xD000, 0},  // kGlobalOutGroupFadeTime
    {1, 257, 0, 0, 0x1000, 0},  // kSetupCheckSum
};
const VerCtrlTable kSetUpV7 = {80, kSetUpV7Rows};

const VerCtrlRow kSetUpV3Rows[] = {
    {1, 0, 15, 0, 0x1000, 0},  // kSceneTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x1000, 0},  // kSceneAttribute
    {46, 128, 0, 0, 0xD000, 0},  // kSetupPreference
    {1, 129, 2, 0, 0xD000, 0},  // kSetupDelayFunc
    {1, 133, 0, 0, 0xD000, 0},  // kSetupUserDefineBank
    {1, 135, 0, 0, 0xD000, 0},  // kSetupRemoteFunc
    {1, 136, 3, 0, 0xD000, 0},  // kSetupTalkback
    {1, 137, 15, 0, 0xD000, 0},  // kSetupTalkbackSlot
    {1, 138, 15, 0, 0xD000, 0},  // kSetupTalkbackOmni
    {1, 139, 8, 0, 0xD000, 0},  // kSetupMeterSetup
    {1, 140, 60, 0, 0xD000, 0},  // kSetupMachineControl
    {0, 141, 32, 0, 0xD000, 0},  // kAutomixCopyBank
    {0, 142, 40, 0, 0xD000, 0},  // kAutomixEditBank
    {1, 144, 7, 0, 0xD000, 0},  // kSetupMachineConfig
    {24, 145, 1, 0, 0xD000, 0},  // kSetupTrackConfig
    {24, 146, 1, 0, 0xD000, 0},  // kSetupMasterConfig
    {1, 147, 5, 0, 0xD000, 0},  // kSetupPluginUDTPort
    {1, 150, 8, 0, 0xD000, 0},  // kSetupRemote
    {1, 154, 23, 0, 0xD000, 0},  // kSetupRemoteFreeChAss
    {16, 155, 19, 0, 0xD000, 0},  // kSetupPortNameAD
    {16, 156, 19, 0, 0xD000, 0},  // kSetupPortNameSlotIn
    {2, 157, 19, 0, 0xD000, 0},  // kSetupPortNameD2TrIn
    {0, 158, 19, 0, 0xD000, 0},  // kSetupPortNameA2Tr
    {16, 159, 19, 0, 0xD000, 0},  // kSetupPortNameSlotOut
    {4, 160, 19, 0, 0xD000, 0},  // kSetupPortNameOmniOut
    {2, 161, 19, 0, 0xD000, 0},  // kSetupPortNameD2TrOut
    {1, 162, 69, 0, 0xD000, 0},  // kSetupDIOParam
    {2, 163, 7, 0, 0xD000, 0},  // kSetupDIODitherSlot
    {1, 164, 2, 0, 0xD000, 0},  // kSetupDIODitherD2Tr
    {1, 165, 46, 0, 0xD000, 0},  // kSetupDIOCascade
    {1, 166, 0, 0, 0xD000, 0},  // kSetupDIOTASCAM
    {40, 167, 0, 0, 0xD000, 0},  // kSoloSafeInput
    {8, 168, 0, 0, 0xD000, 0},  // kSoloSafeBus
    {8, 169, 0, 0, 0xD000, 0},  // kSoloSafeAUX
    {1, 171, 0, 0, 0xD000, 0},  // kSoloSafeStereo
    {1, 172, 6, 0, 0xD000, 0},  // kSetupSolo
    {40, 173, 1, 0, 0xD000, 0},  // kSetupSoloChOn
    {40, 179, 0, 0, 0xD000, 0},  // kMuteSafeInput
    {8, 180, 0, 0, 0xD000, 0},  // kMuteSafeBus
    {8, 181, 0, 0, 0xD000, 0},  // kMuteSafeAUX
    {1, 183, 0, 0, 0xD000, 0},  // kMuteSafeStereo
    {1, 203, 3, 0, 0xD000, 0},  // kSetupNameAutoCopy
    {1, 204, 0, 0, 0xD000, 0},  // kSetupToHostSerial
    {1, 205, 2, 0, 0xD000, 0},  // kSetupMIDIRx
    {1, 206, 2, 0, 0xD000, 0},  // kSetupMIDITx
    {2, 207, 1, 0, 0xD000, 0},  // kSetupMIDIThruPort
    {1, 208, 1, 0, 0xD000, 0},  // kSetupProToolsPort
    {1, 209, 2, 0, 0xD000, 0},  // kSetupOrreryMgrPort
    {1, 210, 4, 0, 0xD000, 0},  // kSetupTimeReference
    {56, 211, 1, 0, 0xD000, 0},  // kSetupTimeSignature
    {1, 212, 6, 0, 0xD000, 0},  // kSetupMIDITxEnable
    {1, 213, 5, 0, 0xD000, 0},  // kSetupMIDIRxEnable
    {1, 214, 5, 0, 0xD000, 0},  // kSetupMIDIOmniEnable
    {1, 215, 5, 0, 0xD000, 0},  // kSetupMIDIEchoEnable
    {1, 216, 0, 0, 0xD000, 0},  // kSetupMIDIControl
    {1, 278, 19, 0, 0xD000, 0},  // kBackupMonitor
    {1, 334, 0, 0, 0xD000, 0},  // kSetupMachineDaw
    {8, 219, 2, 0, 0xD000, 0},  // kSetupSurrBusAssign
    {1, 221, 0, 0, 0xD000, 0},  // kSetupMIDISetup
    {1, 223, 0, 0, 0xD000, 0},  // kSetupUserAssignLayer
    {1, 224, 1, 0, 0xD000, 0},  // kSetupMIDICasLink
    {1, 225, 0, 0, 0xD000, 0},  // kSetupSurrLRtoSTOut
    {34, 226, 0, 0, 0xD000, 0},  // kOutPortAttLevel
    {40, 227, 0, 0, 0xD000, 0},  // kGlobalRecallSafeIn
    {8, 228, 0, 0, 0xD000, 0},  // kGlobalRecallSafeBus
    {8, 229, 0, 0, 0xD000, 0},  // kGlobalRecallSafeAUX
    {1, 231, 0, 0, 0xD000, 0},  // kGlobalRecallSafeStereo
    {1, 232, 0, 0, 0xD000, 0},  // kGlobalRecallSafeEffect
    {1, 234, 2, 0, 0xD000, 0},  // kGlobalRecallSafeEnable
    {40, 235, 0, 0, 0xD000, 0},  // kGlobalInputFadeTime
    {8, 236, 0, 0, 0xD000, 0},  // kGlobalBusFadeTime
    {8, 237, 0, 0, 0xD000, 0},  // kGlobalAUXFadeTime
    {2, 239, 0, 0, 0xD000, 0},  // kGlobalStereoFadeTime
    {1, 257, 0, 0, 0x1000, 0},  // kSetupCheckSum
};
const VerCtrlTable kSetUpV3 = {75, kSetUpV3Rows};

// Scene image: every scene element in creation order, so that the blob is the scene region image.
const VerCtrlRow kSceneV7Rows[] = {
    {1, 0, 15, 0, 0xD000, 0},  // kSceneTitle
    {1, 1, 0, 0, 0x9000, 0},  // kSceneVersion
    {1, 2, 0, 0, 0x9000, 0},  // kSceneAttribute
    {1, 3, 9, 0, 0x9000, 0},  // kNumModules
    {1, 4, 0, 0, 0xD000, 0},  // kScenePairMode
    {1, 5, 0, 0, 0xD000, 0},  // kSceneDirectOutPre
    {0, 6, 0, 0, 0xD000, 0},  // kSceneMatrixSend
    {40, 7, 0, 0, 0xD000, 0},  // kSceneRecallSafeIn
    {8, 8, 0, 0, 0xD000, 0},  // kSceneRecallSafeBus
    {8, 9, 0, 0, 0xD000, 0},  // kSceneRecallSafeAUX
    {0, 10, 0, 0, 0xD000, 0},  // kSceneRecallSafeMatrix
    {1, 11, 0, 0, 0xD000, 0},  // kSceneRecallSafeStereo
    {1, 12, 0, 0, 0xD000, 0},  // kSceneRecallSafeEffect
    {0, 13, 0, 0, 0xD000, 0},  // kSceneRecallSafeGEQ
    {1, 96, 0, 0, 0xD000, 0},  // kSceneRecallSafeRemote
    {1, 97, 0, 0, 0xD000, 0},  // kSceneRecallSafePlugIn
    {0, 98, 0, 0, 0xD000, 0},  // kSceneRecallSafeKite
    {1, 99, 0, 0, 0xD000, 0},  // kSceneRecallSafeInMasterFader
    {1, 100, 0, 0, 0xD000, 0},  // kSceneRecallSafeInMasterMute
    {1, 101, 0, 0, 0xD000, 0},  // kSceneRecallSafeOutMasterFader
    {1, 102, 0, 0, 0xD000, 0},  // kSceneRecallSafeOutMasterMute
    {1, 14, 2, 0, 0xD000, 0},  // kSceneRecallSafeEnable
    {1, 15, 3, 0, 0xD000, 0},  // kScenePatchLink
    {1, 16, 6, 0, 0xD000, 0},  // kScenePanMode
    {1, 17, 5, 0, 0xD000, 0},  // kScenePanLink
    {1, 18, 0, 0, 0xD000, 0},  // kSceneDelayMode
    {1, 19, 0, 0, 0xD000, 0},  // kSceneSurroundMode
    {1, 20, 26, 0, 0xD000, 0},  // kSceneInputGroup
    {1, 21, 18, 0, 0xD000, 0},  // kSceneOutputGroup
    {8, 51, 1, 0, 0xD000, 0},  // kAUXPair
    {8, 54, 0, 0, 0xD000, 0},  // kAUXType
    {40, 37, 26, 0, 0xD000, 0},  // kInputGroup
    {40, 22, 0, 0, 0xD000, 0},  // kInputPhase
    {40, 23, 1, 0, 0xD000, 0},  // kInputPair
    {32, 24, 2, 0, 0xD000, 0},  // kInputInsert
    {40, 25, 0, 0, 0xD000, 0},  // kInputChannelOn
    {40, 26, 0, 0, 0xD000, 0},  // kInputChannelPan
    {40, 27, 1, 0, 0xD000, 0},  // kInputFader
    {40, 28, 1, 0, 0xD000, 0},  // kInputAttenuator
    {32, 29, 10, 0, 0xD000, 0},  // kInputGate
    {32, 30, 9, 0, 0xD000, 0},  // kInputComp
    {40, 31, 15, 0, 0xD000, 0},  // kInputEQ
    {32, 32, 3, 0, 0xD000, 0},  // kInputDelay
    {40, 33, 10, 0, 0xD000, 0},  // kInputRouting
    {40, 34, 35, 0, 0xD000, 0},  // kInputAUX
    {40, 35, 5, 0, 0xD000, 0},  // kInputAUXPan
    {40, 36, 12, 0, 0xD000, 0},  // kInputSurround
    {8, 50, 18, 0, 0xD000, 0},  // kBusOutGroup
    {8, 38, 0, 0, 0xD000, 0},  // kBusPair
    {8, 39, 2, 0, 0xD000, 0},  // kBusInsert
    {8, 40, 0, 0, 0xD000, 0},  // kBusChannelOn
    {8, 41, 0, 0, 0xD000, 0},  // kBusBalance
    {8, 42, 1, 0, 0xD000, 0},  // kBusFader
    {8, 43, 1, 0, 0xD000, 0},  // kBusAttenuator
    {8, 44, 9, 0, 0xD000, 0},  // kBusComp
    {8, 45, 15, 0, 0xD000, 0},  // kBusEQ
    {8, 46, 1, 0, 0xD000, 0},  // kBusDelay
    {0, 47, 15, 0, 0xD000, 0},  // kBusToMatrix
    {0, 48, 3, 0, 0xD000, 0},  // kBusToMatrixPan
    {8, 49, 2, 0, 0xD000, 0},  // kBusToStereo
    {8, 63, 18, 0, 0xD000, 0},  // kAUXOutGroup
    {8, 52, 2, 0, 0xD000, 0},  // kAUXInsert
    {8, 53, 0, 0, 0xD000, 0},  // kAUXChannelOn
    {8, 55, 0, 0, 0xD000, 0},  // kAUXBalance
    {8, 56, 1, 0, 0xD000, 0},  // kAUXFader
    {8, 57, 1, 0, 0xD000, 0},  // kAUXAttenuator
    {8, 58, 9, 0, 0xD000, 0},  // kAUXComp
    {8, 59, 15, 0, 0xD000, 0},  // kAUXEQ
    {8, 60, 1, 0, 0xD000, 0},  // kAUXDelay
    {0, 61, 15, 0, 0xD000, 0},  // kAUXToMatrix
    {0, 62, 3, 0, 0xD000, 0},  // kAUXToMatrixPan
    {0, 73, 18, 0, 0xD000, 0},  // kMatrixOutGroup
    {0, 64, 0, 0, 0xD000, 0},  // kMatrixPair
    {0, 65, 2, 0, 0xD000, 0},  // kMatrixInsert
    {0, 66, 0, 0, 0xD000, 0},  // kMatrixChannelOn
    {0, 67, 0, 0, 0xD000, 0},  // kMatrixBalance
    {0, 68, 1, 0, 0xD000, 0},  // kMatrixFader
    {0, 69, 1, 0, 0xD000, 0},  // kMatrixAttenuator
    {0, 70, 9, 0, 0xD000, 0},  // kMatrixComp
    {0, 71, 15, 0, 0xD000, 0},  // kMatrixEQ
    {0, 72, 1, 0, 0xD000, 0},  // kMatrixDelay
    {2, 85, 18, 0, 0xD000, 0},  // kStereoOutGroup
    {2, 74, 0, 0, 0xD000, 0},  // kStereoPair
    {2, 75, 2, 0, 0xD000, 0},  // kStereoInsert
    {2, 76, 0, 0, 0xD000, 0},  // kStereoChannelOn
    {2, 77, 0, 0, 0xD000, 0},  // kStereoBalance
    {2, 78, 1, 0, 0xD000, 0},  // kStereoFader
    {2, 79, 1, 0, 0xD000, 0},  // kStereoAttenuator
    {2, 80, 9, 0, 0xD000, 0},  // kStereoComp
    {2, 81, 15, 0, 0xD000, 0},  // kStereoEQ
    {2, 82, 1, 0, 0xD000, 0},  // kStereoDelay
    {0, 83, 15, 0, 0xD000, 0},  // kStereoToMatrix
    {0, 84, 3, 0, 0xD000, 0},  // kStereoToMatrixPan
    {0, 86, 39, 0, 0xD000, 0},  // kGEQ
    {4, 87, 54, 0, 0xD000, 0},  // kEffect
    {1, 88, 37, 0, 0xD000, 0},  // kPlugin
    {0, 89, 33, 0, 0xD000, 0},  // kKite
    {1, 90, 73, 0, 0xD000, 0},  // kRemote
    {8, 91, 2, 0, 0xD000, 0},  // kInFaderGrpMaster
    {8, 92, 0, 0, 0xD000, 0},  // kInMuteGrpMaster
    {4, 93, 2, 0, 0xD000, 0},  // kOutFaderGrpMaster
    {4, 94, 0, 0, 0xD000, 0},  // kOutMuteGrpMaster
    {8, 95, 0, 0, 0xD000, 0},  // kAuxSendPrePoint
    {140, 103, 0, 0, 0xD000, 0},  // kSceneReserved
    {1, 104, 0, 0, 0x1000, 0},  // kSceneCheckSum
};
const VerCtrlTable kSceneV7 = {105, kSceneV7Rows};

const ConvSuitRow kKestrelV1Rows[] = {
    {14, 2, 1, mem_ConvertSame},      // kSceneRecallSafeEnable / kRecallSafeIndMode
    {88, 3, 1, mem_ConvertTwoToZero}, // kPlugin / kPluginTarget
    {21, 16, 1, mem_upConvertFader00dB}, // kSceneOutputGroup / kOutGroupLevel
    {42, 0, 1, mem_upConvertFader00dB}, // kBusFader
    {56, 0, 1, mem_upConvertFader00dB}, // kAUXFader
    {68, 0, 1, mem_upConvertFader00dB}, // kMatrixFader
    {78, 0, 1, mem_upConvertFader00dB}, // kStereoFader
    {49, 1, 1, mem_upConvertFader00dB}, // kBusToStereo / kBusToStereoLevel
    {50, 16, 1, mem_upConvertFader00dB}, // kBusOutGroup / kBusGroupLevel
    {63, 16, 1, mem_upConvertFader00dB}, // kAUXOutGroup / kBusGroupLevel
    {73, 16, 1, mem_upConvertFader00dB}, // kMatrixOutGroup / kBusGroupLevel
    {85, 16, 1, mem_upConvertFader00dB}, // kStereoOutGroup / kBusGroupLevel
    {20, 24, 1, mem_upConvertFader10dB}, // kSceneInputGroup / kInGroupLevelIndex
    {27, 0, 1, mem_upConvertFader10dB},  // kInputFader
    {34, 2, 1, mem_upConvertFader10dB}, // kInputAUX / kAUX1Level
    {34, 5, 1, mem_upConvertFader10dB}, // kInputAUX / kAUX2Level
    {34, 8, 1, mem_upConvertFader10dB}, // kInputAUX / kAUX3Level
    {34, 11, 1, mem_upConvertFader10dB}, // kInputAUX / kAUX4Level
    {34, 14, 1, mem_upConvertFader10dB}, // kInputAUX / kAUX5Level
    {34, 17, 1, mem_upConvertFader10dB}, // kInputAUX / kAUX6Level
    {34, 20, 1, mem_upConvertFader10dB}, // kInputAUX / kAUX7Level
    {34, 23, 1, mem_upConvertFader10dB}, // kInputAUX / kAUX8Level
    {34, 26, 1, mem_upConvertFader10dB}, // kInputAUX / kAUX9Level
    {34, 29, 1, mem_upConvertFader10dB}, // kInputAUX / kAUX10Level
    {34, 32, 1, mem_upConvertFader10dB}, // kInputAUX / kAUX11Level
    {34, 35, 1, mem_upConvertFader10dB}, // kInputAUX / kAUX12Level
    {37, 24, 1, mem_upConvertFader10dB}, // kInputGroup / kInGroupLevel
    {47, 1, 1, mem_upConvertFader10dB}, // kBusToMatrix / level 1
    {47, 3, 1, mem_upConvertFader10dB}, // kBusToMatrix / level 2
    {47, 5, 1, mem_upConvertFader10dB}, // kBusToMatrix / level 3
    {47, 7, 1, mem_upConvertFader10dB}, // kBusToMatrix / level 4
    {47, 9, 1, mem_upConvertFader10dB}, // kBusToMatrix / level 5
    {47, 11, 1, mem_upConvertFader10dB}, // kBusToMatrix / level 6
    {47, 13, 1, mem_upConvertFader10dB}, // kBusToMatrix / level 7
    {47, 15, 1, mem_upConvertFader10dB}, // kBusToMatrix / level 8
    {61, 1, 1, mem_upConvertFader10dB}, // kAUXToMatrix / level 1
    {61, 3, 1, mem_upConvertFader10dB}, // kAUXToMatrix / level 2
    {61, 5, 1, mem_upConvertFader10dB}, // kAUXToMatrix / level 3
    {61, 7, 1, mem_upConvertFader10dB}, // kAUXToMatrix / level 4
    {61, 9, 1, mem_upConvertFader10dB}, // kAUXToMatrix / level 5
    {61, 11, 1, mem_upConvertFader10dB}, // kAUXToMatrix / level 6
    {61, 13, 1, mem_upConvertFader10dB}, // kAUXToMatrix / level 7
    {61, 15, 1, mem_upConvertFader10dB}, // kAUXToMatrix / level 8
    {83, 1, 1, mem_upConvertFader10dB}, // kStereoToMatrix / level 1
    {83, 3, 1, mem_upConvertFader10dB}, // kStereoToMatrix / level 2
    {83, 5, 1, mem_upConvertFader10dB}, // kStereoToMatrix / level 3
    {83, 7, 1, mem_upConvertFader10dB}, // kStereoToMatrix / level 4
    {83, 9, 1, mem_upConvertFader10dB}, // kStereoToMatrix / level 5
    {83, 11, 1, mem_upConvertFader10dB}, // kStereoToMatrix / level 6
    {83, 13, 1, mem_upConvertFader10dB}, // kStereoToMatrix / level 7
    {83, 15, 1, mem_upConvertFader10dB}, // kStereoToMatrix / level 8
};
const ConvSuitRow kKestrelV2Rows[] = {
    {88, 3, 1, mem_ConvertTwoToZero},  // kPlugin / kPluginTarget
};
const ConvSuitRow kSiskinV1Rows[] = {
    {14, 2, 1, mem_ConvertSame},   // kSceneRecallSafeEnable / kRecallSafeIndMode
    {234, 2, 1, mem_ConvertSame},  // kGlobalRecallSafeEnable / kRecallSafeIndMode
};

}  // namespace

const ConvSuitTable _ConvSuitKestrelV1ToSiskinV2 = {51, kKestrelV1Rows};
const ConvSuitTable _ConvSuitKestrelV2ToSiskinV2 = {1, kKestrelV2Rows};
const ConvSuitTable _ConvSuitSiskinV1ToSiskinV2 = {2, kSiskinV1Rows};

namespace {
// Older scene layouts are kept by the scene memory; only their conversions are named here.
const VerTableEntry kSceneVersions[] = {
    {nullptr, &_ConvSuitKestrelV1ToSiskinV2}, {nullptr, &_ConvSuitKestrelV1ToSiskinV2},
    {nullptr, &_ConvSuitSiskinV1ToSiskinV2},  {nullptr, &_ConvSuitSiskinV1ToSiskinV2},
    {nullptr, &_ConvSuitKestrelV2ToSiskinV2}, {nullptr, &_ConvSuitKestrelV2ToSiskinV2},
    {nullptr, nullptr},                       {&kSceneV7, nullptr},
};
const VerTableEntry kInPatchVersions[] = {{nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
                                          {&kInPatchV4, nullptr}, {&kInPatchV4, nullptr}};
const VerTableEntry kOutPatchVersions[] = {{nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
                                           {&kOutPatchV3, nullptr}, {&kOutPatchV4, nullptr}};
const VerTableEntry kEQChVersions[] = {{&kEQChV0, nullptr}};
const VerTableEntry kEQBusVersions[] = {{&kEQBusV0, nullptr}};
const VerTableEntry kEQAUXVersions[] = {{&kEQAUXV0, nullptr}};
const VerTableEntry kEQStVersions[] = {{&kEQStV0, nullptr}};
const VerTableEntry kGateVersions[] = {{&kGateV0, nullptr}};
const VerTableEntry kCompChVersions[] = {{&kCompChV0, nullptr}};
const VerTableEntry kCompBusVersions[] = {{&kCompBusV0, nullptr}};
const VerTableEntry kCompAUXVersions[] = {{&kCompAUXV0, nullptr}};
const VerTableEntry kCompStVersions[] = {{&kCompStV0, nullptr}, {nullptr, nullptr}};
const VerTableEntry kEffectVersions[] = {{&kEffectV0, nullptr}};
// Version 1 of the channel strips has no known layout and is refused.
const VerTableEntry kChLibChVersions[] = {
    {&kChLibChV0, &_ConvSuitKestrelV1ToSiskinV2}, {nullptr, nullptr}, {&kChLibChV2, nullptr}};
const VerTableEntry kChLibBusVersions[] = {
    {&kChLibBusV2, &_ConvSuitKestrelV1ToSiskinV2}, {nullptr, nullptr}, {&kChLibBusV2, nullptr}};
const VerTableEntry kChLibAUXVersions[] = {
    {&kChLibAUXV2, &_ConvSuitKestrelV1ToSiskinV2}, {nullptr, nullptr}, {&kChLibAUXV2, nullptr}};
const VerTableEntry kChLibStVersions[] = {
    {&kChLibStV2, &_ConvSuitKestrelV1ToSiskinV2}, {nullptr, nullptr}, {&kChLibStV2, nullptr}};
const VerTableEntry kProgramVersions[] = {{&kProgramV0, nullptr}};
const VerTableEntry kControlVersions[] = {
    {nullptr, nullptr}, {nullptr, nullptr}, {&kControlV2, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}};
const VerTableEntry kUdefRmtVersions[] = {{&kUdefRmtV0, nullptr}, {&kUdefRmtV1, nullptr}};
const VerTableEntry kUdefKeyVersions[] = {{nullptr, nullptr}, {nullptr, nullptr}, {&kUdefKeyV2, nullptr}, {nullptr, nullptr}};
const VerTableEntry kSetUpVersions[] = {{nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
                                        {&kSetUpV3, &_ConvSuitSiskinV1ToSiskinV2},
                                        {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
                                        {&kSetUpV7, nullptr}};
const VerTableEntry kAsgnLayerVersions[] = {{&kAsgnLayerV0, nullptr}, {&kAsgnLayerV1, nullptr}};
}  // namespace

const VerTable _SceneVerTable = {7, kSceneVersions};
const VerTable _InputPatchVerTable = {4, kInPatchVersions};
const VerTable _OutPatchVerTable = {4, kOutPatchVersions};
const VerTable _EQChVerTable = {0, kEQChVersions};
const VerTable _EQBusVerTable = {0, kEQBusVersions};
const VerTable _EQAUXVerTable = {0, kEQAUXVersions};
const VerTable _EQStVerTable = {0, kEQStVersions};
const VerTable _GateVerTable = {0, kGateVersions};
const VerTable _CompChVerTable = {0, kCompChVersions};
const VerTable _CompBusVerTable = {0, kCompBusVersions};
const VerTable _CompAUXVerTable = {0, kCompAUXVersions};
const VerTable _CompStVerTable = {1, kCompStVersions};
const VerTable _EffectVerTable = {0, kEffectVersions};
const VerTable _ChLibChVerTable = {2, kChLibChVersions};
const VerTable _ChLibBusVerTable = {2, kChLibBusVersions};
const VerTable _ChLibAUXVerTable = {2, kChLibAUXVersions};
const VerTable _ChLibStVerTable = {2, kChLibStVersions};
const VerTable _ProgramVerTable = {0, kProgramVersions};
const VerTable _ControlVerTable = {4, kControlVersions};
const VerTable _UdefRmtVerTable = {1, kUdefRmtVersions};
const VerTable _UdefKeyVerTable = {3, kUdefKeyVersions};
const VerTable _SetUpVerTable = {7, kSetUpVersions};
const VerTable _AsgnLayerVerTable = {1, kAsgnLayerVersions};
const VerTableEntry kUdefPluginVersions[] = {{nullptr, nullptr}, {nullptr, nullptr}};
const VerTable _UdefPluginVerTable = {1, kUdefPluginVersions};
