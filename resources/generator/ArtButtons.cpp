// Buttons and switches: console keys in their states (off, lit, pressed, disabled) with their
// labels, round push buttons, foot switches, toggle levers and the round direction buttons.
#include <cmath>

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QtMath>

#include "resources/generator/ArtDraw.h"
#include "resources/generator/KeyLabels.h"

namespace artgen {

namespace {

// What a button shows and how: the key's face and the colour it lights in.
struct Face : KeyFace {
  QColor lit;
};

Face faceFor(const ArtRow& row, const Theme& th) {
  Face f;
  static_cast<KeyFace&>(f) = keyFace(row);
  const QString low = stemOf(row.name).toLower();
  f.lit = litColourFor(row.name, row.label, th.accent);
  // The three reverb editors' keys light alike, in the keys' amber: their accents (the hall's
  // silver, the plate's red, the room's cyan) stay on their panels, and the hall's silver would
  // read as an unlit key.
  if (low.startsWith(QLatin1String("reverb"))) f.lit = pal::amber();
  // The channel keys of the strips and the Selected Channel light by one rule: a key that
  // switches a processing block on or off lights green, as the channel's ON key does; a key
  // that selects (the channel, its stereo, bus and surround assignments) lights in the amber
  // every other selecting key lights in.
  static const QRegularExpression channelKey(QStringLiteral("^(cs_|4\\d{3}_ch(de|gt|eq)?_|ly_r)"));
  if (channelKey.match(low).hasMatch()) {
    static const QStringList processing = {QStringLiteral("GATE"),  QStringLiteral("COMP"),
                                           QStringLiteral("EQ"),    QStringLiteral("INSERT"),
                                           QStringLiteral("DELAY"), QStringLiteral("DIRECT"),
                                           QStringLiteral("PHASE")};
    static const QRegularExpression selection(QStringLiteral("^(SEL|ST|[1-8])$"));
    if (processing.contains(row.label)) f.lit = pal::green();
    if (selection.match(row.label).hasMatch() || low.startsWith(QLatin1String("ly_r")))
      f.lit = pal::amber();
  }
  if (QRegularExpression(QStringLiteral("psw_tc[s12e](_|$)")).match(low).hasMatch()) {
    // Capture buttons light in their mode's colour.
    f.lit = low.endsWith(QLatin1String("_src"))   ? pal::amber()
            : low.endsWith(QLatin1String("_mon")) ? pal::green()
            : low.endsWith(QLatin1String("_lis")) ? pal::cyan()
                                                  : pal::red();
  }
  return f;
}

// The colours a painter's picture shows in a region (painter coordinates).
QVector<QColor> coloursUnder(const QPainter& p, const QImage& img, const QRegion& region) {
  QVector<QColor> out;
  for (const QRect& part : p.transform().map(region)) {
    const QRect at = part & img.rect();
    for (int y = at.top(); y <= at.bottom(); ++y)
      for (int x = at.left(); x <= at.right(); ++x) out.append(QColor::fromRgba(img.pixel(x, y)));
  }
  return out;
}

// A horizontal slide toggle: the knob sits right when on.
void slideToggle(QPainter& p, const QRect& r, bool on, bool pressed, const Theme& th,
                 const QColor& lit) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF track = QRectF(r).adjusted(1.5, r.height() * 0.22, -1.5, -r.height() * 0.22);
  p.setPen(QPen(th.edgeLo, 1));
  p.setBrush(on ? mix(th.surface, lit, 0.45) : th.base);
  p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
  const double kw = r.width() * 0.45;
  const QRectF knob(on ? r.right() - kw - 0.5 : r.left() + 0.5, r.top() + 0.5, kw,
                    r.height() - 1.0);
  QLinearGradient g(knob.topLeft(), knob.bottomLeft());
  g.setColorAt(0, pressed ? th.raised : th.raised.lighter(150));
  g.setColorAt(1, th.raised.darker(120));
  p.setBrush(g);
  p.drawRoundedRect(knob, 2, 2);
  p.setPen(QPen(on ? lit : th.inkDim, 1));
  p.drawLine(QPointF(knob.center().x(), knob.top() + 3),
             QPointF(knob.center().x(), knob.bottom() - 3));
  p.restore();
}

void buttonFace(QPainter& p, const QImage& img, const ArtRow& row, const QRect& r, KeyState s,
                const Face& f, const Theme& th, const Art& art, bool litWhilePressed = false) {
  if (f.toggle) {
    slideToggle(p, r, s == KeyState::On, s == KeyState::Down, th, f.lit);
    return;
  }
  const QRect box =
      f.round ? roundKey(p, QRectF(r), s, th, f.lit) : key(p, r, s, th, f.lit, f.flat);
  QColor inkColour = keyInk(s, th, f.lit);
  if (litWhilePressed) inkColour = f.lit;
  if (!f.icon.isEmpty()) {
    QRectF ib = QRectF(box).adjusted(1, 1, -1, -1);
    if (f.icon.startsWith(QLatin1String("speaker")) || f.icon == QLatin1String("no-speaker"))
      ib = QRectF(box).adjusted(2, 0, -2, 0);
    drawIcon(p, ib, f.icon, inkColour);
  } else if (!f.text.isEmpty()) {
    const QRect area = keyLabelArea(r, f);
    const KeyLabelFaces::Label l =
        art.keyFaces ? art.keyFaces->label(row, f.text, area.size())
                     : KeyLabelFaces::Label{
                           f.text, art.text.fit(f.text, area.width(), area.height()), false};
    const int w = art.text.width(l.text, l.style), h = art.text.capHeight(l.style);
    QPoint at(area.x() + (area.width() - w + 1) / 2, area.y() + (area.height() - h + 1) / 2);
    // Pressed, the label sinks a pixel where its area leaves the row for it.
    if (s == KeyState::Down && at.y() + h <= area.bottom()) at.ry() += 1;
    // The label reads on the face round it; a disabled key's label stays dim: it reads as not
    // available.
    const QRegion round =
        keyFaceRegion(r, f) & QRegion(QRect(at, QSize(w, h)).adjusted(-1, -1, 1, 1));
    if (s != KeyState::Disabled) inkColour = readableInk(inkColour, coloursUnder(p, img, round));
    art.text.draw(p, at.x(), at.y(), l.text, inkColour, l.style);
  } else if (f.round) {
    // The vintage EQ's momentary FLAT key is only ever at rest or held: held, its lamp lights
    // in the sunken face, as the TYPE key's does.
    const bool litHeld = stemOf(row.name).startsWith(QLatin1String("VEQFlatSW"));
    lamp(p, QRectF(box).center(), qMax(1.5, box.width() * 0.22), f.lit,
         s == KeyState::On || (litHeld && s == KeyState::Down));
  } else if (stemOf(row.name).startsWith(QLatin1String("Rede260SWKnee")) ||
             stemOf(row.name).startsWith(QLatin1String("VEQTypeSW"))) {
    // The compressor's knee and link keys and the vintage EQ's momentary TYPE key carry no
    // word (the panel names them): a lamp in the face, dark at rest and lit while the key is
    // held, tells the two pictures apart.
    lamp(p, QRectF(box).center(), 3, pal::yellow(), s == KeyState::Down || s == KeyState::On);
  }
}

KeyState stateOfRole(const QString& role) {
  if (role == QLatin1String("button-on")) return KeyState::On;
  if (role == QLatin1String("button-down")) return KeyState::Down;
  if (role == QLatin1String("button-disabled")) return KeyState::Disabled;
  return KeyState::Off;
}

// The round direction button: a ring split into halves (3 frames: 1 upper, 2 lower) or quarters
// (5 frames: 1 up, 2 down, 3 left, 4 right), one part lit per frame, the label in the middle.
void circleButton(QPainter& p, const QRect& r, int frame, int frames, const QString& label,
                  const Theme& th, const Art& art) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF outer = QRectF(r).adjusted(1, 1, -1, -1);
  const QPointF c = outer.center();
  const double ro = outer.width() / 2;
  // The inner disc holds the legend: wide enough for the longest (R-RATIO) in the micro face.
  const double ri = ro * 0.62;
  const int parts = frames == 5 ? 4 : 2;
  for (int k = 0; k < parts; ++k) {
    const bool lit = frame == k + 1;
    const double span = 360.0 / parts;
    // Frame n lights the part the key reports as n: quarters up, down, left, right; halves
    // upper and lower. Angles count anticlockwise from three o'clock, as QPainterPath does.
    static const double kQuarterCentre[4] = {90, 270, 180, 0};
    const double start = parts == 4 ? kQuarterCentre[k] + span / 2 : (k == 0 ? 180 : 0);
    QPainterPath path;
    path.arcMoveTo(outer, start);
    path.arcTo(outer, start, -span);
    const QRectF inner(c.x() - ri, c.y() - ri, 2 * ri, 2 * ri);
    path.arcTo(inner, start - span, span);
    path.closeSubpath();
    p.setPen(QPen(th.edgeLo, 1.5));
    QRadialGradient g(c, ro);
    g.setColorAt(0.5, lit ? mix(th.raised, th.accent, 0.55) : th.raised.lighter(115));
    g.setColorAt(1, lit ? mix(th.raised, th.accent, 0.3) : th.raised.darker(110));
    p.setBrush(g);
    p.drawPath(path);
    // Arrow on each part.
    const double mid = parts == 4 ? -(start - span / 2) + 90 : (k == 0 ? 0 : 180);
    const QPointF tip = polar(c, (ro + ri) / 2 + 4, mid);
    p.setPen(Qt::NoPen);
    p.setBrush(lit ? pal::white() : th.inkDim);
    p.drawPolygon(QPolygonF({tip, polar(tip, 6, mid + 180 - 40), polar(tip, 6, mid + 180 + 40)}));
  }
  p.setPen(QPen(th.edgeLo, 1));
  p.setBrush(th.surface);
  p.drawEllipse(c, ri - 1, ri - 1);
  p.restore();
  // The legend stands two clear pixels inside the disc's outline (drawn at ri - 1, its ink
  // reaching ri - 0.5), not on it nor on the line between the halves beyond it: the largest
  // face whose text fits the disc's chord at the height of the main capitals.
  const double clearRadius = ri - 0.5 - 1 - 2;
  const double capHalf = art.text.capHeight(art.text.mainStyle()) / 2.0;
  const int chord = 2 * int(std::floor(std::sqrt(clearRadius * clearRadius - capHalf * capHalf)));
  const QRect box(qRound(c.x()) - chord / 2, qRound(c.y() - 5), chord, 10);
  // The legend names the control as a caption does: in the captions' ink in every frame, at
  // rest too (a dim legend was the weakest caption of its window), at 4.5:1 on the disc.
  art.text.drawCentred(p, box, label, readableInk(th.ink, {th.surface}),
                       art.text.fit(label, chord, box.height()));
}

