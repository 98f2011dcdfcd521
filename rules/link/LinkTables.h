#pragma once
// Constant tables of the link rules (rules/data/LinkTables.cpp).

#include <cstdint>

extern const uint32_t gSurroundFSPairLimit[4];
extern const int8_t gSurroundPartnerDirection[8][7];
