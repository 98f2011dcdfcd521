// The editor's MIDI adapter, its SysEx filter, the port listing of the
// editor side and the runtime's start-up and shutdown.

#include "midi/EditorTransport.h"
#include "tests/midi/MidiHostFixture.h"

#include <unistd.h>

using namespace Orr2Host;

namespace {

// A complete message with its F0 start and F7 end, the form the adapter writes and the server
// receives. Host events carry the same data without the F0.
const Bytes kMessage = {0xF0, 0x43, 0x10, 0x3E, 0x7F, 0xF7};

// Runs the adapter inside a started runtime with the fixture's ports and a fake server. Direction
// 0 is input and 1 is output. Port ids start at 1 while the fixture's lists start at 0, so port(1,
// 1) has id 2 and records into recorders[1].
class Adapter : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // The ports must exist before the runtime starts, since the start-up opens what it finds.
    addPorts();
    startRuntime();
    adapter()->connect(&server);
    runtime->attachServer(&server);
  }
  TInputOutput_Editor* adapter() { return runtime->adapter(); }
  QUuid port(int direction, int index) {
    QList<QUuid> ids;
    layer()->qUuids(direction, ids);
    // QList::value gives a null QUuid for an index out of range, so a missing port shows up as a
    // failed comparison and not as a crash.
    return ids.value(index);
  }
  bool write(const Bytes& bytes) { return adapter()->write(int(bytes.size()), bytes.data()); }
  FakeServer server;
};

TEST_F(Adapter, WritesSysExToTheSelectedOutput) {
  EXPECT_FALSE(write(kMessage));  // no output selected yet
  adapter()->selectPorts(port(0, 0), port(1, 1));
  EXPECT_EQ(adapter()->selectedPortId(1), 2u);
  EXPECT_EQ(adapter()->portIdentity(1), port(1, 1));
  EXPECT_TRUE(write(kMessage));
  EXPECT_EQ(recorders[1].packets(), std::vector<Bytes>{kMessage});

  // Writing depends on the server being online even though the output stays selected and open.
  server.online = false;
  EXPECT_FALSE(write(kMessage));
  server.online = true;
  env.backend().setSendFailure(destinations[1], true);
  EXPECT_FALSE(write(kMessage));  // a failed send is not reported as success
  // Neither the offline attempt nor the failed send left a packet behind.
  EXPECT_EQ(recorders[1].packets().size(), 1u);
}

// A port that is not present keeps its identity in the selection, so the choice is not lost, but
// its id reads 0, which stands for no port.
TEST_F(Adapter, UnlistedSelectionIsKeptButRefusesWrites) {
  const QUuid gone = QUuid::createUuid();
  adapter()->selectPorts(gone, gone);
  EXPECT_EQ(adapter()->portIdentity(0), gone);
  EXPECT_EQ(adapter()->portIdentity(1), gone);
  EXPECT_EQ(adapter()->selectedPortId(1), 0u);
  EXPECT_FALSE(write(kMessage));
  EXPECT_EQ(adapter()->portName(gone), "<unknown port name>");
}

TEST_F(Adapter, ListsPortsByText) {
  EXPECT_EQ(adapter()->portIdentity(QString("1;Synth In 1"), false), port(0, 0));
  // The text is matched exactly, including upper and lower case, and has the form "<id>;<name>"
  // with the id counted from 1.
  EXPECT_TRUE(adapter()->portIdentity(QString("1;synth in 1"), false).isNull());
  EXPECT_EQ(adapter()->portName(port(1, 2)), "3;Synth Out 3");
  EXPECT_EQ(adapter()->numberOfPlugs(true), 3);
}

TEST_F(Adapter, OnlySysExOfTheSelectedInputReachesTheServer) {
  adapter()->selectPorts(port(0, 1), port(1, 0));
  inject(0, kMessage);            // another input
  inject(1, {0x90, 0x40, 0x7F});  // a channel message
  inject(1, {0xF7, 0x01, 0xF7});  // a continuation
  inject(1, kMessage);
  // Input is delivered asynchronously, so the test has to wait for the message instead of reading
  // it at once.
  ASSERT_TRUE(eventually([&] { return server.messages().size() == 1; }));
  // One message having arrived does not prove that the three others were dropped; flushing and
  // waiting a little gives a stray one time to show up.
  env.backend().flush();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(server.messages(), std::vector<Bytes>{kMessage});
}

