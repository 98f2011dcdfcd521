#pragma once
// Fixtures of the protocol tests: a server wired to the console simulator
// with every protocol time shortened, and test doubles of the scene store.
#include <QByteArray>
#include <QMap>
#include <QVector>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include "protocol/BulkCategories.h"
#include "server/MemAPI.h"
#include "server/StoreSeams.h"
#include "protocol/SysExProtocol.h"
#include "tests/support/ConsoleSimulator.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/RecordingShell.h"

QByteArray bytes(std::initializer_list<int> list);

// An accessor over plain byte entries (any length), for categories whose
// model objects do not hold data in these tests.
class ByteStoreAccessor : public TGetSetDataInterface {
 public:
  explicit ByteStoreAccessor(TMemAPI* server) : TGetSetDataInterface(server) {}
  QMap<int, QByteArray> entries;  // by the accessor's second argument
  QList<int> writes;              // lengths of every setData
  unsigned int getDataInfo(bool, unsigned short, unsigned short second) override;
  int getData(bool, unsigned short, unsigned short second, void* buffer, unsigned int& length,
              unsigned short, bool) override;
  int setData(bool, unsigned short, unsigned short second, const void* data, unsigned int length,
              bool) override;
  unsigned int maxEntrySize() const override { return 64 * 1024; }
};

// A scene store double: index table of 202 bytes, patch links, sort log.
class FakeSceneOps : public ISceneStoreOps {
 public:
  static FakeSceneOps* last;
  FakeSceneOps();
  QByteArray table;
  QList<QPair<int, int>> sorts;
  QMap<int, QPair<int, int>> patches;
  uint32_t indexTableSize() const override { return 202; }
  MemStatus getIndexTable(uint8_t* out) override;
  MemStatus setIndexTable(const uint8_t* t) override;
  MemStatus sortScene(uint16_t a, uint16_t b, uint32_t) override;
  MemStatus setInPatch(uint16_t e, uint16_t n, uint32_t) override;
  MemStatus setOutPatch(uint16_t e, uint16_t n, uint32_t) override;
  MemStatus getInPatch(uint16_t e, uint16_t* n) override;
  MemStatus getOutPatch(uint16_t e, uint16_t* n) override;
  uint32_t compressedCapacity() const override { return 0; }
  MemStatus collectCurrentCompressed(uint16_t, uint16_t, uint8_t*, uint32_t,
                                     uint32_t* length) override;
  MemStatus deliverCurrentCompressed(uint16_t, uint16_t, const uint8_t*, uint32_t,
                                     uint32_t) override;
};

// A clock the test drives, for the protocol's waits and the simulator's
// wire. Time moves only while everything waits for it: a wait of the
// protocol moves it on to its own deadline once the simulator has nothing
// due before that, and the simulator moves it on to its next message once no
// wait ends before. So timing rules run with the values that ship, in no
// time and whatever the scheduler does.
class ManualClock : public TProtocolClock, public ConsoleSimulator::Clock {
 public:
  explicit ManualClock(ConsoleSimulator* sim) : m_sim(sim) {}
  int64_t nowMs() override { return m_now.load(); }
  bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                 int64_t deadlineMs, const std::function<bool()>& pred) override;
  long long now() override { return m_now.load(); }
  void advanceTo(long long ms) override;
  long long earliestWait() override;
  void advance(long long ms) { advanceTo(m_now.load() + ms); }

 private:
  ConsoleSimulator* m_sim;
  std::atomic<long long> m_now{1000000};
  std::mutex m_mutex;
  std::multiset<long long> m_waits;  // deadlines of the waits under way
};

struct SimServer {
  // withSceneOps: the scene store double above; without it the protocol
  // runs on the real scene memory.
  // automix: the automix library's factory (null: the real one).
  explicit SimServer(bool withSceneOps = true, AutomixLibraryFactory automix = nullptr);
  ~SimServer();
  TConsoleProtocol* protocol() const { return TConsoleProtocol::of(server.get()); }
  // Messages the simulator received of one status nibble (0x00 dumps, 0x10
  // changes/functions, 0x20 bulk requests, 0x30 requests).
  QList<QByteArray> receivedWithStatus(int status) const;
  void heartbeat();
  // A fresh editor on the same simulator.
  void replaceServer();
  // Runs the protocol and the simulator on a clock the test drives from now
  // on (made on first use; a replaced server keeps it).
  ManualClock& drivenClock();

  ConsoleSimulator sim;
  // The shell's roles, recording; the server is made with them.
  RecordingShell shell;
  std::unique_ptr<TMemAPI> server;
  SimulatorTransport* transport = nullptr;
  bool m_sceneOps;
  AutomixLibraryFactory m_automix;
  bool m_createdStores = false;
  std::unique_ptr<ManualClock> m_clock;

 private:
  void dropServer();
};
