// The Selected Channel window through the real window manager and server:
// following the selection with its debounce, main and pinned views, the
// layout per channel type, the sections' own behaviour and bad input.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <thread>
#include <QtTest/QTest>

#include "controls/BoundControl.h"
#include "controls/LabelDisplay.h"
#include "controls/Popup.h"
#include "graphs/CurveMath.h"
#include "graphs/EqCurve.h"
#include "documents/UndoStore.h"
#include "model/ElementIds.h"
#include "server/Notifiers.h"
#include "shell/Fonts.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/FaderScaleCheck.h"
#include "tests/support/GridLines.h"
#include "tests/support/QtTestHelpers.h"
#include "tests/support/TextFit.h"
#include "tests/windows/channel/ChannelFixture.h"
#include "windows/channel/SelectedChannel.h"

namespace {

class ChannelTest : public ::testing::Test {
 protected:
  // Lets the assignment timer fire.
  void applyPending(SelectedChannel* w) {
    waitFor([w] { return !w->assignmentPending(); }, 5000);
    f.settle();
  }
  void select(SelectedChannel* w, int channel) {
    w->handleChannelChange(channel);
    applyPending(w);
  }
  int boundChannel(const TMemProxy& p) { return NS_Bound::absoluteChannel(p); }
  int undoCount() { return f.undo() ? f.undo()->undoData().size() : -1; }
  ChannelFixture f;
  SelectedChannel* w_ = nullptr;
};

// ------------------------------------------------------------- following

TEST_F(ChannelTest, OpensOnInputFiveAtOnce) {
  SelectedChannel* w = f.openMain(4);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->assignmentCount(), 1);
  EXPECT_FALSE(w->assignmentPending());
  EXPECT_EQ(w->appliedType(), 0);
  EXPECT_EQ(w->size(), QSize(720, 578));
  EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("channelMatrix")), nullptr);
  EXPECT_EQ(w->frame21->x(), 0);
  EXPECT_EQ(w->faderPanel->x(), 543);
  EXPECT_EQ(boundChannel(*w->Fader), 4);
  EXPECT_FALSE(w->channelId().isValid());
  EXPECT_FALSE(w->property("channelId").isValid());
}

TEST_F(ChannelTest, ABurstRebindsOnceToTheLastChannel) {
  SelectedChannel* w = f.openMain(4);
  // A second binding changes nothing: the timer runs its slot once.
  w->postInitialize(*f.server);
  const int before = w->assignmentCount();
  w->popupMenu_2_3->dynamicPopup();
  ASSERT_NE(w->popupMenu_2_3->popupWindow(), nullptr);
  w->handleChannelChange(6);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(w->popupMenu_2_3->popupWindow(), nullptr);
  w->handleChannelChange(7);
  w->handleChannelChange(8);
  EXPECT_TRUE(w->assignmentPending());
  EXPECT_EQ(w->assignmentCount(), before);
  EXPECT_EQ(boundChannel(*w->Fader), 4);
  applyPending(w);
  EXPECT_EQ(w->assignmentCount(), before + 1);
  EXPECT_EQ(boundChannel(*w->Fader), 8);
  w->handleChannelChange(8);
  EXPECT_FALSE(w->assignmentPending());
}

TEST_F(ChannelTest, AChangeFromAnotherThreadIsAppliedOnTheGuiThread) {
  SelectedChannel* w = f.openMain(4);
  std::thread([w] { w->handleChannelChange(9); }).join();
  EXPECT_EQ(w->shownChannel(), 4);
  f.settle();
  applyPending(w);
  EXPECT_EQ(w->shownChannel(), 9);
  EXPECT_EQ(boundChannel(*w->Fader), 9);
}

TEST_F(ChannelTest, PinnedViewKeepsItsChannel) {
  SelectedChannel* main = f.openMain(4);
  SelectedChannel* pinned = f.openPinned(12);
  ASSERT_NE(pinned, nullptr);
  ASSERT_NE(pinned, main);
  EXPECT_EQ(pinned->property("channelId"), QVariant(12));
  EXPECT_EQ(pinned->shownChannel(), 12);
  f.server->setCurrentChannel(20);
  f.settle();
  applyPending(main);
  applyPending(pinned);
  EXPECT_EQ(pinned->property("channelId"), QVariant(12));
  EXPECT_EQ(pinned->shownChannel(), 12);
  EXPECT_EQ(main->shownChannel(), 20);
  // A pinned view offers no library; the main view does.
  EXPECT_TRUE(pinned->gate_libraryButton->isHidden());
  EXPECT_FALSE(pinned->gate_libraryButtonDisable->isHidden());
  EXPECT_TRUE(pinned->cs_libraryButton->isHidden());
  EXPECT_FALSE(main->cs_libraryButton->isHidden());
  EXPECT_TRUE(main->cs_libraryButtonDisable->isHidden());
}

TEST_F(ChannelTest, LibraryButtonsCallTheOpenersWithMinusOne) {
  SelectedChannel* w = f.openMain(0);
  w->cs_libraryButton->click();
  w->gate_libraryButton->click();
  w->comp_libraryButton->click();
  w->eq_libraryButton->click();
  EXPECT_EQ(f.manager.libraryCalls, (QList<QPair<int, int>>{{2, -1}, {3, -1}, {4, -1}, {5, -1}}));
}

