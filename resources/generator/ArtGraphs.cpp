// Graph backgrounds: dark display screens with the grid of the graph that draws on them, laid
// out on that graph's own axes (the dynamics curves' -72..+18 dB window, the EQ curve's log
// frequency axis, the reverb graph's floor and wall), and the surround and field scopes.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include "resources/data/EqGraphRange.h"
#include "resources/data/GeqGraphRange.h"
#include "resources/generator/ArtDraw.h"

namespace artgen {

namespace {

const QColor kScreen(0x0b, 0x12, 0x18);
const QColor kGrid(0x1f, 0x33, 0x40);
const QColor kGridMajor(0x33, 0x52, 0x64);
const QColor kGridText(0x6a, 0x8c, 0xa0);
const QColor kPlaneEdge(0x4a, 0x70, 0x88);

void screen(QPainter& p, const QRect& r) {
  QRadialGradient g(QRectF(r).center(), qMax(r.width(), r.height()) * 0.75);
  g.setColorAt(0, kScreen.lighter(125));
  g.setColorAt(1, kScreen);
  p.fillRect(r, g);
  bevel(p, r, pal::edgeLo(), QColor(0x2a, 0x34, 0x3c));
}

void hline(QPainter& p, int x0, int x1, int y, const QColor& c) {
  p.fillRect(QRect(x0, y, x1 - x0 + 1, 1), c);
}
void vline(QPainter& p, int x, int y0, int y1, const QColor& c) {
  p.fillRect(QRect(x, y0, 1, y1 - y0 + 1), c);
}

// Dynamics window: -72..+18 dB on both axes, 0 dB marked, the unity line faint.
void dynamicsGrid(QPainter& p, const QRect& r) {
  screen(p, r);
  const int W = r.width() - 1;
  const int H = r.height() - 1;
  for (int db = -72; db <= 18; db += 18) {
    const int x = (db + 72) * W / 90;
    const int y = H + (-72 - db) * H / 90;
    const QColor c = db == 0 ? kGridMajor : kGrid;
    // Edge to edge: the -72 and +18 dB lines are the frame, whole to its corners (stopped a
    // pixel short, they left the screen's dark top-left corner pixel in the grid's frame).
    vline(p, x, 0, H, c);
    hline(p, 0, W, y, c);
  }
  // The 1:1 line, dotted, where the graph is large enough for its dots to read as a line: on
  // the strips' 27-pixel thumbnails the curve covers all but a stray dot or two of it.
  if (r.width() < 40) return;
  p.save();
  p.setPen(QPen(withAlpha(kGridMajor, 140), 1, Qt::DotLine));
  p.drawLine(QPointF(0, H), QPointF(W, 0));
  p.restore();
}

// The EQ curve: its 128 points are the console's EQ frequencies (about 1/12 octave apart, 16 Hz
// to 23.6 kHz), point i at x = 1 + i * (width - 2) / 127; its levels are the curve's own rows
// (+-25 dB over the height).
void eqGrid(QPainter& p, const QRect& r, const Art& art) {
  screen(p, r);
  const int W = r.width() - 1;
  const int H = r.height() - 1;
  // The frequency lines: the point of each frequency in the console's list; the decades bold.
  const struct {
    int point;
    const char* label;  // decades only
  } lines[] = {{20, nullptr}, {32, "100"},   {44, nullptr},  {60, nullptr},
               {72, "1k"},    {84, nullptr}, {100, nullptr}, {112, "10k"}};
  auto xOf = [&](int point) { return 1 + point * (r.width() - 2) / 127; };
  for (const auto& l : lines) vline(p, xOf(l.point), 1, H - 1, l.label ? kGridMajor : kGrid);
  // A level line every 6 dB, 0 dB bold; 0 and +-12 dB named at the left edge, standing on
  // their line two clear rows above it (the curve runs along the line it names: a flat curve
  // lies on the 0 dB line), before the first frequency line.
  const TextStyle st = art.text.microStyle();
  const int capHeight = art.text.capHeight(st);
  for (int db = -18; db <= 18; db += 6) {
    const int y = r.top() + eq_graph::rowOf(db, r.height());
    hline(p, 1, W - 1, y, db == 0 ? kGridMajor : kGrid);
    if (db % 12 == 0) {
      const QString label = db > 0 ? QStringLiteral("+%1").arg(db) : QString::number(db);
      art.text.draw(p, r.left() + 3, y - 2 - capHeight, label, kGridText, st);
    }
  }
  // Each decade's label right of its line and above the frame's bottom row, two clear pixels
  // from both.
  for (const auto& l : lines)
    if (l.label)
      art.text.draw(p, xOf(l.point) + 3, H - 2 - art.text.capHeight(st), QLatin1String(l.label),
                    kGridText, st);
}

// The graphic EQ curve: 271 points, band b's peak at point 9b - 1 (the first band's at 0),
// pixel x showing point (x - 1) * 271 / width; a band's line stands on the first pixel of its
// point. 100 Hz, 1 kHz and 10 kHz (bands 8, 18 and 28) bold.
void geqGrid(QPainter& p, const QRect& r) {
  screen(p, r);
  const int W = r.width() - 1;
  const int H = r.height() - 1;
  constexpr int kPoints = 271, kBands = 31, kPointsPerBand = 9;
  for (int b = 0; b < kBands; ++b) {
    const int point = b == 0 ? 0 : kPointsPerBand * b - 1;
    const int x = 1 + (point * r.width() + kPoints - 1) / kPoints;
    vline(p, x, 2, H - 2, b % 10 == 7 ? kGridMajor : kGrid);
  }
  for (int k = 1; k < 4; ++k) hline(p, 1, W - 1, k * H / 4, k == 2 ? kGridMajor : kGrid);
}

}  // namespace

// The channel strip's EQ thumbnail (the curve's 33 x 25 field): a screen like the compressor
// thumbnail's above it, with the 100 Hz, 1 kHz and 10 kHz lines and the level quarters, 0 dB
// bold, so that a flat curve reads as a graph and not as a divider.
void stripEqBox(QPainter& p, const QRect& r) {
  screen(p, r);
  auto xOf = [&](int point) { return r.left() + 1 + point * (r.width() - 2) / 127; };
  for (int point : {32, 72, 112}) vline(p, xOf(point), r.top() + 1, r.bottom() - 1, kGrid);
  for (int k = 1; k < 4; ++k)
    hline(p, r.left() + 1, r.right() - 1, r.top() + k * (r.height() - 1) / 4,
          k == 2 ? kGridMajor : kGrid);
}

namespace {

// The surround pads: a square field, centre cross, distance rings. No loudspeakers: a pad shows
// the same picture in every surround mode, and the window around it shows the mode's speakers.
// The outer ring is the marker centre's reach along the axes: the pad's half side less half the
// marker that travels on it (13, 9 and 7 pixels on the 268, 65 and 27 pixel pads), so it marks
// full scale and stands clear of the pad's frame.
void padGrid(QPainter& p, const QRect& r) {
  screen(p, r);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPointF c = QRectF(r).center();
  const int marker = r.width() >= 200 ? 13 : r.width() >= 60 ? 9 : 7;
  const double rad = (r.width() - marker) / 2.0;
  p.setPen(QPen(kGrid, 1));
  for (int k = 1; k <= 3; ++k) p.drawEllipse(c, rad * k / 3.0, rad * k / 3.0);
  p.setPen(QPen(kGridMajor, 1));
  p.drawLine(QPointF(c.x(), r.top() + 2), QPointF(c.x(), r.bottom() - 2));
  p.drawLine(QPointF(r.left() + 2, c.y()), QPointF(r.right() - 2, c.y()));
  p.restore();
}

// A time of the reverb graph's scale in the span's one unit: milliseconds for a span below a
// second, else seconds with as many decimals as it takes; only the span's end names the unit,
// as the zoom control names the spans ("0", "100", ... "500ms"; "0", "0.5", ... "2s").
QString timeText(int ms, int span) {
  if (ms == 0) return QStringLiteral("0");
  const bool seconds = span >= 1000;
  QString t = seconds ? QString::number(ms / 1000.0, 'f', 3) : QString::number(ms);
  if (seconds) {
    while (t.endsWith('0')) t.chop(1);
    if (t.endsWith('.')) t.chop(1);
  }
  if (ms == span) t += seconds ? QStringLiteral("s") : QStringLiteral("ms");
  return t;
}

// The reverb graph: floor (time to the right, frequency into the picture) and left wall
// (level up), for a zoom span.
void reverbGrid(QPainter& p, const QRect& r, int step, const Art& art) {
  // Per zoom step: the span, the labelled time step (a round 1-2-5 step, four to six labels)
  // and the step of the lines between (a quarter or a fifth of it, 14 pixels apart where the
  // span allows).
  static const struct {
    int span, label, line;
  } kZooms[] = {{500, 100, 25},     {1000, 200, 50},     {2000, 500, 100},
                {3000, 1000, 200},  {4000, 1000, 200},   {5000, 1000, 250},
                {10000, 2000, 500}, {25000, 5000, 1250}, {50000, 10000, 2500}};
  const auto& zoom = kZooms[qBound(0, step, 8)];
  const int span = zoom.span;
  const auto timeX = [span](int ms) { return 39 + (280 * ms + span / 2) / span; };
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(0x0a, 0x12, 0x1c));
  g.setColorAt(1, QColor(0x06, 0x0a, 0x10));
  p.fillRect(r, g);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // Planes, pixel by pixel: the floor's row 293 - i from x 39 + i to 319 + i (i 0-90), the
  // wall's column 39 + i from y 209 - i to 293 - i (i 0-89), every pixel a point can take.
  for (int i = 0; i <= 90; ++i) p.fillRect(39 + i, 293 - i, 281, 1, QColor(0x10, 0x1d, 0x2a));
  for (int i = 0; i < 90; ++i) p.fillRect(39 + i, 209 - i, 1, 85, QColor(0x0e, 0x18, 0x24));
  // Time lines on the floor, the labelled ones brighter.
  for (int ms = 0; ms <= span; ms += zoom.line) {
    const int x = timeX(ms);
    p.setPen(QPen(ms % zoom.label == 0 ? kGridMajor : kGrid, 1));
    p.drawLine(QPointF(x + 0.5, 293.5), QPointF(x + 90 + 0.5, 203.5));
  }
  // Frequency lines across floor and wall.
  const double freqs[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
  for (double f : freqs) {
    const int q = int(std::log(f / 20.0) / 0.076752834);
    const bool decade = f == 100 || f == 1000 || f == 10000;
    p.setPen(QPen(decade ? kGridMajor : kGrid, 1));
    p.drawLine(QPointF(39 + q + 0.5, 293 - q + 0.5), QPointF(319 + q + 0.5, 293 - q + 0.5));
    p.drawLine(QPointF(39 + q + 0.5, 209 - q + 0.5), QPointF(39 + q + 0.5, 293 - q + 0.5));
  }
  // Level lines on the wall, every 5 dB.
  for (int k = 0; k <= 12; ++k) {
    p.setPen(QPen(k % 6 == 0 ? kGridMajor : kGrid, 1));
    p.drawLine(QPointF(39.5, 209 + 7 * k + 0.5), QPointF(129.5, 119 + 7 * k + 0.5));
  }
  // The planes' outer edges stand one whole pixel outside every point the graph plots (the
  // floor's rows 203-293 from x 39 + i to 319 + i, the wall's columns 39-128 from y 209 - i),
  // through pixel centres so that they are crisp: a curve at the end of the span or the top of
  // the level runs just inside its edge, never on or past it. The floor's left edge is the
  // wall's foot, the -60 dB line the wall's curve stands on.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(kPlaneEdge, 1));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygon({QPoint(129, 202), QPoint(411, 202), QPoint(319, 294), QPoint(38, 294),
                           QPoint(38, 209), QPoint(129, 118), QPoint(129, 202)}));
  p.drawLine(QPoint(39, 293), QPoint(129, 203));
  p.restore();
  // Labels: time under the front edge, frequency along the wall's top, level on its left. The
  // knobs slide over the picture: the low-shelf knob up the floor's right edge from (320, 294),
  // the diffusion knob along y 122 from x 126; the labels keep two clear pixels from both. So
  // the span's end stands left of its line and each frequency ends just left of its line.
  // The times in the main face, whose small letters spell the units ("ms", "s") below the
  // digits' height (the small capitals would set them as capitals).
  const TextStyle times = art.text.mainStyle();
  for (int ms = 0; ms <= span; ms += zoom.label) {
    const QString t = timeText(ms, span);
    const int x = timeX(ms);
    const int w = art.text.width(t, times);
    art.text.draw(p, ms == span ? x - 1 - w : x - w / 2, 299, t, kGridText, times);
  }
  const TextStyle st = art.text.microStyle();
  // Frequencies above the wall's top edge, which rises one row a column: the label's last
  // column keeps clear rows above it.
  // The first names the unit (the micro face has the small letters of "Hz", "k" and "dB"); the
  // band left between the wall and the high-pass knob's value is too narrow for "10kHz".
  const QPair<double, QString> fl[] = {{100, "100Hz"}, {1000, "1k"}, {10000, "10k"}};
  for (const auto& f : fl) {
    const int q = int(std::log(f.first / 20.0) / 0.076752834);
    art.text.draw(p, 39 + q - 1 - art.text.width(f.second, st), 209 - q - 9, f.second, kGridText,
                  st);
  }
  // The levels five clear columns left of the wall's edge (with two, the light letters read as
  // touching the light line across the dark between them), each standing on its line's row two
  // clear rows above it, as the EQ grid's levels do: centred on it, "-60dB" stood level with
  // the floor's front edge and read as that edge's continuation round the corner.
  const int capHeight = art.text.capHeight(st);
  for (const QPair<int, QString>& level :
       {qMakePair(209, QStringLiteral("0dB")), qMakePair(293, QStringLiteral("-60dB"))})
    art.text.draw(p, 39 - 6 - art.text.width(level.second, st), level.first - 2 - capHeight,
                  level.second, kGridText, st);
  // Above the floor's back corner, clear of the low-shelf knob at the top of its path (y 204).
  art.text.draw(p, 414, 195, QStringLiteral("TIME"), kGridText, st);
}

