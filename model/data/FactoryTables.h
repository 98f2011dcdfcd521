#pragma once
// Factory tables written by mem_SetDefault.

#include <cstdint>

struct PreferenceDefault {
    uint8_t channel;
    uint8_t value;
};
extern const PreferenceDefault gPreferenceDefaults[46];

struct UserKeyBankDefault {
    char name[17];
    uint8_t functions[8];
    uint8_t values[8];
};
extern const UserKeyBankDefault gUserKeyBankDefaults[8];

// The DAW mixer bank of the remote layer: title and channel long names.
extern const char gRemoteDawTitle[17];
extern const char gRemoteDawChannelNames[16][17];

// Control change table: runs of control numbers mapped to consecutive entries.
struct ControlChangeRun {
    uint8_t table;
    uint8_t firstControl;
    uint8_t count;
    uint8_t a, b, cStart;
};
extern const ControlChangeRun gControlChangeRuns[];
extern const uint32_t gControlChangeRunCount;
// Entry (a, b, c) of control `control` in table `table` (16 tables, 114 controls).
void mem_ControlChangeEntry(uint32_t table, uint32_t control, uint8_t out[3]);
