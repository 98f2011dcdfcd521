// Automix library: chunking, expansion checks, capacities and the index table.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "model/MemUtil.h"
#include "stores/AutomixLibrary.h"

namespace {
// Builds an uncompressed automix: a 1,024-byte header, then body bytes. The header holds the
// signature at 4, the body length in big-endian order at 36 and the title at 40; its other bytes,
// the chunk count at 0 included, stay zero. The same seed gives the same body, so a test can
// rebuild it later for a comparison.
std::vector<uint8_t> Expanded(uint32_t body, uint32_t seed = 1,
                              const char* title = "Automix title   ") {
  std::vector<uint8_t> blob(size_t(1024) + body, 0);  // in size_t: no wrap for a huge body
  std::memcpy(blob.data() + 4, "AmxFile ", 8);
  mem_PutBE32(blob.data() + 36, body);
  // Takes 16 bytes with no regard to a terminator, so a title must be padded with spaces to that
  // length.
  std::memcpy(blob.data() + 40, title, 16);
  std::mt19937 rng(seed);
  // Keeping to the values 0 to 6 leaves the compressor redundancy to work on.
  for (uint32_t i = 0; i < body; ++i) blob[1024 + i] = uint8_t(rng() % 7);
  return blob;
}

// Uses EXPECT rather than ASSERT because a gtest ASSERT returns void and cannot stand in a
// function with a result.
std::vector<uint8_t> Compressed(CAutomixLibrary& lib, const std::vector<uint8_t>& expanded) {
  std::vector<uint8_t> out(CAutomixLibrary::CompressBound(uint32_t(expanded.size())));
  uint32_t size = 0;
  EXPECT_EQ(lib.CompressData(expanded.data(), uint32_t(expanded.size()), out.data(), &size,
                             uint32_t(out.size())),
            0);
  // Cuts the worst-case buffer to the size reported, since Chunks and the truncation cases take
  // the end of the vector as the end of the blob.
  out.resize(size);
  return out;
}

// Lengths of the chunks of a compressed blob.
std::vector<uint32_t> Chunks(const std::vector<uint8_t>& c) {
  std::vector<uint32_t> out;
  // Chunks follow the header back to back: a big-endian length, then that many bytes of stream,
  // which begin with the stream's own expanded length.
  size_t pos = 1024;
  for (uint32_t i = 0; i < mem_GetBE32(c.data()); ++i) {
    out.push_back(mem_GetBE32(c.data() + pos + 4));  // expanded length of the stream
    // The length word does not count itself, hence the extra 4.
    pos += 4 + mem_GetBE32(c.data() + pos);
  }
  // The walk must land on the last byte's end; a gap or a leftover means that count and lengths
  // disagree.
  EXPECT_EQ(pos, c.size());
  return out;
}
}  // namespace

class AutomixLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { lib.Initialize(nullptr); }
  CAutomixLibrary lib;
};

TEST_F(AutomixLibraryTest, ChunksOf2048BodyBytes) {
  struct Case {
    uint32_t body;
    // The last chunk takes the rest: 5000 − 2 × 2048 = 904, and 2049 leaves a chunk of a single
    // byte.
    std::vector<uint32_t> chunks;
  } cases[] = {{1, {1}}, {2048, {2048}}, {2049, {2048, 1}}, {5000, {2048, 2048, 904}}};
  for (const Case& c : cases) {
    const auto expanded = Expanded(c.body);
    const auto compressed = Compressed(lib, expanded);
    EXPECT_EQ(Chunks(compressed), c.chunks) << c.body;
    std::vector<uint8_t> back(expanded.size());
    ASSERT_EQ(lib.ExpandData(compressed.data(), uint32_t(compressed.size()), back.data(),
                             uint32_t(back.size())),
              0);
    std::vector<uint8_t> want = expanded;
    // Expanded left these four bytes zero, while for 5,000 body bytes the expanded copy carries a
    // 3 here.
    std::memcpy(want.data(), compressed.data(), 4);  // the chunk count stays in the header
    EXPECT_EQ(back, want) << c.body;
    // One byte less than header plus body is already refused.
    EXPECT_EQ(lib.ExpandData(compressed.data(), uint32_t(compressed.size()), back.data(),
                             uint32_t(back.size() - 1)),
              kMemBufferTooSmall);
  }
  std::vector<uint8_t> small(10);
  uint32_t size = 0;
  EXPECT_EQ(lib.CompressData(Expanded(100).data(), 1124, small.data(), &size, 10),
            kMemBufferTooSmall);
  // A header without a body is refused as such, although the 10-byte output would be too small as
  // well.
  EXPECT_EQ(lib.CompressData(Expanded(0).data(), 1024, small.data(), &size, 10), kMemOutOfRange);
}

