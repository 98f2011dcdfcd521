#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/MemUtil.h"
#include "model/MixerMemory.h"

namespace {

constexpr uint32_t kFaderEl = 27;    // kInputFader
constexpr uint32_t kSceneMem = 267;  // kBackupMemoryScene
constexpr uint32_t kEditFlag = 2;    // kMemSceneEditFlag

class ElementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memory.Initialize();
    memory.PowerOnReset();
    ClearSceneEdited();
  }
  CElement* E(uint32_t n) { return memory.GetElement(n); }
  void ClearSceneEdited() {
    E(kSceneMem)->SetIndParamCoreComp(0, kEditFlag, 0, 0);
    E(kSceneMem)->ResetAllParamDirty(kDirtyAll);
  }
  CMixerMemory memory;
};

TEST_F(ElementTest, ClampsAndRefusesUnchangedValues) {
  CElement* fader = E(kFaderEl);
  EXPECT_EQ(fader->SetIndParamAndDirty(0, 0, 2000, kDirtyAll), 0);
  EXPECT_EQ(fader->GetIndParam(0, 0), 1023);
  EXPECT_EQ(fader->GetIndParamDirty(0, 0, kDirtyDisplayBit, 1), 1);
  EXPECT_EQ(fader->GetIndParamDirty(0, 0, kDirtySendBit, 1), 1);

  // The same value again (directly or after clamping) is refused and marks nothing.
  EXPECT_EQ(fader->SetIndParamAndDirty(0, 0, 1023, kDirtyAll), kMemSameParam);
  EXPECT_EQ(fader->SetIndParamAndDirty(0, 0, 5000, kDirtyAll), kMemSameParam);
  EXPECT_EQ(fader->GetIndParamDirty(0, 0, kDirtyDisplayBit, 0), 0);

  EXPECT_EQ(fader->SetIndParamAndDirty(0, 0, -5, kDirtyAll), 0);
  EXPECT_EQ(fader->GetIndParam(0, 0), 0);

  // Signed kinds clamp at both ends and read back sign-extended.
  CElement* pan = E(26);
  EXPECT_EQ(pan->SetIndParam(1, 0, -100, kDirtyAll), 0);
  EXPECT_EQ(pan->GetIndParam(1, 0), -63);
  CElement* gate = E(29);
  EXPECT_EQ(gate->SetIndParam(3, 10, -300, kDirtyAll), 0);
  EXPECT_EQ(gate->GetIndParam(3, 10), -300);
  EXPECT_EQ(gate->GetIndParamAddress(10)[6], 0xFE);
  EXPECT_EQ(gate->GetIndParamAddress(10)[7], 0xD4);
}

// Taking an element's flags in one pass answers what asking parameter by
// parameter does (send, then display; parameters outermost), clears what it
// found and keeps what lies past the channel limit; the element reads clean
// only once no flag is left.
TEST_F(ElementTest, TakingTheFlagsInOnePassAnswersAsAskingOneByOne) {
  const struct {
    uint32_t channel, param;
    DirtyMask mask;
  } marks[] = {{3, 10, kDirtySendBit},
               {0, 2, kDirtyDisplayBit},
               {5, 2, kDirtyAll},
               {1, 10, kDirtyDisplayBit},
               {7, 0, kDirtySendBit}};
  CMixerMemory other;
  other.Initialize();
  other.PowerOnReset();
  CElement* gate = E(29);
  CElement* reference = other.GetElement(29);
  for (CElement* e : {gate, reference}) {
    e->ResetAllParamDirty(kDirtyAll);
    for (const auto& m : marks) ASSERT_EQ(e->SetIndParamDirty(m.channel, m.param, m.mask), 0);
  }
  std::vector<CElement::DirtyHit> expected;
  for (uint32_t p = 0; p < reference->GetNumParams(); ++p)
    for (uint32_t c = 0; c < 7; ++c) {
      const bool send = reference->GetIndParamDirty(c, p, kDirtySendBit, 1) != 0;
      const bool display = reference->GetIndParamDirty(c, p, kDirtyDisplayBit, 1) != 0;
      if (send || display) expected.push_back({p, c, send, display});
    }
  ASSERT_EQ(expected.size(), 4u);
  std::vector<CElement::DirtyHit> hits;
  gate->TakeIndParamDirty(kDirtySendBit, kDirtyDisplayBit, 7, hits);
  ASSERT_EQ(hits.size(), expected.size());
  for (size_t i = 0; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i].param, expected[i].param) << i;
    EXPECT_EQ(hits[i].channel, expected[i].channel) << i;
    EXPECT_EQ(hits[i].first, expected[i].first) << i;
    EXPECT_EQ(hits[i].second, expected[i].second) << i;
  }
  // Channel 7 lay past the limit: its flag stays, and so does the summary.
  EXPECT_EQ(gate->GetElementDirty(kDirtySendBit), 1);
  EXPECT_EQ(gate->GetElementDirty(kDirtyDisplayBit), 0);
  hits.clear();
  gate->TakeIndParamDirty(kDirtySendBit, kDirtyDisplayBit, 64, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].channel, 7u);
  EXPECT_EQ(gate->GetElementDirty(kDirtySendBit), 0);
}

