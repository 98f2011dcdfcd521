/*
 * Shows a fader by copying one frame out of a strip of pictures, and keeps a thumb rectangle in
 * pixels for hit testing and dragging. Mouse, wheel and keys end in setValue; Qt then calls
 * sliderChange, which moves the thumb, emits the signals and writes the bound parameter. Changes
 * from the parameter come in through process and take the same path. A value may be mirrored by
 * flip and bent by the server's fader curve on its way to a pixel and back. CFaderTune swaps the
 * single linear mapping for two halves that meet at a center value.
 */
#include "controls/strip/FaderImages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <cmath>

#include "controls/BoundControl.h"
#include "controls/strip/StripCommon.h"
#include "server/MemAPIBasic.h"

CFaderImages::CFaderImages(QWidget* parent, const char* name) : QAbstractSlider(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  // Focus comes from a click; the Tab key passes the fader by.
  setFocusPolicy(Qt::ClickFocus);
  m_sliderRange = rect();
  m_tickOffset = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, nullptr, this);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

CFaderImages::~CFaderImages() = default;

// Each frame is as large as the widget. A horizontal fader stacks its frames downwards, a vertical
// one places them side by side: 30 pixels wide with a 3840 pixel strip gives 128 frames. An
// incomplete last frame is dropped by the integer division, and the early return keeps that
// division away from zero.
int CFaderImages::frameCount() const {
  if (m_thumbImage.isNull() || width() < 1 || height() < 1) return 0;
  return m_orientation == Qt::Horizontal ? m_thumbImage.height() / height()
                                         : m_thumbImage.width() / width();
}

int CFaderImages::frameForValue() const {
  const int f = frameCount();
  if (f < 1) return -1;
  // An empty range shows the first frame.
  const double frac =
      NS_Strip::spanFraction(qint64(value()) - minimum(), qint64(maximum()) - minimum());
  // Truncation keeps the last frame for the very end of the range. With 5 frames and a range of 0
  // to 100, 60 gives 2.4 and frame 2, 99 gives 3.96 and frame 3, and 100 gives frame 4.
  return qBound(0, int(std::trunc(frac * (f - 1))), f - 1);
}

// Mirrors a value between the slider's and the parameter's direction. Applying it twice gives the
// value back, which is why one function serves for both reading and writing.
int CFaderImages::flip(int v) const {
  if (!m_flipValues) return v;
  const qint64 mx = maximum(), mn = minimum();
  qint64 r;
  // The mirror depends on where the range lies. For 0 to 127, 100 becomes 27; for -64 to 63 the
  // sign changes, so 10 becomes -10; for -100 to 0, -30 becomes 30 - 100 = -70.
  if (mx > 0 && mn >= 0)
    r = mx - v;
  else if (mx > 0)
    r = -qint64(v);
  else
    r = -qint64(v) - std::llabs(mx - mn);
  // Negating INT_MIN gives 2147483648, which does not fit an int, hence the 64-bit arithmetic and
  // the clamp.
  return int(qBound<qint64>(INT_MIN, r, INT_MAX));
}

int CFaderImages::getSlideLength() const {
  const QRect r = sliderRect();
  return m_orientation == Qt::Horizontal ? r.width() : r.height();
}

int CFaderImages::getSlideThickness() const {
  const QRect r = sliderRect();
  return m_orientation == Qt::Horizontal ? r.height() : r.width();
}

int CFaderImages::available() const {
  const int travel =
      m_orientation == Qt::Horizontal ? m_sliderRange.width() : m_sliderRange.height();
  // The pixels the thumb can travel: a range of 200 with a thumb of 30 leaves 170. A thumb longer
  // than the range leaves 0, which the mapping functions treat as no travel.
  return qMax(0, travel - getSlideLength());
}

QRect CFaderImages::sliderRect() const {
  // m_slider is the thumb at position 0, and m_position shifts it along the direction of travel.
  // Moving the thumb therefore means changing m_position alone.
  return m_orientation == Qt::Horizontal ? m_slider.translated(m_position, 0)
                                         : m_slider.translated(0, m_position);
}

QSize CFaderImages::sizeHint() const {
  QSize s = m_slider.size();
  if (m_orientation == Qt::Horizontal)
    s.setWidth(s.width() * 4);
  else
    s.setHeight(s.height() * 4);
  return s;
}

QSize CFaderImages::minimumSizeHint() const {
  const QSize hint = sizeHint();
  return m_orientation == Qt::Horizontal ? QSize(m_slider.width(), hint.height())
                                         : QSize(hint.width(), m_slider.height());
}

