// Global paste, channel paste into stored scenes and scene auto mode.

#include "SceneFixture.h"
#include "stores/RecallSafe.h"

namespace {}

class GlobalPasteTest : public SceneFixture {
 protected:
  void Range(int32_t first, int32_t last) {
    Raw(366, 0, 2, first);
    Raw(366, 0, 3, last);
  }
  int32_t StoredFader(uint16_t slot, uint32_t ch) {
    int32_t v = -1;
    S()->ExtractIndParam(slot, 27, 0, ch, &v);
    return v;
  }
};

TEST_F(GlobalPasteTest, PastesSelectionIntoRangeAndUndoes) {
  SetFader(0, 100);
  SetFader(1, 100);
  for (uint16_t s = 10; s <= 13; ++s) ASSERT_EQ(S()->Store(0, 0, s, kDirtyAll), 0);
  ASSERT_EQ(S()->SetProtect(12, 1, kDirtyAll), 0);
  SetFader(0, 900);
  SetFader(1, 900);
  Raw(366, 0, 0, 0);
  Raw(366, 0, 1, 1);  // individual: faders
  Raw(352, 0, 0, 1);  // input 1 only
  Range(10, 14);
  ASSERT_EQ(G()->ExecCopyPaste(), 0);
  for (uint16_t s : {10, 11, 13}) {
    EXPECT_EQ(StoredFader(s, 0), 900) << s;
    EXPECT_EQ(StoredFader(s, 1), 100) << s;
  }
  EXPECT_EQ(StoredFader(12, 0), 100);  // protected
  EXPECT_FALSE(S()->HasValidData(14));
  EXPECT_TRUE(G()->HasValidUndo());
  EXPECT_EQ(G()->BackupIndex(0), 10);
  EXPECT_EQ(G()->BackupSize(2), 0u);  // protected slot: no backup
  EXPECT_EQ(G()->BackupSize(4), 0u);  // empty slot

  ASSERT_EQ(G()->Undo(), 0);
  for (uint16_t s : {10, 11, 13}) EXPECT_EQ(StoredFader(s, 0), 100) << s;
  EXPECT_EQ(G()->Undo(), kMemNotAvailable);

  // Any store drops the backups.
  ASSERT_EQ(G()->ExecCopyPaste(), 0);
  ASSERT_EQ(S()->Store(0, 0, 20, kDirtyAll), 0);
  EXPECT_FALSE(G()->HasValidUndo());
  EXPECT_EQ(G()->Undo(), kMemNotAvailable);

  // Single slot paste.
  EXPECT_EQ(G()->Paste(12), kMemProtected);
  EXPECT_EQ(G()->Paste(40), kMemNoData);
}

TEST_F(GlobalPasteTest, RefusesRangesOutsideTheWritableScenes) {
  for (uint16_t s = 2; s <= 14; ++s) ASSERT_EQ(S()->Store(0, 0, s, kDirtyAll), 0);
  Raw(366, 0, 0, 0);
  Raw(366, 0, 1, 1);
  Raw(352, 0, 0, 1);
  SetFader(0, 321);
  const auto initial = FileBytes(1);
  const auto undo = FileBytes(0);
  // Values outside 2-100 read as the first scene, so slots 0 and 1 are never reached.
  struct Case {
    int32_t first, last;
    MemStatus expected;
  } cases[] = {{0, 5, 0},
               {1, 5, 0},
               {2, 12, kMemNotAvailable},
               {9, 8, kMemNotAvailable},
               {95, 101, kMemNotAvailable},
               {2, 11, 0},
               {5, 5, 0}};
  for (const Case& c : cases) {
    Range(c.first, c.last);
    EXPECT_EQ(G()->ExecCopyPaste(), c.expected) << c.first << "-" << c.last;
    EXPECT_EQ(FileBytes(1), initial);
    EXPECT_EQ(FileBytes(0), undo);
  }
  EXPECT_EQ(StoredFader(11, 0), 321);
  // Read as stored, a first slot of 0 or 1 is refused before anything is written.
  memory.SetRawRead(1);
  for (const Case& c : {Case{0, 5, kMemNotAvailable}, Case{1, 1, kMemNotAvailable},
                        Case{0, 0, kMemNotAvailable}, Case{2, 11, 0}}) {
    Range(c.first, c.last);
    EXPECT_EQ(G()->ExecCopyPaste(), c.expected) << "raw " << c.first << "-" << c.last;
    EXPECT_EQ(FileBytes(1), initial);
    EXPECT_EQ(FileBytes(0), undo);
  }
  memory.SetRawRead(0);
  Range(5, 9);
  Raw(352, 0, 0, 0);
  EXPECT_EQ(G()->ExecCopyPaste(), kMemNotAvailable);  // nothing selected
}

TEST_F(GlobalPasteTest, AutoModeBacksUpShadows) {
  Pref(17, 1);
  for (uint16_t s = 10; s <= 19; ++s) ASSERT_EQ(S()->Store(0, 0, s, kDirtyAll), 0);
  EXPECT_TRUE(S()->HasValidData(110));
  Raw(366, 0, 1, 1);
  Raw(352, 0, 0, 1);
  Range(10, 19);
  ASSERT_EQ(G()->ExecCopyPaste(), 0);
  for (uint32_t r = 0; r < 10; ++r) EXPECT_EQ(G()->BackupIndex(r), 10 + r);
  for (uint32_t r = 10; r < 20; ++r) EXPECT_EQ(G()->BackupIndex(r), 100 + r);
}

