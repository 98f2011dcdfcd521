/*
 * Implements a slider that keeps its thumb's pixel position beside the value of QAbstractSlider.
 * Paging, wheel and keys call setValue(), and sliderChange() then moves the thumb to match; a drag
 * runs the other way, from pixel to value, through moveSlider(). m_trackedValue is the value the
 * thumb stands for, which differs from the real value during a drag with tracking off. A press
 * starts dragging or paging, and resetState() ends either one. Pixels and values are converted by
 * two virtual methods, so a subclass can replace the mapping.
 */
#include "controls/Slider.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>
#include <QtDebug>
#include <cmath>

namespace {
// One wheel offset shared by all sliders, with the slider it belongs to.
float g_wheelOffset = 0.0f;
// A QPointer becomes null when its slider is destroyed, so no stale address is left to compare
// with.
QPointer<CSlider> g_wheelOwner;
}  // namespace

CSlider::CSlider(QWidget* parent, const char* name) : QAbstractSlider(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  init(Qt::Vertical);
}

CSlider::CSlider(Qt::Orientation orientation, QWidget* parent, const char* name)
    : QAbstractSlider(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  init(orientation);
}

CSlider::CSlider(int minValue, int maxValue, int pageStep, int value, Qt::Orientation orientation,
                 QWidget* parent, const char* name)
    : QAbstractSlider(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  // The range must come before the value, which QAbstractSlider clamps to the range in force: 500
  // set under the default range of 0 to 99 would end as 99.
  setRange(minValue, maxValue);
  setSingleStep(1);
  QAbstractSlider::setPageStep(pageStep);
  setValue(value);
  init(orientation);
  // init() has just zeroed the tracked value, so it is set again here.
  m_trackedValue = value;
}

CSlider::~CSlider() {
  if (g_wheelOwner == this) g_wheelOffset = 0.0f;
}

void CSlider::init(Qt::Orientation orientation) {
  m_startValue = 0;
  m_thumbPos = 0;
  m_trackedValue = 0;
  m_clickOffset = 0;
  m_state = eIdle;
  m_tracking = true;
  QAbstractSlider::setOrientation(orientation);
  setFocusPolicy(Qt::ClickFocus);
  updateTickOffset();
  QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::DefaultType);
  // The policy expands along the groove and is fixed across it; a vertical slider needs the two
  // swapped.
  if (orientation == Qt::Vertical) sp.transpose();
  setSizePolicy(sp);
}

bool CSlider::rightToLeft() const { return QApplication::layoutDirection() == Qt::RightToLeft; }

QStyleOptionSlider CSlider::styleOption() const {
  QStyleOptionSlider opt;
  opt.initFrom(this);
  opt.subControls = QStyle::SC_None;
  opt.activeSubControls = QStyle::SC_None;
  opt.orientation = orientation();
  opt.minimum = minimum();
  opt.maximum = maximum();
  opt.sliderPosition = QAbstractSlider::value();
  opt.sliderValue = QAbstractSlider::value();
  opt.singleStep = singleStep();
  opt.pageStep = pageStep();
  opt.tickPosition = QSlider::TickPosition(int(m_ticks));
  opt.tickInterval = m_tickInterval;
  opt.upsideDown = false;
  if (orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
  return opt;
}

void CSlider::updateTickOffset() {
  const QStyleOptionSlider opt = styleOption();
  m_tickOffset = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, &opt, this);
}

// ------------------------------------------------------------------ geometry

void CSlider::setOrientation(Qt::Orientation o) {
  if (o == orientation()) return;
  QAbstractSlider::setOrientation(o);
  const int p = positionFromValue(QAbstractSlider::value());
  if (p != m_thumbPos) reallyMoveSlider(p);
  update();
}

QRect CSlider::sliderRect() const {
  const QStyleOptionSlider opt = styleOption();
  return style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
}

void CSlider::setTickmarks(TickSetting ticks) {
  m_ticks = ticks;
  updateTickOffset();
  update();
}

void CSlider::setTickInterval(int interval) {
  m_tickInterval = qMax(interval, 0);
  update();
}

int CSlider::getSlideLength() const {
  const QStyleOptionSlider opt = styleOption();
  return style()->pixelMetric(QStyle::PM_SliderLength, &opt, this);
}

