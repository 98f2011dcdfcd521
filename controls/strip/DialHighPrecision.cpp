/*
 * Turns drags, keys, wheel notches and step slots into slider values and keeps them in step with a
 * server parameter. A press only arms the dial and records centre, limits and start angle; the
 * first move starts tracking, and each move is traced to an angle, then to a value. Value changes
 * arrive in sliderChange, which writes to the server and emits the text or picture. In the other
 * direction process() reads the server and sets the dial, with the busy count raised so that a
 * plain change is not written back. CDialSwitch adds an off position beside or at one end of the
 * scale.
 */
#include "controls/strip/DialHighPrecision.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "controls/BoundControl.h"
#include "controls/strip/StripCommon.h"
#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"

namespace {
const double kPi = 3.14159265358979323846;

// Value tables: parameter offset -> knob position, and position -> value.
const int kForward1[45] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                           16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                           31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 0};
// Undoes kForward1 for positions 0..42: offset 0 goes to position 1 and back to 0, and offset 44
// goes to position 0 and back to 44.
const int kReverse1[43] = {44, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                           14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                           29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41};
const int kForward2[45] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                           16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                           31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 42, 0,  45};
// In the second pair offsets 41 and 42 share position 42, which reads back as 42; position 0
// stands for offset 43.
const int kReverse2[43] = {43, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                           14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                           29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 42};

// Angles here start at the top and grow clockwise with y pointing down: 0 is straight above c, a
// quarter turn is to its right.
QPointF compassPoint(const QPointF& c, double angle, double r) {
  return QPointF(c.x() + r * std::sin(angle), c.y() - r * std::cos(angle));
}
// The sign tells on which side of u the vector v lies; zero means they are parallel.
double cross(const QPointF& u, const QPointF& v) { return u.x() * v.y() - u.y() * v.x(); }
}  // namespace

CDialHighPrecision::CDialHighPrecision(QWidget* parent, const char* name) : CKnobBase(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
}

CDialHighPrecision::~CDialHighPrecision() = default;

// ------------------------------------------------------------------ angles

double CDialHighPrecision::adjustDegree(double x) {
  // Wraps into (-180, 180]: 270 gives trunc(450 / 360) = 1 and so -90, while both -180 and 180 end
  // as 180.
  const double k = std::trunc((x + (x > 0 ? 180.0 : -180.0)) / 360.0);
  double r = x - 360.0 * k;
  if (r == -180.0) r = 180.0;
  return r;
}

double CDialHighPrecision::adjustRadian(double x) {
  const double k = std::trunc((x + (x > 0 ? kPi : -kPi)) / (2 * kPi));
  double r = x - 2 * kPi * k;
  if (r == -kPi) r = kPi;
  return r;
}

double CDialHighPrecision::Degree(double r) { return adjustDegree(r * 57.29577951308232); }
double CDialHighPrecision::Radian(double d) { return adjustRadian(d * 0.017453292519943295); }
double CDialHighPrecision::CnvAngle(double a) { return kPi / 2 - a; }

// An anticlockwise dial is handled as a clockwise one mirrored top to bottom: -150 becomes 330 and
// wraps to -30. The drag code mirrors the mouse's y in the same way, and the two must stay
// matched.
double CDialHighPrecision::offsetDegree(double d) const {
  return m_clockwise ? d : adjustDegree(180.0 - d);
}

// Gives the compass angle of a global point around m_centre. At the centre itself there is no
// angle: the result is false and out is left untouched.
bool CDialHighPrecision::CalcAngle(double x, double y, double& out) const {
  if (x == m_centre.x() && y == m_centre.y()) return false;
  out = adjustRadian(kPi / 2 - std::atan2(-(y - m_centre.y()), x - m_centre.x()));
  return true;
}

// The unsigned angle between two vectors, at most half a turn: directions of 170 and -170 degrees
// differ by 340, which becomes 20.
double CDialHighPrecision::CalcVectorAngle(const QPointF& u, const QPointF& v) {
  const double d = std::abs(std::atan2(v.y(), v.x()) - std::atan2(u.y(), u.x()));
  return d >= kPi ? 2 * kPi - d : d;
}

// Maps degrees linearly onto the range and rounds: for 0..100 over -150..150, an angle of 0 gives
// trunc(50 + 0.5) = 50. The span is taken in 64 bits because maximum minus minimum can overflow an
// int; equal end angles would divide by zero and give the minimum.
int CDialHighPrecision::valueForAngle(double a) const {
  const double base = offsetDegree(m_minDegree);
  const double end = offsetDegree(m_maxDegree);
  if (end == base) return minimum();
  const double span = double(qint64(maximum()) - qint64(minimum()));
  const double v = double(minimum()) + std::trunc(span * (a - base) / (end - base) + 0.5);
  return int(qBound(double(INT_MIN), v, double(INT_MAX)));
}

