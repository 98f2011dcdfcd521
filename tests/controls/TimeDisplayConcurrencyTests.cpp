// The time display under console traffic: counter messages arrive on a MIDI
// thread while the GUI thread paints; a paint never mixes two messages and
// every message is either painted or counted as unpainted.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "controls/TimeDisplay.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

class TimeDisplayThreads : public ::testing::Test, public ControlsFixture {};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

TEST_F(TimeDisplayThreads, PaintsWholeMessagesWhileTheMidiThreadWrites) {
  auto* d = new CTimeDisplay(window.get(), "timeDisplay");
  d->setUpdateFrequency(400);  // 10 ms: many paints during the run
  d->resize(d->sizeHint());
  server->assignServerChannel(d, 0);
  window->show();
  ASSERT_EQ(d, server->timeDisplay());
  // A window not yet exposed paints nothing.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 60000));
  PaintCounter counter;
  d->installEventFilter(&counter);

  // Every so many messages the writer waits until the GUI thread has painted
  // once more, so paints fall between writes however the cores are shared.
  constexpr int kMessages = 20000, kHandOverEvery = 500;
  std::mutex mutex;
  std::condition_variable painted;
  int paintsSeen = 0;  // guarded by mutex
  bool stop = false;   // guarded by mutex
  std::atomic<bool> done{false}, handedOver{true};
  const quint8 dev = quint8(0x10 | server->deviceNumber());
  std::thread midiThread([&] {
    int seen = 0;
    // Four equal value bytes per message, different from the last.
    for (int i = 0; i < kMessages; ++i) {
      if (i % kHandOverEvery == kHandOverEvery / 2) {
        std::unique_lock<std::mutex> lock(mutex);
        if (!painted.wait_for(lock, std::chrono::seconds(60),
                              [&] { return stop || paintsSeen > seen; }))
          handedOver.store(false);
        if (stop) break;
        seen = paintsSeen;
      }
      const quint8 k = quint8(i % 100);
      const quint8 m[12] = {0xF0, 0x43, dev, 0x3E, 0x1A, 0x22, 0, k, k, k, k, 0xF7};
      server->read(12, m);
    }
    done.store(true);
  });
  static const QRegularExpression same(QStringLiteral("^(\\d\\d):\\1:\\1\\.\\1$"));
  QString mixed;
  while (!done.load()) {
    QCoreApplication::processEvents();
    d->repaint();
    if (!same.match(d->text()).hasMatch()) {
      mixed = d->text();
      break;
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      paintsSeen = counter.paints;
    }
    painted.notify_one();
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    stop = true;
  }
  painted.notify_one();
  midiThread.join();
  ASSERT_TRUE(mixed.isEmpty()) << qPrintable(mixed);
  EXPECT_TRUE(handedOver.load());
  QCoreApplication::processEvents();
  d->repaint();
  EXPECT_TRUE(same.match(d->text()).hasMatch());
  EXPECT_EQ(0, d->unpaintedChanges());
  // One paint at least before each hand-over.
  EXPECT_GE(counter.paints, kMessages / kHandOverEvery);
}

}  // namespace
