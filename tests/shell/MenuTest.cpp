// The menu bar over the real server: entries, keys and separators, the
// menus rebuilt as they open, console window commands through the menu
// bar's notifiers, and commands whose window is not built yet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "server/Notifiers.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/ConsoleSimulator.h"
#include "tests/support/EventLoopWait.h"

namespace {

// One menu entry in a form that can be compared. The key is Qt's combined number of modifiers and
// key code: 0x04000000 for Ctrl, 0x08000000 for Alt, plus the key. So 0x0400004E is Ctrl+N and
// 0x0C000057 is Ctrl+Alt+W. An entry without a shortcut has 0.
struct Row {
  QString text;
  int key;
  bool separatorBefore;
};

// The entries of a menu as (text, key, separator before), submenus as their title.
QList<Row> rowsOf(QMenu* menu) {
  QList<Row> rows;
  // Separators get no row of their own; the flag carries over to the next real entry. Several in a
  // row count as one, and one at the end of a menu leaves no trace in the result.
  bool separator = false;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      separator = true;
      continue;
    }
    // The empty check must come before the index, since an entry without a shortcut has no first
    // key to read. For an entry with several chords only the first is compared.
    rows << Row{a->menu() ? a->menu()->title() : a->text(),
                a->shortcut().isEmpty() ? 0 : a->shortcut()[0], separator};
    separator = false;
  }
  return rows;
}

// The two ASSERTs protect what follows: a null menu never reaches rowsOf, and unequal lengths
// never reach the indexed loop. They leave this helper only, so the calling test goes on with its
// next menu.
void expectRows(QMenu* menu, const QList<Row>& want) {
  ASSERT_NE(menu, nullptr);
  const QList<Row> got = rowsOf(menu);
  ASSERT_EQ(got.size(), want.size()) << menu->title().toStdString();
  for (int i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].text, want[i].text);
    EXPECT_EQ(got[i].key, want[i].key) << want[i].text.toStdString();
    EXPECT_EQ(got[i].separatorBefore, want[i].separatorBefore) << want[i].text.toStdString();
  }
}

// Looks at direct entries only and compares the title exactly, mnemonic "&" included. A miss gives
// nullptr, which expectRows reports as a failure.
QMenu* submenu(QMenu* menu, const QString& title) {
  for (QAction* a : menu->actions())
    if (a->menu() && a->menu()->title() == title) return a->menu();
  return nullptr;
}

TEST(Menus, EveryEntryKeyAndSeparatorAsTabled) {
  ShellRig rig;
  expectRows(rig.menu("&File"), {{"&New Session", 0x0400004E, false},
                                 {"&Open Session...", 0x0400004F, false},
                                 {"&Save Session", 0x04000053, false},
                                 {"Save Session As...", 0, false},
                                 {"System Setup...", 0, true},
                                 {"Console Setup...", 0, false},
                                 {"&Quit", 0x04000051, true}});
  expectRows(rig.menu("&Edit"), {{"Undo", 0x0400005A, false}, {"Redo", 0x04000059, false}});
  QMenu* windows = rig.menu("&Windows");
  expectRows(windows, {{"Close", 0x04000057, false},
                       {"Close All", 0x0C000057, false},
                       {"Tile", 0x04000054, true},
                       {"Cascade", 0x0C000054, false},
                       {"Master", 0x04000031, true},
                       {"Layer", 0, false},
                       {"Selected Channel", 0, false},
                       {"Library", 0, false},
                       {"Patch Editor", 0x04000035, false},
                       {"Surround Editor", 0x04000036, false},
                       {"Effect Editor", 0, false},
                       {"Meter", 0x04000039, false}});
  // The first row expects a separator before it because the submenu itself begins with one.
  expectRows(submenu(windows, "Layer"),
             {{"Main View", 0x04000032, true}, {"Additional View", 0, false}});
  expectRows(submenu(windows, "Selected Channel"),
             {{"Main View", 0x04000033, true}, {"Additional View", 0, false}});
  expectRows(submenu(windows, "Library"), {{"Scene", 0x04000034, false},
                                           {"Channel", 0, false},
                                           {"Gate", 0, false},
                                           {"Compressor", 0, false},
                                           {"Equalizer", 0, false},
                                           {"Input Patch", 0, false},
                                           {"Output Patch", 0, false},
                                           {"Effect", 0, false}});
  // The four effect names are those of a fresh server; EffectEditorEntriesFollowTheConsole shows
  // them changing with the parameters.
  expectRows(submenu(windows, "Effect Editor"), {{"Generic Editor", 0x04000038, true},
                                                 {"1 - REVERB HALL", 0, false},
                                                 {"2 - REVERB ROOM", 0, false},
                                                 {"3 - REVERB STAGE", 0, false},
                                                 {"4 - REVERB PLATE", 0, false}});
  expectRows(rig.menu("&Synchronization"),
             {{"Re-Synchronize...", 0, false}, {"Offline Edit", 0, false}});
  EXPECT_TRUE(rig.action({"&Synchronization", "Offline Edit"})->isCheckable());
  expectRows(
      rig.menu("&Help"),
      {{"Manual", 0x01000030, false}, {"Info for Tamarin Editor", 0, true}, {"Legal", 0, false}});
  // The View menu starts with one empty entry; the last menu has no title.
  ASSERT_EQ(rig.menu("&View")->actions().size(), 1);
  // aboutToShow has not been emitted here, so this is the placeholder and not the list of sections
  // that ViewMenuListsTheActiveMixersSections gets.
  EXPECT_TRUE(rig.menu("&View")->actions()[0]->text().isEmpty());
  EXPECT_TRUE(rig.main->menuBar()->actions().last()->text().isEmpty());
  EXPECT_NE(rig.main->menuBar()->actions().last()->menu(), nullptr);
  // The submenus belong to the document area.
  EXPECT_EQ(submenu(windows, "Layer")->parentWidget(), rig.area.data());
}