// Picks the picture for lookup 4 in three parts: up to -300 in sixteen steps, then one picture per
// 30 units up to 0 (picture 24), then one per sixth of the maximum up to 30. The 660 makes the
// middle part begin at 15 for a minimum of -960: (-300 - 660 + 960) / 30 + 15 = 15. With a maximum
// of 60, the value 35 gives 35 / 10 + 24 = 27.
int CDialHighPrecision::getAttKnobIndex(int v) const {
  const qint64 mn = minimum();
  const qint64 mx = maximum();
  if (v < -300) {
    const float d = float((-300 - mn) * 0.0625);
    return d == 0 ? 0 : int(float(v - mn) / d);
  }
  if (v == -300) return 15;
  if (v < 0) return int(float(v - 660 - mn) / 30.0f + 15);
  if (v == 0) return 24;
  if (v < mx) {
    const qint64 sixth = mx / 6;
    return sixth == 0 ? 30 : int(v / sixth + 24);
  }
  return 30;
}

// Returns -1 without pictures. Otherwise the range is shared out evenly: with 0..100 and 20
// pictures each covers 5 units, so 52 gives 10, and 100 would give 20 and is held at 19.
int CDialHighPrecision::currentIndex() const {
  const int n = m_imageLookup ? m_nSubImages : m_images.size();
  if (n <= 0) return -1;
  int i;
  if (m_tblLookup == 4) {
    i = getAttKnobIndex(QDial::value());
  } else {
    const qint64 span = qint64(maximum()) - qint64(minimum());
    if (span <= 0) return 0;
    const float per = float(span) / float(n);
    i = int(float(qint64(QDial::value()) - minimum()) / per);
  }
  return qMin(i, n - 1);
}

// ----------------------------------------------------------------- artwork

void CDialHighPrecision::setImageList(const QString& list) {
  const QStringList names = list.split(QLatin1Char(';'), Qt::KeepEmptyParts);
  if (names.join(QLatin1Char(';')) == imageList() && !m_images.isEmpty()) return;
  // Splitting an empty string yields one empty name, so an empty list is set explicitly. Empty
  // names inside a list stay, as their position decides which value they belong to.
  m_imageNames = list.isEmpty() ? QStringList() : names;
  adjustParams();
}

void CDialHighPrecision::adjustParams() {
  m_images = NS_Bound::loadPictures(m_imageNames, m_pathPrefix);
  for (int i = 0; i < m_images.size(); ++i)
    if (m_images[i].isNull() && !m_imageNames[i].isEmpty())
      qDebug("CDialHighPrecision - image %s did not load", qPrintable(m_imageNames[i]));
  // In grid mode the widget takes the size of one cell: a 120 x 640 picture with 3 categories and
  // 32 sub-images gives 40 x 20. With a single category column 0 is chosen here; with more,
  // m_currentImage is left as it is.
  if (!m_images.isEmpty() && m_imageLookup && m_nSubImages != 0 && m_nImageCategories >= 1 &&
      !m_images.first().isNull()) {
    setFixedHeight(m_images.first().height() / m_nSubImages);
    setFixedWidth(m_images.first().width() / m_nImageCategories);
    if (m_nImageCategories == 1) m_currentImage = 0;
  }
  repaint();
}

void CDialHighPrecision::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!isEnabled()) {
    if (!m_disabledState.isNull()) p.drawPixmap(0, 0, m_disabledState);
    return;
  }
  const int i = currentIndex();
  if (i < 0 || m_images.isEmpty()) return;
  if (m_imageLookup) {
    const QPixmap& grid = m_images.first();
    if (grid.isNull()) {
      qDebug("CDialHighPrecision - failed to load images");
      return;
    }
    // No columns, or no column chosen: nothing to draw.
    if (m_nImageCategories < 1 || m_nSubImages < 1 || m_currentImage < 0) return;
    const int x = m_currentImage * (grid.width() / m_nImageCategories);
    const int y = i * (grid.height() / m_nSubImages);
    // The source runs on to the grid's lower right corner; the widget's fixed size of one cell
    // crops the rest.
    p.drawPixmap(0, 0, grid, x, y, grid.width() - x, grid.height() - y);
  } else if (i < m_images.size()) {
    p.drawPixmap(0, 0, m_images[i]);
  }
}

// ------------------------------------------------------------------- drag

QPointF CDialHighPrecision::roundedGlobal(QMouseEvent* e) {
  const QPointF g = e->screenPos();
  return QPointF(std::floor(g.x() + 0.5), std::floor(g.y() + 0.5));
}

bool CDialHighPrecision::isClickScale(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return false;
  // One unset scope turns off clicking for all four.
  for (const QRect& r : m_scopes)
    if (!r.isValid()) return false;
  const QPoint local(int(std::floor(e->localPos().x() + 0.5)),
                     int(std::floor(e->localPos().y() + 0.5)));
  for (int k = 0; k < 4; ++k) {
    // The scopes are in the parent's coordinates, so they are shifted by the dial's position
    // before the test; scope k sets value k.
    if (m_scopes[k].translated(-pos()).contains(local)) {
      setValue(k);
      return true;
    }
  }
  return false;
}

