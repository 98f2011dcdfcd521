#pragma once
// A MIDI transport for headless server tests: records every message written
// to it and can play offline or without an output port.
#include <QByteArray>
#include <QList>
#include <atomic>
#include <mutex>

#include "server/MidiInterfaces.h"

class CapturingAdapter : public TMIDIProxyInOut {
 public:
  CapturingAdapter() = default;
  ~CapturingAdapter() override { alive().fetch_sub(1); }
  // Number of adapters alive (to see that the server deleted its transport).
  static std::atomic<int>& alive() {
    static std::atomic<int> n{0};
    return n;
  }
  static CapturingAdapter* make() {
    alive().fetch_add(1);
    return new CapturingAdapter();
  }

  long read(int length, const void*) override { return length; }
  bool write(int length, const void* bytes) override {
    if (!m_online.load() || !m_hasOutput.load()) return false;
    std::lock_guard<std::mutex> g(m_mutex);
    m_messages << QByteArray(static_cast<const char*>(bytes), length);
    return true;
  }
  QUuid portIdentity(int) override { return QUuid(); }
  void selectPorts(const QUuid& in, const QUuid& out) override {
    std::lock_guard<std::mutex> g(m_mutex);
    m_selectedIn = in;
    m_selectedOut = out;
  }

  QList<QByteArray> messages() const {
    std::lock_guard<std::mutex> g(m_mutex);
    return m_messages;
  }
  QList<QByteArray> take() {
    std::lock_guard<std::mutex> g(m_mutex);
    QList<QByteArray> m;
    m.swap(m_messages);
    return m;
  }
  void clear() { take(); }
  void setOnline(bool on) { m_online.store(on); }
  void setHasOutput(bool on) { m_hasOutput.store(on); }

 private:
  mutable std::mutex m_mutex;
  QList<QByteArray> m_messages;
  QUuid m_selectedIn, m_selectedOut;
  std::atomic<bool> m_online{true};
  std::atomic<bool> m_hasOutput{true};
};
