// The auto-doppler field's model: the logical plane and its mapping to the
// screen, the parabola and the points derived from it, the sampling of the
// source once per video frame, the drawn polyline and the zoom.
#include "windows/rotation/AutoDopplerField.h"

#include <QBitmap>
#include <QDataStream>
#include <cmath>

#include "controls/BoundControl.h"
#include "controls/addon/EffectTime.h"
#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "server/ParamInfo.h"
#include "server/Utilities.h"

using AutoDopplerHelpers::Pi;

// One logical unit is a tenth of a metre, so this plane is 1280 m across. It is the widest view,
// shown at scale 1.
const CAutoDopplerField::LogicalRect CAutoDopplerField::AreaRect = {-6400, -6400, 6400, 6400};
// The curve is drawn, and the start and end markers are held, within this larger range, so the
// line runs on past the visible edge.
const CAutoDopplerField::LogicalRect CAutoDopplerField::AreaPQRect = {-14000, -14000, 14000, 14000};
// The sampling walk gives up at these abscissas, which bounds the work for fast or long paths.
const CAutoDopplerField::LogicalRect CAutoDopplerField::AreaCalcLimitRect = {-3400000, -3400000,
                                                                             3400000, 3400000};
// QRect counts both corner points, so this is 247 by 239 pixels; kDW and kDH must match it.
const QRect CAutoDopplerField::DAreaRect(QPoint(21, 23), QPoint(267, 261));
const double CAutoDopplerField::ZoomMin = 200;
const double CAutoDopplerField::ZoomMax = 12800;
// The seven rows belong to the zoom levels 0 to 6 that getZoom picks, each level covering a
// doubling of the view.
const CAutoDopplerField::ZoomRow CAutoDopplerField::ZoomRange[7] = {
    {200, 25, 15},   {400, 50, 20},   {800, 100, 25},   {1600, 200, 30},
    {3200, 400, 35}, {6400, 800, 40}, {12800, 1600, 50}};
const double CAutoDopplerField::epsilon = 1.7;
const double CAutoDopplerField::epsilon_Cur = 1e-05;

namespace {
// The base-ten logarithm of 2; zoomFitAct divides by it to get a base-two logarithm.
constexpr double kLog2 = 0.3010299956639812;
// Device width and height of the field area.
constexpr double kDW = 247, kDH = 239;
}  // namespace

CAutoDopplerField::CAutoDopplerField(QWidget* parent, const char* name)
    : QWidget(parent),
      m_curveGuideCircleAnimation(this, CurveHandleGuideColor, CurveHandleGuideLineWidth),
      m_angleGuideCircleAnimation(this, SelectedColor, AngleHandleGuideLineWidth),
      m_guideLine1Animation(this, SelectedColor, CurveHandleGuideLineWidth),
      m_guideLine2Animation(this, SelectedColor, CurveHandleGuideLineWidth) {
  setObjectName(QString::fromLatin1(name ? name : ""));
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
  createBGPixmap();
  createHandlePixmap(CurveHandle1, QStringLiteral("atdp_hnd_crv.png"));
  createHandlePixmap(CurveHandle2, QStringLiteral("atdp_hnd_crv.png"));
  createHandlePixmap(OffsetHandle, QStringLiteral("atdp_hnd_ofs.png"));
  createHandlePixmap(AngleHandle, QStringLiteral("atdp_hnd_rot.png"));
  createPointsPixmap(ListenerPoint, QStringLiteral("atdp_pnt_lis.png"));
  auto marker = [](const char* file) {
    QPixmap p = NS_Utilities::loadPixmap(ImagePrefix + QLatin1String(file));
    // The mask is worked out from the colours at the picture's edges and makes its background
    // transparent. A picture that failed to load is left null.
    if (!p.isNull()) p.setMask(p.createHeuristicMask(true));
    return p;
  };
  m_startPixmap = marker("atdp_pnt_kys.png");
  m_endPixmap = marker("atdp_pnt_kye.png");
  m_transitPixmap = marker("atdp_pnt_tst.png");
  m_soundSourcePixmap = marker("atdp_pnt_src.png");
  createUnitPixmap();
}