void CDialHighPrecision::mousePressEvent(QMouseEvent* e) {
  if (isClickScale(e)) return;
  // Ctrl presses and other buttons are ignored so that they pass on to the parent.
  if (m_armed || e->button() != Qt::LeftButton || (e->modifiers() & Qt::ControlModifier)) {
    e->ignore();
    return;
  }
  // Without a valid effective area the whole widget can be grabbed.
  if (!effectiveValid()) {
    m_armed = true;
  } else {
    const QPointF g = roundedGlobal(e);
    const QPoint local = (g - QPointF(mapToGlobal(QPoint(0, 0)))).toPoint();
    m_armed = m_effective.contains(local);
  }
  if (!m_armed) return;
  m_pressed = true;
  m_fineActive = e->modifiers() & Qt::ShiftModifier;
  mousePressMoveStart(e, offsetDegree(m_minDegree), offsetDegree(m_maxDegree), false);
  emit sliderPressed();
}

double CDialHighPrecision::mousePressMoveStart(QMouseEvent* e, double minDeg, double maxDeg,
                                               bool absolute) {
  // Sets up a drag in global coordinates, so points from later moves compare directly with the
  // centre.
  const QPointF origin(mapToGlobal(QPoint(0, 0)));
  if (effectiveValid())
    m_centre = origin + QPointF(m_effective.left() + (m_effective.width()) / 2,
                                m_effective.top() + (m_effective.height()) / 2);
  else
    m_centre = origin + QPointF(width() / 2, height() / 2);
  m_minAngle = Radian(minDeg);
  m_maxAngle = Radian(maxDeg);
  const double frac =
      NS_Strip::spanFraction(qint64(QDial::value()) - minimum(), qint64(maximum()) - minimum());
  // The pointer starts where the present value lies, not under the mouse: halfway through a range
  // drawn over -150..150 degrees it starts at 0.
  m_startAngle = Radian(offsetDegree(m_minDegree) + (maxDeg - minDeg) * frac);
  m_currentAngle = m_startAngle;
  m_lastPoint = roundedGlobal(e);
  if (!m_clockwise) m_lastPoint.setY(2 * m_centre.y() - m_lastPoint.y());
  m_mirroredGrab = false;
  double g = 0;
  // The pointer's tail can be grabbed too: a press within 18 degrees of the point opposite the
  // pointer is reflected through the centre. m_mirroredGrab makes the later moves do the same.
  if (m_opposite && CalcAngle(m_lastPoint.x(), m_lastPoint.y(), g)) {
    const double o = adjustRadian(g - kPi);
    if (adjustRadian(m_startAngle - kPi / 10) < o && o < adjustRadian(m_startAngle + kPi / 10)) {
      m_lastPoint = 2 * m_centre - m_lastPoint;
      m_mirroredGrab = true;
    }
  }
  m_pointerTip = compassPoint(m_centre, m_startAngle, 1);
  m_previousPoint = m_lastPoint;
  m_absoluteTracking = absolute;
  m_grabOffset = 0;
  // Keeps the angle between pointer and mouse, so that keyReleaseEvent can place the pointer again
  // after fine mode. A press exactly on the centre leaves it at 0.
  if (!absolute && CalcAngle(m_previousPoint.x(), m_previousPoint.y(), g))
    m_grabOffset = m_startAngle - g;
  return Degree(m_startAngle);
}

