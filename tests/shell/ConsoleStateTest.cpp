// Console state acting on the shell, over the real server: the automix
// indicator and guard, the notifiers whose change empties undo, the sound
// mode, the merged channel-change signal and the effect editor of a unit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QTimer>
#include <thread>

#include "documents/UndoStore.h"
#include "server/Notifiers.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/EventLoopWait.h"

namespace {

// Puts the shell and the server together in a ShellRig, changes state on the server's side and
// checks what the shell shows, refuses or opens. Many effects are posted and not carried out at
// once, so the tests turn the event loop with sendPostedEvents or waitFor before they look.
// Results are read from what the rig records, such as message boxes and window calls, from signal
// spies, and from the parameters and preferences themselves. Where a test expects nothing to
// happen, it first clears the record or gives posted work its turn, so that the empty result means
// something.
TUndoStore* undoOf(ShellRig& rig) { return dynamic_cast<TUndoStore*>(rig.server->undoStore()); }

// Automix playback as the console reports it: bit 0 of element 343 clear.
void setPlayback(ShellRig& rig, bool playing) {
  // 2 is binary 10 and 3 is binary 11, so the two states differ in bit 0 alone.
  rig.automixServer()->status.store(playing ? 2 : 3);
}

TEST(Automix, TheTitleFollowsPlaybackAndOperationsWait) {
  ShellRig rig(true, ShellRig::automix());
  setPlayback(rig, true);
  // In spite of its name the call does not flip the indicator: it brings it in line with the
  // playback status, so it can be repeated without harm.
  rig.shell->toggleAutomixOnOffState();
  EXPECT_FALSE(rig.shell->automixIndicatorShown());  // the console is absent
  rig.server->setConsolePresent(true);
  rig.shell->toggleAutomixOnOffState();
  EXPECT_TRUE(rig.shell->automixIndicatorShown());
  EXPECT_EQ(rig.main->windowTitle(), QStringLiteral("Tamarin - [Automix Is Running]"));
  EXPECT_EQ(rig.shell->componentName(), QStringLiteral("Tamarin - [Automix Is Running]"));
  rig.shell->toggleAutomixOnOffState();  // unchanged: no second suffix
  EXPECT_EQ(rig.main->windowTitle(), QStringLiteral("Tamarin - [Automix Is Running]"));

  // Refused with the warning, window commands held while it is up.
  int holdInside = -1;
  // Setting a function returns the one it replaces, which is put back right after the guarded call
  // so that later boxes reach the rig's recorder again.
  NS_Shell::MessageBoxFunction recorder = NS_Shell::setMessageBoxFunction(
      [&](QMessageBox::Icon, QWidget*, const QString& title, const QString& text,
          QMessageBox::StandardButtons, QMessageBox::StandardButton, QMessageBox::StandardButton) {
        // The hold has to be read from inside the box, because it is back at 0 by the time
        // actionPossible returns.
        holdInside = rig.server->windowCommandHold();
        rig.boxes.boxes << MessageBoxRecorder::Box{QMessageBox::Warning, title, text};
        return QMessageBox::Ok;
      });
  EXPECT_FALSE(rig.shell->actionPossible());
  NS_Shell::setMessageBoxFunction(recorder);
  EXPECT_EQ(holdInside, 1);
  EXPECT_EQ(rig.server->windowCommandHold(), 0);
  ASSERT_EQ(rig.boxes.boxes.size(), 1);
  EXPECT_EQ(rig.boxes.boxes[0].text,
            QStringLiteral("This operation is not allowed during Automix Playback.\n\n"
                           "Please wait until the Automix is done."));
  EXPECT_EQ(rig.boxes.boxes[0].title, QStringLiteral("Tamarin - [Automix Is Running]"));
  // The core's operations ask the same guard, and so does the channel paste.
  EXPECT_FALSE(rig.server->actionPossible());
  QWidget window;
  auto* strip = new StandInStrip(&window, 1);
  rig.server->copyChannel(0);
  // Stands in for the user's choice in the popup menu: it picks the entry by its text, or returns
  // null, as for a dismissed menu, when there is no such entry.
  rig.shell->setPopupFunction([](QMenu& menu, const QPoint&) -> QAction* {
    for (QAction* a : menu.actions())
      if (a->text() == "Paste") return a;
    return nullptr;
  });
  const int fader = rig.server->getIndParam(27, 0, 1);
  // Channel 0 is moved 10 away from channel 1 and copied again, so that equal faders cannot hide a
  // paste that got through.
  rig.server->setIndParam(27, 0, 0, fader + 10, 8191, ePostNone);
  rig.server->copyChannel(0);
  // Emptied so that the one box counted below can only come from the paste.
  rig.boxes.boxes.clear();
  QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(1, 1));
  rig.shell->doEventFilter(strip, &e);
  ASSERT_EQ(rig.boxes.boxes.size(), 1);
  EXPECT_TRUE(rig.boxes.boxes[0].text.startsWith("This operation is not allowed"));
  EXPECT_EQ(rig.server->getIndParam(27, 0, 1), fader);

