#pragma once
// The patch matrix's layout: the grammar of its three string tables (row
// titles, column titles, matrix), the translation between a destination's
// stored value and a grid position (masks, blanks, translations), and the
// geometry shared by the grid, both title canvases and the control
// (CPatchCommon).
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

class CPatchMatrix;
class TMemAPIBasic;

namespace NS_PatchLayout {

// Bounds that keep every geometry sum inside int: items of one title text,
// coordinates of a table rectangle, destinations of one segment.
enum : int { kMaxItems = 2048, kMaxCoordinate = 1 << 20, kMaxCellSize = 200, kMaxTitleSize = 2000 };

// A decimal field; white space around it is ignored, anything else reads as 0.
int field(const QString& text);
// A field bounded to [low, high].
int boundedField(const QString& text, int low, int high);
// The memory kind, element index within it and parameter a named address
// names (its channel part unused); false when it does not resolve.
bool resolveAddress(const QString& address, int& kind, int& index, int& param);

// Inclusive rectangle of a matrix table.
struct TRect {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  int width() const { return x2 - x1 + 1; }
  int height() const { return y2 - y1 + 1; }
  bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
struct TTrans {
  TRect rect;
  int shift = 0;
};
// A run of destination parameters.
struct TSegment {
  int total = 0;
  int firstChannel = 0;
  int channelCount = 0;
  int element = -1;
  int firstParam = 0;
  int paramCount = 1;
};

// The parsed matrix table and its value <-> position rules.
struct TMatrixTable {
  QVector<TSegment> segments;
  QVector<TRect> masks, blanks;
  QVector<TTrans> trans;

  void clear();
  // Parses the strings; addresses resolve through the server (none: no element).
  void parse(const QStringList& strings, const TMemAPIBasic* server);
  // Number of destinations the segments cover.
  int destinations() const;
  // Element of destination index, with its parameter and channel; -1
  // (parameter -1, channel 0) for an index no segment covers.
  int calculateRealIndex(int index, int& parameter, int& channel) const;
  // Mask removal and insertion; other is the destination index.
  int val2pos(int other, int value, bool vertical) const;
  int pos2val(int other, int position, bool vertical) const;
  // Blank and translation shifting; returns the adjusted row (vertical) or column.
  int adjustPosition(int column, int row, bool vertical, bool forward) const;
  // The grid position of a connection value of destination `other`, -1 when not shown.
  int valueToPosition(int other, int value, bool vertical) const;
  // The connection value of a cell (column, row).
  int positionToValue(int column, int row, bool vertical) const;
  // The blank cells, row by row within each blank.
  QVector<QPoint> disabledCells() const;
};

// Row title styles.
enum EStyle { eStyleNum = 0, eStyleLR = 1, eStyleNumLR = 2, eStyleSurr8 = 3, eStyleMmx7 = 4 };

// One entry of a title table.
struct TTitleGroup {
  QString label;
  int count = 0;
  int style = eStyleNum;
  int firstChannel = 0;
  int nameElement = -1;
  int nameParam = 0;
  int nameLength = 0;
  int pairFlag = 0;
  QString format;
  bool hasName() const { return nameElement >= 0 && nameParam >= 0; }
};

// Parses a ";;"-joined title text; name addresses resolve only with a server.
// Item counts are bounded so the total stays within kMaxItems.
QVector<TTitleGroup> parseTitles(const QString& text, const TMemAPIBasic* server);
// Sum of the counts.
int itemCount(const QVector<TTitleGroup>& groups);
// The group of global item i and the index j within it; null when none.
const TTitleGroup* groupOf(const QVector<TTitleGroup>& groups, int item, int& j);
// The label text of row item j of a group: label and style suffix.
QString rowLabel(const TTitleGroup& group, int j, int number);

}  // namespace NS_PatchLayout

// The state shared by the grid canvas, both title canvases and the control.
class CPatchCommon {
 public:
  CPatchCommon(CPatchMatrix* owner, bool startWithoutColumn);

  CPatchMatrix* owner;
  int cellSize = 13;
  int colTitleHeight = 100;
  int rowTitle1Width = 60;
  int rowTitle2Width = 100;
  int columns = 0;
  int rows = 0;
  int cursorColumn = 0;
  int cursorRow = 0;
  int savedCursorColumn = 0;
  int signalDirection = 0;
  QVector<QPoint> disabled;
  int pairMode1 = 0;
  int pairMode2 = 0;

  int cellLeft(int column) const;
  int cellRight(int column) const { return cellLeft(column) + cellSize; }
  int cellTop(int row) const;
  int cellBottom(int row) const { return cellTop(row) + cellSize; }
  int matrixWidth() const;
  int matrixHeight() const;
  int colTitleTop(int band) const;
  int colTitleBottom(int band) const;
  int titleHeight() const { return colTitleHeight + 2 * cellSize + 8; }
  int rowTitleLeft(int area) const;
  int rowTitleRight(int area) const;
  int titleWidth() const { return rowTitle1Width + rowTitle2Width + 4; }
  int pixelToIndexX(int x) const;
  int pixelToIndexY(int y) const;
  bool isEnablePatch(int column, int row) const;
  bool insideGrid(int column, int row) const {
    return column >= 0 && column < columns && row >= 0 && row < rows;
  }
  int connectValueSize() const;
};
