// Console changes made on other threads reach the controls on the GUI
// thread, coalesced, while the controls are rebound and deleted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "controls/Dial.h"
#include "controls/Fader.h"
#include "server/Marshall.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

template <class Control>
class Counting : public Control {
 public:
  using Control::Control;
  void process(const UINT8* data, int operation, UInt32 extra) override {
    if (mainThreadRunning())
      guiCalls.fetch_add(1);
    else
      otherCalls.fetch_add(1);
    Control::process(data, operation, extra);
  }
  std::atomic<int> guiCalls{0};
  std::atomic<int> otherCalls{0};
};

// Feeds parameter changes through the server's read entry, as a MIDI input would.
void readChange(TMemAPI* server, int element, int param, int channel, int value) {
  unsigned char message[32];
  const int n = server->buildParamChangeMsg(message, element, param, channel, value);
  ASSERT_GT(n, 0);
  server->read(n, message);
}

// Lets the memory task finish two scans without running the GUI thread's events.
void idleTask(TMemAPI* server) {
  MemAPITask* task = server->memTask();
  if (!task) return;
  for (int i = 0; i < 2; ++i) {
    const unsigned scans = task->scanCount();
    task->wake();
    QElapsedTimer t;
    t.start();
    while (task->scanCount() == scans && t.elapsed() < 3000)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(ControlsConcurrency, WorkerChangesReachEachControlOnce) {
  ControlsFixture f;
  auto* fader = new Counting<CFader>(f.window.get(), "fader");
  fader->setNamedAddress(QStringLiteral("FEkInputFader"));
  auto* knob = new Counting<CDial>(f.window.get(), "knob");
  knob->setNamedAddress(QStringLiteral("FEkInputSurround/kSurroundDiv"));
  f.server->assignServerChannel(f.window.get(), 3);
  f.settle();
  fader->guiCalls = knob->guiCalls = 0;

  std::thread([&] {
    for (int i = 1; i <= 1000; ++i) {
      readChange(f.server.get(), 27, 0, 3, i % 1024);
      readChange(f.server.get(), 36, 4, 3, i % 101);
    }
  }).join();
  idleTask(f.server.get());
  EXPECT_EQ(0, fader->guiCalls.load());
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(1, fader->guiCalls.load());
  EXPECT_EQ(1, knob->guiCalls.load());
  EXPECT_EQ(0, fader->otherCalls.load() + knob->otherCalls.load());
  EXPECT_EQ(1000 % 1024, fader->value());
  EXPECT_EQ(1000 % 101, knob->value());
}

TEST(ControlsConcurrency, RebindAndDeleteWhileTheConsoleWrites) {
  ControlsFixture f;
  std::atomic<bool> stop{false};
  // The value each channel was written last (-1: never); read after the join.
  int last[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int initial[8];
  for (int c = 0; c < 8; ++c) initial[c] = f.server->getIndParam(27, 0, c);
  std::thread worker([&] {
    for (int i = 0; !stop.load(); ++i) {
      readChange(f.server.get(), 27, 0, i % 8, i % 1024);
      last[i % 8] = i % 1024;
    }
  });
  // The strip of the last round stays.
  std::unique_ptr<QWidget> kept;
  std::vector<CFader*> keptFaders;
  for (int round = 0; round < 40; ++round) {
    auto strip = std::make_unique<QWidget>();
    std::vector<CFader*> faders;
    for (int k = 0; k < 8; ++k) {
      auto* fader = new CFader(strip.get(), "fader");
      fader->setThumbImage(solid(20, 39, Qt::gray));
      fader->setFixedSize(20, 200);
      fader->setNamedAddress(QStringLiteral("FEkInputFader"));
      faders.push_back(fader);
    }
    for (int s = 0; s < 8; ++s) {
      f.server->assignServerChannel(strip.get(), (round + s) % 8);
      QCoreApplication::processEvents();
    }
    delete faders[round % 8];
    faders.erase(faders.begin() + round % 8);
    QCoreApplication::processEvents();
    kept = std::move(strip);
    keptFaders = faders;
  }
  stop.store(true);
  worker.join();
  f.settle();
  QCoreApplication::sendPostedEvents();
  // The model holds each channel's last write, and every fader still bound
  // shows its channel's value (the strip was bound last to channel 46 % 8).
  for (int c = 0; c < 8; ++c)
    EXPECT_EQ(f.server->getIndParam(27, 0, c), last[c] >= 0 ? last[c] : initial[c]) << c;
  ASSERT_EQ(keptFaders.size(), 7u);
  for (CFader* fader : keptFaders) EXPECT_EQ(fader->value(), f.server->getIndParam(27, 0, 6));
}

}  // namespace