// A stomp switch seen from above: metal cap, lamp above it.
void footSwitch(QPainter& p, const QRect& r, int frame, const Theme& th) {
  const bool on = frame >= 2;
  const bool pressed = frame % 2 == 1;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const double w = r.width();
  lamp(p, QPointF(w / 2, r.height() * 0.16), qMax(3.0, w * 0.09), pal::red(), on);
  const QRectF plate =
      QRectF(r).adjusted(w * 0.12, r.height() * 0.32, -w * 0.12, -r.height() * 0.06);
  p.setPen(QPen(th.edgeLo, 1.5));
  p.setBrush(th.raised.darker(110));
  p.drawRoundedRect(plate, 4, 4);
  const double d = qMin(plate.width(), plate.height()) * (pressed ? 0.7 : 0.78);
  const QRectF cap(plate.center().x() - d / 2, plate.center().y() - d / 2 + (pressed ? 1.5 : 0), d,
                   d);
  QRadialGradient g(cap.center() - QPointF(d * 0.2, d * 0.25), d * 0.7);
  g.setColorAt(0, QColor(0xe4, 0xe8, 0xec));
  g.setColorAt(0.6, QColor(0x9a, 0xa2, 0xaa));
  g.setColorAt(1, QColor(0x4a, 0x50, 0x56));
  p.setBrush(g);
  p.drawEllipse(cap);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x3a, 0x40, 0x46), 1));
  p.drawEllipse(cap.adjusted(d * 0.18, d * 0.18, -d * 0.18, -d * 0.18));
  p.restore();
}

