#pragma once
// Small helpers shared by the MIDI tests.

#include "midi/HostTypes.h"
#include "midi/MidiParser.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// An event as a test sees it: type, channel and its data (the short data
// bytes used, or the long data).
struct SeenEvent {
  Orr2Host::UInt32 type = 0;
  Orr2Host::UInt32 channel = 0;
  Orr2Host::UInt32 portId = 0;
  Bytes data;
  bool operator==(const SeenEvent& o) const {
    return type == o.type && channel == o.channel && data == o.data;
  }
};

inline SeenEvent seen(const Orr2Host::tagMPEVENT& e) {
  SeenEvent s;
  s.type = e.type;
  s.channel = e.channel;
  s.portId = e.portId;
  if (Orr2Host::isLongEvent(e.type)) {
    if (e.longData) s.data.assign(e.longData, e.longData + e.length);
  } else {
    s.data.assign(e.shortData, e.shortData + 4);
  }
  return s;
}

inline SeenEvent shortEvent(Orr2Host::UInt32 type, Orr2Host::UInt32 channel, std::uint8_t a,
                            std::uint8_t b = 0) {
  return SeenEvent{type, channel, 0, Bytes{a, b, 0, 0}};
}

inline SeenEvent longEvent(Orr2Host::UInt32 type, Bytes data) {
  return SeenEvent{type, 0, 0, std::move(data)};
}

// A gate a test thread opens to let another thread go on.
class Gate {
 public:
  void open() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = true;
    m_cv.notify_all();
  }
  void wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cv.wait(lock, [this] { return m_open; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_open = false;
};

// Waits until `done()` holds, for at most `timeout` (generous: the bound
// only ends a wait for something that never comes).
template <class F>
bool eventually(F done, std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
