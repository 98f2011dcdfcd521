/*
 * Grows or shrinks a circle, line or ellipse over a widget in step with a clock. play() sets the
 * length, frame count and direction and starts a timer, which only asks the owner to repaint. The
 * progress is made in draw(), called while painting: it adds the time since the last draw, picks a
 * frame and hands it to the subclass's drawFrame. Reaching the end frame stops the timer and
 * requests one last repaint, so slow painting drops frames but does not stretch the animation.
 */
#include "windows/rotation/OverlayAnimation.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace AutoDopplerHelpers {

namespace {
qint64 monotonicMs() {
  // Started once, on the first call, and shared by all animations. Only differences between
  // readings matter, so the starting point is irrelevant.
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock.elapsed();
}
CAnimation::ClockFunction g_clock = nullptr;
int g_requestInterval = CAnimation::RequestDrawInterval;

// The fraction of a frame's growth: f / (N - 1); the full figure when the
// animation has fewer than two frames.
double growth(int frame, int frames) {
  if (frames < 2) return 1.0;
  return double(frame) / double(frames - 1);
}
}  // namespace

void CAnimation::setClock(ClockFunction clock) { g_clock = clock; }
qint64 CAnimation::now() { return g_clock ? g_clock() : monotonicMs(); }
void CAnimation::setRequestDrawInterval(int ms) { g_requestInterval = std::max(0, ms); }

// There is no QObject parent, so the owner widget does not delete the animation through Qt's
// parent-child ownership.
CAnimation::CAnimation(QWidget* owner) : QObject(nullptr), m_owner(owner) {
  m_timer.setSingleShot(false);
  m_timer.setInterval(RequestDrawInterval);
  connect(&m_timer, SIGNAL(timeout()), this, SLOT(requestDraw()));
}

CAnimation::~CAnimation() = default;

QPen CAnimation::figurePen(const QColor& colour, int width) {
  QPen pen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  return pen;
}

void CAnimation::play(int duration, int frames, bool reverse) {
  m_duration = std::max(0, duration);
  m_frames = frames;
  m_reverse = reverse;
  m_lastTime = now();
  // A play while playing only turns the direction: the figure goes back
  // (or on) from the size it has reached.
  if (!m_timer.isActive()) m_position = reverse ? m_duration : 0;
  // A turn can come with a shorter duration than the position already reached. After 120 of 300
  // ms, a reverse play with the same duration needs 120 ms to get back to 0.
  m_position = std::clamp(m_position, 0, m_duration);
  m_timer.start(g_requestInterval);
  if (m_owner) m_owner->update();
}

void CAnimation::draw(QPainter* painter) {
  const qint64 t = now();
  if (!m_timer.isActive()) return;
  // A clock that steps back counts as no time passed, so the figure does not jump against its
  // direction.
  const qint64 elapsed = m_lastTime < 0 ? 0 : std::max<qint64>(0, t - m_lastTime);
  qint64 pos = m_position + (m_reverse ? -elapsed : elapsed);
  m_lastTime = t;
  if (pos > m_duration)
    pos = m_duration;
  else if (pos < 0)
    pos = 0;
  m_position = int(pos);

  int index = 0;
  bool atEnd = false;
  if (m_frames < 2 || m_duration <= 0) {
    // No growth to show: the full figure, once.
    index = std::max(0, m_frames - 1);
    atEnd = true;
  } else {
    // Each frame owns an equal slice of the duration, its upper limit included. With 200 ms and 10
    // frames, position 50 gives ceil(2.5) = 3 and index 2, and any position above 180 gives the
    // last index, 9. Position 0 would give -1 and is held at 0.
    const double n = std::ceil(double(m_position) / (double(m_duration) / double(m_frames)));
    index = n <= 0 ? 0 : std::min(int(n), m_frames) - 1;
    atEnd = m_reverse ? index == 0 : index == m_frames - 1;
  }
  m_lastFrame = index;
  if (painter) drawFrame(painter, index);
  // Finishing comes after drawFrame so that the end frame is painted once. The timer is checked
  // again because drawFrame has run in between.
  if (m_timer.isActive() && atEnd) finish();
}

void CAnimation::finish() {
  m_timer.stop();
  // One more repaint, without the figure: the owner's static drawing returns.
  if (m_owner) m_owner->update();
}

