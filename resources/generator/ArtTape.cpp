// The tape deck: its electronics faces per tape type and record state, the small animated
// dials of the reverb editors, and the frames of the tape transport animations.
#include <QLinearGradient>
#include <QtMath>

#include "resources/generator/ArtCaptions.h"
#include "resources/generator/ArtDraw.h"

namespace artgen {

namespace {

struct TapeSkin {
  QString name;
  QColor plate, plateLo, engraving;
};

TapeSkin skinFor(const QString& stem) {
  if (stem.contains(QLatin1String("Swiss78")))
    return {QStringLiteral("SWISS 78"), QColor(0x5a, 0x5e, 0x62), QColor(0x3a, 0x3e, 0x42),
            QColor(0xe8, 0xea, 0xec)};
  if (stem.contains(QLatin1String("Swiss85")))
    return {QStringLiteral("SWISS 85"), QColor(0x24, 0x25, 0x27), QColor(0x14, 0x15, 0x16),
            QColor(0xd8, 0xda, 0xdc)};
  if (stem.contains(QLatin1String("America70")))
    return {QStringLiteral("AMERICA 70"), QColor(0x4a, 0x3e, 0x2c), QColor(0x2e, 0x26, 0x1a),
            QColor(0xf0, 0xd8, 0xa8)};
  // A light plate whose dark lettering stays readable down to its shaded foot.
  return {QStringLiteral("SWISS 70"), QColor(0x7a, 0x74, 0x68), QColor(0x62, 0x5d, 0x54),
          QColor(0x10, 0x0f, 0x0d)};
}

// The two machine pictures lie side by side at y 23 of the editor: without record the left one
// is 318 wide at x 24 and the right one starts at x 342; with record the left one narrows to 165
// and the right one starts at x 189, so the meters (x 203..330) fall into the right picture.
// The knobs and meters keep their places in both states, so each picture draws the whole deck's
// face in editor coordinates, moved to its own corner, and shows the part it covers.
constexpr int kDeckY = 23;
const QColor kReadoutPlate(0x0c, 0x0c, 0x0c);

int deckOffset(bool left, bool record) {
  if (left) return 24;
  return record ? 189 : 342;
}

// The sunken socket a knob stands in, centred in the knob's place and a little wider than its
// cap: dark on the upper left, lit on the lower right. The knob covers all but its rim.
void knobSocket(QPainter& p, const QRect& dial, const TapeSkin& s) {
  const QRectF place(dial);
  const QPointF c = place.center();
  const double radius = (qMin(place.width(), place.height()) / 2.0 - 0.5) * 0.74 + 1.5;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient rim(c - QPointF(radius, radius), c + QPointF(radius, radius));
  rim.setColorAt(0.3, s.plateLo.darker(260));
  // The lit side is the plate lightened, drawn towards the light lettering (or white on a plate
  // with dark lettering) until it stands at 3:1 against the plate: lightening a dark or brown
  // plate alone leaves the rim too faint to show round its black knob.
  const QColor lifted = s.plate.lighter(165);
  const QColor toward = s.engraving.lightness() > s.plate.lightness() ? s.engraving : Qt::white;
  QColor lit = lifted;
  for (int step = 1; step <= 10 && contrastRatio(lit, s.plate) < 3.0; ++step)
    lit = mix(lifted, toward, step / 10.0);
  rim.setColorAt(0.7, lit);
  p.setPen(QPen(QBrush(rim), 1.5));
  p.setBrush(s.plateLo.darker(160));
  p.drawEllipse(c, radius, radius);
  p.restore();
}

void deckFace(QPainter& p, const QRect& r, const QString& name, const Art& art) {
  const QString stem = stemOf(name);
  const TapeSkin s = skinFor(stem);
  const bool record = stem.contains(QLatin1String("_r_"));
  const bool left = stem.endsWith(QLatin1String("left"));
  fillVertical(p, r, s.plate, s.plateLo);
  bevel(p, r, s.plate.lighter(130), QColor(0x08, 0x08, 0x08));
  const TextStyle st = art.text.mainStyle();
  // Each half's record lamp with its REC mark and its machine name (editor coordinates); the
  // knob captions come from the caption table.
  struct Half {
    QPointF lamp;
    QPoint rec;
    int nameX;
  };
  const Half halves[2] = {{{38, 35}, {46, 32}, 74}, {{491, 35}, {461, 32}, 455}};
  const Half& h = halves[left ? 0 : 1];
  const QPoint corner(deckOffset(left, record), kDeckY);
  const QString rec = QStringLiteral("REC");
  const QRect recBox(h.rec, QSize(art.text.width(rec, st), art.text.capHeight(st)));
  const int nameWidth = art.text.width(s.name, st);
  const QRect nameBox(h.nameX - nameWidth / 2, 186, nameWidth, art.text.capHeight(st));
  // Brushed lines, which leave the captions, the REC mark and the name a plain ring of face.
  p.save();
  QRegion halos = captionHalos(name, art);
  for (const QRect& b : {recBox, nameBox})
    halos += b.translated(r.topLeft() - corner).adjusted(-2, -2, 2, 2);
  p.setClipRegion(QRegion(r) - halos, Qt::IntersectClip);
  for (int y = r.top() + 3; y < r.bottom(); y += 3)
    p.fillRect(QRect(r.left() + 1, y, r.width() - 2, 1), withAlpha(s.plateLo, 60));
  p.restore();
  p.save();
  p.setClipRect(r.adjusted(1, 1, -1, -1));
  p.translate(-deckOffset(left, record), -kDeckY);
  // The meter block (VU faces and level bars at x 203..330), on whichever picture holds it:
  // the left one without record, the right one with it.
  if (left != record) {
    well(p, QRect(203, 45, 128, 91), QColor(0x0a, 0x0a, 0x0a));
    well(p, QRect(203, 134, 128, 61), QColor(0x0a, 0x0a, 0x0a));
  }
  // The knobs' read-outs (editor coordinates) on dark plates: the value texts are red on the
  // Swiss faces and white on the others, and both read on the plate whatever the face.
  static const QRect readouts[] = {{124, 100, 29, 8}, {124, 172, 29, 8}, {60, 136, 29, 8},
                                   {378, 172, 24, 8}, {375, 100, 29, 8}, {441, 136, 29, 8}};
  for (const QRect& box : readouts) {
    p.fillRect(box.adjusted(-1, -1, 1, 1), kReadoutPlate);
    bevel(p, box.adjusted(-2, -2, 2, 2), s.plateLo.darker(260), s.plate.lighter(165));
  }
  // A socket in each knob's place: every caption of the face names a knob, and its control
  // rect is the knob's place in the form (picture coordinates, moved here to the editor's).
  if (art.captions)
    for (const PlacedCaption& c : art.captions->value(name))
      knobSocket(p, c.control.translated(corner - r.topLeft()), s);
  lamp(p, h.lamp, 4, pal::red(), record);
  art.text.draw(p, recBox.x(), recBox.y(), rec, s.engraving, st);
  art.text.draw(p, nameBox.x(), nameBox.y(), s.name, s.engraving, st);
  if (!left) screw(p, QPointF(496, 190), 3.5);
  p.restore();
}

// A small thumbwheel seen edge-on; the two frames of a pair differ by half a ridge.
void reverbDial(QPainter& p, const QRect& r, int n) {
  const QColor tone = (n == 4 || n == 5)   ? QColor(220, 221, 215)
                      : (n == 2 || n == 3) ? QColor(0, 204, 255)
                                           : QColor(255, 64, 64);
  const bool phase = n == 5 || n == 3 || n == 6;
  p.fillRect(r, pal::edgeLo());
  QLinearGradient g(r.topLeft(), r.topRight());
  g.setColorAt(0, QColor(0x20, 0x24, 0x28));
  g.setColorAt(0.5, QColor(0x5a, 0x62, 0x6a));
  g.setColorAt(1, QColor(0x20, 0x24, 0x28));
  p.fillRect(r.adjusted(1, 1, -1, -1), g);
  for (int y = r.top() + (phase ? 3 : 1); y < r.bottom(); y += 4)
    p.fillRect(QRect(r.left() + 2, y, r.width() - 4, 1), QColor(0x10, 0x12, 0x14));
  p.fillRect(QRect(r.left() + 1, r.center().y() - 1, 2, 3), tone);
}

void roller(QPainter& p, const QPointF& c, double radius, double angle, const QColor& body,
            const QColor& hub) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x08, 0x08, 0x08));
  p.drawEllipse(c, radius + 1, radius + 1);
  p.setBrush(body);
  p.drawEllipse(c, radius, radius);
  p.setPen(QPen(hub, 2));
  for (int k = 0; k < 3; ++k) p.drawLine(c, polar(c, radius - 1, angle + k * 120));
  p.setPen(Qt::NoPen);
  p.setBrush(hub);
  p.drawEllipse(c, 2, 2);
}

