/*
 * Packs parameter values into blobs, delivers them back and compares memory, status codes and the
 * blobs themselves. A blob carries its version as a big-endian word at byte 16 and a checksum in
 * its last two bytes, so a test that edits one has to reseal it before delivery unless the stale
 * checksum is the point. Later tests build blobs of older layouts by hand and check that they are
 * converted, refused or assembled into a full bank.
 */
#include "RootFixture.h"

namespace {

using CollectionTest = RootFixture;

// EXPECT is used because gtest's ASSERT macros need a function that returns void.
std::vector<uint8_t> Collect(CCollectionBase* c, uint16_t bank) {
  std::vector<uint8_t> blob(c->GetDataSize());
  EXPECT_EQ(c->GetData(bank, blob.data(), uint32_t(blob.size())), 0);
  return blob;
}

void Reseal(std::vector<uint8_t>& blob) { mem_BlobSetCheckSum(blob.data(), uint32_t(blob.size())); }

TEST_F(CollectionTest, CollectThenDeliverRoundTripsEveryKind) {
  // One carried value per kind: (collection, bank, element, channel, parameter, other value).
  struct Case {
    uint32_t col;
    uint16_t bank;
    // Channel of the element, not of the bank: 2 * 16 + 4 = 36 is the fifth channel of bank 2 at
    // 16 channels a bank.
    uint32_t el, ch, p;
    // Must differ from the value the fixture starts with, since an equal write is refused and the
    // delivery would have nothing to restore.
    int32_t other;
  } const kCases[] = {
      {kColProgram, 0, 217, 5, 0, 42},
      {kColControl, 0, 218, 3, 7, 9},
      {kColUdefLayer, 2, 152, 2 * 16 + 4, 6, 'x'},
      {kColUdefLayer, 3, 151, 3, 16, 0},
      {kColUdefKey, 3, 132, 3, 2, 77},
      {kColSetup, 0, 129, 0, 0, 1},
      {kColSetup, 0, 128, 46, 0, 1},
      {kColAsgnLayer, 1, 222, 1, 3, 300},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.col);
    CCollectionBase* c = Col(k.col);
    const std::vector<uint8_t> blob = Collect(c, k.bank);
    EXPECT_EQ(mem_GetBE16(blob.data() + 16), c->GetCurrentVersion());
    const int32_t before = E(k.el)->GetIndParam(k.ch, k.p);
    ASSERT_NE(before, k.other);
    ASSERT_EQ(E(k.el)->SetIndParam(k.ch, k.p, k.other, kDirtyAll), 0);
    EXPECT_EQ(c->SetData(k.bank, blob.data(), uint32_t(blob.size()), kDirtyAll, 0), 0);
    EXPECT_EQ(E(k.el)->GetIndParam(k.ch, k.p), before);
    // Collecting again compares the whole bank, so a neighbour changed by the delivery shows up
    // too.
    EXPECT_EQ(Collect(c, k.bank), blob);
  }
  // The user key collection of bank 3 is 54 bytes with version word 2.
  const std::vector<uint8_t> keys = Collect(Col(kColUdefKey), 3);
  EXPECT_EQ(keys.size(), 54u);
  EXPECT_EQ(mem_GetBE16(keys.data() + 16), 2);
}

TEST_F(CollectionTest, DeliveringTheCurrentValuesWritesAndMarksNothing) {
  CCollectionBase* c = Col(kColProgram);
  const std::vector<uint8_t> blob = Collect(c, 0);
  // Clears the marks left by the setup, so a mark found below can only come from the delivery.
  E(217)->ResetAllParamDirty(kDirtyAll);
  EXPECT_EQ(c->SetData(0, blob.data(), uint32_t(blob.size()), kDirtyAll, 0), 0);
  EXPECT_EQ(E(217)->GetElementDirty(kDirtyDisplayBit), 0);
}