TEST_F(AutomixLibraryTest, DamagedBlobsAreRefused) {
  // 3,000 body bytes make two chunks, 2,048 and 952, so the counts 3 and 1 below are each wrong by
  // one.
  const auto good = Compressed(lib, Expanded(3000));
  std::vector<uint8_t> out(1024 + 3000 + 64);
  auto expand = [&](const std::vector<uint8_t>& b, uint32_t size) {
    return lib.ExpandData(b.data(), size, out.data(), uint32_t(out.size()));
  };
  // Hands f a fresh copy of the good blob, so one case's damage does not reach the next.
  auto edit = [&](auto f) {
    auto b = good;
    f(b);
    return b;
  };
  const uint32_t first = 1024;
  const uint32_t firstLen = mem_GetBE32(good.data() + first);
  // The size is kept apart from the blob so that a case can claim fewer bytes than the vector
  // holds.
  struct Case {
    const char* name;
    std::vector<uint8_t> blob;
    uint32_t size;
    MemStatus expected;
  } cases[] = {
      {"header only", good, 1024, kMemOutOfRange},
      {"short", good, 100, kMemOutOfRange},
      {"byte 12", edit([](auto& b) { b[12] = 'x'; }), uint32_t(good.size()), kMemInvalidCheckSum},
      {"signature", edit([](auto& b) { b[5] = 'x'; }), uint32_t(good.size()), kMemInvalidCheckSum},
      {"chunk past the input", edit([&](auto& b) { mem_PutBE32(b.data() + first, 100000); }),
       uint32_t(good.size()), kMemWrongDataSize},
      {"stream length above 2048", edit([&](auto& b) { mem_PutBE32(b.data() + first + 4, 2049); }),
       uint32_t(good.size()), kMemWrongDataSize},
      {"truncated", good, uint32_t(good.size() - 3), kMemWrongDataSize},
      {"too many chunks", edit([](auto& b) { mem_PutBE32(b.data(), 3); }), uint32_t(good.size()),
       kMemWrongDataSize},
      {"too few chunks", edit([](auto& b) { mem_PutBE32(b.data(), 1); }), uint32_t(good.size()),
       kMemWrongDataSize},
      {"body larger than the room", edit([](auto& b) { mem_PutBE32(b.data() + 36, 100000); }),
       uint32_t(good.size()), kMemBufferTooSmall},
      {"damaged stream", edit([&](auto& b) {
         // Starts 8 bytes into the stream, past its expanded length, and stops at the end of the
         // first chunk. Both length words stay valid, so the refusal has to come from decoding.
         for (uint32_t i = 8; i < firstLen; ++i) b[first + 4 + i] ^= 0x5A;
       }),
       uint32_t(good.size()), kMemWrongDataSize},
  };
  for (const Case& c : cases) EXPECT_EQ(expand(c.blob, c.size), c.expected) << c.name;
  EXPECT_EQ(lib.ExpandData(nullptr, 5000, out.data(), 5000), kMemOutOfRange);

  // A header promising less than its chunks hold: the first chunk's 2,048
  // bytes do not fit the room left, and nothing is written past it.
  const auto shortBody = edit([](auto& b) { mem_PutBE32(b.data() + 36, 2000); });
  // Exactly what the edited header asks for, so the check of the whole body against the room
  // passes and the chunk itself has to be refused.
  std::vector<uint8_t> exact(1024 + 2000);
  EXPECT_EQ(lib.ExpandData(shortBody.data(), uint32_t(shortBody.size()), exact.data(),
                           uint32_t(exact.size())),
            kMemWrongDataSize);

  // Length before content: blobs too short for their signature or header,
  // each in a buffer of exactly its size.
  for (uint32_t n : {1u, 5u, 12u, 13u, 1024u}) {
    const std::vector<uint8_t> cut(good.begin(), good.begin() + n);
    EXPECT_NE(lib.ExpandData(cut.data(), n, out.data(), uint32_t(out.size())), kMemNoError) << n;
    EXPECT_NE(lib.SetCurrentDataWithExpand(cut.data(), n, 0), kMemNoError) << n;
    // SetData needs 13 bytes, up to and including byte 12. The longer cuts are left out because it
    // does not expand what it is given and could accept them.
    if (n < 13) {
      EXPECT_EQ(lib.SetData(5, cut.data(), n, 0, 0), kMemOutOfRange) << n;
    }
  }
  EXPECT_FALSE(lib.HasValidData(5));

  // A store or recall of a damaged blob changes neither the entry nor the current automix.
  ASSERT_EQ(lib.Store(3, good.data(), uint32_t(good.size())), 0);
  // Read after the good Store, which also sets the current automix.
  const uint32_t current = lib.GetCurrentDataSize();
  const auto bad = edit([&](auto& b) { mem_PutBE32(b.data() + first + 4, 2049); });
  EXPECT_EQ(lib.Store(3, bad.data(), uint32_t(bad.size())), kMemWrongDataSize);
  EXPECT_EQ(lib.GetDataSize(3), good.size());
  EXPECT_EQ(lib.SetCurrentDataWithExpand(bad.data(), uint32_t(bad.size()), 0), kMemWrongDataSize);
  EXPECT_EQ(lib.GetCurrentDataSize(), current);
  // SetData takes the same blob that Store refused; its damage shows when Recall expands it.
  ASSERT_EQ(lib.SetData(4, bad.data(), uint32_t(bad.size()), 0, 0), 0);
  EXPECT_EQ(lib.Recall(4), kMemWrongDataSize);
  EXPECT_EQ(lib.GetCurrentDataSize(), current);
}