TEST(Menus, ElevenWindowCommandNotifiersBoundOnce) {
  ShellRig rig;
  const QList<CSimpleNotifier*> notifiers = rig.shell->menuNotifiers();
  // An ASSERT because the fixed index 10 further down needs all eleven entries.
  ASSERT_EQ(notifiers.size(), 11);
  for (CSimpleNotifier* n : notifiers) {
    EXPECT_EQ(n->objectName(), QStringLiteral("OrrMgr Notifier Object"));
    EXPECT_EQ(n->parent(), rig.server.get());
    EXPECT_TRUE(n->isBound()) << n->namedAddress().toStdString();
    EXPECT_EQ(n->elementNumber(), 415);
    EXPECT_TRUE(dynamic_cast<COrrMngrNotifier*>(n));
  }
  // The position in the list is part of what is checked: the layer command comes first and the
  // close-all command last.
  EXPECT_EQ(notifiers[0]->namedAddress(), QStringLiteral("00kOrrMgrWindow/kOrrMgrWinLayer"));
  EXPECT_EQ(notifiers[10]->namedAddress(), QStringLiteral("00kOrrMgrWindow/kOrrMgrWinCloseAll"));
  // Binding emits: nothing was opened by it.
  QCoreApplication::sendPostedEvents();
  // Posted events are delivered first, so an opening that binding had only queued would show up
  // here as well.
  EXPECT_TRUE(rig.windows.calls.isEmpty());
  // A second call adds menus but no notifiers.
  QMenuBar other;
  // The seven entries of the second bar are File, Edit, View, Windows, Synchronization, Help and
  // the untitled last menu.
  rig.shell->insertMenuBarElements(rig.area, &other);
  EXPECT_EQ(rig.shell->menuNotifiers().size(), 11);
  EXPECT_EQ(other.actions().size(), 7);
}

// ------------------------------------------------------ not built yet

