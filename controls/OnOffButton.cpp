/*
 * Turns clicks into parameter writes and incoming values into the picture shown. A press and its
 * release go on to QToolButton, whose toggled signal runs handleStateChanged; that writes the
 * parameter or, in select mode, drives the select key. In the other direction process takes the
 * present value and hands it on to be shown. m_pressed ties the mouse code to the drawing: while
 * it is set the tracking picture hides the real state, and it is cleared either at once or by the
 * click timer.
 */
#include "controls/OnOffButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "controls/BoundControl.h"
#include "controls/SwitchCommon.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "server/ShellSeam.h"

using namespace NS_ControlAddress;

namespace {

// The link question goes through the shell's dialogs role, the box every
// question of the editor uses; without one (headless) the answer is No.
bool askLinkQuestion(TMemAPIBasic* server, QWidget* parent, const QString& title,
                     const QString& text) {
  IShellDialogs* dialogs = server ? server->shellDialogs() : nullptr;
  return dialogs && dialogs->questionDefaultNo(parent, title, text) == IShellDialogs::kAnswerYes;
}

// A picture brought to the size of the off picture.
QPixmap fitted(const QPixmap& picture, const QPixmap& reference) {
  // A null picture on either side gives no size to work with, so the picture stays as it is.
  // Otherwise the proportions give way: 40x20 against an off picture of 20x20 becomes 20x20.
  if (picture.isNull() || reference.isNull() || picture.size() == reference.size()) return picture;
  return picture.scaled(reference.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace

COnOffButton::COnOffButton(QWidget* parent, const char* name) : QToolButton(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setCheckable(true);
  // toggled also fires when code changes the checked state, so setChecked reaches
  // handleStateChanged just as a click does.
  connect(this, SIGNAL(toggled(bool)), this, SLOT(handleStateChanged(bool)));
  setNumDefaultKind(0);
}

COnOffButton::~COnOffButton() {
  delete m_key;
  // The timer is a child of the button as well; deleting it here takes it off the child list, so
  // QObject's destructor does not delete it again.
  delete m_clickTimer;
}

// ------------------------------------------------------------------ pictures

void COnOffButton::setOffState(const QPixmap& picture) {
  m_off = picture;
  reAdjust();
}

void COnOffButton::setTrackingState(const QPixmap& picture) {
  m_tracking = picture;
  reAdjust();
}

void COnOffButton::setOnState(const QPixmap& picture) {
  m_on = picture;
  reAdjust();
}

void COnOffButton::reAdjust() {
  // Without an off picture there is no size to fit to, so the three pictures may be set in any
  // order.
  if (m_off.isNull()) return;
  setFixedSize(m_off.size());
  updateGeometry();
  m_tracking = fitted(m_tracking, m_off);
  m_on = fitted(m_on, m_off);
}

QPixmap COnOffButton::currentPicture() const {
  // The order is the priority: pressed hides blinking, and blinking hides the checked state.
  if (m_pressed) return m_tracking;
  if (isBlinking()) return NS_Blink::blinkPhase(m_server) ? m_on : m_off;
  return isChecked() ? m_on : m_off;
}

void COnOffButton::refreshBackground() { NS_Bound::installBackground(this, currentPicture()); }

void COnOffButton::updateErasePixmapSlot() {
  if (palette().brush(backgroundRole()).texture().isNull()) refreshBackground();
}

void COnOffButton::drawButton(QPainter* painter) const {
  const QPixmap picture = currentPicture();
  if (!picture.isNull()) painter->drawPixmap(0, 0, picture);
}

void COnOffButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawButton(&painter);
}

// ------------------------------------------------------------------- binding

int COnOffButton::selectedChannel(bool stereoKey) const {
  return NS_SelectKey::selectedChannel(m_server, stereoKey);
}

void COnOffButton::setSelectMode(bool value) {
  m_selectMode = value;
  // The key is made once and kept when the mode is switched off, so a non-null m_key does not mean
  // select mode is on.
  if (value && !m_key) m_key = new CSelectKey(this, *this, [this] { refreshBackground(); });
}

void COnOffButton::setNamedAddress(const QString& address) {
  TMemProxy::setNamedAddress(address);
  if (m_key) m_key->forgetChannel();
}

void COnOffButton::assignServer(TMemAPIBasic* server, int strip) {
  NS_OnOff::rebind(*this, m_key, m_channel, server, strip);
}

void COnOffButton::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_OnOff::bindKeys(*this, *this, m_selectMode ? m_key : nullptr, m_channel,
                     [this](bool on) { handleStateChanged(on); });
}

void COnOffButton::disconnectMemAPI() {
  // The key is passed whatever the mode is now, unlike in connectMemAPI, so one bound before the
  // mode was switched off is included.
  NS_OnOff::unbindKeys(*this, m_key);
  setProxyFlag(kFlagConnected, false);
}

void COnOffButton::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  // Select mode compares the selected channel with the key's own; otherwise the parameter's value
  // is compared with onValue(), which is 1 for a clip value of 0.
  int v = m_selectMode ? selectedChannel() : NS_Bound::readValue(*this);
  const NS_Bound::EOutcome outcome =
      NS_Bound::applyOperation(*this, data, operation, v, NS_Bound::eAltIgnored);
  if (outcome == NS_Bound::eStop) return;
  const int compare = m_selectMode ? selectedModeChannel() : onValue();
  NS_OnOff::showValue(*this, *this, v, compare, m_inverted, m_bitMask, outcome == NS_Bound::eShow);
}

