// Effect value-to-text formatter.
#include "rules/fx/EffectFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "rules/fx/EffectFormatTables.h"
#include "rules/fx/EffectMemory.h"

using namespace fx;

// Shifts the digits left of the point one place to the left to make room for it, so the number has
// to fit in width - 1 characters; the first character is overwritten. With width 6 and 2 decimals,
// "   123" becomes "  1.23". A minus left of the point is blanked, so callers that want a sign put
// it into place 0 afterwards.
void y_decimal(int width, int decimals, char* text) {
  if (width <= 0) return;
  if (decimals <= 0) {
    for (int i = 0; i < width; ++i)
      if (text[i] == '-') text[i] = ' ';
    return;
  }
  const int point = width - decimals - 1;
  if (point < 0) return;
  for (int i = 0; i < point; ++i) {
    char c = text[i + 1];
    text[i] = (c == '-') ? ' ' : c;
  }
  text[point] = '.';
  // Values below 1 get a zero on both sides of the point: with 2 decimals, "     5" ends up as "
  // 0.05".
  if (point > 0 && text[point - 1] == ' ') text[point - 1] = '0';
  for (int i = point + 1; i < width; ++i)
    if (text[i] == ' ') text[i] = '0';
}

namespace fx {

// Fills places 0-5 only and adds no terminator; PutUnit writes that at place 8, so it has to
// follow. The minus of a negative number is gone after y_decimal, which is why signed formats set
// place 0 again.
void PutNumber(char* text, int64_t n, int decimals) {
  char tmp[32];
  int len = std::snprintf(tmp, sizeof tmp, "%6lld", static_cast<long long>(n));
  // A number wider than the field keeps its last six characters.
  const char* src = tmp + (len > 6 ? len - 6 : 0);
  std::memcpy(text, src, 6);
  y_decimal(6, decimals, text);
}

// Also ends the text, so buffers need 9 bytes. A null row gives two blanks as the unit.
void PutUnit(char* text, const FxCtlRow* row) {
  text[6] = row ? row->unit[0] : ' ';
  text[7] = row ? row->unit[1] : ' ';
  text[8] = 0;
}

// High nibble D or E makes the count depend on the surround mode: 4 in mode 1, 6 or 7 in mode 3,
// otherwise 5 or 6, where E has one more than D outside mode 1. Any other code carries its count
// in the low nibble, so 0x12 means 2.
int ChannelCount(ElementTable table, uint8_t code) {
  const int hi = code >> 4;
  if (hi == 0xD || hi == 0xE) {
    const int mode = ReadParam(table, elem::kSceneSurroundMode, 0, 0);
    if (mode == 1) return 4;
    if (mode == 3) return hi == 0xD ? 6 : 7;
    return hi == 0xD ? 5 : 6;
  }
  return code & 0x0F;
}

}  // namespace fx

