/*
 * Simulates MIDI ports in memory, with one thread that delivers queued packets to readers.
 * inject() puts a packet in the queue, run() takes it out and calls each connection of its source;
 * send() calls a destination's receiver directly or injects into the looped source. m_mutex guards
 * endpoints, snapshot and queue, while m_deliveryMutex guards the connections and is held during
 * callbacks. A read callback may therefore inject or send, but must not connect, disconnect or ask
 * for the connection count.
 */
#include "platform/midi/VirtualMidiBackend.h"

#include <algorithm>

namespace vireo::pmidi {

namespace {
EndpointNames makeNames(const char* device, const char* name) {
  EndpointNames n;
  if (device) {
    n.device = device;
    n.hasDevice = true;
  }
  if (name) {
    n.endpoint = name;
    n.hasEndpoint = true;
  }
  return n;
}
}  // namespace

// m_thread is declared last in the class, so the queue, locks and flags that run() uses are built
// before it starts.
VirtualBackend::VirtualBackend() : m_thread([this] { run(); }) {}

VirtualBackend::~VirtualBackend() { shutdown(); }

Endpoint VirtualBackend::addSource(const char* device, const char* name) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Endpoint e = m_nextEndpoint++;
  EndpointInfo info;
  info.isSource = true;
  info.names = makeNames(device, name);
  m_endpoints.emplace(e, std::move(info));
  return e;
}

Endpoint VirtualBackend::addDestination(const char* device, const char* name, Receiver receiver) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Endpoint e = m_nextEndpoint++;
  EndpointInfo info;
  info.names = makeNames(device, name);
  info.receiver = std::move(receiver);
  m_endpoints.emplace(e, std::move(info));
  return e;
}

// The source is stored without a check; send() finds out through inject() whether it is still
// present.
Endpoint VirtualBackend::addLoopback(Endpoint source, const char* device, const char* name) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Endpoint e = m_nextEndpoint++;
  EndpointInfo info;
  info.names = makeNames(device, name);
  info.loopSource = source;
  m_endpoints.emplace(e, std::move(info));
  return e;
}

void VirtualBackend::removeEndpoint(Endpoint endpoint) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_endpoints.find(endpoint);
    if (it == m_endpoints.end()) return;
    // The record is marked, not erased, so names() still answers for an endpoint that an older
    // snapshot lists.
    it->second.present = false;
  }
  // Waits for a delivery in progress before the readers are dropped. m_mutex is released first,
  // because the two locks are never held together.
  std::lock_guard<std::mutex> lock(m_deliveryMutex);
  m_connections.erase(std::remove_if(m_connections.begin(), m_connections.end(),
                                     [&](const Connection& c) { return c.source == endpoint; }),
                      m_connections.end());
}

void VirtualBackend::setSendFailure(Endpoint destination, bool fail) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_endpoints.find(destination);
  if (it != m_endpoints.end()) it->second.failSend = fail;
}

void VirtualBackend::setConnectFailure(Endpoint source, bool fail) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_endpoints.find(source);
  if (it != m_endpoints.end()) it->second.failConnect = fail;
}

// The direction must match as well: a source's number given as a destination counts as not there.
// The pointer is used under the same m_mutex hold that found it.
const VirtualBackend::EndpointInfo* VirtualBackend::liveEndpoint(Endpoint endpoint,
                                                                 bool source) const {
  auto it = m_endpoints.find(endpoint);
  if (it == m_endpoints.end() || it->second.isSource != source || !it->second.present)
    return nullptr;
  return &it->second;
}

Status VirtualBackend::inject(Endpoint source, const std::uint8_t* bytes, int length) {
  if (!bytes || length <= 0) return kErrInvalidArgs;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_stop) return kErrShutDown;
  if (!liveEndpoint(source, true)) return kErrNoEndpoint;
  // Copies the bytes, so the caller's buffer is free again on return. Packets leave in the order
  // they were queued, across sources too.
  m_queue.push_back(Packet{source, std::vector<std::uint8_t>(bytes, bytes + length)});
  m_wake.notify_one();
  return kOk;
}

void VirtualBackend::flush() {
  std::unique_lock<std::mutex> lock(m_mutex);
  // An empty queue is not enough, because the last packet may be out of it and still with its
  // readers. Packets queued during the wait are waited for too, and a stop ends it. A read
  // callback must not call this: m_delivering stays true until that callback returns.
  m_drained.wait(lock, [this] { return m_stop || (m_queue.empty() && !m_delivering); });
}

