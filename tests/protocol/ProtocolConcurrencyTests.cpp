// Paths that cross threads: the simulator's delivery thread feeding the read
// entry while the GUI thread reads, and synchronisations with their bulk-task
// and job threads and the progress dialog.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <thread>

#include "tests/protocol/ProtocolSupport.h"
#include "documents/SessionDocument.h"
#include "protocol/MeterHub.h"
#include "server/DocuSaveLoad.h"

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
    waitFor([&] { return p->bulkTaskRunning(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    p->terminateBulkTask(kResultCancelled);
  });
  EXPECT_EQ(p->syncPcWithConsole(false, nullptr, nullptr), kResultCancelled);
  canceller.join();
}

// A session saved and opened while synchronisations halt and resume the
// meters: the session holds the server mutex and halts the meter hub; each
// task thread halts the hub, which sends its stop request under the server
// mutex. Both follow the server's lock order (server mutex, then the hub's
// request mutex); the other order on either side can deadlock.
TEST(ProtocolConcurrency, SessionsOpenWhileSynchronisationsHaltTheMeters) {
  SimServer s;
  TSessionDocument session(s.server.get(), nullptr);
  TMeterObserverProxy* hub = s.protocol()->meterHub();
  std::atomic<bool> opening{true};
  std::atomic<int> syncs{0};
  std::thread syncing([&] {
    while (opening.load() || syncs.load() < 5) {
      auto* d = new TSelectiveDesc;
      (*d)['G'][7] = true;
      EXPECT_EQ(s.protocol()->syncPcWithConsole(true, nullptr, d), 0);
      ++syncs;
    }
  });
  for (int i = 0; i < 10; ++i) {
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setVersion(6);
    EXPECT_EQ(session.saveViaStream(out, 0), NS_Utilities::kDocSuccess);
    QBuffer in(&file);
    in.open(QIODevice::ReadOnly);
    QDataStream stream(&in);
    stream.setVersion(6);
    EXPECT_EQ(session.loadViaStream(stream, 0), NS_Utilities::kDocSuccess);
  }
  opening.store(false);
  syncing.join();
  EXPECT_EQ(hub->haltCount(), 0);
  const QByteArray stop = bytes({0xF0, 0x43, 0x30, 0x3E, 0x1A, 0x21, 0x7F, 0, 0, 0, 0, 0xF7});
  EXPECT_TRUE(s.sim.received().contains(stop));
}
