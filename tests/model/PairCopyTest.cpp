#include <gtest/gtest.h>

#include "model/MixerMemory.h"

namespace {

class PairCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memory.Initialize();
    memory.PowerOnReset();
  }
  CElement* E(uint32_t n) { return memory.GetElement(n); }
  CMixerMemory memory;
};

uint8_t gCopyingSeen = 0;
uint8_t RecordPairCopying(ElementTable table, ElementParams&, uint32_t) {
  gCopyingSeen = table[0]->GetPairCopying();
  return 1;
}

TEST_F(PairCopyTest, CopyToPartnerAndReset) {
  E(29)->SetIndParam(4, 0, 1, kDirtyAll);  // input 4 gate on
  E(29)->SetIndParam(4, 10, -123, kDirtyAll);
  E(27)->SetIndParam(4, 0, 600, kDirtyAll);
  E(26)->SetIndParam(4, 0, 20, kDirtyAll);
  E(37)->SetGroupProcPtr(&RecordPairCopying);  // a mode-1 row runs the target's rule

  EXPECT_EQ(E(23)->PairCopy(23, 4, 5, 0, kDirtyAll), 0);
  EXPECT_EQ(gCopyingSeen, 0);  // the group row copies unchanged values: no rule runs
  EXPECT_EQ(E(29)->GetIndParam(5, 0), 1);
  EXPECT_EQ(E(29)->GetIndParam(5, 10), -123);
  EXPECT_EQ(E(27)->GetIndParam(5, 0), 600);
  EXPECT_EQ(E(29)->GetIndParamDirty(5, 0, kDirtySendBit, 0), 1);
  for (uint32_t c : {4u, 5u}) {
    EXPECT_EQ(E(29)->GetIndParam(c, 1), 1);  // kGateLink
    EXPECT_EQ(E(30)->GetIndParam(c, 2), 1);  // kCompLink
  }
  EXPECT_EQ(E(26)->GetIndParam(5, 0), 0);  // pans left alone
  EXPECT_EQ(E(26)->GetIndParam(4, 0), 20);
  EXPECT_EQ(memory.GetPairCopying(), 0);

  E(37)->SetIndParam(4, 0, 1, kDirtyAll);
  EXPECT_EQ(E(23)->PairCopy(23, 4, 5, 0, kDirtyAll), 0);
  EXPECT_EQ(gCopyingSeen, 1);
  EXPECT_EQ(E(37)->GetIndParam(5, 0), 1);
  E(37)->SetGroupProcPtr(nullptr);

  EXPECT_EQ(E(23)->PairCopy(23, 4, 5, 1, kDirtyAll), 0);
  EXPECT_EQ(E(27)->GetIndParam(4, 0), 0);
  EXPECT_EQ(E(27)->GetIndParam(5, 0), 0);
  EXPECT_EQ(E(26)->GetIndParam(4, 0), -63);
  EXPECT_EQ(E(26)->GetIndParam(5, 0), 63);
  EXPECT_EQ(E(29)->GetIndParam(4, 0), 0);
}

TEST_F(PairCopyTest, OtherModules) {
  E(77)->SetIndParam(0, 0, 10, kDirtyAll);
  EXPECT_EQ(E(74)->PairCopy(74, 0, 1, 0, kDirtyAll), 0);
  EXPECT_EQ(E(77)->GetIndParam(0, 0), 10);
  EXPECT_EQ(E(74)->PairCopy(74, 0, 1, 1, kDirtyAll), 0);
  EXPECT_EQ(E(77)->GetIndParam(0, 0), E(77)->GetIndParamMin(0));
  EXPECT_EQ(E(77)->GetIndParam(1, 0), E(77)->GetIndParamMax(0));
  EXPECT_EQ(E(25)->PairCopy(25, 0, 1, 0, kDirtyAll), kMemOutOfRange);

  E(42)->SetIndParam(2, 0, 100, kDirtyAll);
  EXPECT_EQ(E(38)->PairCopy(38, 2, 3, 0, kDirtyAll), 0);
  EXPECT_EQ(E(42)->GetIndParam(3, 0), 100);
  EXPECT_EQ(E(44)->GetIndParam(2, 2), 1);

  // AUX pair: the inputs' sends to AUX 0 go to AUX 1, the solo masters follow.
  E(34)->SetIndParam(7, 2, 444, kDirtyAll);
  E(174)->SetIndParam(8, 0, 1, kDirtyAll);
  EXPECT_EQ(E(51)->PairCopy(51, 0, 1, 0, kDirtyAll), 0);
  EXPECT_EQ(E(34)->GetIndParam(7, 5), 444);
  EXPECT_EQ(E(174)->GetIndParam(9, 0), 1);
  EXPECT_EQ(E(51)->GetIndParam(0, 0), 1);
}

TEST_F(PairCopyTest, LinkCopyTakesTheFirstOtherMember) {
  // Inputs 3 and 9 are in dynamics link group 2 (parameter 17); input 9 has its own comp.
  E(37)->SetIndParam(3, 17, 1, kDirtyAll);
  E(37)->SetIndParam(9, 17, 1, kDirtyAll);
  E(30)->SetIndParam(3, 6, 11, kDirtyAll);
  EXPECT_EQ(E(30)->LinkCopy(30, 9, 1, kDirtySendBit), 0);
  EXPECT_EQ(E(30)->GetIndParam(9, 6), 11);
  EXPECT_EQ(E(30)->GetIndParamDirty(9, 6, kDirtySendBit, 0), 1);
  EXPECT_EQ(E(30)->LinkCopy(30, 9, 4, kDirtyAll), kMemOutOfRange);
  EXPECT_EQ(E(30)->LinkCopy(27, 9, 1, kDirtyAll), kMemOutOfRange);

  // Outputs are numbered across modules: bus 7 is linked with AUX 0 (EQ group 1).
  E(50)->SetIndParam(7, 12, 1, kDirtyAll);
  E(63)->SetIndParam(0, 12, 1, kDirtyAll);
  E(45)->SetIndParam(7, 3, 90, kDirtyAll);
  EXPECT_EQ(E(59)->LinkCopy(59, 0, 0, 0), 0);
  EXPECT_EQ(E(59)->GetIndParam(0, 3), 90);
}

}  // namespace
