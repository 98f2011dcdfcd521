// The window manager on the real server with test editors: identifiers and
// the factory table, open-or-raise, pinned views, console window commands
// through both notifiers, closing, and saved layouts reopened in place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDataStream>
#include <QDialog>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QStringList>
#include <thread>

#include "documents/WindowLayout.h"
#include "server/Notifiers.h"
#include "shell/dialogs/SystemSetup.h"
#include "shell/windows/PersistValues.h"
#include "tests/shell/TestEditors.h"
#include "tests/shell/WindowFixture.h"
#include "tests/support/EventLoopWait.h"

namespace {

// The frame geometry that most tests ask for. Resizable windows take all of it; the fixed-size
// vintage EQ and Selected Channel take only the corner (40, 30).
const QRect kGeometry(40, 30, 420, 320);

// A sub-window is the direct parent of its content, so one step up finds it. The result is null
// for a null widget or a parent of another class.
QMdiSubWindow* frameOf(QWidget* w) {
  return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

// Searches the window's whole child tree for notifiers carrying the manager's shared name. An
// empty list means that no console command is bound to this window.
QList<CSimpleNotifier*> commandNotifiers(QWidget* w) {
  return w->findChildren<CSimpleNotifier*>(QString::fromLatin1(TWindowManager::kNotifierName));
}

// Collects the warnings logged while it lives.
class WarningLog {
 public:
  // Qt takes a plain function as message handler, so the lines have to be static. Each log starts
  // by clearing them, which is why two logs must not live at the same time.
  WarningLog() {
    s_lines.clear();
    m_previous = qInstallMessageHandler(&WarningLog::handler);
  }
  ~WarningLog() { qInstallMessageHandler(m_previous); }
  int count(const QString& part) const {
    int n = 0;
    for (const QString& l : s_lines) n += l.contains(part) ? 1 : 0;
    return n;
  }

 private:
  static void handler(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Messages of other types are dropped while the log lives.
    if (type == QtWarningMsg) s_lines << text;
  }
  static QStringList s_lines;
  QtMessageHandler m_previous;
};
QStringList WarningLog::s_lines;

// Starts with an empty factory table, so that even the mixer's identifier 23 has no window. The
// log is made after the fixture and therefore holds no warnings of its setup.
TEST(WindowManager, AnIdentifierWithoutEntryOpensNothingAndWarnsOnce) {
  WindowFixture f(false);
  WarningLog log;
  EXPECT_FALSE(f.manager.isBuilt(23));
  EXPECT_EQ(f.manager.open_any_editor(23, kGeometry, -1), nullptr);
  EXPECT_EQ(f.manager.editor_defaultWindow(), nullptr);
  EXPECT_EQ(f.manager.editor_mixer_helper(5, nullptr), nullptr);
  EXPECT_EQ(f.subWindowCount(), 0);
  // The attempts above all fail, yet one line is logged: an identifier is reported the first time
  // and then remembered in warnedIdentifiers().
  EXPECT_EQ(log.count(QStringLiteral("editor 23 (eEditorMixerLayer)")), 1);
  // Identifiers without window open nothing and are not reported.
  for (int id : {0, 21, 27, 28, 36, -1, 1000})
    EXPECT_EQ(f.manager.open_any_editor(id, kGeometry, -1), nullptr) << id;
  EXPECT_EQ(f.manager.warnedIdentifiers(), QSet<int>({23}));
  for (int d = eDialogSystemSetup; d <= eDialogPairing; ++d)
    EXPECT_TRUE(f.manager.isDialogBuilt(d));
  // The factory table refuses identifiers that have no window.
  TEditorWindowEntry e;
  e.windowClass = &TestMixer::staticMetaObject;
  e.create = [](QWidget* p, Qt::WindowFlags) { return new TestMixer(p); };
  // The entry itself is valid, as its acceptance under 23 below shows, so it is the identifier
  // that gets it refused here.
  for (int id : {0, 21, 27, 28, 36}) EXPECT_FALSE(f.manager.factories().registerEditor(id, e));
  EXPECT_TRUE(f.manager.factories().registerEditor(23, e));
  EXPECT_TRUE(f.manager.isBuilt(23));
}

// A window class with the (parent, name, flags) constructor.
struct NamedWindow : QWidget {
  NamedWindow(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags) {
    // A null name becomes "unnamed", the name under which the test looks the window up at its end.
    setObjectName(QString::fromLatin1(name ? name : "unnamed"));
  }
};

TEST(WindowManager, AWindowGroupRegistersWithOneFunction) {
  TEditorWindowFactories factories;
  // Fills a table on its own, without a manager, a server or a document area.
  registerTestWindows(factories);
  EXPECT_EQ(factories.identifiers(),
            QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18, 22, 23, 24, 25, 26, 29}));
  EXPECT_EQ(factories.entry(23)->windowClass, &TestMixer::staticMetaObject);
  // The constructor forms of an entry's window class: (parent, name,
  // flags), (parent, flags), the designer dialogs' (parent, name, modal,
  // flags), and the parent alone (the flags are added to the window's own).
  const Qt::WindowFlags flags = TWindowManager::kEditorFlags;
  QWidget parent;
  for (const TEditorWindowEntry& e :
       {NS_EditorWindowEntry::of<NamedWindow>(), NS_EditorWindowEntry::of<QDialog>(),
        NS_EditorWindowEntry::of<SystemSetup>(), NS_EditorWindowEntry::of<TestPatch>()}) {
    ASSERT_TRUE(e.isValid());
    QWidget* w = e.create(&parent, flags);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->metaObject(), e.windowClass);
    EXPECT_EQ(w->parentWidget(), &parent);
    // Only the requested bits are compared, because a class may add window flags of its own. Every
    // requested bit has to be present.
    EXPECT_EQ(w->windowFlags() & flags, flags) << e.windowClass->className();
  }
  EXPECT_EQ(parent.findChild<QWidget*>(QStringLiteral("unnamed"))->windowFlags() & flags, flags);
  EXPECT_FALSE(parent.findChild<TestPatch*>()->isWindow());  // still a sub-window's content
}