TEST_F(CollectionTest, BadBlobsAreRefusedAndChangeNothing) {
  for (uint32_t n : {uint32_t(kColProgram), uint32_t(kColSetup), uint32_t(kColUdefLayer)}) {
    SCOPED_TRACE(n);
    CCollectionBase* c = Col(n);
    std::vector<uint8_t> good = Collect(c, 0);
    ASSERT_GT(good.size(), 20u);  // the damaged copies below change bytes 16 to the end
    // Make the blob differ from the memory so that a wrong delivery would show.
    for (size_t i = 20; i + 2 < good.size(); ++i) good[i] ^= 0x5A;
    Reseal(good);
    const std::vector<uint8_t> before = Snapshot();

    std::vector<uint8_t> badSum = good;
    // Flips a bit of the stored checksum and is not resealed. The other damaged copies are, so
    // that each is refused for its own fault and not for its checksum.
    badSum.at(badSum.size() - 1) ^= 1;
    std::vector<uint8_t> badVersion = good;
    mem_PutBE16(badVersion.data() + 16, 99);
    Reseal(badVersion);
    std::vector<uint8_t> longer = good;
    longer.resize(good.size() + 2);
    Reseal(longer);
    std::vector<uint8_t> shorter(good.begin(), good.end() - 4);
    Reseal(shorter);
    struct {
      const std::vector<uint8_t>* blob;
      // Kept apart from the vector so that an intact blob can be announced too short: a length of
      // 10 ends before the version word at byte 16.
      uint32_t length;
      MemStatus code;
    } const kBad[] = {
        {&badSum, uint32_t(badSum.size()), kMemInvalidCheckSum},
        {&badVersion, uint32_t(badVersion.size()), kMemWrongVersion},
        {&longer, uint32_t(longer.size()), kMemWrongDataSize},
        {&shorter, uint32_t(shorter.size()), kMemWrongDataSize},
        {&good, 10, kMemWrongDataSize},
        {&good, 0, kMemWrongDataSize},
    };
    for (const auto& b : kBad)
      EXPECT_EQ(c->SetData(0, b.blob->data(), b.length, kDirtyAll, 0), b.code);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(c->SetData(c->GetNumBanks(), good.data(), uint32_t(good.size()), kDirtyAll, 0),
              kMemOutOfRange);
  }
}

TEST_F(CollectionTest, SetupBlobKeepsTheEditorsOwnSettings) {
  CCollectionBase* setup = Col(kColSetup);
  // Collected before the two writes, so the blob holds the old values of both parameters. Delivery
  // puts parameter 4 back to 0, while the 1 in parameter 0 survives because of the filter.
  std::vector<uint8_t> blob = Collect(setup, 0);
  ASSERT_EQ(E(278)->SetIndParam(0, 0, 1, kDirtyAll), 0);  // kMonitorStdStOut: filtered
  ASSERT_EQ(E(278)->SetIndParam(0, 4, 1, kDirtyAll), 0);  // kMonitorAssign1L: delivered
  EXPECT_EQ(setup->SetData(0, blob.data(), uint32_t(blob.size()), kDirtyAll, 0), 0);
  EXPECT_EQ(E(278)->GetIndParam(0, 0), 1);
  EXPECT_EQ(E(278)->GetIndParam(0, 4), 0);

  // The first setup format (4700 bytes, version 0) is refused; the caller's
  // buffer is left as it was.
  std::vector<uint8_t> old(CSetupCollection::kOldBlobSize, 0x11);
  mem_PutBE16(old.data() + 16, 0);
  Reseal(old);
  const std::vector<uint8_t> copy = old;
  EXPECT_EQ(setup->SetData(0, old.data(), uint32_t(old.size()), kDirtyAll, 0), kMemWrongVersion);
  EXPECT_EQ(old, copy);

  // A damaged blob of the first format is refused for its checksum before the
  // relabel would reseal it.
  old[100] ^= 0x40;
  // Copied after the flip, so a checksum rewritten in the caller's buffer would show as a
  // difference.
  const std::vector<uint8_t> damaged = old;
  EXPECT_EQ(setup->SetData(0, old.data(), uint32_t(old.size()), kDirtyAll, 0), kMemInvalidCheckSum);
  EXPECT_EQ(old, damaged);
}

