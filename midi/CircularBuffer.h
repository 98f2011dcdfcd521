#pragma once
// Byte ring buffer between a MIDI read thread and a pusher thread. The ring
// does not lock itself: every user locks it (it is a BasicLockable) around a
// write or a read. The fill count is atomic, so `avail()` and `space()` may
// be read without the lock.

#include <atomic>
#include <mutex>
#include <vector>

namespace Orr2Host {

class CircularBuffer {
 public:
  CircularBuffer(int size, bool recursive);
  CircularBuffer(const CircularBuffer&) = delete;
  CircularBuffer& operator=(const CircularBuffer&) = delete;

  int size() const { return m_size; }
  int avail() const { return m_fill.load(std::memory_order_acquire); }
  int space() const { return m_size - avail(); }

  // Copies in at most space() bytes; returns how many.
  int write(const void* bytes, int n);
  // Copies out at most avail() bytes (a null destination discards them);
  // returns how many.
  int read(void* destination, int n);

  void lock();
  void unlock();

 private:
  int m_write = 0;
  int m_read = 0;
  std::atomic<int> m_fill{0};
  std::vector<unsigned char> m_storage;
  int m_size;
  bool m_recursive;
  std::mutex m_mutex;
  std::recursive_mutex m_recursiveMutex;
};

}  // namespace Orr2Host

// The editor side's ring: the same ring with a recursive lock.
class CircularBuffer : public Orr2Host::CircularBuffer {
 public:
  explicit CircularBuffer(int size) : Orr2Host::CircularBuffer(size, true) {}
};
