// Paths that cross threads: coalescing off the GUI thread, the memory task
// and marshalled callbacks whose target went away.
#include <gtest/gtest.h>

#include <thread>

#include "server/Marshall.h"
#include "server/MemAPIInstance.h"
#include "tests/server/ServerTestSupport.h"

namespace {

TEST(Concurrency, ActivationsOffTheGuiThreadCoalesce) {
  ServerFixture f;
  CountingProxy obs;
  obs.setNamedAddress(QStringLiteral("07kInputFader/kFader"));
  obs.assignServer(f.server.get(), 0);
  TObserverProxy* proxy = f.server->findObserver(buildUniqueKey(27, 0, 7));
  ASSERT_NE(nullptr, proxy);
  std::thread([&] {
    for (int i = 0; i < 10; ++i) proxy->activate(nullptr);
  }).join();
  EXPECT_TRUE(proxy->isPending());
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(1, obs.calls.load());
  EXPECT_EQ(0, obs.offGuiCalls.load());
  EXPECT_FALSE(proxy->isPending());

  // An activation on the GUI thread while an event is pending runs at once,
  // and the pending event runs the slot once more.
  std::thread([&] { proxy->activate(nullptr); }).join();
  proxy->activate(nullptr);
  EXPECT_EQ(2, obs.calls.load());
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(3, obs.calls.load());

  // postObserverEvent absorbs repeats until delivery.
  std::thread([&] {
    for (int i = 0; i < 5; ++i) f.server->postObserverEvent(&obs);
  }).join();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(4, obs.calls.load());
  EXPECT_EQ(0, obs.eventPending());
}

TEST(Concurrency, WritesOffTheGuiThreadSendAndCoalesce) {
  ServerFixture f;
  CountingProxy obs;
  obs.setNamedAddress(QStringLiteral("09kInputFader/kFader"));
  obs.assignServer(f.server.get(), 0);
  std::thread([&] {
    for (int v = 1; v <= 10; ++v)
      f.server->setIndParam(27, 0, 9, v * 10, f.server->dirtyAllFlags(), ePostSend);
  }).join();
  EXPECT_EQ(0, obs.calls.load());
  // Let the task go idle before the GUI thread delivers anything.
  // (Two wake-ups: the second starts a whole scan after the first ended.)
  // (Waited for without running the GUI thread's events.)
  MemAPITask* task = f.server->memTask();
  for (int i = 0; i < 2; ++i) {
    const unsigned scans = task->scanCount();
    task->wake();
    while (task->scanCount() == scans) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(10, f.midi->take().size());
  EXPECT_EQ(1, obs.calls.load());
  EXPECT_EQ(0, obs.offGuiCalls.load());
}

TEST(Concurrency, FirstEditOffTheGuiThreadCreatesTheTaskThere) {
  std::unique_ptr<TMemAPI> server(MemAPIBasicInstance(nullptr, CoreServices()));
  CapturingAdapter* midi = CapturingAdapter::make();
  server->assignTransport(midi);
  EXPECT_EQ(nullptr, server->memTask());
  std::thread([&] {
    server->setIndParam(27, 0, 1, 55, server->dirtyAllFlags(), ePostSend);
  }).join();
  EXPECT_EQ(nullptr, server->memTask());
  EXPECT_TRUE(midi->messages().isEmpty());
  ASSERT_TRUE(waitFor([&] { return midi->messages().size() == 1; }));
  EXPECT_NE(nullptr, server->memTask());
  // Termination while the task waits (without a time limit) wakes and ends
  // its thread: a wake that went missing would hang here.
  server.reset();
  QCoreApplication::sendPostedEvents();
}

void countCall(QObject* r, int) {
  if (!r) return;
  r->setProperty("calls", r->property("calls").toInt() + 1);
}

TEST(Concurrency, MarshalledCallbackOfADestroyedTarget) {
  ServerFixture f;
  auto* alive = new QObject();
  auto* gone = new QObject();
  std::thread([&] {
    TMarshallEvent::post(CAppServer::MS(), new TMarshallEvent(alive, &countCall, 1));
    TMarshallEvent::post(CAppServer::MS(), new TMarshallEvent(gone, &countCall, 1));
  }).join();
  delete gone;
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(1, alive->property("calls").toInt());
  delete alive;
}

}  // namespace