// An argument of -1 asks for the main window, which exists once and is raised when asked for
// again. A layer number asks for a pinned view, and two requests for layer 2 give two separate
// views.
TEST(WindowManager, MixerMainWindowOnceAndPinnedLayerViews) {
  WindowFixture f;
  QWidget* main = f.manager.open_any_editor(23, kGeometry, -1);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(f.manager.open_any_editor(23, kGeometry, -1), main);
  // The object name is the application's name and the identifier, joined by a semicolon.
  EXPECT_EQ(main->objectName(), QStringLiteral("Tamarin;23"));
  EXPECT_EQ(f.manager.mainWindowList(), QList<QWidget*>({main}));
  // TestMixer answers its layer only while its slave mark is set, so an invalid value identifies
  // the main window.
  EXPECT_FALSE(main->property("layerId").isValid());

  QWidget* a = f.manager.open_any_editor(23, kGeometry, 2);
  QWidget* b = f.manager.open_any_editor(23, kGeometry, 2);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  for (QWidget* view : {a, b}) {
    auto* mixer = static_cast<TestMixer*>(view);
    EXPECT_TRUE(mixer->slave);
    EXPECT_EQ(mixer->layer(), 2);
    EXPECT_EQ(view->property("layerId"), QVariant(2));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Layer [Locked]"));
  }
  EXPECT_EQ(f.manager.additionalWindowList(), QList<QWidget*>({a, b}));
  // Layer 4 is refused, so the count below stays at three: the main window and the two views of
  // layer 2.
  EXPECT_EQ(f.manager.open_any_editor(23, kGeometry, 4), nullptr);
  EXPECT_EQ(f.subWindowCount(), 3);
  // A resizable window is placed and sized; it keeps its maximise button and
  // its frame's limits follow the window's.
  QMdiSubWindow* frame = frameOf(main);
  EXPECT_EQ(frame->geometry(), kGeometry);
  EXPECT_TRUE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
  const QMargins m = frame->contentsMargins();
  EXPECT_EQ(frame->minimumSize(),
            main->minimumSize() + QSize(m.left() + m.right(), m.top() + m.bottom()));
}

TEST(WindowManager, SelectedChannelViewsArePinnedInTheirHiddenServerWidget) {
  WindowFixture f;
  // 58 is refused and 57 accepted, which fixes the upper end of the channel range.
  EXPECT_EQ(f.manager.open_any_editor(24, kGeometry, 58), nullptr);
  QWidget* view = f.manager.open_any_editor(24, kGeometry, 57);
  ASSERT_NE(view, nullptr);
  auto* sc = static_cast<TestSelectedChannel*>(view);
  // The widget keeps the channel only if it is already pinned when its first server is assigned,
  // and it ignores later servers. The manager therefore has to pin it before binding; the other
  // way round the channel would stay at -1.
  EXPECT_TRUE(sc->hardware->pinned());
  // The flag starts as true, so false shows that the view was told to disconnect. The main window
  // below keeps the initial value.
  EXPECT_FALSE(sc->hardware->connected);
  EXPECT_EQ(view->property("channelId"), QVariant(57));
  EXPECT_TRUE(f.manager.additionalWindowList().contains(view));
  // Placed only: the fixed-size window keeps its size.
  QMdiSubWindow* frame = frameOf(view);
  EXPECT_EQ(frame->pos(), kGeometry.topLeft());
  EXPECT_NE(frame->size(), kGeometry.size());
  const QMargins m = frame->contentsMargins();
  // The frame is exactly the content plus its own margins, and equal minimum and maximum sizes
  // then lock it there.
  EXPECT_EQ(frame->size(), sc->size() + QSize(m.left() + m.right(), m.top() + m.bottom()));
  EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
  EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(frame->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);

  auto* main = static_cast<TestSelectedChannel*>(f.manager.open_any_editor(24, kGeometry, -1));
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(main->hardware->pinned());
  EXPECT_TRUE(main->hardware->connected);
  EXPECT_FALSE(main->property("channelId").isValid());
  // A channel given to the main window becomes the current channel.
  EXPECT_EQ(f.manager.editor_selectedChannel_helper2(12), main);
  EXPECT_EQ(f.server->currentChannel(), 12);
}

