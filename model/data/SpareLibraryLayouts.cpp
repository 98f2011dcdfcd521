// Layout and version tables of the GEQ, bus-to-stereo and surround-monitor
// libraries (part of the model, not created for this console).
// Fixed: the GEQ table holds no layout; the bus-to-stereo blob is 48 bytes
// (version 1; version 0 carries the levels as bytes) and the old surround
// monitor blob 126 bytes. Generated: the rows themselves, chosen so that those
// sizes come out exactly (bus-to-stereo: a second, reserved attribute byte;
// old surround monitor: a reserved tail of 11 bytes).

#include "model/CollectionLayout.h"

namespace {

// Bus-to-stereo: every bus's on switch, level and pan (versions 0 and 1 share
// the rows; version 0's levels are bytes on the 256-step scale).
const VerCtrlRow kBus2StV1Rows[] = {
    {1, 314, 15, 0, 0x9000, 0},  // kBackupB2SLibraryTitle
    {1, 1, 0, 0, 0x9000, 0},     // kSceneVersion
    {2, 2, 0, 0, 0x9000, 0},     // kSceneAttribute (attribute, reserved)
    {8, 49, 2, 0, 0xD000, 0},    // kBusToStereo, buses 0-7
    {1, 104, 0, 0, 0x1000, 0},   // kSceneCheckSum
};
const VerCtrlTable kBus2StV1 = {5, kBus2StV1Rows};

// Surround monitor, current layout (version 2).
const VerCtrlRow kSurMonV2Rows[] = {
    {1, 315, 15, 0, 0x9000, 0},  // kBackupMonLibraryTitle
    {1, 1, 0, 0, 0x9000, 0},     // kSceneVersion
    {1, 2, 0, 0, 0x9000, 0},     // kSceneAttribute
    {1, 175, 48, 0, 0xD000, 0},  // kSetupSurrMonitor, kMonitorMatrix..kBassManageATT2
    {1, 176, 1, 0, 0xD000, 0},   // kSetupSurrMoniAssign
    {8, 177, 5, 0, 0xD000, 0},   // kSetupSurrMoniBus, monitor buses 0-7
    {1, 178, 32, 0, 0xD000, 0},  // kSetupSurrMonitorPatch
    {1, 104, 0, 0, 0x1000, 0},   // kSceneCheckSum
};
const VerCtrlTable kSurMonV2 = {8, kSurMonV2Rows};

// Version 1 (and version 0, relabelled on import): no second and third bass
// management HPF, no second ATT, no stereo, 3.1 and 6.1 monitor patches.
const VerCtrlRow kSurMonV1Rows[] = {
    {1, 315, 15, 0, 0x9000, 0},  // kBackupMonLibraryTitle
    {1, 1, 0, 0, 0x9000, 0},     // kSceneVersion
    {1, 2, 0, 0, 0x9000, 0},     // kSceneAttribute
    {1, 175, 45, 0, 0xD000, 0},  // kSetupSurrMonitor, kMonitorMatrix..kMonitorMatrix8ATT6
    {1, 176, 1, 0, 0xD000, 0},   // kSetupSurrMoniAssign
    {8, 177, 5, 0, 0xD000, 0},   // kSetupSurrMoniBus
    {1, 178, 8, 0, 0xD000, 0},   // kSetupSurrMonitorPatch, kSurrMonitorPatchCh1..kSurrMonitorAttInput
    {11, 103, 0, 0, 0x1000, 0},  // kSceneReserved (reserved tail)
    {1, 104, 0, 0, 0x1000, 0},   // kSceneCheckSum
};
const VerCtrlTable kSurMonV1 = {9, kSurMonV1Rows};

const VerTableEntry kGEQVersions[] = {{nullptr, nullptr}};
const VerTableEntry kBus2StVersions[] = {{&kBus2StV1, &_ConvSuitKestrelV1ToSiskinV2}, {&kBus2StV1, nullptr}};
const VerTableEntry kSurMonVersions[] = {{nullptr, nullptr}, {&kSurMonV1, nullptr}, {&kSurMonV2, nullptr}};

}  // namespace

const VerTable _GEQVerTable = {0, kGEQVersions};
const VerTable _Bus2StVerTable = {1, kBus2StVersions};
const VerTable _SurMonVerTable = {2, kSurMonVersions};
