/*
 * Gives a test its own virtual MIDI client and temporary settings paths, and records what a
 * destination receives. Packets enter through the receiver's callback, which wakes waitFor; one
 * mutex guards the packets and their arrival times.
 */
#include "tests/support/VirtualMidi.h"

#include <QSettings>

#include <memory>

VirtualMidiEnvironment::VirtualMidiEnvironment() {
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path() + "/user");
  QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_dir.path() + "/system");
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path() + "/user");
  QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_dir.path() + "/system");
  restart();
}

// Runs before the members are destroyed, so the temporary folder still exists while the client is
// disposed of.
VirtualMidiEnvironment::~VirtualMidiEnvironment() { vireo::pmidi::disposeClient(); }

vireo::pmidi::VirtualBackend& VirtualMidiEnvironment::restart() {
  auto backend = std::make_unique<vireo::pmidi::VirtualBackend>();
  // Taken before the move, which leaves the unique_ptr null; m_backend does not own the backend.
  m_backend = backend.get();
  vireo::pmidi::installClient(std::move(backend));
  return *m_backend;
}

vireo::pmidi::VirtualBackend::Receiver PacketRecorder::receiver() {
  // Captures this, so the recorder must outlive every use of the callback.
  return [this](const std::uint8_t* bytes, int length) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_packets.emplace_back(bytes, bytes + length);
    m_times.push_back(std::chrono::steady_clock::now());
    m_arrived.notify_all();
  };
}

bool PacketRecorder::waitFor(size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(m_mutex);
  // Counts packets held since the last clear(), not new arrivals: with 2 stored, waitFor(2)
  // returns at once.
  return m_arrived.wait_for(lock, timeout, [&] { return m_packets.size() >= count; });
}

std::vector<PacketRecorder::Packet> PacketRecorder::packets() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_packets;
}

std::vector<std::chrono::steady_clock::time_point> PacketRecorder::times() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_times;
}

PacketRecorder::Packet PacketRecorder::bytes() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  Packet all;
  // Packet boundaries are lost: packets of 3 and 2 bytes give 5 in arrival order.
  for (const Packet& p : m_packets) all.insert(all.end(), p.begin(), p.end());
  return all;
}

void PacketRecorder::clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_packets.clear();
  // Cleared under the same lock, so times()[i] keeps matching packets()[i].
  m_times.clear();
}
