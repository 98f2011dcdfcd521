#include "tests/protocol/ProtocolSupport.h"

#include <climits>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstring>

#include "model/MemoryRoot.h"
#include "model/MixerMemory.h"
#include "server/Marshall.h"
#include "server/MemAPIInstance.h"
#include "tests/support/CoreComposition.h"

namespace {
class QtEnvironment : public ::testing::Environment {
 public:
  // Widgets: the recording shell's document area and the progress dialog.
  void SetUp() override {
    // QApplication keeps references to argc and argv, so they must outlive this call.
    static int argc = 1;
    static char name[] = "test_protocol";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    CAppServer::Instance();
  }
};
// GoogleTest takes ownership of the environment, and static registration puts it in place before
// the tests run.
[[maybe_unused]] ::testing::Environment* const g_protocolEnv =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

ISceneStoreOps* makeFakeScene(CSceneMemoryBase*) { return new FakeSceneOps; }
}  // namespace

QByteArray bytes(std::initializer_list<int> list) {
  QByteArray b;
  for (int v : list) b.append(char(v));
  return b;
}

// ------------------------------------------------------------ byte store

unsigned int ByteStoreAccessor::getDataInfo(bool, unsigned short, unsigned short second) {
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  return unsigned(entries.value(second).size());
}

int ByteStoreAccessor::getData(bool, unsigned short, unsigned short second, void* buffer,
                               unsigned int& length, unsigned short, bool) {
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  const QByteArray e = entries.value(second);
  // length is the capacity on entry and the size on return; a buffer too small leaves both
  // untouched. A missing entry reads as zero bytes with success.
  if (length < unsigned(e.size())) return kMemBufferTooSmall;
  std::memcpy(buffer, e.constData(), size_t(e.size()));
  length = unsigned(e.size());
  return 0;
}

int ByteStoreAccessor::setData(bool, unsigned short, unsigned short second, const void* data,
                               unsigned int length, bool) {
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  entries[second] = QByteArray(static_cast<const char*>(data), int(length));
  writes << int(length);
  return 0;
}

// ------------------------------------------------------------- fake scene

FakeSceneOps* FakeSceneOps::last = nullptr;

FakeSceneOps::FakeSceneOps() {
  last = this;
  // The table starts as the identity: 101 big-endian pairs, entry 5 being 00 05, which gives the
  // 202 bytes the copies below rely on.
  for (int i = 0; i < 101; ++i) table.append(char(0)).append(char(i));
}

MemStatus FakeSceneOps::getIndexTable(uint8_t* out) {
  std::memcpy(out, table.constData(), 202);
  return 0;
}
MemStatus FakeSceneOps::setIndexTable(const uint8_t* t) {
  table = QByteArray(reinterpret_cast<const char*>(t), 202);
  return 0;
}
MemStatus FakeSceneOps::sortScene(uint16_t a, uint16_t b, uint32_t) {
  sorts << qMakePair(int(a), int(b));
  return 0;
}
MemStatus FakeSceneOps::setInPatch(uint16_t e, uint16_t n, uint32_t) {
  // The first link set for an entry creates its pair with the other half 0. Input 130 and output 7
  // on entry 5 end as (130, 7).
  patches[e].first = n;
  return 0;
}
MemStatus FakeSceneOps::setOutPatch(uint16_t e, uint16_t n, uint32_t) {
  patches[e].second = n;
  return 0;
}
MemStatus FakeSceneOps::getInPatch(uint16_t e, uint16_t* n) {
  *n = uint16_t(patches.value(e).first);
  return 0;
}
MemStatus FakeSceneOps::getOutPatch(uint16_t e, uint16_t* n) {
  *n = uint16_t(patches.value(e).second);
  return 0;
}
MemStatus FakeSceneOps::collectCurrentCompressed(uint16_t, uint16_t, uint8_t*, uint32_t,
                                                 uint32_t* length) {
  *length = 0;
  return 0;
}
MemStatus FakeSceneOps::deliverCurrentCompressed(uint16_t, uint16_t, const uint8_t*, uint32_t,
                                                 uint32_t) {
  return 0;
}

// ---------------------------------------------------------------- server

SimServer::SimServer(bool withSceneOps, AutomixLibraryFactory automix)
    : m_sceneOps(withSceneOps), m_automix(automix) {
  replaceServer();
}

// The order matters: the sink holds a raw server pointer, so it goes before the server does, and
// the protocol shuts down before its stores are destroyed. Only stores this fixture created are
// destroyed.
void SimServer::dropServer() {
  sim.flush();
  sim.setSink(nullptr);
  if (server && m_createdStores) {
    protocol()->shutdown();
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    mem_DestroyStores(*server->memory());
  }
  server.reset();
}