TEST_F(ElementTest, BadAddressesAreRefusedAndReadsGiveDefaults) {
  CElement* fader = E(kFaderEl);
  EXPECT_EQ(fader->GetIndParam(40, 0), 0);    // default of kFader
  EXPECT_EQ(E(42)->GetIndParam(8, 0), 1023);  // bus fader default
  EXPECT_EQ(fader->GetIndParam(0, 5), 0);
  EXPECT_EQ(fader->SetIndParam(40, 0, 5, kDirtyAll), kMemOutOfRange);
  EXPECT_EQ(fader->SetIndParam(0, 2, 5, kDirtyAll), kMemOutOfRange);
  EXPECT_EQ(fader->SetIndParamCoreComp(40, 0, 5, 0), kMemOutOfRange);
  EXPECT_EQ(fader->SetRelatedParam(416, 0, 0, 5, kDirtyAll), kMemOutOfRange);
  EXPECT_EQ(fader->SetRelatedParam(kFaderEl, 0, 9, 5, kDirtyAll), kMemOutOfRange);
  EXPECT_EQ(fader->SetIndParamDirty(0, 9, kDirtyAll), kMemOutOfRange);
  EXPECT_EQ(fader->SetIndParamDirty(0, 0, 0), kMemOutOfRange);
  EXPECT_EQ(fader->GetIndParamDirty(40, 0, kDirtyAll, 1), 0);
  EXPECT_EQ(fader->SetIndEditFlag(40, 0, 1), kMemOutOfRange);
  EXPECT_EQ(fader->GetIndEditFlag(40, 0), 1);
  EXPECT_EQ(fader->GetIndParamMin(7), 0);
  EXPECT_EQ(fader->GetIndParamKind(7), 0u);
  char name[9];
  EXPECT_EQ(fader->GetIndParamName(7, name), kMemOutOfRange);
  EXPECT_EQ(fader->GetIndParamName(1, name), 0);
  EXPECT_STREQ(name, "        ");

  // An element without channels holds no values: reads give defaults, writes -1.
  CElement* info = E(343);
  EXPECT_EQ(info->GetIndParam(0, 0), 1);
  EXPECT_EQ(info->GetIndParam(0, 3), 7251968);
  EXPECT_EQ(info->SetIndParam(0, 0, 3, kDirtyAll), kMemOutOfRange);
  EXPECT_EQ(info->GetAllocatedBytesTotal(), 0u);
  uint8_t buf[8];
  EXPECT_EQ(info->GetIndParamBlock(0, sizeof buf, buf), kMemOutOfRange);
  EXPECT_EQ(info->ResetAllParamDirty(kDirtyAll), kMemOutOfRange);
}

