// The mixer layer window and its channel strips, driven through the real
// parameter server: channel mapping per layer, pair mode, stereo-input keys
// and the remote layer; evaluation coalescing; section stacking and the saved
// layout; the patch popups; connections that must exist once; bad input.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <memory>

#include "model/ElementIds.h"
#include "server/MemAPI.h"
#include "server/MemProxy.h"
#include "server/Notifiers.h"
#include "shell/MessageBox.h"
#include "tests/support/ControlsTestSupport.h"
#include "tests/support/QtTestHelpers.h"
#include "tests/windows/mixer/MixerFixture.h"
#include "windows/mixer/MainMixerLayerWindow.h"

namespace {

// The plain int base lets these names pass directly as the element argument of write() and
// consoleWrite().
enum : int {
  kRemoteElement = elem::kSetupRemote,
  kAssignBank = elem::kSetupUserAssignLayer,
  kAssignable = elem::kUserAssignableLayer,
  kKeySelect = elem::kBackupKeySelect,
  kPairMode = elem::kScenePairMode
};

class MixerTest : public MixerWindowFixture {
 protected:
  // Sets one parameter on the server without draining. A test that changes state while a window is
  // open must call drain() or setLayer() before it looks at the strips.
  void write(int element, int param, int channel, int value) {
    f.server->setIndParam(element, param, channel, value, f.server->dirtyAllFlags(), ePostNone);
  }
};

// One row of the mapping table: the modes and position to set up, then the channel number and
// index text the strip at that position must show.
struct MappingCase {
  int layer;
  bool pair;
  int stInKey;
  int position;
  int channel;
  const char* text;
};

TEST_F(MixerTest, PositionsMapToChannelsByLayerPairAndKeys) {
  // With pair mode on, position 5 takes channel 2 * 5 = 10 on layer 0 and 2 * 5 + 1 = 11 on layer
  // 1, while the text still counts positions: 6, then 16 + 6 = 22. Positions from 16 on layers 0
  // and 1 are stereo inputs, two channels each, so position 19 starts at 32 + 2 * 3 = 38.
  const MappingCase cases[] = {{0, false, 0, 5, 5, "6"},      {0, true, 0, 5, 10, "6"},
                               {1, true, 0, 5, 11, "22"},     {0, false, 0, 16, 32, "ST1L"},
                               {0, false, 1, 16, 33, "ST1R"}, {2, false, 0, 0, 40, "AUX1"},
                               {2, false, 0, 8, 48, "BUS1"},  {1, false, 0, 19, 38, "ST4L"}};
  // One window follows the modes the console writes.
  auto w = open();
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(QStringLiteral("layer %1 position %2").arg(c.layer).arg(c.position).toStdString());
    // Both modes are written for every row, also when off, because the window and server live on
    // between rows and an earlier row's pair mode or key would otherwise carry over.
    f.consoleWrite(kPairMode, 0, 0, c.pair ? 1 : 0);
    f.consoleWrite(kKeySelect, 38, 0, c.stInKey);
    drain();
    setLayer(*w, c.layer);
    ChannelStrip* s = strip(*w, c.position);
    EXPECT_EQ(s->channel(), c.channel);
    EXPECT_EQ(s->chIndex_display->text(), QLatin1String(c.text));
    const bool stereoInput = c.channel >= 32 && c.channel <= 39;
    // Only the stereo inputs, channels 32 to 39, own a second meter. This is an assertion that
    // stops the test, since the branch below dereferences rightMeter().
    ASSERT_EQ(s->rightMeter() != nullptr, stereoInput);
    if (stereoInput) {
      EXPECT_EQ(s->meter->chMode(), CMeter::evenCh);
      EXPECT_EQ(s->rightMeter()->chMode(), CMeter::oddCh);
    }
    if (c.layer == 2) {
      // Input-only processing controls are not shown on AUX and bus strips.
      for (QWidget* inputOnly :
           {static_cast<QWidget*>(s->chnlDirectButton), static_cast<QWidget*>(s->sourcePopup_2),
            static_cast<QWidget*>(s->routingTextSlider)})
        EXPECT_TRUE(inputOnly->isHidden()) << inputOnly->objectName().toStdString();
      EXPECT_TRUE(s->pan->isHidden());
      EXPECT_TRUE(s->surroundFrame->isHidden());
      EXPECT_TRUE(s->display_common->isHidden());
    }
  }
}

// The layer stays the same here, so only the server's report of the changed key can move the strip
// from channel 32 to 33. The strip pointer is fetched once: the same object must be re-evaluated,
// not replaced.
TEST_F(MixerTest, StereoInputKeyReEvaluatesTheStrip) {
  write(kKeySelect, 38, 0, 0);
  auto w = open();
  setLayer(*w, 0);
  ChannelStrip* s = strip(*w, 16);
  EXPECT_EQ(s->channel(), 32);
  f.consoleWrite(kKeySelect, 38, 0, 1);
  drain();
  EXPECT_EQ(s->channel(), 33);
  EXPECT_EQ(s->chIndex_display->text(), QStringLiteral("ST1R"));
  EXPECT_NE(s->rightMeter(), nullptr);
}

