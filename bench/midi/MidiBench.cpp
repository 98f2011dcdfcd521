// Parser throughput, and the delivery time of a 14-byte SysEx from the
// adapter's write through the virtual MIDI system to the other side, and
// back in through a pusher thread to the SysEx filter.

#include "midi/MidiParser.h"
#include "midi/MidiRuntime.h"
#include "midi/MidiTransport.h"
#include "tests/support/VirtualMidi.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Measures the byte parser alone on a stream held in memory, then a message's whole trip through
// the running MIDI code. For the trip, the adapter writes to a virtual destination whose callback
// stamps the time and injects the same bytes into a virtual source; the server sink stamps their
// return and wakes the waiting benchmark. The two stamps are shared between threads, each under
// its own mutex. The runtime is started before ports are opened and selected, and shut down before
// the adapter is deleted.
class DiscardingParser : public Orr2Host::TMIDIByteParser {
 public:
  std::uint64_t events = 0;

 protected:
  void pushEvent(Orr2Host::tagMPEVENT& event) override {
    // Long data taken from the event belongs to the caller, so it is freed here; otherwise the
    // SysEx messages would pile up over the run. Deleting null does nothing.
    delete takeLongData(event);
    ++events;
  }
};

// SysEx messages of 14 and 300 bytes between note, controller and program messages.
std::vector<std::uint8_t> mixedStream() {
  // The stream comes to 110,000 bytes: 2000 rounds of 14 + 11 bytes, plus a 300-byte SysEx in
  // every tenth round.
  std::vector<std::uint8_t> s;
  for (int i = 0; i < 2000; ++i) {
    const std::uint8_t sysex[14] = {0xF0,
                                    0x43,
                                    0x10,
                                    0x3E,
                                    0x7F,
                                    0x01,
                                    0x23,
                                    0x00,
                                    0x04,
                                    0x00,
                                    0x00,
                                    0x00,
                                    std::uint8_t(i & 0x7F),
                                    0xF7};
    s.insert(s.end(), sysex, sysex + 14);
    s.insert(s.end(), {0x90, 0x40, 0x7F, 0xB1, 0x07, 0x64, 0xC2, 0x05, 0xE0, 0x00, 0x40});
    if (i % 10 == 0) {
      s.push_back(0xF0);
      // The mask keeps data bytes below 0x80, since a higher value would be read as a status byte
      // and end the SysEx. With F0 and F7 the message has 300 bytes.
      for (int k = 0; k < 298; ++k) s.push_back(std::uint8_t(k & 0x7F));
      s.push_back(0xF7);
    }
  }
  return s;
}

void BM_ParserThroughput(benchmark::State& state) {
  const std::vector<std::uint8_t> stream = mixedStream();
  const int packet = int(state.range(0));
  DiscardingParser parser;
  for (auto _ : state) {
    // Packets cut messages at arbitrary places, so the parser must carry its state from call to
    // call. At 256 bytes this makes 430 calls, the last with 176 bytes.
    for (size_t pos = 0; pos < stream.size(); pos += size_t(packet))
      parser.parse(stream.data() + pos, int(std::min(stream.size() - pos, size_t(packet))));
  }
  benchmark::DoNotOptimize(parser.events);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(stream.size()));
}
BENCHMARK(BM_ParserThroughput)->Arg(256)->Arg(4096);

class TimingServer : public TMIDIServerSink {
 public:
  long read(int, const void*) override {
    std::lock_guard<std::mutex> lock(mutex);
    // Stamped under the lock and before the count rises, so a waiter that sees the new count also
    // sees its arrival time.
    arrived = Clock::now();
    ++count;
    cv.notify_all();
    return 0;
  }
  bool isOnline() const override { return true; }
  std::mutex mutex;
  std::condition_variable cv;
  Clock::time_point arrived;
  int count = 0;
};

// Takes a copy because nth_element reorders it. For an even size the upper middle value is
// returned: the third smallest of four.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void BM_SysExDelivery(benchmark::State& state) {
  Orr2Host::TMacMIDI::setChunkPause(std::chrono::milliseconds(100));
  std::mutex outMutex;
  Clock::time_point delivered;
  VirtualMidiEnvironment env;
  auto& backend = env.backend();
  const auto source = backend.addSource("Loop", "Out");
  // The other side's read callback: the moment the bytes leave the editor.
  backend.addDestination("Loop", "In", [&](const std::uint8_t* bytes, int length) {
    {
      // The lock ends before the injection, so the callback never holds this mutex while the bytes
      // travel back in.
      std::lock_guard<std::mutex> lock(outMutex);
      delivered = Clock::now();
    }
    backend.inject(source, bytes, length);  // and straight back in
  });

  TimingServer server;
  TMidiRuntime runtime;
  runtime.start();
  TInputOutput_Editor* adapter = runtime.adapter();
  adapter->connect(&server);
  runtime.openPorts();
  runtime.attachServer(&server);
  QList<QUuid> ins, outs;
  runtime.portSelection()->qUuids(0, ins);
  runtime.portSelection()->qUuids(1, outs);
  // value(0) yields a null QUuid if a list is empty, where indexing would be invalid.
  adapter->selectPorts(ins.value(0), outs.value(0));

  const std::uint8_t message[14] = {0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x23,
                                    0x00, 0x04, 0x00, 0x00, 0x00, 0x10, 0xF7};
  std::vector<double> oneWay, roundTrip;
  for (auto _ : state) {
    int expected = 0;
    {
      std::lock_guard<std::mutex> lock(server.mutex);
      // Read before the write, because the message may return before write() does; the wait below
      // then finds its condition already met.
      expected = server.count + 1;
    }
    const Clock::time_point start = Clock::now();
    if (!adapter->write(14, message)) {
      state.SkipWithError("write failed");
      break;
    }
    std::unique_lock<std::mutex> lock(server.mutex);
    // The predicate covers both spurious wake-ups and an early arrival. After two seconds the
    // message counts as lost and the run stops.
    if (!server.cv.wait_for(lock, std::chrono::seconds(2),
                            [&] { return server.count >= expected; })) {
      state.SkipWithError("message lost");
      break;
    }
    // The server's mutex is still held here, so both stamps are read consistently.
    std::lock_guard<std::mutex> out(outMutex);
    oneWay.push_back(std::chrono::duration<double, std::micro>(delivered - start).count());
    roundTrip.push_back(std::chrono::duration<double, std::micro>(server.arrived - start).count());
  }
  state.counters["out_median_us"] = median(oneWay);
  state.counters["loop_median_us"] = median(roundTrip);
  runtime.shutdown();
  delete adapter;
}
BENCHMARK(BM_SysExDelivery)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