TEST_F(ElementTest, StoredValueOutsideLimitsReadsAsDefaultExceptDuringRawReads) {
  CElement* comp = E(30);
  uint8_t* address = nullptr;
  uint32_t size = 0, bit = 9;
  ASSERT_EQ(comp->GetIndParamAddress(2, 4, &address, &size, &bit), 0);  // kCompAttack 0..120 =60
  EXPECT_EQ(size, 1u);
  EXPECT_EQ(bit, 0u);
  *address = 200;
  EXPECT_EQ(comp->GetIndParam(2, 4), 60);
  memory.SetRawRead(1);
  EXPECT_EQ(comp->GetIndParam(2, 4), 200);
  memory.SetRawRead(0);

  // u32 values are read as stored and never compared: an equal write succeeds and marks again.
  CElement* fx = E(302);
  EXPECT_EQ(fx->SetIndParamAndDirty(1, 4, 999999, kDirtyAll), 0);
  EXPECT_EQ(fx->GetIndParam(1, 4), 999999);
  fx->ResetAllParamDirty(kDirtyAll);
  EXPECT_EQ(fx->SetIndParamAndDirty(1, 4, 999999, kDirtyAll), 0);
  EXPECT_EQ(fx->GetIndParamDirty(1, 4, kDirtyDisplayBit, 0), 1);
}

TEST_F(ElementTest, ChangeFlagsAndSummaryBits) {
  CElement* eq = E(31);               // sets 0-5, 16 params in 6 groups
  eq->ResetAllParamDirty(kDirtyAll);  // the reset marks the scene values with mask 25
  EXPECT_EQ(eq->GetElementDirty(kDirtyAll), 0);
  EXPECT_EQ(eq->SetIndParamAndDirty(5, 3, 30, kDirtyAll), 0);
  EXPECT_EQ(eq->GetSummaryFlags(), 0x3F);
  EXPECT_EQ(eq->GetElementDirty(kDirtySendBit), 1);

  // Mask 40 (sets 3 and 5) looks at set 3 only.
  EXPECT_EQ(eq->GetIndParamDirty(5, 3, 40, 1), 1);
  EXPECT_EQ(eq->GetIndParamDirty(5, 3, 40, 0), 0);
  EXPECT_EQ(eq->GetIndParamDirty(5, 3, kDirtySendBit, 0), 1);
  EXPECT_EQ(eq->GetSummaryFlags() & (1 << 3), 0);
  // Group set: mask bit 0 reads the flag of the parameter's group.
  EXPECT_EQ(eq->GetIndParamDirty(5, 1, 1, 0), 1);  // kEQLowQ shares group 1 with kEQLowG
  EXPECT_EQ(eq->GetIndParamDirty(5, 5, 1, 0), 0);

  // A mask with no set the element keeps marks nothing and reports 0.
  CElement* keys = E(266);  // sets 1, 3-6
  EXPECT_EQ(keys->SetIndParamDirty(0, 0, 1 | 4), 0);
  EXPECT_EQ(keys->GetSummaryFlags(), 0);
  EXPECT_EQ(keys->GetIndParamDirty(0, 0, 1 | 4, 0), 0);

  EXPECT_EQ(eq->ResetIndParamDirty(5, 3, kDirtyAll), 0);
  EXPECT_EQ(eq->GetSummaryFlags(), 0);
  eq->SetIndParamAndDirty(6, 0, 1, kDirtyAll);
  EXPECT_EQ(eq->ResetAllParamDirty(kDirtyAll), 0);
  EXPECT_EQ(eq->GetSummaryFlags(), 0);

  // SetAllParamDirty marks every value of the kept sets, nothing past the last value.
  CElement* pair = E(23);  // 40 x 2 bits, sets 0,2-5
  EXPECT_EQ(pair->SetAllParamDirty(kDirtyAll), 0);
  EXPECT_EQ(pair->GetSummaryFlags(), 0x3D);
  EXPECT_EQ(pair->GetIndParamDirty(39, 1, kDirtySendBit, 1), 1);
  EXPECT_EQ(pair->SetAllParamDirty(0), kMemOutOfRange);
}