TEST_F(CollectionTest, AssignableLayerVersionOneIsConvertedDown) {
  // Version 1: 20 header bytes, parameters 0-15 as 16-bit values, 16-23 as bits, checksum.
  std::vector<uint8_t> blob(62, 0);
  mem_PutBE16(blob.data() + 16, 1);
  // Parameter p sits at byte 20 + 2 * p, so parameter 15 fills bytes 50 and 51. The values are
  // distinct to expose a shifted read.
  for (uint32_t p = 0; p < 16; ++p) mem_PutBE16(blob.data() + 20 + 2 * p, uint16_t(100 + p));
  // Each of the eight bit parameters takes a whole byte for its single channel, which leaves bytes
  // 60 and 61 for the checksum.
  for (uint32_t i = 52; i < 60; ++i) blob[i] = 1;
  Reseal(blob);
  EXPECT_EQ(Col(kColAsgnLayer)->SetData(2, blob.data(), uint32_t(blob.size()), kDirtyAll, 0), 0);
  for (uint32_t p = 0; p < 16; ++p) EXPECT_EQ(E(222)->GetIndParam(2, p), int32_t(100 + p));
  EXPECT_EQ(E(222)->GetIndParam(1, 0), 0);
}

TEST_F(CollectionTest, BlobValueAccessAndConversionInfo) {
  CCollectionBase* c = Col(kColControl);
  std::vector<uint8_t> blob = Collect(c, 0);
  int32_t v = -1;
  EXPECT_EQ(c->ExtractIndParamCore(218, 2, 30, &v, blob.data()), 0);
  EXPECT_EQ(v, 16);
  EXPECT_EQ(c->InsertIndParamToBuf(218, 2, 30, 16, blob.data()), kMemSameParam);
  EXPECT_EQ(c->InsertIndParamToBuf(218, 2, 30, 17, blob.data()), 0);
  EXPECT_EQ(c->ExtractIndParamCore(218, 2, 30, &v, blob.data()), 0);
  EXPECT_EQ(v, 17);
  EXPECT_EQ(c->ExtractIndParamCore(27, 0, 0, &v, blob.data()), kMemOutOfRange);  // not carried
  EXPECT_EQ(c->ExtractIndParamCore(218, 2, 114, &v, blob.data()), kMemOutOfRange);

  // Starting values that a refused query has to overwrite with 0 and null.
  uint32_t kind = 7;
  ConvertProc proc = mem_ConvertSame;
  EXPECT_EQ(Lib(kLibGate)->GetConvertInfo(29, 5, 0, &kind, &proc), kMemNotAvailable);
  EXPECT_EQ(kind, 0u);
  EXPECT_EQ(proc, nullptr);
  EXPECT_EQ(Lib(kLibGate)->GetConvertInfo(29, 5, 1, &kind, &proc), kMemWrongVersion);
  EXPECT_EQ(Col(kColSetup)->GetConvertInfo(234, 2, 3, &kind, &proc), 0);
  EXPECT_EQ(kind, 1u);
}

// An independent packer for old layouts: kinds from the elements, bytes for the
// levels that the conversion table lists.
std::vector<uint8_t> PackOld(CMixerMemory& memory, const VerTableEntry& version,
                             std::vector<std::pair<uint32_t, uint32_t>>* offsets) {
  // The conversion table is asked first, because a level listed there took one byte in the old
  // layout whatever width the element has now.
  auto kindOf = [&](uint32_t e, uint32_t p) -> uint32_t {
    for (uint32_t i = 0; version.conversion && i < version.conversion->count; ++i)
      if (version.conversion->rows[i].element == e && version.conversion->rows[i].param == p)
        return 1;
    CElement* el = memory.GetElement(e);
    return p < el->GetNumParams() ? el->GetIndParamKind(p) : 0;
  };
  uint32_t off = 0;
  for (uint32_t i = 0; i < version.layout->count; ++i) {
    const VerCtrlRow& r = version.layout->rows[i];
    for (uint32_t p = r.firstParam; p <= r.lastParam; ++p) {
      // Without its top bit the kind is the width of a value in bytes; 0 means single bits.
      const uint32_t size = kindOf(r.element, p) & 0x7FFFFFFF;
      // Wider values start at a multiple of their size: a two-byte value due at offset 21 moves to
      // 22.
      if (size > 1 && r.channels) off = (off + size - 1) / size * size;
      offsets->push_back({r.element * 100 + p, off});
      // Bits are packed eight channels to a byte and rounded up, so 40 channels take 5 bytes.
      off += size ? size * r.channels : (r.channels + 7) / 8;
    }
  }
  return std::vector<uint8_t>((off + 1) & ~1u, 0);
}

