#include "RootFixture.h"

#include "model/AutomixWrite.h"
#include "model/Seams.h"

namespace {

using AutomixWriteTest = RootFixture;

struct RuleCall {
  uint32_t element, channel;
  int32_t value;
  DirtyMask mask;
};
std::vector<RuleCall> gRuleCalls;
MemStatus RecordRule(ElementTable, uint32_t element, uint32_t channel, int32_t value,
                     DirtyMask mask) {
  gRuleCalls.push_back({element, channel, value, mask});
  return 0;
}

TEST_F(AutomixWriteTest, PlaybackWritesClampCompareAndMarkNothing) {
  CElement* fader = E(27);
  fader->ResetAllParamDirty(kDirtyAll);
  EXPECT_EQ(mem_SetIndParamAmx(*fader, 2, 0, 5000), 0);
  EXPECT_EQ(fader->GetIndParam(2, 0), 1023);
  EXPECT_EQ(mem_SetIndParamAmx(*fader, 2, 0, 1023), kMemSameParam);
  EXPECT_EQ(fader->GetElementDirty(kDirtyAll), 0);
  EXPECT_EQ(mem_SetIndParamAmx(*fader, 40, 0, 1), kMemOutOfRange);

  // Channel on switches go through the mute group rule with every set but set 1.
  gRuleCalls.clear();
  mem_SetAmxChannelOnRule(RecordRule);
  EXPECT_EQ(mem_SetIndParamAmx(*E(25), 4, 0, 0), 0);
  mem_SetAmxChannelOnRule(nullptr);
  ASSERT_EQ(gRuleCalls.size(), 1u);
  EXPECT_EQ(gRuleCalls[0].element, 25u);
  EXPECT_EQ(gRuleCalls[0].mask, 8189u);
  EXPECT_EQ(E(25)->GetIndParam(4, 0), 1);  // the recording rule wrote nothing
  // Without a rule the switch is written.
  EXPECT_EQ(E(25)->SetIndParamAmx(4, 0, 0), 0);
  EXPECT_EQ(E(25)->GetIndParam(4, 0), 0);
  EXPECT_EQ(E(25)->GetIndParamDirty(4, 0, 2, 0), 0);
}

}  // namespace
