// The knob: angle law and pointer trace, lookup tables, value texts, the
// alternate parameter and address, picture indexes and strip frames.
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>

#include "controls/Dial.h"
#include "server/Notifiers.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

class Dials : public ::testing::Test, public ControlsFixture {
 protected:
  CDial* makeDial(const QString& address, int strip, int tblLookup = 0, int tableId = 0) {
    auto* d = new CDial(window.get(), "dial");
    d->setFixedSize(61, 61);
    d->setTblLookup(tblLookup);
    d->setTableId(tableId);
    d->setNamedAddress(address);
    if (strip >= 0) server->assignServerChannel(window.get(), strip);
    return d;
  }
  // The local point at radius 25 in the direction of an angle (degrees from up).
  static QPoint onArc(double degrees) {
    const double a = degrees * 3.14159265358979 / 180.0;
    return QPoint(int(std::lround(30 + 25 * std::sin(a))), int(std::lround(30 - 25 * std::cos(a))));
  }
  static QString lastText(const QSignalSpy& spy) {
    return spy.isEmpty() ? QString() : spy.last()[0].toString();
  }
};

TEST_F(Dials, PointerTraceAndLimits) {
  auto* d = new CDial(window.get(), "free");
  d->setFixedSize(61, 61);
  window->show();
  d->setRange(0, 100);
  d->setValue(0);
  EXPECT_EQ(50, d->valueOfAngle(0.0));

  sendMouse(d, QEvent::MouseButtonPress, onArc(-135));
  double a = -135;
  for (; a <= 0; a += 5) sendMouse(d, QEvent::MouseMove, onArc(a), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(50, d->value());
  // On around the whole circle: the knob stops at +135 degrees.
  for (; a <= 360 + 90; a += 5)
    sendMouse(d, QEvent::MouseMove, onArc(a), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(100, d->value());
  sendMouse(d, QEvent::MouseButtonRelease, onArc(a), Qt::LeftButton, Qt::NoButton);

  // A jump of more than 135 degrees between two events moves nothing.
  d->setValue(50);
  sendMouse(d, QEvent::MouseButtonPress, onArc(0));
  sendMouse(d, QEvent::MouseMove, onArc(5), Qt::NoButton, Qt::LeftButton);
  const int before = d->value();
  sendMouse(d, QEvent::MouseMove, onArc(155), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(before, d->value());
  sendMouse(d, QEvent::MouseButtonRelease, onArc(155), Qt::LeftButton, Qt::NoButton);

  // Shift- and Control-presses are left to the reset gesture.
  d->setValue(50);
  sendMouse(d, QEvent::MouseButtonPress, onArc(0), Qt::LeftButton, Qt::LeftButton,
            Qt::ShiftModifier);
  sendMouse(d, QEvent::MouseMove, onArc(60), Qt::NoButton, Qt::LeftButton);
  sendMouse(d, QEvent::MouseButtonRelease, onArc(60), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(50, d->value());
  window->hide();
}

TEST_F(Dials, LookupTablesReorderTheSweep) {
  CDial* d = makeDial(QStringLiteral("FEkInputFader"), 7, 1);
  EXPECT_EQ(42, d->maximum());
  d->setValue(0);
  EXPECT_EQ(44, model(27, 0, 7));
  d->addLine();
  EXPECT_EQ(0, model(27, 0, 7));
  d->setValue(5);
  EXPECT_EQ(4, model(27, 0, 7));
  // A model value beyond the table's 45 entries stays inside it.
  consoleWrite(27, 0, 7, 900);
  EXPECT_EQ(0, d->value());

  d->setTblLookup(2);
  d->reloadMemoryAPIValues();
  d->setValue(10);
  EXPECT_EQ(9, model(27, 0, 7));
  d->setValue(42);
  EXPECT_EQ(42, model(27, 0, 7));
  d->setValue(0);
  EXPECT_EQ(43, model(27, 0, 7));
  d->setValue(1);
  EXPECT_EQ(0, model(27, 0, 7));

  d->setTblLookup(3);
  d->reloadMemoryAPIValues();
  EXPECT_EQ(40, d->maximum());
}

TEST_F(Dials, ValueTextsAndSteps) {
  CDial* knee = makeDial(QStringLiteral("FEkInputComp/kCompKnee"), 2, 0, -3);
  QSignalSpy spy(knee, SIGNAL(textualValueChange(QString)));
  consoleWrite(30, 8, 2, 0);
  EXPECT_EQ(QStringLiteral("HARD"), lastText(spy));
  consoleWrite(30, 8, 2, 3);
  EXPECT_EQ(QStringLiteral("3"), lastText(spy));

  // Samples shown in milliseconds step in tenths of a millisecond at 48 kHz.
  consoleWrite(293, 0, 0, 1);
  CDial* delay = makeDial(QStringLiteral("FEkInputDelay/kInDelayTime"), 5, 0, -7);
  consoleWrite(32, 3, 5, 48);
  delay->addLine();
  EXPECT_EQ(52, model(32, 3, 5));
  delay->addLine();
  EXPECT_EQ(57, model(32, 3, 5));
  delay->subtractLine();
  EXPECT_EQ(52, model(32, 3, 5));

  // Wheel: a delta under 120 is one step, 240 two; keys are accepted when acted on.
  EXPECT_TRUE(sendWheel(delay, 60));
  EXPECT_EQ(53, model(32, 3, 5));
  EXPECT_TRUE(sendWheel(delay, 240));
  EXPECT_EQ(55, model(32, 3, 5));
  EXPECT_TRUE(sendKey(delay, Qt::Key_Up));
  EXPECT_EQ(56, model(32, 3, 5));
  EXPECT_TRUE(sendKey(delay, Qt::Key_PageUp));
  EXPECT_EQ(66, model(32, 3, 5));
  EXPECT_FALSE(sendKey(delay, Qt::Key_A));
}

TEST_F(Dials, AlternateAddressModeAndAlternateNamedAddress) {
  CDial* mix = makeDial(QStringLiteral("FEkInputDelay/kInDelayMix"), 3);
  mix->setAltAddress(0);  // kInDelayOn
  QSignalSpy spy(mix, SIGNAL(textualValueChange(QString)));
  consoleWrite(32, 0, 3, 0);
  mix->changeAltAddressMode(true);
  EXPECT_EQ(0, mix->boundParameter());
  EXPECT_EQ(QStringLiteral("OFF"), lastText(spy));
  consoleWrite(32, 0, 3, 1);
  EXPECT_EQ(QStringLiteral("ON"), lastText(spy));
  mix->changeAltAddressMode(false);
  EXPECT_EQ(1, mix->boundParameter());

  // A click without a move toggles the alternate parameter of the selected channel.
  server->setCurrentChannel(4);
  consoleWrite(31, 15, 4, 1);
  auto* eq = new CDial(window.get(), "eq");
  eq->setFixedSize(61, 61);
  eq->setAltNamedAddress(QStringLiteral("FEkInputEQ/kEQOn"));
  eq->setNamedAddress(QStringLiteral("FEkInputEQ/kEQLowF"));
  server->assignServerChannel(eq, 9);
  QSignalSpy eqText(eq, SIGNAL(textualValueChange(QString)));
  click(eq, QPoint(30, 30));
  EXPECT_EQ(0, model(31, 15, 4));
  EXPECT_EQ(QStringLiteral("Off"), lastText(eqText));
  click(eq, QPoint(30, 30));
  EXPECT_EQ(1, model(31, 15, 4));
  EXPECT_NE(QStringLiteral("Off"), lastText(eqText));
  EXPECT_EQ(1, eq->findChildren<CSimpleNotifier*>().size());
}

TEST_F(Dials, PictureIndexes) {
  auto* d = new CDial(window.get(), "att");
  QStringList names;
  for (int i = 1; i <= 31; ++i)
    names << QStringLiteral(":/images/%1_CHeq_31-%2ATT.png").arg(4719 + i).arg(i);
  d->setImageList(names.join(QLatin1Char(';')));
  EXPECT_EQ(31, d->pictures().size());
  EXPECT_EQ(names.join(QLatin1Char(';')), d->imageList());
  // The placeholder range maps without overflow.
  EXPECT_GE(d->currentIndex(), 0);
  d->setTblLookup(4);
  d->setRange(-960, 120);
  struct Case {
    int value, index;
  } cases[] = {{-960, 0}, {-301, 15}, {-300, 15}, {-299, 15},
               {0, 24},   {20, 25},   {119, 29},  {120, 30}};
  for (const Case& c : cases) EXPECT_EQ(c.index, d->getAttKnobIndex(c.value)) << c.value;
  d->setValue(-300);
  EXPECT_EQ(15, d->currentIndex());
  // A maximum below 6 has no sixth: still inside the pictures.
  d->setRange(0, 5);
  EXPECT_EQ(27, d->getAttKnobIndex(3));

  d->setTblLookup(0);
  d->setRange(40, 40);  // empty span: the first picture
  EXPECT_EQ(0, d->currentIndex());
  d->setRange(0, 100);
  d->setValue(100);
  EXPECT_EQ(30, d->currentIndex());
  d->setnImageCategories(8);  // three bits: 0
  EXPECT_EQ(0, d->nImageCategories());
  d->setImageLookup(true);
  EXPECT_EQ(-1, d->currentIndex());  // no frames: nothing is drawn
  d->repaint();
}

TEST_F(Dials, StripFrameByCategoryAndValue) {
  QTemporaryDir dir;
  const QColor colours[2][3] = {{Qt::red, Qt::green, Qt::blue},
                                {Qt::cyan, Qt::magenta, Qt::yellow}};
  QImage strip(20, 30, QImage::Format_ARGB32);
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < 3; ++r)
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) strip.setPixel(c * 10 + x, r * 10 + y, colours[c][r].rgba());
  const QString path = dir.filePath(QStringLiteral("strip.png"));
  ASSERT_TRUE(strip.save(path));
  auto* d = new CDial(window.get(), "strip");
  d->setImageLookup(true);
  d->setnSubImages(3);
  d->setnImageCategories(2);
  d->setImageList(path);
  EXPECT_EQ(QSize(10, 10), d->size());
  d->setRange(0, 2);
  d->setCurrentImage(1);
  d->setCurrentImage(2);  // no such column: ignored
  EXPECT_EQ(1, d->currentImageCategory());
  for (int v = 0; v <= 2; ++v) {
    d->setValue(v);
    EXPECT_EQ(colours[1][v].rgb(), pixelOf(d, QPoint(5, 5)).rgb()) << v;
  }
  d->setDisabledState(solid(10, 10, Qt::black));
  d->setEnabled(false);
  EXPECT_EQ(QColor(Qt::black).rgb(), pixelOf(d, QPoint(5, 5)).rgb());
}

// A strip that signed dials and dials from zero both name is lit from the minimum; a dial whose
// limits lie either side of 0 shows the knob lit from the centre in its place, and turns back
// when its limits change, its own list kept as given.
TEST_F(Dials, ASignedDialShowsTheSharedStripLitFromTheCentre) {
  auto* d = new CDial(window.get(), "pan");
  d->setImageLookup(true);
  d->setnSubImages(31);
  d->setPathPrefix(QStringLiteral(":/images/"));
  d->setImageList(QStringLiteral("CH_19_strip.png"));
  window->show();
  auto frameOf = [](const QString& name, int i) {
    const QImage strip = QImage(QStringLiteral(":/images/") + name);
    return strip.copy(0, i * 37, 37, 37).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  auto shown = [d] {
    QImage out(d->size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    d->render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
    return out;
  };
  ASSERT_EQ(QSize(37, 37), d->size());
  ASSERT_NE(frameOf(QStringLiteral("CH_19_strip.png"), 0),
            frameOf(QStringLiteral("CH_19PAN_strip.png"), 0));
  struct Case {
    int minimum, maximum, value;
    const char* strip;
    int frame;
  } cases[] = {{0, 63, 63, "CH_19_strip.png", 30},     {-63, 63, -63, "CH_19PAN_strip.png", 0},
               {-63, 63, 0, "CH_19PAN_strip.png", 15}, {-63, 63, 63, "CH_19PAN_strip.png", 30},
               {0, 100, 0, "CH_19_strip.png", 0},      {-12, 0, -12, "CH_19_strip.png", 0}};
  for (const Case& c : cases) {
    d->setRange(c.minimum, c.maximum);
    d->setValue(c.value);
    EXPECT_EQ(frameOf(QLatin1String(c.strip), c.frame), shown())
        << c.minimum << ".." << c.maximum << " at " << c.value;
  }
  EXPECT_EQ(QStringLiteral("CH_19_strip.png"), d->imageList());
}

}  // namespace
