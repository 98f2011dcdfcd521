// Small marks: lamps and status indicators, markers and points of the graphs and scopes,
// drag handles, the reverb graph's knobs, a cursor and the transparent window icon.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include "resources/generator/ArtDraw.h"

namespace artgen {

namespace {

const QColor kBandColours[] = {QColor(0xff, 0x4a, 0x3d), QColor(0xff, 0x8a, 0x2a),
                               QColor(0xff, 0xdc, 0x4a), QColor(0x46, 0xe0, 0x7a),
                               QColor(0x4a, 0x9c, 0xff), QColor(0xb0, 0x7c, 0xff)};

void point(QPainter& p, const QRectF& r, const QColor& fill, const QColor& ring, bool glow) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPointF c = r.center();
  const double rad = qMin(r.width(), r.height()) / 2.0 - 0.5;
  if (glow) {
    QRadialGradient g(c, rad);
    g.setColorAt(0.5, withAlpha(fill, 160));
    g.setColorAt(1, withAlpha(fill, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, rad, rad);
  }
  QRadialGradient g(c - QPointF(rad * 0.3, rad * 0.35), rad);
  g.setColorAt(0, mix(fill, QColor(255, 255, 255), 0.55));
  g.setColorAt(1, fill.darker(125));
  p.setPen(QPen(ring, 1));
  p.setBrush(g);
  // A glowing dot of the large pad keeps a puck that reads at a glance (9 of its 13 pixels).
  const double inner = !glow ? rad - 0.5 : r.width() >= 13 ? rad * 0.75 : rad * 0.6;
  p.drawEllipse(c, inner, inner);
  p.restore();
}

void ball(QPainter& p, const QRectF& r, const QColor& colour) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPointF c = r.center();
  const double rad = qMin(r.width(), r.height()) / 2.0 - 0.5;
  QRadialGradient g(c - QPointF(rad * 0.35, rad * 0.4), rad * 1.3);
  g.setColorAt(0, mix(colour, QColor(255, 255, 255), 0.75));
  g.setColorAt(0.4, colour);
  g.setColorAt(1, colour.darker(220));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(c, rad, rad);
  p.restore();
}

// A speaker seen from above, its cone facing the angle (degrees clockwise from up).
void rotatedSpeaker(QPainter& p, const QRectF& r, double angle, const QColor& colour) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.translate(r.center());
  p.rotate(angle);
  const double s = qMin(r.width(), r.height());
  p.setPen(QPen(colour.darker(160), 1));
  p.setBrush(colour.darker(120));
  p.drawRect(QRectF(-s * 0.2, s * 0.05, s * 0.4, s * 0.22));
  QPolygonF cone({QPointF(-s * 0.2, s * 0.05), QPointF(-s * 0.4, -s * 0.32),
                  QPointF(s * 0.4, -s * 0.32), QPointF(s * 0.2, s * 0.05)});
  p.setBrush(colour);
  p.drawPolygon(cone);
  p.restore();
}

}  // namespace

