/*
 * Turns mouse input, timer ticks and memory changes into one bool state and one frame of a strip.
 * A frame is category * framesPerRun() + position, the position running from off to on. Presses
 * and moves drag the lever or start a tracking run, a release starts the closing run, and the end
 * of that run calls setState, which redraws, signals and writes the bound value. process brings
 * the model's value back through the same setState. Both timers step the one m_position, so
 * starting either run stops the other.
 */
#include "controls/strip/ToggleControlImages.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "controls/BoundControl.h"
#include "controls/SwitchCommon.h"
#include "controls/strip/StripCommon.h"
#include "server/MemAPIBasic.h"

CToggleControlImages::CToggleControlImages(QWidget* parent, const char* name) : QLabel(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setScaledContents(false);
  setNumDefaultKind(0);
  setFocusPolicy(Qt::ClickFocus);
}

// The timers are children of the control and are deleted with it.
CToggleControlImages::~CToggleControlImages() = default;

int CToggleControlImages::framesPerRun() const {
  const int c = m_categories < 1 ? 1 : m_categories;
  return m_nSubImages < 1 ? 0 : m_nSubImages / c;
}

bool CToggleControlImages::animationRunning() const {
  return m_animTimer && m_animTimer->isActive();
}
bool CToggleControlImages::trackingAnimationRunning() const {
  return m_trackTimer && m_trackTimer->isActive();
}

void CToggleControlImages::setImage(const QPixmap& strip) {
  m_image = strip;
  refresh();
}

void CToggleControlImages::setnSubImages(int n) {
  m_nSubImages = n;
  refresh();
}

void CToggleControlImages::setCurrentImage(int index) {
  m_category = index;
  refresh();
}

// Shows the resting frame of the state, the run's first for off and its last for on. With 8 frames
// in 2 categories, category 1 and state on, f is 4, the frame is 1 * 4 + 3 = 7 and the position 7
// % 4 = 3, where the next run starts.
void CToggleControlImages::refresh() {
  const int f = framesPerRun();
  const int frame = m_category * f + (m_state ? f - 1 : 0);
  if (m_image.isNull()) return;
  m_position = f > 0 ? frame % f : 0;
  NS_Strip::fitToFrame(this, m_image, m_nSubImages);
  // Frame -1 makes drawFrame paint nothing when the strip holds no full run.
  repaintImage(f > 0 ? frame : -1);
}

void CToggleControlImages::repaintImage(int frame) {
  m_shownFrame = frame;
  update();
}

void CToggleControlImages::drawContents(QPainter* painter) {
  NS_Strip::drawFrame(*painter, m_image, m_nSubImages, m_shownFrame);
}

void CToggleControlImages::paintEvent(QPaintEvent*) {
  QPainter p(this);
  drawContents(&p);
}

void CToggleControlImages::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  NS_Strip::installBlank(this, size());
}

void CToggleControlImages::showRunFrame(int pos) {
  const int f = framesPerRun();
  if (f < 1) return;
  repaintImage(m_category * f + pos);
}

// ------------------------------------------------------------------ state

void CToggleControlImages::writeValue(int v) { NS_Bound::writeEditShown(*this, v); }

void CToggleControlImages::setState(bool s) {
  // Ends the loop with the model: the control's own write comes back through process with the same
  // state and neither signals nor writes again.
  if (s == m_state) return;
  m_state = s;
  refresh();
  if (m_operation != Push) emit stateChanged(m_state != m_turnover);
  // In this mode the value is the out state, which the release steps, so the key going down or up
  // writes nothing.
  if (m_operation == Push && m_linkMode == OutState) return;
  writeValue(m_operation == Push ? int(m_state) : int(m_state != m_turnover));
}

void CToggleControlImages::setCurrentOutState(int s) {
  m_outState = NS_Toggle::clampOutState(s, m_outStateNum);
  writeValue(m_outState);
}