TEST_F(AutomixLibraryTest, EntriesTitlesProtectAndRecall) {
  const auto c = Compressed(lib, Expanded(4000, 3, "Mix one         "));
  // Number 0 cannot be stored to; the tests below find the undo copy there.
  EXPECT_EQ(lib.Store(0, c.data(), uint32_t(c.size())), kMemReadOnly);
  ASSERT_EQ(lib.Store(2, c.data(), uint32_t(c.size())), 0);
  // Store also expands the blob into the current automix: 1,024 + 4,000 bytes.
  EXPECT_EQ(lib.GetCurrentDataSize(), 5024u);
  char title[17];
  ASSERT_EQ(lib.GetTitle(2, title), 0);
  EXPECT_STREQ(title, "Mix one         ");
  EXPECT_EQ(lib.GetTitle(5, title), kMemNoData);
  // The title buffer is filled even when the call reports no data, here with a 16-character
  // placeholder.
  EXPECT_STREQ(title, "[   No Data!   ]");
  // Protection blocks renaming, storing and clearing until it is taken off again.
  ASSERT_EQ(lib.SetProtect(2, 1), 0);
  EXPECT_EQ(lib.SetTitle(2, "x               "), kMemProtected);
  EXPECT_EQ(lib.Store(2, c.data(), uint32_t(c.size())), kMemProtected);
  EXPECT_EQ(lib.Clear(2), kMemProtected);
  ASSERT_EQ(lib.SetProtect(2, 0), 0);
  ASSERT_EQ(lib.SetTitle(2, "Renamed         "), 0);
  lib.GetTitle(2, title);
  EXPECT_STREQ(title, "Renamed         ");

  // Emptied first, so that the bytes compared below must come from Recall.
  ASSERT_EQ(lib.ClearCurrent(), 0);
  ASSERT_EQ(lib.Recall(2), 0);
  std::vector<uint8_t> current(5024);
  ASSERT_EQ(lib.GetCurrentData(current.data(), 5024), 0);
  // Compares the body alone, as the header now differs in its title and chunk count.
  EXPECT_EQ(std::memcmp(current.data() + 1024, Expanded(4000, 3).data() + 1024, 4000), 0);
  EXPECT_EQ(lib.GetCurrentData(current.data(), 5023), kMemBufferTooSmall);
  EXPECT_EQ(lib.Recall(7), kMemNoData);
  // Entries run from 1 to 16; 7 is valid but empty, 17 lies past the end.
  EXPECT_EQ(lib.Recall(17), kMemOutOfRange);

  // Occupancy counts whole blocks.
  std::vector<uint8_t> tiny = {0, 0, 0, 0, 'A', 'm', 'x', 'F', 'i', 'l', 'e', ' ', 0};
  const uint32_t used = lib.GetUsedMemSize();
  ASSERT_EQ(lib.SetData(9, tiny.data(), uint32_t(tiny.size()), 0, 0), 0);
  // 13 bytes occupy a full block of 1,024.
  EXPECT_EQ(lib.GetUsedMemSize(), used + 1024);
  EXPECT_EQ(lib.GetProtect(9), 0);
  // The title sits at offset 40, beyond the end of a 13-byte entry.
  EXPECT_EQ(lib.SetTitle(9, "x               "), kMemWrongDataSize);
  tiny[12] = 1;
  EXPECT_EQ(lib.SetData(10, tiny.data(), uint32_t(tiny.size()), 0, 0), kMemInvalidCheckSum);
  // Byte 12 is still wrong here, yet the length is what gets reported, so it is checked first.
  EXPECT_EQ(lib.SetData(10, tiny.data(), 5, 0, 0), kMemOutOfRange);
}

