// The GEQ, bus-to-stereo and surround monitor libraries, built directly over
// a memory root (the root itself does not create them).

#include <atomic>
#include <memory>

#include "RootFixture.h"
#include "model/Seams.h"

namespace {

constexpr uint32_t kBusPair = 38, kBusToStereo = 49, kSurrMonitor = 175, kSurrMonitorPatch = 178,
                   kBackupMonitor = 278;

class SpareLibraryTest : public RootFixture {
 protected:
  // A blob of the library's current layout holding the current values.
  std::vector<uint8_t> Current(CLibraryBase& lib) {
    std::vector<uint8_t> blob(lib.GetDataSize());
    EXPECT_EQ(lib.GetCurrentData(0, 0, blob.data(), uint32_t(blob.size())), kMemNoError);
    return blob;
  }
  static void Seal(std::vector<uint8_t>& blob) {
    mem_BlobSetCheckSum(blob.data(), uint32_t(blob.size()));
  }
};

TEST_F(SpareLibraryTest, RootDoesNotCreateThem) {
  for (uint32_t i = 0; i < memory.GetNumLibraries(); ++i) {
    CLibraryBase* lib = Lib(i);
    if (!lib) continue;
    EXPECT_EQ(dynamic_cast<CGEQLibrary*>(lib), nullptr);
    EXPECT_EQ(dynamic_cast<CBusToStereoLibrary*>(lib), nullptr);
    EXPECT_EQ(dynamic_cast<CSurroundMonitorLibrary*>(lib), nullptr);
  }
}

TEST_F(SpareLibraryTest, GEQHasOneEntryAndNoLayout) {
  CGEQLibrary geq(&memory);
  ASSERT_EQ(geq.Initialize(), kMemNoError);
  EXPECT_TRUE(geq.IsReady());
  EXPECT_EQ(geq.GetNumLibrary(), 1u);
  EXPECT_EQ(geq.GetNumPresets(), 1u);
  EXPECT_EQ(geq.GetHighestVersion(), 0);
  EXPECT_EQ(geq.CurrentLayout(), nullptr);
  EXPECT_EQ(geq.GetDataSize(), 0u);
  EXPECT_EQ(geq.GetMainElement(), 86);
  EXPECT_EQ(geq.GetStatusElement(), 275u);
  EXPECT_EQ(geq.GetTitleElement(), 313u);

  uint8_t blob[64] = {};
  EXPECT_EQ(geq.CollectParamsToBuffer(0, 0, blob, 1), kMemOutOfRange);
  EXPECT_EQ(geq.Store(0, 0, 0, kDirtyAll), kMemReadOnly);
  EXPECT_NE(geq.Recall(0, 0, 0, kDirtyAll), kMemNoError);
  mem_BlobSetCheckSum(blob, sizeof blob);
  const auto before = Snapshot();
  EXPECT_EQ(geq.SetCurrentData(0, 0, kDirtyAll, blob, sizeof blob, 1), kMemWrongVersion);
  EXPECT_EQ(geq.SetData(0, blob, sizeof blob, kDirtyAll, 1), kMemNotAvailable);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(SpareLibraryTest, BusToStereoLayoutAndVersionZero) {
  CBusToStereoLibrary lib(&memory);
  ASSERT_EQ(lib.Initialize(), kMemNoError);
  EXPECT_EQ(lib.GetDataSize(), 48u);
  EXPECT_EQ(lib.CalcVersionSize(0), 40u);
  EXPECT_EQ(lib.GetNumLibrary(), 1u);
  EXPECT_EQ(lib.GetNumBanks(), 1);
  EXPECT_TRUE(lib.IsReadOnly(0) && lib.IsReadOnly(1));

  // Version 0: levels are bytes on the 256-step scale.
  std::vector<uint8_t> old(40, 0);
  mem_PutBE16(old.data() + kBlobVersionOffset, 0);
  for (uint16_t b = 0; b < 8; ++b)
    ASSERT_EQ(lib.InsertIndParamToBuf(kBusToStereo, 1, b, 30 * b + 10, old.data(), 40),
              kMemNoError);
  ASSERT_EQ(lib.InsertIndParamToBuf(kBusToStereo, 2, 3, -20, old.data(), 40), kMemNoError);
  Seal(old);
  const std::vector<uint8_t> copy = old;

  std::vector<uint8_t> out(lib.GetWorkSize());
  uint8_t converted = 0;
  ASSERT_EQ(lib.ImportData(old.data(), 40, out.data(), uint32_t(out.size()), 0, &converted),
            kMemNoError);
  EXPECT_EQ(converted, 1);
  EXPECT_EQ(old, copy);
  EXPECT_EQ(mem_GetBE16(out.data() + kBlobVersionOffset), 1);
  EXPECT_TRUE(mem_BlobCheckSumValid(out.data(), 48));
  for (uint16_t b = 0; b < 8; ++b) {
    int32_t expected = 0, level = -1;
    ASSERT_EQ(mem_upConvertFader00dB(30 * b + 10, &expected), kMemNoError);
    ASSERT_EQ(lib.ExtractIndParamCore(kBusToStereo, 1, b, &level, out.data()), kMemNoError);
    EXPECT_EQ(level, expected) << b;
  }
  int32_t pan = 0;
  ASSERT_EQ(lib.ExtractIndParamCore(kBusToStereo, 2, 3, &pan, out.data()), kMemNoError);
  EXPECT_EQ(pan, -20);
}

// Stands in for the pair rule: a write to a paired bus is copied to its partner.
uint8_t CopyToPartner(ElementTable t, ElementParams& p, uint32_t) {
  if (p.param < 2 && t[kBusPair]->GetIndParam(p.channel & ~1u, 0) == 1)
    t[kBusToStereo]->SetIndParamCoreComp(p.channel ^ 1u, p.param, p.value, 0);
  return 1;
}

TEST_F(SpareLibraryTest, BusToStereoPairFollowsEvenBusAfterDelivery) {
  CBusToStereoLibrary lib(&memory);
  ASSERT_EQ(lib.Initialize(), kMemNoError);
  std::vector<uint8_t> blob = Current(lib);
  // Buses 0/1 paired, 2/3 not; the blob gives the partners different values.
  E(kBusPair)->SetIndParamCoreComp(0, 0, 1, 0);
  E(kBusPair)->SetIndParamCoreComp(2, 0, 0, 0);
  const int32_t values[4][2] = {{1, 800}, {0, 100}, {1, 700}, {0, 200}};
  for (uint16_t b = 0; b < 4; ++b)
    for (uint32_t p = 0; p < 2; ++p) {
      E(kBusToStereo)->SetIndParamCoreComp(b, p, p ? 500 : 0, 0);
      lib.InsertIndParamToBuf(kBusToStereo, p, b, values[b][p], blob.data());
    }
  Seal(blob);
  E(kBusToStereo)->SetGroupProcPtr(CopyToPartner);
  memory.SetGroupPairEnable(1);

  ASSERT_EQ(lib.SetCurrentData(0, 0, kDirtyAll, blob.data(), uint32_t(blob.size()), 0),
            kMemNoError);
  E(kBusToStereo)->SetGroupProcPtr(nullptr);
  for (uint32_t p = 0; p < 2; ++p) {
    EXPECT_EQ(E(kBusToStereo)->GetIndParam(0, p), values[0][p]) << p;
    EXPECT_EQ(E(kBusToStereo)->GetIndParam(1, p), values[0][p]) << p;  // brought along
    EXPECT_EQ(E(kBusToStereo)->GetIndParam(2, p), values[2][p]) << p;
    EXPECT_EQ(E(kBusToStereo)->GetIndParam(3, p), values[3][p]) << p;  // not paired
  }
}

TEST_F(SpareLibraryTest, SurroundMonitorShape) {
  CSurroundMonitorLibrary lib(&memory);
  ASSERT_EQ(lib.Initialize(), kMemNoError);
  EXPECT_EQ(lib.GetNumLibrary(), 0u);
  EXPECT_EQ(lib.GetNumBanks(), 1);
  EXPECT_EQ(lib.GetCurrentVersion(), 2);
  EXPECT_EQ(lib.CalcVersionSize(1), CSurroundMonitorLibrary::kOldBlobSize);
  EXPECT_EQ(lib.LayoutOf(0), nullptr);
  EXPECT_EQ(lib.GetDeliverFilter(), surr_CopyFilter);
  EXPECT_EQ(lib.Store(0, 0, 0, kDirtyAll), kMemOutOfRange);
}

TEST_F(SpareLibraryTest, SurroundMonitorFilterKeepsOscillatorSwitches) {
  struct Case {
    uint32_t element, param;
    uint8_t passes;
  } const cases[] = {{kSurrMonitor, 26, 0}, {kSurrMonitor, 27, 0}, {kSurrMonitor, 25, 1},
                     {kSurrMonitor, 28, 1}, {176, 26, 1},          {kSurrMonitorPatch, 27, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(surr_CopyFilter(memory.GetElementTable(), c.element, c.param, 0, 1, kDirtyAll),
              c.passes)
        << c.element << "/" << c.param;
}

class SurroundMonitorTest : public SpareLibraryTest {
 protected:
  void SetUp() override {
    SpareLibraryTest::SetUp();
    ASSERT_EQ(lib.Initialize(), kMemNoError);
  }
  // An old blob: built as version 1, then labelled `version`.
  std::vector<uint8_t> OldBlob(uint16_t version) {
    std::vector<uint8_t> blob(CSurroundMonitorLibrary::kOldBlobSize, 0);
    std::memcpy(blob.data(), "Old Monitor     ", 16);
    mem_PutBE16(blob.data() + kBlobVersionOffset, 1);
    const uint32_t n = uint32_t(blob.size());
    EXPECT_EQ(lib.InsertIndParamToBuf(kSurrMonitor, 15, 0, 7, blob.data(), n), kMemNoError);
    EXPECT_EQ(lib.InsertIndParamToBuf(kSurrMonitor, 45, 0, -3, blob.data(), n), kMemNoError);
    for (uint32_t p = 0; p < 6; ++p)
      EXPECT_EQ(lib.InsertIndParamToBuf(kSurrMonitorPatch, p, 0, int32_t(11 + p), blob.data(), n),
                kMemNoError);
    mem_PutBE16(blob.data() + kBlobVersionOffset, version);
    Seal(blob);
    return blob;
  }
  int32_t Read(const std::vector<uint8_t>& blob, uint32_t element, uint32_t param) {
    int32_t v = -999;
    EXPECT_EQ(lib.ExtractIndParamCore(element, param, 0, &v, blob.data(), uint32_t(blob.size())),
              kMemNoError);
    return v;
  }

  CSurroundMonitorLibrary lib{&memory};
};

TEST_F(SurroundMonitorTest, OldBlobsConvertWithFillIns) {
  for (uint16_t version : {0, 1}) {
    std::vector<uint8_t> blob = OldBlob(version);
    const std::vector<uint8_t> copy = blob;
    std::vector<uint8_t> out(lib.GetWorkSize(), 0xEE);
    uint8_t converted = 0;
    ASSERT_EQ(lib.ImportData(blob.data(), uint32_t(blob.size()), out.data(), uint32_t(out.size()),
                             0, &converted),
              kMemNoError)
        << version;
    EXPECT_EQ(blob, copy);  // the caller's blob keeps its label and checksum
    EXPECT_EQ(converted, 1);
    out.resize(lib.GetDataSize());
    EXPECT_EQ(mem_GetBE16(out.data() + kBlobVersionOffset), 2);
    EXPECT_TRUE(mem_BlobCheckSumValid(out.data(), uint32_t(out.size())));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), 16), "Old Monitor     ");
    EXPECT_EQ(Read(out, kSurrMonitor, 15), 7);
    EXPECT_EQ(Read(out, kSurrMonitor, 45), -3);
    EXPECT_EQ(Read(out, kSurrMonitor, 46), 7);
    EXPECT_EQ(Read(out, kSurrMonitor, 47), 7);
    const struct {
      uint32_t target;
      int32_t value;
    } fills[] = {{9, 11},  {17, 11}, {25, 11}, {10, 12}, {18, 12}, {26, 12}, {19, 13},
                 {27, 13}, {20, 14}, {28, 14}, {29, 15}, {30, 16}, {0, 11},  {5, 16}};
    for (const auto& f : fills)
      EXPECT_EQ(Read(out, kSurrMonitorPatch, f.target), f.value) << f.target;
    // Parameters with no predecessor keep the initial data.
    EXPECT_EQ(Read(out, kSurrMonitorPatch, 11), 0);
    EXPECT_EQ(Read(out, kSurrMonitorPatch, 31), 0);
  }
}

TEST_F(SurroundMonitorTest, RefusedOldBlobsLeaveEverythingAlone) {
  std::vector<uint8_t> corrupt = OldBlob(0);
  corrupt[40] ^= 0x5A;  // checksum no longer matches
  std::vector<uint8_t> longer = OldBlob(1);
  longer.resize(lib.GetDataSize());
  mem_PutBE16(longer.data() + kBlobVersionOffset, 0);  // version 0 only exists at 126 bytes
  Seal(longer);

  const struct {
    std::vector<uint8_t>* blob;
    MemStatus status;
  } cases[] = {{&corrupt, kMemInvalidCheckSum}, {&longer, kMemWrongVersion}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> copy = *c.blob;
    const auto before = Snapshot();
    EXPECT_EQ(lib.SetCurrentData(0, 0, kDirtyAll, c.blob->data(), uint32_t(c.blob->size()), 0),
              c.status);
    EXPECT_EQ(*c.blob, copy);
    EXPECT_EQ(Snapshot(), before);
  }
}

// The surround monitor has no channels on this console; these tests give it one.
class SurroundMonitorDeliveryTest : public SurroundMonitorTest {
 protected:
  void SetUp() override {
    SurroundMonitorTest::SetUp();
    const ElementDesc desc = mem_ElementDescriptions().GetIndElementDescPtr(kSurrMonitor);
    words.assign(desc.Words(), desc.Words() + desc.SizeInWords());
    words[1] = (words[1] & 0xFFFF0000u) | 1u;
    original = memory.GetElementTable()[kSurrMonitor];
    monitor.reset(new CElement(ElementDesc(words.data()), &memory, kSurrMonitor));
    memory.GetElementTable()[kSurrMonitor] = monitor.get();
    for (uint32_t p = 0; p < monitor->GetNumParams(); ++p)
      monitor->SetIndParamCoreComp(0, p, monitor->GetIndParamDefault(p), 0);
    sLimitCalls = 0;
    mem_SetSurMonitorTHXLimit([](ElementTable, DirtyMask) { ++sLimitCalls; });
  }
  void TearDown() override {
    mem_SetSurMonitorTHXLimit(nullptr);
    memory.GetElementTable()[kSurrMonitor] = original;
    monitor.reset();
    SurroundMonitorTest::TearDown();
  }

