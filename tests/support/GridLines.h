#pragma once
// The vertical lines of a graph's grid picture: the columns brighter than both neighbours in most
// rows, left to right.
#include <QImage>
#include <QVector>

inline QVector<int> verticalGridLines(const QImage& picture) {
  const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
  QVector<int> columns;
  const int rows = img.height() - 4;
  for (int x = 1; x + 1 < img.width(); ++x) {
    int brighter = 0;
    for (int y = 2; y < img.height() - 2; ++y) {
      const int g = qGray(img.pixel(x, y));
      brighter += g > qGray(img.pixel(x - 1, y)) && g > qGray(img.pixel(x + 1, y));
    }
    if (rows > 0 && brighter * 5 >= rows * 3) columns.append(x);
  }
  return columns;
}
