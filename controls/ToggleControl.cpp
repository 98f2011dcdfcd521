/*
 * Shows one on/off state as frames of a picture list and keeps it in step with a parameter. Mouse
 * handlers record a region or start a timer; the timer slots move m_frame one picture per tick,
 * and at an end frame setState stores the state, redraws and writes the parameter. In the other
 * direction, process takes the parameter's value into the same setState, which ignores a state it
 * already has. The pictures lie category after category, so frame f of category c is picture c *
 * frames + f.
 */
#include "controls/ToggleControl.h"

#include <QMouseEvent>
#include <QTimer>

#include "controls/BoundControl.h"
#include "controls/SwitchCommon.h"

CToggleControl::CToggleControl(QWidget* parent, const char* name) : QLabel(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setNumDefaultKind(0);
  setScaledContents(false);
}

// Integer division drops a remainder: 7 pictures in 2 categories give 3 frames each, and the
// seventh belongs to neither.
int CToggleControl::framesPerCategory() const {
  return m_images.size() / qMax(1, m_nImageCategories);
}

bool CToggleControl::isAnimating() const { return m_animTimer && m_animTimer->isActive(); }
bool CToggleControl::isTracking() const { return m_trackTimer && m_trackTimer->isActive(); }

// ------------------------------------------------------------------ pictures

void CToggleControl::setImageList(const QString& text) {
  if (text == imageList()) return;
  m_names = text.split(QLatin1Char(';'));
  reload();
}

// Prefix and names may be set in either order, since each setter loads the whole list again with
// what the other holds by then.
void CToggleControl::setPathPrefix(const QString& prefix) {
  if (prefix == m_prefix) return;
  m_prefix = prefix;
  reload();
}

void CToggleControl::reload() {
  m_images = NS_Bound::loadPictures(m_names, m_prefix);
  refresh();
}

void CToggleControl::refresh() {
  // With fewer images than categories there are no frames: nothing changes.
  const int n = framesPerCategory();
  if (n <= 0) return;
  // On rests on the last frame and off on the first: with 4 frames, category 1 shows picture 7 for
  // on and 4 for off.
  const int f = m_state ? n - 1 : 0;
  const int index = m_category * n + f;
  if (index < 0 || index >= m_images.size() || m_images[index].isNull()) return;
  m_frame = f;
  setPixmap(m_images[index]);
  setFixedSize(m_images[index].size());
}

// Leaves m_frame and the widget's size alone; the callers keep m_frame themselves.
bool CToggleControl::showFrame(int f) {
  const int n = framesPerCategory();
  if (n <= 0 || f < 0 || f >= n) return false;
  const int index = m_category * n + f;
  if (index < 0 || index >= m_images.size() || m_images[index].isNull()) return false;
  setPixmap(m_images[index]);
  return true;
}

void CToggleControl::setCurrentImage(int category) {
  m_category = category;
  refresh();
}

// --------------------------------------------------------------------- state

void CToggleControl::setState(bool on) {
  // Also ends the loop with process: a written value that comes back matches the state and is not
  // written again.
  if (on == m_state) return;
  m_state = on;
  refresh();
  // A push button emits no stateChanged. In OutState mode the parameter holds the out state, so
  // the press itself must not be written.
  if (m_operation == Push) {
    if (m_memLinkMode == OutState) return;
  } else {
    emit stateChanged(on);
  }
  NS_Bound::writeEditShown(*this, on ? 1 : 0);
}

// Only the end frames change the state. Of 5 frames, 0 turns it off, 4 turns it on, and 2 is
// merely shown while the state stays.
void CToggleControl::updateState(int f) {
  const int n = framesPerCategory();
  if (f <= 0) {
    setState(false);
  } else if (f >= n - 1) {
    setState(true);
  } else if (showFrame(f)) {
    m_frame = f;
  }
}

void CToggleControl::writeOutState() { NS_Bound::writeEditShown(*this, m_outState); }

void CToggleControl::setCurrentOutState(int v) {
  m_outState = NS_Toggle::clampOutState(v, m_outStateNum);
  writeOutState();
}

void CToggleControl::toggleOutState() {
  m_outState = NS_Toggle::nextOutState(m_outState, m_outStateNum);
  writeOutState();
}

// Turning off takes effect here at once, without stateChanged; turning on only writes the
// parameter and leaves m_state as it is.
void CToggleControl::setStateUnderTracking(bool on) {
  if (m_operation != Simple2 || on == m_state) return;
  if (m_state) {
    m_state = on;
    refresh();
  }
  NS_Bound::writeEditShown(*this, on ? 1 : 0);
}

// ----------------------------------------------------------------- animation

void CToggleControl::animateTo(bool on) { UpdateAnim(on ? framesPerCategory() : -1); }

// animateTo passes a target one past either end (5 or -1 for 5 frames), so the direction holds
// until animProc stops at the end frame. A call during a running animation is dropped.
void CToggleControl::UpdateAnim(int target) {
  if (isAnimating()) return;
  if (!m_animTimer) {
    m_animTimer = new QTimer(this);
    connect(m_animTimer, &QTimer::timeout, this, &CToggleControl::animProc);
  }
  m_animTarget = target;
  m_animTimer->start(m_frameDelay);
}

