/*
 * Keeps a time-code counter requested from the server and turns its messages into Qt signals.
 * Construction sends the first request, registers the object as observer and starts a timer. After
 * that, process publishes changed counters and renews an ageing request, while timerEvent covers
 * the case where messages stop coming.
 */
#include "protocol/TimeCode.h"

#include <cstring>

#include <QElapsedTimer>
#include <QTimerEvent>

#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "protocol/SysExMessages.h"

namespace {
int g_tickMs = 1000;
int g_renewMs = 8000;
// Shared by every counter of the process: the time since the last request
// (touched on the GUI thread only).
QElapsedTimer& requestClock() {
  static QElapsedTimer clock;
  return clock;
}
}  // namespace

void reqTimeCodeCounter(TMemAPIBasic* server, bool on, TMemProxyBasic* observer) {
  if (!server) return;
  uint8_t m[8];
  const int n = NS_SysEx::buildTimeCodeRequest(m, uint8_t(server->deviceNumber()), on);
  server->writeMidi(m, n);
  // Dropping the old registration first lets every renewal pass through here without registering
  // the observer twice.
  server->unregisterObserver(observer, kTimeCodeObserverKey);
  if (on) server->registerObserver(observer, kTimeCodeObserverKey, nullptr, true);
}

void CCurrentTime::setTiming(int tickMs, int renewMs) {
  g_tickMs = tickMs;
  g_renewMs = renewMs;
}

int CCurrentTime::counterOf(const UINT8* m) {
  if (m[6] != 0) return 0;
  // Big-endian: bytes 0, 0, 1, 2 give 1 * 256 + 2 = 258. The casts keep the shift by 24 unsigned.
  return int((quint32(m[7]) << 24) | (quint32(m[8]) << 16) | (quint32(m[9]) << 8) | quint32(m[10]));
}

CCurrentTime::CCurrentTime(TMemAPIBasic& server, QObject* parent)
    : CSimpleNotifier(parent, nullptr) {
  m_server = &server;
  requestClock().start();
  reqTimeCodeCounter(&server, true, this);
  startTimer(g_tickMs);
}

CCurrentTime* CCurrentTime::Create(TMemAPIBasic& server, QObject* parent, const char* slot) {
  auto* t = new CCurrentTime(server, parent);
  if (slot && parent) connect(t, SIGNAL(valueChanged(int)), parent, slot);
  return t;
}

void CCurrentTime::renew() {
  requestClock().start();
  reqTimeCodeCounter(m_server, true, this);
}

void CCurrentTime::process(const UINT8* message, int operation, UInt32) {
  if (message && operation == 0) {
    bool changed = false;
    int value = 0;
    {
      std::lock_guard<std::mutex> g(m_lastMutex);
      // Compares the status byte along with the counter. m_last starts as zeros, so a first
      // message with five zeros here emits nothing.
      if (std::memcmp(m_last, message + 6, 5) != 0) {
        std::memcpy(m_last, message + 6, 5);
        value = counterOf(message);
        changed = true;
      }
    }
    if (changed) {
      m_value = value;
      emit valueChanged(value);
      emit valueChangedObj(value, this);
    }
    // Set for unchanged counters too, so a standing counter that still reports does not look
    // silent to timerEvent.
    m_received.store(true);
  }
  if (mainThreadRunning()) {
    if (requestClock().elapsed() > g_renewMs) renew();
  } else if (m_server) {
    m_server->postObserverEvent(this);
  }
}

void CCurrentTime::timerEvent(QTimerEvent*) {
  if (!m_received.load() && mainThreadRunning()) renew();
  m_received.store(false);
}