// Remote target 2 gives position p the channel 58 + p, so the last one, position 15, has channel
// 73 and reads RMT-16. The name is fixed text here and must not be editable.
TEST_F(MixerTest, RemoteLayerWithDawTargetShowsOnlyNames) {
  write(kRemoteElement, 0, 0, 2);
  auto w = open();
  setLayer(*w, 3);
  for (int p = 0; p < 16; ++p) {
    ChannelStrip* s = strip(*w, p);
    EXPECT_EQ(s->channel(), 58 + p);
    EXPECT_EQ(s->chIndex_display->text(), QStringLiteral("RMT-%1").arg(p + 1));
    EXPECT_EQ(s->chName_display->text(), QStringLiteral("DAW"));
    EXPECT_TRUE(s->chName_display->isReadOnly());
    for (QWidget* hidden : {static_cast<QWidget*>(s->fader), static_cast<QWidget*>(s->select),
                            static_cast<QWidget*>(s->solo), static_cast<QWidget*>(s->meter),
                            static_cast<QWidget*>(s->on), static_cast<QWidget*>(s->fader_display)})
      EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
  }
}

TEST_F(MixerTest, RemoteUserFadersObserveTheBanksNames) {
  write(kRemoteElement, 0, 0, 1);
  // Bank 0 writes its channel " 0": a blank reads as the digit 0.
  for (int bank : {2, 0}) {
    SCOPED_TRACE(bank);
    // The bank is stored before a new window is opened, so each pass checks a first binding rather
    // than a change of bank.
    write(kRemoteElement, 1, 0, bank);
    auto w = open();
    setLayer(*w, 3);
    ChannelStrip* s = strip(*w, 0);
    ASSERT_NE(s->nameObserver(), nullptr);
    EXPECT_TRUE(s->nameObserver()->namedAddress().startsWith(
        QString::asprintf("%2X", 16 * bank) + QLatin1String("kSetupRemoteUDFBCName")));
    // The address prefix is the first channel in two hexadecimal digits: bank 2 starts at 16 * 2 =
    // 32, written as 20. The observer's channel and range base must add up to the same 32.
    EXPECT_EQ(s->nameObserver()->channel() + s->nameObserver()->rangeBase(), 16 * bank);
    EXPECT_FALSE(s->fader->isHidden());
  }
}

TEST_F(MixerTest, AssignableLayerCodesMapToChannels) {
  write(kRemoteElement, 0, 0, 5);
  write(kAssignBank, 0, 0, 1);
  // Each pair is a code and the channel expected at position 0. Codes 1 to 32 give code - 1, 97 to
  // 104 give code - 49, 105 to 112 give code - 65, 121 to 124 give 32 + 2 * (code - 121), and 125
  // to 136 give code - 51. The last four codes belong to no range and fall back to 58, the
  // position's plain remote channel.
  const int codes[][2] = {{125, 74}, {1, 0},    {32, 31},  {97, 48},  {104, 55},
                          {105, 40}, {112, 47}, {121, 32}, {124, 38}, {136, 85},
                          {0, 58},   {50, 58},  {137, 58}, {255, 58}};
  // One window follows each code the console writes.
  auto w = open();
  setLayer(*w, 3);
  for (const auto& c : codes) {
    SCOPED_TRACE(c[0]);
    f.consoleWrite(kAssignable, 0, 1, c[0]);
    drain();
    EXPECT_EQ(strip(*w, 0)->channel(), c[1]);
  }
  // The table ended on a code that falls back to channel 58, so the first group code is written
  // again before its texts and fader binding are checked.
  f.consoleWrite(kAssignable, 0, 1, 125);
  drain();
  ChannelStrip* s = strip(*w, 0);
  EXPECT_EQ(s->chIndex_display->text(), QStringLiteral("GroupA"));
  EXPECT_EQ(s->chName_display->text(), QStringLiteral("GrpA"));
  EXPECT_TRUE(s->chName_display->isReadOnly());
  EXPECT_EQ(s->fader->namedAddress(), QStringLiteral("00kInFaderGrpMaster/kFader"));
  EXPECT_TRUE(s->fader->isBound());
  // Code 125 is the first of its range, so the fader must address entry 0 of the group masters.
  EXPECT_EQ(s->fader->channel() + s->fader->rangeBase(), 0);
  EXPECT_TRUE(s->select->isHidden());
}

