#pragma once
// Test fixtures for MIDI: a virtual MIDI system installed as the process's
// client, with the settings store pointed at a temporary folder, and a
// thread-safe recorder of the packets a virtual destination receives.

#include "platform/midi/VirtualMidiBackend.h"

#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class VirtualMidiEnvironment {
 public:
  // Points QSettings (both scopes) at a fresh temporary folder and installs
  // an empty virtual MIDI system.
  VirtualMidiEnvironment();
  // Disposes of the MIDI system.
  ~VirtualMidiEnvironment();

  vireo::pmidi::VirtualBackend& backend() { return *m_backend; }
  QString settingsFolder() const { return m_dir.path(); }
  // Installs a new empty virtual system (a "next run"), keeping the settings.
  vireo::pmidi::VirtualBackend& restart();

 private:
  QTemporaryDir m_dir;
  vireo::pmidi::VirtualBackend* m_backend = nullptr;
};

class PacketRecorder {
 public:
  using Packet = std::vector<std::uint8_t>;

  // The receiver to give a virtual destination.
  vireo::pmidi::VirtualBackend::Receiver receiver();
  // Waits until at least `count` packets arrived (false on time-out).
  bool waitFor(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(60));
  std::vector<Packet> packets() const;
  std::vector<std::chrono::steady_clock::time_point> times() const;
  // All bytes received so far, run together.
  Packet bytes() const;
  void clear();

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_arrived;
  std::vector<Packet> m_packets;
  std::vector<std::chrono::steady_clock::time_point> m_times;
};
