#pragma once
// A memory root at factory state with the link rules installed, and short
// forms for the writes the tests make: W is an edit made on the computer
// (rules on, change flags marked), Console is a value reported by the
// console (rules off).

#include <gtest/gtest.h>

#include "model/LibraryKinds.h"
#include "model/MixerMemory.h"
#include "rules/link/LinkDefs.h"
#include "rules/link/LinkRules.h"

class LinkFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    mem_InstallLinkRules(memory);
    memory.Initialize();
    memory.PowerOnReset();
    ASSERT_EQ(memory.GetGroupPairEnable(), 1);
  }

  ElementTable T() { return memory.GetElementTable(); }
  CElement* E(uint32_t n) { return memory.GetElement(n); }
  int32_t G(uint32_t e, uint32_t ch, uint32_t p) { return E(e)->GetIndParam(ch, p); }
  MemStatus W(uint32_t e, uint32_t ch, uint32_t p, int32_t v, DirtyMask mask = kDirtyAll) {
    return E(e)->SetIndParamAndDirty(ch, p, v, mask);
  }
  void Console(uint32_t e, uint32_t ch, uint32_t p, int32_t v) {
    memory.SetGroupPairEnable(0);
    E(e)->SetIndParamAndDirty(ch, p, v, kDirtyAll);
    memory.SetGroupPairEnable(1);
  }
  // Runs an element's rule for a write without storing it (for values the
  // catalogue's limits keep from reaching the rule through a write).
  uint8_t Rule(uint32_t e, uint32_t ch, uint32_t p, int32_t v, DirtyMask mask = kDirtyAll) {
    return E(e)->ExecGroupProc(ch, p, v, mask);
  }
  void Pair(uint32_t pairElement, uint32_t even) {
    Console(pairElement, even, 0, 1), Console(pairElement, even + 1, 0, 1);
  }

  CMixerMemory memory;
};
