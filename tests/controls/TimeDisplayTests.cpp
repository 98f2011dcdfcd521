// The time-code counter display: the two texts, the repaint rate on a clock
// the test moves, the request renewed while shown and stopped when hidden or
// destroyed, and the server's repaint check after observer events.
#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <memory>

#include "controls/StateDisplayWidget.h"
#include "controls/TimeDisplay.h"
#include "protocol/SysExMessages.h"
#include "resources/Resources.h"
#include "tests/controls/Controls2TestSupport.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

class TimeDisplay : public ::testing::Test, public ControlsFixture {
 protected:
  TimeDisplay() {
    CTimeDisplay::setClock([this] { return now; });
  }
  ~TimeDisplay() override { CTimeDisplay::setClock(nullptr); }

  CTimeDisplay* make(int frequency = 20) {
    auto* d = new CTimeDisplay(window.get(), "timeDisplay");
    d->setUpdateFrequency(frequency);
    d->resize(d->sizeHint());
    server->assignServerChannel(d, 0);
    return d;
  }
  // A counter message from the console, read as the MIDI input would.
  void counter(int mode, int a, int b, int c, int d) {
    const quint8 dev = quint8(0x10 | server->deviceNumber());
    const quint8 m[12] = {0xF0,         0x43,      dev,       0x3E,      0x1A,      0x22,
                          quint8(mode), quint8(a), quint8(b), quint8(c), quint8(d), 0xF7};
    server->read(12, m);
  }
  QByteArray request(bool on) const {
    uint8_t m[8];
    const int n = NS_SysEx::buildTimeCodeRequest(m, uint8_t(server->deviceNumber()), on);
    return QByteArray(reinterpret_cast<const char*>(m), n);
  }
  int requests(bool on) { return midi->messages().count(request(on)); }

  qint64 now = 1000000;
};