namespace {

void Put8(char* text, const char* s8) {
  std::memcpy(text, s8, 8);
  text[8] = 0;
}

// Frequency text: a blank, 5 characters from the list, the unit.
int PutFreq(char* text, const char* const* list, int count, int index, const FxCtlRow* row) {
  // An index outside the list leaves the text untouched, so callers can add their shift to v
  // without checking it first.
  if (index < 0 || index >= count) return kFxNoParam;
  text[0] = ' ';
  std::memcpy(text + 1, list[index], 5);
  PutUnit(text, row);
  return kFxOk;
}

// Has to run after PutNumber, which would overwrite place 0. Zero gets no sign.
void PutSign(char* text, int64_t n) {
  if (n > 0)
    text[0] = '+';
  else if (n < 0)
    text[0] = '-';
}

int RateHz(int code) {
  switch (code) {
    case 0:
      return 44100;
    case 1:
      return 48000;
    case 2:
      return 88200;
    case 3:
      return 96000;
    default:
      return 48000;
  }
}

// Rate class of the time tables: 0 = 44.1 kHz family, 1 = 48 kHz family.
int RateClass(ElementTable table) {
  const int code = RateCode(table);
  return (code == 0 || code == 2) ? 0 : 1;
}

int FramesPerSecond(ElementTable table) {
  // Code 5 is 24 frames, 4 is 25, and every other code counts as 30.
  const int f = ReadParam(table, elem::kSetupTimeReference, 0, kPrmTimeRefFrames);
  return f == 5 ? 24 : (f == 4 ? 25 : 30);
}

int PutTable(char* text, int v, const uint16_t* table, int count, int decimals,
             const FxCtlRow* row) {
  if (v < 0 || v >= count) return kFxNoParam;
  PutNumber(text, table[v], decimals);
  PutUnit(text, row);
  return kFxOk;
}

int PutSyncOrTable(char* text, int v, const uint16_t* table, int count, const FxCtlRow* row) {
  // Value 0 is taken by SYNC, so entry 0 of the table is not shown through this path; the other
  // values index the table without a shift.
  if (v == 0) {
    Put8(text, "  SYNC  ");
    return kFxOk;
  }
  return PutTable(text, v, table, count, 3, row);
}

// Fills places 2-5 with four characters whose precision drops as the time grows, cutting rather
// than rounding: 250 ms gives "250m", 2345 gives "2.34" and 12345 gives "12.3". There is no range
// check here, so the caller has to keep v below 160.
void PutDecay(char* text, int v, ElementTable table) {
  const uint32_t* t = RateClass(table) == 0 ? fxDecayTable44 : fxDecayTable48;
  const uint32_t ms = t[v];
  char tmp[16];
  if (ms < 1000)
    std::snprintf(tmp, sizeof tmp, "%3um", ms);
  else if (ms < 10000)
    std::snprintf(tmp, sizeof tmp, "%u.%02u", ms / 1000, (ms % 1000) / 10);
  else
    std::snprintf(tmp, sizeof tmp, "%2u.%u", (ms / 1000) % 100, (ms % 1000) / 100);
  text[0] = text[1] = ' ';
  std::memcpy(text + 2, tmp, 4);
}

}  // namespace

void fx_setHold(char* text, int32_t v, ElementTable table) {
  // Writes one place before the pointer it is given, so `text` must not point at the start of a
  // buffer. No terminator is written either.
  text[-1] = ' ';
  if (v < 0 || v >= 216) {
    std::memcpy(text, "     ", 5);
    return;
  }
  const uint32_t* t = RateClass(table) == 0 ? fxHoldTable44 : fxHoldTable48;
  // Four ranges keep the result at five characters: 250 gives "2.50m", 1234 gives "12.3m", 45678
  // gives " 456m", and 123456 switches to seconds as " 1.23".
  const uint32_t h = t[v];  // hundredths of a millisecond
  char tmp[16];
  if (h < 1000)
    std::snprintf(tmp, sizeof tmp, "%u.%02um", h / 100, h % 100);
  else if (h < 10000)
    std::snprintf(tmp, sizeof tmp, "%2u.%um", h / 100, (h % 100) / 10);
  else if (h < 100000)
    std::snprintf(tmp, sizeof tmp, "%4um", h / 100);
  else
    std::snprintf(tmp, sizeof tmp, "%2u.%02u", (h / 100000) % 100, (h % 100000) / 1000);
  std::memcpy(text, tmp, 5);
}