// The window is a slave, so it takes no layer from the console and its strips have not been
// evaluated before the first setLayer(). That gives the counts below a known start of zero.
TEST_F(MixerTest, LayerChangesCoalesceAndTheRecordFollowsTheRemoteLayer) {
  auto w = open(true);
  ChannelStrip* s = strip(*w, 0);
  EXPECT_EQ(s->evaluationCount(), 0);
  w->setLayer(0);
  w->setLayer(1);
  w->setLayer(3);
  // One pass of posted events only, instead of drain(), so that the single evaluation for the
  // three layer changes can be counted before any that it requests itself.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(s->evaluationCount(), 1);
  EXPECT_EQ(s->layer(), 3);
  drain();
  EXPECT_EQ(s->evaluationCount(), 2);  // the first binding's reports ask once more
  EXPECT_TRUE(s->hasRemoteRecord());
  setLayer(*w, 1);
  // A later layer change costs exactly one evaluation, and leaving layer 3 drops the remote
  // record, which must come back on return.
  EXPECT_EQ(s->evaluationCount(), 3);
  EXPECT_FALSE(s->hasRemoteRecord());
  setLayer(*w, 3);
  EXPECT_TRUE(s->hasRemoteRecord());
}

TEST_F(MixerTest, SectionsStackAndSizeTheWindow) {
  auto w = open();
  ChannelStrip* s = strip(*w, 0);
  EXPECT_EQ(s->getNumLayers(), 10);
  EXPECT_TRUE(s->AUX9_12->isHidden());
  EXPECT_EQ(w->group()->size(), QSize(740, 610));
  // The window may grow no larger than the group plus 4 pixels in each direction.
  EXPECT_EQ(w->maximumSize(), QSize(744, 614));
  EXPECT_EQ(s->GetLayerName(0), QStringLiteral("Source"));
  EXPECT_EQ(s->GetLayerName(9), QStringLiteral("AUX5_8"));
  // The shared AUX caption stays while either section 8 or 9 is open and goes when both are
  // collapsed. Collapsing on one strip is enough for the group to lose the 74 pixels of the two
  // sections.
  s->collapseLayer(8, true);
  EXPECT_FALSE(s->AuxTxt->isHidden());
  s->collapseLayer(9, true);
  EXPECT_TRUE(s->AuxTxt->isHidden());
  EXPECT_EQ(w->group()->height(), 610 - 74);
}

TEST_F(MixerTest, SavedLayoutKeepsMaskAndLayer) {
  auto w = open(true);
  // The saved number holds the layer in its top byte and one bit per hidden section below it.
  // 0x02000005 therefore means layer 2, with bits 0 and 2 set, so sections 0 and 2 are hidden and
  // section 1 is shown.
  w->ppd_load(QVariant(0x02000005u));
  EXPECT_EQ(w->layer(), 2);
  for (ChannelStrip* s : w->group()->strips()) {
    EXPECT_TRUE(s->isLayerHidden(0));
    EXPECT_FALSE(s->isLayerHidden(1));
    EXPECT_TRUE(s->isLayerHidden(2));
  }
  EXPECT_EQ(w->property("layerId"), QVariant(2));
  w->ppd_load(QVariant(0x0300000Au));
  QVariant saved;
  // Saving must give back the loaded number exactly: layer 3 with sections 1 and 3 hidden.
  w->ppd_save(saved);
  EXPECT_EQ(saved.toUInt(), 0x0300000Au);

  auto main = open(false);
  // The layerId property belongs to slave windows. The main window must leave it unset, as its
  // layer is the console's.
  EXPECT_FALSE(main->property("layerId").isValid());
}

TEST_F(MixerTest, MainWindowFollowsAndDrivesTheConsoleLayer) {
  write(kKeySelect, 23, 0, 0);
  auto w = open();
  EXPECT_EQ(w->layer(), 0);
  // Loading layer 1 with an empty section mask must also write the layer to the server, in
  // parameter 23 of the key-select element. No drain() comes before the check, so the write has to
  // happen within ppd_load().
  w->ppd_load(QVariant(0x01000000u));
  EXPECT_EQ(f.model(kKeySelect, 23, 0), 1);
}