TEST_F(AutomixLibraryTest, CapacityRefusals) {
  // Online with console figures: the console's free memory (0 here) decides.
  const auto c = Compressed(lib, Expanded(4000));
  lib.SetOnLine(1);
  // The two calls differ in the fourth argument alone: 1 brings in the console's figures, 0 leaves
  // them out.
  EXPECT_EQ(lib.SetData(3, c.data(), uint32_t(c.size()), 1, 0), kMemNoRoom);
  EXPECT_EQ(lib.SetData(3, c.data(), uint32_t(c.size()), 0, 0), 0);
  EXPECT_EQ(lib.CheckRemoteMemCapacity(), kMemNoRoom);
  lib.SetOnLine(0);
  EXPECT_EQ(lib.CheckRemoteMemCapacity(), 0);

  // Locally: a current automix larger than the capacity is refused.
  auto huge = Expanded(0);
  // The blob itself is just 3,072 bytes; the refusal rests on the length its header promises.
  mem_PutBE32(huge.data() + 36, CAutomixLibrary::kLocalCapacity + 1);
  huge.resize(1024 + 2048);
  mem_PutBE32(huge.data(), 1);
  EXPECT_EQ(lib.SetCurrentDataWithExpand(huge.data(), uint32_t(huge.size()), 0), kMemNoRoom);

  // Locally: an entry larger than the library's free memory is refused.
  std::vector<uint8_t> big = Expanded(0);
  // The added zeros leave signature and byte 12 valid, so size is the one ground for refusal.
  big.resize(CAutomixLibrary::kLocalCapacity + 1);
  EXPECT_EQ(lib.SetData(4, big.data(), uint32_t(big.size()), 0, 0), kMemNoRoom);
  EXPECT_FALSE(lib.HasValidData(4));
}