TEST(Menus, AnUnbuiltWindowSaysSoAndOpensNothing) {
  ShellRig rig;
  rig.action({"&Windows", "Patch Editor"})->trigger();
  // The rig records message boxes in a list, so the test can read icon, title and text. The ASSERT
  // guards the index 0 used below.
  ASSERT_EQ(rig.boxes.boxes.size(), 1);
  EXPECT_EQ(rig.boxes.boxes[0].icon, QMessageBox::Information);
  EXPECT_EQ(rig.boxes.boxes[0].title, QStringLiteral("Tamarin"));
  EXPECT_EQ(rig.boxes.boxes[0].text, QStringLiteral("\"Patch Editor\" is not available yet."));
  EXPECT_TRUE(rig.windows.calls.isEmpty());
  EXPECT_TRUE(rig.area->subWindowList().isEmpty());

  // Texts lose "&" and "..."; dialogs alike.
  const QList<QPair<QStringList, QString>> entries = {
      {{"&File", "System Setup..."}, "System Setup"},
      {{"&File", "Console Setup..."}, "Console Setup"},
      {{"&Windows", "Master"}, "Master"},
      {{"&Windows", "Layer", "Additional View"}, "Additional View"},
      {{"&Windows", "Library", "Input Patch"}, "Input Patch"},
      {{"&Windows", "Effect Editor", "Generic Editor"}, "Generic Editor"},
      {{"&Windows", "Effect Editor", "2 - REVERB ROOM"}, "2 - REVERB ROOM"},
      {{"&Synchronization", "Re-Synchronize..."}, "Re-Synchronize"},
      {{"&Help", "Info for Tamarin Editor"}, "Info for Tamarin Editor"},
      {{"&Help", "Legal"}, "Legal"}};
  for (const auto& e : entries) {
    // Emptied on each round, so that a count of one proves this entry raised exactly one box and
    // none is left from the entry before.
    rig.boxes.boxes.clear();
    QAction* a = rig.action(e.first);
    ASSERT_NE(a, nullptr) << e.first.join('/').toStdString();
    a->trigger();
    ASSERT_EQ(rig.boxes.boxes.size(), 1) << e.first.join('/').toStdString();
    // For "System Setup..." the expected text is "System Setup" in quotes, followed by "is not
    // available yet."
    EXPECT_EQ(rig.boxes.boxes[0].text,
              QStringLiteral("\"%1\" is not available yet.").arg(e.second));
  }
  // The list of calls is not cleared inside the loop, so this one check covers all entries tried
  // above.
  EXPECT_TRUE(rig.windows.calls.isEmpty());
  EXPECT_EQ(rig.windows.aboutCalls + rig.windows.legalCalls + rig.windows.systemSetupCalls, 0);
}

TEST(Menus, BuiltWindowsAndDialogsOpenThroughTheSeam) {
  ShellRig rig;
  // These two sets decide which windows and dialogs count as built. With the same entries missing
  // from them, the previous test gets a message box instead of a call.
  rig.windows.built = {eEditorPatch, eEditorMixerLayer, eEditorChannelLibrary, eEditorGeneric};
  rig.windows.dialogs = {eDialogAbout, eDialogSystemSetup};
  rig.action({"&Windows", "Patch Editor"})->trigger();
  rig.action({"&Windows", "Layer", "Main View"})->trigger();
  rig.action({"&Windows", "Layer", "Additional View"})->trigger();
  rig.action({"&Windows", "Library", "Channel"})->trigger();
  rig.action({"&Windows", "Effect Editor", "Generic Editor"})->trigger();
  rig.action({"&Help", "Info for Tamarin Editor"})->trigger();
  rig.action({"&File", "System Setup..."})->trigger();
  EXPECT_TRUE(rig.boxes.boxes.isEmpty());
  // The main and the additional layer view both depend on eEditorMixerLayer but arrive as
  // different calls, "mixer" and "mixerView".
  EXPECT_EQ(rig.windows.callNames(),
            QStringList({"patch", "mixer", "mixerView", "library", "generic"}));
  // The call name "library" does not say which library was meant, so the id is checked too.
  EXPECT_EQ(rig.windows.calls[3].id, eEditorChannelLibrary);
  // A menu entry has no value to pass on and hands over -1. A console command passes the value it
  // received, as the ConsoleCommands tests show.
  for (const auto& c : rig.windows.calls) EXPECT_EQ(c.value, -1);
  EXPECT_EQ(rig.windows.calls[4].unit, -1);
  EXPECT_EQ(rig.windows.aboutCalls, 1);
  EXPECT_EQ(rig.windows.systemSetupCalls, 1);
  // Units 5 to 8 open the editor of unit 4 (a built-in type: the generic editor).
  rig.windows.calls.clear();
  rig.shell->editor_open_unit6();
  rig.shell->editor_open_unit2();
  ASSERT_EQ(rig.windows.calls.size(), 2);
  // Recorded units count from zero: unit 6 falls back to unit 4 and is recorded as 3, while unit 2
  // keeps its own editor and is recorded as 1.
  EXPECT_EQ(rig.windows.calls[0].unit, 3);
  EXPECT_EQ(rig.windows.calls[1].unit, 1);
}