// The auto-doppler field: even at pattern 0, darker from the centre outward around a light
// disc at the listener as the pattern number rises.
void dopplerField(QPainter& p, const QRect& r, int pattern) {
  const QColor blueGrey(0x4a, 0x5e, 0x70);
  const double k = pattern / 10.0;
  QRadialGradient g(QRectF(r).center(), r.width() * 0.62);
  g.setColorAt(0, blueGrey.lighter(100 + int(40 * k)));
  g.setColorAt(0.08 + 0.02 * k, blueGrey.lighter(100 + int(25 * k)));
  g.setColorAt(1, mix(blueGrey, QColor(0x10, 0x16, 0x1c), 0.75 * k));
  p.fillRect(r, g);
}

// The field-rotation scope: an elliptic field, brighter while the mouse is inside (even frames).
// The loudspeakers of the console's surround mode of a frame pair of the field-rotation scope
// (the first frame of a pair shown with the pointer inside the field, the second outside), in
// degrees clockwise from the front: stereo with centre and rear, 5.1, 6.1.
const QVector<int>& rotationSpeakers(int pair) {
  static const QVector<int> kPairs[] = {
      {330, 30, 0, 180}, {330, 30, 240, 120, 0}, {330, 30, 240, 120, 0, 180}};
  return kPairs[qBound(0, pair, 2)];
}

