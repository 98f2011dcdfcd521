#pragma once
// Effect rules: which effect type a unit may run, the fix-ups that keep the
// units consistent after a scene or effect library recall or a factory reset,
// and the conversions between display positions and memory addresses.

#include <cstdint>

#include "model/Element.h"
#include "model/MemStatus.h"
#include "rules/fx/EffectTypes.h"

class CLibraryBase;
enum LibCallbackKind : uint8_t;
struct CallbackParams;

// Whether `type` may be loaded into `unit`: 0, -12 (never on this console or
// unit/type out of range), -13 (add-on not installed), -14 (unit unavailable
// at the current sample rate). The two unused arguments are the types of units 0 and 1.
MemStatus fx_chkRclValidity(uint32_t unit, uint32_t type, uint32_t typeOfUnit0,
                            uint32_t typeOfUnit1, ElementTable table);
// 1 when the type needs more than this console offers (server's huge-type query), else 0.
int fx_chkHugeFxType(uint32_t unit, uint32_t type, ElementTable table);
// Older form: 0 usable, 2 types 18/41 in units 3-4, 3 add-on missing, 1 otherwise.
int fx_chkUsableFxType(uint32_t unit, uint32_t type, ElementTable table);

// Installs fx_chkRclValidity as the memory model's effect type check
// (mem_FxTypeValidity / mem_FxTypeCombiValidity). Call once at start-up.
void fx_InstallValidityCheck();

// Recall and start-up rules (writes run with the scene edited mark suppressed).
void fx_setAllocAndUtility(ElementTable table);
void fx_frzClipSample(ElementTable table, uint32_t unit);
void fx_setTapeMakeUp(ElementTable table, uint32_t unit);
void fx_setAdopOffsets(ElementTable table, uint32_t unit);
void fx_setErxKeyFrame(ElementTable table, uint32_t unit);
void fx_setFieldFlag(ElementTable table, uint32_t unit);
void fx_limitWrenFreq(ElementTable table, uint32_t unit);
void fx_InitTempoPrmBase(ElementTable table, uint32_t unit);

void fx_ScnRecallCallBack(LibCallbackKind kind, CallbackParams params);
void fx_LibRecallCallBack(LibCallbackKind kind, CallbackParams params);
// After a factory reset: utility, tempo bases, fix-ups, and registers the two
// recall callbacks on the scene memory (library 0) and the effect library (6).
void fx_comnInit(ElementTable table, CLibraryBase** libraries);

// Display position <-> memory address.
uint8_t fx_DispToAdrOfs(int type, int pos);
int16_t fx_AdrToDispPos(int type, int offset);
int fx_cnvDispToAdrOfs(int type, int pos, FX_MEMAPI_ADR* adr);
int fx_cnvAdrToDispPos(int type, const FX_MEMAPI_ADR* adr, FX_ADR2POS* pos);
