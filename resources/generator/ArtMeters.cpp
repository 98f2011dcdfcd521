// Meters: segment bars (fully lit pictures that the meter clips, and strips whose frames light
// one more segment each), gain-reduction bars lit from the other end, VU needle faces, and the
// small send-level bars.
#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

#include "resources/generator/ArtDraw.h"
#include "resources/generator/ArtWindows.h"

namespace artgen {

namespace {

// Colour of level segment s of a bar of n segments: the 12- and 32-segment meters by their
// tables; an image strip's top segment (lit in its last frame, the top of the level range) is
// 0 dB, and the long strips' tables step one dB a frame.
QColor levelColour(int s, int n, bool strip) {
  // An image strip's last frame is its table's full scale (4095, 0 dBFS): the bar strips'
  // tables have no over step, so their top segment is yellow, as the segment meters show full
  // scale, and red stays the segment meters' OVER.
  if (strip && n >= 40) return pal::meterSegment(s, n - 1, n - 7);
  if (strip) return pal::meterSegment(s, n - 1, qRound(n * 0.7) - 1);
  if (n == 32) return pal::meterSegment(s, kLevel32ZeroSegment, kLevel32Minus6Segment);
  return pal::meterSegment(s, kLevelZeroSegment, kLevelMinus6Segment);
}

QColor unlit(const QColor& c) { return mix(c, QColor(0x10, 0x12, 0x14), 0.82); }

// Sample points of drawn ink, kept in square cells so that a test of a box's halo reads the
// points of the cells it covers only: a face's label and legend search tests thousands of
// boxes against thousands of points.
class InkPoints {
 public:
  explicit InkPoints(const QRect& area) : m_area(area) {
    m_columns = area.width() / kCell + 1;
    m_cells.resize(m_columns * (area.height() / kCell + 1));
  }
  void add(const QPointF& q) { m_outside.append(q); }
  // Sorts the points added into their cells; call once, after the last add.
  void index() {
    QVector<QPointF> outside;
    for (const QPointF& q : m_outside) {
      const int c = cellOf(q);
      if (c < 0)
        outside.append(q);
      else
        m_cells[c].append(q);
    }
    m_outside = outside;
  }
  bool anyIn(const QRectF& halo) const {
    const QRectF inArea = halo.intersected(QRectF(m_area));
    if (!inArea.isEmpty()) {
      const int x0 = column(inArea.left()), x1 = column(inArea.right());
      const int y0 = row(inArea.top()), y1 = row(inArea.bottom());
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          for (const QPointF& q : m_cells[y * m_columns + x])
            if (halo.contains(q)) return true;
    }
    return std::any_of(m_outside.begin(), m_outside.end(),
                       [&](const QPointF& q) { return halo.contains(q); });
  }

