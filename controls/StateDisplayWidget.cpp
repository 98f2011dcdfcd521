/*
 * Shows one of up to nine pictures picked by an integer value. Values arrive from the bound
 * parameter through process or from the window through setValue; both end in showValue, which
 * stores the value, puts its picture into the background brush and asks for a repaint.
 * setValueFromData goes the other way and hands its value to the model without touching m_value
 * itself.
 */
#include "controls/StateDisplayWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/BoundControl.h"
#include "server/MemAPIBasic.h"

StateDisplayWidget::StateDisplayWidget(QWidget* parent, const char* name) : QFrame(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setNumDefaultKind(0);
  setUndoEnable(false);
  setFocusPolicy(Qt::ClickFocus);
}

void StateDisplayWidget::setImageList(const QString& text) {
  if (text == imageList()) return;
  m_names = text.split(QLatin1Char(';'));
  reload();
}

void StateDisplayWidget::setPathPrefix(const QString& prefix) {
  if (prefix == m_prefix) return;
  m_prefix = prefix;
  reload();
}

void StateDisplayWidget::reload() {
  // Pictures past the names keep what they held.
  const int n = qMin(m_names.size(), int(kStates));
  // The names are cut to nine first; the loop below relies on one entry coming back per name, in
  // the same order.
  const QList<QPixmap> loaded = NS_Bound::loadPictures(m_names.mid(0, n), m_prefix);
  for (int i = 0; i < n; ++i) m_pictures[i] = loaded[i];
  update();
}

// Without boolean logic 12 becomes 8 and -3 becomes 0; with it -3 counts as on and becomes 1.
int StateDisplayWidget::stateOf(int v) const {
  if (m_booleanLogic) v = v != 0 ? 1 : 0;
  return qBound(0, v, int(kStates) - 1);
}

QPixmap StateDisplayWidget::pixmapObject(int v) const { return m_pictures[stateOf(v)]; }

void StateDisplayWidget::showValue(int v) {
  m_value = v;
  const QPixmap picture = pixmapObject(v);
  QPalette pal = palette();
  pal.setBrush(QPalette::All, backgroundRole(),
               picture.isNull() ? QBrush(Qt::NoBrush) : QBrush(picture));
  setPalette(pal);
  update();
}

void StateDisplayWidget::setValue(int v) {
  if (v != m_value) showValue(v);
}

void StateDisplayWidget::setValueFromData(int v) { NS_Bound::writeEdit(*this, v); }

void StateDisplayWidget::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_Bound::TGuard guard(*this);
  NS_Bound::registerKey(*this);
  // Reads the current value at once instead of waiting for a change; while m_value still holds
  // kNoValue, even a 0 counts as new.
  process(nullptr, eProcessChanged, 0);
}

void StateDisplayWidget::process(const UINT8*, int operation, UInt32) {
  // Copy, paste and the defaults are not offered.
  if (operation != eProcessChanged) return;
  if (!NS_Bound::enterProcess(*this)) return;
  const int v = NS_Bound::readValue(*this);
  if (v != m_value) showValue(v);
}

QSize StateDisplayWidget::sizeHint() const {
  if (!m_pictures[0].isNull()) return m_pictures[0].size();
  if (!m_pictures[1].isNull()) return m_pictures[1].size();
  return QSize(15, 15);
}

void StateDisplayWidget::repaintScreenPrimitive(QPainter& painter, const QRect&) const {
  const QPixmap picture = pixmapObject(m_value);
  painter.drawPixmap(0, 0, picture.isNull() ? m_fallback : picture);
}

void StateDisplayWidget::paintEvent(QPaintEvent* e) {
  // The frame is not drawn.
  QPainter painter(this);
  repaintScreenPrimitive(painter, e->rect());
}

void StateDisplayWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && !m_pressed) m_pressed = true;
}

void StateDisplayWidget::mouseReleaseEvent(QMouseEvent* e) {
  // A release counts only after a left press seen here; its position is not checked.
  if (e->button() != Qt::LeftButton || !m_pressed) return;
  m_pressed = false;
  emit clicked(NS_Bound::absoluteChannel(*this));
}