CAutoDopplerField::~CAutoDopplerField() = default;

// ------------------------------------------------------------------ binding

void CAutoDopplerField::connectMemAPI() {
  // Without a resolved binding nothing is touched, and the old notifiers stay.
  if (!NS_Bound::resolved(*this)) return;
  // A rebinding replaces the notifiers of the last one.
  for (const QPointer<CSimpleNotifier>& n : m_pathNotifiers + m_otherNotifiers) delete n.data();
  // The lists hold QPointers, so a notifier destroyed elsewhere has become null and its delete
  // does nothing. Clearing keeps a later rebinding from adding to stale entries.
  m_pathNotifiers.clear();
  m_otherNotifiers.clear();
  TMemAPIBasic& s = *server();
  // The four path parameters are kept apart because process copies exactly these. The notifiers
  // here just repaint; the points are recalculated by the calls the editor makes.
  for (int n : {5, 6, 7, 8})
    m_pathNotifiers << CSimpleNotifier::Create(
        s, this, QStringLiteral("FEkEffect/kEffectParam%1").arg(n), channel(), SLOT(update()));
  for (int n : {1, 3, 9, 17, 18, 19, 20, 21, 22, 31})
    m_otherNotifiers << CSimpleNotifier::Create(
        s, this, QStringLiteral("FEkEffect/kEffectParam%1").arg(n), channel(), SLOT(update()));
}

void CAutoDopplerField::process(const UINT8* message, int operation, UInt32) {
  if (!NS_Bound::resolved(*this) || operation != eProcessCopy || !mainThreadRunning() || !message)
    return;
  // For a copy operation the message pointer really is a QDataStream to write to, hence the casts.
  // The present value of each path parameter goes into it in list order.
  auto* stream = reinterpret_cast<QDataStream*>(const_cast<UINT8*>(message));
  for (const QPointer<CSimpleNotifier>& n : m_pathNotifiers)
    if (n) TParamInfoWriter(*n, n->getValue(), stream, -1);
}

// ------------------------------------------------------------------ coordinates

int CAutoDopplerField::logicalXToDeviceX(double x) const {
  // Scales to the full plane, then to pixels. At scale 1, x = 0 gives 6400 * 247 / 12800 = 123.5,
  // cut to 123, plus 21 is pixel 144.
  return int(std::trunc((x * m_scale - AreaRect.left) * kDW / (AreaRect.right - AreaRect.left))) +
         DAreaRect.left();
}

int CAutoDopplerField::logicalYToDeviceY(double y) const {
  // The sign is turned because logical y grows upwards and device y downwards.
  return int(std::trunc((-(y * m_scale) - AreaRect.top) * kDH / (AreaRect.bottom - AreaRect.top))) +
         DAreaRect.top();
}

QPoint CAutoDopplerField::logicalToDevice(const Point& p) const {
  return QPoint(logicalXToDeviceX(p.x), logicalYToDeviceY(p.y));
}

double CAutoDopplerField::deviceXToLogicalX(int dx) const {
  // Inverts the mapping apart from the truncation, so a round trip is exact only to about a pixel:
  // at scale 1, pixel 144 comes back as about -25.9 and not 0.
  return ((AreaRect.right - AreaRect.left) * (dx - DAreaRect.left()) / kDW + AreaRect.left) /
         m_scale;
}

double CAutoDopplerField::deviceYToLogicalY(int dy) const {
  return -((AreaRect.bottom - AreaRect.top) * (dy - DAreaRect.top()) / kDH + AreaRect.top) /
         m_scale;
}

