// Knobs: one frame per position, the pointer sweeping the knob's range across the frames.
// Console knobs carry a lit value ring; the add-on editors' knobs are skirted hardware knobs
// with a tick scale; switch knobs have an off position before their arc.
#include <cmath>

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QtMath>

#include "resources/generator/ArtCaptions.h"
#include "resources/generator/ArtDraw.h"
#include "resources/generator/KnobRings.h"
#include "rules/fx/EffectFormatTables.h"

namespace artgen {

namespace {

struct KnobLook {
  QColor cap = QColor(0x30, 0x36, 0x3d);
  QColor capLight = QColor(0x5a, 0x63, 0x6d);
  QColor pointer = pal::white();
  QColor ring = pal::amber();
  QColor ticks = pal::inkDim();
  bool valueRing = false;                // console knob: a ring round the cap
  KnobRing lit = KnobRing::FromMinimum;  // how the ring lights the value
  bool scale = false;                    // tick scale around the cap
  bool skirt = false;                    // metal skirt under the cap
  bool dim = false;
};

// The four-position knobs whose forms give click scopes, one per position. Each knob is drawn
// about the point it turns about, the middle of its form's active area (`effective`), and each
// position stands where the knob's angle rule puts its value, which lies in the scope that
// selects it. Compass angles in degrees; the Zud100 mode knob turns counter-clockwise over the
// lower arc (its form turns `clockwise` off), so its angles run on past -180.
struct ScopedKnob {
  const char* stem;
  double angles[4];
  QPointF hub;  // the pixel the knob turns about
  double size;  // the knob's diameter: the active area's smaller side
};

const ScopedKnob* scopedKnob(const QString& stem) {
  static const ScopedKnob knobs[] = {
      {"vph_Vo_Stage", {-150, -120, -90, -60}, QPointF(39, 41), 79},   // vintage phaser STAGE
      {"mx1_Vo_Mode", {-135, -165, -195, -225}, QPointF(25, 25), 51},  // Zud100 MODE
      {"dph_Vo_Mode", {-45, -15, 15, 45}, QPointF(23, 30), 47},        // dual phaser MODE
      // The vintage EQ's LO CUT and HI CUT type selectors: one position to each corner, where
      // the frame carries the legend of its filter type (typeLegends).
      {"VEQVo_LC", {-135, -45, 45, 135}, QPointF(22, 21), 29},
      {"VEQVo_HC", {-135, -45, 45, 135}, QPointF(22, 21), 29},
  };
  for (const ScopedKnob& k : knobs)
    if (stem == QLatin1String(k.stem)) return &k;
  return nullptr;
}

// The knobs whose forms give an active area short of their frame (the knob turns about the
// area's middle and takes presses inside it alone), in frame coordinates: the phasers' and the
// Zud100's. The vintage phaser's COLOR knob's area stands eight rows down its 48 x 55 frame;
// the speed knobs' frames are taller and wider than their areas.
const QRect* activeArea(const QString& stem) {
  static const struct {
    const char* stem;
    QRect area;
  } areas[] = {
      {"vph_Vo_Color", QRect(0, 8, 45, 45)}, {"vph_Vo_Color_dis", QRect(0, 8, 45, 45)},
      {"vph_Vo_Speed", QRect(0, 0, 45, 45)}, {"vph_Vo_Manual", QRect(0, 0, 45, 44)},
      {"vph_Vo_Depth", QRect(0, 0, 45, 44)}, {"vph_Vo_Feedback", QRect(0, 0, 45, 44)},
      {"mx1_Vo_Speed", QRect(0, 0, 51, 51)},
  };
  for (const auto& a : areas)
    if (stem == QLatin1String(a.stem)) return &a.area;
  return nullptr;
}

// The vintage EQ's outer band types as legends in the corners of the selector's frame, each a
// small response curve in the scale's ink, pixel by pixel, clockwise from the lower left: the
// second-order cut (steep, falling off the bottom), the first-order cut (gentle), the
// first-order shelf (a gentle step to a lower level) and the second-order shelf (a steep step).
// The low band's curves fall to the left, the high band's to the right.
void typeLegends(QPainter& p, const QRect& r, bool high, const QColor& ink) {
  static const char* const curves[4][6] = {
      {"...#######", "...#......", "..#.......", "..#.......", ".#........", ".#........"},
      {".....#####", "....#.....", "...#......", "..#.......", ".#........", "#........."},
      {".......###", ".....##...", "...##.....", "###.......", "..........", ".........."},
      {".....#####", ".....#....", ".....#....", "#####.....", "..........", ".........."}};
  const QPoint corners[4] = {QPoint(1, r.height() - 7), QPoint(1, 1), QPoint(r.width() - 11, 1),
                             QPoint(r.width() - 11, r.height() - 7)};
  for (int t = 0; t < 4; ++t)
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 10; ++x)
        if (curves[t][y][x] == '#')
          p.fillRect(QRect(r.topLeft() + corners[t] + QPoint(high ? 9 - x : x, y), QSize(1, 1)),
                     ink);
}

// The Vuze276 RATIO knob (47 x 49 frames) stands 38 wide at the foot of its frame: the legend
// of its top position fits in the rows above it, five clear rows under the knob's caption (two
// or three read as the caption's value).
const QRectF kVuzeRatioKnob(4.5, 11, 38, 38);
// The ratio texts of the knob's positions: the effect's value texts of its ratio parameter.
constexpr int kVuzeRatioTexts = 47;

// Angle of frame i of n.
double frameAngle(const ArtRow& row, int i, int n) {
  const QString low = stemOf(row.name).toLower();
  const ScopedKnob* scoped = scopedKnob(stemOf(row.name));
  if (scoped && n == 4) return scoped->angles[i];
  if (n == 52 && low.contains(QLatin1String("speed"))) {
    // Switch knob: frame 0 is the off position below the arc; frames 4..51 are the arc.
    if (i < 4) return -156.0;
    return -132.0 + 282.0 * (i - 4) / 47.0;
  }
  if (n <= 6) {
    // Rotary switch: 40 degrees a step, centred.
    const double sweep = 40.0 * (n - 1);
    return -sweep / 2 + (n > 1 ? sweep * i / (n - 1) : 0);
  }
  return knobAngle(n > 1 ? double(i) / (n - 1) : 0.0);
}

void drawKnob(QPainter& p, const QRectF& frame, double angle, double startAngle, double endAngle,
              const KnobLook& k, int steps) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const double size = qMin(frame.width(), frame.height());
  const QPointF c = frame.center();
  const double outer = size / 2.0 - 0.5;
  double capR = outer;
  if (k.valueRing) capR = outer * 0.70;
  if (k.scale) capR = outer * 0.74;

