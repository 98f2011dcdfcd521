/*
 * Draws a checkable button from a strip of frames and ties its state to a server parameter, a list
 * of referred addresses or a channel selection. User clicks arrive through toggled() and
 * handleStateChanged(), which writes the state; server data arrives through process(), which shows
 * it. Both mouse handlers share m_pressedLook, which selects the pressed frames and blocks further
 * presses until it is cleared. The round button at the end first turns the pointer position into a
 * sector number and then leaves the press to the same handlers.
 */
#include "controls/strip/OnOffButtonImages.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

#include "controls/BoundControl.h"
#include "controls/SwitchCommon.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"

using namespace NS_ControlAddress;

COnOffButtonImages::COnOffButtonImages(QWidget* parent, const char* name) : QToolButton(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setFocusPolicy(Qt::ClickFocus);
  setCheckable(true);
  connect(this, SIGNAL(toggled(bool)), this, SLOT(handleStateChanged(bool)));
  setNumDefaultKind(0);
}

COnOffButtonImages::~COnOffButtonImages() {
  // The key exists only once select mode has been turned on; deleting a null pointer is harmless.
  delete m_key;
  delete m_clickTimer;
}

// ------------------------------------------------------------------ frames

void COnOffButtonImages::setImage(const QPixmap& strip) {
  m_image = strip;
  NS_Strip::installBlank(this, strip.size());
  refit();
}

void COnOffButtonImages::setnSubImages(int n) {
  m_nSubImages = n;
  refit();
}

void COnOffButtonImages::setReverse(bool on) {
  if (on == m_reverse) return;
  m_reverse = on;
  refit();
}

// Derives the four frame numbers from the strip length. With 4 frames: off 0, pressed while on 1,
// on 2, pressed while off 3. With 3, both pressed looks share frame 1 and on is 2. With 2,
// pressing shows the frame of the opposite state. Reverse swaps the roles of on and off. A count
// of 0 or less leaves the numbers as they were.
void COnOffButtonImages::refit() {
  if (!m_image.isNull()) {
    const int n = m_nSubImages;
    if (n <= 0) {
      NS_Strip::fitToFrame(this, m_image, n);
    } else {
      const bool odd = n % 2 != 0;
      const int middle = (n - 1) / 2;
      if (!m_reverse) {
        m_offFrame = 0;
        m_onFrame = odd ? n - 1 : n / 2;
        m_pressedOnFrame = odd ? middle : n / 4;
        m_pressedOffFrame = odd ? middle : n / 2 + n / 4;
      } else {
        m_onFrame = 0;
        m_offFrame = odd ? n - 1 : n / 2;
        m_pressedOffFrame = odd ? middle : n / 4;
        m_pressedOnFrame = odd ? middle : n / 4 + n / 2;
      }
      NS_Strip::fitToFrame(this, m_image, n);
    }
  }
  installLook();
  repaint();
}

int COnOffButtonImages::imageIndex() const {
  // A press takes precedence over blinking, and blinking over the checked state. A blinking button
  // without a server shows the off frame.
  if (m_pressedLook) return isChecked() ? m_pressedOnFrame : m_pressedOffFrame;
  if (isBlinking()) return m_server && NS_Blink::blinkPhase(m_server) ? m_onFrame : m_offFrame;
  return isChecked() ? m_onFrame : m_offFrame;
}

void COnOffButtonImages::installLook() {
  const int frame = imageIndex();
  const QPixmap look = NS_Strip::cachedLook(
      QStringLiteral("COnOffButtonImages/%1/%2"), objectName(), frame, size(),
      [this, frame](QPainter& p) { NS_Strip::drawFrame(p, m_image, m_nSubImages, frame); });
  NS_Strip::updateErasePixmap(this, NS_Strip::eInstall, look);
}

void COnOffButtonImages::updateErasePixmapSlot() {
  NS_Strip::updateErasePixmap(this, NS_Strip::eRefresh, QPixmap(), [this](QPainter& p) {
    NS_Strip::drawFrame(p, m_image, m_nSubImages, imageIndex());
  });
}

void COnOffButtonImages::paintEvent(QPaintEvent*) {
  QPainter p(this);
  NS_Strip::drawFrame(p, m_image, m_nSubImages, imageIndex());
}

// ----------------------------------------------------------------- binding

void COnOffButtonImages::setNamedAddress(const QString& address) {
  TMemProxy::setNamedAddress(address);
  if (m_key) m_key->forgetChannel();
}

void COnOffButtonImages::setSelectMode(bool on) {
  m_selectMode = on;
  // The key is made once and kept when the mode is switched off again; connectMemAPI() passes it
  // on only while the mode is on.
  if (on && !m_key) m_key = new CSelectKey(this, *this, [this] { installLook(); });
}

