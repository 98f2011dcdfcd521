// The field-rotation scope: mouse and keyboard editing. A press on a handle
// starts a drag of its quantity; moves inside the field turn the mouse into
// radius, r-ratio, offset or degree values, each written at once; arrow keys
// step the held quantity instead, after which moves no longer drag until the
// release.
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "windows/rotation/FrotFieldScope.h"
#include "windows/rotation/FrotTables.h"
#include "windows/rotation/OverlayAnimation.h"

using namespace NS_FrotTables;

namespace {
// Raw number of the turning degree for read and write. Unlike the quantities addressed through
// rawOf, it is used here only while m_editMode is 0.
constexpr int kDegreeRaw = 16;
// Pixel-to-unit quotients that are whole numbers in exact arithmetic come
// out a hair below them in doubles (14 x 4/3 / (4/3) = 13.999...): truncate
// with this tolerance so a radius never shrinks by itself.
constexpr double kTruncTolerance = 1e-9;
// The tolerance is applied away from zero on either side, so negative quotients are treated like
// positive ones.
int truncTolerant(double v) {
  return int(std::trunc(v + (v >= 0 ? kTruncTolerance : -kTruncTolerance)));
}

// Runs an input handler step; a failure is logged once and the input dropped.
template <typename F>
void guardedInput(const char* what, F&& f) {
  // Each lambda passed in has its own type, so each handler gets its own copy of this flag. A
  // failing move is logged once and does not silence the first failure of a press.
  static bool logged = false;
  try {
    f();
  } catch (const std::exception& e) {
    if (!logged) qWarning("CFrotFieldScope: %s dropped: %s", what, e.what());
    logged = true;
  } catch (...) {
    if (!logged) qWarning("CFrotFieldScope: %s dropped", what);
    logged = true;
  }
}
}  // namespace

QPoint CFrotFieldScope::mousePoint(const QPointF& pos) { return pos.toPoint() - QPoint(1, 3); }

// The centre (159, 162) is the listener's point (158, 159) before the (1, 3) shift, since this
// works on the unshifted position. The limit is strict: a point exactly 149 pixels away is
// outside. A repaint is requested only when the state flips.
void CFrotFieldScope::updateInside(const QPointF& pos) {
  const QPoint r = pos.toPoint();
  const double dx = r.x() - 159, dy = r.y() - 162;
  const bool inside = std::sqrt(dx * dx + dy * dy) < 149;
  if (inside != m_inside) {
    m_inside = inside;
    update();
  }
}

void CFrotFieldScope::hndSenseMouse() {
  // Outside the field the hover flags stay as they were; leaveEvent is what clears them.
  if (!m_inside) return;
  updateGeometry();
  // At most one handle stays hovered, and on overlap the lowest index wins. If handle 2 is hovered
  // and handle 0 also comes under the mouse, 0 claims it and 2 is dropped without its reverse
  // animation.
  bool claimed = false;
  for (int h = 0; h < kHandles; ++h) {
    const QPoint& at = m_geo.handles[h];
    // QRect built from two corners includes both, so adding 10 gives the 11 x 11 square.
    const bool under = QRect(at, at + QPoint(10, 10)).contains(m_mouse);
    if (under && m_hovered[h]) {
      if (!claimed)
        claimed = true;
      else
        m_hovered[h] = false;
    } else if (under && !claimed) {
      m_hovered[h] = true;
      claimed = true;
      // During a drag the flags still change but no animation starts; the release handler plays
      // the reverse one for a handle no longer hovered.
      if (m_drag == dragNone) playGroup(h, false);
      update();
    } else if (!under && m_hovered[h]) {
      m_hovered[h] = false;
      if (m_drag == dragNone) playGroup(h, true);
      update();
    }
  }
}

void CFrotFieldScope::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  guardedInput("press", [&] {
    for (int h = 0; h < kHandles; ++h) {
      if (!m_hovered[h] && !m_pressed[h]) continue;
      if (m_pressed[h]) {
        m_pressed[h] = false;
      } else {
        m_pressed[h] = true;
        // The press point and the raw values at the press are kept so that drag steps compute from
        // a fixed start. Adding up single moves would lose the fraction truncated at each step.
        m_press = mousePoint(e->localPos());
        if (h <= 3) {
          m_drag = dragRadius;
          m_start1 = read(rawOf(0));
        } else if (h == 4) {
          m_drag = dragOffset;
          m_start1 = read(rawOf(2));
          m_start2 = read(rawOf(3));
        } else if (h <= 8) {
          m_drag = h <= 6 ? dragRatioX : dragRatioY;
          m_start1 = read(rawOf(0));
          m_start2 = read(rawOf(1));
        } else if (m_editMode == 0) {
          m_drag = dragDegree;
          m_start1 = read(kDegreeRaw);
        }
      }
      update();
    }
  });
}