  if (k.valueRing) {
    const double rr = outer - 1.2;
    const QRectF ringBox(c.x() - rr, c.y() - rr, 2 * rr, 2 * rr);
    QPen track(k.dim ? pal::inkOff().darker(150) : QColor(0x0c, 0x0e, 0x11), qMax(1.6, size * 0.09),
               Qt::SolidLine, Qt::FlatCap);
    p.setPen(track);
    // Qt arcs run counter-clockwise from three o'clock, in 1/16 degree.
    auto qtAngle = [](double clockDeg) { return 90.0 - clockDeg; };
    p.drawArc(ringBox, qRound(qtAngle(startAngle) * 16), qRound(-(endAngle - startAngle) * 16));
    const double from = k.lit == KnobRing::FromCentre ? 0.0 : startAngle;
    const bool lights = k.lit == KnobRing::FromMinimum || k.lit == KnobRing::FromCentre;
    if (lights && !k.dim && qAbs(angle - from) > 0.5) {
      QPen lit(k.ring, qMax(1.6, size * 0.09), Qt::SolidLine, Qt::FlatCap);
      p.setPen(lit);
      p.drawArc(ringBox, qRound(qtAngle(from) * 16), qRound(-(angle - from) * 16));
    }
  }
  if (k.scale) {
    p.setPen(QPen(k.ticks, qMax(1.0, size * 0.03)));
    const int n = steps > 0 && steps <= 12 ? steps : 11;
    for (int i = 0; i < n; ++i) {
      const double a = startAngle + (endAngle - startAngle) * (n > 1 ? double(i) / (n - 1) : 0);
      const bool major = steps > 0 && steps <= 12 ? true : (i % 5 == 0);
      p.drawLine(polar(c, outer - (major ? size * 0.11 : size * 0.07), a), polar(c, outer, a));
    }
  }
  if (k.skirt) {
    QRadialGradient sg(c, capR);
    sg.setColorAt(0.75, QColor(0xb0, 0xb6, 0xbc));
    sg.setColorAt(1, QColor(0x5a, 0x60, 0x66));
    p.setPen(QPen(pal::edgeLo(), 1));
    p.setBrush(sg);
    p.drawEllipse(c, capR, capR);
    p.setPen(QPen(k.dim ? pal::inkOff() : QColor(0x20, 0x22, 0x24), qMax(1.0, size * 0.04)));
    p.drawLine(polar(c, capR * 0.8, angle), polar(c, capR - 0.5, angle));
    capR *= 0.76;
  }
  // Shadow, body, top face.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 90));
  p.drawEllipse(c + QPointF(0, size * 0.03), capR, capR);
  QLinearGradient body(c.x(), c.y() - capR, c.x(), c.y() + capR);
  body.setColorAt(0, k.capLight);
  body.setColorAt(1, k.cap.darker(130));
  p.setPen(QPen(pal::edgeLo(), 1));
  p.setBrush(body);
  p.drawEllipse(c, capR, capR);
  const double topR = capR * 0.78;
  QRadialGradient top(c - QPointF(topR * 0.3, topR * 0.4), topR * 1.3);
  top.setColorAt(0, k.capLight.lighter(112));
  top.setColorAt(1, k.cap);
  p.setPen(Qt::NoPen);
  p.setBrush(top);
  p.drawEllipse(c, topR, topR);
  // Pointer. A dimmed knob's pointer is a grey well off its cap's middle tone, so the knob still
  // shows where it stands (the off ink alone sank into a dark cap).
  QColor pointer = k.pointer;
  if (k.dim) {
    const int g = qGray(mix(k.cap, k.capLight, 0.5).rgb());
    const int v = g < 128 ? qMin(255, g + 72) : qMax(0, g - 72);
    pointer = QColor(v, v, v);
  }
  p.setPen(QPen(pointer, qMax(1.2, size * 0.075), Qt::SolidLine, Qt::RoundCap));
  p.drawLine(polar(c, capR * 0.25, angle), polar(c, capR * 0.92, angle));
  p.restore();
}

