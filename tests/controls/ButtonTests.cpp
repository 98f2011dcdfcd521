// The picture button: clip value, inverted logic, link bits and their
// question, push triggers, click delay and the channel-select keys.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>

#include "controls/OnOffButton.h"
#include "server/Notifiers.h"
#include "shell/MessageBox.h"
#include "shell/ShellDialogs.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

// Each test puts buttons on the fixture's window, binds them to a server channel, then checks both
// the button's own state and the value in the model. A link click gets its answer through the
// shell's dialogs and the message-box function, so both must be in place before that click.
class Buttons : public ::testing::Test, public ControlsFixture {
 protected:
  // The link question runs through the shell's dialogs and its message-box
  // function, which answer here without a modal loop.
  Buttons() { dialogs.target = &shellDialogs; }
  // The message-box function is global state and would outlive the fixture. The installed one
  // calls lambdas that hold references to a test's locals, which are gone by this point.
  ~Buttons() override { NS_Shell::setMessageBoxFunction(nullptr); }
  // Checks the fixed parts of every question here (icon, Yes and No, with No as both default and
  // escape) and passes only parent, title and text on to the test's answer.
  void answerBoxes(
      std::function<QMessageBox::StandardButton(QWidget*, const QString&, const QString&)> answer) {
    NS_Shell::setMessageBoxFunction(
        [answer](QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
                 QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                 QMessageBox::StandardButton escape) {
          EXPECT_EQ(QMessageBox::Question, icon);
          EXPECT_EQ(QMessageBox::Yes | QMessageBox::No, buttons);
          EXPECT_EQ(QMessageBox::No, defaultButton);
          EXPECT_EQ(QMessageBox::No, escape);
          return answer(parent, title, text);
        });
  }
  TShellDialogs shellDialogs;
  // Pictures, select mode and address are set before the binding, which covers this one button and
  // not the whole window. The pressed picture is deliberately smaller, 10 by 10 against 20 by 20.
  COnOffButton* makeButton(const QString& address, int strip, bool select = false,
                           bool pressedPicture = false) {
    auto* b = new COnOffButton(window.get(), "button");
    b->setOffState(solid(20, 20, Qt::darkGray));
    b->setOnState(solid(20, 20, Qt::green));
    if (pressedPicture) b->setTrackingState(solid(10, 10, Qt::white));
    b->setSelectMode(select);
    b->setNamedAddress(address);
    server->assignServerChannel(b, strip);
    return b;
  }
  // Reads a parameter of table 266 at strip 0; parameter 24 holds the selected channel.
  int keySelect(int param) const { return model(266, param, 0); }
};

TEST_F(Buttons, ClipValueInvertedLogicAndResets) {
  consoleWrite(27, 0, 1, 1);
  COnOffButton* clip = makeButton(QStringLiteral("FEkInputFader"), 1);
  EXPECT_EQ(0, clip->numDefaultKind());
  EXPECT_EQ(QSize(20, 20), clip->size());
  // The clip value is set after binding, so the reload judges the stored value again: 1 does not
  // count as on when the clip value is 2. Switching on then writes 2, not 1.
  clip->setBoolClipValue(2);
  clip->reloadMemoryAPIValues();
  EXPECT_FALSE(clip->isChecked());
  click(clip, QPoint(5, 5));
  EXPECT_TRUE(clip->isChecked());
  EXPECT_EQ(2, model(27, 0, 1));
  // The alternate default is not offered; the default is.
  clip->reset2AltDefaults(0);
  EXPECT_EQ(2, model(27, 0, 1));
  clip->reset2defaults(0);
  EXPECT_EQ(0, model(27, 0, 1));
  EXPECT_FALSE(clip->isChecked());

  consoleWrite(31, 15, 2, 0);
  COnOffButton* inverted = makeButton(QStringLiteral("FEkInputEQ/kEQOn"), 2);
  // With inverted logic a stored 0 shows as checked, so the click that unchecks the button writes
  // 1.
  inverted->setInvertedLogic(true);
  inverted->reloadMemoryAPIValues();
  EXPECT_TRUE(inverted->isChecked());
  click(inverted, QPoint(5, 5));
  EXPECT_FALSE(inverted->isChecked());
  EXPECT_EQ(1, model(31, 15, 2));
}