// A bat-handle toggle lever: pos 0 up, 0.5 centre, 1 down. The ball stays inside r, 2 pixels
// clear of its top and bottom edges (a caption may stand right under r).
void lever(QPainter& p, const QRect& r, double pos, const Theme& th) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const double w = r.width();
  const QPointF c(r.x() + w / 2, r.y() + r.height() / 2.0);
  const double nut = qMin(w * 0.42, r.height() * 0.2);
  p.setPen(QPen(th.edgeLo, 1));
  p.setBrush(th.raised);
  p.drawRoundedRect(QRectF(c.x() - w * 0.45, c.y() - nut * 1.4, w * 0.9, nut * 2.8), 3, 3);
  QRadialGradient ng(c - QPointF(nut * 0.3, nut * 0.3), nut * 1.3);
  ng.setColorAt(0, QColor(0xc8, 0xce, 0xd4));
  ng.setColorAt(1, QColor(0x50, 0x56, 0x5c));
  p.setBrush(ng);
  p.drawEllipse(c, nut, nut);
  const double ball = w * 0.16;
  const double reach = qMin(r.height() * 0.42 * 0.92, r.height() / 2.0 - ball - 2.0);
  const double dir = (pos - 0.5) * 2.0;  // -1 up, 0 centre, 1 down
  const QPointF tip(c.x(), c.y() + dir * reach + (dir == 0 ? -reach * 0.16 : 0));
  p.setPen(QPen(QColor(0xb8, 0xbe, 0xc4), qMax(2.0, w * 0.16), Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c, tip);
  p.setPen(Qt::NoPen);
  QRadialGradient tg(tip - QPointF(1, 1), w * 0.2);
  tg.setColorAt(0, QColor(0xf4, 0xf6, 0xf8));
  tg.setColorAt(1, QColor(0x7a, 0x80, 0x86));
  p.setBrush(tg);
  p.drawEllipse(tip, ball, ball);
  p.restore();
}

