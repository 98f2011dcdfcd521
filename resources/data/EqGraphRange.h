#pragma once
// The parametric EQ graph's level range: the curve's rows, its drag and the artwork's graph
// scale all read it.

namespace eq_graph {

// The level at the graph's top row; the bottom row shows its negative, 0 dB the middle row.
constexpr int kTopDb = 25;
constexpr int kSpanDb = 2 * kTopDb;

// The row of a level (whole dB) on a graph of the given height.
constexpr int rowOf(int db, int height) { return height / 2 - db * height / kSpanDb; }

}  // namespace eq_graph
