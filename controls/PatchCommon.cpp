/*
 * Turns the matrix's string tables into rectangles, shifts and runs of destinations, and converts
 * between stored connection values and grid cells. parse fills a TMatrixTable; valueToPosition
 * then takes out masked values before it adds blanks and shifts, and positionToValue undoes the
 * two steps in the opposite order. parseTitles builds the title groups that groupOf and rowLabel
 * look items up in. CPatchCommon turns row and column counts and the cell size into pixels and
 * back. Coordinates and counts are bounded during parsing, so the geometry sums stay inside int.
 */
#include "controls/PatchCommon.h"

#include "controls/PatchMatrix.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"

namespace NS_PatchLayout {

int field(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : 0;
}

// Junk reads as 0 before it is bounded, so a bad field still lands inside the range; low must not
// exceed high.
int boundedField(const QString& text, int low, int high) { return qBound(low, field(text), high); }

bool resolveAddress(const QString& address, int& kind, int& index, int& param) {
  // Resolved exactly as a bound control resolves its own address.
  CSimpleNotifier probe;
  probe.setNamedAddress(address);
  // The outputs are written after this test, so a failed call leaves the caller's values alone.
  if (probe.kind() == 0 || probe.element() < 0 || probe.parameter() < 0) return false;
  kind = probe.kind();
  index = probe.element();
  param = probe.parameter();
  return true;
}

void TMatrixTable::clear() {
  segments.clear();
  masks.clear();
  blanks.clear();
  trans.clear();
}

namespace {
// The table gives corner and size, while TRect holds both corners inclusive: MASK;4;0;2;8 becomes
// x 4 to 5 and y 0 to 7. A size of 0 puts x2 below x1, and contains is then false.
TRect rectOf(const QStringList& f) {
  const int c = kMaxCoordinate;
  TRect r;
  r.x1 = boundedField(f[1], -c, c);
  r.y1 = boundedField(f[2], -c, c);
  r.x2 = r.x1 + boundedField(f[3], -c, c) - 1;
  r.y2 = r.y1 + boundedField(f[4], -c, c) - 1;
  return r;
}
}  // namespace

// A first field that is no keyword starts a segment: first channel, channel count, address, start
// number, repeats. List order matters: calculateRealIndex counts through the segments in it and
// pos2val walks the masks in it.
void TMatrixTable::parse(const QStringList& strings, const TMemAPIBasic* server) {
  clear();
  for (const QString& entry : strings) {
    const QStringList f = entry.split(QLatin1Char(';'));
    if (f.size() < 5) continue;
    const QString& key = f[0];
    if (key == QLatin1String("MASK")) {
      masks.push_back(rectOf(f));
    } else if (key == QLatin1String("BLANK")) {
      blanks.push_back(rectOf(f));
    } else if (key == QLatin1String("TRANS")) {
      if (f.size() < 6) continue;
      TTrans t;
      t.rect = rectOf(f);
      t.shift = boundedField(f[5], -kMaxCoordinate, kMaxCoordinate);
      trans.push_back(t);
    } else {
      TSegment s;
      s.firstChannel = boundedField(f[0], -kMaxItems, kMaxItems);
      s.channelCount = boundedField(f[1], 0, kMaxItems);
      const int start = field(f[3]);
      const int repeats = boundedField(f[4], -1, kMaxItems);
      QString address = f[2];
      // Only the first parameter's address is resolved; the repeats follow it by number. Start 3
      // with 4 repeats puts 3 in place of %1 and covers four parameters.
      if (repeats >= 1) {
        address.replace(QLatin1String("%1"), QString::number(start));
        s.paramCount = repeats;
      } else {
        s.paramCount = 1;
      }
      s.total = qMin(s.channelCount * s.paramCount, int(kMaxItems));
      int kind = 0, index = 0, param = 0;
      // An address that does not resolve leaves element at -1 but keeps the total, so destinations
      // of later segments keep their indexes.
      if (server && resolveAddress(address, kind, index, param)) {
        s.element = server->translateElementIndex(kind, index);
        s.firstParam = param;
      }
      segments.push_back(s);
    }
  }
}

int TMatrixTable::destinations() const {
  int n = 0;
  for (const TSegment& s : segments) n += s.total;
  return n;
}

// Parameters run fastest, then channels. With first parameter 10, 2 parameters, first channel 0
// and 4 channels, index 5 gives parameter 10 + 5 % 2 = 11 and channel 5 / 2 = 2.
int TMatrixTable::calculateRealIndex(int index, int& parameter, int& channel) const {
  parameter = -1;
  channel = 0;
  if (index < 0) return -1;
  int f = 0;
  for (const TSegment& s : segments) {
    if (index >= f && index < f + s.total) {
      const int k = index - f;
      const int pc = qMax(1, s.paramCount);
      parameter = s.firstParam + k % pc;
      channel = s.firstChannel + k / pc;
      return s.element;
    }
    f += s.total;
  }
  return -1;
}

// A mask wholly before v on this line takes its size off, and a mask holding v hides it. With
// columns 4 to 5 masked, value 8 becomes 6 and value 4 gives -1.
int TMatrixTable::val2pos(int other, int v, bool vertical) const {
  if (v == -1) return -1;
  qint64 sum = 0;
  for (const TRect& m : masks) {
    if (!vertical) {
      if (m.x2 < v && m.y1 <= other && other <= m.y2)
        sum += m.width();
      else if (m.contains(v, other))
        return -1;
    } else {
      if (m.y2 < v && m.x1 <= other && other <= m.x2)
        sum += m.height();
      else if (m.contains(other, v))
        return -1;
    }
  }
  const qint64 r = qint64(v) - sum;
  return r < -1 ? -1 : int(qMin<qint64>(r, kMaxCoordinate * 4));
}

// g is compared with each mask after growing by the earlier ones, so the table must list masks in
// ascending order. Masks 4 to 5 and 8 to 9 take position 6 to 8 and then to 10; listed the other
// way round it would stop at 8, a masked value.
int TMatrixTable::pos2val(int other, int position, bool vertical) const {
  qint64 g = position;
  for (const TRect& m : masks) {
    if (!vertical) {
      if (g >= m.x1 && m.y1 <= other && other <= m.y2) g += m.width();
    } else {
      if (g >= m.y1 && m.x1 <= other && other <= m.x2) g += m.height();
    }
  }
  return int(qBound<qint64>(-kMaxCoordinate * 4, g, kMaxCoordinate * 4));
}

// A blank over columns 4 to 5 sends 4 to 6 and, backward, 6 to 4. Backward, a cell inside the
// blank also yields a number (4 gives 2), so blank cells must be ruled out beforehand.
int TMatrixTable::adjustPosition(int column, int row, bool vertical, bool forward) const {
  if (blanks.isEmpty() && trans.isEmpty()) return vertical ? row : column;
  qint64 g = vertical ? row : column;
  const int other = vertical ? column : row;
  auto inOther = [&](const TRect& r) {
    return vertical ? (r.x1 <= other && other <= r.x2) : (r.y1 <= other && other <= r.y2);
  };
  auto low = [&](const TRect& r) { return vertical ? r.y1 : r.x1; };
  auto size = [&](const TRect& r) { return vertical ? r.height() : r.width(); };
  auto containsAt = [&](const TRect& r, qint64 pos, int s) {
    const qint64 a = qint64(low(r)) + s, b = qint64(vertical ? r.y2 : r.x2) + s;
    return pos >= a && pos <= b && inOther(r);
  };
  if (forward) {
    for (const TRect& b : blanks)
      if (g >= low(b) && inOther(b)) g += size(b);
    for (const TTrans& t : trans)
      if (containsAt(t.rect, g, 0)) {
        g += t.shift;
        // One translation at most: with 0 to 7 moved by 8 and 8 to 15 by -8, column 3 goes to 11
        // and would otherwise be moved straight back.
        break;
      }
  } else {
    for (const TTrans& t : trans)
      if (containsAt(t.rect, g, t.shift)) {
        g -= t.shift;
        break;
      }
    // Blanks are given in grid coordinates, so g must stay unchanged until the last one has been
    // compared with it.
    qint64 sum = 0;
    for (const TRect& b : blanks)
      if (g >= low(b) && inOther(b)) sum += size(b);
    g -= sum;
  }
  return int(qBound<qint64>(-kMaxCoordinate * 4, g, kMaxCoordinate * 4));
}

int TMatrixTable::valueToPosition(int other, int value, bool vertical) const {
  const int g = val2pos(other, value, vertical);
  // -1 leaves here, before a blank or shift could turn it into a real cell.
  if (g == -1) return -1;
  return vertical ? adjustPosition(other, g, true, true) : adjustPosition(g, other, false, true);
}

int TMatrixTable::positionToValue(int column, int row, bool vertical) const {
  const int g = adjustPosition(column, row, vertical, false);
  return pos2val(vertical ? column : row, g, vertical);
}

QVector<QPoint> TMatrixTable::disabledCells() const {
  QVector<QPoint> cells;
  for (const TRect& b : blanks)
    for (int y = b.y1; y <= b.y2; ++y)
      for (int x = b.x1; x <= b.x2; ++x) {
        // A blank wider than any grid adds nothing that could be shown.
        if (cells.size() >= kMaxItems * kMaxItems / 16) return cells;
        cells.push_back(QPoint(x, y));
      }
  return cells;
}

// Three fields are label, count and style; exactly 4 add a format; 7 or more add first channel,
// name address, name length and pair flag.
QVector<TTitleGroup> parseTitles(const QString& text, const TMemAPIBasic* server) {
  QVector<TTitleGroup> groups;
  int total = 0;
  for (const QString& entry : text.split(QStringLiteral(";;"))) {
    const QStringList f = entry.split(QLatin1Char(';'));
    if (f.size() < 3) continue;
    TTitleGroup g;
    g.label = f[0];
    // Groups share one limit: after 2000 items, an entry asking for 100 gets 48.
    g.count = qMin(boundedField(f[1], 0, kMaxItems), kMaxItems - total);
    total += g.count;
    const QString style = f[2].trimmed();
    g.style = style == QLatin1String("LR")      ? eStyleLR
              : style == QLatin1String("NUMLR") ? eStyleNumLR
              : style == QLatin1String("SURR8") ? eStyleSurr8
              : style == QLatin1String("MMX7")  ? eStyleMmx7
                                                : eStyleNum;
    if (f.size() == 4) g.format = f[3];
    if (f.size() >= 7) {
      g.firstChannel = boundedField(f[3], 0, kMaxItems);
      g.nameLength = boundedField(f[5], 0, 256);
      g.pairFlag = field(f[6]);
      int kind = 0, index = 0, param = 0;
      if (server && resolveAddress(f[4].trimmed(), kind, index, param)) {
        g.nameElement = server->translateElementIndex(kind, index);
        g.nameParam = param;
      } else {
        g.nameParam = 0;
        g.nameLength = 0;
      }
    }
    groups.push_back(g);
  }
  return groups;
}

int itemCount(const QVector<TTitleGroup>& groups) {
  int n = 0;
  for (const TTitleGroup& g : groups) n += g.count;
  return n;
}

// The result points into groups, so it is good only until that vector changes.
const TTitleGroup* groupOf(const QVector<TTitleGroup>& groups, int item, int& j) {
  int f = 0;
  for (const TTitleGroup& g : groups) {
    if (item >= f && item < f + g.count) {
      j = item - f;
      return &g;
    }
    f += g.count;
  }
  j = -1;
  return nullptr;
}

// number serves the plain numbered style; the other styles count from j, which must be 0 or more.
// NUMLR with label CH and j 5 gives CH3R.
QString rowLabel(const TTitleGroup& g, int j, int number) {
  static const char* const surr8[8] = {"L", "R", "Ls", "Rs", "C", "SW", "Ls2", "Rs2"};
  static const char* const mmx7[7] = {"L", "R", "Ls", "Rs", "C", "Bs", "LFE"};
  const QString lr = j % 2 == 0 ? QStringLiteral("L") : QStringLiteral("R");
  switch (g.style) {
    case eStyleLR:
      return g.label + lr;
    case eStyleNumLR:
      return g.label + QString::number(j / 2 + 1) + lr;
    case eStyleSurr8:
      return g.label + QLatin1String(surr8[j % 8]);
    case eStyleMmx7:
      return g.label + QLatin1String(mmx7[j % 7]);
    default:
      return g.label + QString::number(number);
  }
}

}  // namespace NS_PatchLayout

