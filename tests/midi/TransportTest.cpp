// Byte parser, ring, pusher thread and the platform transport over the
// virtual MIDI system.

#include "midi/CircularBuffer.h"
#include "midi/EditorTransport.h"
#include "midi/MidiTransport.h"
#include "tests/midi/MidiTestHelpers.h"
#include "tests/support/VirtualMidi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

using namespace Orr2Host;

namespace {

// Collects the parser's events, taking ownership of their long data.
class CollectingParser : public TMIDIByteParser {
 public:
  // The flag picks what a realtime byte such as 0xF8 does inside a SysEx. With false it is dropped
  // and the message goes on, with true it closes the message.
  explicit CollectingParser(bool realtimeCloses = false) : TMIDIByteParser(realtimeCloses) {}
  std::vector<SeenEvent> events;
  // One call stands for one packet. The borders matter: a short message cut off at the end of a
  // packet is given up, while a SysEx carries over into the next one.
  void feed(const Bytes& packet) { parse(packet.data(), int(packet.size())); }

 protected:
  // The owner frees the long data on return, so the event has to be recorded before this scope
  // ends. The event is pointed one byte into the buffer, past the leading status, which is why
  // expected SysEx data starts after 0xF0: F0 43 10 F7 is recorded as 43 10 F7.
  void pushEvent(tagMPEVENT& event) override {
    std::unique_ptr<LongData> owner(takeLongData(event));
    if (owner) {
      event.longData = owner->data() + 1;
      event.length = UInt32(owner->size() - 1);
    }
    events.push_back(seen(event));
  }
};

// The expected list is complete, so an event too many fails a case just as a missing one does.
struct ParserCase {
  const char* name;
  std::vector<Bytes> packets;
  std::vector<SeenEvent> expected;
};

class ParserVectors : public ::testing::TestWithParam<ParserCase> {};

// One parser takes all packets of a case, so its state carries over from packet to packet.
TEST_P(ParserVectors, ProducesExpectedEvents) {
  CollectingParser parser;
  for (const Bytes& packet : GetParam().packets) parser.feed(packet);
  EXPECT_EQ(parser.events, GetParam().expected);
}

const SeenEvent kNoteOn = shortEvent(kMPEventNoteOn, 0, 0x40, 0x7F);

// The cases fix how messages end. In CutOffAtPacketEnd the packets 90 40, 7F and 90 40 7F give a
// single note: the stray 7F does not complete the first message. In StatusClosesSysEx the parser
// adds the missing 0xF7 itself, so F0 43 followed by a note reads 43 F7 and then the note. The
// case names become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Transport, ParserVectors,
    ::testing::Values(
        ParserCase{"NoteOn", {{0x90, 0x40, 0x7F}}, {kNoteOn}},
        ParserCase{"RunningStatusIgnored", {{0x40, 0x7F}}, {}},
        ParserCase{"ProgramChange", {{0xC5, 0x10}}, {shortEvent(kMPEventProgramChange, 5, 0x10)}},
        ParserCase{"CutOffAtPacketEnd", {{0x90, 0x40}, {0x7F}, {0x90, 0x40, 0x7F}}, {kNoteOn}},
        ParserCase{"CutOffByStatus", {{0x90, 0x40, 0x90, 0x40, 0x7F}}, {kNoteOn}},
        ParserCase{"RealtimeInsideChannelMessage", {{0x90, 0x40, 0xF8, 0x7F}}, {kNoteOn}},
        ParserCase{"TwoChannelMessages",
                   {{0xB3, 0x07, 0x64, 0xE0, 0x00, 0x40}},
                   {shortEvent(kMPEventControlChange, 3, 0x07, 0x64),
                    shortEvent(kMPEventPitchBend, 0, 0x00, 0x40)}},
        ParserCase{"SysExOnePacket",
                   {{0xF0, 0x43, 0x10, 0xF7}},
                   {longEvent(kMPEventSysEx, {0x43, 0x10, 0xF7})}},
        ParserCase{"SysExOverThreePackets",
                   {{0xF0}, {0x43, 0x10}, {0xF7}},
                   {longEvent(kMPEventSysEx, {0x43, 0x10, 0xF7})}},
        ParserCase{"Continuation",
                   {{0xF7, 0x01, 0xF7}},
                   {longEvent(kMPEventSysExContinuation, {0x01, 0xF7})}},
        ParserCase{"RealtimeInsideSysExDropped",
                   {{0xF0, 0x43, 0xF8, 0x10, 0xF7}},
                   {longEvent(kMPEventSysEx, {0x43, 0x10, 0xF7})}},
        ParserCase{"RealtimePacketInsideSysExDropped",
                   {{0xF0, 0x43}, {0xF8}, {0x10, 0xF7}},
                   {longEvent(kMPEventSysEx, {0x43, 0x10, 0xF7})}},
        ParserCase{"StatusClosesSysEx",
                   {{0xF0, 0x43}, {0x90, 0x40, 0x7F}},
                   {longEvent(kMPEventSysEx, {0x43, 0xF7}), kNoteOn}},
        ParserCase{
            "EachSysExItsOwnEvent",
            {{0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7}},
            {longEvent(kMPEventSysEx, {0x01, 0xF7}), longEvent(kMPEventSysEx, {0x02, 0xF7})}},
        ParserCase{
            "SystemCommonAndRealtimeBetweenMessages", {{0xF1, 0xFE, 0x90, 0x40, 0x7F}}, {kNoteOn}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Transport, OversizedSysExIsDroppedWholeAndCounted) {
  CollectingParser parser;
  parser.setMaxSysExLength(8);
  // Too long, then its tail in a later packet, then a short one.
  parser.feed({0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  // 10 and 11 still belong to the dropped message, which lasts until its 0xF7. The next 0xF0
  // starts afresh, and the drop is counted once although it spans two packets.
  parser.feed({10, 11, 0xF7, 0xF0, 0x01, 0xF7});
  EXPECT_EQ(parser.events, (std::vector<SeenEvent>{longEvent(kMPEventSysEx, {0x01, 0xF7})}));
  EXPECT_EQ(parser.droppedOversizeSysEx(), 1u);
  // An oversized message cut off by another status: that status still counts.
  parser.feed({0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x90, 0x40, 0x7F});
  EXPECT_EQ(parser.events.back(), kNoteOn);
  EXPECT_EQ(parser.droppedOversizeSysEx(), 2u);
}

TEST(Transport, EditorSideParserClosesSysExOnRealtime) {
  CollectingParser parser(true);
  // The 0xF8 ends the SysEx, which gets a closing 0xF7, but yields no event of its own. With the
  // default flag the SysEx would have stayed open until the 0x90.
  parser.feed({0xF0, 0x43, 0xF8, 0x90, 0x40, 0x7F});
  EXPECT_EQ(parser.events,
            (std::vector<SeenEvent>{longEvent(kMPEventSysEx, {0x43, 0xF7}), kNoteOn}));
}

// Lengths include the status byte. A data byte such as 0x00 counts as 1, and so does 0xF0, whose
// message has no fixed length.
TEST(Transport, MessageLengthTable) {
  const std::pair<int, int> table[] = {{0x00, 1}, {0x80, 3}, {0xB0, 3}, {0xC0, 2},
                                       {0xD0, 2}, {0xE0, 3}, {0xF0, 1}, {0xF1, 1},
                                       {0xF2, 3}, {0xF3, 2}, {0xF4, 1}, {0xFF, 1}};
  // The status stays an int until the call, so a failure prints a number and not a character.
  for (auto [status, length] : table)
    EXPECT_EQ(TMIDIByteParser::midi_msg_length(std::uint8_t(status)), length) << status;
}

TEST(Ring, ClipsToSpaceWrapsAndDiscards) {
  // Five bytes go in and three are thrown away, which leaves 4 and 5. The next write starts at
  // offset 5 and is six bytes long, so it has to wrap round the end of the eight. The read then
  // gives the two old bytes followed by 1 to 6.
  Orr2Host::CircularBuffer ring(8, false);
  std::uint8_t in[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::uint8_t out[10] = {};
  ASSERT_EQ(ring.write(in, 5), 5);
  ASSERT_EQ(ring.read(nullptr, 3), 3);  // discarded
  EXPECT_EQ(ring.write(in, 10), 6);     // 8 - 2 left
  EXPECT_EQ(ring.space(), 0);
  ASSERT_EQ(ring.read(out, 10), 8);
  const std::uint8_t expected[8] = {4, 5, 1, 2, 3, 4, 5, 6};
  EXPECT_EQ(0, std::memcmp(out, expected, 8));

  // A ring made with the other flag value clips in the same way: after 5 of 8 bytes, 3 more fit.
  Orr2Host::CircularBuffer small(8, true);
  small.write(in, 5);
  EXPECT_EQ(small.write(in, 10), 3);
  EXPECT_EQ(small.avail(), 8);
}

// --- pusher thread ---

class LocalTransport : public Orr2Host::TMIDITransport {
 public:
  // The reader is stored before the thread starts, so the pusher finds it from its first event on.
  bool openInput(UInt32, Orr2Host::TMIDIReaderRefConInterface* reader) override {
    m_reader = reader;
    return startPusherThread();
  }
  void closeInput() override { stopPusherThread(); }
  bool openOutput(UInt32) override { return false; }
  void closeOutput() override {}
  bool outputData(int, const std::uint8_t*, std::uint8_t) override { return false; }
  // Stands in for a driver's receive callback: the bytes are parsed and queued on the calling
  // thread, and the pusher delivers them.
  void feed(const Bytes& packet) { read(int(packet.size()), packet.data()); }
};

// midiIn runs on the pusher thread while the test polls count(), hence the mutex. Tests read the
// vectors without it once the transport is closed and the thread has ended.
class RecordingReader : public Orr2Host::TMIDIReaderRefConInterface {
 public:
  void midiIn(tagMPEVENT* event) override {
    // Counted before the gate, so a test can tell that the pusher is stuck in here. The mutex is
    // taken after the gate, which keeps count() usable meanwhile.
    entered.fetch_add(1);
    if (gate) gate->wait();
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back(seen(*event));
    threads.push_back(std::this_thread::get_id());
  }
  size_t count() {
    std::lock_guard<std::mutex> lock(mutex);
    return events.size();
  }
  // Null means that events pass without waiting.
  Gate* gate = nullptr;
  std::atomic<int> entered{0};
  std::mutex mutex;
  std::vector<SeenEvent> events;
  std::vector<std::thread::id> threads;
};

TEST(Pusher, DeliversInOrderOnItsOwnThread) {
  RecordingReader reader;
  LocalTransport transport;
  // Input number 1 has no meaning here, as this transport ignores it.
  transport.openInput(1, &reader);
  transport.feed({0xF0, 0x43, 0x10, 0xF7, 0x90, 0x40, 0x7F});
  transport.feed({0xC1, 0x05});
  ASSERT_TRUE(eventually([&] { return reader.count() == 3; }));
  transport.closeInput();
  EXPECT_FALSE(transport.pusherRunning());
  EXPECT_EQ(reader.events[0], longEvent(kMPEventSysEx, {0x43, 0x10, 0xF7}));
  EXPECT_EQ(reader.events[1], kNoteOn);
  EXPECT_EQ(reader.events[2], shortEvent(kMPEventProgramChange, 1, 0x05));
  EXPECT_NE(reader.threads[0], std::this_thread::get_id());
}

TEST(Pusher, FullRingDropsWithCountAndStillStops) {
  Gate gate;
  RecordingReader reader;
  reader.gate = &gate;
  LocalTransport transport;
  transport.openInput(1, &reader);
  // The first event is taken out of the ring and blocks in the reader.
  transport.feed({0x90, 0x40, 0x7F});
  // Without this wait the first event might still sit in the ring and take a record, and the count
  // of drops below would not be exact.
  ASSERT_TRUE(eventually([&] { return reader.entered.load() == 1; }));
  // 959 records fit (one record's room stays free for the quit record).
  for (int i = 0; i < 959 + 5; ++i) transport.feed({0xF0, 0x01, 0xF7});
  // Of 964 messages 959 are queued and 5 dropped. Drops are counted while feeding, so the number
  // is final although the reader is still blocked.
  EXPECT_EQ(transport.droppedEvents(), 5u);
  // Opened before the close, which waits for the pusher to work through the ring.
  gate.open();
  transport.closeInput();  // the quit record still fits
  // The one event held in the reader plus the 959 queued: the quit record lies behind them, so
  // they are all delivered first.
  EXPECT_EQ(reader.count(), 960u);
}

// --- platform transport over the virtual MIDI system ---

class PlatformTransport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pause is a static setting that one test shortens, so it is set again for each test.
    TMacMIDI::setChunkPause(std::chrono::milliseconds(100));
    source = env.backend().addSource("Synth", "Out");
    destination = env.backend().addDestination("Synth", "In", recorder.receiver());
    env.backend().snapshot();
  }
  // Declared before the environment and therefore destroyed after it, as the virtual destination
  // holds a receiver of this recorder.
  PacketRecorder recorder;
  VirtualMidiEnvironment env;
  vireo::pmidi::Endpoint source = 0, destination = 0;
};

TEST_F(PlatformTransport, ReceivesPacketsThroughThePusher) {
  RecordingReader reader;
  TMacMIDI transport;
  // Ports are numbered from 1, so this is the source added in SetUp.
  ASSERT_TRUE(transport.openInput(1, &reader));
  EXPECT_EQ(env.backend().connectionCount(source), 1);
  const Bytes packet = {0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x7F, 0xF7};
  env.backend().inject(source, packet.data(), int(packet.size()));
  ASSERT_TRUE(eventually([&] { return reader.count() == 1; }));
  EXPECT_EQ(reader.events[0], longEvent(kMPEventSysEx, {0x43, 0x10, 0x3E, 0x1A, 0x7F, 0xF7}));
  transport.closeInput();
  EXPECT_EQ(env.backend().connectionCount(source), 0);
  EXPECT_FALSE(transport.pusherRunning());
}

TEST_F(PlatformTransport, FailedOpensLeaveNoPusher) {
  RecordingReader reader;
  TMacMIDI transport;
  EXPECT_FALSE(transport.openInput(2, &reader));  // beyond the sources
  EXPECT_FALSE(transport.pusherRunning());
  // The source exists this time but connecting fails, and this path too must leave no thread
  // behind.
  env.backend().setConnectFailure(source, true);
  EXPECT_FALSE(transport.openInput(1, &reader));
  EXPECT_FALSE(transport.pusherRunning());
  EXPECT_FALSE(transport.openOutput(2));
}

TEST_F(PlatformTransport, FloodNeverBlocksTheBackendThread) {
  Gate gate;
  RecordingReader reader;
  reader.gate = &gate;
  TMacMIDI transport;
  ASSERT_TRUE(transport.openInput(1, &reader));
  const Bytes packet = {0x90, 0x40, 0x7F};
  // Far more events than the ring can take while the reader is blocked, so some must be dropped.
  for (int i = 0; i < 3000; ++i) env.backend().inject(source, packet.data(), int(packet.size()));
  env.backend().flush();  // returns although the reader is blocked
  // Only a lower bound, because the exact number depends on when the pusher takes its first event
  // out of the ring.
  EXPECT_GT(transport.droppedEvents(), 0u);
  gate.open();
  transport.closeInput();
  // Each event is either delivered or counted as dropped, none is lost silently.
  EXPECT_EQ(reader.count() + transport.droppedEvents(), 3000u);
}

TEST_F(PlatformTransport, SendsShortMessageAsOnePacket) {
  TMacMIDI transport;
  ASSERT_TRUE(transport.openOutput(1));
  const std::uint8_t data[2] = {0x40, 0x7F};
  // The status byte is passed apart from the data and is not part of the length: 2 data bytes give
  // a packet of 3.
  EXPECT_TRUE(transport.outputData(2, data, 0x90));
  EXPECT_EQ(recorder.packets(), (std::vector<Bytes>{{0x90, 0x40, 0x7F}}));
  transport.closeOutput();
  EXPECT_FALSE(transport.outputData(2, data, 0x90));
  EXPECT_EQ(recorder.packets().size(), 1u);
}

// The pauses the transport asks for: how many packets had arrived, the pause,
// and whether it was timed from before the chunk went out.
struct AskedPause {
  size_t packetsBefore;
  std::chrono::milliseconds pause;
  bool fromHandOver;
};
// The pause hook is a plain function pointer without a context argument, so the recorder and the
// results have to be globals.
PacketRecorder* g_pauseRecorder = nullptr;
std::vector<AskedPause> g_pauses;
// Returns at once, so the test does not really wait.
void recordPause(std::chrono::steady_clock::time_point handedOver,
                 std::chrono::milliseconds pause) {
  const auto times = g_pauseRecorder->times();
  // The time handed in must not be later than the arrival of the last packet. That proves it was
  // taken before the chunk went out, so the sending time counts towards the pause.
  g_pauses.push_back({times.size(), pause, !times.empty() && handedOver <= times.back()});
}

TEST_F(PlatformTransport, LongStreamGoesOutInPacedChunks) {
  g_pauseRecorder = &recorder;
  g_pauses.clear();
  TMacMIDI::setPauseProc(&recordPause);
  TMacMIDI transport;
  ASSERT_TRUE(transport.openOutput(1));
  Bytes stream(5000);
  // The mask keeps the values below 0x80, so the stream holds data bytes only.
  for (size_t i = 0; i < stream.size(); ++i) stream[i] = std::uint8_t(i & 0x7F);
  const bool sent = transport.outputData(int(stream.size()), stream.data(), 0);
  // Taken out before the assert on the result, since a failing assert leaves the test at once and
  // the hook would stay for later tests.
  TMacMIDI::setPauseProc(nullptr);
  ASSERT_TRUE(sent);
  const auto packets = recorder.packets();
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0].size(), 4096u);
  EXPECT_EQ(packets[1].size(), 904u);
  EXPECT_EQ(recorder.bytes(), stream);
  // One pause of 100 ms between the two chunks, counted from the hand-over.
  ASSERT_EQ(g_pauses.size(), 1u);
  // One packet had arrived when the pause was asked for, so it falls between the chunks and none
  // follows the last.
  EXPECT_EQ(g_pauses[0].packetsBefore, 1u);
  EXPECT_EQ(g_pauses[0].pause, std::chrono::milliseconds(100));
  EXPECT_TRUE(g_pauses[0].fromHandOver);
}

TEST_F(PlatformTransport, StatusByteCountsInTheFirstChunk) {
  // Only the sizes matter here, so the real wait is kept short.
  TMacMIDI::setChunkPause(std::chrono::milliseconds(1));
  TMacMIDI transport;
  ASSERT_TRUE(transport.openOutput(1));
  // With the status the message has 4097 bytes: the first chunk takes 0xF0 and 4095 data bytes,
  // and the last byte goes alone.
  Bytes stream(4096, 0x11);
  ASSERT_TRUE(transport.outputData(int(stream.size()), stream.data(), 0xF0));
  const auto packets = recorder.packets();
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0].size(), 4096u);
  EXPECT_EQ(packets[0][0], 0xF0);
  EXPECT_EQ(packets[1], Bytes{0x11});
}

