#pragma once
// Turns raw MIDI bytes, packet by packet, into event records. Only the
// message in progress is kept between packets.
//
// - Channel messages must be complete within one packet; there is no running
//   status, so stray data bytes are dropped. A status byte where a data byte
//   belongs cuts the message off: it is dropped and the status byte starts
//   the next one.
// - A SysEx (F0 ...) or continuation (F7 ...) ends at its first F7, so each
//   message is its own event, and may span packets. Realtime bytes inside it
//   are dropped (or, with `realtimeClosesSysEx`, end it). Any other status
//   byte ends it as if an F7 had come first.
// - A SysEx longer than the cap is dropped whole, counted, and the rest of it
//   up to its F7 is skipped.
// - System common and realtime bytes between messages are dropped.

#include "midi/HostTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Orr2Host {

class TMIDIByteParser {
 public:
  // Longest SysEx kept: several times the longest bulk chunk the console sends.
  static constexpr int kDefaultMaxSysEx = 64 * 1024;

  explicit TMIDIByteParser(bool realtimeClosesSysEx = false);
  virtual ~TMIDIByteParser();

  // Parses one packet.
  void parse(const std::uint8_t* bytes, int length);

  // Length of a message by its status byte.
  static int midi_msg_length(std::uint8_t status);

  void setMaxSysExLength(int bytes) { m_maxSysEx = bytes; }
  int maxSysExLength() const { return m_maxSysEx; }
  // SysEx messages dropped for exceeding the cap.
  std::uint64_t droppedOversizeSysEx() const { return m_droppedOversize.load(); }
  bool sysExInProgress() const { return m_sysex != nullptr; }

  // The owner of a queued event's long data: the whole message from its
  // opening F0/F7 on, kept in `reserved4` while the event is queued.
  using LongData = std::vector<std::uint8_t>;
  static LongData* takeLongData(tagMPEVENT& event);

 protected:
  // Receives one complete event. For a long event, `reserved4` holds the
  // LongData owner (see takeLongData), `longData` points to its first byte
  // and `length` counts the bytes after it. The receiver owns the long data.
  virtual void pushEvent(tagMPEVENT& event) = 0;

 private:
  // Parse one message or one stretch of a SysEx; both return the bytes consumed.
  int readShort(const std::uint8_t* p, int r);
  int readLong(const std::uint8_t* p, int r);
  void startLong(std::uint8_t first);
  void appendLong(const std::uint8_t* p, int n);
  void pushLongEvent(bool addTerminator);

  tagMPEVENT m_event{};
  std::unique_ptr<LongData> m_sysex;
  bool m_discarding = false;
  bool m_realtimeCloses;
  int m_maxSysEx = kDefaultMaxSysEx;
  std::atomic<std::uint64_t> m_droppedOversize{0};
};

}  // namespace Orr2Host