// Checks how a unit number reaches an editor. The pinned unit is visible through the shell state
// while the view binds; without one the editor follows the console's selected unit.
TEST(WindowManager, EffectEditorsArePinnedToTheirUnit) {
  WindowFixture f;
  f.state.unit = 1;
  auto* hall = static_cast<TestHallReverb*>(f.manager.open_any_editor(18, kGeometry, 7));
  ASSERT_NE(hall, nullptr);
  // The argument 7 ends as unit 3 for this editor, while the helper called further down takes the
  // 3 directly. The title counts from one and so reads Unit 4.
  EXPECT_EQ(hall->unit, 3);
  EXPECT_EQ(hall->windowTitle(), QStringLiteral("Hall Reverb [Unit 4] [Locked]"));
  EXPECT_EQ(hall->effectChangedCalls, 1);
  EXPECT_EQ(hall->autoZoomCalls, 1);
  // TestShellState prefers the pinned unit when it is 0 or more, which is how this view got 3
  // although state.unit is 1. If it stayed at 3, the unpinned editor opened below would get 3
  // instead of 1.
  EXPECT_EQ(f.manager.pinnedEffectUnit(), -1);
  // The same unit raises the same view.
  EXPECT_EQ(f.manager.editor_reverb_hall_helper(-1, 3), hall);
  // Raising an open view refreshes it as well, so the count goes from 1 to 2.
  EXPECT_EQ(hall->effectChangedCalls, 2);

  auto* selected = static_cast<TestHallReverb*>(f.manager.open_any_editor(18, kGeometry, -1));
  ASSERT_NE(selected, nullptr);
  EXPECT_NE(selected, hall);
  EXPECT_EQ(selected->unit, 1);
  f.state.unit = -4;  // a unit reported below 0 is unit 0
  auto* low = static_cast<TestHallReverb*>(f.manager.open_any_editor(18, kGeometry, -1));
  ASSERT_NE(low, nullptr);
  EXPECT_EQ(low->unit, 0);

  // The tape deck is shown once more and refreshed; the generic editor gets
  // no unit in its title, its slave mark before and the unit after binding.
  auto* tape = static_cast<TestTapeDeck*>(f.manager.editor_tape_deck_helper(-1, 2));
  ASSERT_NE(tape, nullptr);
  EXPECT_TRUE(tape->isVisible());
  EXPECT_EQ(tape->effectChangedCalls, 1);
  // The hall reverb got this call when it opened; the tape deck does not.
  EXPECT_EQ(tape->autoZoomCalls, 0);
  auto* generic = static_cast<TestGenericEditor*>(f.manager.open_any_editor(11, kGeometry, 2));
  ASSERT_NE(generic, nullptr);
  EXPECT_TRUE(generic->slave);
  EXPECT_EQ(generic->unitChanges, 1);
  EXPECT_EQ(generic->unit, 2);
  EXPECT_EQ(generic->windowTitle(), QStringLiteral("Effect Editor [Locked]"));
  EXPECT_EQ(f.manager.open_any_editor(11, kGeometry, 2), generic);
  // With -1 for both arguments the generic editor opens as a main window, separate from the pinned
  // one.
  auto* mainGeneric = static_cast<TestGenericEditor*>(f.manager.editor_generic_helper(-1, -1));
  ASSERT_NE(mainGeneric, nullptr);
  EXPECT_NE(mainGeneric, generic);
  EXPECT_FALSE(mainGeneric->slave);
}

// Both windows have a fixed size, so neither takes the requested one. The vintage EQ still moves
// to the requested corner, while the master ignores that too.
TEST(WindowManager, PlacementRulesOfTheMasterAndTheVintageEq) {
  WindowFixture f;
  QWidget* veq = f.manager.open_any_editor(13, kGeometry, 1);
  ASSERT_NE(veq, nullptr);
  EXPECT_EQ(frameOf(veq)->pos(), kGeometry.topLeft());
  EXPECT_NE(frameOf(veq)->size(), kGeometry.size());
  QWidget* master = f.manager.open_any_editor(22, kGeometry, 3);
  ASSERT_NE(master, nullptr);
  EXPECT_NE(frameOf(master)->pos(), kGeometry.topLeft());
}

TEST(WindowManager, AWindowOpenedWithoutGeometryLiesInsideTheArea) {
  // The area places a new sub-window while it is small; the editor's own
  // size then comes in. Beside or below a window that takes one side of the
  // area, the layer view still has to end inside it.
  const QRect taken[] = {{0, 0, 560, 640}, {0, 0, 960, 300}, {0, 0, 560, 300}};
  for (const QRect& occupied : taken) {
    // A new fixture for each case keeps the windows of one case from influencing the placement in
    // the next.
    WindowFixture f;
    ASSERT_NE(f.manager.open_any_editor(23, occupied, -1), nullptr);
    int layer = 1;
    QWidget* view = f.manager.editor_mixer_additionalView_helper(-1, &layer);
    ASSERT_NE(view, nullptr);
    // The final size and position are reached only once the pending layout and resize events have
    // run.
    WindowFixture::settle();
    const QRect room = f.area->viewport()->rect();
    // A view larger than the viewport could not lie inside it at any position, so this has to hold
    // before the next check means anything.
    ASSERT_TRUE(frameOf(view)->width() <= room.width() && frameOf(view)->height() <= room.height());
    EXPECT_TRUE(room.contains(frameOf(view)->geometry()))
        << "beside " << occupied.width() << " x " << occupied.height() << ": at "
        << frameOf(view)->x() << ", " << frameOf(view)->y() << " in " << room.width() << " x "
        << room.height();
  }
}