void CToggleControlImages::toggleOutState() {
  setCurrentOutState(NS_Toggle::nextOutState(m_outState, m_outStateNum));
}

void CToggleControlImages::setStateUnderTracking(bool s) {
  if (m_operation == Simple2 && s != m_state) writeValue(int(s));
  m_state = false;
}

// ---------------------------------------------------------------- binding

void CToggleControlImages::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_Bound::TGuard guard(*this);
  NS_Bound::registerKey(*this);
}

void CToggleControlImages::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  int x = NS_Strip::operationValue(*this, data, operation, NS_Bound::readValue(*this));
  // Paired with lowerBusy at the end; a return added in between would leave the count raised.
  if (operation == eProcessChanged) raiseBusy();
  if (m_operation == Push && m_linkMode == OutState) {
    // A default, a paste or a clamped value differs from what the model
    // holds and is written; a change notification is never written back.
    m_outState = NS_Toggle::clampOutState(x, m_outStateNum);
    if (m_outState != NS_Bound::readValue(*this)) writeValue(m_outState);
  } else if (!(m_simple2Held && operation == eProcessChanged)) {
    // The reverse of the mapping in setState. With m_turnover, on is written as 0, and a 0 read
    // here gives (false != true), which is on again.
    setState((x != 0) != m_turnover);
  }
  if (operation == eProcessChanged) lowerBusy();
}

// ------------------------------------------------------------------ mouse

int CToggleControlImages::clickedRegion(const QPoint& p) const {
  const int f = framesPerRun();
  if (f < 1) return 0;
  const bool vertical = m_operation == VerticalSwitch;
  int coordinate, extent;
  if (effectiveValid()) {
    coordinate = vertical ? p.y() - m_effective.top() : p.x() - m_effective.left();
    extent = vertical ? m_effective.height() : m_effective.width();
  } else {
    coordinate = vertical ? p.y() : p.x();
    extent = vertical ? height() : width();
  }
  int region = NS_Toggle::switchRegion(coordinate, extent, f, vertical);
  // Mirrors the region: with 5 frames in one category, region 1 becomes 5 - 1 - 1 = 3.
  if (m_swReverse) region = m_nSubImages - 1 - region;
  return region;
}

void CToggleControlImages::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    e->ignore();
    return;
  }
  m_pressAccepted = true;
  if (effectiveValid() && !m_effective.contains(e->pos())) {
    m_pressAccepted = false;
    e->ignore();
    return;
  }
  switch (m_operation) {
    case HorizontalSwitch:
    case VerticalSwitch:
      m_region = clickedRegion(e->pos());
      m_tracking = true;
      break;
    case Simple:
      if (!m_trackingPicture.isNull()) setPixmap(m_trackingPicture);
      emit pushed();
      break;
    case Push:
      setState(true);
      break;
    case Simple2:
      m_simple2Held = true;
      startTrackingAnimation();
      emit pushed();
      break;
  }
  emit pressed();
}

void CToggleControlImages::mouseMoveEvent(QMouseEvent* e) {
  if (!m_tracking) return;
  const int f = framesPerRun();
  m_region = clickedRegion(e->pos());
  // With f = 5, region 0 or less switches off and 4 or more switches on during the drag itself,
  // writing the value at once. Regions 1 to 3 move only the picture and the position; the state
  // waits for the release.
  if (m_region < 0) {
    setState(false);
  } else if (m_region >= f) {
    setState(true);
  } else if (m_region == 0) {
    setState(false);
    // setState returns early if the state is off already, and the frame of the last inner region
    // would stay on show.
    showRunFrame(0);
  } else if (m_region == f - 1) {
    setState(true);
    showRunFrame(f - 1);
  } else {
    m_position = m_region;
    showRunFrame(m_position);
  }
}

