#pragma once
// Records shared by the effect display library, the formatter and the rules.

#include <cstdint>

// The working copy of one unit that every write goes through.
struct FX_PRM {
  uint16_t prm[32];  // kEffectParam1 .. kEffectParam32 (address offsets 0-31)
  uint8_t type;
  uint8_t bypass;
  uint8_t mix;
  uint8_t utility;
  uint16_t bpm;
};

// What GetParam fills; each field only when its flag is requested.
struct FX_PRMINFO {
  int32_t value;       // 0x1
  int32_t max;         // 0x2
  int32_t min;         // 0x4
  char name[9];        // 0x8
  char text[9];        // 0x10
  uint32_t element;    // 0x20
  uint32_t channel;    // 0x40
  uint32_t parameter;  // 0x80
  uint8_t visible;     // 0x100
  uint32_t kind;       // 0x200
  uint8_t type;        // 0x400
  int32_t result;      // 0x800
  int32_t defValue;    // 0x1000
};

enum : uint32_t {
  kFxValue = 0x1,
  kFxMax = 0x2,
  kFxMin = 0x4,
  kFxName = 0x8,
  kFxText = 0x10,
  kFxElement = 0x20,
  kFxChannel = 0x40,
  kFxParameter = 0x80,
  kFxVisible = 0x100,
  kFxKind = 0x200,
  kFxType = 0x400,
  kFxResult = 0x800,
  kFxDefault = 0x1000,
};

// Result bits of the effect layer.
enum : int {
  kFxOk = 1,
  kFxBadType = 2,
  kFxNoParam = 4,
  kFxBadPos = 8,
  kFxWriteFailed = 16,
  kFxDelayNote = 0x20,
  kFxModNote = 0x40,
  kFxImage = 0x80,
  kFxInfinite = 0x201,
};

// Meter layout of a unit: 4 bytes input, 4 bytes output.
struct FX_CHN {
  uint8_t in[4];
  uint8_t out[4];
};

struct FX_MEMAPI_ADR {
  uint32_t element;
  uint32_t param;
};

struct FX_ADR2POS {
  uint8_t pos1;
  uint8_t pos2;
};
