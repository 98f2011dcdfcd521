/*
 * Moves bytes through a ring of fixed size. A write or a read is cut to what fits, copied in at
 * most two pieces around the end of the storage, and followed by a step of its own index and then
 * of the shared fill count.
 */
#include "midi/CircularBuffer.h"

#include <algorithm>
#include <cstring>

namespace Orr2Host {

CircularBuffer::CircularBuffer(int size, bool recursive)
    : m_storage(size_t(std::max(size, 0))), m_size(std::max(size, 0)), m_recursive(recursive) {}

int CircularBuffer::write(const void* bytes, int n) {
  n = std::min(std::max(n, 0), space());
  // A ring of size 0 also stops here, before the modulo below would divide by zero.
  if (n == 0 || !bytes) return 0;
  const auto* src = static_cast<const unsigned char*>(bytes);
  // With size 8, m_write 6 and n 5, two bytes go to 6 and 7, three to 0..2, and m_write becomes 3.
  const int first = std::min(n, m_size - m_write);
  std::memcpy(m_storage.data() + m_write, src, size_t(first));
  if (n > first) std::memcpy(m_storage.data(), src + first, size_t(n - first));
  m_write = (m_write + n) % m_size;
  m_fill.fetch_add(n, std::memory_order_acq_rel);
  return n;
}

int CircularBuffer::read(void* destination, int n) {
  n = std::min(std::max(n, 0), avail());
  if (n == 0) return 0;
  const int first = std::min(n, m_size - m_read);
  if (destination) {
    auto* dst = static_cast<unsigned char*>(destination);
    std::memcpy(dst, m_storage.data() + m_read, size_t(first));
    if (n > first) std::memcpy(dst + first, m_storage.data(), size_t(n - first));
  }
  m_read = (m_read + n) % m_size;
  m_fill.fetch_sub(n, std::memory_order_acq_rel);
  return n;
}

void CircularBuffer::lock() {
  if (m_recursive)
    m_recursiveMutex.lock();
  else
    m_mutex.lock();
}

void CircularBuffer::unlock() {
  if (m_recursive)
    m_recursiveMutex.unlock();
  else
    m_mutex.unlock();
}

}  // namespace Orr2Host
