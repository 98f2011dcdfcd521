// The console protocol over the real scene memory and automix library:
// synchronisations in both directions, the console's library functions and
// index tables, and the automix room check before a transfer to the console.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstring>
#include <vector>

#include "model/Library.h"
#include "model/MixerMemory.h"
#include "server/MemAPITask.h"
#include "server/ServerWiring.h"
#include "stores/AutomixLibrary.h"
#include "stores/SceneMemory.h"
#include "tests/protocol/ProtocolSupport.h"

namespace {

constexpr int kInputFader = 27;
constexpr int kMemoryScene = 267;

// A server on the simulator that runs the protocol's own scene operations.
struct StoreServer : SimServer {
  explicit StoreServer(AutomixLibraryFactory automix = nullptr) : SimServer(false, automix) {}
  CSceneMemory* scenes() const {
    return dynamic_cast<CSceneMemory*>(server->memory()->GetLibraryTable()[kLibScene]);
  }
  CAutomixLibrary* automix() const {
    auto* a = dynamic_cast<TAutomixLibraryAdapter*>(server->automixLibrary());
    return a ? &a->library() : nullptr;
  }
  unsigned mask() const { return server->dirtyAllWOsmFlags(); }
  void setFader(int channel, int value) {
    server->setIndParam(kInputFader, 0, channel, value, mask(), ePostNone);
  }
  int fader(int channel) const { return server->getIndParam(kInputFader, 0, channel); }
  // A slot's stored scene as the scene memory keeps it (empty for none).
  QByteArray stored(int slot) const {
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    const uint8_t* p = nullptr;
    uint32_t size = 0;
    if (scenes()->GetDataInfo(uint16_t(slot), &p, &size) != kMemNoError) return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(p), int(size));
  }
  QByteArray sceneTable() const {
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    QByteArray t(int(CSceneMemory::kIndexTableSize), '\0');
    scenes()->GetLibIndexTable(reinterpret_cast<uint8_t*>(t.data()));
    return t;
  }
  QByteArray currentCompressed() const {
    ISceneStoreOps* ops = protocol()->sceneOps();
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    QByteArray b(int(ops->compressedCapacity()), '\0');
    uint32_t n = 0;
    if (ops->collectCurrentCompressed(0, 0, reinterpret_cast<uint8_t*>(b.data()),
                                      uint32_t(b.size()), &n) != 0)
      return QByteArray();
    return b.left(int(n));
  }
  QString sceneTitle(int slot) const {
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    char t[17] = {};
    scenes()->GetTitle(uint16_t(slot), t);
    return QString::fromLatin1(t);
  }
  // Waits until the memory task has scanned everything written so far.
  void settle() {
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(waitFor([&] { return server->memTask() != nullptr; }));
    MemAPITask* t = server->memTask();
    for (int i = 0; i < 2; ++i) {
      const unsigned start = t->scanCount();
      t->wake();
      ASSERT_TRUE(waitFor([&] { return t->scanCount() > start; }));
    }
  }
  // Sends one console function and waits until it was applied.
  void function(int hi, int lo, int position, int entry, const QByteArray& operands) {
    sim.sendFunction(hi, lo, position, entry, operands);
    sim.flush();
    QCoreApplication::sendPostedEvents();
  }
};

QByteArray title16(const char* text) {
  QByteArray t(text);
  return t.leftJustified(16, ' ', true);
}

QByteArray swapped(const QByteArray& table, int a, int b) {
  QByteArray t = table;
  for (int k = 0; k < 2; ++k) {
    const char c = t[2 * a + k];
    t[2 * a + k] = t[2 * b + k];
    t[2 * b + k] = c;
  }
  return t;
}

QByteArray identityTable(int entries) {
  QByteArray t;
  for (int i = 0; i < entries; ++i) t.append(char(i >> 8)).append(char(i & 0xFF));
  return t;
}