  setPlayback(rig, false);
  rig.shell->toggleAutomixOnOffState();
  EXPECT_EQ(rig.main->windowTitle(), QStringLiteral("Tamarin"));
  EXPECT_EQ(rig.shell->rememberedTitle(), QStringLiteral("Tamarin"));
  EXPECT_TRUE(rig.shell->actionPossible());

  // Offline nothing is refused and the suffix goes at the transition.
  setPlayback(rig, true);
  rig.shell->toggleAutomixOnOffState();
  ASSERT_TRUE(rig.shell->automixIndicatorShown());
  // Going offline takes the suffix away by itself, without another toggle call. Playback is still
  // reported as running, yet the guard below lets operations through.
  rig.server->setOnline(false);
  EXPECT_FALSE(rig.shell->automixIndicatorShown());
  EXPECT_EQ(rig.main->windowTitle(), QStringLiteral("Tamarin"));
  rig.boxes.boxes.clear();
  EXPECT_TRUE(rig.shell->actionPossible());
  EXPECT_TRUE(rig.boxes.boxes.isEmpty());
  rig.server->setConsolePresent(false);
}

TEST(Automix, TheBlinkTimerRunsTheIndicatorAndThePhase) {
  ShellRig rig(true, ShellRig::automix());
  QTimer* timer = rig.server->blinkingTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 512);
  EXPECT_TRUE(timer->isActive());
  // Asking again returns the same timer, so the interval set below acts on the one that drives the
  // shell.
  EXPECT_EQ(rig.server->blinkingTimer(), timer);
  timer->setInterval(2);  // shortened for the test
  const bool phase = rig.server->blinkOnOffState();
  rig.server->setConsolePresent(true);
  setPlayback(rig, true);
  // No toggle call is made here: the timer's ticks bring the indicator in line with playback, and
  // they need the event loop that waitFor turns.
  EXPECT_TRUE(waitFor([&] { return rig.shell->automixIndicatorShown(); }));
  EXPECT_TRUE(waitFor([&] { return rig.server->blinkOnOffState() != phase; }));
  setPlayback(rig, false);
  EXPECT_TRUE(waitFor([&] { return !rig.shell->automixIndicatorShown(); }));
  EXPECT_EQ(rig.main->windowTitle(), QStringLiteral("Tamarin"));
  rig.server->setConsolePresent(false);
}

TEST(Automix, ANewDocumentAreaStartsTheIndicatorAgain) {
  ShellRig rig(true, ShellRig::automix());
  EXPECT_EQ(rig.shell->componentName(), QStringLiteral("Tamarin"));
  rig.server->setConsolePresent(true);
  setPlayback(rig, true);
  rig.shell->toggleAutomixOnOffState();
  EditorMdiArea other;
  // A new area drops the indicator and the remembered title even though playback goes on.
  rig.shell->assignContext(&other);
  EXPECT_FALSE(rig.shell->automixIndicatorShown());
  EXPECT_TRUE(rig.shell->rememberedTitle().isEmpty());
  // No window holding an area of its own with a title: the module name.
  EXPECT_EQ(rig.shell->componentName(), QStringLiteral("Tamarin"));
  // The area was declared after the rig and is destroyed before it, so the shell is made to let go
  // of it here.
  rig.shell->assignContext(nullptr);
  EXPECT_EQ(rig.shell->componentName(), QStringLiteral("Tamarin"));
  rig.server->setConsolePresent(false);
}