// Linear mapping rounded to the nearest pixel: 64 in 0 to 127 over 170 pixels is 85.67 and gives
// 86. The 64-bit arguments keep hi - lo from overflowing for a full int range.
int CFaderImages::stylePosition(qint64 lo, qint64 hi, qint64 v, int span) {
  if (hi <= lo || span <= 0) return 0;
  if (v <= lo) return 0;
  if (v >= hi) return span;
  return int(double(v - lo) * span / double(hi - lo) + 0.5);
}

// The way back from stylePosition: pixel 86 of 170 in 0 to 127 is 64.25 and gives 64 again. Where
// the range has more values than pixels, several values share a pixel and the round trip loses the
// difference.
int CFaderImages::styleValue(qint64 lo, qint64 hi, int pos, int span) {
  if (span <= 0 || pos <= 0 || hi <= lo) return int(lo);
  if (pos >= span) return int(hi);
  return int(lo + qint64(std::floor(double(hi - lo) * pos / span + 0.5)));
}

int CFaderImages::positionFromValue(int v) const {
  int lin = v;
  // The server's curve works on the parameter's direction, so the value is flipped before the call
  // and the result flipped back.
  if (m_server && isBound())
    lin = flip(m_server->FaderConvertNonLinearToLinear(m_element, m_param, flip(v)));
  int p = stylePosition(minimum(), maximum(), lin, available());
  // Pixels count from the top or left, but a vertical fader has its maximum at the top and a
  // right-to-left one at the left, so the position is mirrored.
  if (m_orientation == Qt::Vertical ||
      (m_orientation == Qt::Horizontal && layoutDirection() == Qt::RightToLeft))
    p = available() - p;
  return p;
}

int CFaderImages::valueFromPosition(int p) const {
  qint64 v = styleValue(minimum(), maximum(), p, available());
  // Undoes positionFromValue in reverse order: first the mirroring, here done on the value, then
  // the curve. A change to one of the two functions needs its counterpart in the other.
  if (m_orientation == Qt::Vertical ||
      (m_orientation == Qt::Horizontal && layoutDirection() == Qt::RightToLeft))
    v = qint64(maximum()) - v + minimum();
  int r = int(v);
  if (m_server && isBound())
    r = flip(m_server->FaderConvertLinearToNonLinear(m_element, m_param, flip(r)));
  return r;
}

void CFaderImages::setOrientation(Qt::Orientation o) {
  if (o == m_orientation) return;
  m_orientation = o;
  setSizePolicy(o == Qt::Horizontal ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                o == Qt::Horizontal ? QSizePolicy::Fixed : QSizePolicy::Expanding);
  // The thumb now travels along the other axis, so its old pixel offset no longer fits the value.
  m_position = positionFromValue(value());
  update();
}

void CFaderImages::setTickmarks(TickSetting t) {
  m_tickmarks = t;
  update();
}

void CFaderImages::setTickInterval(int i) {
  m_tickInterval = qMax(0, i);
  update();
}

void CFaderImages::setFlipValues(bool on) {
  if (on == m_flipValues) return;
  m_flipValues = on;
  update();
}

// ------------------------------------------------------------------ value

void CFaderImages::setValue(int v) { QAbstractSlider::setValue(v); }
void CFaderImages::addStep() {
  // Added in 64 bits, since a value near INT_MAX plus the step would overflow an int; setValue
  // then clamps to the slider's range.
  setValue(int(qBound<qint64>(INT_MIN, qint64(value()) + pageStep(), INT_MAX)));
}
void CFaderImages::subtractStep() {
  setValue(int(qBound<qint64>(INT_MIN, qint64(value()) - pageStep(), INT_MAX)));
}
void CFaderImages::addLine() {
  setValue(int(qBound<qint64>(INT_MIN, qint64(value()) + singleStep(), INT_MAX)));
}
void CFaderImages::subtractLine() {
  setValue(int(qBound<qint64>(INT_MIN, qint64(value()) - singleStep(), INT_MAX)));
}

void CFaderImages::reallyMoveSlider(int p) {
  const QRect old = sliderRect();
  m_position = p;
  const QRect now = sliderRect();
  // Repaints the strip the thumb has left and then its new place, leaving out the overlap the
  // first time.
  update(QRegion(old).subtracted(QRegion(now)));
  update(now);
}

