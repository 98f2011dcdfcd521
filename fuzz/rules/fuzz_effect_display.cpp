// Effect values come from the console: any stored word, type, rate or frame
// code must be shown and written without reading outside a table.
// Input: rate, frames, surround mode, type, 32 parameter words (2 bytes each),
// BPM, then (position, value) write pairs.
#include <cstddef>
#include <cstdint>

#include "model/MixerMemory.h"
#include "rules/fx/EffectDisp.h"
#include "rules/fx/EffectFormat.h"
#include "rules/fx/EffectMemory.h"
#include "rules/fx/EffectRules.h"

namespace {
CMixerMemory& Memory() {
  static CMixerMemory* memory = [] {
    auto* m = new CMixerMemory;
    m->Initialize();
    m->PowerOnReset();
    return m;
  }();
  return *memory;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 + 64 + 2) return 0;
  CMixerMemory& memory = Memory();
  ElementTable table = memory.GetElementTable();
  CElement* effect = table[elem::kEffect];
  const int unit = data[3] & 3;
  // Core writes store what a console could send, limits or not.
  table[elem::kBackupCurrentFs]->SetIndParamCoreComp(0, 0, data[0], 0);
  table[elem::kSetupTimeReference]->SetIndParamCoreComp(0, fx::kPrmTimeRefFrames, data[1], 0);
  table[elem::kSceneSurroundMode]->SetIndParamCoreComp(0, 0, data[2], 0);
  effect->SetIndParamCoreComp(unit, fx::kPrmEffectType, data[3] >> 1, 0);
  for (int i = 0; i < 32; ++i)
    effect->SetIndParamCoreComp(unit, fx::kPrmEffectParam1 + i,
                                data[4 + 2 * i] << 8 | data[5 + 2 * i], 0);
  effect->SetIndParamCoreComp(unit, fx::kPrmEffectBPM, data[68] << 8 | data[69], 0);
  memory.SetRawRead(data[3] & 4 ? 1 : 0);

  CEffectDisp disp(table);
  for (int pos = -1; pos < 134; ++pos) {
    FX_PRMINFO info;
    disp.GetParam(unit, pos, &info, 0x1FFF);
  }
  char text[32];
  fx_getTypeName2(table, unit, text);
  fx_getIOType(table, data[3] >> 1, text);
  FX_CHN chn;
  fx_getFxChInfo(table, unit, &chn);
  for (size_t i = 70; i + 3 <= size; i += 3) {
    const int pos = data[i] <= 131 ? data[i] : data[i] - 124;
    const int32_t v = int32_t(int16_t(data[i + 1] << 8 | data[i + 2])) * 37;
    disp.SetParam(unit, pos, v, kDirtyAll);
  }
  fx_frzClipSample(table, uint32_t(unit));
  fx_limitWrenFreq(table, uint32_t(unit));
  memory.SetRawRead(0);
  return 0;
}
