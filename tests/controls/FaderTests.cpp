// The slider base and the fader: fader law and flip, value texts, paging,
// snap-back, wheel, keys and right-to-left layouts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <memory>

#include "controls/Fader.h"
#include "model/MemUtil.h"
#include "server/Notifiers.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// Sends synthetic mouse, wheel and key events to CFader widgets and compares value, thumb position
// and server model. Data runs both ways: consoleWrite changes a parameter as the console would and
// the bound fader follows, while input on the fader ends in the model, read back with model(). The
// address string names several elements, so the strip given to assignServerChannel decides which
// parameter the fader drives: element 27 for strip 3, element 90 for strip 60. Faders made
// directly, without an address, stay unbound and work on their own range.
const QString kFaderAddress = QStringLiteral(
    "FEkInputFader;08FEkBusFader;0CFEkAUXFader;08FEkMatrixFader;02FEkStereoFader;"
    "60FE#kRemote/kRemoteFader1");

class Faders : public ::testing::Test, public ControlsFixture {
 protected:
  // The fader belongs to the window. Its address is set before assignServerChannel, which binds
  // the window's controls to the strip. With the default height the thumb can travel 300 - 39 =
  // 261 pixels.
  CFader* makeFader(const QString& address, int strip, bool flip = false, int height = 300) {
    auto* f = new CFader(window.get(), "fader");
    f->setThumbImage(solid(20, 39, Qt::darkGray));
    f->setFixedSize(20, height);
    f->setFlipValues(flip);
    f->setNamedAddress(address);
    server->assignServerChannel(window.get(), strip);
    return f;
  }
};

TEST_F(Faders, FlippedInputFaderSitsAtTheBottomAndWritesOnlyTableValues) {
  CFader* f = makeFader(kFaderAddress, 3, true);
  EXPECT_EQ(0, f->minimum());
  EXPECT_EQ(1023, f->maximum());
  EXPECT_FALSE(server->findObserver(buildUniqueKey(27, 0, 3))->isDirect());

  consoleWrite(27, 0, 3, 0);
  EXPECT_EQ(f->available(), f->thumbPosition());  // bottom of the groove
  consoleWrite(27, 0, 3, 1023);
  EXPECT_EQ(0, f->thumbPosition());

  // The values a drag may write: the 256 table entries and the two ends of the range.
  QSet<int> allowed{0, 1023};
  for (int i = 0; i < 256; ++i) {
    int32_t v = 0;
    mem_upConvertFader10dB(i, &v);
    allowed << v;
  }
  // Drag the thumb from the top to the bottom one pixel at a time.
  QSet<int> written;
  // The value is 1023, so the flipped thumb is at the top and covers y 5: this press grabs it
  // rather than landing beside it.
  sendMouse(f, QEvent::MouseButtonPress, QPoint(10, 5));
  // The pointer moves 305 pixels, more than the 261 of travel, so the last moves also check that
  // the value stops at 0.
  for (int y = 5; y <= f->height() + 10; ++y) {
    sendMouse(f, QEvent::MouseMove, QPoint(10, y), Qt::NoButton, Qt::LeftButton);
    written << model(27, 0, 3);
  }
  sendMouse(f, QEvent::MouseButtonRelease, QPoint(10, f->height() + 10), Qt::LeftButton,
            Qt::NoButton);
  EXPECT_TRUE(written.contains(381));  // entry 64 of the 10 dB table
  EXPECT_TRUE(written.contains(0));
  for (int v : written) EXPECT_TRUE(allowed.contains(v)) << v;
  EXPECT_EQ(0, model(27, 0, 3));
  EXPECT_EQ(f->available(), f->thumbPosition());
}

TEST_F(Faders, ValueTexts) {
  CFader* f = makeFader(kFaderAddress, 3);
  QSignalSpy spy(f, SIGNAL(textualValueChange(QString)));
  consoleWrite(27, 0, 3, 500);
  ASSERT_FALSE(spy.isEmpty());
  QString expected;
  QPixmap unused;
  // The server is asked for the expected text, so the test does not depend on how the table words
  // it.
  server->getDisplayStringForValue(3, 5, expected, unused, 500, 0);
  EXPECT_EQ(expected, spy.last()[0].toString());

  // Remote strips 58-73 show the bare model value.
  server->assignServerChannel(window.get(), 60);
  EXPECT_TRUE(f->isConnected());
  spy.clear();
  // Strip 60 is the third of the strips starting at 58, so its parameter is 24 + 2 and the channel
  // is 0.
  consoleWrite(90, 24 + 2, 0, 77);
  ASSERT_FALSE(spy.isEmpty());
  EXPECT_EQ(QStringLiteral("77"), spy.last()[0].toString());

  // An unchanged value emits its text again after a reload.
  spy.clear();
  f->reloadMemoryAPIValues();
  EXPECT_EQ(1, spy.count());
}

