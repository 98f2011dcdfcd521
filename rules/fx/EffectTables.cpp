// Small constant tables of the effect units and the bounded table accessors.
#include "rules/fx/EffectTables.h"

namespace fx {

// Entry 9 is 48, one quarter note. noteToMod reads entry n + 2, so an entry moved here shifts both
// note scales.
const uint16_t fx_noteLength[16] = {0, 4, 8, 12, 16, 18, 24, 32, 36, 48, 72, 96, 144, 192, 384, 0};

const uint8_t fx_dspAssign[2][kNumUnits] = {{0, 1, 0, 1}, {0, 1, 255, 255}};

const uint8_t fx_wrenFreqOffsets[6] = {1, 5, 9, 13, 17, 21};

const uint16_t fx_frotDegStep[11] = {1, 2, 3, 6, 10, 20, 30, 45, 60, 90, 120};

// Entry i is atan(i / 128) in whole degrees, rounded to nearest.
const uint8_t fx_atanTable[129] = {
    0,  0,  1,  1,  2,  2,  3,  3,  4,  4,  4,  5,  5,  6,  6,  7,  7,  8,  8,  8,  9,  9,
    10, 10, 11, 11, 11, 12, 12, 13, 13, 14, 14, 14, 15, 15, 16, 16, 17, 17, 17, 18, 18, 19,
    19, 19, 20, 20, 21, 21, 21, 22, 22, 22, 23, 23, 24, 24, 24, 25, 25, 25, 26, 26, 27, 27,
    27, 28, 28, 28, 29, 29, 29, 30, 30, 30, 31, 31, 31, 32, 32, 32, 33, 33, 33, 34, 34, 34,
    35, 35, 35, 35, 36, 36, 36, 37, 37, 37, 37, 38, 38, 38, 39, 39, 39, 39, 40, 40, 40, 40,
    41, 41, 41, 41, 42, 42, 42, 42, 43, 43, 43, 43, 44, 44, 44, 44, 45, 45, 45};

const FxTypeRow* TypeRow(int type) {
  return (type >= 0 && type < kNumTypes) ? &fx_type[type] : nullptr;
}

// Goes from type to parameter set to entry. Sets may be shared between types, so paramSet is
// checked against its own table size before it indexes.
uint16_t CtlEntry(int type, int a) {
  const FxTypeRow* t = TypeRow(type);
  if (!t || a < 0 || a >= kNumOffsets || t->paramSet >= kNumParamSets) return kNoRow;
  return fx_prmTypeNum[t->paramSet][a];
}

const FxCtlRow* CtlRowOf(int type, int a) {
  uint16_t e = CtlEntry(type, a);
  // A two-word value has its row at the first word, so the second word steps back one offset.
  // Offset 0 has nothing before it and yields no row.
  if (IsSecondWordEntry(e)) e = (a > 0) ? CtlEntry(type, a - 1) : kNoRow;
  // Tested again because the entry one step back may itself be a second-word marker. The search
  // goes back one offset at most.
  if (e == kNoRow || e == kRowSample || e >= kNumCtlRows) return nullptr;
  return &fx_prmCtl[e];
}

uint16_t TempoEntry(int type, int a) {
  const FxTypeRow* t = TypeRow(type);
  // The bound on tempoIndex also catches 255, the mark for a type without tempo relations.
  if (!t || t->tempoIndex >= kNumTempoRows || a < 0 || a >= kNumOffsets) return 0;
  return fx_prmAdrTempo[t->tempoIndex][a];
}

uint8_t DispToAdrOfs(int type, int pos) {
  if (type < 0 || type >= kNumTypes || pos < 0 || pos >= kNumOffsets) return kNoPos;
  return fxDispToAdrOfsTbl[type][pos];
}

uint8_t AdrOfsToPos(int type, int a) {
  if (type < 0 || type >= kNumTypes || a < 0 || a >= kNumOffsets) return kNoPos;
  return fxAdrOfsToPosTbl[type][a];
}

}  // namespace fx
