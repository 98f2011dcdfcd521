/*
 * Carries MIDI bytes between the backend and the editor in both directions. Incoming packets are
 * parsed on the backend's thread; pushEvent copies a finished event as one fixed-size record into
 * a ring, and a pusher thread takes the records out and calls the reader. The ring object doubles
 * as the mutex for the wake-up condition variable. Output has no queue: the caller's thread sends,
 * and waits between the chunks of long data. An input must be disconnected before its pusher
 * thread is stopped.
 */
#include "midi/MidiTransport.h"

#include <QtGlobal>

#include <cstring>
#include <mutex>

namespace Orr2Host {

namespace {
constexpr int kRecord = int(sizeof(tagMPEVENT));
std::atomic<std::int64_t> g_chunkPauseMs{100};
std::atomic<TMacMIDI::PauseProc> g_pauseProc{nullptr};

void waitOut(std::chrono::steady_clock::time_point handedOver, std::chrono::milliseconds pause) {
  while (std::chrono::steady_clock::now() - handedOver < pause)
    std::this_thread::sleep_for(pause - (std::chrono::steady_clock::now() - handedOver));
}
}  // namespace

// --- pusher thread ---

TMIDIEventPushThread::TMIDIEventPushThread(TMIDITransport* transport)
    : m_transport(transport), m_ring(kRingBytes, false) {}

// Only waits: run() returns on a kMPEventIdle record alone, so one must be queued before a started
// thread is destroyed.
TMIDIEventPushThread::~TMIDIEventPushThread() { join(); }

void TMIDIEventPushThread::start() {
  m_thread = std::thread([this] { run(); });
}

void TMIDIEventPushThread::join() {
  if (m_thread.joinable()) m_thread.join();
}

void TMIDIEventPushThread::run() {
  std::unique_lock<CircularBuffer> lock(m_ring);
  for (;;) {
    tagMPEVENT record;
    while (m_ring.avail() < kRecord) m_wake.wait(lock);
    m_ring.read(&record, kRecord);
    // Unlocked during delivery, so that a slow reader does not block pushEvent on the backend's
    // thread.
    lock.unlock();
    if (record.type == kMPEventIdle) return;
    m_transport->reportDrops();
    m_transport->doEvent(&record, false);
    lock.lock();
  }
}

// --- transport ---

TMIDITransport::TMIDITransport() = default;

TMIDITransport::~TMIDITransport() { stopPusherThread(); }

long TMIDITransport::read(int length, const std::uint8_t* bytes) {
  parse(bytes, length);
  return 0;
}

// Takes over the event's long data: it travels on with the queued record, or is freed here when
// the ring is full or no pusher runs.
void TMIDITransport::pushEvent(tagMPEVENT& event) {
  bool queued = false;
  if (m_pusher) {
    CircularBuffer& ring = m_pusher->ring();
    {
      std::lock_guard<CircularBuffer> lock(ring);
      // Keep room for one more record: the quit record of stopPusherThread.
      if (ring.space() >= 2 * kRecord) {
        ring.write(&event, kRecord);
        queued = true;
      }
    }
    m_pusher->wake().notify_all();
  }
  if (!queued) {
    delete takeLongData(event);
    m_dropped.fetch_add(1);
  }
}

bool TMIDITransport::startPusherThread() {
  if (m_pusher) return true;
  m_pusher = new TMIDIEventPushThread(this);
  m_pusher->start();
  return true;
}

// Ends the thread through a quit record, so events queued earlier are still delivered. Must not be
// called from the pusher thread, and so not from midiIn, because a thread cannot join itself.
void TMIDITransport::stopPusherThread() {
  if (!m_pusher) return;
  CircularBuffer& ring = m_pusher->ring();
  tagMPEVENT quit{};
  quit.type = kMPEventIdle;
  ring.lock();
  // Unlocks while it sleeps, since the pusher needs the same lock to take records out and make
  // room.
  while (ring.space() < kRecord) {
    ring.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ring.lock();
  }
  ring.write(&quit, kRecord);
  ring.unlock();
  m_pusher->wake().notify_all();
  m_pusher->join();
  // Records queued behind the quit record are never delivered: free their data.
  tagMPEVENT rest;
  while (ring.read(&rest, kRecord) == kRecord)
    if (isLongEvent(rest.type)) delete takeLongData(rest);
  delete m_pusher;
  m_pusher = nullptr;
  reportDrops();
}

// Unless `raw` is set, the reader sees the long data without its first byte: 10 stored bytes
// arrive with a length of 9. The data is freed as soon as midiIn returns, so a reader that needs
// it longer must copy it.
void TMIDITransport::doEvent(tagMPEVENT* event, bool raw) {
  LongData* owner = nullptr;
  if (isLongEvent(event->type) && !raw) {
    owner = takeLongData(*event);
    if (owner) {
      event->longData = owner->data() + 1;
      event->length = UInt32(owner->size() - 1);
    }
  }
  if (m_reader) m_reader->midiIn(event);
  delete owner;
}

void TMIDITransport::reportDrops() {
  const std::uint64_t dropped = m_dropped.load();
  if (dropped != m_reportedDropped) {
    qWarning("MIDI input: %llu event(s) dropped because the input queue was full",
             static_cast<unsigned long long>(dropped - m_reportedDropped));
    m_reportedDropped = dropped;
  }
  const std::uint64_t oversize = droppedOversizeSysEx();
  if (oversize != m_reportedOversize) {
    qWarning("MIDI input: %llu SysEx message(s) longer than %d bytes dropped",
             static_cast<unsigned long long>(oversize - m_reportedOversize), maxSysExLength());
    m_reportedOversize = oversize;
  }
}

// --- platform transport ---

TMacMIDI::TMacMIDI() = default;

TMacMIDI::~TMacMIDI() {
  closeInput();
  stopPusherThread();
  closeOutput();
}

void TMacMIDI::midiReadearProc(void* connectionContext, const std::uint8_t* bytes, int length) {
  if (connectionContext && length > 0)
    static_cast<TMacMIDI*>(connectionContext)->read(length, bytes);
}

bool TMacMIDI::openInput(UInt32 portId, TMIDIReaderRefConInterface* reader) {
  vireo::pmidi::Backend* client = vireo::pmidi::client();
  // Port ids count from 1 and the backend's indices from 0: id 3 is source 2, and id 0 means no
  // port.
  if (!client || portId == 0 || m_source) return false;
  const vireo::pmidi::Endpoint source = client->source(int(portId) - 1);
  if (!source) return false;
  // Reader and pusher must be ready before connect, because packets may arrive at once and
  // pushEvent drops events when there is no pusher.
  m_reader = reader;
  startPusherThread();
  if (client->connect(source, &TMacMIDI::midiReadearProc, this) != vireo::pmidi::kOk) {
    closeInput();
    return false;
  }
  m_source = source;
  return true;
}

// Disconnects first, so that nothing is pushed while the pusher is being deleted. Can be called
// again, or without an open source.
void TMacMIDI::closeInput() {
  if (m_source) {
    if (vireo::pmidi::Backend* client = vireo::pmidi::client()) client->disconnect(m_source, this);
    m_source = 0;
  }
  stopPusherThread();
}

bool TMacMIDI::openOutput(UInt32 portId) {
  vireo::pmidi::Backend* client = vireo::pmidi::client();
  if (!client || portId == 0) return false;
  m_destination = client->destination(int(portId) - 1);
  return m_destination != 0;
}

void TMacMIDI::closeOutput() { m_destination = 0; }

void TMacMIDI::setChunkPause(std::chrono::milliseconds pause) {
  g_chunkPauseMs.store(pause.count());
}

std::chrono::milliseconds TMacMIDI::chunkPause() {
  return std::chrono::milliseconds(g_chunkPauseMs.load());
}

void TMacMIDI::setPauseProc(PauseProc proc) { g_pauseProc.store(proc); }

// Here the status byte is not part of `length`. With a status and 5000 bytes, total is 5001: the
// first chunk holds the status and 4095 bytes, the second the other 905, sent straight from the
// caller's buffer. A failed chunk ends the stream.
bool TMacMIDI::outputData(int length, const std::uint8_t* bytes, std::uint8_t status) {
  vireo::pmidi::Backend* client = vireo::pmidi::client();
  if (!client || !m_destination) return false;
  int total = status ? length + 1 : length;
  if (total <= 0 || length < 0 || (length > 0 && !bytes)) return false;
  std::uint8_t packet[kChunkBytes];
  for (;;) {
    const int chunk = total < kChunkBytes ? total : kChunkBytes;
    const std::uint8_t* data = bytes;
    int used = chunk;
    if (status) {
      packet[0] = status;
      if (chunk > 1) std::memcpy(packet + 1, bytes, size_t(chunk - 1));
      data = packet;
      used = chunk - 1;
    }
    const auto handedOver = std::chrono::steady_clock::now();
    const bool ok = client->send(m_destination, data, chunk) == vireo::pmidi::kOk;
    if (total == chunk) return ok;
    if (!ok) return false;
    // Give the receiver time to take in a long stream chunk by chunk.
    const PauseProc wait = g_pauseProc.load();
    (wait ? wait : &waitOut)(handedOver, chunkPause());
    total -= chunk;
    bytes += used;
    status = 0;
  }
}

// Here `length` includes the status: length 3 with a status copies 2 bytes. Length 1 with a status
// needs no `bytes`.
bool TMacMIDI::outputData2(int length, const std::uint8_t* bytes, std::uint8_t status) {
  vireo::pmidi::Backend* client = vireo::pmidi::client();
  if (!client || !m_destination || length <= 0 || length > kPacketRoom) return false;
  std::uint8_t packet[kPacketRoom];
  int n = 0;
  if (status) packet[n++] = status;
  const int copy = length - n;
  if (copy > 0) {
    if (!bytes) return false;
    std::memcpy(packet + n, bytes, size_t(copy));
  }
  return client->send(m_destination, packet, length) == vireo::pmidi::kOk;
}

TMIDITransport* MIDITransportInstance() { return new TMacMIDI; }

vireo::pmidi::Backend* createMIDIClient() { return vireo::pmidi::createClient("MIDI Client"); }

}  // namespace Orr2Host