TEST_F(Faders, LinearElementsAndTheLawsFixedPoints) {
  // kInputAttenuator is no fader element: positions are linear over -960..120.
  CFader* f = makeFader(QStringLiteral("FEkInputAttenuator/kAtt"), 2, false, 1080 + 39);
  EXPECT_EQ(-960, f->minimum());
  consoleWrite(28, 0, 2, -960 + 500);
  EXPECT_EQ(500, f->thumbPosition());
  EXPECT_EQ(1023, server->FaderConvertLinearToNonLinear(27, 0, 1023));
  EXPECT_EQ(1023, server->FaderConvertNonLinearToLinear(27, 0, 1023));
}

TEST_F(Faders, WheelStepsAndLeftovers) {
  CFader* f = makeFader(kFaderAddress, 4);
  consoleWrite(27, 0, 4, 500);
  EXPECT_TRUE(sendWheel(f, 40, QPoint(5, 5)));
  // The move is -delta * 10 / 120 in whole numbers: -400 / 120 gives -3.
  EXPECT_EQ(497, model(27, 0, 4));
  // -80 / 120 is 0: nothing moves and the event passes on.
  EXPECT_FALSE(sendWheel(f, 8, QPoint(5, 5)));
  EXPECT_EQ(497, model(27, 0, 4));
  // A horizontal wheel outside the widget is left alone.
  EXPECT_FALSE(sendWheel(f, 120, QPoint(-50, 5), Qt::Horizontal));
  EXPECT_EQ(497, model(27, 0, 4));
}

TEST_F(Faders, KeysAndDoubleClick) {
  CFader* f = makeFader(kFaderAddress, 5);
  consoleWrite(27, 0, 5, 500);
  struct Case {
    int key;
    int expected;
    bool accepted;
  } cases[] = {{Qt::Key_Down, 501, true},     {Qt::Key_Up, 500, true},
               {Qt::Key_PageDown, 510, true}, {Qt::Key_PageUp, 500, true},
               {Qt::Key_End, 1023, true},     {Qt::Key_Home, 0, true},
               {Qt::Key_A, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.accepted, sendKey(f, c.key));
    EXPECT_EQ(c.expected, model(27, 0, 5));
  }
  const int before = f->value();
  // The value is 0, so the double click lands on the thumb at the top.
  sendMouse(f, QEvent::MouseButtonDblClick, QPoint(10, 5));
  EXPECT_EQ(before, f->value());
}

