// Pair copy tables of the input, bus and AUX modules (the console's own lists).

#include "model/data/PairCopyTables.h"

const uint16_t gInputPairCopyTable[] = {
    27,
    37, 0, 24, 1,  // kInputGroup
    29, 0, 10, 0,  // kInputGate
    24, 0, 2, 0,   // kInputInsert
    28, 0, 1, 0,   // kInputAttenuator
    31, 0, 15, 0,  // kInputEQ
    30, 0, 9, 0,   // kInputComp
    25, 0, 0, 0,   // kInputChannelOn
    347, 0, 0, 0,  // kInputChannelDSPOn
    27, 0, 1, 0,   // kInputFader
    34, 1, 2, 0,   34, 4, 5, 0,   34, 7, 8, 0,   34, 10, 11, 0, // kInputAUX: Pre and Level
    34, 13, 14, 0, 34, 16, 17, 0, 34, 19, 20, 0, 34, 22, 23, 0,
    34, 25, 26, 0, 34, 28, 29, 0, 34, 31, 32, 0, 34, 34, 35, 0,
    173, 0, 0, 1,  // kSetupSoloChOn
    173, 1, 1, 0,
    7, 0, 0, 0,    // kSceneRecallSafeIn
    227, 0, 0, 0,  // kGlobalRecallSafeIn
    235, 0, 0, 0,  // kGlobalInputFadeTime
    352, 0, 0, 0,  // kGlobalPasteIn
};

const uint16_t gBusPairCopyTable[] = {
    15,
    50, 0, 16, 1,  // kBusOutGroup
    39, 0, 2, 0,   // kBusInsert
    43, 0, 1, 0,   // kBusAttenuator
    45, 0, 15, 0,  // kBusEQ
    44, 0, 9, 0,   // kBusComp
    40, 0, 0, 0,   // kBusChannelOn
    348, 0, 0, 0,  // kBusChannelDSPOn
    42, 0, 1, 0,   // kBusFader
    47, 0, 15, 0,  // kBusToMatrix
    49, 0, 1, 0,   // kBusToStereo
    8, 0, 0, 0,    // kSceneRecallSafeBus
    228, 0, 0, 0,  // kGlobalRecallSafeBus
    236, 0, 0, 0,  // kGlobalBusFadeTime
    174, 0, 0, 1,  // kSetupSoloMasterOn
    353, 0, 0, 0,  // kGlobalPasteBus
};

const uint16_t gAUXPairCopyTable[] = {
    15,
    63, 0, 16, 1,  // kAUXOutGroup
    52, 0, 2, 0,   // kAUXInsert
    57, 0, 1, 0,   // kAUXAttenuator
    59, 0, 15, 0,  // kAUXEQ
    58, 0, 9, 0,   // kAUXComp
    53, 0, 0, 0,   // kAUXChannelOn
    349, 0, 0, 0,  // kAUXChannelDSPOn
    56, 0, 1, 0,   // kAUXFader
    61, 0, 15, 0,  // kAUXToMatrix
    9, 0, 0, 0,    // kSceneRecallSafeAUX
    54, 0, 0, 0,   // kAUXType
    95, 0, 0, 0,   // kAuxSendPrePoint
    229, 0, 0, 0,  // kGlobalRecallSafeAUX
    237, 0, 0, 0,  // kGlobalAUXFadeTime
    354, 0, 0, 0,  // kGlobalPasteAUX
};