void drawMarks(const ArtRow& row, QImage& img, const Art& art) {
  const QString stem = stemOf(row.name);
  const QString low = stem.toLower();
  const Theme th = themeFor(row.name);
  const QString label = plainLabel(row.label);
  eachFrame(row, img, [&](QPainter& p, const QRect& r, int i) {
    const QRectF rf(r);
    if (row.role == QLatin1String("icon")) return;  // the transparent window icon
    if (row.role == QLatin1String("cursor")) {
      p.setRenderHint(QPainter::Antialiasing, true);
      // Arrow with its hot spot at the top right corner, and a shift mark.
      QPolygonF arrow({QPointF(16.5, 0.5), QPointF(16.5, 11), QPointF(13.5, 8), QPointF(9.5, 12),
                       QPointF(8, 10.5), QPointF(12, 6.5), QPointF(9, 3.5)});
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(Qt::white);
      p.drawPolygon(arrow);
      QPolygonF shift({QPointF(4, 9), QPointF(7.5, 12.5), QPointF(5.5, 12.5), QPointF(5.5, 16),
                       QPointF(2.5, 16), QPointF(2.5, 12.5), QPointF(0.5, 12.5)});
      p.setBrush(pal::amber());
      p.drawPolygon(shift);
      return;
    }
    if (row.role == QLatin1String("led")) {
      if (low.startsWith(QLatin1String("rede_knee"))) {
        // The knee lamp: an upright lens in the middle nine columns.
        const QColor c = low.endsWith(QLatin1String("red")) ? pal::red() : pal::yellow();
        const bool lit = !low.endsWith(QLatin1String("none"));
        p.setRenderHint(QPainter::Antialiasing, true);
        const QRectF lens(2, 1, 7, r.height() - 2);
        p.setPen(QPen(pal::edgeLo(), 1));
        QLinearGradient g(lens.topLeft(), lens.topRight());
        g.setColorAt(0, lit ? c.lighter(140) : QColor(0x3a, 0x30, 0x28));
        g.setColorAt(1, lit ? c.darker(140) : QColor(0x18, 0x14, 0x10));
        p.setBrush(g);
        p.drawRoundedRect(lens, 3, 3);
        return;
      }
      if (low.startsWith(QLatin1String("veqtypeled"))) {
        // The type switch shows its first picture ("On") at 0, CLEAN, and its second ("Off")
        // at 1, DRIVE, which sits at the top where a press turns the switch on.
        const bool drive = low.endsWith(QLatin1String("off"));
        lamp(p, QPointF(9, 8), 4, pal::red(), drive);
        lamp(p, QPointF(9, 21), 4, pal::green(), !drive);
        art.text.draw(p, 18, 5, QStringLiteral("DRIVE"), drive ? th.ink : th.inkDim,
                      art.text.mainStyle());
        art.text.draw(p, 18, 18, QStringLiteral("CLEAN"), drive ? th.inkDim : th.ink,
                      art.text.mainStyle());
        return;
      }
      const bool lit = !low.contains(QLatin1String("black"));
      lamp(p, rf.center(), r.width() / 2.0 - 1, pal::red(), lit);
      return;
    }
    if (row.role == QLatin1String("indicator")) {
      if (low.contains(QLatin1String("_tmc_40-")) || low.startsWith(QLatin1String("ch_20-"))) {
        // Automation status: a cell with a lamp whose colour is the status and the word AUTO,
        // two clear pixels from the cell's rim and from the lamp's glow. A cell too short for a
        // rim and the micro capitals' two clear rows (the fader's 9-row cell) is drawn flat.
        const int n = stem.section('-', -1).toInt();
        const QColor colours[] = {pal::inkOff(), pal::inkOff(), pal::red(),
                                  pal::amber(),  pal::green(),  pal::yellow(),
                                  pal::cyan(),   pal::cyan(),   pal::blue()};
        const QColor c = colours[qBound(0, n, 8)];
        const QString word = QStringLiteral("AUTO");
        const TextStyle micro = art.text.microStyle();
        const bool rim = r.height() >= art.text.capHeight(micro) + 2 * 2 + 2;
        const QColor cell(0x0c, 0x0e, 0x11);
        if (rim)
          well(p, r, cell);
        else
          p.fillRect(r, cell);
        const int inset = rim ? 1 : 0;
        const TextStyle st =
            art.text.capHeight(art.text.mainStyle()) + 2 * 2 + 2 * inset <= r.height()
                ? art.text.mainStyle()
                : micro;
        // The word ends two clear columns before the rim; the lamp, whose glow reaches 1.6 of
        // its radius, takes the columns the word leaves, two clear of it.
        const int textLeft = r.width() - inset - 2 - art.text.width(word, st);
        const double lampLeft = inset + 1.5;
        const double lr = qMax(1.5, qMin(r.height() / 2.0 - 2.5, (textLeft - 2 - lampLeft) / 2.6));
        lamp(p, QPointF(lampLeft + lr, r.height() / 2.0), lr, c, n > 1);
        art.text.draw(p, textLeft, (r.height() - art.text.capHeight(st) + 1) / 2, word,
                      n > 1 ? mix(c, pal::white(), 0.4) : th.inkDim, st);
        return;
      }
      if (low.startsWith(QLatin1String("cs_gt"))) {
        // Off (the gate off or the editor offline) is an unlit lamp of no colour, so that it
        // does not read as a dimmed red.
        const QColor c = low.endsWith(QLatin1String("green")) ? pal::green()
                         : low.endsWith(QLatin1String("red")) ? pal::red()
                                                              : QColor(0x3a, 0x3c, 0x3f);
        p.fillRect(r, pal::edgeLo());
        p.fillRect(r.adjusted(1, 1, -1, -1), c);
        return;
      }
      if (low.startsWith(QLatin1String("chax_3"))) {
        // The pair mark under an even AUX send's dial, while the pair shares the pan: a pan
        // scale, a hairline with its ends and centre marked, in the pair's cyan (a filled bar
        // wider than the dial read as a slider). Unpaired it leaves the panel's face showing.
        if (label != QLatin1String("paired")) return;
        const int mid = r.height() / 2, left = 3, right = r.width() - 4, centre = r.width() / 2;
        p.fillRect(QRect(left, mid, right - left + 1, 1), pal::cyan().darker(150));
        for (int x : {left, right}) p.fillRect(QRect(x, mid - 1, 1, 3), pal::cyan());
        p.fillRect(QRect(centre, 0, 1, r.height()), pal::cyan());
        return;
      }
      if (label == QLatin1String("paired") || label == QLatin1String("not paired")) {
        const bool paired = label == QLatin1String("paired");
        p.setRenderHint(QPainter::Antialiasing, true);
        const double s = qMin(r.width(), r.height());
        const QColor c = paired ? pal::cyan() : th.inkDim;
        p.setPen(QPen(c, qMax(1.2, s / 9.0)));
        p.setBrush(Qt::NoBrush);
        const double ring = s * 0.26;
        const QPointF cen = rf.center();
        const double gap = paired ? ring * 0.9 : ring * 1.5;
        p.drawEllipse(QPointF(cen.x() - gap, cen.y()), ring, ring);
        p.drawEllipse(QPointF(cen.x() + gap, cen.y()), ring, ring);
        return;
      }
      if (low.startsWith(QLatin1String("rmer_idc"))) {
        // Modifier key indicators of the room view: lit (the key held), unlit (the view
        // active), blank (the view inactive: the window's background shows).
        if (i == 2) return;
        const KeyState s = i == 0 ? KeyState::On : KeyState::Off;
        // The name keeps two clear pixels inside the key's bevel.
        const QRect box = key(p, r.adjusted(1, 0, -1, 0), s, th, th.accent).adjusted(2, 2, -2, -2);
        art.text.drawCentred(p, box, label, keyInk(s, th, th.accent),
                             art.text.fit(label, box.width(), box.height()));
        return;
      }
      well(p, r, QColor(0x0c, 0x0e, 0x11));
      return;
    }
    if (row.role == QLatin1String("handle")) {
      if (low.endsWith(QLatin1String("withalpha"))) {
        // Reverb graph knob: a pill with round caps, its hot column marked where the graph draws
        // the knob's edit marker (three pixels in; the low-pass knob's five pixels from its
        // right end); normal, pressed and disabled frames. The pill takes the frame's rows but
        // its last: the graph sets the filters' values right under their knobs (a row of the
        // value's line above its capitals), and the row left clear keeps two between them.
        // Nine rows hold a caption in the small capitals with two rows of body above and below
        // it and no edge line: the body, lighter than the graph, is the handle.
        const QColor mark = i == 1   ? QColor(204, 255, 0)
                            : i == 2 ? QColor(106, 116, 121)
                                     : QColor(0x9a, 0xb4, 0xc4);
        const QColor body = i == 1   ? QColor(0x3a, 0x48, 0x10)
                            : i == 2 ? QColor(0x1c, 0x24, 0x2a)
                                     : QColor(0x2a, 0x40, 0x54);
        // The low-shelf knob slides up the floor's right edge with its corner on it: its pill
        // starts two columns in, so that it keeps clear of the edge and of the floor's corners.
        const int lead = low.startsWith(QLatin1String("reverblowfreq")) ? 2 : 0;
        const QRect tab(r.left() + lead, r.top(), r.width() - lead, r.height() - 1);
        // The round ends cut in whole pixels (a circle's nine rows): no shaded edge pixel comes
        // within two of the caption.
        static const int kCapInset[] = {3, 1, 1, 0};  // from the top or bottom row in
        for (int y = 0; y < tab.height(); ++y) {
          const int in = kCapInset[qMin(qMin(y, tab.height() - 1 - y), 3)];
          p.fillRect(QRect(tab.left() + in, tab.top() + y, tab.width() - 2 * in, 1), body);
        }
        // The hot column: a tick inside the cap, a row taller than the caption at either end
        // so that it reads as a pointer and not as a letter ("I HPF").
        const int rows = art.text.microStyle().set->capHeight;
        const int capTop = (tab.height() - rows) / 2;
        const bool hotRight = low.startsWith(QLatin1String("reverblpf"));
        const int hot = hotRight ? r.width() - 6 : lead + 3;
        p.fillRect(QRect(hot, qMax(1, capTop - 1), 1, qMin(rows + 2, tab.height() - 2)), mark);
        // The caption keeps three clear columns from the hot column and from the round ends.
        const int end = 2;
        const QRect caption = hotRight ? QRect(end + 3, 0, hot - end - 6, tab.height())
                                       : QRect(hot + 4, 0, r.width() - end - hot - 7, tab.height());
        art.text.drawCentred(p, caption, label,
                             i == 1   ? QColor(204, 255, 0)
                             : i == 2 ? QColor(106, 116, 121)
                                      : pal::white(),
                             art.text.fit(label, caption.width(), rows));
        return;
      }
      // Drag handles: normal and selected (or hovered) frames.
      if (low == QLatin1String("rmer_hnd_wal")) {
        // The wall graph's knee: a cyan square framed in dark blue while dragged; at rest a
        // square of the knee line's purple lit orange at its top and left (the edge the
        // graph's mask takes away) and shaded at its right and bottom.
        p.setRenderHint(QPainter::Antialiasing, false);
        if (i == 0) {
          p.fillRect(r, QColor(12, 20, 39));
          p.fillRect(r.adjusted(1, 1, -1, -1), QColor(0, 255, 255));
        } else {
          p.fillRect(r, QColor(49, 50, 69));
          p.fillRect(r.adjusted(1, 1, -1, -1), QColor(108, 13, 107));
          p.fillRect(QRect(r.left(), r.top(), r.width(), 1), QColor(255, 128, 0));
          p.fillRect(QRect(r.left(), r.top(), 1, r.height()), QColor(255, 128, 0));
        }
        return;
      }
      const bool selected = row.name.startsWith(QLatin1String("AutoDoppler/")) ? i == 0 : i == 1;
      const QColor c = selected ? pal::orange() : th.accent;
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(selected ? pal::white() : pal::edgeLo(), 1));
      p.setBrush(c);
      const QRectF b = rf.adjusted(1, 1, -1, -1);
      if (low.endsWith(QLatin1String("rot")) || low.endsWith(QLatin1String("deg")) ||
          low.endsWith(QLatin1String("rrt"))) {
        p.drawPolygon(
            QPolygonF({QPointF(b.center().x(), b.top()), QPointF(b.right(), b.center().y()),
                       QPointF(b.center().x(), b.bottom()), QPointF(b.left(), b.center().y())}));
      } else if (low.endsWith(QLatin1String("crv")) || low.endsWith(QLatin1String("rad"))) {
        p.drawEllipse(b);
      } else {
        p.drawRect(b);
      }
      return;
    }
    // Markers.
    if (low.startsWith(QLatin1String("lib_mark"))) {
      // The Library lists' drop marks: an insertion triangle and a swap cross.
      const QColor ink(165, 207, 211);
      p.setRenderHint(QPainter::Antialiasing, false);
      if (low.endsWith(QLatin1String("cross"))) {
        p.setPen(QPen(ink, 2));
        p.drawLine(2, 1, r.width() - 2, r.height() - 2);
        p.drawLine(r.width() - 2, 1, 2, r.height() - 2);
      } else {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygon(
            {QPoint(1, 1), QPoint(r.width() - 2, r.height() / 2), QPoint(1, r.height() - 2)}));
      }
      return;
    }
    if (low.startsWith(QLatin1String("patchball"))) {
      ball(p, rf,
           low.endsWith(QLatin1String("blue")) ? QColor(0x3a, 0x7c, 0xff)
                                               : QColor(0xff, 0x3a, 0x30));
      return;
    }
    if (low == QLatin1String("veqpointer")) {
      const QColor c = kBandColours[i % 6];
      point(p, rf, c, i >= 6 ? pal::white() : pal::edgeLo(), false);
      if (i >= 6) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(pal::white(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(rf.adjusted(0.5, 0.5, -0.5, -0.5));
      }
      return;
    }
    if (low.startsWith(QLatin1String("frot_obj_spk"))) {
      const bool active = low.endsWith(QLatin1String("act"));
      rotatedSpeaker(p, rf, i, active ? pal::cyan() : QColor(0x6a, 0x80, 0x90));
      return;
    }
    if (low.startsWith(QLatin1String("atdp_pnt"))) {
      const QString kind = low.section('_', -1);
      const QColor c = kind == QLatin1String("kys")   ? pal::green()
                       : kind == QLatin1String("kye") ? pal::red()
                       : kind == QLatin1String("tst") ? pal::yellow()
                       : kind == QLatin1String("src")
                           ? pal::orange()
                           : (i == 0 ? pal::cyan() : QColor(0x6a, 0x80, 0x90));
      const QString letter = kind == QLatin1String("kys")   ? QStringLiteral("S")
                             : kind == QLatin1String("kye") ? QStringLiteral("E")
                             : kind == QLatin1String("tst") ? QStringLiteral("T")
                                                            : QString();
      if (letter.isEmpty()) {
        point(p, rf, c, pal::edgeLo(), false);
        return;
      }
      // The path's keys: a lettered square of even colour in its rim, which leaves the letter
      // two clear pixels (a disc of eleven pixels does not).
      p.fillRect(r, pal::edgeLo());
      p.fillRect(r.adjusted(1, 1, -1, -1), c);
      art.text.drawCentred(p, r, letter, QColor(0x10, 0x10, 0x10), art.text.microStyle());
      return;
    }
    if (low.startsWith(QLatin1String("rmer_pnt"))) {
      // The source a green ball and the listener a pink one, in their arrows' colours; their
      // path keys S, 1, 2 white balls lettered in the same colours. The cells: ringed raised,
      // ringed flat, raised, flat, then (the points) the yellow ring.
      const QString kind = low.section('_', -1);
      const bool listener = kind.startsWith('l');
      const QColor c = listener ? QColor(248, 139, 225) : QColor(2, 255, 0);
      const QColor yellow(255, 255, 0);
      p.setRenderHint(QPainter::Antialiasing, true);
      const QRectF ball = rf.adjusted(2, 2, -2, -2);
      const auto ring = [&](const QColor& colour, double inset) {
        p.setPen(QPen(colour, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(rf.adjusted(inset, inset, -inset, -inset));
      };
      const auto plain = [&](const QColor& fill, int cell) {
        if (cell % 2 == 0) {
          point(p, ball, fill, fill.darker(170), false);  // raised: lit from the top left
        } else {
          p.setPen(QPen(fill.darker(170), 1));
          p.setBrush(fill);
          p.drawEllipse(ball.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        if (cell < 2) ring(pal::white(), 0.75);
      };
      if (kind.endsWith(QLatin1String("gh"))) {
        // Ghosts: a small ring, then the yellow ring.
        if (i == 0)
          ring(withAlpha(c, 200), 5);
        else
          ring(yellow, 0.75);
        return;
      }
      if (kind == QLatin1String("src") || kind == QLatin1String("lis")) {
        if (i == 4) {
          plain(c, 3);
          ring(yellow, 0.75);
        } else {
          plain(c, i);
        }
        return;
      }
      // A key's ball stays one flat white round its letter; raised, it casts a shadow below.
      if (i % 2 == 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 110));
        p.drawEllipse(ball.translated(0, 1));
      }
      plain(QColor(0xf4, 0xf4, 0xf4), (i % 4) | 1);
      art.text.drawCentred(p, r, label, c.darker(listener ? 110 : 140), art.text.microStyle());
      return;
    }
    // Surround pad markers: a glowing dot.
    point(p, rf, pal::amber(), pal::edgeLo(), r.width() >= 9);
  });
}

}  // namespace artgen
