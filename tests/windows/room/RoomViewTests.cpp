// The room view on the real server: parameters to view state, the forward
// follow, mouse drags of points, arrows and room handles, undo of a drag,
// the header texts, speakers, and the draw timers of a hidden view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QMouseEvent>
#include <QTest>

#include "documents/UndoStore.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/TextFit.h"
#include "tests/windows/room/RoomFixture.h"
#include "windows/room/RoomER.h"
#include "windows/room/RoomERPositionView.h"

namespace {

class RoomView : public ::testing::Test, public RoomFixture {
 protected:
  CRoomERPositionView* view = nullptr;
  RoomER* window = nullptr;

  void openView() {
    window = open(0);
    ASSERT_TRUE(window);
    view = window->RoomERPositionView;
  }
  // A square room, so no wall clamps a point, with the source and the
  // listener at the given raw left-right and front-rear positions.
  void openSquareRoom(int sourceLr, int sourceFr, int listenerLr, int listenerFr) {
    setFx(25, 30);
    setFx(16, sourceLr);
    setFx(17, sourceFr);
    setFx(20, listenerLr);
    setFx(21, listenerFr);
    openView();
  }
  // A mouse event at a live position: the view takes the event position
  // moved by (-1, -3), so the pointer sits at live + (1, 3).
  void mouse(QEvent::Type type, QPoint live, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(live + QPoint(1, 3)), button, buttons, mods);
    QApplication::sendEvent(view, &e);
  }
  void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton, mods);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, mods);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, mods);
    settle();
  }
};

TEST_F(RoomView, ParametersBecomeViewState) {
  setFx(34, 0);
  setFx(45, 16001);
  setFx(37, 0);
  setFx(38, 5);
  setFx(16, 127);  // stored past the room: shown at its edge
  openView();
  EXPECT_EQ(125, view->posLR(2));
  EXPECT_EQ(126, view->posFR(2));
  EXPECT_FALSE(view->objectVisible(3));
  EXPECT_TRUE(view->objectVisible(4));
  EXPECT_EQ(126, view->ghostLR(0));
  setFx(38, 0);
  EXPECT_FALSE(view->objectVisible(4));
  // Aspect 0 clamps the listener to FR 63 +- 10; the ghost keeps the parameter.
  setFx(25, 0);
  setFx(21, 100);
  EXPECT_EQ(73, view->posFR(1));
  EXPECT_EQ(100, view->ghostFR(1));
  // Automation off hides and deselects the keys.
  view->selectOnly({2});
  setFx(34, 1);
  EXPECT_FALSE(view->objectVisible(2));
  EXPECT_EQ(0, view->selectedCount());
  // Raw positions past 126 x 127 + 126 split as stored; nothing breaks.
  setFx(34, 0);
  setFx(46, 16383);
  EXPECT_EQ(129, view->posLR(3));
}

TEST_F(RoomView, ForwardFollowOfflineOnly) {
  setFx(16, 63);
  setFx(17, 63);
  setFx(18, 0);
  setFx(28, 1);
  openView();
  EXPECT_EQ(1, view->historyCount(0));
  setFx(16, 64);
  EXPECT_EQ(358, fx(18));
  EXPECT_EQ(2, view->historyCount(0));
  // Online with the console present: nothing is written, the history still records.
  server->setOnline(true);
  server->setConsolePresent(true);
  setFx(16, 66);
  EXPECT_EQ(358, fx(18));
  EXPECT_EQ(3, view->historyCount(0));
  server->setConsolePresent(false);
}

