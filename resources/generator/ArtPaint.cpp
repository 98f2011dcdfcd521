/*
 * Supplies the colour arithmetic and the small painted parts that artwork is built from. A name
 * picks a Theme and a key's lit colour; the key painters turn these and a KeyState into a face and
 * hand back the box where the label belongs, and keyInk gives a label colour for the same state.
 * The contrast functions work below this, bending inks and gradient ends until text can be read on
 * them. Nothing is remembered between calls: results depend on the arguments and the fixed
 * palette, and the shape painters that change painter settings restore them before returning.
 */
#include "resources/generator/ArtPaint.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

#include "resources/generator/KeyLabels.h"

namespace artgen {

// Blends each channel, alpha included, in a straight line from a (t = 0) to b (t = 1): a channel
// going from 0 to 200 gives 50 at t = 0.25. Clamping t keeps each result between its two ends, so
// no channel can leave 0..255.
QColor mix(const QColor& a, const QColor& b, double t) {
  t = qBound(0.0, t, 1.0);
  return QColor(qRound(a.red() + (b.red() - a.red()) * t),
                qRound(a.green() + (b.green() - a.green()) * t),
                qRound(a.blue() + (b.blue() - a.blue()) * t),
                qRound(a.alpha() + (b.alpha() - a.alpha()) * t));
}

// Compares relative luminances, each channel being made linear before it is weighted. Taking the
// larger over the smaller makes the order of the arguments irrelevant: equal colours give 1, and
// black with white gives 1.05 / 0.05 = 21, the largest ratio possible.
double contrastRatio(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto lin = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

namespace {
// The lowest contrast of the ink against any of the face colours. It starts from 21, the ceiling
// of contrastRatio, so an empty face counts as perfectly readable and readableInk then returns its
// preferred colour unchanged.
double worstContrast(const QColor& ink, const QVector<QColor>& face) {
  double w = 21;
  for (const QColor& c : face) w = qMin(w, contrastRatio(ink, c));
  return w;
}
const QColor kBlack(0, 0, 0), kWhite(255, 255, 255);
}  // namespace

// Keeps the preferred ink if it already reads on every face colour, otherwise moves it in tenths
// and returns the first blend that does, so the hue changes as little as possible. At each step
// black is tried before white: 30% towards black wins over 30% towards white.
QColor readableInk(const QColor& preferred, const QVector<QColor>& face) {
  if (worstContrast(preferred, face) >= kLabelContrast) return preferred;
  for (int step = 1; step <= 10; ++step)
    for (const QColor& end : {kBlack, kWhite}) {
      const QColor c = mix(preferred, end, step / 10.0);
      if (worstContrast(c, face) >= kLabelContrast) return c;
    }
  // Step 10 has already tried pure black and pure white, so this is reached only when neither
  // meets kLabelContrast on the whole face; the one with the better worst case is taken, black on
  // a tie.
  return worstContrast(kBlack, face) >= worstContrast(kWhite, face) ? kBlack : kWhite;
}

// Finds a lower gradient colour that shares a readable ink with the upper one. It starts at the
// wanted colour and retreats a tenth at a time towards from, until black or white alone meets
// kLabelContrast on both ends. If even nine tenths of the way back fails, it returns from and the
// gradient becomes flat.
QColor readableEnd(const QColor& from, const QColor& to) {
  for (int step = 0; step < 10; ++step) {
    const QColor end = mix(to, from, step / 10.0);
    for (const QColor& ink : {kBlack, kWhite})
      if (worstContrast(ink, {from, end}) >= kLabelContrast) return end;
  }
  return from;
}

QColor withAlpha(QColor c, int alpha) {
  c.setAlpha(alpha);
  return c;
}

// Starts from the neutral palette and lets the first matching branch adjust it; a name that
// matches none keeps the neutral theme. The tests are case-sensitive, and some look at the file
// name alone while others need the leading folder, so callers must pass the name with its folder.
Theme themeFor(const QString& name) {
  Theme t{pal::base(), pal::surface(), pal::raised(), pal::edgeHi(), pal::edgeLo(),
          pal::ink(),  pal::inkDim(),  pal::amber(),  QString(),     false};
  // Pulls the body colours towards a tone. The highlight edge moves only 80% as far (0.176 for an
  // amount of 0.22), and edgeLo is left alone, so shadows are the same in every theme.
  auto tint = [&](const QColor& tone, double amount) {
    t.base = mix(t.base, tone, amount);
    t.surface = mix(t.surface, tone, amount);
    t.raised = mix(t.raised, tone, amount);
    t.edgeHi = mix(t.edgeHi, tone, amount * 0.8);
  };
  const QString n = name.section('/', -1);
  // Order matters here: a file-name prefix tested earlier beats a folder tested later, so a file
  // starting with "Tw" gets this theme whatever folder it lies in.
  if (n.startsWith(QLatin1String("Tw")) || n.startsWith(QLatin1String("tapeAnim"))) {
    tint(QColor(0x5a, 0x44, 0x2c), 0.22);
    t.ink = QColor(0xea, 0xdf, 0xc8);
    t.accent = pal::red();
    t.brand = QStringLiteral("TAPE");
    t.hardware = true;
  } else if (n.startsWith(QLatin1String("VEQ")) || n.startsWith(QLatin1String("veq")) ||
             n == QLatin1String("EQBack.png")) {
    tint(QColor(0x2a, 0x4a, 0x66), 0.22);
    t.ink = QColor(236, 236, 236);
    t.accent = pal::cyan();
    t.brand = QStringLiteral("VINTAGE EQ");
    t.hardware = true;
  } else if (n.startsWith(QLatin1String("Rede")) || n.startsWith(QLatin1String("rede"))) {
    tint(QColor(0x6a, 0x60, 0x4c), 0.18);
    t.ink = pal::white();
    t.accent = pal::red();
    t.brand = QStringLiteral("REDE 260");
    t.hardware = true;
  } else if (n.startsWith(QLatin1String("SSComp")) || n.startsWith(QLatin1String("sscmp"))) {
    tint(QColor(0x60, 0x66, 0x70), 0.16);
    t.ink = QColor(0xdc, 0xe0, 0xe4);
    t.accent = pal::yellow();
    t.brand = QStringLiteral("VUZE 276");
    t.hardware = true;
  } else if (name.startsWith(QLatin1String("DualPhaser/")) ||
             name.startsWith(QLatin1String("VintagePhaser/")) ||
             name.startsWith(QLatin1String("Zud100/"))) {
    tint(QColor(0x6a, 0x3a, 0x4a), 0.16);
    t.ink = QColor(0xf0, 0xe4, 0xd6);
    t.accent = pal::orange();
    t.brand = name.startsWith(QLatin1String("Dual"))      ? QStringLiteral("DUAL PHASER")
              : name.startsWith(QLatin1String("Vintage")) ? QStringLiteral("VINTAGE PHASER")
                                                          : QStringLiteral("ZUD 100");
    t.hardware = true;
  } else if (n.startsWith(QLatin1String("Reverb"))) {
    // Sets no ink, so the neutral one stays; only the accent differs from one kind to another.
    tint(QColor(0x24, 0x38, 0x52), 0.20);
    t.accent = n.contains(QLatin1String("Room"))    ? QColor(0, 204, 255)
               : n.contains(QLatin1String("Plate")) ? QColor(255, 64, 64)
                                                    : QColor(220, 221, 215);
    t.brand = QStringLiteral("LUMEN");
    t.hardware = true;
  } else if (name.startsWith(QLatin1String("RoomER/")) ||
             name.startsWith(QLatin1String("FieldRotation/")) ||
             name.startsWith(QLatin1String("AutoDoppler/")) ||
             name.startsWith(QLatin1String("Ambio/"))) {
    // The blue-grey of the spatial editors.
    tint(QColor(0x40, 0x62, 0x7c), 0.30);
    // Brand and hardware keep their defaults here: this branch only recolours.
    t.ink = QColor(0xd6, 0xe4, 0xec);
    t.accent = QColor(0x5f, 0xd4, 0xff);
  }
  return t;
}

// Chooses in falling priority: a colour word in the file name, then the label, then the deck's
// file prefix, then the fallback. Both texts are brought to one case first, so capitals don't
// matter.
QColor litColourFor(const QString& name, const QString& label, const QColor& fallback) {
  const QString n = name.section('/', -1).toLower();
  const QString l = label.toUpper();
  struct Hint {
    const char* word;
    QColor colour;
  };
  // Words match anywhere in the file name and the first in the table wins: a name holding both
  // "green" and "red" lights green, and one beginning "rede" finds "red".
  const Hint byName[] = {{"gray", QColor(0xa8, 0xb0, 0xb8)},
                         {"grey", QColor(0xa8, 0xb0, 0xb8)},
                         {"green", pal::green()},
                         {"blue", pal::cyan()},
                         {"white", pal::white()},
                         {"red", pal::red()},
                         {"orange", pal::orange()},
                         {"yellow", pal::yellow()},
                         {"purple", pal::purple()}};
  for (const Hint& h : byName)
    if (n.contains(QLatin1String(h.word))) return h.colour;
  if (l.contains(QLatin1String("(GREY)"))) return QColor(0xa8, 0xb0, 0xb8);
  // "ON" is matched whole or with a space after it, so that other words beginning with those
  // letters don't turn green; "ONLINE" therefore needs its own test.
  if (l == QLatin1String("ON") || l.startsWith(QLatin1String("ON ")) ||
      l == QLatin1String("PLAY") || l == QLatin1String("ONLINE"))
    return pal::green();
  // The strips' EQ and COMP keys switch what the Selected Channel's EQ and comp ON keys switch,
  // and light as those do.
  if (l == QLatin1String("EQ") || l == QLatin1String("COMP")) return pal::green();
  if (l == QLatin1String("SOLO")) return pal::yellow();
  if (l == QLatin1String("REC") || l == QLatin1String("MUTE")) return pal::red();
  if (l == QLatin1String("SEL")) return pal::amber();
  if (l.contains(QLatin1String("LINK"))) return pal::cyan();
  // The tape deck keeps red for recording: its mode keys (new tape, full speed, make-up) light
  // amber, as the console's other mode keys do.
  if (n.startsWith(QLatin1String("tw"))) return pal::amber();
  return fallback;
}

// The rectangle is a QRectF on purpose: its bottom is the true lower edge, where
// QRect::bottomLeft() would lie on the last row and end the gradient a row early.
void fillVertical(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.fillRect(r, g);
}

// Draws hi along the top and left, then lo along the bottom and right. The later strokes own the
// shared corners, so top right and bottom left come out in lo. Swapping the two colours makes the
// shape look sunken, as well() does.
void bevel(QPainter& p, const QRect& r, const QColor& hi, const QColor& lo) {
  if (r.width() < 2 || r.height() < 2) return;
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), hi);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), hi);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), lo);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), lo);
}