void CAnimation::requestDraw() {
  if (!m_owner || !m_owner->isVisible()) {
    // Nobody will paint: only a draw could reach the end frame, so end here.
    m_timer.stop();
    m_position = m_reverse ? 0 : m_duration;
    return;
  }
  m_owner->update();
}

// ---------------------------------------------------------------------------

CCircleSpreadAnimation::CCircleSpreadAnimation(QWidget* owner, const QColor& colour, int penWidth)
    : CAnimation(owner), m_colour(colour), m_penWidth(penWidth) {}

void CCircleSpreadAnimation::play(int duration, const QPoint& centre, int radius, bool reverse) {
  m_centre = centre;
  m_radius = radius;
  // One frame per pixel of radius. The geometry is stored first because the base play already
  // requests a repaint.
  CAnimation::play(duration, radius, reverse);
}

QRect CCircleSpreadAnimation::frameRect(int f) const {
  // QRect includes both corners, so the side is 2f + 2 pixels: 2 for frame 0, and 80 for frame 39,
  // the last one of radius 40.
  return QRect(QPoint(m_centre.x() - f - 1, m_centre.y() - f - 1),
               QPoint(m_centre.x() + f, m_centre.y() + f));
}

void CCircleSpreadAnimation::drawFrame(QPainter* painter, int frame) {
  painter->save();
  painter->setPen(figurePen(m_colour, m_penWidth));
  painter->setBrush(Qt::NoBrush);
  painter->drawEllipse(frameRect(frame));
  painter->restore();
}

// ---------------------------------------------------------------------------

CLineStretchAnimation::CLineStretchAnimation(QWidget* owner, const QColor& colour, int penWidth)
    : CAnimation(owner), m_colour(colour), m_penWidth(penWidth) {}

void CLineStretchAnimation::play(int duration, const QPoint& from, const QPoint& to, bool reverse) {
  m_from = from;
  m_to = to;
  const double dx = to.x() - from.x(), dy = to.y() - from.y();
  // One frame per whole pixel of length. Equal end points give 0 frames, which draw() shows as a
  // single full figure.
  CAnimation::play(duration, int(std::sqrt(dx * dx + dy * dy)), reverse);
}

QPoint CLineStretchAnimation::frameEnd(int frame) const {
  const double t = growth(frame, frameCount());
  // Exact halves go down, also below zero: 2.5 gives 2 and -2.5 gives -3.
  const auto roundHalfDown = [](double v) {
    const double fl = std::floor(v);
    return int(v - fl > 0.5 ? fl + 1 : fl);
  };
  const double x = m_from.x() + (m_to.x() - m_from.x()) * t;
  const double y = m_from.y() + (m_to.y() - m_from.y()) * t;
  return QPoint(roundHalfDown(x), roundHalfDown(y));
}

void CLineStretchAnimation::drawFrame(QPainter* painter, int frame) {
  painter->save();
  painter->setPen(figurePen(m_colour, m_penWidth));
  painter->drawLine(m_from, frameEnd(frame));
  painter->restore();
}

}  // namespace AutoDopplerHelpers

// ---------------------------------------------------------------------------

CCircleDegreeAnimation::CCircleDegreeAnimation(QWidget* owner, const QColor& colour)
    : CAnimation(owner), m_colour(colour) {}

void CCircleDegreeAnimation::play(int duration, const QPoint& centre, int width, int height,
                                  bool reverse) {
  m_centre = centre;
  m_width = width;
  m_height = height;
  // One frame per 4/3 pixels of the larger side, so a width of 120 with a smaller height takes 90
  // frames.
  const double larger = std::max(width / 1.3333333333333333, height / 1.3333333333333333);
  CAnimation::play(duration, int(larger), reverse);
}

QRect CCircleDegreeAnimation::frameRect(int frame) const {
  // Both sides grow by the same fraction, which keeps the proportions of the ellipse to within a
  // pixel.
  const double t = AutoDopplerHelpers::growth(frame, frameCount());
  const int w = int(m_width * t), h = int(m_height * t);
  return QRect(m_centre.x() - w / 2, m_centre.y() - h / 2, w, h);
}

void CCircleDegreeAnimation::drawFrame(QPainter* painter, int frame) {
  painter->save();
  painter->setPen(figurePen(m_colour, 1));
  painter->setBrush(Qt::NoBrush);
  painter->drawEllipse(frameRect(frame));
  painter->restore();
}