TEST_F(Faders, PagingOnlyWhenUnbound) {
  // An unbound fader pages beside its thumb, at once and then repeating.
  auto* f = new CFader(window.get(), "free");
  f->setThumbImage(solid(20, 39, Qt::gray));
  f->setFixedSize(20, 300);
  f->setRange(0, 1000);
  f->setValue(1000);  // thumb at the bottom
  // The thumb covers y 261 to 299, so y 10 is beside it and the press pages by 10 towards the
  // pointer.
  sendMouse(f, QEvent::MouseButtonPress, QPoint(10, 10));
  EXPECT_EQ(990, f->value());
  ASSERT_NE(nullptr, f->repeatTimer());
  EXPECT_TRUE(f->repeatTimer()->isSingleShot());
  EXPECT_EQ(int(CSlider::kPagingDelayMs), f->repeatTimer()->interval());
  // 990 to 970 takes two timed pages, so the timer must have gone from its first delay to the
  // repeat interval.
  EXPECT_TRUE(waitFor([&] { return f->value() <= 970; }));
  EXPECT_EQ(int(CSlider::kPagingRepeatMs), f->repeatTimer()->interval());
  sendMouse(f, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(f->repeatTimer()->isActive());

  // A bound fader still publishes its text and the alternative display, nothing else.
  CFader* bound = makeFader(kFaderAddress, 6);
  consoleWrite(27, 0, 6, 1023);
  // The spies are made after consoleWrite so that the text it causes is not counted.
  QSignalSpy begin(bound, SIGNAL(alternativeDisplayBegin()));
  QSignalSpy text(bound, SIGNAL(textualValueChange(QString)));
  sendMouse(bound, QEvent::MouseButtonPress, QPoint(10, 10));
  EXPECT_EQ(1023, model(27, 0, 6));
  // No timer exists at all, because a bound fader did not start paging.
  EXPECT_EQ(nullptr, bound->repeatTimer());
  EXPECT_EQ(1, begin.count());
  EXPECT_EQ(1, text.count());
  sendMouse(bound, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
}

TEST_F(Faders, UnboundDragSnapsBackFarAway) {
  // Snapping back depends on a style metric that is negative in styles without this behaviour, so
  // the test brings a style that has it.
  std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Windows")));
  ASSERT_NE(nullptr, style);
  auto* f = new CFader(window.get(), "free");
  f->setStyle(style.get());
  const int m = f->style()->pixelMetric(QStyle::PM_MaximumDragDistance, nullptr, f);
  ASSERT_GE(m, 0);
  f->setThumbImage(solid(20, 39, Qt::gray));
  f->setFixedSize(20, 300);
  // The range equals the 261 pixels of travel, so value and drag distance are the same number:
  // from y 10 to y 110 is 100.
  f->setRange(0, 261);
  f->setValue(0);
  sendMouse(f, QEvent::MouseButtonPress, QPoint(10, 10));
  sendMouse(f, QEvent::MouseMove, QPoint(10, 110), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(100, f->value());
  // Across the groove beyond the allowed band: back to the start.
  sendMouse(f, QEvent::MouseMove, QPoint(20 + 3 * m, 110), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(0, f->value());
  EXPECT_EQ(0, f->thumbPosition());
  // The drag survives the snap back: once the pointer is inside the band again the value counts
  // from the first press, 60 - 10 = 50.
  sendMouse(f, QEvent::MouseMove, QPoint(10, 60), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(50, f->value());
  sendMouse(f, QEvent::MouseButtonRelease, QPoint(10, 60), Qt::LeftButton, Qt::NoButton);
  // setStyle takes no ownership and the fader outlives this function, so it must let go of the
  // style before the unique_ptr deletes it.
  f->setStyle(nullptr);
}

TEST_F(Faders, RightToLeftMirrorsHorizontalPositionsNotKeys) {
  auto* f = new CFader(window.get(), "h");
  f->setOrientation(Qt::Horizontal);
  f->setThumbImage(solid(10, 20, Qt::gray));
  // 110 - 10 leaves 100 pixels for 100 units, so mirroring turns 30 into 100 - 30 = 70.
  f->setFixedSize(110, 20);
  f->setRange(0, 100);
  f->setValue(30);
  EXPECT_EQ(30, f->positionFromValue(30));
  QApplication::setLayoutDirection(Qt::RightToLeft);
  EXPECT_EQ(70, f->positionFromValue(30));
  EXPECT_EQ(70, f->valueFromPosition(30));
  sendKey(f, Qt::Key_Right);
  EXPECT_EQ(31, f->value());
  // The direction belongs to the whole application and must be put back for later tests. The
  // checks above are EXPECT, which do not leave the function on failure, so this line is still
  // reached.
  QApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(Faders, EdgeSettings) {
  auto* f = new CFader(window.get(), "f");
  f->setTickInterval(-4);
  EXPECT_EQ(0, f->tickInterval());
  // The placeholder range maps without overflow while unbound.
  EXPECT_EQ(int(CFader::kPlaceholderMin), f->minimum());
  EXPECT_GE(f->positionFromValue(0), 0);
  f->setFlipValues(true);
  EXPECT_EQ(-5, f->applyFlipedTransformation(5));
  f->setRange(-100, -10);
  // 90 is the width of the range, -10 - (-100).
  EXPECT_EQ(-5 - 90, f->applyFlipedTransformation(5));
  f->setRange(INT_MIN + 1, -1);
  // The width here is 2147483646, and -5 minus that is 3 below INT_MIN, so the result stops at
  // INT_MIN instead of wrapping round.
  EXPECT_EQ(INT_MIN, f->applyFlipedTransformation(5));
}

}  // namespace
