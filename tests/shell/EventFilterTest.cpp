// The global event filter over the real server: undo steps of presses,
// keys and wheels, resets by modified clicks, the channel context menu and
// editor window states reported to the console.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMdiSubWindow>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <atomic>

#include "documents/UndoStore.h"
#include "server/Notifiers.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/EventLoopWait.h"

namespace {

class Filter : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.waitForMemoryTask();
    window = new QWidget;
    window->resize(300, 200);
    rig.addWindow(window);
  }
  // The address is set before assignServerChannel ties the control to the server. defaultKinds
  // decides what a modified click does: 0 none, 1 the default alone, 2 also the alternative
  // default.
  TestKnob* knob(const QString& address, int defaultKinds = 1) {
    auto* k = new TestKnob(window);
    k->setNamedAddress(address);
    k->setNumDefaultKind(defaultKinds);
    rig.server->assignServerChannel(k, 0);
    k->show();
    return k;
  }
  // The cast gives null for any other store class, and steps() dereferences the result directly,
  // so these tests depend on the rig's server keeping a TUndoStore.
  TUndoStore* undo() { return dynamic_cast<TUndoStore*>(rig.server->undoStore()); }
  int steps() { return undo()->undoData().size(); }
  ShellRig rig;
  QWidget* window = nullptr;
};