CAutoDopplerField::Point CAutoDopplerField::deviceToLogical(const QPoint& p) const {
  return Point(deviceXToLogicalX(p.x()), deviceYToLogicalY(p.y()));
}

int CAutoDopplerField::logicalLengthToDeviceLength(double l) const {
  // Maps the length as if it were an abscissa and subtracts the 123 pixels of the centre, so a
  // length of 0 gives 0.
  return int(std::trunc((l * m_scale + 6400) * kDW / 12800)) - 123;
}

double CAutoDopplerField::deviceLengthToLogicalLength(int d) const {
  return (12800.0 * (d + 123) / kDW - 6400) / m_scale;
}

namespace {

// The parabola's point at abscissa x, its frame turned by the angle whose
// cosine and sine are c and s (callers placing many points turn once).
AutoDopplerHelpers::Point turnedParabola(double x, double c, double s, double a,
                                         const AutoDopplerHelpers::Point& o) {
  // Turns the local point (x, a * x * x) clockwise and moves it to o: at 90 degrees the local y
  // axis points along x. The reverse used further down is (dx * c - dy * s), which gives the local
  // abscissa back.
  return AutoDopplerHelpers::Point(o.x + x * c + a * x * x * s, o.y + a * x * x * c - x * s);
}

}  // namespace

CAutoDopplerField::Point CAutoDopplerField::parabolaFunc(double x, double angle, double a,
                                                         const Point& o) {
  return turnedParabola(x, std::cos(angle), std::sin(angle), a, o);
}

// Chooses the side of the vertex on which calcAngPoint puts the angle handle.
int CAutoDopplerField::sigma() const { return getCurve() >= 64 ? 1 : -1; }

// ------------------------------------------------------------------ derived points

void CAutoDopplerField::calcClossPoint() {
  const double theta = getAngle() * Pi / 180;
  const double a = getCalcCurve();
  const Point o = getOffsetPoint();
  // The guide circle's radius is in pixels; this converts it to logical units at the present zoom,
  // so the handles keep their distance on the screen.
  const double d0 = m_areaSize * CurveHandleGuideCircleRadius / kDW;
  double d = d0;
  if (a != 0) {
    const double m = std::fabs(a);
    // Solves d * d + (a * d * d)^2 = d0 * d0, so both handles sit on the curve at straight
    // distance d0 from the vertex. With a = 0.01 and d0 = 141.42, d is 100 and the handle is at
    // (100, 100). A straight path has a = 0, which would divide by zero here, and keeps d = d0.
    d = std::sqrt((std::sqrt(1 / (4 * a * a) + d0 * d0) - 1 / (2 * m)) / m);
  }
  m_curveHandle1Point = parabolaFunc(-d, theta, a, o);
  m_curveHandle2Point = parabolaFunc(d, theta, a, o);
}

void CAutoDopplerField::calcAngPoint() {
  const double theta = getAngle() * Pi / 180;
  const double r = deviceLengthToLogicalLength(AngleHandleGuideCircleRadius);
  const Point o = getOffsetPoint();
  const double s = sigma();
  // This lies on the parabola's own axis, at a fixed distance from the vertex.
  m_angleHandlePoint = Point(o.x + s * r * std::sin(theta), o.y + s * r * std::cos(theta));
}

void CAutoDopplerField::calcTransit() {
  // The bearing is counted clockwise from straight up, with the left side negative: (1, 1) gives
  // 45, (-1, 1) gives -45 and (-1, -1) gives -135. At the exact centre no branch applies and the
  // last bearing remains.
  const Point t = getTransitPoint();
  // Whole degrees truncated, a hair below a whole number counting as it
  // (the rounded value of pi leaves 45 as 44.99999999999999).
  auto whole = [](double v) {
    const double r = std::round(v);
    return int(std::fabs(v - r) < 1e-9 ? r : std::trunc(v));
  };
  if (t.x < 0)
    m_transitBearing = whole(-(std::atan(t.y / t.x) * 180 / Pi + 90));
  else if (t.x > 0)
    m_transitBearing = whole(90 - std::atan(t.y / t.x) * 180 / Pi);
  else if (t.y < 0)
    m_transitBearing = 180;
  else if (t.y > 0)
    m_transitBearing = 0;
  m_transitDistance = int(std::trunc(std::sqrt(t.x * t.x + t.y * t.y)));
}