// Label colour to match the face that key() paints for the same state. Disabled is measured
// against th.surface because that is the flat fill of a disabled key.
QColor keyInk(KeyState s, const Theme& th, const QColor& lit) {
  switch (s) {
    case KeyState::Off:
      return th.ink;
    case KeyState::On:
      return mix(lit, QColor(255, 255, 255), 0.55);
    case KeyState::Down:
      return mix(th.ink, lit, 0.6);
    case KeyState::Disabled: {
      // Dim, so that it reads as not available, but still legible on the key's face: the off
      // ink brought towards the theme's ink until it stands out from the face at 2.5:1.
      QColor c = pal::inkOff();
      // Each pass blends afresh from inkOff, 5% further each time, rather than adding to the last
      // blend. The test runs before the step, so an inkOff that already stands out is left as it
      // is; after 20 steps the colour is the theme's ink.
      for (int step = 1; step <= 20 && contrastRatio(c, th.surface) < 2.5; ++step)
        c = mix(pal::inkOff(), th.ink, step / 20.0);
      return c;
    }
  }
  return th.ink;
}

// Paints the key and returns the box for its label. The rim colour fills all of r and the face
// goes over it, so the rim is what the face leaves uncovered. An ordinary 20x12 key at (0, 0) has
// its face at (1, 1) sized 18x10 and its label box at (2, 2) sized 16x8; held, the box moves to
// (2, 3).
QRect key(QPainter& p, const QRect& r, KeyState s, const Theme& th, const QColor& lit, bool flat) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  const bool tiny = flat || tinyKey(r);
  // An open key's rim is its top row: it leaves the face the room its label needs.
  const QRect face = openKey(r) ? r.adjusted(0, 1, 0, 0) : r.adjusted(1, 1, -1, -1);
  switch (s) {
    case KeyState::Off:
      p.fillRect(r, th.edgeLo);
      fillVertical(p, face, th.raised.lighter(118), th.raised.darker(112));
      if (!tiny) bevel(p, face, th.edgeHi, mix(th.raised, th.edgeLo, 0.5));
      break;
    case KeyState::On:
      p.fillRect(r, mix(th.edgeLo, lit, 0.25));
      // The face fades from 62% lit colour to 34%, unless that lower shade would leave neither
      // black nor white readable on both ends; then readableEnd holds it nearer the top.
      fillVertical(p, face, mix(th.raised, lit, 0.62),
                   readableEnd(mix(th.raised, lit, 0.62), mix(th.raised, lit, 0.34)));
      if (!tiny) bevel(p, face, mix(lit, QColor(255, 255, 255), 0.35), mix(th.raised, lit, 0.2));
      break;
    case KeyState::Down:
      p.fillRect(r, th.edgeLo);
      // An open key has no rim round its face: held, its face sinks below the panel's, so it
      // still reads as a key and not as a digit on the panel.
      if (openKey(r))
        fillVertical(p, face, th.surface.darker(160), th.surface.darker(130));
      else
        fillVertical(p, face, th.surface.darker(125), th.surface);
      if (!tiny) {
        // Shadow along the top and left, where a raised key has its highlight, makes the face look
        // pushed in.
        p.fillRect(QRect(face.left(), face.top(), face.width(), 1), QColor(0, 0, 0, 160));
        p.fillRect(QRect(face.left(), face.top(), 1, face.height()), QColor(0, 0, 0, 120));
      }
      break;
    case KeyState::Disabled:
      p.fillRect(r, mix(th.edgeLo, th.surface, 0.5));
      p.fillRect(face, th.surface);
      break;
  }
  p.restore();
  // Tiny and flat keys draw no bevel, so their label may use the whole key; others keep it one
  // pixel inside the face, clear of the bevel lines.
  QRect box = tiny ? r : face.adjusted(1, 1, -1, -1);
  // Pressed, the label sinks a pixel, but never out of the key: a tiny key's label that fills
  // its height keeps its place.
  if (s == KeyState::Down) box = box.translated(0, 1) & r;
  return box;
}

