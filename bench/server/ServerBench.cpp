// One fader write through observer alert and built message; the memory
// task's scan of an unchanged memory.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QObject>

#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "server/MemAPIInstance.h"
#include "server/MemAPITask.h"
#include "server/Notifiers.h"

namespace {

// Times two server paths with a transport that accepts and counts bytes without sending them
// anywhere: a parameter write with a notifier registered on the fader element, and a direct scan
// by the memory task. Each benchmark builds its own server and deletes it at the end; main creates
// the application server first.
class NullTransport : public TMIDIProxyInOut {
 public:
  long read(int length, const void*) override { return length; }
  bool write(int length, const void*) override {
    bytes += length;
    return true;
  }
  QUuid portIdentity(int) override { return QUuid(); }
  void selectPorts(const QUuid&, const QUuid&) override {}
  long long bytes = 0;
};

TMemAPI* makeServer() {
  auto* s = MemAPIBasicInstance(nullptr, CoreServices());
  s->assignTransport(new NullTransport());
  // Delivers events queued during set-up now, so they do not fall into the timed loop.
  QCoreApplication::sendPostedEvents();
  return s;
}

void BM_SetIndParamInputFader(benchmark::State& state) {
  TMemAPI* s = makeServer();
  QObject owner;
  CSimpleNotifier* n =
      CSimpleNotifier::Create(*s, &owner, QStringLiteral("05kInputFader/kFader"), 0, nullptr);
  int v = 0;
  for (auto _ : state) {
    // Runs through 0 to 1023 and wraps to 0, so each write changes the stored value.
    v = (v + 1) & 1023;
    s->setIndParam(27, 0, 5, v, s->dirtyAllFlags(), ePostSend);
  }
  benchmark::DoNotOptimize(n->cachedValue());
  delete s;
}
BENCHMARK(BM_SetIndParamInputFader);

void BM_IdleMemoryScan(benchmark::State& state) {
  TMemAPI* s = makeServer();
  MemAPITask* task = s->memTask();
  for (auto _ : state) task->scanOnce();
  delete s;
}
BENCHMARK(BM_IdleMemoryScan);

}  // namespace

int main(int argc, char** argv) {
  CAppServer::Instance();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