void CToggleControl::animProc() {
  const int n = framesPerCategory();
  m_frame += m_animTarget >= m_frame ? 1 : -1;
  if (m_frame <= 0 || m_frame >= n - 1) {
    if (m_animTimer) m_animTimer->stop();
    // The end reached decides the state, not the target. With one picture or none the first tick
    // already ends the run, so the control still toggles.
    const bool on = m_frame > 0;
    // setState would return early here and leave the picture and m_frame where the last step put
    // them.
    if (on == m_state)
      refresh();
    else
      setState(on);
    return;
  }
  showFrame(m_frame);
}

void CToggleControl::UpdateAnimToTrackingState(int target) {
  if (isTracking()) return;
  if (!m_trackTimer) {
    m_trackTimer = new QTimer(this);
    connect(m_trackTimer, &QTimer::timeout, this, &CToggleControl::animProcToTrackingState);
  }
  m_trackTarget = target;
  m_trackTimer->start(m_frameDelay);
}

void CToggleControl::animProcToTrackingState() {
  const int n = framesPerCategory();
  // Index 9 of 5 frames becomes 4; the inner qMax keeps the range valid when there are no
  // pictures.
  const int target = qBound(0, m_trackTarget, qMax(0, n - 1));
  if (m_frame != target) m_frame += target > m_frame ? 1 : -1;
  showFrame(m_frame);
  if (m_frame != target) return;
  if (m_trackTimer) m_trackTimer->stop();
  // The parameter hears "on" while the picture rests on the tracking frame;
  // the state itself changes at the release.
  if (!m_state) {
    // Set before the write, so that an echo arriving during the write already finds it.
    m_heldOn = true;
    NS_Bound::writeEdit(*this, 1);
  }
}

// --------------------------------------------------------------------- mouse

int CToggleControl::clickedRegion(const QPoint& p) const {
  // The result serves as a frame number: updateState shows it, and the release compares it with 0
  // and the last frame.
  const bool vertical = m_operation == VerticalSwitch;
  return NS_Toggle::switchRegion(vertical ? p.y() : p.x(), vertical ? height() : width(),
                                 framesPerCategory(), vertical);
}

void CToggleControl::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    e->ignore();
    return;
  }
  switch (m_operation) {
    case HorizontalSwitch:
    case VerticalSwitch:
      m_region = clickedRegion(e->pos());
      m_dragging = true;
      break;
    case Simple:
      // Changes the picture only; the animation started at the release replaces it.
      if (!m_trackingState.isNull()) setPixmap(m_trackingState);
      emit pushed();
      break;
    case Push:
      setState(true);
      break;
    case Simple2:
      UpdateAnimToTrackingState(m_trackingStateIndex);
      emit pushed();
      break;
  }
  emit pressed();
}

void CToggleControl::mouseMoveEvent(QMouseEvent* e) {
  // Only the two switch modes set m_dragging, so moves in the other modes change nothing here.
  if (m_dragging) {
    m_region = clickedRegion(e->pos());
    updateState(m_region);
  }
  QLabel::mouseMoveEvent(e);
}

void CToggleControl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    e->ignore();
    return;
  }
  m_dragging = false;
  const int n = framesPerCategory();
  switch (m_operation) {
    case HorizontalSwitch:
    case VerticalSwitch:
      // A region at the end the switch already rests on does nothing, also after a drag that set
      // the state. A region between the ends flips it: of 5 frames, region 2 while on runs down to
      // off.
      if (m_region == 0 && m_state)
        animateTo(false);
      else if (m_region == n - 1 && !m_state)
        animateTo(true);
      else if (m_region > 0 && m_region < n - 1)
        animateTo(!m_state);
      break;
    case Simple:
    case Simple2:
      m_heldOn = false;
      animateTo(!m_state);
      break;
    case Push:
      // Emitted before the state falls, so a directly connected slot still reads it as on. The
      // button comes up wherever the mouse is released.
      if (rect().contains(e->pos())) emit pushed();
      setState(false);
      if (m_memLinkMode == OutState) toggleOutState();
      break;
  }
  emit released();
  QLabel::mouseReleaseEvent(e);
}

// ------------------------------------------------------------------- binding

void CToggleControl::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_Bound::TGuard guard(*this);
  NS_Bound::registerKey(*this);
}

void CToggleControl::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  int value = NS_Bound::readValue(*this);
  const NS_Bound::EOutcome outcome =
      NS_Bound::applyOperation(*this, data, operation, value, NS_Bound::eAltKeepsValue);
  if (outcome == NS_Bound::eStop) return;
  const bool notification = outcome == NS_Bound::eShow;
  // raiseBusy and lowerBusy must stay paired, so no return may come between them.
  if (notification) raiseBusy();
  if (m_operation == Push && m_memLinkMode == OutState) {
    // Any stored value becomes an out state of the range.
    m_outState = NS_Toggle::clampOutState(value, m_outStateNum);
    writeOutState();
  } else if (!(notification && m_heldOn && value != 0)) {
    setState(value != 0);
  }
  if (notification) lowerBusy();
}