// The library identifiers lead to one window and choose its tab, which is the identifier less one:
// 3 shows tab 2 and 5 shows tab 4.
TEST(WindowManager, LibraryIdentifiersShareOneWindow) {
  WindowFixture f;
  auto* lib = static_cast<TestLibrary*>(f.manager.open_any_editor(3, kGeometry, -1));
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(lib->tab, 2);
  EXPECT_EQ(f.manager.open_any_editor(9, kGeometry, -1), lib);
  // Identifier 9 would give tab 8, outside the range 0-7, so the window is raised and its tab
  // stays as it was.
  EXPECT_EQ(lib->tab, 2);
  // The name keeps the identifier that first opened the window, even after a request under another
  // one.
  EXPECT_EQ(lib->objectName(), QStringLiteral("Tamarin;3"));
  EXPECT_TRUE(commandNotifiers(lib).isEmpty());
  EXPECT_EQ(f.manager.editor_EqLibrary_helper(-1), lib);
  EXPECT_EQ(lib->tab, 4);
  EXPECT_EQ(f.manager.editor_SceneLibrary_helper(-1), lib);
  EXPECT_EQ(lib->tab, 0);
  EXPECT_EQ(commandNotifiers(lib).size(), 1);  // only identifier 1 binds the command
  EXPECT_TRUE(f.manager.libraryWindowOpen());
  f.manager.redrawLibList();
  EXPECT_EQ(lib->listUpdates, 1);
}

TEST(WindowManager, CloseWithoutLibraryLeavesOnlyTheLibrary) {
  WindowFixture f;
  QWidget* lib = f.manager.editor_GateLibrary_helper(-1);
  ASSERT_TRUE(lib && f.manager.editor_mixer_helper(-1, nullptr) &&
              f.manager.editor_patch_helper(-1));
  f.manager.window_closeWithoutLib();
  // Closed windows are deleted through the event loop, so the sub-window count is right only after
  // settling.
  WindowFixture::settle();
  ASSERT_EQ(f.subWindowCount(), 1);
  EXPECT_EQ(f.area->subWindowList().first()->widget(), lib);
  EXPECT_EQ(f.manager.mainWindowList(), QList<QWidget*>({lib}));
  f.manager.window_closeAll();
  WindowFixture::settle();
  EXPECT_EQ(f.subWindowCount(), 0);
  EXPECT_TRUE(f.manager.mainWindowList().isEmpty());
}

// A value other than -1 is a console command and toggles the window; -1 only opens or raises it.
// The steps below go through the three states in turn.
TEST(WindowManager, ConsoleCommandsCloseTheActiveRaiseTheInactiveOpenTheAbsent) {
  WindowFixture f;
  f.manager.editor_mixer(5);  // absent: opens
  QWidget* mixer = f.manager.mainWindowList().value(0);
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(f.area->activeSubWindow(), frameOf(mixer));
  // Ends the event-loop turn. Without it the second 5 would count as a repeated delivery of the
  // first and leave the window open.
  WindowFixture::settle();
  f.manager.editor_mixer(5);  // active: closes
  WindowFixture::settle();
  EXPECT_EQ(f.subWindowCount(), 0);

  mixer = f.manager.editor_mixer_helper(-1, nullptr);
  QWidget* patch = f.manager.editor_patch_helper(-1);
  ASSERT_TRUE(mixer && patch);
  // The window opened last is the active one, which leaves the mixer inactive for the command
  // below.
  EXPECT_EQ(f.area->activeSubWindow(), frameOf(patch));
  WindowFixture::settle();
  f.manager.editor_mixer(5);  // inactive: raised
  WindowFixture::settle();
  EXPECT_EQ(f.subWindowCount(), 2);
  EXPECT_EQ(f.area->activeSubWindow(), frameOf(mixer));

  // The master panel closes whenever it is present, active or not.
  QWidget* master = f.manager.editor_stereo_helper(-1);
  ASSERT_NE(master, nullptr);
  // Raises the patch window so that the master is present but inactive; a mixer in that state
  // would be raised instead of closed.
  f.manager.editor_patch_helper(-1);
  WindowFixture::settle();
  f.manager.editor_stereo(1);
  WindowFixture::settle();
  EXPECT_FALSE(f.manager.mainWindowList().contains(master));
  // The mixer and the patch window remain.
  EXPECT_EQ(f.subWindowCount(), 2);
}