// Round counterpart of key(). The returned box is the square around the face, so its corners lie
// outside the circle. For a 20x20 key at (0, 0) the face spans 1.7 to 18.3 and the box is (1, 1)
// sized 18x18; held, it covers rows 2 to 19, still within the key.
QRect roundKey(QPainter& p, const QRectF& r, KeyState s, const Theme& th, const QColor& lit) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  const QRectF outer = r.adjusted(0.5, 0.5, -0.5, -0.5);
  p.setBrush(s == KeyState::On ? mix(th.edgeLo, lit, 0.3) : th.edgeLo);
  p.drawEllipse(outer);
  const QRectF face = outer.adjusted(1.2, 1.2, -1.2, -1.2);
  // Lit from above, each row of the face one shade: a word on the key stands on even face.
  QLinearGradient g(face.topLeft(), face.bottomLeft());
  switch (s) {
    case KeyState::Off:
      g.setColorAt(0, th.raised.lighter(140));
      g.setColorAt(1, th.raised.darker(115));
      break;
    case KeyState::On:
      g.setColorAt(0, mix(lit, QColor(255, 255, 255), 0.25));
      g.setColorAt(1,
                   readableEnd(mix(lit, QColor(255, 255, 255), 0.25), mix(th.raised, lit, 0.45)));
      break;
    case KeyState::Down:
      g.setColorAt(0, th.surface.darker(120));
      g.setColorAt(1, th.surface.lighter(110));
      break;
    case KeyState::Disabled:
      g.setColorAt(0, th.surface);
      g.setColorAt(1, th.surface);
      break;
  }
  p.setBrush(g);
  p.drawEllipse(face);
  p.restore();
  QRect box = face.toAlignedRect();
  if (s == KeyState::Down) box.translate(0, 1);
  return box;
}

