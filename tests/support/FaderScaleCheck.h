#pragma once
// A fader's scale picture against the fader that moves over it: the fader is set to every value
// of its table; wherever its law gives one of the scale's marks, the read-out must be that mark
// and the cap's index line must stand on the mark's tick, within a pixel, as it must wherever the
// read-out is a mark; and the scale has a tick for no other level.
#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>
#include <QLabel>
#include <QVector>

#include "controls/BoundControl.h"
#include "controls/Fader.h"
#include "resources/data/FaderLaws.h"

namespace fader_scale {

// A mark of a channel fader's scale: its read-out and its level in 0.01 dB (fader_law::kOff for
// minus infinity, which reads "-" and the euro sign, the dot font's infinity).
struct Mark {
  QString readOut;
  int level;
};
// A scale: the fader law of its fader and its marks, top to bottom.
struct Scale {
  const int16_t* law;
  QVector<Mark> marks;
};

// The scale of a channel fader: to +10 dB (inputs and stereo inputs, the +10 dB law) or to 0 dB
// (AUX, buses, the stereo channels, the 0 dB law); it marks every one of these levels that its
// law reaches (but see toTen).
inline Scale scaleOf(const int16_t* law) {
  const Mark levels[] = {{"10.00dB", 1000},   {"5.00dB", 500},
                         {"0.00dB", 0},       {"-5.00dB", -500},
                         {"-10.00dB", -1000}, {"-20.00dB", -2000},
                         {"-30.00dB", -3000}, {"-40.00dB", -4000},
                         {"-60.00dB", -6000}, {QStringLiteral("-\u20ac"), fader_law::kOff}};
  Scale scale{law, {}};
  for (const Mark& m : levels)
    if (m.level <= law[1023]) scale.marks.append(m);
  return scale;
}
// On the +10 dB law -60 dB stands too near off for a figure of its own, and is not marked.
inline Scale toTen() {
  Scale scale = scaleOf(_fad_p10dB);
  scale.marks.erase(std::remove_if(scale.marks.begin(), scale.marks.end(),
                                   [](const Mark& m) { return m.level == -6000; }),
                    scale.marks.end());
  return scale;
}
inline Scale toZero() { return scaleOf(_fad_p00dB); }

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
// picture that every tick crosses. readOut: the field that shows the fader's text. At every value
// where the scale's law gives a mark's level the read-out is that mark's and the cap's index line
// stands on its tick; so it does at every other value whose read-out is a mark.
inline void expectIndexLineOnEveryTick(CFader& fader, const QImage& picture,
                                       const QPoint& faderInPicture, int tickColumn,
                                       const Scale& scale, const QLabel& readOut) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  // The ticks along the index line's travel (a row either side): the picture's other lines
  // across the fader's rows (an edge of the field above it) are no ticks.
  const QImage cap = fader.thumbImage().toImage();
  const int line = indexLineOf(cap);
  const QVector<int> ticks =
      tickRows(image, tickColumn, faderInPicture.y() + line - 1,
               faderInPicture.y() + fader.height() - cap.height() + line + 1);
  const QVector<Mark>& marks = scale.marks;
  ASSERT_EQ(ticks.size(), marks.size()) << "ticks at rows " << ticks.size();
  QVector<int> met(marks.size());
  const int lowest = NS_Bound::readMinimum(fader), highest = NS_Bound::readMaximum(fader);
  ASSERT_EQ(0, lowest);
  ASSERT_EQ(1023, highest);
  fader.setValue(fader.applyFlipedTransformation(highest));  // so that the lowest is a change
  for (int v = lowest; v <= highest; ++v) {
    fader.setValue(fader.applyFlipedTransformation(v));
    int k = -1;
    for (int m = 0; m < marks.size(); ++m)
      if (marks[m].level == scale.law[v]) k = m;
    if (k >= 0) {
      ++met[k];
      EXPECT_EQ(marks[k].readOut, readOut.text()) << "value " << v;
    } else {
      for (int m = 0; m < marks.size(); ++m)
        if (marks[m].readOut == readOut.text()) k = m;
      if (k < 0) continue;
    }
    const int row = faderInPicture.y() + fader.sliderRect().top() + line;
    EXPECT_LE(std::abs(row - ticks[k]), 1)
        << "value " << v << " reads " << readOut.text().toStdString() << ": index line at row "
        << row << ", tick of " << marks[k].readOut.toStdString() << " at " << ticks[k];
  }
  for (int k = 0; k < marks.size(); ++k)
    EXPECT_GT(met[k], 0) << "the law gives no value " << marks[k].readOut.toStdString();
}

}  // namespace fader_scale