// --------------------------------------------------- rebuilt on opening

TEST(Menus, EffectEditorEntriesFollowTheConsole) {
  ShellRig rig;
  QMenu* effect = submenu(rig.menu("&Windows"), "Effect Editor");
  // The third argument is the unit counted from zero and the fourth its new type. This write
  // therefore changes the entry numbered 1, and the next one, with index 2, the entry numbered 3.
  rig.server->setIndParam(87, 49, 0, 57, 8191, ePostNone);  // the tape deck
  rig.server->setIndParam(87, 49, 2, 3, 8191, ePostNone);
  // Emitting the signal stands for the user opening the menu, which is the moment the texts are
  // brought up to date.
  emit effect->aboutToShow();
  QStringList texts;
  for (QAction* a : effect->actions())
    if (!a->isSeparator()) texts << a->text();
  // Units 2 and 4 were not written and keep their names, which shows that a write changes only its
  // own unit's entry.
  EXPECT_EQ(texts, QStringList({"Generic Editor", "1 - TAPETWIN", "2 - REVERB ROOM",
                                "3 - REVERB PLATE", "4 - REVERB PLATE"}));
  // A unit switched off reads "Not Work !!".
  rig.server->setIndParam(87, 53, 3, 0, 8191, ePostNone);
  // Index 3 with type 0 is unit 4, the last entry of the menu.
  emit effect->aboutToShow();
  EXPECT_EQ(effect->actions().last()->text(), QStringLiteral("4 - Not Work !!"));
}

TEST(Menus, SynchronizationStates) {
  ShellRig rig;
  // Both actions are fetched once and used across several openings. The menu therefore has to
  // update these same objects when it opens; replacing them would leave the pointers here
  // dangling.
  QAction* resync = rig.action({"&Synchronization", "Re-Synchronize..."});
  QAction* offline = rig.action({"&Synchronization", "Offline Edit"});
  QMenu* sync = rig.menu("&Synchronization");
  emit sync->aboutToShow();
  EXPECT_FALSE(resync->isEnabled());  // no console
  EXPECT_FALSE(offline->isChecked());
  rig.server->setConsolePresent(true);
  emit sync->aboutToShow();
  EXPECT_TRUE(resync->isEnabled());
  // The tick is the inverse of the server's online switch: the first trigger turns the switch off
  // and sets the tick, the second turns the switch on again.
  offline->trigger();  // offline
  EXPECT_FALSE(rig.server->onlineSwitch());
  emit sync->aboutToShow();
  EXPECT_FALSE(resync->isEnabled());
  EXPECT_TRUE(offline->isChecked());
  offline->trigger();
  EXPECT_TRUE(rig.server->onlineSwitch());
  // Within a synchronisation dialog the entry is off.
  rig.server->setConsolePresent(true);
  rig.windows.dialogs = {eDialogSynchronization};
  // Starts as true so that the test also fails if the callback below never runs.
  bool enabledInside = true;
  // Runs while the synchronization dialog is up, since the state inside it can't be seen once the
  // trigger has returned. It captures locals by reference and so must not be called after this
  // test ends.
  rig.dialogs.duringSync = [&] {
    emit sync->aboutToShow();
    enabledInside = resync->isEnabled();
  };
  resync->trigger();
  ASSERT_EQ(rig.dialogs.syncTitles.size(), 1);
  EXPECT_EQ(rig.dialogs.syncTitles[0], QStringLiteral("Tamarin - Synchronization"));
  EXPECT_FALSE(enabledInside);
  emit sync->aboutToShow();
  EXPECT_TRUE(resync->isEnabled());
  rig.server->setConsolePresent(false);
}