// A disabled knob: greyed cap, no lit pointer.
void dim(KnobLook& k) {
  k.dim = true;
  const QColor grey(0x4a, 0x4e, 0x52);
  k.cap = mix(k.cap, grey, 0.7).darker(120);
  k.capLight = mix(k.capLight, grey, 0.7);
  k.ticks = mix(k.ticks, grey, 0.6);
}

// Knobs with a lit value ring: the console's and the surround-field editors'.
bool ringKnob(const ArtRow& row) {
  const bool console = !themeFor(row.name).hardware && !row.name.contains('/');
  return console || row.name.startsWith(QLatin1String("Ambio/")) ||
         row.name.startsWith(QLatin1String("FieldRotation/"));
}

KnobLook lookFor(const ArtRow& row, int column) {
  KnobLook k;
  const Theme th = themeFor(row.name);
  const QString low = stemOf(row.name).toLower();
  if (ringKnob(row)) {
    k.valueRing = true;
    k.ring = th.accent;
    // The single pictures stand for the attenuator and the fixed send level: levels. A strip
    // nobody has decided shows its pointer alone, true for any value.
    if (row.role == QLatin1String("knob-strip")) {
      k.lit = knobStripRing(stemOf(row.name));
      if (k.lit == KnobRing::Undecided) k.lit = KnobRing::PointerOnly;
    }
    return k;
  }
  k.scale = true;
  k.ticks = mix(th.ink, th.surface, 0.35);
  if (low.startsWith(QLatin1String("twvo"))) {
    // One column per tape type: Swiss 70, Swiss 78, Swiss 85, America 70.
    const QColor caps[] = {QColor(0x22, 0x22, 0x22), QColor(0x4a, 0x4c, 0x50),
                           QColor(0xa8, 0xae, 0xb4), QColor(0xc9, 0xbb, 0x98)};
    const QColor pointers[] = {QColor(0xf0, 0xe8, 0xd0), pal::white(), QColor(0x20, 0x20, 0x20),
                               pal::red()};
    k.cap = caps[column % 4];
    k.capLight = k.cap.lighter(column >= 2 ? 118 : 190);
    k.pointer = pointers[column % 4];
    k.skirt = column == 1;
    return k;
  }
  if (low.startsWith(QLatin1String("sscompvo"))) {
    k.cap = QColor(0x8c, 0x92, 0x98);
    k.capLight = QColor(0xd4, 0xd8, 0xdc);
    k.pointer = QColor(0x18, 0x18, 0x18);
  } else if (low.startsWith(QLatin1String("rede260vo"))) {
    k.cap = QColor(0x1c, 0x1c, 0x1c);
    k.capLight = QColor(0x50, 0x50, 0x50);
    k.pointer = pal::white();
    k.skirt = true;
  } else if (low.startsWith(QLatin1String("veq"))) {
    k.cap = QColor(0x20, 0x24, 0x28);
    k.capLight = QColor(0x56, 0x5e, 0x66);
    k.pointer = th.accent.lighter(120);
    k.skirt = low.contains(QLatin1String("_g")) || low.contains(QLatin1String("volume"));
  } else {
    // Phasers: cream caps with a dark pointer.
    k.cap = QColor(0xb8, 0xa8, 0x8a);
    k.capLight = QColor(0xf0, 0xe6, 0xd2);
    k.pointer = QColor(0x30, 0x20, 0x18);
  }
  if (low.endsWith(QLatin1String("_dis")) || row.role == QLatin1String("knob-disabled")) dim(k);
  return k;
}

