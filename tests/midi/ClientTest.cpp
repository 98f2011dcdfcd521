// Host client object: ports, output conversion, event queue, client
// services, connection points and MIDI thru.

#include "midi/ClientServices.h"
#include "midi/ConnectionPoints.h"
#include "midi/ThruFilter.h"
#include "tests/midi/MidiHostFixture.h"

using namespace Orr2Host;

namespace {

// Records what reaches it through an input, with a private copy of long data.
class RecordingFilter : public ComImpl<IMPEventFilter> {
 public:
  // The null first argument means that the filter is not part of another object and keeps its own
  // reference count.
  RecordingFilter()
      : ComImpl(nullptr, &queryOwnInterface<RecordingFilter, IMPEventFilter, IID_IMPEventFilter>) {}
  // Reads at most one event per call and records the status even when no event passes the filters.
  // number then stays 0, which is how an empty result is told from a real event.
  HRESULT MPOnEvents(IMPEventQueue* queue, const tagMPQSTATUS* status) override {
    if (portFilter) {
      tagMPIDLIST ports{1, &portFilter};
      // The port filter has to be set before the first event is fetched, since it decides what the
      // fetch returns.
      queue->MPQSetFilter(&ports, nullptr);
    }
    UInt64 number = 0;
    UInt32 more = 0;
    tagMPEVENT event{};
    queue->MPQGetFirstEvent(&number, &event, &more, mask);
    std::lock_guard<std::mutex> lock(mutex);
    statuses.push_back(*status);
    if (number) {
      // The record is taken before the data is altered below, so the tests compare the bytes as
      // they were delivered.
      events.push_back(seen(event));
      if (isLongEvent(event.type) && event.longData) {
        event.longData[0] ^= 0xFF;  // the copy is ours to change
        // The queue hands out long data as a malloc'ed copy owned by the receiver, who has to free
        // it.
        std::free(event.longData);
      }
    }
    // Counting comes last, so a test that waits for calls to rise finds both vectors complete and
    // can read them without the lock.
    calls.fetch_add(1);
    return S_OK;
  }
  HRESULT MPGetSupportedTimeFormats(_MPTIME_FORMAT*, _MPTIME_FORMAT*, UInt32*) override {
    return S_OK;
  }
  HRESULT MPSetTimeFormat(_MPTIME_FORMAT) override { return S_OK; }

  // 0 means no port filter, which works because port ids start at 1.
  UInt32 portFilter = 0;
  UInt32 mask = kMPEventChannelAndLongMask;
  std::atomic<int> calls{0};
  std::mutex mutex;
  std::vector<SeenEvent> events;
  std::vector<tagMPQSTATUS> statuses;
};

// Starts a runtime over the fixture's three inputs and three outputs, all opened by the start-up.
// Host port n corresponds to index n - 1 in sources, destinations and recorders.
class Client : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    addPorts();
    startRuntime();
  }
  // The event comes in by value, so writing the port id does not change the caller's copy and the
  // same event can be sent to several ports.
  HRESULT dispatch(tagMPEVENT event, UInt32 port) {
    event.portId = port;
    return client()->midiOutDispatch(&event, kMPAsyncSend);
  }
};

TEST_F(Client, StartUpOpensEveryPort) {
  EXPECT_EQ(client()->openPorts(0), (QList<UInt32>{1, 2, 3}));
  EXPECT_EQ(client()->openPorts(1), (QList<UInt32>{1, 2, 3}));
  EXPECT_EQ(runtime->adapter()->numberOfPlugs(false), 3);
}

