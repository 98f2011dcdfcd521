// Scene memory: slots, store, recall, undo, clear and data set.

#include "SceneFixture.h"

namespace {
constexpr DirtyMask kAll = kDirtyAll;
}

using SceneStoreTest = SceneFixture;

TEST_F(SceneStoreTest, PowerOnResetStoresTheInitialScene) {
  ASSERT_NE(S(), nullptr);
  EXPECT_EQ(S()->GetDataSize(), 5544u);
  EXPECT_GE(S()->GetWorkSize(), 12032u);
  // The reset's store put the factory scene into slot 1 (read-only otherwise).
  EXPECT_TRUE(S()->HasValidData(1));
  EXPECT_EQ(Status(1), 1);
  EXPECT_EQ(Status(2), 0);
  // Slot 0 is empty too: the reset's store leaves nothing to undo. Numbers above 100 lie outside
  // the index table, such as 104, the shadow of slot 4 in a later test.
  for (uint16_t i : {0, 2, 100, 101, 200}) EXPECT_FALSE(S()->HasValidData(i)) << i;
  uint8_t table[202];
  S()->GetLibIndexTable(table);
  for (uint16_t s = 0; s < 101; ++s) EXPECT_EQ(mem_GetBE16(table + 2 * s), s);
  uint32_t size = 99;
  EXPECT_EQ(S()->GetDataInfo(2, nullptr, &size), kMemNotAvailable);
  EXPECT_EQ(size, 0u);
  char title[17];
  EXPECT_EQ(S()->GetTitle(2, title), 0);
  EXPECT_STREQ(title, "[   No Data!   ]");
  uint16_t version = 9;
  EXPECT_EQ(S()->GetVersion(1, &version), kMemReadOnly);
  EXPECT_EQ(version, 0);
  // The initial data is titled so, and expands to the scene image it was
  // stored from.
  EXPECT_EQ(S()->GetTitle(1, title), 0);
  EXPECT_STREQ(title, "Initial Data    ");
  std::vector<uint8_t> image(S()->GetDataSize()), current(S()->GetDataSize());
  ASSERT_EQ(S()->GetDataWithExpand(1, image.data(), nullptr), 0);
  EXPECT_EQ(std::memcmp(image.data(), "Initial Data    ", kBlobTitleSize), 0);
  S()->CollectParamsToBuffer(0, 0, current.data(), 1);
  // The title and the last two bytes are left out; everything between must match the live scene,
  // as nothing was changed after the reset.
  EXPECT_EQ(std::memcmp(image.data() + kBlobTitleSize, current.data() + kBlobTitleSize,
                        S()->GetDataSize() - kBlobTitleSize - 2),
            0);
}

// Follows one fader through the undo slot. 500 is stored and 100 set; the recall brings 500 and
// puts 100 aside, the recall of slot 0 exchanges the two and Undo exchanges them back. Overwriting
// slot 5 with 700 then moves 500 to slot 0, and the clear moves 700 there.
TEST_F(SceneStoreTest, StoreRecallUndoRoundTrip) {
  SetFader(0, 500);
  ASSERT_EQ(S()->Store(0, 0, 5, kAll), 0);
  // After a store, status 0 and 1 both name the slot. Status 2 is the edited mark, and 4 and 5
  // tell the kind of undo and the slot it concerns.
  EXPECT_EQ(Status(0), 5);
  EXPECT_EQ(Status(1), 5);
  EXPECT_EQ(Status(2), 0);
  EXPECT_EQ(S()->FileSize(5) % 2, 0u);

  SetFader(0, 100);
  EXPECT_EQ(Status(2), 1);  // edited
  ASSERT_EQ(S()->Recall(0, 0, 5, kAll), 0);
  EXPECT_EQ(Fader(0), 500);
  EXPECT_EQ(Status(1), 5);
  EXPECT_EQ(Status(2), 0);
  EXPECT_EQ(Status(4), CLibraryBase::kUndoRecall);

  // Slot 0 is the undo: twice returns to where the first started.
  ASSERT_EQ(S()->Recall(0, 0, 0, kAll), 0);
  EXPECT_EQ(Fader(0), 100);
  EXPECT_EQ(Status(4), CLibraryBase::kUndoRecallUndo);
  ASSERT_EQ(S()->Undo(0, 0, 0, kAll), 0);
  EXPECT_EQ(Fader(0), 500);

  // Overwriting keeps the old scene in the undo slot.
  SetFader(0, 700);
  ASSERT_EQ(S()->Store(0, 0, 5, kAll), 0);
  EXPECT_EQ(Status(4), CLibraryBase::kUndoStore);
  EXPECT_EQ(Status(5), 5);
  int32_t undoFader = 0;
  // Reads one value out of a stored scene without recalling it; 27 is the fader kind and the last
  // number the channel.
  ASSERT_EQ(S()->ExtractIndParam(0, 27, 0, 0, &undoFader), 0);
  EXPECT_EQ(undoFader, 500);

  // Clear: the cleared scene becomes the undo slot.
  ASSERT_EQ(S()->Clear(5, kAll), 0);
  EXPECT_FALSE(S()->HasValidData(5));
  EXPECT_EQ(Status(4), CLibraryBase::kUndoClear);
  ASSERT_EQ(S()->ExtractIndParam(0, 27, 0, 0, &undoFader), 0);
  EXPECT_EQ(undoFader, 700);
}