 private:
  static constexpr int kCell = 8;
  int column(double x) const {
    return qBound(0, int(std::floor(x - m_area.left())) / kCell, m_columns - 1);
  }
  int row(double y) const {
    return qBound(0, int(std::floor(y - m_area.top())) / kCell,
                  int(m_cells.size()) / m_columns - 1);
  }
  int cellOf(const QPointF& q) const {
    if (!QRectF(m_area).contains(q)) return -1;
    return row(q.y()) * m_columns + column(q.x());
  }
  QRect m_area;
  int m_columns = 1;
  QVector<QVector<QPointF>> m_cells;
  QVector<QPointF> m_outside;
};

enum class BarKind { Level, Reduction, Mono };

// A segmented bar along the long side of r. lit: fraction of the segments lit (from the bottom
// or left; from the top or right for reduction). mono: every segment in one colour. whole: the
// segments all of one size, each with a dark row before and after it (the bar's rows that the
// segments do not divide evenly split between its two ends); otherwise they share the length out
// from the first, a gap after each.
void segmentBar(QPainter& p, const QRect& r, int segments, double lit, BarKind kind,
                const QColor& mono, bool whole = false) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(r, QColor(0x0b, 0x0d, 0x0f));
  const bool vertical = r.height() >= r.width();
  const int len = vertical ? r.height() : r.width();
  const int litCount = qRound(lit * segments);
  const int gap = len / segments >= 4 ? 1 : 0;
  const int thick = vertical ? r.width() : r.height();
  const int inset = thick >= 6 ? 1 : 0;
  const int pitch = (len - gap) / segments;
  const int lead = (len - gap - pitch * segments) / 2 + gap;
  for (int s = 0; s < segments; ++s) {
    // Segment s counts from the start of the scale: bottom or left.
    int a = whole ? lead + s * pitch : s * len / segments;
    int b = whole ? a + pitch - gap : (s + 1) * len / segments - gap;
    // A gain-reduction meter hangs its bar from the top, ending where the meter places it.
    if (kind == BarKind::Reduction && vertical && !whole && segments == kMeterSegments) {
      a = reductionBarEnd(len, s) + 1;
      b = reductionBarEnd(len, s + 1);
    }
    if (b <= a) continue;
    QColor c = kind == BarKind::Level ? levelColour(s, segments, whole) : mono;
    // Reduction bars count their segments from the top or right, the others from the bottom or
    // left; either way the first litCount segments are lit.
    const bool on = s < litCount;
    if (!on) c = unlit(c);
    QRect seg = vertical ? QRect(r.left() + inset, r.bottom() - b + 1, thick - 2 * inset, b - a)
                         : QRect(r.left() + a, r.top() + inset, b - a, thick - 2 * inset);
    if (kind == BarKind::Reduction && vertical) seg.moveTop(r.top() + a);
    if (kind == BarKind::Reduction && !vertical) seg.moveLeft(r.right() - b + 1);
    p.fillRect(seg, c);
    if (on && seg.width() > 2 && seg.height() > 2) {
      // A little highlight on a lit segment.
      p.fillRect(vertical ? QRect(seg.left(), seg.top(), seg.width(), 1)
                          : QRect(seg.left(), seg.top(), 1, seg.height()),
                 c.lighter(130));
    }
  }
  p.restore();
}

int segmentsFor(int len) { return len >= 150 ? 32 : 12; }

// VU face per tape type (1..4) or the compressor's own.
struct VuFace {
  QColor face, scale, needle, red;
};

VuFace vuFaceFor(const QString& stem) {
  const int skin = stem.right(1).toInt();
  switch (skin) {
    case 1:
      return {QColor(0xe8, 0xdc, 0xb8), QColor(0x20, 0x1c, 0x18), QColor(0x10, 0x10, 0x10),
              QColor(0xc8, 0x20, 0x18)};
    case 2:
      return {QColor(0xd4, 0xe0, 0xc4), QColor(0x18, 0x22, 0x18), QColor(0x10, 0x10, 0x10),
              QColor(0xc8, 0x20, 0x18)};
    case 3:
      return {QColor(0x1c, 0x1e, 0x20), QColor(0xe8, 0xea, 0xec), QColor(0xff, 0x80, 0x30),
              QColor(0xff, 0x50, 0x40)};
    case 4:
      return {QColor(0xf4, 0xc8, 0x78), QColor(0x2a, 0x1c, 0x10), QColor(0x18, 0x10, 0x08),
              QColor(0xb0, 0x18, 0x10)};
    default:
      return {QColor(0xee, 0xe4, 0xcc), QColor(0x1a, 0x1a, 0x1a), QColor(0x10, 0x10, 0x10),
              QColor(0xc8, 0x20, 0x18)};
  }
}

// The scale of a VU face is drawn for a face at most this many rows high (the tape deck's upper
// face): a taller face (the deck's lower one) shows the same scale at its top, and its rows
// below the scale hold its legend. (The tape deck's VU-adjust read-out, laid over the lower
// face, hides with the face's meter shown: the face carries no plate for it.)
constexpr double kVuScaleRows = 43;

// t: the level's fraction of the VU scale, or for reduction the fraction of 20 dB reduced.
void vuMeter(QPainter& p, const QRect& r, double t, bool reduction, bool off, const VuFace& f,
             const Art& art) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.fillRect(r, pal::edgeLo());
  const QRect face = r.adjusted(2, 2, -2, -2);
  QLinearGradient g(face.topLeft(), face.bottomLeft());
  g.setColorAt(0, off ? f.face.darker(160) : f.face.lighter(104));
  g.setColorAt(1, off ? f.face.darker(190) : f.face.darker(108));
  p.fillRect(face, g);
  p.setClipRect(face);
  const double w = face.width();
  const double h = qMin<double>(face.height(), kVuScaleRows);
  const QPointF pivot(face.center().x(), face.top() + h - 1 + h * 0.55);
  const double radius = h * 1.18;
  const double span = 46.0;
  QColor scale = off ? f.scale.lighter(150) : f.scale;
  // The needle moves with the signal's amplitude: a mark at d dB sits at the fraction
  // (10^(d/20) - 0.1) / (10^(3/20) - 0.1) of the scale, -20 VU at the left, +3 at the right.
  // The gain-reduction scale runs from 0 at the right to 20 at the left.
  auto fraction = [](double db) {
    return (std::pow(10.0, db / 20.0) - 0.1) / (std::pow(10.0, 3 / 20.0) - 0.1);
  };
  auto angleOf = [&](double f) { return -span + 2 * span * f; };
  const QRectF arc(pivot.x() - radius, pivot.y() - radius, 2 * radius, 2 * radius);
  p.setPen(QPen(scale, 1));
  p.setBrush(Qt::NoBrush);
  p.drawArc(arc, qRound((90 - span) * 16), qRound(2 * span * 16));
  if (!reduction) {
    const double zero = angleOf(fraction(0));
    p.setPen(QPen(off ? f.red.darker(150) : f.red, 2.5, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(arc.adjusted(-1.5, -1.5, 1.5, 1.5), qRound((90 - span) * 16),
              qRound((span - zero) * 16));
  }
  struct Mark {
    double f;
    const char* text;
  };
  QVector<Mark> marks;
  if (reduction) {
    for (int db : {20, 15, 10, 5, 0})
      marks.append({1.0 - db / 20.0, db % 10 == 0 ? (db == 20   ? "20"
                                                     : db == 10 ? "10"
                                                                : "0")
                                                  : nullptr});
  } else {
    // The ends and the round levels first: a label that would crowd one of them is left out.
    const QPair<int, const char*> vu[] = {{-20, "-20"},  {0, "0"},     {3, "+3"},   {-10, "-10"},
                                          {-5, "-5"},    {-3, "-3"},   {-7, "-7"},  {-2, nullptr},
                                          {-1, nullptr}, {1, nullptr}, {2, nullptr}};
    for (const auto& m : vu) marks.append({fraction(m.first), m.second});
  }
  const TextStyle st = art.text.microStyle();
  LabelRow labels(art.text);
  // The scale's ink, sampled every half pixel: the arc, the red band, every tick and the tip of
  // the needle, which reaches as far as a minor tick.
  InkPoints scaleInk(r);
  for (double deg = -span; deg <= span; deg += 0.5) {
    for (double d = radius; d <= radius + h * 0.07; d += 0.5) scaleInk.add(polar(pivot, d, deg));
    if (!reduction && deg >= angleOf(fraction(0)))
      for (double d = radius; d <= radius + 3; d += 0.5) scaleInk.add(polar(pivot, d, deg));
  }
  for (const Mark& m : marks)
    for (double d = radius; d <= radius + (m.text ? h * 0.11 : h * 0.07); d += 0.5)
      scaleInk.add(polar(pivot, d, angleOf(m.f)));
  scaleInk.index();
  const auto clearOfScale = [&](const QRect& box) {
    // Two clear pixels, and one more for the lines' width and smoothing.
    return !scaleInk.anyIn(QRectF(box).adjusted(-3.5, -3.5, 3.5, 3.5));
  };
  for (const Mark& m : marks) {
    const double a = angleOf(m.f);
    const bool major = m.text != nullptr;
    const double tickEnd = radius + (major ? h * 0.11 : h * 0.07);
    p.setPen(QPen(scale, 1));
    p.drawLine(polar(pivot, radius, a), polar(pivot, tickEnd, a));
    if (major) {
      const QString t = QString::fromLatin1(m.text);
      const int tw = art.text.width(t, st);
      // Out along the tick's line, the nearest place that leaves two clear pixels between the
      // label and the scale (its arc, red band and ticks); inside the face, two clear pixels
      // from its edge, or not at all.
      for (double d = tickEnd + 1; d < tickEnd + h * 0.4; d += 0.5) {
        const QPointF at = polar(pivot, d, a);
        const QRect box(qRound(at.x() - tw / 2.0), qRound(at.y() - 2.5), tw, 5);
        if (!clearOfScale(box)) continue;
        if (face.adjusted(3, 3, -3, -3).contains(box))
          labels.draw(p, box.x(), box.y(), t,
                      (!reduction && m.f > fraction(0) + 0.01) ? f.red : scale, st);
        break;
      }
    }
  }
  // The legend stands where no position of the needle crosses it, two clear pixels from its
  // sweep. The needle reaches down from beyond the scale as far as it can while the legend
  // stands centred at the face's foot under it (down to the face's edge where the face is
  // tall); where even the shortest needle, its outer quarter, leaves no room there, the legend
  // moves up or out sideways, as little as it takes.
  const QString name = reduction ? QStringLiteral("GR") : QStringLiteral("VU");
  const TextStyle legend = art.text.mainStyle();
  const int lw = art.text.width(name, legend), lh = art.text.capHeight(legend);
  const QRect room = face.adjusted(3, 3, -3, -3);
  const double outer = radius + h * 0.07;
  const double shortest = radius * 0.75;
  const int middle = face.x() + (face.width() - lw + 1) / 2;
  const QRect foot(middle, room.bottom() - lh + 1, lw, lh);
  const auto sweepClears = [&](double inner, const QRect& box) {
    const QRectF keep = QRectF(box).adjusted(-2.5, -2.5, 2.5, 2.5);
    for (double deg = -span; deg <= span; deg += 0.5)
      for (double d = inner; d <= outer; d += 0.5)
        if (keep.contains(polar(pivot, d, deg))) return false;
    return true;
  };
  // Down to the face's lower edge at the scale's ends.
  const double longest = (pivot.y() - face.bottom()) / std::cos(qDegreesToRadians(span));
  double inner = shortest;
  QRect legendBox = foot;
  bool placed = false;
  if (room.contains(foot) && labels.clear(foot))
    for (double d = qMin(longest, shortest); d <= shortest && !placed; d += 0.5)
      if (sweepClears(d, foot)) {
        inner = d;
        placed = true;
      }
  InkPoints sweep(r);
  for (double deg = -span; deg <= span; deg += 0.5)
    for (double d = inner; d <= outer; d += 0.5) sweep.add(polar(pivot, d, deg));
  sweep.index();
  const auto fits = [&](const QRect& box) {
    return room.contains(box) && labels.clear(box) &&
           !sweep.anyIn(QRectF(box).adjusted(-2.5, -2.5, 2.5, 2.5));
  };
  const int legendY = qRound(face.y() + h * 0.55) + (9 - lh + 1) / 2;
  for (int dx = 0; dx < face.width() / 2 && !placed; ++dx)
    for (int x : {middle - dx, middle + dx}) {
      for (int dy = 0; dy < face.height() && !placed; ++dy)
        for (int y : {legendY + dy, legendY - dy})
          if (!placed && fits(QRect(x, y, lw, lh))) {
            legendBox = QRect(x, y, lw, lh);
            placed = true;
          }
      if (placed) break;
    }
  art.text.draw(p, legendBox.x(), legendBox.y(), name, scale, legend);
  // Needle. Where its line would run down beside the legend or onto it, its inner end stops
  // three clear rows above the legend: the line keeps out of the legend's box grown by three
  // rows up and down and four columns either side, and by the reach of its ink past the line
  // (half its width, its round cap and a pixel of smoothing). A needle ending two rows over the
  // legend, or just off its top corner, read as running into it. Elsewhere it keeps its full
  // length.
  const double a = reduction ? span - 2 * span * t : angleOf(t);
  const double pen = qMax(1.0, w / 90.0);
  const double reach = pen / 2 + 1;
  const QRectF keep = QRectF(legendBox).adjusted(-4 - reach, -3 - reach, 4 + reach, 3 + reach);
  double end = inner;
  for (double d = outer; d >= inner; d -= 0.25)
    if (keep.contains(polar(pivot, d, a))) {
      end = d + 0.25;
      break;
    }
  p.setPen(QPen(f.needle, pen, Qt::SolidLine, Qt::RoundCap));
  if (end < outer) p.drawLine(polar(pivot, end, a), polar(pivot, outer, a));
  p.setClipping(false);
  // Glass edge.
  p.setPen(QPen(QColor(255, 255, 255, 40), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(face).adjusted(0.5, 0.5, -0.5, -0.5));
  p.restore();
}

// The tape deck's peak meter: a row of LED dots with a short scale underneath.
void ledRow(QPainter& p, const QRect& r, double lit, int skin, const Art& art) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.fillRect(r, QColor(0x10, 0x10, 0x12));
  const int n = 17;
  const bool withScale = r.height() >= 20;
  const double rowH = withScale ? r.height() * 0.5 : r.height();
  const double pitch = (r.width() - 4.0) / n;
  const QColor tint[] = {pal::meterGreen(), pal::meterGreen(), QColor(0x70, 0xc8, 0xff),
                         pal::amber()};
  for (int i = 0; i < n; ++i) {
    // Dot 14 is 0 dB, dot 10 -5 (the first at or above -6): the meters' colour law, with the
    // deck's own tint below.
    QColor c = i < 10 ? tint[(skin + 3) % 4] : pal::meterSegment(i, 14, 10);
    const bool on = i < qRound(lit * n);
    const QRectF dot(r.left() + 2 + i * pitch + pitch * 0.12, r.top() + 1.5, pitch * 0.76,
                     rowH - 3);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? c : unlit(c));
    p.drawRoundedRect(dot, 1, 1);
  }
  if (withScale) {
    const QStringList marks = {"-20", "-10", "-5", "0", "+3"};
    const int at[] = {0, 6, 10, 14, 16};
    for (int i = 0; i < marks.size(); ++i) {
      const TextStyle st = art.text.microStyle();
      // Centred under its dot, but two clear columns inside the strip's edges (the meter's
      // frame), the end figures drawn in from them.
      const int w = art.text.width(marks[i], st);
      const int x = qRound(r.left() + 2 + (at[i] + 0.5) * pitch - w / 2.0);
      art.text.draw(p, qBound(r.left() + 2, x, r.right() - 1 - w),
                    qRound(r.top() + rowH + (r.height() - rowH - 5) / 2.0), marks[i], pal::inkDim(),
                    st);
    }
  }
  p.restore();
}

}  // namespace