TEST_F(ElementTest, SceneEditedMarkIsSetOnceAndSkipsExcludedParameters) {
  CElement* mark = E(kSceneMem);
  CElement* effect = E(87);
  EXPECT_EQ(mark->GetIndParam(0, kEditFlag), 0);

  EXPECT_EQ(effect->SetIndParamAndDirty(0, 49, 12, kDirtyAll), 0);
  EXPECT_EQ(mark->GetIndParam(0, kEditFlag), 1);
  EXPECT_EQ(mark->GetIndParamDirty(0, kEditFlag, kDirtyDisplayBit, 1), 1);  // shown...
  EXPECT_EQ(mark->GetIndParamDirty(0, kEditFlag, kDirtySendBit, 0), 0);     // ...never sent
  EXPECT_EQ(mark->GetIndParamDirty(0, kEditFlag, 1u << 2, 0), 0);

  // A second change leaves the set flag alone and marks nothing more.
  EXPECT_EQ(effect->SetIndParamAndDirty(0, 49, 13, kDirtyAll), 0);
  EXPECT_EQ(mark->GetIndParamDirty(0, kEditFlag, kDirtyDisplayBit, 0), 0);

  // Excluded parameters, values outside the scene and a nonzero edit-flag mask leave it alone.
  ClearSceneEdited();
  EXPECT_EQ(E(0)->SetIndParamAndDirty(0, 3, 'x', kDirtyAll), 0);     // kSceneTitle
  EXPECT_EQ(effect->SetIndParamAndDirty(2, 15, 'x', kDirtyAll), 0);  // effect title
  EXPECT_EQ(E(37)->SetIndParamAndDirty(4, 24, 700, kDirtyAll), 0);   // kInGroupLevel
  EXPECT_EQ(E(128)->SetIndParamAndDirty(3, 0, 1, kDirtyAll), 0);     // setup
  effect->SetEditFlagMask(1);
  EXPECT_EQ(E(kFaderEl)->SetIndParamAndDirty(0, 0, 500, kDirtyAll), 0);
  effect->SetEditFlagMask(0);
  EXPECT_EQ(mark->GetIndParam(0, kEditFlag), 0);
  EXPECT_EQ(E(37)->SetIndParamAndDirty(4, 23, 1, kDirtyAll), 0);  // kInGroupEQ4 counts
  EXPECT_EQ(mark->GetIndParam(0, kEditFlag), 1);
}

TEST_F(ElementTest, SceneRedirectionAndReadOnlyRefusals) {
  CElement* fader = E(kFaderEl);
  CElement* prefs = E(128);
  fader->SetIndParam(3, 0, 600, kDirtyAll);
  ClearSceneEdited();
  const uint32_t sceneBytes = memory.GetMemorySize(0);
  std::vector<uint8_t> image(memory.GetSceneBase(), memory.GetSceneBase() + sceneBytes);

  memory.SetSceneImageInUse(image.data());
  EXPECT_TRUE(prefs->IsReadOnly());
  EXPECT_FALSE(fader->IsReadOnly());
  const int32_t before = prefs->GetIndParam(5, 0);
  EXPECT_EQ(prefs->SetIndParam(5, 0, !before, kDirtyAll), kMemReadOnly);
  EXPECT_EQ(prefs->GetIndParam(5, 0), before);
  EXPECT_EQ(prefs->SetIndParamDirty(5, 0, kDirtyAll), 0);  // marks, but stores nothing

  // Scene values go to the other image; the scene edited mark (outside the
  // scene) cannot be written meanwhile.
  EXPECT_EQ(fader->SetIndParam(3, 0, 100, kDirtyAll), 0);
  EXPECT_EQ(fader->GetIndParam(3, 0), 100);
  uint32_t offset = 0, size = 0, bit = 0;
  ASSERT_EQ(fader->GetIndSceneParamAddessOffset(3, 0, &offset, &size, &bit), 0);
  EXPECT_EQ(mem_GetBE16(image.data() + offset), 100);
  EXPECT_EQ(mem_GetBE16(memory.GetSceneBase() + offset), 600);
  EXPECT_EQ(E(kSceneMem)->GetIndParam(0, kEditFlag), 0);

  memory.SetSceneImageInUse(nullptr);
  EXPECT_FALSE(prefs->IsReadOnly());
  EXPECT_EQ(fader->GetIndParam(3, 0), 600);
}

