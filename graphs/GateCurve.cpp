/*
 * Draws the gate's curve from three console parameters: the bound one, kRange and kType.
 * connectMemAPI registers their keys, and process answers a change by reading values and limits
 * afresh into the members and asking for a repaint. paintEvent then limits the cached values and
 * passes them to NS_Curves::gateCurvePoints, so drawing reads nothing from the proxy.
 */
#include "graphs/GateCurve.h"

#include <QPainter>

#include "controls/BoundControl.h"
#include "graphs/CurveMath.h"
#include "graphs/CurveWidget.h"

namespace {
const QColor kCurveColour(139, 183, 212);

int limited(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

CGateCurve::CGateCurve(QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setUndoEnable(false);
  setNumDefaultKind(0);
}

CGateCurve::~CGateCurve() = default;

QSize CGateCurve::sizeHint() const { return NS_CurveWidget::textureSizeHint(this); }

void CGateCurve::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_Bound::TGuard guard(*this);
  NS_Bound::registerKey(*this);
  NS_Bound::registerKey(*this, kRange);
  NS_Bound::registerKey(*this, kType);
}

void CGateCurve::disconnectMemAPI() {
  if (NS_Bound::resolved(*this)) {
    NS_Bound::unregisterKey(*this);
    NS_Bound::unregisterKey(*this, kRange);
    NS_Bound::unregisterKey(*this, kType);
  }
  // Cleared even when the address is not resolved and there were no keys to unregister.
  setProxyFlag(kFlagConnected, false);
}

void CGateCurve::process(const UINT8*, int operation, UInt32) {
  if (operation != eProcessChanged || !NS_Bound::enterProcess(*this)) return;
  m_thresholdMin = NS_Bound::readMinimum(*this);
  m_thresholdMax = NS_Bound::readMaximum(*this);
  m_rangeMin = NS_Bound::readMinimum(*this, kRange);
  m_rangeMax = NS_Bound::readMaximum(*this, kRange);
  m_threshold = NS_Bound::readValue(*this);
  m_range = NS_Bound::readValue(*this, kRange);
  m_type = NS_Bound::readValue(*this, kType);
  update();
}

void CGateCurve::paintEvent(QPaintEvent*) {
  // The limited values are written back, so threshold() and range() return them after a paint.
  // Before process has stored limits, both ends are 0 and the values become 0.
  m_threshold = limited(m_threshold, m_thresholdMin, m_thresholdMax);
  m_range = limited(m_range, m_rangeMin, m_rangeMax);
  QPainter painter(this);
  const QPixmap texture = palette().brush(backgroundRole()).texture();
  if (!texture.isNull()) painter.drawPixmap(0, 0, texture);
  QVector<QPoint> points;
  points.reserve(4 * (width() + height()));
  NS_Curves::gateCurvePoints(m_threshold, m_range, m_type, width(), height(), points);
  painter.setPen(kCurveColour);
  painter.drawPoints(points.constData(), points.size());
}