// ------------------------------------------------------------- layout

TEST_F(ChannelTest, LayoutPerChannelType) {
  SelectedChannel* w = f.openMain(0);
  auto covered = [w](QWidget* s) { return w->shieldOf(s) != nullptr && s->isHidden(); };
  // Stereo input: the input-only sections are covered.
  select(w, 32);
  for (QWidget* s :
       {static_cast<QWidget*>(w->gateBlankGroup), static_cast<QWidget*>(w->compBlankGroup),
        static_cast<QWidget*>(w->gainMixGroup), static_cast<QWidget*>(w->delayBlankGroup),
        static_cast<QWidget*>(w->delayTimeGroup), static_cast<QWidget*>(w->insBlankGroup),
        static_cast<QWidget*>(w->pairBlank01), static_cast<QWidget*>(w->directBlankGroup)})
    EXPECT_TRUE(covered(s)) << s->objectName().toStdString();
  EXPECT_FALSE(covered(w->phaseBlankGroup));
  EXPECT_FALSE(covered(w->inputPatchBlank));
  EXPECT_EQ(w->size(), QSize(720, 578));
  // The gate, compressor and insert shields sit 5 pixels inside their section.
  EXPECT_EQ(w->shieldOf(w->gateBlankGroup)->geometry(),
            w->gateBlankGroup->geometry().adjusted(5, 5, -5, -5));
  EXPECT_EQ(w->shieldOf(w->phaseBlankGroup), nullptr);
  EXPECT_EQ(w->shieldOf(w->directBlankGroup)->geometry(), w->directBlankGroup->geometry());
  // AUX: narrow, grey small panel, direct out hidden without shield.
  select(w, 40);
  EXPECT_EQ(w->width(), 614);
  EXPECT_TRUE(covered(w->faderPanelSmall));
  EXPECT_EQ(w->shieldOf(w->faderPanelSmall)->palette().color(QPalette::Window),
            QColor(100, 100, 100));
  EXPECT_TRUE(w->directBlankGroup->isHidden());
  EXPECT_EQ(w->shieldOf(w->directBlankGroup), nullptr);
  EXPECT_FALSE(w->faderMuteGroupQX->isHidden());
  EXPECT_TRUE(w->inputGroupA_P->isHidden());
  // Stereo: solo, pair and link covered, the balance panel shown.
  select(w, 56);
  EXPECT_TRUE(covered(w->blankSoloGroup));
  EXPECT_TRUE(covered(w->pairBlank));
  EXPECT_TRUE(covered(w->linkGroup));
  EXPECT_FALSE(w->faderPanelSmallMatrix->isHidden());
  // Remote: only the remote frame; then an input shows all its rows again.
  select(w, 58);
  EXPECT_EQ(w->size(), QSize(193, 561));
  EXPECT_FALSE(w->remoteChannel->isHidden());
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  ASSERT_NE(sub, nullptr);
  select(w, 0);
  EXPECT_EQ(w->size(), QSize(720, 578));
  EXPECT_TRUE(w->remoteChannel->isHidden());
  EXPECT_GE(sub->contentsRect().height(), 578);
  // Input, ST IN, input: only the two permanent shields remain.
  select(w, 33);
  select(w, 1);
  const QList<QWidget*> shields = w->findChildren<QWidget*>(QStringLiteral("blankWidget"));
  EXPECT_EQ(shields.size(), 2);
  EXPECT_NE(w->shieldOf(w->auxBlankGroup), nullptr);
  EXPECT_NE(w->shieldOf(w->autoBlankGroup), nullptr);
}

// ------------------------------------------------------------- channel select, name, patch

TEST_F(ChannelTest, ChannelPopupFollowsThePairModes) {
  const Param mode = f.param("kScenePairMode", "kPairMode");
  SelectedChannel* w = f.openMain(0);
  EXPECT_EQ(w->cPopup7->labelList().mid(0, 2), (QStringList{"CH1", "CH2"}));
  f.consoleWrite(mode, 0, 1);
  EXPECT_EQ(w->cPopup7->labelList().mid(0, 2), (QStringList{"CH1", "CH17"}));
  EXPECT_EQ(w->cPopup7->calculateValueFromIndex(1), 1);
}

TEST_F(ChannelTest, InputPatchEntriesAndValues) {
  const Param in = f.param("kChannelInput", "kChannelIn");
  SelectedChannel* w = f.openMain(2);
  EXPECT_EQ(w->popupMenu->count(), 67);
  EXPECT_EQ(w->popupMenu->confirmKind, 100);
  EXPECT_EQ(w->popupMenu_2_4->confirmKind, 200);
  EXPECT_EQ(w->popupMenu_2_3->confirmKind, 500);
  EXPECT_EQ(w->sourcePopup_2->confirmKind, 600);
  EXPECT_EQ(w->cPopup7->confirmKind, 2000);
  EXPECT_EQ(w->popupMenu_2_4->count(), 67);
  EXPECT_EQ(w->popupMenu_2_4->calculateValueFromIndex(
                w->popupMenu_2_4->labelList().indexOf(QStringLiteral("ADAT1"))),
            41);
  const int adat3 = w->popupMenu->labelList().indexOf(QStringLiteral("ADAT3"));
  w->popupMenu->setSelection(adat3);
  f.settle();
  EXPECT_EQ(f.model(in, 2), 43);
  w->popupMenu->setSelection(w->popupMenu->labelList().indexOf(QStringLiteral("S1-3")));
  f.settle();
  EXPECT_EQ(f.model(in, 2), 27);
}