int CSlider::getSlideThickness() const {
  const QStyleOptionSlider opt = styleOption();
  return style()->pixelMetric(QStyle::PM_SliderThickness, &opt, this);
}

int CSlider::available() const {
  const QStyleOptionSlider opt = styleOption();
  return style()->pixelMetric(QStyle::PM_SliderSpaceAvailable, &opt, this);
}

int CSlider::positionFromValue(int v) const {
  const int a = available();
  const int p = QStyle::sliderPositionFromValue(minimum(), maximum(), v, a);
  // Right-to-left layouts mirror the pixels: with 100 available, position 30 becomes 70.
  return orientation() == Qt::Horizontal && rightToLeft() ? a - p : p;
}

int CSlider::valueFromPosition(int p) const {
  const int v = QStyle::sliderValueFromPosition(minimum(), maximum(), p, available());
  // The mirror is applied to the value here: in a range of 0 to 100, 30 becomes 100 + 0 - 30 = 70.
  // The sum is made in 64 bits because two large limits could overflow an int.
  if (orientation() == Qt::Horizontal && rightToLeft())
    return int(qBound<qint64>(INT_MIN, qint64(maximum()) + minimum() - v, INT_MAX));
  return v;
}

QSize CSlider::sizeHint() const {
  ensurePolished();
  int thickness = getSlideThickness();
  // Above and Below are separate bits, so Both adds 10 pixels to the thickness.
  if (m_ticks & Above) thickness += 5;
  if (m_ticks & Below) thickness += 5;
  const int length = 84;
  const QSize s =
      orientation() == Qt::Horizontal ? QSize(length, thickness) : QSize(thickness, length);
  const QStyleOptionSlider opt = styleOption();
  return style()
      ->sizeFromContents(QStyle::CT_Slider, &opt, s, this)
      .expandedTo(QApplication::globalStrut());
}

QSize CSlider::minimumSizeHint() const {
  // Along the groove the slider may shrink to the length of its thumb; across it the size hint
  // holds.
  QSize s = sizeHint();
  if (orientation() == Qt::Horizontal)
    s.setWidth(getSlideLength());
  else
    s.setHeight(getSlideLength());
  return s;
}

// -------------------------------------------------------------------- values

void CSlider::setValue(int v) { QAbstractSlider::setValue(v); }
// A step is the page step and a line the single step. All four go through the virtual setValue(),
// so a subclass's override sees them too.
void CSlider::addStep() { setValue(QAbstractSlider::value() + pageStep()); }
void CSlider::subtractStep() { setValue(QAbstractSlider::value() - pageStep()); }
void CSlider::addLine() { setValue(QAbstractSlider::value() + singleStep()); }
void CSlider::subtractLine() { setValue(QAbstractSlider::value() - singleStep()); }

void CSlider::sliderChange(SliderChange change) {
  QAbstractSlider::sliderChange(change);
  // A drag with tracking on records its value before setting it, so the two are equal here and the
  // thumb stays at the dragged pixel.
  if (m_trackedValue != QAbstractSlider::value()) {
    m_trackedValue = QAbstractSlider::value();
    reallyMoveSlider(positionFromValue(m_trackedValue));
  }
}

void CSlider::rangeChange() {
  // A new range or size can move the pixel of an unchanged value, which the comparison in
  // sliderChange() does not notice.
  const int p = positionFromValue(QAbstractSlider::value());
  if (p != m_thumbPos) reallyMoveSlider(p);
}

void CSlider::reallyMoveSlider(int newPos) {
  // The rectangle is read before and after the assignment, since an override of sliderRect() may
  // depend on the thumb position. The area left behind is repainted as well as the new one.
  const QRect oldRect = sliderRect();
  m_thumbPos = newPos;
  const QRect newRect = sliderRect();
  update(QRegion(oldRect).subtracted(QRegion(newRect)));
  update(newRect);
}

