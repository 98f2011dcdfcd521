#pragma once
// Six graphic-EQ units for tests, benchmarks and the gallery: this console
// has none, so the window and the curve are exercised on this stand-in,
// handed to the server in its CoreServices record.
#include <atomic>

#include "server/ServerSeams.h"

class GraphicEqStandIn : public IGraphicEqUnits {
 public:
  enum { kUnits = 6, kParams = 40 };
  int units() const override { return kUnits; }
  int value(int param, int unit) const override {
    return inRange(param, unit) ? m_values[unit][param].load() : 0;
  }
  void store(int param, int unit, int value) override {
    if (inRange(param, unit)) m_values[unit][param].store(value);
  }
  int selectedUnit() const override { return m_selected.load(); }
  void storeSelectedUnit(int unit) override { m_selected.store(unit); }

 private:
  static bool inRange(int param, int unit) {
    return param >= 0 && param < kParams && unit >= 0 && unit < kUnits;
  }
  std::atomic<int> m_values[kUnits][kParams] = {};
  std::atomic<int> m_selected{0};
};
