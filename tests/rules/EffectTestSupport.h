/*
 * Gives each effect test a freshly reset mixer memory and a CEffectDisp built over its element
 * table, so a test can write raw parameters through the elements and read or write them by
 * position through disp. SetUp takes the table only after the memory is initialised and reset, and
 * disp works on that same table.
 */
#pragma once
// A memory root at factory state and small helpers for the effect tests.

#include <gtest/gtest.h>

#include "model/MixerMemory.h"
#include "rules/fx/EffectDisp.h"
#include "rules/fx/EffectMemory.h"

class EffectMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memory.Initialize();
    memory.PowerOnReset();
    table = memory.GetElementTable();
    disp = new CEffectDisp(table);
  }
  void TearDown() override { delete disp; }

  CElement* E(uint32_t e) { return table[e]; }
  int32_t Prm(int unit, uint32_t p) { return E(elem::kEffect)->GetIndParam(unit, p); }
  void SetPrm(int unit, uint32_t p, int32_t v) {
    E(elem::kEffect)->SetIndParam(unit, p, v, kDirtyAll);
  }
  void SetType(int unit, int type) { SetPrm(unit, fx::kPrmEffectType, type); }
  void ClearSceneEdited() { E(267)->SetIndParam(0, 2, 0, kDirtyAll); }
  void SetRate(int code) { E(elem::kBackupCurrentFs)->SetIndParam(0, 0, code, kDirtyAll); }
  // Value at address offset a as one word, or two words from a.
  int64_t Offset(int unit, int a, bool two = false) {
    // Offset a lies at parameter 16 + a. Each word carries 14 bits, high word first: 1 and 10916
    // give 1 << 14 | 10916 = 27300.
    int64_t v = Prm(unit, 16 + a) & 0x3FFF;
    return two ? (v << 14 | (Prm(unit, 17 + a) & 0x3FFF)) : v;
  }
  int Get(int unit, int pos, FX_PRMINFO& info, uint32_t flags) {
    return disp->GetParam(unit, pos, &info, flags);
  }
  int Set(int unit, int pos, int32_t v) { return disp->SetParam(unit, pos, v, kDirtyAll); }

  CMixerMemory memory;
  ElementTable table = nullptr;
  CEffectDisp* disp = nullptr;
};
