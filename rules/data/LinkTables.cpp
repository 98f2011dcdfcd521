// Small constant tables of the link rules; every row is fixed, none generated.

#include <cstdint>

#include "rules/link/LinkRules.h"
#include "rules/link/LinkTables.h"

// Bass-management presets by pattern: HPF, LPF1, LPF2, ATT, AMP.
const int8_t gBassManagePreset[8][5] = {
    {1, 1, 1, 0, 10},  {1, 3, 1, 0, 10}, {1, 1, 1, -3, 10}, {1, 3, 1, -3, 10},
    {0, 0, 3, 0, 0},   {1, 3, 2, 0, 10}, {1, 3, 2, -3, 10}, {1, 3, 2, 0, 10},
};

// Number of AUX sends that may carry the FS pair flag, by surround mode 1-4.
const uint32_t gSurroundFSPairLimit[4] = {4, 6, 8, 8};

// Partner surround direction by pattern (rows) and direction (columns).
const int8_t gSurroundPartnerDirection[8][7] = {
    {0, 1, 2, 3, 4, 5, 6}, {0, 1, 3, 2, 4, 5, 6}, {0, 1, 3, 2, 4, 5, 6}, {1, 0, 2, 3, 5, 4, 6},
    {1, 0, 2, 3, 5, 4, 6}, {0, 1, 2, 3, 4, 5, 6}, {1, 0, 3, 2, 5, 4, 6}, {1, 0, 3, 2, 5, 4, 6},
};