// An expanded automix: "AmxFile " header with its body size and title, and a body.
QByteArray automixBlob(const char* title, int body, int seed) {
  QByteArray b(int(CAutomixLibrary::kHeaderSize) + body, '\0');
  // replace() rather than memcpy into data(): gcc cannot see that data() is
  // never Qt's shared empty array here and warns of an overflow.
  b.replace(4, 8, "AmxFile ", 8);
  b[36] = char((body >> 24) & 0xFF);
  b[37] = char((body >> 16) & 0xFF);
  b[38] = char((body >> 8) & 0xFF);
  b[39] = char(body & 0xFF);
  b.replace(40, 16, title16(title));
  for (int i = 0; i < body; ++i) b[1024 + i] = char((i * seed + i / 7) & 0xFF);
  return b;
}

QByteArray compressed(CAutomixLibrary* lib, const QByteArray& expanded) {
  std::vector<uint8_t> out(CAutomixLibrary::CompressBound(uint32_t(expanded.size())));
  uint32_t n = 0;
  EXPECT_EQ(lib->CompressData(reinterpret_cast<const uint8_t*>(expanded.constData()),
                              uint32_t(expanded.size()), out.data(), &n, uint32_t(out.size())),
            0);
  return QByteArray(reinterpret_cast<const char*>(out.data()), int(n));
}

QString automixTitle(StoreServer& s, int number) {
  std::lock_guard<std::recursive_mutex> g(s.server->mutex());
  char t[17] = {};
  s.automix()->GetTitle(uint16_t(number), t);
  return QString::fromLatin1(t);
}

}  // namespace

TEST(SceneStoreProtocol, ProtocolRunsOnTheRealStores) {
  StoreServer s;
  ASSERT_NE(s.scenes(), nullptr);
  ASSERT_NE(s.automix(), nullptr);
  ASSERT_NE(s.protocol()->sceneOps(), nullptr);
  ASSERT_NE(s.protocol()->automixOps(), nullptr);
  EXPECT_EQ(s.protocol()->sceneOps()->indexTableSize(), CSceneMemory::kIndexTableSize);
  EXPECT_EQ(s.protocol()->automixOps()->GetLibIndexTableSize(), CAutomixLibrary::kIndexTableSize);
}

