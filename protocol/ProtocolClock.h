#pragma once
// The time the protocol's waits and stamps run on: the steady clock, or a
// clock a test drives so that timing rules can be checked with the values
// that ship without waiting for them.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class TProtocolClock {
 public:
  virtual ~TProtocolClock() = default;
  // Milliseconds on this clock.
  virtual int64_t nowMs() { return steadyMs(); }
  // Waits on cv (lock held) until pred() holds or the clock reaches
  // deadlineMs; returns pred().
  virtual bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                         int64_t deadlineMs, const std::function<bool()>& pred) {
    const int64_t left = deadlineMs - steadyMs();
    return cv.wait_for(lock, std::chrono::milliseconds(left > 0 ? left : 0), pred);
  }
  // The steady clock every protocol uses unless given another.
  static TProtocolClock* steady() {
    static TProtocolClock clock;
    return &clock;
  }

 protected:
  static int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};
