#pragma once
// One MIDI port's byte transport. `TMIDITransport` parses incoming packets
// into events, queues them in a ring and hands them to the port's reader on a
// pusher thread of its own, so the backend's read thread never waits for the
// editor. `TMacMIDI` adds what touches the MIDI system: connecting to one
// source and sending to one destination.

#include "midi/CircularBuffer.h"
#include "midi/HostTypes.h"
#include "midi/MidiParser.h"
#include "platform/midi/MidiBackend.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <thread>

namespace Orr2Host {

// Receives the parsed events of a transport, on its pusher thread.
class TMIDIReaderRefConInterface {
 public:
  virtual void midiIn(tagMPEVENT* event) = 0;
  virtual ~TMIDIReaderRefConInterface() = default;
};

class TMIDITransport;

// The pusher thread of one input. It runs at the normal priority: an
// unprivileged process on Linux cannot lift a thread above the normal
// scheduling class, and the delivery figures in the benchmarks need no more.
class TMIDIEventPushThread {
 public:
  static constexpr int kRingBytes = 960 * int(sizeof(tagMPEVENT));

  explicit TMIDIEventPushThread(TMIDITransport* transport);
  ~TMIDIEventPushThread();

  void start();
  void join();
  CircularBuffer& ring() { return m_ring; }
  std::condition_variable_any& wake() { return m_wake; }

 private:
  void run();

  TMIDITransport* m_transport;
  CircularBuffer m_ring;
  std::condition_variable_any m_wake;
  std::thread m_thread;
};

class TMIDITransport : protected TMIDIByteParser {
 public:
  TMIDITransport();
  ~TMIDITransport() override;
  TMIDITransport(const TMIDITransport&) = delete;
  TMIDITransport& operator=(const TMIDITransport&) = delete;

  virtual bool openInput(UInt32 portId, TMIDIReaderRefConInterface* reader) = 0;
  virtual void closeInput() = 0;
  virtual bool openOutput(UInt32 portId) = 0;
  virtual void closeOutput() = 0;
  virtual bool outputData(int length, const std::uint8_t* bytes, std::uint8_t status) = 0;

  // Parses one packet of raw bytes; always 0. Called on the backend's thread.
  virtual long read(int length, const std::uint8_t* bytes);

  using TMIDIByteParser::droppedOversizeSysEx;
  using TMIDIByteParser::midi_msg_length;
  using TMIDIByteParser::setMaxSysExLength;

  bool startPusherThread();
  void stopPusherThread();
  bool pusherRunning() const { return m_pusher != nullptr; }

  // Hands one event to the reader (on the pusher thread) and then frees its
  // long data. `raw`: the event's long data is not the transport's own.
  void doEvent(tagMPEVENT* event, bool raw);

  // Events dropped because the ring was full.
  std::uint64_t droppedEvents() const { return m_dropped.load(); }

  // Called by the pusher thread after each wake: warns once per new drop.
  void reportDrops();

 protected:
  void pushEvent(tagMPEVENT& event) override;

  TMIDIReaderRefConInterface* m_reader = nullptr;
  TMIDIEventPushThread* m_pusher = nullptr;

 private:
  std::atomic<std::uint64_t> m_dropped{0};
  std::uint64_t m_reportedDropped = 0;   // pusher thread only
  std::uint64_t m_reportedOversize = 0;  // pusher thread only
};

// The transport over the process's MIDI system (platform/midi).
class TMacMIDI : public TMIDITransport {
 public:
  static constexpr int kChunkBytes = 4096;
  static constexpr int kPacketRoom = 4098;

  TMacMIDI();
  ~TMacMIDI() override;

  bool openInput(UInt32 portId, TMIDIReaderRefConInterface* reader) override;
  void closeInput() override;
  bool openOutput(UInt32 portId) override;
  void closeOutput() override;
  bool outputData(int length, const std::uint8_t* bytes, std::uint8_t status) override;
  // Sends one packet of `length` bytes (the status byte, when not 0, counts
  // as the first); false when it does not fit the packet room.
  bool outputData2(int length, const std::uint8_t* bytes, std::uint8_t status);

  // The pause between the chunks of a long stream (100 ms; tests shorten it).
  static void setChunkPause(std::chrono::milliseconds pause);
  static std::chrono::milliseconds chunkPause();
  // Waits until `pause` has passed since a chunk was handed over. Tests put
  // in their own to see the pause asked for without waiting; null: the real wait.
  typedef void (*PauseProc)(std::chrono::steady_clock::time_point handedOver,
                            std::chrono::milliseconds pause);
  static void setPauseProc(PauseProc proc);

  static void midiReadearProc(void* connectionContext, const std::uint8_t* bytes, int length);

 private:
  vireo::pmidi::Endpoint m_destination = 0;
  vireo::pmidi::Endpoint m_source = 0;
};

// Makes the transport of a port.
TMIDITransport* MIDITransportInstance();

// Makes the process's MIDI client ("MIDI Client"): the ALSA sequencer when it
// opens, otherwise the empty virtual system.
vireo::pmidi::Backend* createMIDIClient();

}  // namespace Orr2Host
