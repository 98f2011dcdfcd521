#pragma once
// A fader's scale picture against the fader that moves over it: the fader is set to every value
// of its table; wherever the read-out is one of the scale's marks, the cap's index line must
// stand on that mark's tick, within a pixel; and the scale has a tick for no other level.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QStringList>
#include <QVector>

#include "controls/BoundControl.h"
#include "controls/Fader.h"

namespace fader_scale {

// The read-outs of the marks of the channel faders' scales, top to bottom: to +10 dB (inputs and
// stereo inputs) and to 0 dB (AUX, buses, the stereo channels). The bottom reads "-" and the euro
// sign, which the dot font draws as infinity.
inline QStringList marksToTen() {
  return {"10.00dB",  "5.00dB",   "0.00dB",   "-5.00dB",  "-10.00dB",
          "-20.00dB", "-30.00dB", "-40.00dB", "-60.00dB", QStringLiteral("-\u20ac")};
}
inline QStringList marksToZero() {
  return {"0.00dB",   "-5.00dB",  "-10.00dB", "-20.00dB",
          "-30.00dB", "-40.00dB", "-60.00dB", QStringLiteral("-\u20ac")};
}

// The row of the cap picture's index line: its brightest row down the middle.
inline int indexLineOf(const QImage& cap) {
  int best = 0;
  for (int y = 1; y < cap.height(); ++y)
    if (qGray(cap.pixel(cap.width() / 2, y)) > qGray(cap.pixel(cap.width() / 2, best))) best = y;
  return best;
}

// The rows from first to last with a tick in a column: light, opaque pixels.
inline QVector<int> tickRows(const QImage& picture, int column, int first, int last) {
  QVector<int> rows;
  for (int y = qMax(0, first); y <= qMin(last, picture.height() - 1); ++y) {
    const QRgb c = picture.pixel(column, y);
    if (qAlpha(c) > 128 && qGray(c) > 90) rows.append(y);
  }
  return rows;
}

// faderInPicture: the fader's top left corner in the picture; tickColumn: a column of the
// picture that every tick crosses. marks: the read-outs of the scale's marks, top to bottom.
// readOut: the field that shows the fader's text.
inline void expectIndexLineOnEveryTick(CFader& fader, const QImage& picture,
                                       const QPoint& faderInPicture, int tickColumn,
                                       const QStringList& marks, const QLabel& readOut) {
  const QImage scale = picture.convertToFormat(QImage::Format_ARGB32);
  const QVector<int> ticks =
      tickRows(scale, tickColumn, faderInPicture.y(), faderInPicture.y() + fader.height() - 1);
  ASSERT_EQ(ticks.size(), marks.size()) << "ticks at rows " << ticks.size();
  const int line = indexLineOf(fader.thumbImage().toImage());
  QVector<int> met(marks.size());
  const int lowest = NS_Bound::readMinimum(fader), highest = NS_Bound::readMaximum(fader);
  ASSERT_LT(lowest, highest);
  fader.setValue(fader.applyFlipedTransformation(highest));  // so that the lowest is a change
  for (int v = lowest; v <= highest; ++v) {
    fader.setValue(fader.applyFlipedTransformation(v));
    const int k = marks.indexOf(readOut.text());
    if (k < 0) continue;
    ++met[k];
    const int row = faderInPicture.y() + fader.sliderRect().top() + line;
    EXPECT_LE(std::abs(row - ticks[k]), 1)
        << "value " << v << " reads " << readOut.text().toStdString() << ": index line at row "
        << row << ", tick at " << ticks[k];
  }
  for (int k = 0; k < marks.size(); ++k)
    EXPECT_GT(met[k], 0) << "no value reads " << marks[k].toStdString();
}

}  // namespace fader_scale