// ------------------------------------------------------------ undo kill

TEST(UndoKill, ModeChangesEmptyUndo) {
  ShellRig rig(false);
  rig.waitForMemoryTask();
  auto* fs = qobject_cast<CSimpleNotifier*>(rig.server->fsNotifier());
  ASSERT_NE(fs, nullptr);
  EXPECT_EQ(fs->namedAddress(), QStringLiteral("00kBackupCurrentFs/kCurrentFs"));
  EXPECT_EQ(rig.server->fsNotifier(), fs);
  // The count and the address of the last entry pin the list down; a notifier added to the server
  // changes the number expected here.
  ASSERT_EQ(rig.server->undoKillNotifiers().size(), 10);
  EXPECT_EQ(qobject_cast<CSimpleNotifier*>(rig.server->undoKillNotifiers().last())->namedAddress(),
            QStringLiteral("00kSceneDelayMode/kDelayMode"));

  struct Change {
    int element, param, value;
  };
  // Each row is element, parameter and new value, written on channel 0: {16, 3, 1} sets parameter
  // 3 of element 16 to 1.
  const QList<Change> changes = {{293, 0, 2}, {19, 0, 1}, {4, 0, 1},  {16, 0, 1},
                                 {16, 3, 1},  {16, 5, 1}, {16, 6, 1}, {18, 0, 1}};
  for (const Change& c : changes) {
    auto* buffer = new QBuffer;
    buffer->setData(QByteArray(1, char(c.element)));
    rig.server->pushUndoObject(buffer, true, true, false);
    // Exactly one entry also shows that the round before left nothing behind.
    ASSERT_EQ(undoOf(rig)->undoData().size(), 1);
    rig.server->setIndParam(c.element, c.param, 0, c.value, 8191, ePostNone);
    EXPECT_TRUE(waitFor([&] { return undoOf(rig)->undoData().isEmpty(); }))
        << c.element << "/" << c.param;
  }
  // Another parameter keeps undo.
  rig.server->pushUndoObject(new QBuffer, true, true, false);
  rig.server->setIndParam(27, 0, 3, 77, 8191, ePostNone);
  // Gives any posted notification its turn, since undo would look untouched if the count were
  // taken straight after the write.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(undoOf(rig)->undoData().size(), 1);
}

// ----------------------------------------------------------- sound mode

TEST(SoundMode, ARepeatedModeSignalsOnceAndOnlyOneIsSurround) {
  ShellRig rig(false);
  QSignalSpy changed(rig.server.get(), SIGNAL(surroundModeChanged(ESoundSelector)));
  QSignalSpy surround(rig.server.get(), SIGNAL(surroundModeActivated()));
  QSignalSpy stereo(rig.server.get(), SIGNAL(stereoModeActivated()));
  rig.shell->setSoundMode(1);
  rig.shell->setSoundMode(1);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(surround.count(), 1);
  EXPECT_EQ(rig.server->preferences().getProperty(ePrefSoundMode).toInt(), 1);
  EXPECT_TRUE(rig.server->preferences().flag(TSystemPreferences::kFlagSurround));
  rig.shell->setSoundMode(0);
  ASSERT_EQ(changed.count(), 2);
  EXPECT_EQ(changed.last().value(0).value<ESoundSelector>(), eSoundStereo);
  EXPECT_EQ(stereo.count(), 1);
  // Only 1 is surround: 2 or -1 is stereo, and stereo again says nothing.
  rig.shell->setSoundMode(2);
  rig.shell->setSoundMode(-1);
  // Worked through: the first 1 signals, its repeat does not, 0 signals, and 2 and -1 both become
  // 0, the mode already set, which leaves two.
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(rig.server->preferences().getProperty(ePrefSoundMode).toInt(), 0);
  // The broadcast again, changing nothing.
  rig.shell->forceSurroundModeChange();
  // The forced broadcast skips the comparison with the current mode, so both counts rise by one
  // although the mode is still stereo.
  EXPECT_EQ(changed.count(), 3);
  EXPECT_EQ(stereo.count(), 2);
  // The server's reset goes back to stereo.
  rig.shell->setSoundMode(1);
  // The mode was set to 1 just before, so the cleared flag must come from the reset.
  rig.server->reset2defaults();
  EXPECT_FALSE(rig.server->preferences().flag(TSystemPreferences::kFlagSurround));
  EXPECT_NE(rig.server->fsNotifier(), nullptr);
}