void CAutoDopplerField::calcFieldArea() {
  // The samples come first because calcParabolaPos inserts the start and end points they set.
  calcPoints();
  calcClossPoint();
  calcAngPoint();
  calcTransit();
  calcParabolaPos();
  HandleAction(m_lastMousePos);
  update();
}

void CAutoDopplerField::setSpeed() {
  // Handles and transit do not depend on speed or time, so they are left alone here and in
  // setTimeCode.
  calcPoints();
  calcParabolaPos();
  update();
}

void CAutoDopplerField::setTimeCode() {
  calcPoints();
  calcParabolaPos();
  update();
}

// ------------------------------------------------------------------ sampling

namespace {

// A walker along the parabola y' = a x'^2 in the path's local frame, one
// tenth of a metre of abscissa per step, yielding one sample per video frame.
struct Walker {
  // D is the distance travelled in one frame and R what is left of the current frame. Lengths are
  // summed as chords between neighbouring abscissas, which avoids an arc length formula.
  double a, D, limitLeft, limitRight;
  AutoDopplerHelpers::Point w;  // local position
  double R;
  AutoDopplerHelpers::Point prev;

  bool beyond(double g, int s) const { return s < 0 ? g <= limitLeft : g >= limitRight; }

  // One frame in direction s; true with prev at the start of the unit step
  // in which the frame's position was reached.
  bool frame(int s) {
    // With a = 0, D = 2.5 and a start at 0, the steps to 1 and 2 leave R = 0.5; the step to 3 is
    // longer, so w becomes 2.5 and prev stays at 2. The next frame goes on from w, so fractions do
    // not accumulate as error. With D = 0 the first step already exceeds R and w does not move.
    double g = w.x + s;
    if (beyond(g, s)) return false;
    prev = w;
    for (;;) {
      const AutoDopplerHelpers::Point G(g, a * g * g);
      const double dist = (G - prev).length();
      if (dist > R) {
        w = prev + (G - prev) * (R / dist);
        R = D;
        return true;
      }
      R -= dist;
      g += s;
      // Once the limit is met the walk stops for good, and w keeps the last place reached.
      if (beyond(g, s)) {
        w = G;
        return false;
      }
      prev = G;
    }
  }
};

// Whole seconds are split off first, then the rest is divided by the ticks of a frame. At 25 fps
// 1250 ticks are 2 seconds and 50 ticks, so 50 + 2 = 52 frames. Division truncates towards zero,
// so -1250 gives -52 and a difference below one frame counts as 0. An fps above 600 would make the
// divisor zero.
qint64 framesOfTicks(qint64 d, int fps) {
  if (fps <= 0) return 0;
  const qint64 q = d / 600;
  const qint64 r = d - 600 * q;
  return fps * q + r / (600 / fps);
}

}  // namespace