TEST(WindowManager, ACommandDeliveredTwiceActsOnceAndAClosedWindowStaysClosed) {
  WindowFixture f;
  // Absent: the first delivery opens, the second (same command, same
  // event-loop turn) leaves the new, active window open.
  f.manager.editor_mixer(3);
  f.manager.editor_mixer(3);
  ASSERT_EQ(f.manager.mainWindowList().size(), 1);
  WindowFixture::settle();
  EXPECT_EQ(f.subWindowCount(), 1);
  // Active: closed once; a further command while the deletion is pending
  // neither raises nor replaces it.
  f.manager.editor_mixer(4);
  EXPECT_EQ(f.manager.editor_mixer_helper(4, nullptr), nullptr);
  // 9 is a value not used before, so this refusal cannot come from a repeated command; the window
  // still waiting for its deletion blocks it.
  EXPECT_EQ(f.manager.editor_mixer_helper(9, nullptr), nullptr);
  WindowFixture::settle();
  EXPECT_EQ(f.subWindowCount(), 0);
  EXPECT_TRUE(f.manager.mainWindowList().isEmpty());
}

// Two notifiers listen to the same parameter, the menu bar's and the one of the open mixer, so the
// manager receives one console change twice. Each of the three window states is checked for a
// single effect.
TEST(WindowManager, BothNotifiersBoundOneConsoleCommandActsOnce) {
  WindowFixture f;
  // The menu bar's notifier: bound first (binding emits), then connected.
  auto* menu = new COrrMngrNotifier(&f.manager, TWindowManager::kNotifierName);
  menu->setNamedAddress(QStringLiteral("00kOrrMgrWindow/kOrrMgrWinLayer"));
  f.server->assignServerChannel(menu, 0);
  // Connected before the binding, this slot would receive the binding's own emission and open a
  // mixer that nobody asked for.
  QObject::connect(menu, SIGNAL(valueChanged(int)), &f.manager, SLOT(editor_mixer(int)));
  QSignalSpy menuCalls(menu, SIGNAL(valueChanged(int)));
  WindowFixture::settle();

  // The console's window states are 0-2. Absent: the console's command
  // opens the window, which binds its own notifier.
  f.consoleWrite("kOrrMgrWindow", "kOrrMgrWinLayer", 0, 1);
  // The value travels through the memory task, so the window is not there yet when consoleWrite()
  // returns.
  ASSERT_TRUE(waitFor([&] { return f.subWindowCount() == 1; }));
  // Gives a second delivery time to arrive, so that the count below would show a wrong close or a
  // second window.
  for (int i = 0; i < 5; ++i) WindowFixture::settle();
  ASSERT_EQ(f.subWindowCount(), 1);
  QWidget* mixer = f.manager.mainWindowList().value(0);
  ASSERT_NE(mixer, nullptr);
  ASSERT_EQ(commandNotifiers(mixer).size(), 1);
  // This notifier comes into being with the window, so it can be watched only from here on.
  QSignalSpy ownCalls(commandNotifiers(mixer).first(), SIGNAL(valueChanged(int)));

  // Inactive: raised once, through both notifiers.
  QWidget* patch = f.manager.editor_patch_helper(-1);
  ASSERT_NE(patch, nullptr);
  WindowFixture::settle();
  // The spy also recorded the opening command; cleared, it counts only the next one.
  menuCalls.clear();
  f.consoleWrite("kOrrMgrWindow", "kOrrMgrWinLayer", 0, 2);
  ASSERT_TRUE(waitFor([&] { return f.area->activeSubWindow() == frameOf(mixer); }));
  for (int i = 0; i < 5; ++i) WindowFixture::settle();
  EXPECT_EQ(menuCalls.count(), 1);
  EXPECT_EQ(ownCalls.count(), 1);
  EXPECT_EQ(f.subWindowCount(), 2);
  EXPECT_EQ(f.area->activeSubWindow(), frameOf(mixer));

  // Active: closed once and not opened again by the second delivery.
  menuCalls.clear();
  ownCalls.clear();
  f.consoleWrite("kOrrMgrWindow", "kOrrMgrWinLayer", 0, 0);
  ASSERT_TRUE(waitFor([&] { return f.subWindowCount() == 1; }));
  for (int i = 0; i < 5; ++i) WindowFixture::settle();
  // Only the menu's spy is read now, because the mixer's own notifier is its child and goes away
  // with it.
  EXPECT_EQ(menuCalls.count(), 1);
  EXPECT_EQ(f.subWindowCount(), 1);
  // Had the second delivery opened the mixer again, the list would hold two windows.
  EXPECT_EQ(f.manager.mainWindowList(), QList<QWidget*>({patch}));
}

TEST(WindowManager, OneCommandNotifierPerWindowBoundUnderTheRaisedCounter) {
  WindowFixture f;
  // The console's value for the mixer is not -1: binding the notifier emits
  // it, which must not act as a command.
  f.consoleWrite("kOrrMgrWindow", "kOrrMgrWinLayer", 0, 1);
  WindowFixture::settle();
  QWidget* mixer = nullptr;
  // The first round opens the window and the next two raise it. Raising must not add another
  // notifier, or each command would arrive once more.
  for (int i = 0; i < 3; ++i) mixer = f.manager.editor_mixer_helper(-1, nullptr);
  ASSERT_NE(mixer, nullptr);
  WindowFixture::settle();
  EXPECT_EQ(commandNotifiers(mixer).size(), 1);
  EXPECT_EQ(f.subWindowCount(), 1);
  // Every raise of the counter needs its matching lowering. Left above 0, it would make the
  // manager refuse all later requests, as the next test shows.
  EXPECT_EQ(f.manager.windowCommandSuppression(), 0);
  int layer = 1;
  QWidget* view = f.manager.editor_mixer_additionalView_helper(-1, &layer);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(commandNotifiers(view).isEmpty());
}