// -------------------------------------------------------- channel change

TEST(ChannelChange, RequestsBeforeTheLoopTurnsMergeIntoOne) {
  ShellRig rig(false);
  QSignalSpy changed(rig.server.get(), SIGNAL(channelChanged(int)));
  for (int i = 0; i < 10; ++i) rig.server->emitChannelChanged();
  std::thread other([&] {
    for (int i = 0; i < 10; ++i) rig.server->emitChannelChanged();
  });
  // Joining does not turn the event loop, so all twenty requests, ten from each thread, are in
  // before the first signal can go out.
  other.join();
  EXPECT_EQ(changed.count(), 0);
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0].value(0).toInt(), rig.server->currentChannel());
  // A request made after the delivery counts anew: merging ends once the signal has been sent.
  rig.server->emitChannelChanged();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(changed.count(), 2);
}

// ---------------------------------------------------- effect unit editor

class EffectUnit : public ::testing::Test {
 protected:
  // The type is parameter 49 of element 87, with the unit in the place of the channel. The effect
  // rules may refuse the write, so a test that depends on the type has to read it back.
  void setType(int unit, int type) { rig.server->setIndParam(87, 49, unit, type, 8191, ePostNone); }
  void setSelectedUnit(int unit) {
    int kind = 0, index = 0, param = 0;
    // A fatal assertion in a helper leaves only the helper, not the test that called it. The
    // lookup gives a kind and an index, which must be translated into an element number before the
    // write.
    ASSERT_TRUE(vireo_lookupName("kBackupKeySelect", "kKeySelectEffUnit", kind, index, param));
    rig.server->setIndParamAndDirty(unsigned(rig.server->translateElementIndex(kind, index)),
                                    unsigned(param), 0, unit, 8191);
  }
  // The test framework builds the fixture anew for each test, so pins, built ids and recorded
  // calls do not carry over.
  ShellRig rig{false};
};

TEST_F(EffectUnit, TheSelectedUnitIsPinnedFirstThenTheConsolesClamped) {
  setSelectedUnit(2);
  EXPECT_EQ(rig.shell->selectedEffectUnit(), 2);
  // Units run from 0 to 3, so a selection of 5 is read as 3.
  setSelectedUnit(5);
  EXPECT_EQ(rig.shell->selectedEffectUnit(), 3);
  rig.windows.setPinnedEffectUnit(1);
  // The console still selects unit 3 at this point; the pin overrides it for the shell and the
  // server alike.
  EXPECT_EQ(rig.shell->selectedEffectUnit(), 1);
  EXPECT_EQ(rig.server->selectedEffectUnit(), 1);
  rig.windows.setPinnedEffectUnit(-1);
}

