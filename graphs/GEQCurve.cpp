/*
 * Draws the combined gain curve of a graphic equaliser as vertical bars over a background picture,
 * and carries its band gains through copy, paste and reset to default. No gain is cached: a
 * notification only schedules a repaint, and painting reads the gains and limit type again and
 * rebuilds the curve.
 */
#include "graphs/GEQCurve.h"

#include <QDataStream>
#include <QPainter>
#include <cstring>

#include "controls/BoundControl.h"
#include "graphs/CurveWidget.h"
#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/ParamInfo.h"

namespace {
const QColor kBarColour(139, 183, 212);

// For copy and paste the data pointer is really a QDataStream, not bytes, so this cast is valid
// for those operations only.
QDataStream* streamOf(const UINT8* data) {
  return reinterpret_cast<QDataStream*>(const_cast<UINT8*>(data));
}
}  // namespace

CGEQCurve::CGEQCurve(QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setNumDefaultKind(0);
  setUndoEnable(false);
}

CGEQCurve::~CGEQCurve() = default;

QSize CGEQCurve::sizeHint() const { return NS_CurveWidget::textureSizeHint(this); }

void CGEQCurve::setBackgroundPicture(const QPixmap& picture) {
  m_imageBgnd = picture;
  update();
}

// Reads 0 while the binding is unresolved.
int CGEQCurve::readParam(int param) const {
  return NS_Bound::resolved(*this) ? NS_Bound::readValue(*this, param) : 0;
}

void CGEQCurve::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_Bound::TGuard guard(*this);
  for (int p = kFirstGain; p <= kLastGain; ++p) NS_Bound::registerKey(*this, p);
}

void CGEQCurve::disconnectMemAPI() {
  if (NS_Bound::resolved(*this))
    for (int p = kFirstGain; p <= kLastGain; ++p) NS_Bound::unregisterKey(*this, p);
  setProxyFlag(kFlagConnected, false);
}

void CGEQCurve::process(const UINT8* data, int operation, UInt32) {
  // Off the main thread nothing is handled here; the observer is handed to the server, without
  // data or operation.
  if (!mainThreadRunning()) {
    if (server()) server()->postObserverEvent(this);
    return;
  }
  if (!NS_Bound::resolved(*this)) return;
  switch (operation) {
    case eProcessCopy:
      if (data) {
        // Copy and paste must set the same stream format, or the records would not read back.
        streamOf(data)->setVersion(6);
        for (int p = kFirstGain; p <= kLastGain; ++p)
          TParamInfoWriter(*this, readParam(p), streamOf(data), p);
      }
      break;
    case eProcessPaste:
      if (data) {
        QDataStream* s = streamOf(data);
        s->setVersion(6);
        for (int p = kFirstGain; p <= kLastGain; ++p) {
          TParamInfoReader record(s);
          // A stream cut short ends the paste.
          if (s->status() != QDataStream::Ok) break;
          // A record for another kind, element or parameter is consumed but not applied, so later
          // records stay aligned.
          if (record.kind == kind() && record.identicalElements(element(), p))
            NS_Bound::writeEdit(*this, record.value, p);
        }
      }
      break;
    case eProcessDefault:
      for (int p = kFirstGain; p <= kLastGain; ++p)
        NS_Bound::writeEdit(
            *this, server()->getIndParamDefault(unsigned(elementNumber()), unsigned(p), channel()),
            p);
      break;
    default:
      break;
  }
  // Reached for unlisted operations too, so those still repaint.
  update();
}

void CGEQCurve::lcd_GEQGrfGainDataAdd(int upper, int lower) {
  int gains[NS_Curves::kGeqBands];
  for (int i = 0; i < NS_Curves::kGeqBands; ++i) gains[i] = readParam(kFirstGain + i);
  NS_Curves::geqAddBands(gains, upper, lower, m_curve);
}

void CGEQCurve::lcd_GEQGraphDraw(int limitType, QPainter& painter) {
  const int w = width(), h = height();
  if (w <= 2) return;
  // Columns 0 and w - 1 stay free of bars.
  for (int x = 1; x <= w - 2; ++x) {
    const int v = m_curve[NS_Curves::geqPointAtPixel(x, w)];
    const int len = NS_Curves::geqBarLength(v, h, limitType);
    if (len <= 0) continue;
    // With h = 100 and len = 10 a positive bar fills rows 40 to 49 and a negative one 51 to 60,
    // leaving row 50 clear. From limit type 3 on, negative bars hang from the top edge.
    if (v > 0)
      painter.fillRect(x, h / 2 - len, 1, len, kBarColour);
    else if (limitType < 3)
      painter.fillRect(x, h / 2 + 1, 1, len, kBarColour);
    else
      painter.fillRect(x, 0, 1, len, kBarColour);
  }
}

void CGEQCurve::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_imageBgnd.isNull()) {
    painter.eraseRect(0, 0, width(), height());
    return;
  }
  painter.drawPixmap(0, 0, m_imageBgnd);
  // The curve must start from zero before the bands are added, or the previous paint would remain
  // in it.
  std::memset(m_curve, 0, sizeof(m_curve));
  const int limitType = readParam(kLimitType);
  int upper, lower;
  NS_Curves::geqLimits(limitType, upper, lower);
  lcd_GEQGrfGainDataAdd(upper, lower);
  lcd_GEQGraphDraw(limitType, painter);
}