void SimServer::replaceServer() {
  dropServer();
  QCoreApplication::sendPostedEvents();
  // The protocol alone above the server: no document part.
  CoreServices services = withCoreParts(shell.services());
  services.documents = nullptr;
  services.sceneStoreOps = m_sceneOps ? &makeFakeScene : nullptr;
  services.automixLibrary = m_automix;
  server.reset(MemAPIBasicInstance(nullptr, services));
  {
    // The stores of the memory root, as the application has them.
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    CMixerMemory* root = server->memory();
    // An empty first library slot means the stores do not exist yet; the flag later tells
    // dropServer whether to remove them.
    m_createdStores = !root->GetLibraryTable()[0];
    if (m_createdStores) {
      mem_CreateStores(*root);
      mem_PowerOnReset(*root);
      for (uint32_t e = 0; e < root->GetNumTotalElements(); ++e)
        root->GetElement(e)->ResetAllParamDirty(8191);
    }
  }
  transport = new SimulatorTransport(&sim);
  server->assignTransport(transport);
  server->setSysExInterval(0);
  // Time-outs stay long, so that a loaded machine never misses an answer;
  // a test that wants one to expire shortens it or runs its timer out.
  TProtocolTiming& t = protocol()->timing();
  t.heartbeatTimeoutMs = 60000;
  t.requestTimeoutMs = 60000;
  t.resyncDelayMs = 30;
  t.pauseMs = 0;
  // The new server has a new protocol object, which must be given the existing clock again; the
  // simulator still has it.
  if (m_clock) protocol()->setClock(m_clock.get());
  TMemAPI* s = server.get();
  sim.setSink([s](const QByteArray& m) { s->read(m.size(), m.constData()); });
  QCoreApplication::sendPostedEvents();
}

ManualClock& SimServer::drivenClock() {
  if (!m_clock) {
    m_clock = std::make_unique<ManualClock>(&sim);
    sim.setClock(m_clock.get());
    protocol()->setClock(m_clock.get());
  }
  return *m_clock;
}

// Members are destroyed in reverse order, so m_clock would go before the server and simulator that
// use it. Stopping the one and dropping the other here avoids that.
SimServer::~SimServer() {
  sim.stop();
  dropServer();
  QCoreApplication::sendPostedEvents();
}

// The low nibble of the third byte is masked off, so 0x32 matches status 0x30.
QList<QByteArray> SimServer::receivedWithStatus(int status) const {
  QList<QByteArray> out;
  for (const QByteArray& m : sim.received())
    if (m.size() > 3 && (uint8_t(m[2]) & 0xF0) == status) out << m;
  return out;
}

void SimServer::heartbeat() {
  sim.sendHeartbeat();
  sim.flush();
  QCoreApplication::sendPostedEvents();
}

// ------------------------------------------------------------ driven clock

bool ManualClock::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                            int64_t deadlineMs, const std::function<bool()>& pred) {
  std::multiset<long long>::iterator mine;
  {
    std::lock_guard<std::mutex> g(m_mutex);
    // Registering the deadline keeps the simulator from moving time past it. Equal deadlines may
    // coexist, hence a multiset and erasing by iterator.
    mine = m_waits.insert(deadlineMs);
  }
  bool done = pred();
  while (!done && m_now.load() < deadlineMs) {
    // Nothing on the wire before the deadline: nothing can happen before it.
    if (m_sim->nextDue() >= deadlineMs) {
      advanceTo(deadlineMs);
    } else {
      // This short real wait releases the caller's lock so that another thread can make pred true;
      // advancing the clock does not notify cv.
      cv.wait_for(lock, std::chrono::milliseconds(1));
    }
    // Checked again even after the deadline is reached, so a condition met by then still counts as
    // success.
    done = pred();
  }
  std::lock_guard<std::mutex> g(m_mutex);
  m_waits.erase(mine);
  return done;
}

void ManualClock::advanceTo(long long ms) {
  long long now = m_now.load();
  // Time never runs backwards: a failed exchange reloads now, and if another thread has already
  // gone beyond ms the loop ends and leaves the later time.
  while (now < ms && !m_now.compare_exchange_weak(now, ms)) {
  }
}

long long ManualClock::earliestWait() {
  std::lock_guard<std::mutex> g(m_mutex);
  // With no wait under way the result sets no limit on how far time may move.
  return m_waits.empty() ? LLONG_MAX : *m_waits.begin();
}