TEST(SceneStoreProtocol, FullSynchronisationsMoveTheCurrentSceneAndTheLibraryBothWays) {
  StoreServer s;
  CSceneMemory* scenes = s.scenes();
  {
    std::lock_guard<std::recursive_mutex> g(s.server->mutex());
    s.setFader(3, 500);
    ASSERT_EQ(scenes->Store(0, 0, 3, s.mask()), 0);
    ASSERT_EQ(scenes->SetTitle(3, title16("Verse").constData(), s.mask()), 0);
    s.setFader(3, 600);
    ASSERT_EQ(scenes->Store(0, 0, 7, s.mask()), 0);
    ASSERT_EQ(scenes->SetProtect(7, 1, s.mask()), 0);
    // Slot order differs from the files' order: the index table must travel too.
    ASSERT_EQ(scenes->SortScene(7, 4, s.mask()), 0);
    s.setFader(3, 700);
  }
  ASSERT_EQ(s.stored(4).isEmpty(), false);

  // To the console: index table, every slot (dumps or clears) and the current scene.
  ASSERT_EQ(s.protocol()->syncConsoleWithPc(true, nullptr, nullptr), 0);
  s.sim.flush();
  EXPECT_EQ(s.sim.indexTable(0), s.sceneTable());
  for (int slot = 2; slot <= 100; ++slot)
    EXPECT_EQ(s.sim.payload('m', slot - 1), s.stored(slot)) << "slot " << slot;
  EXPECT_TRUE(s.sim.hasPayload('m', 2));
  EXPECT_TRUE(s.sim.hasPayload('m', 3));
  EXPECT_FALSE(s.sim.hasPayload('m', 6));
  const QByteArray current = s.currentCompressed();
  ASSERT_FALSE(current.isEmpty());
  EXPECT_EQ(s.sim.payload('m', 256), current);

  // The console changes its side in valid ways: it moves scene 3 (wire 2) to
  // scene 20 (wire 19) and exchanges two positions of its slot order.
  const QByteArray verse = s.sim.payload('m', 2);
  s.sim.setPayload('m', 19, verse);
  s.sim.setPayload('m', 2, QByteArray());
  const QByteArray consoleTable = swapped(s.sim.indexTable(0), 30, 40);
  s.sim.setIndexTable(0, consoleTable);
  // Its undo scene (entry 8192) only ever travels from the console.
  EXPECT_FALSE(s.sim.hasPayload('m', 8192));
  s.sim.setPayload('m', 8192, verse);

  // From the console into a fresh editor.
  s.replaceServer();
  ASSERT_EQ(s.fader(3), 0);
  ASSERT_EQ(s.protocol()->syncPcWithConsole(true, nullptr, nullptr), 0);
  EXPECT_EQ(s.sceneTable(), consoleTable);
  for (int slot = 2; slot <= 100; ++slot)
    EXPECT_EQ(s.stored(slot), s.sim.payload('m', slot - 1)) << "slot " << slot;
  EXPECT_TRUE(s.stored(3).isEmpty());
  EXPECT_EQ(s.stored(20), verse);
  EXPECT_EQ(s.stored(0), verse);
  EXPECT_EQ(s.sceneTitle(20), QString("Verse           "));
  EXPECT_EQ(s.fader(3), 700);
  // The current scene arrives whole (the delivery's scene rules then bring
  // group levels in line, so its image is not compared byte for byte).
  {
    std::lock_guard<std::recursive_mutex> g(s.server->mutex());
    char title[17] = {};
    s.scenes()->GetCurrentTitle(title);
    EXPECT_EQ(QString::fromLatin1(title), QString::fromLatin1(current.left(16)));
  }
  {
    std::lock_guard<std::recursive_mutex> g(s.server->mutex());
    EXPECT_EQ(s.scenes()->GetProtect(4), 1);
    // The received scenes are whole: a recall brings their values back.
    ASSERT_EQ(s.scenes()->Recall(0, 0, 20, s.mask()), 0);
  }
  EXPECT_EQ(s.fader(3), 500);
}

