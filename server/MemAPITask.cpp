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
  const unsigned display = s->lcdFlags(), send = s->smFlags();
  // Flags are tested and cleared under one holding of the server mutex;
  // alerts and messages follow outside it, in parameter-then-channel order.
  struct Hit {
    int param, channel;
    bool send;
  };
  Hit local[64];
  std::vector<Hit> more;
  int count = 0;
  {
    std::lock_guard<std::recursive_mutex> g(s->mutex());
    if (!s->getElementDirty(unsigned(element), display | send)) return;
    const int params = s->getNumParams(unsigned(element));
    const int channels = s->getNumChannels(unsigned(element));
    for (int p = 0; p < params; ++p) {
      for (int c = 0; c < channels; ++c) {
        const bool sf = s->getIndParamDirty(unsigned(element), unsigned(p), c, send, 1);
        const bool df = s->getIndParamDirty(unsigned(element), unsigned(p), c, display, 1);
        if (!sf && !df) continue;
        if (count < 64)
          local[count] = Hit{p, c, sf};
        else
          more.push_back(Hit{p, c, sf});
        ++count;
      }
    }
  }
  for (int i = 0; i < count && !m_stop.load(); ++i) {
    const Hit& h = i < 64 ? local[i] : more[size_t(i - 64)];
    TObserverProxy* proxy =
        s->findObserver(buildUniqueKey(unsigned(element), h.param, unsigned(h.channel)));
    if (proxy && s->triggerSuppress() <= 0 && s->deferredTrigger() <= 0) proxy->activate(nullptr);
    if (h.send)
      s->postParamChangeMIDImsg(
          element, h.param, h.channel,
          s->getIndParamDirectMemAPI(unsigned(element), unsigned(h.param), h.channel));
  }
}

void MemAPITask::scanPass(int numElements) {
  TMemAPIBasic* s = m_server;
  const unsigned mask = s->lcdFlags() | s->smFlags();
  // The idle question (any flag in the element) for all elements under one
  // holding of the mutex; only flagged elements are processed further.
  std::vector<int> dirty;
  {
    std::lock_guard<std::recursive_mutex> g(s->mutex());
    for (int e = 0; e < numElements; ++e)
      if (s->getElementDirty(unsigned(e), mask)) dirty.push_back(e);
  }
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
  TMemAPIBasic* s = m_server;
  if (!s) return;
  scanPass(s->getNumElements());
}

void MemAPITask::run() {
  if (m_stop.load()) return;
  {
    std::lock_guard<std::mutex> g(m_waitMutex);
    m_wakeFlag = false;
  }
  const int n = m_server->getNumElements();
  while (!m_stop.load()) {
    for (int pass = 0; pass < 2 && !m_stop.load(); ++pass) scanPass(n);
    m_scans.fetch_add(1);
    std::unique_lock<std::mutex> lk(m_waitMutex);
    m_wait.wait(lk, [this] { return m_wakeFlag || m_stop.load(); });
    m_wakeFlag = false;
  }
}
