/*
 * Checks the Pak container format from both ends: CPakDataEncoder must produce exact bytes, and
 * CPakDataDecoder must return the same records or report a fault. An encoder goes through Start,
 * SetData and End; a decoder through Start and then GetData until it yields null. A root category
 * of 0x00 makes a container whose entries are nested files, while other roots make a leaf that
 * holds records of its own category. The malformed cases patch single bytes at fixed offsets, so
 * they depend on the layout that the worked examples pin down.
 */
#include "stores/PakData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Compares all three fields, so that whole vectors of records can be checked with one EXPECT_EQ.
struct Record {
  uint8_t category;
  int32_t id;
  Bytes payload;
  bool operator==(const Record& o) const {
    return category == o.category && id == o.id && payload == o.payload;
  }
};

// Copies the finished file while enc still exists. For an empty payload the expected return of
// SetData is 0, the same as for a refusal, so only decoding shows that such a record was stored.
Bytes encode(uint8_t root, const std::vector<Record>& records) {
  CPakDataEncoder enc;
  EXPECT_TRUE(enc.Start(kPakFormatWord, root));
  for (const Record& r : records)
    EXPECT_EQ(enc.SetData(r.category, r.id, r.payload.data(), uint32_t(r.payload.size())),
              r.payload.size());
  uint32_t size = 0;
  const uint8_t* p = enc.End(size);
  return Bytes(p, p + size);
}

// Reads every record; `complete` tells whether the sequence ended cleanly.
std::vector<Record> decode(const Bytes& file, bool* started = nullptr, bool* complete = nullptr) {
  CPakDataDecoder dec;
  const bool ok = dec.Start(kPakFormatWord, file.data(), uint32_t(file.size()), 0);
  if (started) *started = ok;
  std::vector<Record> out;
  uint8_t category = 0;
  int32_t id = 0;
  uint32_t length = 0;
  // GetData returns null both at the end and on a fault, and also after a failed Start. HasError
  // tells the first two apart.
  while (const uint8_t* p = dec.GetData(category, id, length))
    out.push_back({category, id, Bytes(p, p + length)});
  if (complete) *complete = ok && !dec.HasError();
  return out;
}

