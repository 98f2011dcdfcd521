/*
 * Draws one of three pictures and ties the checked state to a bound parameter in both directions.
 * A press shows the tracking picture, the release starts a timer, and its timeout brings back the
 * on or off picture. process() turns a parameter value into checked or unchecked, and
 * toggled(true) writes the button's onValue.
 */
#include "controls/RadioButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "controls/BoundControl.h"

CRadioButton::CRadioButton(QWidget* parent, const char* name) : QRadioButton(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setFocusPolicy(Qt::NoFocus);
  setNumDefaultKind(0);
  connect(this, SIGNAL(toggled(bool)), this, SLOT(handleStateChanged(bool)));
}

void CRadioButton::setOffState(const QPixmap& picture) {
  m_off = picture;
  if (!picture.isNull()) setFixedSize(picture.size());
}

QPixmap CRadioButton::currentPicture() const {
  if (m_pressed && !m_tracking.isNull()) return m_tracking;
  return isChecked() ? m_on : m_off;
}

bool CRadioButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void CRadioButton::mousePressEvent(QMouseEvent* e) {
  if (m_pressed) return;
  m_pressed = true;
  QRadioButton::mousePressEvent(e);
}

void CRadioButton::mouseReleaseEvent(QMouseEvent* e) {
  if (m_tracking.isNull()) {
    m_pressed = false;
  } else {
    // One timer is created on first need and reused; starting it again counts the full delay from
    // the latest release.
    if (!m_clickTimer) {
      m_clickTimer = new QTimer(this);
      m_clickTimer->setSingleShot(true);
      connect(m_clickTimer, &QTimer::timeout, this, &CRadioButton::clickDelayDone);
    }
    m_clickTimer->start(m_clickDelay);
  }
  // The base class handles the release in both cases, as it is what checks the button and emits
  // toggled().
  QRadioButton::mouseReleaseEvent(e);
}

void CRadioButton::clickDelayDone() {
  m_pressed = false;
  update();
}

void CRadioButton::handleStateChanged(bool checked) {
  // Losing the check writes nothing, so a change of choice within a group gives one write, from
  // the newly checked button.
  if (checked) NS_Bound::writeEditShownInSet(*this, *this, m_onValue);
}

void CRadioButton::paintEvent(QPaintEvent*) {
  const QPixmap picture = currentPicture();
  if (picture.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture);
}

void CRadioButton::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_Bound::TGuard guard(*this);
  NS_Bound::registerKey(*this);
}

void CRadioButton::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  int value = NS_Bound::readValue(*this);
  const NS_Bound::EOutcome outcome =
      NS_Bound::applyOperation(*this, data, operation, value, NS_Bound::eAltKeepsValue);
  if (outcome == NS_Bound::eStop) return;
  // A value matching no button of a group leaves the checked one checked.
  if (outcome == NS_Bound::eShow) {
    NS_Bound::TGuard guard(*this);
    setChecked(value == m_onValue);
  } else {
    setChecked(value == m_onValue);
  }
}