TEST_F(Buttons, LinkBitsAndTheirQuestion) {
  int asked = 0;
  bool answer = true;
  QString lastText;
  answerBoxes([&](QWidget* parent, const QString& title, const QString& text) {
    ++asked;
    lastText = text;
    EXPECT_NE(nullptr, qobject_cast<COnOffButton*>(parent));
    EXPECT_EQ(server->componentName(), title);
    return answer ? QMessageBox::Yes : QMessageBox::No;
  });
  consoleWrite(27, 0, 0, 2);
  COnOffButton* link = makeButton(QStringLiteral("FEkInputFader"), 0, false, true);
  // The button tests bit 4 of the stored value: 2 has it clear, so the button starts off.
  link->setBitMask(4);
  link->reloadMemoryAPIValues();
  EXPECT_FALSE(link->isChecked());
  click(link, QPoint(5, 5));
  EXPECT_EQ(QStringLiteral("Link GEQ?"), lastText);
  // Linking sets the mask bit and also the channel's own bit, which is 1 for channel 0: 2 becomes
  // 7.
  EXPECT_EQ(2 | 4 | 1, model(27, 0, 0));
  EXPECT_TRUE(link->isChecked());
  click(link, QPoint(5, 5));
  EXPECT_EQ(QStringLiteral("Unlink GEQ?"), lastText);
  // Unlinking clears only the mask bit and keeps the own bit: 7 becomes 3.
  EXPECT_EQ((7 & ~4) | 1, model(27, 0, 0));

  // Declined, or released outside: nothing changes.
  answer = false;
  click(link, QPoint(5, 5));
  EXPECT_EQ(3, model(27, 0, 0));
  EXPECT_FALSE(link->isChecked());
  EXPECT_FALSE(link->isDown());
  asked = 0;
  // The question belongs to a release inside the button. At x = 50 the release is beyond its 20
  // pixels, so no box appears.
  sendMouse(link, QEvent::MouseButtonPress, QPoint(5, 5));
  sendMouse(link, QEvent::MouseButtonRelease, QPoint(50, 5), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(0, asked);
  EXPECT_EQ(3, model(27, 0, 0));

  // Channel 33 owns bit 1 (33 mod 32): such a button always shows on.
  consoleWrite(27, 0, 33, 0);
  COnOffButton* own = makeButton(QStringLiteral("FEkInputFader"), 33, false, true);
  own->setBitMask(2);
  own->reloadMemoryAPIValues();
  EXPECT_TRUE(own->isChecked());
  answer = true;
  link->setBitMask(8);
  // The release outside still kept the pressed look for the click delay.
  EXPECT_TRUE(waitFor([&] { return !link->isPressedLook(); }));
  click(link, QPoint(5, 5));
  // The stored 3 already has channel 0's own bit, so only the new mask bit is added, giving 11.
  EXPECT_EQ(3 | 8, model(27, 0, 0));
}

// The answer is Yes, yet the button is deleted before it arrives. After the question returns, the
// click handler must notice this and neither touch the button nor write to the model.
TEST_F(Buttons, ButtonGoneDuringTheQuestion) {
  COnOffButton* link = makeButton(QStringLiteral("FEkInputFader"), 6, false, true);
  link->setBitMask(4);
  QPointer<COnOffButton> watch(link);
  answerBoxes([&](QWidget*, const QString&, const QString&) {
    delete watch.data();  // a console command closed the window
    return QMessageBox::Yes;
  });
  const int before = model(27, 0, 6);
  click(link, QPoint(5, 5));
  EXPECT_TRUE(watch.isNull());
  EXPECT_EQ(before, model(27, 0, 6));

  // Without the shell's dialogs (headless) the answer is No: the link stays.
  dialogs.target = nullptr;
  COnOffButton* headless = makeButton(QStringLiteral("FEkInputFader"), 7, false, true);
  headless->setBitMask(4);
  const int unlinked = model(27, 0, 7);
  click(headless, QPoint(5, 5));
  EXPECT_EQ(unlinked, model(27, 0, 7));
  EXPECT_FALSE(headless->isChecked());
}

TEST_F(Buttons, PushTriggerAndClickDelay) {
  consoleWrite(31, 15, 3, 0);
  COnOffButton* push = makeButton(QStringLiteral("FEkInputEQ/kEQOn"), 3, false, true);
  // A push trigger acts on the press: the value is written before the release, and the release
  // must not toggle it back.
  push->setOnStateTrigger(COnOffButton::buttonPush);
  sendMouse(push, QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_TRUE(push->isChecked());
  EXPECT_EQ(1, model(31, 15, 3));
  sendMouse(push, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(push->isChecked());
  EXPECT_EQ(1, model(31, 15, 3));

  COnOffButton* delayed = makeButton(QStringLiteral("FEkInputEQ/kEQOn"), 4, false, true);
  delayed->setClickDelay(20);
  // The 10 by 10 pressed picture has been brought to the button's size.
  EXPECT_EQ(QSize(20, 20), delayed->trackingState().size());
  sendMouse(delayed, QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_TRUE(delayed->isPressedLook());
  sendMouse(delayed, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(delayed->isPressedLook());
  // Equal cache keys mean that the very same pixmap is shown, not merely one that looks alike.
  EXPECT_EQ(delayed->trackingState().cacheKey(), delayed->currentPicture().cacheKey());
  EXPECT_TRUE(waitFor([&] { return !delayed->isPressedLook(); }));

  // A switched-off user interface ignores presses entirely.
  delayed->setDisabledUI(true);
  const bool state = delayed->isChecked();
  click(delayed, QPoint(5, 5));
  EXPECT_EQ(state, delayed->isChecked());
}

TEST_F(Buttons, StereoSelectKeysSelectTheOtherSide) {
  COnOffButton* stereo = makeButton(QStringLiteral("38kBackupKeySelect/kKeySelectSelCh"), 0, true);
  // The two leading characters of the address are the channel in hexadecimal: 38 gives 56, and 20
  // further down gives 32.
  EXPECT_EQ(56, stereo->selectedModeChannel());
  server->setCurrentChannel(57);
  settle();
  EXPECT_FALSE(stereo->isChecked());
  click(stereo, QPoint(5, 5));
  EXPECT_EQ(56, keySelect(24));
  EXPECT_EQ(0, keySelect(33));
  EXPECT_TRUE(stereo->isChecked());
  // The key's channel is already selected, so this click moves to the other side, 57, and
  // parameter 33 changes from 0 to 1.
  click(stereo, QPoint(5, 5));
  EXPECT_EQ(57, keySelect(24));
  EXPECT_EQ(1, keySelect(33));

  COnOffButton* in1 = makeButton(QStringLiteral("20kBackupKeySelect/kKeySelectSelCh"), 0, true);
  EXPECT_EQ(32, in1->selectedModeChannel());
  // Selection starts on the partner, so the first click must fetch the key's own channel 32 and
  // only the second may go to 33.
  server->setCurrentChannel(33);
  settle();
  click(in1, QPoint(5, 5));
  EXPECT_EQ(32, keySelect(24));
  click(in1, QPoint(5, 5));
  EXPECT_EQ(33, keySelect(24));
}

TEST_F(Buttons, RemoteLayerStripsAndCopy) {
  COnOffButton* strip = makeButton(QStringLiteral("3CkBackupKeySelect/kKeySelectSelCh"), 0, true);
  EXPECT_EQ(60, strip->selectedModeChannel());
  consoleWrite(266, 25, 0, 2);  // remote layer 1, strip 2
  consoleWrite(266, 23, 0, 3);
  strip->reloadMemoryAPIValues();
  EXPECT_EQ(60, strip->selectedChannel());
  EXPECT_TRUE(strip->isChecked());
  consoleWrite(150, 0, 0, 5);  // a remote layer that selects ordinary channels
  strip->reloadMemoryAPIValues();
  // The selected channel now comes from parameter 24 instead of the remote layer and strip. That
  // is not 60, so the key goes off.
  EXPECT_EQ(keySelect(24), strip->selectedChannel());
  EXPECT_FALSE(strip->isChecked());
}

TEST_F(Buttons, SelectKeyBlinksWhileItsPartnerIsSelected) {
  consoleWrite(23, 0, 2, 1);  // channel 2 paired
  COnOffButton* key = makeButton(QStringLiteral("02kBackupKeySelect/kKeySelectSelCh"), 0, true);
  EXPECT_TRUE(key->isPaired());
  EXPECT_FALSE(key->isBlinking());
  // Channel 3 is the partner of channel 2. The key blinks only while paired and while the partner,
  // not its own channel, is selected.
  server->setCurrentChannel(3);
  EXPECT_TRUE(key->isBlinking());
  EXPECT_EQ(512, server->blinkingTimer()->interval());
  const qint64 first = key->currentPicture().cacheKey();
  // This waits for the server's real timer, whereas the loop below switches the phase by hand.
  EXPECT_TRUE(waitFor([&] { return key->currentPicture().cacheKey() != first; }));
  // The picture follows the server's blink phase.
  for (int i = 0; i < 2; ++i) {
    server->toggleBlinkOnOffState();
    EXPECT_EQ(QColor(server->blinkOnOffState() ? Qt::green : Qt::darkGray).rgb(),
              key->currentPicture().toImage().pixel(0, 0));
  }
  server->setCurrentChannel(5);
  EXPECT_FALSE(key->isBlinking());
  // With the pair dissolved, selecting channel 3 again must no longer start the blinking.
  consoleWrite(23, 0, 2, 0);
  server->setCurrentChannel(3);
  EXPECT_FALSE(key->isPaired());
  EXPECT_FALSE(key->isBlinking());

  // Binding again keeps one pair notifier and one selection connection.
  for (int i = 0; i < 5; ++i) server->assignServerChannel(window.get(), i);
  EXPECT_EQ(1, key->findChildren<CSimpleNotifier*>().size());
  CSelectKey* state = key->findChild<CSelectKey*>();
  ASSERT_TRUE(state);
  EXPECT_TRUE(QObject::disconnect(server.get(), SIGNAL(channelChanged(int)), state,
                                  SLOT(channelChanged(int))));
  EXPECT_FALSE(QObject::disconnect(server.get(), SIGNAL(channelChanged(int)), state,
                                   SLOT(channelChanged(int))));
}

}  // namespace
