/*
 * Lists ALSA sequencer ports, receives from the subscribed ones on its own thread and sends raw
 * bytes out. openAlsaBackend opens the client, two ports and an eventfd and hands them to an
 * AlsaBackend, which closes the handle and the descriptor in shutdown(). The receive thread turns
 * each event into bytes under m_seqMutex, then calls the matching readers under m_connMutex. Where
 * both locks are held, m_connMutex is taken first. A read callback may send, but must not connect,
 * disconnect or shut down, because it already runs under m_connMutex.
 */
#include "platform/midi/AlsaMidiBackend.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace vireo::pmidi {

namespace {

constexpr const char* kSequencerDevice = "/dev/snd/seq";

// Endpoint reference of a sequencer address; never 0.
Endpoint endpointOf(int client, int port) { return Endpoint((client << 8) | port) + 1; }
// Both undo endpointOf, first taking off the 1 that keeps a reference above 0. Client 20, port 1
// is stored as (20 << 8 | 1) + 1 = 5122; 5121 >> 8 gives 20 again and 5121 & 0xFF gives 1.
int clientOf(Endpoint e) { return int((e - 1) >> 8); }
int portOf(Endpoint e) { return int((e - 1) & 0xFF); }

class AlsaBackend : public Backend {
 public:
  AlsaBackend(snd_seq_t* seq, int inPort, int outPort, int wakeFd)
      : m_seq(seq), m_inPort(inPort), m_outPort(outPort), m_wakeFd(wakeFd) {
    m_self = snd_seq_client_id(seq);
    snd_midi_event_new(256, &m_decoder);
    // Turns running status off, so that a decoded packet starts with its own status byte and can
    // be read without the one before it.
    snd_midi_event_no_status(m_decoder, 1);
    snd_midi_event_new(16, &m_encoder);
    // Started last: run() uses the handle and the decoder, so both must be ready before the thread
    // exists.
    m_thread = std::thread([this] { run(); });
  }
  ~AlsaBackend() override { shutdown(); }

  const char* kind() const override { return "alsa"; }

  // Fills both lists as locals under m_seqMutex and moves them in under m_snapshotMutex, so the
  // lookups never see a half-filled list and do not wait for the sequencer queries.
  void snapshot() override {
    std::vector<Entry> sources, destinations;
    {
      std::lock_guard<std::mutex> lock(m_seqMutex);
      snd_seq_client_info_t* cinfo = nullptr;
      snd_seq_port_info_t* pinfo = nullptr;
      snd_seq_client_info_malloc(&cinfo);
      snd_seq_port_info_malloc(&pinfo);
      // The query looks for the next client above the given number, so -1 starts the walk; a
      // negative result ends it. The port walk works the same way.
      snd_seq_client_info_set_client(cinfo, -1);
      while (snd_seq_query_next_client(m_seq, cinfo) >= 0) {
        const int client = snd_seq_client_info_get_client(cinfo);
        if (client == m_self || client == SND_SEQ_CLIENT_SYSTEM) continue;
        const char* device = snd_seq_client_info_get_name(cinfo);
        snd_seq_port_info_set_client(pinfo, client);
        snd_seq_port_info_set_port(pinfo, -1);
        while (snd_seq_query_next_port(m_seq, pinfo) >= 0) {
          const unsigned caps = snd_seq_port_info_get_capability(pinfo);
          if (caps & SND_SEQ_PORT_CAP_NO_EXPORT) continue;
          Entry entry;
          entry.endpoint = endpointOf(client, snd_seq_port_info_get_port(pinfo));
          if (device) {
            entry.names.device = device;
            entry.names.hasDevice = true;
          }
          if (const char* name = snd_seq_port_info_get_name(pinfo)) {
            entry.names.endpoint = name;
            entry.names.hasEndpoint = true;
          }
          // A direction needs both flags, since READ or WRITE without its SUBS flag does not
          // permit a subscription. A port with all four goes into both lists under one endpoint
          // value.
          const unsigned in = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
          const unsigned out = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
          if ((caps & in) == in) sources.push_back(entry);
          if ((caps & out) == out) destinations.push_back(entry);
        }
      }
      snd_seq_port_info_free(pinfo);
      snd_seq_client_info_free(cinfo);
    }
    std::lock_guard<std::mutex> lock(m_snapshotMutex);
    m_sources = std::move(sources);
    m_destinations = std::move(destinations);
  }

  int sourceCount() const override {
    std::lock_guard<std::mutex> lock(m_snapshotMutex);
    return int(m_sources.size());
  }
  int destinationCount() const override {
    std::lock_guard<std::mutex> lock(m_snapshotMutex);
    return int(m_destinations.size());
  }
  Endpoint source(int index) const override {
    std::lock_guard<std::mutex> lock(m_snapshotMutex);
    return index >= 0 && index < int(m_sources.size()) ? m_sources[size_t(index)].endpoint : 0;
  }
  Endpoint destination(int index) const override {
    std::lock_guard<std::mutex> lock(m_snapshotMutex);
    return index >= 0 && index < int(m_destinations.size()) ? m_destinations[size_t(index)].endpoint
                                                            : 0;
  }
  bool names(Endpoint endpoint, EndpointNames* out) const override {
    std::lock_guard<std::mutex> lock(m_snapshotMutex);
    for (const auto* list : {&m_sources, &m_destinations})
      for (const Entry& e : *list)
        if (e.endpoint == endpoint) {
          if (out) *out = e.names;
          return true;
        }
    return false;
  }