// Fills the unit's sample buffer in time order from start to end and sets the start and end
// points. The transit is the known position; frames before it are walked backward and frames after
// it forward.
void CAutoDopplerField::calcPoints() {
  const double theta = getAngle() * Pi / 180;
  const double a = getCalcCurve();
  const Point o = getOffsetPoint();
  const int fps = AutoDopplerHelpers::samplingFramesPerSecond(getTimeRefFrames());
  const double speed = getSpeed();
  // These stay false if the walk hits its limit before the frame in question.
  m_startReached = m_endReached = false;
  const Point T = getTransitPoint();
  const double c = std::cos(theta), s = std::sin(theta);
  // Turns the transit point back into the path's frame. The curve supplies the height, so the walk
  // begins on the parabola.
  const double xT = (T.x - o.x) * c - (T.y - o.y) * s;
  const double yT = a * xT * xT;
  auto P = [&](double x) { return turnedParabola(x, c, s, a, o); };
  // This is a reference to the buffer kept for the unit, so clearing and filling it changes what
  // its other users see.
  std::deque<Point>& buffer = AutoDopplerHelpers::getSoundSourcePosBuffer(getMemAPIunitNumber());
  buffer.clear();
  const qint64 ts = getStartTime() & NS_EffectTime::kTickMask;
  const qint64 tt = getTransitTime() & NS_EffectTime::kTickMask;
  const qint64 te = getEndTime() & NS_EffectTime::kTickMask;
  // Frame numbers relative to the transit, negative before it.
  const qint64 ks = framesOfTicks(ts - tt, fps), ke = framesOfTicks(te - tt, fps);
  if (ks == 0) {
    m_startReached = true;
    setStartPoint(T);
    buffer.push_front(P(xT));
  }
  if (ke == 0) {
    m_endReached = true;
    setEndPoint(T);
    // When start and end both fall on the transit, the sample is already in the buffer.
    if (ks != 0) buffer.push_front(P(xT));
  }
  if (ks == 0 && ke == 0) return;

  // Tenths of a metre per frame for a speed in km/h: 36 km/h at 25 fps is 10000 / 90000 * 36 = 4
  // units, or 0.4 m.
  const double D = 10000.0 / (fps * 3600.0) * speed;
  Walker walker{a, D, AreaCalcLimitRect.left, AreaCalcLimitRect.right, Point(xT, yT), D, Point()};
  auto marker = [&](int dir) {
    // Only the markers are held at the edge of the drawn range; the buffer receives the unclamped
    // position.
    if (dir < 0 && walker.prev.x < AreaPQRect.left) return P(AreaPQRect.left);
    if (dir > 0 && walker.prev.x > AreaPQRect.right) return P(AreaPQRect.right);
    return P(walker.prev.x);
  };
  if (ts > tt) {
    // After the transit: walk forward, keeping frames ks..ke.
    if (ke > 0) {
      // The frames before ks have to be walked too, since each position follows from the last.
      // With transit 6000, start 9000 and end 12000 at 25 fps, ks is 125 and ke 250, so 126
      // samples are kept.
      for (qint64 k = 1; k <= ke; ++k) {
        if (!walker.frame(1)) break;
        // Start and end fall on the same frame. Nothing is stored here; the fallback at the end
        // adds the single sample.
        if (ks == ke && k == ke) {
          m_startReached = m_endReached = true;
          setStartPoint(marker(1));
          setEndPoint(marker(1));
          break;
        }
        if (k >= ks) buffer.push_back(P(walker.prev.x));
        if (k == ks) {
          m_startReached = true;
          setStartPoint(marker(1));
        }
        if (k == ke) {
          m_endReached = true;
          setEndPoint(marker(1));
        }
      }
    }
  } else if (tt >= te) {
    // Before the transit: walk backward, keeping frames ks..ke.
    if (ks < 0) {
      // The end is nearer to the transit and is met first. Pushing to the front puts the samples
      // back in time order although the walk runs backward.
      for (qint64 k = -1; k >= ks; --k) {
        if (!walker.frame(-1)) break;
        if (ks == ke && k == ks) {
          m_startReached = m_endReached = true;
          setStartPoint(marker(-1));
          setEndPoint(marker(-1));
          break;
        }
        if (k <= ke) buffer.push_front(P(walker.prev.x));
        if (k == ke) {
          m_endReached = true;
          setEndPoint(marker(-1));
        }
        if (k == ks) {
          m_startReached = true;
          setStartPoint(marker(-1));
        }
      }
    }
  } else {
    // Through the transit: backward to the start, then forward to the end.
    if (ks < 0) {
      for (qint64 k = -1; k >= ks; --k) {
        if (!walker.frame(-1)) break;
        buffer.push_front(P(walker.prev.x));
        if (k == ks) {
          m_startReached = true;
          setStartPoint(marker(-1));
        }
      }
    }
    // The transit sample joins the two halves. If ks or ke is zero it was stored at the top, and
    // adding it again would double it.
    if (ks != 0 && ke != 0) buffer.push_back(P(xT));
    if (ke > 0) {
      // The backward walk has used up the position and part of a frame, so the forward walk starts
      // afresh from the transit.
      walker.w = Point(xT, yT);
      walker.R = D;
      for (qint64 k = 1; k <= ke; ++k) {
        if (!walker.frame(1)) break;
        buffer.push_back(P(walker.prev.x));
        if (k == ke) {
          m_endReached = true;
          setEndPoint(marker(1));
        }
      }
    }
  }
  // Guarantees at least one sample for readers of the buffer, even when the walk ended before the
  // wanted frames.
  if (buffer.empty()) buffer.push_back(P(walker.w.x));
}