void rotationField(QPainter& p, const QRect& r, int frame) {
  p.fillRect(r, Qt::transparent);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const bool inside = frame % 2 == 0;
  const QRectF e = QRectF(r).adjusted(4, 4, -4, -4);
  QRadialGradient g(e.center(), e.width() * 0.6);
  g.setColorAt(0, inside ? QColor(0x3a, 0x56, 0x6c) : QColor(0x2a, 0x3c, 0x4a));
  g.setColorAt(1, inside ? QColor(0x18, 0x26, 0x32) : QColor(0x12, 0x1a, 0x22));
  p.setPen(QPen(inside ? QColor(0x6a, 0x9a, 0xb8) : QColor(0x40, 0x5a, 0x6c), 1.5));
  p.setBrush(g);
  p.drawEllipse(e);
  p.setPen(QPen(withAlpha(QColor(0x6a, 0x9a, 0xb8), inside ? 120 : 70), 1, Qt::DotLine));
  p.drawEllipse(e.adjusted(e.width() * 0.2, e.height() * 0.2, -e.width() * 0.2, -e.height() * 0.2));
  // The loudspeakers just inside the rim, each facing the listener at the centre.
  const QColor ink = inside ? pal::cyan() : QColor(0x00, 0xb4, 0xc8);
  const QPointF c = e.center();
  const double rx = e.width() / 2 - 11, ry = e.height() / 2 - 11;
  for (int angle : rotationSpeakers(frame / 2)) {
    const double rad = qDegreesToRadians(double(angle));
    p.save();
    p.translate(c.x() + rx * std::sin(rad), c.y() - ry * std::cos(rad));
    p.rotate(angle + 90);
    drawIcon(p, QRectF(-7, -7, 14, 14), QStringLiteral("speaker"), ink);
    p.restore();
  }
  // The listener.
  p.setPen(Qt::NoPen);
  p.setBrush(withAlpha(pal::white(), inside ? 170 : 100));
  p.drawEllipse(c, 2.5, 2.5);
  p.restore();
}

}  // namespace