void CToggleControlImages::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    e->ignore();
    return;
  }
  m_tracking = false;
  // Cleared before the closing run, so that change notifications reach setState again.
  m_simple2Held = false;
  const int f = framesPerRun();
  switch (m_operation) {
    case Simple:
    case Simple2:
      startAnimation(!m_state);
      break;
    case HorizontalSwitch:
    case VerticalSwitch: {
      // After a drag onto an end the state already matches it and no run starts, while a plain
      // click there still has to animate. Let go between the ends, the lever runs to the side
      // opposite its state: f = 5, region 2 and state off run to on.
      const int r = m_region;
      if (r == 0 && m_state)
        startAnimation(false);
      else if (r == f - 1 && !m_state)
        startAnimation(true);
      else if (r > 0 && r < f - 1 && m_pressAccepted)
        startAnimation(!m_state);
      else if (effectiveValid() && !m_effective.contains(e->pos()) && m_position > 0 &&
               m_position < m_nSubImages - 1)
        startAnimation(!m_state);
      break;
    }
    case Push:
      if (rect().contains(e->pos())) emit pushed();
      // Goes up before the out state steps. setState writes nothing in out-state mode, so
      // toggleOutState makes the only write.
      setState(false);
      if (m_linkMode == OutState) toggleOutState();
      break;
  }
  emit released();
}

// -------------------------------------------------------------- animation

void CToggleControlImages::startAnimation(bool towardsOn) {
  if (animationRunning()) return;
  // One animation at a time: the run towards a state ends the tracking run.
  if (m_trackTimer) m_trackTimer->stop();
  // The targets lie one past each end; UpdateAnim stops the run at the end itself. With f = 5 and
  // position 0, three ticks show frames 1, 2 and 3 of the run and the fourth reaches 4 and
  // switches on.
  m_animTarget = towardsOn ? framesPerRun() : -1;
  // Connected only once, when made; a second connection would step the position twice per tick.
  if (!m_animTimer) {
    m_animTimer = new QTimer(this);
    connect(m_animTimer, SIGNAL(timeout()), this, SLOT(animProc()));
  }
  m_animTimer->start(m_frameDelay);
}

void CToggleControlImages::animProc() {
  if (m_position < m_animTarget)
    ++m_position;
  else if (m_position > m_animTarget)
    --m_position;
  UpdateAnim(m_position);
}

void CToggleControlImages::UpdateAnim(int pos) {
  const int f = framesPerRun();
  if (pos <= 0) {
    // Stopped before setState, whose signal may lead a slot to start a new run; startAnimation
    // refuses one while the timer is active.
    m_animTimer->stop();
    setState(false);
  } else if (pos >= f - 1) {
    m_animTimer->stop();
    setState(true);
  } else {
    showRunFrame(pos);
  }
}

void CToggleControlImages::startTrackingAnimation() {
  if (trackingAnimationRunning()) return;
  if (m_animTimer) m_animTimer->stop();
  const int f = framesPerRun();
  // Keeps the target inside the run: index 9 with 5 frames becomes 4, and a strip without a full
  // run gives 0.
  m_trackTarget = qBound(0, m_trackingIndex, f > 0 ? f - 1 : 0);
  if (!m_trackTimer) {
    m_trackTimer = new QTimer(this);
    connect(m_trackTimer, SIGNAL(timeout()), this, SLOT(animProcToTrackingState()));
  }
  m_trackTimer->start(m_frameDelay);
}

void CToggleControlImages::animProcToTrackingState() {
  if (m_position < m_trackTarget)
    ++m_position;
  else if (m_position > m_trackTarget)
    --m_position;
  UpdateAnimToTrackingState(m_position);
}

void CToggleControlImages::UpdateAnimToTrackingState(int pos) {
  // Steps of one cannot jump over the target, so equality is sure to be met; a run that starts on
  // its target ends at the first tick.
  if (pos == m_trackTarget) {
    m_trackTimer->stop();
    // Only the model hears of this; m_state stays off, so the release still runs towards on.
    if (!m_state && m_operation == Simple2) writeValue(1);
  }
  showRunFrame(pos);
}