// ------------------------------------------------------------------ polyline

void CAutoDopplerField::calcParabolaPos() {
  const double theta = getAngle() * Pi / 180;
  const double a = getCalcCurve();
  const Point o = getOffsetPoint();
  const double c = std::cos(theta), s = std::sin(theta);
  const double step = ZoomRange[m_zoomLevel].polylineStep;
  // With a step of 50, the range of 28000 gives 560 points.
  const int n = int(std::trunc((AreaPQRect.right - AreaPQRect.left) / step));
  auto local = [&](const Point& q) { return (q.x - o.x) * c - (q.y - o.y) * s; };
  const Point start = getStartPoint(), end = getEndPoint();
  const double xs = local(start), xe = local(end);
  // The two extra places are for the start and end points, which are inserted between the regular
  // ones.
  m_parabolaPolyline.resize(n + 2);
  int count = 0;
  double x = AreaPQRect.left;
  while (count < n) {
    m_parabolaPolyline[count++] = logicalToDevice(turnedParabola(x, c, s, a, o));
    const double next = x + step;
    // Inserting the exact point makes the line pass through the marker instead of cutting past it
    // between two steps. A marker that falls on a regular abscissa needs no insertion, hence the
    // strict comparisons.
    if (x < xs && xs < next && count < n + 2) m_parabolaPolyline[count++] = logicalToDevice(start);
    if (x < xe && xe < next && count < n + 2) m_parabolaPolyline[count++] = logicalToDevice(end);
    if (next > AreaPQRect.right) break;
    x = next;
  }
  // Drops the places that were not filled.
  m_parabolaPolyline.resize(count);
}

// ------------------------------------------------------------------ zoom

void CAutoDopplerField::getAreaSize(int level) {
  m_areaSize = ZoomRange[qBound(0, level, 6)].areaSize;
  // Below the widest view the exact width replaces the row's, so zooming is continuous: factor 1
  // gives 200 units and scale 64. From factor 64 on, the row's size and scale 1 hold.
  const double w = ZoomMin * m_zoomFactor;
  if (w < ZoomMax) {
    m_areaSize = w;
    m_scale = (AreaRect.right - AreaRect.left) / w;
  } else {
    m_scale = 1;
  }
}

void CAutoDopplerField::getGridInterval(int level) {
  m_gridInterval = ZoomRange[qBound(0, level, 6)].gridInterval;
}

