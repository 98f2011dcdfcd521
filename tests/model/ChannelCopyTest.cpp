/*
 * Drives the channel copy buffer against live memory: a strip is copied, switches in element 128
 * choose which parts a paste delivers, and the target channel is read back through its elements.
 * Within a test the steps build on each other, since one copy stays in the buffer for several
 * pastes.
 */
#include "RootFixture.h"

namespace {

class ChannelCopyTest : public RootFixture {
 protected:
  void SetPreferences(std::initializer_list<uint32_t> on) {
    // All eight switches go off first, so a call leaves on just the ones listed. Results are
    // ignored because an unchanged value is refused.
    for (uint32_t p = 23; p <= 30; ++p) E(128)->SetIndParam(p, 0, 0, kDirtyAll);
    for (uint32_t p : on) E(128)->SetIndParam(p, 0, 1, kDirtyAll);
  }
  CChCopy* Copy() { return memory.GetChCopy(); }
};

TEST_F(ChannelCopyTest, OnlyWhatThePreferencesSelectIsPasted) {
  uint16_t module = 9;
  EXPECT_EQ(Copy()->IsEmpty(&module), 1);
  EXPECT_EQ(module, 0);
  EXPECT_EQ(Copy()->ChannelPaste(8, 0, kDirtyAll), kMemNotAvailable);

  ASSERT_EQ(E(27)->SetIndParam(3, 0, 600, kDirtyAll), 0);  // fader
  ASSERT_EQ(E(25)->SetIndParam(3, 0, 0, kDirtyAll), 0);    // channel off
  ASSERT_EQ(E(31)->SetIndParam(3, 3, 60, kDirtyAll), 0);   // EQ low gain
  ASSERT_EQ(E(35)->SetIndParam(3, 0, 30, kDirtyAll), 0);   // AUX 1/2 pan
  ASSERT_EQ(Copy()->ChannelCopy(3, 0), 0);
  EXPECT_EQ(Copy()->IsEmpty(&module), 0);
  EXPECT_EQ(module, kModInput);

  SetPreferences({24});
  ASSERT_EQ(Copy()->ChannelPaste(8, 0, kDirtyAll), 0);
  EXPECT_EQ(E(27)->GetIndParam(8, 0), 600);
  // With only switch 24 on, the channel switch and the EQ gain keep the target's own values.
  EXPECT_EQ(E(25)->GetIndParam(8, 0), 1);
  EXPECT_EQ(E(31)->GetIndParam(8, 3), 0);

  SetPreferences({28});  // send levels without pan: the AUX pans stay
  ASSERT_EQ(Copy()->ChannelPaste(9, 0, kDirtyAll), 0);
  EXPECT_EQ(E(35)->GetIndParam(9, 0), 0);
  EXPECT_EQ(E(27)->GetIndParam(9, 0), 0);
  SetPreferences({26, 28});
  ASSERT_EQ(Copy()->ChannelPaste(9, 0, kDirtyAll), 0);
  EXPECT_EQ(E(35)->GetIndParam(9, 0), 30);

  SetPreferences({23});  // the whole strip, less the library recall filter
  ASSERT_EQ(E(29)->SetIndParam(10, 2, 2, kDirtyAll), 0);  // kGateKeyIn of the target
  ASSERT_EQ(Copy()->ChannelPaste(10, 0, kDirtyAll), 0);
  EXPECT_EQ(E(27)->GetIndParam(10, 0), 600);
  EXPECT_EQ(E(25)->GetIndParam(10, 0), 0);
  EXPECT_EQ(E(31)->GetIndParam(10, 3), 60);
  EXPECT_EQ(E(29)->GetIndParam(10, 2), 2);
}

TEST_F(ChannelCopyTest, StripsPasteOnlyOntoTheirKind) {
  ASSERT_EQ(Copy()->ChannelCopy(40, 0), 0);  // AUX 1
  EXPECT_EQ(Copy()->ChannelPaste(5, 0, kDirtyAll), kMemDifferentKind);
  EXPECT_EQ(Copy()->ChannelPaste(41, 0, kDirtyAll), 0);
  EXPECT_EQ(Copy()->ChannelCopy(58, 0), kMemOutOfRange);
  // The refused copy also drops the AUX 1 strip that was pasted above.
  EXPECT_EQ(Copy()->HasCopyData(), 0);

  uint16_t module, channel;
  // Both ends of each serial range. The channel is the serial less the start of its range: 47
  // gives 47 - 40 = 7.
  const struct {
    uint16_t serial, module, channel;
  } kMap[] = {{0, 0, 0},  {39, 0, 39}, {40, 2, 0}, {47, 2, 7},
              {48, 1, 0}, {55, 1, 7},  {56, 4, 0}, {57, 4, 1}};
  for (const auto& m : kMap) {
    ASSERT_EQ(Copy()->GetModuleCh(m.serial, &module, &channel), 0);
    EXPECT_EQ(module, m.module);
    EXPECT_EQ(channel, m.channel);
  }
  // The scene memory holds no scenes without the scene memory layer.
  EXPECT_EQ(Copy()->ChannelCopy(3, 1), kMemNotAvailable);
}

}  // namespace