// A lit lamp's glow reaches 1.6 times the radius, so it needs that much room around it; an unlit
// one stays within the radius. The coloured disc is 0.8 smaller than the dark one beneath, which
// leaves a rim, and its gradient is centred up and to the left to look lit from there.
void lamp(QPainter& p, const QPointF& c, double radius, const QColor& colour, bool lit) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  if (lit) {
    QRadialGradient glow(c, radius * 1.6);
    glow.setColorAt(0, withAlpha(colour, 110));
    glow.setColorAt(1, withAlpha(colour, 0));
    p.setBrush(glow);
    p.drawEllipse(c, radius * 1.6, radius * 1.6);
  }
  p.setBrush(pal::edgeLo());
  p.drawEllipse(c, radius, radius);
  QRadialGradient g(c - QPointF(radius * 0.3, radius * 0.35), radius);
  if (lit) {
    g.setColorAt(0, mix(colour, QColor(255, 255, 255), 0.6));
    g.setColorAt(0.5, colour);
    g.setColorAt(1, colour.darker(130));
  } else {
    g.setColorAt(0, mix(colour.darker(300), QColor(120, 120, 120), 0.25));
    g.setColorAt(1, colour.darker(520));
  }
  p.setBrush(g);
  p.drawEllipse(c, radius - 0.8, radius - 0.8);
  p.restore();
}