TEST_F(SceneStoreTest, RefusalsChangeNothing) {
  ASSERT_EQ(S()->Store(0, 0, 7, kAll), 0);
  ASSERT_EQ(S()->SetProtect(7, 1, kAll), 0);
  ASSERT_EQ(S()->Store(0, 0, 8, kAll), 0);
  ASSERT_EQ(S()->Store(0, 0, 8, kAll), 0);  // the undo slot now holds data
  // Taken after the setup: the refused calls below must leave the undo file and these four numbers
  // as they are.
  const auto undo = FileBytes(0);
  const int32_t kind = Status(4), num = Status(5), now = Status(0), last = Status(1);

  struct Case {
    uint16_t slot;
    MemStatus expected;
  } cases[] = {{101, kMemOutOfRange}, {0, kMemReadOnly}, {1, kMemReadOnly}, {7, kMemProtected}};
  for (const Case& c : cases) {
    EXPECT_EQ(S()->Store(0, 0, c.slot, kAll), c.expected) << c.slot;
    EXPECT_EQ(S()->Clear(c.slot, kAll), c.expected) << c.slot;
  }
  EXPECT_EQ(S()->Recall(0, 0, 9, kAll), kMemInvalidCheckSum);
  EXPECT_EQ(S()->Recall(0, 0, 101, kAll), kMemOutOfRange);
  EXPECT_EQ(FileBytes(0), undo);
  EXPECT_EQ(Status(4), kind);
  EXPECT_EQ(Status(5), num);
  EXPECT_EQ(Status(0), now);
  EXPECT_EQ(Status(1), last);
}

// Three fader values tell the copies apart: 300 ends up in the undo slot, 301 in slot 4, and 302
// is live. A store that moved slot 4 into the undo before it knew the write would succeed would
// leave 301 in slot 0.
TEST_F(SceneStoreTest, FailedStoreKeepsUndoAndSlot) {
  SetFader(0, 300);
  ASSERT_EQ(S()->Store(0, 0, 4, kAll), 0);
  SetFader(0, 301);
  ASSERT_EQ(S()->Store(0, 0, 4, kAll), 0);
  const auto undo = FileBytes(0);
  const auto slot = FileBytes(4);
  const int32_t kind = Status(4), num = Status(5);
  SetFader(0, 302);

  // The slot's file cannot be written.
  S()->Files().SetAttribute(4, CMemFile::kAttrReadOnly);
  EXPECT_EQ(S()->Store(0, 0, 4, kAll), kFileReadOnly);
  S()->Files().SetAttribute(4, 0);
  EXPECT_EQ(FileBytes(0), undo);
  EXPECT_EQ(FileBytes(4), slot);
  EXPECT_EQ(Status(4), kind);
  EXPECT_EQ(Status(5), num);

  // Scene auto mode: the shadow cannot be written; the slot keeps its bytes.
  Pref(17, 1);
  // In this mode the store also writes file 104, which is slot 4 plus 100. Slot 4 itself is
  // writable here, so its bytes stay only if the store checks the shadow first or rolls back.
  S()->Files().SetAttribute(104, CMemFile::kAttrReadOnly);
  EXPECT_EQ(S()->Store(0, 0, 4, kAll), kFileReadOnly);
  S()->Files().SetAttribute(104, 0);
  EXPECT_EQ(FileBytes(4), slot);
  EXPECT_EQ(FileBytes(0), undo);
  EXPECT_EQ(Status(4), kind);
  int32_t stored = 0;
  ASSERT_EQ(S()->ExtractIndParam(4, 27, 0, 0, &stored), 0);
  EXPECT_EQ(stored, 301);
}

