#pragma once
// Whole dots: in a dot-face text every lit pixel is lit in full, in the
// text's own colour. A dot drawn from half a pixel, at a size between whole dots or
// stretched covers parts of pixels and shows as in-between intensities.
// Texts are drawn over a transparent ground and each pixel's coverage read
// from its alpha.
#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

namespace WholeDots {

// A lit pixel dimmer than the brightest by more than this share of it is one
// in between (the rasteriser's rounding of a shaped dot stays well inside it).
constexpr int kShadeShare = 8;

// The image with each pixel's coverage readable from its 32-bit word (the
// texts' own images are already; reading words spares a call per pixel).
inline QImage alphaReadable(const QImage& image) {
  const QImage::Format f = image.format();
  return f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_ARGB32
             ? image
             : image.convertToFormat(QImage::Format_ARGB32);
}

// What keeps the pixels of area from being whole dots: empty when every lit
// pixel is lit in full, the text's own colour; else how many are in between,
// or how dim its dots are when they are all alike (a dot that covers only
// part of its pixel lights it at a share of the colour).
inline QString shadeFault(const QImage& image, const QRect& area) {
  const QImage argb = alphaReadable(image);
  const QRect r = area & argb.rect();
  int brightest = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) brightest = qMax(brightest, qAlpha(line[x]));
  }
  if (brightest > 0 && brightest < 255)
    return QStringLiteral("dots not whole: every dot drawn at %1 of 255, dimmer than its colour")
        .arg(brightest);
  int between = 0, dimmest = brightest;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) {
      const int a = qAlpha(line[x]);
      if (a == 0 || a >= brightest - brightest / kShadeShare) continue;
      ++between;
      dimmest = qMin(dimmest, a);
    }
  }
  if (between == 0) return QString();
  return QStringLiteral("dots not whole: %1 pixels drawn between dots (down to %2 of %3)")
      .arg(between)
      .arg(dimmest)
      .arg(brightest);
}

// The runs of lit columns of area, left to right: one a glyph of a dot face
// drawn whole (its glyphs keep a clear column between them).
inline int litColumnRuns(const QImage& image, const QRect& area) {
  const QRect r = area & image.rect();
  int runs = 0;
  bool inRun = false;
  const QImage argb = alphaReadable(image);
  for (int x = r.left(); x <= r.right(); ++x) {
    bool lit = false;
    for (int y = r.top(); y <= r.bottom() && !lit; ++y)
      lit = qAlpha(reinterpret_cast<const QRgb*>(argb.constScanLine(y))[x]) > 0;
    if (lit && !inRun) ++runs;
    inRun = lit;
  }
  return runs;
}

// The colours of area: a text drawn whole over a flat ground shows two, the
// ground's and its dots' (a dot face's every dot lit alike).
inline int tones(const QImage& image, const QRect& area) {
  const QRect r = area & image.rect();
  QVector<QRgb> seen;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (!seen.contains(image.pixel(x, y))) seen << image.pixel(x, y);
  return seen.size();
}

// A transparent image to draw a text into.
inline QImage clearImage(const QSize& size) {
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

}  // namespace WholeDots