TEST_F(RoomView, DragsMoveTheSelectionAndUndoInOneStep) {
  setFx(16, 63);
  setFx(17, 63);
  setFx(20, 124);
  setFx(21, 63);
  openView();
  const QPoint source(161, 161);
  // The undo snapshot the shell's event filter takes at the press.
  server->pushUndoObject(TUndoStore::save4undo(view, 0), true, true, false);
  drag(source, source + QPoint(10, 0));
  EXPECT_EQ(68, fx(16));
  EXPECT_EQ(63, fx(17));
  server->performUndoRedo(true);
  settle();
  EXPECT_EQ(63, fx(16));
  EXPECT_EQ(124, fx(20));
  // Source and listener selected: the listener at 124 limits the step to +2.
  mouse(QEvent::MouseButtonPress, source, Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, source, Qt::LeftButton, Qt::NoButton);
  const QPoint listener(view->pixelX(1), view->pixelY(1));
  mouse(QEvent::MouseButtonPress, listener, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  mouse(QEvent::MouseButtonRelease, listener, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
  EXPECT_EQ(2, view->selectedCount());
  drag(source, source + QPoint(10, 0));
  EXPECT_EQ(65, fx(16));
  EXPECT_EQ(126, fx(20));
}

TEST_F(RoomView, RepeatedClicksCycleStackedPoints) {
  for (int raw : {16, 17, 20, 21}) setFx(raw, 63);
  openView();
  const QPoint p(161, 161);
  auto click = [&] {
    mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  };
  click();
  EXPECT_TRUE(view->objectSelected(0));
  click();
  EXPECT_FALSE(view->objectSelected(0));
  EXPECT_TRUE(view->objectSelected(1));
  EXPECT_EQ(CRoomERPositionView::objListener, view->zOrderAt(0));
}

TEST_F(RoomView, OptionDragTurnsAroundThePivot) {
  openSquareRoom(93, 63, 63, 63);
  const QPoint source(view->pixelX(0), view->pixelY(0));
  mouse(QEvent::MouseMove, source, Qt::NoButton, Qt::NoButton, Qt::AltModifier);
  mouse(QEvent::MouseButtonPress, source, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
  mouse(QEvent::MouseMove, QPoint(161, 161 + (source.x() - 161)), Qt::NoButton, Qt::LeftButton,
        Qt::AltModifier);

  mouse(QEvent::MouseButtonRelease, QPoint(161, 161 + (source.x() - 161)), Qt::LeftButton,
        Qt::NoButton, Qt::AltModifier);
  settle();
  EXPECT_EQ(63, fx(16));
  EXPECT_EQ(33, fx(17));
}

TEST_F(RoomView, ArrowKeysWhileARoomHandleIsHeld) {
  setFx(25, 30);
  openView();
  mouse(QEvent::MouseButtonPress, QPoint(301, 301), Qt::LeftButton, Qt::LeftButton);
  QTest::keyClick(view, Qt::Key_Up);
  QTest::keyClick(view, Qt::Key_Up);
  settle();
  EXPECT_EQ(32, fx(25));
  // After a key step the mouse no longer drags the handle.
  mouse(QEvent::MouseMove, QPoint(261, 211), Qt::NoButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, QPoint(261, 211), Qt::LeftButton, Qt::NoButton);
  settle();
  EXPECT_EQ(32, fx(25));
}

TEST_F(RoomView, ArrowKeysStepTheSelection) {
  setFx(16, 63);
  setFx(17, 63);
  openView();
  view->selectOnly({0});
  mouse(QEvent::MouseMove, QPoint(100, 100), Qt::NoButton, Qt::NoButton);
  QTest::keyClick(view, Qt::Key_Right);
  QTest::keyClick(view, Qt::Key_Up);
  settle();
  EXPECT_EQ(64, fx(16));
  EXPECT_EQ(64, fx(17));
}

TEST_F(RoomView, RoomHandleSetsTheAspect) {
  setFx(25, 30);
  openView();
  const QPoint corner(301, 301);
  drag(corner, QPoint(161 + 100, 161 + 50));
  EXPECT_EQ(20, fx(25));
  // Closer than 11 pixels to a centre line: nothing changes.
  setFx(25, 30);
  drag(corner, QPoint(161 + 100, 161 + 5));
  EXPECT_EQ(30, fx(25));
}

TEST_F(RoomView, ArrowPointsAtTheMouseModulo360) {
  setFx(16, 63);
  setFx(17, 63);
  setFx(19, 1);  // wide: the source has an arrow
  setFx(18, 90);
  openView();
  const QPoint source(view->pixelX(0), view->pixelY(0));
  // Facing 90 points left: its head lies 10-21 pixels left of the point.
  const QPoint head = source + QPoint(-15, 0);
  // One pixel right of straight below, far down: 0, never 360.
  drag(head, source + QPoint(1, 130));
  EXPECT_EQ(0, fx(18));
}

TEST_F(RoomView, HeaderTexts) {
  setFx(16, 63);
  setFx(17, 63);
  setFx(20, 63);
  setFx(21, 63);
  openView();
  CRoomERPositionView::ViewObject l, r;
  QString t[3];
  view->headerTexts(l, r, t);
  EXPECT_EQ(CRoomERPositionView::objListener, l);
  EXPECT_EQ(CRoomERPositionView::objSource, r);
  EXPECT_EQ(QStringLiteral("0.00"), t[1]);
  EXPECT_EQ(QStringLiteral("---"), t[0]);
  EXPECT_EQ(QStringLiteral("---"), t[2]);
  // Bearing 180 from the listener at facing 280: 630 - 180 - 280 = 170.
  setFx(16, 53);
  setFx(22, 280);
  view->headerTexts(l, r, t);
  EXPECT_EQ(QStringLiteral("170"), t[0]);
}

// The header's numbers at their widest: the two points in opposite corners
// of the largest room, facing every way (the angles run through "-180"),
// each drawn whole in its field.
TEST_F(RoomView, HeaderNumbersAreWholeAtTheirWidest) {
  setFx(24, server->getIndParamMax(87, 24, 0));
  openSquareRoom(0, 0, 127, 127);
  QSet<QString> shown;
  for (int facing = 0; facing < 360; ++facing) {
    setFx(18, facing);
    setFx(22, facing);
    const QVector<TDrawnText> texts = view->drawnTexts();
    ASSERT_EQ(3, texts.size());
    for (const TDrawnText& t : texts) shown.insert(t.text);
    ASSERT_EQ("", describe(textFitMisses(view)).toStdString()) << "facing " << facing;
  }
  EXPECT_TRUE(shown.contains(QStringLiteral("-180")));
  // The distance across the largest room takes two digits of metres.
  EXPECT_GE(view->drawnTexts()[1].text.size(), 5) << view->drawnTexts()[1].text.toStdString();
}

TEST_F(RoomView, GridAndSpeakersFollowTheScale) {
  setFx(24, 0);
  setFx(25, 30);
  openView();
  EXPECT_FLOAT_EQ(70.25f, view->gridStep());
  const QImage img = view->grab().toImage();
  const QColor inside(99, 105, 168);
  EXPECT_EQ(inside, img.pixelColor(91, 100));
  EXPECT_EQ(inside, img.pixelColor(231, 100));
  EXPECT_EQ(inside, img.pixelColor(100, 91));
  EXPECT_NE(inside, img.pixelColor(92, 100));
  setFx(24, 185);
  EXPECT_LT(view->gridStep(), 12.5f);
  setFx(24, 184);
  EXPECT_GE(view->gridStep(), 12.5f);
}

TEST_F(RoomView, HiddenViewKeepsNoDrawTimer) {
  openView();
  view->selectOnly({0});
  // Command held over the view fades the guide lines in.
  mouse(QEvent::MouseMove, QPoint(100, 100), Qt::NoButton, Qt::NoButton, Qt::ControlModifier);
  EXPECT_TRUE(view->drawTimerRunning());
  setFx(53, 0);  // greyed: the view is hidden
  EXPECT_FALSE(view->isVisible());
  QTest::qWait(20);
  EXPECT_FALSE(view->drawTimerRunning());
  setFx(53, 1);
  EXPECT_TRUE(view->isVisible());
  EXPECT_TRUE(waitFor([&] { return !view->drawTimerRunning(); }));
  EXPECT_EQ(CRoomERPositionView::kShown, view->fadeState(3));
}

// A Command drag moves the point along the line through the pivot (here the
// listener): the part of the mouse's move across the line is dropped, and a
// drag past the room's edge stops the point inside it.
TEST_F(RoomView, CommandDragFollowsTheGuideLine) {
  openSquareRoom(93, 63, 63, 63);
  const QPoint source(view->pixelX(0), view->pixelY(0));
  ASSERT_EQ(QPoint(221, 161), source);
  // 20 pixels out along the line and 30 across it: the projection is 80 of
  // the 60 pixels from the pivot, x = 161 + 80 = 241, LR 103; FR stays.
  drag(source, source + QPoint(20, -30), Qt::ControlModifier);
  EXPECT_EQ(103, fx(16));
  EXPECT_EQ(63, fx(17));
  // The same move without Command moves the point freely.
  setFx(16, 93);
  drag(source, source + QPoint(20, -30));
  EXPECT_EQ(103, fx(16));
  EXPECT_EQ(78, fx(17));
  // Far past the wall: the point stops on the line inside 0-126.
  setFx(16, 93);
  setFx(17, 63);
  drag(source, source + QPoint(200, 40), Qt::ControlModifier);
  EXPECT_GE(fx(16), 125);
  EXPECT_LE(fx(16), 126);
  EXPECT_EQ(63, fx(17));
}

// A drag over the background selects the points in the band at the
// release; without Shift the press first clears the selection.
TEST_F(RoomView, RubberBandSelectsThePointsInTheBand) {
  openSquareRoom(40, 80, 110, 20);
  const QPoint source(view->pixelX(0), view->pixelY(0));
  const QPoint listener(view->pixelX(1), view->pixelY(1));
  const QPoint from(35, 35), to(source + QPoint(20, 20));  // clear of the corner handles
  ASSERT_FALSE(QRect(from, to).contains(listener));
  view->selectOnly({1});
  mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
  mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(0, view->selectedCount());
  mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(QRect(from, to), view->selectionRect());
  EXPECT_FALSE(view->objectSelected(0));  // chosen at the release
  mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(view->objectSelected(0));
  EXPECT_FALSE(view->objectSelected(1));
  EXPECT_EQ(1, view->selectedCount());
  EXPECT_EQ(CRoomERPositionView::objSource, view->zOrderAt(0));
  EXPECT_TRUE(view->selectionRect().isNull());
  // With Shift the selection is kept and the band adds to it.
  const QPoint around(listener - QPoint(12, 12));
  mouse(QEvent::MouseButtonPress, around, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  mouse(QEvent::MouseMove, listener + QPoint(12, 12), Qt::NoButton, Qt::LeftButton,
        Qt::ShiftModifier);
  mouse(QEvent::MouseButtonRelease, listener + QPoint(12, 12), Qt::LeftButton, Qt::NoButton,
        Qt::ShiftModifier);
  EXPECT_TRUE(view->objectSelected(0));
  EXPECT_TRUE(view->objectSelected(1));
  // Nothing of this is written.
  EXPECT_EQ(40, fx(16));
  EXPECT_EQ(110, fx(20));
}

// Dragging the trajectory by its handle moves the start and the keys
// together; the release lets the selection go.
TEST_F(RoomView, TrajectoryHandleDragMovesStartAndKeys) {
  setFx(25, 30);
  setFx(16, 63);
  setFx(17, 110);  // source and listener away from the trajectory
  setFx(20, 63);
  setFx(21, 20);
  setFx(34, 0);  // the source is automated
  setFx(37, 5);  // key 1 shown
  setFx(38, 5);  // key 2 at key 1's time: hidden
  setFx(39, 0);  // straight
  setFx(45, 40 * 127 + 63);
  setFx(46, 80 * 127 + 63);
  openView();
  ASSERT_TRUE(view->objectVisible(2));
  ASSERT_TRUE(view->objectVisible(3));
  ASSERT_FALSE(view->objectVisible(4));
  view->repaint();  // the paint places the handles
  ASSERT_EQ(1, view->trajectoryHandleCount());
  const QPoint handle = view->trajectoryHandle(0);
  EXPECT_EQ(CRoomERPositionView::straightHandle(view->pixelX(2), view->pixelY(2), view->pixelX(3),
                                                view->pixelY(3)),
            handle);
  mouse(QEvent::MouseMove, handle, Qt::NoButton, Qt::NoButton);
  mouse(QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(CRoomERPositionView::objTrajectoryHandle, view->currentObject());
  EXPECT_TRUE(view->objectSelected(2));
  EXPECT_TRUE(view->objectSelected(3));
  // 10 pixels right and 10 up: five units each way.
  mouse(QEvent::MouseMove, handle + QPoint(10, -10), Qt::NoButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, handle + QPoint(10, -10), Qt::LeftButton, Qt::NoButton);
  settle();
  EXPECT_EQ(45 * 127 + 68, fx(45));
  EXPECT_EQ(85 * 127 + 68, fx(46));
  EXPECT_EQ(63, fx(16));
  EXPECT_EQ(110, fx(17));
  EXPECT_EQ(CRoomERPositionView::objNone, view->currentObject());
  EXPECT_EQ(0, view->selectedCount());
}

// When the view had no keyboard focus as the mouse came in, the repeats of
// a key held from before are ignored until a fresh press of a key.
TEST_F(RoomView, KeyRepeatsWaitForAFreshPress) {
  openSquareRoom(63, 63, 20, 20);
  view->selectOnly({0});
  view->clearFocus();
  ASSERT_FALSE(view->hasFocus());
  mouse(QEvent::MouseMove, QPoint(100, 100), Qt::NoButton, Qt::NoButton);
  ASSERT_TRUE(view->viewFlags() & CRoomERPositionView::kActive);
  auto key = [&](bool repeat) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), repeat);
    QApplication::sendEvent(view, &e);
    settle();
  };
  key(true);
  key(true);
  EXPECT_EQ(63, fx(16));
  key(false);
  EXPECT_EQ(64, fx(16));
  key(true);
  key(true);
  EXPECT_EQ(66, fx(16));
  // Leaving and coming back with the focus on the view: repeats count at once.
  view->setFocus();
  mouse(QEvent::MouseMove, QPoint(400, 400), Qt::NoButton, Qt::NoButton);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(view, &leave);
  ASSERT_FALSE(view->viewFlags() & CRoomERPositionView::kActive);
  mouse(QEvent::MouseMove, QPoint(100, 100), Qt::NoButton, Qt::NoButton);
  if (!view->hasFocus()) GTEST_SKIP() << "no focus on this platform";
  key(true);
  EXPECT_EQ(67, fx(16));
}

}  // namespace