// Turns pairs of hex digits into bytes and skips spaces and bars, which only mark the 8-byte
// groups: "01 | 0A" gives 1 and 10. The digits of a pair must be adjacent.
Bytes hex(const std::string& s) {
  Bytes out;
  for (size_t i = 0; i + 1 < s.size();) {
    if (s[i] == ' ' || s[i] == '|') {
      ++i;
      continue;
    }
    out.push_back(uint8_t(std::stoi(s.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

}  // namespace

TEST(PakData, WorkedExamplesComeOutByteForByte) {
  // Entry id 41 is 0x29, and its offset 0x20 is 24 bytes of headers plus one 8-byte index entry.
  // The payload has 3 bytes, so a zero is added, the record stores length 4, and its second byte
  // is set to 1 to let the reader get back to 3.
  EXPECT_EQ(encode(0x31, {{0x31, 41, {0x0A, 0x0B, 0x0C}}}),
            hex("01 00 00 00 00 00 00 08 | 01 00 31 00 00 01 03 00 | 02 00 00 00 00 00 00 08 | "
                "00 29 00 00 00 00 00 20 | 03 01 00 00 00 00 00 04 | 0A 0B 0C 00"));
  // An empty container has the flag 0x80 in byte 11, a count of 0 and an index of length 0.
  EXPECT_EQ(encode(0x00, {}), hex("01 00 00 00 00 00 00 08 | 01 00 00 80 00 00 03 00 | "
                                  "02 00 00 00 00 00 00 00"));

  bool complete = false;
  EXPECT_EQ(decode(encode(0x31, {{0x31, 41, {0x0A, 0x0B, 0x0C}}}), nullptr, &complete),
            (std::vector<Record>{{0x31, 41, {0x0A, 0x0B, 0x0C}}}));
  EXPECT_TRUE(complete);
  EXPECT_TRUE(decode(encode(0x00, {}), nullptr, &complete).empty());
  EXPECT_TRUE(complete);
}

TEST(PakData, IdRulesPerCategory) {
  // One row per id rule, giving the id passed in, the 16-bit value in the index and the id read
  // back. Category 0x10 stores 256 as 0xFFFE and refuses 257; 0x44 stores 9 as 10 and subtracts
  // the 1 again; 0x50 stores 0 whatever the id and reads back 256.
  struct Case {
    uint8_t category;
    int32_t id;
    int stored;  // -1: refused
    int32_t back;
  } cases[] = {
      {0x10, 255, 0x00FF, 255}, {0x10, 256, 0xFFFE, 256}, {0x10, 257, -1, 0},
      {0x20, 256, 0xFFFE, 256}, {0x37, 256, 0xFFFE, 256}, {0x3A, 0, 0, 0},
      {0x38, -1, -1, 0},        {0x31, 255, 255, 255},    {0x31, 256, -1, 0},
      {0x36, 256, -1, 0},       {0x41, 0, 1, 0},          {0x42, 0, 1, 0},
      {0x44, 9, 10, 9},         {0x43, 1000, 1000, 1000}, {0xF0, 0, 0, 0},
      {0x50, 7, 0, 256},        {0x60, 0, 0, 256},        {0x70, 300, 0, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.category) << " id " << std::dec << c.id);
    CPakDataEncoder enc;
    ASSERT_TRUE(enc.Start(kPakFormatWord, c.category));
    const uint8_t payload[2] = {1, 2};
    const uint32_t added = enc.SetData(c.category, c.id, payload, 2);
    uint32_t size = 0;
    const uint8_t* p = enc.End(size);
    const Bytes file(p, p + size);
    // A refused record leaves the encoder usable: End still returns the 24 bytes of a file without
    // entries.
    if (c.stored < 0) {
      EXPECT_EQ(added, 0u);
      EXPECT_EQ(size, 24u);
      continue;
    }
    EXPECT_EQ(added, 2u);
    // 24 bytes of headers, 8 for the index entry, 8 for the record header and 2 of payload make
    // 42. The index id that follows is stored high byte first.
    ASSERT_EQ(size, 42u);
    EXPECT_EQ(file[24] << 8 | file[25], c.stored);
    const auto records = decode(file);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, c.back);
  }

  CPakDataEncoder enc;
  EXPECT_FALSE(enc.Start(kPakFormatWord, 0x45));
  // Starts at 1 so that the 0 seen afterwards must have been written by End. The failed Start does
  // not spoil the encoder, which is started again below.
  uint32_t size = 1;
  EXPECT_EQ(enc.End(size), nullptr);
  EXPECT_EQ(size, 0u);
  ASSERT_TRUE(enc.Start(kPakFormatWord, 0x00));
  const uint8_t b = 0;
  EXPECT_EQ(enc.SetData(0x00, 1, &b, 1), 0u) << "a container holds no records of its own";
  EXPECT_EQ(enc.SetData(0x45, 1, &b, 1), 0u);
}

// A new nested file begins whenever the category changes. Four records in the order 0x50, 0x10,
// 0x10, 0x50 give three files; the last one does not join the first, which keeps the order of
// records on reading. The 0x50 records use id 256 because that is the id this category reads back.
TEST(PakData, ContainerOpensOneNestedFilePerRunOfACategory) {
  const std::vector<Record> records = {
      {0x50, 256, {1, 2, 3, 4}}, {0x10, 1, {5}}, {0x10, 256, {}}, {0x50, 256, {6, 7}}};
  const Bytes file = encode(0x00, records);
  ASSERT_GE(file.size(), 48u);
  EXPECT_EQ(file[13], 3) << "three nested files";
  EXPECT_EQ(file[24] << 8 | file[25], 0x50);
  EXPECT_EQ(file[32] << 8 | file[33], 0x10);
  EXPECT_EQ(file[40] << 8 | file[41], 0x50);
  bool complete = false;
  EXPECT_EQ(decode(file, nullptr, &complete), records);
  EXPECT_TRUE(complete);

  CPakDataEncoder leaf;
  ASSERT_TRUE(leaf.Start(kPakFormatWord, 0x33));
  const uint8_t b[2] = {1, 2};
  // A leaf takes only its own category, and refusing another one does not stop it from accepting
  // the next valid record.
  EXPECT_EQ(leaf.SetData(0x34, 1, b, 2), 0u);
  EXPECT_EQ(leaf.SetData(0x33, 1, b, 2), 2u);
}

// The count is a 16-bit field, so record 65536 is refused and the file stays readable. Each
// one-byte record costs 18 bytes: 8 in the index, 8 of header, the payload and a pad byte.
TEST(PakData, EntryCountStopsAt65535) {
  CPakDataEncoder enc;
  ASSERT_TRUE(enc.Start(kPakFormatWord, 0x43));
  const uint8_t b = 7;
  for (int i = 0; i < 65535; ++i) ASSERT_EQ(enc.SetData(0x43, i, &b, 1), 1u);
  EXPECT_EQ(enc.SetData(0x43, 1, &b, 1), 0u);
  uint32_t size = 0;
  const uint8_t* p = enc.End(size);
  EXPECT_EQ(size, 24u + 65535u * 18u);
  EXPECT_EQ(decode(Bytes(p, p + size)).size(), 65535u);
}

TEST(PakData, ReaderRefusesMalformedFiles) {
  // Offsets used below for the leaf: index entries at 24 and 32, the first record at 40 with its
  // payload at 48, the second record at 52. In the container the first nested file begins at 40.
  const Bytes leaf = encode(0x31, {{0x31, 1, {1, 2, 3}}, {0x31, 2, {4, 5}}});
  const Bytes container = encode(0x00, {{0x31, 1, {1, 2, 3}}, {0x32, 2, {4}}});

  struct Case {
    const char* what;
    Bytes file;
    bool starts;
    size_t records;  // returned before the sequence ends on the fault
  };
  std::vector<Case> cases;
  // Patches a copy, so leaf and container stay intact for the next case. The bytes written must
  // fit inside the file, since std::copy does not extend it.
  auto edit = [](Bytes b, size_t at, std::initializer_list<uint8_t> v) {
    std::copy(v.begin(), v.end(), b.begin() + long(at));
    return b;
  };
  cases.push_back({"first byte not 1", edit(leaf, 0, {2}), false, 0});
  cases.push_back({"info version 0x0101", edit(leaf, 8, {1, 1}), false, 0});
  cases.push_back({"second record not an index", edit(leaf, 16, {3}), false, 0});
  cases.push_back({"leaf with the container flag", edit(leaf, 11, {0x80}), false, 0});
  cases.push_back({"index longer than the buffer", edit(leaf, 20, {0, 0, 1, 0}), false, 0});
  cases.push_back({"index length not 8 per entry", edit(leaf, 23, {0x18}), false, 0});
  // Faults in the headers or index stop Start, while a bad record is noticed only when it is
  // reached, after the records before it have been returned.
  cases.push_back({"data record of type 2", edit(leaf, 52, {2}), true, 1});
  cases.push_back({"entry beyond the buffer", edit(leaf, 28, {0, 1, 0, 0}), true, 0});
  cases.push_back({"two entries at one record", edit(leaf, 36, {0, 0, 0, 40}), true, 1});
  cases.push_back(
      {"stored length below the pad flag", edit(leaf, 41, {1, 0, 0, 0, 0, 0, 0}), true, 0});
  cases.push_back({"payload beyond the buffer", edit(leaf, 44, {0, 0, 1, 0}), true, 0});
  // Start already opens the first nested file, so a fault there prevents starting. A fault in the
  // second one shows up only after the first file's record has been read.
  cases.push_back({"container pointing at itself", edit(container, 28, {0, 0, 0, 0}), false, 0});
  cases.push_back({"container entry id 0", edit(container, 24, {0, 0}), false, 0});
  cases.push_back({"second nested file out of place", edit(container, 39, {0x28}), true, 1});
  {
    // A container whose first child is itself a container.
    Bytes nested = encode(0x00, {});
    Bytes outer =
        hex("01 00 00 00 00 00 00 08 | 01 00 00 80 00 01 03 00 | 02 00 00 00 00 00 00 08 | "
            "00 31 00 00 00 00 00 20");
    outer.insert(outer.end(), nested.begin(), nested.end());
    cases.push_back({"nested container", outer, false, 0});
  }
  for (const Case& c : cases) {
    bool started = false;
    bool complete = true;
    const auto records = decode(c.file, &started, &complete);
    EXPECT_EQ(started, c.starts) << c.what;
    EXPECT_EQ(records.size(), c.records) << c.what;
    EXPECT_FALSE(complete) << c.what;
  }

  // Every truncation of a good file fails somewhere, and never reads past its end.
  for (const Bytes& good : {leaf, container}) {
    // n stops before the full size, the one length that decodes completely. At n = 0 the decoder
    // gets length 0 and a pointer that may be null.
    for (size_t n = 0; n < good.size(); ++n) {
      const Bytes cut(good.begin(), good.begin() + long(n));
      bool complete = true;
      decode(cut, nullptr, &complete);
      EXPECT_FALSE(complete) << n;
    }
  }
}