TEST_F(TimeDisplay, Texts) {
  struct Case {
    quint8 bytes[5];
    int frames;
    const char* text;
  } cases[] = {
      {{0, 1, 2, 3, 4}, 0, "01:02:03.04"},        {{0, 1, 2, 3, 4}, 3, "01:02:03.04."},
      {{0, 1, 2, 3, 4}, 1, "01:02:03.04."},       {{0, 1, 2, 3, 4}, 2, "01:02:03.04"},
      {{1, 1, 5, 2, 96}, 3, "0133.02.96"},        {{7, 127, 127, 4, 0}, 0, "16383.04.00"},
      {{0, 255, 200, 99, 7}, 0, "255:200:99.07"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QLatin1String(c.text), CTimeDisplay::counterText(c.bytes, c.frames));
}

TEST_F(TimeDisplay, FrequencyAndInterval) {
  CTimeDisplay d(nullptr, "free");
  struct Case {
    int stored, readBack, interval;
  } cases[] = {{20, 20, 200}, {0, 25, 166}, {-5, 25, 166}, {2, 2, 1000},
               {3, 3, 1000},  {4, 4, 1000}, {8, 8, 500}};
  for (const Case& c : cases) {
    d.setUpdateFrequency(c.stored);
    EXPECT_EQ(c.readBack, d.updateFrequency()) << c.stored;
    EXPECT_EQ(c.interval, d.repaintInterval()) << c.stored;
  }
}

TEST_F(TimeDisplay, ShowsTheCounterAtItsRate) {
  consoleWrite(210, 4, 0, 3);
  CTimeDisplay* d = make(2);  // once a second
  window->show();
  PaintCounter paints(d);
  paints.take();
  now += 1001;
  counter(0, 1, 2, 3, 4);
  EXPECT_EQ(1, paints.take());
  EXPECT_EQ(QStringLiteral("01:02:03.04."), d->text());
  EXPECT_EQ(0, d->unpaintedChanges());
  // Within the second the change waits; a repeated message is no change.
  now += 500;
  counter(1, 1, 5, 2, 96);
  counter(1, 1, 5, 2, 96);
  EXPECT_EQ(0, paints.take());
  EXPECT_EQ(1, d->unpaintedChanges());
  // The next message after the second paints it.
  now += 501;
  counter(1, 1, 5, 2, 96);
  EXPECT_EQ(1, paints.take());
  EXPECT_EQ(QStringLiteral("0133.02.96"), d->text());
  // Nothing new: the repaint clock restarts without a paint.
  now += 1001;
  d->updateIfNeeded();
  EXPECT_EQ(0, paints.take());
}

TEST_F(TimeDisplay, ServerChecksTheDisplayAfterObserverEvents) {
  CTimeDisplay* d = make(20);
  auto* other = new StateDisplayWidget(window.get(), "other");
  other->setNamedAddress(QStringLiteral("FEkInputFader"));
  server->assignServerChannel(other, 0);
  window->show();
  PaintCounter paints(d);
  paints.take();
  counter(0, 0, 0, 1, 0);  // within the interval: waits
  EXPECT_EQ(0, paints.take());
  now += 201;
  // Any observer event delivered by the server checks the display.
  server->postObserverEvent(other);
  QCoreApplication::sendPostedEvents(server.get());
  EXPECT_EQ(1, paints.take());
  EXPECT_EQ(QStringLiteral("00:00:01.00"), d->text());
}

TEST_F(TimeDisplay, RequestFollowsVisibilityAndIsRenewed) {
  CTimeDisplay* d = make();
  midi->clear();
  window->show();
  EXPECT_EQ(1, requests(true));
  EXPECT_EQ(d, server->timeDisplay());
  // Renewed at a message once eight seconds have passed.
  now += 8000;
  counter(0, 1, 1, 1, 1);
  EXPECT_EQ(1, requests(true));
  now += 1;
  counter(0, 1, 1, 1, 2);
  EXPECT_EQ(2, requests(true));
  // Hidden: stopped, and messages no longer reach it.
  d->hide();
  EXPECT_EQ(1, requests(false));
  EXPECT_EQ(nullptr, server->timeDisplay());
  counter(0, 9, 9, 9, 9);
  quint8 b[5];
  d->counterBytes(b);
  EXPECT_EQ(1, b[1]);
  // Shown again: the request clock restarts with the request.
  midi->clear();
  now += 7000;
  d->show();
  EXPECT_EQ(1, requests(true));
  now += 7999;
  counter(0, 2, 2, 2, 2);
  EXPECT_EQ(1, requests(true));
}

TEST_F(TimeDisplay, DeletedWithItsWindowStopsTheCounter) {
  auto owner = std::make_unique<QWidget>();
  auto* d = new CTimeDisplay(owner.get(), "timeDisplay");
  server->assignServerChannel(d, 0);
  owner->show();
  midi->clear();
  owner.reset();  // no hide event reaches the display
  EXPECT_EQ(1, requests(false));
  EXPECT_EQ(nullptr, server->timeDisplay());
  counter(0, 1, 2, 3, 4);  // reaches no one
  QCoreApplication::sendPostedEvents();
}

TEST_F(TimeDisplay, WithoutServerNothingIsRequestedOrBuilt) {
  CTimeDisplay d(nullptr, "alone");
  d.sizeHint();
  EXPECT_EQ(QStringLiteral("00:00:00.00."), d.text());
  d.show();
  EXPECT_TRUE(midi->messages().isEmpty());
  const quint8 m[12] = {0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x22, 0, 1, 2, 3, 4, 0xF7};
  d.process(m, 0, 0);
  d.repaint();
  EXPECT_EQ(QStringLiteral("00:00:00.00."), d.text());
}

// The counter sets every digit in one cell, so a separator stands at one place whatever the
// digits, and each separator twice as far from the digits' ink on either side as two digits
// stand apart ("01 :02" read the colon as the next field's, the narrow 1 a column further off;
// one dot clear, a one-dot mark reads as touching its digits).
TEST_F(TimeDisplay, SeparatorsStandInFixedCellsTwiceAsFarFromEitherNeighbourAsTwoDigits) {
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  auto* d = make();
  QFont face(QString::fromLatin1(NS_Resources::kWindowFontFamily));
  face.setPixelSize(60);  // the window's 60 points: six pixels a dot
  d->setFont(face);
  d->resize(d->sizeHint());
  QPalette palette = d->palette();
  palette.setColor(QPalette::Window, Qt::black);
  palette.setColor(QPalette::WindowText, Qt::green);
  d->setPalette(palette);
  d->setAutoFillBackground(true);
  window->show();
  // The clear runs between inked columns, left to right.
  auto gaps = [d] {
    const QImage img = d->grab().toImage();
    QVector<int> out;
    int run = -1;  // -1 until the first ink
    for (int x = 0; x < img.width(); ++x) {
      bool ink = false;
      for (int y = 0; y < img.height() && !ink; ++y) ink = qGreen(img.pixel(x, y)) > 128;
      if (ink) {
        if (run > 0) out << run;
        run = 0;
      } else if (run >= 0) {
        ++run;
      }
    }
    return out;
  };
  counter(0, 0, 0, 0, 0);
  const QVector<int> zeros = gaps();
  ASSERT_EQ(zeros.size(), 10);  // eight digits and three separators
  // Two digits, a separator, two digits...: one dot between the digits of a field, two dots on
  // either side of a separator.
  const int dot = 6;
  const QVector<int> want{dot, 2 * dot, 2 * dot, dot, 2 * dot, 2 * dot, dot, 2 * dot, 2 * dot, dot};
  EXPECT_EQ(zeros, want);
  const QVector<TDrawnText> noughts = d->drawnTexts();
  counter(0, 11, 11, 11, 11);
  const QVector<TDrawnText> ones = d->drawnTexts();
  ASSERT_EQ(ones.size(), 11);
  ASSERT_EQ(noughts.size(), 11);
  for (int i : {2, 5, 8}) EXPECT_EQ(ones[i].field.left(), noughts[i].field.left()) << i;
  // The widest text still fits the size hint's margins.
  counter(0, 88, 88, 88, 88);
  const QVector<TDrawnText> eights = d->drawnTexts();
  const QFontMetrics fm(face);
  EXPECT_LE(eights.last().field.left() + fm.tightBoundingRect(QStringLiteral("8")).right(),
            d->width() - 1 - 5);
}

}  // namespace
