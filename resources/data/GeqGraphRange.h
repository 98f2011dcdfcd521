#pragma once
// The graphic EQ graph's level range per limit type: the curve's limits and bar lengths and the
// artwork's graph scales all read it.

namespace geq_graph {

// The curve's values per dB.
constexpr int kUnitsPerDb = 512;

// The levels at the graph's top and bottom rows. Below limit type 3 the bars rise and fall from
// the middle row; limit type 3 cuts only, its bars hanging from the top.
struct Range {
  int topDb;
  int bottomDb;
};

constexpr Range range(int limitType) { return limitType < 3 ? Range{20, -20} : Range{0, -40}; }

}  // namespace geq_graph