void CSlider::moveSlider(int pos) {
  // qBound() needs a lower limit that is not above the upper one, so a negative available space
  // counts as 0.
  int newPos = qBound(0, pos, qMax(0, available()));
  const int newValue = valueFromPosition(newPos);
  // With a snapping style the thumb goes to the pixel of the rounded value: for 0 to 10 over 100
  // pixels, pixel 34 gives value 3 and the thumb lands on 30.
  if (style()->styleHint(QStyle::SH_Slider_SnapToValue, nullptr, this))
    newPos = positionFromValue(newValue);
  if (newPos != m_thumbPos) reallyMoveSlider(newPos);
  if (newValue != m_trackedValue) {
    m_trackedValue = newValue;
    emit sliderMoved(m_trackedValue);
  }
  // With tracking off the value stays as it was until resetState() sets it at the end of the drag.
  if (m_tracking && m_trackedValue != QAbstractSlider::value()) setValue(m_trackedValue);
}

void CSlider::resetState() {
  if (m_repeatTimer) {
    m_repeatTimer->stop();
    // The timer may be connected to repeatTimeout() or to a step slot by now, so every connection
    // to this slider is cut.
    m_repeatTimer->disconnect(this);
  }
  switch (m_state) {
    case eDragging:
      // The final value comes from the thumb's pixel and is set before sliderReleased(), so
      // receivers of the signal read the new value.
      setValue(valueFromPosition(m_thumbPos));
      emit sliderReleased();
      break;
    case eIdle:
    case ePagingUp:
    case ePagingDown:
      break;
    default:
      qWarning("CSlider: (%s) in wrong state",
               objectName().isEmpty() ? "unnamed" : qPrintable(objectName()));
  }
  m_state = eIdle;
}

// --------------------------------------------------------------------- mouse

void CSlider::mousePressEvent(QMouseEvent* e) {
  // Ends a drag or paging still running, for instance when a second button goes down.
  resetState();
  // Kept for mouseMoveEvent(), which returns to this value when the pointer strays too far.
  m_startValue = m_trackedValue;
  const QRect r = sliderRect();
  if (e->button() == Qt::RightButton) return;

  ++m_stateCounter;
  emit alternativeDisplayBegin();
  sliderChange(SliderValueChange);

  const int at = goodPart(e->pos());
  if (r.contains(e->pos())) {
    m_state = eDragging;
    // The grip stays constant during the drag: a press at 47 with the thumb at 40 gives 7, and a
    // move to 60 then puts the thumb at 53.
    m_clickOffset = at - m_thumbPos;
    emit sliderPressed();
  } else if (e->button() == Qt::MiddleButton) {
    // The middle button centres the thumb on the pointer: with a length of 20, a press at 50 moves
    // it to 40 and the drag goes on with an offset of 10.
    const int half = getSlideLength() / 2;
    moveSlider(at - half);
    m_state = eDragging;
    m_clickOffset = half;
  } else if (!isBoundSlider()) {
    const int start = goodPart(r.topLeft());
    const bool before = at < start;
    // Before the thumb pages down (up in a right-to-left layout), behind it the opposite.
    const bool up = before == rightToLeft();
    m_state = up ? ePagingUp : ePagingDown;
    if (up)
      addStep();
    else
      subtractStep();
    if (!m_repeatTimer) {
      m_repeatTimer = new QTimer(this);
      m_repeatTimer->setObjectName(QStringLiteral("paging"));
    }
    m_repeatTimer->disconnect(this);
    connect(m_repeatTimer, &QTimer::timeout, this, &CSlider::repeatTimeout);
    // The longer first delay is a single shot; repeatTimeout() then turns the same timer into a
    // periodic one. Paging runs until resetState() stops it.
    m_repeatTimer->setSingleShot(true);
    m_repeatTimer->start(kPagingDelayMs);
  }
  update(sliderRect());
}

void CSlider::repeatTimeout() {
  if (!m_repeatTimer) return;
  m_repeatTimer->disconnect(this);
  if (m_state == ePagingUp)
    connect(m_repeatTimer, &QTimer::timeout, this, &CSlider::addStep);
  else if (m_state == ePagingDown)
    connect(m_repeatTimer, &QTimer::timeout, this, &CSlider::subtractStep);
  m_repeatTimer->setSingleShot(false);
  m_repeatTimer->start(kPagingRepeatMs);
}