int VirtualBackend::connectionCount(Endpoint source) const {
  std::lock_guard<std::mutex> lock(m_deliveryMutex);
  return int(std::count_if(m_connections.begin(), m_connections.end(),
                           [&](const Connection& c) { return c.source == source; }));
}

void VirtualBackend::snapshot() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_sources.clear();
  m_destinations.clear();
  // The map is ordered by endpoint number and numbers only go up, so the lists keep the order in
  // which the endpoints were added.
  for (const auto& [e, info] : m_endpoints) {
    if (!info.present) continue;
    (info.isSource ? m_sources : m_destinations).push_back(e);
  }
}

int VirtualBackend::sourceCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return int(m_sources.size());
}

int VirtualBackend::destinationCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return int(m_destinations.size());
}

Endpoint VirtualBackend::source(int index) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return index >= 0 && index < int(m_sources.size()) ? m_sources[size_t(index)] : 0;
}

Endpoint VirtualBackend::destination(int index) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return index >= 0 && index < int(m_destinations.size()) ? m_destinations[size_t(index)] : 0;
}

bool VirtualBackend::names(Endpoint endpoint, EndpointNames* out) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Looks among the endpoints themselves, not the snapshot lists, so a new endpoint has names
  // before the next snapshot().
  auto it = m_endpoints.find(endpoint);
  if (it == m_endpoints.end()) return false;
  if (out) *out = it->second.names;
  return true;
}

Status VirtualBackend::connect(Endpoint source, ReadProc proc, void* context) {
  if (!proc) return kErrInvalidArgs;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop) return kErrShutDown;
    const EndpointInfo* info = liveEndpoint(source, true);
    if (!info) return kErrNoEndpoint;
    // The simulated failure reuses the send error code, which tells it apart from an endpoint that
    // is not there.
    if (info->failConnect) return kErrSendFailed;
  }
  std::lock_guard<std::mutex> lock(m_deliveryMutex);
  for (const Connection& c : m_connections)
    if (c.source == source && c.context == context) return kErrInvalidArgs;
  m_connections.push_back(Connection{source, proc, context});
  return kOk;
}

Status VirtualBackend::disconnect(Endpoint source, void* context) {
  // The same lock covers a running delivery, so the context is out of use when this returns.
  std::lock_guard<std::mutex> lock(m_deliveryMutex);
  auto it = std::find_if(m_connections.begin(), m_connections.end(), [&](const Connection& c) {
    return c.source == source && c.context == context;
  });
  if (it == m_connections.end()) return kErrNotConnected;
  m_connections.erase(it);
  return kOk;
}

Status VirtualBackend::send(Endpoint destination, const std::uint8_t* bytes, int length) {
  if (!bytes || length <= 0) return kErrInvalidArgs;
  Receiver receiver;
  Endpoint loop = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop) return kErrShutDown;
    const EndpointInfo* info = liveEndpoint(destination, false);
    if (!info) return kErrNoEndpoint;
    if (info->failSend) return kErrSendFailed;
    // Copied so that the receiver runs without m_mutex and can call back into the backend.
    receiver = info->receiver;
    loop = info->loopSource;
  }
  if (receiver) receiver(bytes, length);
  // The packet now waits in the queue like one from outside; kOk means it was queued, not that a
  // reader has had it.
  if (loop) return inject(loop, bytes, length);
  return kOk;
}

void VirtualBackend::shutdown() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
    // Packets not yet delivered are dropped. Threads blocked in flush() are woken below and return
    // because of m_stop.
    m_queue.clear();
  }
  m_wake.notify_all();
  m_drained.notify_all();
  // A second call finds the thread already joined and passes by, so an explicit shutdown followed
  // by the destructor works.
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
  std::lock_guard<std::mutex> lock(m_deliveryMutex);
  m_connections.clear();
}

void VirtualBackend::run() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
    if (m_stop) break;
    Packet packet = std::move(m_queue.front());
    m_queue.pop_front();
    // Set before the lock is released; otherwise flush() could see an empty queue while this
    // packet is still on its way to the readers.
    m_delivering = true;
    // Readers run without m_mutex, so that they can inject or send, and so that it is not held
    // when m_deliveryMutex is taken.
    lock.unlock();
    {
      std::lock_guard<std::mutex> delivery(m_deliveryMutex);
      for (const Connection& c : m_connections)
        if (c.source == packet.source)
          c.proc(c.context, packet.bytes.data(), int(packet.bytes.size()));
    }
    lock.lock();
    m_delivering = false;
    if (m_queue.empty()) m_drained.notify_all();
  }
  m_delivering = false;
  m_drained.notify_all();
}

}  // namespace vireo::pmidi