TEST(WindowManager, RefusalsReturnNullAndChangeNothing) {
  WindowFixture f;
  auto* hall = static_cast<TestHallReverb*>(f.manager.editor_reverb_hall_helper(-1, 1));
  QWidget* patch = f.manager.editor_patch_helper(-1);
  ASSERT_TRUE(hall && patch);
  // Opening the patch editor has already called it, so the later check compares with this count
  // and not with zero.
  const int patchInits = static_cast<TestPatch*>(patch)->initTabsCalls;

  // While the counter is raised, requests are refused for windows that are already open as well as
  // for new ones.
  f.manager.raiseWindowCommandSuppression();
  EXPECT_EQ(f.manager.editor_mixer_helper(-1, nullptr), nullptr);
  EXPECT_EQ(f.manager.editor_reverb_hall_helper(-1, 1), nullptr);
  EXPECT_EQ(f.manager.editor_patch_helper(-1), nullptr);
  EXPECT_EQ(f.manager.open_any_editor(3, kGeometry, -1), nullptr);
  f.manager.lowerWindowCommandSuppression();
  // Nothing was done "on the window" when none came back.
  EXPECT_EQ(hall->effectChangedCalls, 1);
  EXPECT_EQ(hall->autoZoomCalls, 1);
  EXPECT_EQ(static_cast<TestPatch*>(patch)->initTabsCalls, patchInits);
  // A refused request leaves the open patch editor known (re-binding after
  // a synchronisation still reaches it).
  EXPECT_EQ(f.manager.patchEditor(), patch);
  EXPECT_EQ(f.subWindowCount(), 2);

  // Off the GUI thread the request is dropped.
  QWidget* fromThread = reinterpret_cast<QWidget*>(1);
  std::thread t([&] { fromThread = f.manager.editor_mixer_helper(-1, nullptr); });
  t.join();
  EXPECT_EQ(fromThread, nullptr);
  // Without a document area nothing opens.
  f.manager.assignContext(nullptr);
  EXPECT_EQ(f.manager.editor_mixer_helper(-1, nullptr), nullptr);
  // The area is given back before the count, which shows that the two open windows survived its
  // absence.
  f.manager.assignContext(f.area);
  EXPECT_EQ(f.subWindowCount(), 2);
}

// A popup that will not close.
struct StubbornPopup : QWidget {
  StubbornPopup() : QWidget(nullptr, Qt::Popup) { resize(40, 40); }
  // Ignoring the event makes close() fail and leaves the popup visible.
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

TEST(WindowManager, APopupLeftOpenKeepsTheActiveWindowAndAClosingOneGoes) {
  WindowFixture f;
  QWidget* mixer = f.manager.editor_mixer_helper(-1, nullptr);
  ASSERT_NE(mixer, nullptr);
  WindowFixture::settle();
  {
    StubbornPopup popup;
    popup.show();
    ASSERT_EQ(QApplication::activePopupWidget(), &popup);
    // The mixer is active, so this command would normally close it. The popup refuses to go first,
    // and the window therefore stays.
    f.manager.editor_mixer(6);
    WindowFixture::settle();
    EXPECT_EQ(f.manager.mainWindowList(), QList<QWidget*>({mixer}));
    // hide() sends no close event, so it works where close() is refused.
    popup.hide();
  }
  WindowFixture::settle();
  QWidget menu(nullptr, Qt::Popup);
  menu.resize(40, 40);
  menu.show();
  f.manager.editor_mixer(7);  // the popup closes, then the window
  WindowFixture::settle();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(f.subWindowCount(), 0);
}

TEST(WindowManager, ASynchronisationBindsTheOpenPatchEditorAgain) {
  WindowFixture f;
  f.manager.synchronisationSucceeded();  // none open: nothing
  auto* patch = static_cast<TestPatch*>(f.manager.editor_patch_helper(-1));
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(f.manager.patchEditor(), patch);
  // Opening binds the editor once, and the successful synchronisation below binds the same object
  // a second time without opening another window.
  EXPECT_EQ(patch->postInitCalls, 1);
  EXPECT_EQ(patch->initTabsCalls, 1);
  f.manager.synchronisationSucceeded();
  EXPECT_EQ(patch->postInitCalls, 2);
}

TEST(WindowManager, PinnedViewsAreRemovedFromTheAdditionalListOnly) {
  WindowFixture f;
  QWidget* main = f.manager.editor_mixer_helper(-1, nullptr);
  int layer = 3;
  QWidget* view = f.manager.editor_mixer_additionalView_helper(-1, &layer);
  ASSERT_TRUE(main && view);
  // Closed through its frame and not through a manager call, so the manager has to drop the view
  // from its list by itself.
  frameOf(view)->close();
  WindowFixture::settle();
  EXPECT_EQ(f.manager.mainWindowList(), QList<QWidget*>({main}));
  EXPECT_TRUE(f.manager.additionalWindowList().isEmpty());
}

// The listeners are in place before the preference is set and the window opened, so they see
// everything the opening emits. Preference value 1 arrives as eSoundSurround.
TEST(WindowManager, NewWindowsGetTheSoundModeTwiceAndLargerFonts) {
  WindowFixture f;
  QList<ESoundSelector> changed;
  QObject::connect(f.server.get(), &TMemAPIBasic::surroundModeChanged,
                   [&changed](ESoundSelector mode) { changed << mode; });
  QSignalSpy surround(f.server.get(), SIGNAL(surroundModeActivated()));
  f.server->preferences().setProperty(ePrefSoundMode, 1);
  auto* mixer = static_cast<TestMixer*>(f.manager.editor_mixer_helper(-1, nullptr));
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(surround.count(), 2);
  EXPECT_EQ(changed.first(), eSoundSurround);
  EXPECT_EQ(mixer->label->font().pixelSize(), 10);
  f.manager.editor_mixer_helper(-1, nullptr);  // raising is no new window
  // Still 2, so the mode is announced only for a newly made window.
  EXPECT_EQ(changed.count(), 2);
}

// The manager has no server and no document area here. It still wraps the widget in a frame, and
// the last argument still pins its hidden server widget.
TEST(WindowManager, FactoryWithoutDocumentAreaStillWrapsTheWindow) {
  TWindowManager bare;
  registerTestEditors(bare);
  QWidget* w = bare.create_editor_window(*bare.factories().entry(24), nullptr, true);
  ASSERT_NE(w, nullptr);
  auto* frame = frameOf(w);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->mdiArea(), nullptr);
  EXPECT_TRUE(frame->windowIcon().isNull());
  EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_TRUE(static_cast<TestSelectedChannel*>(w)->hardware->pinned());
  // No area owns the frame, so the test deletes it, and the content goes with it as its child.
  delete frame;
}