// -------------------------------------------------------------- CPatchCommon

CPatchCommon::CPatchCommon(CPatchMatrix* o, bool startWithoutColumn)
    : owner(o), cursorColumn(startWithoutColumn ? -1 : 0) {}

// Columns stand in pairs, 1 pixel apart inside a pair and 2 between pairs: 13-pixel cells start at
// 0, 14, 29, 43.
int CPatchCommon::cellLeft(int c) const { return (c + 1) / 2 + 2 * (c / 2) + c * cellSize; }

// Rows are 2 pixels apart, or 4 after each fourth row: with 13-pixel cells row 3 ends at 58 and
// row 4 starts at 62.
int CPatchCommon::cellTop(int r) const { return 2 * r + 2 * (r / 4) + r * cellSize; }

// Equals the right edge of the last column: 4 columns of 13 give 2 + 2 + 52 = 56.
int CPatchCommon::matrixWidth() const {
  if (columns <= 0) return 0;
  if (columns == 1) return cellSize;
  return columns / 2 + 2 * ((columns - 1) / 2) + columns * cellSize;
}

int CPatchCommon::matrixHeight() const {
  if (rows <= 0) return 0;
  return 2 * ((rows - 1) / 4) + rows * (cellSize + 2) - 2;
}

// With the default sizes the bands run from 2 to 15, 17 to 30 and 32 to 132; colTitleBottom must
// keep in step.
int CPatchCommon::colTitleTop(int band) const {
  switch (band) {
    case 0:
      return 2;
    case 1:
      return cellSize + 4;
    case 2:
      return 2 * cellSize + 6;
    default:
      return 0;
  }
}

