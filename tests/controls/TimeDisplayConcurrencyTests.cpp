// The time display under console traffic: counter messages arrive on a MIDI
// thread while the GUI thread paints; a paint never mixes two messages and
// every message is either painted or counted as unpainted.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <atomic>
#include <thread>

#include "controls/TimeDisplay.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

class TimeDisplayThreads : public ::testing::Test, public ControlsFixture {};

TEST_F(TimeDisplayThreads, PaintsWholeMessagesWhileTheMidiThreadWrites) {
  auto* d = new CTimeDisplay(window.get(), "timeDisplay");
  d->setUpdateFrequency(400);  // 10 ms: many paints during the run
  d->resize(d->sizeHint());
  server->assignServerChannel(d, 0);
  window->show();
  ASSERT_EQ(d, server->timeDisplay());

  std::atomic<bool> done{false};
  const quint8 dev = quint8(0x10 | server->deviceNumber());
  std::thread midiThread([&] {
    // Four equal value bytes per message, different from the last.
    for (int i = 0; i < 20000; ++i) {
      const quint8 k = quint8(i % 100);
      const quint8 m[12] = {0xF0, 0x43, dev, 0x3E, 0x1A, 0x22, 0, k, k, k, k, 0xF7};
      server->read(12, m);
    }
    done.store(true);
  });
  static const QRegularExpression same(QStringLiteral("^(\\d\\d):\\1:\\1\\.\\1$"));
  int paints = 0;
  while (!done.load()) {
    QCoreApplication::processEvents();
    d->repaint();
    ++paints;
    ASSERT_TRUE(same.match(d->text()).hasMatch()) << qPrintable(d->text());
  }
  midiThread.join();
  QCoreApplication::processEvents();
  d->repaint();
  EXPECT_TRUE(same.match(d->text()).hasMatch());
  EXPECT_EQ(0, d->unpaintedChanges());
  EXPECT_GT(paints, 0);
}

}  // namespace
