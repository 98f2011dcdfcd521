/*
 * Drives the parameter libraries through the mixer memory: a test sets element parameters, stores
 * them in a library entry, changes them, recalls the entry and reads the elements again. Entry 0
 * is the undo slot, presets follow and refuse writes, and user entries come after them. Entries
 * are blobs with a title in bytes 0-15, a version at 16 and a checksum in the last two bytes, so a
 * test that patches a blob has to renew its checksum to reach the later checks. Elements 270, 271
 * and 272 report the Now, Last and undo state of the channel, EQ and gate libraries.
 */
#include "RootFixture.h"

namespace {

using LibraryTest = RootFixture;

// Global because the library callback is a plain function with no context argument. It keeps its
// contents between tests, so a test must clear it before counting calls.
std::vector<std::pair<LibCallbackKind, CallbackParams>> gCalls;
void Record(LibCallbackKind kind, CallbackParams params) { gCalls.push_back({kind, params}); }

// Channel 4 is stored with -300 and channel 7 holds -100, so the value read from channel 7 tells
// which state it has: -300 after the recall, -100 after the first undo and -300 again after the
// second.
TEST_F(LibraryTest, StoreRecallAndUndoSwap) {
  CLibraryBase* gate = Lib(kLibGate);
  CElement* g = E(29);
  ASSERT_EQ(g->SetIndParam(4, 10, -300, kDirtyAll), 0);  // kGateThreshold
  ASSERT_EQ(gate->Store(0, 4, 10, kDirtyAll), 0);
  EXPECT_EQ(E(272)->GetIndParam(0, 0), 10);  // Now
  EXPECT_EQ(E(272)->GetIndParam(0, 1), 10);  // Last

  ASSERT_EQ(g->SetIndParam(7, 10, -100, kDirtyAll), 0);
  ASSERT_EQ(gate->Recall(0, 7, 10, kDirtyAll), 0);
  EXPECT_EQ(g->GetIndParam(7, 10), -300);
  EXPECT_EQ(E(272)->GetIndParam(0, 4), CLibraryBase::kUndoRecall);

  // Recalling the undo slot brings the strip back and keeps the recalled state as undo.
  ASSERT_EQ(gate->Recall(0, 7, 0, kDirtyAll), 0);
  EXPECT_EQ(g->GetIndParam(7, 10), -100);
  EXPECT_EQ(E(272)->GetIndParam(0, 4), CLibraryBase::kUndoRecallUndo);
  // The undo recall is a swap, not a one-way restore. The previous call put the recalled -300 into
  // the slot, so using the slot once more brings it back.
  ASSERT_EQ(gate->Recall(0, 7, 0, kDirtyAll), 0);
  EXPECT_EQ(g->GetIndParam(7, 10), -300);

  char title[17];
  // GetTitle returns 0 for the undo slot, an empty entry and a preset alike. An empty entry yields
  // placeholder text, so the status does not tell whether there is data; HasValidData does.
  EXPECT_EQ(gate->GetTitle(0, title), 0);
  EXPECT_EQ(Text(title, 16), "   Undo Data    ");
  EXPECT_EQ(gate->GetTitle(50, title), 0);
  EXPECT_EQ(Text(title, 16), "[   No Data!   ]");
  EXPECT_EQ(gate->GetTitle(2, title), 0);
  EXPECT_EQ(Text(title, 16), "Ducking         ");
}

TEST_F(LibraryTest, StoreThenRecallRoundTripsEveryKindAndModule) {
  // (library, module, channel, element, parameter, value stored, value in between)
  struct Case {
    uint32_t lib;
    uint16_t module, channel;
    uint32_t el, p;
    int32_t stored, other;
  } const kCases[] = {
      {kLibChannel, kModInput, 4, 31, 3, 40, -40}, {kLibChannel, kModBus, 2, 42, 0, 500, 20},
      {kLibChannel, kModAUX, 3, 59, 10, 30, -30},  {kLibChannel, kModStereo, 1, 81, 6, 80, 90},
      {kLibComp, kModInput, 6, 30, 9, -200, -100}, {kLibComp, kModBus, 1, 44, 6, 3, 4},
      {kLibComp, kModAUX, 5, 58, 7, 20, 30},       {kLibComp, kModStereo, 1, 80, 4, 10, 20},
      {kLibEQ, kModInput, 7, 31, 7, 50, 60},       {kLibEQ, kModStereo, 0, 81, 13, -70, 70},
      {kLibGate, kModInput, 2, 29, 8, 100, 120},   {kLibEffect, 0, 2, 87, 30, 1000, 2000},
      {kLibInPatch, 0, 0, 105, 0, 12, 13},         {kLibOutPatch, 0, 0, 109, 5, 44, 45},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(::testing::Message() << k.lib << "/" << k.module);
    CLibraryBase* lib = Lib(k.lib);
    // Counting from GetNumPresets lands on a writable entry whatever the number of presets in the
    // library, as storing over a preset is refused.
    const uint16_t entry = uint16_t(lib->GetNumPresets() + 3);
    ASSERT_EQ(E(k.el)->SetIndParam(k.channel, k.p, k.stored, kDirtyAll), 0);
    ASSERT_EQ(lib->Store(k.module, k.channel, entry, kDirtyAll), 0);
    // The value in between differs from the stored one in each row, so a recall that reports
    // success but delivers nothing leaves the wrong value and fails the last check.
    ASSERT_EQ(E(k.el)->SetIndParam(k.channel, k.p, k.other, kDirtyAll), 0);
    ASSERT_EQ(lib->Recall(k.module, k.channel, entry, kDirtyAll), 0);
    EXPECT_EQ(E(k.el)->GetIndParam(k.channel, k.p), k.stored);
  }
  uint16_t patch = 0;
  // The scene memory keeps track of which input patch is current. The kLibInPatch row above
  // recalled its entry, and that number must show up here.
  static_cast<CSceneMemoryBase*>(Lib(kLibScene))->GetCurrentInPatch(&patch);
  EXPECT_EQ(patch, 4);
}

TEST_F(LibraryTest, SceneLayoutIsTheSceneImage) {
  CLibraryBase* scenes = Lib(kLibScene);
  std::vector<uint8_t> blob(scenes->GetDataSize());
  ASSERT_EQ(scenes->CollectParamsToBuffer(0, 0, blob.data(), 1), 0);
  const uint8_t* image = memory.GetAreaData(0);
  // The first 18 bytes (title and version) and the two checksum bytes are left out, because only
  // the parameter body has to match the live image. With 5544 bytes in all, the body runs from 18
  // to 5541.
  EXPECT_EQ(std::vector<uint8_t>(blob.begin() + 18, blob.end() - 2),
            std::vector<uint8_t>(image + 18, image + 5542));
  EXPECT_EQ(mem_GetBE16(blob.data() + 16), 7);
  EXPECT_TRUE(mem_BlobCheckSumValid(blob.data(), uint32_t(blob.size())));
}

TEST_F(LibraryTest, RefusalsOfStoreRecallClearAndTitle) {
  CLibraryBase* eq = Lib(kLibEQ);
  // The three stores mark the borders of the EQ library: 0 is undo, 40 is still a preset and 201
  // is past the end. User entries start at 41.
  EXPECT_EQ(eq->Store(0, 0, 0, kDirtyAll), kMemReadOnly);   // undo slot
  EXPECT_EQ(eq->Store(0, 0, 40, kDirtyAll), kMemReadOnly);  // preset
  EXPECT_EQ(eq->Store(0, 0, 201, kDirtyAll), kMemOutOfRange);
  // An empty user entry fails as a bad checksum, while an empty undo slot has its own code,
  // kMemNotAvailable. The refused stores above must not have filled the slot, or the second check
  // would see valid data.
  EXPECT_EQ(eq->Recall(0, 0, 60, kDirtyAll), kMemInvalidCheckSum);
  EXPECT_EQ(eq->Recall(0, 0, 0, kDirtyAll), kMemNotAvailable);
  EXPECT_EQ(eq->Clear(60, kDirtyAll), kMemInvalidCheckSum);
  EXPECT_EQ(eq->SetTitle(60, "x               ", kDirtyAll), kMemNotAvailable);
  EXPECT_EQ(eq->SetProtect(60, 1, kDirtyAll), kMemNotAvailable);

  ASSERT_EQ(eq->Store(0, 0, 41, kDirtyAll), 0);
  ASSERT_EQ(eq->SetProtect(41, 1, kDirtyAll), 0);
  uint8_t* entry = eq->EntryPointer(41);
  // Protection is bit 0 of byte 18, inside the summed part of the blob. SetProtect therefore has
  // to renew the checksum as well, which the HasValidData check proves.
  EXPECT_EQ(entry[18] & 1, 1);
  EXPECT_TRUE(eq->HasValidData(41));
  EXPECT_EQ(eq->Store(0, 0, 41, kDirtyAll), kMemProtected);
  EXPECT_EQ(eq->Clear(41, kDirtyAll), kMemProtected);
  EXPECT_EQ(eq->SetTitle(41, "x               ", kDirtyAll), kMemProtected);
  ASSERT_EQ(eq->SetProtect(41, 0, kDirtyAll), 0);
  EXPECT_EQ(eq->Clear(41, kDirtyAll), 0);
  EXPECT_FALSE(eq->HasValidData(41));
  // A clear can be undone too: parameter 4 records the kind of action and parameter 5 the entry it
  // hit, here 41.
  EXPECT_EQ(E(271)->GetIndParam(0, 4), CLibraryBase::kUndoClear);
  EXPECT_EQ(E(271)->GetIndParam(0, 5), 41);
}

TEST_F(LibraryTest, StoreWithTitleTitlesOnSuccessOnly) {
  CLibraryBase* comp = Lib(kLibComp);
  EXPECT_EQ(comp->StoreWithTitle(0, 1, 50, "Kick Comp       ", kDirtyAll), 0);
  char title[17];
  comp->GetTitle(50, title);
  EXPECT_EQ(Text(title, 16), "Kick Comp       ");
  // Entry 3 is a preset, so the store is refused. The title must not be written after that, and
  // the preset keeps its own name.
  EXPECT_EQ(comp->StoreWithTitle(0, 1, 3, "Nope            ", kDirtyAll), kMemReadOnly);
  comp->GetTitle(3, title);
  EXPECT_EQ(Text(title, 16), "Compander(H)    ");
}

TEST_F(LibraryTest, FailedStoreLeavesEverythingAsItWas) {
  // The matrix has no strip layout on this console: collecting it fails.
  CChLibrary* ch = ChLib();
  // Two stores prepare the state to compare: entry 7 has data, the undo slot is captured, and Now
  // is 8. As 8 differs from 7, a failed store to 7 that still moved Now would be noticed.
  ASSERT_EQ(ch->Store(kModInput, 2, 7, kDirtyAll), 0);
  ASSERT_EQ(ch->Store(kModInput, 3, 8, kDirtyAll), 0);
  const std::vector<uint8_t> entry7(ch->EntryPointer(7), ch->EntryPointer(7) + 200);
  const std::vector<uint8_t> undo(ch->EntryPointer(0), ch->EntryPointer(0) + 200);
  gCalls.clear();
  // A callback registered under 2 is called even for a store with flags 0, as
  // NumberStringsAndCallbacks shows, so an empty gCalls means that the failed store announced
  // nothing.
  ch->SetLibraryCallbackProc(2, Record);
  EXPECT_NE(ch->Store(kModMatrix, 0, 7, kDirtyAll), 0);
  EXPECT_EQ(std::vector<uint8_t>(ch->EntryPointer(7), ch->EntryPointer(7) + 200), entry7);
  EXPECT_EQ(std::vector<uint8_t>(ch->EntryPointer(0), ch->EntryPointer(0) + 200), undo);
  EXPECT_EQ(E(270)->GetIndParam(0, 0), 8);  // Now unchanged
  EXPECT_TRUE(gCalls.empty());
  // Into an empty entry: it stays empty.
  EXPECT_NE(ch->Store(kModMatrix, 0, 20, kDirtyAll), 0);
  EXPECT_FALSE(ch->HasValidData(20));
  ch->SetLibraryCallbackProc(2, nullptr);
}

TEST_F(LibraryTest, RawSetImportsIntoTheEntryOnlyWhenValid) {
  CLibraryBase* eff = Lib(kLibEffect);
  ASSERT_EQ(eff->Store(0, 1, 60, kDirtyAll), 0);
  std::vector<uint8_t> blob(eff->GetDataSize());
  ASSERT_EQ(eff->GetData(60, blob.data(), uint32_t(blob.size())), 0);
  const std::vector<uint8_t> kept = blob;

  std::vector<uint8_t> other = blob;
  std::memcpy(other.data(), "Raw Effect      ", 16);
  // The title lies within the summed bytes, so changing it makes the old checksum wrong. Without
  // this call SetData would refuse the blob.
  mem_BlobSetCheckSum(other.data(), uint32_t(other.size()));
  EXPECT_EQ(eff->SetData(61, other.data(), uint32_t(other.size()), kDirtyAll, 0), 0);
  char title[17];
  eff->GetTitle(61, title);
  EXPECT_EQ(Text(title, 16), "Raw Effect      ");

  // Flipping the last byte damages the checksum field itself and leaves the body intact. This blob
  // also carries the title "Raw Effect", so a wrong import into entry 60 would show in the
  // comparison with kept.
  other.back() ^= 0xFF;
  EXPECT_EQ(eff->SetData(60, other.data(), uint32_t(other.size()), kDirtyAll, 0),
            kMemInvalidCheckSum);
  EXPECT_EQ(eff->SetData(60, other.data(), 12, kDirtyAll, 0), kMemWrongDataSize);
  EXPECT_EQ(std::vector<uint8_t>(eff->EntryPointer(60), eff->EntryPointer(60) + blob.size()), kept);
  EXPECT_EQ(eff->SetData(5, kept.data(), uint32_t(kept.size()), kDirtyAll, 0), kMemReadOnly);
  ASSERT_EQ(eff->SetProtect(60, 1, kDirtyAll), 0);
  EXPECT_EQ(eff->SetData(60, kept.data(), uint32_t(kept.size()), kDirtyAll, 0), kMemProtected);
  // The last argument set to 1 overrides the protection of entry 60; the same call with 0 was
  // refused just before.
  EXPECT_EQ(eff->SetData(60, kept.data(), uint32_t(kept.size()), kDirtyAll, 1), 0);

  // A channel strip blob must be 200 bytes long whatever its module.
  std::vector<uint8_t> strip(ChLib()->GetDataSize());
  // The bus layout needs only 134 bytes, but the library hands out the full 200 with the checksum
  // at the very end. Byte 19 names the module, which lets a reader choose the layout.
  ASSERT_EQ(ChLib()->GetCurrentData(kModBus, 2, strip.data(), uint32_t(strip.size())), 0);
  ASSERT_EQ(strip.size(), 200u);
  EXPECT_TRUE(mem_BlobCheckSumValid(strip.data(), 200));  // checksum at 198-199
  EXPECT_EQ(strip[19], kModBus);
  // Cut to the exact bus layout size and given a valid checksum, the blob can only be refused for
  // its length.
  std::vector<uint8_t> cut(strip.begin(), strip.begin() + 134);
  mem_BlobSetCheckSum(cut.data(), 134);
  EXPECT_EQ(ChLib()->SetData(20, cut.data(), 134, kDirtyAll, 0), kMemWrongDataSize);
  // The checksum is renewed after the change, so the refusal comes from the module number and not
  // from damaged data. Entry 20 has to stay empty after both attempts.
  strip[19] = 9;  // no such module
  mem_BlobSetCheckSum(strip.data(), 200);
  EXPECT_EQ(ChLib()->SetData(20, strip.data(), 200, kDirtyAll, 0), kMemOutOfRange);
  EXPECT_FALSE(ChLib()->HasValidData(20));
}

TEST_F(LibraryTest, NumberStringsAndCallbacks) {
  // The text is three right-aligned characters and a dot, with U for the undo slot. The channel
  // library shows one less than the entry number, so entry 3 reads "  2." and entry 1 reads "
  // 0.", while gate entry 5 reads "  5.".
  struct {
    uint32_t lib;
    uint16_t entry;
    const char* text;
  } const kNumbers[] = {
      {kLibGate, 0, "  U."},    {kLibGate, 5, "  5."},    {kLibGate, 123, "123."},
      {kLibChannel, 3, "  2."}, {kLibChannel, 1, "  0."}, {kLibEQ, 101, "101."},
      {kLibEQ, 200, "200."},
  };
  for (const auto& n : kNumbers) {
    char out[5];
    ASSERT_EQ(Lib(n.lib)->GetNumberString(n.entry, out), 0);
    EXPECT_STREQ(out, n.text);
  }
  char out[5];
  EXPECT_EQ(Lib(kLibGate)->GetNumberString(129, out), kMemOutOfRange);

  CLibraryBase* gate = Lib(kLibGate);
  // SetLibraryCallbackProc returns 1 when it accepts the registration and 0 when it refuses, as it
  // does for 256.
  EXPECT_EQ(gate->SetLibraryCallbackProc(256, Record), 0);
  ASSERT_EQ(gate->SetLibraryCallbackProc(8, Record), 1);
  gCalls.clear();
  ASSERT_EQ(gate->Store(0, 0, 9, kDirtyAll), 0);
  ASSERT_EQ(gCalls.size(), 1u);
  EXPECT_EQ(gCalls[0].first, kLibCbStore);
  EXPECT_EQ(gCalls[0].second.entry, 9);
  gCalls.clear();
  // With flags 0 the callback registered under 8 stays silent, although the store itself succeeds.
  ASSERT_EQ(gate->Store(0, 0, 11, 0), 0);
  EXPECT_TRUE(gCalls.empty());
  // Removing this registration leaves the one under 2 as the sole source of the call counted
  // below.
  gate->SetLibraryCallbackProc(8, nullptr);
  ASSERT_EQ(gate->SetLibraryCallbackProc(2, Record), 1);
  ASSERT_EQ(gate->Store(0, 0, 12, 0), 0);
  EXPECT_EQ(gCalls.size(), 1u);
  gate->SetLibraryCallbackProc(2, nullptr);
}

TEST_F(LibraryTest, ChannelLibraryModulesAndFilter) {
  CChLibrary* ch = ChLib();
  ASSERT_EQ(ch->Store(kModInput, 5, 10, kDirtyAll), 0);
  EXPECT_EQ(ch->GetModule(10), kModInput);
  EXPECT_EQ(ch->GetChannel(10), 5);
  // An entry stored from an input strip cannot go to a bus strip. The presets recalled next have
  // no such tie and fit different modules.
  EXPECT_EQ(ch->Recall(kModBus, 3, 10, kDirtyAll), kMemDifferentKind);
  ASSERT_EQ(ch->Recall(kModBus, 3, 2, kDirtyAll), 0);  // "Reset (0dB)"
  EXPECT_EQ(E(42)->GetIndParam(3, 0), 823);
  ASSERT_EQ(ch->Recall(kModBus, 3, 1, kDirtyAll), 0);  // "Reset(-oodB)"
  EXPECT_EQ(E(42)->GetIndParam(3, 0), 0);

  // The recall keeps the gate link and key settings of the strip.
  ASSERT_EQ(E(29)->SetIndParam(6, 1, 1, kDirtyAll), 0);  // kGateLink
  ASSERT_EQ(E(29)->SetIndParam(6, 3, 5, kDirtyAll), 0);  // kGateKeyAUX
  // The fader is moved so that the recall has something to change. Channel 5 has not been touched
  // since it was stored in entry 10, so its live fader serves as the expected value, while the two
  // gate settings must survive.
  ASSERT_EQ(E(27)->SetIndParam(6, 0, 700, kDirtyAll), 0);
  ASSERT_EQ(ch->Recall(kModInput, 6, 10, kDirtyAll), 0);
  EXPECT_EQ(E(29)->GetIndParam(6, 1), 1);
  EXPECT_EQ(E(29)->GetIndParam(6, 3), 5);
  EXPECT_EQ(E(27)->GetIndParam(6, 0), E(27)->GetIndParam(5, 0));

  // A stereo strip stored from the left channel lands crosswise on the right one.
  ASSERT_EQ(E(77)->SetIndParam(0, 0, -20, kDirtyAll), 0);
  ASSERT_EQ(ch->Store(kModStereo, 0, 11, kDirtyAll), 0);
  // Setting 5 before the recall makes the delivery visible. Whether the entry is recalled to
  // channel 1 or to channel 0, the value at index 0 returns to -20.
  ASSERT_EQ(E(77)->SetIndParam(0, 0, 5, kDirtyAll), 0);
  ASSERT_EQ(ch->Recall(kModStereo, 1, 11, kDirtyAll), 0);
  EXPECT_EQ(E(77)->GetIndParam(0, 0), -20);
  EXPECT_EQ(E(77)->GetIndParam(1, 0), 0);
  ASSERT_EQ(E(77)->SetIndParam(0, 0, 5, kDirtyAll), 0);
  ASSERT_EQ(ch->Recall(kModStereo, 0, 11, kDirtyAll), 0);
  EXPECT_EQ(E(77)->GetIndParam(0, 0), -20);

  // Delivering a strip of another kind is refused.
  std::vector<uint8_t> blob(200);
  ASSERT_EQ(ch->GetCurrentData(kModAUX, 1, blob.data(), 200), 0);
  // The module in the blob must match the target, but the channel need not: a strip taken from AUX
  // 1 is refused for an input and accepted for AUX 2.
  EXPECT_EQ(ch->SetCurrentData(kModInput, 1, kDirtyAll, blob.data(), 200, 0), kMemDifferentKind);
  EXPECT_EQ(ch->SetCurrentData(kModAUX, 2, kDirtyAll, blob.data(), 200, 1), 0);
}

}  // namespace

