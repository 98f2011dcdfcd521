// Paths that cross threads: the simulator's delivery thread feeding the read
// entry while the GUI thread reads, and synchronisations with their bulk-task
// and job threads and the progress dialog.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <thread>

#include "tests/protocol/ProtocolSupport.h"

TEST(ProtocolConcurrency, IncomingChangesWhileTheGuiThreadReads) {
  SimServer s;
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    while (!stop.load()) (void)s.server->getIndParam(27, 0, 1);
  });
  for (int i = 0; i < 200; ++i) s.sim.sendParamChange(1, 27, 0, 1, {i});
  s.heartbeat();
  s.sim.flush();
  stop.store(true);
  reader.join();
  EXPECT_EQ(s.server->getIndParam(27, 0, 1), 199);
  EXPECT_TRUE(waitFor([&] { return s.server->consolePresent(); }));
}

TEST(ProtocolConcurrency, SynchronisationThroughTheProgressDialog) {
  SimServer s;
  s.protocol()->pluginCardData()->append(QByteArray(7000, 'c'));
  EXPECT_EQ(s.protocol()->spawnSyncJob(true, false, nullptr), 0);
  EXPECT_EQ(s.sim.payload('N', 0).size(), 7000);
  s.sim.setPayload('N', 0, QByteArray(4000, 'd'));
  EXPECT_EQ(s.protocol()->spawnSyncJob(false, false, nullptr), 0);
  EXPECT_EQ(*s.protocol()->pluginCardData(), QByteArray(4000, 'd'));
  EXPECT_FALSE(s.protocol()->bulkTaskRunning());
}

TEST(ProtocolConcurrency, CancelDuringAWaitEndsAtOnce) {
  SimServer s;
  s.protocol()->timing().requestTimeoutMs = 20000;
  s.sim.setSilent(true);
  TConsoleProtocol* p = s.protocol();
  std::thread canceller([&] {
    waitFor([&] { return p->bulkTaskRunning(); }, 5000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    p->terminateBulkTask(kResultCancelled);
  });
  EXPECT_EQ(p->syncPcWithConsole(false, nullptr, nullptr), kResultCancelled);
  canceller.join();
}