void COnOffButtonImages::setReferNamedAddressList(const QString& list) {
  m_refer.setText(*this, list);
  m_refer.rebuild(*this, this);
}

void COnOffButtonImages::assignServer(TMemAPIBasic* server, int strip) {
  NS_OnOff::rebind(*this, m_key, m_channel, server, strip);
}

void COnOffButtonImages::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_OnOff::bindKeys(*this, *this, m_selectMode ? m_key : nullptr, m_channel,
                     [this](bool on) { handleStateChanged(on); });
  m_refer.rebuild(*this, this);
}

void COnOffButtonImages::disconnectMemAPI() {
  NS_OnOff::unbindKeys(*this, m_key);
  setProxyFlag(kFlagConnected, false);
}

void COnOffButtonImages::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  int x = 0;
  // With a referred list, copying goes to the list, a default request is only signalled, and
  // changes are ignored. Just a paste continues to the display code below.
  if (!m_refer.isEmpty()) {
    switch (operation) {
      case eProcessDefault:
        emit reset2Defaults();
        return;
      case eProcessPaste:
        // No current value was read in this branch, so without a pasted record x would be just its
        // initial 0 and nothing may be shown.
        if (!NS_Strip::pasteRecord(*this, data, x)) return;
        break;
      case eProcessCopy:
        m_refer.copy(data);
        return;
      default:
        return;
    }
  } else {
    x = m_selectMode ? NS_Strip::selectedChannel(m_server, false) : NS_Bound::readValue(*this);
    switch (operation) {
      case eProcessCopy:
        NS_Strip::copyRecord(*this, data, x);
        return;
      case eProcessPaste:
        NS_Strip::pasteRecord(*this, data, x);
        break;
      case eProcessDefault:
        x = m_server->getIndParamDefault(unsigned(elementNumber()), unsigned(m_param), m_channel);
        break;
      case eProcessChanged:
        break;
      default:
        return;
    }
  }
  // In select mode x is the selected channel and is compared with the button's own; otherwise x is
  // the parameter value and is compared with the on value.
  const int reference = m_selectMode ? ownChannel() : onValue();
  NS_OnOff::showValue(*this, *this, x, reference, m_inverted, m_bitMask,
                      operation == eProcessChanged);
}

void COnOffButtonImages::handleStateChangedSilent(int on) {
  NS_Bound::TGuard guard(*this);
  handleStateChanged(on != 0);
}

void COnOffButtonImages::handleStateChanged(bool on) {
  if (!m_selectMode) {
    if (!m_server) return;
    // With a referred list nothing is written here; only the look is refreshed.
    if (m_refer.isEmpty()) NS_OnOff::writeState(*this, on, onValue(), m_inverted, m_bitMask);
    installLook();
    return;
  }
  NS_OnOff::toggleSelectKey(m_key, on, m_pressedLook, [this] { installLook(); });
}

// ------------------------------------------------------------------- mouse

bool COnOffButtonImages::pushApplies() const {
  // Asks for the trigger that leaves the current state, so the answer can change once a press has
  // toggled the button.
  return isChecked() ? offStateTrigger() == buttonPush : onStateTrigger() == buttonPush;
}

void COnOffButtonImages::passRelease(QMouseEvent* e) {
  QMouseEvent release = NS_OnOff::leftRelease(*e);
  QToolButton::mouseReleaseEvent(&release);
}

void COnOffButtonImages::mousePressEvent(QMouseEvent* e) {
  // A press is also refused while the pressed look from the previous click is still showing,
  // including the delay after its release.
  if (disabledUI() || m_pressedLook || e->button() != Qt::LeftButton) {
    e->ignore();
    return;
  }
  if (effectiveValid() && !m_effective.contains(e->pos())) {
    e->ignore();
    return;
  }
  m_pressedLook = true;
  if (pushApplies()) {
    m_pressedLook = false;
    installLook();
    update();
    // QAbstractButton clicks on a release that follows a press, so both are sent now, in this
    // order. The user's real release later finds the button no longer down and causes no second
    // click.
    QToolButton::mousePressEvent(e);
    passRelease(e);
    return;
  }
  installLook();
  QToolButton::mousePressEvent(e);
}