TEST_F(CollectionTest, VersionZeroChannelStripIsConverted) {
  std::vector<std::pair<uint32_t, uint32_t>> offsets;
  std::vector<uint8_t> blob = PackOld(memory, _ChLibChVerTable.entries[0], &offsets);
  auto at = [&](uint32_t e, uint32_t p) {
    for (auto& o : offsets)
      if (o.first == e * 100 + p) return o.second;
    // Fails the test without leaving it; the write of the missing parameter then lands harmlessly
    // in byte 0 of the local blob.
    ADD_FAILURE() << e << "/" << p;
    return 0u;
  };
  std::memcpy(blob.data(), "Old Strip       ", 16);
  blob[at(27, 0)] = 128;            // kFader, 256-step
  blob[at(34, 2)] = 255;            // kAUX1Level
  blob[at(37, 24)] = 2;             // kInGroupLevel
  // Stored as 236 in one byte, so the conversion has to extend the sign to get -20 back.
  blob[at(36, 10)] = uint8_t(-20);  // kSurroundOffsetY, carried in version 0
  blob[19] = 0;                     // input module
  Reseal(blob);

  ASSERT_EQ(ChLib()->SetData(10, blob.data(), uint32_t(blob.size()), kDirtyAll, 0), 0);
  // The entry is kept in converted form: its version word no longer reads 0.
  uint16_t version = 0;
  ChLib()->GetVersion(10, &version);
  EXPECT_EQ(version, 2);
  EXPECT_TRUE(ChLib()->HasValidData(10));
  int32_t v = 0;
  // Old levels do not scale linearly: 255 becomes 1023, but 128 becomes 584 and 2 becomes 15,
  // where a plain scaling would give about 513 and 8. The offset passes through unchanged, and
  // parameters 11 and 12, which the test never set, must read as their defaults.
  const struct {
    uint32_t e, p;
    int32_t value;
  } kExpect[] = {
      {27, 0, 584},
      {34, 2, 1023},
      {37, 24, 15},
      {36, 10, -20},
      {36, 11, E(36)->GetIndParamDefault(11)},
      {36, 12, E(36)->GetIndParamDefault(12)},
  };
  for (const auto& x : kExpect) {
    EXPECT_EQ(ChLib()->ExtractIndParam(10, x.e, x.p, &v), 0);
    EXPECT_EQ(v, x.value) << x.e << "/" << x.p;
  }
  char title[17];
  ChLib()->GetTitle(10, title);
  EXPECT_EQ(Text(title, 16), "Old Strip       ");
}

}  // namespace

namespace {

// Plug-in knob layouts for the half-blob test: version 0 carries four knob
// channels, version 1 (the half blob) two.
const VerCtrlRow kKnobFullRows[] = {
    {1, 0, 15, 0, 0x1000, 0},   {1, 1, 0, 0, 0x9000, 0},   {1, 2, 0, 0, 0x1000, 0},
    {4, 149, 34, 0, 0xC000, 0}, {1, 104, 0, 0, 0x1000, 0},
};
// Differs from the full rows only in the channel count of element 149, so the header fields keep
// their offsets in both layouts.
const VerCtrlRow kKnobHalfRows[] = {
    {1, 0, 15, 0, 0x1000, 0},   {1, 1, 0, 0, 0x9000, 0},   {1, 2, 0, 0, 0x1000, 0},
    {2, 149, 34, 0, 0xC000, 0}, {1, 104, 0, 0, 0x1000, 0},
};
const VerCtrlTable kKnobFull = {5, kKnobFullRows};
const VerCtrlTable kKnobHalf = {5, kKnobHalfRows};
const VerTableEntry kKnobVersions[] = {{&kKnobFull, nullptr}, {&kKnobHalf, nullptr}};
const VerTable kKnobTable = {1, kKnobVersions};

// Keeps the work buffer after assembly by refusing every delivered value.
uint8_t RefuseAll(ElementTable, uint32_t, uint32_t, uint32_t, int32_t, DirtyMask) { return 0; }

}  // namespace