// Adds the turn since the last reference point to the pointer angle and returns it in degrees.
// Working with differences lets the mouse pass the 180 degree seam without a jump and keeps the
// pointer within its limits.
double CDialHighPrecision::mousePressMoveTrace(QMouseEvent* e) {
  QPointF m = roundedGlobal(e);
  if (!m_clockwise) m.setY(2 * m_centre.y() - m.y());
  if (m_mirroredGrab) m = 2 * m_centre - m;
  m_lastPoint = m;
  const QPointF c = m_centre, p = m_previousPoint, t = m_pointerTip;
  // The sign of a is the direction of this move, negative for clockwise; the sign of b is the side
  // of the pointer on which the mouse now lies. Opposite signs mean the mouse has overrun the
  // pointer and is on its way back.
  const double a = (c.x() - p.x()) * (m.y() - p.y()) - (c.y() - p.y()) * (m.x() - p.x());
  double b = (c.x() - t.x()) * (m.y() - t.y()) - (c.y() - t.y()) * (m.x() - t.x());
  const QPointF r = m_absoluteTracking ? t : p;
  double d = CalcVectorAngle(r - c, m - c);
  // Fine mode scales the turn, so with a magnification of 0.1 a 10 degree move turns 1 degree. The
  // pointer then lags behind the mouse on purpose, and b takes the sign of a so that this lag does
  // not count as an overrun.
  if (m_highPrecision && m_fineActive) {
    d *= m_magnification;
    if (a * b < 0) b = -b;
  }
  if (a * b < 0) {
    // The mouse comes back toward the pointer: the pointer waits. Crossing the
    // ray behind the far end moves the reference point onto it.
    const double ray = (a < 0 ? m_maxAngle : m_minAngle) + kPi;
    // A far point on the ray opposite the limit, used to test whether the step from p to m crosses
    // that ray. The segments are apart when both ends of one lie on the same side of the other.
    const QPointF f = compassPoint(c, ray, 999.9);
    const bool apart = cross(p - c, f - c) * cross(m - c, f - c) > 1e-6 ||
                       cross(c - p, m - p) * cross(f - p, m - p) > 1e-6;
    if (!apart) {
      // num / den is the fraction of the way from c to f at which the line through p and m cuts
      // the ray; parallel lines have no such point and use m.
      const double num = cross(m - p, c - p);
      const double den = num - cross(m - p, f - p);
      m_previousPoint = den != 0 ? c + (num / den) * (f - c) : m;
    } else {
      m_previousPoint = m;
    }
    return Degree(m_currentAngle);
  }
  m_previousPoint = m;
  // A single move of more than 135 degrees, as when the mouse crosses near the centre, has no
  // clear direction. The pointer stays, but the reference point has already moved on.
  if (d > 2.356194490192345) return Degree(m_currentAngle);
  // Clockwise raises the angle up to the upper limit, anticlockwise lowers it down to the lower
  // one.
  if (a < 0)
    m_currentAngle = std::min(m_currentAngle + d, m_maxAngle);
  else
    m_currentAngle = std::max(m_currentAngle - d, m_minAngle);
  m_pointerTip = compassPoint(c, m_currentAngle, 1);
  return Degree(m_currentAngle);
}

void CDialHighPrecision::mouseMoveEvent(QMouseEvent* e) {
  m_fineActive = e->modifiers() & Qt::ShiftModifier;
  if (m_armed) {
    m_armed = false;
    // The first move starts tracking and traces the event; the call after this block traces it
    // again, from the reference point just stored.
    mousePressEventInternal(e);
  }
  mouseMoveEventInternal(e);
  if (hasMouseTracking()) {
    const QPoint local(int(std::floor(e->localPos().x() + 0.5)),
                       int(std::floor(e->localPos().y() + 0.5)));
    const bool inside = (effectiveValid() ? m_effective : rect()).contains(local);
    // The signals are sent on crossing the edge, not on each move.
    if (inside != m_mouseInside) {
      m_mouseInside = inside;
      if (inside)
        emit mouseEnter();
      else
        emit mouseLeave();
    }
  }
}

void CDialHighPrecision::mousePressEventInternal(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) return;
  m_tracking = true;
  setValue(valueForAngle(mousePressMoveTrace(e)));
  emit sliderPressed();
}

void CDialHighPrecision::mouseMoveEventInternal(QMouseEvent* e) {
  if (!m_tracking || !(e->buttons() & Qt::LeftButton)) return;
  setValue(valueForAngle(mousePressMoveTrace(e)));
  emit sliderMoved(QDial::value());
}

void CDialHighPrecision::mouseReleaseEvent(QMouseEvent* e) {
  // Still armed means that no move came between press and release, so this was a click and not a
  // drag.
  if (m_armed) {
    m_armed = false;
    // A plain click toggles the alternative parameter.
    if (m_altNotifier) m_altNotifier->setValue(m_altNotifier->getValue() == 0 ? 1 : 0);
    emit sliderReleased();
  } else {
    mouseReleaseEventInternal(e);
  }
  m_pressed = false;
}

void CDialHighPrecision::mouseReleaseEventInternal(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  m_tracking = false;
  emit sliderReleased();
}

void CDialHighPrecision::leaveEvent(QEvent* e) {
  if (hasMouseTracking() && m_mouseInside) {
    emit mouseLeave();
    m_mouseInside = false;
  }
  QDial::leaveEvent(e);
}

void CDialHighPrecision::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Shift && m_highPrecision && m_pressed && m_fineActive) {
    m_fineActive = false;
    double g = 0;
    if (CalcAngle(m_lastPoint.x(), m_lastPoint.y(), g)) {
      // Letting go of Shift during a drag brings the pointer back to the mouse, with the offset of
      // the grab: grabbed 10 degrees past the pointer, a mouse now at 50 puts it at 40.
      // m_lastPoint is already mirrored, so no further correction is needed.
      m_currentAngle = adjustRadian(g + m_grabOffset);
      m_pointerTip = compassPoint(m_centre, m_currentAngle, 1);
      setValue(valueForAngle(Degree(m_currentAngle)));
    }
  }
  QDial::keyReleaseEvent(e);
}