// Where a lever strip's frame i of n stands (0 up, 1 down). Frame 0 is off and the last frame
// on. A vertical switch is on when its top region is clicked, so its on frame stands up; the
// switches whose forms number the regions from the other end (swReverse: the dual phaser's
// LFO and sync switches) are off at the top. An inverted value (turnoverOrder) changes only
// what is written, not where the state stands.
double leverPosition(const QString& stem, int i, int n) {
  const double t = n > 1 ? double(i) / (n - 1) : 0.0;
  static const QStringList offAtTop = {QStringLiteral("dph_Sw_Lfo"), QStringLiteral("dph_Sw_Synk")};
  return offAtTop.contains(stem) ? t : 1.0 - t;
}

// The recessed frame a side-column key sits in (53 x 21 at full size), as the decoration
// panel's slot: a black rim, two shadow rows and columns inside it on all sides, a well 46
// columns wide darkest at its top (three columns from the left, four from the right, so that a
// key of even width stands in its middle), and a dim lit lip along the bottom.
void switchSlot(QPainter& p, const QRect& r) {
  p.fillRect(r, Qt::black);
  const QRect in(r.left() + 1, r.top() + 1, r.width() - 3, r.height() - 2);
  p.fillRect(in, QColor(0x18, 0x18, 0x18));
  p.fillRect(QRect(in.left(), in.bottom(), in.width(), 1), QColor(0x5c, 0x5c, 0x5c));
  const QRect edge(in.left() + 1, in.top() + 1, in.width() - 2, in.height() - 2);
  p.fillRect(edge, QColor(0x29, 0x28, 0x29));
  const QRect well(edge.left() + 1, edge.top() + 1, edge.width() - 2, edge.height() - 1);
  fillVertical(p, QRectF(well.adjusted(0, 0, 0, -1)), QColor(0x1e, 0x1e, 0x1e),
               QColor(0x49, 0x49, 0x49));
  p.fillRect(QRect(well.left(), well.bottom(), well.width(), 1), QColor(0x4c, 0x4c, 0x4c));
}

}  // namespace

