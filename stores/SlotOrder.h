#pragma once
// Slot order tables of the scene memory and the automix library: one
// big-endian 16-bit stored-entry number per slot, so that inserting, sorting
// and swapping slots moves numbers instead of stored data.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/MemStatus.h"
#include "model/MemUtil.h"

// Every slot shows its own entry.
inline void mem_SlotOrderIdentity(uint8_t* table, uint16_t numSlots) {
  for (uint16_t s = 0; s < numSlots; ++s) mem_PutBE16(table + 2 * s, s);
}

// True when the table names every entry below `numSlots` exactly once.
inline bool mem_SlotOrderIsPermutation(const uint8_t* table, uint16_t numSlots) {
  std::vector<bool> seen(numSlots);
  for (uint16_t s = 0; s < numSlots; ++s) {
    const uint16_t e = mem_GetBE16(table + 2 * s);
    if (e >= numSlots || seen[e]) return false;
    seen[e] = true;
  }
  return true;
}

// Checks a move of `count` slots from `from` to `to` (swap: exchanging the
// two blocks, which must not overlap; insert: the block lands before `to`,
// at most at the end). A read-only slot in either block refuses the move.
template <class ReadOnly>
MemStatus mem_SlotOrderCheckMove(uint16_t from, uint16_t to, uint16_t count, bool isSwap,
                                 uint16_t numSlots, ReadOnly isReadOnly) {
  if (from == to || count == 0) return kMemOutOfRange;
  const uint32_t e = uint32_t(from) + count - 1;
  const uint32_t f = uint32_t(to) + count - 1;
  if (isSwap) {
    if (f >= numSlots || e >= numSlots) return kMemOutOfRange;
    if ((from <= to && e >= to) || (to <= from && f >= from)) return kMemOutOfRange;
  } else {
    if (e >= numSlots || (from <= to && e >= to)) return kMemOutOfRange;
    // An insert moving down the list ends just before `to`, at most at the end.
    if (from < to && to > numSlots) return kMemOutOfRange;
  }
  for (uint32_t s = from; s <= e && s < numSlots; ++s)
    if (isReadOnly(uint16_t(s))) return kMemReadOnly;
  for (uint32_t s = to; s <= f && s < numSlots; ++s)
    if (isReadOnly(uint16_t(s))) return kMemReadOnly;
  return kMemNoError;
}

// Moves the block of `count` slots at `from` to stand before slot `to`
// (checked with mem_SlotOrderCheckMove); the slots between close up.
inline void mem_SlotOrderInsert(uint8_t* table, uint16_t from, uint16_t to, uint16_t count) {
  if (from < to)
    std::rotate(table + 2 * from, table + 2 * (from + count), table + 2 * to);
  else
    std::rotate(table + 2 * to, table + 2 * from, table + 2 * (from + count));
}

// Exchanges two blocks of `count` slots (checked with mem_SlotOrderCheckMove).
inline void mem_SlotOrderSwap(uint8_t* table, uint16_t a, uint16_t b, uint16_t count) {
  std::swap_ranges(table + 2 * a, table + 2 * (a + count), table + 2 * b);
}
