#include "server/MemAPITask.h"

#include "server/MemAPIBasic.h"

MemAPITask::MemAPITask() = default;

MemAPITask::~MemAPITask() { stop(); }

void MemAPITask::start() {
  if (m_thread.joinable() || !m_server)
    return;
  m_thread = std::thread([this] { run(); });
}

void MemAPITask::stop() {
  m_stop.store(true);
  wake();
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
    m_thread.join();
}

void MemAPITask::wake() {
  std::lock_guard<std::mutex> g(m_waitMutex);
  m_wakeFlag = true;
  m_wait.notify_all();
}

void MemAPITask::processSingleElement(int element) {
  TMemAPIBasic* s = m_server;
  if (!s || m_stop.load() || element < 0)
    return;
  const unsigned display = s->lcdFlags(), send = s->smFlags();
  if (!s->getElementDirty(unsigned(element), display | send))
    return;
  const int params = s->getNumParams(unsigned(element));
  const int channels = s->getNumChannels(unsigned(element));
  for (int p = 0; p < params; ++p) {
    for (int c = 0; c < channels; ++c) {
      if (m_stop.load())
        return;
      const bool sf = s->getIndParamDirty(unsigned(element), unsigned(p), c, send, 1);
      const bool df = s->getIndParamDirty(unsigned(element), unsigned(p), c, display, 1);
      if (!sf && !df)
        continue;
      TObserverProxy* proxy = s->findObserver(buildUniqueKey(unsigned(element), p, unsigned(c)));
      if (proxy && s->triggerSuppress() <= 0 && s->deferredTrigger() <= 0)
        proxy->activate(nullptr);
      if (sf)
        s->postParamChangeMIDImsg(element, p, c, s->getIndParamDirectMemAPI(unsigned(element), unsigned(p), c));
    }
  }
}

bool MemAPITask::alertProxy(int element, int param, int channel) {
  TMemAPIBasic* s = m_server;
  if (!s)
    return false;
  TObserverProxy* proxy = s->findObserver(buildUniqueKey(unsigned(element), param, unsigned(channel)));
  if (s->triggerSuppress() > 0)
    return proxy != nullptr;
  if (proxy && s->deferredTrigger() <= 0)
    proxy->activate(nullptr);
  return proxy != nullptr;
}

void MemAPITask::scanOnce() {
  TMemAPIBasic* s = m_server;
  if (!s)
    return;
  const int n = s->getNumElements();
  for (int e = 0; e < n && !m_stop.load(); ++e)
    processSingleElement(e);
}

void MemAPITask::run() {
  if (m_stop.load())
    return;
  {
    std::lock_guard<std::mutex> g(m_waitMutex);
    m_wakeFlag = false;
  }
  const int n = m_server->getNumElements();
  while (!m_stop.load()) {
    for (int pass = 0; pass < 2 && !m_stop.load(); ++pass)
      for (int e = 0; e < n && !m_stop.load(); ++e)
        processSingleElement(e);
    m_scans.fetch_add(1);
    std::unique_lock<std::mutex> lk(m_waitMutex);
    m_wait.wait(lk, [this] { return m_wakeFlag || m_stop.load(); });
    m_wakeFlag = false;
  }
}