  // Readers of one source share a single sequencer subscription: the first connection makes it,
  // later ones just join the list. The context identifies a connection, so a repeated source and
  // context pair is refused even with another proc.
  Status connect(Endpoint source, ReadProc proc, void* context) override {
    if (!proc || source == 0) return kErrInvalidArgs;
    std::lock_guard<std::mutex> conn(m_connMutex);
    if (m_stopped) return kErrShutDown;
    auto& list = m_connections[source];
    for (const auto& c : list)
      if (c.context == context) return kErrInvalidArgs;
    if (list.empty()) {
      std::lock_guard<std::mutex> lock(m_seqMutex);
      if (snd_seq_connect_from(m_seq, m_inPort, clientOf(source), portOf(source)) < 0) {
        // Takes out the empty list that operator[] made above, so that the map holds just sources
        // with a reader.
        m_connections.erase(source);
        return kErrNoEndpoint;
      }
    }
    list.push_back(Connection{proc, context});
    return kOk;
  }

  // The subscription ends with the source's last reader. Taking m_connMutex waits for a delivery
  // in progress, which lets the caller free its context after the return.
  Status disconnect(Endpoint source, void* context) override {
    std::lock_guard<std::mutex> conn(m_connMutex);
    auto it = m_connections.find(source);
    if (it == m_connections.end()) return kErrNotConnected;
    auto& list = it->second;
    auto c = std::find_if(list.begin(), list.end(),
                          [&](const Connection& x) { return x.context == context; });
    if (c == list.end()) return kErrNotConnected;
    list.erase(c);
    if (list.empty()) {
      // `list` refers into this map entry and is gone after the erase, so the lines below go by
      // `source`.
      m_connections.erase(it);
      std::lock_guard<std::mutex> lock(m_seqMutex);
      snd_seq_disconnect_from(m_seq, m_inPort, clientOf(source), portOf(source));
    }
    return kOk;
  }

  Status send(Endpoint destination, const std::uint8_t* bytes, int length) override {
    if (!bytes || length <= 0 || destination == 0) return kErrInvalidArgs;
    std::lock_guard<std::mutex> lock(m_seqMutex);
    // Tested with m_seqMutex held: shutdown() sets the flag before it takes this lock to close the
    // handle, so a send that reads false here finishes before the close.
    if (m_stopped) return kErrShutDown;
    // SysEx and the continuation of a long stream travel as one raw event;
    // everything else is encoded message by message.
    if (bytes[0] == 0xF0 || bytes[0] < 0x80 || bytes[0] == 0xF7) {
      snd_seq_event_t ev;
      snd_seq_ev_clear(&ev);
      // The event stores the pointer, not a copy, so the caller's bytes must last until output()
      // returns.
      snd_seq_ev_set_sysex(&ev, unsigned(length), const_cast<std::uint8_t*>(bytes));
      return output(&ev, destination);
    }
    // Clears a half-encoded message or running status left by an earlier send, which would
    // otherwise join onto this packet.
    snd_midi_event_reset_encode(m_encoder);
    long pos = 0;
    // Each round takes the bytes of one message. For 90 3C 40 80 3C 00 the first round uses 3
    // bytes and sends a note-on, the second uses 3 and sends a note-off. A failure midway leaves
    // the earlier messages sent.
    while (pos < length) {
      snd_seq_event_t ev;
      snd_seq_ev_clear(&ev);
      const long used = snd_midi_event_encode(m_encoder, bytes + pos, length - pos, &ev);
      if (used <= 0) return kErrSendFailed;
      pos += used;
      if (ev.type != SND_SEQ_EVENT_NONE) {
        const Status s = output(&ev, destination);
        if (s != kOk) return s;
      }
    }
    return kOk;
  }

  // The order is flag, wake, join, free. m_connMutex is released before the join because the
  // thread may need it to finish a delivery. After the join nothing reads events, so the coders
  // and the handle can go. The flag turns the destructor's call into a no-op after an explicit
  // shutdown.
  void shutdown() override {
    {
      std::lock_guard<std::mutex> conn(m_connMutex);
      if (m_stopped) return;
      m_stopped = true;
    }
    const std::uint64_t one = 1;
    (void)!::write(m_wakeFd, &one, sizeof one);
    if (m_thread.joinable()) m_thread.join();
    std::lock_guard<std::mutex> conn(m_connMutex);
    m_connections.clear();
    std::lock_guard<std::mutex> lock(m_seqMutex);
    snd_midi_event_free(m_decoder);
    snd_midi_event_free(m_encoder);
    snd_seq_close(m_seq);
    ::close(m_wakeFd);
  }

 private:
  struct Entry {
    Endpoint endpoint = 0;
    EndpointNames names;
  };
  struct Connection {
    ReadProc proc;
    void* context;
  };

