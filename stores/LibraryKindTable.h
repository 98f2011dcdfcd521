#pragma once
// Per-kind facts the library document store needs: the record category of a
// library file, the number of read-only preset entries that come before the
// user entries, and the item sizes a library file may carry. The library
// window's disk layout sits here as well so that all of it is read in one place.

#include <cstdint>

// Library kinds as the library window numbers them.
enum : int32_t {
  kLibKindScene = 0,
  kLibKindChannel = 1,
  kLibKindGate = 2,
  kLibKindComp = 3,
  kLibKindEQ = 4,
  kLibKindGEQ = 5,
  kLibKindEffect = 6,
  kLibKindInPatch = 7,
  kLibKindOutPatch = 8,
  kLibKindBusToStereo = 9,
  kLibKindSurroundMonitor = 10,
  kLibKindAutomix = 11,
  kLibKindCount = 12,
};

// Container category of a library kind; 0 for kinds without one.
uint8_t libraryCategory(int32_t kind);
// Library kind whose files carry `category`; -1 for none.
int32_t libraryKindOfCategory(int category);
// Preset entries before the user entries: disk item i is entry i + this.
int32_t libraryReadOnlyCount(int32_t kind);
// Whether a library file item of `length` bytes can be an entry of the kind:
// at least the bare entry frame (title, version, attribute, checksum), even,
// and no larger than the largest entry the console keeps; automix entries are
// a 1,024-byte header and compressed chunks, up to the automix memory.
bool libraryItemLengthValid(int32_t kind, uint32_t length);
// The largest item a library file of the kind may carry.
uint32_t libraryItemMaxLength(int32_t kind);

struct LibraryDiskLayout {
  int32_t kind;
  int32_t items;
};
// The disks of the library window's file lists, in order.
constexpr int kLibraryWindowDiskCount = 10;
extern const LibraryDiskLayout kLibraryWindowDisks[kLibraryWindowDiskCount];