TEST(Menus, ViewMenuListsTheActiveMixersSections) {
  ShellRig rig;
  QMenu* view = rig.menu("&View");
  emit view->aboutToShow();
  // Without a mixer in front the menu shows a fixed list of nine disabled entries.
  ASSERT_EQ(view->actions().size(), 9);
  EXPECT_EQ(view->actions()[0]->text(), QStringLiteral("Show Source in Layer"));
  EXPECT_EQ(view->actions()[5]->text(), QStringLiteral("Show Eq in Layer"));
  EXPECT_EQ(view->actions()[8]->text(), QStringLiteral("Show AUX5-8 in Layer"));
  for (QAction* a : view->actions()) EXPECT_FALSE(a->isEnabled());

  auto* mixer = new StandInMixer({0, 1, 2});
  rig.addWindow(mixer);
  // The strips are made to disagree: section 0 is shown in the first strip and hidden in the
  // second, section 1 the other way round. This shows which strip decides the tick.
  mixer->group->strips[0]->hidden = {1};
  mixer->group->strips[1]->hidden = {0};
  emit view->aboutToShow();
  const QList<QAction*> entries = view->actions();
  // The mixer brings its own ten sections. Routing is now second, so the equalizer moves from
  // index 5 to 6 and AUX5-8 from 8 to 9.
  ASSERT_EQ(entries.size(), 10);
  EXPECT_EQ(entries[0]->text(), QStringLiteral("Show Source in Layer"));
  EXPECT_EQ(entries[1]->text(), QStringLiteral("Show Routing in Layer"));
  EXPECT_EQ(entries[6]->text(), QStringLiteral("Show EQ in Layer"));
  EXPECT_EQ(entries[8]->text(), QStringLiteral("Show AUX1-4 in Layer"));
  EXPECT_EQ(entries[9]->text(), QStringLiteral("Show AUX5-8 in Layer"));
  EXPECT_TRUE(entries[0]->isChecked());
  // Section 1 is visible in the second strip, yet its entry is not ticked: the first strip alone
  // decides.
  EXPECT_FALSE(entries[1]->isChecked());
  // Source is shown in the first strip: it is hidden in every strip, also
  // where it was hidden already.
  entries[0]->trigger();
  // The first strip goes from {1} to {0, 1}. The second already hid section 0 and must stay that
  // way, so the strips are set to one common state and not toggled one by one.
  for (StandInStrip* s : mixer->group->strips) EXPECT_TRUE(s->isLayerHidden(0));
  // Opened again: one connection, one flip.
  emit view->aboutToShow();
  // The action is fetched again because opening rebuilds the menu. If each opening added a
  // connection, this trigger would flip twice and leave the section hidden, and the next check
  // would fail.
  view->actions()[0]->trigger();
  for (StandInStrip* s : mixer->group->strips) EXPECT_FALSE(s->isLayerHidden(0));
  // A section the strips lack, or no mixer in front, changes nothing.
  QAction beyond;
  // changeLayer reads the section number from the action's data. The mixer has sections 0 to 9, so
  // 12 lies past the end.
  beyond.setData(12);
  rig.shell->changeLayer(&beyond);
  QAction negative;
  negative.setData(-1);
  rig.shell->changeLayer(&negative);
  rig.shell->changeLayer(nullptr);
  // Section 0 was hidden and shown again, so only the original 1 may be left after the three calls
  // without a usable section.
  EXPECT_EQ(mixer->group->strips[0]->hidden, QSet<int>({1}));
  // A plain widget now takes the front. The section number 0 used next is valid, so only the
  // missing mixer can keep the strips unchanged.
  rig.addWindow(new QWidget);
  QAction first;
  first.setData(0);
  rig.shell->changeLayer(&first);
  EXPECT_FALSE(mixer->group->strips[0]->isLayerHidden(0));
  emit view->aboutToShow();
  EXPECT_EQ(view->actions().size(), 9);
}

// ----------------------------------------------- console window commands

class ConsoleCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // Feeds the simulator's bytes straight into the server's read. The sink captures this fixture,
    // so it must not be called after the fixture is gone.
    sim.setSink([this](const QByteArray& m) { rig.server->read(m.size(), m.constData()); });
    // Commands are sent only after the memory task is through, so that the tests start from a
    // settled server.
    rig.waitForMemoryTask();
  }
  // Stops the simulator while the rig its sink writes to still exists.
  void TearDown() override { sim.stop(); }
  // The console writes value into parameter p of element 415.
  void command(int p, int value) {
    sim.sendParamChange(5, 0, p, 0, {value});
    sim.flush();
  }
  // The rig is declared before the simulator and is therefore destroyed after it, which keeps the
  // server alive for as long as the sink may refer to it.
  ShellRig rig;
  ConsoleSimulator sim;
};