TEST_F(Client, OutputPortLifecycleAndDispatchResults) {
  tagMPEVENT noteOn{};
  noteOn.type = kMPEventNoteOn;
  // Short data holds only the data bytes; the status byte is formed from the type and channel, so
  // this becomes 90 3C 64.
  noteOn.shortData[0] = 0x3C;
  noteOn.shortData[1] = 0x64;
  EXPECT_TRUE(client()->requestPort(1, 2));  // already open
  // 0 is no valid port id and 9 is not listed; both are refused without opening anything.
  EXPECT_FALSE(client()->requestPort(1, 0));
  EXPECT_FALSE(client()->requestPort(1, 9));
  // Without the send flag the call succeeds and does nothing, so S_OK alone does not prove that a
  // message went out.
  EXPECT_EQ(client()->midiOutDispatch(&noteOn, _MPASYNC_MODE(0)), S_OK);  // mode without "send"
  EXPECT_TRUE(recorders[1].packets().empty());

  client()->releasePort(1, 2);
  // A port that exists but has been released refuses the event until it is requested again.
  EXPECT_EQ(dispatch(noteOn, 2), E_FAIL);
  EXPECT_TRUE(client()->requestPort(1, 2));
  EXPECT_EQ(dispatch(noteOn, 2), S_OK);
  EXPECT_EQ(recorders[1].packets(), (std::vector<Bytes>{{0x90, 0x3C, 0x64}}));

  // A failed send is reported, not taken for success.
  env.backend().setSendFailure(destinations[1], true);
  EXPECT_EQ(dispatch(noteOn, 2), E_FAIL);
}

// One row of the conversion table: the event's fields, the expected result and the packets
// expected in order. An empty sent list means that nothing may reach the output.
struct OutputCase {
  const char* name;
  UInt32 type;
  UInt32 channel;
  std::array<std::uint8_t, 4> shortData;
  Bytes longData;
  // Kept apart from longData so that a row can state a length that does not fit its data, as the
  // note-on with length 1 does.
  UInt32 length;
  HRESULT result;
  std::vector<Bytes> sent;
};

class OutputTable : public Client, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(OutputTable, ConvertsEventsToBytes) {
  const OutputCase& c = GetParam();
  tagMPEVENT event{};
  event.type = c.type;
  event.channel = c.channel;
  std::copy(c.shortData.begin(), c.shortData.end(), event.shortData);
  // The event needs a pointer to writable bytes, while the parameter is const, so the row's data
  // is copied first.
  Bytes data = c.longData;
  event.longData = data.empty() ? nullptr : data.data();
  event.length = c.length;
  EXPECT_EQ(dispatch(event, 1), c.result);
  EXPECT_EQ(recorders[0].packets(), c.sent);
}