void drawGraphs(const ArtRow& row, QImage& img, const Art& art) {
  const QString stem = stemOf(row.name);
  eachFrame(row, img, [&](QPainter& p, const QRect& r, int i) {
    if (row.role == QLatin1String("graph-scale")) {
      // The graphic EQ's scales beside its curve, shown for limit type 3 only: the curve's
      // top, middle and bottom levels, each ticked at the row where the curve's bar of that
      // level ends (the curve is 81 rows high, 5 rows below the scale's top in the form).
      p.fillRect(r, kScreen);
      const TextStyle st = art.text.microStyle();
      const geq_graph::Range range = geq_graph::range(3);
      constexpr int kCurveTop = 5, kCurveRows = 81;
      for (int k = 0; k < 3; ++k) {
        const int db = range.topDb + k * (range.bottomDb - range.topDb) / 2;
        const int rows =
            int(double(range.topDb - db) / (range.topDb - range.bottomDb) * kCurveRows + 0.5);
        const int tick = r.top() + kCurveTop + qMax(rows - 1, 0);
        const QString label = QString::number(db);
        p.fillRect(QRect(r.right() - 3, tick, 3, 1), kGridText);
        art.text.draw(p, r.right() - 5 - art.text.width(label, st), tick - 2, label, kGridText, st);
      }
      return;
    }
    if (stem.startsWith(QLatin1String("ReverbGrid"))) {
      reverbGrid(p, r, stem.mid(10).toInt() - 1, art);
    } else if (stem == QLatin1String("12020_Tmc_20") || stem == QLatin1String("14040_CHgt_1")) {
      dynamicsGrid(p, r);
    } else if (stem == QLatin1String("14060_CHeq_1")) {
      eqGrid(p, r, art);
    } else if (stem == QLatin1String("13303_GEgeq_1")) {
      geqGrid(p, r);
    } else if (stem == QLatin1String("atdp_bak_fld")) {
      dopplerField(p, r, i);
    } else if (stem == QLatin1String("frot_bak_fid")) {
      rotationField(p, r, i);
    } else if (stem == QLatin1String("VEQGraphbackground")) {
      screen(p, r);
    } else {
      padGrid(p, r);
    }
  });
}

}  // namespace artgen
