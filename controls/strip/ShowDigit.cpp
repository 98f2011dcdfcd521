/*
 * Draws a number as digit pictures or text, with redraws throttled by a repeating timer.
 * setValue() only records the number and raises m_dirty; timerUpdate() lowers the flag and asks
 * for a repaint, and paintEvent() does the drawing. Changes to strip, digit count or spacing skip
 * the timer and repaint directly.
 */
#include "controls/strip/ShowDigit.h"

#include <QPainter>
#include <QTimer>
#include <cmath>

#include "controls/BoundControl.h"
#include "controls/strip/StripCommon.h"

CShowDigit::CShowDigit(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  if (name) setObjectName(QString::fromLatin1(name));
  setFocusPolicy(Qt::ClickFocus);
  m_timer = new QTimer(this);
  connect(m_timer, SIGNAL(timeout()), this, SLOT(timerUpdate()));
  m_timer->start(m_updateInterval);
}

CShowDigit::~CShowDigit() = default;

void CShowDigit::setDigitImage(const QPixmap& p) {
  m_digitImage = p;
  refreshBackground();
  update();
}
void CShowDigit::setDigits(int n) {
  m_digits = n;
  refreshBackground();
  update();
}
void CShowDigit::setDigitInterval(int px) {
  m_digitInterval = px;
  refreshBackground();
  update();
}
void CShowDigit::setUpdateInterval(int ms) {
  m_updateInterval = ms;
  m_timer->setInterval(ms);
}

void CShowDigit::setValue(int v) {
  if (v == m_value) return;
  m_value = v;
  // Ten new values within one period cost a single repaint, which shows the last.
  m_dirty = true;
}

void CShowDigit::timerUpdate() {
  if (!m_dirty) return;
  m_dirty = false;
  refreshBackground();
  update();
}

void CShowDigit::refreshBackground() {
  NS_Strip::updateErasePixmap(this, NS_Strip::eRefresh, QPixmap(),
                              [this](QPainter& p) { drawDigits(p); });
}

void CShowDigit::showEvent(QShowEvent* e) {
  refreshBackground();
  QWidget::showEvent(e);
}

void CShowDigit::resizeEvent(QResizeEvent* e) {
  NS_Strip::installBlank(this, size());
  update();
  QWidget::resizeEvent(e);
}

QString CShowDigit::text() const {
  // Builds the format first: 3 digits give "%3d", so 7 becomes two spaces and a 7. Unlike the
  // strip, text keeps a minus sign.
  return QString::asprintf(QString::asprintf("%%%dd", qBound(0, m_digits, 64)).toLatin1(), m_value);
}

QList<int> CShowDigit::digitPositions() const {
  QList<int> xs;
  // Starts one gap beyond the right edge so the first step lands flush: width 50, cell 20 and gap
  // 1 give 30, then 9.
  int x = width() + m_digitInterval;
  for (int i = 0; i < m_digits; ++i) {
    x -= m_digitImage.width() + m_digitInterval;
    xs << x;
  }
  return xs;
}

void CShowDigit::drawDigits(QPainter& p) {
  NS_Bound::drawParentBackground(this, p);
  if (m_digitImage.isNull()) {
    p.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, text());
    return;
  }
  if (m_digits < 1) return;
  const int w = m_digitImage.width();
  const int h = m_digitImage.height() / 10;
  const int y = int(std::trunc(height() / 2.0 - h / 2.0 + 0.5));
  // Negative numbers show zeros.
  qint64 v = m_value < 0 ? 0 : m_value;
  // Last digit first: on two cells 7 shows as 07, and 123 as 23 because higher digits are dropped.
  for (int x : digitPositions()) {
    const int d = int(v % 10);
    v /= 10;
    p.drawPixmap(x, y, m_digitImage, 0, d * h, w, h);
  }
}

void CShowDigit::paintEvent(QPaintEvent*) {
  QPainter p(this);
  drawDigits(p);
}
