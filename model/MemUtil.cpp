/*
 * Provides stateless helpers for status texts, byte buffers, checksums, send parameters and fader
 * scales, plus a replaceable check for effect types. The only shared state is the installed check
 * pointer, which is held atomically. Both validity functions gather the types of units 0 and 1,
 * one from the element table and the other from a caller's array, and pass them to the same
 * runner. The functions at the end give fixed answers.
 */
#include "model/MemUtil.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "model/Element.h"
#include "model/ElementIds.h"

// ---- status texts --------------------------------------------------------------

const char* mem_ErrorText(MemStatus code) {
  // The texts are string literals, so callers must not free or change them. Success and codes
  // without a text give an empty string, never null, so GetErrorString can measure the result
  // directly.
  switch (code) {
    case kMemOutOfRange:
      return "MEM:Out Of Range";
    case kMemInvalidCheckSum:
      return "MEM:Invalid Check Sum";
    case kMemNotAvailable:
      return "MEM:Not Available";
    case kMemSameParam:
      return "MEM:Same Param";
    case kMemReadOnly:
      return "MEM:Read Only";
    case kMemWrongDataSize:
      return "MEM:Wrong Data Size";
    case kMemDifferentKind:
      return "MEM:Different Kind";
    case kMemCanceled:
      return "MEM:Canceled";
    case kMemWrongVersion:
      return "MEM:Wrong Version";
    case kMemEditFlagIsSet:
      return "MEM:Edit Flag Is Set";
    case kMemProtected:
      return "MEM:Protected";
    case kEffNotAvailable:
      return "EFF:Not Available";
    case kFileAlreadyOpened:
      return "FILE:Already Opened";
    case kFileClosed:
      return "FILE:Closed";
    case kFileWrongPermission:
      return "FILE:Wrong Permission";
    case kFileWrongFAT:
      return "FILE:Wrong FAT";
    case kFileNoRoom:
      return "FILE:No Room";
    case kFileOutOfRange:
      return "FILE:Out Of Range";
    case kFileInitializedTwice:
      return "FILE:Initialized Twice";
    case kFileNoData:
      return "FILE:No Data";
    case kFileNotInitialized:
      return "FILE:Not Initialized";
    case kFileReadOnly:
      return "FILE:Read Only";
    default:
      return "";
  }
}

void GetErrorString(MemStatus code, char* out) {
  if (!out) return;
  const char* text = mem_ErrorText(code);
  // The longest text, FILE:Initialized Twice, has 22 characters, so at most 23 bytes are written
  // including the NUL.
  std::memcpy(out, text, std::strlen(text) + 1);
}

// ---- bytes -------------------------------------------------------------------------

void mem_Copy(const void* source, void* destination, uint32_t count) {
  // Returning early lets a count of zero come with null pointers, which memmove does not permit.
  if (count == 0) return;
  // Front to back, so a destination before an overlapping source is safe.
  std::memmove(destination, source, count);
}

void mem_Fill(void* destination, uint32_t count, uint8_t byte) {
  if (count) std::memset(destination, byte, count);
}

void mem_Clear(void* destination, uint32_t count) {
  if (count) std::memset(destination, 0, count);
}

// The result has the opposite sense to memcmp: nonzero means equal, and the order of unequal
// ranges is not reported.
int mem_Compare(const void* a, const void* b, uint32_t count) {
  if (count == 0) return 0;
  return std::memcmp(a, b, count) == 0 ? 1 : 0;
}

// The result is signed, so a swapped value with its top bit set comes back negative: 0x12FF
// becomes 0xFF12, which is -238.
int16_t mem_EndianSwap16(uint16_t value) { return int16_t(uint16_t((value >> 8) | (value << 8))); }