TEST_F(ConsoleCommands, CloseReachesTheActiveWindowWithoutANotifierOfItsOwn) {
  QMdiSubWindow* a = rig.addWindow(new QWidget);
  QMdiSubWindow* b = rig.addWindow(new QWidget);
  rig.area->setActiveSubWindow(b);
  QPointer<QMdiSubWindow> gone(b);
  command(10, 1);  // kOrrMgrWinClose
  // The command takes effect through the event loop, so the test waits for the window list to
  // shrink and does not check at once.
  EXPECT_TRUE(waitFor([&] { return rig.area->subWindowList().size() == 1; }));
  // The survivor shows that the active window was the one closed. value(0) gives a null pointer on
  // an empty list, where an index would be out of range.
  EXPECT_EQ(rig.area->subWindowList().value(0), a);
  command(11, 1);  // kOrrMgrWinCloseAll
  EXPECT_TRUE(waitFor([&] { return rig.area->subWindowList().isEmpty(); }));
}

TEST_F(ConsoleCommands, CommandsOfUnbuiltWindowsOpenNothingAndBuiltOnesPassTheValue) {
  command(8, 5);  // kOrrMgrWinLayer
  QCoreApplication::sendPostedEvents();
  // That nothing happens can only be checked after some time has passed; the short wait lets late
  // events arrive.
  QTest::qWait(20);
  // Unlike a menu entry, a console command for an unbuilt window stays silent: no call and no
  // message box either.
  EXPECT_TRUE(rig.windows.calls.isEmpty());
  EXPECT_TRUE(rig.boxes.boxes.isEmpty());
  rig.windows.built = {eEditorMixerLayer, eEditorPatch};
  command(8, 1);
  EXPECT_TRUE(waitFor([&] { return !rig.windows.calls.isEmpty(); }));
  // Waits on after the first call, so that any further ones are checked by the loop below too.
  // Their number is left open, but each has to be "mixer" with the value 1.
  QTest::qWait(20);
  for (const auto& c : rig.windows.calls) {
    EXPECT_EQ(c.what, QStringLiteral("mixer"));
    EXPECT_EQ(c.value, 1);
  }
  // Held while a session command or the automix warning runs.
  const int before = rig.windows.calls.size();
  // The patch editor is in the built set, so only the hold can explain that the command below
  // opens nothing. Each raise needs its matching lower.
  rig.server->raiseWindowCommandHold();
  command(2, 4);  // kOrrMgrWinPatch
  QTest::qWait(20);
  EXPECT_EQ(rig.windows.calls.size(), before);
  rig.server->lowerWindowCommandHold();
}

// ------------------------------------------------------------------ help