TEST_F(GlobalPasteTest, ChannelPasteIntoProtectedSceneIsRefused) {
  ASSERT_EQ(S()->Store(0, 0, 8, kDirtyAll), 0);
  ASSERT_EQ(S()->SetProtect(8, 1, kDirtyAll), 0);
  CChCopy* copy = memory.GetChCopy();
  ASSERT_EQ(copy->ChannelCopy(0, 0), 0);
  Raw(267, 0, 0, 8);  // the scene shown is slot 8
  const auto before = FileBytes(8);
  EXPECT_EQ(copy->ChannelPaste(1, 1, kDirtyAll), kMemProtected);
  EXPECT_EQ(FileBytes(8), before);

  ASSERT_EQ(S()->SetProtect(8, 0, kDirtyAll), 0);
  SetFader(0, 555);
  ASSERT_EQ(copy->ChannelCopy(0, 0), 0);
  Pref(24, 1);  // copy faders
  ASSERT_EQ(copy->ChannelPaste(1, 1, kDirtyAll), 0);
  EXPECT_EQ(StoredFader(8, 1), 555);
}

TEST_F(GlobalPasteTest, SceneAutoModeThroughTheSetupRule) {
  ASSERT_EQ(S()->Store(0, 0, 5, kDirtyAll), 0);
  ASSERT_EQ(S()->Store(0, 0, 6, kDirtyAll), 0);
  // Switching the preference on copies every scene to its shadow.
  E(128)->SetIndParamAndDirty(17, 0, 1, kDirtyAll);
  ASSERT_EQ(V(128, 17), 1);
  for (uint16_t i : {101, 105, 106}) EXPECT_TRUE(S()->HasValidData(i)) << i;
  EXPECT_EQ(FileBytes(105), FileBytes(5));

  // Edit slot 5 after recalling it, then recall slot 6 with the shadow bit:
  // the edited state goes to slot 5's shadow and comes back with slot 5.
  ASSERT_EQ(S()->Recall(0, 0, 5, kDirtyAll), 0);
  const int32_t stored = Fader(3);
  SetFader(3, stored + 50);
  ASSERT_EQ(S()->Recall(0, 0, 6, kDirtyAll), 0);
  EXPECT_EQ(Fader(3), stored);
  ASSERT_EQ(S()->Recall(0, 0, 5, kDirtyAll), 0);
  EXPECT_EQ(Fader(3), stored + 50);
  EXPECT_EQ(Status(2), 1);  // differs from the stored scene
  ASSERT_EQ(S()->Recall(0, 0, 5, kDirtyAll), 0);
  EXPECT_EQ(Fader(3), stored);  // recalled again: the stored scene
  EXPECT_EQ(Status(2), 0);

  // Switching it off frees the shadows.
  E(128)->SetIndParamAndDirty(17, 0, 0, kDirtyAll);
  for (uint16_t i : {101, 105, 106}) EXPECT_FALSE(S()->HasValidData(i)) << i;
}

TEST_F(GlobalPasteTest, EditMarkSeesShadowsThatDifferOnlyInTitle) {
  ASSERT_EQ(S()->Store(0, 0, 5, kDirtyAll), 0);
  ASSERT_EQ(S()->Store(0, 0, 6, kDirtyAll), 0);
  E(128)->SetIndParamAndDirty(17, 0, 1, kDirtyAll);
  ASSERT_EQ(S()->Recall(0, 0, 6, kDirtyAll), 0);
  // The console sends slot 5's shadow with another title only.
  auto shadow = FileBytes(105);
  std::memcpy(shadow.data(), "Edited title    ", 16);
  mem_BlobSetCheckSum(shadow.data(), uint32_t(shadow.size()));
  ASSERT_EQ(S()->SetData(105, shadow.data(), uint32_t(shadow.size()), kDirtyAll, 0), 0);
  ASSERT_EQ(S()->Recall(0, 0, 5, kDirtyAll), 0);
  EXPECT_EQ(Status(2), 1);
  char title[17];
  S()->GetCurrentTitle(title);
  EXPECT_STREQ(title, "Edited title    ");
}

TEST_F(GlobalPasteTest, SceneAutoModeRefusedWithoutRoom) {
  uint16_t slot = 2;
  for (uint32_t seed = 1; slot <= 60; ++seed, ++slot) {
    const auto big = StoredRandom(seed);
    ASSERT_EQ(S()->SetData(slot, big.data(), uint32_t(big.size()), kDirtyAll, 0), 0);
  }
  ASSERT_LE(S()->FreeMemRatio(), 49);
  E(128)->SetIndParamAndDirty(17, 0, 1, kDirtyAll);
  EXPECT_EQ(V(128, 17), 0);
  EXPECT_FALSE(S()->HasValidData(102));
}
