/*
 * Adds channel selection to a button whose proxy is bound to a channel. bind() records the key's
 * own channel, switches the proxy to channel 0 and hooks up the pair notifier and the selection
 * signal; restoreChannel() puts the channel back before the proxy binds again. toggled() asks the
 * server to select a channel. Changes of pairing, selection or button state end in
 * checkBlinkState(), which starts or stops the blinking.
 */
#include "controls/SelectKey.h"

#include <QAbstractButton>
#include <QTimer>

#include "controls/BoundControl.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "shell/dialogs/SelectedEffectUnit.h"

using namespace NS_ControlAddress;

namespace NS_SelectKey {

int selectedChannel(const TMemAPIBasic* server, bool stereoKey) {
  if (!server) return -1;
  auto keySelect = [server](int param) {
    return server->getIndParam(kKeySelectElement, unsigned(param), 0);
  };
  if (stereoKey) return keySelect(kKeySelectSelCh);
  const int layer = keySelect(kKeySelectLayer);
  if (layer < 3 || layer > 6) return keySelect(kKeySelectSelCh);
  const int remote = layer - 3;
  if (server->getIndParam(kSetupRemoteElement, 0, remote) == 5) return keySelect(kKeySelectSelCh);
  // Layer 4 gives remote 1, so a stored selection of 3 becomes 3 + 58 + 16 = 77.
  return keySelect(kKeySelectSelRmt1 + remote) + 58 + 16 * remote;
}

}  // namespace NS_SelectKey

CSelectKey::CSelectKey(QAbstractButton* button, TMemProxy& proxy, std::function<void()> refresh)
    : QObject(button), m_button(button), m_proxy(proxy), m_refresh(std::move(refresh)) {}

CSelectKey::~CSelectKey() = default;

void CSelectKey::restoreChannel(qint16& channel) {
  if (m_channelMoved) channel = m_savedChannel;
  m_channelMoved = false;
}

void CSelectKey::bind(qint16& channel) {
  TMemAPIBasic* server = m_proxy.server();
  // On a repeated bind() without restoreChannel() the channel is already 0, so the flag protects
  // the first reading of both values.
  if (!m_channelMoved) {
    m_own = NS_Bound::absoluteChannel(m_proxy);
    m_savedChannel = channel;
    m_channelMoved = true;
  }
  channel = 0;
  if (m_own == 56) {
    NS_Bound::registerKey(m_proxy, -1, 57);
    m_stereoKeyRegistered = true;
  }
  if (!m_pairNotifier) {
    m_pairNotifier = new CSimpleNotifier(m_button, nullptr);
    connect(m_pairNotifier, SIGNAL(valueChanged(int)), this, SLOT(pairValueChanged(int)));
    m_pairNotifier->setNamedAddress(QString::fromLatin1(NS_Pairing::kPairAddress));
  }
  // The notifier follows m_own, since the proxy's own channel is 0 by now.
  server->assignServerChannel(m_pairNotifier, m_own);
  const bool was = m_paired;
  m_paired = NS_Bound::resolved(*m_pairNotifier) && m_pairNotifier->cachedValue() != 0;
  if (was != m_paired) checkBlinkState();
  connect(server, SIGNAL(channelChanged(int)), this, SLOT(channelChanged(int)),
          Qt::UniqueConnection);
}

void CSelectKey::unregisterKeys() {
  if (m_stereoKeyRegistered) NS_Bound::unregisterKey(m_proxy, -1, 57);
  m_stereoKeyRegistered = false;
}

void CSelectKey::toggled(bool on) {
  TMemAPIBasic* server = m_proxy.server();
  const bool stereo = m_own == 56 || m_own == 57;
  const int sel = NS_SelectKey::selectedChannel(server, stereo);
  if (on && server) {
    auto keySelect = [server](int param) {
      return server->getIndParam(kKeySelectElement, unsigned(param), 0);
    };
    int target = m_own;
    // Sides are bit 0, so a key never selects outside its own pair.
    if (stereo) {
      // A remembered side of 1 gives 57; if 57 is selected already, flipping bit 0 gives 56.
      target = 56 + (keySelect(kKeySelectSelStereo) & 1);
      if (target == sel) target ^= 1;
    }
    if (target >= 32 && target <= 39) {
      // Own channel 35 gives pair 1, so the target is 34 or 35 by the remembered side, or the
      // other one if that is selected.
      const int pair = (target - 32) / 2;
      target = 32 + 2 * pair + (keySelect(kKeySelectSelStIn1 + pair) & 1);
      if (target == sel) target ^= 1;
    }
    if (m_proxy.busy() == 0 && NS_Bound::resolved(m_proxy)) server->setCurrentChannel(target);
  } else if (!on && (sel == m_own || (m_own == 56 && sel == 57)) && !m_button->isChecked()) {
    // A lit select key is not switched off by a click.
    m_button->setChecked(true);
  }
  checkBlinkState();
}

void CSelectKey::pairModeChanged(int v) {
  m_paired = v != 0;
  checkBlinkState();
}

void CSelectKey::channelChanged(int) { checkBlinkState(); }

void CSelectKey::doBlink() {
  m_refresh();
  m_button->update();
}

void CSelectKey::checkBlinkState() {
  TMemAPIBasic* server = m_proxy.server();
  const bool eligible = (m_own >= 0 && m_own < 32) || (m_own >= 40 && m_own <= 55);
  // An XOR of 1 means that the numbers differ in bit 0 only: 4 and 5 are partners, 5 and 6 (XOR 3)
  // are not.
  if (server && eligible && m_paired && (server->currentChannel() ^ m_own) == 1) {
    if (!m_blinking && !server->isTerminating()) {
      m_blinkTimer = NS_Blink::blinkTimer(server);
      if (m_blinkTimer) {
        connect(m_blinkTimer, SIGNAL(timeout()), this, SLOT(doBlink()), Qt::UniqueConnection);
        m_blinking = true;
      }
    }
    return;
  }
  stopBlinking();
}

void CSelectKey::stopBlinking() {
  if (!m_blinking) return;
  m_blinking = false;
  TMemAPIBasic* server = m_proxy.server();
  if (server && !server->isTerminating() && m_blinkTimer)
    disconnect(m_blinkTimer, SIGNAL(timeout()), this, SLOT(doBlink()));
  // One last refresh, so the button does not keep the look of the blink phase it stopped in.
  m_refresh();
  m_button->update();
}