void panel(QPainter& p, const QRect& r, const Theme& th) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  fillVertical(p, r, th.surface.lighter(108), th.surface.darker(106));
  bevel(p, r, th.edgeHi, th.edgeLo);
  p.restore();
}

void well(QPainter& p, const QRect& r, const QColor& fill) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(r, fill);
  bevel(p, r, pal::edgeLo(), mix(fill, QColor(255, 255, 255), 0.12));
  p.restore();
}

// The slot joins two opposite points, 45 and 225 degrees, so it passes through the centre; its pen
// never gets thinner than one pixel, which keeps it visible on small screws.
void screw(QPainter& p, const QPointF& c, double radius) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  QRadialGradient g(c - QPointF(radius * 0.4, radius * 0.4), radius * 1.4);
  g.setColorAt(0, QColor(0x8a, 0x92, 0x9a));
  g.setColorAt(1, QColor(0x30, 0x35, 0x3a));
  p.setBrush(pal::edgeLo());
  p.drawEllipse(c, radius + 0.6, radius + 0.6);
  p.setBrush(g);
  p.drawEllipse(c, radius, radius);
  p.setPen(QPen(QColor(0x1a, 0x1d, 0x20), qMax(1.0, radius * 0.3)));
  p.drawLine(polar(c, radius * 0.75, 45), polar(c, radius * 0.75, 225));
  p.restore();
}

void dotDisplay(QPainter& p, const QRect& r, const QColor& back, const QColor& dots) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(r, back);
  // Dots fall on every second pixel, starting one in. QRect's bottom and right are its last row
  // and column, so the strict comparisons leave those to the bevel: a 9x9 display at (0, 0) has
  // dots at 1, 3, 5 and 7 each way.
  for (int y = r.top() + 1; y < r.bottom(); y += 2)
    for (int x = r.left() + 1; x < r.right(); x += 2) p.fillRect(x, y, 1, 1, dots);
  bevel(p, r, mix(back, QColor(0, 0, 0), 0.5), mix(back, QColor(255, 255, 255), 0.15));
  p.restore();
}

// Maps 0..1 onto a sweep centred on straight up, in the degrees that polar() takes: with a sweep
// of 270, 0 gives -135, 0.5 gives 0 and 1 gives 135. Values outside the range stop at the ends.
double knobAngle(double t, double sweep) { return -sweep / 2.0 + sweep * qBound(0.0, t, 1.0); }

// Angles run clockwise from straight up, hence sine for x and a subtracted cosine for y, as y
// grows downwards. From (10, 10) with radius 5, 0 degrees gives (10, 5) and 90 gives (15, 10).
QPointF polar(const QPointF& c, double radius, double angleDeg) {
  const double a = qDegreesToRadians(angleDeg);
  return QPointF(c.x() + radius * std::sin(a), c.y() - radius * std::cos(a));
}

}  // namespace artgen
