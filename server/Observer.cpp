#include "server/Observer.h"

#include <QCoreApplication>
#include <QThread>

#include "server/Marshall.h"

void TObserverEvent::post(QObject* target, TObserverEvent* e) {
  if (!e)
    return;
  if (!target || !QCoreApplication::instance()) {
    delete e;
    return;
  }
  e->m_published.store(true, std::memory_order_release);
  QCoreApplication::postEvent(target, e, Qt::NormalEventPriority);
}

TObserverProxy::TObserverProxy(bool direct) : QObject(nullptr), m_direct(direct) {
  // Coalesced events must be delivered by the GUI thread.
  QThread* gui = NS_Marshall::recordedGuiThread();
  if (gui && thread() != gui)
    moveToThread(gui);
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
  if (m_pending)
    return;
  m_pending = true;
  TObserverEvent::post(this, new TObserverEvent());
}

bool TObserverProxy::event(QEvent* e) {
  if (int(e->type()) == kObserverEventType) {
    {
      std::lock_guard<std::recursive_mutex> g(m_mutex);
      m_pending = false;
    }
    static const UINT8 zeros[2] = {0, 0};
    emit trigger(zeros, 0, 0);
    return true;
  }
  return QObject::event(e);
}