// Link rules used by the tests: refuse, or move the write to the partner channel.
uint8_t RefuseAll(ElementTable, ElementParams&, uint32_t) { return 0; }
int gRuleCalls = 0;
uint8_t MirrorToOddPartner(ElementTable table, ElementParams& p, uint32_t mask) {
  ++gRuleCalls;
  table[p.element]->SetRelatedParam(p.element, p.channel ^ 1, p.param, p.value, mask);
  return 1;
}
uint8_t RedirectOutside(ElementTable, ElementParams& p, uint32_t) {
  p.channel = 4000;
  return 1;
}

TEST_F(ElementTest, ElementProcRunsInsideTheWrite) {
  CElement* fader = E(kFaderEl);
  fader->SetGroupProcPtr(&RefuseAll);
  EXPECT_EQ(fader->SetIndParamAndDirty(0, 0, 10, kDirtyAll), kMemSameParam);
  EXPECT_EQ(fader->GetIndParam(0, 0), 0);
  EXPECT_EQ(fader->GetIndParamDirty(0, 0, kDirtySendBit, 0), 0);
  EXPECT_EQ(fader->GetRelatedDIrtyFlag(), kDirtyAll);
  EXPECT_EQ(fader->ExecGroupProc(0, 0, 10, kDirtyAll), 0);

  // With group/pair enable off the rule does not run.
  memory.SetGroupPairEnable(0);
  EXPECT_EQ(fader->SetIndParamAndDirty(0, 0, 10, kDirtyAll), 0);
  memory.SetGroupPairEnable(1);

  gRuleCalls = 0;
  fader->SetGroupProcPtr(&MirrorToOddPartner);
  EXPECT_EQ(fader->SetIndParamAndDirty(4, 0, 300, 8159), 0);
  EXPECT_EQ(gRuleCalls, 1);
  EXPECT_EQ(fader->GetIndParam(5, 0), 300);
  EXPECT_EQ(fader->GetIndParamDirty(5, 0, kDirtyDisplayBit, 0), 1);
  EXPECT_EQ(fader->GetIndParamDirty(5, 0, kDirtySendBit, 0), 0);
  // Unchanged values run no rule.
  EXPECT_EQ(fader->SetIndParamAndDirty(4, 0, 300, kDirtyAll), kMemSameParam);
  EXPECT_EQ(gRuleCalls, 1);

  // A rule that names an address the element does not have cannot make it write there.
  fader->SetGroupProcPtr(&RedirectOutside);
  EXPECT_EQ(fader->SetIndParamAndDirty(6, 0, 700, kDirtyAll), kMemOutOfRange);
  EXPECT_EQ(fader->GetIndParam(6, 0), 0);
  fader->SetGroupProcPtr(nullptr);
  EXPECT_EQ(fader->ExecGroupProc(0, 0, 1, kDirtyAll), 1);
}

TEST_F(ElementTest, NameAutoCopyLetsUnchangedNameCharactersThrough) {
  gRuleCalls = 0;
  CElement* names = E(108);  // kInputChannelName
  names->SetGroupProcPtr(&MirrorToOddPartner);
  EXPECT_EQ(names->SetIndParam(2, 0, 'A', kDirtyAll), 0);
  EXPECT_EQ(names->SetIndParam(2, 8, 'B', kDirtyAll), 0);
  EXPECT_EQ(gRuleCalls, 2);

  EXPECT_EQ(names->SetIndParam(2, 0, 'A', kDirtyAll), kMemSameParam);  // switch off
  E(203)->SetIndParam(0, 2, 1, kDirtyAll);                             // kChNameInputAutoCopy
  EXPECT_EQ(names->SetIndParam(2, 0, 'A', kDirtyAll), 0);
  EXPECT_EQ(gRuleCalls, 3);
  EXPECT_EQ(names->SetIndParam(2, 8, 'B', kDirtyAll), kMemSameParam);  // ninth character
  EXPECT_EQ(gRuleCalls, 3);
}