TEST_F(MixerTest, InputPatchPopupEntries) {
  auto w = open();
  setLayer(*w, 0);
  CPopup* p = strip(*w, 0)->sourcePopup;
  // The count is the sum of the group sizes checked at the end: 1 + 16 + 8 + 16 + 16 + 8 + 2 = 67.
  // Stops the test on failure because the lookups by label below rely on the list.
  ASSERT_EQ(p->labelList().size(), 67);
  // A value trimmed from the list must be reported as absent, not mapped to a neighbouring entry.
  EXPECT_EQ(p->indexOfValue(17), -1);
  const int element = p->elementNumber();
  p->setSelection(p->labelList().indexOf(QStringLiteral("S1-1")));
  // The parameter receives the entry's patch value, not its index in the list, so trimming entries
  // must not shift the values of those that remain.
  EXPECT_EQ(f.model(element, p->parameter(), 0), 25);
  p->setSelection(p->labelList().indexOf(QStringLiteral("ADAT1")));
  EXPECT_EQ(f.model(element, p->parameter(), 0), 41);
  // Another evaluation leaves the trimmed lists as they are.
  const QList<int> before = p->mapping();
  setLayer(*w, 1);
  EXPECT_EQ(p->mapping(), before);
  EXPECT_EQ(p->labelList().size(), 67);
  CPopup* d = strip(*w, 0)->sourcePopup_2;
  EXPECT_EQ(d->labelList().size(), 47);
  // The direct-out list has its own numbering: the same S1-1 is 1 here and 25 in the input list.
  // Its 47 entries are 1 + 8 + 16 + 16 + 4 + 2.
  EXPECT_EQ(d->calculateValueFromIndex(d->labelList().indexOf(QStringLiteral("S1-1"))), 1);
  EXPECT_EQ(d->calculateValueFromIndex(d->labelList().indexOf(QStringLiteral("ADAT-1"))), 17);
  // The grid groups the trimmed entries as the lists' group sizes say.
  p->dynamicPopup();
  ASSERT_NE(p->popupWindow(), nullptr);
  EXPECT_EQ(p->popupWindow()->groups(), (QVector<int>{1, 16, 8, 16, 16, 8, 2}));
  d->dynamicPopup();
  ASSERT_NE(d->popupWindow(), nullptr);
  EXPECT_EQ(d->popupWindow()->groups(), (QVector<int>{1, 8, 16, 16, 4, 2}));
}

// Answers the shell's question boxes and records their texts while alive.
struct QuestionAnswers {
  // Installs a handler that captures this, so the object must stay where it was built until its
  // destructor puts the previous handler back. The answer is read at the time of each question and
  // may be changed between questions.
  QuestionAnswers() {
    previous = NS_Shell::setMessageBoxFunction(
        [this](QMessageBox::Icon, QWidget*, const QString&, const QString& text,
               QMessageBox::StandardButtons, QMessageBox::StandardButton,
               QMessageBox::StandardButton) {
          texts << text;
          return answer;
        });
  }
  ~QuestionAnswers() { NS_Shell::setMessageBoxFunction(previous); }
  QStringList texts;
  QMessageBox::StandardButton answer = QMessageBox::No;
  NS_Shell::MessageBoxFunction previous;
};

