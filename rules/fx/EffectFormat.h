#pragma once
// Effect value-to-text formatter: 8-character value texts (6 characters of
// value right-aligned, 2 of unit) and the small texts about effect types.

#include <cstdint>

#include "model/Element.h"
#include "rules/fx/EffectTables.h"
#include "rules/fx/EffectTypes.h"

// Decimal-point rule for a number printed right-aligned in `width` characters.
void y_decimal(int width, int decimals, char* text);

// Formatter of a row's function index; v = raw value + display offset.
// 1 done, 4 no formatter for the index (text left as it was), 0x201 infinite ratio.
int fxPrmFunc(int32_t v, char* text, const fx::FxCtlRow* row, ElementTable table);
// Second formatter (LUMEN reverb time): 1, 2 buffer type not 58-60, 4 index not 45.
int fxPrmFunc2(int32_t v, char* text, const fx::FxCtlRow* row, const FX_PRM* buffer,
               ElementTable table);
// Hold-time text into places 1-5 of the text (`text` points at place 1).
void fx_setHold(char* text, int32_t v, ElementTable table);

int fx_getTypeName(int type, char* text);                       // 17 bytes
int fx_getTypeName2(ElementTable table, int unit, char* text);  // 13 bytes
int fx_getIOType(ElementTable table, int type, char* text);     // 9 bytes
int fx_getFxChInfo(ElementTable table, int unit, FX_CHN* info);
int fx_getConf();

namespace fx {
// Writes a number right-aligned in 6 characters with the decimal-point rule.
void PutNumber(char* text, int64_t n, int decimals);
// Copies the row's unit into places 6 and 7.
void PutUnit(char* text, const FxCtlRow* row);
// Channel count of an input or output channel code.
int ChannelCount(ElementTable table, uint8_t code);
}  // namespace fx