int CPatchCommon::colTitleBottom(int band) const {
  switch (band) {
    case 0:
      return cellSize + 2;
    case 1:
      return 2 * cellSize + 4;
    case 2:
      return colTitleHeight + 2 * cellSize + 6;
    default:
      return 0;
  }
}

int CPatchCommon::rowTitleLeft(int area) const {
  return area == 0 ? 1 : area == 1 ? rowTitle1Width + 2 : 0;
}

int CPatchCommon::rowTitleRight(int area) const {
  return area == 0 ? rowTitle1Width + 1 : area == 1 ? rowTitle1Width + rowTitle2Width + 2 : 0;
}

// An x in a gap counts for the column after it (13 gives column 1). Past the last column the
// result is columns itself, which is no valid index.
int CPatchCommon::pixelToIndexX(int x) const {
  // cellRight grows with the column: the first column whose right edge lies past x.
  int lo = 0, hi = columns;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (x < cellRight(mid))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

int CPatchCommon::pixelToIndexY(int y) const {
  int lo = 0, hi = rows;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (y < cellBottom(mid))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

bool CPatchCommon::isEnablePatch(int column, int row) const {
  for (const QPoint& p : disabled)
    if (p.x() == column && p.y() == row) return false;
  return true;
}

int CPatchCommon::connectValueSize() const {
  return owner && owner->server() && owner->isBound() ? 40 : 48;
}
