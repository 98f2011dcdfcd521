// Parameter description rows: kind, minimum, maximum, default, name index.
// Rows 0, 1, 2, 10, 52 and 96 are generated: the full range of their stored
// width with the default 0, shared by every parameter whose limits the console
// leaves open (row 9, one bit 0..1 with default 0, serves stated and open bits
// alike). Every other row is fixed by what the console states; a row whose
// default alone is stated (108) keeps the full range of its width. The
// word-clock source (104) and the current sample rate (111) default to 1,
// 48 kHz, the rate the editor starts at: offline, New and Open take the
// current rate from the word-clock source, and a memory reset to its
// defaults has the rate its source gives.

#include "model/ElementDesc.h"

const ParamDesc gParamDesc[] = {
    {kKindS8, -128, 127, 0, 0u}, // 0
    {kKindU16, 0, 65535, 0, 1u}, // 1
    {kKindU8, 0, 255, 0, 2u}, // 2
    {kKindU16, 40, 40, 40, 3u}, // 3
    {kKindU16, 8, 8, 8, 4u}, // 4
    {kKindU16, 0, 0, 0, 5u}, // 5
    {kKindU16, 2, 2, 2, 6u}, // 6
    {kKindU16, 4, 4, 4, 7u}, // 7
    {kKindU16, 1, 1, 1, 8u}, // 8
    {kKindBit, 0, 1, 0, 9u}, // 9
    {kKindS32, (-2147483647 - 1), 2147483647, 0, 10u}, // 10
    {kKindBit, 0, 0, 0, 11u}, // 11
    {kKindBit, 0, 1, 1, 12u}, // 12
    {kKindU8, 0, 2, 0, 13u}, // 13
    {kKindS8, -63, 63, 0, 14u}, // 14
    {kKindU16, 0, 1023, 0, 15u}, // 15
    {kKindU16, 0, 300, 0, 16u}, // 16
    {kKindS16, -960, 120, 0, 17u}, // 17
    {kKindS8, -24, 2, 0, 18u}, // 18
    {kKindU8, 0, 7, 0, 19u}, // 19
    {kKindU8, 0, 11, 0, 20u}, // 20
    {kKindU8, 0, 120, 0, 21u}, // 21
    {kKindS8, -70, 0, -56, 22u}, // 22
    {kKindU8, 0, 215, 60, 23u}, // 23
    {kKindU8, 0, 159, 44, 24u}, // 24
    {kKindS16, -540, 0, -260, 25u}, // 25
    {kKindU8, 0, 2, 1, 26u}, // 26
    {kKindU8, 0, 3, 0, 27u}, // 27
    {kKindU8, 0, 120, 60, 28u}, // 28
    {kKindU8, 0, 159, 37, 29u}, // 29
    {kKindU8, 0, 15, 6, 30u}, // 30
    {kKindU8, 0, 180, 0, 31u}, // 31
    {kKindU8, 0, 89, 2, 32u}, // 32
    {kKindS16, -540, 0, -80, 33u}, // 33
    {kKindU8, 0, 44, 41, 34u}, // 34
    {kKindU8, 5, 124, 36, 35u}, // 35
    {kKindS16, -180, 180, 0, 36u}, // 36
    {kKindU8, 0, 40, 23, 37u}, // 37
    {kKindU8, 5, 124, 72, 38u}, // 38
    {kKindU8, 5, 124, 96, 39u}, // 39
    {kKindU8, 0, 43, 42, 40u}, // 40
    {kKindU8, 5, 124, 112, 41u}, // 41
    {kKindS8, -100, 100, 100, 42u}, // 42
    {kKindS8, -99, 99, 0, 43u}, // 43
    {kKindU16, 0, 43400, 0, 44u}, // 44
    {kKindU8, 0, 6, 6, 45u}, // 45
    {kKindU8, 0, 100, 100, 46u}, // 46
    {kKindS8, -63, 63, 63, 47u}, // 47
    {kKindU8, 0, 8, 0, 48u}, // 48
    {kKindU16, 0, 1023, 1023, 49u}, // 49
    {kKindU16, 0, 29100, 0, 50u}, // 50
    {kKindU8, 0, 4, 0, 51u}, // 51
    {kKindS16, -32768, 32767, 0, 52u}, // 52
    {kKindS8, 32, 122, 82, 53u}, // 53
    {kKindS8, 32, 122, 101, 54u}, // 54
    {kKindS8, 32, 122, 118, 55u}, // 55
    {kKindS8, 32, 122, 114, 56u}, // 56
    {kKindS8, 32, 122, 98, 57u}, // 57
    {kKindS8, 32, 122, 32, 58u}, // 58
    {kKindS8, 32, 122, 72, 59u}, // 59
    {kKindS8, 32, 122, 97, 60u}, // 60
    {kKindS8, 32, 122, 108, 61u}, // 61
    {kKindU16, 0, 16383, 360, 62u}, // 62
    {kKindU16, 0, 16383, 29, 63u}, // 63
    {kKindU16, 0, 16383, 2, 64u}, // 64
    {kKindU16, 0, 16383, 13, 65u}, // 65
    {kKindU16, 0, 16383, 8, 66u}, // 66
    {kKindU16, 0, 16383, 100, 67u}, // 67
    {kKindU16, 0, 16383, 0, 68u}, // 68
    {kKindU16, 0, 16383, 85, 69u}, // 69
    {kKindU16, 0, 16383, 20, 70u}, // 70
    {kKindU16, 0, 16383, 44, 71u}, // 71
    {kKindU16, 0, 16383, 4, 72u}, // 72
    {kKindU16, 0, 16383, 172, 73u}, // 73
    {kKindU16, 0, 16383, 12, 74u}, // 74
    {kKindU8, 0, 67, 0, 75u}, // 75
    {kKindU16, 25, 300, 120, 76u}, // 76
    {kKindU8, 0, 99, 0, 77u}, // 77
    {kKindU8, 0, 1, 1, 78u}, // 78
    {kKindU8, 0, 0, 0, 79u}, // 79
    {kKindU16, 0, 1023, 823, 80u}, // 80
    {kKindU8, 0, 1, 0, 81u}, // 81
    {kKindU16, 0, 150, 0, 82u}, // 82
    {kKindU16, 0, 186, 0, 83u}, // 83
    {kKindU8, 0, 57, 0, 84u}, // 84
    {kKindU8, 0, 15, 0, 85u}, // 85
    {kKindU8, 4, 8, 8, 86u}, // 86
    {kKindU8, 0, 12, 0, 87u}, // 87
    {kKindU8, 0, 100, 1, 88u}, // 88
    {kKindU32, 0, 262143, 0, 89u}, // 89
    {kKindS8, 48, 57, 48, 90u}, // 90
    {kKindU16, 0, 511, 1, 91u}, // 91
    {kKindS32, 0, 7251968, 0, 92u}, // 92
    {kKindS32, 0, 7251968, 7251968, 93u}, // 93
    {kKindS32, 0, 1023, 0, 94u}, // 94
    {kKindU8, 2, 100, 2, 95u}, // 95
    {kKindU32, 0, 2147483647, 0, 96u}, // 96
    {kKindU16, 0, 138, 0, 97u}, // 97
    {kKindU16, 0, 106, 0, 98u}, // 98
    {kKindU16, 0, 178, 0, 99u}, // 99
    {kKindU16, 0, 54, 0, 100u}, // 100
    {kKindS8, 32, 122, 32, 101u}, // 101
    {kKindU8, 0, 6, 0, 102u}, // 102
    {kKindU8, 0, 5, 0, 103u}, // 103
    {kKindU8, 0, 20, 1, 104u}, // 104
    {kKindU8, 0, 127, 0, 105u}, // 105
    {kKindS8, -96, 12, 0, 106u}, // 106
    {kKindU8, 0, 4, 2, 107u}, // 107
    {kKindU8, 0, 255, 1, 108u}, // 108
    {kKindU8, 0, 2, 2, 109u}, // 109
    {kKindU8, 0, 100, 0, 110u}, // 110
    {kKindU8, 0, 3, 1, 111u}, // 111
};

const uint32_t gNumParamDesc = sizeof(gParamDesc) / sizeof(gParamDesc[0]);
