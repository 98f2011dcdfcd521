#pragma once
// In-process MIDI backend. Endpoints are made by code: a source is fed with
// `inject`, whose packets reach the connected readers on the backend's own
// thread, in order; a destination hands every packet sent to it to its
// receiver on the sender's thread (or fails when told to). A loopback joins a
// destination to a source, like a cable from an output back to an input.

#include "platform/midi/MidiBackend.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace vireo::pmidi {

class VirtualBackend : public Backend {
 public:
  using Receiver = std::function<void(const std::uint8_t* bytes, int length)>;

  VirtualBackend();
  ~VirtualBackend() override;

  const char* kind() const override { return "virtual"; }

  // --- endpoints (any thread) ---
  // A null name leaves that name missing.
  Endpoint addSource(const char* device, const char* name);
  Endpoint addDestination(const char* device, const char* name, Receiver receiver = {});
  // A destination whose packets come out of `source` (see `inject`).
  Endpoint addLoopback(Endpoint source, const char* device, const char* name);
  // Removes an endpoint from the system; it stays in the snapshot until the
  // next `snapshot()`, but connecting to it or sending to it fails.
  void removeEndpoint(Endpoint endpoint);
  // Makes every send to the destination fail (or succeed again).
  void setSendFailure(Endpoint destination, bool fail);
  // Makes every connect to the source fail (or succeed again).
  void setConnectFailure(Endpoint source, bool fail);

  // Queues one packet from a source; connected readers get it on the
  // backend thread. Fails for an unknown source or an empty packet.
  Status inject(Endpoint source, const std::uint8_t* bytes, int length);
  // Waits until every packet injected so far has been delivered.
  void flush();
  // Number of live connections of a source.
  int connectionCount(Endpoint source) const;

  // --- Backend ---
  void snapshot() override;
  int sourceCount() const override;
  int destinationCount() const override;
  Endpoint source(int index) const override;
  Endpoint destination(int index) const override;
  bool names(Endpoint endpoint, EndpointNames* out) const override;
  Status connect(Endpoint source, ReadProc proc, void* context) override;
  Status disconnect(Endpoint source, void* context) override;
  Status send(Endpoint destination, const std::uint8_t* bytes, int length) override;
  void shutdown() override;

 private:
  struct EndpointInfo {
    bool isSource = false;
    bool present = true;
    bool failSend = false;
    bool failConnect = false;
    EndpointNames names;
    Receiver receiver;
    Endpoint loopSource = 0;
  };
  struct Connection {
    Endpoint source;
    ReadProc proc;
    void* context;
  };
  struct Packet {
    Endpoint source;
    std::vector<std::uint8_t> bytes;
  };

  void run();
  // The present endpoint of that direction, or null; m_mutex held.
  const EndpointInfo* liveEndpoint(Endpoint endpoint, bool source) const;

  mutable std::mutex m_mutex;         // endpoints, snapshot, queue
  std::condition_variable m_wake;     // queue has packets / stop
  std::condition_variable m_drained;  // queue became empty
  std::map<Endpoint, EndpointInfo> m_endpoints;
  std::vector<Endpoint> m_sources;       // snapshot
  std::vector<Endpoint> m_destinations;  // snapshot
  std::deque<Packet> m_queue;
  bool m_delivering = false;
  bool m_stop = false;
  Endpoint m_nextEndpoint = 1;

  // Held while a packet is delivered, so that `disconnect` waits for a
  // delivery in progress. Never taken while m_mutex is held.
  mutable std::mutex m_deliveryMutex;
  std::vector<Connection> m_connections;  // guarded by m_deliveryMutex

  std::thread m_thread;
};

}  // namespace vireo::pmidi
