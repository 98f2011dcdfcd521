// A designer form with one of each image-strip control promoted: properties
// (enums by name) reach the controls, and the value pop-up is wired to a knob
// and a fader by the form's connections.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "controls/strip/ComboBoxImages.h"
#include "controls/strip/DialHighPrecision.h"
#include "controls/strip/EditSlider.h"
#include "controls/strip/FaderImages.h"
#include "controls/strip/Indicator.h"
#include "controls/strip/OnOffButtonImages.h"
#include "controls/strip/RadioButtonImages.h"
#include "controls/strip/ShowDigit.h"
#include "controls/strip/SurroundPanel2.h"
#include "controls/strip/ToggleControlImages.h"
#include "tests/support/ControlsTestSupport.h"
#include "ui_StripForm.h"

namespace {

// The test builds its own form, so the controls come from the form's properties and not from calls
// in the test.
class StripForm : public ::testing::Test, public ControlsFixture {};

TEST_F(StripForm, PropertiesAndPopUpWiring) {
  QWidget form;
  Ui::StripForm ui;
  ui.setupUi(&form);
  // The expected values below repeat what the form file sets; a change there needs the same change
  // here.
  EXPECT_EQ(COnOffButtonImages::buttonPush, ui.button->onStateTrigger());
  EXPECT_EQ(5, ui.button->boolClipValue());
  EXPECT_EQ(4, ui.round->btnStyle());
  EXPECT_EQ(CRadioButtonImages::buttonPush, ui.radio->trigger());
  EXPECT_EQ(2, ui.radio->onValue());
  EXPECT_EQ(CToggleControlImages::Simple2, ui.toggle->operation());
  EXPECT_EQ(CToggleControlImages::OutState, ui.toggle->memLinkMode());
  EXPECT_EQ(3, ui.toggle->outStateNum());
  EXPECT_EQ(1, ui.combo->currentItem());
  EXPECT_TRUE(ui.knob->highPrecision());
  EXPECT_DOUBLE_EQ(-120, ui.knob->minDegree());
  EXPECT_EQ(-7, ui.knob->tableId());
  EXPECT_DOUBLE_EQ(-156, ui.speed->offDegree());
  EXPECT_EQ(QStringLiteral("%5.2f"), ui.pop->valueFormat());
  EXPECT_EQ(3, ui.digits->digits());
  EXPECT_EQ(CSurroundPanel2::T6_1Channel, ui.panel->sorroundMode());
  EXPECT_EQ(2, ui.panel->index51());
  EXPECT_EQ(100, ui.edit->rangeDiv());
  EXPECT_EQ(QStringLiteral("s"), ui.edit->valueLabel());
  EXPECT_EQ(126, ui.pan->maximum());
  EXPECT_EQ(4, ui.count->digits());
  EXPECT_EQ(Qt::Horizontal, ui.fader->orientation());
  EXPECT_TRUE(ui.fader->flipValues());
  EXPECT_EQ(61, ui.tune->centerPoint());

  // The five pop-up connections and the fader's position.
  form.show();
  ui.knob->setRange(0, 100);
  ui.knob->setValue(50);
  EXPECT_EQ(50, ui.pop->value());
  EXPECT_TRUE(ui.pop->isVisible());  // the first value already shows it
  // Waits until the first display is over; otherwise the hover check below would pass on a pop-up
  // that was still open.
  EXPECT_TRUE(waitFor([&] { return !ui.pop->isVisible(); }));
  ui.knob->setMouseTracking(true);
  sendMouse(ui.knob, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(ui.pop->isVisible());
  // A hover ends without a display time, so the pop-up must be gone at once, with no wait.
  sendMouse(ui.knob, QEvent::MouseMove, QPoint(50, 50), Qt::NoButton, Qt::NoButton);
  EXPECT_FALSE(ui.pop->isVisible());
  sendMouse(ui.knob, QEvent::MouseButtonPress, QPoint(11, 11));
  EXPECT_TRUE(ui.pop->isVisible());
  // Unlike the hover, a press holds the pop-up, which outlasts the release by its display time.
  sendMouse(ui.knob, QEvent::MouseButtonRelease, QPoint(11, 11), Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(ui.pop->isVisible());
  EXPECT_TRUE(waitFor([&] { return !ui.pop->isVisible(); }));
  // This corner is the base the fader's position is added to, so it has to be set before the
  // fader's value changes.
  ui.pop->setGeometry(QRect(110, 70, 44, 13));
  ui.fader->setSliderRange(QRect(0, 0, 174, 25));
  ui.fader->setRange(0, 100);
  ui.fader->setValue(30);
  // The pop-up follows the thumb along x only; y stays at 70 because the fader is horizontal.
  EXPECT_EQ(QPoint(110, 70) + QPoint(ui.fader->position(), 0), ui.pop->pos());
}

}  // namespace