TEST_F(MixerTest, PatchChoicesAskByThePatchPreference) {
  QuestionAnswers questions;
  auto w = open();
  setLayer(*w, 0);
  ChannelStrip* s = strip(*w, 0);
  EXPECT_EQ(s->sourcePopup->confirmKind, 150);
  EXPECT_EQ(s->sourcePopup_2->confirmKind, 650);
  // Chooses a label in the popup's open grid.
  auto choose = [](CPopup* p, const char* label) {
    // The assertions in this lambda return from the lambda only. After such a failure the loop
    // goes on and checks the parameter as it stands.
    p->dynamicPopup();
    CPopupItem* grid = p->popupWindow();
    ASSERT_NE(grid, nullptr);
    CPopupLabel* l = grid->label(grid->textToNo(QLatin1String(label)));
    ASSERT_NE(l, nullptr) << label;
    l->customPressed();
    // Deferred deletions are delivered only when asked for by type here, as no event loop is
    // running. Without this the closed grid would still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(p->popupWindow(), nullptr);
  };
  // The rows depend on their order, since each starts from the value the previous one left.
  // Refusing ADAT1 keeps the 25 set by the first row, accepting it gives 41, and choosing it again
  // asks nothing.
  struct Case {
    bool input;  // input patch, else direct out
    bool preference;
    QMessageBox::StandardButton answer;
    const char* label;
    int value;  // the parameter afterwards
    int asked;
  } cases[] = {
      {true, false, QMessageBox::No, "S1-1", 25, 0},
      {true, true, QMessageBox::No, "ADAT1", 25, 1},
      {true, true, QMessageBox::Yes, "ADAT1", 41, 1},
      {true, true, QMessageBox::Yes, "ADAT1", 41, 0},  // the current choice only closes
      {false, true, QMessageBox::No, "ADAT-1", 0, 1},
      {false, true, QMessageBox::Yes, "ADAT-1", 17, 1},
      {false, false, QMessageBox::No, "S1-1", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Property 6 of the preferences decides whether a patch change is asked about first.
    f.server->preferences().setProperty(6, c.preference ? 1 : 0);
    questions.texts.clear();
    questions.answer = c.answer;
    CPopup* p = c.input ? s->sourcePopup : s->sourcePopup_2;
    choose(p, c.label);
    EXPECT_EQ(f.model(p->elementNumber(), p->parameter(), 0), c.value);
    // The number of questions is asserted before first() is called, which needs a list that is not
    // empty.
    ASSERT_EQ(questions.texts.size(), c.asked);
    if (c.asked) {
      EXPECT_EQ(questions.texts.first(), QStringLiteral("Change Patch?"));
    }
  }
}

TEST_F(MixerTest, LayerChangeClosesAnOpenPatchGrid) {
  auto w = open();
  setLayer(*w, 0);
  CPopup* p = strip(*w, 3)->sourcePopup;
  p->dynamicPopup();
  // A QPointer turns null when its object is destroyed, so the deletion can be checked without
  // touching a dangling pointer.
  QPointer<CPopupItem> grid = p->popupWindow();
  ASSERT_FALSE(grid.isNull());
  w->setLayer(1);
  // Only deletions are delivered here, not the posted evaluation, which waits for drain() below.
  // The grid must therefore be closed by the layer change itself, before the strip moves to
  // channel 16 + 3 = 19.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(grid.isNull());
  drain();
  EXPECT_EQ(strip(*w, 3)->channel(), 19);
}

// The number of connections of a signal (QObject::receivers is protected:
// reached through a member pointer, without casting the object).
struct SignalPeek : QObject {
  // The member pointer has QObject's own type although it is named through SignalPeek, so it can
  // be called on any QObject. The signal must be given in the form the SIGNAL() macro makes.
  static int count(const QObject* o, const char* signal) {
    return (o->*(&SignalPeek::receivers))(signal);
  }
};

TEST_F(MixerTest, ConnectionsExistOnceWhateverTheEvaluations) {
  // One strip on its own, switched between two layers 1,000 times.
  ChannelStrip* s = new ChannelStrip(f.window.get(), "strip");
  // The strip has no owner variable because the fixture's window is its parent and deletes it.
  s->setStripType(3);
  s->postInitialize(*f.server);
  for (int i = 0; i < 1000; ++i) {
    s->layerChanged(i % 2);
    drain();
    // Surround is toggled ten times along the way, on at 0, 200, 400 and so on and off at 100, 300
    // and so on, so connections made when switching modes would also pile up if they were
    // repeated.
    if (i % 100 == 0) s->setSurroundShown(i % 200 == 0);
  }
  EXPECT_GE(s->evaluationCount(), 1000);
  s->setSurroundShown(false);
  EXPECT_EQ(SignalPeek::count(s->pan, SIGNAL(textualValueChange(QString))), 1);
  s->setSurroundShown(true);
  // The second call changes nothing in the mode and must not add a second connection.
  s->setSurroundShown(true);
  EXPECT_EQ(SignalPeek::count(s->layer_surroundLFE, SIGNAL(textualValueChange(QString))), 1);
  EXPECT_EQ(SignalPeek::count(s->chName_display, SIGNAL(acceptEdit())), 1);
  EXPECT_EQ(SignalPeek::count(s->chName_display, SIGNAL(abortEdit())), 1);
}

TEST_F(MixerTest, BadInputNeverIndexesOutsideOrWarns) {
  auto w = open(true);
  // Installed after the window is open, so the final check on the list concerns what the bad input
  // causes.
  WarningTrap trap;
  // Saved values: any 32 bits, non-numbers.
  for (const QVariant& v : {QVariant(0xFFFFFFFFu), QVariant(QStringLiteral("abc")), QVariant(),
                            QVariant(-1), QVariant(0x0F000000u), QVariant(QByteArray("\x01"))}) {
    // 0xFFFFFFFF carries 255 in the layer byte and 0x0F000000 carries 15, both above the last
    // layer, 3. Whatever is loaded, the layer must end between -1 and 3.
    w->ppd_load(v);
    drain();
    EXPECT_GE(w->layer(), -1);
    EXPECT_LE(w->layer(), 3);
  }
  w->setLayer(7);
  EXPECT_LE(w->layer(), 3);
  // User-assign banks beyond the assignable layer and large remote banks.
  write(kRemoteElement, 0, 0, 5);
  for (int bank : {4, 255}) {
    write(kAssignBank, 0, 0, bank);
    // Going through layer 0 makes the return to layer 3 a real change, so the strips are evaluated
    // with the new bank. Position 2 must then fall back to its plain remote channel, 58 + 2 = 60.
    setLayer(*w, 0);
    setLayer(*w, 3);
    EXPECT_EQ(strip(*w, 2)->channel(), 60);
  }
  write(kRemoteElement, 0, 0, 1);
  // Bank 200 would start at 16 * 200 = 3200, which is C80 in hexadecimal and no longer fits the
  // two-digit prefix of the named addresses.
  write(kRemoteElement, 1, 0, 200);
  setLayer(*w, 0);
  setLayer(*w, 3);
  EXPECT_EQ(strip(*w, 0)->channel(), 58);
  // Section numbers outside the strip's sections.
  ChannelStrip* s = strip(*w, 0);
  // The strip has ten sections, 0 to 9, so 10 is the first number past the end. Collapsing such a
  // section must do nothing, and asking for its name must give an empty string.
  for (int n : {-1, 10, 11, 1000}) {
    s->collapseLayer(n, true);
    EXPECT_FALSE(s->isLayerHidden(n));
    EXPECT_TRUE(s->GetLayerName(n).isEmpty());
  }
  EXPECT_TRUE(w->group()->GetLayerName(100).isEmpty());
  EXPECT_TRUE(WarningTrap::list().isEmpty()) << WarningTrap::list().join('\n').toStdString();
}

TEST_F(MixerTest, DoubleClickBeforeTheFirstEvaluationOpensNothing) {
  auto w = open(true);
  ChannelStrip* s = strip(*w, 0);
  // A slave window that was given no layer leaves its strips at channel -1. A double click on the
  // strip or its index display must not pass that on as the current channel.
  EXPECT_EQ(s->channel(), -1);
  const int before = f.server->currentChannel();
  sendMouse(s->chIndex_display, QEvent::MouseButtonDblClick, QPoint(2, 2));
  sendMouse(s, QEvent::MouseButtonDblClick, QPoint(2, 2));
  EXPECT_EQ(f.server->currentChannel(), before);
}

}  // namespace

