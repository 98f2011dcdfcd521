// The port selection layer: selection updates, publishing, thru pair, and
// the saved port settings with remapping.

#include "midi/ClientServices.h"
#include "midi/ConnectionPoints.h"
#include "midi/ThruFilter.h"
#include "tests/midi/MidiHostFixture.h"

#include <QBuffer>

using namespace Orr2Host;

namespace {

// The tests run the port selection layer over a started host with three virtual inputs and three
// outputs, and check which ports are open, which are published and how often clients are notified.
// CountingSink counts those notifications from the end of set-up on. Selections use indexes from
// 0, whereas the client and the thru pair use port ids from 1, with 0 for no port. Saved settings
// tie workspace identities to system ports through candidate lists, and the load tests use both
// records saved by the layer and records built by hand.
class CountingSink : public ComImpl<IMPNotifySink> {
 public:
  CountingSink()
      : ComImpl(nullptr, &queryOwnInterface<CountingSink, IMPNotifySink, IID_IMPNotifySink>) {}
  HRESULT MPOnNotify(const tagMPMSG&) override {
    ++count;
    return S_OK;
  }
  int count = 0;
};

class Selection : public HostFixture {
 protected:
  // The ports must exist before the runtime starts, as start-up opens what it finds. The sink is
  // attached last, so what start-up publishes is not counted.
  void SetUp() override {
    HostFixture::SetUp();
    addPorts();
    startRuntime();
    IConnectionPoint* point = nullptr;
    client()->connectionPointContainer()->FindConnectionPoint(IID_IMPNotifySink, &point);
    UInt32 cookie = 0;
    sink = new CountingSink;
    point->Advise(sink, &cookie);
    point->Release();
  }
  // Stops the runtime before giving up the fixture's reference, so the sink is still alive if
  // shutdown notifies it.
  void TearDown() override {
    HostFixture::TearDown();
    sink->Release();
  }
  // An index past the end gives a null identity, not a failure.
  QUuid sys(int d, int i) { return layer()->sysPorts(d).value(i); }
  // Entry 0 of the array holds the inputs and entry 1 the outputs. The result reports a changed
  // selection, not a notification: a forced repeat returns false and still notifies.
  bool select(QList<int> in, QList<int> out, bool sync, bool force) {
    QList<int> selection[2] = {in, out};
    return layer()->updateSelectedPorts(nullptr, selection, sync, force);
  }
  QByteArray save() {
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    layer()->saveMIDISetting(out);
    return data;
  }
  bool load(const QByteArray& data) {
    QDataStream in(data);
    return layer()->loadMIDISetting(nullptr, in);
  }
  // A setting record of inputs only: candidate maps and workspace ports.
  static QByteArray record(const QList<QPair<QUuid, QList<QUuid>>>& maps,
                           const QList<QPair<QUuid, QString>>& ports) {
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << qint32(maps.size());
    for (const auto& [id, candidates] : maps) {
      out << id << qint32(candidates.size());
      for (const QUuid& c : candidates) out << c;
    }
    // Both sides' maps come before both sides' ports, so the two zeros are the empty output lists.
    // With no maps and three ports the counts read 0, 0, 3, then 0 after the ports.
    out << qint32(0) << qint32(ports.size());
    for (const auto& [id, name] : ports) out << id << name;
    out << qint32(0);
    return data;
  }
  CountingSink* sink = nullptr;
};

TEST_F(Selection, RepublishesOnlyOnChangeOrWhenForced) {
  EXPECT_EQ(layer()->ports(0).size(), 3);
  EXPECT_FALSE(select({0, 1, 2}, {0, 1, 2}, true, false));
  EXPECT_EQ(sink->count, 0);
  EXPECT_FALSE(select({0, 1, 2}, {0, 1, 2}, true, true));
  EXPECT_EQ(sink->count, 1);
}

TEST_F(Selection, DeselectingClosesAndUnpublishes) {
  // Leaving out index 1 closes port id 2. Without sync its workspace port stays listed but is no
  // longer published; the later call with sync removes the workspace port too.
  EXPECT_TRUE(select({0, 2}, {0, 1, 2}, false, false));
  EXPECT_FALSE(client()->isPortActive(0, 2));
  EXPECT_TRUE(layer()->wsPorts(0).contains(sys(0, 1)));  // kept without sync
  EXPECT_FALSE(layer()->ports(0).contains(sys(0, 1)));
  EXPECT_EQ(sink->count, 1);

  EXPECT_TRUE(select({0}, {0, 1, 2}, true, false));
  EXPECT_FALSE(layer()->wsPorts(0).contains(sys(0, 2)));
}

TEST_F(Selection, IndexesOutsideTheListAreIgnored) {
  // Three ports allow indexes 0 to 2, so 7, -1 and the output index 3 drop out. The result is true
  // because inputs 1 and 2 were deselected.
  EXPECT_TRUE(select({0, 7, -1}, {0, 1, 2, 3}, true, false));
  EXPECT_EQ(layer()->selectedPorts(0), QList<int>{0});
  EXPECT_EQ(layer()->selectedPorts(1), (QList<int>{0, 1, 2}));
}

TEST_F(Selection, PortThatFailsToOpenIsRetried) {
  // Closes the inputs first, so the next selection has to connect source 1 again and runs into the
  // failure.
  select({}, {0, 1, 2}, true, false);
  env.backend().setConnectFailure(sources[1], true);
  select({0, 1}, {0, 1, 2}, true, false);
  EXPECT_TRUE(layer()->isErrPortOpen());
  EXPECT_EQ(layer()->openFailureReport(),
            "Following MIDI ports can not be opened at this time.\nInput:\nSynth In 2");
  EXPECT_FALSE(layer()->ports(0).contains(sys(0, 1)));
  EXPECT_EQ(layer()->selectedPorts(0), (QList<int>{0, 1}));  // stays selected

  env.backend().setConnectFailure(sources[1], false);
  const int before = sink->count;
  // The selection is the same and nothing is forced, yet the port that failed is tried again, and
  // its success is published once.
  select({0, 1}, {0, 1, 2}, true, false);
  EXPECT_FALSE(layer()->isErrPortOpen());
  EXPECT_TRUE(layer()->ports(0).contains(sys(0, 1)));
  EXPECT_EQ(sink->count, before + 1);
}

TEST_F(Selection, RescanClosesAndUnpublishesPortsThatAreGone) {
  // The identities are copied before the rescan, since afterwards sys(0, 1) would name the former
  // third port.
  const QUuid first = sys(0, 0), gone = sys(0, 1), last = sys(0, 2);
  env.backend().removeEndpoint(sources[1]);
  const int before = sink->count;
  layer()->updateSystemPorts();
  EXPECT_EQ(layer()->sysPorts(0), (QList<QUuid>{first, last}));
  EXPECT_FALSE(layer()->ports(0).contains(gone));
  EXPECT_TRUE(layer()->ports(0).contains(first));
  EXPECT_FALSE(client()->isPortActive(0, 2));
  EXPECT_TRUE(client()->isPortActive(0, 1));
  EXPECT_EQ(sink->count, before + 1);
}

TEST_F(Selection, ThruPairIsStoredEvenWhenNotSet) {
  QList<int> all[2] = {{0, 1, 2}, {0, 1, 2}};
  // Input 3 with output 0 is an incomplete pair: it is remembered and reported, but no filter is
  // set.
  layer()->updateSelectedPorts_Custom(nullptr, all, true, false, true, 3, 0);
  bool enabled = false;
  int in = -1, out = -1;
  layer()->getMIDIThruInfo(&enabled, &in, &out);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(in, 3);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(client()->throughFilter(3), nullptr);

  // The saved thru record of a side with port 0: null identity, empty name.
  QByteArray data;
  {
    QDataStream s(&data, QIODevice::WriteOnly);
    layer()->saveMIDIThruSetting(s);
  }
  {
    QDataStream s(data);
    QVariant flag;
    QUuid inId, outId;
    QString inName, outName;
    s >> flag >> inId >> inName >> outId >> outName;
    EXPECT_TRUE(flag.toBool());
    EXPECT_EQ(inId, sys(0, 2));
    EXPECT_EQ(inName, "3;Synth In 3");
    EXPECT_TRUE(outId.isNull());
    EXPECT_TRUE(outName.isEmpty());
  }
  // Wipes the pair, so the values checked next can only come from the loaded record.
  layer()->updateMIDIThruPorts(false, 0, 0);
  QDataStream s(data);
  EXPECT_TRUE(layer()->loadMIDIThruSetting(nullptr, s));
  layer()->getMIDIThruInfo(&enabled, &in, &out);
  EXPECT_EQ(in, 3);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(client()->throughFilter(3), nullptr);

  // A full pair round-trips and sets the filter.
  layer()->updateMIDIThruPorts(true, 1, 2);
  ASSERT_NE(client()->throughFilter(1), nullptr);
  data.clear();
  {
    QDataStream w(&data, QIODevice::WriteOnly);
    layer()->saveMIDIThruSetting(w);
  }
  layer()->updateMIDIThruPorts(false, 0, 0);
  EXPECT_EQ(client()->throughFilter(1), nullptr);
  QDataStream r(data);
  EXPECT_TRUE(layer()->loadMIDIThruSetting(nullptr, r));
  ASSERT_NE(client()->throughFilter(1), nullptr);
  EXPECT_EQ(client()->throughFilter(1)->outputPortIds(), QList<UInt32>{2});
}

TEST_F(Selection, SavedSettingRoundTripsOnTheSameSystem) {
  // Indexes 2 and 0 are ports 3 and 1, and they come back from the load in port id order, not in
  // the order selected.
  select({2, 0}, {1}, true, false);
  const QByteArray saved = save();
  select({0, 1, 2}, {0, 1, 2}, true, false);
  ASSERT_TRUE(load(saved));
  EXPECT_EQ(layer()->wsPorts(0), (QList<QUuid>{sys(0, 0), sys(0, 2)}));  // by recorded port id
  EXPECT_EQ(client()->openPorts(0), (QList<UInt32>{1, 3}));
  EXPECT_EQ(client()->openPorts(1), (QList<UInt32>{2}));
  EXPECT_TRUE(layer()->wsPortNames(0).isEmpty());
}

TEST_F(Selection, SavedCandidatesResolveToAPresentPort) {
  const QUuid u = QUuid::createUuid(), absent = QUuid::createUuid();
  // The first candidate is absent, so the second is taken and moved to the front of the map. The
  // published name is that of the present port, not the saved "5;Old Synth".
  ASSERT_TRUE(load(record({{u, {absent, sys(0, 1)}}}, {{u, "5;Old Synth<[Inp]>"}})));
  EXPECT_EQ(layer()->wsPortMap(0).value(u), (QList<QUuid>{sys(0, 1), absent}));
  EXPECT_EQ(layer()->ws2sysPort(0, u), sys(0, 1));
  EXPECT_EQ(client()->openPorts(0), QList<UInt32>{2});
  EXPECT_EQ(layer()->ports(0).value(u), "2;Synth In 2");
}

TEST_F(Selection, UnresolvedLoadsChangeNoPort) {
  const QUuid u = QUuid::createUuid(), v = QUuid::createUuid();
  // Assigned to no port.
  EXPECT_FALSE(load(record({{u, {QUuid(), sys(0, 0)}}}, {{u, "1;Synth In 1"}})));
  EXPECT_EQ(client()->openPorts(0), (QList<UInt32>{1, 2, 3}));
  EXPECT_TRUE(layer()->ports(0).isEmpty());
  // Two saved ports resolving to one system port.
  EXPECT_FALSE(load(record({{u, {sys(0, 0)}}, {v, {sys(0, 0)}}}, {{u, "1;A"}, {v, "2;B"}})));
  EXPECT_EQ(client()->openPorts(0), (QList<UInt32>{1, 2, 3}));
}

TEST_F(Selection, RemapAfterAnUnresolvedLoad) {
  const QUuid u = QUuid::createUuid(), v = QUuid::createUuid(), w = QUuid::createUuid();
  // With no candidate lists, all three ports count as unavailable, even the one whose name matches
  // a present port exactly.
  ASSERT_FALSE(
      load(record({}, {{u, "1;Gone"}, {v, "2;Synth In 2 [Editor]"}, {w, "3;Synth In 3"}})));
  QStringList names;
  layer()->unavailablePortNames(0, names);
  EXPECT_EQ(names, (QStringList{"Gone", "Synth In 2 [Editor]", "Synth In 3"}));

  QStringList systemNames, workspaceNames;
  QList<int> mapping;
  layer()->remapInfo(true, 0, &systemNames, &workspaceNames, mapping);
  EXPECT_EQ(systemNames, (QStringList{"Synth In 1", "Synth In 2", "Synth In 3"}));
  // Entries are system indexes per workspace port, -1 for none. "Synth In 2 [Editor]" finds index
  // 1 despite its bracketed part.
  EXPECT_EQ(mapping, (QList<int>{-1, 1, 2}));  // found by name

  QMap<int, int> maps[2];
  // Keys are workspace indexes and values system indexes, so v and w share index 1, which opens
  // port id 2 just once.
  maps[0] = {{0, -1}, {1, 1}, {2, 1}};
  EXPECT_TRUE(layer()->remapPorts(nullptr, maps));
  EXPECT_EQ(layer()->wsPorts(0), (QList<QUuid>{v, w}));  // u assigned to no port: removed
  EXPECT_EQ(layer()->ws2sysPort(0, w), sys(0, 1));
  EXPECT_EQ(client()->openPorts(0), QList<UInt32>{2});
  EXPECT_TRUE(layer()->wsPortNames(0).isEmpty());

  // Several nicknamed workspace ports on one system port.
  ClientIMPClientServices* services = client()->clientServices();
  const CFUUIDBytes none{};
  services->MPAdvisePortName(kMPPortAdd, toUUIDBytes(v), u"A", none, client(), 0);
  services->MPAdvisePortName(kMPPortAdd, toUUIDBytes(w), u"B", none, client()->asyncOutput(), 0);
  QList<QUuid> ids;
  QList<int> selected;
  int thru = -1;
  layer()->sysPortsInfo(0, ids, systemNames, selected, thru);
  // The nicknames of all workspace ports on a system port are gathered in one bracket, each after
  // a space.
  EXPECT_EQ(systemNames[1], "Synth In 2 [ A B]");
  EXPECT_EQ(thru, 0);

  QMap<int, int> bad[2];
  // Two workspace ports are left, so key 9 is out of range, as is system index 7 among three
  // ports.
  bad[0] = {{9, 0}, {0, 7}};
  EXPECT_FALSE(layer()->remapPorts(nullptr, bad));  // out of range: ignored
}

TEST_F(Selection, MalformedRecordsChangeNothing) {
  const QByteArray good = save();
  const QList<QUuid> before = layer()->wsPorts(0);
  // The cuts fall inside the first count, right after it, further in, and one byte before the end.
  for (int cut : {1, 4, 21, good.size() - 1}) EXPECT_FALSE(load(good.left(cut))) << cut;
  QByteArray huge;
  {
    QDataStream out(&huge, QIODevice::WriteOnly);
    // The count promises over two billion entries with no data behind it, so it must not be
    // believed before the entries are read.
    out << qint32(0x7FFFFFFF);
  }
  EXPECT_FALSE(load(huge));
  EXPECT_EQ(layer()->wsPorts(0), before);
  EXPECT_EQ(client()->openPorts(0), (QList<UInt32>{1, 2, 3}));

  QByteArray thru;
  {
    QDataStream out(&thru, QIODevice::WriteOnly);
    // The fields have the right order and number; only the flag's type is wrong, a string list in
    // place of a bool.
    out << QVariant(QStringList{"x"}) << QUuid() << QString() << QUuid() << QString();
  }
  QDataStream in(thru);
  EXPECT_FALSE(layer()->loadMIDIThruSetting(nullptr, in));
}

}  // namespace
