#pragma once
// Block compression of memory images in the LH5 layout: a big-endian 32-bit
// uncompressed length followed by an lh5 block bit stream with a 1,024-byte
// dictionary and matches of at most 255 bytes. Scene slots and automix chunks
// are kept in this form.

#include <cstdint>

// Compresses `length` bytes from `source` into `destination` and returns the
// stream size including the 4-byte length; for length 0 it writes the four
// zero bytes of the header and returns 0. `destination` must hold
// mem_Lh5CompBound(length) bytes. A negative length writes nothing and gives
// -1 ("MEM:Out Of Range").
int32_t mem_Lh5Comp(const uint8_t* source, int32_t length, uint8_t* destination);

// Room that mem_Lh5Comp may need for `length` source bytes (incompressible
// data grows a little). 0 for a negative length.
int32_t mem_Lh5CompBound(int32_t length);

// Expands the stream of `sourceLength` bytes at `source` into `destination`,
// which has room for `capacity` bytes. Returns the expanded length N (0 for an
// empty stream), or a negative memory status:
//   kMemBufferTooSmall (-16)  N is larger than `capacity`;
//   kMemWrongDataSize  (-6)   the stream is damaged: shorter than its header,
//                             an incomplete or oversubscribed code table, a
//                             count outside its table, a block of no items,
//                             a read past `sourceLength`, or an item that
//                             would write past N.
// On failure the first `capacity` bytes of `destination` may have been
// written; nothing beyond N or `capacity` ever is.
int32_t mem_Lh5Decomp(const uint8_t* source, int32_t sourceLength, uint8_t* destination,
                      int32_t capacity);

// The fill and copy of the codec; they forward to mem_Fill and mem_Copy
// (source argument first).
void mem_fill_byte(uint8_t* destination, uint32_t count, uint8_t value);
void mem_copy_byte(const uint8_t* source, uint8_t* destination, uint32_t count);
