/*
 * Converts engineering quantities into display-list indexes: EQ values by formula without
 * clamping, ratios and times by searching for the step at the smallest logarithmic distance, where
 * a tie keeps the lower index.
 */
#include "model/ValueScales.h"

#include <cmath>
#include <iterator>

namespace {
// The ratio list's finite steps, as the display shows them.
const double kRatios[] = {1.0, 1.1, 1.3, 1.5, 1.7, 2.0,  2.5, 3.0,
                          3.5, 4.0, 5.0, 6.0, 8.0, 10.0, 20.0};
constexpr int kRatioCount = int(std::size(kRatios));
}  // namespace

// hz must be positive; 2000 Hz gives 72 + 12 = 84.
int eqFrequencyIndex(double hz) { return int(std::lround(72.0 + 12.0 * std::log2(hz / 1000.0))); }

int eqQIndex(double q) { return int(std::lround(20.0 * std::log10(10.0 / q))); }

int compRatioIndex(double ratio) {
  // Infinity gets index 15, one past the finite steps.
  if (ratio >= kRatioInf) return kRatioCount;
  int best = 0;
  for (int i = 1; i < kRatioCount; ++i)
    if (std::fabs(std::log(ratio / kRatios[i])) < std::fabs(std::log(ratio / kRatios[best])))
      best = i;
  return best;
}

double timeSamples(const TimeScale& scale, int index) {
  if (index <= scale.kneeIndex) return scale.firstSamples + scale.stepSamples * index;
  const double knee = scale.firstSamples + scale.stepSamples * scale.kneeIndex;
  // Makes index count - 1 land on lastSamples: the hold list climbs from 23 to 94176 samples in
  // 193 equal ratios.
  const double ratio =
      std::pow(scale.lastSamples / knee, 1.0 / (scale.count - 1 - scale.kneeIndex));
  return std::floor(knee * std::pow(ratio, index - scale.kneeIndex) + 0.5);
}

int timeIndex(const TimeScale& scale, double ms) {
  const double samples = ms * kTimeScaleRate / 1000.0;
  // The negated test also sends NaN to index 0.
  if (!(samples > scale.firstSamples)) return 0;
  int best = 0;
  for (int i = 1; i < scale.count; ++i)
    if (std::fabs(std::log(samples / timeSamples(scale, i))) <
        std::fabs(std::log(samples / timeSamples(scale, best))))
      best = i;
  return best;
}

int tenthsOfDb(double db) { return int(std::lround(db * 10.0)); }