TEST_F(CollectionTest, PluginHalfBlobIsAssembledIntoItsHalfOfTheBank) {
  // As created for this console: no layout, no banks.
  CUdefPluginCollection plain(&memory);
  ASSERT_EQ(plain.Initialize(), 0);
  std::vector<uint8_t> half(CUdefPluginCollection::kHalfBlobSize, 0);
  EXPECT_EQ(plain.SetData(0, half.data(), uint32_t(half.size()), kDirtyAll, 0), kMemOutOfRange);

  CUdefPluginCollection knobs(&memory, &kKnobTable, 4);
  ASSERT_EQ(knobs.Initialize(), 0);
  knobs.SetDeliverFilter(RefuseAll);
  // Half blob: knob channels 0 and 1 with distinct values, written as version 1.
  mem_PutBE16(half.data() + 16, 1);
  // The two channels of a parameter differ by 10, so swapped channels would be noticed.
  for (uint32_t p = 0; p < CUdefPluginCollection::kKnobParams; ++p)
    for (uint16_t k = 0; k < 2; ++k)
      knobs.InsertIndParamToBuf(149, p, k, int32_t(p + 10 * (k + 1)), half.data(),
                                uint32_t(half.size()));
  std::memcpy(half.data(), "Knob title      ", 16);
  mem_PutBE16(half.data() + 16, 0);
  const std::vector<uint8_t> sent = half;

  ASSERT_EQ(knobs.SetData(3, half.data(), uint32_t(half.size()), kDirtyAll, 0), 0);
  EXPECT_EQ(half, sent);  // the caller's blob is untouched
  const uint8_t* work = knobs.WorkBuffer();
  EXPECT_EQ(mem_GetBE16(work + 16), 0);
  EXPECT_TRUE(mem_BlobCheckSumValid(work, knobs.GetDataSize()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(work), 16), "Knob title      ");
  // First, middle and last of the 35 parameters. Parameter 17 was sent as 27 and 37 on channels 0
  // and 1 and must come back from channels 2 and 3.
  for (uint32_t p : {0u, 17u, 34u}) {
    int32_t v = -1;
    // Bank 3 is the odd half of bank 1: channels 2 and 3.
    ASSERT_EQ(knobs.ExtractIndParamCore(149, p, 2, &v, work), 0);
    EXPECT_EQ(v, int32_t(p + 10));
    ASSERT_EQ(knobs.ExtractIndParamCore(149, p, 3, &v, work), 0);
    EXPECT_EQ(v, int32_t(p + 20));
  }
}

TEST_F(CollectionTest, LibraryChecksumCoresWorkOnAnyBlob) {
  uint8_t blob[8] = {0x12, 0x34, 0, 0, 0, 0, 0, 0};
  const uint16_t sum = CLibraryBase::CalcCheckSumCore(blob, 0, 8);
  EXPECT_EQ(sum, mem_CalcCheckSum(blob, 8));
  // The last two bytes are still 0, so the check fails until the sum is stored there.
  EXPECT_FALSE(CLibraryBase::CheckCheckSumCore(blob, 0, 8));
  CLibraryBase::SetCheckSumCore(sum, blob, 8);
  EXPECT_EQ(CLibraryBase::GetCheckSumCore(blob, 8), sum);
  EXPECT_TRUE(CLibraryBase::CheckCheckSumCore(blob, 0, 8));
  // The last argument is an end offset, not a length: from 4 to 5 there is one byte.
  EXPECT_FALSE(CLibraryBase::CheckCheckSumCore(blob, 4, 5));  // shorter than a word
  EXPECT_FALSE(CLibraryBase::CheckCheckSumCore(nullptr, 0, 8));
}