// ------------------------------------------------------- keys and steps

void CDialHighPrecision::setValue(int v) { QAbstractSlider::setValue(v); }

// Steps in tenths of value / frequency instead of raw units. At frequency 48 the value 4800 is
// 1000 tenths; one step gives 1001, and 1001 * 48000 / 10000 = 4804 after truncation. A frequency
// too small to divide by returns the present value. Callers check m_server first.
int CDialHighPrecision::sampleStep(int steps) const {
  const double f = m_server->frequency();
  const qint64 tenths = qint64(std::trunc(10 * f));
  const qint64 perMs = qint64(std::trunc(1000 * f));
  if (tenths <= 0) return QDial::value();
  const qint64 t = (qint64(QDial::value()) * 10000 / tenths + 50) / 100 + steps;
  return int(qBound<qint64>(INT_MIN, t * perMs / 10000, INT_MAX));
}

void CDialHighPrecision::step(int delta, bool page) {
  const int size = page ? pageStep() : singleStep();
  if (m_tableId == -7) {
    if (!m_server) return;
    setValue(sampleStep(delta * size));
    return;
  }
  // The sum is made in 64 bits and clamped, so a large step at the end of the int range cannot
  // wrap round.
  setValue(int(qBound<qint64>(INT_MIN, qint64(QDial::value()) + qint64(delta) * size, INT_MAX)));
}

void CDialHighPrecision::addLine() { step(1, false); }
void CDialHighPrecision::subtractLine() { step(-1, false); }
void CDialHighPrecision::addPage() { step(1, true); }
void CDialHighPrecision::subtractPage() { step(-1, true); }

void CDialHighPrecision::keyPressEvent(QKeyEvent* e) {
  const qint64 v = QDial::value();
  auto to = [this](qint64 x) { setValue(int(qBound<qint64>(INT_MIN, x, INT_MAX))); };
  switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
      to(v - singleStep());
      return;
    case Qt::Key_Up:
    case Qt::Key_Right:
      to(v + singleStep());
      return;
    case Qt::Key_PageUp:
      to(v + pageStep());
      return;
    case Qt::Key_PageDown:
      to(v - pageStep());
      return;
    default:
      QAbstractSlider::keyPressEvent(e);
  }
}

void CDialHighPrecision::wheelEvent(QWheelEvent* e) {
  // A notch is 120 units and moves the value by 1, whatever singleStep() is: 240 gives 2. Less
  // than a notch gives 0 and is left to the parent.
  const int notches = e->angleDelta().y() / 120;
  if (notches == 0) {
    e->ignore();
    return;
  }
  setValue(int(qBound<qint64>(INT_MIN, qint64(QDial::value()) + notches, INT_MAX)));
  e->accept();
}

// ---------------------------------------------------------------- binding

void CDialHighPrecision::connectMemAPI() {
  if (NS_Bound::resolved(*this)) {
    NS_Bound::TGuard guard(*this);
    // After a change of mode m_param may hold the alternative address, so the dial's own parameter
    // is saved only when none is stored yet or no change is waiting.
    if (m_ownParameter < 0 || !m_altModeChanged) m_ownParameter = m_param;
    if (m_altAddress >= 0) {
      m_param = qint16(m_altModeActive ? m_altAddress : m_ownParameter);
      m_secondParameter = -1;
    } else {
      // Without an alternative address the dial also registers a second parameter at a fixed
      // distance; -1 means there is none.
      m_secondParameter = m_subAddressOffset != 0 ? m_param + m_subAddressOffset : -1;
    }
    NS_Bound::registerKey(*this);
    if (m_secondParameter >= 0) NS_Bound::registerKey(*this, m_secondParameter);
    if (!m_altNamedAddress.isEmpty() && !m_altNotifier) {
      m_altNotifier = new CSimpleNotifier(this, nullptr);
      m_altNotifier->setNamedAddress(m_altNamedAddress);
      connect(m_altNotifier, SIGNAL(valueChanged(int)), this,
              SLOT(handle_changeAltNamedValue(int)));
      m_server->assignServerChannel(m_altNotifier, m_server->currentChannel());
    } else if (m_altNamedAddress.isEmpty() && m_altNotifier) {
      delete m_altNotifier.data();
    }
  }
  // Makes the next process() emit text or picture even if the value is the same as before.
  m_refreshPending = true;
}

void CDialHighPrecision::disconnectMemAPI() {
  // The keys are unregistered before the flag is cleared, as isConnected() is part of the
  // condition.
  if (isConnected() && isBound()) {
    NS_Bound::unregisterKey(*this);
    if (m_secondParameter >= 0) NS_Bound::unregisterKey(*this, m_secondParameter);
  }
  setProxyFlag(kFlagConnected, false);
}

