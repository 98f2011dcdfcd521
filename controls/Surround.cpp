#include "controls/Surround.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <mutex>

#include "controls/BoundControl.h"
#include "server/MemAPIBasic.h"

namespace {
int limited(int v) { return qBound(-int(CSurround::kLimit), v, int(CSurround::kLimit)); }
// Pixels of an axis to logical units; an axis without travel has no scale.
int toLogical(double pixels, double scale) { return scale > 0 ? limited(int(pixels * scale)) : 0; }
int toPixels(int logical, double scale) { return scale > 0 ? int(logical / scale) : 0; }
// Hidden on purpose by its window (or the window hidden on purpose), as
// opposed to not shown yet.
bool hiddenOnPurpose(const QWidget* w) {
  for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
    if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)) return true;
  return false;
}
}  // namespace

CSurround::CSurround(QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  reAdjust();
  setFocusPolicy(Qt::ClickFocus);
}

// ------------------------------------------------------------------ pictures

QSize CSurround::markerSize() const {
  return m_imageMain.isNull() ? QSize(1, 1) : m_imageMain.size();
}

void CSurround::reAdjust() {
  QSize size = m_imageBgnd.size();
  if (m_imageBgnd.isNull() || size.width() <= 0 || size.height() <= 0) size = QSize(16, 16);
  const QSize marker = markerSize();
  m_half = QSize(marker.width() / 2, marker.height() / 2);
  m_travel = size - marker;
  setFixedSize(size);
  // A marker as large as the field leaves no travel: that axis has no scale.
  m_scaleX = m_travel.width() > 0 ? 127.0 / m_travel.width() : 0.0;
  m_scaleY = m_travel.height() > 0 ? 127.0 / m_travel.height() : 0.0;
  update();
  updateGeometry();
}

void CSurround::setPixmapBgnd(const QPixmap& picture) {
  m_imageBgnd = picture;
  reAdjust();
}

void CSurround::setPixmapMain(const QPixmap& picture) {
  m_imageMain = picture;
  reAdjust();
}

void CSurround::setPixmapGhst(const QPixmap& picture) {
  m_imageGhst = picture;
  reAdjust();
}

void CSurround::setGhosts(int n) {
  if (n < 1 || n > kMaxGhosts || n == m_maxGhosts) return;
  m_maxGhosts = n;
  m_points = QVector<QPoint>(n + 1, QPoint(0, 0));
  m_trailCount = 0;
  m_trailTimer.stop();
  update();
}

// ------------------------------------------------------------------ geometry

QPoint CSurround::translateToUIspace(const QPoint& p) const {
  return QPoint(toPixels(p.x(), m_scaleX), toPixels(p.y(), m_scaleY));
}

QPoint CSurround::translateFromUIspace(int a, int b) const {
  return QPoint(toLogical(a, m_scaleX), toLogical(b, m_scaleY));
}

QPoint CSurround::calcOrigin(int i) const {
  const QPoint p = i >= 0 && i < m_points.size() ? m_points[i] : QPoint();
  return QPoint(m_travel.width() / 2, m_travel.height() / 2) + translateToUIspace(p);
}

QPoint CSurround::scrnPos2LogicalPos(const QPoint& screen) const {
  if (m_imageBgnd.isNull()) return QPoint(0, 0);
  const int px = qBound(0, screen.x() - m_half.width(), qMax(0, m_travel.width()));
  const int py = qBound(0, screen.y() - m_half.height(), qMax(0, m_travel.height()));
  return QPoint(toLogical(px - m_travel.width() * 0.5, m_scaleX),
                toLogical(py - m_travel.height() * 0.5, m_scaleY));
}

QPoint CSurround::positionAt(const QPointF& mouse) const {
  // The marker's hot spot sits one pixel right of and three below its centre.
  const QPoint m = mouse.toPoint();
  return scrnPos2LogicalPos(QPoint(m.x() - 1, m.y() - 3));
}

QString CSurround::positionText(const QPoint& p) {
  auto number = [](int v) { return v == 0 ? QString() : QString::number(qAbs(v)); };
  const QLatin1String x(p.x() < 0 ? "L" : (p.x() == 0 ? "C" : "R"));
  const QLatin1String y(p.y() < 0 ? "F" : (p.y() == 0 ? "C" : "R"));
  return x + number(p.x()) + QLatin1Char(' ') + y + number(p.y());
}

// ---------------------------------------------------------------- publishing

void CSurround::moveTo(const QPoint& p) {
  m_points[0] = p;
  feedTrail();
  emitValueChanged();
}

void CSurround::writeBatch(int xValue, int yValue) {
  TMemAPIBasic* s = m_server;
  const int e = elementNumber();
  std::lock_guard<std::recursive_mutex> lock(s->mutex());
  // Neither write wakes the memory task by itself: observers never see a
  // new X with an old Y.
  s->raiseTriggerSuppress();
  s->setIndParam(e, xParam(), m_channel, xValue, s->dirtyAllFlags(), ePostSend);
  s->setIndParam(e, yParam(), m_channel, yValue, s->dirtyAllFlags(), ePostSend);
  s->lowerTriggerSuppress();
  if (s->memTask() && s->triggerSuppress() <= 0 && s->deferredTrigger() <= 0) {
    s->trigerMemAPITask(e, xParam(), m_channel);
    s->alertProxy(e, yParam(), m_channel);
  }
}

