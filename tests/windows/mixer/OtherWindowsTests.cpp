// The master section, the surround editor and the meter window through the
// real parameter server.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QButtonGroup>
#include <memory>

#include "controls/BoundControl.h"
#include "documents/UndoStore.h"
#include "model/ElementIds.h"
#include "server/MemAPI.h"
#include "server/Notifiers.h"
#include "tests/support/ControlsTestSupport.h"
#include "tests/support/QtTestHelpers.h"
#include "windows/mixer/MeterWindowHelper.h"
#include "windows/mixer/StereoTool.h"
#include "windows/mixer/SurroundEditor.h"

namespace {

// The enum has a plain int base so that its ids pass straight into the int element arguments of
// write(), consoleWrite() and model() without casts.
enum : int {
  kSurroundMode = elem::kSceneSurroundMode,
  kBusAssign = elem::kSetupSurrBusAssign,
  kScene = elem::kBackupMemoryScene,
  kInputSurround = elem::kInputSurround,
  kMeterSetup = elem::kSetupMeterSetup
};

// Delivers queued events without running an event loop, so timers do not fire here. The tests call
// it after binding a window or after a console write, before they look at the widgets.
void drain() {
  for (int i = 0; i < 6; ++i) QCoreApplication::sendPostedEvents();
}

class WindowsTest : public ::testing::Test {
 protected:
  // Stores a value with ePostNone. The tests use it to set the model up before a window binds, or
  // call the window's handler by hand afterwards; where an already bound widget must follow by
  // itself they use f.consoleWrite() and drain().
  void write(int element, int param, int channel, int value) {
    f.server->setIndParam(element, param, channel, value, f.server->dirtyAllFlags(), ePostNone);
  }
  // The buses feed surround channel = bus index in every layout.
  void identityAssignment() {
    // Layouts 0, 1 and 2 have 4, 6 and 8 buses and belong to surround modes 1, 2 and 3. In layout
    // 1, buses 0 to 5 get their own index, while 6 and 7 lie beyond the layout and are written as
    // 0.
    for (int layout = 0; layout < 3; ++layout)
      for (int bus = 0; bus < 8; ++bus)
        write(kBusAssign, layout, bus, bus < 4 + 2 * layout ? bus : 0);
  }
  ControlsFixture f;
};

// ------------------------------------------------------------- master

TEST_F(WindowsTest, SceneNumbers) {
  // The stored number is one above the one shown: 0 stands for "Ud", 1 shows 00 and 100 shows 99.
  // The edited flag only turns the last blank into a dot, so the text stays four characters wide.
  const struct {
    int last, edited;
    const char* text;
  } cases[] = {{0, 0, " Ud "},  {0, 1, " Ud."},  {1, 0, " 00 "},
               {10, 1, " 09."}, {11, 0, " 10 "}, {100, 0, " 99 "}};
  StereoTool tool(nullptr);
  tool.postInitialize(*f.server);
  for (const auto& c : cases) {
    write(kScene, 1, 0, c.last);
    write(kScene, 2, 0, c.edited);
    // The argument is 0 for all the cases, so the text can only come from the two values stored
    // just before; calling the handler earlier would show the previous case.
    tool.handleSceneChange(0);
    EXPECT_EQ(tool.scene_display->text(), QLatin1String(c.text));
  }
}

TEST_F(WindowsTest, SurroundMeterBusesFromTheAssignment) {
  // 6.1 with buses 1-7 on L (a console may send it; the editor's own writes
  // swap channels between buses): the highest bus wins, the rest keep theirs.
  EXPECT_EQ(VireoStereoPanel::surroundMeterBuses(3, [](int) { return 0; }),
            (QVector<int>{6, 4, 1, 2, 5, 3, 6}));
  // Values outside the layout index nothing.
  EXPECT_EQ(VireoStereoPanel::surroundMeterBuses(1, [](int) { return 200; }),
            (QVector<int>{0, 2, 1, 3}));
  // A list position is a meter and its value the bus that feeds it. With bus b on channel b in 5.1
  // the second meter, C, reads bus index 4 and the last, LFE, reads 5, as the window test below
  // also expects.
  EXPECT_EQ(VireoStereoPanel::surroundMeterBuses(2, [](int b) { return b; }),
            (QVector<int>{0, 4, 1, 2, 3, 5}));
  // Mode 0 is stereo and 9 is no mode at all; both give an empty list, so a caller must not index
  // the result before checking the mode.
  EXPECT_TRUE(VireoStereoPanel::surroundMeterBuses(0, [](int b) { return b; }).isEmpty());
  EXPECT_TRUE(VireoStereoPanel::surroundMeterBuses(9, [](int b) { return b; }).isEmpty());
}

TEST_F(WindowsTest, MasterMetersFollowTheBusAssignment) {
  identityAssignment();
  // One write changes two buses: bus index 6 held channel 6 and takes channel 0 in exchange. That
  // is why L is expected on address 06 and LFE on 00 below; without the swap both buses would feed
  // LFE.
  write(kBusAssign, 2, 0, 6);  // 6.1: bus 1 feeds LFE, bus 7 takes L
  write(kSurroundMode, 0, 0, 3);
  StereoTool tool(nullptr);
  tool.postInitialize(*f.server);
  drain();
  EXPECT_FALSE(tool.StSurrMeter4->isHidden());
  EXPECT_TRUE(tool.StSurrMeter1->isHidden());
  // The two leading digits of the address are the zero-based bus, so 06 is the bus labelled 7.
  EXPECT_EQ(tool.meter_6_1_L->namedAddress(), QStringLiteral("06kMeterBusRaw/kMeterChannel"));
  EXPECT_EQ(tool.meter_6_1_R->namedAddress(), QStringLiteral("01kMeterBusRaw/kMeterChannel"));
  EXPECT_EQ(tool.meter_6_1_LFE->namedAddress(), QStringLiteral("00kMeterBusRaw/kMeterChannel"));
  identityAssignment();
  // The stored mode is still 3 here, so it is the argument that picks the 5.1 meters.
  tool.handle_surroundModeChanged(2);
  EXPECT_EQ(tool.meter_5_1_C->namedAddress(), QStringLiteral("04kMeterBusRaw/kMeterChannel"));
  EXPECT_EQ(tool.meter_5_1_LFE->namedAddress(), QStringLiteral("05kMeterBusRaw/kMeterChannel"));
  tool.handle_surroundModeChanged(0);
  EXPECT_FALSE(tool.StSurrMeter1->isHidden());
}

TEST_F(WindowsTest, MasterKeysFollowTheConsole) {
  write(kSurroundMode, 0, 0, 0);
  write(elem::kStereoChannelOn, 0, 0, 0);  // the DSP stage follows the ON key
  // The stored layer is zero-based: 3 lights layer4, and the console write of 1 further down
  // lights layer2.
  write(elem::kBackupKeySelect, 23, 0, 3);
  StereoTool tool(nullptr);
  tool.postInitialize(*f.server);
  // The second call is deliberate: binding twice must leave the same state as binding once.
  tool.postInitialize(*f.server);
  drain();
  EXPECT_TRUE(tool.on->isHidden());
  EXPECT_FALSE(tool.onGray->isHidden());
  EXPECT_TRUE(tool.surrRadioButton->isHidden());
  EXPECT_FALSE(tool.surrRadioButtonDisable->isHidden());
  // Exactly the key of the console's layer is lit, the remote one included.
  EXPECT_TRUE(tool.layer4->isChecked());
  for (CRadioButton* k : {tool.layer1, tool.layer2, tool.layer3}) EXPECT_FALSE(k->isChecked());
  // This change arrives after binding, so the keys must move on their own: the new one lights and
  // the old one goes out.
  f.consoleWrite(elem::kBackupKeySelect, 23, 0, 1);
  drain();
  EXPECT_TRUE(tool.layer2->isChecked());
  EXPECT_FALSE(tool.layer4->isChecked());
  EXPECT_FALSE(tool.layer1->isChecked());
  EXPECT_EQ(tool.sizeHint(), QSize(77, 650));
  EXPECT_EQ(tool.minimumSizeHint(), QSize(77, 650));
  // Starts from a value other than the expected one, so the comparison proves that ppd_save
  // overwrote it.
  QVariant saved(5);
  tool.ppd_save(saved);
  EXPECT_EQ(saved, QVariant(QByteArray()));
  // The surround key is hidden in stereo mode, yet its checked state must still follow the sound
  // mode.
  tool.setSoundMode(eSoundSurround);
  EXPECT_TRUE(tool.surrRadioButton->isChecked());
  EXPECT_FALSE(tool.stereoRadioButton->isChecked());
}

// ------------------------------------------------------------- surround

TEST_F(WindowsTest, SurroundLabelsAndKeysFollowTheMode) {
  identityAssignment();
  write(kSurroundMode, 0, 0, 1);
  SurroundEditor editor;
  // The channel is assigned before postInitialize, an order kept for the surround editor and the
  // meter window throughout these tests.
  f.server->assignServerChannel(&editor, 0);
  editor.postInitialize(*f.server);
  drain();
  EXPECT_EQ(editor.txt_L->text(), QStringLiteral("L (BUS 1)"));
  EXPECT_EQ(editor.txt_R->text(), QStringLiteral("R (BUS 2)"));
  EXPECT_EQ(editor.txt_C->text(), QStringLiteral("C (BUS 3)"));
  EXPECT_EQ(editor.txt_Bs->text(), QStringLiteral("S (BUS 4)"));
  EXPECT_EQ(editor.se_surroundPanel->sorroundMode(), CSurroundPanel::T3_1Channel);
  EXPECT_EQ(editor.se_stereo_mode_popup->text(), QStringLiteral("3-1"));
  // The 3-1 layout has a single surround speaker, and the se_BOTTOMLEFT_2 key is shown in place of
  // se_BOTTOMLEFT.
  EXPECT_FALSE(editor.se_BOTTOMLEFT_2->isHidden());
  EXPECT_TRUE(editor.se_BOTTOMLEFT->isHidden());
  EXPECT_TRUE(editor.se_divr_dial->isHidden());
  // The model still holds mode 1; the argument 0 alone must hide the whole set that modeWidgets()
  // returns.
  editor.stereoModeChange(0);
  for (QWidget* w : editor.modeWidgets())
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  write(kSurroundMode, 0, 0, 3);
  editor.stereoModeChange(3);
  EXPECT_EQ(editor.txt_LFE->text(), QStringLiteral("(BUS 7)"));
  EXPECT_FALSE(editor.se_divr_dial->isHidden());
  EXPECT_TRUE(editor.se_div_link->isEnabled());
}

TEST_F(WindowsTest, PresetMovesTheFollowedChannelWithOneUndoEntry) {
  f.server->setCurrentChannel(5);
  // Parameters 5 and 6 are the X and Y position. Starting off centre lets the undo check tell a
  // restored position from one reset to zero.
  write(kInputSurround, 5, 5, 10);
  write(kInputSurround, 6, 5, -20);
  SurroundEditor editor;
  f.server->assignServerChannel(&editor, 0);
  editor.postInitialize(*f.server);
  drain();
  auto* undo = dynamic_cast<TUndoStore*>(f.server->undoStore());
  ASSERT_NE(undo, nullptr);
  // Counted after the editor has opened and settled, so only entries made by the preset itself add
  // to it. X and Y both change, yet they must share one entry, or a single doUndo() would restore
  // only half the move.
  const int before = undo->undoData().size();
  editor.setTOPLEFT();
  EXPECT_EQ(f.model(kInputSurround, 5, 5), -63);
  EXPECT_EQ(f.model(kInputSurround, 6, 5), 63);
  EXPECT_EQ(undo->undoData().size(), before + 1);
  undo->doUndo();
  f.settle();
  EXPECT_EQ(f.model(kInputSurround, 5, 5), 10);
  EXPECT_EQ(f.model(kInputSurround, 6, 5), -20);
}

TEST_F(WindowsTest, OpenedOnAnOutputChannelTheKeysStartFromChannelZero) {
  f.server->setCurrentChannel(45);
  SurroundEditor editor;
  f.server->assignServerChannel(&editor, 0);
  editor.postInitialize(*f.server);
  drain();
  EXPECT_EQ(editor.HARDWARE->widgetChannel(), 0);
  // Opening the editor must not move the console's selection; only the next key does that, taking
  // both the editor and the server to channel 1.
  EXPECT_EQ(f.server->currentChannel(), 45);
  EXPECT_EQ(NS_Bound::absoluteChannel(*editor.se_surround_widget), 0);
  EXPECT_EQ(editor.se_channelPopup->text(), QStringLiteral("CH1"));
  editor.se_channel_next->pressed();
  drain();
  EXPECT_EQ(editor.HARDWARE->widgetChannel(), 1);
  EXPECT_EQ(f.server->currentChannel(), 1);
  EXPECT_EQ(NS_Bound::absoluteChannel(*editor.se_surround_widget), 1);
  EXPECT_EQ(editor.se_channelPopup->text(), QStringLiteral("CH2"));
  editor.se_channel_prev->pressed();
  drain();
  EXPECT_EQ(editor.HARDWARE->widgetChannel(), 0);
  EXPECT_EQ(NS_Bound::absoluteChannel(*editor.se_surround_widget), 0);
}

// Bound and drawn before it is ever shown, as the window manager builds it
// and as a picture of it is taken: the readout names the marker's position.
TEST_F(WindowsTest, ReadoutAndMarkerShowTheSamePosition) {
  const struct {
    int x, y;  // as stored: Y front-positive
    const char* text;
  } cases[] = {
      {-30, 40, "L30 F40"}, {0, 0, "C C"}, {63, -63, "R63 R63"}, {5, 0, "R5 C"}, {0, 12, "C F12"}};
  write(kInputSurround, 5, 0, -30);
  write(kInputSurround, 6, 0, 40);
  SurroundEditor editor;
  f.server->assignServerChannel(&editor, 0);
  editor.postInitialize(*f.server);
  drain();
  ASSERT_FALSE(editor.isVisible());
  for (const auto& c : cases) {
    f.consoleWrite(kInputSurround, 5, 0, c.x);
    f.consoleWrite(kInputSurround, 6, 0, c.y);
    drain();
    // The widget's Y grows downwards while the stored Y grows to the front, so a stored 40 is
    // drawn at -40. In the text the sign picks the letter and zero gives C: -30 and 40 read "L30
    // F40", and the second R of "R63 R63" means rear.
    EXPECT_EQ(editor.se_surround_widget->position(), QPoint(c.x, -c.y)) << c.text;
    EXPECT_EQ(editor.textLabel1->text(), QLatin1String(c.text));
  }
}

// The LFE read-out shows the level the knob is turned to, in the LFE level
// texts the mixer strips show for the same parameter.
TEST_F(WindowsTest, LfeReadoutShowsTheKnobsLevel) {
  SurroundEditor editor;
  f.server->assignServerChannel(&editor, 0);
  editor.postInitialize(*f.server);
  drain();
  // The table is indexed by the raw level from 0 to 255. The null check has to be fatal, as the
  // loop dereferences the pointer.
  const char* const* levels = f.server->stringTable(508);
  ASSERT_TRUE(levels);
  for (int v : {0, 2, 128, 200, 255}) {
    f.consoleWrite(kInputSurround, 3, 0, v);
    drain();
    // Checked first, so that a knob that did not follow is not mistaken for a wrong text.
    ASSERT_EQ(editor.se_lfe_dial->value(), v);
    // The label draws INF as its infinity glyph.
    QString expected = QLatin1String(levels[v]);
    expected.replace(QLatin1String("INF"), QString(QChar(0x20AC)));
    EXPECT_EQ(editor.se_lfe_display->text(), expected) << v;
  }
  // The loop ends on 255, so this compares the top level with a literal rather than with the table
  // the label may share.
  EXPECT_EQ(editor.se_lfe_display->text(), QStringLiteral("10.00dB"));
}

TEST_F(WindowsTest, ChannelSelectorFollowsThePairMode) {
  // With this pairing, channel index 1 is the partner of CH1 and reads CH17 instead of CH2. The
  // mode is stored before binding, as the selector takes its names from it.
  write(elem::kScenePairMode, 0, 0, 1);
  f.server->setCurrentChannel(1);
  SurroundEditor editor;
  f.server->assignServerChannel(&editor, 0);
  editor.postInitialize(*f.server);
  drain();
  EXPECT_EQ(editor.se_channelPopup->text(), QStringLiteral("CH17"));
}

// ------------------------------------------------------------- meters

TEST_F(WindowsTest, MeterWindowTabsAndBanks) {
  MeterWindowHelper w;
  f.server->assignServerChannel(&w, 0);
  w.postInitialize(*f.server);
  w.postInitialize(*f.server);
  drain();
  // Maps tab to stack page: tab 1 shows page 4, so the tab index and the stack's index must not be
  // interchanged.
  EXPECT_EQ(w.tabPages(), (QList<int>{0, 4, 1, 2, 3}));
  EXPECT_EQ(w.meters().size(), 76);
  EXPECT_EQ(w.currentTab(), -1);
  // The values just outside the five tabs are ignored, leaving -1, which means no tab has been
  // chosen yet.
  for (int bad : {-1, 5}) w.tabChanged(bad);
  EXPECT_EQ(w.currentTab(), -1);
  w.tabChanged(1);
  EXPECT_EQ(w.meterWidgetStack->currentIndex(), 4);
  QVariant saved;
  w.ppd_save(saved);
  // The tab index is saved, not the page index 4 it leads to.
  EXPECT_EQ(saved, QVariant(1));
  // Text that is no number falls back to tab 0. Tab 1 was current before, so the fallback is a
  // visible change.
  w.ppd_load(QVariant(QStringLiteral("nonsense")));
  EXPECT_EQ(w.currentTab(), 0);
  // Effect rows: units interleave at 28 pixels.
  QList<int> xs;
  for (CMeter* m : w.effectInOut1_4_frame->findChildren<CMeter*>())
    if (m->y() == 58) xs << m->x();
  // findChildren returns the meters in child order, not by position. Sorted, they stand 14 pixels
  // apart: one column of the units at 62, 90, 118 and 146, the other at 76, 104, 132 and 160.
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (QList<int>{62, 76, 90, 104, 118, 132, 146, 160}));
}

