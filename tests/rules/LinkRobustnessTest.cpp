// Every rule tolerates any in-limit value that the console may have written
// with the rules off, and writes nothing outside an element or its limits.

#include <random>
#include <string>

#include "LinkFixture.h"

namespace {

class LinkRobustnessTest : public LinkFixture {
 protected:
  // Every value of every element with a rule to a random value inside its limits.
  void ScrambleFromConsole(std::mt19937& rng) {
    memory.SetGroupPairEnable(0);
    for (const GroupProcRow& row : gGroupProcTable) {
      CElement* e = E(uint32_t(row.element));
      for (uint32_t p = 0; p < e->GetNumParams(); ++p)
        for (uint32_t c = 0; c < e->GetNumChannels(); ++c)
          e->SetIndParam(c, p, RandomIn(rng, e, p), kDirtyAll);
    }
    memory.SetGroupPairEnable(1);
  }
  static int32_t RandomIn(std::mt19937& rng, CElement* e, uint32_t p) {
    const int64_t lo = e->GetIndParamMin(p), hi = e->GetIndParamMax(p);
    return int32_t(lo + int64_t(rng() % uint64_t(hi - lo + 1)));
  }
  // The first value found stored outside its limits, or "".
  std::string FirstValueOutsideLimits() {
    memory.SetRawRead(1);
    std::string found;
    for (uint32_t n = 0; n < kNumElements && found.empty(); ++n) {
      CElement* e = E(n);
      for (uint32_t p = 0; p < e->GetNumParams() && found.empty(); ++p) {
        if (e->GetIndParamKind(p) == kKindU32) continue;
        for (uint32_t c = 0; c < e->GetNumChannels(); ++c) {
          const int32_t v = e->GetIndParam(c, p);
          if (v < e->GetIndParamMin(p, c) || v > e->GetIndParamMax(p, c)) {
            found = std::to_string(n) + "/" + std::to_string(c) + "/" + std::to_string(p) + " = " +
                    std::to_string(v);
            break;
          }
        }
      }
    }
    memory.SetRawRead(0);
    return found;
  }
};

TEST_F(LinkRobustnessTest, RulesOverConsoleWrittenValues) {
  std::mt19937 rng(20240601);
  for (int round = 0; round < 3; ++round) {
    ScrambleFromConsole(rng);
    memory.SetRecalling(round == 2 ? 1 : 0);
    for (const GroupProcRow& row : gGroupProcTable) {
      CElement* e = E(uint32_t(row.element));
      const uint32_t channels = e->GetNumChannels();
      if (channels == 0) continue;
      for (uint32_t p = 0; p < e->GetNumParams(); ++p) {
        for (uint32_t c : {0u, channels - 1, uint32_t(rng() % channels)}) {
          for (int32_t v : {e->GetIndParamMin(p), e->GetIndParamMax(p), RandomIn(rng, e, p)}) {
            const MemStatus st = e->SetIndParamAndDirty(c, p, v, kDirtyAll);
            ASSERT_TRUE(st == 0 || st == kMemSameParam) << row.element << "/" << c << "/" << p;
            ASSERT_EQ(memory.GetRelatedMask(), kDirtyAll);
          }
        }
      }
    }
    memory.SetRecalling(0);
    EXPECT_EQ(FirstValueOutsideLimits(), "") << "round " << round;
  }
}

}  // namespace
