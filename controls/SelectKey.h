#pragma once
// The channel-select key of the picture buttons. Bound, the key observes the
// console's selection (the key-select element, channel 0) instead of its own
// channel; switched on, it selects its channel (on a stereo pair the side
// the console remembers, the other one when that is selected already);
// switched off while its channel is selected, it stays lit; and it blinks
// while its channel is paired and the pair partner is the selected one. The
// button draws; this keeps the key's channel, pair and blink state.
#include <QObject>
#include <QPointer>
#include <functional>

#include "server/Notifiers.h"

class QAbstractButton;
class QTimer;
class TMemAPIBasic;
class TMemProxy;

namespace NS_SelectKey {
// The console's selected channel as a select key reads it: remote layers
// (3-6) map their strips to 58 + 16 x remote; any other layer, and a remote
// targeted at the console (5), reads the selected channel; so does stereoKey
// (the read of the stereo output's keys, channels 56 and 57).
int selectedChannel(const TMemAPIBasic* server, bool stereoKey);
}  // namespace NS_SelectKey

class CSelectKey : public QObject {
  Q_OBJECT
 public:
  // button is the key (and its proxy); refresh brings its look up to date.
  CSelectKey(QAbstractButton* button, TMemProxy& proxy, std::function<void()> refresh);
  ~CSelectKey() override;

  // The key's own channel (absolute), -1 before its first binding.
  int ownChannel() const { return m_own; }
  bool isPaired() const { return m_paired; }
  bool isBlinking() const { return m_blinking; }
  CSimpleNotifier* pairNotifier() const { return m_pairNotifier; }

  // Before the proxy binds again: its own channel comes back in channel.
  void restoreChannel(qint16& channel);
  // A new address: the next binding reads the key's own channel afresh.
  void forgetChannel() { m_channelMoved = false; }
  // The select part of binding, under the proxy's guard: channel becomes 0,
  // the stereo output's second key is observed, the pair notifier follows
  // the key's own channel and the selection changes are followed.
  void bind(qint16& channel);
  // With the proxy's own key: the stereo output's second key is let go.
  void unregisterKeys();
  // The button toggled: on selects the key's channel, off keeps a selected
  // key lit; then the blink follows.
  void toggled(bool on);

  void pairModeChanged(int v);
  void checkBlinkState();
  void stopBlinking();

 public slots:
  void doBlink();
  void channelChanged(int channel);

 private slots:
  void pairValueChanged(int v) { pairModeChanged(v); }

 private:
  QAbstractButton* m_button;
  TMemProxy& m_proxy;
  std::function<void()> m_refresh;
  int m_own = -1;
  qint16 m_savedChannel = 0;
  bool m_channelMoved = false;
  bool m_stereoKeyRegistered = false;
  bool m_paired = false;
  bool m_blinking = false;
  // One pair notifier and one selection connection per key, however often
  // it is bound again.
  QPointer<CSimpleNotifier> m_pairNotifier;
  QPointer<QTimer> m_blinkTimer;
};