TEST_F(ChannelTest, NameEditing) {
  SelectedChannel* w = f.openMain(3);
  f.midi->clear();
  w->customname_display->setText(QStringLiteral("Drums"));
  w->handle_fixNameEdit();
  f.settle();
  EXPECT_TRUE(f.midi->messages().isEmpty());
  w->customname_display->setFocus();
  w->customname_display->clear();
  w->customname_display->insert(QStringLiteral("ABCDE"));
  w->handle_fixNameEdit();
  f.settle();
  EXPECT_EQ(w->nameObserver()->getName(false), QStringLiteral("ABCDE           "));
  w->customname_display->setText(QStringLiteral("zzz"));
  w->handle_abortNameEdit();
  EXPECT_EQ(w->customname_display->text(), QStringLiteral("ABCDE"));
}

// A remote channel shows its own name, in the name field and in the channel
// selector, not the one of the channel shown before it; the stereo channels
// share one name.
TEST_F(ChannelTest, RemoteChannelShowsItsOwnNameAfterAStereoChannel) {
  const Param remoteLong = f.param("kSetupRemoteUDFBCName", "kRemoteCNameLong1");
  const Param stereoLong = f.param("kStereoOutModuleName", "kStOutModuleNameLong1");
  const Param inputLong = f.param("kInputChannelName", "kChannelNameLong1");
  ASSERT_GE(remoteLong.element, 0);
  ASSERT_GE(stereoLong.element, 0);
  auto stored = [&](const Param& first, int channel) {
    QString name;
    for (int i = 0; i < 16; ++i)
      name += QChar(f.model(Param{first.element, first.param + i}, channel));
    return name.trimmed();
  };
  auto shown = [&] { return w_->customname_display->text().trimmed(); };
  w_ = f.openMain(56);
  const QString stereo = stored(stereoLong, 0);
  EXPECT_EQ(shown(), stereo);
  EXPECT_EQ(w_->cPopup7->text(), QStringLiteral("STEREO-L"));
  const struct {
    int channel;
    QString name;
    const char* label;  // the channel selector's text
  } steps[] = {{58, stored(remoteLong, 0), "RMT-1"},   {56, stereo, "STEREO-L"},
               {59, stored(remoteLong, 1), "RMT-2"},   {57, stored(stereoLong, 0), "STEREO-R"},
               {73, stored(remoteLong, 15), "RMT-16"}, {0, stored(inputLong, 0), "CH1"}};
  for (const auto& step : steps) {
    select(w_, step.channel);
    EXPECT_EQ(shown(), step.name) << step.channel;
    EXPECT_EQ(w_->cPopup7->text(), QLatin1String(step.label)) << step.channel;
    EXPECT_EQ(w_->shownChannel(), step.channel);
  }
}

// ------------------------------------------------------------- gate

TEST_F(ChannelTest, GateKeyInSelector) {
  const Param kind = f.param("kInputGate", "kGateKeyIn");
  const Param key = f.param("kInputGate", "kGateKeyCh");
  const Param aux = f.param("kInputGate", "kGateKeyAUX");
  SelectedChannel* w = f.openMain(13);
  f.consoleWrite(kind, 13, 1);
  f.consoleWrite(key, 13, 3);
  EXPECT_EQ(w->popupMenu_2->text(), QStringLiteral("CH16"));
  f.consoleWrite(kind, 13, 2);
  f.consoleWrite(aux, 13, 0);
  EXPECT_EQ(w->popupMenu_2->text(), QStringLiteral("AUX1"));
  // "Self" writes the kind only; one undo step restores all three.
  f.consoleWrite(key, 13, 5);
  f.consoleWrite(aux, 13, 4);
  const int undoBefore = undoCount();
  w->popupMenu_2->setSelection(0);
  f.settle();
  EXPECT_EQ(f.model(kind, 13), 0);
  EXPECT_EQ(f.model(key, 13), 5);
  EXPECT_EQ(f.model(aux, 13), 4);
  EXPECT_EQ(undoCount(), undoBefore + 1);
  f.server->performUndoRedo(true);
  f.settle();
  EXPECT_EQ(f.model(kind, 13), 2);
  // Channel 30: index 9 is AUX 1.
  select(w, 29);
  w->popupMenu_2->setSelection(9);
  f.settle();
  EXPECT_EQ(f.model(kind, 29), 2);
  EXPECT_EQ(f.model(aux, 29), 0);
  // The link switch empties undo and redo.
  w->linkOnOffButton->click();
  f.settle();
  EXPECT_EQ(undoCount(), 0);
  EXPECT_TRUE(f.undo()->redoData().isEmpty());
}

// ------------------------------------------------------------- EQ, compressor