TEST_F(PlatformTransport, FailedSendIsReported) {
  TMacMIDI transport;
  ASSERT_TRUE(transport.openOutput(1));
  env.backend().setSendFailure(destination, true);
  const std::uint8_t data[2] = {0x40, 0x7F};
  EXPECT_FALSE(transport.outputData(2, data, 0x90));
}

TEST_F(PlatformTransport, SinglePacketSendIsBounded) {
  TMacMIDI transport;
  ASSERT_TRUE(transport.openOutput(1));
  Bytes big(5000, 0x01);
  // Refused as a whole: nothing is sent, as the single recorded packet below shows.
  EXPECT_FALSE(transport.outputData2(4099, big.data(), 0));
  // Here the length covers the status byte, unlike in outputData: 4098 gives a packet of 4098
  // bytes with 0xF0 in front.
  EXPECT_TRUE(transport.outputData2(4098, big.data(), 0xF0));
  ASSERT_EQ(recorder.packets().size(), 1u);
  EXPECT_EQ(recorder.packets()[0].size(), 4098u);
  EXPECT_EQ(recorder.packets()[0][0], 0xF0);
}

// --- the editor side's transport copy ---

class EditorLocalTransport : public ::TMIDITransport {
 public:
  // The leading colons pick the global class, as Orr2Host has one of the same name and its names
  // are visible here too.
  EditorLocalTransport() : ::TMIDITransport(nullptr) {}
  bool openInput(int) override { return true; }
  void closeInput() override {}
  bool openOutput(int) override { return true; }
  void closeOutput() override {}
  bool outputData(int, const std::uint8_t*, std::uint8_t) override { return true; }
};