namespace {

using LibraryBlobTest = RootFixture;

TEST_F(LibraryBlobTest, BadBlobsDeliveredWithoutStoringChangeNothing) {
  // (library, module, channel)
  struct Target {
    uint32_t lib;
    uint16_t module, channel;
  } const kTargets[] = {
      {kLibChannel, kModInput, 3}, {kLibGate, 0, 2},   {kLibComp, kModBus, 1},
      {kLibEQ, kModInput, 5},      {kLibEffect, 0, 1}, {kLibInPatch, 0, 0},
      {kLibOutPatch, 0, 0},
  };
  for (const Target& t : kTargets) {
    SCOPED_TRACE(t.lib);
    CLibraryBase* lib = Lib(t.lib);
    std::vector<uint8_t> good(lib->GetDataSize());
    ASSERT_EQ(lib->GetCurrentData(t.module, t.channel, good.data(), uint32_t(good.size())), 0);
    // The body is altered so that any blob delivered by mistake would change the mixer state. The
    // first 22 bytes stay as they are, which keeps the version and the strip's module byte valid,
    // and the last two are left for the new checksum.
    for (size_t i = 22; i + 2 < good.size(); ++i) good[i] ^= 0x33;
    mem_BlobSetCheckSum(good.data(), uint32_t(good.size()));

    std::vector<uint8_t> badSum = good;
    // One flipped bit without a new checksum is the damage here. The version and length variants
    // below get a correct checksum, so that each fails for its own reason.
    badSum[badSum.size() / 2] ^= 1;
    std::vector<uint8_t> badVersion = good;
    mem_PutBE16(badVersion.data() + 16, 99);
    mem_BlobSetCheckSum(badVersion.data(), uint32_t(badVersion.size()));
    std::vector<uint8_t> longer = good;
    longer.resize(good.size() + 2);
    mem_BlobSetCheckSum(longer.data(), uint32_t(longer.size()));
    struct {
      const std::vector<uint8_t>* blob;
      uint32_t length;
      MemStatus code;
    } const kBad[] = {
        {&badSum, uint32_t(badSum.size()), kMemInvalidCheckSum},
        {&badVersion, uint32_t(badVersion.size()), kMemWrongVersion},
        {&longer, uint32_t(longer.size()), kMemWrongDataSize},
        {&good, 12, kMemWrongDataSize},
        {&good, 0, kMemWrongDataSize},
    };
    const std::vector<uint8_t> before = Snapshot();
    // The five blobs are tried without and with undo, ten calls per target, and one snapshot
    // comparison covers them all.
    for (const auto& b : kBad)
      for (uint8_t withUndo : {0, 1})
        EXPECT_EQ(
            lib->SetCurrentData(t.module, t.channel, kDirtyAll, b.blob->data(), b.length, withUndo),
            b.code);
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(LibraryBlobTest, OutOfRangeValueInAValidBlobIsClampedAndTheRestDelivered) {
  CChLibrary* ch = ChLib();
  std::vector<uint8_t> blob(200);
  ASSERT_EQ(ch->GetCurrentData(kModInput, 4, blob.data(), 200), 0);
  // kFader (0..1023 in 16 bits) far above its limit; a pan value after it.
  ASSERT_EQ(ch->InsertIndParamToBuf(27, 0, 0, 30000, blob.data(), 200), 0);
  ASSERT_EQ(ch->InsertIndParamToBuf(26, 0, 0, -20, blob.data(), 200), 0);
  // Both inserts changed summed bytes, so SetData would reject the blob without this. The range of
  // a value is not a reason to refuse a blob: the fader ends at its limit of 1023 and the pan
  // still arrives.
  mem_BlobSetCheckSum(blob.data(), 200);
  ASSERT_EQ(ch->SetData(30, blob.data(), 200, kDirtyAll, 0), 0);
  ASSERT_EQ(ch->Recall(kModInput, 6, 30, kDirtyAll), 0);
  EXPECT_EQ(E(27)->GetIndParam(6, 0), 1023);
  EXPECT_EQ(E(26)->GetIndParam(6, 0), -20);
}

}  // namespace

namespace {

using LibraryPresetTest = RootFixture;

// ExtractIndParam reads a value straight from the entry, so nothing is recalled. The effect type
// does not simply follow the entry number: entry 1 holds type 0, but entry 44 holds 49 and entry
// 45 holds 52.
TEST_F(LibraryPresetTest, PresetsCarryTheFieldsTheirTitlesFix) {
  // (library, entry, element, parameter, value)
  struct Row {
    uint32_t lib;
    uint16_t entry;
    uint32_t el, p;
    int32_t value;
  } const kRows[] = {
      {kLibComp, 1, 30, 3, 0},      {kLibComp, 2, 30, 3, 1},      {kLibComp, 3, 30, 3, 2},
      {kLibComp, 4, 30, 3, 3},      {kLibGate, 1, 29, 5, 0},      {kLibGate, 2, 29, 5, 1},
      {kLibEffect, 1, 87, 49, 0},   {kLibEffect, 44, 87, 49, 49}, {kLibEffect, 45, 87, 49, 52},
      {kLibEffect, 56, 87, 49, 67}, {kLibEffect, 1, 87, 16, 360}, {kLibEffect, 1, 87, 29, 12},
  };
  for (const Row& r : kRows) {
    int32_t v = -1;
    ASSERT_EQ(Lib(r.lib)->ExtractIndParam(r.entry, r.el, r.p, &v), 0) << r.lib << "/" << r.entry;
    EXPECT_EQ(v, r.value) << r.lib << "/" << r.entry << "/" << r.p;
  }
  // Effect preset 1 holds the kEffect defaults throughout.
  for (uint32_t p = 16; p <= 49; ++p) {
    int32_t v = -1;
    ASSERT_EQ(Lib(kLibEffect)->ExtractIndParam(1, 87, p, &v), 0);
    EXPECT_EQ(v, E(87)->GetIndParamDefault(p)) << p;
  }
  // Channel presets: "Reset(-oodB)" with the fader at 0, "Reset (0dB)" at 0 dB, for every module.
  struct {
    uint16_t module;
    uint32_t fader;
  } const kFaders[] = {
      {kModInput, 27},
      {kModBus, 42},
      {kModAUX, 56},
      {kModStereo, 78},
  };
  for (const auto& f : kFaders) {
    // Preset 1 brings the fader to 0 first, so the 823 read afterwards can only come from preset
    // 2.
    ASSERT_EQ(ChLib()->Recall(f.module, 1, 1, kDirtyAll), 0);
    EXPECT_EQ(E(f.fader)->GetIndParam(1, 0), 0) << f.module;
    ASSERT_EQ(ChLib()->Recall(f.module, 1, 2, kDirtyAll), 0);
    EXPECT_EQ(E(f.fader)->GetIndParam(1, 0), 823) << f.module;
  }
}

}  // namespace