TEST(WindowManager, MixerSizeAndPrivateValueChecks) {
  TWindowManager bare;
  EXPECT_EQ(bare.editor_mixer_size(), QSize(996, 716));
  bare.change_editor_mixer_size(QSize(800, 600));
  EXPECT_EQ(bare.editor_mixer_size(), QSize(800, 600));

  TestMixer mixer(nullptr);
  QSignalSpy layerChanged(&mixer, SIGNAL(layerChanged(int)));
  // The mixer's private value holds the layer from bit 24 up and the section state below it, so
  // this one reads as layer 3 with section state 5.
  mixer.ppd_load(QVariant(uint((3u << 24) | 5u)));
  EXPECT_EQ(mixer.sectionState, 5u);
  EXPECT_EQ(mixer.layer(), 3);
  EXPECT_EQ(layerChanged.count(), 1);
  mixer.ppd_load(QVariant(uint((5u << 24) | 7u)));  // layer 5: nothing changes
  // The record is refused as a whole: the section state stays 5 and does not become 7, although
  // only the layer was out of range.
  EXPECT_EQ(mixer.sectionState, 5u);
  EXPECT_EQ(mixer.layer(), 3);
  mixer.ppd_load(QVariant(QStringLiteral("text")));  // another type reads as 0
  // 0 is a valid value, so the text is not refused; it resets both the section state and the
  // layer.
  EXPECT_EQ(mixer.sectionState, 0u);
  EXPECT_EQ(mixer.layer(), 0);

  TestLibrary library(nullptr);
  // 8 and -1 lie just outside the tab range 0-7, and the third value far outside. The call count
  // shows that they are refused before any tab change.
  for (const QVariant& v : {QVariant(8), QVariant(-1), QVariant(1 << 20)}) library.ppd_load(v);
  EXPECT_EQ(library.tab, 0);
  EXPECT_EQ(library.changeTabCalls, 0);
  library.ppd_load(QVariant(4));
  EXPECT_EQ(library.tab, 4);
  // A marker outside the valid range. The failed check must leave it untouched, so callers can
  // keep their old value.
  int out = -7;
  EXPECT_FALSE(
      NS_PersistValues::checkedInt(QVariant(5), 0, NS_PersistValues::kLastMeterPage, &out));
  EXPECT_EQ(out, -7);
}

