#pragma once
// The bridge between the vintage-EQ effect's 26 console parameters (element 87,
// parameters 16..41) and the model's parameters 0..35: the pairing table, the
// four value mappings, the fixed frequency table and the model defaults.
#include <memory>

class VEQParam {
 public:
  enum Kind { kLinear = 0, kLog = 1, kNull = 2, kFreqTable = 3 };
  VEQParam(int minInt, int maxInt, float minValue, float maxValue)
      : m_minInt(minInt), m_maxInt(maxInt), m_minValue(minValue), m_maxValue(maxValue) {}
  virtual ~VEQParam() = default;
  // The console integer is brought inside the limits first; equal limits map
  // to the low end.
  virtual float intToValue(int i) const = 0;
  // Truncates toward zero; a value with no integer (NaN) gives the low limit.
  virtual int valueToInt(float v) const = 0;
  virtual Kind kind() const = 0;

  // A new mapping of kind 0..3 with the four fields set; null for other kinds.
  static std::unique_ptr<VEQParam> createParam(int kind, int minInt, int maxInt, float minValue,
                                               float maxValue);

  int minInt() const { return m_minInt; }
  int maxInt() const { return m_maxInt; }
  float minValue() const { return m_minValue; }
  float maxValue() const { return m_maxValue; }

 protected:
  int clampInt(int i) const;
  int m_minInt;
  int m_maxInt;
  float m_minValue;
  float m_maxValue;
};

class LinearVEQParam : public VEQParam {
 public:
  using VEQParam::VEQParam;
  float intToValue(int i) const override;
  int valueToInt(float v) const override;
  Kind kind() const override { return kLinear; }
};

class LogVEQParam : public VEQParam {
 public:
  using VEQParam::VEQParam;
  float intToValue(int i) const override;
  int valueToInt(float v) const override;
  Kind kind() const override { return kLog; }
};

class NullVEQParam : public VEQParam {
 public:
  using VEQParam::VEQParam;
  float intToValue(int i) const override;
  int valueToInt(float v) const override;
  Kind kind() const override { return kNull; }
};

class FreqTblVEQParam : public VEQParam {
 public:
  using VEQParam::VEQParam;
  // Table entry of the integer, brought into 0..136.
  float intToValue(int i) const override;
  int valueToInt(float v) const override;
  Kind kind() const override { return kFreqTable; }
};

namespace NS_VEQ {

enum {
  kConsoleParams = 26,      // console indices 0..25 = parameters 16..41
  kFirstConsoleParam = 16,  // kEffectParam1
  kFreqTableSize = 137,
  kModelDefaults = 37,  // model numbers 0..36
  kRangeRows = 28       // model numbers 0..27
};

// Entry i = 10^(1.2 + i/40), i = 0..136; out-of-range indices give the nearest end.
double freqTable(int i);
// The model number of console index 0..25, otherwise -1.
int memAPI2Effect(int consoleIndex);
// The console index of model number 2..27, otherwise -1.
int effect2MemAPI(int modelNumber);

struct RangeRow {
  float minValue;
  float maxValue;
  int kind;  // VEQParam::Kind
};
// The value range and mapping kind of model number 0..27 (null otherwise).
const RangeRow* rangeRow(int modelNumber);
// The 37 model defaults, applied in order to model numbers 0..36.
extern const float kModelDefault[kModelDefaults];

}  // namespace NS_VEQ