TEST_F(EffectUnit, EachTypeOpensItsEditor) {
  // Marks the window ids 11 to 35 as built, which covers every id in the table; the next test
  // shows what happens without this.
  for (int id = 11; id <= 35; ++id) rig.windows.built.insert(id);
  // Pairs of effect type and window id. The ids follow no fixed offset, as 55 gives 15, 56 gives
  // 13 and 57 gives 12, and type 61 has no row.
  const QList<QPair<int, int>> table = {{52, 16}, {53, 17}, {54, 14}, {55, 15}, {56, 13},
                                        {57, 12}, {58, 18}, {59, 19}, {60, 20}, {62, 30},
                                        {63, 31}, {64, 32}, {65, 33}, {66, 34}, {67, 35}};
  for (const auto& row : table) {
    setType(2, row.first);
    if (rig.server->getIndParam(87, 49, 2) != row.first) continue;  // refused by the rules
    rig.windows.calls.clear();
    rig.shell->activateEffectUnitEditor(true, 2);
    ASSERT_EQ(rig.windows.calls.size(), 1) << row.first;
    EXPECT_EQ(rig.windows.calls[0].what, QStringLiteral("addon"));
    EXPECT_EQ(rig.windows.calls[0].id, row.second) << row.first;
    EXPECT_EQ(rig.windows.calls[0].unit, 2);
    EXPECT_EQ(rig.windows.calls[0].value, -1);
  }
  // A built-in type: the generic editor, unless only add-ons are asked for.
  setType(2, 3);
  rig.windows.calls.clear();
  rig.shell->activateEffectUnitEditor(true, 2);
  EXPECT_TRUE(rig.windows.calls.isEmpty());
  rig.shell->activateEffectUnitEditor(false, 9);  // unit limited to 3
  ASSERT_EQ(rig.windows.calls.size(), 1);
  EXPECT_EQ(rig.windows.calls[0].what, QStringLiteral("generic"));
  EXPECT_EQ(rig.windows.calls[0].unit, 3);
  // From another thread it runs on the GUI thread.
  rig.windows.calls.clear();
  std::thread midi([&] { rig.shell->activateEffectUnitEditor(false, 2); });
  // This thread is blocked in the join, so a call that waited for it would hang. The list is still
  // empty afterwards because the request has only been queued.
  midi.join();
  EXPECT_TRUE(rig.windows.calls.isEmpty());
  EXPECT_TRUE(waitFor([&] { return rig.windows.calls.size() == 1; }));
}

TEST_F(EffectUnit, AnUnbuiltEditorOpensNothingFromTheConsole) {
  // Nothing is added to the built ids here. The second call shows that the first leaves no state
  // behind that would open a window or raise a box.
  rig.shell->activateEffectUnitEditor(false, 0);
  rig.shell->activateEffectUnitEditor(false, 0);
  EXPECT_TRUE(rig.windows.calls.isEmpty());
  EXPECT_TRUE(rig.boxes.boxes.isEmpty());
}

// ------------------------------------------------------ small operations

TEST(SmallOperations, LibraryListsAndPatchEditor) {
  ShellRig rig(false);
  StandInLibrary first, second;
  QWidget other;
  // The plain widget comes first to show that it is passed over; of the two library windows only
  // the first found is updated.
  rig.windows.mains = {&other, &first, &second};
  rig.shell->redrawLibList();
  EXPECT_EQ(first.updates, 1);
  EXPECT_EQ(second.updates, 0);

  struct Patch : QWidget, IPostInitialize {
    void postInitialize(TMemAPIBasic& s) override { server = &s; }
    TMemAPIBasic* server = nullptr;
  } patch;
  // No patch editor is set yet, and the call has to cope with that; the same call below hands the
  // server over through postInitialize.
  rig.shell->updatePatchEditor();
  rig.windows.patch = &patch;
  rig.shell->updatePatchEditor();
  EXPECT_EQ(patch.server, rig.server.get());
  // The strip is made once the posted request runs, under the server's
  // mutex, without parent, and deleted later.
  rig.shell->preloadResources();
  EXPECT_TRUE(rig.windows.strips.isEmpty());
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(rig.windows.strips.size(), 1);
  EXPECT_EQ(rig.windows.strips[0], qMakePair(QStringLiteral("preload object"), true));
  ASSERT_FALSE(rig.windows.lastStrip.isNull());
  EXPECT_EQ(rig.windows.lastStrip->parent(), nullptr);
  // Deferred deletes are not delivered by the plain sendPostedEvents above, which is why the strip
  // could still be examined; they have to be asked for by type.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(rig.windows.lastStrip.isNull());
}

}  // namespace