TEST_F(ChannelTest, EqFilterModesAndAttenuator) {
  SelectedChannel* w = f.openMain(0);
  f.consoleWrite(f.param("kInputEQ", "kEQHPFOn"), 0, 1);
  f.consoleWrite(f.param("kInputEQ", "kEQLowQ"), 0, 44);
  EXPECT_EQ(w->q_low_display->text(), QStringLiteral("HPF"));
  EXPECT_EQ(w->g_low_display->text(), QStringLiteral("ON"));
  f.consoleWrite(f.param("kInputEQ", "kEQHPFOn"), 0, 0);
  EXPECT_EQ(w->g_low_display->text(), QStringLiteral("OFF"));
  f.consoleWrite(f.param("kInputAttenuator", "kAtt"), 0, -960);
  EXPECT_EQ(w->att_display->text(), QStringLiteral("-96.0dB"));
  // The attenuator knob is a list of 31 whole pictures, one per position: it keeps its
  // 27 x 27 and draws one of them.
  EXPECT_EQ(w->att->size(), QSize(27, 27));
  const QImage knob = w->att->grab().toImage();
  int drawn = 0;
  for (int y = 0; y < knob.height(); ++y)
    for (int x = 0; x < knob.width(); ++x) drawn += qAlpha(knob.pixel(x, y)) > 0;
  EXPECT_GT(drawn, 27 * 27 / 2);
}

// The seven-character values fit their labels (32 and 33 pixels) whole in the narrow
// face: the labels stand over the panel without an edge of their own, and
// the clear column after the last glyph takes no room.
TEST_F(ChannelTest, SevenCharacterValuesShowWholeInTheirLabels) {
  SelectedChannel* w = f.openMain(0);
  f.consoleWrite(f.param("kInputGate", "kGateThreshold"), 0, -260);
  f.consoleWrite(f.param("kInputEQ", "kEQLowQ"), 0, 41);
  f.consoleWrite(f.param("kInputEQ", "kEQHiQ"), 0, 42);
  f.settle();
  const struct {
    CLabelDisplay* label;
    const char* text;
  } cases[] = {{w->gate_threshold_display, "-26.0dB"},
               {w->q_low_display, "L.SHELF"},
               {w->q_high_display, "H.SHELF"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_LE(c.label->width(), 33);
    EXPECT_EQ(c.label->text(), QString::fromLatin1(c.text));
    EXPECT_EQ(c.label->drawnText(), QString::fromLatin1(c.text));
    EXPECT_TRUE(EditorFonts::glyphsApart(c.label->drawingFont(), c.label->drawnText()));
    const std::vector<TextFitMiss> misses = textFitMisses(c.label);
    EXPECT_TRUE(misses.empty()) << qPrintable(describe(misses));
  }
}

TEST_F(ChannelTest, CompressorTypeKneeAndOrder) {
  const Param type = f.param("kInputComp", "kCompType");
  const Param gain = f.param("kInputComp", "kCompGain");
  const Param knee = f.param("kInputComp", "kCompKnee");
  SelectedChannel* w = f.openMain(0);
  f.consoleWrite(gain, 0, 0);
  f.consoleWrite(type, 0, 3);
  EXPECT_EQ(w->sc_comp_type->text(), QStringLiteral("COMPANDER(S)"));
  EXPECT_EQ(w->outgain_display->text(), QStringLiteral("-18.0dB"));
  f.midi->clear();
  w->handle_compTypeChange(1);
  EXPECT_EQ(w->outgain_display->text(), QStringLiteral("0.0dB"));
  EXPECT_EQ(f.model(type, 0), 3);
  EXPECT_TRUE(f.midi->messages().isEmpty());
  f.consoleWrite(type, 0, 0);
  f.consoleWrite(knee, 0, 0);
  select(w, 1);
  select(w, 0);
  EXPECT_EQ(w->comp_knee_display->text(), QStringLiteral("HARD"));
  f.consoleWrite(type, 0, 2);
  f.consoleWrite(knee, 0, 89);
  select(w, 1);
  select(w, 0);
  EXPECT_EQ(w->comp_knee_display->text(), QStringLiteral("90dB"));
  // Compressor and insert both at PreFad: the order popup is usable; the
  // insert at Pre EQ covers it.
  f.consoleWrite(f.param("kInputComp", "kCompLocComp"), 0, 1);
  f.consoleWrite(f.param("kInputInsert", "kInsertLocInsert"), 0, 1);
  w->updateOrderPopup();
  EXPECT_TRUE(w->order_disable->isHidden());
  w->popupMenu_2_5->setSelection(0);
  f.settle();
  EXPECT_FALSE(w->order_disable->isHidden());
}

// ------------------------------------------------------------- groups, pair

TEST_F(ChannelTest, GroupPressPushesOneSnapshotOfItsKind) {
  const Param fader3 = f.param("kInputGroup", "kInGroupFader3");
  SelectedChannel* w = f.openMain(0);
  const int before = undoCount();
  QTest::mouseClick(w->radioC, Qt::LeftButton);
  f.settle();
  EXPECT_EQ(undoCount(), before + 1);
  EXPECT_EQ(f.model(fader3, 0), 1);
  f.server->performUndoRedo(true);
  f.settle();
  EXPECT_EQ(f.model(fader3, 0), 0);
  // The output groups of an AUX: one snapshot of the four mute groups.
  select(w, 41);
  const Param mute2 = f.param("kAUXOutGroup", "kBusGroupMute2");
  const int outBefore = undoCount();
  QTest::mouseClick(w->radioV, Qt::LeftButton);
  f.settle();
  EXPECT_EQ(undoCount(), outBefore + 1);
  EXPECT_EQ(f.model(mute2, 1), 1);
}

// The radioV snapshot holds the four output mute groups, all of them and
// nothing else: undo puts every mute group back and leaves the fader groups.
TEST_F(ChannelTest, RadioVUndoStepHoldsExactlyTheFourMuteGroups) {
  Param mute[4], fader[4];
  for (int i = 0; i < 4; ++i) {
    const QByteArray n = QByteArray::number(i + 1);
    mute[i] = f.param("kAUXOutGroup", ("kBusGroupMute" + n).constData());
    fader[i] = f.param("kAUXOutGroup", ("kBusGroupFader" + n).constData());
    ASSERT_GE(mute[i].element, 0);
    ASSERT_GE(fader[i].element, 0);
  }
  const int aux = 1;  // AUX 2, window channel 41
  // A channel is in one mute group at a time: group 1 before the press.
  const int before[4] = {1, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    f.consoleWrite(fader[i], aux, 0);
    f.consoleWrite(mute[i], aux, before[i]);
  }
  SelectedChannel* w = f.openMain(41);
  const int entries = undoCount();
  QTest::mouseClick(w->radioV, Qt::LeftButton);
  f.settle();
  ASSERT_EQ(undoCount(), entries + 1);
  EXPECT_EQ(f.model(mute[1], aux), 1);
  // Changes after the press that the step did not make: another mute group
  // and a fader group.
  f.consoleWrite(mute[3], aux, 1);
  f.consoleWrite(fader[2], aux, 1);
  ASSERT_EQ(f.model(mute[3], aux), 1);
  ASSERT_EQ(f.model(fader[2], aux), 1);
  f.server->performUndoRedo(true);
  f.settle();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(f.model(mute[i], aux), before[i]) << "mute " << i + 1;
    EXPECT_EQ(f.model(fader[i], aux), i == 2 ? 1 : 0) << "fader " << i + 1;
  }
}