TEST_F(Adapter, FilterIgnoresAStatusThatIsNotLive) {
  adapter()->selectPorts(port(0, 0), QUuid());
  auto* queue = new ClientIMPEventQueue;
  // The event's data leaves out the leading F0, which the filter has to put back before the server
  // gets the message.
  Bytes data(kMessage.begin() + 1, kMessage.end());
  tagMPEVENT event{};
  event.type = kMPEventSysEx;
  event.portId = 1;
  event.length = UInt32(data.size());
  event.longData = data.data();
  queue->MPQSetEvent(1, &event);
  tagMPQSTATUS status{0, 1, 1, 0};
  // An event that is not live is skipped with S_OK, not with an error.
  EXPECT_EQ(runtime->filter()->MPOnEvents(queue, &status), S_OK);
  EXPECT_TRUE(server.messages().empty());
  status.flags = kMPQStatusLive;
  EXPECT_EQ(runtime->filter()->MPOnEvents(queue, &status), S_OK);
  EXPECT_EQ(server.messages(), std::vector<Bytes>{kMessage});
  queue->Release();

  CompIMPEventFilter noServer(nullptr);
  // The missing server is noticed before the queue is used, which is why a null queue can be
  // passed here.
  EXPECT_EQ(noServer.MPOnEvents(nullptr, &status), E_FAIL);
  _MPTIME_FORMAT a{}, b{};
  UInt32 mask = 0;
  noServer.MPGetSupportedTimeFormats(&a, &b, &mask);
  // Mask 7 sets the three lowest format bits; the 8 tried next is the first bit outside it.
  EXPECT_EQ(mask, 7u);
  EXPECT_EQ(noServer.MPSetTimeFormat(_MPTIME_FORMAT(8)), E_FAIL);
}

TEST_F(Adapter, AdvisesItsSelectionsWhenGivenClientServices) {
  void* services = nullptr;
  // QueryInterface adds a reference, which passes to the adapter along with the pointer and is
  // given back in detachClient.
  ASSERT_EQ(client()->QueryInterface(IID_IMPClientServices2, &services), S_OK);
  adapter()->setClientServices(static_cast<IMPClientServices2*>(services));
  adapter()->selectPorts(port(0, 0), port(1, 0));  // add
  EXPECT_TRUE(client()->portInUse(port(0, 0)));
  EXPECT_TRUE(client()->portInUse(port(1, 0)));
  adapter()->selectPorts(port(0, 1), port(1, 0));  // change; the output stays
  // A change must release the old port as well as mark the new one; otherwise the first input
  // would stay in use for good.
  EXPECT_FALSE(client()->portInUse(port(0, 0)));
  EXPECT_TRUE(client()->portInUse(port(0, 1)));
  adapter()->selectPorts(QUuid::createUuid(), port(1, 0));  // remove
  EXPECT_FALSE(client()->portInUse(port(0, 1)));
  EXPECT_TRUE(client()->portInUse(port(1, 0)));

  // Cutting the adapter off drops the interface's hold on the client object.
  EXPECT_EQ(client()->referenceCount(), 2);
  adapter()->detachClient();
  EXPECT_EQ(client()->referenceCount(), 1);
}

TEST_F(Adapter, ShutdownStopsInputThenCutsTheAdapterOff) {
  adapter()->selectPorts(port(0, 0), port(1, 0));
  // Stopping the input closes the input ports and their backend connections, so an event injected
  // afterwards has nowhere to go, while the outputs stay open.
  runtime->stopInput();
  EXPECT_TRUE(client()->openPorts(0).isEmpty());
  EXPECT_EQ(env.backend().connectionCount(sources[0]), 0);
  inject(0, kMessage);
  env.backend().flush();
  EXPECT_TRUE(server.messages().empty());
  EXPECT_TRUE(write(kMessage));  // outputs still work until the end

  // The adapter outlives the runtime's shutdown, so the pointer is taken before and must still
  // answer afterwards, refusing writes and listing no ports.
  TInputOutput_Editor* kept = adapter();
  runtime->shutdown();
  EXPECT_FALSE(kept->write(int(kMessage.size()), kMessage.data()));
  EXPECT_EQ(kept->numberOfPlugs(false), 0);
}

TEST(Runtime, WithoutASequencerStartsWithNoPortsAndNoError) {
  // On Linux this device node belongs to the ALSA sequencer; where it exists the start-up would
  // find real ports and the expectations below would not hold.
  if (::access("/dev/snd/seq", F_OK) == 0) GTEST_SKIP() << "this machine has a sequencer";
  QTemporaryDir settings;
  // Both settings scopes point to a temporary folder, so stored port identities of the machine's
  // user are neither read nor overwritten.
  QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, settings.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  // The MIDI client is shared by the process, so one left by an earlier test has to go before
  // start can choose its own.
  vireo::pmidi::disposeClient();
  FakeServer server;
  TMidiRuntime runtime;
  runtime.start();
  ASSERT_NE(vireo::pmidi::client(), nullptr);
  EXPECT_STREQ(vireo::pmidi::client()->kind(), "virtual");
  TInputOutput_Editor* adapter = runtime.adapter();
  adapter->connect(&server);
  runtime.openPorts();
  runtime.attachServer(&server);
  EXPECT_EQ(adapter->numberOfPlugs(false), 0);
  EXPECT_EQ(adapter->numberOfPlugs(true), 0);
  EXPECT_FALSE(runtime.portSelection()->isErrPortOpen());
  EXPECT_FALSE(adapter->write(int(kMessage.size()), kMessage.data()));
  runtime.shutdown();
  EXPECT_EQ(vireo::pmidi::client(), nullptr);
  // Shutdown leaves the adapter to its holder, who deletes it once the runtime no longer uses it.
  delete adapter;
}