TEST(SceneStoreProtocol, ConsoleLibraryFunctionsReachTheSceneMemory) {
  StoreServer s;
  CSceneMemory* scenes = s.scenes();
  {
    std::lock_guard<std::recursive_mutex> g(s.server->mutex());
    s.setFader(3, 500);
    ASSERT_EQ(scenes->Store(0, 0, 5, s.mask()), 0);
  }
  // Scene 5 is function entry 4.
  s.function(0x10, 0x40, 0, 4, title16("Chorus"));
  EXPECT_EQ(s.sceneTitle(5), QString("Chorus          "));
  s.function(0x14, 0x20, 0, 4, bytes({0, 3, 0, 5}));
  uint16_t in = 0, out = 0;
  {
    std::lock_guard<std::recursive_mutex> g(s.server->mutex());
    EXPECT_EQ(scenes->GetInPatch(5, &in), 0);
    EXPECT_EQ(scenes->GetOutPatch(5, &out), 0);
  }
  EXPECT_EQ(in, 3);
  EXPECT_EQ(out, 5);
  // A protected scene refuses the clear; protect off lets it go.
  s.function(0x14, 0x00, 0, 4, bytes({0, 1}));
  EXPECT_EQ(scenes->GetProtect(5), 1);
  s.function(0x10, 0x60, 0, 4, QByteArray());
  EXPECT_TRUE(scenes->HasValidData(5));
  // Recall into the current scene (target 256); the recalled values are not
  // sent back to the console.
  s.setFader(3, 0);
  s.settle();
  s.sim.takeReceived();
  s.function(0x10, 0x00, 0, 4, bytes({0x02, 0x00}));
  EXPECT_EQ(s.fader(3), 500);
  EXPECT_EQ(s.server->getIndParam(kMemoryScene, 1, 0), 5);
  s.settle();
  EXPECT_TRUE(s.receivedWithStatus(0x10).isEmpty());
  // Sort with the entry numbers as the console sends them.
  const QByteArray before = s.sceneTable();
  s.function(0x14, 0x40, 0, 5, bytes({0, 10}));
  EXPECT_EQ(s.sceneTable(), [&] {
    QByteArray t = before;
    t.remove(10, 2);
    return t.insert(20, before.mid(10, 2));
  }());
  EXPECT_EQ(s.sceneTitle(10), QString("Chorus          "));
  s.function(0x14, 0x00, 0, 9, bytes({0, 0}));
  s.function(0x10, 0x60, 0, 9, QByteArray());
  EXPECT_FALSE(scenes->HasValidData(10));

  // Index tables: a permutation is taken, anything else leaves the order alone.
  const QByteArray table = swapped(identityTable(101), 20, 30);
  s.sim.setIndexTable(0, table);
  s.sim.sendIndexTable(0);
  s.sim.flush();
  EXPECT_EQ(s.sceneTable(), table);
  QByteArray bad = table;
  bad[2 * 40 + 1] = 41;  // two slots on one file
  s.sim.setIndexTable(0, bad);
  s.sim.sendIndexTable(0);
  s.sim.flush();
  EXPECT_EQ(s.sceneTable(), table);
}

TEST(SceneStoreProtocol, StoreWithoutSourceFetchesTheSceneFromTheConsole) {
  StoreServer s;
  {
    std::lock_guard<std::recursive_mutex> g(s.server->mutex());
    s.setFader(3, 321);
    ASSERT_EQ(s.scenes()->Store(0, 0, 2, s.mask()), 0);
  }
  // The console stored scene 30 (wire 29) from a place it does not name.
  const QByteArray scene = s.stored(2);
  s.sim.setPayload('m', 29, scene);
  s.sim.sendFunction(0x10, 0x20, 0, 29, bytes({0x7F, 0x7F}));
  s.sim.flush();
  EXPECT_TRUE(waitFor([&] { return s.sim.bulkRequests().contains(qMakePair('m', 29)); }));
  EXPECT_TRUE(waitFor([&] { return !s.protocol()->bulkTaskRunning() && s.stored(30) == scene; }));
  EXPECT_EQ(s.stored(30), scene);
}