QImage transportFrame(const ArtRow& row, int frame, int frames) {
  const bool fresh = row.name.contains(QLatin1String("New"));
  QImage img(row.width, row.height, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(0x14, 0x13, 0x12));
  QPainter p(&img);
  // Drawn without smoothing: the GIF keeps a small exact palette.
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor tape = fresh ? QColor(0x2a, 0x2a, 0x30) : QColor(0x6a, 0x40, 0x22);
  const QColor tapeHi = fresh ? QColor(0x44, 0x46, 0x52) : QColor(0x8c, 0x5a, 0x30);
  const QColor body = fresh ? QColor(0x22, 0x24, 0x28) : QColor(0xb8, 0xbc, 0xc0);
  const QColor hub = fresh ? QColor(0x5a, 0xb4, 0xff) : QColor(0x50, 0x54, 0x58);
  const int h = row.height;
  const double angle = 360.0 * frame / frames;
  // The tape runs along the foot of everything it touches: three rows whose bottom row is the
  // packs' lowest, tangent to the guides' rims, in front of the heads and between capstan and
  // pinch roller.
  const int tapeTop = h - 10, tapeRows = 3, tapeBottom = tapeTop + tapeRows - 1;
  // Supply and take-up reels: a pack of tape round a spoked hub, the tape leaving each pack at
  // its foot.
  const struct { int x, pack; } reels[] = {{30, 12}, {500, 9}};
  for (const auto& reel : reels) {
    const QPointF c(reel.x, tapeBottom - reel.pack);
    p.setPen(tapeHi);
    p.setBrush(tape);
    p.drawEllipse(c, reel.pack, reel.pack);
    roller(p, c, 5, -angle, body, hub);
  }
  // Guides, the capstan and the pinch roller below the tape.
  for (int gx : {120, 410}) roller(p, QPointF(gx, tapeTop - 5), 5, -angle, body, hub);
  roller(p, QPointF(330, tapeTop - 4), 3, -angle * 2, QColor(0x90, 0x94, 0x98),
         QColor(0x30, 0x30, 0x30));
  // The pinch roller is smaller than the capstan: the rows under the tape hold it whole, clear
  // of the plate's bottom edge.
  roller(p, QPointF(330, tapeBottom + 3), 2, angle * 2, QColor(0x4a, 0x4c, 0x50),
         QColor(0x1a, 0x1a, 0x1a));
  // The heads: blocks whose faces the tape crosses, each with its gap above the tape.
  for (int hx : {205, 247}) {
    p.fillRect(QRect(hx, tapeTop - 9, 34, 9 + tapeRows), QColor(0x60, 0x62, 0x66));
    p.fillRect(QRect(hx, tapeTop - 9, 34, 1), QColor(0x80, 0x82, 0x86));
    p.fillRect(QRect(hx + 16, tapeTop - 6, 2, 6), QColor(0x20, 0x20, 0x20));
  }
  // The running tape, from pack to pack, in front of heads and rollers; its pattern moves a
  // fraction of its period a frame.
  const int from = reels[0].x, to = reels[1].x;
  p.fillRect(QRect(from, tapeTop, to - from + 1, tapeRows), tape);
  const int period = 16;
  const int shift = frame * period / frames;
  p.save();
  p.setClipRect(QRect(from, tapeTop, to - from + 1, tapeRows));
  for (int x = from - period + shift; x <= to; x += period)
    p.fillRect(QRect(x, tapeTop + 1, 5, 1), tapeHi);
  p.restore();
  // Plate edges.
  p.fillRect(QRect(0, 0, row.width, 1), QColor(0x3a, 0x36, 0x30));
  p.fillRect(QRect(0, h - 1, row.width, 1), QColor(0x06, 0x06, 0x06));
  return img;
}

}  // namespace

QColor tapeEngraving(const QString& name) { return skinFor(stemOf(name)).engraving; }

void drawTape(const ArtRow& row, QImage& img, const Art& art) {
  const QString stem = stemOf(row.name);
  eachFrame(row, img, [&](QPainter& p, const QRect& r, int) {
    if (row.role == QLatin1String("animation-frame")) {
      reverbDial(p, r, stem.right(1).toInt());
      return;
    }
    deckFace(p, r, row.name, art);
  });
}

QVector<QImage> tapeAnimation(const ArtRow& row, const Art&) {
  QVector<QImage> out;
  for (int f = 0; f < row.frames; ++f) out.append(transportFrame(row, f, row.frames));
  return out;
}

}  // namespace artgen