void CFaderImages::sliderChange(SliderChange change) {
  QAbstractSlider::sliderChange(change);
  // The paint waits for the event loop, so changes delivered together paint once.
  update();
  const int p = positionFromValue(value());
  emit sliderMoved(m_orientation == Qt::Horizontal ? QPoint(p, 0) : QPoint(0, p));
  // During a drag moveSlider has already stored the new value in m_lastValue, so the thumb is not
  // moved again and stays at the pointer's pixel instead of jumping to the rounded one.
  if (value() != m_lastValue) {
    m_lastValue = value();
    reallyMoveSlider(p);
  }
  emit valueChanged(value());
  m_reloadPending = false;
  // The slider holds the mirrored value; the parameter gets the unmirrored one.
  const int w = flip(value());
  if (NS_Bound::resolved(*this)) {
    // Written before the text is made, because valueText is given the value read from the
    // parameter, not w.
    NS_Bound::writeEdit(*this, w);
    const int ch = NS_Bound::absoluteChannel(*this);
    QString text;
    // Absolute channels 58 to 73, both included, show the plain number; the others take their text
    // from NS_Bound::valueText with the table id.
    if (ch >= 58 && ch <= 73) {
      text = QString::number(w);
    } else {
      QPixmap picture;
      NS_Bound::valueText(*this, m_tableId, NS_Bound::readValue(*this), 0, text, picture);
    }
    emit textualValueChange(text);
  }
  const int frame = m_currentFrame;
  NS_Strip::updateErasePixmap(
      this, NS_Strip::eInstall,
      NS_Strip::cachedLook(QStringLiteral("CFaderImages/%1/%2"), objectName(), m_position, size(),
                           [this, frame](QPainter& painter) { drawFrame(painter, frame); }));
}

// ---------------------------------------------------------------- binding

void CFaderImages::connectMemAPI() {
  // Registered like every control: delivery off the GUI thread is coalesced
  // there, so process never reads a binding the GUI thread is changing.
  if (NS_Bound::resolved(*this)) {
    NS_Bound::TGuard guard(*this);
    NS_Bound::registerKey(*this);
  }
  // Makes the next process run sliderChange even if the parameter equals the current value, so
  // listeners get a first text and position.
  m_reloadPending = true;
}

void CFaderImages::reloadMemoryAPIValues() {
  m_reloadPending = true;
  process(nullptr, eProcessChanged, 0);
}

void CFaderImages::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  const int v = NS_Strip::processValue(*this, *this, data, operation, true);
  // Raised here and lowered at the end under the same condition, so no return may be added in
  // between.
  if (operation == eProcessChanged) raiseBusy();
  setValue(flip(v));
  // setValue does nothing when the value is unchanged, and sliderChange clears the flag when it
  // does run. The flag is thus still set only if no change was reported, and the pass is then
  // forced once.
  if (m_reloadPending) {
    NS_Bound::TGuard guard(*this);
    sliderChange(SliderValueChange);
  }
  if (operation == eProcessChanged) lowerBusy();
}

// ------------------------------------------------------------------ mouse

void CFaderImages::moveSlider(int p) {
  p = qBound(0, p, available());
  const int v = valueFromPosition(p);
  // Styles that snap put the thumb on the exact pixel of the value; otherwise it follows the
  // pointer between values.
  if (style()->styleHint(QStyle::SH_Slider_SnapToValue, nullptr, this)) p = positionFromValue(v);
  if (p != m_position) reallyMoveSlider(p);
  if (v != m_lastValue) {
    m_lastValue = v;
    emit sliderMoved(v);
  }
  // Without tracking the value waits: the thumb and sliderMoved follow the pointer, and endDrag
  // sets the value from m_position.
  if (m_tracking && v != value()) setValue(v);
}

void CFaderImages::endDrag() {
  // Can be called with no drag running; it then just resets the state. A fine drag commits its own
  // accumulated value, as going through the thumb's pixel would round it away.
  if (m_state == 1) {
    if (m_fineActive)
      setValue(int(std::trunc(m_fineValue)));
    else
      setValue(valueFromPosition(m_position));
    emit sliderReleased();
  }
  m_state = 0;
  m_fineActive = false;
}

void CFaderImages::mousePressEvent(QMouseEvent* e) {
  const int c = coordinate(e->pos());
  const bool onThumb = sliderRect().contains(e->pos());
  if (e->button() == Qt::LeftButton) {
    m_fineBase = c;
    if (onThumb) {
      m_pressedOnThumb = true;
      // Remembered apart from m_grabOffset for the moment Shift is released, when keyReleaseEvent
      // needs to know where on the thumb the left button went down.
      m_thumbGrab = c - m_position;
    }
  }
  // A press of any button ends a drag still in progress.
  endDrag();
  // A right press cancels a drag but starts nothing, and mouseReleaseEvent skips the right button
  // too, so display begin and end stay matched.
  if (e->button() == Qt::RightButton) return;
  ++m_stateCounter;
  emit alternativeDisplayBegin();
  // Called without a value change so that listeners receive the current position and text as soon
  // as the button goes down.
  sliderChange(SliderValueChange);
  if (onThumb) {
    m_state = 1;
    m_grabOffset = c - m_position;
    emit sliderPressed();
  } else if (e->button() == Qt::MiddleButton) {
    // A middle press beside the thumb centers the thumb on the pointer and goes on as a drag held
    // at the middle. A left press beside it moves nothing.
    moveSlider(c - getSlideLength() / 2);
    m_state = 1;
    m_grabOffset = getSlideLength() / 2;
  }
  update(sliderRect());
}

