/*
 * Plots a compressor curve over a background picture and keeps it in step with five server
 * parameters: the control's own, used as the threshold, and four more. Connecting registers all
 * five keys. A change notice makes process() read every range and value again, and only a real
 * difference marks the cached picture stale. The drawing waits for the next paint, when picture()
 * rebuilds the cache and paintEvent() copies it to the screen.
 */
#include "graphs/CompCurve.h"

#include <QPainter>

#include "controls/BoundControl.h"
#include "graphs/CurveWidget.h"
#include "server/MemAPIBasic.h"

namespace {
const QColor kCurveColour(139, 183, 212);
// Drives both registering and unregistering, so the two stay matched. The threshold is absent
// because it is the control's own key, registered without an argument. A parameter added here must
// also be read in process() to affect the curve.
const int kWatched[] = {CCompCurve::kGain, CCompCurve::kKnee, CCompCurve::kRatio,
                        CCompCurve::kType};
}  // namespace

CCompCurve::CCompCurve(QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setUndoEnable(false);
  setNumDefaultKind(0);
}

CCompCurve::~CCompCurve() = default;

QSize CCompCurve::sizeHint() const { return NS_CurveWidget::textureSizeHint(this); }

QString CCompCurve::classifyState() const {
  return QStringLiteral("CCompCurve/%1").arg(objectName());
}

void CCompCurve::setBackgroundPicture(const QPixmap& picture) {
  m_background = picture;
  invalidate();
}

void CCompCurve::invalidate() {
  m_stale = true;
  update();
}

void CCompCurve::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  {
    NS_Bound::TGuard guard(*this);
    NS_Bound::registerKey(*this);
    for (int p : kWatched) NS_Bound::registerKey(*this, p);
  }
  invalidate();
}

void CCompCurve::disconnectMemAPI() {
  if (NS_Bound::resolved(*this)) {
    NS_Bound::unregisterKey(*this);
    for (int p : kWatched) NS_Bound::unregisterKey(*this, p);
  }
  // Cleared even when the control is not resolved and there was no key to give back.
  setProxyFlag(kFlagConnected, false);
}

void CCompCurve::process(const UINT8*, int operation, UInt32) {
  if (operation != eProcessChanged || !NS_Bound::enterProcess(*this)) return;
  NS_Curves::TCompValues v;
  v.thresholdMin = NS_Bound::readMinimum(*this);
  v.thresholdMax = NS_Bound::readMaximum(*this);
  v.threshold = NS_Bound::readValue(*this);
  v.gainMin = NS_Bound::readMinimum(*this, kGain);
  v.gainMax = NS_Bound::readMaximum(*this, kGain);
  v.gain = NS_Bound::readValue(*this, kGain);
  v.kneeMin = NS_Bound::readMinimum(*this, kKnee);
  v.kneeMax = NS_Bound::readMaximum(*this, kKnee);
  v.knee = NS_Bound::readValue(*this, kKnee);
  v.ratioMin = NS_Bound::readMinimum(*this, kRatio);
  v.ratioMax = NS_Bound::readMaximum(*this, kRatio);
  v.ratio = NS_Bound::readValue(*this, kRatio);
  v.type = NS_Bound::readValue(*this, kType);
  // A notice that changes none of the thirteen numbers costs no redraw.
  if (v == m_values) return;
  m_values = v;
  invalidate();
}

void CCompCurve::repaintScreenPrimitive(QPainter& painter) {
  if (m_background.isNull()) m_background = NS_CurveWidget::captureBackground(this, false);
  painter.drawPixmap(0, 0, m_background);
  QVector<QPoint> points;
  // Only a capacity hint, 320 points for a 100 x 60 widget; the vector can still grow beyond it.
  points.reserve(2 * (width() + height()));
  NS_Curves::compCurvePoints(m_values, width(), height(), points);
  painter.setPen(kCurveColour);
  painter.drawPoints(points.constData(), points.size());
}

// Rebuilds when marked stale or when the widget's size has changed. An empty widget gets a 1 x 1
// pixmap, since a painter cannot open on a null one.
QPixmap CCompCurve::picture() {
  if (m_stale || m_picture.size() != size()) {
    // Several changes between two paints make one drawing.
    m_picture = QPixmap(size().expandedTo(QSize(1, 1)));
    m_picture.fill(Qt::transparent);
    QPainter painter(&m_picture);
    repaintScreenPrimitive(painter);
    m_stale = false;
    ++m_rebuilds;
  }
  return m_picture;
}

void CCompCurve::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture());
}