  // Caller holds m_seqMutex.
  Status output(snd_seq_event_t* ev, Endpoint destination) {
    snd_seq_ev_set_source(ev, m_outPort);
    snd_seq_ev_set_dest(ev, clientOf(destination), portOf(destination));
    // Bypasses the timed queues, so the event is delivered at once.
    snd_seq_ev_set_direct(ev);
    // The handle is non-blocking, so a full output gives EAGAIN. 200 tries with a 1 ms pause after
    // each leave about 0.2 s for room to appear; another error ends the send at once.
    for (int attempt = 0; attempt < 200; ++attempt) {
      const int r = snd_seq_event_output_direct(m_seq, ev);
      if (r >= 0) return kOk;
      if (r != -EAGAIN) return kErrSendFailed;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return kErrSendFailed;
  }

  void run() {
    std::vector<pollfd> fds;
    {
      std::lock_guard<std::mutex> lock(m_seqMutex);
      const int n = snd_seq_poll_descriptors_count(m_seq, POLLIN);
      // Slot 0 is the wake descriptor; the sequencer's own follow from slot 1.
      fds.resize(size_t(std::max(n, 0)) + 1);
      snd_seq_poll_descriptors(m_seq, fds.data() + 1, unsigned(n), POLLIN);
    }
    fds[0] = pollfd{m_wakeFd, POLLIN, 0};
    std::vector<std::uint8_t> packet;
    std::uint8_t buffer[256];
    for (;;) {
      if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0 && errno != EINTR) break;
      if (fds[0].revents & POLLIN) break;
      // One wake-up can stand for several events, so input is read until the call fails, which it
      // does when nothing is left.
      for (;;) {
        Endpoint from = 0;
        packet.clear();
        {
          std::lock_guard<std::mutex> lock(m_seqMutex);
          snd_seq_event_t* ev = nullptr;
          if (snd_seq_event_input(m_seq, &ev) < 0 || !ev) break;
          from = endpointOf(ev->source.client, ev->source.port);
          if (ev->type == SND_SEQ_EVENT_SYSEX) {
            const auto* p = static_cast<const std::uint8_t*>(ev->data.ext.ptr);
            // Copied because the event's memory belongs to alsa-lib and a later input call may
            // reuse it. The copy also lets m_seqMutex go before the readers run, so a reader can
            // send.
            packet.assign(p, p + ev->data.ext.len);
          } else {
            // An event with no MIDI byte form gives a negative count; the packet then stays empty
            // and is skipped.
            const long n = snd_midi_event_decode(m_decoder, buffer, sizeof buffer, ev);
            if (n > 0) packet.assign(buffer, buffer + n);
          }
        }
        if (packet.empty()) continue;
        std::lock_guard<std::mutex> conn(m_connMutex);
        // An event can still be queued after its source was disconnected; it finds no entry here
        // and is dropped.
        auto it = m_connections.find(from);
        if (it != m_connections.end())
          for (const Connection& c : it->second)
            c.proc(c.context, packet.data(), int(packet.size()));
      }
    }
  }

  snd_seq_t* m_seq;
  int m_self = -1;
  int m_inPort;
  int m_outPort;
  int m_wakeFd;
  snd_midi_event_t* m_decoder = nullptr;
  snd_midi_event_t* m_encoder = nullptr;
  std::mutex m_seqMutex;  // every call on the sequencer handle
  mutable std::mutex m_snapshotMutex;
  std::vector<Entry> m_sources;
  std::vector<Entry> m_destinations;
  std::mutex m_connMutex;  // connections; held while a packet is delivered
  std::map<Endpoint, std::vector<Connection>> m_connections;
  // Atomic because connect() reads it under m_connMutex and send() under m_seqMutex.
  std::atomic<bool> m_stopped{false};
  std::thread m_thread;
};

}  // namespace

std::unique_ptr<Backend> openAlsaBackend(const char* name) {
  // Test the device first, so that a machine without a sequencer neither
  // makes alsa-lib print an error nor counts as a failure.
  const int fd = ::open(kSequencerDevice, O_RDWR | O_CLOEXEC);
  if (fd < 0) return nullptr;
  ::close(fd);
  snd_seq_t* seq = nullptr;
  // run() and output() rely on non-blocking mode: an empty input or a full output returns an error
  // instead of waiting with m_seqMutex held.
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0 || !seq)
    return nullptr;
  snd_seq_set_client_name(seq, name ? name : "MIDI Client");
  // Capabilities are named from the other client's side: others write into the input port and read
  // from the output port.
  const int inPort = snd_seq_create_simple_port(
      seq, "Input port", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  const int outPort = snd_seq_create_simple_port(
      seq, "Output port", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  const int wakeFd = ::eventfd(0, EFD_CLOEXEC);
  if (inPort < 0 || outPort < 0 || wakeFd < 0) {
    if (wakeFd >= 0) ::close(wakeFd);
    snd_seq_close(seq);
    return nullptr;
  }
  return std::make_unique<AlsaBackend>(seq, inPort, outPort, wakeFd);
}

}  // namespace vireo::pmidi