void CDialHighPrecision::setAltNamedAddress(const QString& address) {
  m_altNamedAddress = address;
  delete m_altNotifier.data();
}

void CDialHighPrecision::handle_changeAltNamedValue(int) { emitValueChanges(false); }

void CDialHighPrecision::reloadMemoryAPIValues() {
  m_refreshPending = true;
  process(nullptr, eProcessChanged, 0);
}

void CDialHighPrecision::changeAltAddressMode(bool on) {
  if (on == m_altModeActive) return;
  m_altModeActive = on;
  m_altModeChanged = true;
  if (isBound() && m_server && m_altAddress >= 0) {
    // Puts the own parameter back before the channel is assigned again; connectMemAPI chooses
    // between it and the alternative address. m_altModeChanged stays set until process() has
    // refreshed the display.
    if (m_ownParameter >= 0) m_param = qint16(m_ownParameter);
    m_server->assignServerChannel(this, NS_Bound::absoluteChannel(*this));
  }
}

void CDialHighPrecision::process(const UINT8* data, int operation, UInt32) {
  if (!isBound() || !m_server) return;
  // Widgets may be touched only on the GUI thread, so in the other case the update is posted as an
  // observer event and nothing is changed here.
  if (!mainThreadRunning()) {
    m_server->postObserverEvent(this);
    return;
  }
  if (!isConnected()) return;
  // Raised before the range is set: a new range can clamp the value and reach sliderChange, and
  // that clamped value must not be written to the server.
  raiseBusy();
  setMinimum(NS_Bound::readMinimum(*this));
  setMaximum(NS_Bound::readMaximum(*this));
  // The tables are chosen afresh on each call and stay off in alternative mode. Lookups 1, 2 and 3
  // also replace the maximum just read with that of their knob positions.
  m_forward = m_reverse = nullptr;
  if (!m_altModeActive) {
    if (m_tblLookup == 1) {
      setMaximum(42);
      m_forward = kForward1;
      m_reverse = kReverse1;
    } else if (m_tblLookup == 2) {
      setMaximum(42);
      m_forward = kForward2;
      m_reverse = kReverse2;
    } else if (m_tblLookup == 3) {
      setMaximum(40);
    }
  }
  int v = NS_Bound::readValue(*this);
  // Paste and default are edits, so the count is lowered before setValue and the new value reaches
  // the server. For a plain change it stays raised until the end.
  if (operation != eProcessChanged) lowerBusy();
  switch (operation) {
    case eProcessPaste:
      NS_Strip::pasteRecord(*this, data, v);
      break;
    case eProcessCopy:
      NS_Strip::copyRecord(*this, data, v);
      break;
    case eProcessAltDefault: {
      int alt = 0;
      if (m_server->getIndParamAltDefault(unsigned(elementNumber()), unsigned(m_param), m_channel,
                                          &alt)) {
        v = alt;
        break;
      }
    }
      // fall through
    case eProcessDefault:
      v = m_server->getIndParamDefault(unsigned(elementNumber()), unsigned(m_param), m_channel);
      break;
    default:
      break;
  }
  // Model values outside the table's span take its nearest entry.
  if (m_forward) v = m_forward[qBound<qint64>(0, qint64(v) - minimum(), 44)];
  // The slider reports nothing when its value stays the same, so a change of mode has to trigger
  // the refresh itself.
  if (v == QDial::value()) {
    if (m_altModeChanged) {
      m_altModeChanged = false;
      sliderChange(SliderValueChange);
    }
  } else {
    setValue(v);
  }
  if (m_altNotifier) m_altNotifier->process(data, operation, 0);
  // sliderChange clears the flag; if it is still set, no refresh has happened during this call.
  if (m_refreshPending) {
    NS_Bound::TGuard guard(*this);
    sliderChange(SliderValueChange);
  }
  if (operation == eProcessChanged) lowerBusy();
}

// Value changes from drags, keys, wheel and process() all meet here, so this one place does the
// writing and the display.
void CDialHighPrecision::sliderChange(SliderChange change) {
  QDial::sliderChange(change);
  if (change != SliderValueChange) return;
  m_refreshPending = false;
  emitValueChanges(true);
}

void CDialHighPrecision::showEvent(QShowEvent* e) {
  QDial::showEvent(e);
  NS_Bound::TGuard guard(*this);
  // Fills the attached displays when the dial appears, without writing to the server.
  emitValueChanges(false);
}