TEST(AutomixProtocol, ConsoleFunctionsApplyToTheAutomixLibrary) {
  StoreServer s;
  CAutomixLibrary* amx = s.automix();
  const QByteArray first = automixBlob("Take one", 5000, 3),
                   second = automixBlob("Take two", 3000, 5);
  {
    std::lock_guard<std::recursive_mutex> g(s.server->mutex());
    const QByteArray a = compressed(amx, first), b = compressed(amx, second);
    ASSERT_EQ(
        amx->SetData(1, reinterpret_cast<const uint8_t*>(a.constData()), uint32_t(a.size()), 0, 0),
        0);
    ASSERT_EQ(
        amx->SetData(2, reinterpret_cast<const uint8_t*>(b.constData()), uint32_t(b.size()), 0, 0),
        0);
  }
  // Automix entries keep their numbers on the wire (position 11).
  s.function(0x10, 0x40, 11, 1, title16("Mix A"));
  EXPECT_EQ(automixTitle(s, 1), QString("Mix A           "));
  s.function(0x10, 0x00, 11, 1, bytes({0x02, 0x00}));
  EXPECT_EQ(amx->GetCurrentDataSize(), uint32_t(first.size()));
  s.function(0x14, 0x40, 11, 1, bytes({0, 2}));
  EXPECT_EQ(automixTitle(s, 2), QString("Mix A           "));
  EXPECT_EQ(automixTitle(s, 1), QString("Take two        "));
  s.function(0x14, 0x00, 11, 2, bytes({0, 1}));
  EXPECT_EQ(amx->GetProtect(2), 1);
  s.function(0x10, 0x60, 11, 2, QByteArray());
  EXPECT_TRUE(amx->HasValidData(2));
  s.function(0x14, 0x00, 11, 2, bytes({0, 0}));
  s.function(0x10, 0x60, 11, 2, QByteArray());
  EXPECT_FALSE(amx->HasValidData(2));

  // The automix index table from the console; a table that is no
  // permutation is refused.
  const QByteArray table = swapped(identityTable(17), 3, 4);
  s.sim.setIndexTable(11, table);
  s.sim.sendIndexTable(11);
  s.sim.flush();
  QByteArray mine(int(CAutomixLibrary::kIndexTableSize), '\0');
  amx->GetLibIndexTable(reinterpret_cast<uint8_t*>(mine.data()));
  EXPECT_EQ(mine, table);
  s.sim.setIndexTable(11, identityTable(16).append(2, '\0'));
  s.sim.sendIndexTable(11);
  s.sim.flush();
  amx->GetLibIndexTable(reinterpret_cast<uint8_t*>(mine.data()));
  EXPECT_EQ(mine, table);
  // The editor's own automix index table goes out at position 11.
  s.sim.takeReceived();
  s.protocol()->postSetLibIndexTable(11);
  EXPECT_EQ(s.sim.indexTable(11), table);
}

// The real automix library whose room check on the console can be made to
// fail: this console reports no automix figures of its own (element 343 has
// no channels), so the library only ever sees the defaults.
class ConsoleWithoutRoom : public TAutomixLibraryAdapter {
 public:
  using TAutomixLibraryAdapter::TAutomixLibraryAdapter;
  static std::atomic<bool> room;
  MemStatus CheckRemoteMemCapacity() override {
    const MemStatus st = TAutomixLibraryAdapter::CheckRemoteMemCapacity();
    return room.load() ? st : MemStatus(kMemNoRoom);
  }
};
std::atomic<bool> ConsoleWithoutRoom::room{true};

TEST(AutomixProtocol, TooLittleAutomixMemoryOnTheConsoleStopsTheTransfer) {
  StoreServer s([](CMixerMemory* m) -> IAutomixLibrary* { return new ConsoleWithoutRoom(m); });
  ASSERT_NE(dynamic_cast<ConsoleWithoutRoom*>(s.server->automixLibrary()), nullptr);
  s.heartbeat();
  ASSERT_TRUE(waitFor([&] { return s.server->consolePresent(); }));
  EXPECT_EQ(s.automix()->IsOnLine(), 1);
  ConsoleWithoutRoom::room.store(false);
  EXPECT_EQ(s.protocol()->syncConsoleWithPc(false, nullptr, nullptr), kResultNoAutomixRoom);
  EXPECT_TRUE(s.sim.dumpsReceived().isEmpty());
  // From the console nothing is checked.
  EXPECT_EQ(s.protocol()->syncPcWithConsole(false, nullptr, nullptr), 0);

  // Through the command the user is told why; with room the same transfer goes through.
  QList<RecordingDialogs::Message>& shown = s.shell.dialogs.messages;
  s.shell.dialogs.syncAnswers << RecordingDialogs::SyncAnswer{true, true, false};
  s.protocol()->askUser2sync();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].text, syncFailureText(kResultNoAutomixRoom));
  EXPECT_TRUE(s.sim.dumpsReceived().isEmpty());
  ConsoleWithoutRoom::room.store(true);
  shown.clear();
  s.shell.dialogs.syncAnswers << RecordingDialogs::SyncAnswer{true, true, false};
  s.protocol()->askUser2sync();
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_FALSE(s.sim.dumpsReceived().isEmpty());
}