void CSurround::emitValueChanged() {
  const QPoint p = m_points[0];
  if (busy() == 0 && NS_Bound::resolved(*this)) {
    if (m_kind == FxSurr)
      writeBatch(p.x() + kLimit, p.y() + kLimit);
    else
      writeBatch(p.x(), -p.y());
  }
  // Also while the window is not shown yet (bound before it opens, or drawn
  // off-screen): the label beside it then reads the marker's position. A pad
  // hidden on purpose stays silent, so that the pan text of a shared value
  // display is not overwritten.
  if (!hiddenOnPurpose(this)) {
    emit textualPositionChange(positionText(p));
    emit positionChange(p);
    update();
  }
}

// The trail follows a moving marker: every fourth published position stays
// behind as a ghost, and the ghosts fade one per timer tick once it rests.
void CSurround::feedTrail() {
  if (m_maxGhosts <= 0) return;
  if (--m_countdown > 1) return;
  if (m_trailCount == m_maxGhosts)
    m_points.remove(1);
  else
    ++m_trailCount;
  if (m_points.size() < m_maxGhosts + 1) m_points.resize(m_maxGhosts + 1);
  m_points[m_trailCount] = m_points[0];
  m_countdown = 4;
  if (m_trailCount == 1 && !m_trailTimer.isActive())
    m_trailTimer.start(m_interval, Qt::CoarseTimer, this);
}

void CSurround::timerEvent(QTimerEvent* e) {
  if (e->timerId() != m_trailTimer.timerId()) {
    QWidget::timerEvent(e);
    return;
  }
  if (m_trailCount > 0 && m_countdown <= 0) {
    m_points.remove(1);
    m_points.append(QPoint());
    --m_trailCount;
    update();
  }
  if (m_trailCount == 0) m_trailTimer.stop();
  m_countdown = 0;
}

// ------------------------------------------------------------------- binding

void CSurround::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_Bound::TGuard guard(*this);
  NS_Bound::registerKey(*this, xParam());
  NS_Bound::registerKey(*this, yParam());
  update();
}

void CSurround::disconnectMemAPI() {
  if (isConnected() && isBound()) {
    NS_Bound::unregisterKey(*this, xParam());
    NS_Bound::unregisterKey(*this, yParam());
  }
  setProxyFlag(kFlagConnected, false);
}

void CSurround::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  const int xp = xParam(), yp = yParam();
  int xv = NS_Bound::readValue(*this, xp);
  int yv = NS_Bound::readValue(*this, yp);
  switch (operation) {
    case eProcessDefault:
    case eProcessPaste:
      // Each parameter in turn: its default, or the next record when it is
      // the record of that parameter (a record past the stream's end is not).
      NS_Bound::applyOperation(*this, data, operation, xv, NS_Bound::eAltOrDefault, xp);
      NS_Bound::writeEdit(*this, xv, xp);
      yv = NS_Bound::readValue(*this, yp);
      NS_Bound::applyOperation(*this, data, operation, yv, NS_Bound::eAltOrDefault, yp);
      NS_Bound::writeEdit(*this, yv, yp);
      break;
    case eProcessCopy:
      NS_Bound::applyOperation(*this, data, operation, xv, NS_Bound::eAltOrDefault, xp);
      NS_Bound::applyOperation(*this, data, operation, yv, NS_Bound::eAltOrDefault, yp);
      break;
    default: {
      // Stored values anywhere in the parameters' range show at the edge.
      const QPoint p = m_kind == FxSurr ? QPoint(limited(xv - kLimit), limited(yv - kLimit))
                                        : QPoint(limited(xv), limited(-yv));
      if (p != m_points[0]) {
        NS_Bound::TGuard guard(*this);
        moveTo(p);
      }
      break;
    }
  }
  update();
}

// --------------------------------------------------------------------- mouse

void CSurround::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || m_imageMain.isNull() || m_dragging) return;
  const QRect hit = QRect(calcOrigin(0), m_imageMain.size()).adjusted(-1, -1, 1, 1);
  const QPoint at = e->localPos().toPoint() + QPoint(-1, -3);
  if (!hit.contains(at)) return;
  m_dragging = true;
  m_countdown = 4;
}

void CSurround::mouseMoveEvent(QMouseEvent* e) {
  if (!m_dragging) return;
  const QPoint p = positionAt(e->localPos());
  if (p != m_points[0]) moveTo(p);
}

void CSurround::mouseReleaseEvent(QMouseEvent* e) {
  if (!m_dragging || e->button() != Qt::LeftButton) return;
  const QPoint p = positionAt(e->localPos());
  if (p != m_points[0]) moveTo(p);
  m_dragging = false;
}

void CSurround::emitValueChanges() {
  NS_Bound::TGuard guard(*this);
  emitValueChanged();
}

void CSurround::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  NS_Bound::TGuard guard(*this);
  emitValueChanged();
}

// ------------------------------------------------------------------ painting

void CSurround::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!m_imageBgnd.isNull()) painter.drawPixmap(0, 0, m_imageBgnd);
  if (m_imageMain.isNull()) return;
  // The trail under the marker, oldest first, in the ghost picture when there is one.
  const QPixmap& ghost = m_imageGhst.isNull() ? m_imageMain : m_imageGhst;
  for (int i = 1; i <= m_trailCount; ++i) painter.drawPixmap(calcOrigin(i), ghost);
  painter.drawPixmap(calcOrigin(0), m_imageMain);
}