TEST_F(SceneStoreTest, StoreRefusedForRoomKeepsUndo) {
  ASSERT_EQ(S()->Store(0, 0, 2, kAll), 0);
  ASSERT_EQ(S()->Store(0, 0, 2, kAll), 0);
  const auto undo = FileBytes(0);
  const int32_t kind = Status(4), num = Status(5);
  // Fill the store with scenes that hardly compress, then with small ones.
  uint16_t slot = 3;
  for (uint32_t seed = 1; slot <= 100; ++seed, ++slot) {
    const auto big = StoredRandom(seed);
    // The break skips the increment, so slot still names the refused one and the smaller scenes go
    // on from there.
    if (S()->SetData(slot, big.data(), uint32_t(big.size()), kAll, 0) == kMemNoRoom) break;
  }
  const auto small = StoredCurrent();
  for (; slot <= 100; ++slot)
    if (S()->SetData(slot, small.data(), uint32_t(small.size()), kAll, 0) == kMemNoRoom) break;
  // The room has to run out before the slots do, or there would be no free slot left to try the
  // store on.
  ASSERT_LE(slot, 100);
  EXPECT_EQ(S()->Store(0, 0, slot, kAll), kMemNoRoom);
  EXPECT_FALSE(S()->HasValidData(slot));
  EXPECT_EQ(FileBytes(0), undo);
  EXPECT_EQ(Status(4), kind);
  EXPECT_EQ(Status(5), num);
  EXPECT_LT(S()->FreeMemRatio(), 5);
}

TEST_F(SceneStoreTest, FailedDeliveryLeavesPatchingAndEditMark) {
  ASSERT_EQ(S()->Store(0, 0, 6, kAll), 0);
  ASSERT_EQ(S()->SetInPatch(6, 3, kAll), 0);
  // Damage the stream but keep the checksum right.
  auto bytes = FileBytes(6);
  // The stream starts behind the 24 byte header: title at 0, version at 16, patch links at 18,
  // expanded length at 20. The last two bytes are left to the checksum, which is then renewed, so
  // that the recall gets past the sum and fails on the stream itself.
  for (size_t i = 24; i + 2 < bytes.size(); ++i) bytes[i] = uint8_t(0xA5 ^ i);
  mem_BlobSetCheckSum(bytes.data(), uint32_t(bytes.size()));
  PutFile(6, bytes);
  SetFader(2, 77);
  ASSERT_EQ(Status(2), 1);
  const int32_t last = Status(1);
  uint16_t inPatch = 9;
  S()->GetCurrentInPatch(&inPatch);

  EXPECT_NE(S()->Recall(0, 0, 6, kAll), 0);
  EXPECT_EQ(Status(2), 1);  // still edited
  EXPECT_EQ(Status(1), last);
  uint16_t now = 99;
  S()->GetCurrentInPatch(&now);
  EXPECT_EQ(now, inPatch);
  EXPECT_EQ(Fader(2), 77);
  EXPECT_EQ(Status(4), CLibraryBase::kUndoRecall);  // the undo slot is still recorded
}