void CFrotFieldScope::mouseMoveEvent(QMouseEvent* e) {
  guardedInput("move", [&] {
    // The order matters: the position feeds the hover test, and updateInside decides whether both
    // hover sensing and dragging run. A drag that crosses the rim pauses, keeping m_drag, and
    // continues on re-entry unless leaveEvent has ended it.
    m_mouse = mousePoint(e->localPos());
    updateInside(e->localPos());
    hndSenseMouse();
    if (!m_keyStep && m_inside) {
      switch (m_drag) {
        case dragRadius:
          mouseMoveRadius(m_mouse);
          break;
        case dragOffset:
          mouseMoveOffset(m_mouse);
          break;
        case dragRatioX:
          mouseKeyRRatioX(m_mouse);
          break;
        case dragRatioY:
          mouseKeyRRatioY(m_mouse);
          break;
        case dragDegree:
          mouseMoveDegree(m_mouse);
          break;
        default:
          break;
      }
    }
  });
  QWidget::mouseMoveEvent(e);
}

void CFrotFieldScope::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  guardedInput("release", [&] {
    for (int h = 0; h < kHandles; ++h) {
      if (!m_pressed[h]) continue;
      m_pressed[h] = false;
      // Mouse dragging is possible again, and the next hold of an r-ratio handle counts its key
      // steps from zero.
      m_keyStep = false;
      m_ratioCount = m_ratioSaved = 0;
      m_drag = dragNone;
      if (!m_hovered[h]) playGroup(h, true);
      update();
    }
  });
}

void CFrotFieldScope::leaveEvent(QEvent*) {
  m_inside = false;
  for (int h = 0; h < kHandles; ++h) m_hovered[h] = m_pressed[h] = false;
  // No handle is held any more: a drag cannot outlive its handle.
  m_drag = dragNone;
  m_keyStep = false;
  update();
}

void CFrotFieldScope::keyReleaseEvent(QKeyEvent* e) { e->accept(); }

void CFrotFieldScope::keyPressEvent(QKeyEvent* e) {
  e->accept();
  const int key = e->key();
  guardedInput("key", [&] {
    // Tried first because it handles the r-ratio drags, which have no case below. It returns false
    // for other drags, for arrows across the handle's axis and once the step count is used up.
    if (keyAdjustRRatio(key)) {
      m_keyStep = true;
      return;
    }
    switch (m_drag) {
      case dragDegree: {
        if (m_editMode != 0) return;
        int d = m_degree;
        if (key == Qt::Key_Up || key == Qt::Key_Right)
          d += m_degreeStep;
        else if (key == Qt::Key_Left || key == Qt::Key_Down)
          d -= m_degreeStep;
        else
          return;
        m_keyStep = true;
        // m_degree is not set here, unlike the other quantities below, which are shown before they
        // are written.
        write(kDegreeRaw, wrapDegree(d));
        return;
      }
      case dragOffset: {
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
          // Shown offsets run from -63 to 63 and raw ones from 0 to 126, hence the 63 added on
          // writing. Up raises Y although pixel rows grow downward.
          m_offsetX = qBound(-63, m_offsetX + (key == Qt::Key_Right ? 1 : -1), 63);
          m_keyStep = true;
          update();
          write(rawOf(2), m_offsetX + 63);
        } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
          m_offsetY = qBound(-63, m_offsetY + (key == Qt::Key_Up ? 1 : -1), 63);
          m_keyStep = true;
          update();
          write(rawOf(3), m_offsetY + 63);
        }
        return;
      }
      case dragRadius: {
        if (key != Qt::Key_Up && key != Qt::Key_Down) return;
        m_radius = qBound(1, m_radius + (key == Qt::Key_Up ? 1 : -1), 63);
        m_keyStep = true;
        update();
        // The raw radius is one less than the shown one: 1 to 63 is stored as 0 to 62.
        write(rawOf(0), m_radius - 1);
        return;
      }
      default:
        return;
    }
  });
}

