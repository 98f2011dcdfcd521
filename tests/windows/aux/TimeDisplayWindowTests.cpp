// The time-code counter window on the real server: its fixed size and
// title, the counter requested while shown (also when bound after showing)
// and stopped when hidden or deleted, and the frame setting repainting the
// counter at once; the counter drawn whole in its widest texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "protocol/SysExMessages.h"
#include "tests/support/ControlsTestSupport.h"
#include "tests/support/TextFit.h"
#include "windows/aux/TimeDisplay.h"

namespace {

class PaintCount : public QObject {
 public:
  explicit PaintCount(QWidget* w) { w->installEventFilter(this); }
  int take() {
    QApplication::processEvents();
    const int n = paints;
    paints = 0;
    return n;
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

class CounterWindow : public ::testing::Test, public ControlsFixture {
 protected:
  QByteArray request(bool on) const {
    uint8_t m[8];
    const int n = NS_SysEx::buildTimeCodeRequest(m, uint8_t(server->deviceNumber()), on);
    return QByteArray(reinterpret_cast<const char*>(m), n);
  }
  int requests(bool on) { return midi->messages().count(request(on)); }
  void counter(int mode, int a, int b, int c, int d) {
    const quint8 dev = quint8(0x10 | server->deviceNumber());
    const quint8 m[12] = {0xF0,         0x43,      dev,       0x3E,      0x1A,      0x22,
                          quint8(mode), quint8(a), quint8(b), quint8(c), quint8(d), 0xF7};
    server->read(12, m);
  }
};

TEST_F(CounterWindow, FixedSizeAndTitle) {
  TimeDisplay w(nullptr, nullptr);
  EXPECT_EQ(w.cTimeDisplay1->sizeHint(), w.size());
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
  EXPECT_EQ(QStringLiteral("Timecode Counter"), w.windowTitle());
  EXPECT_EQ(QStringLiteral("TimeDisplay"), TimeDisplay(nullptr, "TimeDisplay").objectName());
  EXPECT_TRUE(w.cTimeDisplay1->autoFillBackground());
  EXPECT_EQ(QColor(0, 0, 0), w.cTimeDisplay1->palette().color(QPalette::Window));
}

TEST_F(CounterWindow, RequestsWhileShownAndStops) {
  // Bound after it was shown: it asks at once.
  {
    auto* w = new TimeDisplay(nullptr, "TimeDisplay");
    w->show();
    EXPECT_EQ(0, requests(true));
    w->postInitialize(*server);
    EXPECT_EQ(1, requests(true));
    w->hide();
    EXPECT_EQ(1, requests(false));
    w->show();
    EXPECT_EQ(2, requests(true));
    delete w;
    EXPECT_EQ(2, requests(false));
  }
  // Bound before showing: the show asks.
  midi->clear();
  TimeDisplay w(nullptr, "TimeDisplay");
  w.postInitialize(*server);
  EXPECT_EQ(0, requests(true));
  w.show();
  EXPECT_EQ(1, requests(true));
}

TEST_F(CounterWindow, FrameSettingRepaintsAtOnce) {
  TimeDisplay w(nullptr, "TimeDisplay");
  w.postInitialize(*server);
  w.show();
  counter(0, 1, 2, 3, 4);
  QApplication::processEvents();
  PaintCount paints(w.cTimeDisplay1);
  w.cTimeDisplay1->repaint();
  EXPECT_EQ(QStringLiteral("01:02:03.04"), w.cTimeDisplay1->text());
  paints.take();
  consoleWrite(210, 4, 0, 3);
  settle();
  EXPECT_GE(paints.take(), 1);
  EXPECT_EQ(QStringLiteral("01:02:03.04."), w.cTimeDisplay1->text());
}

// The columns of a display's picture its green counter lights, and the
// clear columns beside them: at least three on each side.
void expectClearOnBothSides(QWidget& display) {
  const QImage drawn = display.grab().toImage();
  int left = drawn.width(), right = -1;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (qGreen(drawn.pixel(x, y)) > 64) {
        left = qMin(left, x);
        right = qMax(right, x);
      }
  ASSERT_GE(right, 0);
  EXPECT_GE(left, 3);
  EXPECT_LE(right, drawn.width() - 4);
}

// Every digit in every place, as a time code with and without its
// stop-frame mark and as a musical position with four-digit bars, and the
// highest bar: the counter lies inside the window, with clear columns on
// both sides.
TEST_F(CounterWindow, TheCounterIsWholeInItsWidestTexts) {
  TimeDisplay w(nullptr, "TimeDisplay");
  w.postInitialize(*server);
  w.show();
  for (int d = 0; d <= 9; ++d) {
    const int two = 11 * d, bars = 1111 * d;
    SCOPED_TRACE(d);
    consoleWrite(210, 4, 0, 0);
    counter(0, two, two, two, two);
    settle();
    expectClearOnBothSides(*w.cTimeDisplay1);
    consoleWrite(210, 4, 0, 3);
    settle();
    EXPECT_EQ(QString(12, QLatin1Char('0' + d))
                  .replace(2, 1, ':')
                  .replace(5, 1, ':')
                  .replace(8, 1, '.')
                  .replace(11, 1, '.'),
              w.cTimeDisplay1->counter().text);
    EXPECT_EQ("", describe(textFitMisses(&w)).toStdString()) << d;
    expectClearOnBothSides(*w.cTimeDisplay1);
    counter(1, bars / 128, bars % 128, two, two);
    settle();
    EXPECT_EQ(QStringLiteral("%1.%2.%2")
                  .arg(bars, 4, 10, QLatin1Char('0'))
                  .arg(two, 2, 10, QLatin1Char('0')),
              w.cTimeDisplay1->counter().text);
    EXPECT_EQ("", describe(textFitMisses(&w)).toStdString()) << d;
    expectClearOnBothSides(*w.cTimeDisplay1);
  }
  // The highest bar two 7-bit bytes count: five digits.
  counter(1, 127, 127, 88, 88);
  settle();
  EXPECT_EQ(QStringLiteral("16383.88.88"), w.cTimeDisplay1->counter().text);
  EXPECT_EQ("", describe(textFitMisses(&w)).toStdString());
  expectClearOnBothSides(*w.cTimeDisplay1);
}

}  // namespace
