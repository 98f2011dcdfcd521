#include "controls/OnOffButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "controls/BoundControl.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "server/ShellSeam.h"

using namespace NS_ControlAddress;

const char* const COnOffButton::kPairAddress =
    "FEkInputPair/kPair;08FEkBusPair/kPair;0CFEkAUXPair/kPair;08FEkMatrixPair/kPair;"
    "02FEkStereoPair/kPair";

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
  if (picture.isNull() || reference.isNull() || picture.size() == reference.size()) return picture;
  return picture.scaled(reference.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace

COnOffButton::COnOffButton(QWidget* parent, const char* name) : QToolButton(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setCheckable(true);
  connect(this, SIGNAL(toggled(bool)), this, SLOT(handleStateChanged(bool)));
  setNumDefaultKind(0);
}

COnOffButton::~COnOffButton() { delete m_clickTimer; }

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
  if (m_off.isNull()) return;
  setFixedSize(m_off.size());
  updateGeometry();
  m_tracking = fitted(m_tracking, m_off);
  m_on = fitted(m_on, m_off);
}

QPixmap COnOffButton::currentPicture() const {
  if (m_pressed) return m_tracking;
  if (m_blinking) return NS_Blink::blinkPhase(m_server) ? m_on : m_off;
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
  if (!m_server) return -1;
  auto keySelect = [this](int param) {
    return m_server->getIndParam(kKeySelectElement, unsigned(param), 0);
  };
  if (stereoKey) return keySelect(kKeySelectSelCh);
  const int layer = keySelect(kKeySelectLayer);
  if (layer < 3 || layer > 6) return keySelect(kKeySelectSelCh);
  const int remote = layer - 3;
  if (m_server->getIndParam(kSetupRemoteElement, 0, remote) == 5) return keySelect(kKeySelectSelCh);
  return keySelect(kKeySelectSelRmt1 + remote) + remote * 16 + 58;
}

void COnOffButton::setNamedAddress(const QString& address) {
  TMemProxy::setNamedAddress(address);
  m_channelMoved = false;
}

void COnOffButton::assignServer(TMemAPIBasic* server, int strip) {
  if (isConnected()) disconnectMemAPI();
  if (m_channelMoved) m_channel = m_ownChannel;
  m_channelMoved = false;
  TMemProxy::assignServer(server, strip);
}

void COnOffButton::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_Bound::TGuard guard(*this);
  if (m_selectMode) {
    if (!m_channelMoved) {
      m_selChannel = NS_Bound::absoluteChannel(*this);
      m_ownChannel = m_channel;
      m_channelMoved = true;
    }
    m_channel = 0;
    if (m_selChannel == 56) {
      NS_Bound::registerKey(*this, -1, 57);
      m_stereoKeyRegistered = true;
    }
    // One pair notifier, bound again to the button's channel at every connect.
    if (!m_pairNotifier) {
      m_pairNotifier = new CSimpleNotifier(this, nullptr);
      connect(m_pairNotifier, SIGNAL(valueChanged(int)), this, SLOT(pairModeChanged(int)));
      m_pairNotifier->setNamedAddress(QString::fromLatin1(kPairAddress));
    }
    m_server->assignServerChannel(m_pairNotifier, m_selChannel);
    const bool was = m_paired;
    m_paired = NS_Bound::resolved(*m_pairNotifier) && m_pairNotifier->cachedValue() != 0;
    if (!was && m_paired) checkBlinkState();
    connect(m_server, SIGNAL(channelChanged(int)), this, SLOT(channelChanged(int)),
            Qt::UniqueConnection);
  }
  NS_Bound::registerKey(*this);
  if (palette().brush(backgroundRole()).texture().isNull()) handleStateChanged(isChecked());
}

void COnOffButton::disconnectMemAPI() {
  if (isConnected() && isBound()) {
    NS_Bound::unregisterKey(*this);
    if (m_stereoKeyRegistered) NS_Bound::unregisterKey(*this, -1, 57);
  }
  m_stereoKeyRegistered = false;
  setProxyFlag(kFlagConnected, false);
}

void COnOffButton::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  int v = m_selectMode ? selectedChannel() : NS_Bound::readValue(*this);
  const NS_Bound::EOutcome outcome =
      NS_Bound::applyOperation(*this, data, operation, v, NS_Bound::eAltIgnored);
  if (outcome == NS_Bound::eStop) return;
  if (m_bitMask) v = (v & m_bitMask) != 0 || m_bitMask == ownBit() ? 1 : 0;
  const int compare = m_selectMode ? m_selChannel : onValue();
  const bool checked = (v == compare) != m_inverted;
  if (outcome == NS_Bound::eShow) {
    NS_Bound::TGuard guard(*this);
    setChecked(checked);
  } else {
    setChecked(checked);
  }
}