void CDialHighPrecision::emitValueChanges(bool write) {
  if (!NS_Bound::resolved(*this)) return;
  int v = QDial::value();
  if (m_reverse) v = m_reverse[qBound(0, v, 42)];
  // After writing, the value is read back, so the display shows what the server holds and not what
  // was asked for.
  if (write && busy() == 0) {
    NS_Bound::writeEdit(*this, v);
    v = NS_Bound::readValue(*this);
  }
  emit memoryAPIValueChange(v);
  // Text tables count from 0, so a negative minimum is shifted out: with a minimum of -12 the
  // value -12 becomes entry 0.
  if (m_tableId >= 0 && minimum() < 0) v -= minimum();
  QString text;
  QPixmap picture;
  // Alternative mode shows only ON or OFF, with the minimum as OFF. Outside it, a cached 0 in the
  // alternative notifier shows Off in place of the value.
  if (m_altModeActive) {
    text = QDial::value() == minimum() ? QStringLiteral("OFF") : QStringLiteral("ON");
  } else if (m_altNotifier && m_altNotifier->cachedValue() == 0) {
    text = QStringLiteral("Off");
  } else {
    NS_Bound::valueText(*this, m_tableId, v, (m_tableId == -3 && maximum() == 5) ? 1u : 0u, text,
                        picture);
  }
  if (!picture.isNull())
    emit pixmapValueChange(picture);
  else
    emit textualValueChange(text);
  emit altAddressMode(QDial::value() == minimum());
}

// ============================================================ switch knob

CDialSwitch::CDialSwitch(QWidget* parent, const char* name) : CDialHighPrecision(parent, name) {
  setMinimum(1);
  m_isOff = false;
}

// Counts the steps between regular values. An off value at either end takes one away: 0..10 with
// off at 0 leaves 1..10 and 9 steps, while off at -1 leaves all 10.
int CDialSwitch::regularSteps() const {
  const qint64 span = qint64(maximum()) - minimum();
  if (m_offValue == minimum() || m_offValue == maximum()) return int(qMax<qint64>(span - 1, 0));
  return int(span);
}

int CDialSwitch::firstRegular() const {
  return m_offValue == minimum() ? minimum() + 1 : minimum();
}

// Once off, the switch stays off for angles in the gap between the off position and the scale, so
// it does not flicker at the edge; while on, the same angle goes through the formula below.
int CDialSwitch::valueForAngle(double a) const {
  if (offBelow() && (a == m_offDegree || (m_isOff && a < m_minDegree))) return m_offValue;
  if (offAbove() && (a == m_offDegree || (m_isOff && a > m_maxDegree))) return m_offValue;
  const double base = offsetDegree(m_minDegree);
  const double end = offsetDegree(m_maxDegree);
  if (end == base) return firstRegular();
  return firstRegular() + int(std::trunc((a - base) * regularSteps() / (end - base) + 0.5));
}

void CDialSwitch::setValue(int v) {
  // Running past the end on the off side means off: with a range of 1..10 and off at 0, the value
  // -3 becomes 0.
  if ((m_offValue <= minimum() && v < minimum()) || (m_offValue >= maximum() && v > maximum()))
    v = m_offValue;
  if (v == m_offValue) {
    if (m_isOff) return;
    m_isOff = true;
    // The slider cannot hold an off value outside its range. It keeps the last regular value, and
    // the repaint and signal are made by hand.
    if (m_offValue < minimum() || m_offValue > maximum()) {
      update();
      emit valueChanged(m_offValue);
      return;
    }
    QAbstractSlider::setValue(v);
    return;
  }
  if (m_isOff) {
    m_isOff = false;
    // Coming back from off to the value the slider still holds is no change to it, so the signal
    // is again sent by hand.
    if (v == QDial::value()) {
      update();
      emit valueChanged(v);
      return;
    }
  }
  QAbstractSlider::setValue(v);
}

// Picture 0 is the off state and the regular values share those from m_minIndex on. With 9 steps,
// 10 pictures and m_minIndex 1 each covers one step: from a first value of 1, the value 5 shows
// picture 5 and 10 is held at 9.
int CDialSwitch::currentIndex() const {
  const int n = m_imageLookup ? m_nSubImages : m_images.size();
  if (m_isOff || n <= m_minIndex) return 0;
  const float r = float(regularSteps());
  const float per = r / float(n - m_minIndex);
  const int i =
      per <= 0 ? m_minIndex : m_minIndex + int(float(qint64(value()) - firstRegular()) / per);
  return qBound(0, i, n - 1);
}

