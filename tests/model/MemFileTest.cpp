/*
 * Tests a small file store that keeps its files in chains of fixed-size sectors. The fixture sets
 * up 8 sectors of 512 bytes for 4 files, and the tests follow free space, file size and position
 * through opening, writing, reading and cutting. Lengths go in by reference and may come back
 * smaller, so a test sets the length again before a new call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/MemFile.h"

namespace {

class MemFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(store.Initialize(512, 8, 4, 0), 0); }
  MemStatus WriteBytes(uint16_t file, uint32_t n, uint8_t fill) {
    std::vector<uint8_t> data(n, fill);
    uint32_t len = n;
    return store.Write(file, len, data.data());
  }
  CMemFile store;
};

TEST_F(MemFileTest, WritesChainSectorsAndReadsBack) {
  ASSERT_EQ(store.Open(0, CMemFile::kWrite), 0);
  ASSERT_EQ(WriteBytes(0, 513, 0xAB), 0);
  uint16_t count = 0;
  store.GetNumSectorsForFile(0, count);
  // 513 bytes need a second sector for the last byte. Free memory falls by whole sectors, and
  // GetEOF with 1 as its last argument gives the size rounded up, 1024 instead of 513.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(store.FreeMem(), 6u * 512);
  uint32_t size = 0;
  store.GetEOF(0, size, 1);
  EXPECT_EQ(size, 1024u);
  store.Close(0);

  // A second file takes the next free sectors; the first keeps its bytes.
  ASSERT_EQ(store.Open(1, CMemFile::kWrite), 0);
  ASSERT_EQ(WriteBytes(1, 600, 0x11), 0);
  store.Close(1);
  ASSERT_EQ(store.Open(0, CMemFile::kRead), 0);
  std::vector<uint8_t> out(513);
  uint32_t len = 513;
  ASSERT_EQ(store.Read(0, len, out.data()), 0);
  EXPECT_EQ(out, std::vector<uint8_t>(513, 0xAB));

  // Reads stop at the end of the file.
  store.SetFPos(0, 500);
  len = 100;
  // From position 500 only 13 of the 513 bytes remain. The call reports an error but still returns
  // the number of bytes available in len.
  EXPECT_EQ(store.Read(0, len, out.data()), kFileOutOfRange);
  EXPECT_EQ(len, 13u);
  EXPECT_EQ(store.SetFPos(0, 514), kFileOutOfRange);

  // A missing buffer is refused and moves nothing.
  store.SetFPos(0, 0);
  len = 4;
  EXPECT_EQ(store.Read(0, len, nullptr), kFileOutOfRange);
  uint32_t pos = 9;
  store.GetFPos(0, pos);
  EXPECT_EQ(pos, 0u);
  store.Close(0);
  ASSERT_EQ(store.Open(0, CMemFile::kWrite), 0);
  len = 4;
  EXPECT_EQ(store.Write(0, len, nullptr), kFileOutOfRange);
  // The size is still 513, so opening for writing does not truncate the file, and the refused
  // write added nothing.
  store.GetEOF(0, size, 0);
  EXPECT_EQ(size, 513u);
}

TEST_F(MemFileTest, RoomModesAndTruncation) {
  ASSERT_EQ(store.Open(0, CMemFile::kWrite), 0);
  ASSERT_EQ(WriteBytes(0, 7 * 512, 1), 0);
  // One free sector left: even one byte needs more than 512 free bytes.
  EXPECT_EQ(WriteBytes(0, 1, 2), kFileNoRoom);
  uint32_t size = 0;
  store.GetEOF(0, size, 0);
  EXPECT_EQ(size, 7u * 512);

  EXPECT_EQ(store.Open(0, CMemFile::kWrite), kFileAlreadyOpened);
  EXPECT_EQ(store.Open(1, 3), kFileOutOfRange);
  store.SetAttribute(2, CMemFile::kAttrReadOnly);
  EXPECT_EQ(store.Open(2, CMemFile::kWrite), kFileReadOnly);
  EXPECT_EQ(store.Open(9, CMemFile::kRead), kFileOutOfRange);
  ASSERT_EQ(store.Open(3, CMemFile::kRead), 0);
  uint8_t b = 0;
  uint32_t len = 1;
  EXPECT_EQ(store.Write(3, len, &b), kFileNoRoom);  // room is checked first
  // The permission is checked before the content: file 3 is empty, yet the answer is not
  // kFileNoData, as it is for the empty file 0 at the end.
  EXPECT_EQ(store.SetEOF(3, 0), kFileWrongPermission);

  EXPECT_EQ(store.SetEOF(0, 7 * 512), 0);
  EXPECT_EQ(store.FreeMem(), 512u);
  // Cutting to 1000 bytes keeps two sectors and frees the rest, so 6 of 8 are available. SetEOF
  // can only shorten a file, which is why 2000 is refused afterwards.
  EXPECT_EQ(store.SetEOF(0, 1000), 0);
  EXPECT_EQ(store.FreeMem(), 6u * 512);
  EXPECT_EQ(store.SetEOF(0, 2000), kFileOutOfRange);
  EXPECT_EQ(store.SetEOF(0, 0), 0);
  EXPECT_EQ(store.FreeMem(), 8u * 512);
  EXPECT_EQ(store.SetEOF(0, 0), kFileNoData);
}

TEST_F(MemFileTest, InitialisationStates) {
  CMemFile fresh;
  uint32_t size = 0;
  EXPECT_EQ(fresh.GetEOF(0, size, 0), kFileNotInitialized);
  EXPECT_EQ(fresh.FreeMem(), 0u);
  // A refused initialisation leaves the store uninitialised, so a later valid call returns 0 and
  // does not count as the second one.
  EXPECT_EQ(fresh.Initialize(512, 0xFFFF, 4, 1), kFileOutOfRange);
  EXPECT_FALSE(fresh.IsInitialized());
  EXPECT_EQ(fresh.Initialize(500, 4, 4, 1), kFileOutOfRange);
  EXPECT_EQ(fresh.Initialize(512, 4, 4, 1), 0);

  // A second initialisation with clear empties every file but still reports it.
  ASSERT_EQ(store.Open(0, CMemFile::kWrite), 0);
  ASSERT_EQ(WriteBytes(0, 100, 1), 0);
  EXPECT_EQ(store.Initialize(512, 8, 4, 0), kFileInitializedTwice);
  store.GetEOF(0, size, 0);
  EXPECT_EQ(size, 100u);
  EXPECT_EQ(store.Initialize(512, 8, 4, 1), kFileInitializedTwice);
  store.GetEOF(0, size, 0);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(store.FreeMem(), 8u * 512);
}

}  // namespace