class EditorObserver : public ::TMIDIReaderRefConInterface {
 public:
  // A length of 0 marks the pointer as a tagMPEVENT and not as raw bytes.
  long read(int length, const void* bytes) override {
    EXPECT_EQ(length, 0);
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back(seen(*static_cast<const tagMPEVENT*>(bytes)));
    return 0;
  }
  size_t count() {
    std::lock_guard<std::mutex> lock(mutex);
    return events.size();
  }
  std::mutex mutex;
  std::vector<SeenEvent> events;
};

TEST(EditorTransport, PusherDeliversToObserversAndStops) {
  EditorObserver observer;
  auto* transport = new EditorLocalTransport;
  transport->registerMIDIobserver(&observer);
  transport->registerMIDIobserver(&observer);  // once only
  const Bytes packet = {0xF0, 0x43, 0xF7, 0x90, 0x40, 0x7F};
  transport->read(int(packet.size()), packet.data());  // no pusher: nothing queued
  transport->startPusherThread();
  // Two events per packet make 100. Had the second registration counted, each event would come
  // twice and the second one recorded would not be the note.
  for (int i = 0; i < 50; ++i) transport->read(int(packet.size()), packet.data());
  ASSERT_TRUE(eventually([&] { return observer.count() == 100; }));
  EXPECT_EQ(observer.events[0], longEvent(kMPEventSysEx, {0x43, 0xF7}));
  EXPECT_EQ(observer.events[1], kNoteOn);
  // The thread is stopped before the reference is given up, because it works on this object.
  transport->stopPusherThread();
  // Zero means that this was the last reference, so neither the observer nor the pusher has kept
  // one.
  EXPECT_EQ(transport->Release(), 0);
}

}  // namespace