// Saves three pinned views, closes them and opens them again from the saved layout. Position,
// pinned number and private value have to survive the round trip.
TEST(WindowManager, ASessionLayoutReopensItsWindowsInPlace) {
  WindowFixture f;
  const QRect g1(10, 10, 500, 360), g2(300, 40, 100, 100), g3(120, 200, 430, 270);
  int layer = 2, channel = 57;
  auto* mixer = static_cast<TestMixer*>(f.manager.editor_mixer_additionalView_helper(-1, &layer));
  auto* sc = f.manager.editor_selectedChannel_additionalView_helper(-1, &channel);
  auto* hall = static_cast<TestHallReverb*>(f.manager.editor_reverb_hall_helper(-1, 3));
  ASSERT_TRUE(mixer && sc && hall);
  // Both private values differ from their default of 0, so a view reopened without its saved state
  // would fail the checks.
  mixer->sectionState = 0x15;
  hall->menuStatus = 1;
  frameOf(mixer)->setGeometry(g1);
  // The window has a fixed size, so only the corner of g2 is used. Its frame size is noted below
  // and expected again after reopening.
  frameOf(sc)->move(g2.topLeft());
  frameOf(hall)->setGeometry(g3);
  const QSize scFrame = frameOf(sc)->size();

  TEditorUIState layout(f.server.get(), &f.manager);
  layout.updateUIState();
  f.manager.window_closeAll();
  WindowFixture::settle();
  // With all old windows gone, whatever is found later was made from the layout.
  ASSERT_EQ(f.subWindowCount(), 0);

  layout.openEditorWindows();
  ASSERT_TRUE(waitFor([&] { return f.subWindowCount() == 3; }));
  const QList<QWidget*> views = f.manager.additionalWindowList();
  ASSERT_EQ(views.size(), 3);
  TestMixer* m = nullptr;
  TestSelectedChannel* s = nullptr;
  TestHallReverb* h = nullptr;
  for (QWidget* w : views) {
    // The order in which the views come back is not assumed; the first window of each class is
    // kept.
    m = m ? m : qobject_cast<TestMixer*>(w);
    s = s ? s : qobject_cast<TestSelectedChannel*>(w);
    h = h ? h : qobject_cast<TestHallReverb*>(w);
  }
  ASSERT_TRUE(m && s && h);
  EXPECT_EQ(m->layer(), 2);
  EXPECT_EQ(m->sectionState, 0x15u);
  EXPECT_EQ(frameOf(m)->geometry(), g1);
  EXPECT_EQ(s->property("channelId"), QVariant(57));
  EXPECT_EQ(frameOf(s)->pos(), g2.topLeft());
  EXPECT_EQ(frameOf(s)->size(), scFrame);
  EXPECT_EQ(h->unit, 3);
  EXPECT_EQ(h->menuStatus, 1);
  EXPECT_EQ(frameOf(h)->geometry(), g3);
}

// Each record is four variants: the identifier as text, the geometry, the private value and the
// pinned argument. Of all those written here only the ones for 5 and 23 open a window.
TEST(WindowManager, BadSavedLayoutRecordsAreSkipped) {
  WindowFixture f;
  QByteArray bytes;
  {
    QDataStream s(&bytes, QIODevice::WriteOnly);
    // Writer and reader have to agree on the stream version, since it decides how variants are
    // encoded.
    s.setVersion(6);
    auto record = [&s](const QString& id, const QVariant& priv, const QVariant& arg) {
      s << QVariant(id) << QVariant(QRect(5, 5, 400, 300)) << priv << arg;
    };
    // Covers identifiers without a window, a negative one and a text that is no number.
    for (const char* id : {"0", "21", "27", "28", "36", "-1", "x"})
      record(QString::fromLatin1(id), QVariant(), QVariant());
    record(QStringLiteral("5"), QVariant(9), QVariant());  // tab outside 0-7: kept
    // Layer 7 is out of range and the argument is no number, so the mixer opens as an unpinned
    // main window on layer 0.
    record(QStringLiteral("23"), QVariant(uint(7u << 24)), QVariant(QStringLiteral("x")));
    s << QVariant() << QVariant() << QVariant() << QVariant();
  }
  TEditorUIState layout(f.server.get(), &f.manager);
  layout.setLayout(bytes);
  layout.openEditorWindows();
  ASSERT_TRUE(waitFor([&] { return f.subWindowCount() == 2; }));
  // Lets late windows appear, so that the second count also catches a bad record opened after the
  // first two.
  WindowFixture::settle();
  EXPECT_EQ(f.subWindowCount(), 2);
  TestLibrary* lib = nullptr;
  TestMixer* mixer = nullptr;
  for (QWidget* w : f.manager.mainWindowList()) {
    lib = lib ? lib : qobject_cast<TestLibrary*>(w);
    mixer = mixer ? mixer : qobject_cast<TestMixer*>(w);
  }
  ASSERT_TRUE(lib && mixer);
  EXPECT_EQ(lib->tab, 4);  // its identifier's tab; the bad saved tab changed nothing
  EXPECT_FALSE(mixer->slave);
  EXPECT_EQ(mixer->layer(), 0);
}

// The setup dialog is a child of the main window and not a sub-window of the area, yet the manager
// names it and keeps it in its main window list.
TEST(WindowManager, TheSetupDialogsAreBuiltHiddenAndNamed) {
  WindowFixture f;
  QPointer<SystemSetup> setup = f.manager.createSystemSetup();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->objectName(), QStringLiteral("Tamarin;0"));
  EXPECT_FALSE(setup->isVisible());
  EXPECT_TRUE(setup->isModal());
  EXPECT_EQ(setup->parentWidget(), f.mainWindow.get());
  EXPECT_EQ(setup->server(), f.server.get());
  EXPECT_EQ(f.subWindowCount(), 0);
  EXPECT_TRUE(f.manager.mainWindowList().contains(setup.data()));
  delete setup;
  // Deleting the dialog from outside has to remove it from the list, which would otherwise hold a
  // dangling pointer.
  EXPECT_TRUE(f.manager.mainWindowList().isEmpty());
}

}  // namespace
