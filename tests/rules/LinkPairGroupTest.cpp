// Installation of the element procs, the write hook, pair rules and groups.

#include <set>

#include "LinkFixture.h"
#include "model/AutomixWrite.h"
#include "model/Seams.h"
#include "rules/link/LinkGroups.h"

using namespace lk;

namespace {

using LinkInstallTest = LinkFixture;
using LinkPairTest = LinkFixture;
using LinkGroupTest = LinkFixture;

TEST_F(LinkInstallTest, EveryRowInstallsItsProcAndNoOtherElementHasOne) {
  ASSERT_EQ(gGroupProcTableCount, 164u);
  std::set<uint64_t> rows;
  for (const GroupProcRow& row : gGroupProcTable) {
    EXPECT_TRUE(rows.insert(row.element).second) << "element listed twice: " << row.element;
    EXPECT_EQ(E(uint32_t(row.element))->GetGroupProcPtr(), row.proc) << row.element;
  }
  uint32_t withProc = 0;
  for (uint32_t e = 0; e < kNumElements; ++e) withProc += E(e)->GetGroupProcPtr() != nullptr;
  EXPECT_EQ(withProc, 164u);
  // Shared procs serve their families.
  EXPECT_EQ(E(kSceneRecallSafeIn)->GetGroupProcPtr(), E(kGlobalPasteIn)->GetGroupProcPtr());
  EXPECT_EQ(E(kAuxSendPrePoint)->GetGroupProcPtr(), E(kAUXInsert)->GetGroupProcPtr());
  EXPECT_EQ(E(kBusPair)->GetGroupProcPtr(), E(kStereoInsert)->GetGroupProcPtr());
  EXPECT_EQ(E(kGEQInsertion)->GetGroupProcPtr(), E(kInputChannelDSPOn)->GetGroupProcPtr());
  EXPECT_NE(E(kBusInsert)->GetGroupProcPtr(), E(kSceneRecallSafeBus)->GetGroupProcPtr());
  EXPECT_EQ(E(22)->GetGroupProcPtr(), nullptr);
}

TEST_F(LinkInstallTest, WithGroupAndPairEnableOffWritesLandUnchanged) {
  Pair(kInputPair, 4);
  memory.SetGroupPairEnable(0);
  EXPECT_EQ(W(kInputFader, 4, kFader, 700), 0);
  const int32_t dsp = 1 - G(kInputChannelDSPOn, 3, 0);
  EXPECT_EQ(W(kInputChannelDSPOn, 3, 0, dsp), 0);  // refused by its rule when on
  EXPECT_EQ(W(kInputPair, 33, kPair, 0), 0);       // the stereo inputs' pair flag
  memory.SetGroupPairEnable(1);
  EXPECT_EQ(G(kInputFader, 4, kFader), 700);
  EXPECT_EQ(G(kInputFader, 5, kFader), 0);
  EXPECT_EQ(G(kInputChannelDSPOn, 3, 0), dsp);
  EXPECT_EQ(G(kInputPair, 33, kPair), 0);
  // With the rules on the same kinds of write follow the rules.
  EXPECT_EQ(W(kInputFader, 4, kFader, 710), 0);
  EXPECT_EQ(G(kInputFader, 5, kFader), 710);
  EXPECT_EQ(W(kInputChannelDSPOn, 3, 0, 1 - dsp), kMemSameParam);
  EXPECT_EQ(G(kInputChannelDSPOn, 3, 0), dsp);
}

TEST_F(LinkInstallTest, UnchangedWriteRunsNoRuleAndRefusalKeepsEarlierRelatedWrites) {
  Console(kInputPair, 4, kPair, 1);  // pair flags differ: 4 on, 5 off
  Console(kInputFader, 4, kFader, 500);
  EXPECT_EQ(W(kInputFader, 4, kFader, 500), kMemSameParam);
  EXPECT_EQ(G(kInputFader, 5, kFader), 0);

  // kSoloInOutGlobal stores itself with a related write and then refuses.
  EXPECT_EQ(W(kBackupSolo, 0, kSoloInOutGlobal, 4), kMemSameParam);
  EXPECT_EQ(G(kBackupSolo, 0, kSoloInOutGlobal), 4);
  EXPECT_EQ(G(kBackupSolo, 0, kSoloInOutGlobalBK), 4);
  EXPECT_EQ(memory.GetRelatedMask(), kDirtyAll);
}

TEST_F(LinkInstallTest, RelatedWritesAreRangeChecked) {
  EXPECT_EQ(E(kInputFader)->SetRelatedParam(kSetupSoloMasterOn, 16, 2, 1, kDirtyAll),
            kMemOutOfRange);
  EXPECT_EQ(E(kInputFader)->SetRelatedParam(kMatrixFader, 0, 0, 1, kDirtyAll), kMemOutOfRange);
  EXPECT_EQ(E(kInputFader)->SetRelatedParam(kInputFader, 0, 2, 1, kDirtyAll), kMemOutOfRange);
  // The partner rule on an unpaired channel writes nothing and accepts.
  uint32_t el = kInputInsert, ch = 6, prm = 0;
  int32_t v = 1;
  ElementParams params{el, ch, prm, v};
  EXPECT_EQ(ModulePairProcCommon(T(), params, kInputPair, kDirtyAll), 1);
  EXPECT_EQ(G(kInputInsert, 7, 0), 0);
}

TEST_F(LinkPairTest, InputPairRules) {
  EXPECT_EQ(W(kInputPair, 33, kPair, 0), kMemSameParam);  // stereo inputs stay paired
  EXPECT_EQ(G(kInputPair, 33, kPair), 1);

  Pair(kInputPair, 6);
  Console(kInputGate, 6, kGateLink, 1);
  Console(kInputGate, 7, kGateLink, 1);
  Console(kInputComp, 6, kCompLink, 1);
  Console(kInputComp, 7, kCompLink, 1);
  EXPECT_EQ(W(kInputPair, 7, kPair, 0), 0);
  for (uint32_t ch : {6u, 7u}) {
    EXPECT_EQ(G(kInputPair, ch, kPair), 0) << ch;
    EXPECT_EQ(G(kInputGate, ch, kGateLink), 0) << ch;
    EXPECT_EQ(G(kInputComp, ch, kCompLink), 0) << ch;
  }
  EXPECT_EQ(W(kInputPair, 2, kPair, 1), 0);
  EXPECT_EQ(G(kInputPair, 3, kPair), 1);

  // M/S on clears the channel pans and the AUX 3/4 pans with pan link on.
  Pair(kInputPair, 4);
  Console(kInputChannelPan, 4, 0, 20);
  Console(kInputChannelPan, 5, 0, -20);
  Console(kScenePanLink, 0, 1, 1);
  Console(kInputAUXPan, 4, 1, 30);
  Console(kInputAUXPan, 5, 0, 30);
  EXPECT_EQ(Rule(kInputPair, 4, kPairMS, 1), 1);
  EXPECT_EQ(G(kInputChannelPan, 4, 0), 0);
  EXPECT_EQ(G(kInputChannelPan, 5, 0), 0);
  EXPECT_EQ(G(kInputAUXPan, 4, 1), 0);
  EXPECT_EQ(G(kInputAUXPan, 5, 0), 30);  // AUX 1/2 has no pan link

  // M/S off copies input 4's fader and reference level to input 5, whichever is written.
  Console(kInputFader, 4, kFader, 600);
  Console(kInputGroup, 4, kInGroupLevel, 610);
  EXPECT_EQ(Rule(kInputPair, 5, kPairMS, 0), 1);
  EXPECT_EQ(G(kInputFader, 5, kFader), 600);
  EXPECT_EQ(G(kInputGroup, 5, kInGroupLevel), 610);
}

TEST_F(LinkPairTest, AUXPairAndSurroundPair) {
  struct Case {
    int32_t mode;
    uint32_t aux;
    bool accepted;
  };
  const Case cases[] = {{0, 0, false}, {1, 4, false}, {2, 4, true},
                        {2, 6, false}, {3, 6, true},  {1, 2, true}};
  for (const Case& k : cases) {
    Console(kSceneSurroundMode, 0, 0, k.mode);
    Console(kAUXPair, k.aux, kPairFS, 0);
    Console(kAUXPair, k.aux ^ 1, kPairFS, 0);
    EXPECT_EQ(W(kAUXPair, k.aux, kPairFS, 1), k.accepted ? 0 : kMemSameParam)
        << k.mode << " " << k.aux;
    EXPECT_EQ(G(kAUXPair, k.aux ^ 1, kPairFS), k.accepted ? 1 : 0);
  }
  // The pair of an FS-paired AUX is changed only by a recall.
  Console(kAUXPair, 6, kPair, 1);
  Console(kAUXPair, 7, kPair, 1);
  EXPECT_EQ(W(kAUXPair, 6, kPair, 0), kMemSameParam);
  memory.SetRecalling(1);
  EXPECT_EQ(W(kAUXPair, 6, kPair, 0), 0);
  memory.SetRecalling(0);
  EXPECT_EQ(G(kAUXPair, 7, kPair), 0);
}

TEST_F(LinkPairTest, MirroringFollowsThePairFlag) {
  Pair(kBusPair, 2);
  EXPECT_EQ(W(kSceneRecallSafeBus, 3, 0, 1), 0);
  EXPECT_EQ(G(kSceneRecallSafeBus, 2, 0), 1);
  EXPECT_EQ(W(kSceneRecallSafeBus, 4, 0, 1), 0);
  EXPECT_EQ(G(kSceneRecallSafeBus, 5, 0), 0);
  // The stereo outputs share their insert settings, paired or not.
  ASSERT_EQ(G(kStereoPair, 0, kPair), 0);
  EXPECT_EQ(W(kStereoInsert, 1, 2, 2), 0);
  EXPECT_EQ(G(kStereoInsert, 0, 2), 2);
  // One AUX of a pair takes the other's send pre point.
  Pair(kAUXPair, 0);
  EXPECT_EQ(W(kAuxSendPrePoint, 0, 0, 1), 0);
  EXPECT_EQ(G(kAuxSendPrePoint, 1, 0), 1);
}

// ---- groups
// ---------------------------------------------------------------------------------------

class LinkFaderGroupTest : public LinkFixture {
 protected:
  // Inputs 0-2 in enabled fader group 1 at the given levels (also their references).
  void Group(std::initializer_list<int32_t> levels) {
    Console(kSceneInputGroup, 0, 0, 1);
    uint32_t ch = 0;
    for (int32_t level : levels) {
      Console(kInputGroup, ch, 0, 1);
      Console(kInputFader, ch, kFader, level);
      Console(kInputGroup, ch, kInGroupLevel, level);
      ++ch;
    }
  }
};

TEST_F(LinkFaderGroupTest, OffsetRuleKeepsLevelDifferencesInDecibels) {
  // -10, -20, -30 dB on the input law.
  ASSERT_EQ(_fad_p10dB[623], -1000);
  ASSERT_EQ(_fad_p10dB[423], -2000);
  ASSERT_EQ(_fad_p10dB[323], -3000);
  Group({623, 423, 323});
  EXPECT_EQ(W(kInputFader, 0, kFader, 723), 0);  // -5 dB
  EXPECT_EQ(_fad_p10dB[G(kInputFader, 1, kFader)], -1500);
  EXPECT_EQ(_fad_p10dB[G(kInputFader, 2, kFader)], -2500);
  EXPECT_EQ(W(kInputFader, 0, kFader, 623), 0);  // back onto the reference
  EXPECT_EQ(G(kInputFader, 1, kFader), 423);
  EXPECT_EQ(G(kInputFader, 2, kFader), 323);
  EXPECT_EQ(W(kInputFader, 0, kFader, 0), 0);
  EXPECT_EQ(G(kInputFader, 1, kFader), 0);
  EXPECT_EQ(G(kInputFader, 2, kFader), 0);
}

TEST_F(LinkFaderGroupTest, OffsetRuleEdgeCases) {
  struct Case {
    int32_t v, ref, r, n;
  };
  const Case cases[] = {
      {500, 500, 77, 77},       // onto the reference: members to theirs
      {0, 500, 77, 0},          // pulled to minus infinity
      {300, 400, 400, 300},     // equal references move together
      {300, 0, 77, 1023},       // from a reference at minus infinity
      {300, 400, 0, 0},         // a member at minus infinity stays there
      {1023, 823, 1000, 1023},  // +2 dB above +8 dB clips at the top
      {5000, 823, 823, 1023},   // out-of-law indexes read as the top index
  };
  for (const Case& k : cases)
    EXPECT_EQ(mem_FaderGroupOffset(k.v, k.ref, k.r, _fad_p10dB), k.n)
        << k.v << " " << k.ref << " " << k.r;
  // Nearest index, ties to the upper one.
  EXPECT_EQ(mem_SerachFromFaderTable(-1502, _fad_p10dB), 523);
  EXPECT_EQ(mem_SerachFromFaderTable(-1503, _fad_p10dB), 522);
  EXPECT_EQ(mem_SerachFromFaderTable(-1497, _fad_p10dB), 524);
  EXPECT_EQ(mem_SerachFromFaderTable(-1498, _fad_p10dB), 523);
  EXPECT_EQ(mem_SerachFromFaderTable(-1502 - 1, _fad_p00dB),
            mem_SerachFromFaderTable(-1503, _fad_p00dB));
  EXPECT_EQ(mem_SerachFromFaderTable(5000, _fad_p00dB), 1023);

  // From a reference of 0 every member whose reference differs goes to the top.
  Group({0, 423, 0});
  EXPECT_EQ(W(kInputFader, 0, kFader, 100), 0);
  EXPECT_EQ(G(kInputFader, 1, kFader), 1023);
  EXPECT_EQ(G(kInputFader, 2, kFader), 100);
}

TEST_F(LinkFaderGroupTest, MasterFunctionOrRecallMovesTheFaderAloneWithItsPartner) {
  Group({623, 423, 323});
  Pair(kInputPair, 0);
  Console(kInputGroup, 1, 0, 0);  // the partner is not in the group
  Console(kSceneInputGroup, 0, kInFaderGrpMasterEnable, 1);
  EXPECT_EQ(W(kInputFader, 0, kFader, 700), 0);
  EXPECT_EQ(G(kInputFader, 1, kFader), 700);
  EXPECT_EQ(G(kInputFader, 2, kFader), 323);
  Console(kSceneInputGroup, 0, kInFaderGrpMasterEnable, 0);
  memory.SetRecalling(1);
  EXPECT_EQ(W(kInputFader, 0, kFader, 710), 0);
  memory.SetRecalling(0);
  EXPECT_EQ(G(kInputFader, 1, kFader), 710);
  EXPECT_EQ(G(kInputFader, 2, kFader), 323);
  // Fader pair enable off: the partner stays.
  memory.SetFaderPairEnable(0);
  Console(kSceneInputGroup, 0, 0, 0);
  EXPECT_EQ(W(kInputFader, 0, kFader, 720), 0);
  EXPECT_EQ(G(kInputFader, 1, kFader), 710);
}

TEST_F(LinkFaderGroupTest, OutputFadersMoveBusesAUXAndStereoButNotTheMatrix) {
  Console(kSceneOutputGroup, 0, 1, 1);  // output fader group 2
  for (auto [e, g, ch] : {std::tuple{kBusFader, kBusOutGroup, 0u},
                          {kAUXFader, kAUXOutGroup, 3u},
                          {kStereoFader, kStereoOutGroup, 1u}}) {
    Console(g, ch, 1, 1);
    Console(e, ch, kFader, 823);
    Console(g, ch, kBusGroupLevel, 823);
  }
  EXPECT_EQ(W(kBusFader, 0, kFader, 623), 0);
  EXPECT_EQ(G(kAUXFader, 3, kFader), 623);
  EXPECT_EQ(G(kStereoFader, 1, kFader), 623);
}

TEST_F(LinkGroupTest, MuteGroupInvertsMembersAndMasterMuteForcesDSPOff) {
  Console(kSceneInputGroup, 0, 8 + 2, 1);  // mute group 3
  for (uint32_t ch : {1u, 2u, 3u}) Console(kInputGroup, ch, 8 + 2, 1);
  Console(kInputChannelOn, 2, 0, 0);
  Console(kInputChannelOn, 3, 0, 1);
  EXPECT_EQ(W(kInputChannelOn, 1, 0, 0), 0);
  EXPECT_EQ(G(kInputChannelOn, 2, 0), 1);
  EXPECT_EQ(G(kInputChannelOn, 3, 0), 0);
  EXPECT_EQ(G(kInputChannelDSPOn, 2, 0), 1);

  // Master function on, master mute 3 on: DSP on 0 while channel on keeps its value.
  EXPECT_EQ(W(kSceneInputGroup, 0, kInMuteGrpMasterEnable, 1), 0);
  EXPECT_EQ(G(kInputGroup, 2, kInMasterMuteAsgn), 3);
  EXPECT_EQ(W(kInMuteGrpMaster, 2, 0, 1), 0);
  for (uint32_t ch : {1u, 2u, 3u}) EXPECT_EQ(G(kInputChannelDSPOn, ch, 0), 0) << ch;
  EXPECT_EQ(G(kInputChannelOn, 2, 0), 1);
  // With the master function on, channel on no longer inverts the group.
  EXPECT_EQ(W(kInputChannelOn, 3, 0, 1), 0);
  EXPECT_EQ(G(kInputChannelOn, 1, 0), 0);
  EXPECT_EQ(G(kInputChannelDSPOn, 3, 0), 0);
  EXPECT_EQ(W(kInMuteGrpMaster, 2, 0, 0), 0);
  EXPECT_EQ(G(kInputChannelDSPOn, 1, 0), 0);
  EXPECT_EQ(G(kInputChannelDSPOn, 2, 0), 1);
  EXPECT_EQ(G(kInputChannelDSPOn, 3, 0), 1);
  // Master assignments are written by the rules only.
  EXPECT_EQ(W(kInputGroup, 5, kInMasterMuteAsgn, 2), kMemSameParam);
  EXPECT_EQ(W(kBusOutGroup, 5, kOutMasterFaderAsgn, 2), kMemSameParam);
}

TEST_F(LinkGroupTest, MembershipIsExclusivePerKindAndFollowsThePair) {
  Pair(kInputPair, 4);
  for (uint32_t g : {0u, 2u, 7u}) {
    Console(kInputGroup, 4, g, 1);
    Console(kInputGroup, 5, g, 1);
  }
  EXPECT_EQ(W(kInputGroup, 4, 1, 1), 0);  // join fader group 2
  for (uint32_t g = 0; g < 8; ++g) {
    EXPECT_EQ(G(kInputGroup, 4, g), g == 1 ? 1 : 0) << g;
    EXPECT_EQ(G(kInputGroup, 5, g), g == 1 ? 1 : 0) << g;
  }
}

TEST_F(LinkGroupTest, JoiningEQAndDynamicsGroupsTakesTheGroupsSettings) {
  // Nobody in EQ group 1 yet: nothing is copied.
  Console(kInputEQ, 9, 3, 40);
  EXPECT_EQ(W(kInputGroup, 9, 20, 1), 0);
  EXPECT_EQ(G(kInputEQ, 9, 3), 40);
  // The next member takes all 16 EQ parameters of the first member.
  for (uint32_t q = 0; q < kNumEQParams; ++q)
    Console(kInputEQ, 9, q, E(kInputEQ)->GetIndParamMax(q));
  EXPECT_EQ(W(kInputGroup, 12, 20, 1), 0);
  for (uint32_t q = 0; q < kNumEQParams; ++q)
    EXPECT_EQ(G(kInputEQ, 12, q), E(kInputEQ)->GetIndParamMax(q)) << q;
  // A change spreads to the members of an enabled group.
  Console(kSceneInputGroup, 0, 20, 1);
  EXPECT_EQ(W(kInputEQ, 12, 3, -50), 0);
  EXPECT_EQ(G(kInputEQ, 9, 3), -50);

  // A compressor-linked, unpaired input: its partner joins too and takes its settings.
  Console(kInputComp, 20, kCompLink, 1);
  Console(kInputComp, 20, kCompRatio, 9);
  Console(kInputComp, 21, kCompRatio, 2);
  EXPECT_EQ(W(kInputGroup, 20, 16 + 1, 1), 0);
  EXPECT_EQ(G(kInputGroup, 21, 16 + 1), 1);
  EXPECT_EQ(G(kInputComp, 21, kCompRatio), 9);
  EXPECT_EQ(G(kInputComp, 21, kCompLink), 0);  // the link flag is not copied
}

TEST_F(LinkGroupTest, GroupSoloTotalsAndStereoMembersBeyondTheSoloElement) {
  Console(kSceneOutputGroup, 0, 1, 1);        // output fader group 2 enabled
  Console(kBusOutGroup, 3, 1, 1);             // bus 3 in it
  Console(kStereoOutGroup, 0, 1, 1);          // stereo 0 in it
  Console(kSetupGroupSoloMasterOn, 1, 0, 1);  // group solo 2 on
  const std::vector<int32_t> before = [&] {
    std::vector<int32_t> v;
    for (uint32_t ch = 0; ch < 16; ++ch) v.push_back(G(kSetupSoloMasterOn, ch, kSoloTotalOn));
    return v;
  }();
  EXPECT_EQ(W(kSceneOutputGroup, 0, kOutFaderGrpMasterEnable, 1), 0);
  EXPECT_EQ(G(kSetupSoloMasterOn, 3, kSoloTotalOn), 1);
  EXPECT_EQ(G(kBusOutGroup, 3, kOutMasterFaderAsgn), 2);
  EXPECT_EQ(G(kStereoOutGroup, 0, kOutMasterFaderAsgn), 2);
  // The stereo member's total would sit at channel 16: nothing else changed.
  for (uint32_t ch = 0; ch < 16; ++ch)
    if (ch != 3) {
      EXPECT_EQ(G(kSetupSoloMasterOn, ch, kSoloTotalOn), before[ch]) << ch;
    }
  GroupSoloMasterSet(T(), GroupMasterOutGrpSolo, 1, 0, kDirtyAll);
  EXPECT_EQ(G(kSetupSoloMasterOn, 3, kSoloTotalOn), 0);
}

TEST_F(LinkGroupTest, ChannelLibraryRecallResetsTheGroupReferenceLevels) {
  Console(kSceneOutputGroup, 0, 0, 1);
  Console(kBusOutGroup, 3, 0, 1);
  Console(kBusOutGroup, 5, 0, 1);
  Console(kBusFader, 3, kFader, 823);
  Console(kBusFader, 5, kFader, 400);
  auto* ch = static_cast<CChLibrary*>(memory.GetLibraryTable()[kLibChannel]);
  ASSERT_NE(ch, nullptr);
  ASSERT_EQ(ch->Store(kModBus, 3, 10, kDirtyAll), 0);
  Console(kBusFader, 3, kFader, 100);
  Console(kBusOutGroup, 3, kBusGroupLevel, 100);
  Console(kBusOutGroup, 5, kBusGroupLevel, 100);
  ASSERT_EQ(ch->Recall(kModBus, 3, 10, kDirtyAll), 0);
  EXPECT_EQ(G(kBusFader, 3, kFader), 823);
  EXPECT_EQ(G(kBusOutGroup, 3, kBusGroupLevel), 823);
  EXPECT_EQ(G(kBusOutGroup, 5, kBusGroupLevel), 400);
  // Inputs through the same seam.
  Console(kSceneInputGroup, 0, 4, 1);
  Console(kInputGroup, 7, 4, 1);
  Console(kInputFader, 7, kFader, 345);
  mem_ChLibFaderGroupReset(T(), kModInput, 7, kDirtyAll);
  EXPECT_EQ(G(kInputGroup, 7, kInGroupLevel), 345);
}

TEST_F(LinkGroupTest, AutomixChannelOnGoesThroughTheMasterMute) {
  Console(kSceneOutputGroup, 0, kOutMuteGrpMasterEnable, 1);
  Console(kBusOutGroup, 2, kOutMasterMuteAsgn, 1);
  Console(kOutMuteGrpMaster, 0, 0, 1);
  Console(kBusChannelDSPOn, 2, 0, 0);
  E(kBusChannelOn)->ResetAllParamDirty(kDirtyAll);
  ASSERT_EQ(G(kBusChannelOn, 2, 0), 1);
  EXPECT_EQ(mem_SetIndParamAmx(*E(kBusChannelOn), 2, 0, 0), 0);
  EXPECT_EQ(mem_SetIndParamAmx(*E(kBusChannelOn), 2, 0, 1), 0);
  EXPECT_EQ(G(kBusChannelOn, 2, 0), 1);
  EXPECT_EQ(G(kBusChannelDSPOn, 2, 0), 0);  // the master still mutes it
  EXPECT_EQ(E(kBusChannelOn)->GetIndParamDirty(2, 0, 2, 0), 0);
  EXPECT_EQ(mem_AmxChannelOnGroupRule(T(), kInputFader, 0, 1, 8189), kMemOutOfRange);
}

}  // namespace