// ------------------------------------------------------------------ drag steps

void CFrotFieldScope::mouseMoveRadius(const QPoint& p) {
  const int dx = int((p.x() - m_press.x()) / kUnit);
  const int dy = int((p.y() - m_press.y()) / kUnit);
  const RratioFactor f = factorsOf(m_rratio);
  const double w = f.width, h = f.depth;
  // The shift is divided by the ellipse's width and depth factors to express it as a change of
  // radius. With both factors 1, a drag of 12 pixels right and 16 up gives dx 9, dy -12 and d 15;
  // on handle 0 a raw start of 20 becomes 35, shown as 36.
  const int d = int(std::sqrt(dx * dx / (w * w) + dy * dy / (h * h)));
  int handle = -1;
  for (int i = 0; i < 4 && handle < 0; ++i)
    if (m_pressed[i]) handle = i;
  // Outward and inward quadrants of each radius handle.
  static const int grow[4][2] = {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
  const auto sign = [](int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
  int v;
  // Only a diagonal move into the handle's outward or inward quadrant changes the radius. A move
  // along one axis, or into another quadrant, keeps the current value.
  if (handle >= 0 && sign(dx) == grow[handle][0] && sign(dy) == grow[handle][1])
    v = m_start1 + d;
  else if (handle >= 0 && sign(dx) == -grow[handle][0] && sign(dy) == -grow[handle][1])
    v = m_start1 - d;
  else
    v = read(rawOf(0));
  v = qBound(0, v, 62);
  m_radius = v + 1;
  update();
  write(rawOf(0), v);
}

void CFrotFieldScope::mouseMoveOffset(const QPoint& p) {
  const int dx = int((p.x() - m_press.x()) / kUnit);
  const int dy = int((p.y() - m_press.y()) / kUnit);
  const int x = qBound(0, m_start1 + dx, 126);
  // Pixel rows grow downward, so dy is subtracted. From raw (63, 63), a drag of 20 pixels right
  // and 8 up gives raw (78, 69), shown as (15, 6).
  const int y = qBound(0, m_start2 - dy, 126);
  m_offsetX = x - 63;
  m_offsetY = y - 63;
  update();
  write(rawOf(2), x);
  write(rawOf(3), y);
}

namespace {
// The r-ratio and radius that keep the fixed half axis (in pixels) and bring
// the other closest to the wanted one. fixedIsDepth: the X handles keep the
// depth and move the width.
struct RatioFit {
  int index;
  int radius;
};
// Tries each table entry: a half axis is factor x radius x kUnit, so the fixed axis dictates the
// radius and that radius dictates the other axis. Differences are compared in whole pixels and
// ties keep the earlier entry. If no entry qualifies, index 0 is returned with a radius that may
// exceed 63, so the caller must clamp.
RatioFit fitRatio(double fixed, double wanted, bool fixedIsDepth) {
  int best = 0;
  double bestDiff = 294;
  for (int i = 0; i < kRratioCount; ++i) {
    const double keep = fixedIsDepth ? rratioFactors[i].depth : rratioFactors[i].width;
    const double move = fixedIsDepth ? rratioFactors[i].width : rratioFactors[i].depth;
    // Skips entries needing too large a radius. For a fixed axis of 40 pixels, a factor of 0.5
    // needs radius 60 and passes, while 0.4 would need 75.
    if (truncTolerant(fixed / keep / kUnit) > 63) continue;
    const double diff = std::fabs(std::trunc(std::trunc(move * fixed / keep) - wanted));
    if (diff < bestDiff) best = i;
    bestDiff = std::min(bestDiff, diff);
  }
  const double keep = fixedIsDepth ? rratioFactors[best].depth : rratioFactors[best].width;
  return {best, truncTolerant(fixed / keep / kUnit)};
}
}  // namespace

void CFrotFieldScope::applyRatioFit(int radius, int index) {
  m_radius = qBound(1, radius, 63);
  m_rratio = index;
  update();
  bool wrote = false;
  if (radius - 1 != read(rawOf(0))) {
    write(rawOf(0), qBound(0, radius - 1, 62));
    wrote = true;
  }
  if (index != read(rawOf(1))) {
    write(rawOf(1), index);
    wrote = true;
  }
  // Remembers the key count that last changed a value. A reversed arrow resumes from it, so steps
  // that had no effect need not be undone: with count 5 and the last change at 3, the opposite key
  // goes to 2.
  if (wrote) m_ratioSaved = m_ratioCount;
}

// Works from the radius and r-ratio at the press, holding the depth H and fitting the width.
// Handle 6 widens the ellipse when moved left, the other X handle when moved right. The wanted
// width is kept between a tenth and ten times H.
void CFrotFieldScope::mouseKeyRRatioX(const QPoint& p) {
  const int r0 = m_start1 + 1;
  const RratioFactor f0 = factorsOf(m_start2);
  const double W = f0.width * r0 * kUnit, H = f0.depth * r0 * kUnit;
  const double delta = m_pressed[6] ? m_press.x() - p.x() : p.x() - m_press.x();
  double w = std::max(1.0, W + delta);
  if (w / H * 100 < 10) w = 0.1 * H;
  if (w / H * 100 > 1000) w = 10 * H;
  const RatioFit fit = fitRatio(H, w, true);
  applyRatioFit(fit.radius, fit.index);
}

// Counterpart of mouseKeyRRatioX with the width held: handle 8 grows the depth upward, the other Y
// handle downward. The same limits on W / h mean that a width of 40 pixels allows depths from 4 to
// 400.
void CFrotFieldScope::mouseKeyRRatioY(const QPoint& p) {
  const int r0 = m_start1 + 1;
  const RratioFactor f0 = factorsOf(m_start2);
  const double W = f0.width * r0 * kUnit, H = f0.depth * r0 * kUnit;
  const double delta = m_pressed[8] ? m_press.y() - p.y() : p.y() - m_press.y();
  double h = std::max(1.0, H + delta);
  if (W / h * 100 < 10) h = W / 0.1;
  if (W / h * 100 > 1000) h = W / 10;
  const RatioFit fit = fitRatio(W, h, false);
  applyRatioFit(fit.radius, fit.index);
}

void CFrotFieldScope::mouseMoveDegree(const QPoint& p) {
  if (m_editMode != 0) return;
  const QPoint c = ellipseCentre();
  double alpha = std::atan2(double(c.y() - p.y()), double(p.x() - c.x()));
  if (alpha < 0) alpha += 6.2831853;
  // Turns the counterclockwise angle from the right into a clockwise one from the top; a mouse
  // directly right of the centre gives 90.
  int d = int(alpha * -180.0 / 3.14159265 + 360 + 90) % 360;
  if (d < 0) d += 360;
  if (m_rotMode != 0) d = clvPick(m_rratio, d);
  const int s = m_degreeStep > 0 ? m_degreeStep : 1;
  const int r = d % s;
  // Snaps to the step grid after the mode's mapping, so the written value lies on the grid. With a
  // step of 10, 94 becomes 90 and 95 becomes 100. Rounding up can reach 360, which is why the wrap
  // follows.
  d = d - r + (r >= s / 2 ? s : 0);
  d = wrapDegree(d);
  m_degree = d;
  update();
  write(kDegreeRaw, d);
}

// Steps the r-ratio by simulating a mouse 7 pixels further from the press point per key count, so
// keys and drags share one fit. The arrow gives the direction of movement, not of growth: Right
// narrows the ellipse when handle 6 is held.
bool CFrotFieldScope::keyAdjustRRatio(int key) {
  const bool x = m_drag == dragRatioX && (key == Qt::Key_Left || key == Qt::Key_Right);
  const bool y = m_drag == dragRatioY && (key == Qt::Key_Up || key == Qt::Key_Down);
  if (!x && !y) return false;
  int n;
  if (key == m_ratioLastKey) {
    n = m_ratioCount;
  } else {
    n = m_ratioSaved;
    m_ratioCount = n;
    m_ratioLastKey = key;
  }
  // Limits the simulated shift to 30 counts, or 210 pixels, either way.
  if (std::abs(n) >= 30) return false;
  const int step = (key == Qt::Key_Left || key == Qt::Key_Up) ? -1 : 1;
  // Must be set before the fit runs, because applyRatioFit copies it into m_ratioSaved.
  m_ratioCount = n + step;
  const int offset = 7 * (n + step);
  if (x)
    mouseKeyRRatioX(QPoint(m_press.x() + offset, m_press.y()));
  else
    mouseKeyRRatioY(QPoint(m_press.x(), m_press.y() + offset));
  return true;
}