void drawMeters(const ArtRow& row, QImage& img, const Art& art) {
  const QString stem = stemOf(row.name);
  const QString low = stem.toLower();
  const Theme th = themeFor(row.name);
  eachFrame(row, img, [&](QPainter& p, const QRect& r, int i) {
    const double t = row.frames > 1 ? double(i) / (row.frames - 1) : 1.0;
    const int len = qMax(r.width(), r.height());
    if (row.role == QLatin1String("level-bar")) {
      p.fillRect(r, QColor(0x0b, 0x0d, 0x0f));
      const QColor c = low.contains(QLatin1String("orange"))  ? pal::orange()
                       : low.contains(QLatin1String("green")) ? pal::meterGreen()
                                                              : pal::amber();
      if (low.contains(QLatin1String("outline"))) {
        p.setPen(c);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
      } else {
        p.fillRect(r.adjusted(0, 0, 0, 0), c.darker(115));
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), c.lighter(125));
      }
      return;
    }
    if (low.contains(QLatin1String("vumeter")) || low.startsWith(QLatin1String("sscmp_vu"))) {
      const bool reduction = low.endsWith(QLatin1String("_gr"));
      const bool off = low.endsWith(QLatin1String("_off"));
      // A gain-reduction strip's last frame is the top of its meter scale, where the meter
      // rests: no reduction.
      const double needle = reduction ? 1.0 - t : t;
      vuMeter(p, r, off ? 0.0 : needle, reduction, off,
              vuFaceFor(low.startsWith(QLatin1String("sscmp")) ? QString() : stem), art);
      return;
    }
    if (low.startsWith(QLatin1String("twlevelmeter")) ||
        low.startsWith(QLatin1String("odlevelmeter"))) {
      ledRow(p, r, t, stem.right(1).toInt(), art);
      return;
    }
    if (row.role == QLatin1String("meter-reduction") || low.contains(QLatin1String("_gr")) ||
        low.endsWith(QLatin1String("gr"))) {
      const bool green = low.contains(QLatin1String("green"));
      // Likewise a gain-reduction bar strip lights nothing in its last frame.
      segmentBar(p, r, segmentsFor(len), row.role == QLatin1String("meter-strip") ? 1.0 - t : 1.0,
                 green ? BarKind::Mono : BarKind::Reduction,
                 green ? pal::meterGreen() : pal::orange());
      return;
    }
    if (row.role == QLatin1String("meter-background")) {
      segmentBar(p, r, segmentsFor(len), 0.0, BarKind::Level, QColor());
      return;
    }
    // An image-strip meter lights one more segment a frame: its segments are laid out whole.
    const bool strip = row.role == QLatin1String("meter-strip");
    const int segs = strip ? qMax(row.frames - 1, 1) : segmentsFor(len);
    segmentBar(p, r, segs, t, BarKind::Level, th.accent, strip);
  });
}

}  // namespace artgen
