#pragma once
// Shared fixtures of the server tests: the Qt application, a counting
// observer and a server with a capturing transport.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

#include "server/MemAPI.h"
#include "server/MemAPITask.h"
#include "server/MemProxy.h"
#include "tests/support/CapturingAdapter.h"
#include "tests/support/EventLoopWait.h"

// Counts process calls; registers the key of its binding.
class CountingProxy : public QObject, public TMemProxy {
  Q_OBJECT
 public:
  std::atomic<int> calls{0};
  std::atomic<int> offGuiCalls{0};
  void connectMemAPI() override {
    if (isBound())
      m_server->registerObserver(
          this, buildUniqueKey(unsigned(elementNumber()), m_param, unsigned(m_channel)));
  }
 public slots:
  void process(const UINT8*, int, UInt32) override;
};

// Spins the event loop until pred holds or ms pass.

// A server with a capturing transport, its memory task idle.
struct ServerFixture {
  // The server alone: no shell, protocol or document part.
  ServerFixture();
  ~ServerFixture();
  // A new server made with services in place of the present one.
  void remake(const CoreServices& services);
  // Lets the memory task finish two complete scans from now.
  void settle();
  std::unique_ptr<TMemAPI> server;
  CapturingAdapter* midi = nullptr;
};