TEST_F(SceneStoreTest, SetDataRefusesDamagedScenes) {
  ASSERT_EQ(S()->Store(0, 0, 3, kAll), 0);
  const auto good = StoredCurrent("Good            ");
  const auto before = FileBytes(3);
  auto withSum = [](std::vector<uint8_t> b) {
    mem_BlobSetCheckSum(b.data(), uint32_t(b.size()));
    return b;
  };
  // Each copy breaks one rule. The others get a new sum so that the intended check is reached,
  // while badSum keeps its old one and a single flipped bit is enough.
  std::vector<uint8_t> version8 = good, badSum = good, badStream = good, longLength = good;
  mem_PutBE16(version8.data() + 16, 8);
  version8 = withSum(version8);
  badSum[30] ^= 1;
  for (size_t i = 24; i + 2 < badStream.size(); ++i) badStream[i] = uint8_t(i * 7);
  badStream = withSum(badStream);
  // 20000 is more than the 5544 bytes a scene expands to.
  mem_PutBE32(longLength.data() + 20, 20000);
  longLength = withSum(longLength);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    // Passed separately from the bytes: 25 is the 24 byte header plus one, and 11090 is just above
    // twice 5544, which is 11088.
    uint32_t size;
    MemStatus expected;
  } cases[] = {
      {"empty", good, 0, kMemWrongDataSize},
      {"header only", good, 25, kMemWrongDataSize},
      {"above twice the scene", std::vector<uint8_t>(12000, 0), 11090, kMemWrongDataSize},
      {"version 8", version8, uint32_t(version8.size()), kMemWrongVersion},
      {"checksum", badSum, uint32_t(badSum.size()), kMemInvalidCheckSum},
      {"stream", badStream, uint32_t(badStream.size()), kMemWrongDataSize},
      {"length field", longLength, uint32_t(longLength.size()), kMemOutOfRange},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(S()->SetData(3, c.bytes.data(), c.size, kAll, 0), c.expected) << c.name;
    EXPECT_EQ(FileBytes(3), before) << c.name;
  }
  EXPECT_EQ(S()->SetData(201, good.data(), uint32_t(good.size()), kAll, 0), kMemOutOfRange);
  // Length before content: a short scene in a buffer of exactly its size is
  // refused without a read past its end.
  std::vector<uint8_t> out(S()->GetDataSize());
  // The cuts end inside the title, halfway through the version word, inside the length field and
  // one byte behind the header.
  for (uint32_t n : {1u, 17u, 21u, 25u}) {
    const std::vector<uint8_t> cut(good.begin(), good.begin() + n);
    EXPECT_EQ(S()->SetData(3, cut.data(), n, kAll, 0), kMemWrongDataSize) << n;
    EXPECT_EQ(
        S()->ExpandConvertSceneToBuffer(cut.data(), n, out.data(), uint32_t(out.size()), nullptr),
        kMemWrongDataSize)
        << n;
  }
  EXPECT_EQ(FileBytes(3), before);

  ASSERT_EQ(S()->SetProtect(3, 1, kAll), 0);
  const auto protectedBytes = FileBytes(3);
  EXPECT_EQ(S()->SetData(3, good.data(), uint32_t(good.size()), kAll, 0), kMemProtected);
  EXPECT_EQ(FileBytes(3), protectedBytes);
  // With 1 as the last argument the data is written in spite of the protection.
  EXPECT_EQ(S()->SetData(3, good.data(), uint32_t(good.size()), kAll, 1), 0);
  EXPECT_EQ(FileBytes(3), good);

  // Data into slot 0 lands uncompressed in the undo file.
  ASSERT_EQ(S()->SetData(0, good.data(), uint32_t(good.size()), kAll, 0), 0);
  EXPECT_EQ(S()->FileSize(0), S()->GetDataSize());
  const uint8_t* p = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(S()->GetDataInfo(0, &p, &size), 0);
  // The undo file holds the expanded 5544 bytes, yet GetDataInfo hands out the compressed form,
  // byte for byte what was set.
  EXPECT_EQ(std::vector<uint8_t>(p, p + size), good);
}

TEST_F(SceneStoreTest, DataSetOfTheCurrentSceneMarksItEdited) {
  ASSERT_EQ(S()->Store(0, 0, 5, kAll), 0);
  ASSERT_EQ(Status(2), 0);
  const auto same = FileBytes(5);
  ASSERT_EQ(S()->SetData(5, same.data(), uint32_t(same.size()), kAll, 0), 0);
  EXPECT_EQ(Status(2), 0);
  const auto other = StoredCurrent("Other           ");
  ASSERT_EQ(S()->SetData(5, other.data(), uint32_t(other.size()), kAll, 0), 0);
  EXPECT_EQ(Status(2), 1);
}

TEST_F(SceneStoreTest, RecallKeepsRecallSafeChannels) {
  // The setting is part of the scene: it is delivered before the values.
  Raw(14, 0, 0, 1);  // recall safe on
  Raw(14, 0, 1, 0);
  Raw(14, 0, 2, 1);  // individual: faders
  Raw(7, 2, 0, 1);   // input 3 protected
  for (uint32_t ch = 0; ch < 4; ++ch) SetFader(ch, 400);
  ASSERT_EQ(S()->Store(0, 0, 5, kAll), 0);
  // Scene 5 holds 400 and the live faders now 200, so after the recall 200 marks a channel that
  // was left alone.
  for (uint32_t ch = 0; ch < 4; ++ch) SetFader(ch, 200);
  ASSERT_EQ(S()->Recall(0, 0, 5, kAll), 0);
  EXPECT_EQ(Fader(0), 400);
  EXPECT_EQ(Fader(2), 200);
  EXPECT_EQ(Fader(3), 400);  // not paired with 2
}