void drawButtons(const ArtRow& row, QImage& img, const Art& art) {
  const Theme th = themeFor(row.name);
  const Face f = faceFor(row, th);
  const KeyState s = stateOfRole(row.role);
  // A key that stands where its window draws no frame brings the frame in its own picture.
  eachFrame(row, img, [&](QPainter& p, const QRect& r, int) {
    const QRect slot = keySlot(row, r);
    if (!slot.isEmpty()) switchSlot(p, slot);
    buttonFace(p, img, row, keyRect(row, r), s, f, th, art);
  });
}

void drawKeyAt(QPainter& p, const ArtRow& row, const QRect& r, const Art& art) {
  // The label's ink is chosen against the picture under it where the painter draws an image.
  const QImage* under = dynamic_cast<const QImage*>(p.device());
  buttonFace(p, under ? *under : QImage(), row, r, stateOfRole(row.role),
             faceFor(row, themeFor(row.name)), themeFor(row.name), art);
}

// A position-mark key of the room editor (frames off, on and pressed, on, off and pressed). The
// button sets a stored mark's positions as single white dots on the 15 x 15 square from (4, 4),
// a row lower while pressed: the face holds a dark map well, centred in the key, that takes that
// square and a pixel round it. The key's number stands large in the middle of the well, on one
// line in the regular face, in a dim ink the dots land on: a white dot on a digit stands out at
// kDotOnNumber or more (on the bare well at 7:1 or more), and the digits read on the well at
// kNumberOnWell or more. The four frames read apart at a glance: at rest a grey face, on a lit
// face, a blue well and a number in the lit colour, pressed the face sunk a row with a shadow
// along its top and left (on and pressed still lit, darker).
constexpr double kDotOnNumber = 4.5, kNumberOnWell = 3.5;

// The brightest shade of a colour, towards black, on which a white dot stands out at
// kDotOnNumber.
QColor underDots(const QColor& preferred) {
  for (int step = 0; step <= 50; ++step) {
    const QColor c = mix(preferred, QColor(0, 0, 0), step / 50.0);
    if (contrastRatio(QColor(255, 255, 255), c) >= kDotOnNumber) return c;
  }
  return QColor(0, 0, 0);
}