// The legends round one knob whose form rectangle is `dial`.
void vuzeRatioLegendsAt(QPainter& p, const QRect& dial, const QColor& ink, const Art& art) {
  const fx::FxTextTable& table = fx::TextTableOf(kVuzeRatioTexts);
  const TextStyle micro = art.text.microStyle();
  const int h = art.text.capHeight(micro);
  const QRectF knob = kVuzeRatioKnob.translated(dial.topLeft());
  // The ticks end on the knob's rim; each legend stands beyond its tick's end, two clear pixels
  // from the tick (its square cap reaches a pixel past the end): the top one above it, the
  // side ones beside it, level with it (the outer two) or above it (the inner two).
  const double rim = knob.width() / 2 - 0.5;
  for (int i = 0; i < table.count; ++i) {
    const QString text = QString::fromLatin1(table.texts[i]).trimmed();
    const int w = art.text.width(text, micro);
    const double a = frameAngle(ArtRow(), i, table.count);
    const QPointF end = polar(knob.center(), rim, a);
    int x = 0, y = 0;
    if (qAbs(a) < 1) {
      x = qRound(end.x() - w / 2.0);
      y = int(std::floor(end.y())) - 3 - h;
    } else {
      x = a < 0 ? int(std::floor(end.x())) - 3 - w : int(std::ceil(end.x())) + 3;
      y = qAbs(a) > 60 ? qRound(end.y() - h / 2.0) : int(std::floor(end.y())) - 1 - h;
    }
    art.text.draw(p, x, y, text, ink, micro);
  }
}

// The Zud100 mode knob's legends: the console's text of each value of the knob's parameter,
// beyond each position's tick along its line, three clear pixels from the tick's end.
void zudModeLegendsAt(QPainter& p, const QRect& dial, const QColor& ink, const Art& art) {
  const ScopedKnob* s = scopedKnob(QStringLiteral("mx1_Vo_Mode"));
  const QStringList texts = zudModeTexts();
  const TextStyle micro = art.text.microStyle();
  const int h = art.text.capHeight(micro);
  const QPointF hub = QPointF(dial.topLeft()) + s->hub + QPointF(0.5, 0.5);
  const double outer = s->size / 2 - 0.5;
  for (int i = 0; i < texts.size() && i < 4; ++i) {
    const int w = art.text.width(texts[i], micro);
    const double a = qDegreesToRadians(s->angles[i]);
    // The box's reach along the line, from its middle to its edge.
    const double reach = qAbs(std::sin(a)) * w / 2.0 + qAbs(std::cos(a)) * h / 2.0;
    const QPointF mid = polar(hub, outer + 3 + reach, s->angles[i]);
    art.text.draw(p, qRound(mid.x() - w / 2.0), qRound(mid.y() - h / 2.0), texts[i], ink, micro);
  }
}

}  // namespace

void zudModeLegends(QPainter& p, const QString& picture, const QColor& ink, const Art& art) {
  if (!art.captions) return;
  for (const PlacedCaption& c : art.captions->value(picture))
    if (c.text == QLatin1String("MODE")) zudModeLegendsAt(p, c.control, ink, art);
}

