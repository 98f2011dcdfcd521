#include "windows/library/LibraryMarks.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kBase(29, 26, 43);
const QColor kText(165, 207, 211);

// A mark is 11 x 13 and stands one pixel below its row's top, in a row 12 pixels high: only
// its first 10 rows lie inside the row's cell. They carry the list's face and the sign; the
// rows below are clear, so the lines between the rows show under a column of marks.
constexpr int kMarkRows = 10;

QPixmap blank(int w, int h) {
  QPixmap p(w, h);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.fillRect(0, 0, w, kMarkRows, kBase);
  return p;
}
}  // namespace

const QPixmap& NS_Library::protectMark() {
  static const QPixmap mark = [] {
    QPixmap p = blank(11, 13);
    QPainter g(&p);
    g.setPen(kText);
    // Shackle: an arch over the body.
    g.drawLine(3, 2, 3, 3);
    g.drawLine(7, 2, 7, 3);
    g.drawLine(4, 1, 6, 1);
    // Body with a keyhole.
    g.fillRect(1, 4, 9, 5, kText);
    g.fillRect(5, 5, 1, 2, kBase);
    return p;
  }();
  return mark;
}

const QPixmap& NS_Library::readOnlyMark() {
  static const QPixmap mark = [] {
    QPixmap p = blank(11, 13);
    QPainter g(&p);
    g.setPen(kText);
    // A capital R: stem, bowl and leg, eight rows high.
    g.drawLine(2, 1, 2, 8);
    g.drawLine(3, 1, 3, 8);
    g.drawLine(4, 1, 7, 1);
    g.drawLine(8, 2, 8, 3);
    g.drawLine(4, 4, 7, 4);
    g.drawLine(5, 5, 8, 8);
    g.drawLine(6, 5, 9, 8);
    return p;
  }();
  return mark;
}

QPixmap NS_Library::triangleMark() {
  QPixmap p(11, 11);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing, false);
  QPainterPath path;
  path.moveTo(1, 1);
  path.lineTo(9, 5);
  path.lineTo(1, 9);
  path.closeSubpath();
  g.fillPath(path, kText);
  return p;
}

QPixmap NS_Library::crossMark() {
  QPixmap p(12, 11);
  p.fill(Qt::transparent);
  QPainter g(&p);
  QPen pen(kText);
  pen.setWidth(2);
  g.setPen(pen);
  g.drawLine(2, 1, 10, 9);
  g.drawLine(10, 1, 2, 9);
  return p;
}