void COnOffButtonImages::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    e->ignore();
    return;
  }
  if (disabledUI()) {
    m_pressedLook = false;
  } else if (pushApplies()) {
    m_pressedLook = false;
    installLook();
    update();
  } else if (m_bitMask && rect().contains(e->pos())) {
    const NS_OnOff::ELinkAnswer answer =
        NS_OnOff::askLink(*this, m_server, [this](const QString& title, const QString& text) {
          return NS_Strip::ask(m_server, this, title, text);
        });
    // This test has to come before anything else: on this answer the handler leaves without
    // touching a member or calling the base class.
    if (answer == NS_OnOff::eLinkGone) return;
    m_pressedLook = false;
    installLook();
    update();
    if (answer == NS_OnOff::eLinkYes)
      QToolButton::mouseReleaseEvent(e);
    else
      setDown(false);
    return;
  } else {
    // The pressed look outlasts the release by m_clickDelay and is removed in clickDelayDone(), so
    // that even a quick click can be seen.
    NS_Strip::singleShot(m_clickTimer, this, SLOT(clickDelayDone()))->start(m_clickDelay);
  }
  // A delay timer started above keeps running, so the pressed look is still cleared although no
  // click follows.
  if (effectiveValid() && !m_effective.contains(e->pos())) {
    // Pressed inside, released outside: no click.
    setDown(false);
    return;
  }
  QToolButton::mouseReleaseEvent(e);
}

void COnOffButtonImages::clickDelayDone() {
  m_pressedLook = false;
  installLook();
  update();
}

// ============================================================ round button

CCircleButton::CCircleButton(QWidget* parent, const char* name) : COnOffButtonImages(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  // Without tracking, move events come only while a button is held, and mouseMoveEvent() could not
  // report hovering.
  setMouseTracking(true);
  connect(this, SIGNAL(clicked()), this, SLOT(handleMouseEnter()));
}

CCircleButton::~CCircleButton() = default;

// Connected to clicked(), so it runs on a click and not when the pointer enters; it reports the
// number chosen by the last press.
void CCircleButton::handleMouseEnter() { emit buttonChanged(m_number); }

QPointF CCircleButton::offsetFromCentre(const QPointF& pos) const {
  // The centre is shifted by 1 pixel right and 3 down: in a 40 by 40 button the point (21,23)
  // gives offset (0,0).
  const QPoint p(qRound(pos.x()) - 1, qRound(pos.y()) - 3);
  return QPointF(p.x() - width() / 2, p.y() - height() / 2);
}

// Divides the circle into quarters centred on the axes: 1 top, 3 left, 2 bottom, 4 right. dyUp
// must grow upwards, so callers negate the widget's y. For (0,10) the angle is about 1.57 and the
// result 1; the exact centre gives 4.
int CCircleButton::sectorOf(double dx, double dyUp) {
  double a = std::atan2(dyUp, dx);
  if (a < 0) a += 6.2831853;
  if (a > 0.7853981625 && a <= 2.3561944875) return 1;
  if (a > 2.3561944875 && a <= 3.9269908125) return 3;
  if (a > 3.9269908125 && a <= 5.4977871375) return 2;
  return 4;
}

void CCircleButton::mousePressEvent(QMouseEvent* e) {
  const QPointF d = offsetFromCentre(e->localPos());
  // The sum of both distances makes the press area a diamond: at width 40 the offset (15,10) sums
  // to 25, above 20, and is refused.
  if (std::abs(d.x()) + std::abs(d.y()) > width() / 2) {
    m_number = 0;
    e->ignore();
    return;
  }
  int n = -1;
  if (m_style == 4)
    n = sectorOf(d.x(), -d.y());
  else if (m_style == 2)
    n = d.y() > 0 ? 2 : 1;
  if (n > 0) {
    // Number and frames must be set before the base handler runs. It installs the pressed look,
    // and with a push trigger it also clicks, which emits m_number. The sector number serves as
    // frame number; refit() would overwrite these frames.
    m_number = n;
    m_onFrame = m_pressedOnFrame = m_pressedOffFrame = n;
  }
  COnOffButtonImages::mousePressEvent(e);
}

void CCircleButton::mouseReleaseEvent(QMouseEvent* e) { COnOffButtonImages::mouseReleaseEvent(e); }

void CCircleButton::mouseMoveEvent(QMouseEvent* e) {
  const QPointF d = offsetFromCentre(e->localPos());
  const double dist = std::sqrt(d.x() * d.x() + d.y() * d.y());
  // Hovering uses a true circle, unlike the press test: the offset (15,10) is about 18 from the
  // centre and counts as over at width 40. mouseOn is emitted here only when the edge is crossed.
  if (dist <= width() / 2) {
    if (!m_over) {
      m_over = true;
      emit mouseOn(true);
    }
  } else if (m_over) {
    m_over = false;
    emit mouseOn(false);
  }
  if (m_over && m_style == 4) {
    const int s = sectorOf(d.x(), -d.y());
    // Sent on each move while over, not just on a change of sector: 1 for top and bottom, 2 for
    // left and right.
    emit changeDirt(s == 1 || s == 2 ? 1 : 2);
  }
  COnOffButtonImages::mouseMoveEvent(e);
}

void CCircleButton::leaveEvent(QEvent* e) {
  m_over = false;
  // Emitted even if the pointer had already left the circle, so receivers may get false twice in a
  // row.
  emit mouseOn(false);
  COnOffButtonImages::leaveEvent(e);
}
