// The text slider: drag steps by press position, wheel and keys, the value
// in samples shown and stepped in milliseconds, texts from the format, a
// table or a lookup, the refused format, and the binding.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <climits>
#include <utility>

#include "controls/DrawnText.h"
#include "controls/TextSlider.h"
#include "model/MixerMemory.h"
#include "resources/Resources.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

class TextSlider : public ::testing::Test, public ControlsFixture {
 protected:
  CTextSlider* make(int min, int max, int value) {
    auto* s = new CTextSlider(window.get(), "slider");
    s->resize(90, 14);
    s->setRange(min, max);
    s->setValue(value);
    return s;
  }
  static void drag(CTextSlider* s, QPoint from, QPoint to) {
    sendMouse(s, QEvent::MouseButtonPress, from);
    sendMouse(s, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(s, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
};

TEST_F(TextSlider, DragStepsByPressPosition) {
  struct Case {
    int max, pressX, dy, gain;
  } cases[] = {
      {2000, 10, -10, 500}, {2000, 40, -10, 50}, {2000, 80, -10, 5}, {2000, 10, -1, 0},
      {500, 80, 10, -5},    {500, 20, -4, 20},   {99, 10, -10, 5},
  };
  for (const Case& c : cases) {
    CTextSlider* s = make(0, c.max, c.max / 2);
    QSignalSpy pressed(s, &CTextSlider::dialPressed);
    QSignalSpy released(s, &CTextSlider::dialReleased);
    drag(s, QPoint(c.pressX, 7), QPoint(c.pressX, 7 + c.dy));
    EXPECT_EQ(c.max / 2 + c.gain, s->value()) << c.max << " " << c.pressX << " " << c.dy;
    EXPECT_EQ(1, pressed.count());
    EXPECT_EQ(1, released.count());
  }
  // Clamped to the range.
  CTextSlider* s = make(0, 2000, 1900);
  drag(s, QPoint(5, 7), QPoint(5, -100));
  EXPECT_EQ(2000, s->value());
}

TEST_F(TextSlider, WithoutTrackingOnlyTheReleaseCounts) {
  CTextSlider* s = make(0, 500, 100);
  s->setTracking(false);
  QSignalSpy changed(s, &QAbstractSlider::valueChanged);
  QSignalSpy moved(s, &CTextSlider::dialMoved);
  sendMouse(s, QEvent::MouseButtonPress, QPoint(80, 7));
  sendMouse(s, QEvent::MouseMove, QPoint(80, 0), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(100, s->value());
  EXPECT_EQ(0, moved.count());
  sendMouse(s, QEvent::MouseButtonRelease, QPoint(80, 1), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(103, s->value());
  ASSERT_EQ(1, changed.count());
  EXPECT_EQ(103, changed.at(0).at(0).toInt());
}

TEST_F(TextSlider, WheelAndKeys) {
  CTextSlider* s = make(0, 1000, 500);
  s->setLineStep(7);
  s->setPageStep(100);
  sendWheel(s, 240);
  EXPECT_EQ(502, s->value());
  sendWheel(s, -120);
  EXPECT_EQ(501, s->value());
  struct Case {
    int key, value;
  } cases[] = {{Qt::Key_Up, 508},       {Qt::Key_Down, 501}, {Qt::Key_PageUp, 601},
               {Qt::Key_PageDown, 501}, {Qt::Key_End, 1000}, {Qt::Key_Home, 0},
               {Qt::Key_Left, 0}};
  for (const Case& c : cases) {
    sendKey(s, c.key);
    EXPECT_EQ(c.value, s->value()) << c.key;
  }
  EXPECT_FALSE(sendKey(s, Qt::Key_A));
  // Steps near the ends of the widest range stay inside it.
  CTextSlider* wide = make(INT_MIN, INT_MAX, INT_MAX - 1);
  wide->setPageStep(1000);
  wide->addPage();
  EXPECT_EQ(INT_MAX, wide->value());
  wide->setValue(INT_MIN + 1);
  wide->subtractPage();
  EXPECT_EQ(INT_MIN, wide->value());
  CTextSlider* far = make(INT_MIN, INT_MAX, 0);
  far->resize(90, 14);
  drag(far, QPoint(5, 7), QPoint(5, 7 - 60));
  EXPECT_EQ(3000, far->value());
}

TEST_F(TextSlider, Texts) {
  CTextSlider* s = make(0, 1000, 0);
  s->setValue(123);
  EXPECT_EQ(QStringLiteral("12.3ms"), s->valueText());
  // Samples in milliseconds at the console's rate (44.1 kHz).
  consoleWrite(293, 0, 0, 0);
  server->assignServerChannel(s, 0);
  s->setRangeDiv(-1);
  s->setValue(441);
  EXPECT_EQ(QStringLiteral("10.0ms"), s->valueText());
  // A format that is not one floating-point conversion is refused.
  for (const char* bad : {"%s", "%d", "%0.1f%f", "%n", "%999f", "%.1f %", "x"}) {
    s->setFormatLabel(QLatin1String("%0.3f"));
    s->setFormatLabel(QLatin1String(bad));
    EXPECT_EQ(QLatin1String(CTextSlider::kDefaultFormat), s->formatLabel()) << bad;
  }
  for (const char* good : {"%0.2f", "%+5.1e", "%%%g", "%G dB%%"}) {
    s->setFormatLabel(QLatin1String(good));
    EXPECT_EQ(QLatin1String(good), s->formatLabel()) << good;
  }
  s->setFormatLabel(QStringLiteral("%0.2f"));
  s->setValueLabel(QStringLiteral("%s"));
  s->setValue(882);
  EXPECT_EQ(QStringLiteral("20.00%s"), s->valueText());
  // A table text comes from the server.
  s->setUseTableId(true);
  s->setTableId(-10);
  s->setValue(17);
  EXPECT_EQ(QStringLiteral("17"), s->valueText());
  // A lookup function wins; without one a lookup gives a blank.
  s->setLookupFunc([](QString& text, int v) {
    text = QStringLiteral("#%1").arg(v);
    return true;
  });
  s->setValue(18);
  EXPECT_EQ(QStringLiteral("#18"), s->valueText());
  QString text;
  s->setLookupFunc(nullptr);
  EXPECT_TRUE(s->valueLookup(text, 3));
  EXPECT_EQ(QStringLiteral(" "), text);
}

TEST_F(TextSlider, SampleSteps) {
  CTextSlider* s = make(0, 20000, 480);
  s->setRangeDiv(0);
  s->addLine();
  EXPECT_EQ(480, s->value());  // without a server nothing steps
  server->assignServerChannel(s, 0);
  consoleWrite(293, 0, 0, 1);  // 48 kHz
  s->addLine();
  EXPECT_EQ(484, s->value());
  s->setValue(480);
  s->subtractLine();
  EXPECT_EQ(475, s->value());
  s->setPageStep(10);
  s->setValue(480);
  s->addPage();
  EXPECT_EQ(528, s->value());
  consoleWrite(293, 0, 0, 0);  // 44.1 kHz: 441 samples are 10.0 ms
  s->setValue(441);
  s->addLine();
  EXPECT_EQ(445, s->value());
}

TEST_F(TextSlider, Binding) {
  consoleWrite(32, 3, 2, 480);
  CTextSlider* s = make(0, 10, 0);
  s->setRangeDiv(-1);
  s->setNamedAddress(QStringLiteral("FEkInputDelay/kInDelayTime"));
  server->assignServerChannel(s, 2);
  EXPECT_EQ(480, s->value());
  EXPECT_EQ(server->getIndParamMax(32, 3, 2), s->maxValue());
  // A console change during a drag is shown, not written back.
  midi->clear();
  sendMouse(s, QEvent::MouseButtonPress, QPoint(80, 7));
  consoleWrite(32, 3, 2, 300);
  EXPECT_EQ(300, s->value());
  settle();
  EXPECT_TRUE(midi->take().isEmpty());
  sendMouse(s, QEvent::MouseMove, QPoint(80, 5), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(481, model(32, 3, 2));
  sendMouse(s, QEvent::MouseButtonRelease, QPoint(80, 5), Qt::LeftButton, Qt::NoButton);
  // Reset to default writes it; the alternate default changes nothing.
  s->reset2AltDefaults(0);
  EXPECT_EQ(481, model(32, 3, 2));
  s->reset2defaults(0);
  EXPECT_EQ(server->getIndParamDefault(32, 3, 2), model(32, 3, 2));
  EXPECT_EQ(model(32, 3, 2), s->value());
  // A reload rebuilds the text even when the value is the same.
  s->setValueText(QStringLiteral("stale"));
  s->reloadMemoryAPIValues();
  EXPECT_NE(QStringLiteral("stale"), s->valueText());
}

// kInputChannelDSPOn's link rule refuses every write made on the computer:
// the slider keeps, shows and signals the value the model kept.
TEST_F(TextSlider, RefusedWriteKeepsTheModelValue) {
  // The channel's effective on state starts from its on switch; the console
  // sets it off here, outside the group rules that would derive it again.
  server->memory()->SetGroupPairEnable(0);
  consoleWrite(347, 0, 3, 0);
  server->memory()->SetGroupPairEnable(1);
  CTextSlider* s = make(0, 10, 0);
  s->setNamedAddress(QStringLiteral("FEkInputChannelDSPOn"));
  server->assignServerChannel(s, 3);
  ASSERT_EQ(0, s->value());
  ASSERT_EQ(1, s->maxValue());
  const QString shown = s->valueText();
  QSignalSpy changed(s, &QAbstractSlider::valueChanged);
  sendKey(s, Qt::Key_Up);
  sendWheel(s, 120);
  s->setValue(1);
  drag(s, QPoint(80, 7), QPoint(80, 0));
  EXPECT_EQ(0, model(347, 0, 3));
  EXPECT_EQ(0, s->value());
  EXPECT_EQ(shown, s->valueText());
  for (const QList<QVariant>& signal : changed) EXPECT_EQ(0, signal.at(0).toInt());
  // The console's own change is taken as before.
  server->memory()->SetGroupPairEnable(0);
  consoleWrite(347, 0, 3, 1);
  server->memory()->SetGroupPairEnable(1);
  EXPECT_EQ(1, s->value());
}

// A value of the one-pixel-a-dot face, centred in its field, lands on whole pixels whether the
// room beside it is odd or even: each dot is one bright pixel, never two half-bright ones.
// White text drawn on black: the number of fully lit pixels and of
// half-bright ones (a dot set between two pixels).
std::pair<int, int> dotLevels(const QImage& image) {
  int bright = 0, half = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int level = qGray(image.pixel(x, y));
      if (level >= 160)
        ++bright;
      else if (level > 48)
        ++half;
    }
  return {bright, half};
}

TEST_F(TextSlider, CentredValueLandsOnWholePixels) {
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  CTextSlider* s = make(0, 3, 0);
  s->resize(42, 9);
  QFont dots(QString::fromLatin1(NS_Resources::kWindowFontFamily));
  dots.setPixelSize(10);
  s->setFont(dots);
  QPalette palette = s->palette();
  palette.setColor(QPalette::WindowText, Qt::white);
  s->setPalette(palette);
  s->setLookupFunc([](QString& text, int v) {
    static const char* const texts[] = {"20.0kHz", "500.0ms", "Thru", "1.0"};
    text = QLatin1String(texts[qBound(0, v, 3)]);
    return true;
  });
  for (int v : {1, 0, 2, 3}) {
    s->setValue(v);
    const QString text = s->valueText();
    QImage image(s->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    {
      QPainter p(&image);
      s->repaintScreenPrimitive(p, nullptr);
    }
    const auto [bright, half] = dotLevels(image);
    EXPECT_GT(bright, 10) << text.toStdString();
    EXPECT_EQ(0, half) << text.toStdString();
  }
}

// Every listed text centred across its field is drawn from a whole pixel too,
// whether the room left over is even or odd.
TEST_F(TextSlider, ListedCentredTextsLandOnWholePixels) {
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  QFont dots(QString::fromLatin1(NS_Resources::kWindowFontFamily));
  dots.setPixelSize(10);
  for (const char* text : {"20.0kHz", "1", "PROTECT"}) {
    for (int width : {40, 41, 42, 43}) {
      QImage image(width + 4, 14, QImage::Format_RGB32);
      image.fill(Qt::black);
      {
        QPainter p(&image);
        p.setPen(Qt::white);
        drawListedText(
            p, TDrawnText{QLatin1String(text), dots, QRect(2, 2, width, 10), Qt::AlignCenter, {}});
      }
      const auto [bright, half] = dotLevels(image);
      EXPECT_GT(bright, 3) << text << " in " << width;
      EXPECT_EQ(0, half) << text << " in " << width;
    }
  }
}

}  // namespace
