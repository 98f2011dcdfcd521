#pragma once
// The three reverb families' measured envelopes and base values.
#include "graphs/RevShape.h"

namespace reverb_data {

struct Family {
  AttackCurve attack;
  const ReleaseCurve* release;
  short segments;
  short number;
  short baseIndex;
  short baseRoom;
  short baseDecay;
  float baseTimeMs;
};

// Hall, room, plate.
extern const Family kFamilies[3];

}  // namespace reverb_data
