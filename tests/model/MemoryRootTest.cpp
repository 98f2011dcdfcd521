#include "RootFixture.h"

namespace {

using MemoryRootTest = RootFixture;

TEST_F(MemoryRootTest, RegionAndAreaSizes) {
  struct {
    uint32_t area;
    uint32_t bytes;
  } const kRegions[] = {
      {0x0, 5544}, {0x1, 968},  {0x2, 552},  {0x3, 15677},
      {0x4, 2042}, {0xA, 2969}, {0x9, 3611}, {0xF, 11132},
  };
  for (const auto& r : kRegions) EXPECT_EQ(memory.GetMemorySize(r.area << 28), r.bytes) << r.area;

  // Areas 0-7 form block A, 8-F block B (each area: a counter word and its
  // data; block B ends with the spill total).
  uint32_t blockA = 0, blockB = 4;
  for (uint32_t a = 0; a < 16; ++a) (a < 8 ? blockA : blockB) += 4 + CMixerMemory::kAreaCapacity[a];
  EXPECT_EQ(blockA, 741168u);
  EXPECT_EQ(blockB, 112004u);

  // The scene image ends with kSceneCheckSum; byte 19 belongs to no element.
  uint32_t off, size, bit;
  ASSERT_EQ(E(104)->GetIndSceneParamAddessOffset(0, 0, &off, &size, &bit), 0);
  EXPECT_EQ(off, 5542u);
  ASSERT_EQ(E(3)->GetIndSceneParamAddessOffset(0, 0, &off, &size, &bit), 0);
  EXPECT_EQ(off, 20u);
}

TEST_F(MemoryRootTest, BlobSizesOfEveryKind) {
  struct {
    CCollectionBase* c;
    uint32_t size;
  } const kKinds[] = {
      {Lib(kLibScene), 5544},   {Lib(kLibChannel), 200},    {Lib(kLibGate), 28},
      {Lib(kLibComp), 30},      {Lib(kLibEQ), 42},          {Lib(kLibEffect), 88},
      {Lib(kLibInPatch), 990},  {Lib(kLibOutPatch), 574},   {Col(kColProgram), 150},
      {Col(kColControl), 5494}, {Col(kColUdefLayer), 1894}, {Col(kColUdefKey), 54},
      {Col(kColSetup), 2074},   {Col(kColAsgnLayer), 54},
  };
  for (const auto& k : kKinds) EXPECT_EQ(k.c->GetDataSize(), k.size);

  // The strip layouts of the channel library, and the older output patch layout.
  const uint32_t kStrips[5] = {200, 134, 132, 0, 128};
  for (uint16_t m = 0; m < 5; ++m) {
    ASSERT_EQ(ChLib()->SwitchElementTable(m), 0);
    EXPECT_EQ(ChLib()->CalcDataSize(ChLib()->CurrentLayout()), kStrips[m]) << m;
  }
  EXPECT_EQ(Lib(kLibOutPatch)->CalcVersionSize(3), 542u);

  // Plain libraries and collections never become ready.
  for (uint32_t n : {5u, 9u, 10u}) EXPECT_EQ(Lib(n)->Store(0, 0, 3, kDirtyAll), kMemNotAvailable);
  uint8_t buf[64];
  for (uint32_t n : {0u, 1u, 2u, 3u, 7u, 10u})
    EXPECT_EQ(Col(n)->GetData(0, buf, sizeof buf), kMemNotAvailable);
}

TEST_F(MemoryRootTest, FactoryValuesAfterReset) {
  EXPECT_EQ(E(128)->GetIndParam(0, 0), 1);
  EXPECT_EQ(E(128)->GetIndParam(46, 0), 0);
  EXPECT_EQ(ElementText(159, 9, 4, 16), "Slot1 CH10 OUT  ");
  EXPECT_EQ(ElementText(159, 9, 0, 4), "S110");
  EXPECT_EQ(ElementText(155, 0, 0, 4), "AD1 ");
  EXPECT_EQ(ElementText(161, 1, 4, 16), "2TR OUT Dig R   ");
  EXPECT_EQ(E(217)->GetIndParam(0, 0), 1);
  EXPECT_EQ(E(217)->GetIndParam(99, 0), 0);
  EXPECT_EQ(E(217)->GetIndParam(127, 0), 100);
  EXPECT_EQ(E(267)->GetIndParam(0, 2), 0);  // not edited, although defaults changed scene values

  // Stereo inputs paired and panned, the last mono input not.
  EXPECT_EQ(E(23)->GetIndParam(32, 0), 1);
  EXPECT_EQ(E(26)->GetIndParam(32, 0), -63);
  EXPECT_EQ(E(26)->GetIndParam(33, 0), 63);
  EXPECT_EQ(E(23)->GetIndParam(31, 0), 0);

  // Control change table rows.
  struct {
    uint32_t table, control;
    int a, b, c;
  } const kRows[] = {
      {0, 0, 0, 0, 0},  {0, 1, 1, 0, 0},   {0, 24, 1, 0, 23}, {0, 27, 0, 0, 0}, {0, 30, 1, 1, 16},
      {0, 39, 2, 0, 6}, {1, 12, 1, 0, 35}, {1, 13, 1, 1, 0},  {2, 33, 9, 4, 0}, {12, 24, 14, 0, 23},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(E(218)->GetIndParam(r.control, 3 * r.table), r.a);
    EXPECT_EQ(E(218)->GetIndParam(r.control, 3 * r.table + 1), r.b);
    EXPECT_EQ(E(218)->GetIndParam(r.control, 3 * r.table + 2), r.c);
  }

  // Remote bank 2 fader format of remote channel 5: ZQ parameter change.
  const int32_t zq[10] = {240, 67, 16, 76, 8, 5, 11, 256, 247, 258};
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(E(153)->GetIndParam(2 * 16 + 5, 16 + i), zq[i]);
  EXPECT_EQ(E(153)->GetIndParam(2 * 16 + 5, 26), 257);
  EXPECT_EQ(E(153)->GetIndParam(0, 0), 258);  // bank 0 has no On message
  EXPECT_EQ(ElementText(152, 15, 4, 16), "GM-CH16 VOLUME  ");
  EXPECT_EQ(ElementText(132, 6, 32, 16), "Special Function");
  EXPECT_EQ(E(132)->GetIndParam(2, 1), 151);
  EXPECT_EQ(E(117)->GetIndParam(1, 0), 10);
  EXPECT_EQ(E(219)->GetIndParam(6, 2), 6);
  EXPECT_EQ(E(219)->GetIndParam(6, 1), 0);
  EXPECT_EQ(ElementText(308, 0, 0, 16), "   New Data     ");
  EXPECT_EQ(ElementText(335, 0, 0, 4), mem_OperationLockFactoryCode());

  // Effect presets 1-4 are in the units; the inputs patch recall left Now at 1.
  EXPECT_EQ(ElementText(87, 0, 0, 11), "Reverb Hall");
  EXPECT_EQ(ElementText(87, 3, 0, 12), "Reverb Plate");
  EXPECT_EQ(E(87)->GetIndParam(3, 49), 3);
  EXPECT_EQ(E(268)->GetIndParam(0, 1), 1);
  char title[17];
  EXPECT_EQ(Lib(kLibEffect)->GetTitle(0, title), 0);
  EXPECT_EQ(Text(title, 16), "[   No Data!   ]");
}

TEST_F(MemoryRootTest, OperationLockCodeIsOneSetting) {
  const std::string before = mem_OperationLockFactoryCode();
  mem_SetOperationLockFactoryCode("12a4");  // not four digits: ignored
  EXPECT_EQ(mem_OperationLockFactoryCode(), before);
  mem_SetOperationLockFactoryCode("2718");
  setDefault_OpeLockPassword(memory.GetElementTable());
  EXPECT_EQ(ElementText(335, 0, 0, 4), "2718");
  mem_SetOperationLockFactoryCode(before);
}

TEST_F(MemoryRootTest, ControlTableStepIgnoresUnknownTable) {
  const std::vector<uint8_t> before = Snapshot();
  setDefault_MidiCntrlChngChannel(memory.GetElementTable(), 16);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
