/*
 * Runs a column of level bars inside one widget. Model changes enter through a bar's process and
 * mouse events through the composite, which picks the bar and forwards the event; a level from
 * either side ends in SetValue, where the busy guard decides whether it is also written to the
 * model. A press fixes m_tracked until the release, while later hit tests only renew m_zone, which
 * separates level drags from switch clicks. Creation order gives a bar its row and address number,
 * so the bar count, start index and alternate address have to be set before the named address.
 */
#include "controls/CompositeAux.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "controls/Aux.h"
#include "controls/BoundControl.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"

namespace {
QPoint testPoint(const QPointF& pos) { return QPoint(qRound(pos.x()) - 1, qRound(pos.y()) - 3); }
int roundedX(QMouseEvent* e) { return int(std::lround(e->localPos().x())); }
QString withIndex(const QString& pattern, int n) {
  return QString(pattern).replace(QLatin1String("%1"), QString::number(n));
}
}  // namespace

// ------------------------------------------------------------------ CAuxChild

CAuxChild::CAuxChild(CCompositeAux* composite) : QObject(composite) {
  m_onSwitch = new CSimpleNotifier(this, nullptr);
  m_onSwitch->setNumDefaultKind(0);
  setNumDefaultKind(2);
}

CAuxChild::~CAuxChild() { delete m_onSwitch; }

CCompositeAux* CAuxChild::composite() const { return qobject_cast<CCompositeAux*>(parent()); }

int CAuxChild::barWidth() const {
  CCompositeAux* c = composite();
  return c ? c->thumbImage().width() : 0;
}

// The on switch sits two parameters before the level and the pre-fader switch one before it, so a
// level parameter below 2 has no room for them and counts as on/post. On 1 and pre 1 give 3, the
// on/pre picture.
int CAuxChild::stateNumber() const {
  if (!NS_Bound::resolved(*this) || m_param < 2) return 2;
  const int on = NS_Bound::readValue(*this, m_param - 2);
  const int pre = NS_Bound::readValue(*this, m_param - 1);
  return 2 * (on & 1) + (pre & 1);
}

void CAuxChild::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_Bound::TGuard guard(*this);
  m_min = NS_Bound::readMinimum(*this);
  m_max = NS_Bound::readMaximum(*this);
  // The level, the on switch and the pre-fader switch.
  NS_Bound::registerKey(*this);
  if (m_param >= 2) {
    NS_Bound::registerKey(*this, m_param - 2);
    NS_Bound::registerKey(*this, m_param - 1);
  }
}

void CAuxChild::disconnectMemAPI() {
  if (isConnected() && isBound()) {
    NS_Bound::unregisterKey(*this);
    if (m_param >= 2) {
      NS_Bound::unregisterKey(*this, m_param - 2);
      NS_Bound::unregisterKey(*this, m_param - 1);
    }
  }
  setProxyFlag(kFlagConnected, false);
}

void CAuxChild::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  int v = NS_Bound::readValue(*this);
  const NS_Bound::EOutcome outcome = NS_Bound::applyOperation(*this, data, operation, v);
  if (outcome == NS_Bound::eStop) return;
  const bool show = outcome == NS_Bound::eShow;
  // A value that came from the model is only shown: the raised guard makes the writeEdit in
  // SetValue do nothing. Paste and default operations leave it down, so their value is written.
  if (show) raiseBusy();
  const int s = stateNumber();
  // SetValue returns early when the level is unchanged, so a switch change has to trigger the
  // repaint here. m_state starts at -1, which no state number equals, so the first call gets
  // through.
  if (s != m_state) {
    m_state = s;
    if (CCompositeAux* c = composite()) c->valueChange(v);
  }
  SetValue(v);
  if (show) lowerBusy();
}

void CAuxChild::SetValue(int v) {
  if (v == m_value) return;
  // Stored before the write, so a notification that brings the same value back ends at the
  // comparison above.
  m_value = v;
  NS_Bound::writeEdit(*this, v);
  if (CCompositeAux* c = composite()) c->valueChange(v);
}

int CAuxChild::ValueFromPosition(int x) const {
  const int w = barWidth();
  // A bar without a picture has no length: every position is the minimum.
  if (w <= 0) return m_min;
  const float span = float(qint64(m_max) - m_min);
  const float v = std::trunc(span * (float(x - m_rect.left()) / float(w)));
  // A drag may run past either end of the bar; the bound keeps the result within m_min and m_max.
  return int(qBound<double>(m_min, double(v), m_max));
}

