// The virtual MIDI system and the choice of backend.

#include "platform/midi/MidiBackend.h"
#include "platform/midi/VirtualMidiBackend.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace vireo::pmidi;

namespace {

struct Received {
  std::mutex mutex;
  std::vector<std::vector<std::uint8_t>> packets;
  std::vector<std::thread::id> threads;
  std::atomic<int> busy{0};     // deliveries in progress
  std::atomic<int> started{0};  // deliveries begun, ever
  bool slow = false;

  static void proc(void* context, const std::uint8_t* bytes, int length) {
    auto* self = static_cast<Received*>(context);
    self->busy.fetch_add(1);
    self->started.fetch_add(1);
    if (self->slow) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
      std::lock_guard<std::mutex> lock(self->mutex);
      self->packets.emplace_back(bytes, bytes + length);
      self->threads.push_back(std::this_thread::get_id());
    }
    self->busy.fetch_sub(1);
  }
};

TEST(VirtualBackend, SnapshotListsEndpointsWithTheirNames) {
  VirtualBackend backend;
  const Endpoint a = backend.addSource("Synth", "Port A");
  const Endpoint unnamed = backend.addSource(nullptr, nullptr);
  const Endpoint out = backend.addDestination("Synth", "In");
  EXPECT_EQ(backend.sourceCount(), 0);  // nothing until a snapshot
  backend.snapshot();
  ASSERT_EQ(backend.sourceCount(), 2);
  EXPECT_EQ(backend.destinationCount(), 1);
  EXPECT_EQ(backend.source(0), a);
  EXPECT_EQ(backend.source(2), 0u);
  EXPECT_EQ(backend.destination(0), out);
  EndpointNames names;
  ASSERT_TRUE(backend.names(a, &names));
  EXPECT_EQ(names.device, "Synth");
  EXPECT_EQ(names.endpoint, "Port A");
  ASSERT_TRUE(backend.names(unnamed, &names));
  EXPECT_FALSE(names.hasDevice);
  EXPECT_FALSE(names.hasEndpoint);

  backend.removeEndpoint(a);
  EXPECT_EQ(backend.source(0), a);  // the snapshot stays as it was
  backend.snapshot();
  EXPECT_EQ(backend.sourceCount(), 1);
}

TEST(VirtualBackend, DeliversInjectedPacketsInOrderOnItsThread) {
  VirtualBackend backend;
  const Endpoint src = backend.addSource("D", "S");
  Received received;
  ASSERT_EQ(backend.connect(src, &Received::proc, &received), kOk);
  EXPECT_EQ(backend.connect(src, &Received::proc, &received), kErrInvalidArgs);
  for (std::uint8_t i = 0; i < 20; ++i) ASSERT_EQ(backend.inject(src, &i, 1), kOk);
  backend.flush();
  ASSERT_EQ(received.packets.size(), 20u);
  for (std::uint8_t i = 0; i < 20; ++i)
    EXPECT_EQ(received.packets[i], std::vector<std::uint8_t>{i});
  EXPECT_NE(received.threads[0], std::this_thread::get_id());
  EXPECT_EQ(backend.inject(src, nullptr, 0), kErrInvalidArgs);
  EXPECT_EQ(backend.inject(999, received.packets[0].data(), 1), kErrNoEndpoint);
}

TEST(VirtualBackend, DisconnectWaitsForADeliveryInProgress) {
  VirtualBackend backend;
  const Endpoint src = backend.addSource("D", "S");
  Received received;
  received.slow = true;
  ASSERT_EQ(backend.connect(src, &Received::proc, &received), kOk);
  const std::uint8_t b = 0xF8;
  backend.inject(src, &b, 1);
  // Waits for the delivery to begin; on a busy core it may also have ended by
  // the time this thread runs again, so the wait reads a count that never
  // falls back.
  while (received.started.load() == 0) std::this_thread::yield();
  ASSERT_EQ(backend.disconnect(src, &received), kOk);
  EXPECT_EQ(received.busy.load(), 0);
  backend.inject(src, &b, 1);
  backend.flush();
  EXPECT_EQ(received.packets.size(), 1u);
  EXPECT_EQ(backend.disconnect(src, &received), kErrNotConnected);
}

TEST(VirtualBackend, SendReachesReceiverLoopbackOrFails) {
  VirtualBackend backend;
  std::vector<std::uint8_t> got;
  const Endpoint dst = backend.addDestination(
      "D", "In", [&](const std::uint8_t* p, int n) { got.assign(p, p + n); });
  const Endpoint src = backend.addSource("Loop", "Out");
  const Endpoint loop = backend.addLoopback(src, "Loop", "In");
  Received received;
  ASSERT_EQ(backend.connect(src, &Received::proc, &received), kOk);

  const std::uint8_t msg[3] = {0x90, 0x40, 0x7F};
  EXPECT_EQ(backend.send(dst, msg, 3), kOk);
  EXPECT_EQ(got, std::vector<std::uint8_t>(msg, msg + 3));
  EXPECT_EQ(backend.send(loop, msg, 3), kOk);
  backend.flush();
  ASSERT_EQ(received.packets.size(), 1u);

  backend.setSendFailure(dst, true);
  EXPECT_EQ(backend.send(dst, msg, 3), kErrSendFailed);
  EXPECT_EQ(backend.send(src, msg, 3), kErrNoEndpoint);  // a source is not a destination
  backend.removeEndpoint(loop);
  EXPECT_EQ(backend.send(loop, msg, 3), kErrNoEndpoint);
  backend.shutdown();
  EXPECT_EQ(backend.send(dst, msg, 3), kErrShutDown);
}

TEST(BackendChoice, WithoutASequencerTheClientIsAnEmptyVirtualSystem) {
  if (::access("/dev/snd/seq", F_OK) == 0) GTEST_SKIP() << "this machine has a sequencer";
  disposeClient();
  Backend* client = createClient("MIDI Client");
  ASSERT_NE(client, nullptr);
  EXPECT_STREQ(client->kind(), "virtual");
  EXPECT_EQ(createClient("MIDI Client"), client);  // made once
  client->snapshot();
  EXPECT_EQ(client->sourceCount(), 0);
  EXPECT_EQ(client->destinationCount(), 0);
  disposeClient();
  EXPECT_EQ(::vireo::pmidi::client(), nullptr);
}

}  // namespace