// A channel is added to the status byte: note-on on channel 3 gives 93, program change on 15 gives
// CF with its second byte dropped. RPN and NRPN become four controller messages, the parameter
// number before the data entry because data entry acts on the number selected last. A bank with
// program sends both bank controllers before the program change, which puts them into effect.
// SysEx regains its F0, a continuation gets F7, and an idle event is refused.
INSTANTIATE_TEST_SUITE_P(
    Client, OutputTable,
    ::testing::Values(
        OutputCase{
            "NoteOn", kMPEventNoteOn, 3, {0x3C, 0x64, 0, 0}, {}, 0, S_OK, {{0x93, 0x3C, 0x64}}},
        OutputCase{"NoteOnWithLength", kMPEventNoteOn, 3, {0x3C, 0x64, 0, 0}, {}, 1, E_FAIL, {}},
        OutputCase{
            "NoteOff", kMPEventNoteOff, 0, {0x3C, 0x00, 0, 0}, {}, 0, S_OK, {{0x80, 0x3C, 0x00}}},
        OutputCase{"ProgramChange",
                   kMPEventProgramChange,
                   15,
                   {0x05, 0x7F, 0, 0},
                   {},
                   0,
                   S_OK,
                   {{0xCF, 0x05}}},
        OutputCase{"PitchBend",
                   kMPEventPitchBend,
                   1,
                   {0x00, 0x40, 0, 0},
                   {},
                   0,
                   S_OK,
                   {{0xE1, 0x00, 0x40}}},
        OutputCase{
            "RPN",
            kMPEventRPN,
            0,
            {0x00, 0x00, 0x0C, 0x00},
            {},
            0,
            S_OK,
            {{0xB0, 0x65, 0x00}, {0xB0, 0x64, 0x00}, {0xB0, 0x06, 0x0C}, {0xB0, 0x26, 0x00}}},
        OutputCase{
            "NRPN",
            kMPEventNRPN,
            2,
            {0x01, 0x02, 0x03, 0x04},
            {},
            0,
            S_OK,
            {{0xB2, 0x63, 0x01}, {0xB2, 0x62, 0x02}, {0xB2, 0x06, 0x03}, {0xB2, 0x26, 0x04}}},
        OutputCase{"BankProgram",
                   kMPEventBankProgram,
                   4,
                   {0x01, 0x02, 0x03, 0},
                   {},
                   0,
                   S_OK,
                   {{0xB4, 0x00, 0x01}, {0xB4, 0x20, 0x02}, {0xC4, 0x03}}},
        OutputCase{
            "SysEx", kMPEventSysEx, 0, {}, {0x43, 0x10, 0xF7}, 3, S_OK, {{0xF0, 0x43, 0x10, 0xF7}}},
        OutputCase{"Continuation",
                   kMPEventSysExContinuation,
                   0,
                   {},
                   {0x01, 0xF7},
                   2,
                   S_OK,
                   {{0xF7, 0x01, 0xF7}}},
        OutputCase{"Idle", kMPEventIdle, 0, {}, {}, 0, E_FAIL, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Client, FiltersSeeEventsThroughTheQueue) {
  RecordingFilter first, second;
  first.portFilter = 2;  // hides port 1's events from itself only
  client()->attachEventFilter(&first);
  client()->attachEventFilter(&second);
  client()->attachEventFilter(&second);  // once only
  inject(0, {0xF0, 0x43, 0x10, 0xF7});
  // Waiting on second alone is enough only if first, attached earlier, has been served before it;
  // the checks on first read it without a further wait.
  ASSERT_TRUE(eventually([&] { return second.calls.load() == 1; }));
  EXPECT_TRUE(first.events.empty());
  ASSERT_EQ(second.events.size(), 1u);
  EXPECT_EQ(second.events[0].portId, 1u);
  // The start byte F0 is not part of the event's data, but the closing F7 is.
  EXPECT_EQ(second.events[0].data, (Bytes{0x43, 0x10, 0xF7}));
  EXPECT_EQ(second.statuses[0].flags, kMPQStatusLive);
  // last is one past the final event, so a single event spans first to first + 1.
  EXPECT_EQ(second.statuses[0].last, second.statuses[0].first + 1);

  second.mask = kMPEventLongMask;  // a note-on is not a long event
  inject(1, {0x90, 0x40, 0x7F});
  ASSERT_TRUE(eventually([&] { return second.calls.load() == 2; }));
  // The filter was called a second time, but the mask held the note-on back, so the number of
  // recorded events has not grown.
  EXPECT_EQ(second.events.size(), 1u);
  ASSERT_EQ(first.events.size(), 1u);
  EXPECT_EQ(first.events[0].portId, 2u);
  // The filters live on this test's stack and must be detached before they are destroyed, or the
  // client would keep calling them.
  client()->detachEventFilter(&first);
  client()->detachEventFilter(&second);
}

TEST_F(Client, QueueHandsOutPrivateCopies) {
  ClientIMPEventQueue* queue = new ClientIMPEventQueue;
  std::uint8_t data[3] = {0x43, 0x10, 0xF7};
  tagMPEVENT event{};
  event.type = kMPEventSysEx;
  event.length = 3;
  event.longData = data;
  queue->MPQSetEvent(1, &event);
  UInt64 number = 0;
  // Starts at 1 so that the check below shows the queue really writing 0 for no further events.
  UInt32 more = 1;
  tagMPEVENT copy{};
  ASSERT_EQ(queue->MPQGetFirstEvent(&number, &copy, &more, kMPEventLongMask), S_OK);
  EXPECT_EQ(number, 1u);
  EXPECT_EQ(more, 0u);
  // The queue must not hand out the sender's buffer: changing the copy leaves data[0] at 43.
  ASSERT_NE(copy.longData, data);
  copy.longData[0] = 0;
  EXPECT_EQ(data[0], 0x43);
  std::free(copy.longData);
  // The event number is a required output, so a null pointer for it fails the call.
  EXPECT_EQ(queue->MPQGetFirstEvent(nullptr, &copy, &more, kMPEventLongMask), E_FAIL);
  UInt32 bad = 1;
  // A list that claims one entry but has no array must be refused before it is read.
  tagMPIDLIST invalid{1, nullptr};
  EXPECT_EQ(queue->MPQSetFilter(&invalid, nullptr), E_POINTER);
  (void)bad;
  EXPECT_EQ(queue->MPQInsertEvent(1, &event), E_FAIL);
  // The object was created with one reference, so this Release returns 0 and ends the queue's
  // life.
  EXPECT_EQ(queue->Release(), 0u);
}

TEST_F(Client, FilterAttachedBeforeInputsOpenReachesNone) {
  stopRuntime();
  // The ports are left closed here, so that the filter can be attached before openPorts is called.
  startRuntime(false);
  RecordingFilter filter;
  client()->attachEventFilter(&filter);
  runtime->openPorts();
  inject(0, {0x90, 0x40, 0x7F});
  env.backend().flush();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Attaching connects a filter only to the inputs open at that moment; inputs opened later do not
  // pick it up, so the order of the two calls matters.
  EXPECT_EQ(filter.calls.load(), 0);
}

TEST_F(Client, AggregatedInterfacesShareTheClientsCount) {
  const std::int32_t before = client()->referenceCount();
  void* a = nullptr;
  void* b = nullptr;
  ASSERT_EQ(client()->QueryInterface(IID_IMPClientServices, &a), S_OK);
  ASSERT_EQ(client()->QueryInterface(IID_IMPClientServices2, &b), S_OK);
  // One object answers for both interfaces, so either pointer can stand for the other.
  EXPECT_EQ(static_cast<IMPClientServices*>(a), static_cast<IMPClientServices2*>(b));
  // References taken through the inner object count on the client, which keeps the whole alive,
  // while the inner object's own count stays at 1.
  EXPECT_EQ(client()->referenceCount(), before + 2);
  EXPECT_EQ(client()->clientServices()->referenceCount(), 1);
  static_cast<IMPClientServices*>(a)->Release();
  static_cast<IMPClientServices2*>(b)->Release();
  EXPECT_EQ(client()->referenceCount(), before);

  // Starts as a non-null pointer to show that a failed query clears it.
  void* none = &a;
  EXPECT_EQ(client()->QueryInterface(IID_IMPEventFilter, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  void* output = nullptr;
  ASSERT_EQ(client()->QueryInterface(IID_IMPAsyncOutput, &output), S_OK);
  EXPECT_EQ(static_cast<IMPAsyncOutput*>(output), client()->asyncOutput());
  // Balances the reference QueryInterface has just added; output points to this same object.
  client()->asyncOutput()->Release();
}

TEST_F(Client, PortListsAreCopiesOwnedByTheCaller) {
  EXPECT_EQ(client()->MPGetPorts(0, nullptr), E_POINTER);
  tagMPPORTDATA list{};
  ASSERT_EQ(client()->MPGetPorts(1, &list), S_OK);
  ASSERT_EQ(list.count, 3u);
  EXPECT_EQ(QString::fromUtf16(list.ports[0].name), "Synth Out 1");
  // The list is the caller's copy, and freeing it lets the same variable be filled again below.
  freePortData(&list);

  // Before a port selection layer is installed the lists are empty.
  client()->setPortSelection(nullptr);
  // Throws away the lists already built, so the next request has to build them without the
  // selection layer.
  client()->disposeMPPortData();
  ASSERT_EQ(client()->MPGetPorts(0, &list), S_OK);
  EXPECT_EQ(list.count, 0u);
  EXPECT_EQ(list.ports, nullptr);
}

TEST_F(Client, AdviceRecords) {
  ClientIMPClientServices* services = client()->clientServices();
  QList<QUuid> ins, outs;
  layer()->qUuids(0, ins);
  layer()->qUuids(1, outs);
  // Two distinct objects stand in for two advising clients; advices are kept apart by the pointer
  // passed as who.
  IUnknown* a = client();
  IUnknown* b = client()->asyncOutput();
  const CFUUIDBytes none{};
  auto advise = [&](EIMPPortUsageOp op, const QUuid& port, const char16_t* nick, IUnknown* who,
                    int key) {
    return services->MPAdvisePortName(op, toUUIDBytes(port), nick, none, who, key);
  };
  // An identity that matches no listed port is refused as an invalid argument, whereas a clash
  // with an existing advice gives E_FAIL.
  EXPECT_EQ(advise(kMPPortAdd, QUuid::createUuid(), u"X", a, 0), E_INVALIDARG);
  EXPECT_EQ(advise(kMPPortRemove, ins[0], nullptr, a, 0), E_INVALIDARG);  // unknown client
  EXPECT_EQ(advise(kMPPortAdd, ins[0], u"A", a, 0), S_OK);
  EXPECT_EQ(advise(kMPPortAdd, ins[1], u"A2", a, 0), E_FAIL);  // same key and direction
  EXPECT_EQ(advise(kMPPortRename, ins[1], u"Z", a, 0), E_FAIL);
  // Another client may use the same port and the same key, since keys count only within one
  // client.
  EXPECT_EQ(advise(kMPPortAdd, ins[0], u"B", b, 0), S_OK);
  // Advices are listed in the order of the advising clients' addresses.
  EXPECT_EQ(client()->nickNameForPortId(ins[0]), a < b ? " A,  B" : " B,  A");
  EXPECT_EQ(client()->nickNameForPortId(ins[2]), "");

  // A change moves the advice and keeps its name: client a leaves ins[0], where only B remains,
  // and now holds ins[1].
  EXPECT_EQ(advise(kMPPortChange, ins[1], nullptr, a, 0), S_OK);
  EXPECT_TRUE(client()->portInUse(ins[1]));
  EXPECT_EQ(client()->nickNameForPortId(ins[0]), " B");
  // Key 7 was never advised by this client, so there is nothing to remove and the advice under key
  // 0 stays.
  EXPECT_EQ(advise(kMPPortRemove, ins[1], nullptr, a, 7), E_FAIL);
  EXPECT_EQ(advise(kMPPortRemove, ins[1], nullptr, a, 0), S_OK);
  EXPECT_FALSE(client()->portInUse(ins[1]));
  // Frees what client b had advised without naming the port or the key.
  client()->advisePortFree(b);
  EXPECT_FALSE(client()->portInUse(ins[0]));
  EXPECT_EQ(services->MPRequestPort(nullptr, nullptr, nullptr), E_NOTIMPL);
}

// --- connection points ---

class Sink : public ComImpl<IMPNotifySink> {
 public:
  explicit Sink(std::vector<int>* log, int id)
      : ComImpl(nullptr, &queryOwnInterface<Sink, IMPNotifySink, IID_IMPNotifySink>),
        log(log),
        id(id) {}
  HRESULT MPOnNotify(const tagMPMSG& message) override {
    // Other messages are accepted with S_OK but not logged, so the log counts port changes only.
    if (Orr2Host::IsEqualIID(message.message, kMPMsgPortsChanged)) log->push_back(id);
    return S_OK;
  }
  std::vector<int>* log;
  int id;
};

TEST_F(Client, ConnectionPointsAdviseNotifyAndUnadvise) {
  IConnectionPointContainer* container = client()->connectionPointContainer();
  IConnectionPoint* point = nullptr;
  CFUUIDBytes unknown = IID_IMPEventFilter;
  EXPECT_EQ(container->FindConnectionPoint(unknown, &point), E_NOINTERFACE);
  EXPECT_EQ(point, nullptr);
  ASSERT_EQ(container->FindConnectionPoint(IID_IMPNotifySink, &point), S_OK);

  std::vector<int> log;
  // The sinks are created with one reference held by this test, which is given back at the end; an
  // advised connection holds its own.
  auto* one = new Sink(&log, 1);
  auto* two = new Sink(&log, 2);
  auto* three = new Sink(&log, 3);
  UInt32 c1 = 0, c2 = 0, c3 = 0;
  ASSERT_EQ(point->Advise(one, &c1), S_OK);
  ASSERT_EQ(point->Advise(two, &c2), S_OK);
  EXPECT_EQ(c1, 1u);
  EXPECT_EQ(c2, 2u);
  EXPECT_EQ(point->Unadvise(c1), S_OK);
  EXPECT_EQ(point->Unadvise(c1), E_FAIL);
  ASSERT_EQ(point->Advise(three, &c3), S_OK);
  // Cookies are not reused: 1 was given up above, yet the third sink gets 3. A stale cookie
  // therefore cannot remove someone else's connection.
  EXPECT_EQ(c3, 3u);

  RecordingFilter notASink;
  UInt32 c4 = 0;
  // Advise asks the object for the sink interface, and one that lacks it is turned away.
  EXPECT_EQ(point->Advise(&notASink, &c4), E_NOINTERFACE);

  // A change of the published ports notifies every sink in advise order.
  QList<int> selection[2] = {{0, 1, 2}, {0, 1, 2}};
  layer()->updateSelectedPorts(nullptr, selection, false, true);
  // The log is complete as soon as the update returns, so the sinks are notified within that call.
  // Sink 1 is missing because it was unadvised.
  EXPECT_EQ(log, (std::vector<int>{2, 3}));
  point->Release();
  one->Release();
  two->Release();
  three->Release();
}

TEST_F(Client, ConnectionPointEnumeration) {
  IEnumConnectionPoints* points = nullptr;
  ASSERT_EQ(client()->connectionPointContainer()->EnumConnectionPoints(&points), S_OK);
  IConnectionPoint* got[2] = {};
  // Starts at a value the call cannot return here, so the checks show that it is written.
  ULONG fetched = 9;
  CFUUIDBytes iid{};
  EXPECT_EQ(points->Next(1, got, &fetched), S_OK);
  ASSERT_EQ(fetched, 1u);
  got[0]->GetConnectionInterface(&iid);
  EXPECT_TRUE(Orr2Host::IsEqualIID(iid, IID_IMPNotifySink));
  // Each pointer handed out by Next carries a reference that the caller has to release.
  got[0]->Release();
  EXPECT_EQ(points->Next(1, got, &fetched), S_OK);
  got[0]->Release();
  EXPECT_EQ(points->Next(1, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  points->Reset();
  points->Skip(1);
  // Two are asked for but only one remains: the call fills got[0], reports 1 and returns S_FALSE.
  // S_FALSE thus does not mean that nothing was returned, and got[0] still needs its Release.
  EXPECT_EQ(points->Next(2, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 1u);
  got[0]->GetConnectionInterface(&iid);
  EXPECT_TRUE(Orr2Host::IsEqualIID(iid, IID_IMPNotifySource));
  got[0]->Release();
  IEnumConnectionPoints* clone = nullptr;
  EXPECT_EQ(points->Clone(&clone), E_NOTIMPL);
  points->Release();
}

// --- MIDI thru ---

TEST_F(Client, ThruForwardsChannelMessagesOnlyOncePerPair) {
  ASSERT_TRUE(client()->setMIDIThroughPort(1, 2));
  ASSERT_TRUE(client()->setMIDIThroughPort(1, 3));
  ASSERT_TRUE(client()->setMIDIThroughPort(1, 3));  // already set: changes nothing
  EXPECT_FALSE(client()->setMIDIThroughPort(2, 9));
  // The refused output must not leave an empty filter behind for input 2.
  EXPECT_EQ(client()->throughFilter(2), nullptr);

  inject(0, {0xF0, 0x43, 0xF7});  // not forwarded
  inject(0, {0x95, 0x40, 0x7F});
  ASSERT_TRUE(recorders[2].waitFor(1));
  ASSERT_TRUE(recorders[1].waitFor(1));
  // Exactly one packet each, although output 3 was set twice, and no trace of the SysEx sent
  // first.
  EXPECT_EQ(recorders[1].packets(), (std::vector<Bytes>{{0x95, 0x40, 0x7F}}));
  EXPECT_EQ(recorders[2].packets(), (std::vector<Bytes>{{0x95, 0x40, 0x7F}}));

  // The channel is given as 1 to 16, so 10 turns status 95 into 99; the data bytes pass unchanged,
  // including a velocity of 0.
  client()->changeConvertedChAllMIDIThroughFilter(10);
  recorders[1].clear();
  recorders[2].clear();
  inject(0, {0x95, 0x40, 0x00});
  ASSERT_TRUE(recorders[2].waitFor(1));
  EXPECT_EQ(recorders[2].packets(), (std::vector<Bytes>{{0x99, 0x40, 0x00}}));
}

TEST_F(Client, RemovingThruSendsAllNotesOff) {
  ASSERT_TRUE(client()->setMIDIThroughPort(1, 2));
  ASSERT_TRUE(client()->setMIDIThroughPort(1, 3));
  client()->changeConvertedChAllMIDIThroughFilter(17);  // out of range: notes off, channel kept
  EXPECT_EQ(recorders[1].packets().size(), 16u);
  // Controller 123 is all notes off. One is sent on each of the 16 channels, so the last packet
  // has status BF.
  EXPECT_EQ(recorders[1].packets()[15], (Bytes{0xBF, 123, 0}));
  // 0 means no conversion, the state an out-of-range channel falls back to.
  EXPECT_EQ(client()->throughFilter(1)->convertedChannel(), 0);

  recorders[1].clear();
  recorders[2].clear();
  EXPECT_TRUE(client()->unsetMIDIThroughPort(1, 3));
  EXPECT_EQ(recorders[1].packets().size(), 16u);
  // Both outputs get 16 messages, and the one being removed gets 16 more, so no note keeps
  // sounding on a port that will receive no note-off.
  EXPECT_EQ(recorders[2].packets().size(), 32u);
  ASSERT_NE(client()->throughFilter(1), nullptr);

  // Disabled: nothing forwarded, outputs kept; enabled again: forwarded.
  client()->disableAllMIDIThroughFilter();
  recorders[1].clear();
  inject(0, {0x90, 0x40, 0x7F});
  // Flushing and a short wait let the event pass through before the test concludes that nothing
  // was forwarded.
  env.backend().flush();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(recorders[1].packets().empty());
  client()->enableAllMIDIThroughFilter();
  inject(0, {0x90, 0x40, 0x7F});
  ASSERT_TRUE(recorders[1].waitFor(1));

  EXPECT_TRUE(client()->unsetMIDIThroughPort(1, 2));
  // Removing the last output also drops the filter itself, so its absence shows that the input has
  // no thru left.
  EXPECT_EQ(client()->throughFilter(1), nullptr);
  EXPECT_TRUE(client()->unsetMIDIThroughPort(1, 2));  // nothing left: still true
}

TEST(HostUtilities, CountsAndStrings) {
  int n = 1;
  // These return the value after the addition, unlike the Windows function of the same name, which
  // returns the one before: 1 and then -1 gives 0.
  EXPECT_EQ(Orr2Host::InterlockedExchangeAdd(&n, 0), 1);
  EXPECT_EQ(Orr2Host::InterlockedExchangeAdd(&n, -1), 0);
  EXPECT_EQ(::InterlockedExchangeAdd(&n, 5), 5);
  UniChar* empty = Orr2Host::CreateOLEString(QString());
  // An empty string still yields an allocated buffer holding just the terminator, so the caller
  // can read and free it without a special case.
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty[0], 0);
  std::free(empty);
  EXPECT_EQ(Orr2Host::CreateIUnknown(IID_IUnknown, IID_IUnknown), nullptr);
  // The bytes are read as UTF-8, where C3 BC and C3 9F are one character each; reading them one
  // byte at a time would give six characters instead of four.
  EXPECT_EQ(Orr2Host_NS_Utilities::CFStringToQString("Gr\xc3\xbc\xc3\x9f"),
            QString::fromUtf8("Grüß"));
}

}  // namespace
