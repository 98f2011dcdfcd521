// The image-strip buttons: frame tables, the on value, the link bit and its
// question, the select keys (remote layers, stereo sides, blinking), the
// refer list, the round key, radio sets, the multi-state switch and the
// combo box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QSignalSpy>

#include "controls/strip/ComboBoxImages.h"
#include "controls/strip/OnOffButtonImages.h"
#include "controls/strip/RadioButtonImages.h"
#include "controls/strip/ToggleControlImages.h"
#include "resources/Resources.h"
#include "server/Notifiers.h"
#include "tests/controls/StripTestSupport.h"
#include "tests/support/ControlsTestSupport.h"
#include "tests/support/WholeDots.h"

namespace {

// Drives the image-strip buttons, round key, radio sets and combo box with synthetic mouse and key
// events, then compares the shown frame with the model value behind it. makeButton builds a strip,
// sets the address and then binds a channel; consoleWrite plays the console's side and model reads
// back what a click stored. Pressed looks end through the event loop, so tests wait for them
// before reading a settled frame. The toggles have a fixture of their own further down.
class StripButtons : public ::testing::Test, public ControlsFixture {
 protected:
  // The question callback lives in NS_Strip, outside the fixture, and the tests' lambdas capture
  // locals by reference. Clearing it here keeps a later test from calling into a finished one.
  ~StripButtons() override { NS_Strip::setQuestion({}); }
  // The address goes in before the channel is assigned, because the assignment binds the button to
  // that address. An empty address is left unset. The window is the Qt parent and deletes the
  // button.
  COnOffButtonImages* makeButton(const QString& address, int strip, int frames = 3,
                                 bool select = false) {
    auto* b = new COnOffButtonImages(window.get(), "strip button");
    b->setImage(makeStrip(31, 18, frames));
    b->setnSubImages(frames);
    b->setSelectMode(select);
    b->setClickDelay(0);
    if (!address.isEmpty()) b->setNamedAddress(address);
    server->assignServerChannel(b, strip);
    return b;
  }
  int keySelect(int param) const { return model(266, param, 0); }
};

// Reversing swaps off with on and pressedOn with pressedOff. With four frames the row 0, 2, 1, 3
// becomes 2, 0, 3, 1; with three frames both pressed columns share the middle frame, so they stay
// 1.
TEST_F(StripButtons, FrameTables) {
  struct Row {
    int n;
    bool reversed;
    int off, on, pressedOn, pressedOff;
  };
  const Row rows[] = {{1, false, 0, 0, 0, 0}, {2, false, 0, 1, 0, 1}, {3, false, 0, 2, 1, 1},
                      {4, false, 0, 2, 1, 3}, {6, false, 0, 3, 1, 4}, {2, true, 1, 0, 1, 0},
                      {3, true, 2, 0, 1, 1},  {4, true, 2, 0, 3, 1},  {6, true, 3, 0, 4, 1}};
  for (const Row& r : rows) {
    COnOffButtonImages b;
    b.setImage(makeStrip(31, 18, r.n));
    b.setReverse(r.reversed);
    b.setnSubImages(r.n);
    EXPECT_EQ(r.off, b.offFrame()) << r.n << r.reversed;
    EXPECT_EQ(r.on, b.onFrame()) << r.n << r.reversed;
    EXPECT_EQ(r.pressedOn, b.pressedOnFrame()) << r.n << r.reversed;
    EXPECT_EQ(r.pressedOff, b.pressedOffFrame()) << r.n << r.reversed;
    EXPECT_EQ(QSize(31, 18), b.size());
  }
  // No frames: the whole strip's size, nothing drawn.
  COnOffButtonImages blank;
  blank.setImage(makeStrip(31, 18, 3));
  blank.setnSubImages(0);
  EXPECT_EQ(QSize(31, 54), blank.size());
  // Nothing is compared here; the grab runs the paint code with zero frames, which must not index
  // into the strip.
  blank.grab();
}

TEST_F(StripButtons, OnValueAndDrawnFrames) {
  consoleWrite(27, 0, 1, 0);
  COnOffButtonImages* b = makeButton(QStringLiteral("FEkInputFader"), 1);
  EXPECT_EQ(0, b->numDefaultKind());
  EXPECT_EQ(0, b->imageIndex());
  // The clip value is what the model holds for on. The click therefore stores 5 instead of 1, and
  // further down a console value of 1 still shows off.
  b->setBoolClipValue(5);
  click(b, QPoint(5, 5));
  EXPECT_EQ(5, model(27, 0, 1));
  EXPECT_TRUE(waitFor([&] { return !b->isPressedLook(); }));
  EXPECT_EQ(2, b->imageIndex());
  EXPECT_EQ(stripRgb(2), b->grab().toImage().pixel(5, 5));
  // Only the on value shows on; a model change is not written back.
  midi->clear();
  consoleWrite(27, 0, 1, 1);
  EXPECT_FALSE(b->isChecked());
  consoleWrite(27, 0, 1, 5);
  EXPECT_TRUE(b->isChecked());
  EXPECT_TRUE(midi->take().isEmpty());
  // Pressed look while held.
  sendMouse(b, QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_EQ(1, b->imageIndex());
  sendMouse(b, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(waitFor([&] { return !b->isPressedLook(); }));
  EXPECT_EQ(0, b->imageIndex());
  EXPECT_EQ(0, model(27, 0, 1));
  // Default reset writes through the ordinary path; inverted logic writes 0 for on.
  consoleWrite(27, 0, 1, 5);
  b->reset2defaults(0);
  EXPECT_EQ(0, model(27, 0, 1));
  b->setInvertedLogic(true);
  // The model still holds the 0 written by the reset. With inverted logic the reload reads that
  // same 0 as on.
  b->reloadMemoryAPIValues();
  EXPECT_TRUE(b->isChecked());
}

TEST_F(StripButtons, EffectiveAreaAndPushTrigger) {
  consoleWrite(27, 0, 2, 0);
  COnOffButtonImages* b = makeButton(QStringLiteral("FEkInputFader"), 2);
  b->setEffective(QRect(0, 0, 10, 10));
  // The point (20, 5) lies within the 31 x 18 button but outside the 10 x 10 effective area, so
  // the press must not even start the pressed look.
  sendMouse(b, QEvent::MouseButtonPress, QPoint(20, 5));
  EXPECT_FALSE(b->isPressedLook());
  // Pressed inside, released outside: no toggle.
  sendMouse(b, QEvent::MouseButtonPress, QPoint(5, 5));
  sendMouse(b, QEvent::MouseButtonRelease, QPoint(20, 5), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(b->isChecked());
  EXPECT_FALSE(b->isDown());
  EXPECT_TRUE(waitFor([&] { return !b->isPressedLook(); }));
  // With the push trigger the press itself toggles and writes, without a pressed look. The release
  // that follows must not toggle a second time.
  b->setOnStateTrigger(COnOffButtonImages::buttonPush);
  sendMouse(b, QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_TRUE(b->isChecked());
  EXPECT_FALSE(b->isPressedLook());
  EXPECT_EQ(1, model(27, 0, 2));
  sendMouse(b, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(b->isChecked());
}

// The mask shares its value with other bits. From 8, linking channel 0 sets mask bit 4 and the
// channel's bit 1, giving 13; unlinking clears just the 4 and leaves 9. A refused question leaves
// both model and button alone, yet still counts as asked, hence three questions for three clicks.
TEST_F(StripButtons, LinkBitAsksFirst) {
  int asked = 0;
  bool answer = true;
  QString text;
  NS_Strip::setQuestion([&](QWidget*, const QString&, const QString& t) {
    ++asked;
    text = t;
    return answer;
  });
  consoleWrite(27, 0, 0, 8);
  COnOffButtonImages* b = makeButton(QStringLiteral("FEkInputFader"), 0);
  b->setBitMask(4);
  b->reloadMemoryAPIValues();
  EXPECT_FALSE(b->isChecked());
  click(b, QPoint(5, 5));
  EXPECT_EQ(QStringLiteral("Link GEQ?"), text);
  EXPECT_EQ(8 | 4 | 1, model(27, 0, 0));
  click(b, QPoint(5, 5));
  EXPECT_EQ(QStringLiteral("Unlink GEQ?"), text);
  EXPECT_EQ(8 | 1, model(27, 0, 0));
  answer = false;
  click(b, QPoint(5, 5));
  EXPECT_EQ(8 | 1, model(27, 0, 0));
  EXPECT_FALSE(b->isChecked());
  EXPECT_EQ(3, asked);
}

// The callback destroys the button while its click handler is still waiting for the answer. The
// answer is yes, so the model can stay unchanged only if the handler notices that the button is
// gone before it writes. After the question it must not touch its own members without such a
// check.
TEST_F(StripButtons, ButtonGoneDuringTheQuestion) {
  COnOffButtonImages* b = makeButton(QStringLiteral("FEkInputFader"), 6);
  b->setBitMask(4);
  QPointer<COnOffButtonImages> watch(b);
  NS_Strip::setQuestion([&](QWidget*, const QString&, const QString&) {
    delete watch.data();  // the window closed meanwhile
    return true;
  });
  const int before = model(27, 0, 6);
  click(b, QPoint(5, 5));
  EXPECT_TRUE(watch.isNull());
  EXPECT_EQ(before, model(27, 0, 6));
}

TEST_F(StripButtons, SelectKeysRemoteLayersAndStereoSides) {
  consoleWrite(150, 0, 0, 2);   // remote layer 1 targets something other than the console
  consoleWrite(266, 25, 0, 4);  // its strip 4
  consoleWrite(266, 23, 0, 3);  // layer 3: remote layer 1
  // The two digits before the k are the key's channel in hexadecimal: 3E gives 62 here, and 38
  // gives 56 for the stereo key below. The key shows checked because the remote layer's selection
  // resolves to the same 62.
  COnOffButtonImages* remote =
      makeButton(QStringLiteral("3EkBackupKeySelect/kKeySelectSelCh"), 0, 3, true);
  EXPECT_EQ(62, remote->ownChannel());
  EXPECT_EQ(62, NS_Strip::selectedChannel(server.get(), false));
  EXPECT_TRUE(remote->isChecked());
  // Leaves the remote layer again, so that the stereo key below is judged by the console's current
  // channel.
  consoleWrite(266, 23, 0, 0);

  COnOffButtonImages* stereo =
      makeButton(QStringLiteral("38kBackupKeySelect/kKeySelectSelCh"), 0, 3, true);
  EXPECT_EQ(56, stereo->ownChannel());
  server->setCurrentChannel(56);
  settle();
  EXPECT_TRUE(stereo->isChecked());
  // The key is already selected, so a further click moves to the other side of the stereo pair: 56
  // becomes 57 in parameter 24.
  click(stereo, QPoint(5, 5));
  EXPECT_EQ(57, keySelect(24));
}

// The key belongs to channel 2, which is paired with 3. Selecting 3 makes it blink, and selecting
// 5, outside the pair, stops it.
TEST_F(StripButtons, SelectKeyBlinksWhilePartnerSelected) {
  consoleWrite(23, 0, 2, 1);  // channel 2 paired
  COnOffButtonImages* key =
      makeButton(QStringLiteral("02kBackupKeySelect/kKeySelectSelCh"), 0, 3, true);
  EXPECT_TRUE(key->isPaired());
  server->setCurrentChannel(3);
  settle();
  EXPECT_TRUE(key->isBlinking());
  // The blink phase is unknown at this point, so the test waits for any change from the frame seen
  // first instead of expecting a certain one.
  const int first = key->imageIndex();
  EXPECT_TRUE(waitFor([&] { return key->imageIndex() != first; }));
  server->setCurrentChannel(5);
  settle();
  EXPECT_FALSE(key->isBlinking());
  // Binding again must reuse or replace the pairing notifier; one added per assignment would leave
  // several children here.
  for (int i = 0; i < 3; ++i) server->assignServerChannel(key, 0);
  EXPECT_EQ(1, key->findChildren<CSimpleNotifier*>().size());
}

TEST_F(StripButtons, ReferListLeavesTheParameterToTheWindow) {
  auto* b = new COnOffButtonImages(window.get(), "referring");
  b->setImage(makeStrip(31, 18, 3));
  // The empty middle entry keeps its place in the list, which is why three notifiers are counted
  // below. Setting the list also changes the button's own address.
  b->setReferNamedAddressList(QStringLiteral("FEkInputFader;;FEkInputFader/kFaderOn"));
  EXPECT_EQ(QStringLiteral("FEkEffect/"), b->namedAddress());
  server->assignServerChannel(b, 0);
  EXPECT_EQ(3, b->referList().notifierCount());
  const int effect = model(87, 0, 0);
  midi->clear();
  click(b, QPoint(5, 5));
  EXPECT_TRUE(b->isChecked());
  EXPECT_EQ(effect, model(87, 0, 0));
  settle();
  EXPECT_TRUE(midi->take().isEmpty());
  QSignalSpy reset(b, SIGNAL(reset2Defaults()));
  b->reset2defaults(0);
  EXPECT_EQ(1, reset.count());
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QDataStream out(&buffer);
  b->copyParameters(out, 0);
  // A copy holds one 12-byte record for each bound entry, so the expected size is counted from the
  // notifiers. At least one must be bound, or the size check would pass as 0 equals 0.
  int resolvedRefers = 0;
  for (int i = 0; i < b->referList().notifierCount(); ++i)
    resolvedRefers += b->referList().notifier(i)->isBound() ? 1 : 0;
  EXPECT_GE(resolvedRefers, 1);
  EXPECT_EQ(12 * resolvedRefers, buffer.size());
  // A rebuilt list deletes the notifiers it replaces.
  b->setReferNamedAddressList(QStringLiteral("FEkInputFader"));
  // Counted without returning to the event loop, so the replaced notifiers must already be gone; a
  // deferred deletion would still show them as children.
  EXPECT_EQ(1, b->findChildren<CSimpleNotifier*>().size());
}

TEST_F(StripButtons, RoundKeyHalvesAndSectors) {
  CCircleButton b(window.get(), "round");
  b.setImage(makeStrip(41, 41, 5));
  b.setnSubImages(5);
  b.setClickDelay(0);
  QSignalSpy changed(&b, SIGNAL(buttonChanged(int)));
  // Hides the global click inside this test, hence the :: in its body. It waits out the pressed
  // look so that every check reads a settled key.
  auto click = [&b](const QPoint& p) {
    ::click(&b, p);
    waitFor([&] { return !b.isPressedLook(); });
  };
  click(QPoint(21, 10));  // upper half (after the (-1, -3) offset)
  ASSERT_EQ(1, changed.count());
  EXPECT_EQ(1, changed.last().at(0).toInt());
  click(QPoint(21, 34));
  EXPECT_EQ(2, changed.last().at(0).toInt());
  // Outside the diamond: number 0, press ignored.
  click(QPoint(2, 4));
  EXPECT_EQ(0, b.buttonNumber());
  // Style 4 splits the diamond into top 1, bottom 2, left 3 and right 4, and the on frame equals
  // that number. After the offset, (21, 8) becomes (20, 5), straight above the centre at (20, 20),
  // so it gives 1.
  b.setBtnStyle(4);
  const struct {
    QPoint p;
    int n;
  } sectors[] = {{{21, 8}, 1}, {{21, 38}, 2}, {{6, 23}, 3}, {{36, 23}, 4}};
  for (const auto& s : sectors) {
    click(s.p);
    EXPECT_EQ(s.n, b.buttonNumber()) << s.p.x() << "," << s.p.y();
    EXPECT_EQ(s.n, b.onFrame());
  }
  // Hover is round, pressing a diamond.
  QSignalSpy on(&b, SIGNAL(mouseOn(bool)));
  QSignalSpy dirt(&b, SIGNAL(changeDirt(int)));
  sendMouse(&b, QEvent::MouseMove, QPoint(21, 8), Qt::NoButton, Qt::NoButton);
  sendMouse(&b, QEvent::MouseMove, QPoint(36, 23), Qt::NoButton, Qt::NoButton);
  // Entering is reported once, while each of the two moves reports a value. That value is not the
  // sector number: the right side is sector 4 but yields 2.
  EXPECT_EQ(1, on.count());
  ASSERT_EQ(2, dirt.count());
  EXPECT_EQ(1, dirt.at(0).at(0).toInt());
  EXPECT_EQ(2, dirt.at(1).at(0).toInt());
  // sectorOf counts y upwards, unlike widget coordinates: (0, 1) is the top sector.
  EXPECT_EQ(1, CCircleButton::sectorOf(0, 1));
  EXPECT_EQ(4, CCircleButton::sectorOf(1, 0));
}

TEST_F(StripButtons, RadioSetFollowsAndKeepsTheLastChecked) {
  consoleWrite(27, 0, 5, 1);
  auto* group = new QWidget(window.get());
  QList<CRadioButtonImages*> buttons;
  for (int v = 0; v < 3; ++v) {
    auto* b = new CRadioButtonImages(group, "radio");
    b->setImage(makeStrip(20, 12, 3));
    b->setOnValue(v);
    b->setClickDelay(0);
    b->move(v * 22, 0);
    b->setNamedAddress(QStringLiteral("FEkInputFader"));
    buttons << b;
  }
  // Binding the parent widget binds the radio buttons inside it, so their addresses have to be set
  // before this call.
  server->assignServerChannel(group, 5);
  EXPECT_TRUE(buttons[1]->isChecked());
  // No button stands for 5, so the set keeps the last match checked instead of clearing itself.
  consoleWrite(27, 0, 5, 5);
  EXPECT_TRUE(buttons[1]->isChecked());
  midi->clear();
  click(buttons[2], QPoint(3, 3));
  EXPECT_EQ(2, model(27, 0, 5));
  // With the click fixed, the checked button rests on the pressed frame 1 once its pressed look is
  // over, instead of the on frame 2.
  buttons[2]->setClickFixed(true);
  EXPECT_TRUE(waitFor([&] { return !buttons[2]->isPressedLook(); }));
  EXPECT_EQ(1, buttons[2]->imageIndex());
  // Two frames: no pressed look after the release.
  buttons[0]->setnSubImages(2);
  sendMouse(buttons[0], QEvent::MouseButtonPress, QPoint(3, 3));
  sendMouse(buttons[0], QEvent::MouseButtonRelease, QPoint(3, 3), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(buttons[0]->isPressedLook());
  EXPECT_EQ(0, model(27, 0, 5));
}

TEST_F(StripButtons, ButtonGroupMovesFocusRight) {
  window->show();
  window->activateWindow();
  CButtonGroup group(window.get(), "group");
  QList<CRadioButtonImages*> buttons;
  for (int i = 0; i < 3; ++i) {
    auto* b = new CRadioButtonImages(window.get());
    b->setImage(makeStrip(20, 12, 3));
    b->move(10 + 30 * i, 10);
    b->show();
    group.addButton(b);
    buttons << b;
  }
  buttons[0]->setChecked(true);
  buttons[0]->setFocus();
  QApplication::processEvents();
  // Some platforms never give a test window the focus. moveFocus starts from the focused button,
  // so the test is skipped there instead of failing.
  if (QApplication::focusWidget() != buttons[0]) GTEST_SKIP() << "no focus on this platform";
  group.moveFocus(Qt::Key_Right);
  EXPECT_TRUE(buttons[1]->isChecked());
  EXPECT_EQ(buttons[1], QApplication::focusWidget());
}

// Exercises the strip toggle in its operating modes, from clicks and drags to animation and out
// states. makeToggle binds the toggle last, so a test that changes the link mode or state count
// afterwards may have to reload the model value. A frame delay of 1 keeps animations short, and
// waits cover what still runs on the event loop.
class StripToggle : public ::testing::Test, public ControlsFixture {
 protected:
  CToggleControlImages* makeToggle(int strip, int frames, CToggleControlImages::operMode mode) {
    auto* t = new CToggleControlImages(window.get(), "toggle");
    t->setImage(makeStrip(22, 30, frames));
    t->setnSubImages(frames);
    t->setOperation(mode);
    t->setFrameDelay(1);
    t->setNamedAddress(QStringLiteral("FEkInputFader"));
    server->assignServerChannel(t, strip);
    return t;
  }
};

TEST_F(StripToggle, OutStatesStepAndClamp) {
  consoleWrite(27, 0, 3, 0);
  CToggleControlImages* t = makeToggle(3, 2, CToggleControlImages::Push);
  t->setMemLinkMode(CToggleControlImages::OutState);
  // Three out states are 0, 1 and 2, so clicks step 1, 2 and back to 0 without emitting
  // stateChanged. A console value of 7 is shown as the highest state, 2, while the model keeps its
  // 7.
  t->setOutStateNum(3);
  QSignalSpy changed(t, SIGNAL(stateChanged(bool)));
  QList<int> written;
  for (int i = 0; i < 3; ++i) {
    click(t, QPoint(5, 5));
    written << model(27, 0, 3);
  }
  EXPECT_EQ((QList<int>{1, 2, 0}), written);
  EXPECT_EQ(0, changed.count());
  consoleWrite(27, 0, 3, 7);
  EXPECT_EQ(2, t->currentOutState());
  EXPECT_EQ(7, model(27, 0, 3));  // a model change is not written back
  // No out states counts one.
  t->setOutStateNum(0);
  t->toggleOutState();
  EXPECT_EQ(0, t->currentOutState());
}

// A default reset or a paste of an in-range out state is written; a copy
// writes nothing.
TEST_F(StripToggle, OutStateResetAndPasteAreWritten) {
  const int def = server->getIndParamDefault(27, 0, 3);
  // Picks a value that differs from the default, 5 or else 6, so that both the reset and the paste
  // change something visible.
  const int other = def == 5 ? 6 : 5;
  // The count of 1024 keeps fader values such as 5 in range, so they are not clamped. The reload
  // is needed because makeToggle bound the toggle before its mode and count were set.
  auto outStates = [&](int strip) {
    CToggleControlImages* t = makeToggle(strip, 2, CToggleControlImages::Push);
    t->setMemLinkMode(CToggleControlImages::OutState);
    t->setOutStateNum(1024);
    t->reloadMemoryAPIValues();
    return t;
  };
  consoleWrite(27, 0, 3, other);
  CToggleControlImages* t = outStates(3);
  ASSERT_EQ(other, t->currentOutState());
  midi->clear();
  t->reset2defaults(0);
  EXPECT_EQ(def, model(27, 0, 3));
  EXPECT_EQ(def, t->currentOutState());
  EXPECT_EQ(1, midi->take().size());

  // The first toggle holds the default by now, so the value copied from strip 4 is a real change
  // when pasted into strip 3.
  consoleWrite(27, 0, 4, other);
  CToggleControlImages* source = outStates(4);
  QByteArray bytes;
  {
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(6);
    source->copyParameters(s, 0);
  }
  EXPECT_TRUE(midi->take().isEmpty());  // a copy writes nothing
  EXPECT_EQ(other, model(27, 0, 4));
  QDataStream in(bytes);
  in.setVersion(6);
  t->pasteParameters(in, 0);
  EXPECT_EQ(other, model(27, 0, 3));
  EXPECT_EQ(other, t->currentOutState());
  EXPECT_EQ(1, midi->take().size());
}

TEST_F(StripToggle, SwitchDragWritesAtTheEnds) {
  consoleWrite(27, 0, 4, 0);
  CToggleControlImages* t = makeToggle(4, 3, CToggleControlImages::VerticalSwitch);
  ASSERT_EQ(QSize(22, 30), t->size());
  // The 30 pixel height is read in thirds: y 2 is region 2, the on end, and y 28 is region 0, the
  // off end.
  EXPECT_EQ(2, t->clickedRegion(QPoint(5, 2)));
  EXPECT_EQ(0, t->clickedRegion(QPoint(5, 28)));
  sendMouse(t, QEvent::MouseButtonPress, QPoint(5, 28));
  // Reaching the opposite end during the drag writes at once; both checks run before the release.
  sendMouse(t, QEvent::MouseMove, QPoint(5, 2));
  EXPECT_TRUE(t->getState());
  EXPECT_EQ(1, model(27, 0, 4));
  sendMouse(t, QEvent::MouseButtonRelease, QPoint(5, 2), Qt::LeftButton, Qt::NoButton);
  // Middle third toggles with the animation.
  click(t, QPoint(5, 15));
  EXPECT_TRUE(waitFor([&] { return !t->getState(); }));
  EXPECT_EQ(0, model(27, 0, 4));
}

// The press writes 1 immediately and runs to the tracking frame 2, while getState still says off.
// The release finishes the change and the animation ends on the last frame, 3.
TEST_F(StripToggle, Simple2WritesOneWhileOff) {
  consoleWrite(27, 0, 6, 0);
  CToggleControlImages* t = makeToggle(6, 4, CToggleControlImages::Simple2);
  t->setTrackingStateIndex(2);
  sendMouse(t, QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_TRUE(waitFor([&] { return t->shownFrame() == 2; }));
  EXPECT_EQ(1, model(27, 0, 6));
  EXPECT_FALSE(t->getState());
  sendMouse(t, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(waitFor([&] { return t->getState(); }));
  EXPECT_EQ(3, t->shownFrame());
}

TEST_F(StripToggle, RunsAndCategoriesBelowOne) {
  CToggleControlImages t;
  t.setImage(makeStrip(10, 10, 2));
  t.setnSubImages(2);
  t.setnImageCategories(0);  // counts one
  EXPECT_EQ(2, t.framesPerRun());
  t.setnImageCategories(3);  // more runs than frames: nothing drawn
  // Two frames over three runs leave no whole frame per run. Even frame 0 is then out of reach,
  // shownFrame reports -1, and the grab has to cope with that.
  EXPECT_EQ(0, t.framesPerRun());
  t.setCurrentImage(0);
  EXPECT_EQ(-1, t.shownFrame());
  t.grab();
}

// The open list's unit names ("km/h") in lists of both parities: each
// centred from a whole pixel, its dots one tone over its row's ground.
TEST_F(StripButtons, ComboListTextsAreWholeDots) {
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  // An even and an odd width, because centring a text of either parity lands on a half pixel in
  // one of them.
  for (int width : {42, 43}) {
    SCOPED_TRACE(width);
    CComboBoxImages combo(window.get(), "combo");
    combo.resize(width, 20);
    combo.setItemImage(makeStrip(width, 20, 6));
    ComboPopup* list = combo.popupList();
    list->popup(&combo);
    const QImage image = list->grab().toImage();
    for (int row = 0; row < ComboPopup::itemTexts().size(); ++row) {
      // The row's ground inside its marks, and the text's dots.
      const QRect r = ComboPopup::itemRect(row, combo.size()).adjusted(1, 2, -2, -3);
      // Two tones mean ground and text with nothing between; smoothed or half-pixel glyph edges
      // would add more.
      EXPECT_EQ(WholeDots::tones(image, r), 2) << ComboPopup::itemTexts()[row].toStdString();
      // The current row's text in the pull-down's lit cyan.
      int lit = 0;
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
          lit += image.pixel(x, y) == qRgb(0x5f, 0xd4, 0xff);
      EXPECT_EQ(row == combo.currentItem(), lit > 0) << row;
    }
    list->hide();
  }
}

TEST_F(StripButtons, ComboSecondRow) {
  CComboBoxImages combo(window.get(), "combo");
  combo.resize(42, 20);
  combo.setItemImage(makeStrip(42, 20, 6));
  QStringList order;
  QObject::connect(&combo, &CComboBoxImages::changed, [&] { order << QStringLiteral("changed"); });
  QObject::connect(&combo, &CComboBoxImages::activated,
                   [&](int i) { order << QStringLiteral("activated %1").arg(i); });
  click(&combo, QPoint(5, 5));
  ComboPopup* list = combo.popupList();
  ASSERT_TRUE(list->isVisible());
  // Rows are 20 pixels high, so y 25 falls in row 1. The press alone chooses it and closes the
  // list; changed must come before activated.
  sendMouse(list, QEvent::MouseButtonPress, QPoint(5, 25));
  EXPECT_EQ(1, combo.currentItem());
  EXPECT_EQ(3, combo.faceFrame());
  EXPECT_EQ((QStringList{QStringLiteral("changed"), QStringLiteral("activated 1")}), order);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(stripRgb(3), combo.grab().toImage().pixel(5, 5));
  // Down on the face stops at the last item; in the list the hover wraps.
  combo.setCurrentItem(2);
  sendKey(&combo, Qt::Key_Down);
  EXPECT_EQ(2, combo.currentItem());
  list->popup(&combo);
  // Without a hovered row the first Down goes to 0, then 1, 2 and around to 0 on the fourth.
  sendKey(list, Qt::Key_Down);
  sendKey(list, Qt::Key_Down);
  sendKey(list, Qt::Key_Down);
  sendKey(list, Qt::Key_Down);
  EXPECT_EQ(0, list->hover());
  // Right press on a row does nothing, outside the rows closes.
  sendMouse(list, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
  EXPECT_TRUE(list->isVisible());
  sendMouse(list, QEvent::MouseButtonPress, QPoint(5, 70), Qt::RightButton, Qt::RightButton);
  EXPECT_FALSE(list->isVisible());
  // Return without hover keeps the item.
  list->popup(&combo);
  // The hover stood at row 0 when the list was last open. Opening it again must clear that, or
  // Return would choose item 0 instead of keeping 2.
  sendKey(list, Qt::Key_Return);
  EXPECT_EQ(2, combo.currentItem());
}

}  // namespace