TEST_F(ElementTest, GraphicEqGainLimitsFollowLimitTypeAndRecall) {
  CElement* geq = E(86);
  EXPECT_EQ(geq->GetIndParamMin(4, 0), -150);
  EXPECT_EQ(geq->GetIndParamMax(34, 0), 150);
  memory.SetRecalling(1);
  EXPECT_EQ(geq->GetIndParamMin(10, 0), -240);
  memory.SetRecalling(0);
  EXPECT_EQ(geq->GetIndParamMax(35, 0), geq->GetIndParamMax(35));  // not a gain
}

TEST_F(ElementTest, BlocksGroupsAndPlayBuffer) {
  CElement* fader = E(kFaderEl);
  fader->SetIndParam(1, 0, 777, kDirtyAll);
  fader->SetIndParam(3, 0, 250, kDirtyAll);
  std::vector<uint16_t> block(40);
  EXPECT_EQ(fader->GetIndParamBlockSize(0), 80u);
  EXPECT_EQ(fader->GetIndParamBlock(0, 79, block.data()), kMemBufferTooSmall);
  EXPECT_EQ(fader->GetIndParamBlock(0, 80, block.data()), 0);
  EXPECT_EQ(block[1], 777);
  EXPECT_EQ(E(25)->GetIndParamBlockSize(0), 5u);

  // Raw copy between parameters of equal kind and channel count; copied
  // values outside the target's limits read as its default.
  EXPECT_EQ(fader->CopyIndParamBlock(kFaderEl, 0, kFaderEl, 1), 0);
  EXPECT_EQ(fader->GetIndParam(3, 1), 250);
  EXPECT_EQ(fader->GetIndParam(1, 1), 0);
  EXPECT_EQ(fader->CopyIndParamBlock(kFaderEl, 0, 42, 0), kMemNotAvailable);  // 40 vs 8 channels
  EXPECT_EQ(fader->CopyIndParamBlock(kFaderEl, 0, 26, 0), kMemNotAvailable);  // kinds differ
  EXPECT_EQ(fader->CopyIndParamBlock(343, 0, 343, 0), kMemNotAvailable);      // no channels
  EXPECT_EQ(fader->CopyIndParamBlock(kFaderEl, 0, 999, 0), kMemNotAvailable);

  // Groups: values[0] is the count, then the group's values in parameter order.
  CElement* eq = E(31);
  ASSERT_EQ(eq->GetMaxParamsInGroup(), 4u);
  int32_t values[5] = {};
  uint32_t first = 99;
  EXPECT_EQ(eq->GetParamsInGroup(1, 0, &first, values), 0);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(values[0], 4);
  EXPECT_EQ(values[1], 41);  // kEQLowQ
  EXPECT_EQ(values[2], 36);  // kEQLowF
  EXPECT_EQ(values[4], 1);   // kEQHPFOn
  EXPECT_EQ(eq->GetParamsInGroup(6, 0, &first, values), kMemOutOfRange);
  EXPECT_EQ(values[0], 0);
  EXPECT_EQ(values[4], 0);

  // Play buffer: clamped, compared, and separate from the scene values.
  EXPECT_TRUE(fader->HasPlayBuffer());
  EXPECT_EQ(fader->SetIndPlayBuffer(2, 0, 4000), 0);
  EXPECT_EQ(fader->GetIndPlayBuffer(2, 0), 1023);
  EXPECT_EQ(fader->SetIndPlayBuffer(2, 0, 1023), kMemSameParam);
  EXPECT_EQ(fader->GetIndParam(2, 0), 0);
  EXPECT_EQ(fader->SyncPlayBufferWithScene(), 0);
  EXPECT_EQ(fader->GetIndPlayBuffer(1, 0), 777);
  EXPECT_EQ(E(23)->SetIndPlayBuffer(0, 0, 1), kMemOutOfRange);
  EXPECT_EQ(E(23)->GetIndPlayBuffer(0, 0), 0);

  // Pair callbacks: none installed, so the element callback enable answers.
  EXPECT_EQ(fader->ChPairCallback(3), 1);
}

}  // namespace