void COnOffButton::handleStateChangedSilent(int v) {
  NS_Bound::TGuard guard(*this);
  handleStateChanged(v != 0);
}

void COnOffButton::handleStateChanged(bool on) {
  if (!m_selectMode) {
    int w = on ? onValue() : 0;
    if (m_inverted) w = on ? 0 : onValue();
    if (NS_Bound::resolved(*this)) {
      if (m_bitMask) {
        const int c = NS_Bound::readValue(*this);
        w = w != 0 ? (c | m_bitMask) : (c & ~m_bitMask);
        // A channel always stays linked with itself.
        w |= ownBit();
      }
      NS_Bound::writeEdit(*this, w);
    }
    refreshBackground();
    return;
  }

  const bool wasPressed = m_pressed;
  m_pressed = false;
  const bool stereo = m_selChannel == 56 || m_selChannel == 57;
  const int sel = selectedChannel(stereo);
  const int partner = m_selChannel == 56 ? 57 : (m_selChannel < 0 ? 0 : -1);
  if (on) {
    int target = m_selChannel;
    if (m_server) {
      auto keySelect = [this](int param) {
        return m_server->getIndParam(kKeySelectElement, unsigned(param), 0);
      };
      // Sides are bit 0, so a key never selects outside its own pair.
      if (stereo) {
        target = 56 + (keySelect(kKeySelectSelStereo) & 1);
        if (target == sel) target = target == 56 ? 57 : 56;
      }
      if (target >= 32 && target <= 39) {
        const int pair = (target - 32) / 2;
        target = 32 + 2 * pair + (keySelect(kKeySelectSelStIn1 + pair) & 1);
        if (target == sel) target ^= 1;
      }
      if (busy() == 0 && NS_Bound::resolved(*this)) m_server->setCurrentChannel(target);
    }
  } else if ((sel == m_selChannel || sel == partner) && !isChecked()) {
    // A select key cannot be switched off by itself.
    setChecked(true);
  }
  checkBlinkState();
  refreshBackground();
  m_pressed = wasPressed;
}

void COnOffButton::pairModeChanged(int v) {
  const bool paired = v != 0;
  if (paired != m_paired) m_paired = paired;
  checkBlinkState();
}

void COnOffButton::channelChanged(int) { checkBlinkState(); }

void COnOffButton::doBlink() {
  refreshBackground();
  update();
}

void COnOffButton::checkBlinkState() {
  const bool eligible =
      (m_selChannel >= 0 && m_selChannel < 32) || (m_selChannel >= 40 && m_selChannel <= 55);
  if (m_server && eligible && m_paired && (m_server->currentChannel() ^ m_selChannel) == 1) {
    if (!m_blinking && !m_server->isTerminating()) {
      m_blinkTimer = NS_Blink::blinkTimer(m_server);
      if (m_blinkTimer) {
        connect(m_blinkTimer, SIGNAL(timeout()), this, SLOT(doBlink()), Qt::UniqueConnection);
        m_blinking = true;
      }
    }
    return;
  }
  stopBlinking();
}

void COnOffButton::stopBlinking() {
  if (!m_blinking) return;
  m_blinking = false;
  if (m_server && !m_server->isTerminating() && m_blinkTimer)
    disconnect(m_blinkTimer, SIGNAL(timeout()), this, SLOT(doBlink()));
  refreshBackground();
  update();
}

// --------------------------------------------------------------------- mouse

bool COnOffButton::pushApplies() const {
  return isChecked() ? m_offTrigger == buttonPush : m_onTrigger == buttonPush;
}

void COnOffButton::runToolButtonRelease(QMouseEvent* e) {
  QMouseEvent release(QEvent::MouseButtonRelease, e->localPos(), e->windowPos(), e->screenPos(),
                      Qt::LeftButton, Qt::NoButton, e->modifiers());
  QToolButton::mouseReleaseEvent(&release);
}

void COnOffButton::mousePressEvent(QMouseEvent* e) {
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
    runToolButtonRelease(e);
    return;
  }
  refreshBackground();
  QToolButton::mousePressEvent(e);
}

void COnOffButton::mouseReleaseEvent(QMouseEvent* e) {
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
    const QString title = m_server ? m_server->componentName() : window()->windowTitle();
    const QString text = isChecked() ? tr("Unlink GEQ?") : tr("Link GEQ?");
    // A console command may close the window while the question is open.
    QPointer<COnOffButton> self(this);
    const bool yes = askLinkQuestion(m_server, this, title, text);
    if (!self) return;
    m_pressed = false;
    refreshBackground();
    update();
    if (yes)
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
  m_clickTimer->start(m_clickDelay);
  QToolButton::mouseReleaseEvent(e);
}

void COnOffButton::clickDelayDone() {
  m_pressed = false;
  refreshBackground();
  update();
}
