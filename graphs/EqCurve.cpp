/*
 * Draws the response of a bound four-band EQ and turns mouse drags into parameter edits. A change
 * notice enters through process, and scheduleRefresh posts one event whose callback rebuilds the
 * picture: values are read, band rows computed and merged, then painted over the background.
 * paintEvent copies that picture and redraws it first if the size no longer fits. The mouse
 * handlers work from the values and display curve left by the last drawing.
 */
#include "graphs/EqCurve.h"

#include <QDataStream>
#include <QMouseEvent>
#include <QPainter>
#include <atomic>
#include <cmath>

#include "controls/BoundControl.h"
#include "graphs/CurveWidget.h"
#include "resources/data/EqGraphRange.h"
#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/ParamInfo.h"

namespace {
const QColor kFillColour(50, 74, 113);
const QColor kLineColour(139, 183, 212);
// Numbers the widgets so that classifyState tells apart two with the same object name.
std::atomic<quint64> g_instances{0};

// The byte pointer handed to process is really a QDataStream in disguise, so it must not be read
// as raw bytes.
QDataStream* streamOf(const UINT8* data) {
  return reinterpret_cast<QDataStream*>(const_cast<UINT8*>(data));
}
QPoint rounded(QMouseEvent* e) {
  return QPoint(int(std::lround(e->localPos().x())), int(std::lround(e->localPos().y())));
}
}  // namespace

int CEqCurve::qParam(int band) {
  // The step from the first band to the second is 4 instead of 3 because parameter 4, the
  // high-pass switch, lies between them.
  static const int kQ[NS_Curves::kEqBands] = {1, 5, 8, 11};
  return kQ[qBound(0, band, NS_Curves::kEqBands - 1)];
}

CEqCurve::CEqCurve(QWidget* parent, const char* name) : QWidget(parent), m_instance(++g_instances) {
  if (name) setObjectName(QString::fromLatin1(name));
  setFocusPolicy(Qt::ClickFocus);
}

CEqCurve::~CEqCurve() = default;

QSize CEqCurve::sizeHint() const { return NS_CurveWidget::textureSizeHint(this); }

QString CEqCurve::classifyState() const {
  return QStringLiteral("CEqCurve/%1/%2").arg(objectName()).arg(m_instance);
}

void CEqCurve::setBackgroundPicture(const QPixmap& picture) {
  // Setting a null picture makes the rebuild capture the widget's background again.
  m_background = picture;
  rebuild();
}

void CEqCurve::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_Bound::TGuard guard(*this);
  for (int p = 0; p < kParameters; ++p) NS_Bound::registerKey(*this, p);
}

void CEqCurve::disconnectMemAPI() {
  if (NS_Bound::resolved(*this))
    for (int p = 0; p < kParameters; ++p) NS_Bound::unregisterKey(*this, p);
  // Outside the condition, so the flag is cleared even when the address does not resolve.
  setProxyFlag(kFlagConnected, false);
}

void CEqCurve::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  switch (operation) {
    case eProcessCopy:
      if (!data) return;
      // Copy and paste set the same stream version; changing one alone could make the records
      // unreadable to the other.
      streamOf(data)->setVersion(6);
      for (int p = 0; p < kParameters; ++p)
        TParamInfoWriter(*this, NS_Bound::readValue(*this, p), streamOf(data), p);
      return;
    case eProcessPaste:
      if (data) {
        QDataStream* s = streamOf(data);
        s->setVersion(6);
        for (int p = 0; p < kParameters; ++p) {
          // The record is read before it is checked, so one that does not match is skipped whole
          // and the next starts in the right place.
          TParamInfoReader record(s);
          // A stream cut short ends the paste.
          if (s->status() != QDataStream::Ok) break;
          if (record.kind == kind() && record.identicalElements(element(), p))
            NS_Bound::writeEdit(*this, record.value, p);
        }
      }
      scheduleRefresh();
      return;
    case eProcessDefault:
      // The writes alert the curve's own observers, which redraw it.
      for (int p = 0; p < kParameters; ++p)
        NS_Bound::writeEdit(
            *this, server()->getIndParamDefault(unsigned(elementNumber()), unsigned(p), channel()),
            p);
      return;
    case eProcessChanged:
    case eProcessAltDefault:
      scheduleRefresh();
      return;
    default:
      return;
  }
}

void CEqCurve::scheduleRefresh() {
  // While a refresh is waiting, further changes add no event; the waiting one reads the values
  // when it runs and so covers them too.
  if (m_refreshPending) return;
  m_refreshPending = true;
  QObject* dispatcher = CAppServer::MS();
  TMarshallEvent::post(dispatcher ? dispatcher : this,
                       new TMarshallEvent(this, &CEqCurve::ForceUpdateRecalc_bridge));
}

void CEqCurve::ForceUpdateRecalc_bridge(QObject* object) {
  auto* curve = qobject_cast<CEqCurve*>(object);
  if (!curve) return;
  // Cleared before the rebuild, so that a change arriving during it can post a new refresh.
  curve->m_refreshPending = false;
  curve->rebuild();
}

bool CEqCurve::event(QEvent* e) {
  // Refreshes posted to the curve itself when no dispatcher was at hand.
  if (TMarshallEvent::isMarshallType(int(e->type()))) {
    NS_Marshall::acquirePosted();
    static_cast<TMarshallEvent*>(e)->process();
    return true;
  }
  return QWidget::event(e);
}

