#pragma once
// Stored shapes of the EQ and graphic-EQ curves (graphs/data/).
#include <QtGlobal>

namespace NS_CurveTables {

enum { kEqShapeLength = 256, kEqMainRows = 45, kEqAltRows = 41 };

// Band shape of Q index q (0-44) for the main table, 256 entries; entry 127
// is the band's own frequency and 512 there gives the band's full gain.
// Indexes outside the table are brought to its nearest row.
const qint16* eqMainShape(int q);
// The alternative table's row q (0-40), used in EQ mode 1.
const qint16* eqAltShape(int q);

enum { kPeqRows = 8, kPeqColumns = 24, kPeqPoints = 271 };

// One graphic-EQ band shape: a half bell of 271 - offset values rising from 1
// at the far tail to 512 x (column + 1) in its last value.
struct TPeqShape {
  quint16 offset = 0;
  const qint16* half = nullptr;
  int length() const { return kPeqPoints - offset; }
};
// Row 0-7 and column 0-23; indexes outside are brought to the nearest one.
const TPeqShape& peqShape(int row, int column);

}  // namespace NS_CurveTables
