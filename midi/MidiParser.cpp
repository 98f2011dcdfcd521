#include "midi/MidiParser.h"

#include <cstring>

namespace Orr2Host {

namespace {
const std::uint8_t kLengthTable[32] = {
    // high nibble 0x0-0xF
    1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 2, 2, 3, 1,
    // 0xF0-0xFF by low nibble
    1, 1, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

const UInt32 kTypeByNibble[8] = {
    kMPEventNoteOff,       kMPEventNoteOn,          kMPEventPolyPressure, kMPEventControlChange,
    kMPEventProgramChange, kMPEventChannelPressure, kMPEventPitchBend,    0};
}  // namespace

TMIDIByteParser::TMIDIByteParser(bool realtimeClosesSysEx) : m_realtimeCloses(realtimeClosesSysEx) {
  m_event.type = kMPEventIdle;
}

TMIDIByteParser::~TMIDIByteParser() = default;

int TMIDIByteParser::midi_msg_length(std::uint8_t status) {
  const int hi = status >> 4;
  return hi == 0xF ? kLengthTable[16 + (status & 0x0F)] : kLengthTable[hi];
}

TMIDIByteParser::LongData* TMIDIByteParser::takeLongData(tagMPEVENT& event) {
  auto* owner = reinterpret_cast<LongData*>(static_cast<std::uintptr_t>(event.reserved4));
  event.reserved4 = 0;
  return owner;
}

void TMIDIByteParser::parse(const std::uint8_t* p, int n) {
  if (!p || n <= 0) return;
  int i = 0;
  while (i < n) {
    const std::uint8_t b = p[i];
    if (m_discarding) {
      // The rest of an oversized SysEx, up to and including its F7.
      if (b < 0x80 || b >= 0xF8) {
        ++i;
        continue;
      }
      m_discarding = false;
      if (b == 0xF7) ++i;
      continue;
    }
    if (m_sysex) {
      i += readLong(p + i, n - i);
      continue;
    }
    if (b < 0x80) {
      // Stray data bytes: no running status.
      while (i < n && p[i] < 0x80) ++i;
      continue;
    }
    if (b < 0xF0) {
      i += readShort(p + i, n - i);
      continue;
    }
    if (b == 0xF0 || b == 0xF7) {
      i += readLong(p + i, n - i);
      continue;
    }
    ++i;  // system common and realtime between messages
  }
}

int TMIDIByteParser::readShort(const std::uint8_t* p, int r) {
  const int m = midi_msg_length(p[0]);
  std::uint8_t data[2] = {0, 0};
  int got = 0;
  int i = 1;
  while (got < m - 1) {
    if (i >= r) return r;  // cut off by the end of the packet: dropped with the rest
    const std::uint8_t b = p[i];
    if (b >= 0xF8) {  // realtime between the bytes of a message
      ++i;
      continue;
    }
    if (b >= 0x80) return i;  // cut off by a status byte, which starts the next message
    data[got++] = b;
    ++i;
  }
  m_event.type = kTypeByNibble[(p[0] >> 4) - 8];
  m_event.channel = p[0] & 0x0F;
  m_event.length = 0;
  m_event.longData = nullptr;
  m_event.reserved4 = 0;
  m_event.shortData[0] = data[0];
  m_event.shortData[1] = m >= 3 ? data[1] : 0;
  m_event.shortData[2] = 0;
  m_event.shortData[3] = 0;
  tagMPEVENT event = m_event;
  m_event.type = kMPEventIdle;
  pushEvent(event);
  return i;
}

int TMIDIByteParser::readLong(const std::uint8_t* p, int r) {
  int i = 0;
  if (!m_sysex) {  // idle: p[0] is the opening F0 or F7
    startLong(p[0]);
    i = 1;
  }
  int j = i;
  while (j < r && p[j] < 0x80) ++j;
  appendLong(p + i, j - i);
  if (!m_sysex)  // dropped as oversized: the rest is skipped up to its F7
    return j;
  if (j == r) return r;  // the message goes on in the next packet
  const std::uint8_t s = p[j];
  if (s >= 0xF8 && !m_realtimeCloses) return j + 1;  // realtime inside a SysEx: dropped
  if (s == 0xF7) {
    appendLong(&s, 1);
    if (m_sysex)
      pushLongEvent(false);
    else
      m_discarding = false;
    return j + 1;
  }
  // Any other status ends the SysEx; the byte is parsed again, now idle.
  pushLongEvent(true);
  return j;
}

void TMIDIByteParser::startLong(std::uint8_t first) {
  m_sysex = std::make_unique<LongData>();
  m_sysex->reserve(64);
  m_sysex->push_back(first);
  m_event.type = first == 0xF0 ? kMPEventSysEx : kMPEventSysExContinuation;
  m_event.channel = 0;
  std::memset(m_event.shortData, 0, 4);
}

void TMIDIByteParser::appendLong(const std::uint8_t* p, int n) {
  if (!m_sysex || n <= 0) return;
  if (int(m_sysex->size()) + n > m_maxSysEx) {
    m_sysex.reset();
    m_event.type = kMPEventIdle;
    m_discarding = true;
    m_droppedOversize.fetch_add(1);
    return;
  }
  m_sysex->insert(m_sysex->end(), p, p + n);
}

void TMIDIByteParser::pushLongEvent(bool addTerminator) {
  if (addTerminator) m_sysex->push_back(0xF7);
  LongData* owner = m_sysex.release();
  tagMPEVENT event = m_event;
  event.length = UInt32(owner->size() - 1);
  event.longData = owner->data();
  event.reserved4 = static_cast<UInt64>(reinterpret_cast<std::uintptr_t>(owner));
  m_event.type = kMPEventIdle;
  pushEvent(event);
}

}  // namespace Orr2Host