TEST_F(SceneStoreTest, InitialDataFadersWithPreference15) {
  Pref(15, 1);
  Pref(43, 1);  // the global setting, which a recall does not change
  Raw(234, 0, 0, 1);
  Raw(234, 0, 1, 0);
  Raw(234, 0, 2, 1);
  Raw(227, 5, 0, 1);
  SetFader(5, 111);
  SetFader(6, 111);

  std::vector<uint8_t> image(S()->GetDataSize());
  S()->CollectParamsToBuffer(0, 0, image.data(), 1);
  // The image gets 823 for both channels: recall safe does not hold back channel 5 here, unlike in
  // the real recall further down.
  ASSERT_EQ(S()->RecallToBuffer(0, 0, 1, image.data()), 0);
  EXPECT_EQ(Fader(6), 111);  // the current scene is untouched
  // Fader() reads from the image until this is set back to nullptr, which has to happen before the
  // live values are checked again and before the image is destroyed.
  memory.SetSceneImageInUse(image.data());
  EXPECT_EQ(Fader(5), 823);
  EXPECT_EQ(Fader(6), 823);
  memory.SetSceneImageInUse(nullptr);

  ASSERT_EQ(S()->Recall(0, 0, 1, kAll), 0);
  EXPECT_EQ(Fader(5), 111);  // recall safe
  EXPECT_EQ(Fader(6), 823);
  EXPECT_EQ(Fader(39), 823);
  int32_t v = 0;
  EXPECT_EQ(S()->ExtractIndParam(1, 27, 0, 7, &v), 0);
  EXPECT_EQ(v, 823);
}

TEST_F(SceneStoreTest, DeliverFromBufferAsRecall) {
  SetFader(1, 610);
  const auto stored = StoredCurrent();
  SetFader(1, 10);
  // The final 1 makes this behave as a recall: the live scene, with its fader at 10, goes to the
  // undo slot first.
  ASSERT_EQ(
      S()->DeliverParamsExpandFromBuffer(0, 0, 0, kAll, stored.data(), uint32_t(stored.size()), 1),
      0);
  EXPECT_EQ(Fader(1), 610);
  EXPECT_EQ(Status(4), CLibraryBase::kUndoRecall);
  int32_t undoFader = 0;
  ASSERT_EQ(S()->ExtractIndParam(0, 27, 0, 1, &undoFader), 0);
  EXPECT_EQ(undoFader, 10);
  auto bad = stored;
  bad[40] ^= 0xFF;
  EXPECT_EQ(S()->DeliverParamsExpandFromBuffer(0, 0, 0, kAll, bad.data(), uint32_t(bad.size()), 1),
            kMemInvalidCheckSum);
}

TEST_F(SceneStoreTest, UndoAfterRecallMarksEditedOutsideGroupLevels) {
  E(42)->SetIndParamAndDirty(0, 0, 400, kAll);  // bus 1 fader
  ASSERT_EQ(S()->Store(0, 0, 5, kAll), 0);
  E(42)->SetIndParamAndDirty(0, 0, 100, kAll);
  ASSERT_EQ(S()->Recall(0, 0, 5, kAll), 0);
  // The undo brings back the bus fader at 100 where scene 5 has 400. That counts as an edit, and
  // status 1 now names slot 0.
  ASSERT_EQ(S()->Undo(0, 0, 0, kAll), 0);
  EXPECT_EQ(V(42, 0), 100);
  EXPECT_EQ(Status(2), 1);
  EXPECT_EQ(Status(1), 0);

  // Only a group level differs: not edited.
  ASSERT_EQ(S()->Recall(0, 0, 5, kAll), 0);
  Raw(20, 0, 24, V(20, 0, 24) + 1);
  // Scene 6 is stored with the same bus fader as scene 5, so the fader cannot be what sets the
  // edited mark after the undo.
  ASSERT_EQ(S()->Store(0, 0, 6, kAll), 0);
  ASSERT_EQ(S()->Recall(0, 0, 5, kAll), 0);
  Raw(20, 0, 24, V(20, 0, 24) + 1);
  ASSERT_EQ(S()->Recall(0, 0, 6, kAll), 0);
  ASSERT_EQ(S()->Undo(0, 0, 0, kAll), 0);
  EXPECT_EQ(Status(2), 0);
}