// A character above 255 in a name is written as 0 in its place (the model
// keeps the nearest character it holds); the rest of the name keeps its
// places and blanks fill it to 16. The name field itself refuses such
// characters.
TEST_F(ChannelTest, ACharacterAbove255IsStoredAsZero) {
  const Param long1 = f.param("kInputChannelName", "kChannelNameLong1");
  ASSERT_GE(long1.element, 0);
  SelectedChannel* w = f.openMain(2);
  w->customname_display->setFocus();
  w->customname_display->clear();
  w->customname_display->insert(QString::fromUtf8("\u20AC"));
  EXPECT_FALSE(w->customname_display->isModified());
  w->nameObserver()->setName(false, QString::fromUtf8("A\u20ACB\u00E9"));
  f.settle();
  const Param second{long1.element, long1.param + 1};
  const int low = f.server->getIndParamMin(unsigned(second.element), unsigned(second.param), 2);
  const int high = f.server->getIndParamMax(unsigned(second.element), unsigned(second.param), 2);
  const int want[16] = {'A', qBound(low, 0, high),
                        'B', qBound(low, 0xE9, high),
                        ' ', ' ',
                        ' ', ' ',
                        ' ', ' ',
                        ' ', ' ',
                        ' ', ' ',
                        ' ', ' '};
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(f.model(Param{long1.element, long1.param + i}, 2), want[i]) << i;
  // The observer reads back what the model holds.
  EXPECT_EQ(w->nameObserver()->getName(false).at(0), QLatin1Char('A'));
  EXPECT_EQ(w->nameObserver()->getName(false).at(1).unicode(), want[1]);
}

TEST_F(ChannelTest, FollowSurroundPairIsRefused) {
  const Param fs = f.param("kAUXPair", "kPairFS");
  ASSERT_GE(fs.param, 0);
  QList<int> dialogs;
  SelectedChannel* w = f.openMain(42);
  w->setPairingDialog([&dialogs](int ch, QWidget*) { dialogs << ch; });
  // AUX pairs follow the surround mode only in a surround mode.
  f.write(f.param("kSceneSurroundMode", "kSurroundMode"), 0, 2);
  f.write(fs, 2, 1);
  ASSERT_EQ(f.model(fs, 2), 1);
  const int hold = f.server->windowCommandHold();
  w->doPairing(42);
  EXPECT_EQ(f.dialogs.texts, QStringList{"AUX3 and AUX4 are Follow Surround."});
  EXPECT_TRUE(dialogs.isEmpty());
  EXPECT_EQ(f.server->windowCommandHold(), hold);
  select(w, 5);
  w->doPairing(5);
  EXPECT_EQ(dialogs, QList<int>{5});
  EXPECT_EQ(f.server->windowCommandHold(), hold);
}

// ------------------------------------------------------------- insert out