void COnOffButton::handleStateChangedSilent(int v) {
  NS_Bound::TGuard guard(*this);
  handleStateChanged(v != 0);
}

void COnOffButton::handleStateChanged(bool on) {
  if (!m_selectMode) {
    NS_OnOff::writeState(*this, on, onValue(), m_inverted, m_bitMask);
    refreshBackground();
    return;
  }
  NS_OnOff::toggleSelectKey(m_key, on, m_pressed, [this] { refreshBackground(); });
}

void COnOffButton::stopBlinking() {
  if (m_key) m_key->stopBlinking();
}

// --------------------------------------------------------------------- mouse

bool COnOffButton::pushApplies() const {
  // The state being left picks the trigger: a checked button can only go off, so the off trigger
  // counts.
  return isChecked() ? m_offTrigger == buttonPush : m_onTrigger == buttonPush;
}

void COnOffButton::runToolButtonRelease(QMouseEvent* e) {
  QMouseEvent release = NS_OnOff::leftRelease(*e);
  QToolButton::mouseReleaseEvent(&release);
}

void COnOffButton::mousePressEvent(QMouseEvent* e) {
  // m_pressed outlasts the release by the click delay, so a second press within that time is
  // ignored.
  if (disabledUI() || e->button() != Qt::LeftButton || m_pressed) {
    e->ignore();
    return;
  }
  m_pressed = true;
  if (pushApplies()) {
    // The state changes on the press.
    m_pressed = false;
    refreshBackground();
    update();
    QToolButton::mousePressEvent(e);
    // The release made up here completes the click inside the press. The real release then finds
    // QToolButton already up and toggles nothing.
    runToolButtonRelease(e);
    return;
  }
  refreshBackground();
  QToolButton::mousePressEvent(e);
}

void COnOffButton::mouseReleaseEvent(QMouseEvent* e) {
  // With no tracking picture there is nothing to hold on screen, so the pressed look ends without
  // the delay.
  if (disabledUI() || m_tracking.isNull() || e->button() != Qt::LeftButton) {
    m_pressed = false;
    QToolButton::mouseReleaseEvent(e);
    refreshBackground();
    return;
  }
  if (pushApplies()) {
    m_pressed = false;
    refreshBackground();
    update();
    QToolButton::mouseReleaseEvent(e);
    return;
  }
  if (m_bitMask && rect().contains(e->pos())) {
    const NS_OnOff::ELinkAnswer answer =
        NS_OnOff::askLink(*this, m_server, [this](const QString& title, const QString& text) {
          return askLinkQuestion(m_server, this, title, text);
        });
    // Leaves before any member is touched; code that uses the button belongs below this return.
    if (answer == NS_OnOff::eLinkGone) return;
    m_pressed = false;
    refreshBackground();
    update();
    if (answer == NS_OnOff::eLinkYes)
      QToolButton::mouseReleaseEvent(e);
    else
      setDown(false);
    return;
  }
  if (!m_clickTimer) {
    m_clickTimer = new QTimer(this);
    m_clickTimer->setSingleShot(true);
    connect(m_clickTimer, SIGNAL(timeout()), this, SLOT(clickDelayDone()));
  }
  // The toggle comes with the release below, while m_pressed keeps the tracking picture up: at a
  // delay of 100 the value is written at once and the new picture follows about 100 ms later.
  m_clickTimer->start(m_clickDelay);
  QToolButton::mouseReleaseEvent(e);
}

void COnOffButton::clickDelayDone() {
  m_pressed = false;
  refreshBackground();
  update();
}