void CFaderImages::fineStep(const QPoint& p) {
  const int c = coordinate(p);
  // The first event just sets the starting point, so switching to fine mode does not move the
  // value.
  if (!m_fineActive) {
    m_fineActive = true;
    m_fineBase = c;
    m_fineValue = value();
  }
  const int a = available();
  // A quarter of the value one pixel is worth, added once per move event whatever the distance.
  // With 0 to 127 over 170 pixels that is about 0.19, so going up from 64 takes six events to
  // reach 65; m_fineValue keeps the fractions.
  const double k = a > 0 ? double(qint64(maximum()) - minimum()) / a * 0.25 : 0.0;
  const bool up = m_orientation == Qt::Horizontal ? c > m_fineBase : c < m_fineBase;
  const bool down = m_orientation == Qt::Horizontal ? c < m_fineBase : c > m_fineBase;
  if (up) m_fineValue += k;
  if (down) m_fineValue -= k;
  m_fineValue = qBound(double(minimum()), m_fineValue, double(maximum()));
  setValue(int(std::trunc(m_fineValue)));
  m_fineBase = c;
}

void CFaderImages::mouseMoveEvent(QMouseEvent* e) {
  m_lastPosition = e->pos();
  // Shift has to be the only modifier; with Ctrl held as well, the drag stays coarse.
  if (e->modifiers() == Qt::ShiftModifier && m_pressedOnThumb) {
    fineStep(e->pos());
  } else if (m_state == 1) {
    moveSlider(coordinate(e->pos()) - m_grabOffset);
  }
  const bool on = sliderRect().contains(e->pos());
  if (on != m_pointerOnThumb) {
    m_pointerOnThumb = on;
    if (on)
      emit mouseEnter();
    else
      emit mouseLeave();
  }
}

void CFaderImages::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) return;
  if (e->button() == Qt::LeftButton) m_pressedOnThumb = false;
  endDrag();
  emit alternativeDisplayEnd();
  // A double click brings a second release without a counted press, since mouseDoubleClickEvent
  // does not pass on to mousePressEvent. The test keeps the count from going below zero.
  if (m_stateCounter > 0) --m_stateCounter;
  update(sliderRect());
}

void CFaderImages::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

void CFaderImages::leaveEvent(QEvent* e) {
  // The pointer can leave the widget without a last move event outside the thumb, so the pending
  // mouseLeave is sent here.
  if (m_pointerOnThumb) {
    m_pointerOnThumb = false;
    emit mouseLeave();
  }
  QAbstractSlider::leaveEvent(e);
}

void CFaderImages::keyPressEvent(QKeyEvent* e) {
  const bool sloppy = style()->styleHint(QStyle::SH_Slider_SloppyKeyEvents, nullptr, this);
  const bool horizontal = m_orientation == Qt::Horizontal;
  const int key = e->key();
  // Arrows step along the fader (across it too where the style allows).
  if (key == Qt::Key_Right || key == Qt::Key_Left) {
    // An arrow across the fader is swallowed: the event stays accepted and does not go on to the
    // parent.
    if (horizontal || sloppy) key == Qt::Key_Right ? addLine() : subtractLine();
    return;
  }
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && horizontal && !sloppy) return;
  if (!NS_Bound::stepByKey(*this, key, &CFaderImages::addStep, &CFaderImages::subtractStep))
    e->ignore();
}

void CFaderImages::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Shift && m_fineActive) {
    m_fineActive = false;
    // Back to coarse dragging: the value is taken from the last pointer position, less the grab
    // offset, so the thumb sits under the pointer again.
    if (m_pressedOnThumb) setValue(valueFromPosition(coordinate(m_lastPosition) - m_thumbGrab));
  }
  QAbstractSlider::keyReleaseEvent(e);
}

void CFaderImages::wheelEvent(QWheelEvent* e) {
  // One notch is 120 units, so 240 moves by 2 values. Smaller deltas give 0 and are ignored, which
  // leaves them to the parent widget.
  const int notches = e->angleDelta().y() / 120;
  if (notches == 0) {
    e->ignore();
    return;
  }
  setValue(int(qBound<qint64>(INT_MIN, qint64(value()) + notches, INT_MAX)));
  e->accept();
}

