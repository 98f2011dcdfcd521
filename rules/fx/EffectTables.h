#pragma once
// Constant tables of the effect units: effect types, parameter-control rows,
// parameter sets, display layouts, tempo relations and the small helper tables.
// All tables are read-only; the accessors at the end check every index.

#include <cstdint>

namespace fx {

constexpr int kNumTypes = 68;
constexpr int kNumParamSets = 62;
constexpr int kNumCtlRows = 383;
constexpr int kNumTempoRows = 28;
constexpr int kNumOffsets = 32;
constexpr int kNumUnits = 4;
constexpr uint16_t kNoRow = 65535;
constexpr uint8_t kNoPos = 255;
constexpr uint8_t kNoTempo = 255;

// Rows of the parameter-control table that rules refer to by number.
enum CtlRow : uint16_t {
  kRowRevTime = 0,
  kRowIniDly = 1,
  kRowSync = 39,
  kRowFrzStart = 139,
  kRowFrzEnd = 140,
  kRowFrzLoop = 141,
  kRowSample = 142,
  kRowCmpThre = 169,
  kRowLimThre = 170,
  kRowLMXovr = 185,
  kRowMHXovr = 186,
};

// Effect type row (23 bytes in the console's layout).
struct FxTypeRow {
  char name[17];       // 16 characters, blank padded, and a 0
  uint8_t paramSet;    // row of fx_prmTypeNum
  uint8_t numParams;   // address offsets 0 .. n-1 are used
  uint8_t tempoIndex;  // row of fx_prmAdrTempo, 255 = none
  uint8_t inCode;      // input channel code
  uint8_t outCode;     // output channel code
  uint8_t last;        // kept, never read
};

// Parameter-control row (24 bytes in the console's layout).
struct FxCtlRow {
  char name[9];     // 8 characters, blank padded, and a 0
  char unit[3];     // 2 characters and a 0
  int32_t max;      // maximum raw value (minimum is 0)
  int16_t offset;   // display offset
  uint16_t format;  // bits 0-2 kind, bit 3 table, bits 4-7 width, bits 8-11 decimals
  uint16_t func;    // formatter function index, 255 = none
};

// Display kinds of the format word.
enum DispKind : int {
  kDispNumber = 0,
  kDispSigned = 1,
  kDispFunc = 2,
  kDispFuncNoUnit = 3,
  kDispNote = 4,
  kDispImage = 5,
  kDispFunc2 = 6,
  kDispNone = 7,
};
inline int FormatKind(uint16_t f) { return f & 7; }
inline bool FormatTable(uint16_t f) { return (f & 8) != 0; }
inline int FormatWidth(uint16_t f) { return (f >> 4) & 15; }
inline int FormatDecimals(uint16_t f) { return (f >> 8) & 15; }

// Tempo relation codes (high byte of a tempo entry).
enum TempoCode : int {
  kTempoDelay1 = 1,
  kTempoDelay2 = 2,
  kTempoDelay2nd = 3,
  kTempoDelayNote1 = 4,
  kTempoDelayNote2 = 5,
  kTempoMod1 = 6,
  kTempoMod2 = 7,
  kTempoMod2nd = 8,
  kTempoModNote1 = 9,
  kTempoModNote2 = 10,
};

extern const FxTypeRow fx_type[kNumTypes];
extern const FxCtlRow fx_prmCtl[kNumCtlRows];
extern const uint16_t fx_prmTypeNum[kNumParamSets][kNumOffsets];
extern const uint8_t fxDispToAdrOfsTbl[kNumTypes][kNumOffsets];
extern const uint8_t fxAdrOfsToPosTbl[kNumTypes][kNumOffsets];
extern const uint16_t fx_prmAdrTempo[kNumTempoRows][kNumOffsets];
extern const uint16_t fx_noteLength[16];          // 48ths of a quarter note
extern const uint8_t fx_dspAssign[2][kNumUnits];  // [high rate][unit], 255 = unavailable
extern const uint8_t fx_wrenFreqOffsets[6];
extern const uint16_t fx_frotDegStep[11];
extern const uint8_t fx_atanTable[129];

// Bounded accessors: nullptr / kNoRow / kNoPos for anything outside the tables.
const FxTypeRow* TypeRow(int type);
// Parameter-control entry of address offset a of a type (may be kNoRow).
uint16_t CtlEntry(int type, int a);
// The row that describes the value at address offset a: the row of a, or of
// a - 1 when a is the second word of a two-word value; nullptr when none.
const FxCtlRow* CtlRowOf(int type, int a);
inline bool IsSecondWordEntry(uint16_t e) { return e == kNoRow || e == kRowSample; }
uint16_t TempoEntry(int type, int a);  // 0 when the type or offset has none
uint8_t DispToAdrOfs(int type, int pos);
uint8_t AdrOfsToPos(int type, int a);

}  // namespace fx
