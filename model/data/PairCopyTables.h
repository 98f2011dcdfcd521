#pragma once
// What a pair copy transfers for each pairable module: a row count, then rows
// of {element, first parameter, last parameter, mode}. Mode 1 rows are written
// with the target element's rule (SetIndParamAndDirty), mode 0 rows without
// (SetRelatedParam).

#include <cstdint>

extern const uint16_t gInputPairCopyTable[];
extern const uint16_t gBusPairCopyTable[];
extern const uint16_t gAUXPairCopyTable[];