void CFaderImages::focusInEvent(QFocusEvent* e) {
  QAbstractSlider::focusInEvent(e);
  update();
}

void CFaderImages::focusOutEvent(QFocusEvent* e) {
  QAbstractSlider::focusOutEvent(e);
  update();
}

// -------------------------------------------------------------- painting

void CFaderImages::drawFrame(QPainter& p, int frame) {
  if (frame < 0 || m_thumbImage.isNull()) return;
  if (m_orientation == Qt::Horizontal)
    p.drawPixmap(0, 0, m_thumbImage, 0, frame * height(), width(), height());
  else
    p.drawPixmap(0, 0, m_thumbImage, frame * width(), 0, width(), height());
}

void CFaderImages::paintEvent(QPaintEvent*) {
  const int frame = frameForValue();
  // Keeps the last frame that could be drawn; CFaderTune falls back on it for values outside its
  // two halves.
  if (frame >= 0) m_currentFrame = frame;
  QPainter p(this);
  drawFrame(p, frame);
}

void CFaderImages::resizeEvent(QResizeEvent* e) {
  QAbstractSlider::resizeEvent(e);
  // Set directly rather than through sliderChange, so a resize emits no signal and writes no
  // parameter.
  m_position = positionFromValue(value());
}

// ============================================================ tune fader

CFaderTune::CFaderTune(QWidget* parent, const char* name) : CFaderImages(parent, name) {
  setOrientation(Qt::Horizontal);
}

int CFaderTune::frameForValue() const {
  const qint64 f = frameCount();
  const qint64 c = m_center, mn = minimum(), mx = maximum(), v = value();
  // An empty half draws nothing.
  if (f < 1 || c <= mn) return -1;
  // Each half of the strip serves one side of the center. With 128 frames, center 64 and range 0
  // to 127, 64 gives 64 * 63 / 64 = frame 63, 65 gives frame 64 and 127 gives 64 + 62 * 63 / 62 =
  // frame 127.
  if (v >= 0 && v <= c) return int((v - mn) * ((f - 1) / 2) / (c - mn));
  if (v > c && v <= mx) {
    const qint64 upper = mx - c - 1;
    // With a single value above the center the span is 0, so this also avoids a division by zero.
    if (upper <= 0) return int(f / 2);
    return int(f / 2 + (v - c - 1) * ((f - 1) / 2) / upper);
  }
  return currentFrame();
}

int CFaderTune::halfPosition(qint64 x, qint64 lo, qint64 hi) const {
  const int a = available();
  if (a < 2 || x < lo || hi <= lo) return 0;
  const int h = a / 2;
  // Values past the end of a half stop at its last pixel instead of running into the other half.
  if (x > hi) return h;
  return stylePosition(lo, hi, x, h);
}

int CFaderTune::halfValue(int p, qint64 base, qint64 lo, qint64 hi) const {
  const int a = available();
  const int h = a / 2;
  if (p <= 0 || a < 2) return int(base);
  // For the upper half, base is c + 1 and hi is mx - c - 1, so the end comes out as exactly mx: 65
  // + 62 = 127.
  if (p >= h) return int(base + hi);
  return int(base + styleValue(lo, hi, p, h));
}

int CFaderTune::positionFromValue(int v) const {
  qint64 lin = v;
  if (m_server && isBound())
    lin = flip(m_server->FaderConvertNonLinearToLinear(m_element, m_param, flip(v)));
  const qint64 c = m_center, mn = minimum(), mx = maximum();
  const int f = frameCount();
  if (lin >= 0 && lin <= c) return halfPosition(lin, mn, c);
  // The upper half starts at f / 2 + 1, and valueFromPosition subtracts the same amount; the two
  // offsets have to change together.
  if (lin > c && lin <= mx) return f / 2 + 1 + halfPosition(lin - c - 1, mn, mx - c - 1);
  return int(qBound<qint64>(INT_MIN, lin, INT_MAX));
}

int CFaderTune::valueFromPosition(int p) const {
  const int half = frameCount() / 2;
  const qint64 c = m_center, mn = minimum(), mx = maximum();
  int v;
  if (p >= 0 && p <= half)
    v = halfValue(p, 0, mn, c);
  else if (p > half && p < 2 * half)
    v = halfValue(p - half - 1, c + 1, mn, mx - c - 1);
  else
    v = p;
  if (m_server && isBound())
    v = flip(m_server->FaderConvertLinearToNonLinear(m_element, m_param, flip(v)));
  return v;
}