int fxPrmFunc(int32_t v, char* text, const FxCtlRow* row, ElementTable table) {
  if (!row || !text) return kFxNoParam;
  const int f = row->func;
  switch (f) {
    case 1:  // GATE LVL
      if (v == 0) {
        Put8(text, "   OFF  ");
        return kFxOk;
      }
      // Value 61 is zero, so v = 1 shows -60. The minus goes to the far left, away from the
      // digits.
      PutNumber(text, v - 61, 0);
      if (v - 61 < 0) text[0] = '-';
      PutUnit(text, row);
      return kFxOk;
    case 2:  // LPF
      // v already includes the display offset, so the top of the range is max + offset and not max
      // alone.
      if (v >= row->max + row->offset) {
        Put8(text, "  Thru  ");
        return kFxOk;
      }
      return PutFreq(text, fxFreqListA, 137, v + 20, row);
    case 3:  // HPF
      if (v == 0) {
        Put8(text, "  Thru  ");
        return kFxOk;
      }
      return PutFreq(text, fxFreqListA, 137, v + 4, row);
    case 4:
      // Checked here as well as in fx_setHold, which only blanks the field, so that the caller
      // gets kFxNoParam.
      if (v < 0 || v >= 216) return kFxNoParam;
      fx_setHold(text + 1, v, table);
      PutUnit(text, row);
      return kFxOk;
    case 5:
      if (v < 0 || v >= 160) return kFxNoParam;
      PutDecay(text, v, table);
      PutUnit(text, row);
      return kFxOk;
    case 8:
      PutNumber(text, int64_t(v) * 5, 2);
      PutUnit(text, row);
      return kFxOk;
    case 10:
      return PutFreq(text, fxFreqListA, 137, v + 32, row);
    case 11:
      // Steps of 0.5: v = -3 gives -15, printed as "-  1.5".
      PutNumber(text, int64_t(v) * 5, 1);
      PutSign(text, v);
      PutUnit(text, row);
      return kFxOk;
    case 12:
      if (v < 0 || v >= 41) return kFxNoParam;
      std::memcpy(text, fxEqQTexts[v], 6);
      PutUnit(text, row);
      return kFxOk;
    case 13:
    case 39:
      return PutFreq(text, fxFreqListA, 137, v + 5, row);
    case 14:
      return PutFreq(text, fxFreqListA, 137, v + 20, row);
    case 15:
      // Steps of 5.625 rounded to two decimals: v = 1 gives 563 and shows 5.63, v = 2 gives 1125
      // and shows 11.25.
      PutNumber(text, (int64_t(v) * 5625 + 5) / 10, 2);
      PutUnit(text, row);
      return kFxOk;
    case 27:
      return PutFreq(text, fxFreqListA, 137, v + 10, row);
    case 28: {  // FREEZE sample position as time; 64-bit so that v x 10000 cannot overflow
      const int64_t rate = RateHz(RateCode(table));
      // Tenths of a millisecond, rounded to nearest by adding half the divisor: 100 samples at 48
      // kHz give 21, shown as 2.1.
      const int64_t ms10 = (int64_t(v) * 20000 + rate) / (2 * rate);
      PutNumber(text, ms10, 1);
      PutUnit(text, row);
      return kFxOk;
    }
    case 41:
      // OFF is at 1 here, not at 0; 0 prints as a plain number.
      if (v == 1) {
        Put8(text, "   OFF  ");
        return kFxOk;
      }
      PutNumber(text, v, 1);
      PutSign(text, v);
      PutUnit(text, row);
      return kFxOk;
    case 42:
      if (v == 0) {
        Put8(text, "  Thru  ");
        return kFxOk;
      }
      return PutFreq(text, fxFreqListB, 61, v, row);
    case 43:
      // 60 is the last index of list B, so Thru replaces its last entry here, while function 42
      // replaces the first.
      if (v == 60) {
        Put8(text, "  Thru  ");
        return kFxOk;
      }
      return PutFreq(text, fxFreqListB, 61, v, row);
    case 44:
      return PutFreq(text, fxFreqListB, 61, v, row);
    case 46:
      if (v < 0 || v > 200) return kFxNoParam;
      // The table holds magnitudes without sign. Entry 200 is printed as it is, the rest get a
      // minus, and entries 0-4 are stored with one decimal instead of two.
      if (v == 200) {
        PutNumber(text, fxVuzeIoTable[0 + 200], 2);
      } else {
        PutNumber(text, fxVuzeIoTable[v], v < 5 ? 1 : 2);
        text[0] = '-';
      }
      PutUnit(text, row);
      return kFxOk;
    case 48:
      if (v < 0 || v > 200) return kFxNoParam;
      return PutTable(text, v, fxVuzeAttackTable, 201, v < 105 ? 3 : 2, row);
    case 51:
      // The absolute value is needed because with two decimals the minus of a single digit would
      // land right of the point, where y_decimal does not blank it. The sign is taken from v
      // instead.
      PutNumber(text, int64_t(std::abs(v)) * 5, 2);
      PutSign(text, v);
      PutUnit(text, row);
      return kFxOk;
    case 56:
      return PutFreq(text, fxFreqListA, 137, v, row);
    case 58:
    case 63: {
      // Steps of 0.2 with zero at v = 300 for function 58 and at v = 100 for 63; v = 299 shows 0.2
      // with a minus.
      const int64_t n = 2 * int64_t(v) - (f == 58 ? 600 : 200);
      PutNumber(text, n, 1);
      if (n < 0) text[0] = '-';
      PutUnit(text, row);
      return kFxOk;
    }
    case 60:
      if (v < 0 || v >= 284) return kFxNoParam;
      return PutTable(text, v, fxRedeAttackTable, 284, v < 214 ? 3 : 2, row);
    case 62:
      // Tested before the table, which ends at 119. The text is left as it was, so the caller has
      // to supply its own for this result.
      if (v == 120) return kFxInfinite;
      if (v < 0 || v > 120) return kFxNoParam;
      return PutTable(text, v, fxRedeRatioTable, 120, v < 86 ? 2 : (v < 115 ? 1 : 0), row);
    case 69: {
      if (v < 0) return kFxNoParam;
      const int fps = FramesPerSecond(table);
      char tmp[32];
      // v counts frames and prints as seconds and frames: 75 at 30 frames per second gives
      // "002.15". Seconds wrap at 1000 to stay within three digits.
      std::snprintf(tmp, sizeof tmp, "%03d.%02d", (v / fps) % 1000, v % fps);
      std::memcpy(text, tmp, 6);
      PutUnit(text, row);
      return kFxOk;
    }
    case 71:
      PutNumber(text, v, 1);
      PutUnit(text, row);
      return kFxOk;
    case 72:
    case 73: {
      if (v == 3200) {
        Put8(text, "CENTER  ");
        return kFxOk;
      }
      // 3200 is the centre and a step is a tenth. For function 72, 3150 gives "  L5.0", 3325 gives
      // " R12.5" and 4500 gives "R130.0"; the letter moves left as digits are added, so the field
      // stays six wide.
      const int x = v - 3200;
      const int ax = std::abs(x) % 100000;
      const char letter = (f == 72) ? (x < 0 ? 'L' : 'R') : (x < 0 ? 'R' : 'F');
      char tmp[32];
      if (ax < 100)
        std::snprintf(tmp, sizeof tmp, "  %c%d.%d", letter, ax / 10, ax % 10);
      else if (ax < 1000)
        std::snprintf(tmp, sizeof tmp, " %c%2d.%d", letter, ax / 10, ax % 10);
      else
        std::snprintf(tmp, sizeof tmp, "%c%3d.%d", letter, (ax / 10) % 1000, ax % 10);
      std::memcpy(text, tmp, 6);
      PutUnit(text, row);
      return kFxOk;
    }
    case 82:
      return PutSyncOrTable(text, v, fxZudSpeedTable, int(std::size(fxZudSpeedTable)), row);
    case 83:
      return PutSyncOrTable(text, v, fxVntgSpeedTable, int(std::size(fxVntgSpeedTable)), row);
    case 89:
      return PutSyncOrTable(text, v, fxRate1Table, int(std::size(fxRate1Table)), row);
    case 91:
      return PutSyncOrTable(text, v, fxRate2Table, int(std::size(fxRate2Table)), row);
    case 84:
    case 85:
    case 86:
    case 87:
    case 93:
      return PutTable(text, v, fxTenTable, int(std::size(fxTenTable)), 2, row);
    case 92:
      return PutTable(text, v, fxDepthATable, int(std::size(fxDepthATable)), 2, row);
    case 88:
      PutNumber(text, 2 * int64_t(v) + 4, 0);
      PutUnit(text, row);
      return kFxOk;
    default:
      break;
  }
  const FxTextTable& tt = TextTableOf(f);
  if (tt.count == 0) return kFxNoParam;  // 0, 45, 49, 61 and anything above 95
  if (v < 0 || v >= tt.count) return kFxNoParam;
  std::memcpy(text, tt.texts[v], 6);
  PutUnit(text, row);
  return kFxOk;
}