// Bar length in pixels for a level: with a range of 0 to 100 and a picture 50 pixels wide, 50
// gives 25. An empty range gives 0, which avoids the division and draws nothing.
int CAuxChild::PositionFromValue(int v) const {
  const qint64 span = qint64(m_max) - m_min;
  if (span <= 0) return 0;
  const float fraction = float(qint64(v) - m_min) / float(span);
  return int(float(barWidth()) * fraction);
}

void CAuxChild::mousePressEvent(QMouseEvent* e) {
  // Shift- and Control-clicks belong to the reset gesture.
  if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) return;
  SetValue(ValueFromPosition(roundedX(e)));
  m_tracking = true;
  if (CCompositeAux* c = composite()) c->update();
}

void CAuxChild::mouseMoveEvent(QMouseEvent* e) {
  if (!m_tracking) return;
  SetValue(ValueFromPosition(roundedX(e)));
  if (CCompositeAux* c = composite()) c->update();
}

void CAuxChild::mouseReleaseEvent(QMouseEvent* e) {
  if (!m_tracking) return;
  SetValue(ValueFromPosition(roundedX(e)));
  if (CCompositeAux* c = composite()) c->update();
  m_tracking = false;
}

void CAuxChild::paintEventPrimitive(QPainter& painter) {
  CCompositeAux* c = composite();
  if (!c) return;
  QPixmap picture = c->statePicture(stateNumber());
  if (picture.isNull()) return;
  const int length = PositionFromValue(m_value);
  if (length < 1) return;
  // A disabled composite greys its bars, as a disabled LFE bar does.
  if (!c->isEnabled()) picture = NS_AuxBar::greyed(picture);
  // The clip cuts the picture to the bar's length instead of scaling it. It has to replace the
  // previous bar's clip: intersecting two separate rows would leave the later bar invisible.
  painter.setClipRect(QRect(m_rect.left(), m_rect.top(), length, picture.height()),
                      Qt::ReplaceClip);
  painter.drawPixmap(m_rect.left(), m_rect.top(), picture);
}

// -------------------------------------------------------------- CCompositeAux

CCompositeAux::CCompositeAux(QWidget* parent, const char* name)
    : QWidget(parent, Qt::WindowFlags()) {
  if (name) setObjectName(QString::fromLatin1(name));
  setNumDefaultKind(0);
  setUndoEnable(false);
}

CCompositeAux::~CCompositeAux() = default;

QList<CAuxChild*> CCompositeAux::bars() const {
  QList<CAuxChild*> out;
  for (QObject* o : children())
    if (auto* bar = qobject_cast<CAuxChild*>(o)) out << bar;
  return out;
}

QPixmap CCompositeAux::statePicture(int state) const {
  switch (state) {
    case 0:
      return m_offPost;
    case 1:
      return m_offPre;
    case 2:
      return m_thumb;
    case 3:
      return m_onPre;
    default:
      return QPixmap();
  }
}

void CCompositeAux::setThumbImage(const QPixmap& pm) {
  m_thumb = pm;
  layout();
}

void CCompositeAux::setOffPreFader(const QPixmap& pm) {
  m_offPre = pm;
  layout();
}

void CCompositeAux::setOnPreFader(const QPixmap& pm) {
  m_onPre = pm;
  layout();
}

void CCompositeAux::setOffPostFader(const QPixmap& pm) {
  m_offPost = pm;
  layout();
}

void CCompositeAux::setHeaderSpace(int num) {
  if (num == m_headerSpace) return;
  m_headerSpace = num;
  layout();
}

void CCompositeAux::setSeparation(int num) {
  if (num < 0 || num == m_separation) return;
  m_separation = num;
  layout();
}

void CCompositeAux::setChildIndexStart(int num) {
  if (num >= 1) m_childIndexStart = num;
}

void CCompositeAux::setNumChildren(int num) {
  if (num == m_numChildren) return;
  // Existing bars are dropped even when the count only grows, and the new ones have no address
  // until setNamedAddress runs.
  for (CAuxChild* bar : bars()) delete bar;
  m_numChildren = num;
  for (int i = 0; i < num; ++i) new CAuxChild(this);
  layout();
}

void CCompositeAux::setNamedAddress(const QString& text) {
  if (text == namedAddress()) return;
  int n = m_childIndexStart;
  for (CAuxChild* bar : bars()) {
    bar->setNamedAddress(withIndex(text, n));
    if (bar->onSwitch()) bar->onSwitch()->setNamedAddress(withIndex(m_altNamedAddress, n));
    ++n;
  }
  TMemProxy::setNamedAddress(withIndex(text, 1));
}

void CCompositeAux::parseSymbolicAddress() {
  // The composite's own binding never resolves: the bars observe the model.
  m_rows.clear();
  m_channel = kChannelStripRelative;
}

