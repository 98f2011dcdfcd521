// The recall-safe and global-paste table: 161 rows in the console's order
// (all rows fixed, none generated), and the three setting lists.

#include "stores/RecallSafe.h"

namespace {
// Parameter 0 of the given element for one channel. The element object is used without a null
// check, so the table must hold its elements before one of these checks runs.
uint32_t Pair(ElementTable t, uint32_t element, uint32_t channel)
{
    return uint32_t(t[element]->GetIndParam(channel, 0));
}
// Accepts a nonzero value, unlike the combined checks below, which compare with 1: a reading of 2
// passes here but not their first test.
bool InPair(ElementTable t, uint32_t c) { return Pair(t, 23, c) != 0; }
// True when element 23 reads 1, or when parameter 1 of element 36 does for this channel. That
// parameter is the one the two rows of element 36 leave out (0 to 0, then 2 to 12).
bool InPairSurr(ElementTable t, uint32_t c)
{
    return Pair(t, 23, c) == 1 || t[36]->GetIndParam(c, 1) == 1;
}
// Same pattern with parameter 2 of element 30, which the rows 0 to 1 and 3 to 9 skip.
bool InPairComp(ElementTable t, uint32_t c)
{
    return Pair(t, 23, c) == 1 || t[30]->GetIndParam(c, 2) == 1;
}
// Same pattern with parameter 1 of element 29, skipped between the rows 0 to 0 and 2 to 10.
bool InPairGate(ElementTable t, uint32_t c)
{
    return Pair(t, 23, c) == 1 || t[29]->GetIndParam(c, 1) == 1;
}
bool BusPair(ElementTable t, uint32_t c) { return Pair(t, 38, c) != 0; }
// The bus counterpart of InPairComp: element 38 replaces 23, and parameter 2 of element 44 is the
// one its rows skip.
bool BusPairComp(ElementTable t, uint32_t c)
{
    return Pair(t, 38, c) == 1 || t[44]->GetIndParam(c, 2) == 1;
}
bool AuxPair(ElementTable t, uint32_t c) { return Pair(t, 51, c) != 0; }
// The AUX counterpart: element 51, or parameter 2 of element 58, which its rows skip.
bool AuxPairComp(ElementTable t, uint32_t c)
{
    return Pair(t, 51, c) == 1 || t[58]->GetIndParam(c, 2) == 1;
}
}  // namespace

// One row: element, first and last parameter, both inclusive, as the ranges 0-7, 8-15, 16-19 and
// 20-23 of element 37 show. The sixth field is 0 in every row.
#define R(e, f, l, cat, mod, chk) {e, f, l, cat, mod, 0, chk}
// Twelve rows, three parameters apart, starting at a and ending at b. With a = 1 and b = 2 they
// cover 1-2, 4-5, up to 34-35; with a = b = 0 they cover 0, 3, up to 33. Used together on element
// 34, the two calls name each of the parameters 0 to 35 once.
#define SENDS12(e, a, b, cat, mod, chk)                                                      \
    R(e, 0 + a, 0 + b, cat, mod, chk), R(e, 3 + a, 3 + b, cat, mod, chk),                   \
        R(e, 6 + a, 6 + b, cat, mod, chk), R(e, 9 + a, 9 + b, cat, mod, chk),                \
        R(e, 12 + a, 12 + b, cat, mod, chk), R(e, 15 + a, 15 + b, cat, mod, chk),            \
        R(e, 18 + a, 18 + b, cat, mod, chk), R(e, 21 + a, 21 + b, cat, mod, chk),            \
        R(e, 24 + a, 24 + b, cat, mod, chk), R(e, 27 + a, 27 + b, cat, mod, chk),            \
        R(e, 30 + a, 30 + b, cat, mod, chk), R(e, 33 + a, 33 + b, cat, mod, chk)
// Eight single-parameter rows, two apart: a = 1 gives 1, 3, up to 15 and a = 0 gives 0, 2, up to
// 14, so a pair of calls covers 0 to 15.
#define SENDS8(e, a, cat, mod, chk)                                                          \
    R(e, 0 + a, 0 + a, cat, mod, chk), R(e, 2 + a, 2 + a, cat, mod, chk),                   \
        R(e, 4 + a, 4 + a, cat, mod, chk), R(e, 6 + a, 6 + a, cat, mod, chk),                \
        R(e, 8 + a, 8 + a, cat, mod, chk), R(e, 10 + a, 10 + a, cat, mod, chk),              \
        R(e, 12 + a, 12 + a, cat, mod, chk), R(e, 14 + a, 14 + a, cat, mod, chk)

