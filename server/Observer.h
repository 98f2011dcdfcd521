#pragma once
// Observer keys, the observer interface of bound objects, the per-key
// observer object and the observer event that re-runs an observer on the GUI
// thread.
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <mutex>

#include "server/ServerTypes.h"

class TMemAPIBasic;

enum : quint32 { kMeterObserverKey = 0xBEAFDEADu, kTimeCodeObserverKey = 0xDEADBEEFu };
enum { kObserverEventType = 1000 };

// param | channel << 12 | element << 20, unmasked.
inline quint32 buildUniqueKey(unsigned element, int param, unsigned channel) {
  return quint32(param) | (quint32(element) << 20) | (quint32(channel) << 12);
}

// The interface every observing object implements beside its Qt base.
class TMemProxyBasic {
 public:
  enum { kFlagConnected = 1, kFlagEventFilter = 2 };
  TMemProxyBasic() = default;
  virtual ~TMemProxyBasic() = default;
  virtual void assignServer(TMemAPIBasic* server, int strip) = 0;
  virtual void process(const UINT8* data, int operation, UInt32 extra) = 0;
  virtual bool autoUndoDisabled() const { return false; }

  TMemAPIBasic* server() const { return m_server; }
  int setEventPending() { return m_eventPending.fetch_add(1) + 1; }
  int clrEventPending() { return m_eventPending.fetch_sub(1) - 1; }
  int eventPending() const { return m_eventPending.load(); }
  quint8 proxyFlags() const { return m_proxyFlags; }
  bool isConnected() const { return m_proxyFlags & kFlagConnected; }
  void setProxyFlag(quint8 bit, bool on) {
    m_proxyFlags = on ? quint8(m_proxyFlags | bit) : quint8(m_proxyFlags & ~bit);
  }

 protected:
  TMemAPIBasic* m_server = nullptr;
  std::atomic<int> m_eventPending{0};
  quint8 m_proxyFlags = 0;
};

// Event of type 1000: the coalescing event an observer object posts to
// itself, and the event the server delivers to an observing object.
class TObserverEvent : public QEvent {
 public:
  TObserverEvent() : QEvent(QEvent::Type(kObserverEventType)) {}
  TObserverEvent(QObject* guard, TMemProxyBasic* observer)
      : QEvent(QEvent::Type(kObserverEventType)), m_guard(guard), m_observer(observer) {}
  ~TObserverEvent() override { (void)m_published.load(std::memory_order_acquire); }
  QObject* guardedObject() const {
    (void)m_published.load(std::memory_order_acquire);
    return m_guard.data();
  }
  TMemProxyBasic* observer() const { return m_observer; }
  bool hasObserver() const { return m_observer != nullptr; }
  // Posts the event to target (publishing its fields to the delivering thread).
  static void post(QObject* target, TObserverEvent* e);

 private:
  QPointer<QObject> m_guard;
  TMemProxyBasic* m_observer = nullptr;
  std::atomic<bool> m_published{false};
};

// One observer object per registered key; connected slots run at once on the
// GUI thread (or always, when direct) and otherwise through one coalesced event.
class TObserverProxy : public QObject {
  Q_OBJECT
 public:
  explicit TObserverProxy(bool direct = false);
  ~TObserverProxy() override;
  virtual void activate(const UINT8* data);
  bool isDirect() const { return m_direct; }
  bool isPending() const;
  bool event(QEvent* e) override;

 signals:
  void trigger(const UINT8* data, int operation, UInt32 extra);

 protected:
  bool m_direct;
  bool m_pending = false;
  mutable std::recursive_mutex m_mutex;
};
