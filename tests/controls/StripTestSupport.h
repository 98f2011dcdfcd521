#pragma once
// Helpers of the image-strip control tests: strips whose frames have
// distinct colours, so the frame a control draws can be read back.
#include <QColor>
#include <QPainter>
#include <QPixmap>

// A strip of n frames of w x h stacked vertically (sideBySide: left to
// right), frame i filled with stripColour(i).
inline QColor stripColour(int i) {
  return QColor::fromHsv((i * 37) % 360, 200, 100 + (i % 5) * 30);
}
inline QRgb stripRgb(int i) { return stripColour(i).rgb(); }
inline QPixmap makeStrip(int w, int h, int n, bool sideBySide = false) {
  QPixmap strip(sideBySide ? w * n : w, sideBySide ? h : h * n);
  QPainter p(&strip);
  for (int i = 0; i < n; ++i)
    p.fillRect(sideBySide ? QRect(i * w, 0, w, h) : QRect(0, i * h, w, h), stripColour(i));
  return strip;
}
