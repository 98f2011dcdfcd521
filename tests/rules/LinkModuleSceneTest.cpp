// Channel module rules and scene-setting rules.

#include "LinkFixture.h"
#include "model/MemUtil.h"

using namespace lk;

namespace {

using LinkModuleTest = LinkFixture;
using LinkSceneTest = LinkFixture;

TEST_F(LinkModuleTest, AttenuatorGangStopsAtThePartnersLimit) {
  Pair(kInputPair, 0);
  Console(kInputAttenuator, 0, kAtt, 100);
  Console(kInputAttenuator, 1, kAtt, 110);
  // The move is +20, but the partner at 110 only has room for +10, so both channels move by 10 and
  // keep their difference.
  EXPECT_EQ(W(kInputAttenuator, 0, kAtt, 120), 0);
  EXPECT_EQ(G(kInputAttenuator, 0, kAtt), 110);
  EXPECT_EQ(G(kInputAttenuator, 1, kAtt), 120);
  // The partner now sits at 120, so the move shrinks to nothing. The status is the same one an
  // unchanged write returns.
  EXPECT_EQ(W(kInputAttenuator, 0, kAtt, 115), kMemSameParam);
  EXPECT_EQ(G(kInputAttenuator, 0, kAtt), 110);
  // Downwards there is room: 110 to 50 is -60, and the partner goes from 120 to 60.
  EXPECT_EQ(W(kInputAttenuator, 0, kAtt, 50), 0);
  EXPECT_EQ(G(kInputAttenuator, 1, kAtt), 60);
  // The delay time gangs only while the delay mode is on.
  Pair(kBusPair, 2);
  EXPECT_EQ(W(kBusDelay, 2, kOutDelayTime, 30), 0);
  EXPECT_EQ(G(kBusDelay, 3, kOutDelayTime), 0);
  Console(kSceneDelayMode, 0, 0, 1);
  // The partner follows by the difference, not by the value: 30 to 50 is +20, so channel 3 goes
  // from 0 to 20.
  EXPECT_EQ(W(kBusDelay, 2, kOutDelayTime, 50), 0);
  EXPECT_EQ(G(kBusDelay, 3, kOutDelayTime), 20);
}

TEST_F(LinkModuleTest, PanGangAndReverseGang) {
  struct Case {
    int32_t mode, pan0, pan1, write, stored0, stored1;
  };
  // In the gang row the request is +13 but the partner at 60 has room for 3, giving 53 and 63. In
  // the reverse row the request is -10, the partner may rise only 3, and the written channel stops
  // at 47.
  const Case cases[] = {
      {1, 50, 60, 63, 53, 63},  // gang: the partner reaches 63 first
      {2, 50, 60, 40, 47, 63},  // reverse gang
      {0, 50, 60, 40, 40, 60},  // independent
  };
  Pair(kInputPair, 10);
  for (const Case& k : cases) {
    Console(kScenePanMode, 0, kPanModeChannel, k.mode);
    Console(kInputChannelPan, 10, 0, k.pan0);
    Console(kInputChannelPan, 11, 0, k.pan1);
    EXPECT_EQ(W(kInputChannelPan, 10, 0, k.write), 0) << k.mode;
    EXPECT_EQ(G(kInputChannelPan, 10, 0), k.stored0) << k.mode;
    EXPECT_EQ(G(kInputChannelPan, 11, 0), k.stored1) << k.mode;
  }
  // A gang move that the partner's limit reduces to nothing is refused.
  Console(kScenePanMode, 0, kPanModeChannel, 1);
  // Channel 10 still holds 40 from the last case, so the refused write is a real change of value
  // and not a repeat.
  Console(kInputChannelPan, 11, 0, 63);
  EXPECT_EQ(W(kInputChannelPan, 10, 0, 55), kMemSameParam);
}

TEST_F(LinkModuleTest, AUXPanWithPanLinkWritesTheChannelPan) {
  Pair(kAUXPair, 0);
  Console(kScenePanLink, 0, 0, 1);
  // With pan link on, the write lands on the channel pan, and the AUX pan then follows it, which
  // is why both read 25.
  EXPECT_EQ(W(kInputAUXPan, 3, 0, 25), 0);
  EXPECT_EQ(G(kInputChannelPan, 3, 0), 25);
  EXPECT_EQ(G(kInputAUXPan, 3, 0), 25);  // the followed AUX pan
  // Unpaired, FS-paired or above the AUX pairs: refused.
  EXPECT_EQ(W(kInputAUXPan, 3, 1, 10), kMemSameParam);
  Console(kAUXPair, 0, kPairFS, 1);
  EXPECT_EQ(W(kInputAUXPan, 3, 0, 10), kMemSameParam);
  // Without pan link the AUX pan follows the AUX pan mode.
  Console(kAUXPair, 0, kPairFS, 0);
  Console(kScenePanLink, 0, 0, 0);
  Pair(kInputPair, 2);
  Console(kScenePanMode, 0, 0, 2);
  // Mode 2 is the reverse gang: input 2 goes up by 10, so input 3 comes down from 25 to 15.
  Console(kInputAUXPan, 3, 0, 25);
  EXPECT_EQ(W(kInputAUXPan, 2, 0, 10), 0);
  EXPECT_EQ(G(kInputAUXPan, 3, 0), 15);
}

TEST_F(LinkModuleTest, AUXTypeAndSends) {
  // Each AUX owns three consecutive send parameters, so AUX index 2 has 6, 7 and 8, with the level
  // last. The 400 stored here must be overwritten when the AUX becomes fixed.
  Console(kInputAUX, 5, 3 * 2 + 2, 400);
  EXPECT_EQ(W(kAUXType, 2, 0, 1), 0);  // AUX 3 fixed
  for (uint32_t ch : {0u, 5u, 39u}) {
    EXPECT_EQ(G(kInputAUX, ch, 6), 0) << ch;
    EXPECT_EQ(G(kInputAUX, ch, 7), 0) << ch;
    EXPECT_EQ(G(kInputAUX, ch, 8), 823) << ch;
  }
  EXPECT_EQ(W(kInputAUX, 5, 8, 100), kMemSameParam);  // no level on a fixed AUX
  EXPECT_EQ(W(kAUXType, 2, 0, 0), 0);
  EXPECT_EQ(G(kInputAUX, 5, 6), 1);
  // Going back to a variable AUX starts the level at 0; the 400 from before is not restored.
  EXPECT_EQ(G(kInputAUX, 5, 8), 0);
  // A paired AUX takes the same send setting.
  Pair(kAUXPair, 2);
  // Parameter 11 is the level of AUX index 3, three places after parameter 8.
  EXPECT_EQ(W(kInputAUX, 5, 8, 300), 0);
  EXPECT_EQ(G(kInputAUX, 5, 11), 300);
}

TEST_F(LinkModuleTest, CompressorTypeLimitsLinkAndGroups) {
  Console(kInputComp, 4, kCompRatio, 15);
  // Changing the type also cuts the ratio already stored to what the new type allows, 15 to 14.
  EXPECT_EQ(W(kInputComp, 4, kCompType, 2), 0);
  EXPECT_EQ(G(kInputComp, 4, kCompRatio), 14);
  EXPECT_EQ(W(kInputComp, 4, kCompType, 1), 0);
  // A knee above the type's limit is cut to 5 and still returns 0, so the status alone does not
  // tell that the value was altered.
  EXPECT_EQ(W(kInputComp, 4, kCompKnee, 10), 0);
  EXPECT_EQ(G(kInputComp, 4, kCompKnee), 5);

  // Linking an unpaired input copies everything but the link, and the dynamics groups.
  Console(kInputGroup, 4, 16 + 3, 1);
  // Written with the rules off, so input 5 can only get this value, and the group membership
  // above, from the link write.
  Console(kInputComp, 4, 9, -300);
  EXPECT_EQ(W(kInputComp, 4, kCompLink, 1), 0);
  EXPECT_EQ(G(kInputComp, 5, kCompLink), 1);
  EXPECT_EQ(G(kInputComp, 5, kCompType), 1);
  EXPECT_EQ(G(kInputComp, 5, 9), -300);
  EXPECT_EQ(G(kInputGroup, 5, 16 + 3), 1);
  // Unlinking a paired channel is refused.
  Pair(kInputPair, 4);
  EXPECT_EQ(W(kInputComp, 4, kCompLink, 0), kMemSameParam);
}

TEST_F(LinkModuleTest, GateLinkAndKeyChannel) {
  // Linking copies the existing threshold-side value of parameter 7 once; after that each write to
  // it is mirrored.
  Console(kInputGate, 10, 7, -20);
  EXPECT_EQ(W(kInputGate, 10, kGateLink, 1), 0);
  EXPECT_EQ(G(kInputGate, 11, 7), -20);
  EXPECT_EQ(G(kInputGate, 11, kGateLink), 1);
  EXPECT_EQ(W(kInputGate, 10, 7, -30), 0);
  EXPECT_EQ(G(kInputGate, 11, 7), -30);
  // The accepted key channels depend on the input being written: input 25 takes 7 but not 8, while
  // input 23 takes 11.
  EXPECT_EQ(W(kInputGate, 25, kGateKeyCh, 8), kMemSameParam);
  EXPECT_EQ(W(kInputGate, 25, kGateKeyCh, 7), 0);
  EXPECT_EQ(W(kInputGate, 23, kGateKeyCh, 11), 0);
}

TEST_F(LinkModuleTest, RoutingOfStereoInputs) {
  EXPECT_EQ(W(kInputRouting, 33, kRoutingDirect, 1), kMemSameParam);
  EXPECT_EQ(W(kInputRouting, 33, 3 + 2, 1), 0);
  EXPECT_EQ(G(kInputRouting, 32, 3 + 2), 1);
  // Unlike inputs 32 and 33, an ordinary pair keeps separate bus routing even with its pair flags
  // on.
  Pair(kInputPair, 2);
  EXPECT_EQ(W(kInputRouting, 3, 3 + 2, 1), 0);
  EXPECT_EQ(G(kInputRouting, 2, 3 + 2), 0);
}

TEST_F(LinkModuleTest, SurroundLinkPatterns) {
  // Pattern 2 mirrors X: X' = -X, Y' = Y.
  Console(kInputSurround, 4, kSurroundPattLink, 2);
  Console(kInputSurround, 4, kSurroundLink, 1);
  Console(kInputSurround, 5, kSurroundLink, 1);
  Console(kInputSurround, 4, kSurroundY, 11);
  // Writing X brings Y along too: the 11 was stored on channel 4 with the rules off, yet channel 5
  // has it after this write.
  EXPECT_EQ(W(kInputSurround, 4, kSurroundX, 20), 0);
  EXPECT_EQ(G(kInputSurround, 5, kSurroundX), -20);
  EXPECT_EQ(G(kInputSurround, 5, kSurroundY), 11);
  EXPECT_EQ(W(kInputSurround, 4, kSurroundDirection, 5), 0);
  EXPECT_EQ(G(kInputSurround, 4, kSurroundWidth), -63);
  EXPECT_EQ(G(kInputSurround, 5, kSurroundDirection), 5);
  // A negative width is kept only for direction 5.
  EXPECT_EQ(W(kInputSurround, 4, kSurroundDirection, 1), 0);
  // The write is accepted with the width raised to 0, not refused.
  EXPECT_EQ(W(kInputSurround, 4, kSurroundWidth, -20), 0);
  EXPECT_EQ(G(kInputSurround, 4, kSurroundWidth), 0);

  // The three tables as functions, over every pattern and direction.
  const struct {
    // The inputs 3 and 5 differ so that a swap of axes can be told from a change of sign: pattern
    // 6 turns (3, 5) into (5, -3).
    int8_t pattern, x, y, px, py;
  } xy[] = {
      {0, 3, 5, 3, 5},   {1, 3, 5, 3, -5},  {2, 3, 5, -3, 5}, {3, 3, 5, 5, 3},
      {4, 3, 5, -5, -3}, {5, 3, 5, -3, -5}, {6, 3, 5, 5, -3}, {7, 3, 5, -5, 3},
  };
  for (const auto& k : xy) {
    SurrParams in{0, k.pattern, k.x, k.y, 0, 0, 0, 0}, out{};
    SurroudXYSet(4, in, out);
    EXPECT_EQ(out.x, k.px) << int(k.pattern);
    EXPECT_EQ(out.y, k.py) << int(k.pattern);
  }
  // Direction 9 and pattern 8 are both outside the tables. Since out starts zeroed, the checks
  // hold whether the functions write zeros or leave it alone.
  SurrParams bad{9, 8, 1, 2, 3, 4, 5, 6}, out{};
  SurroudXYSet(0, bad, out);
  SurroudWDOffsetXYSet(0, bad, out);
  SurroudDirectionSet(bad, out);
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(out.width, 0);
  EXPECT_EQ(out.direction, 0);
  // Width and depth (10, 20) become (-20, 10), and the offsets (30, 40) become (-40, 30). For this
  // odd channel that is the inverse of the (y, -x) turn that pattern 6 gave channel 4 in the loop
  // above.
  SurrParams wd{4, 6, 0, 0, 10, 20, 30, 40};
  SurroudWDOffsetXYSet(5, wd, out);  // odd channel, direction 4
  EXPECT_EQ(out.width, -20);
  EXPECT_EQ(out.depth, 10);
  EXPECT_EQ(out.offsetX, -40);
  EXPECT_EQ(out.offsetY, 30);
}

TEST_F(LinkModuleTest, BalanceIsAlwaysReverseGang) {
  Console(kStereoBalance, 0, 0, 50);
  Console(kStereoBalance, 1, 0, -30);
  EXPECT_EQ(W(kStereoBalance, 0, 0, 60), 0);
  EXPECT_EQ(G(kStereoBalance, 1, 0), -40);
  EXPECT_EQ(W(kStereoBalance, 0, 0, 20), 0);
  EXPECT_EQ(G(kStereoBalance, 1, 0), 0);
  // The partner reaches its limit first.
  const int32_t lo = E(kStereoBalance)->GetIndParamMin(0);
  // Channel 0 is at 20 and asks for +43, but the partner can only fall by 3, so channel 0 stops at
  // 23.
  Console(kStereoBalance, 1, 0, lo + 3);
  EXPECT_EQ(W(kStereoBalance, 0, 0, 63), 0);
  EXPECT_EQ(G(kStereoBalance, 0, 0), 23);
  EXPECT_EQ(G(kStereoBalance, 1, 0), lo);
}

// ---- scene settings -----------------------------------------------------------------------------

TEST_F(LinkSceneTest, PanModesFollowLinkedPairs) {
  Console(kScenePanLink, 0, 0, 1);
  Console(kScenePanLink, 0, 2, 1);
  Console(kSceneSurroundMode, 0, 0, 1);
  Console(kBackupKeySelect, 0, kKeySelectPanLink, 1);
  // AUX pan pairs 0 and 2 have pan link on, so the mode written to pair 0 also reaches pair 2 and
  // the channel pan mode, while unlinked pair 1 keeps 0.
  EXPECT_EQ(W(kScenePanMode, 0, 0, 1), 0);
  EXPECT_EQ(G(kScenePanMode, 0, 2), 1);
  EXPECT_EQ(G(kScenePanMode, 0, kPanModeChannel), 1);
  EXPECT_EQ(G(kScenePanMode, 0, 1), 0);
  EXPECT_EQ(G(kBackupKeySelect, 0, kKeySelectPanLink), 0);
  // Without pan link on the pair nothing else changes.
  EXPECT_EQ(W(kScenePanMode, 0, 3, 2), 0);
  EXPECT_EQ(G(kScenePanMode, 0, kPanModeChannel), 1);

  // Pan link on copies every channel pan into the AUX pan and the channel mode.
  Console(kInputChannelPan, 7, 0, -33);
  EXPECT_EQ(W(kScenePanLink, 0, 1, 1), 0);
  EXPECT_EQ(G(kInputAUXPan, 7, 1), -33);
  EXPECT_EQ(G(kScenePanMode, 0, 1), 1);
}

TEST_F(LinkSceneTest, SurroundModeClearsFSFlagsBeyondItsLimit) {
  // Set with the rules off, because the pair rule refuses FS flags that the current surround mode
  // does not allow.
  for (uint32_t a = 0; a < 8; ++a) Console(kAUXPair, a, kPairFS, 1);
  Console(kSceneSurroundMode, 0, 0, 3);
  // Mode 1 leaves room for the first four AUXes only, so flags 4 to 7 are cleared; mode 0 below
  // clears the rest.
  EXPECT_EQ(W(kSceneSurroundMode, 0, 0, 1), 0);
  for (uint32_t a = 0; a < 8; ++a) EXPECT_EQ(G(kAUXPair, a, kPairFS), a < 4 ? 1 : 0) << a;
  EXPECT_EQ(W(kSceneSurroundMode, 0, 0, 0), 0);
  EXPECT_EQ(G(kAUXPair, 0, kPairFS), 0);
  EXPECT_EQ(W(kSceneSurroundMode, 0, 0, 200), 0);  // a mode the tables do not know
}

TEST_F(LinkSceneTest, PasteRangeAndExclusiveModes) {
  struct Case {
    uint32_t param;
    int32_t min, max, write, expMin, expMax;
  };
  // The range holds at most ten entries, and the end that was not written gives way. Minimum 40
  // with maximum 60 pulls the maximum to 40 + 9 = 49; maximum 70 with minimum 50 lifts the minimum
  // to 61. If the ends would cross, both take the written value, as with 70 over 60.
  const Case cases[] = {
      {2, 50, 60, 40, 40, 49}, {2, 50, 60, 70, 70, 70}, {2, 50, 55, 52, 52, 55},
      {3, 50, 55, 70, 61, 70}, {3, 50, 55, 40, 40, 40}, {3, 2, 2, 100, 91, 100},
  };
  for (const Case& k : cases) {
    Console(kGlobalPasteEnable, 0, 2, k.min);
    Console(kGlobalPasteEnable, 0, 3, k.max);
    EXPECT_EQ(W(kGlobalPasteEnable, 0, k.param, k.write), 0);
    EXPECT_EQ(G(kGlobalPasteEnable, 0, 2), k.expMin) << k.param << " " << k.write;
    EXPECT_EQ(G(kGlobalPasteEnable, 0, 3), k.expMax) << k.param << " " << k.write;
  }
  // Recall-safe mode and individual mode exclude each other.
  Console(kSceneRecallSafeEnable, 0, 1, 1);
  Console(kSceneRecallSafeEnable, 0, 2, 0);
  // Turning the active mode off would leave neither on, so it is refused; the switch is made by
  // turning the other one on, which clears this one.
  EXPECT_EQ(W(kSceneRecallSafeEnable, 0, 1, 0), kMemSameParam);
  EXPECT_EQ(W(kSceneRecallSafeEnable, 0, 2, 1), 0);
  EXPECT_EQ(G(kSceneRecallSafeEnable, 0, 1), 0);
  EXPECT_EQ(W(kGlobalPasteEnable, 0, 0, 0), kMemSameParam);
  EXPECT_EQ(W(kGEQ, 0, 1, 1), kMemOutOfRange);  // no graphic EQ channels on this model
}

// The stub's parameters cannot carry the wanted result, so each case sets it here before writing.
MemStatus gValidity = 0;
MemStatus FakeValidity(uint32_t, uint32_t, uint32_t, uint32_t, ElementTable) { return gValidity; }

TEST_F(LinkSceneTest, EffectTypeConsultsTheValidityCheck) {
  // The check is set through a free function and not on this fixture's memory, so the old one is
  // put back at the end. The loop uses EXPECT, which lets a failing case still reach that restore.
  FxTypeValidityCheck previous = mem_GetFxTypeValidityCheck();
  mem_SetFxTypeValidityCheck(FakeValidity);
  struct Case {
    MemStatus check;
    bool recalling;
    bool stored;
  };
  // Results -12 and -13 block the write, while -14 and 0 let it through. During a recall even -12
  // does not stop it.
  const Case cases[] = {{-12, false, false},
                        {-13, false, false},
                        {-14, false, true},
                        {0, false, true},
                        {-12, true, true}};
  // Each case writes a new type, 11 to 15, because repeating the stored one would return
  // kMemSameParam and look like a refusal.
  int32_t type = 10;
  for (const Case& k : cases) {
    gValidity = k.check;
    memory.SetRecalling(k.recalling ? 1 : 0);
    ++type;
    EXPECT_EQ(W(kEffect, 1, kEffectType, type), k.stored ? 0 : kMemSameParam) << k.check;
    memory.SetRecalling(0);
    EXPECT_EQ(G(kEffect, 1, kEffectType) == type, k.stored);
  }
  mem_SetFxTypeValidityCheck(previous);
}

// No result of the three calls is checked, so getting past them is the test; the value checks read
// only the preset table.
TEST_F(LinkSceneTest, BassManagementPresets) {
  // The surround monitor has no channels here: the presets write nothing and do not crash.
  SurrMonitorPresetApply(T(), 5, kDirtyAll, true);
  SurrMonitorPresetApply(T(), 200, kDirtyAll, false);
  mem_LimitSurMonitorPrmToTHXPreset(T(), kDirtyAll);
  EXPECT_EQ(gBassManagePreset[6][3], -3);
  EXPECT_EQ(gBassManagePreset[4][4], 0);
}

}  // namespace
