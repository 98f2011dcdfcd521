// Incoming parameter changes through the read entry with observers
// registered, and full synchronisations with all libraries (a full scene
// library in the real scene memory) against the console simulator (SysEx
// interval 0, pauses 0). The synchronisations report
// the bytes moved, the time that many bytes take on a 31,250 baud cable and
// the pauses the protocol prescribes (not spent here) apart.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QObject>
#include <chrono>

#include "model/Library.h"
#include "model/MemoryRoot.h"
#include "model/MixerMemory.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "server/MemAPIInstance.h"
#include "server/Notifiers.h"
#include "protocol/SysExMessages.h"
#include "protocol/SysExProtocol.h"
#include "tests/support/ConsoleSimulator.h"

namespace {

CoreServices protocolServices() {
  CoreServices services;
  services.protocol = &TConsoleProtocol::create;
  return services;
}

void dropStores(TMemAPI* s) {
  TConsoleProtocol::of(s)->shutdown();
  std::lock_guard<std::recursive_mutex> g(s->mutex());
  mem_DestroyStores(*s->memory());
}

void withStores(TMemAPI* s) {
  std::lock_guard<std::recursive_mutex> g(s->mutex());
  if (!s->memory()->GetLibraryTable()[0]) {
    mem_CreateStores(*s->memory());
    mem_PowerOnReset(*s->memory());
    for (uint32_t e = 0; e < s->memory()->GetNumTotalElements(); ++e)
      s->memory()->GetElement(e)->ResetAllParamDirty(8191);
  }
}

// Every scene slot (2-100) holds a stored scene, each with other fader levels,
// so that "All Libs" moves the whole scene library through the real scene memory.
void fillSceneLibrary(TMemAPI* s) {
  std::lock_guard<std::recursive_mutex> g(s->mutex());
  CLibraryBase* scenes = s->memory()->GetLibraryTable()[kLibScene];
  for (int slot = 2; slot <= 100; ++slot) {
    for (int ch = 0; ch < 40; ++ch)
      s->setIndParam(27, 0, ch, (slot * 37 + ch * 11) % 1024, s->dirtyAllWOsmFlags(), ePostNone);
    scenes->Store(0, 0, uint16_t(slot), s->dirtyAllWOsmFlags());
  }
}

void BM_IncomingParamChanges(benchmark::State& state) {
  CAppServer::Instance();
  std::unique_ptr<TMemAPI> made(MemAPIBasicInstance(nullptr, protocolServices()));
  TMemAPI& s = *made;
  withStores(&s);
  QObject owner;
  for (int ch = 0; ch < 8; ++ch)
    CSimpleNotifier::Create(s, &owner, QStringLiteral("FEkInputFader/kFader"), ch, nullptr);
  QCoreApplication::sendPostedEvents();
  uint8_t msgs[64][16];
  int lens[64];
  for (int i = 0; i < 64; ++i)
    lens[i] = NS_SysEx::buildParamChange(msgs[i], 0, 1, 27, 0, i % 8, (i * 13) & 1023);
  int k = 0;
  for (auto _ : state) {
    s.read(lens[k], msgs[k]);
    k = (k + 1) & 63;
  }
  state.SetItemsProcessed(state.iterations());
  QCoreApplication::sendPostedEvents();
  dropStores(&s);
}
BENCHMARK(BM_IncomingParamChanges);

void BM_FullSync(benchmark::State& state) {
  CAppServer::Instance();
  const bool toConsole = state.range(0) != 0;
  ConsoleSimulator sim;
  std::unique_ptr<TMemAPI> made(MemAPIBasicInstance(nullptr, protocolServices()));
  TMemAPI& s = *made;
  withStores(&s);
  fillSceneLibrary(&s);
  s.assignTransport(new SimulatorTransport(&sim));
  s.setSysExInterval(0);
  TConsoleProtocol::of(&s)->timing().pauseMs = 0;
  sim.setSink([&s](const QByteArray& m) { s.read(m.size(), m.constData()); });
  TConsoleProtocol::of(&s)->pluginCardData()->append(QByteArray(2000, 'c'));
  if (!toConsole)
    TConsoleProtocol::of(&s)->syncConsoleWithPc(true, nullptr,
                                                nullptr);  // the console holds the editor's data
  long long bytes = 0;
  int chunksOut = 0, pauses = 0;
  for (auto _ : state) {
    const long long before = sim.bytesReceived() + sim.bytesSent();
    const int received = sim.received().size();
    const int r = toConsole ? TConsoleProtocol::of(&s)->syncConsoleWithPc(true, nullptr, nullptr)
                            : TConsoleProtocol::of(&s)->syncPcWithConsole(true, nullptr, nullptr);
    if (r != 0) state.SkipWithError("synchronisation failed");
    sim.flush();
    bytes = sim.bytesReceived() + sim.bytesSent() - before;
    const QList<QByteArray> got = sim.takeReceived();
    chunksOut = pauses = 0;
    for (int i = 0; i < got.size(); ++i) {
      const QByteArray& m = got[i];
      if ((uint8_t(m[2]) & 0xF0) == 0x00)
        ++chunksOut;
      else if ((uint8_t(m[2]) & 0xF0) == 0x10 && uint8_t(m[4]) == 0x7F &&
               (uint8_t(m[5]) == 0x10 || uint8_t(m[5]) == 0x14))
        ++pauses;
      else if ((uint8_t(m[2]) & 0xF0) == 0x10 && uint8_t(m[4]) == 0x1A && uint8_t(m[5]) == 0x13)
        ++pauses;
    }
    (void)received;
  }
  state.counters["bytes"] = double(bytes);
  state.counters["cable_s"] = double(bytes) * 10.0 / 31250.0;
  state.counters["chunks_out"] = chunksOut;
  // Prescribed pauses: the default SysEx interval after each chunk sent, 10 ms
  // after index tables, protect-offs and clears.
  state.counters["pauses_s"] = chunksOut * 0.200 + pauses * 0.010;
  sim.stop();
  dropStores(&s);
}
BENCHMARK(BM_FullSync)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