TEST_F(WindowsTest, InputModeReaddressesTheInputMeters) {
  MeterWindowHelper w;
  f.server->assignServerChannel(&w, 0);
  w.postInitialize(*f.server);
  drain();
  // Remembers the channel of each input meter before the switch, because the new address is the
  // same text for all 32 and only the channel tells them apart.
  QMap<CMeter*, int> channels;
  for (CMeter* m : w.input_meter_frame->findChildren<CMeter*>())
    channels[m] = NS_Bound::absoluteChannel(*m);
  ASSERT_EQ(channels.size(), 32);
  f.consoleWrite(kMeterSetup, 7, 0, 2);  // kMeterSetupModeInput: gate GR
  drain();
  ASSERT_EQ(f.model(kMeterSetup, 7, 0), 2);
  for (auto it = channels.begin(); it != channels.end(); ++it) {
    EXPECT_EQ(it.key()->namedAddress(), QStringLiteral("FEkMeterInputRaw/kMeterGateGR"));
    EXPECT_TRUE(it.key()->reductionMode());
    EXPECT_EQ(NS_Bound::absoluteChannel(*it.key()), it.value());
  }
  EXPECT_TRUE(w.gateGRButton1->isChecked());
  // The input mode must leave the stereo input meters alone.
  for (CMeter* m : w.stIn_meter_frame->findChildren<CMeter*>()) EXPECT_FALSE(m->reductionMode());
  // The pair mode moves no meter.
  f.consoleWrite(elem::kScenePairMode, 0, 0, 1);
  // Pairing renames channels in the surround editor's selector, but here each meter must keep the
  // channel it had at the start.
  drain();
  for (auto it = channels.begin(); it != channels.end(); ++it)
    EXPECT_EQ(NS_Bound::absoluteChannel(*it.key()), it.value());
}

}  // namespace