#include "shell/WindowSeam.h"
#include "shell/windows/EditorWindowFactory.h"
#include "windows/mixer/MeterWindowHelper.h"
#include "windows/mixer/MixerFactories.h"
#include "windows/mixer/StereoTool.h"
#include "windows/mixer/SurroundEditor.h"

namespace {

TEST_F(MixerTest, FactoriesBuildTheFourWindowsAndThePreloadStrip) {
  TEditorWindowFactories factories;
  registerMixerWindows(factories);
  for (int id : {eEditorMaster, eEditorMixerLayer, eEditorSurround, eEditorMeter}) {
    const TEditorWindowEntry* e = factories.entry(id);
    ASSERT_NE(e, nullptr) << id;
    // The widget is created without a parent, so the unique_ptr owns it and destroys it before the
    // next window is built.
    std::unique_ptr<QWidget> w(e->create(nullptr, Qt::WindowFlags()));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->metaObject()->inherits(e->windowClass)) << id;
  }
  const TEditorWindowEntry* mixer = factories.entry(eEditorMixerLayer);
  std::unique_ptr<QWidget> w(mixer->create(nullptr, Qt::WindowFlags()));
  // The slave flag is set before postInitialize(), the same order as in the fixture's open(), so
  // the window does not bind to the console's layer first.
  mixer->setSlave(w.get(), true);
  static_cast<MainMixerLayerWindow*>(w.get())->postInitialize(*f.server);
  mixer->setLayer(w.get(), 2);
  EXPECT_TRUE(mixer->isSlave(w.get()));
  // Read without draining: the window reports its new layer at once, while its strips are
  // evaluated later.
  EXPECT_EQ(mixer->layer(w.get()), 2);
  ASSERT_TRUE(bool(factories.channelStrip));
  std::unique_ptr<QWidget> preload(factories.channelStrip("preload object"));
  EXPECT_EQ(preload->objectName(), QStringLiteral("preload object"));
}

// Every named address of the four forms, and every address a strip gives
// itself on the four layers and the remote targets, parses without a warning.
TEST_F(MixerTest, FormsAndEvaluationsParseEveryAddress) {
  // The trap covers the whole test, including the destruction of the window at the end of the
  // inner block.
  WarningTrap trap;
  {
    auto w = open();
    // The three targets take different paths in the strips: 1 binds the user fader names, 2 shows
    // names only and 5 uses the assignable codes. Each is combined with all four layers.
    for (int target : {1, 2, 5}) {
      write(kRemoteElement, 0, 0, target);
      for (int layer = 0; layer < 4; ++layer) setLayer(*w, layer);
    }
  }
  StereoTool tool(nullptr);
  tool.postInitialize(*f.server);
  SurroundEditor editor;
  f.server->assignServerChannel(&editor, 0);
  editor.postInitialize(*f.server);
  MeterWindowHelper meters;
  f.server->assignServerChannel(&meters, 0);
  meters.postInitialize(*f.server);
  // This strip is only constructed, never bound to the server, so the addresses set at
  // construction are covered as well.
  ChannelStrip preload(nullptr, "preload object");
  drain();
  QStringList addressWarnings;
  for (const QString& m : WarningTrap::list())
    if (m.startsWith(QLatin1String("Named address"))) addressWarnings << m;
  EXPECT_TRUE(addressWarnings.isEmpty()) << addressWarnings.join('\n').toStdString();
}

// ------------------------------------------------------------ surround