double CDialSwitch::mousePressMoveStart(QMouseEvent* e, double minDeg, double maxDeg,
                                        bool absolute) {
  CDialHighPrecision::mousePressMoveStart(e, minDeg, maxDeg, absolute);
  // Widens the limits set by the base class to the off position, which the pointer could not reach
  // otherwise.
  if (minDeg > m_offDegree) m_minAngle = Radian(m_offDegree);
  if (m_offDegree > maxDeg) m_maxAngle = Radian(m_offDegree);
  const double base = offsetDegree(m_minDegree);
  const double start =
      m_isOff ? m_offDegree
              : base + (maxDeg - minDeg) *
                           NS_Strip::spanFraction(qint64(value()) - firstRegular(), regularSteps());
  m_startAngle = Radian(start);
  m_currentAngle = m_startAngle;
  // The opposite grab, tip and offset follow the switch's start angle.
  m_lastPoint = roundedGlobal(e);
  // The base class may have reflected the point for its own start angle, so point, reflection, tip
  // and offset are all worked out again from the event.
  if (!m_clockwise) m_lastPoint.setY(2 * m_centre.y() - m_lastPoint.y());
  m_mirroredGrab = false;
  double g = 0;
  if (m_opposite && CalcAngle(m_lastPoint.x(), m_lastPoint.y(), g)) {
    const double o = adjustRadian(g - 3.14159265358979323846);
    if (adjustRadian(m_startAngle - 0.3141592653589793) < o &&
        o < adjustRadian(m_startAngle + 0.3141592653589793)) {
      m_lastPoint = 2 * m_centre - m_lastPoint;
      m_mirroredGrab = true;
    }
  }
  m_pointerTip =
      QPointF(m_centre.x() + std::sin(m_startAngle), m_centre.y() - std::cos(m_startAngle));
  m_previousPoint = m_lastPoint;
  m_grabOffset = 0;
  if (!absolute && CalcAngle(m_previousPoint.x(), m_previousPoint.y(), g))
    m_grabOffset = m_startAngle - g;
  return Degree(m_startAngle);
}

void CDialSwitch::mousePressEventInternal(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) return;
  m_tracking = true;
  // Both calls are the switch's own versions, so a drag can end on the off value.
  setValue(valueForAngle(mousePressMoveTrace(e)));
  emit sliderPressed();
}

void CDialSwitch::mouseMoveEventInternal(QMouseEvent* e) {
  if (!m_tracking || !(e->buttons() & Qt::LeftButton)) return;
  setValue(valueForAngle(mousePressMoveTrace(e)));
  emit sliderMoved(value());
}

void CDialSwitch::keyReleaseEvent(QKeyEvent* e) {
  const bool fine = e->key() == Qt::Key_Shift && m_highPrecision && m_pressed && m_fineActive;
  if (!fine) {
    QDial::keyReleaseEvent(e);
    return;
  }
  m_fineActive = false;
  double g = 0;
  if (CalcAngle(m_lastPoint.x(), m_lastPoint.y(), g)) {
    m_currentAngle = adjustRadian(g + m_grabOffset);
    m_pointerTip =
        QPointF(m_centre.x() + std::sin(m_currentAngle), m_centre.y() - std::cos(m_currentAngle));
    const double a = Degree(m_currentAngle);
    // Halfway between the off position and the end of the scale decides: with off at -165 and the
    // scale from -135, angles below -150 switch off.
    if ((offBelow() && a < (m_minDegree + m_offDegree) / 2) ||
        (offAbove() && a > (m_offDegree + m_maxDegree) / 2)) {
      setValue(m_offValue);
    } else {
      const double base = offsetDegree(m_minDegree);
      const double end = offsetDegree(m_maxDegree);
      setValue(end == base ? firstRegular()
                           : firstRegular() +
                                 int(std::trunc((a - base) * regularSteps() / (end - base) + 0.5)));
    }
  }
  QDial::keyReleaseEvent(e);
}

void CDialSwitch::stepUp(int size) {
  // From the last regular value one step leads to off: with off at a maximum of 10 that is from 9,
  // with off at 11 from 10.
  if (offAbove() &&
      (value() == maximum() || (m_offValue == maximum() && value() == maximum() - 1))) {
    setValue(m_offValue);
    return;
  }
  // Leaving off always lands on the first regular value, whatever the step size. The slider may
  // still hold an older value, from which the step would otherwise go on.
  if (m_isOff && offBelow()) {
    setValue(firstRegular());
    return;
  }
  if (m_tableId == -7) {
    if (m_server) setValue(sampleStep(size));
    return;
  }
  setValue(int(qBound<qint64>(INT_MIN, qint64(QDial::value()) + size, INT_MAX)));
}

void CDialSwitch::stepDown(int size) {
  if (offBelow() &&
      (value() == minimum() || (m_offValue == minimum() && value() == minimum() + 1))) {
    setValue(m_offValue);
    return;
  }
  if (m_isOff && offAbove()) {
    // If off is the maximum itself, the last regular value is one below it.
    setValue(m_offValue == maximum() ? maximum() - 1 : maximum());
    return;
  }
  if (m_tableId == -7) {
    if (m_server) setValue(sampleStep(-size));
    return;
  }
  setValue(int(qBound<qint64>(INT_MIN, qint64(QDial::value()) - size, INT_MAX)));
}

void CDialSwitch::addLine() { stepUp(singleStep()); }
void CDialSwitch::subtractLine() { stepDown(singleStep()); }
void CDialSwitch::addPage() { stepUp(pageStep()); }
void CDialSwitch::subtractPage() { stepDown(pageStep()); }