TEST_F(ChannelTest, InsertOutSearch) {
  const Param slot = f.param("kSlotOutput", "kSlotOut1");
  const Param omni = f.param("kOmniOutput", "kOmniOut");
  const Param fx1 = f.param("kEffectInput", "kEffectIn1");
  const Param fx2 = f.param("kEffectInput", "kEffectIn2");
  SelectedChannel* w = f.openMain(0);
  auto slotOut = [&](int n) { return Param{slot.element, slot.param + n - 1}; };
  f.consoleWrite(slotOut(3), 0, 31);  // S1-3
  EXPECT_EQ(w->getInsertOutPatch(), 11);
  EXPECT_EQ(w->popupMenu_2_3->text(), QStringLiteral("S1-3"));
  f.consoleWrite(slotOut(3), 0, 0);
  f.consoleWrite(slotOut(2), 2, 31);  // USB-2
  f.consoleWrite(omni, 1, 31);        // OMNI2
  EXPECT_EQ(w->getInsertOutPatch(), -26);
  EXPECT_EQ(w->popupMenu_2_3->text(), QStringLiteral("USB-2"));
  f.consoleWrite(slotOut(2), 2, 0);
  f.consoleWrite(omni, 1, 0);
  f.consoleWrite(slotOut(8), 1, 31);  // ADAT8
  f.consoleWrite(fx1, 1, 13);         // FX2-1
  EXPECT_EQ(w->getInsertOutPatch(), -8);
  f.consoleWrite(slotOut(8), 1, 0);
  f.consoleWrite(fx1, 1, 0);
  // Bus 1 and stereo R by their own numbers.
  select(w, 48);
  f.consoleWrite(slotOut(1), 0, 127);
  EXPECT_EQ(w->getInsertOutPatch(), 9);
  f.consoleWrite(slotOut(1), 0, 0);
  f.consoleWrite(fx1, 0, 109);
  EXPECT_EQ(w->getInsertOutPatch(), 47);
  f.consoleWrite(fx1, 0, 0);
  select(w, 57);
  f.consoleWrite(slotOut(1), 0, 156);
  EXPECT_EQ(w->getInsertOutPatch(), 9);
  f.consoleWrite(slotOut(1), 0, 0);
  f.consoleWrite(fx2, 0, 138);
  EXPECT_EQ(w->getInsertOutPatch(), 48);
  f.consoleWrite(fx2, 0, 0);
  // OMNI3 clears S1-1 and FX1-2, then writes 31 + k to omni channel 2.
  select(w, 5);
  f.consoleWrite(slotOut(1), 0, 36);
  f.consoleWrite(fx2, 0, 18);
  QString name;
  EXPECT_EQ(w->popupMenu_2_3->insertOutSource(43, name), 0);
  w->popupMenu_2_3->setSelection(43);
  f.settle();
  EXPECT_EQ(f.model(slotOut(1), 0), 0);
  EXPECT_EQ(f.model(fx2, 0), 0);
  EXPECT_EQ(f.model(omni, 2), 36);
  EXPECT_EQ(w->popupMenu_2_3->text(), QStringLiteral("OMNI3"));
  // The question of kind 500 reads the destination by this list.
  EXPECT_EQ(w->popupMenu_2_3->insertOutSource(43, name), 36);
  select(w, 6);
  w->popupMenu_2_3->dynamicPopup();
  CPopupItem* grid = w->popupMenu_2_3->popupWindow();
  ASSERT_NE(grid, nullptr);
  QString question;
  EXPECT_TRUE(grid->charInsOutPatchConfirm(question, 6, grid->label(43), f.server.get()));
  EXPECT_TRUE(question.startsWith(QStringLiteral("Change Patch? CH7 Insert OUT : OMNI3\n")))
      << question.toStdString();
  EXPECT_TRUE(question.contains(QStringLiteral("Already Patched to OMNI3")));
  grid->cancelClose();
  // One notifier per channel of each destination element, on fixed channels.
  QStringList slot1;
  for (CSimpleNotifier* n : w->findChildren<CSimpleNotifier*>())
    if (n->namedAddress().endsWith(QLatin1String("kSlotOutput/kSlotOut1")))
      slot1 << n->namedAddress();
  EXPECT_EQ(slot1, (QStringList{"00kSlotOutput/kSlotOut1", "01kSlotOutput/kSlotOut1",
                                "02kSlotOutput/kSlotOut1"}));
}

// ------------------------------------------------------------- AUX, fader panel