void drawKnobs(const ArtRow& row, QImage& img, const Art&) {
  const QString stem = stemOf(row.name);
  // Single-frame knob pictures stand for one position of a family of frames.
  if (row.role != QLatin1String("knob-strip")) {
    double t = 0.5;
    KnobLook k = lookFor(row, 0);
    const QRegularExpressionMatch att =
        QRegularExpression(QStringLiteral("_31-(\\d+)ATT$")).match(stem);
    if (att.hasMatch()) t = (att.captured(1).toInt() - 1) / 30.0;
    // The fixed-level pictures "..._8-N" are frame N (counted from 1) of the 31-frame level
    // strip "CHgt_8_strip", its ring lit as the strip lights it; frame 1 stands for a send
    // switched off.
    const QRegularExpressionMatch fixed =
        QRegularExpression(QStringLiteral("CHgt_8-(\\d+)$")).match(stem);
    if (fixed.hasMatch()) {
      t = qBound(0, fixed.captured(1).toInt() - 1, 30) / 30.0;
      k.lit = knobStripRing(QStringLiteral("CHgt_8_strip"));
      if (t == 0.0) k.dim = true;
    }
    if (row.role == QLatin1String("knob-disabled") && !k.dim) dim(k);
    eachFrame(row, img, [&](QPainter& p, const QRect& r, int) {
      drawKnob(p, QRectF(r), knobAngle(t), -135, 135, k, 0);
    });
    return;
  }
  const int perColumn = row.rows();
  eachFrame(row, img, [&](QPainter& p, const QRect& r, int i) {
    const int column = row.layout == Layout::Grid ? i / perColumn : 0;
    const int pos = row.layout == Layout::Grid ? i % perColumn : i;
    const int n = row.layout == Layout::Grid ? perColumn : row.frames;
    const KnobLook k = lookFor(row, column);
    const double a = frameAngle(row, pos, n);
    const double first = frameAngle(row, n == 52 ? 4 : 0, n);
    const double last = frameAngle(row, n - 1, n);
    QRectF box(r);
    if (r.width() > r.height() + 4)
      box = QRectF(r.x() + (r.width() - r.height()) / 2.0, r.y(), r.height(), r.height());
    if (stem == QLatin1String("SSCompVo_Ratio")) box = kVuzeRatioKnob.translated(r.topLeft());
    if (const QRect* area = activeArea(stem)) {
      // Drawn about the point the knob turns about, the middle of its form's active area, and
      // inside that area, where a press takes it (a press beside it starts nothing).
      const QPointF hub = QPointF(r.topLeft()) +
                          QPointF(area->x() + area->width() / 2, area->y() + area->height() / 2) +
                          QPointF(0.5, 0.5);
      const double size = qMin(area->width(), area->height()) - 2;
      box = QRectF(hub.x() - size / 2, hub.y() - size / 2, size, size);
    }
    if (const ScopedKnob* s = scopedKnob(stemOf(row.name))) {
      const QPointF hub = QPointF(r.topLeft()) + s->hub + QPointF(0.5, 0.5);  // the pixel's middle
      box = QRectF(hub.x() - s->size / 2, hub.y() - s->size / 2, s->size, s->size);
    }
    drawKnob(p, box, a, first, last, k, n <= 6 ? n : 0);
    if (n == 52 && first != frameAngle(row, 0, n)) {
      // A switch knob's off position has its tick, where its pointer stands, as the arc's ends.
      const double size = qMin(box.width(), box.height());
      const double outer = size / 2.0 - 0.5;
      const double off = frameAngle(row, 0, n);
      p.save();
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(k.ticks, qMax(1.0, size * 0.03)));
      p.drawLine(polar(box.center(), outer - size * 0.11, off), polar(box.center(), outer, off));
      p.restore();
    }
    if (stem == QLatin1String("VEQVo_LC") || stem == QLatin1String("VEQVo_HC"))
      typeLegends(p, r, stem.endsWith(QLatin1String("HC")), k.ticks);
  });
}

void vuzeRatioLegends(QPainter& p, const QString& picture, const QColor& ink, const Art& art) {
  if (!art.captions) return;
  for (const PlacedCaption& c : art.captions->value(picture))
    if (c.text == QLatin1String("RATIO")) vuzeRatioLegendsAt(p, c.control, ink, art);
}

}  // namespace artgen
