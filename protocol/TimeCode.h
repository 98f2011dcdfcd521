#pragma once
// The console's time-code counter: a notifier that publishes the counter as
// an integer and keeps it requested while it lives.
#include "server/Notifiers.h"

class TMemAPIBasic;

class CCurrentTime : public CSimpleNotifier {
  Q_OBJECT
 public:
  CCurrentTime(TMemAPIBasic& server, QObject* parent);
  static CCurrentTime* Create(TMemAPIBasic& server, QObject* parent, const char* slot);
  // Timer period and the least time between renewals while messages flow
  // (tests shorten them).
  static void setTiming(int tickMs, int renewMs);
  // The counter of a time-code message (0 unless the status byte is 0).
  static int counterOf(const UINT8* message);

 public slots:
  void process(const UINT8* message, int operation, UInt32 extra) override;

 protected:
  void timerEvent(QTimerEvent* e) override;

 private:
  void renew();
  UINT8 m_last[5] = {0, 0, 0, 0, 0};
  std::atomic<bool> m_received{false};
  std::mutex m_lastMutex;
};

// Sends the time-code request (on: start, off: stop) and connects the
// observer to the time-code key (directly, on the reading thread).
void reqTimeCodeCounter(TMemAPIBasic* server, bool on, TMemProxyBasic* observer);