TEST(Menus, ManualOpensOnlyWebPagesAndExistingFiles) {
  QTemporaryDir settings;
  // Must come before any settings object is created, because QSettings applies a new path only to
  // objects made afterwards. It keeps the user's real settings out of the test.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  ShellRig rig;
  QList<QUrl> opened;
  // Takes the place of the real browser: it records the address and reports success.
  rig.shell->setUrlOpener([&](const QUrl& url) {
    opened << url;
    return true;
  });
  // The temporary QSettings object writes its value out when it is destroyed at the end of the
  // statement. Each later trigger must see the new address, so the shell can't keep an old one.
  auto setAddress = [&](const QString& a) {
    QSettings(QSettings::IniFormat, QSettings::UserScope, "korvane.com", "Korvane Orrery")
        .setValue("help/manualAddress", a);
  };
  QAction* manual = rig.action({"&Help", "Manual"});
  // No address has been stored yet, so the built-in default is used.
  manual->trigger();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].toString(), QString::fromLatin1(TEditorShell::kDefaultManualAddress));

  const QString file = settings.path() + "/manual.html";
  // Opening for writing creates an empty file, which is enough because only its existence matters
  // here.
  QFile(file).open(QIODevice::WriteOnly);
  setAddress(file);
  manual->trigger();
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[1], QUrl::fromLocalFile(file));

  // Covers a script scheme, a missing file given both as a URL and as a plain path, and a scheme
  // that is neither web nor file.
  for (const QString& bad :
       {QStringLiteral("javascript:alert(1)"), QStringLiteral("file:///no/such/manual.pdf"),
        QStringLiteral("/no/such/manual.pdf"), QStringLiteral("ftp://x/y")}) {
    rig.boxes.boxes.clear();
    setAddress(bad);
    manual->trigger();
    ASSERT_EQ(rig.boxes.boxes.size(), 1) << bad.toStdString();
    EXPECT_EQ(rig.boxes.boxes[0].title, QStringLiteral("Tamarin"));
    EXPECT_EQ(rig.boxes.boxes[0].text, QStringLiteral("Failed to open a web browser.\n"));
  }
  // Still the two from before: the refused addresses never reached the opener.
  EXPECT_EQ(opened.size(), 2);
  // The browser failing to start gives the same warning.
  rig.boxes.boxes.clear();
  setAddress("https://example.org/manual");
  // The address is a valid web page this time, so the warning can only come from the opener
  // returning false.
  rig.shell->setUrlOpener([](const QUrl&) { return false; });
  manual->trigger();
  EXPECT_EQ(rig.boxes.boxes.size(), 1);
}

TEST(Menus, CtrlWClosesTheActiveEditorWindow) {
  ShellRig rig;
  rig.main->activateWindow();
  // Qt delivers shortcuts only in an active window, so without activation the key press below
  // would prove nothing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(rig.main));
  QMdiSubWindow* first = rig.addWindow(new QLineEdit);
  auto* field = new QLineEdit;
  QPointer<QMdiSubWindow> second(rig.addWindow(field));
  ASSERT_EQ(rig.area->activeSubWindow(), second.data());
  // Focus sits in a text field, which sees keys before others do; the shortcut has to work from
  // there as well.
  field->setFocus();
  QTest::keyClick(field, Qt::Key_W, Qt::ControlModifier);
  // Runs pending deletions by hand, because deleteLater otherwise waits for a return to the event
  // loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(second.isNull() || !second->isVisible());
  ASSERT_EQ(rig.area->subWindowList().size(), 1);
  EXPECT_EQ(rig.area->subWindowList().value(0), first);
  // The sub-window's own menu keeps its Close entry without the key.
  for (QAction* a : first->systemMenu()->actions())
    EXPECT_FALSE(a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
        << a->text().toStdString();
}

TEST(Menus, WindowCommandsNeedAWindow) {
  ShellRig rig;
  const QStringList commands{"Close", "Close All", "Tile", "Cascade"};
  // Looks the actions up anew on each call and keeps the order of the command list, so equality
  // with that list means all four are enabled.
  const auto enabled = [&] {
    QStringList on;
    for (const QString& c : commands)
      if (rig.action({"&Windows", c})->isEnabled()) on << c;
    return on;
  };
  QMetaObject::invokeMethod(rig.menu("&Windows"), "aboutToShow");
  EXPECT_TRUE(enabled().isEmpty());
  // A new window enables them before the menu opens again, so Ctrl+W reaches it.
  QMdiSubWindow* window = rig.addWindow(new QWidget);
  EXPECT_EQ(enabled(), commands);
  window->close();
  // The closed window has to be really gone before the menu opens again, or it could still count
  // as a window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QMetaObject::invokeMethod(rig.menu("&Windows"), "aboutToShow");
  EXPECT_TRUE(enabled().isEmpty());
}

TEST(Menus, QuitClosesTheMainWindow) {
  ShellRig rig;
  // A QPointer turns null when its object is deleted, so the check below tells a deleted window
  // from one that is merely hidden.
  QPointer<CForeignWindowWrapper> main(rig.main);
  rig.action({"&File", "&Quit"})->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(main.isNull());
  // The shell and the server live on.
  rig.shell->viewMenuActivated();
  // These calls have no result to compare; they must simply get through without the main window,
  // its menus and its document area.
  rig.shell->effectMenuActivated();
  rig.shell->doTile();
  EXPECT_EQ(rig.shell->componentName(), QStringLiteral("Tamarin"));
}

}  // namespace
