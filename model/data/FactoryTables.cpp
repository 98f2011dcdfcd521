// Factory tables of the console memory.

#include "model/data/FactoryTables.h"

// Holds read-only default tables and expands the compact control change runs into single entries
// on request. The lookup scans the runs in order and computes its answer from the first match, so
// it keeps no state between calls and needs no setup call.
const PreferenceDefault gPreferenceDefaults[46] = {
    {0, 1},  {1, 1},  {2, 1},  {3, 0},  {4, 0},  {5, 0},  {6, 1},  {7, 0},  {8, 0},  {9, 0},
    {10, 0}, {11, 0}, {12, 1}, {13, 1}, {14, 1}, {15, 0}, {16, 1}, {17, 0}, {18, 1}, {19, 1},
    {20, 0}, {21, 0}, {22, 0}, {23, 1}, {24, 0}, {25, 0}, {26, 0}, {27, 0}, {28, 0}, {29, 0},
    {30, 0}, {31, 1}, {32, 1}, {33, 1}, {34, 0}, {35, 0}, {36, 1}, {37, 0}, {38, 0}, {39, 0},
    {40, 1}, {41, 1}, {42, 1}, {43, 0}, {44, 0}, {45, 1},
};

// Functions and values pair up by position: the first bank gives all eight keys function 3, with
// values 2 to 9.
const UserKeyBankDefault gUserKeyBankDefaults[8] = {
    {"Scene Recall    ", {3, 3, 3, 3, 3, 3, 3, 3}, {2, 3, 4, 5, 6, 7, 8, 9}},
    {"Group Enable    ", {38, 46, 39, 47, 40, 48, 41, 49}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"DAW 1           ", {74, 151, 163, 162, 119, 120, 116, 115}, {3, 0, 0, 0, 0, 0, 0, 0}},
    {"DAW 2           ", {74, 159, 138, 139, 140, 141, 142, 143}, {2, 0, 0, 0, 0, 0, 0, 0}},
    {"Machine Control ", {83, 84, 87, 78, 80, 79, 82, 81}, {0, 1, 2, 3, 0, 0, 0, 0}},
    {"Program Change  ", {76, 76, 76, 76, 76, 76, 76, 76}, {0, 1, 2, 3, 4, 5, 6, 7}},
    {"Special Function", {70, 71, 68, 69, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"No Assign       ", {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
};

// Invented texts naming the DAW mixer and its channels (not known from the console).
const char gRemoteDawTitle[17] = "Quillon Mixer   ";
const char gRemoteDawChannelNames[16][17] = {
    "Quillon CH1     ", "Quillon CH2     ", "Quillon CH3     ", "Quillon CH4     ",
    "Quillon CH5     ", "Quillon CH6     ", "Quillon CH7     ", "Quillon CH8     ",
    "Quillon CH9     ", "Quillon CH10    ", "Quillon CH11    ", "Quillon CH12    ",
    "Quillon CH13    ", "Quillon CH14    ", "Quillon CH15    ", "Quillon CH16    ",
};

// Fixed rows: table 0 controls 1-30 and 33-39, table 1 controls 1-28, table 2
// controls 1-24 and 33-39, table 12 controls 1-24; every other entry is
// generated as (0, 0, 0), no assignment.
const ControlChangeRun gControlChangeRuns[] = {
    {0, 1, 24, 1, 0, 0},  {0, 30, 1, 1, 1, 16}, {0, 33, 7, 2, 0, 0},
    {1, 1, 12, 1, 0, 24}, {1, 13, 16, 1, 1, 0},
    {2, 1, 24, 9, 3, 0},  {2, 33, 7, 9, 4, 0},
    {12, 1, 24, 14, 0, 0},
};
// The header declares the run array without a size, so the count has to be computed here, where
// the initializer is visible.
const uint32_t gControlChangeRunCount = sizeof gControlChangeRuns / sizeof gControlChangeRuns[0];

void mem_ControlChangeEntry(uint32_t table, uint32_t control, uint8_t out[3])
{
    // Clearing first means a table or control outside the runs yields (0, 0, 0).
    out[0] = out[1] = out[2] = 0;
    for (uint32_t i = 0; i < gControlChangeRunCount; ++i) {
        const ControlChangeRun& r = gControlChangeRuns[i];
        // The upper bound is exclusive: first control 33 with count 7 covers 33 to 39. Runs of one
        // table must not overlap, or the later one is hidden.
        if (r.table == table && control >= r.firstControl && control < uint32_t(r.firstControl) + r.count) {
            out[0] = r.a;
            out[1] = r.b;
            // The third value climbs by one per control: table 1, control 5 falls in the run
            // starting at 1, so 24 + (5 - 1) gives 28.
            out[2] = uint8_t(r.cStart + (control - r.firstControl));
            return;
        }
    }
}