void CEqCurve::readValues() {
  // Without a resolved address the previous values stay, which are zeros at first.
  if (!NS_Bound::resolved(*this)) return;
  for (int b = 0; b < NS_Curves::kEqBands; ++b) {
    m_q[b] = NS_Bound::readValue(*this, qParam(b));
    m_f[b] = NS_Bound::readValue(*this, fParam(b));
    m_g[b] = NS_Bound::readValue(*this, gParam(b));
  }
  // Two enums share these names: the unqualified ones are parameter numbers 4 and 14, the
  // NS_Curves ones the bits 1 and 2.
  m_flags = (NS_Bound::readValue(*this, kHighPassOn) ? NS_Curves::kHighPassOn : 0) |
            (NS_Bound::readValue(*this, kLowPassOn) ? NS_Curves::kLowPassOn : 0);
  m_mode = NS_Bound::readValue(*this, kMode);
  // The limits of the first band serve for all four.
  m_freqMin = NS_Bound::readMinimum(*this, fParam(0));
  m_freqMax = NS_Bound::readMaximum(*this, fParam(0));
  m_gainMin = NS_Bound::readMinimum(*this, gParam(0));
  m_gainMax = NS_Bound::readMaximum(*this, gParam(0));
}

void CEqCurve::repaintScreenPrimitive(QPainter& painter) {
  readValues();
  if (m_background.isNull()) m_background = NS_CurveWidget::captureBackground(this, true);
  painter.drawPixmap(0, 0, m_background);
  for (int b = 0; b < NS_Curves::kEqBands; ++b)
    NS_Curves::eqBandResponse(m_q[b], m_f[b], m_g[b], m_flags, m_mode, m_freqMin, m_freqMax,
                              m_gainMin, m_gainMax, m_rows[b]);
  NS_Curves::eqDisplayCurve(m_mode, m_rows, m_display);

  // y0 is the row of 0 dB, the edge from which boosts fill upward and cuts downward.
  const int h = height(), y0 = eq_graph::rowOf(0, h);
  painter.setBrush(kFillColour);
  for (int i = 0; i + 1 < NS_Curves::kEqPoints; ++i) {
    const int xa = NS_Curves::eqPointX(i, width()), xb = NS_Curves::eqPointX(i + 1, width());
    const int ya = eq_graph::rowOf(m_display[i], h), yb = eq_graph::rowOf(m_display[i + 1], h);
    const QPoint area[4] = {QPoint(xa, y0), QPoint(xb, y0), QPoint(xb, yb), QPoint(xa, ya)};
    // The polygon is outlined with the current pen, so it takes the fill colour first; the curve
    // line goes on top afterwards.
    painter.setPen(kFillColour);
    painter.drawPolygon(area, 4);
    painter.setPen(kLineColour);
    painter.drawLine(xa, ya, xb, yb);
  }
}

void CEqCurve::redraw() {
  // A widget of zero size still gets a one-pixel picture, as a painter cannot open a null pixmap.
  m_picture = QPixmap(size().expandedTo(QSize(1, 1)));
  m_picture.fill(Qt::transparent);
  QPainter painter(&m_picture);
  repaintScreenPrimitive(painter);
  ++m_rebuilds;
}

void CEqCurve::rebuild() {
  redraw();
  update();
}

void CEqCurve::paintEvent(QPaintEvent*) {
  // Calls redraw, not rebuild, whose update() would request another paint from within this one.
  // The size is compared after the same widening to one pixel that redraw applies.
  if (m_picture.isNull() || m_picture.size() != size().expandedTo(QSize(1, 1))) redraw();
  QPainter painter(this);
  painter.drawPixmap(0, 0, m_picture);
}

int CEqCurve::getGainFromEq(int target) const {
  return NS_Curves::eqGainFromTarget(target, m_band, m_q, m_f, m_g, m_flags, m_gainMin, m_gainMax);
}

void CEqCurve::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(e);
    return;
  }
  m_drag = true;
  m_press = rounded(e);
  // Scales the pixel to a display point: x = 64 in a width of 256 is point 32.
  const int p = width() > 0 ? qBound(0, m_press.x() * 128 / width(), NS_Curves::kEqPoints - 1) : 0;
  m_band = NS_Curves::eqNearestBand(p, m_f);
  // Frequency and level are kept from the press, and each move is measured from there, so rounding
  // does not build up during a drag.
  m_pressF = m_f[m_band];
  m_pressValue = m_display[p];
}

void CEqCurve::mouseMoveEvent(QMouseEvent* e) {
  if (!m_drag || width() <= 0 || height() <= 0) return;
  const QPoint at = rounded(e);
  // Ten pixels to the right in a width of 256 add 5 points to the frequency at the press.
  const int f =
      std::max(m_freqMin, std::min(m_pressF + (at.x() - m_press.x()) * 128 / width(), m_freqMax));
  // Screen y grows downward, so the difference is reversed to make an upward drag raise the
  // target.
  const int target = m_pressValue + (m_press.y() - at.y()) * eq_graph::kSpanDb / height();
  const int gain = getGainFromEq(target);
  if (!NS_Bound::resolved(*this)) return;
  NS_Bound::writeEdit(*this, f, fParam(m_band));
  NS_Bound::writeEdit(*this, gain, gParam(m_band));
}

void CEqCurve::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) m_drag = false;
}
