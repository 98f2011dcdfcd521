// Faders: caps, slots, scales, and the image faders whose every frame shows the whole fader
// with its cap one pixel further along the travel.
#include <QLinearGradient>
#include <QtMath>

#include "resources/data/FaderLaws.h"
#include "resources/data/FaderTables.h"
#include "resources/generator/ArtDraw.h"

namespace artgen {

namespace {

// A fader cap: dark body with grip ridges and a white index line across the middle.
void faderCap(QPainter& p, const QRectF& r, bool vertical, const QColor& index) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(pal::edgeLo(), 1));
  QLinearGradient g(vertical ? r.topLeft() : r.topLeft(), vertical ? r.bottomLeft() : r.topRight());
  g.setColorAt(0, QColor(0x5a, 0x62, 0x6b));
  g.setColorAt(0.45, QColor(0x2e, 0x33, 0x39));
  g.setColorAt(0.55, QColor(0x26, 0x2a, 0x2f));
  g.setColorAt(1, QColor(0x48, 0x50, 0x58));
  p.setBrush(g);
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
  p.setRenderHint(QPainter::Antialiasing, false);
  const int ridges = int((vertical ? r.height() : r.width()) / 4);
  for (int k = 1; k < ridges; ++k) {
    const double at = (vertical ? r.top() : r.left()) + k * 4.0;
    if (qAbs(at - (vertical ? r.center().y() : r.center().x())) < 3) continue;
    p.setPen(QColor(0x1a, 0x1d, 0x20));
    if (vertical)
      p.drawLine(QPointF(r.left() + 2, at), QPointF(r.right() - 2, at));
    else
      p.drawLine(QPointF(at, r.top() + 2), QPointF(at, r.bottom() - 2));
  }
  p.setPen(QPen(index, 1));
  if (vertical)
    p.drawLine(QPointF(r.left() + 1, qFloor(r.center().y())),
               QPointF(r.right() - 1, qFloor(r.center().y())));
  else
    p.drawLine(QPointF(qFloor(r.center().x()), r.top() + 1),
               QPointF(qFloor(r.center().x()), r.bottom() - 1));
  p.restore();
}

void slot(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(r, QColor(0x06, 0x07, 0x08));
  bevel(p, r, QColor(0, 0, 0), QColor(0x3a, 0x42, 0x4a));
  p.restore();
}

// The Selected Channel's fader stands in its scale picture at (19, 7), 22 x 229, with a 39-pixel
// cap (the window's form and the cap's picture).
constexpr int kScaleFaderX = 19, kScaleFaderY = 7, kScaleFaderW = 22, kScaleFaderH = 229;
constexpr int kScaleCapH = 39;

// The scale beside the fader: its slot, a tick on either side of the cap at every mark, the
// level to the left of the cap's path, so the moving cap covers no text.
void scale(QPainter& p, bool toTen, const Art& art, const QColor& ink) {
  // The slot along the index line's travel.
  const int cx = kScaleFaderX + kScaleFaderW / 2;
  const int top = faderIndexRow(kScaleFaderY, kScaleFaderH, kScaleCapH, 255);
  const int bottom = faderIndexRow(kScaleFaderY, kScaleFaderH, kScaleCapH, 0);
  well(p, QRect(cx - 2, top - 3, 4, bottom - top + 7), QColor(0x03, 0x04, 0x05));
  // From the bottom, so off is marked and a crowding neighbour gives way.
  QVector<ScaleMark> marks;
  const QVector<FaderMark>& levels = faderMarks(toTen);
  for (auto m = levels.crbegin(); m != levels.crend(); ++m) {
    const QString text = QString::fromUtf8(m->text);
    marks.append({text, faderIndexRow(kScaleFaderY, kScaleFaderH, kScaleCapH, m->step),
                  text == QLatin1String("0") ? pal::white() : ink});
  }
  drawScaleMarks(p, art, marks, kScaleFaderX - 7, [&](int y, const QColor& c) {
    p.fillRect(QRect(kScaleFaderX - 4, y, 3, 1), c);
    p.fillRect(QRect(kScaleFaderX + kScaleFaderW + 1, y, 4, 1), c);
  });
}

}  // namespace

