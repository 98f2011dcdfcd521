/*
 * Translates between console integers, model values and the two parameter numberings. createParam
 * picks a linear, logarithmic, direct or table mapping, whose intToValue and valueToInt then work
 * from the limits it was given. Integers are brought inside those limits on the way to a value,
 * but the linear, logarithmic and direct mappings do not limit the integer they return.
 */
#include "graphs/VEQParam.h"

#include <cmath>

#include "graphs/GraphMath.h"

using NS_Graphs::truncToInt;

namespace NS_VEQ {
// Without extern, a const at namespace scope would be local to this file.
extern const int kConsoleToModel[kConsoleParams];
extern const RangeRow kRangeTable[kRangeRows];

namespace {
struct FreqTable {
  double entry[kFreqTableSize];
  FreqTable() {
    // Forty steps per decade: entry 0 is about 15.85, entry 72 is 1000 and entry 136 about 39811.
    for (int i = 0; i < kFreqTableSize; ++i) entry[i] = std::pow(10.0, 1.2 + double(i) / 40.0);
  }
};
const FreqTable& table() {
  // Built once, on first use, so it is ready even for static initialisers elsewhere.
  static const FreqTable t;
  return t;
}
}  // namespace

double freqTable(int i) {
  if (i < 0) i = 0;
  if (i >= kFreqTableSize) i = kFreqTableSize - 1;
  return table().entry[i];
}

int memAPI2Effect(int consoleIndex) {
  return consoleIndex >= 0 && consoleIndex < kConsoleParams ? kConsoleToModel[consoleIndex] : -1;
}

int effect2MemAPI(int modelNumber) {
  if (modelNumber < 2 || modelNumber > 27) return -1;
  // The first console index paired with the number wins.
  for (int i = 0; i < kConsoleParams; ++i)
    if (kConsoleToModel[i] == modelNumber) return i;
  return -1;
}

const RangeRow* rangeRow(int modelNumber) {
  return modelNumber >= 0 && modelNumber < kRangeRows ? &kRangeTable[modelNumber] : nullptr;
}

}  // namespace NS_VEQ

std::unique_ptr<VEQParam> VEQParam::createParam(int kind, int minInt, int maxInt, float minValue,
                                                float maxValue) {
  switch (kind) {
    case kLinear:
      return std::make_unique<LinearVEQParam>(minInt, maxInt, minValue, maxValue);
    case kLog:
      return std::make_unique<LogVEQParam>(minInt, maxInt, minValue, maxValue);
    case kNull:
      return std::make_unique<NullVEQParam>(minInt, maxInt, minValue, maxValue);
    case kFreqTable:
      return std::make_unique<FreqTblVEQParam>(minInt, maxInt, minValue, maxValue);
    default:
      return nullptr;
  }
}

// Accepts reversed limits, so a mapping may run downwards.
int VEQParam::clampInt(int i) const {
  const int lo = m_minInt < m_maxInt ? m_minInt : m_maxInt;
  const int hi = m_minInt < m_maxInt ? m_maxInt : m_minInt;
  return i < lo ? lo : (i > hi ? hi : i);
}

float LinearVEQParam::intToValue(int i) const {
  if (m_maxInt == m_minInt) return m_minValue;
  i = clampInt(i);
  // With integers 0..100 and values -15..15, 75 gives 30 * 0.75 - 15 = 7.5.
  return (m_maxValue - m_minValue) * (float(i - m_minInt) / float(m_maxInt - m_minInt)) +
         m_minValue;
}

int LinearVEQParam::valueToInt(float v) const {
  if (m_maxValue == m_minValue || std::isnan(v)) return m_minInt;
  return truncToInt(float(m_maxInt - m_minInt) * ((v - m_minValue) / (m_maxValue - m_minValue)) +
                    float(m_minInt));
}

float LogVEQParam::intToValue(int i) const {
  if (m_maxInt == m_minInt) return m_minValue;
  i = clampInt(i);
  // Equal integer steps multiply the value by equal factors: halfway from 20 to 20000 is about
  // 632. Both value limits must be non-zero and of the same sign.
  return m_minValue * std::exp(std::log(m_maxValue / m_minValue) * float(i - m_minInt) /
                               float(m_maxInt - m_minInt));
}

int LogVEQParam::valueToInt(float v) const {
  const float span = std::log(m_maxValue / m_minValue);
  // Stops equal limits, limits whose ratio has no finite logarithm, and a v that is NaN or not
  // positive.
  if (!(span != 0.0f) || !std::isfinite(span) || !(v > 0.0f)) return m_minInt;
  return truncToInt(float(m_maxInt - m_minInt) * (std::log(v / m_minValue) / span) +
                    float(m_minInt));
}

float NullVEQParam::intToValue(int i) const { return float(clampInt(i)); }

int NullVEQParam::valueToInt(float v) const { return truncToInt(v); }

float FreqTblVEQParam::intToValue(int i) const { return float(NS_VEQ::freqTable(clampInt(i))); }

int FreqTblVEQParam::valueToInt(float v) const {
  if (std::isnan(v)) return 0;
  // Finds the first entry not below v, so 16 gives index 1. Comparing as float lets a value from
  // intToValue find its own entry again.
  for (int i = 0; i < NS_VEQ::kFreqTableSize - 1; ++i)
    if (!(float(NS_VEQ::freqTable(i)) < v)) return i;
  return NS_VEQ::kFreqTableSize - 1;
}
