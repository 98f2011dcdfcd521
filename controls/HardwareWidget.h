#pragma once
// The invisible widget named "HARDWARE" in the forms of channel-following
// windows: it holds the channel the window shows, follows the console's
// selection (unless the window is pinned), steps to the next and previous
// channel, publishes the channel's names and watches the console's heartbeat.
#include <QWidget>

#include "server/MemProxy.h"

class TNameObserver;

class CHardwareWidget : public QWidget, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(int currentChannel READ currentChannel)
  Q_PROPERTY(bool onlyInputs READ onlyInputs WRITE setOnlyInputs)
  // Set by the window manager (setProperty("pinned", true)) for a pinned view.
  Q_PROPERTY(bool pinned READ isPinned WRITE setPinned)
 public:
  // The console's selected channel and the selected strips of the four remote layers.
  static const char* const kSelectionAddress;
  // The channel names (short and long) of every channel kind.
  static const char* const kNameAddress;
  // Heartbeat watchdog period.
  enum { kWatchdogMs = 10000 };
  // Shortens the watchdog for tests; 0 or less restores the normal period.
  static void setWatchdogForTesting(int ms);

  explicit CHardwareWidget(QWidget* parent = nullptr, const char* name = nullptr);
  ~CHardwareWidget() override;

  int currentChannel() const;
  bool onlyInputs() const { return m_onlyInputs; }
  bool isOnline() const { return m_online; }
  bool isFollowing() const { return m_connected; }
  // The pinned bit: set by the window factories for a window fixed on one channel.
  bool isPinned() const { return m_pinned; }
  void setPinned(bool on) { m_pinned = on; }
  int widgetChannel() const { return m_widgetChannel; }
  // Replaces the recorded channel (the origin of the next and previous keys)
  // without a channel change: no signal, no rebinding, no console selection.
  void setWidgetChannel(int channel) { m_widgetChannel = channel; }
  TNameObserver* nameObserver() const { return m_names; }

  // TMemProxy
  void assignServer(TMemAPIBasic* server, int channel) override;
  void connectMemAPI() override;

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void nextChannel();
  void prevChannel();
  void setMixerOnline();
  void changeChannel(int channel);
  void setConnectionState(bool on);
  void handle_nameChange(bool isShort, const QString& name);
  void setOnlyInputs(bool tf) { m_onlyInputs = tf; }
  void bridge_rmt1(int value) { changeChannel(value + 58); }
  void bridge_rmt2(int value) { changeChannel(value + 74); }
  void bridge_rmt3(int value) { changeChannel(value + 90); }
  void bridge_rmt4(int value) { changeChannel(value + 106); }

 signals:
  void channelChanged(int channel);
  void connectionChanged(int bIsConnected);
  void channelCustomName(const QString& name);
  void channelCustomNameShort(const QString& name);
  void channelRomName(const QString& name);
  void layerChanged(int layerIndex);

 protected:
  void timerEvent(QTimerEvent* e) override;

 private:
  static void changeChannelBridge(QObject* target, int channel);
  static void setMixerOnlineBridge(QObject* target);
  static void rebindBridge(QObject* target, int channel);
  // The channel a step starts from.
  int stepOrigin() const;
  void selectAfterStep();

  bool m_online = false;
  bool m_connected = false;
  bool m_pinned = false;
  bool m_onlyInputs = false;
  int m_widgetChannel = -1;
  int m_watchdog = 0;
  TNameObserver* m_names = nullptr;
};
