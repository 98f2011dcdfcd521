/*
 * Draws small one-colour symbols as vector shapes, picked by name and scaled to the box they are
 * given. drawIcon fits a centred square into the box, sets one round-ended pen and runs the branch
 * for the name; an unknown name draws nothing. Solid shapes such as the play triangle switch the
 * pen off, while line shapes keep it. The painter's state is saved first and restored last, so a
 * caller's own translation and rotation carry through, as with the loudspeakers of the
 * field-rotation scope.
 */
#include <QPainterPath>
#include <QtMath>

#include "resources/generator/ArtDraw.h"

namespace artgen {

namespace {

QPolygonF triangle(const QRectF& b, bool right) {
  if (right) return QPolygonF({b.topLeft(), QPointF(b.right(), b.center().y()), b.bottomLeft()});
  return QPolygonF({b.topRight(), QPointF(b.left(), b.center().y()), b.bottomRight()});
}

// The angle is a compass one, 0 up and 90 to the right; the two barbs run back from the tip, 35
// degrees either side of its reverse. The head takes the current pen and brush, so set the brush
// first or it stays hollow.
void arrowHead(QPainter& p, const QPointF& tip, double angleDeg, double size) {
  const QPointF a = polar(tip, size, angleDeg + 180 - 35);
  const QPointF b = polar(tip, size, angleDeg + 180 + 35);
  p.drawPolygon(QPolygonF({tip, a, b}));
}

}  // namespace

void drawIcon(QPainter& p, const QRectF& box, const QString& icon, const QColor& colour) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const double s = qMin(box.width(), box.height());
  const QPointF c = box.center();
  const QRectF sq(c.x() - s / 2, c.y() - s / 2, s, s);
  // An eighth of the square, but at least one pixel: 1.75 for a 14-pixel box, 1 for anything up to
  // 8.
  const double lw = qMax(1.0, s / 8.0);
  QPen pen(colour, lw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // The margin leaves room for strokes centred on this edge: at 16 pixels it is 2.4, and half the
  // pen is 1.
  const QRectF in = sq.adjusted(s * 0.15, s * 0.15, -s * 0.15, -s * 0.15);
  if (icon == QLatin1String("play")) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // A triangle's weight lies nearer its base, so the base moves in to bring it closer to the
    // middle.
    p.drawPolygon(triangle(in.adjusted(in.width() * 0.12, 0, 0, 0), true));
  } else if (icon == QLatin1String("stop")) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(in.adjusted(s * 0.05, s * 0.05, -s * 0.05, -s * 0.05));
  } else if (icon == QLatin1String("rtz")) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double bar = qMax(1.0, s * 0.14);
    p.drawRect(QRectF(in.left(), in.top(), bar, in.height()));
    p.drawPolygon(
        triangle(QRectF(in.left() + bar, in.top(), in.width() - bar, in.height()), false));
  } else if (icon == QLatin1String("fwd")) {
    // Stops a pen width short, so the round cap doesn't poke out past the arrow's tip.
    p.drawLine(QPointF(in.left(), c.y()), QPointF(in.right() - lw, c.y()));
    p.setBrush(colour);
    arrowHead(p, QPointF(in.right(), c.y()), 90, s * 0.32);
  } else if (icon == QLatin1String("left") || icon == QLatin1String("right")) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(triangle(in, icon == QLatin1String("right")));
  } else if (icon == QLatin1String("fbk")) {
    p.drawLine(QPointF(in.left() + lw, c.y()), QPointF(in.right() - lw, c.y()));
    p.setBrush(colour);
    arrowHead(p, QPointF(in.right(), c.y()), 90, s * 0.3);
    arrowHead(p, QPointF(in.left(), c.y()), -90, s * 0.3);
  } else if (icon == QLatin1String("loop")) {
    const QRectF r = in.adjusted(s * 0.05, s * 0.05, -s * 0.05, -s * 0.05);
    // Qt counts counter-clockwise from three o'clock in sixteenths of a degree: from 100 round to
    // 400, that is 40, leaving a gap at the upper right.
    p.drawArc(r, 100 * 16, 300 * 16);
    p.setBrush(colour);
    // Compass -10 is Qt's 100, the arc's start; the head points clockwise along the tangent, into
    // the gap.
    arrowHead(p, polar(r.center(), r.width() / 2, -10), 80, s * 0.3);
  } else if (icon == QLatin1String("path")) {
    p.drawLine(in.bottomLeft(), in.topRight());
    p.setBrush(colour);
    p.drawEllipse(in.bottomLeft(), lw * 1.2, lw * 1.2);
    p.drawEllipse(in.topRight(), lw * 1.2, lw * 1.2);
  } else if (icon == QLatin1String("circle") || icon == QLatin1String("omni")) {
    p.drawEllipse(in);
    if (icon == QLatin1String("omni")) {
      p.setBrush(colour);
      p.drawEllipse(c, lw, lw);
    }
  } else if (icon == QLatin1String("narrow") || icon == QLatin1String("wide")) {
    const double spread = icon == QLatin1String("narrow") ? 18 : 55;
    const QPointF o(in.left(), c.y());
    const double len = in.width();
    QPainterPath path(o);
    path.lineTo(polar(o, len, 90 - spread));
    // Compass 90 - spread equals Qt's spread, so the arc begins where the line ended.
    path.arcTo(QRectF(o.x() - len, o.y() - len, 2 * len, 2 * len), spread, -2 * spread);
    path.closeSubpath();
    p.setBrush(withAlpha(colour, 90));
    p.drawPath(path);
  } else if (icon == QLatin1String("speaker") || icon == QLatin1String("speaker-rear") ||
             icon == QLatin1String("no-speaker")) {
    // A position with no loudspeaker shows the speaker's shape in a faint ink: the key still
    // moves the pan there, and nothing about it reads as a muted output.
    const bool none = icon == QLatin1String("no-speaker");
    p.setPen(Qt::NoPen);
    p.setBrush(none ? withAlpha(colour, 80) : colour);
    const double h = in.height();
    const QRectF magnet(in.left(), c.y() - h * 0.22, h * 0.35, h * 0.44);
    p.drawRect(magnet);
    QPolygonF cone({QPointF(magnet.right(), magnet.top()),
                    QPointF(magnet.right() + h * 0.45, c.y() - h * 0.5),
                    QPointF(magnet.right() + h * 0.45, c.y() + h * 0.5),
                    QPointF(magnet.right(), magnet.bottom())});
    p.drawPolygon(cone);
    // The pen was off for the solid parts; without it the sound wave would not show.
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (!none) {
      const QPointF o(magnet.right() + h * 0.45, c.y());
      p.drawArc(QRectF(o.x() - h * 0.3, o.y() - h * 0.3, h * 0.6, h * 0.6), -50 * 16, 100 * 16);
      if (icon == QLatin1String("speaker-rear")) {
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(in.right() - lw * 1.5, in.top(), lw * 1.5, in.height()));
      }
    }
  } else if (icon == QLatin1String("plus") || icon == QLatin1String("minus")) {
    p.drawLine(QPointF(in.left(), c.y()), QPointF(in.right(), c.y()));
    if (icon == QLatin1String("plus"))
      p.drawLine(QPointF(c.x(), in.top()), QPointF(c.x(), in.bottom()));
  } else if (icon == QLatin1String("scope")) {
    p.drawEllipse(in);
    p.drawLine(QPointF(in.left(), c.y()), QPointF(in.right(), c.y()));
    p.drawLine(QPointF(c.x(), in.top()), QPointF(c.x(), in.bottom()));
  } else if (icon == QLatin1String("target")) {
    p.drawEllipse(in);
    p.setBrush(colour);
    // The outline pen adds half its width to this radius.
    p.drawEllipse(c, s * 0.12, s * 0.12);
  } else if (icon == QLatin1String("hand")) {
    p.drawLine(QPointF(in.left(), in.bottom()), QPointF(in.right(), in.top()));
    p.drawLine(QPointF(in.left(), in.top() + in.height() * 0.3),
               QPointF(in.left() + in.width() * 0.3, in.bottom()));
  }
  // Every branch must reach this, so none may return early.
  p.restore();
}

}  // namespace artgen
