#pragma once
// A host runtime over a virtual MIDI system: sources and destinations made
// by the test, recorders on the destinations, and a stand-in for the
// parameter server's MIDI side.

#include "midi/MidiRuntime.h"
#include "midi/MidiTransport.h"
#include "tests/midi/MidiTestHelpers.h"
#include "tests/support/VirtualMidi.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <atomic>
#include <memory>

class FakeServer : public TMIDIServerSink {
 public:
  long read(int length, const void* bytes) override {
    std::lock_guard<std::mutex> lock(mutex);
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    received.emplace_back(p, p + length);
    return 0;
  }
  bool isOnline() const override { return online.load(); }
  std::vector<Bytes> messages() {
    std::lock_guard<std::mutex> lock(mutex);
    return received;
  }
  std::atomic<bool> online{true};
  std::mutex mutex;
  std::vector<Bytes> received;
};

class HostFixture : public ::testing::Test {
 protected:
  static constexpr int kPorts = 3;

  void SetUp() override { Orr2Host::TMacMIDI::setChunkPause(std::chrono::milliseconds(1)); }

  void TearDown() override { stopRuntime(); }

  // Sources "Synth In 1..n" and destinations "Synth Out 1..n" (each with a recorder).
  void addPorts(int inputs = kPorts, int outputs = kPorts) {
    for (int i = 0; i < inputs; ++i)
      sources[i] =
          env.backend().addSource("Synth", QStringLiteral("In %1").arg(i + 1).toUtf8().constData());
    for (int i = 0; i < outputs; ++i)
      destinations[i] = env.backend().addDestination(
          "Synth", QStringLiteral("Out %1").arg(i + 1).toUtf8().constData(),
          recorders[i].receiver());
  }

  // Start-up as the application does it: every port opened, thru off.
  void startRuntime(bool openPorts = true) {
    runtime = std::make_unique<TMidiRuntime>();
    runtime->start();
    if (openPorts) runtime->openPorts();
  }

  void stopRuntime() {
    if (!runtime) return;
    TInputOutput_Editor* adapter = runtime->adapter();
    runtime.reset();
    delete adapter;
  }

  void inject(int source, const Bytes& bytes) {
    env.backend().inject(sources[source], bytes.data(), int(bytes.size()));
  }

  Orr2Host::ClientIUnknown* client() { return runtime->client(); }
  Orr2Host::TVirtualMIDIPortAccessor* layer() { return runtime->portSelection(); }

  static QSettings systemSettings() {
    return QSettings(QSettings::IniFormat, QSettings::SystemScope, "korvane.com", "Korvane Orrery");
  }

  PacketRecorder recorders[kPorts];
  VirtualMidiEnvironment env;
  vireo::pmidi::Endpoint sources[kPorts] = {};
  vireo::pmidi::Endpoint destinations[kPorts] = {};
  std::unique_ptr<TMidiRuntime> runtime;
};