void CSlider::mouseMoveEvent(QMouseEvent* e) {
  if (m_state != eDragging) return;
  if (!isBoundSlider()) {
    const QStyleOptionSlider opt = styleOption();
    const int m = style()->pixelMetric(QStyle::PM_MaximumDragDistance, &opt, this);
    // A negative distance means that the style sets no limit.
    if (m >= 0) {
      // The margin across the groove is uneven: a distance of 30 allows 20 pixels on the left or
      // top and 90 - 20 = 70 on the other side. Along the groove it is 30 at both ends.
      const int before = 2 * m / 3;
      const int after = 3 * m - before;
      const QRect r = orientation() == Qt::Horizontal ? rect().adjusted(-m, -before, m, after)
                                                      : rect().adjusted(-before, -m, after, m);
      if (!r.contains(e->pos())) {
        moveSlider(positionFromValue(m_startValue));
        return;
      }
    }
  }
  moveSlider(goodPart(e->pos()) - m_clickOffset);
}

void CSlider::mouseReleaseEvent(QMouseEvent*) {
  resetState();
  emit alternativeDisplayEnd();
  --m_stateCounter;
  update(sliderRect());
}

// ---------------------------------------------------------- wheel and keys

void CSlider::wheelEvent(QWheelEvent* e) {
  const QPoint angle = e->angleDelta();
  const Qt::Orientation wheel = angle.y() != 0 ? Qt::Vertical : Qt::Horizontal;
  const int delta = wheel == Qt::Vertical ? angle.y() : angle.x();
  // A wheel turned across the slider's orientation counts only with the pointer inside; otherwise
  // the event is left to the parent widget.
  if (wheel != orientation() && !rect().contains(e->position().toPoint())) {
    e->ignore();
    return;
  }
  // The offset is shared, so a slider that takes over the wheel starts from 0.
  if (g_wheelOwner != this) {
    g_wheelOffset = 0.0f;
    g_wheelOwner = this;
  }
  const qint64 step = qMax(pageStep(), singleStep());
  // One wheel notch is 120 units, and the minus sign makes turning down raise the value: a page
  // step of 10 and a delta of -120 add 10.
  g_wheelOffset += float(step * -qint64(delta) / 120);
  if (std::fabs(g_wheelOffset) < 1.0f) {
    e->ignore();
    return;
  }
  const int whole = int(g_wheelOffset);
  g_wheelOffset -= float(whole);
  setValue(int(qBound<qint64>(INT_MIN, qint64(QAbstractSlider::value()) + whole, INT_MAX)));
  e->accept();
}

void CSlider::keyPressEvent(QKeyEvent* e) {
  // Arrow keys across the orientation are ignored, and so reach the parent widget, unless the
  // style accepts sloppy keys. Left, Up and PageUp lower the value.
  const bool sloppy = style()->styleHint(QStyle::SH_Slider_SloppyKeyEvents, nullptr, this);
  const bool horizontal = orientation() == Qt::Horizontal;
  const qint64 v = QAbstractSlider::value();
  qint64 target = 0;
  switch (e->key()) {
    case Qt::Key_Home:
      target = minimum();
      break;
    case Qt::Key_End:
      target = maximum();
      break;
    case Qt::Key_Left:
      if (!horizontal && !sloppy) return e->ignore();
      target = v - singleStep();
      break;
    case Qt::Key_Up:
      if (horizontal && !sloppy) return e->ignore();
      target = v - singleStep();
      break;
    case Qt::Key_Right:
      if (!horizontal && !sloppy) return e->ignore();
      target = v + singleStep();
      break;
    case Qt::Key_Down:
      if (horizontal && !sloppy) return e->ignore();
      target = v + singleStep();
      break;
    case Qt::Key_PageUp:
      target = v - pageStep();
      break;
    case Qt::Key_PageDown:
      target = v + pageStep();
      break;
    default:
      return e->ignore();
  }
  // The target is built in 64 bits and cut to int, so a step near the int limits cannot wrap
  // round; QAbstractSlider then clamps it to the range.
  setValue(int(qBound<qint64>(INT_MIN, target, INT_MAX)));
  e->accept();
}

void CSlider::focusInEvent(QFocusEvent* e) { QWidget::focusInEvent(e); }
void CSlider::focusOutEvent(QFocusEvent* e) { QWidget::focusOutEvent(e); }
void CSlider::paintEvent(QPaintEvent*) {}

void CSlider::resizeEvent(QResizeEvent* e) {
  QAbstractSlider::resizeEvent(e);
  // The available length changes with the size, so the thumb needs a new pixel although the value
  // is the same.
  rangeChange();
  updateTickOffset();
}
