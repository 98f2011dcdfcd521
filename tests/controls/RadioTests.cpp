// The picture radio button: a group on one parameter, the click delay of
// the pressed picture, and the pictures' sizes.
#include <gtest/gtest.h>

#include "controls/RadioButton.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

class Radio : public ::testing::Test, public ControlsFixture {
 protected:
  // Three buttons for the values 0, 1 and 2 of strip 5's fader.
  void makeGroup(bool pressedPicture) {
    consoleWrite(27, 0, 5, 1);
    group = new QWidget(window.get());
    for (int v = 0; v < 3; ++v) {
      auto* b = new CRadioButton(group, "radio");
      b->setOffState(solid(30, 15, Qt::darkGray));
      b->setOnState(solid(30, 15, Qt::green));
      if (pressedPicture) b->setTrackingState(solid(30, 15, Qt::white));
      b->setOnValue(v);
      b->move(v * 32, 0);
      b->setNamedAddress(QStringLiteral("FEkInputFader"));
      buttons << b;
    }
    server->assignServerChannel(group, 5);
    midi->clear();
  }
  int sentChanges() {
    settle();
    return midi->take().size();
  }
  QWidget* group = nullptr;
  QList<CRadioButton*> buttons;
};

TEST_F(Radio, FollowsTheModelWithoutWriting) {
  makeGroup(false);
  EXPECT_TRUE(buttons[1]->isChecked());
  consoleWrite(27, 0, 5, 2);
  EXPECT_TRUE(buttons[2]->isChecked());
  EXPECT_FALSE(buttons[1]->isChecked());
  EXPECT_EQ(0, sentChanges());
  // A value no button stands for changes nothing.
  consoleWrite(27, 0, 5, 700);
  EXPECT_TRUE(buttons[2]->isChecked());
  EXPECT_EQ(700, model(27, 0, 5));
}

TEST_F(Radio, ClicksAndDefaultsWriteOnce) {
  makeGroup(false);
  click(buttons[2], QPoint(28, 13));  // anywhere on the picture
  EXPECT_TRUE(buttons[2]->isChecked());
  EXPECT_EQ(2, model(27, 0, 5));
  EXPECT_EQ(1, sentChanges());
  click(buttons[2], QPoint(5, 5));
  EXPECT_EQ(0, sentChanges());
  // The default (0) is button 0's value: checked and written once.
  buttons[0]->reset2defaults(0);
  EXPECT_TRUE(buttons[0]->isChecked());
  EXPECT_EQ(0, model(27, 0, 5));
  EXPECT_EQ(1, sentChanges());
  buttons[1]->reset2AltDefaults(0);
  EXPECT_TRUE(buttons[0]->isChecked());
}

TEST_F(Radio, PressedPictureHoldsOffPressesForTheDelay) {
  makeGroup(true);
  click(buttons[0], QPoint(5, 5));
  EXPECT_EQ(0, model(27, 0, 5));
  EXPECT_TRUE(buttons[0]->isPressedLook());
  EXPECT_EQ(QColor(Qt::white), pixelOf(buttons[0], QPoint(5, 5)));
  // A second press within the delay is ignored completely.
  consoleWrite(27, 0, 5, 1);
  click(buttons[0], QPoint(5, 5));
  EXPECT_FALSE(buttons[0]->isChecked());
  EXPECT_EQ(1, model(27, 0, 5));
  EXPECT_TRUE(buttons[0]->isPressedLook());
  EXPECT_TRUE(waitFor([&] { return !buttons[0]->isPressedLook(); }));
  EXPECT_EQ(QColor(Qt::darkGray), pixelOf(buttons[0], QPoint(5, 5)));
  click(buttons[0], QPoint(5, 5));
  EXPECT_EQ(0, model(27, 0, 5));
  // Without a pressed picture no press is ignored.
  CRadioButton plain(window.get(), "plain");
  plain.setOffState(solid(30, 15, Qt::darkGray));
  sendMouse(&plain, QEvent::MouseButtonPress, QPoint(5, 5));
  sendMouse(&plain, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(plain.isPressedLook());
}

TEST_F(Radio, OffPictureDecidesTheSize) {
  CRadioButton b(window.get(), "sizes");
  b.setOffState(solid(18, 14, Qt::darkGray));
  b.setOnState(solid(40, 40, Qt::green));
  b.setTrackingState(solid(4, 4, Qt::white));
  EXPECT_EQ(QSize(18, 14), b.size());
  b.setChecked(true);
  EXPECT_EQ(QSize(18, 14), b.size());
  EXPECT_EQ(QColor(Qt::green), pixelOf(&b, QPoint(17, 13)));
}

}  // namespace