TEST_F(Filter, APressMakesOneStepAndTheDragNone) {
  TestKnob* k = knob("03kInputFader");
  const int before = k->value();
  // The snapshot belongs to the press, so the value before the drag is what undo brings back.
  // Press, moves and release together count as one step.
  QTest::mousePress(k, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  // The moves run from (6, 6) to (10, 10), so the release lands where the last move ended.
  for (int i = 0; i < 5; ++i) QTest::mouseMove(k, QPoint(6 + i, 6 + i));
  QTest::mouseRelease(k, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(k->presses, 1);
  EXPECT_GT(k->value(), before);
  EXPECT_EQ(steps(), 1);
  rig.server->performUndoRedo(true);
  EXPECT_EQ(k->value(), before);
  // Another button, or a control switched off for the user, takes no snapshot.
  QTest::mousePress(k, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
  k->setDisabledUI(true);
  QTest::mousePress(k, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  // Zero covers two things: neither press added a step, and the undo above had used up the only
  // one.
  EXPECT_EQ(steps(), 0);
  k->setDisabledUI(false);
  // Undo switched off: the press goes on without a step.
  k->setUndoEnable(false);
  QTest::mousePress(k, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(steps(), 0);
}

// Each case presses a fresh knob holding 500 and checks three results: whether the control saw the
// press, which value it ends with, and that one undo restores 500.
TEST_F(Filter, ModifiedClicksResetToTheDefaults) {
  // Channel 3 of this parameter is the one the address 03kInputFader names, so both defaults can
  // be compared with the knob's value.
  const int def = rig.server->getIndParamDefault(27, 0, 3);
  int alt = 0;
  ASSERT_TRUE(rig.server->getIndParamAltDefault(27, 0, 3, &alt));
  // With equal defaults the Ctrl+Shift cases for one and two kinds could not be told apart.
  ASSERT_NE(def, alt);
  struct Case {
    int kinds;
    Qt::KeyboardModifiers mods;
    int expected;  // -1: a plain click
  };
  // Ctrl asks for the default, Ctrl+Shift for the alternative one. With a single kind, Ctrl+Shift
  // falls back to the default; with none, the modifier is ignored and the press goes through.
  const QList<Case> cases = {{1, Qt::ControlModifier, def},
                             {1, Qt::ControlModifier | Qt::ShiftModifier, def},
                             {2, Qt::ControlModifier | Qt::ShiftModifier, alt},
                             {2, Qt::ControlModifier, def},
                             {0, Qt::ControlModifier, -1}};
  for (const Case& c : cases) {
    TestKnob* k = knob("03kInputFader", c.kinds);
    k->write(500);
    // Emptying the store after the write makes steps() count the press alone; events still posted
    // are delivered first so that they cannot arrive in the middle of the case.
    undo()->killUndo();
    QCoreApplication::sendPostedEvents();
    QTest::mousePress(k, Qt::LeftButton, c.mods, QPoint(5, 5));
    if (c.expected < 0) {
      EXPECT_EQ(k->presses, 1);
      // The press reaches the control, which moves by one: 500 becomes 501.
      EXPECT_EQ(k->value(), 501);
    } else {
      // Zero presses means the filter consumed the click, so the control itself did not react on
      // top of the reset.
      EXPECT_EQ(k->presses, 0) << c.kinds;
      EXPECT_EQ(k->value(), c.expected) << c.kinds;
    }
    EXPECT_EQ(steps(), 1);
    rig.server->performUndoRedo(true);
    EXPECT_EQ(k->value(), 500);
    delete k;
  }
}

TEST_F(Filter, QuickKeysMakeOneStepAPauseOrAnotherControlANewOne) {
  // The flash time sets how long a group of keys stays open. It is application-wide, which is why
  // the test puts 1000 back at its end.
  QApplication::setCursorFlashTime(4);  // the step ends 3 ms after the latest key
  TestKnob* a = knob("03kInputFader");
  TestKnob* b = knob("04kInputFader");
  a->write(100);
  undo()->killUndo();
  QCoreApplication::sendPostedEvents();
  // Without a running event loop no pause ends the step.
  for (int i = 0; i < 10; ++i) QTest::keyClick(a, Qt::Key_Up);
  EXPECT_EQ(a->value(), 110);
  EXPECT_EQ(steps(), 1);
  // The group remembers its control; that is how a key on another control is recognised as a new
  // step.
  EXPECT_EQ(rig.shell->undoGroupControl(), a);
  // A pause ends it: the group timer fires.
  EXPECT_TRUE(waitFor([&] { return rig.shell->undoGroupControl() == nullptr; }));
  // The same control again, but its group has ended, so this key takes a as 110 and opens step
  // two.
  QTest::keyClick(a, Qt::Key_Up);
  EXPECT_EQ(steps(), 2);
  // Another control starts a step of its own.
  QTest::keyClick(b, Qt::Key_Up);
  EXPECT_EQ(steps(), 3);
  EXPECT_EQ(rig.shell->undoGroupControl(), b);
  // The wheel as the keys.
  QWheelEvent wheel(QPointF(5, 5), QPointF(a->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  // An angle delta of 120 is one notch of a common wheel. The open group belongs to b, so the
  // notch on a opens step four.
  QApplication::sendEvent(a, &wheel);
  EXPECT_EQ(steps(), 4);
  // A key the control does not take makes no step.
  QTest::keyClick(b, Qt::Key_Left);
  EXPECT_EQ(steps(), 4);
  // The three undos take back the wheel notch, the key on b and the later key on a. That leaves a
  // at 110, where the ten quick keys had brought it; the fourth undo removes those ten at once.
  rig.server->performUndoRedo(true);
  rig.server->performUndoRedo(true);
  rig.server->performUndoRedo(true);
  EXPECT_EQ(a->value(), 110);
  rig.server->performUndoRedo(true);
  EXPECT_EQ(a->value(), 100);
  // Later tests in the same process would otherwise inherit the 4 ms flash time and see their
  // groups end early.
  QApplication::setCursorFlashTime(1000);
}

TEST_F(Filter, ACursorThatDoesNotBlinkCountsAsOneSecond) {
  QApplication::setCursorFlashTime(0);
  TestKnob* k = knob("03kInputFader");
  QTest::keyClick(k, Qt::Key_Up);
  QTest::keyClick(k, Qt::Key_Up);
  QTimer* timer = undo()->undoGroupTimer();
  EXPECT_TRUE(timer->isActive());
  EXPECT_TRUE(timer->isSingleShot());
  // The interval is half the flash time plus one: a flash time of 0 is taken as 1000, giving 1000
  // / 2 + 1 = 501. The 4 ms used in the test above gives 3 in the same way.
  EXPECT_EQ(timer->interval(), 501);
  QApplication::setCursorFlashTime(1000);
}

TEST_F(Filter, AKeyAtTheLimitMakesNoStep) {
  TestKnob* k = knob("03kInputFader");
  k->write(k->maximum());
  undo()->killUndo();
  // The key is one the control takes, but at the maximum it cannot change the value, so there is
  // nothing to undo.
  QTest::keyClick(k, Qt::Key_Up);
  EXPECT_EQ(steps(), 0);
}

TEST_F(Filter, StateDisplaysAndUnresolvedControlsAreNotBound) {
  // A working knob in all other respects; the added interface alone makes the filter leave it out.
  struct Display : TestKnob, IStateDisplay {};
  auto* d = new Display;
  d->setParent(window);
  d->setNamedAddress("03kInputFader");
  rig.server->assignServerChannel(d, 0);
  QTest::mousePress(d, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
  EXPECT_EQ(d->presses, 1);
  TestKnob* unresolved = knob("");
  // This knob has one default kind, so a Ctrl press would be swallowed as a reset if it were
  // bound. The counted press shows that it went through as a plain click.
  QTest::mousePress(unresolved, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
  EXPECT_EQ(unresolved->presses, 1);
  EXPECT_EQ(steps(), 0);
  // An event the filter does not look at goes on untouched.
  QEvent paint(QEvent::UpdateRequest);
  EXPECT_FALSE(rig.shell->doEventFilter(d, &paint));
  // A null target is accepted and reported as not handled.
  EXPECT_FALSE(rig.shell->doEventFilter(nullptr, &paint));
}

// ------------------------------------------------------------ context menu

class ContextMenu : public Filter {
 protected:
  // Runs the context menu on w; returns the entries and picks text.
  QStringList open(QWidget* w, const QString& pick = QString(), bool* handled = nullptr) {
    // Stands in for the blocking menu: the popup function records what the menu offers and returns
    // the chosen action, or null as if the user had dismissed it. submenuTexts and lastSubmenus
    // grow with each call, so a test that opens twice must clear them or index accordingly.
    QStringList entries;
    // The lambda refers to locals of this call, so it is valid only until open() returns. Code
    // that runs a menu without open() must install a popup function of its own.
    rig.shell->setPopupFunction([&](QMenu& menu, const QPoint&) -> QAction* {
      QAction* chosen = nullptr;
      for (QAction* a : menu.actions()) {
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (!pick.isEmpty() && a->text() == pick) chosen = a;
        // "Paste?" matches no entry, so nothing is chosen; it only asks for the enabled state of
        // Paste to be noted.
        if (pick == "Paste?") pasteEnabled = a->text() == "Paste" ? a->isEnabled() : pasteEnabled;
        if (a->menu()) {
          // Guarded pointers turn null when the menus are destroyed, which lets a test check that
          // they do not outlive the run.
          lastSubmenus << a->menu();
          QStringList texts;
          for (QAction* s : a->menu()->actions())
            texts << s->text() + (s->isChecked() ? QStringLiteral("*") : QString());
          submenuTexts << texts;
        }
      }
      return chosen;
    });
    // The event goes straight to the filter instead of through the event loop, so its return value
    // can be checked.
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    const bool r = rig.shell->doEventFilter(w, &e);
    if (handled) *handled = r;
    return entries;
  }
  QList<QPointer<QMenu>> lastSubmenus;
  QList<QStringList> submenuTexts;
  bool pasteEnabled = false;
};

TEST_F(ContextMenu, ChannelNamesFollowThePairMode) {
  auto* strip = new StandInStrip(window, 3);
  bool handled = false;
  // Strip channels count from 0, so channel 3 is shown as CH4.
  EXPECT_EQ(open(strip, QString(), &handled), QStringList({"Copy", "-", "Paste", "Open CH4"}));
  EXPECT_TRUE(handled);
  rig.server->setIndParam(4, 0, 0, 1, 8191, ePostNone);  // vertical pairs
  EXPECT_EQ(open(strip).last(), QStringLiteral("Open CH18"));
  // Both vertical results fit halving the index and adding 16 for odd ones: 3 gives 16 + 1 = 17,
  // shown as CH18, and 2 gives 1, shown as CH2.
  strip->channel = 2;
  EXPECT_EQ(open(strip).last(), QStringLiteral("Open CH2"));
  // The model keeps the pair mode within 0-1: a 2 is stored as 1.
  rig.server->setIndParam(4, 0, 0, 2, 8191, ePostNone);
  EXPECT_EQ(rig.server->getIndParam(4, 0, 0), 1);
  // Back to the horizontal mode, so the checks that follow do not depend on pairing.
  rig.server->setIndParam(4, 0, 0, 0, 8191, ePostNone);
  // Further channels take their names from the console's table.
  strip->channel = 40;
  QString name;
  QPixmap unused;
  rig.server->getDisplayStringForValue(40, 37, name, unused, 40, 0);
  EXPECT_EQ(open(strip).last(), QStringLiteral("Open ") + name);
  // A strip without channel, or a remote strip, offers nothing and is not handled.
  for (int ch : {-1, 58, 70}) {
    strip->channel = ch;
    EXPECT_TRUE(open(strip, QString(), &handled).isEmpty()) << ch;
    // Without a channel (-1) the event is left to others. For 58 and 70 it is consumed although no
    // entries appear.
    EXPECT_EQ(handled, ch != -1) << ch;
  }
  // Outside strips and panels: nothing.
  EXPECT_TRUE(open(window, QString(), &handled).isEmpty());
  EXPECT_FALSE(handled);
}

TEST_F(ContextMenu, MasterPanelCopyPasteAndOpen) {
  auto* panel = new StandInStereoPanel(window);
  // The event goes to a child of the panel, so the filter has to find the panel through the
  // parents.
  auto* inside = new QWidget(panel);
  EXPECT_EQ(open(inside, "Paste?"), QStringList({"Copy", "-", "Paste", "Open STEREO"}));
  // Paste stays disabled until a copy has filled the server's buffer.
  EXPECT_FALSE(pasteEnabled);
  open(inside, "Copy");
  EXPECT_TRUE(rig.boxes.boxes.isEmpty());
  EXPECT_TRUE(rig.server->hasChannelCopyBuffer());
  open(inside, "Paste?");
  EXPECT_TRUE(pasteEnabled);
  // Paste empties undo.
  rig.server->pushUndoObject(new QBuffer, true, true, false);
  open(inside, "Paste");
  EXPECT_TRUE(rig.boxes.boxes.isEmpty());
  EXPECT_EQ(steps(), 0);
  // Open: the Selected Channel window on channel 56, or the notice.
  open(inside, "Open STEREO");
  ASSERT_EQ(rig.boxes.boxes.size(), 1);
  EXPECT_EQ(rig.boxes.boxes[0].text, QStringLiteral("\"Open STEREO\" is not available yet."));
  // The same entry gave a notice while the editor was not listed as built; once listed, the
  // request goes to the window side instead.
  rig.windows.built = {eEditorSelectedChannel};
  open(inside, "Open STEREO");
  ASSERT_EQ(rig.windows.calls.size(), 1);
  EXPECT_EQ(rig.windows.calls[0].what, QStringLiteral("selCh2"));
  EXPECT_EQ(rig.windows.calls[0].unit, 56);
}

TEST_F(ContextMenu, PasteFailuresSayWhy) {
  auto* strip = new StandInStrip(window, 0);
  open(strip, "Copy");
  strip->channel = 40;  // a bus: incompatible
  rig.server->pushUndoObject(new QBuffer, true, true, false);
  open(strip, "Paste");
  ASSERT_EQ(rig.boxes.boxes.size(), 1);
  EXPECT_EQ(rig.boxes.boxes[0].icon, QMessageBox::Warning);
  EXPECT_EQ(rig.boxes.boxes[0].title, QStringLiteral("Tamarin"));
  EXPECT_EQ(rig.boxes.boxes[0].text,
            QStringLiteral("Paste operation failure code: -7.\n\n  Incompatible data types (e.g. "
                           "Channel --> BUS)."));
  // Unlike a successful paste, a failed one keeps the undo steps.
  EXPECT_EQ(steps(), 1);
}

// Fails every copy and paste with fixed codes, so the messages can be checked without bringing the
// model into such a state. It reports a filled copy buffer so that Paste is on offer.
class ProtectedServer : public TMemAPI {
 public:
  using TMemAPI::TMemAPI;
  // The threads must stop while this object is still whole: once the base destructor runs, virtual
  // calls no longer reach the overrides here.
  ~ProtectedServer() override { stopThreads(this); }
  int pasteChannel(int) override { return -11; }
  int copyChannel(int) override { return -3; }
  bool hasChannelCopyBuffer() const override { return true; }
};

TEST(ContextMenuFailures, ProtectedPasteAndFailedCopy) {
  ShellRig rig(false, [](const CoreServices& s) { return new ProtectedServer(nullptr, s); });
  // Declared after the rig, so the window and its child strip are destroyed before the shell and
  // server.
  QWidget window;
  auto* strip = new StandInStrip(&window, 5);
  auto pick = [&](const QString& text) {
    // The text is captured by value because the function stays installed after pick() returns.
    rig.shell->setPopupFunction([text](QMenu& menu, const QPoint&) -> QAction* {
      for (QAction* a : menu.actions())
        if (a->text() == text) return a;
      return nullptr;
    });
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(1, 1));
    rig.shell->doEventFilter(strip, &e);
  };
  pick("Paste");
  pick("Copy");
  ASSERT_EQ(rig.boxes.boxes.size(), 2);
  EXPECT_EQ(rig.boxes.boxes[0].text,
            QStringLiteral("Paste operation failure code: -11.\n\n  Specified data is protected."));
  // A copy failure shows the bare code, where the paste failure above adds a reason.
  EXPECT_EQ(rig.boxes.boxes[1].text, QStringLiteral("Copy operation failure code: -3."));
}

// The model keeps the pair mode within 0-1 (a console value of 2 reads back
// as 1); a server reporting other values shows that only 1 pairs vertically.
class PairModeServer : public TMemAPI {
 public:
  using TMemAPI::TMemAPI;
  ~PairModeServer() override { stopThreads(this); }
  int getIndParam(unsigned int element, unsigned int param, int channel,
                  unsigned char flag = 0) const override {
    // Only the pair mode is replaced; all other parameters still come from the model.
    if (element == 4 && param == 0 && channel == 0) return pairMode.load();
    return TMemAPI::getIndParam(element, param, channel, flag);
  }
  // Atomic because the test changes it while the server's own threads exist and may read
  // parameters.
  std::atomic<int> pairMode{0};
};

TEST(ContextMenuPairMode, OnlyOneIsVertical) {
  ShellRig rig(false, [](const CoreServices& s) { return new PairModeServer(nullptr, s); });
  auto* server = dynamic_cast<PairModeServer*>(rig.server.get());
  QWidget window;
  auto* strip = new StandInStrip(&window, 3);
  QString open;
  rig.shell->setPopupFunction([&](QMenu& menu, const QPoint&) -> QAction* {
    // Outside a mixer no submenus follow, so the last entry is the one that opens the channel.
    open = menu.actions().last()->text();
    return nullptr;
  });
  // The strip stays on channel 3: mode 1 alone gives CH18, and values outside 0-1 behave like 0.
  const struct {
    int mode;
    const char* name;
  } cases[] = {
      {0, "Open CH4"}, {1, "Open CH18"}, {2, "Open CH4"}, {-1, "Open CH4"}, {255, "Open CH4"}};
  for (const auto& c : cases) {
    server->pairMode.store(c.mode);
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(1, 1));
    rig.shell->doEventFilter(strip, &e);
    EXPECT_EQ(open, QLatin1String(c.name)) << c.mode;
  }
}

TEST_F(ContextMenu, InAMixerTheLayerAndViewSubmenusFollow) {
  auto* mixer = new StandInMixer({0, 1, 60});
  mixer->currentLayer = 1;
  rig.addWindow(mixer);
  // The third strip carries channel 60, the remote one; layer 1 is the second entry and therefore
  // the one marked with a star below.
  StandInStrip* remote = mixer->group->strips[2];
  // A remote strip: only the layer and view submenus.
  EXPECT_EQ(open(remote), QStringList({"Layer", "View"}));
  ASSERT_EQ(submenuTexts.size(), 2);
  EXPECT_EQ(submenuTexts[0],
            QStringList({" 1-16 Layer", "17-32 Layer*", "Master Layer", "Remote Layer"}));
  EXPECT_EQ(submenuTexts[1].size(), 10);
  EXPECT_EQ(submenuTexts[1].first(), QStringLiteral("Show Source in Layer*"));
  // The menu and its submenus are gone after the run.
  EXPECT_TRUE(lastSubmenus[0].isNull());
  EXPECT_TRUE(lastSubmenus[1].isNull());
  lastSubmenus.clear();
  // A strip with a channel: the channel entries, a separator, the submenus.
  EXPECT_EQ(open(mixer->group->strips[0]),
            QStringList({"Copy", "-", "Paste", "Open CH1", "-", "Layer", "View"}));
}

TEST_F(ContextMenu, ALayerOutsideTheFourChecksNone) {
  auto* mixer = new StandInMixer({0});
  mixer->currentLayer = 7;
  rig.addWindow(mixer);
  open(mixer->group->strips[0]);
  ASSERT_FALSE(submenuTexts.isEmpty());
  // Layer 7 matches none of the indexes 0 to 3, so no entry carries a star, and the menu still
  // opens.
  EXPECT_EQ(submenuTexts[0],
            QStringList({" 1-16 Layer", "17-32 Layer", "Master Layer", "Remote Layer"}));
}

TEST_F(ContextMenu, LayerChoiceReachesTheMixer) {
  auto* mixer = new StandInMixer({0});
  rig.addWindow(mixer);
  rig.shell->setPopupFunction([&](QMenu& menu, const QPoint&) -> QAction* {
    for (QAction* a : menu.actions())
      if (a->menu() && a->menu()->title() == "Layer") a->menu()->actions()[3]->trigger();
    return nullptr;
  });
  QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(1, 1));
  rig.shell->doEventFilter(mixer->group->strips[0], &e);
  EXPECT_EQ(mixer->currentLayer, 3);
}

// ------------------------------------------------------------ window states

TEST_F(Filter, WindowStatesReachTheConsoleAndOpenNothing) {
  // With the editor listed as built, an unwanted request to open it would be recorded in calls
  // instead of ending in a notice.
  rig.windows.built = {eEditorMixerLayer};
  auto* editor = new QWidget;
  editor->resize(200, 100);
  auto* notifier = new CSimpleNotifier(editor, "OrrMgr Notifier Object");
  notifier->setNamedAddress("00kOrrMgrWindow/kOrrMgrWinLayer");
  rig.server->assignServerChannel(notifier, 0);
  rig.addWindow(editor);
  // The server itself watches the editor here; the notifier inside supplies the address whose
  // parameter receives the state.
  editor->installEventFilter(rig.server.get());
  QCoreApplication::sendPostedEvents();
  QTest::qWait(5);
  // Adding the window may already have caused calls; dropping them leaves only those made by the
  // three events below.
  rig.windows.calls.clear();

  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(editor, &in);
  // The states as reported: 2 with focus, 0 hidden, 1 after losing focus.
  EXPECT_EQ(rig.server->getIndParam(415, 8, 0), 2);
  QHideEvent hide;
  QApplication::sendEvent(editor, &hide);
  EXPECT_EQ(rig.server->getIndParam(415, 8, 0), 0);
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(editor, &out);
  EXPECT_EQ(rig.server->getIndParam(415, 8, 0), 1);
  // After every posted event and the memory task's reports: nothing opened
  // or closed.
  QCoreApplication::sendPostedEvents();
  QTest::qWait(20);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(rig.windows.calls.isEmpty());
  // Any suppression of window commands raised during the reports must be balanced again, or later
  // commands would stay blocked.
  EXPECT_EQ(rig.windows.windowCommandSuppression(), 0);
  // The fixture's window and the editor, both still there although the editor was told it was
  // hidden.
  EXPECT_EQ(rig.area->subWindowList().size(), 2);
}

}  // namespace
