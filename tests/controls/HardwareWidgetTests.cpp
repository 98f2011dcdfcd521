// The hidden server widget: channel following, stepping with pairs, the
// pinned bit, the heartbeat watchdog and the Surround Editor rebinding.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <thread>

#include "binding/WidgetUtilities.h"
#include "controls/Fader.h"
#include "controls/HardwareWidget.h"
#include "server/MemAPIInstance.h"
#include "tests/support/ControlsTestSupport.h"

// A window of the kind whose controls follow the hidden widget's channel.
class SurroundEditor : public QWidget {
  Q_OBJECT
};

namespace {

// Puts a CHardwareWidget into a window and checks how its channel and the server's current channel
// affect each other. The watchdog setting is static: the constructor shortens it so that timeouts
// come quickly, and the destructor resets it to 0 for other tests.
class Hardware : public ::testing::Test, public ControlsFixture {
 protected:
  Hardware() { CHardwareWidget::setWatchdogForTesting(10); }
  ~Hardware() override { CHardwareWidget::setWatchdogForTesting(0); }
  CHardwareWidget* make(QWidget* parent, int strip, bool pinned = false) {
    auto* h = new CHardwareWidget(parent, "HARDWARE");
    h->setObjectName(QStringLiteral("HARDWARE"));
    // Pinning comes before the channel assignment, so the widget already knows it must not follow
    // when it gets its server.
    h->setPinned(pinned);
    server->assignServerChannel(parent, strip);
    return h;
  }
};

TEST_F(Hardware, FollowsTheSelectionWithinItsRange) {
  CHardwareWidget* h = make(window.get(), 0);
  EXPECT_EQ(h, NS_Binding::Server(window.get()));
  EXPECT_TRUE(h->isHidden());
  QSignalSpy channel(h, SIGNAL(channelChanged(int)));
  QSignalSpy rom(h, SIGNAL(channelRomName(QString)));
  h->changeChannel(57);
  EXPECT_EQ(57, h->widgetChannel());
  EXPECT_EQ(57, server->currentChannel());
  EXPECT_EQ(1, channel.count());
  ASSERT_EQ(1, rom.count());
  QString name;
  QPixmap unused;
  server->getDisplayStringForValue(0, 37, name, unused, 57, 0);
  EXPECT_EQ(name, rom[0][0].toString());
  // 57 is the last channel accepted. 58 and the remote bridge leave the widget where it is.
  h->changeChannel(58);
  h->bridge_rmt1(0);
  EXPECT_EQ(57, h->widgetChannel());

  // The console's selection arrives through the server's signal.
  server->setCurrentChannel(12);
  EXPECT_EQ(12, h->widgetChannel());

  // Only inputs: a selection of 45 leaves the widget on its input; stepping continues there.
  h->setOnlyInputs(true);
  server->setCurrentChannel(45);
  EXPECT_EQ(12, h->widgetChannel());
  // The step starts from the widget's own 12 and not from the server's 45, which would have led to
  // 46.
  h->nextChannel();
  EXPECT_EQ(13, h->widgetChannel());

  // A second server is ignored.
  std::unique_ptr<TMemAPI> other(MemAPIBasicInstance(nullptr, CoreServices()));
  // The second server dies at the end of this test while the widget lives on in the window, so it
  // must not be adopted.
  h->assignServer(other.get(), 3);
  EXPECT_EQ(server.get(), h->server());
}

TEST_F(Hardware, PairStepping) {
  // Turns pairing on, which makes a step skip the partner channel.
  consoleWrite(4, 0, 0, 1);
  CHardwareWidget* h = make(window.get(), 0);
  server->setCurrentChannel(0);
  QList<int> forward{0};
  for (int i = 0; i < 33; ++i) {
    h->nextChannel();
    forward << server->currentChannel();
  }
  QList<int> expected;
  // The walk takes the even channels 0 to 30, then the odd ones 1 to 31, then 32 and 33 singly.
  // That is 34 entries: the start and 33 steps.
  for (int c = 0; c <= 30; c += 2) expected << c;
  for (int c = 1; c <= 31; c += 2) expected << c;
  expected << 32 << 33;
  EXPECT_EQ(expected, forward);
  // Backwards reverses the order; from 0 there is nothing before.
  for (int i = 0; i < 33; ++i) h->prevChannel();
  EXPECT_EQ(0, server->currentChannel());
  // Stepping back does not wrap round to the last channel.
  h->prevChannel();
  EXPECT_EQ(0, server->currentChannel());
}

TEST_F(Hardware, PinnedWindowsKeepTheirChannel) {
  CHardwareWidget* h = make(window.get(), 7, true);
  EXPECT_EQ(7, h->currentChannel());
  EXPECT_FALSE(h->isFollowing());
  server->setCurrentChannel(20);
  EXPECT_EQ(7, h->currentChannel());
  h->setConnectionState(true);
  h->nextChannel();
  // The step counts from the pinned 7, not from the selected 20, and the result becomes the
  // server's selection too.
  EXPECT_EQ(8, h->widgetChannel());
  EXPECT_EQ(8, server->currentChannel());
}

TEST_F(Hardware, HeartbeatWatchdogRepeatsAndWorksOffline) {
  CHardwareWidget* h = make(window.get(), 0);
  QSignalSpy spy(h, SIGNAL(connectionChanged(int)));
  server->setOnline(false);
  const unsigned char heartbeat[] = {0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x7F, 0xF7};
  // The message arrives on another thread, as input from a device may. Joining first keeps the
  // local array and the server out of concurrent use here, and waitFor then gives the widget time
  // to react.
  std::thread([&] { server->read(int(sizeof heartbeat), heartbeat); }).join();
  EXPECT_TRUE(waitFor([&] { return !spy.isEmpty(); }));
  // The heartbeat is reported although the server was set offline just before.
  EXPECT_EQ(1, spy[0][0].toInt());
  EXPECT_TRUE(h->isOnline());
  // With no further heartbeat the watchdog reports the loss again at each timeout, hence two zeros
  // in a row.
  EXPECT_TRUE(waitFor([&] { return spy.count() >= 3; }));
  EXPECT_EQ(0, spy[1][0].toInt());
  EXPECT_EQ(0, spy[2][0].toInt());
  EXPECT_FALSE(h->isOnline());
  h->setMixerOnline();
  EXPECT_EQ(1, spy.last()[0].toInt());
}

TEST_F(Hardware, SurroundEditorFollowsTheChannel) {
  auto* editor = new SurroundEditor;
  // The window class declares no constructor with a parent, so the parent is set afterwards; it
  // then owns the editor.
  editor->setParent(window.get());
  auto* fader = new CFader(editor, "fader");
  fader->setNamedAddress(QStringLiteral("FEkInputFader"));
  CHardwareWidget* h = make(editor, 2);
  EXPECT_EQ(2, fader->channel());
  h->changeChannel(9);
  // The fader is rebound by the channel change alone, with no new assignServerChannel. The wait
  // allows for a rebinding that comes later than the call.
  EXPECT_TRUE(waitFor([&] { return fader->channel() == 9; }));
  // Off the GUI thread the change is carried over to it.
  std::thread([&] { h->changeChannel(11); }).join();
  EXPECT_TRUE(waitFor([&] { return fader->channel() == 11 && h->widgetChannel() == 11; }));
}

}  // namespace

#include "HardwareWidgetTests.moc"
