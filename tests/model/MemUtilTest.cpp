/*
 * Covers the helper functions beneath the memory model: checksums, error texts, byte operations,
 * send parameter lookup, fader tables and the replaceable effect type check. The functions are
 * called directly with small inputs; only the last test builds a whole mixer memory, because the
 * check reads unit types from the element table. That check is held globally, so the test that
 * installs it also removes it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "model/MemUtil.h"
#include "model/MixerMemory.h"

namespace {

// Reads the two bytes in the order of the host, the form in which mem_CalcCheckSum returns its
// value. Copying also avoids an unaligned access.
uint16_t StoredWord(const uint8_t* bytes) {
  uint16_t w;
  std::memcpy(&w, bytes, 2);
  return w;
}

TEST(MemUtil, ChecksumSumsWordsBeforeTheLastAndStoresBigEndian) {
  const uint8_t block[4] = {0x12, 0x34, 0xAA, 0xBB};
  // Only the first word counts, since the last one is the place of the checksum: ~0x1234 = 0xEDCB.
  // The bytes are compared in memory, because the numeric value of sum depends on the byte order
  // of the host.
  const uint16_t sum = mem_CalcCheckSum(block, 4);
  uint8_t image[2];
  std::memcpy(image, &sum, 2);
  EXPECT_EQ(image[0], 0xED);
  EXPECT_EQ(image[1], 0xCB);

  // 2 and 3 bytes: no word is summed.
  EXPECT_EQ(mem_CalcCheckSum(block, 2), 0xFFFF);
  EXPECT_EQ(mem_CalcCheckSum(block, 3), 0xFFFF);

  // An odd trailing byte is ignored with the last whole word.
  const uint8_t odd[5] = {0x12, 0x34, 0x99, 0x99, 0x77};
  EXPECT_EQ(mem_CalcCheckSum(odd, 5), sum);

  // The sum wraps without end-around carry: 0xFFFF + 0x0002 = 0x0001 -> ~ = 0xFFFE.
  uint8_t wrap[6] = {0xFF, 0xFF, 0x00, 0x02, 0, 0};
  const uint16_t w = mem_CalcCheckSum(wrap, 6);
  std::memcpy(wrap + 4, &w, 2);
  EXPECT_EQ(wrap[4], 0xFF);
  EXPECT_EQ(wrap[5], 0xFE);
  // Writing the checksum into the last word does not alter the result, as that word is not summed.
  // This is what makes a stored block verifiable.
  EXPECT_EQ(StoredWord(wrap + 4), mem_CalcCheckSum(wrap, 6));
}

TEST(MemUtil, ErrorStrings) {
  char out[kMemErrorStringSize];
  GetErrorString(-12, out);
  EXPECT_STREQ(out, "EFF:Not Available");
  // Filling the buffer first proves that an unknown code writes an empty string and does not leave
  // the old text behind.
  std::memset(out, 'x', sizeof out);
  GetErrorString(-16, out);
  EXPECT_EQ(out[0], '\0');
  GetErrorString(0, out);
  EXPECT_EQ(out[0], '\0');
  GetErrorString(-1, out);
  EXPECT_STREQ(out, "MEM:Out Of Range");
  GetErrorString(-11, out);
  EXPECT_STREQ(out, "MEM:Protected");
  GetErrorString(-1007, out);
  EXPECT_STREQ(out, "FILE:Initialized Twice");
  GetErrorString(-1010, out);
  EXPECT_STREQ(out, "FILE:Read Only");
  GetErrorString(-1011, out);
  EXPECT_EQ(out[0], '\0');
}

TEST(MemUtil, BytesAndSwaps) {
  const uint8_t a[3] = {1, 2, 3};
  uint8_t b[3] = {1, 2, 3};
  // The result is 1 for equal blocks, the reverse of memcmp, and a length of 0 counts as not
  // equal.
  EXPECT_EQ(mem_Compare(a, b, 3), 1);
  EXPECT_EQ(mem_Compare(a, b, 0), 0);
  b[2] = 4;
  EXPECT_EQ(mem_Compare(a, b, 3), 0);

  uint8_t buf[6] = {1, 2, 3, 4, 5, 6};
  // The source comes first and the destination second, unlike memcpy. The bytes move down by one
  // and the last 6 stays, giving 2 3 4 5 6 6.
  mem_Copy(buf + 1, buf, 5);  // destination before an overlapping source
  EXPECT_EQ(std::memcmp(buf, "\x02\x03\x04\x05\x06\x06", 6), 0);
  mem_Fill(buf, 3, 0xAB);
  mem_Clear(buf + 3, 3);
  EXPECT_EQ(std::memcmp(buf, "\xAB\xAB\xAB\0\0\0", 6), 0);

  // The swapped value is signed: 0xFE12 is -494 as int16_t and would not equal the int 65042
  // without the cast.
  EXPECT_EQ(mem_EndianSwap16(0x12FE), int16_t(0xFE12));
  EXPECT_EQ(mem_EndianSwap32(0x12345678u), 0x78563412u);

  char name[9];
  GetIndString(77, name);
  EXPECT_STREQ(name, "        ");
}

TEST(MemUtil, SendParameters) {
  struct Case {
    uint32_t element, param, dest;
    int on;
  };
  // Element 34 has three parameters per destination, the first being the On switch: 33 / 3 = 11
  // with no remainder is On, and 35 is still destination 11. Elements 61 and 83 have two, so
  // parameter 14 gives 7. Anything past the last send, or an element without sends, returns 0 for
  // both, so destination 0 alone does not prove a send.
  const Case cases[] = {
      {34, 0, 0, 1},  {34, 2, 0, 0},  {34, 3, 1, 1}, {34, 33, 11, 1}, {34, 35, 11, 0},
      {34, 36, 0, 0}, {47, 0, 0, 1},  {47, 1, 0, 0}, {61, 2, 1, 1},   {83, 14, 7, 1},
      {83, 15, 7, 0}, {83, 16, 0, 0}, {27, 3, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mem_GetSendDestNumber(c.element, c.param), c.dest) << c.element << "/" << c.param;
    EXPECT_EQ(mem_IsSendOnParam(c.element, c.param), c.on) << c.element << "/" << c.param;
  }
}

TEST(MemUtil, FaderTablesHoldTheirRowsAndProperties) {
  struct UpRow {
    int p, up00, up10;
  };
  const UpRow up[] = {{0, 0, 0},       {1, 0, 0},      {2, 7, 15},      {32, 181, 268},
                      {64, 284, 381},  {96, 393, 488}, {128, 533, 584}, {160, 666, 670},
                      {192, 781, 769}, {207, -1, 823}, {224, 893, 894}, {255, 1023, 1023}};
  for (const UpRow& r : up) {
    // The start value -7 lies outside the tables, so a conversion that returns 0 without writing
    // its output is caught.
    int32_t out = -7;
    if (r.up00 >= 0) {
      EXPECT_EQ(mem_upConvertFader00dB(r.p, &out), 0);
      EXPECT_EQ(out, r.up00) << r.p;
    }
    EXPECT_EQ(mem_upConvertFader10dB(r.p, &out), 0);
    EXPECT_EQ(out, r.up10) << r.p;
  }
  struct DownRow {
    int v, down00, down10;
  };
  const DownRow down[] = {{0, 1, 1},       {128, 22, 9},    {256, 56, 30},
                          {384, 93, 65},   {512, 124, 102}, {640, 152, 149},
                          {768, 189, 192}, {896, 225, 225}, {1023, 255, 255}};
  for (const DownRow& r : down) {
    int32_t out = -7;
    EXPECT_EQ(mem_downConvertFader00dB(r.v, &out), 0);
    EXPECT_EQ(out, r.down00) << r.v;
    EXPECT_EQ(mem_downConvertFader10dB(r.v, &out), 0);
    EXPECT_EQ(out, r.down10) << r.v;
  }
  for (int i = 0; i < 255; ++i) {
    EXPECT_LE(gFaderUp00dB[i], gFaderUp00dB[i + 1]);
    EXPECT_LE(gFaderUp10dB[i], gFaderUp10dB[i + 1]);
  }
  for (int i = 0; i < 1023; ++i) {
    EXPECT_LE(gFaderDown00dB[i], gFaderDown00dB[i + 1]);
    EXPECT_LE(gFaderDown10dB[i], gFaderDown10dB[i + 1]);
  }
  // Going up and down again must return the same position, so no two positions from 1 on may share
  // a level. Position 0 is left out: 0 and 1 both map to level 0, which converts back to 1.
  for (int p = 1; p < 256; ++p) {
    EXPECT_EQ(gFaderDown00dB[gFaderUp00dB[p]], p);
    EXPECT_EQ(gFaderDown10dB[gFaderUp10dB[p]], p);
  }

  int32_t out = 42;
  EXPECT_EQ(mem_upConvertFader10dB(256, &out), -1);
  EXPECT_EQ(mem_upConvertFader00dB(-1, &out), -1);
  EXPECT_EQ(mem_downConvertFader00dB(1024, &out), -1);
  // The refused conversions leave the output as it was.
  EXPECT_EQ(out, 42);
}

TEST(MemUtil, ConversionsAndFixedHooks) {
  int32_t out = 0;
  EXPECT_EQ(mem_ConvertSame(2, &out), 0);
  EXPECT_EQ(out, 2);
  EXPECT_EQ(mem_ConvertTwoToZero(2, &out), 0);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(mem_ConvertTwoToZero(3, &out), 0);
  EXPECT_EQ(out, 3);

  int32_t a = 5, b = 6, c = 7;
  // The call fails with -3 and leaves its three outputs alone: 5 + 6 + 7 = 18.
  EXPECT_EQ(mem_GetTouchParam(0, &a, &b, &c), -3);
  EXPECT_EQ(a + b + c, 18);
  EXPECT_EQ(mem_GetNumLCDCursor(3), 32000);
  EXPECT_EQ(mem_GetLCDInitCursor(3), 0);
  EXPECT_EQ(mem_FxInPatchValidity(1, 2), 1);
  EXPECT_EQ(mem_LimitHighFsFormat(0, 0, 0), 1);
  EXPECT_EQ(mem_AmxIsOnRec(nullptr), 0);
  EXPECT_EQ(mem_LcdPopupCancel(), 0);
}

// The effect layer's check receives the unit, the type and the types of units 0 and 1.
uint32_t gSeen[4];
// Stands in for the effect layer's check. It notes its arguments in gSeen for the test to inspect
// and accepts types up to 67.
MemStatus RecordingCheck(uint32_t unit, uint32_t type, uint32_t t0, uint32_t t1, ElementTable) {
  gSeen[0] = unit;
  gSeen[1] = type;
  gSeen[2] = t0;
  gSeen[3] = t1;
  return type > 67 ? kEffNotAvailable : kMemNoError;
}

TEST(MemUtil, EffectTypeValiditySeam) {
  CMixerMemory memory;
  memory.Initialize();
  memory.PowerOnReset();
  ElementTable table = memory.GetElementTable();
  table[87]->SetIndParam(0, 49, 5, kDirtyAll);
  table[87]->SetIndParam(1, 49, 9, kDirtyAll);

  EXPECT_EQ(mem_FxTypeValidity(2, 200, table), 0);  // no check installed: accepted

  mem_SetFxTypeValidityCheck(&RecordingCheck);
  // Only the unit and the proposed type are passed in; the types of units 0 and 1 come from the
  // element table, set to 5 and 9 above.
  EXPECT_EQ(mem_FxTypeValidity(2, 30, table), 0);
  EXPECT_EQ(gSeen[0], 2u);
  EXPECT_EQ(gSeen[1], 30u);
  EXPECT_EQ(gSeen[2], 5u);
  EXPECT_EQ(gSeen[3], 9u);

  const uint32_t types[4] = {1, 2, 3, 4};
  // Here the array replaces the table: unit 3 is checked with its own entry, 4, and units 0 and 1
  // count as 1 and 2 instead of the stored 5 and 9.
  EXPECT_EQ(mem_FxTypeCombiValidity(3, types, table), 0);
  EXPECT_EQ(gSeen[1], 4u);
  EXPECT_EQ(gSeen[2], 1u);
  EXPECT_EQ(gSeen[3], 2u);
  // A unit past the four never reads beyond the array.
  EXPECT_EQ(mem_FxTypeCombiValidity(9, types, table), kEffNotAvailable);
  // Without this the check would stay installed, and code running later in the same process would
  // have its effect types judged by RecordingCheck.
  mem_SetFxTypeValidityCheck(nullptr);
}

}  // namespace