TEST_F(AutomixLibraryTest, OrderAndIndexTable) {
  const auto a = Compressed(lib, Expanded(10, 1, "A               "));
  const auto b = Compressed(lib, Expanded(10, 2, "B               "));
  ASSERT_EQ(lib.SetData(3, a.data(), uint32_t(a.size()), 0, 0), 0);
  ASSERT_EQ(lib.SetData(8, b.data(), uint32_t(b.size()), 0, 0), 0);
  ASSERT_EQ(lib.InsertLibrary(3, 9, 1, 0), 0);  // 3 ends just before 9
  // Taking out 3 moves 4 to 8 down by one: A lands at 8, and B goes from 8 to 7.
  char title[17];
  lib.GetTitle(8, title);
  EXPECT_STREQ(title, "A               ");
  lib.GetTitle(7, title);
  EXPECT_STREQ(title, "B               ");
  EXPECT_EQ(lib.InsertLibrary(3, 18, 1, 0), kMemOutOfRange);
  // 17 is allowed as the position after the last entry, where the pair 15 and 16 already ends; 18
  // is not.
  EXPECT_EQ(lib.InsertLibrary(15, 17, 2, 0), 0);
  EXPECT_EQ(lib.SwapLibrary(0, 5, 1, 0), kMemReadOnly);
  // The ranges 4-5 and 5-6 overlap.
  EXPECT_EQ(lib.SwapLibrary(4, 5, 2, 0), kMemOutOfRange);

  // 17 big-endian 16-bit values, for numbers 0 to 16.
  uint8_t table[34];
  lib.GetLibIndexTable(table);
  uint8_t bad[34];
  std::memcpy(bad, table, 34);
  mem_PutBE16(bad + 2 * 5, mem_GetBE16(bad + 2 * 6));  // duplicate
  EXPECT_EQ(lib.SetLibIndexTable(bad), kMemOutOfRange);
  std::memcpy(bad, table, 34);
  std::swap(bad[0], bad[2]);
  std::swap(bad[1], bad[3]);  // number 0 moved
  EXPECT_EQ(lib.SetLibIndexTable(bad), kMemOutOfRange);
  // Both refused tables must have left the order as it was.
  uint8_t now[34];
  lib.GetLibIndexTable(now);
  EXPECT_EQ(std::memcmp(now, table, 34), 0);
  std::memcpy(bad, table, 34);
  // Exchanges the values of numbers 2 and 3; a permutation that leaves number 0 in place is
  // accepted.
  std::swap(bad[4], bad[6]);
  std::swap(bad[5], bad[7]);
  EXPECT_EQ(lib.SetLibIndexTable(bad), 0);
}

TEST_F(AutomixLibraryTest, ExpandCopyToUndoAndRecordAccess) {
  const auto expanded = Expanded(3000, 4);
  const auto compressed = Compressed(lib, expanded);
  ASSERT_EQ(lib.SetData(3, compressed.data(), uint32_t(compressed.size()), 0, 0), 0);
  const uint32_t used = lib.GetUsedMemSize();

  EXPECT_EQ(lib.ExpandCopyToUndo(0), kMemOutOfRange);
  EXPECT_EQ(lib.ExpandCopyToUndo(17), kMemOutOfRange);
  EXPECT_EQ(lib.ExpandCopyToUndo(4), kMemNoData);
  ASSERT_EQ(lib.ExpandCopyToUndo(3), 0);
  const CAmxMemFile& undo = *lib.GetFile(0);
  ASSERT_EQ(undo.size, expanded.size());
  // Skips the first four bytes, where the expanded copy has its chunk count and the source has
  // zero.
  EXPECT_EQ(0, std::memcmp(undo.data.data() + 4, expanded.data() + 4, expanded.size() - 4));
  EXPECT_EQ(lib.GetUsedMemSize(), used) << "number 0 is not counted";

  CAmxMemFile a, b;
  uint8_t out[4] = {};
  const uint8_t bytes[3] = {1, 2, 3};
  EXPECT_EQ(a.Read(out, 2), kMemNoData);
  EXPECT_EQ(a.CopyAmxFile(b), kMemNoData);
  EXPECT_EQ(a.Write(nullptr, 3), kMemOutOfRange);
  ASSERT_EQ(a.Write(bytes, 3), 0);
  // Asking for more than is held fails outright instead of giving a partial read.
  EXPECT_EQ(a.Read(out, 4), kMemWrongDataSize);
  ASSERT_EQ(a.Read(out, 3), 0);
  EXPECT_EQ(out[2], 3);
  ASSERT_EQ(a.CopyAmxFile(b), 0);
  EXPECT_EQ(b.data, a.data);
  a.Clear();
  EXPECT_EQ(a.size, 0u);

  CAutomixLibrary* made = amx_InitAmxLibrary(nullptr);
  // A library made by amx_InitAmxLibrary is handed back through amx_TerminateAmxLibrary.
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->HasValidData(1));
  amx_TerminateAmxLibrary(made);
}