// --- the editor side's port listing ---

class MapAccessor : public IMIDIPortAccessor {
 public:
  // The accessor lives on the test's stack, so Release must not delete it.
  void Release() override {}
  QUuid portIdentity(const QString&, bool) override { return QUuid(); }
  QString portName(const QUuid&) override { return QString(); }
  int numberOfPlugs(bool) override { return map.size(); }
  QMap<QUuid, QString> plugs(bool) override { return map; }
  QMap<QUuid, QString> map;
};

TEST(PortListing, SortsByTextAndFillsOnce) {
  MapAccessor accessor;
  const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
  // The map is ordered by its random identities, so the expected order can only come from sorting
  // the texts.
  accessor.map.insert(b, "2;Port B");
  accessor.map.insert(a, "1;Port A");
  // The empty list marks itself as not yet filled; a list that already has ports is left alone by
  // a second call.
  tagMPPORTDATA list{};
  ::TMIDITransport::MIDIPorts(&accessor, false, &list);
  ASSERT_EQ(list.count, 2u);
  // The text is split at the semicolon: the number becomes the port id and the rest the name.
  EXPECT_EQ(list.ports[0].portId, 1u);
  EXPECT_EQ(QString::fromUtf16(list.ports[0].name), "Port A");
  EXPECT_EQ(fromUUIDBytes(list.ports[0].identity), a);
  EXPECT_EQ(list.ports[1].portId, 2u);
  tagMPPORTENTRY* first = list.ports;
  ::TMIDITransport::MIDIPorts(&accessor, false, &list);  // already filled
  EXPECT_EQ(list.ports, first);
  // Freeing also returns the list to its unfilled state, which the reuse below depends on.
  freePortData(&list);

  accessor.map.clear();
  for (int i = 1; i <= 11; ++i)
    accessor.map.insert(QUuid::createUuid(), QStringLiteral("%1;P%1").arg(i));
  ::TMIDITransport::MIDIPorts(&accessor, true, &list);
  ASSERT_EQ(list.count, 11u);
  // Plain text order of "<id>;<name>": "10;" and "11;" come before "1;".
  EXPECT_EQ(list.ports[0].portId, 10u);
  EXPECT_EQ(list.ports[2].portId, 1u);
  EXPECT_EQ(list.ports[3].portId, 2u);
  freePortData(&list);

  accessor.map.clear();
  ::TMIDITransport::MIDIPorts(&accessor, true, &list);
  EXPECT_EQ(list.count, 0u);
  EXPECT_EQ(list.ports, nullptr);
  ::TMIDITransport::MIDIPorts(nullptr, true, &list);
  EXPECT_EQ(list.ports, nullptr);
}

// Feeds the accessor fixed port names through its two hooks, one list for each direction, so that
// the identity store can be tested without MIDI ports.
class FixedPorts : public UniIMIDIPortAccessor {
 public:
  QStringList identifiers[2];

 protected:
  QString identifierForIndex(int d, int i) override { return identifiers[d].value(i); }
  int getNumPorts(int d) override { return identifiers[d].size(); }
};

TEST(PortListing, EditorAccessorKeepsIdentitiesThroughTheStore) {
  QTemporaryDir settings;
  QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, settings.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path() + "/user");
  auto* first = new FixedPorts;
  first->identifiers[0] = QStringList{"Synth Port A", "", "Synth Port C"};
  first->init();
  const QUuid a = first->portIdentity(QString("Synth Port A"), false);
  ASSERT_FALSE(a.isNull());
  // The blank identifier is not counted as a port, leaving two of the three entries.
  EXPECT_EQ(first->numberOfPlugs(false), 2);
  EXPECT_EQ(first->portName(a), "1;Synth Port A");
  first->Release();  // persists

  auto* second = new FixedPorts;
  second->identifiers[0] = QStringList{"Synth Port A"};
  second->init();
  // The name alone brings back the stored identity in a new accessor, even though this lookup asks
  // for the output direction and the port was stored as an input.
  EXPECT_EQ(second->portIdentity(QString("Synth Port A"), true), a);
  second->Release();
}

}  // namespace
