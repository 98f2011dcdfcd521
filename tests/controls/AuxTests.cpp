// The AUX send slider and the composite AUX control: bar mapping and
// painting, texts during drags, the four send states, switch zones and the
// alternative display that is always ended.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "controls/Aux.h"
#include "controls/CompositeAux.h"
#include "server/Notifiers.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

class AuxSlider : public ::testing::Test, public ControlsFixture {
 protected:
  CAux* makeAux(const QString& address, int strip) {
    auto* a = new CAux(window.get(), "lfe");
    a->setThumbImage(solid(32, 4, Qt::red));
    a->setTableId(-10);
    a->setNamedAddress(address);
    server->assignServerChannel(window.get(), strip);
    return a;
  }
};

TEST_F(AuxSlider, DragTextsAndWrites) {
  CAux* a = makeAux(QStringLiteral("FEkInputSurround/kSurroundLFE"), 1);
  EXPECT_EQ(QSize(32, 4), a->size());
  EXPECT_EQ(2, a->numDefaultKind());
  EXPECT_EQ(255, a->maximum());
  QSignalSpy begin(a, SIGNAL(alternativeDisplayBegin()));
  QSignalSpy end(a, SIGNAL(alternativeDisplayEnd()));
  QSignalSpy text(a, SIGNAL(textualValueChange(QString)));
  sendMouse(a, QEvent::MouseButtonPress, QPoint(8, 2));
  EXPECT_EQ(a->valueFromX(8), model(36, 3, 1));
  sendMouse(a, QEvent::MouseMove, QPoint(16, 2), Qt::NoButton, Qt::LeftButton);
  sendMouse(a, QEvent::MouseMove, QPoint(40, 2), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(255, model(36, 3, 1));
  ASSERT_EQ(3, text.count());
  EXPECT_EQ(QStringLiteral("255"), text.last()[0].toString());
  // The release position's value is written without a text; the display ends.
  sendMouse(a, QEvent::MouseButtonRelease, QPoint(-5, 2), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(0, model(36, 3, 1));
  EXPECT_EQ(3, text.count());
  EXPECT_EQ(1, begin.count());
  EXPECT_EQ(1, end.count());

  // Other buttons change nothing and say nothing.
  sendMouse(a, QEvent::MouseButtonPress, QPoint(20, 2), Qt::RightButton, Qt::RightButton);
  sendMouse(a, QEvent::MouseButtonPress, QPoint(20, 2), Qt::MiddleButton, Qt::MiddleButton);
  EXPECT_EQ(0, model(36, 3, 1));
  EXPECT_EQ(1, begin.count());

  // A model change moves the bar without text and without writing back.
  QSignalSpy value(a, SIGNAL(valueChanged(int)));
  settle();  // the drag's own writes go out first
  midi->clear();
  consoleWrite(36, 3, 1, 100);
  EXPECT_EQ(100, a->value());
  EXPECT_EQ(1, value.count());
  EXPECT_EQ(3, text.count());
  EXPECT_TRUE(midi->take().isEmpty());

  // Default writes; the alternate default keeps the value.
  a->reset2AltDefaults(0);
  EXPECT_EQ(100, model(36, 3, 1));
  a->reset2defaults(0);
  EXPECT_EQ(0, model(36, 3, 1));
}

TEST_F(AuxSlider, TextOfValueAboveMinimumAndBarPainting) {
  CAux* f = makeAux(QStringLiteral("FEkInputEQ/kEQLowF"), 2);
  EXPECT_EQ(5, f->minimum());
  QSignalSpy text(f, SIGNAL(textualValueChange(QString)));
  sendMouse(f, QEvent::MouseButtonPress, QPoint(0, 2));
  ASSERT_EQ(1, text.count());
  EXPECT_EQ(QStringLiteral("0"), text[0][0].toString());
  sendMouse(f, QEvent::MouseButtonRelease, QPoint(0, 2), Qt::LeftButton, Qt::NoButton);

  const QRgb red = QColor(Qt::red).rgb();
  consoleWrite(31, 2, 2, 5);
  EXPECT_NE(red, pixelOf(f, QPoint(0, 1)).rgb());
  consoleWrite(31, 2, 2, 124);
  EXPECT_EQ(red, pixelOf(f, QPoint(31, 1)).rgb());
  f->setValue(5 + 119 / 2);
  EXPECT_EQ(red, pixelOf(f, QPoint(10, 1)).rgb());
  EXPECT_NE(red, pixelOf(f, QPoint(25, 1)).rgb());
  // Disabled, the bar keeps its length in grey.
  const QColor unlit = pixelOf(f, QPoint(25, 1));
  f->setEnabled(false);
  const QColor greyed = pixelOf(f, QPoint(10, 1));
  EXPECT_EQ(greyed.red(), greyed.blue());
  EXPECT_NE(unlit.rgb(), greyed.rgb());
  EXPECT_EQ(unlit.rgb(), pixelOf(f, QPoint(25, 1)).rgb());
  f->setEnabled(true);
  EXPECT_EQ(red, pixelOf(f, QPoint(10, 1)).rgb());

  // No width or an empty range: the minimum and no bar.
  auto* empty = new CAux(window.get(), "empty");
  empty->setRange(40, 40);
  empty->setFixedSize(32, 4);
  EXPECT_EQ(40, empty->valueFromX(16));
  EXPECT_EQ(0, empty->barLength(40));
  auto* narrow = new CAux(window.get(), "narrow");
  narrow->setFixedSize(0, 4);
  EXPECT_EQ(0, narrow->valueFromX(16));
}

// ------------------------------------------------------------- composite

class CompositeAuxTest : public ::testing::Test, public ControlsFixture {
 protected:
  const QColor colours[4] = {Qt::darkYellow, Qt::green, Qt::blue, Qt::magenta};
  CCompositeAux* makeComposite(int strip, bool pictures = true) {
    auto* c = new CCompositeAux(window.get(), "aux9");
    c->resize(40, 40);
    c->setNumChildren(4);
    c->setChildIndexStart(9);
    c->setAltNamedAddress(QStringLiteral("FEkInputAUX/kAUX%1On"));
    c->setHeaderSpace(1);
    c->setSeparation(7);
    c->setTableId(-10);
    if (pictures) {
      c->setOffPostFader(solid(25, 4, colours[0]));
      c->setOffPreFader(solid(25, 4, colours[1]));
      c->setThumbImage(solid(25, 4, colours[2]));
      c->setOnPreFader(solid(25, 4, colours[3]));
    }
    c->setNamedAddress(QStringLiteral("FEkInputAUX/kAUX%1Level"));
    server->assignServerChannel(window.get(), strip);
    return c;
  }
  // Parameters of send n: on, pre, level.
  static int on(int n) { return 3 * (n - 1); }
  static int pre(int n) { return 3 * (n - 1) + 1; }
  static int level(int n) { return 3 * (n - 1) + 2; }
};

TEST_F(CompositeAuxTest, AddressesLayoutAndProxies) {
  CCompositeAux* c = makeComposite(3);
  EXPECT_EQ(0, c->numDefaultKind());
  EXPECT_FALSE(c->isUndoEnable());
  EXPECT_EQ(QStringLiteral("FEkInputAUX/kAUX1Level"), c->namedAddress());
  const QList<CAuxChild*> bars = c->bars();
  ASSERT_EQ(4, bars.size());
  const int tops[] = {1, 8, 15, 22};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(level(9 + i), bars[i]->parameter());
    EXPECT_EQ(3, bars[i]->channel());
    EXPECT_EQ(on(9 + i), bars[i]->onSwitch()->parameter());
    EXPECT_EQ(2, bars[i]->numDefaultKind());
    EXPECT_EQ(0, bars[i]->onSwitch()->numDefaultKind());
    EXPECT_EQ(QRect(10, tops[i], 25, 4), bars[i]->rect());
  }
  EXPECT_TRUE(c->isVisibleTo(window.get()));

  auto proxyAt = [&](QPoint p) {
    QMouseEvent e(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    return c->realMemoryProxy(&e);
  };
  EXPECT_EQ(static_cast<TMemProxy*>(bars[1]), proxyAt(QPoint(22, 8 + 3)));
  EXPECT_EQ(static_cast<TMemProxy*>(bars[1]->onSwitch()), proxyAt(QPoint(5, 8 + 3)));
  EXPECT_EQ(nullptr, proxyAt(QPoint(39, 39)));

  // The same number keeps the bars; a start below 1 is ignored.
  c->setNumChildren(4);
  EXPECT_EQ(bars, c->bars());
  c->setChildIndexStart(0);
  EXPECT_EQ(9, c->childIndexStart());
  c->setNumChildren(5);
  ASSERT_EQ(5, c->bars().size());
  EXPECT_EQ(32, c->bars()[4]->rect().top());

  // A strip where the last bar does not resolve hides the composite.
  CCompositeAux* other = makeComposite(58);
  EXPECT_FALSE(other->isVisibleTo(window.get()));
}

TEST_F(CompositeAuxTest, DragWritesLevelsAndTexts) {
  CCompositeAux* c = makeComposite(3);
  QSignalSpy begin(c, SIGNAL(alternativeDisplayBegin()));
  QSignalSpy end(c, SIGNAL(alternativeDisplayEnd()));
  QSignalSpy text(c, SIGNAL(textualValueChange(QString)));
  sendMouse(c, QEvent::MouseButtonPress, QPoint(10 + 12, 4));
  EXPECT_EQ(491, model(34, level(9), 3));
  sendMouse(c, QEvent::MouseMove, QPoint(80, 4), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(1023, model(34, level(9), 3));
  sendMouse(c, QEvent::MouseButtonRelease, QPoint(80, 4), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(1, begin.count());
  EXPECT_EQ(1, end.count());
  ASSERT_FALSE(text.isEmpty());
  EXPECT_EQ(QStringLiteral("1023"), text.last()[0].toString());

  // Dragged left past the switch zone: the minimum. Shift keeps the level.
  sendMouse(c, QEvent::MouseButtonPress, QPoint(22, 4 + 7));
  EXPECT_EQ(491, model(34, level(10), 3));
  sendMouse(c, QEvent::MouseMove, QPoint(-20, 4 + 7), Qt::NoButton, Qt::LeftButton);
  sendMouse(c, QEvent::MouseButtonRelease, QPoint(-20, 4 + 7), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(0, model(34, level(10), 3));
  sendMouse(c, QEvent::MouseButtonPress, QPoint(30, 4), Qt::LeftButton, Qt::LeftButton,
            Qt::ShiftModifier);
  sendMouse(c, QEvent::MouseButtonRelease, QPoint(30, 4), Qt::LeftButton, Qt::NoButton,
            Qt::ShiftModifier);
  EXPECT_EQ(1023, model(34, level(9), 3));
  EXPECT_EQ(begin.count(), end.count());
}

TEST_F(CompositeAuxTest, SwitchZonesAndEndedDisplays) {
  CCompositeAux* c = makeComposite(4);
  consoleWrite(34, on(9), 4, 1);
  QSignalSpy begin(c, SIGNAL(alternativeDisplayBegin()));
  QSignalSpy end(c, SIGNAL(alternativeDisplayEnd()));
  QSignalSpy text(c, SIGNAL(textualValueChange(QString)));

  // A click in the zone toggles the send's on switch, silently.
  click(c, QPoint(5, 4));
  EXPECT_EQ(0, model(34, on(9), 4));
  click(c, QPoint(5, 4));
  EXPECT_EQ(1, model(34, on(9), 4));
  EXPECT_EQ(0, begin.count() + end.count() + text.count());

  // A zone press released over the bar: nothing at all.
  sendMouse(c, QEvent::MouseButtonPress, QPoint(5, 4));
  sendMouse(c, QEvent::MouseButtonRelease, QPoint(22, 4), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(1, model(34, on(9), 4));
  EXPECT_EQ(0, begin.count() + end.count());

  // A drag into its own zone stops the bar; the release there toggles and
  // ends the display the press began.
  sendMouse(c, QEvent::MouseButtonPress, QPoint(20, 4));
  const int level9 = model(34, level(9), 4);
  sendMouse(c, QEvent::MouseMove, QPoint(5, 4), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(level9, model(34, level(9), 4));
  sendMouse(c, QEvent::MouseButtonRelease, QPoint(5, 4), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(0, model(34, on(9), 4));
  EXPECT_EQ(level9, model(34, level(9), 4));
  EXPECT_EQ(1, begin.count());
  EXPECT_EQ(1, end.count());
  EXPECT_EQ(nullptr, c->trackedBar());
}

TEST_F(CompositeAuxTest, FourStatesAndEmptyBars) {
  CCompositeAux* c = makeComposite(5);
  consoleWrite(34, level(9), 5, 1023);
  struct Case {
    int on, pre, state;
  } cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 2}, {1, 1, 3}};
  for (const Case& k : cases) {
    consoleWrite(34, on(9), 5, k.on);
    consoleWrite(34, pre(9), 5, k.pre);
    EXPECT_EQ(k.state, c->bars()[0]->stateNumber());
    EXPECT_EQ(colours[k.state].rgb(), pixelOf(c, QPoint(20, 2)).rgb()) << k.state;
  }
  // Disabled, the bars keep their length in grey.
  c->setEnabled(false);
  const QColor greyed = pixelOf(c, QPoint(20, 2));
  EXPECT_EQ(greyed.red(), greyed.blue());
  EXPECT_EQ(greyed.green(), greyed.blue());
  EXPECT_NE(pixelOf(c, QPoint(35, 2)).rgb(), greyed.rgb());
  c->setEnabled(true);
  // At the minimum no bar is drawn.
  consoleWrite(34, level(9), 5, 0);
  EXPECT_NE(colours[3].rgb(), pixelOf(c, QPoint(10, 2)).rgb());

  // Without a thumb picture (width 0) every press sets the minimum.
  CCompositeAux* bare = makeComposite(6, false);
  EXPECT_EQ(0, bare->bars()[0]->ValueFromPosition(30));
  EXPECT_EQ(0, bare->bars()[0]->PositionFromValue(1023));

  // A parameter whose minimum equals its maximum is never drawn.
  auto* fixed = new CCompositeAux(window.get(), "fixed");
  fixed->resize(40, 10);
  fixed->setNumChildren(1);
  fixed->setThumbImage(solid(25, 4, Qt::blue));
  fixed->setNamedAddress(QStringLiteral("00kNumModules/kInputModuleNum"));
  server->assignServerChannel(fixed, 0);
  EXPECT_EQ(40, fixed->bars()[0]->value());
  EXPECT_EQ(0, fixed->bars()[0]->PositionFromValue(40));
  EXPECT_NE(QColor(Qt::blue).rgb(), pixelOf(fixed, QPoint(12, 1)).rgb());
}

}  // namespace
