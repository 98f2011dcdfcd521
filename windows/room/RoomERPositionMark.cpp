/*
 * Keeps up to kPairs coordinate pairs for each of kMarks marks in one program-wide store, and
 * paints a button that shows such pairs as dots. The button holds its own copy, filled through its
 * setMark(), so a change in the store appears only once the button's owner refills it.
 */
#include "windows/room/RoomERPositionMark.h"

#include <QPainter>

#include "controls/strip/StripCommon.h"

// ------------------------------------------------------------------ store

CRoomERPositionMark& CRoomERPositionMark::instance() {
  static CRoomERPositionMark store;
  return store;
}

int CRoomERPositionMark::getMarkCount(int mark) const { return valid(mark) ? m_count[mark] : 0; }

// index is not compared with the mark's count, and clearing resets just the count, so pairs past
// getMarkCount() may be stale.
int CRoomERPositionMark::getMarkLR(int mark, int index) const {
  return valid(mark) ? m_lr[mark][slot(index)] : -1;
}

int CRoomERPositionMark::getMarkFR(int mark, int index) const {
  return valid(mark) ? m_fr[mark][slot(index)] : -1;
}

void CRoomERPositionMark::clearMark(int mark) {
  if (valid(mark)) m_count[mark] = 0;
  emit markChanged(mark);
}

void CRoomERPositionMark::setMark(int mark, int lr, int fr) {
  // A full mark drops the pair, yet the signal still goes out.
  if (valid(mark) && m_count[mark] < kPairs) {
    m_lr[mark][m_count[mark]] = lr;
    m_fr[mark][m_count[mark]] = fr;
    ++m_count[mark];
  }
  emit markChanged(mark);
}

// Unlike clearMark(), sends no markChanged.
void CRoomERPositionMark::clearAll() {
  for (int m = 0; m < kMarks; ++m) m_count[m] = 0;
}

// ------------------------------------------------------------------ button

CPositionMarkButton::CPositionMarkButton(QWidget* parent, const char* name)
    : COnOffButtonImages(parent, name) {
  setnSubImages(4);
}

CPositionMarkButton::~CPositionMarkButton() = default;

int CPositionMarkButton::imageIndex() const {
  // While blinking, the light replaces the checked state. Frames: 0 off, 1 on and pressed, 2 on, 3
  // off and pressed.
  const bool on = m_blink ? m_light : isChecked();
  const bool pressed = isPressedLook();
  if (on) return pressed ? 1 : 2;
  return pressed ? 3 : 0;
}

QPoint CPositionMarkButton::dotPosition(int i) const {
  const int lr = m_lr[qBound(0, i, int(CRoomERPositionMark::kPairs) - 1)];
  const int fr = m_fr[qBound(0, i, int(CRoomERPositionMark::kPairs) - 1)];
  // Scales to a 15-pixel field offset by 4, with high fr at the top: lr 63 and fr 96 give (11, 7),
  // one pixel lower when pressed.
  return QPoint(lr * 15 / 127 + 4, (126 - fr) * 15 / 127 + 4 + (isPressedLook() ? 1 : 0));
}

void CPositionMarkButton::dropBackground() {
  QPalette pal = palette();
  for (int g = 0; g < QPalette::NColorGroups; ++g)
    pal.setBrush(QPalette::ColorGroup(g), backgroundRole(), QBrush(QPixmap()));
  setPalette(pal);
}

void CPositionMarkButton::setMark(int lr, int fr) {
  if (m_count >= CRoomERPositionMark::kPairs) return;
  m_lr[m_count] = lr;
  m_fr[m_count] = fr;
  ++m_count;
  dropBackground();
  update();
}

void CPositionMarkButton::clearMark() {
  if (m_count == 0) return;
  m_count = 0;
  dropBackground();
  update();
}

void CPositionMarkButton::setBlink(bool on) {
  m_blink = on;
  update();
}

void CPositionMarkButton::setLight(bool on) {
  m_light = on;
  update();
}

void CPositionMarkButton::enterEvent(QEvent* e) {
  COnOffButtonImages::enterEvent(e);
  // Repeated enter events are swallowed, so mouseEntered alternates between true and false.
  if (m_entered) return;
  m_entered = true;
  emit mouseEntered(true);
}

void CPositionMarkButton::leaveEvent(QEvent* e) {
  COnOffButtonImages::leaveEvent(e);
  if (!m_entered) return;
  m_entered = false;
  emit mouseEntered(false);
}

void CPositionMarkButton::paintEvent(QPaintEvent*) {
  const int n = nSubImages();
  const QPixmap& strip = image();
  if (strip.isNull() || n < 1 || NS_Strip::frameHeight(strip, n) < 1) return;
  QPainter p(this);
  NS_Strip::drawFrame(p, strip, n, imageIndex());
  p.setPen(QColor(255, 255, 255));
  for (int i = 0; i < m_count; ++i) {
    const QPoint d = dotPosition(i);
    // A line from a point to itself paints a single dot.
    p.drawLine(d, d);
  }
}