TEST_F(ChannelTest, AuxRowsFollowPairsAndTypes) {
  const Param pair = f.param("kAUXPair", "kPair");
  const Param on1 = f.param("kInputAUX", "kAUX1On");
  SelectedChannel* w = f.openMain(0);
  f.consoleWrite(pair, 1, 1);
  const SELCH_AUX_SEND_OBJ& row2 = w->auxRow(1);
  EXPECT_FALSE(row2.auxPan->isHidden());
  EXPECT_EQ(row2.auxPan->namedAddress(), QStringLiteral("FEkInputAUXPan/kAUX0102Pan"));
  EXPECT_FALSE(row2.auxPanLabel->isHidden());
  EXPECT_EQ(row2.auxPanLabel->text(), QStringLiteral("PAN"));
  EXPECT_EQ(row2.auxStr->text(), QStringLiteral("Center"));
  EXPECT_EQ(row2.auxBack->getCurrentImageID(), 2);
  EXPECT_TRUE(row2.auxDial->isHidden());
  EXPECT_FALSE(w->auxRow(0).auxDial->isHidden());
  // AUX 9-12 are never visible.
  EXPECT_TRUE(w->auxBlankGroup->isHidden());
  EXPECT_NE(w->shieldOf(w->auxBlankGroup), nullptr);
  // A send switched off reads "Off", and its dial keeps its level's frame faded into the panel:
  // no pixel of its arc in the lit orange of a live send's.
  const auto litArc = [](QWidget* dial) {
    const QImage img = dial->grab().toImage();
    int lit = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb c = img.pixel(x, y);
        lit += qRed(c) > 180 && qRed(c) - qBlue(c) > 100;
      }
    return lit;
  };
  CDial* dial1 = w->auxRow(0).auxDial;
  f.consoleWrite(f.param("kInputAUX", "kAUX1Level"), 0, 800);
  const int live = litArc(dial1);
  EXPECT_GT(live, 20);
  f.consoleWrite(on1, 0, 0);
  EXPECT_EQ(w->auxDisplay1->text(), QStringLiteral("Off"));
  EXPECT_EQ(litArc(dial1), 0);
  f.consoleWrite(on1, 0, 1);
  EXPECT_EQ(litArc(dial1), live);
}

TEST_F(ChannelTest, DirectOutValues) {
  const Param direct = f.param("kDirectOut", "kDirectOutIndex");
  SelectedChannel* w = f.openMain(0);
  w->sourcePopup_2->setSelection(w->sourcePopup_2->labelList().indexOf(QStringLiteral("ADAT-1")));
  f.settle();
  EXPECT_EQ(f.model(direct, 0), 17);
  w->sourcePopup_2->setSelection(w->sourcePopup_2->labelList().indexOf(QStringLiteral("S1-1")));
  f.settle();
  EXPECT_EQ(f.model(direct, 0), 1);
}

TEST_F(ChannelTest, OnButtonGreysWhileAnotherChannelIsSoloed) {
  SelectedChannel* w = f.openMain(0);
  // The DSP stage follows the ON key.
  f.write(Param{elem::kInputChannelOn, 0}, 0, 0);
  f.write(Param{elem::kInputChannelOn, 0}, 0, 1);
  ASSERT_EQ(f.model(f.param("kInputChannelDSPOn", "kChannelOn"), 0), 1);
  f.consoleWrite(f.param("kSetupSolo", "kSoloStatus"), 0, 1);
  f.consoleWrite(f.param("kBackupSolo", "kSoloInOutGlobal"), 0, 0);
  f.consoleWrite(f.param("kBackupSolo", "kSoloGlobal"), 0, 1);
  EXPECT_FALSE(w->onButton_Gray->isHidden());
  EXPECT_TRUE(w->onButton->isHidden());
  f.consoleWrite(f.param("kSetupSoloChOn", "kSoloChSafe"), 0, 1);
  EXPECT_TRUE(w->onButton_Gray->isHidden());
  EXPECT_FALSE(w->onButton->isHidden());
}

TEST_F(ChannelTest, SampleRateChangeReEmitsSixDials) {
  SelectedChannel* w = f.openMain(0);
  QList<QSignalSpy*> spies;
  for (CDial* d : {w->inut_delay_time, w->gate_attack, w->gate_decay, w->gate_hold, w->comp_attack,
                   w->comp_release})
    spies << new QSignalSpy(d, &CDial::textualValueChange);
  w->handle_sampleFreqChanged(0);
  for (QSignalSpy* s : spies) EXPECT_EQ(s->count(), 1);
  qDeleteAll(spies);
  w->matrixSetVisible(true);  // inert once the matrix is gone
  EXPECT_EQ(w->width(), 720);
}

// The scale beside the fader marks the levels where the cap shows them: at every value where the
// fader's law gives a mark's level, the read-out is that level and the cap's index line stands on
// the mark's tick (inputs and stereo inputs to +10 dB, AUX, buses and the stereo channels to 0 dB).
TEST_F(ChannelTest, TheFaderScaleMarksEveryLevelWhereTheCapShowsIt) {
  const fader_scale::Scale toTen = fader_scale::toTen(), toZero = fader_scale::toZero();
  const struct {
    int channel;
    const char* kind;
    const fader_scale::Scale& scale;
  } cases[] = {{0, "input", toTen},
               {32, "stereo input", toTen},
               {40, "AUX", toZero},
               {48, "bus", toZero},
               {56, "stereo", toZero}};
  SelectedChannel* w = f.openMain(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    select(w, c.channel);
    ASSERT_FALSE(w->Fader->isHidden());
    // The ticks right of the fader stand one column clear of it.
    fader_scale::expectIndexLineOnEveryTick(
        *w->Fader, w->faderScaleState->lookupPixmapInCache().toImage(), w->Fader->pos(),
        w->Fader->geometry().right() + 2, c.scale, *w->fader_display_sc);
  }
}