void CCompositeAux::applyConnection(int) {
  const QList<CAuxChild*> all = bars();
  if (!all.isEmpty() && all.last()->isConnected())
    show();
  else if (!namedAddress().isEmpty())
    hide();
}

void CCompositeAux::layout() {
  int y = m_headerSpace;
  int k = 0;
  for (CAuxChild* bar : bars()) {
    bar->setRect(QRect(QPoint(m_zoneWidth, y), m_thumb.size()));
    ++k;
    // Every fourth bar is followed by 3 extra pixels: with no header and a separation of 8 the
    // tops are 0, 8, 16, 24 and 35.
    y += m_separation + (k % 4 == 0 ? 3 : 0);
  }
  update();
}

CAuxChild* CCompositeAux::childAtPosition(const QList<QObject*>& list, const QPointF& pos,
                                          int& zone) const {
  zone = 0;
  const QPoint p = testPoint(pos);
  for (int i = 0; i < list.size(); ++i) {
    auto* bar = qobject_cast<CAuxChild*>(list[i]);
    if (!bar) continue;
    QRect r = bar->rect();
    // With a bar on rows 8 to 13 this spans 7 to 15, and as testPoint subtracts 3, mouse rows 10
    // to 18 hit it.
    r.setTop(r.top() - 1);
    r.setBottom(r.bottom() + 2);
    if (r.contains(p)) return bar;
    r.setLeft(r.left() - m_zoneWidth);
    if (r.contains(p)) {
      zone = i + 1;
      return bar;
    }
  }
  return nullptr;
}

CAuxChild* CCompositeAux::hitTest(QMouseEvent* e) {
  return childAtPosition(children(), e->localPos(), m_zone);
}

TMemProxy* CCompositeAux::realMemoryProxy(QMouseEvent* e) {
  CAuxChild* bar = hitTest(e);
  if (!bar) return nullptr;
  if (m_zone != 0) return bar->onSwitch();
  return bar;
}

void CCompositeAux::valueChange(int v) {
  // Text goes out only while a bar is tracked and the pointer is outside the switch zones; other
  // changes just repaint.
  if (m_tracked && m_server && m_zone == 0) {
    QString text;
    QPixmap unused;
    NS_Bound::valueText(*this, m_tableId, v, 0, text, unused);
    emit textualValueChange(text);
  }
  update();
}

void CCompositeAux::mousePressEvent(QMouseEvent* e) {
  m_zone = 0;
  m_tracked = nullptr;
  m_displayBegun = false;
  if (e->button() != Qt::LeftButton) {
    e->ignore();
    return;
  }
  // m_tracked has to be set before the bar gets the press, since valueChange emits no text without
  // it. A press in the switch zone changes nothing yet; the toggle waits for the release.
  m_tracked = childAtPosition(findChildren<QObject*>(), e->localPos(), m_zone);
  if (m_tracked && m_zone == 0) {
    m_displayBegun = true;
    emit alternativeDisplayBegin();
    m_tracked->mousePressEvent(e);
  }
}

void CCompositeAux::mouseMoveEvent(QMouseEvent* e) {
  if (!m_tracked) return;
  // Only the zone matters here: the drag stays with the pressed bar over other rows and pauses
  // while the pointer is in a switch zone.
  hitTest(e);
  if (m_zone == 0) m_tracked->mouseMoveEvent(e);
}

void CCompositeAux::mouseReleaseEvent(QMouseEvent* e) {
  if (!m_tracked) return;
  CAuxChild* bar = m_tracked;
  hitTest(e);
  if (m_zone != 0) {
    // The release must fall in the pressed bar's own row, so sliding to another row's zone toggles
    // nothing.
    QRect r = bar->rect();
    r.setLeft(r.left() - m_zoneWidth);
    r.setTop(r.top() - 1);
    r.setBottom(r.bottom() + 2);
    if (r.contains(testPoint(e->localPos()))) {
      CSimpleNotifier* on = bar->onSwitch();
      on->setValue(on->getValue() == 0 ? 1 : 0);
    }
    bar->stopTracking();
  } else {
    bar->mouseReleaseEvent(e);
  }
  // Every display begun at the press ends, wherever the release lands.
  if (m_displayBegun) emit alternativeDisplayEnd();
  m_displayBegun = false;
  m_tracked = nullptr;
}

void CCompositeAux::repaintScreenPrimitive(QPainter& painter, const QRect&) {
  NS_Bound::drawParentBackground(this, painter);
  // The bars come after the background, as each bar drawn leaves its clip on the painter.
  for (CAuxChild* bar : bars()) bar->paintEventPrimitive(painter);
}

void CCompositeAux::paintEvent(QPaintEvent* e) {
  QPainter painter(this);
  repaintScreenPrimitive(painter, e->rect());
}