int fxPrmFunc2(int32_t v, char* text, const FxCtlRow* row, const FX_PRM* buffer,
               ElementTable table) {
  if (!row || row->func != 45) return kFxNoParam;
  if (!buffer || buffer->type < 58 || buffer->type > 60) return kFxBadType;
  static const int kBase[3] = {30, 19, 15};
  const FxNumberTable nt = fxPrmTable(0);
  if (v < 0 || v >= nt.count) return kFxNoParam;
  // The time is scaled by parameter 5 around a base value per type: 3.5% longer for each step
  // above it, 3.5% shorter for each step below, compounded. Type 58 with parameter 5 at 32 gives k
  // = -2 and a factor of 1.071, so a table value of 20 (2.0) shows 2.14.
  const int k = kBase[buffer->type - 58] - (buffer->prm[5] & 0x3FFF);
  const double scale = (k <= 0) ? std::pow(1.035, -k) : std::pow(0.965, k);
  const double t = nt.values[v] * 10.0 * scale + 0.5;
  // Limited before the cast, since converting a double beyond the int64_t range is undefined.
  const int64_t n = t > 1e12 ? int64_t(1e12) : int64_t(t);
  PutNumber(text, n, 2);
  PutUnit(text, row);
  return kFxOk;
}

int fx_getTypeName(int type, char* text) {
  const FxTypeRow* t = TypeRow(type);
  if (!t) return kFxBadType;
  std::memcpy(text, t->name, 16);
  text[16] = 0;
  return kFxOk;
}