uint32_t mem_EndianSwap32(uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

uint16_t mem_CalcCheckSum(const void* buffer, uint32_t byteLength) {
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  // Leaves out the last word, where the checksum itself is stored. Lengths below 2 give no words
  // instead of wrapping below zero.
  const uint32_t words = byteLength >= 2 ? byteLength / 2 - 1 : 0;
  uint16_t sum = 0;
  for (uint32_t i = 0; i < words; ++i) sum = uint16_t(sum + mem_GetBE16(bytes + 2 * i));
  // For the six bytes 00 01 00 02 and two checksum bytes, the sum is 3 and the check is 0xFFFC,
  // stored as FF FC.
  const uint16_t check = words == 0 ? uint16_t(0xFFFF) : uint16_t(~sum);
  // Storage order: the word's memory image is the checksum big-endian.
  uint8_t image[2];
  mem_PutBE16(image, check);
  uint16_t stored;
  std::memcpy(&stored, image, 2);
  return stored;
}

// ---- send parameters ----------------------------------------------------------------

uint32_t mem_GetSendDestNumber(uint32_t element, uint32_t parameter) {
  if (element == elem::kInputAUX) return (parameter >= 3 && parameter <= 35) ? parameter / 3 : 0;
  if (element == elem::kBusToMatrix || element == elem::kAUXToMatrix ||
      element == elem::kStereoToMatrix)
    return (parameter >= 2 && parameter <= 15) ? parameter / 2 : 0;
  return 0;
}

// The On switch is the first parameter of each group: 0, 3, up to 33 for AUX sends and 0, 2, up to
// 14 for matrix sends.
int mem_IsSendOnParam(uint32_t element, uint32_t parameter) {
  if (element == elem::kInputAUX) return (parameter <= 33 && parameter % 3 == 0) ? 1 : 0;
  if (element == elem::kBusToMatrix || element == elem::kAUXToMatrix ||
      element == elem::kStereoToMatrix)
    return (parameter <= 14 && parameter % 2 == 0) ? 1 : 0;
  return 0;
}

void GetIndString(uint32_t, char* out) {
  // The count of 9 includes the literal's NUL, so the buffer needs nine bytes whatever the index.
  if (out) std::memcpy(out, "        ", 9);
}

// A size of 0 still asks for one byte, so a null result means that the allocation failed. The
// buffer must be released with mem_FreeTemp.
void* mem_MallocTemp(uint32_t size) { return std::malloc(size ? size : 1); }

MemStatus mem_FreeTemp(void* buffer) {
  std::free(buffer);
  return kMemNoError;
}

// ---- fader scales --------------------------------------------------------------------

namespace {
// One entry of a fader scale table; a position outside the table is refused.
template <class T, size_t N>
MemStatus LookUpFader(const T (&table)[N], int32_t position, int32_t* out) {
  // The negative test must come before the unsigned comparison. The limit is deduced from the
  // table's own size, so each converter accepts exactly the positions its table holds.
  if (position < 0 || uint32_t(position) >= N || !out) return kMemOutOfRange;
  *out = table[position];
  return kMemNoError;
}
}  // namespace

MemStatus mem_upConvertFader00dB(int32_t position, int32_t* out) {
  return LookUpFader(gFaderUp00dB, position, out);
}
MemStatus mem_upConvertFader10dB(int32_t position, int32_t* out) {
  return LookUpFader(gFaderUp10dB, position, out);
}
MemStatus mem_downConvertFader00dB(int32_t position, int32_t* out) {
  return LookUpFader(gFaderDown00dB, position, out);
}
MemStatus mem_downConvertFader10dB(int32_t position, int32_t* out) {
  return LookUpFader(gFaderDown10dB, position, out);
}

// Unlike the fader lookups, a null output is skipped here and still reported as success.
MemStatus mem_ConvertSame(int32_t value, int32_t* out) {
  if (out) *out = value;
  return kMemNoError;
}

MemStatus mem_ConvertTwoToZero(int32_t value, int32_t* out) {
  if (out) *out = value == 2 ? 0 : value;
  return kMemNoError;
}

// ---- effect type validity ----------------------------------------------------------------

namespace {
// Null means that no check is installed, and every type is then accepted.
std::atomic<FxTypeValidityCheck> gFxCheck{nullptr};

constexpr uint32_t kEffectElement = 87;
constexpr uint32_t kEffectTypeParam = 49;

MemStatus RunFxCheck(uint32_t unit, uint32_t type, uint32_t type0, uint32_t type1,
                     ElementTable table) {
  // The pointer is loaded once and that copy is both tested and called, so a change on another
  // thread in between cannot lead to a call through null.
  FxTypeValidityCheck check = gFxCheck.load(std::memory_order_acquire);
  return check ? check(unit, type, type0, type1, table) : MemStatus(kMemNoError);
}
}  // namespace

void mem_SetFxTypeValidityCheck(FxTypeValidityCheck check) {
  // Release here pairs with the acquire loads, so whatever the installing thread prepared
  // beforehand is visible to a thread that calls the check.
  gFxCheck.store(check, std::memory_order_release);
}

FxTypeValidityCheck mem_GetFxTypeValidityCheck() {
  return gFxCheck.load(std::memory_order_acquire);
}

MemStatus mem_FxTypeValidity(uint32_t unit, uint32_t type, ElementTable table) {
  uint32_t type0 = 0, type1 = 0;
  // Without a table or an effect element, both types stay 0 and the check still runs. A table that
  // is passed must reach at least index 87.
  if (table && table[kEffectElement]) {
    type0 = uint32_t(table[kEffectElement]->GetIndParam(0, kEffectTypeParam));
    type1 = uint32_t(table[kEffectElement]->GetIndParam(1, kEffectTypeParam));
  }
  return RunFxCheck(unit, type, type0, type1, table);
}

MemStatus mem_FxTypeCombiValidity(uint32_t unit, const uint32_t* types, ElementTable table) {
  // A unit beyond the four has no entry in types: it is checked with a type
  // no unit can run instead of reading past the array.
  if (!types) return RunFxCheck(unit, 0xFFFFFFFFu, 0, 0, table);
  // Units 0 to 3 index the array. Entries 0 and 1 are read for every unit, so the array must be
  // filled in even when the unit is out of range.
  const uint32_t type = unit <= 3 ? types[unit] : 0xFFFFFFFFu;
  return RunFxCheck(unit, type, types[0], types[1], table);
}

// From here on the functions ignore their arguments and return constants or do nothing.
int mem_FxInPatchValidity(uint32_t, uint32_t) { return 1; }
int mem_LcdPopupCancel() { return 0; }
void mem_ComSetRemoteTerminal() {}
void mem_ComSetModeToHost() {}
void mem_ComSetPortStatus() {}
int mem_AmxIsOnRec(ElementTable) { return 0; }
// The three outputs are left unwritten, so callers must look at the status before using them.
MemStatus mem_GetTouchParam(uint32_t, int32_t*, int32_t*, int32_t*) { return kMemNotAvailable; }
int32_t mem_GetNumLCDCursor(uint32_t) { return 32000; }
int32_t mem_GetLCDInitCursor(uint32_t) { return 0; }
int mem_LimitHighFsFormat(uint32_t, uint32_t, int32_t) { return 1; }
