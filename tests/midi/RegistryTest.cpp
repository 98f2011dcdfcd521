// Port registry: identifiers, encoded names and identities that persist
// across runs in the settings store.

#include "midi/PortRegistry.h"
#include "tests/midi/MidiHostFixture.h"

#include <QFile>

#include <cstdlib>

using namespace Orr2Host;

namespace {

// Each test adds virtual endpoints to the environment, builds a port accessor over them and
// compares the names and identities it reports with expected values, mostly alongside the lists
// kept in the settings store. Endpoints have to be in place before the accessor is built. A second
// run is played by env.restart(), whose backend starts without ports while the stored settings
// remain. Direction 0 means sources and 1 means destinations.
class Registry : public HostFixture {
 protected:
  // The caller owns the result. In build()->qUuids(0, ids) the accessor is destroyed at the end of
  // the statement, so it is gone before a restart.
  std::unique_ptr<TMIDIPortAccessor> build() {
    return std::unique_ptr<TMIDIPortAccessor>(MIDIPortAccessor());
  }
  QStringList stored(const char* key) { return systemSettings().value(key).toStringList(); }
  QStringList portNames(const TMIDIPortAccessor& r, int d) {
    QList<QUuid> ids;
    r.qUuids(d, ids);
    QStringList names;
    for (const QUuid& id : ids) names << r.encodedName(id);
    return names;
  }
};

TEST_F(Registry, FirstRunNamesPortsAndStoresNewIdentities) {
  env.backend().addSource("Synth", "Port A");
  env.backend().addSource("Synth", "Synth Port B");
  auto registry = build();
  // "Port A" gets its device name in front, while "Synth Port B" already begins with it and is not
  // prefixed twice.
  EXPECT_EQ(portNames(*registry, 0), (QStringList{"1;Synth Port A", "2;Synth Port B"}));
  EXPECT_EQ(stored("/preferences/SystemPorts/Input/portNames"),
            (QStringList{"1;Synth Port A<[Inp]>", "2;Synth Port B<[Inp]>"}));
  const QStringList ids = stored("/preferences/SystemPorts/Input/portIds");
  ASSERT_EQ(ids.size(), 2);
  QList<QUuid> listed;
  registry->qUuids(0, listed);
  EXPECT_EQ(ids, (QStringList{listed[0].toString(), listed[1].toString()}));
  EXPECT_TRUE(ids[0].startsWith('{') && ids[0] == ids[0].toLower());

  // Port ids count from 1, so index 1 carries id 2. The filled list is handed back through
  // freePortData.
  tagMPPORTDATA list{};
  registry->MPGetPorts(0, &list);
  ASSERT_EQ(list.count, 2u);
  EXPECT_EQ(list.ports[1].portId, 2u);
  EXPECT_EQ(QString::fromUtf16(list.ports[1].name), "Synth Port B");
  EXPECT_EQ(fromUUIDBytes(list.ports[1].identity), listed[1]);
  freePortData(&list);
}

TEST_F(Registry, IdentitiesFollowIdentifiersAcrossRuns) {
  env.backend().addSource("Synth", "Port A");
  env.backend().addSource("Synth", "Port B");
  QList<QUuid> first;
  build()->qUuids(0, first);
  const QStringList namesBefore = stored("/preferences/SystemPorts/Input/portNames");

  // Next run: the same ports in the other order.
  auto& next = env.restart();
  next.addSource("Synth", "Port B");
  next.addSource("Synth", "Port A");
  auto registry = build();
  // first[0] belongs to Port A, now found second: the number follows the present position, the
  // identity follows the name.
  EXPECT_EQ(registry->encodedName(first[0]), "2;Synth Port A");
  EXPECT_EQ(registry->encodedName(first[1]), "1;Synth Port B");
  EXPECT_EQ(stored("/preferences/SystemPorts/Input/portNames"), namesBefore);
}

TEST_F(Registry, EqualIdentifiersKeepIdentitiesByOrder) {
  env.backend().addSource("Synth", "Port");
  env.backend().addSource("Synth", "Port");
  QList<QUuid> first;
  build()->qUuids(0, first);
  auto& next = env.restart();
  // Two identities are stored for three equal names, so the first two ports take them in order and
  // the third gets a new one.
  for (int i = 0; i < 3; ++i) next.addSource("Synth", "Port");
  QList<QUuid> second;
  build()->qUuids(0, second);
  ASSERT_EQ(second.size(), 3);
  EXPECT_EQ(second.mid(0, 2), first);
  EXPECT_FALSE(first.contains(second[2]));
  EXPECT_EQ(stored("/preferences/SystemPorts/Input/portIds").size(), 3);
}

TEST_F(Registry, MissingNamesAreFilledIn) {
  // Four fillers put the nameless endpoint at position 5, which is the number its made-up name
  // must show.
  for (int i = 0; i < 4; ++i) env.backend().addDestination("Synth", "X");
  env.backend().addDestination("Synth", nullptr);
  env.backend().addDestination(nullptr, "Lonely");
  auto registry = build();
  const QStringList names = portNames(*registry, 1);
  EXPECT_EQ(names[4], "5;Synth Port #5");
  EXPECT_EQ(names[5], "6;Unknown Device Lonely");
  EXPECT_EQ(registry->friendlyName(QUuid()), "<unknown port name>");
  EXPECT_EQ(registry->portID(QUuid()), 0);
  EXPECT_EQ(registry->encodedName(QUuid::createUuid()), "0;<unknown port name>");
}

TEST_F(Registry, InconsistentStoredListsStartAfresh) {
  {
    QSettings s = systemSettings();
    // One name against two identities cannot be paired, so the old entry must vanish instead of
    // staying beside the new port.
    s.setValue("/preferences/SystemPorts/Input/portNames", QStringList{"1;Old<[Inp]>"});
    s.setValue("/preferences/SystemPorts/Input/portIds",
               QStringList{QUuid::createUuid().toString(), QUuid::createUuid().toString()});
  }
  env.backend().addSource("Synth", "Port A");
  build();
  EXPECT_EQ(stored("/preferences/SystemPorts/Input/portNames"),
            QStringList{"1;Synth Port A<[Inp]>"});
  EXPECT_EQ(stored("/preferences/SystemPorts/Input/portIds").size(), 1);
}

TEST_F(Registry, UnwritableSystemScopeFallsBackToTheUserScope) {
  // A file where the system settings folder should be: that scope cannot be written.
  QFile blocker(env.settingsFolder() + "/blocked");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // Has to come before the accessor is built, because a new path does not affect QSettings objects
  // that already exist.
  QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, blocker.fileName());

  env.backend().addSource("Synth", "Port A");
  QList<QUuid> first;
  {
    std::unique_ptr<TMIDIPortAccessor> registry(MIDIPortAccessor());
    // A save that ends up in the user scope still counts as a success.
    EXPECT_TRUE(static_cast<TUniMIDIPortAccessor*>(registry.get())->lastSaveSucceeded());
    registry->qUuids(0, first);
  }
  QSettings user(QSettings::IniFormat, QSettings::UserScope, "korvane.com", "Korvane Orrery");
  EXPECT_EQ(user.value("/preferences/SystemPorts/Input/portIds").toStringList(),
            QStringList{first[0].toString()});

  env.restart().addSource("Synth", "Port A");
  QList<QUuid> second;
  // Getting the same identity back shows that the fallback is read as well as written.
  build()->qUuids(0, second);
  EXPECT_EQ(second, first);
}

}  // namespace
