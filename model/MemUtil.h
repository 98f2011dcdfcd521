#pragma once
// Small services of the console memory model, in console-firmware style:
// byte buffers (source argument first for copies), big-endian values, the
// block checksum, fader-scale conversions and the hooks the console firmware
// would answer from its hardware.

#include <cstdint>
#include <cstddef>

#include "model/MemStatus.h"
#include "resources/data/FaderTables.h"

class CElement;
using ElementTable = CElement**;

// ---- bytes ---------------------------------------------------------------
// Copies count bytes front to back. The regions do not overlap, or the
// destination lies before the source.
void mem_Copy(const void* source, void* destination, uint32_t count);
void mem_Fill(void* destination, uint32_t count, uint8_t byte);
void mem_Clear(void* destination, uint32_t count);
// 1 when the ranges are equal, 0 when they differ; a count of 0 yields 0.
int mem_Compare(const void* a, const void* b, uint32_t count);
int16_t mem_EndianSwap16(uint16_t value);
uint32_t mem_EndianSwap32(uint32_t value);

// Block checksum over `byteLength` bytes (at least 2): the one's complement of
// the 16-bit wrapping sum of the big-endian words before the last word (an odd
// trailing byte is ignored too). Returned in storage order: stored unchanged as
// a native word in the block's last word it reads big-endian; readers compare
// the stored last word with the result unchanged.
uint16_t mem_CalcCheckSum(const void* buffer, uint32_t byteLength);

// Big-endian accessors used by every model image.
inline uint16_t mem_GetBE16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t mem_GetBE32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline void mem_PutBE16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}
inline void mem_PutBE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

// ---- send parameters -------------------------------------------------------
// 0-based send destination addressed by a send parameter of element 34
// (three parameters per AUX send) or 47/61/83 (two per matrix send); else 0.
uint32_t mem_GetSendDestNumber(uint32_t element, uint32_t parameter);
// 1 when the parameter is the On switch of a send, else 0.
int mem_IsSendOnParam(uint32_t element, uint32_t parameter);

// ---- names and texts ---------------------------------------------------------
// Built-in names of string indexes: always eight blanks and a NUL (9 bytes).
void GetIndString(uint32_t index, char* out);

// ---- temporary buffers -------------------------------------------------------
void* mem_MallocTemp(uint32_t size);
MemStatus mem_FreeTemp(void* buffer);

// ---- fader scales ------------------------------------------------------------
// 256-step <-> 1024-step fader positions on the 0 dB-top and +10 dB-top scales.
// Each returns 0 and writes `out`; an input outside 0-255 (up) or 0-1023
// (down) returns -1 and leaves `out` unchanged.
MemStatus mem_upConvertFader00dB(int32_t position, int32_t* out);
MemStatus mem_upConvertFader10dB(int32_t position, int32_t* out);
MemStatus mem_downConvertFader00dB(int32_t position, int32_t* out);
MemStatus mem_downConvertFader10dB(int32_t position, int32_t* out);

// The four tables themselves (256 and 1024 entries): gFaderUp00dB, gFaderUp10dB, gFaderDown00dB
// and gFaderDown10dB of resources/data/FaderTables.h.

// Value conversions of the collection conversion tables; both return 0.
MemStatus mem_ConvertSame(int32_t value, int32_t* out);
MemStatus mem_ConvertTwoToZero(int32_t value, int32_t* out);

// ---- effect type validity seam ----------------------------------------------
// The effect layer installs its type check here at start-up:
// check(unit, type, type of unit 0, type of unit 1, element table) returns a
// memory status (0 valid; -12 not available, -13 add-on missing, -14 unit not
// available at the sampling rate). With no check installed every type is valid.
using FxTypeValidityCheck = MemStatus (*)(uint32_t unit, uint32_t type, uint32_t typeOfUnit0,
                                          uint32_t typeOfUnit1, ElementTable table);
void mem_SetFxTypeValidityCheck(FxTypeValidityCheck check);
FxTypeValidityCheck mem_GetFxTypeValidityCheck();

// ---- hooks answered with fixed results ----------------------------------------
// Reads kEffectType (element 87, parameter 49) of units 0 and 1 and returns the
// installed check for (unit, type, type0, type1).
MemStatus mem_FxTypeValidity(uint32_t unit, uint32_t type, ElementTable table);
// The same check for (unit, types[unit], types[0], types[1]); types holds four.
MemStatus mem_FxTypeCombiValidity(uint32_t unit, const uint32_t* types, ElementTable table);
int mem_FxInPatchValidity(uint32_t patchSource, uint32_t unit);  // always 1
int mem_LcdPopupCancel();                                        // 0
void mem_ComSetRemoteTerminal();
void mem_ComSetModeToHost();
void mem_ComSetPortStatus();
int mem_AmxIsOnRec(ElementTable table);                                                    // 0
MemStatus mem_GetTouchParam(uint32_t fader, int32_t* out1, int32_t* out2, int32_t* out3);  // -3
int32_t mem_GetNumLCDCursor(uint32_t page);                                                // 32000
int32_t mem_GetLCDInitCursor(uint32_t page);                                               // 0
int mem_LimitHighFsFormat(uint32_t format, uint32_t rate, int32_t value);                  // 1
