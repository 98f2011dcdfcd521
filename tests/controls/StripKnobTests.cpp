// The image knob and the switch knob: the angle trace (fine mode, jumps,
// waiting, the ends), scopes, tables, sample steps, the alternative
// parameter, spans of any size and the off detent.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cmath>

#include "controls/strip/DialHighPrecision.h"
#include "server/Notifiers.h"
#include "tests/controls/StripTestSupport.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

class StripKnob : public ::testing::Test, public ControlsFixture {
 protected:
  // A point at a compass angle (degrees) and radius about the knob's centre.
  static QPoint at(QWidget* w, double degrees, double r = 1000) {
    const double a = degrees * M_PI / 180;
    return QPoint(w->width() / 2 + int(std::lround(r * std::sin(a))),
                  w->height() / 2 - int(std::lround(r * std::cos(a))));
  }
  // An unbound knob of range 0..270 at 135 (pointer straight up).
  CDialHighPrecision* makeKnob() {
    auto* k = new CDialHighPrecision(window.get(), "knob");
    k->setGeometry(100, 100, 41, 41);
    k->setRange(0, 270);
    k->setValue(135);
    return k;
  }
  CDialHighPrecision* bound(int strip, int value) {
    consoleWrite(27, 0, strip, value);
    auto* k = new CDialHighPrecision(window.get(), "bound knob");
    k->setGeometry(10, 10, 23, 23);
    k->setNamedAddress(QStringLiteral("FEkInputFader"));
    server->assignServerChannel(k, strip);
    return k;
  }
  void drag(QWidget* k, std::initializer_list<double> angles, Qt::KeyboardModifiers mods = {}) {
    auto it = angles.begin();
    sendMouse(k, QEvent::MouseButtonPress, at(k, *it), Qt::LeftButton, Qt::LeftButton, mods);
    for (++it; it != angles.end(); ++it)
      sendMouse(k, QEvent::MouseMove, at(k, *it), Qt::NoButton, Qt::LeftButton, mods);
    sendMouse(k, QEvent::MouseButtonRelease, at(k, *(angles.end() - 1)), Qt::LeftButton,
              Qt::NoButton, mods);
  }
};

TEST_F(StripKnob, TraceFollowsWaitsAndStops) {
  CDialHighPrecision* k = makeKnob();
  drag(k, {0, 40});
  EXPECT_EQ(175, k->value());
  k->setValue(135);
  // Shift: a quarter of the mouse's angle.
  k->setHighPrecision(true);
  drag(k, {0, 40}, Qt::ShiftModifier);
  EXPECT_EQ(145, k->value());
  k->setValue(135);
  // A jump of more than 135 degrees is ignored.
  drag(k, {0, 150});
  EXPECT_EQ(135, k->value());
  // Grabbed at 90 with the pointer at 0: turning on moves the pointer,
  // coming back toward it leaves it waiting.
  drag(k, {90, 100, 95, 92});
  EXPECT_EQ(145, k->value());
  // However far the mouse turns, the pointer stops at the end.
  k->setValue(135);
  drag(k, {0, 60, 120, 170});
  EXPECT_EQ(270, k->value());
}

TEST_F(StripKnob, CounterClockwiseArcAndOppositeGrab) {
  CDialHighPrecision* k = makeKnob();
  k->setClockwise(false);
  k->setValue(0);
  // The minimum sits at -135 mirrored: lower left; turning toward the bottom raises the value.
  drag(k, {-135, -160});
  EXPECT_GT(k->value(), 0);
  CDialHighPrecision* o = makeKnob();
  o->setOpposite(true);
  // Grabbed opposite the pointer (at 180 with the pointer at 0): the pointer follows the
  // reflection.
  drag(o, {180, 200});
  EXPECT_EQ(155, o->value());
}

TEST_F(StripKnob, ScopesChooseZeroToThree) {
  CDialHighPrecision* k = makeKnob();
  k->setEffectiveScope1(QRect(100, 100, 10, 10));
  k->setEffectiveScope2(QRect(130, 100, 10, 10));
  k->setEffectiveScope3(QRect(100, 130, 10, 10));
  QSignalSpy pressed(k, SIGNAL(sliderPressed()));
  click(k, QPoint(5, 35));  // three scopes: an ordinary press
  EXPECT_EQ(1, pressed.count());
  k->setEffectiveScope4(QRect(130, 130, 10, 10));
  click(k, QPoint(5, 35));
  EXPECT_EQ(2, k->value());
  EXPECT_EQ(1, pressed.count());
}