// The groups hold 44, 30, 31, 13, 30 and 13 rows, 161 in sum. Keep the row count in step when
// editing: surplus rows fail to compile, but missing ones are silently filled with zeros at the
// end. A null check means the row has no pairing test, so code using the table must look before
// calling it.
const RecallSafeRow gRecallSafeTable[kRecallSafeRowCount] = {
    // inputs
    R(22, 0, 0, 0x20, 0x00, InPair), R(24, 0, 2, 0x20, 0x00, InPair),
    R(28, 0, 1, 0x20, 0x00, InPair), R(36, 0, 0, 0x20, 0x00, InPairSurr),
    R(36, 2, 12, 0x20, 0x00, InPairSurr), R(27, 0, 1, 0x21, 0x00, InPair),
    R(37, 0, 7, 0x21, 0x00, InPair), R(25, 0, 0, 0x22, 0x00, InPair),
    R(37, 8, 15, 0x22, 0x00, InPair), R(26, 0, 0, 0x23, 0x00, InPair),
    R(31, 0, 15, 0x24, 0x00, InPair), R(37, 20, 23, 0x24, 0x00, InPair),
    R(30, 0, 1, 0x25, 0x00, InPairComp), R(30, 3, 9, 0x25, 0x00, InPairComp),
    R(37, 16, 19, 0x25, 0x00, InPairComp), R(29, 0, 0, 0x26, 0x00, InPairGate),
    R(29, 2, 10, 0x26, 0x00, InPairGate),
    SENDS12(34, 1, 2, 0x27, 0x00, InPair),
    R(35, 0, 5, 0x27, 0x00, InPair),
    SENDS12(34, 0, 0, 0x28, 0x00, InPair),
    R(32, 0, 3, 0x29, 0x00, InPair), R(33, 0, 10, 0x2A, 0x00, InPair),
    // buses
    R(39, 0, 2, 0x20, 0x01, BusPair), R(43, 0, 1, 0x20, 0x01, BusPair),
    R(49, 0, 2, 0x20, 0x01, BusPair), R(42, 0, 1, 0x21, 0x01, BusPair),
    R(50, 0, 3, 0x21, 0x01, BusPair), R(40, 0, 0, 0x22, 0x01, BusPair),
    R(50, 4, 7, 0x22, 0x01, BusPair), R(45, 0, 15, 0x24, 0x01, BusPair),
    R(50, 12, 15, 0x24, 0x01, BusPair), R(44, 0, 1, 0x25, 0x01, BusPairComp),
    R(44, 3, 9, 0x25, 0x01, BusPairComp), R(50, 8, 11, 0x25, 0x01, BusPairComp),
    SENDS8(47, 1, 0x27, 0x01, BusPair),
    R(48, 0, 3, 0x27, 0x01, BusPair),
    SENDS8(47, 0, 0x28, 0x01, BusPair),
    R(46, 0, 1, 0x29, 0x01, BusPair),
    // AUX
    R(52, 0, 2, 0x20, 0x02, AuxPair), R(54, 0, 0, 0x20, 0x02, AuxPair),
    R(57, 0, 1, 0x20, 0x02, AuxPair), R(95, 0, 0, 0x20, 0x02, AuxPair),
    R(56, 0, 1, 0x21, 0x02, AuxPair), R(63, 0, 3, 0x21, 0x02, AuxPair),
    R(53, 0, 0, 0x22, 0x02, AuxPair), R(63, 4, 7, 0x22, 0x02, AuxPair),
    R(59, 0, 15, 0x24, 0x02, AuxPair), R(63, 12, 15, 0x24, 0x02, AuxPair),
    R(58, 0, 1, 0x25, 0x02, AuxPairComp), R(58, 3, 9, 0x25, 0x02, AuxPairComp),
    R(63, 8, 11, 0x25, 0x02, AuxPairComp),
    SENDS8(61, 1, 0x27, 0x02, AuxPair),
    R(62, 0, 3, 0x27, 0x02, AuxPair),
    SENDS8(61, 0, 0x28, 0x02, AuxPair),
    R(60, 0, 1, 0x29, 0x02, AuxPair),
    // matrix
    R(65, 0, 2, 0x20, 0x23, nullptr), R(69, 0, 1, 0x20, 0x23, nullptr),
    R(68, 0, 1, 0x21, 0x23, nullptr), R(73, 0, 3, 0x21, 0x23, nullptr),
    R(66, 0, 0, 0x22, 0x23, nullptr), R(73, 4, 7, 0x22, 0x23, nullptr),
    R(67, 0, 0, 0x23, 0x23, nullptr), R(71, 0, 15, 0x24, 0x23, nullptr),
    R(73, 12, 15, 0x24, 0x23, nullptr), R(70, 0, 1, 0x25, 0x23, nullptr),
    R(70, 3, 9, 0x25, 0x23, nullptr), R(73, 8, 11, 0x25, 0x23, nullptr),
    R(72, 0, 1, 0x29, 0x23, nullptr),
    // stereo
    R(75, 0, 2, 0x20, 0x24, nullptr), R(79, 0, 1, 0x20, 0x24, nullptr),
    R(78, 0, 1, 0x21, 0x24, nullptr), R(85, 0, 3, 0x21, 0x24, nullptr),
    R(76, 0, 0, 0x22, 0x24, nullptr), R(85, 4, 7, 0x22, 0x24, nullptr),
    R(77, 0, 0, 0x23, 0x24, nullptr), R(81, 0, 15, 0x24, 0x24, nullptr),
    R(85, 12, 15, 0x24, 0x24, nullptr), R(80, 0, 1, 0x25, 0x24, nullptr),
    R(80, 3, 9, 0x25, 0x24, nullptr), R(85, 8, 11, 0x25, 0x24, nullptr),
    SENDS8(83, 1, 0x27, 0x24, nullptr),
    R(84, 0, 3, 0x27, 0x24, nullptr),
    SENDS8(83, 0, 0x28, 0x24, nullptr),
    R(82, 0, 1, 0x29, 0x24, nullptr),
    // effects, graphic EQ, converter unit, remote, plug-in, group masters
    R(87, 0, 54, 0x00, 0x15, nullptr), R(86, 0, 39, 0x00, 0x16, nullptr),
    R(89, 0, 33, 0x00, 0x17, nullptr), R(90, 0, 73, 0x00, 0x18, nullptr),
    R(88, 0, 37, 0x00, 0x19, nullptr), R(91, 0, 2, 0x00, 0x1A, nullptr),
    R(20, 25, 25, 0x00, 0x1A, nullptr), R(92, 0, 0, 0x00, 0x1B, nullptr),
    R(20, 26, 26, 0x00, 0x1B, nullptr), R(93, 0, 2, 0x00, 0x1C, nullptr),
    R(21, 17, 17, 0x00, 0x1C, nullptr), R(94, 0, 0, 0x00, 0x1D, nullptr),
    R(21, 18, 18, 0x00, 0x1D, nullptr),
};

#undef SENDS8
#undef SENDS12
#undef R

// The three lists run in parallel: the same position holds the matching entry in each. The order
// is not ascending (98 comes before 96), so don't sort them.
const uint16_t gSceneRecallSafeList[kSettingListSize] = {
    14, 1, 14, 2, 7, 8, 9, 10, 11, 12, 13, 98, 96, 97, 99, 100, 101, 102, 0};
// Matches the scene list by position: 7 to 14 become 227 to 234, and 96 to 102 become 248 to 254.
const uint16_t gGlobalRecallSafeList[kSettingListSize] = {
    234, 1, 234, 2, 227, 228, 229, 230, 231, 232, 233, 250, 248, 249, 251, 252, 253, 254, 0};
// Again by position: 7 to 14 become 352 to 359 less the last, which is 366, and 96 to 102 become
// 359 to 365. The second and fourth entries are 0 and 1 here, not 1 and 2.
const uint16_t gGlobalPasteList[kSettingListSize] = {
    366, 0, 366, 1, 352, 353, 354, 355, 356, 357, 358, 361, 359, 360, 362, 363, 364, 365, 0};
