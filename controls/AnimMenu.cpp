/*
 * Runs the drawer as a four-state machine: startAnimation turns Closed into Opening or Open into
 * Closing, and each timer step moves m_position until animProc settles in the end state.
 * showMenu(false) goes out before closing begins and showMenu(true) after opening has ended, so
 * the menu is not announced while the picture slides.
 */
#include "controls/AnimMenu.h"

#include <QPainter>
#include <QTimer>

namespace {
// Shared by all drawers and read in startAnimation, so a new interval does not reach a timer
// already running.
int g_stepMs = 20;
}

void CAnimMenu::setStepInterval(int ms) { g_stepMs = ms; }
int CAnimMenu::stepInterval() { return g_stepMs; }

CAnimMenu::CAnimMenu(QWidget* parent, const char* name) : QFrame(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  // Nothing can be connected yet: this reaches no one.
  emit showMenu(false);
}

bool CAnimMenu::isAnimating() const { return m_timer && m_timer->isActive(); }

// The last picture set decides the size, and animProc takes height() as the length of the slide.
void CAnimMenu::fixSize(const QPixmap& picture) {
  if (!picture.isNull()) setFixedSize(picture.size());
}

void CAnimMenu::setCloseImage(const QPixmap& picture) {
  m_closeImage = picture;
  fixSize(picture);
}

void CAnimMenu::setMoveImage(const QPixmap& picture) {
  m_moveImage = picture;
  fixSize(picture);
}

void CAnimMenu::setOpenImage(const QPixmap& picture) {
  m_openImage = picture;
  fixSize(picture);
}

void CAnimMenu::enter(AnimWindowStatus state) {
  m_state = state;
  emit stateChanged(state);
}

void CAnimMenu::setAnimStatus(AnimWindowStatus state) { enter(state); }

void CAnimMenu::startAnimation() {
  if (!m_timer) {
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CAnimMenu::animProc);
  }
  m_timer->start(g_stepMs);
  if (m_state == Closed) {
    enter(Opening);
  } else if (m_state == Open) {
    emit showMenu(false);
    enter(Closing);
  }
  // A running animation keeps its direction.
}

void CAnimMenu::animProc() {
  // With height 100, opening stops on step 51 at 102, and closing runs from there back to 0.
  m_position += m_state == Opening ? 2 : -2;
  if (m_position > 0 && m_position <= height()) {
    update();
    return;
  }
  if (m_timer) m_timer->stop();
  if (m_state == Closing)
    enter(Closed);
  else if (m_state == Opening)
    enter(Open);
  update();
  if (m_state == Open) emit showMenu(true);
}

void CAnimMenu::setOpen(bool open) {
  if (open) {
    enter(Open);
    m_position = m_closeImage.height();
  } else {
    enter(Closed);
    m_position = 0;
  }
  update();
  emit showMenu(open);
}

void CAnimMenu::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (isAnimating()) {
    // Source rectangles stay inside the pictures whatever the position.
    const int movingRows = qBound(0, m_position, m_moveImage.height());
    // The moving picture shows its lowest rows at the top: at position 30 of 100, rows 70 to 99
    // land on y 0 to 29, and the closed picture continues from row 30.
    if (movingRows > 0 && !m_moveImage.isNull())
      painter.drawPixmap(
          QPoint(0, 0), m_moveImage,
          QRect(0, m_moveImage.height() - movingRows, m_moveImage.width(), movingRows));
    const int from = qBound(0, m_position, m_closeImage.height());
    const int closedRows = m_closeImage.height() - from;
    if (closedRows > 0)
      painter.drawPixmap(QPoint(0, from), m_closeImage,
                         QRect(0, from, m_closeImage.width(), closedRows));
    return;
  }
  const QPixmap& shown = m_state == Open ? m_openImage : m_closeImage;
  if (!shown.isNull()) painter.drawPixmap(0, 0, shown);
}