int fx_getTypeName2(ElementTable table, int unit, char* text) {
  const FxTypeRow* t = TypeRow(UnitType(table, unit));
  if (!t) return kFxBadType;
  if (ReadParam(table, elem::kEffect, unit, kPrmEffectUtility, 1) == 0)
    std::memcpy(text, "Not Work !! ", 12);
  else
    std::memcpy(text, t->name, 12);
  text[12] = 0;
  return kFxOk;
}

int fx_getIOType(ElementTable table, int type, char* text) {
  const FxTypeRow* t = TypeRow(type);
  if (!t) return kFxBadType;
  char tmp[32];
  std::snprintf(tmp, sizeof tmp, "%dIN/%dOUT", ChannelCount(table, t->inCode),
                ChannelCount(table, t->outCode));
  // The shortest result, such as "2IN/2OUT", is exactly 8 characters; a two-digit count loses its
  // tail.
  std::memcpy(text, tmp, 8);
  text[8] = 0;
  return kFxOk;
}

namespace {
// Fills four bytes, starting from 0, 1, 255, 255, which is also the whole answer for low nibble 0.
// Code 0x01 gives 0, 1, 8, 255; 0x02 gives 0, 1, 8, 9; 0x12 gives 0, 1, 0, 1. Codes that follow
// the surround mode and low nibbles 4, 6 and 7 are refused with the starting values left in place.
int ChInfoHalf(uint8_t c, uint8_t* half) {
  half[0] = 0;
  half[1] = 1;
  half[2] = 255;
  half[3] = 255;
  const int lo = c & 0x0F;
  const int hi = c >> 4;
  if (hi == 0xD || hi == 0xE || lo == 4 || lo == 6 || lo == 7) return kFxBadType;
  if (lo == 0) return kFxOk;
  half[2] = c < 16 ? 8 : 0;
  half[3] = lo == 1 ? 255 : (c < 16 ? 9 : 1);
  return kFxOk;
}
}  // namespace

int fx_getFxChInfo(ElementTable table, int unit, FX_CHN* info) {
  if (!info) return kFxBadType;
  const FxTypeRow* t = TypeRow(UnitType(table, unit));
  if (!t) return kFxBadType;
  // A unit whose utility flag is 0 reports no channels of its type, yet still succeeds.
  if (ReadParam(table, elem::kEffect, unit, kPrmEffectUtility, 1) == 0) {
    ChInfoHalf(0x00, info->in);
    ChInfoHalf(0x00, info->out);
    return kFxOk;
  }
  // Both halves are filled before either result is tested, so `out` is written even when `in`
  // fails.
  const int a = ChInfoHalf(t->inCode, info->in);
  const int b = ChInfoHalf(t->outCode, info->out);
  return (a == kFxOk && b == kFxOk) ? kFxOk : kFxBadType;
}

int fx_getConf() { return kFxOk; }

namespace fx {

// The counts have to match the array sizes, because callers check their index against nothing
// else.
FxNumberTable fxPrmTable(int func) {
  switch (func) {
    case 0:
      return {fxRevTimeTable, 84};
    case 49:
      return {fxVuzeReleaseTable, 201};
    case 61:
      return {fxRedeReleaseTable, 301};
    default:
      return {nullptr, 0};
  }
}

}  // namespace fx