void markKey(QPainter& p, const QRect& r, int frame, const QString& number, const Face& f,
             const Theme& th, const Art& art) {
  const bool on = frame == 1 || frame == 2;
  const bool pressed = frame == 1 || frame == 3;
  key(p, r, on ? KeyState::On : pressed ? KeyState::Down : KeyState::Off, th, f.lit, f.flat);
  const QRect face = r.adjusted(1, 1, -1, -1);
  if (on && pressed) {
    // Held while on: the lit face sinks under a shadow, as a pressed key's does.
    p.fillRect(face, QColor(0, 0, 0, 50));
    p.fillRect(QRect(face.left(), face.top(), face.width(), 1), QColor(0, 0, 0, 160));
    p.fillRect(QRect(face.left(), face.top(), 1, face.height()), QColor(0, 0, 0, 120));
  }
  // The dots' square (from (4, 4), a row lower pressed) and a clear pixel round it, widened to
  // the right and below so that the well, and the number in it, stand in the key's middle.
  const int drop = pressed ? 1 : 0;
  const QRect square(r.x() + 4, r.y() + 4 + drop, 15, 15);
  const int margin = square.left() - 1 - r.left();
  const QRect well(square.left() - 1, square.top() - 1, r.width() - 2 * margin,
                   r.height() - 2 * margin);
  const QColor ground = on ? QColor(0x08, 0x1c, 0x2a) : QColor(0x10, 0x16, 0x1c);
  p.fillRect(well, ground);
  QColor ink = underDots(on ? f.lit : th.ink);
  // A lit colour too dark to read on the well at that shade gives way to the grey.
  if (contrastRatio(ink, ground) < kNumberOnWell) ink = underDots(th.ink);
  art.text.drawCentred(p, well, number, ink, art.text.mainStyle());
}

void drawSwitches(const ArtRow& row, QImage& img, const Art& art) {
  const Theme th = themeFor(row.name);
  const QString stem = stemOf(row.name);
  const QString low = stem.toLower();
  const Face f = faceFor(row, th);
  eachFrame(row, img, [&](QPainter& p, const QRect& r, int i) {
    if (row.role == QLatin1String("switch-frame")) {
      // A vertical lever switch with its label underneath, on at the top (its top region
      // switches it on): Off down, On up, Down (held) in between.
      const QRect leverBox(r.x(), r.y(), r.width(), r.height() - 11);
      const double pos = low.endsWith(QLatin1String("down")) ? 0.5
                         : low.endsWith(QLatin1String("on")) ? 0.0
                                                             : 1.0;
      lever(p, leverBox, pos, th);
      art.text.label(p, QRect(r.x(), r.bottom() - 10, r.width(), 10), plainLabel(row.label),
                     th.ink);
      return;
    }
    if (row.role == QLatin1String("switch-strip")) {
      if (r.width() > r.height() * 2) {
        // The Vintage Phaser's speed read-out covers the switch's top three rows: the slide
        // starts two clear rows below it.
        const int top = stem == QLatin1String("vph_Sw_Mode") ? 3 : 2;
        slideToggle(p, r.adjusted(2, top, -2, -2), i == 1, false, th, th.accent);
      } else {
        lever(p, r, leverPosition(stem, i, row.frames), th);
      }
      return;
    }
    if (low.contains(QLatin1String("foot"))) {
      // The Zud100's switch takes presses in (1, 23, 31, 31) of its 46-pixel frame alone: the
      // whole switch stands in the frame's left 33 columns, about that area's middle.
      footSwitch(p, stem == QLatin1String("mx1_Sw_Foot4") ? QRect(r.x(), r.y(), 33, r.height()) : r,
                 i, th);
      return;
    }
    if (r.width() >= 60 && r.height() >= 60 && (row.frames == 3 || row.frames == 5)) {
      circleButton(p, r, i, row.frames, plainLabel(row.label), th, art);
      return;
    }
    if (low.startsWith(QLatin1String("rmer_psw_mk"))) {
      markKey(p, keyRect(row, r), i, plainLabel(row.label), f, th, art);
      return;
    }
    // Key strips: 2 frames off and pressed; 3 off, pressed, on; 4 adds pressed while on.
    KeyState s = KeyState::Off;
    bool litPressed = false;
    if (row.frames == 2) {
      s = i == 0 ? KeyState::Off : KeyState::Down;
    } else if (row.frames >= 3) {
      const KeyState order[] = {KeyState::Off, KeyState::Down, KeyState::On, KeyState::Down};
      s = order[qMin(i, 3)];
      litPressed = i == 3;
    }
    buttonFace(p, img, row, keyRect(row, r), s, f, th, art, litPressed);
  });
}

}  // namespace artgen
