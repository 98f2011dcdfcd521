#include "server/Observer.h"

#include <QCoreApplication>
#include <QThread>

#include "server/Marshall.h"

void TObserverEvent::post(QObject* target, TObserverEvent* e) {
  if (!e) return;
  if (!target || !QCoreApplication::instance()) {
    delete e;
    return;
  }
  e->m_published.store(true, std::memory_order_release);
  NS_Marshall::publishPosted();
  QCoreApplication::postEvent(target, e, Qt::NormalEventPriority);
}

TObserverProxy::TObserverProxy(bool direct) : QObject(nullptr), m_direct(direct) {
  // Coalesced events must be delivered by the GUI thread.
  QThread* gui = NS_Marshall::recordedGuiThread();
  if (gui && thread() != gui) moveToThread(gui);
}

TObserverProxy::~TObserverProxy() = default;

bool TObserverProxy::isPending() const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  return m_pending;
}

void TObserverProxy::activate(const UINT8* data) {
  if (m_direct || mainThreadRunning()) {
    {
      std::lock_guard<std::recursive_mutex> g(m_mutex);
      m_pending = false;
    }
    emit trigger(data, 0, 0);
    return;
  }
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  if (m_pending) return;
  m_pending = true;
  TObserverEvent::post(this, new TObserverEvent());
}

bool TObserverProxy::event(QEvent* e) {
  // The event was built under m_mutex on the posting thread: read it under
  // the same mutex so the hand-over is ordered for every checker, not only
  // through Qt's own event-queue lock.
  bool observerEvent;
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    observerEvent = int(e->type()) == kObserverEventType;
    if (observerEvent) m_pending = false;
  }
  if (observerEvent) {
    static const UINT8 zeros[2] = {0, 0};
    emit trigger(zeros, 0, 0);
    return true;
  }
  return QObject::event(e);
}
