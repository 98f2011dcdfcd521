#pragma once
// Text and number tables of the effect value-to-text formatter.

#include <cstdint>

namespace fx {

struct FxTextTable {
  const char* const* texts;  // 6-character entries
  uint16_t count;
};

// Text table of a formatter function index, count 0 when the index has none.
const FxTextTable& TextTableOf(int func);

extern const char* const fxFreqListA[137];  // 5-character frequency texts
extern const char* const fxFreqListB[61];
extern const char* const fxEqQTexts[41];

// Number tables (values are console data; see the generator for what is fixed).
extern const uint16_t fxRevTimeTable[84];  // tenths of a second
extern const uint32_t fxHoldTable44[216];  // hundredths of a millisecond
extern const uint32_t fxHoldTable48[216];
extern const uint32_t fxDecayTable44[160];  // milliseconds
extern const uint32_t fxDecayTable48[160];
extern const uint16_t fxVuzeIoTable[201];
extern const uint16_t fxVuzeAttackTable[201];
extern const uint16_t fxVuzeReleaseTable[201];
extern const uint16_t fxRedeAttackTable[284];
extern const uint16_t fxRedeReleaseTable[301];
extern const uint16_t fxRedeRatioTable[120];
extern const uint16_t fxZudSpeedTable[252];
extern const uint16_t fxVntgSpeedTable[252];
extern const uint16_t fxRate1Table[252];
extern const uint16_t fxRate2Table[252];
extern const uint16_t fxTenTable[251];
extern const uint16_t fxDepthATable[251];

// The number table that a kind-0 table row reads (functions 0, 49, 61);
// count 0 for any other index.
struct FxNumberTable {
  const uint16_t* values;
  uint16_t count;
};
FxNumberTable fxPrmTable(int func);

}  // namespace fx