  std::vector<uint32_t> words;
  std::unique_ptr<CElement> monitor;
  CElement* original = nullptr;
  static std::atomic<int> sLimitCalls;
};
std::atomic<int> SurroundMonitorDeliveryTest::sLimitCalls{0};

TEST_F(SurroundMonitorDeliveryTest, DeliveryFiltersSnapsAndLimits) {
  const struct {
    int32_t spl85, level, spl85Level, snapped;
  } cases[] = {{1, 100, 100, 1}, {1, 100, 101, 0}, {0, 100, 100, 0},
               {1, 126, 200, 1}, {1, 125, 200, 0}, {1, 200, 125, 0}};
  for (const auto& c : cases) {
    monitor->SetIndParamCoreComp(0, 26, 0, 0);  // oscillator off
    monitor->SetIndParamCoreComp(0, 27, 1, 0);  // rotation on
    monitor->SetIndParamCoreComp(0, 49, 0, 0);
    E(kBackupMonitor)->SetIndParamCoreComp(0, 19, c.level, 0);
    std::vector<uint8_t> blob = Current(lib);
    lib.InsertIndParamToBuf(kSurrMonitor, 15, 0, 9, blob.data());
    lib.InsertIndParamToBuf(kSurrMonitor, 24, 0, c.spl85, blob.data());
    lib.InsertIndParamToBuf(kSurrMonitor, 25, 0, c.spl85Level, blob.data());
    lib.InsertIndParamToBuf(kSurrMonitor, 26, 0, 1, blob.data());
    lib.InsertIndParamToBuf(kSurrMonitor, 27, 0, 0, blob.data());
    Seal(blob);
    const int calls = sLimitCalls;

    ASSERT_EQ(lib.SetCurrentData(0, 0, kDirtyAll, blob.data(), uint32_t(blob.size()), 0),
              kMemNoError);
    EXPECT_EQ(monitor->GetIndParam(0, 15), 9);
    EXPECT_EQ(monitor->GetIndParam(0, 25), c.spl85Level);
    EXPECT_EQ(monitor->GetIndParam(0, 26), 0);  // refused by the filter
    EXPECT_EQ(monitor->GetIndParam(0, 27), 0);  // switched off after the delivery
    EXPECT_EQ(monitor->GetIndParam(0, 49), c.snapped)
        << c.spl85 << " " << c.level << " " << c.spl85Level;
    EXPECT_EQ(sLimitCalls, calls + 1);
  }
}

TEST_F(SurroundMonitorDeliveryTest, OldBlobIsDeliveredConverted) {
  std::vector<uint8_t> blob = OldBlob(0);
  ASSERT_EQ(lib.SetCurrentData(0, 0, kDirtyAll, blob.data(), uint32_t(blob.size()), 0),
            kMemNoError);
  EXPECT_EQ(monitor->GetIndParam(0, 15), 7);
  EXPECT_EQ(monitor->GetIndParam(0, 46), 7);
  EXPECT_EQ(monitor->GetIndParam(0, 47), 7);
}

}  // namespace