TEST_F(StripKnob, PlaceholderRangeAndEmptySpans) {
  CDialHighPrecision k;
  k.setImageLookup(true);
  k.setnSubImages(101);
  // The span of the placeholder range does not fit an int.
  EXPECT_EQ(0, k.currentIndex());
  EXPECT_EQ(k.minimum(), k.valueForAngle(-135));
  EXPECT_EQ(k.maximum(), k.valueForAngle(135));
  k.setRange(7, 7);
  EXPECT_EQ(0, k.currentIndex());
  EXPECT_EQ(7, k.valueForAngle(40));
  // No columns: nothing drawn, no division.
  k.setnImageCategories(0);
  k.grab();
}

TEST_F(StripKnob, TablesAndSampleSteps) {
  CDialHighPrecision* k = bound(0, 44);
  k->setTblLookup(1);
  k->reloadMemoryAPIValues();
  EXPECT_EQ(42, k->maximum());
  EXPECT_EQ(0, k->value());
  k->setValue(3);
  EXPECT_EQ(2, model(27, 0, 0));
  k->setValue(0);
  EXPECT_EQ(44, model(27, 0, 0));
  // A model value past the table's span takes its last entry.
  consoleWrite(27, 0, 0, 600);
  EXPECT_EQ(0, k->value());

  consoleWrite(293, 0, 0, 1);  // 48 kHz
  CDialHighPrecision* ms = bound(1, 480);
  ms->setTableId(-7);
  ms->addLine();
  EXPECT_EQ(484, model(27, 0, 1));
  consoleWrite(293, 0, 0, 0);  // 44.1 kHz
  consoleWrite(27, 0, 1, 441);
  ms->addLine();
  EXPECT_EQ(445, model(27, 0, 1));
  // One wheel notch is one value, whatever the step.
  ms->setSingleStep(10);
  sendWheel(ms, 120);
  EXPECT_EQ(446, model(27, 0, 1));
}

TEST_F(StripKnob, ClickTogglesTheAlternativeParameter) {
  consoleWrite(27, 0, 2, 0);
  CDialHighPrecision* k = bound(3, 100);
  k->setAltNamedAddress(QStringLiteral("02kInputFader"));
  QStringList texts;
  QObject::connect(k, &CDialHighPrecision::textualValueChange,
                   [&](const QString& t) { texts << t; });
  server->assignServerChannel(k, 3);
  ASSERT_TRUE(k->altNotifier());
  click(k, QPoint(11, 11));
  EXPECT_EQ(1, model(27, 0, 2));
  EXPECT_EQ(100, model(27, 0, 3));
  click(k, QPoint(11, 11));
  EXPECT_EQ(0, model(27, 0, 2));
  settle();
  ASSERT_FALSE(texts.isEmpty());
  EXPECT_EQ(QStringLiteral("Off"), texts.last());
}

TEST_F(StripKnob, SwitchOffDetent) {
  CDialSwitch* s = new CDialSwitch(window.get(), "switch");
  s->setGeometry(100, 100, 41, 41);
  s->setImageLookup(false);
  s->setMinDegree(-132);
  s->setMaxDegree(150);
  s->setOffDegree(-156);
  s->setRange(0, 251);
  QStringList names;
  for (int i = 0; i < 52; ++i) names << QString();
  s->setImageList(names.join(QLatin1Char(';')));
  ASSERT_EQ(52, s->images().size());
  s->setValue(1);
  EXPECT_EQ(4, s->currentIndex());
  s->setValue(251);
  EXPECT_EQ(51, s->currentIndex());
  s->setValue(1);
  QSignalSpy changed(s, SIGNAL(valueChanged(int)));
  drag(s, {-132, -133.7});
  EXPECT_TRUE(s->isOff());
  EXPECT_EQ(0, s->value());
  EXPECT_EQ(0, s->currentIndex());
  ASSERT_GE(changed.count(), 1);
  EXPECT_EQ(0, changed.last().at(0).toInt());
  // Off twice reports once; a step up switches on at the first value.
  const int reports = changed.count();
  s->setValue(0);
  EXPECT_EQ(reports, changed.count());
  s->addLine();
  EXPECT_EQ(1, s->value());
  s->subtractLine();
  EXPECT_TRUE(s->isOff());
}

}  // namespace