// In a window not shown yet (as built, or drawn off-screen), surround mode
// shows each input strip's pad at its stored position and the value display
// reads that position, not the pan's last text.
TEST_F(MixerTest, SurroundPadsAndTheirReadoutsFollowTheStoredPositions) {
  write(elem::kSceneSurroundMode, 0, 0, 2);
  const struct {
    // The text gives left or right, then front or rear. A stored 23, -46 reads R23 R46 and -10, 30
    // reads L10 F30, while zero reads C on either axis.
    int channel, x, y;  // as stored: Y front-positive
    const char* text;
  } cases[] = {{0, 23, -46, "R23 R46"}, {1, -10, 30, "L10 F30"}, {2, 0, 0, "C C"}};
  for (const auto& c : cases) {
    // Every pan gets the same value, so a display that still shows R23 alone in surround mode has
    // kept the pan's text.
    write(elem::kInputChannelPan, 0, c.channel, 23);  // "R23"
    write(elem::kInputSurround, 5, c.channel, c.x);
    write(elem::kInputSurround, 6, c.channel, c.y);
  }
  auto w = open();
  setLayer(*w, 0);
  ASSERT_EQ(strip(*w, 0)->display_common->text(), QStringLiteral("R23"));
  w->group()->setSoundMode(eSoundSurround);
  drain();
  for (const auto& c : cases) {
    ChannelStrip* s = strip(*w, c.channel);
    EXPECT_FALSE(s->surroundFrame->isHidden());
    // The pad's Y axis runs opposite to the stored one: the stored -46 is drawn at +46.
    EXPECT_EQ(s->surroundControl->position(), QPoint(c.x, -c.y)) << c.text;
    EXPECT_EQ(s->display_common->text(), QLatin1String(c.text));
  }
  // Only X changes, so the pad must move to 5 and keep its Y of 46, and the readout must follow
  // without a new layer or mode change.
  f.consoleWrite(elem::kInputSurround, 5, 0, 5);
  drain();
  EXPECT_EQ(strip(*w, 0)->surroundControl->position(), QPoint(5, 46));
  EXPECT_EQ(strip(*w, 0)->display_common->text(), QStringLiteral("R5 R46"));
  // Back in stereo the hidden pads leave the pan text alone.
  w->group()->setSoundMode(eSoundStereo);
  drain();
  f.consoleWrite(elem::kInputSurround, 5, 0, -7);
  drain();
  EXPECT_EQ(strip(*w, 0)->display_common->text(), QStringLiteral("R23"));
}

// ------------------------------------------------------------ strip rules

// The element and parameter of a name pair.
std::pair<int, int> paramOf(TMemAPI& server, const char* element, const char* parameter) {
  int kind = 0, index = 0, param = -1;
  if (!vireo_lookupName(QString::fromLatin1(element), QString::fromLatin1(parameter), kind, index,
                        param))
    return {-1, -1};
  return {server.translateElementIndex(kind, index), param};
}

// An input strip is greyed exactly while another channel is soloed: solo
// status 1, in/out global 0 or 3, solo global 1, the strip's channel neither
// soloed nor safe; an AUX strip follows only its DSP channel on.
TEST_F(MixerTest, OnOrGreyOnFollowsTheSoloRule) {
  TMemAPI& s = *f.server;
  const auto dspIn = paramOf(s, "kInputChannelDSPOn", "kChannelOn");
  const auto dspAux = paramOf(s, "kAUXChannelDSPOn", "kChannelOn");
  const auto status = paramOf(s, "kSetupSolo", "kSoloStatus");
  const auto inOut = paramOf(s, "kBackupSolo", "kSoloInOutGlobal");
  const auto global = paramOf(s, "kBackupSolo", "kSoloGlobal");
  const auto total = paramOf(s, "kSetupSoloChOn", "kSoloChTotalOn");
  const auto safe = paramOf(s, "kSetupSoloChOn", "kSoloChSafe");
  // A name that is not found would make the writes below address element -1, so the test stops
  // here instead.
  for (const auto& p : {dspIn, dspAux, status, inOut, global, total, safe}) ASSERT_GE(p.first, 0);
  auto w = open();
  setLayer(*w, 0);
  ChannelStrip* in = strip(*w, 3);
  ASSERT_EQ(in->channel(), 3);
  // The first two rows grey the strip, and each of the next five changes one condition that lights
  // it again. The last two have the DSP channel off, which greys the strip whether or not a solo
  // is active.
  const struct {
    int dsp, status, inOut, global, total, safe;
    bool lit;
  } cases[] = {{1, 1, 0, 1, 0, 0, false}, {1, 1, 3, 1, 0, 0, false}, {1, 0, 0, 1, 0, 0, true},
               {1, 1, 1, 1, 0, 0, true},  {1, 1, 0, 0, 0, 0, true},  {1, 1, 0, 1, 1, 0, true},
               {1, 1, 0, 1, 0, 1, true},  {0, 0, 1, 0, 1, 1, false}, {0, 1, 0, 1, 0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.dsp << c.status << c.inOut << c.global << c.total << c.safe);
    // The DSP stage follows the ON key.
    write(elem::kInputChannelOn, 0, 3, 1 - c.dsp);
    // The opposite value was written just before, so this is a real change even if the parameter
    // already held the wanted value, and the DSP stage has something to follow.
    write(elem::kInputChannelOn, 0, 3, c.dsp);
    f.settle();
    ASSERT_EQ(f.model(dspIn.first, dspIn.second, 3), c.dsp);
    write(status.first, status.second, 0, c.status);
    write(inOut.first, inOut.second, 0, c.inOut);
    write(global.first, global.second, 0, c.global);
    // The solo total and the safe flag are kept per channel and go to channel 3, the tested strip.
    // The status, in/out and global values above are single and use index 0.
    write(total.first, total.second, 3, c.total);
    write(safe.first, safe.second, 3, c.safe);
    f.settle();
    // Confirms that settling has not altered the in/out value. Without it a row could pass or fail
    // for a state other than the one it lists.
    ASSERT_EQ(f.model(inOut.first, inOut.second, 0), c.inOut);
    drain();
    EXPECT_EQ(!in->on->isHidden(), c.lit);
    EXPECT_EQ(!in->onGray->isHidden(), !c.lit);
  }
  // AUX 2: the solo state never greys it; only its DSP channel on does.
  setLayer(*w, 2);
  ChannelStrip* aux = strip(*w, 1);
  // AUX strips start at channel 40, so position 1 is channel 41, while the AUX elements written
  // below count from 0 and use index 1.
  ASSERT_EQ(aux->channel(), 41);
  // This is the solo state that greyed the input strip in the first row above, with the AUX
  // channel itself on.
  write(status.first, status.second, 0, 1);
  write(inOut.first, inOut.second, 0, 0);
  write(global.first, global.second, 0, 1);
  for (int dsp : {1, 0, 1}) {
    write(elem::kAUXChannelOn, 0, 1, 1 - dsp);
    write(elem::kAUXChannelOn, 0, 1, dsp);
    f.settle();
    ASSERT_EQ(f.model(dspAux.first, dspAux.second, 1), dsp);
    drain();
    EXPECT_EQ(!aux->on->isHidden(), dsp != 0) << dsp;
    EXPECT_EQ(!aux->onGray->isHidden(), dsp == 0) << dsp;
  }
}

