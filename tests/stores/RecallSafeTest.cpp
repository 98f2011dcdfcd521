// Recall-safe and global-paste selection.

#include "SceneFixture.h"
#include "stores/RecallSafe.h"

namespace {}

class RecallSafeTest : public SceneFixture {
 protected:
  uint8_t Safe(uint32_t element, uint32_t param, uint32_t channel) {
    return mem_SceneRecallSafe(memory.GetElementTable(), element, param, channel, 0, kDirtyAll);
  }
  uint8_t Pastes(uint32_t element, uint32_t param, uint32_t channel) {
    return mem_GlobalPasteFilterImpl(memory.GetElementTable(), element, param, channel, 0,
                                     kDirtyAll);
  }
};

TEST_F(RecallSafeTest, TableAndIndexAgree) {
  // The table holds 161 rows in order; the index finds the one row of
  // every (element, parameter), and nothing else.
  EXPECT_EQ(gRecallSafeTable[0].element, 22);
  EXPECT_EQ(gRecallSafeTable[160].element, 21);
  EXPECT_EQ(gRecallSafeTable[160].firstParam, 18);
  for (uint32_t e = 0; e < 128; ++e) {
    for (uint32_t p = 0; p < 128; ++p) {
      const RecallSafeRow* linear = nullptr;
      for (const RecallSafeRow& r : gRecallSafeTable)
        if (r.element == e && r.firstParam <= p && p <= r.lastParam) {
          ASSERT_EQ(linear, nullptr) << e << "/" << p;
          linear = &r;
        }
      ASSERT_EQ(mem_FindRecallSafeRow(e, p), linear) << e << "/" << p;
    }
  }
  EXPECT_EQ(mem_FindRecallSafeRow(400, 0), nullptr);
}

TEST_F(RecallSafeTest, SettingDecidesPerCategoryAndChannel) {
  Raw(7, 4, 0, 1);  // input 5 flagged, recall safe still off
  EXPECT_EQ(Safe(27, 0, 4), 1);
  Raw(14, 0, 0, 1);
  Raw(14, 0, 1, 0);
  Raw(14, 0, 2, 1);  // individual: fader only
  struct Case {
    const char* name;
    uint32_t element, param, channel;
    uint8_t expected;
  } cases[] = {
      {"fader, flagged", 27, 0, 4, 0},         {"fader, not flagged", 27, 0, 6, 1},
      {"fader group assignment", 37, 3, 4, 0}, {"on switch: other category", 25, 0, 4, 1},
      {"phase: all mode only", 22, 0, 4, 1},   {"pair itself never", 23, 0, 4, 1},
      {"compressor link never", 30, 2, 4, 1},  {"no row", 0, 0, 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Safe(c.element, c.param, c.channel), c.expected) << c.name;
  Raw(14, 0, 1, 1);  // all mode
  EXPECT_EQ(Safe(22, 0, 4), 0);
  EXPECT_EQ(Safe(25, 0, 4), 0);

  // Module-wide flags on channel 0: effects every unit, stereo both channels.
  EXPECT_EQ(Safe(87, 49, 3), 1);
  Raw(12, 0, 0, 1);
  EXPECT_EQ(Safe(87, 49, 3), 0);
  Raw(11, 0, 0, 1);
  EXPECT_EQ(Safe(78, 0, 1), 0);
  EXPECT_EQ(Safe(78, 0, 0), 0);

  // Preference 43 switches to the global setting, which is off.
  Pref(43, 1);
  EXPECT_EQ(Safe(27, 0, 4), 1);
}

TEST_F(RecallSafeTest, LinkedPairFollowsTheProtectedSide) {
  Raw(14, 0, 0, 1);
  Raw(14, 0, 1, 1);  // all mode
  Raw(23, 0, 0, 1);  // inputs 1/2 paired
  Raw(23, 1, 0, 1);
  Raw(7, 1, 0, 1);  // only input 2 flagged
  EXPECT_EQ(Safe(27, 0, 0), 0);
  EXPECT_EQ(Safe(31, 3, 0), 0);
  Raw(37, 1, 2, 1);
  Raw(37, 0, 2, 0);
  EXPECT_EQ(Safe(37, 2, 0), 0);
  EXPECT_EQ(V(37, 0, 2), 1);  // took the protected side's assignment
}

TEST_F(RecallSafeTest, GlobalPasteSelection) {
  EXPECT_EQ(mem_CheckPasteSettingValidity(memory.GetElementTable()), 0);
  EXPECT_EQ(Pastes(23, 0, 0), 0);
  Raw(366, 0, 0, 0);
  Raw(366, 0, 1, 1 << 3);  // individual: EQ
  EXPECT_EQ(mem_CheckPasteSettingValidity(memory.GetElementTable()), 0);
  Raw(352, 9, 0, 1);
  EXPECT_EQ(mem_CheckPasteSettingValidity(memory.GetElementTable()), 1);
  EXPECT_EQ(Pastes(31, 2, 9), 1);
  EXPECT_EQ(Pastes(31, 2, 8), 0);
  EXPECT_EQ(Pastes(27, 0, 9), 0);
  EXPECT_EQ(Pastes(23, 0, 9), 0);  // no row: never pasted
}