const QVector<FaderMark>& faderMarks(bool toTen) {
  // The levels a scale marks, top to bottom (0.01 dB), each one its fader's law reaches.
  static constexpr struct {
    const char* text;
    int level;
  } kLevels[] = {
      {"+10", 1000},  {"+5", 500},    {"0", 0},       {"-5", -500},   {"-10", -1000},
      {"-20", -2000}, {"-30", -3000}, {"-40", -4000}, {"-60", -6000}, {"-\u221e", fader_law::kOff}};
  // A mark's step is where the fader's cap shows its level: the down-conversion of the law's
  // index of that level; off (index 0) stays at step 0, as the fader shows it.
  const auto marks = [](const int16_t* law, const uint8_t* down) {
    QVector<FaderMark> out;
    for (const auto& l : kLevels) {
      if (l.level > law[1023]) continue;
      const int index = fader_law::IndexOfLevel(law, l.level);
      Q_ASSERT(index >= 0);
      out.append({l.text, index <= 0 ? 0 : int(down[index])});
    }
    return out;
  };
  static const QVector<FaderMark> ten = marks(_fad_p10dB, gFaderDown10dB);
  static const QVector<FaderMark> zero = marks(_fad_p00dB, gFaderDown00dB);
  return toTen ? ten : zero;
}

int faderIndexRow(int top, int length, int capHeight, int step) {
  // The fader's linear position is four times the step, the top step the top position; its
  // slider puts position v at (1023 - v) * travel / 1023 pixels from the top, rounded.
  const int linear = step >= 255 ? 1023 : qMax(0, step) * 4;
  const int travel = length - capHeight;
  const int offset = (2 * (1023 - linear) * travel + 1023) / (2 * 1023);
  return top + offset + capHeight / 2;
}

void drawScaleMarks(QPainter& p, const Art& art, const QVector<ScaleMark>& marks, int end,
                    const std::function<void(int y, const QColor& ink)>& tick) {
  const TextStyle st = art.text.microStyle();
  // Three clear rows between two figures: at two, a level's figure reads as touching the next
  // one's (-60 over the off mark). A figure that cannot keep them is left out with its tick: a
  // tick without a figure beside the off mark reads as a stray dash, not as a level.
  LabelRow labels(art.text, kScaleFigureClearRows);
  for (const ScaleMark& m : marks)
    if (labels.draw(p, end - art.text.width(m.text, st), m.y - art.text.capHeight(st) / 2, m.text,
                    m.ink, st))
      tick(m.y, m.ink);
}

