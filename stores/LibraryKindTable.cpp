/*
 * Maps library kinds to their category, read-only entry count and allowed item sizes, using tables
 * indexed by kind. Kinds out of range get category 0 and no read-only entries, so those lookups
 * need no check by the caller.
 */
#include "stores/LibraryKindTable.h"

namespace {

// Indexed by library kind 0-11.
constexpr uint8_t kCategory[kLibKindCount] = {0x10, 0x35, 0x32, 0x33, 0x31, 0x36,
                                              0x34, 0x37, 0x38, 0x00, 0x00, 0x20};
// Read in step with kCategory: kind 3 has category 0x33 and 37 read-only entries. A value missing
// at the end of either list would silently become 0.
constexpr int32_t kReadOnly[kLibKindCount] = {1, 2, 5, 37, 41, 1, 45, 1, 1, 0, 0, 1};

// Entry frame: 16-byte title, 2-byte version, attribute byte padded to even,
// 2-byte checksum.
constexpr uint32_t kMinEntrySize = 20;
// The scene memory's work size, the largest blob any library keeps.
constexpr uint32_t kMaxEntrySize = 12032;
constexpr uint32_t kAutomixHeaderSize = 1024;
constexpr uint32_t kAutomixMemorySize = 7251968;

}  // namespace

const LibraryDiskLayout kLibraryWindowDisks[kLibraryWindowDiskCount] = {
    {kLibKindScene, 99}, {kLibKindChannel, 127}, {kLibKindGate, 124},    {kLibKindComp, 92},
    {kLibKindEQ, 160},   {kLibKindInPatch, 32},  {kLibKindOutPatch, 32}, {kLibKindEffect, 84},
    {kLibKindGEQ, 0},    {kLibKindAutomix, 0},
};

uint8_t libraryCategory(int32_t kind) {
  return kind >= 0 && kind < kLibKindCount ? kCategory[kind] : 0;
}

int32_t libraryKindOfCategory(int category) {
  // Two kinds share category 0, so it cannot name one and gives -1.
  for (int32_t kind = 0; kind < kLibKindCount; ++kind)
    if (category != 0 && kCategory[kind] == category) return kind;
  return -1;
}

int32_t libraryReadOnlyCount(int32_t kind) {
  return kind >= 0 && kind < kLibKindCount ? kReadOnly[kind] : 0;
}

uint32_t libraryItemMaxLength(int32_t kind) {
  return kind == kLibKindAutomix ? kAutomixMemorySize : kMaxEntrySize;
}

bool libraryItemLengthValid(int32_t kind, uint32_t length) {
  // Automix lengths may be odd; for other kinds 20 and 12,032 pass and 21 fails.
  if (kind == kLibKindAutomix) return length >= kAutomixHeaderSize && length <= kAutomixMemorySize;
  return length >= kMinEntrySize && length <= libraryItemMaxLength(kind) && length % 2 == 0;
}
