#pragma once
// The constant data behind the fader position conversions of GraphMath.h:
// the position curves of the two fader laws with their inverses. Written by
// data/FaderTablesGen.py. (The gain tables are the console's fader laws,
// resources/data/FaderLaws.h.)
#include <QtGlobal>

namespace fader_data {

// One segment of a position curve: positions first..last map to offsets
// 0..span; inverse[o] is the position within the segment for offset o.
struct Segment {
  int first;
  int last;
  int span;
  const qint16* inverse;
};

// Per law, the offset within its segment of every position.
extern const qint16 kCurve[2][1024];
// Per law its segments, lowest first (law 1 has two).
extern const Segment kSegments[2][3];

}  // namespace fader_data