// In surround, the LFE slider shows only in the modes with an LFE (above 1).
TEST_F(MixerTest, LfeSliderOnlyInModesAboveOne) {
  auto w = open();
  setLayer(*w, 0);
  w->group()->setSoundMode(eSoundSurround);
  drain();
  ChannelStrip* s = strip(*w, 0);
  // The order ends by going from 3 back to 1, so the slider must also disappear again after it was
  // shown.
  for (int mode : {0, 1, 2, 3, 1}) {
    f.consoleWrite(elem::kSceneSurroundMode, 0, 0, mode);
    drain();
    EXPECT_FALSE(s->surroundFrame->isHidden()) << mode;
    EXPECT_EQ(!s->layer_surroundLFE->isHidden(), mode > 1) << mode;
  }
  // An AUX strip shows neither pan nor panner.
  setLayer(*w, 2);
  // Surround is still on here, so the panner is hidden because of the strip's kind and not because
  // of the sound mode.
  EXPECT_TRUE(strip(*w, 0)->surroundFrame->isHidden());
  EXPECT_TRUE(strip(*w, 0)->pan->isHidden());
}

// Return writes the typed short name; Escape puts the stored one back; the
// strip takes the focus in both cases.
TEST_F(MixerTest, ReturnWritesTheShortNameAndEscapeRestoresIt) {
  TMemAPI& server = *f.server;
  const auto short1 = paramOf(server, "kInputChannelName", "kChannelNameShort1");
  ASSERT_GE(short1.first, 0);
  auto w = open();
  // The window must be shown for the name field to take and lose the keyboard focus.
  w->show();
  setLayer(*w, 0);
  ChannelStrip* s = strip(*w, 4);
  ASSERT_EQ(s->channel(), 4);
  auto type = [&](const QString& text) {
    s->chName_display->setFocus();
    // Selecting the old text makes the typed text replace it instead of being added to it.
    s->chName_display->selectAll();
    QTest::keyClicks(s->chName_display, text);
  };
  auto stored = [&] {
    QString name;
    // The short name is stored one character per parameter, in four consecutive ones, so Kick is
    // read from short1 to short1 + 3.
    for (int i = 0; i < 4; ++i) name += QChar(f.model(short1.first, short1.second + i, 4));
    return name;
  };
  type(QStringLiteral("Kick"));
  QTest::keyClick(s->chName_display, Qt::Key_Return);
  drain();
  EXPECT_EQ(stored(), QStringLiteral("Kick"));
  EXPECT_EQ(s->chName_display->text(), QStringLiteral("Kick"));
  EXPECT_FALSE(s->chName_display->hasFocus());
  type(QStringLiteral("Snr"));
  // Shows that the edit really reached the field. Otherwise the checks after Escape would pass
  // even if nothing had been typed.
  EXPECT_EQ(s->chName_display->text(), QStringLiteral("Snr"));
  QTest::keyClick(s->chName_display, Qt::Key_Escape);
  drain();
  EXPECT_EQ(stored(), QStringLiteral("Kick"));
  EXPECT_EQ(s->chName_display->text(), QStringLiteral("Kick"));
  EXPECT_FALSE(s->chName_display->hasFocus());
}

}  // namespace