// The EQ grid's frequency lines stand where the curve draws those frequencies: the curve's point
// of a frequency is its index in the console's list of EQ frequencies.
TEST_F(ChannelTest, TheEqGridStandsWhereTheCurveDrawsItsFrequencies) {
  SelectedChannel* w = f.openMain(0);
  const CEqCurve& curve = *w->cEqCurve2;
  const QImage grid = curve.backgroundPicture().toImage();
  ASSERT_EQ(grid.size(), curve.size());
  QStringList frequencies;
  ASSERT_TRUE(static_cast<const TMemAPIBasic&>(*f.server).stringTable(12, frequencies));
  const QStringList marks = {"50.0Hz",  "100Hz",   "200Hz",   "500Hz",
                             "1.00kHz", "2.00kHz", "5.00kHz", "10.0kHz"};
  const QVector<int> lines = verticalGridLines(grid);
  ASSERT_EQ(lines.size(), marks.size());
  for (int k = 0; k < marks.size(); ++k) {
    const int point = frequencies.indexOf(marks[k]);
    ASSERT_GE(point, 0) << marks[k].toStdString();
    EXPECT_LE(std::abs(lines[k] - NS_Curves::eqPointX(point, curve.width())), 1)
        << marks[k].toStdString() << " line at x " << lines[k];
  }
}

// ------------------------------------------------------------- bad input

TEST_F(ChannelTest, BadInputTable) {
  WarningTrap trap;
  SelectedChannel* w = f.openMain(0);
  for (int t : {-1, 2, 255}) {
    w->handle_gateTypeChange(t);
    EXPECT_EQ(w->sc_gate_type->text(), QStringLiteral("WRONG")) << t;
  }
  w->handle_compTypeChange(7);
  EXPECT_EQ(w->sc_comp_type->text(), QStringLiteral("WRONG"));
  // Tables 52 and 53 (the second block's pair mode 1) do not exist: the
  // channel list is empty and nothing is written.
  f.midi->clear();
  w->cPopup7->setTableId(52);
  w->cPopup7->setSelectText(0);
  EXPECT_TRUE(w->cPopup7->labelList().isEmpty());
  w->cPopup7->setSelection(1);
  f.settle();
  EXPECT_TRUE(f.midi->messages().isEmpty());
  // Any non-zero AUX type is fixed, any non-zero pair value paired.
  f.consoleWrite(f.param("kAUXType", ""), 2, 5);
  EXPECT_EQ(w->auxRow(2).auxStr->text(), QStringLiteral("FIXED"));
  EXPECT_FALSE(w->auxRow(2).auxFixDial->isHidden());
  f.consoleWrite(f.param("kAUXPair", "kPair"), 3, 3);
  EXPECT_FALSE(w->auxRow(3).auxPan->isHidden());
  // A notifier row outside 0-7 does nothing.
  CSimpleNotifier* outside =
      CSimpleNotifier::Create(*f.server, w, QStringLiteral("09kAUXPair"), 0, nullptr);
  w->handle_auxTypeChanged(1, outside);
  w->handle_auxPairChanged(1, outside);
  w->handle_auxTypeChanged(1, nullptr);
  select(w, 29);
  // A choice past its list writes nothing.
  f.midi->clear();
  w->popupMenu_2->setSelection(40);
  w->popupMenu->setSelection(999);
  w->handle_InsertOutSelect(999, w->popupMenu_2_3);
  f.settle();
  EXPECT_TRUE(f.midi->messages().isEmpty());
  // Negative channels leave the window alone; 74 changes no layout.
  w->handleChannelChange(-3);
  EXPECT_FALSE(w->assignmentPending());
  EXPECT_EQ(w->shownChannel(), 29);
  select(w, 74);
  EXPECT_EQ(w->appliedType(), 0);
  EXPECT_EQ(w->size(), QSize(720, 578));
  // A remote channel has no insert-out number.
  select(w, 60);
  f.midi->clear();
  EXPECT_EQ(w->getInsertOutPatch(), 0);
  EXPECT_EQ(w->popupMenu_2_3->text(), QStringLiteral("NONE"));
  w->handle_InsertOutSelect(10, w->popupMenu_2_3);
  EXPECT_FALSE(w->clearInsertOutPatch());
  f.settle();
  EXPECT_TRUE(f.midi->messages().isEmpty());
  // Pairing ignores channels outside 0-71.
  QList<int> dialogs;
  w->setPairingDialog([&dialogs](int ch, QWidget*) { dialogs << ch; });
  w->doPairing(-1);
  w->doPairing(72);
  EXPECT_TRUE(dialogs.isEmpty());
  // Typed names: 16 characters at most; characters above 255 are stored as 0.
  select(w, 0);
  w->customname_display->setFocus();
  w->customname_display->clear();
  w->customname_display->insert(QStringLiteral("AB0123456789abcdefgh"));
  w->handle_fixNameEdit();
  f.settle();
  EXPECT_EQ(w->nameObserver()->getName(false), QStringLiteral("AB0123456789abcd"));
  w->nameObserver()->setName(false, QString::fromUtf8("A\u20ACB"));
  f.settle();
  const QString stored = w->nameObserver()->getName(false);
  EXPECT_TRUE(stored.startsWith(QLatin1Char('A')));
  EXPECT_NE(stored.at(1), QChar(0x20AC));
  for (const QString& m : WarningTrap::list())
    EXPECT_FALSE(m.contains(QLatin1String("address"), Qt::CaseInsensitive)) << m.toStdString();
}

}  // namespace