void drawFaders(const ArtRow& row, QImage& img, const Art& art) {
  const QString stem = stemOf(row.name);
  const QString low = stem.toLower();
  const Theme th = themeFor(row.name);
  if (row.role == QLatin1String("fader-cap")) {
    eachFrame(row, img, [&](QPainter& p, const QRect& r, int) {
      // A channel fader's cap travels the whole fader, whose ends meet the name field above and
      // the level field below: its body leaves three clear rows at either end, so the slot's
      // panel shows between the cap and a field at the end of the travel. The index line stays
      // on the picture's middle row. The strips' cap is 12 columns wide, centred on the strip's
      // slot (five clear columns at the left, three at the right): the strip's levels end in
      // the fader's third column, and the cap at any position stands two columns clear of them.
      QRect body = r.height() >= 39 ? r.adjusted(0, 3, 0, -3) : r;
      if (stem == QLatin1String("12071_Tmc_45-2")) body.adjust(5, 0, -3, 0);
      faderCap(p, QRectF(body), r.height() >= r.width() || r.height() <= 12,
               low.startsWith(QLatin1String("reverb")) ? th.accent : pal::white());
    });
    return;
  }
  if (row.role == QLatin1String("fader-track")) {
    eachFrame(row, img, [&](QPainter& p, const QRect& r, int) {
      const int w = qMax(3, r.width() / 4);
      slot(p, QRect(r.center().x() - w / 2, r.top() + 2, w, r.height() - 4));
    });
    return;
  }
  if (row.role == QLatin1String("fader-scale")) {
    eachFrame(row, img, [&](QPainter& p, const QRect& r, int) {
      if (low.startsWith(QLatin1String("sc_faderscale"))) {
        scale(p, low.endsWith(QLatin1String("10")), art, th.inkDim);
        return;
      }
      // Graphic EQ scale: a tick every sixth of the cap's travel, the range's ends and its
      // centre labelled with their signed levels, right-aligned clear of the ticks.
      const QString label = row.label;
      const bool cut = label.contains(QChar(0x2212)) || label.contains('-');
      const int end = label.section(' ', 1, 1)
                          .remove(QChar(0xB1))
                          .remove(QChar(0x2212))
                          .remove('-')
                          .remove(QLatin1String("dB"))
                          .toInt();
      const QString levels[3] = {cut ? QStringLiteral("0") : QStringLiteral("+%1").arg(end),
                                 cut ? QStringLiteral("-%1").arg(end / 2) : QStringLiteral("0"),
                                 QStringLiteral("-%1").arg(end)};
      const TextStyle st = art.text.microStyle();
      // The scales right of the faders (2-10 .. 2-13) mirror the left ones: their ticks on the
      // left edge, towards the faders, the labels left-aligned.
      const bool rightOfFaders = low.section(QLatin1Char('-'), -1).toInt() >= 10;
      for (int k = 0; k <= 6; ++k) {
        const int y = r.top() + 3 + k * (r.height() - 7) / 6;
        // A one-pixel tick at the faders' edge, two clear columns from the label.
        p.fillRect(QRect(rightOfFaders ? r.left() : r.right(), y, 1, 1), th.inkDim);
        if (k % 3 != 0) continue;
        const QString& t = levels[k / 3];
        art.text.draw(p, rightOfFaders ? r.left() + 3 : r.right() - 2 - art.text.width(t, st),
                      y - 2, t, th.inkDim, st);
      }
    });
    return;
  }
  // Image faders.
  const bool vertical = row.layout == Layout::HorizontalStrip;
  const bool tune = low.endsWith(QLatin1String("_spd")) || low.endsWith(QLatin1String("_fdt"));
  const int x0 = low.endsWith(QLatin1String("_zom"))         ? 7
                 : low.startsWith(QLatin1String("rmer_sld")) ? 1
                                                             : 0;
  eachFrame(row, img, [&](QPainter& p, const QRect& r, int i) {
    const int n = row.frames;
    if (vertical) {
      // Thumb 21 x 14 travelling 169 pixels, maximum at the top; scale on the right.
      const int travel = qMax(1, r.height() - 5 - 14);
      const int y = travel - (n > 1 ? qRound(double(i) * travel / (n - 1)) : 0);
      slot(p, QRect(9, 4, 3, r.height() - 12));
      for (int k = 0; k <= 10; ++k) {
        const int ty = 7 + k * (travel) / 10;
        p.fillRect(QRect(23, ty, k % 5 == 0 ? 6 : 3, 1), th.inkDim);
      }
      faderCap(p, QRectF(0, y, 21, 14), true, th.accent);
      return;
    }
    const int thumbW = 13;
    const int thumbH = qMin(17, r.height());
    const int travel =
        qMax(1, r.width() - x0 - thumbW - (low.endsWith(QLatin1String("_zom")) ? 4 : 6));
    // Frame f shows the thumb at x0 + frameX(f), its index line thumbW / 2 further on; every
    // mark of the scale stands where that line stands in the frame of the mark's value.
    const auto frameX = [&](int f) { return n > 1 ? qRound(double(f) * travel / (n - 1)) : 0; };
    const int x = x0 + frameX(i);
    const int cy = thumbH / 2;
    slot(p, QRect(x0 + 3, cy - 1, travel + thumbW - 6, 3));
    // A tune fader's centre value has the frame trunc((F - 1) / 2), and each half of the
    // travel shows its own five steps; a plain fader's tenths are tenths of its frames.
    const int half = (n - 1) / 2;
    const auto markFrame = [&](int k) {
      if (!tune) return k * (n - 1) / 10;
      return k <= 5 ? k * half / 5 : n / 2 + (k - 5) * ((n - 1) / 2) / 5;
    };
    for (int k = 0; k <= 10; ++k) {
      const int tx = x0 + thumbW / 2 + frameX(markFrame(k));
      p.fillRect(QRect(tx, thumbH + 1, 1, k % 5 == 0 ? 4 : 2), th.inkDim);
    }
    if (tune) {
      // The centre detent: a wider, longer mark in the scale's own ink. In the cap's accent it
      // read as a second pointer.
      const int cx = x0 + thumbW / 2 + frameX(half);
      p.fillRect(QRect(cx - 1, thumbH + 1, 3, 5), th.inkDim);
    }
    faderCap(p, QRectF(x, 0, thumbW, thumbH), false, th.accent);
  });
}

}  // namespace artgen