// Each level takes the factors above the previous power of two up to and including its own, so 4
// is level 2 and 4.1 level 3. A factor below 1 or above 64 leaves the level as it was.
void CAutoDopplerField::getZoom(double f) {
  if (f == 1)
    m_zoomLevel = 0;
  else if (f > 1 && f <= 2)
    m_zoomLevel = 1;
  else if (f > 2 && f <= 4)
    m_zoomLevel = 2;
  else if (f > 4 && f <= 8)
    m_zoomLevel = 3;
  else if (f > 8 && f <= 16)
    m_zoomLevel = 4;
  else if (f > 16 && f <= 32)
    m_zoomLevel = 5;
  else if (f > 32 && f <= 64)
    m_zoomLevel = 6;
  getAreaSize(m_zoomLevel);
}

void CAutoDopplerField::setZoom(double v) {
  // An infinite or NaN value would spread into the scale and all the coordinates.
  if (!std::isfinite(v)) return;
  m_zoomValue = v;
  // The fader runs backwards and exponentially: 100 gives factor 1, 50 gives 8 and 0 gives 64.
  m_zoomFactor = std::pow(2.0, -6 * (v - 100) / 100);
  getZoom(m_zoomFactor);
  getAreaSize(m_zoomLevel);
  getGridInterval(m_zoomLevel);
  // The samples are in logical units and do not depend on the zoom, so calcPoints is not needed.
  // Handles keep a pixel distance and the polyline holds device points, so both are redone.
  calcClossPoint();
  calcAngPoint();
  calcParabolaPos();
  HandleAction(m_lastMousePos);
  update();
}

double CAutoDopplerField::shownHalfWidth(double zoomValue) {
  // The area rule of setZoom: the area follows the factor up to the widest area.
  return qMin(ZoomMin * std::pow(2.0, -6 * (zoomValue - 100) / 100), ZoomMax) / 2;
}

void CAutoDopplerField::zoomFitAct() {
  auto m = [](const Point& p) {
    return qMax(std::fabs(std::trunc(p.x)), std::fabs(std::trunc(p.y)));
  };
  const double largest = qMax(qMax(m(getStartPoint()), m(getTransitPoint())), m(getEndPoint()));
  // Applies when a point lies beyond 3200, the limit of the last factor tried.
  double f = 64;
  for (double limit = 100, factor = 1; factor <= 32; limit *= 2, factor *= 2)
    if (largest <= limit) {
      f = factor;
      break;
    }
  // A factor's fader value lies a little inside it (34 shows 3112.5 across, not 3200), so a
  // point near the end of a factor's range would fall off the field: such a point takes the
  // next wider factor, and past the widest factor's value the fader's end, the widest view.
  auto valueOf = [](double factor) {
    return int(std::trunc(std::log10(factor) / kLog2 / -6 * 100 + 101));
  };
  int v = valueOf(f);
  // A point at 1580 first gets factor 16, whose value 34 shows only about 1556 to each side.
  // Factor 32 gives 17 and about 3156, which fits. The loop ends at the latest with v = 0.
  while (v > 0 && largest > shownHalfWidth(v)) {
    if (f < 64) {
      f *= 2;
      v = valueOf(f);
    } else {
      v = 0;
    }
  }
  m_zoomFactor = f;
  // The slider gets the whole number that setZoom then uses, so both agree; setZoom derives the
  // factor again from it and replaces f.
  emit setZoomSlider(v);
  setZoom(double(v));
  update();
}

bool CAutoDopplerField::setAirAbsorption(int value) {
  // A value out of range is refused and not clamped, so the old one stays.
  if (value < AirAbsorptionMin || value > AirAbsorptionMax) return false;
  m_airAbsorption = value;
  update();
  return true;
}

int CAutoDopplerField::getBGPatternNo() const {
  // The bound keeps the conversion to int below within its range for extreme zoom values.
  const double z = std::isfinite(m_zoomValue) ? qBound(-1e6, m_zoomValue, 1e6) : 0;
  // Absorption 35 at zoom 50 gives 3 + 3 = 6; 80 at zoom 100 would be 14 and is capped at 10.
  return qMin(m_airAbsorption / 10 + int(std::trunc(z * 6 / 100)), 10);
}
