/*
 * Brings servers under test to a known idle state. The application object is made by a global
 * environment before the first test runs. Each new server gets a capturing transport, then its
 * memory task is run through two scans and the start-up traffic is discarded, so tests see only
 * their own messages.
 */
#include "tests/server/ServerTestSupport.h"

#include <gtest/gtest.h>

#include <QThread>

#include "server/Marshall.h"
#include "server/MemAPIInstance.h"

namespace {
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { m_app = CAppServer::Instance(); }
  void TearDown() override {}
  CAppServer* m_app = nullptr;
};
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);
}  // namespace

void CountingProxy::process(const UINT8*, int, UInt32) {
  calls.fetch_add(1);
  if (!mainThreadRunning()) offGuiCalls.fetch_add(1);
}

ServerFixture::ServerFixture() { remake(CoreServices()); }

void ServerFixture::remake(const CoreServices& services) {
  // The old server goes first and its posted events are flushed before a new one exists.
  server.reset();
  QCoreApplication::sendPostedEvents();
  server.reset(MemAPIBasicInstance(nullptr, services));
  midi = CapturingAdapter::make();
  server->assignTransport(midi);
  settle();
  midi->clear();
}

ServerFixture::~ServerFixture() {
  server.reset();
  QCoreApplication::sendPostedEvents();
}

void ServerFixture::settle() {
  QCoreApplication::sendPostedEvents();
  waitFor([&] { return server->memTask() != nullptr; });
  MemAPITask* t = server->memTask();
  if (!t) return;
  // The second wake-up starts a whole scan after the first one ended.
  for (int i = 0; i < 2; ++i) {
    // Read before the wake-up; read afterwards, it could already include the awaited scan and the
    // wait would run out.
    const unsigned start = t->scanCount();
    t->wake();
    waitFor([&] { return t->scanCount() > start; });
  }
  // What the last scan posted (the wait may end before its events ran).
  QCoreApplication::sendPostedEvents();
}
