#include "server/MemAPITask.h"

#include <vector>

#include "server/MemAPIBasic.h"

MemAPITask::MemAPITask() = default;

MemAPITask::~MemAPITask() { stop(); }

void MemAPITask::start() {
  if (m_thread.joinable() || !m_server) return;
  m_thread = std::thread([this] { run(); });
}

void MemAPITask::stop() {
  m_stop.store(true);
  wake();
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

void MemAPITask::wake() {
  // A wake-up that is still pending covers this one: the task scans every
  // element after it wakes, so a second notification would only cost a
  // system call on the writing thread.
  {
    std::lock_guard<std::mutex> g(m_waitMutex);
    if (m_wakeFlag) return;
    m_wakeFlag = true;
  }
  m_wait.notify_one();
}

void MemAPITask::processSingleElement(int element) {
  TMemAPIBasic* s = m_server;
  if (!s || m_stop.load() || element < 0) return;
  // Flags are tested and cleared under one holding of the server mutex;
  // alerts and messages follow outside it, in parameter-then-channel order.
  std::vector<TMemAPIBasic::TDirtyParam> hits;
  s->takeDirtyParams(unsigned(element), s->lcdFlags(), s->smFlags(), hits);
  for (const TMemAPIBasic::TDirtyParam& h : hits) {
    if (m_stop.load()) return;
    TObserverProxy* proxy =
        s->findObserver(buildUniqueKey(unsigned(element), h.param, unsigned(h.channel)));
    if (proxy && s->triggerSuppress() <= 0 && s->deferredTrigger() <= 0) proxy->activate(nullptr);
    if (h.send)
      s->postParamChangeMIDImsg(
          element, h.param, h.channel,
          s->getIndParamDirectMemAPI(unsigned(element), unsigned(h.param), h.channel));
  }
}

void MemAPITask::scanPass() {
  TMemAPIBasic* s = m_server;
  // The idle question (any flag in the element) for all elements under one
  // holding of the mutex; only flagged elements are processed further.
  std::vector<int> dirty;
  s->dirtyElements(s->lcdFlags() | s->smFlags(), dirty);
  for (int e : dirty) {
    if (m_stop.load()) return;
    processSingleElement(e);
  }
}

bool MemAPITask::alertProxy(int element, int param, int channel) {
  TMemAPIBasic* s = m_server;
  if (!s) return false;
  TObserverProxy* proxy =
      s->findObserver(buildUniqueKey(unsigned(element), param, unsigned(channel)));
  if (s->triggerSuppress() > 0) return proxy != nullptr;
  if (proxy && s->deferredTrigger() <= 0) proxy->activate(nullptr);
  return proxy != nullptr;
}

void MemAPITask::scanOnce() {
  if (m_server) scanPass();
}

void MemAPITask::run() {
  if (m_stop.load()) return;
  {
    std::lock_guard<std::mutex> g(m_waitMutex);
    m_wakeFlag = false;
  }
  while (!m_stop.load()) {
    for (int pass = 0; pass < 2 && !m_stop.load(); ++pass) scanPass();
    m_scans.fetch_add(1);
    std::unique_lock<std::mutex> lk(m_waitMutex);
    m_wait.wait(lk, [this] { return m_wakeFlag || m_stop.load(); });
    m_wakeFlag = false;
  }
}
