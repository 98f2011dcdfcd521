// The field-rotation editor on the real server: factory entry and form, the
// scope's geometry, drags and key steps, the circle step buttons, value
// texts, the edit-set switch, the preview's motion, bad input and the faults
// the views guard against.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <stdexcept>
#include <thread>

#include "binding/WidgetUtilities.h"
#include "controls/strip/RadioButtonImages.h"
#include "documents/UndoStore.h"
#include "server/Notifiers.h"
#include "tests/support/EventLoopWait.h"
#include "tests/windows/rotation/FrotFixture.h"
#include "windows/rotation/FieldRotation.h"
#include "windows/rotation/FrotFieldScope.h"
#include "windows/rotation/FrotPreview.h"
#include "windows/rotation/FrotTables.h"

namespace {

class FieldRotationTest : public ::testing::Test, public FrotFixture {
 protected:
  FieldRotation* openWindow() {
    w = open(0);
    if (w) scope = w->fieldScope;
    return w;
  }
  // A mouse event at a shifted view point (the view subtracts (1, 3)).
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at + QPoint(1, 3)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(scope, &e);
  }
  void press(QPoint at) {
    mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  }
  void moveHeld(QPoint at) { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
  void release(QPoint at) {
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    settle();
  }
  void drag(QPoint from, QPoint to) {
    press(from);
    moveHeld(to);
    release(to);
  }
  void key(int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(scope, &e);
    settle();
  }
  // Radius shown r (stored r - 1), r-ratio index, offsets centred, degree 0.
  void field(int shownRadius, int rratio) {
    setFx(20, shownRadius - 1);
    setFx(21, rratio);
    setFx(22, 63);
    setFx(23, 63);
    setFx(16, 0);
  }
  FieldRotation* w = nullptr;
  CFrotFieldScope* scope = nullptr;
};

}  // namespace

TEST_F(FieldRotationTest, OpensAsEntryThirtyTwoForItsUnit) {
  ASSERT_TRUE(openWindow());
  EXPECT_EQ(0, w->property("effectUnitId").toInt());
  EXPECT_EQ(QSize(889, 335), w->size());
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral(" [Unit 1]")));
  EXPECT_EQ(w, open(0));
  EXPECT_EQ(QRect(0, 0, 312, 312), scope->geometry());
  EXPECT_EQ(QRect(563, 63, 112, 109), w->prevScope->geometry());
  EXPECT_TRUE(scope->isBound());
  EXPECT_TRUE(w->btnEdit->isChecked());
  EXPECT_EQ(0, scope->editMode());
  EXPECT_FALSE(w->radiusSpIndicator->isVisible());
  EXPECT_FALSE(w->degreeSpIndicator->isVisible());
  // Three standard notifiers, the surround mode and 24 bus assignments.
  EXPECT_EQ(28, w->findChildren<CSimpleNotifier*>(QString(), Qt::FindDirectChildrenOnly).size());
  // A second connection replaces the view's notifiers instead of adding more.
  const auto own = [](QObject* o) {
    return o->findChildren<CSimpleNotifier*>(QString(), Qt::FindDirectChildrenOnly).size();
  };
  EXPECT_EQ(15, own(scope));
  EXPECT_EQ(23, own(w->prevScope));
  scope->connectMemAPI();
  w->prevScope->connectMemAPI();
  EXPECT_EQ(15, own(scope));
  EXPECT_EQ(23, own(w->prevScope));
}

// The core keeps every type-64 parameter in the window's ranges, whatever a
// computer edit asks for.
TEST_F(FieldRotationTest, CoreLimitsTheFieldRotationParameters) {
  struct Case {
    int raw, max;
  };
  const Case cases[] = {{16, 359}, {17, 10},  {18, 10}, {20, 62},  {21, 18},  {22, 126},
                        {23, 126}, {25, 127}, {27, 62}, {28, 62},  {29, 127}, {31, 18},
                        {33, 127}, {37, 127}, {41, 1},  {42, 100}, {43, 100}};
  for (const Case& c : cases) {
    editFx(c.raw, 16383);
    EXPECT_EQ(c.max, fx(c.raw)) << "raw " << c.raw;
  }
}

TEST_F(FieldRotationTest, ScopeGeometry) {
  field(30, 9);
  ASSERT_TRUE(openWindow());
  EXPECT_EQ(QRect(QPoint(117, 118), QPoint(198, 199)), scope->ellipseRect());
  EXPECT_EQ(QPoint(181, 126), scope->handlePosition(0));
  EXPECT_EQ(QPoint(193, 154), scope->handlePosition(5));
  EXPECT_EQ(QPoint(153, 114), scope->handlePosition(8));
  setFx(21, 0);
  setFx(20, 62);
  EXPECT_EQ(8, scope->halfWidth());
  EXPECT_EQ(84, scope->halfHeight());
  EXPECT_EQ(QPoint(158 + 7 - 5, 159 - 7 - 5), scope->handlePosition(0));
  setFx(22, 126);
  setFx(23, 0);
  EXPECT_EQ(QPoint(242, 243), scope->ellipseCentre());
}

TEST_F(FieldRotationTest, ClvTablesAndMapping) {
  using namespace NS_FrotTables;
  EXPECT_EQ(10, clvDegree(0, 45));
  EXPECT_EQ(80, clvDegree(18, 45));
  EXPECT_EQ(90, clvPick(0, 90));
  EXPECT_EQ(358, clvPick(0, 359));
  for (int k = 0; k < kRratioCount; ++k) {
    EXPECT_EQ(0, clvAngleTable[k][0]);
    EXPECT_EQ(90, clvAngleTable[k][90]);
    for (int d = 0; d < 90; ++d) EXPECT_LE(clvAngleTable[k][d], clvAngleTable[k][d + 1]);
  }
  for (int d = 0; d <= 90; ++d) EXPECT_EQ(d, clvAngleTable[9][d]);
  EXPECT_EQ(-1, clvDegree(0, -1));  // outside the mapping: unchanged
  EXPECT_EQ(45, clvDegree(19, 45));
}

TEST_F(FieldRotationTest, RadiusDragGrowsOutwardOnlyAndUndoesInOneStep) {
  field(30, 9);
  ASSERT_TRUE(openWindow());
  const QPoint h0 = scope->handleCentre(0);
  server->pushUndoObject(TUndoStore::save4undo(scope, 0), true, true, false);
  drag(h0, h0 + QPoint(12, -12));
  EXPECT_EQ(29 + 12, fx(20));
  EXPECT_EQ(42, scope->shownRadius());
  server->performUndoRedo(true);
  settle();
  EXPECT_EQ(29, fx(20));
  drag(h0, h0 + QPoint(12, 12));  // sideways: nothing changes
  EXPECT_EQ(29, fx(20));
}

TEST_F(FieldRotationTest, OffsetDragStopsAtTheRange) {
  field(30, 9);
  ASSERT_TRUE(openWindow());
  const QPoint c = scope->handleCentre(4);
  press(c);
  EXPECT_EQ(CFrotFieldScope::dragOffset, scope->dragKind());
  moveHeld(c + QPoint(40, -20));  // 30 right, 15 up
  EXPECT_EQ(63 + 30, fx(22));
  EXPECT_EQ(63 + 15, fx(23));
  for (int x = 40; x < 140; x += 10) moveHeld(c + QPoint(x, 0));
  release(c + QPoint(140, 0));
  EXPECT_EQ(126, fx(22));
}

TEST_F(FieldRotationTest, DegreeDragSnapsToTheStep) {
  field(30, 9);
  ASSERT_TRUE(openWindow());
  const QPoint centre = scope->ellipseCentre();
  struct Case {
    int rotMode, rratio, stepIndex;
    QPoint offset;
    int written;
  };
  const Case cases[] = {
      {0, 9, 0, {60, 0}, 91}, {0, 9, 0, {0, -60}, 0}, {0, 9, 0, {-60, 0}, 270},
      {0, 9, 4, {60, 0}, 90}, {1, 0, 4, {60, 0}, 90}, {1, 0, 4, {0, -60}, 0},
  };
  for (const Case& c : cases) {
    setFx(45, c.rotMode);
    setFx(21, c.rratio);
    setFx(17, c.stepIndex);
    setFx(16, 180);
    w->stepEditValueChangeSlot(0);
    const QPoint h9 = scope->handleCentre(9);
    press(h9);
    ASSERT_EQ(CFrotFieldScope::dragDegree, scope->dragKind());
    moveHeld(centre + c.offset);
    EXPECT_EQ(c.written, scope->shownDegree()) << c.offset.x() << "," << c.offset.y();
    release(centre + c.offset);
    EXPECT_EQ(c.written, fx(16));
  }
}

TEST_F(FieldRotationTest, RatioDragKeepsTheRadiusAtNoMovement) {
  // Radius 30 and 14 at r-ratio 9: a press without movement keeps both;
  // 14 x 4/3 / (4/3) lands a hair below 14 in doubles.
  for (int r : {30, 14}) {
    field(r, 9);
    if (!w) {
      ASSERT_TRUE(openWindow());
    }
    const QPoint h5 = scope->handleCentre(5);
    drag(h5, h5);
    EXPECT_EQ(r - 1, fx(20)) << "radius " << r;
    EXPECT_EQ(9, fx(21));
    EXPECT_EQ(r, scope->shownRadius());
  }
}

TEST_F(FieldRotationTest, RatioDragFollowsTheMouseAndArrowKeysStep) {
  field(30, 9);
  ASSERT_TRUE(openWindow());
  const QPoint h5 = scope->handleCentre(5);
  press(h5);
  moveHeld(h5 + QPoint(-20, 0));  // width 40 -> 20 px: ratio 0.5
  EXPECT_EQ(4, fx(21));
  EXPECT_EQ(29, fx(20));  // the depth stays
  // Arrow keys move a virtual mouse 7 pixels per press from the press point.
  for (int i = 0; i < 3; ++i) key(Qt::Key_Left);
  EXPECT_TRUE(scope->keyStepped());
  EXPECT_EQ(-3, scope->ratioKeyCount());
  const int afterKeys = fx(21);
  moveHeld(h5 + QPoint(-30, 0));  // mouse moves no longer drag
  EXPECT_EQ(afterKeys, fx(21));
  for (int i = 0; i < 40; ++i) key(Qt::Key_Left);
  EXPECT_EQ(-30, scope->ratioKeyCount());  // stops after 30 steps
  release(h5);
  EXPECT_FALSE(scope->keyStepped());
}

TEST_F(FieldRotationTest, KeyStepsOfRadiusOffsetAndDegree) {
  field(63, 9);
  ASSERT_TRUE(openWindow());
  press(scope->handleCentre(0));
  key(Qt::Key_Up);  // at 63 already: stays, but the key-step flag is set
  EXPECT_EQ(62, fx(20));
  EXPECT_TRUE(scope->keyStepped());
  key(Qt::Key_Down);
  EXPECT_EQ(61, fx(20));
  release(scope->handleCentre(0));
  press(scope->handleCentre(4));
  key(Qt::Key_Right);
  key(Qt::Key_Up);
  EXPECT_EQ(64, fx(22));
  EXPECT_EQ(64, fx(23));
  release(scope->handleCentre(4));
  setFx(17, 3);  // step 6
  w->stepEditValueChangeSlot(0);
  setFx(16, 354);
  press(scope->handleCentre(9));
  key(Qt::Key_Right);
  EXPECT_EQ(0, fx(16));
  key(Qt::Key_Down);
  EXPECT_EQ(354, fx(16));
  release(scope->handleCentre(9));
}

TEST_F(FieldRotationTest, KeyModesShowNoDegreeAndStartNoDegreeDrag) {
  field(30, 9);
  setFx(16, 90);
  setFx(28, 19);  // radius at key 2: 20
  ASSERT_TRUE(openWindow());
  EXPECT_EQ(90, scope->shownDegree());
  w->btnKey2->setChecked(true);
  settle();
  EXPECT_EQ(2, scope->editMode());
  EXPECT_EQ(0, scope->shownDegree());
  EXPECT_EQ(20, scope->shownRadius());
  EXPECT_EQ(QStringLiteral("FEkEffect/kEffectParam13"), w->radiusEdit->namedAddress());
  EXPECT_EQ(QStringLiteral("FEkEffect/kEffectParam17"), w->rratioButton->namedAddress());
  EXPECT_EQ(QStringLiteral("FEkEffect/kEffectParam24;FEkEffect/kEffectParam25"),
            w->offsetButton->referNamedAddressList());
  EXPECT_EQ(QStringLiteral("360"), w->degreeEdit->displayText().trimmed());
  EXPECT_FALSE(w->degreeButton->isEnabled());
  press(scope->handleCentre(9));
  EXPECT_EQ(CFrotFieldScope::dragNone, scope->dragKind());
  release(scope->handleCentre(9));
  // The scope's copy records are the set it edits: four in a key set.
  QByteArray bytes;
  {
    QDataStream out(&bytes, QIODevice::WriteOnly);
    scope->copyParameters(out, 0);
  }
  EXPECT_EQ(4 * 12, bytes.size());
  w->radiusEdit->setValue(25);
  settle();
  EXPECT_EQ(25, fx(28));
  EXPECT_EQ(29, fx(20));
  w->btnEdit->setChecked(true);
  settle();
  EXPECT_EQ(QStringLiteral("FEkEffect/kEffectParam5"), w->radiusEdit->namedAddress());
  EXPECT_EQ(29, w->radiusEdit->value());
  EXPECT_TRUE(w->degreeEdit->isEnabled());
  EXPECT_EQ(90, w->degreeEdit->value());
}

TEST_F(FieldRotationTest, CircleButtonsStepTheirFields) {
  field(30, 9);
  ASSERT_TRUE(openWindow());
  setFx(17, 3);  // step 6
  setFx(16, 355);
  w->degreeButtonSlot(1);
  settle();
  EXPECT_EQ(0, fx(16));  // 1, stored by the console's degree rule as 0
  setFx(16, 355);
  w->degreeButtonSlot(2);
  settle();
  EXPECT_EQ(348, fx(16));  // 349 -> 348
  setFx(20, 62);
  w->radiusButtonSlot(1);
  settle();
  EXPECT_EQ(62, fx(20));
  setFx(21, 18);
  w->rratioButtonSlot(1);
  settle();
  EXPECT_EQ(18, fx(21));
  w->rratioButtonSlot(2);
  settle();
  EXPECT_EQ(17, fx(21));
  setFx(23, 126);
  w->offsetButtonSlot(1);
  setFx(22, 0);
  w->offsetButtonSlot(3);
  settle();
  EXPECT_EQ(126, fx(23));
  EXPECT_EQ(0, fx(22));
  w->offsetButtonSlot(4);
  settle();
  EXPECT_EQ(1, fx(22));
  midi->clear();
  QTest::ignoreMessage(QtWarningMsg, "FieldRotation::offsetButtonSlot(int): Not implemented yet");
  w->offsetButtonSlot(5);
  settle();
  EXPECT_EQ(1, fx(22));
  EXPECT_EQ(126, fx(23));
}

TEST_F(FieldRotationTest, ValueTexts) {
  struct Case {
    bool (*fn)(QString&, int&);
    const char* text;
    bool ok;
    int value;
  };
  const Case cases[] = {
      {&FieldRotation::rratioSetupFunc, "0.95", true, 8},
      {&FieldRotation::rratioSetupFunc, "0.05", true, 0},
      {&FieldRotation::rratioSetupFunc, "12", true, 18},
      {&FieldRotation::rratioSetupFunc, "1.11", true, 10},
      {&FieldRotation::rratioSetupFunc, "1e5", false, 0},
      {&FieldRotation::rratioSetupFunc, "", false, 0},
      {&FieldRotation::rratioSetupFunc, "-", false, 0},
      {&FieldRotation::rratioSetupFunc, "99999999999999999999999999999999", true, 18},
      {&FieldRotation::degStepSetupFunc, "7", true, 3},
      {&FieldRotation::degStepSetupFunc, "1", true, 0},
      {&FieldRotation::degStepSetupFunc, "-40", true, 0},
      {&FieldRotation::degStepSetupFunc, "500", true, 10},
      {&FieldRotation::degStepSetupFunc, "+", false, 0},
      {&FieldRotation::distanceSetupFunc, "off", true, 0},
      {&FieldRotation::distanceSetupFunc, "7", true, 7},
      {&FieldRotation::distanceSetupFunc, "x", false, 0},
      {&FieldRotation::distanceSetupFunc, "", false, 0},
  };
  for (const Case& c : cases) {
    QString text = QLatin1String(c.text);
    int value = 0;
    EXPECT_EQ(c.ok, c.fn(text, value)) << c.text;
    if (c.ok) {
      EXPECT_EQ(c.value, value) << c.text;
    }
  }
  QString t;
  EXPECT_TRUE(FieldRotation::speedLookupFunc(t, 64));
  EXPECT_EQ(QStringLiteral("0"), t);
  FieldRotation::speedLookupFunc(t, 127);
  EXPECT_EQ(QStringLiteral("+63"), t);
  FieldRotation::speedLookupFunc(t, 0);
  EXPECT_EQ(QStringLiteral("-64"), t);
  EXPECT_FALSE(FieldRotation::rratioLookupFunc(t, 19));
  EXPECT_FALSE(FieldRotation::degStepLookupFunc(t, -1));
}

TEST_F(FieldRotationTest, SurroundModeShowsTheRearControlsInSixOneOnly) {
  ASSERT_TRUE(openWindow());
  consoleWrite(19, 0, 0, 3);
  EXPECT_TRUE(w->divRDial->isVisible());
  EXPECT_TRUE(w->surrLinkButton->isVisible());
  EXPECT_EQ(3, scope->surrMode());
  consoleWrite(19, 0, 0, 2);
  EXPECT_FALSE(w->divRDial->isVisible());
  EXPECT_FALSE(w->divREdit->isVisible());
}

TEST_F(FieldRotationTest, CloseGreyAndRestore) {
  QPointer<FieldRotation> win = openWindow();
  ASSERT_TRUE(win);
  setFx(53, 0);
  QWidget* overlay = win->findChild<QWidget*>(QLatin1String(NS_Utilities::kDisabledOverlayName));
  ASSERT_TRUE(overlay);
  EXPECT_TRUE(overlay->isVisible());
  setFx(53, 1);
  EXPECT_FALSE(overlay->isVisible());
  loadType(0, 63);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(win.isNull());
}

// Minimised while its unit takes another type, the editor closes when it is
// shown again instead of coming back over the other effect.
TEST_F(FieldRotationTest, AMinimisedEditorClosesWhenRestoredAfterATypeChange) {
  QPointer<FieldRotation> win = openWindow();
  ASSERT_TRUE(win);
  QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(win->parentWidget());
  ASSERT_TRUE(sub);
  sub->showMinimized();
  settle();
  ASSERT_FALSE(win->isVisible());
  loadType(0, 63);
  runDeferredDeletes();
  ASSERT_TRUE(win);  // hidden: nothing checked yet
  sub->showNormal();
  settle();
  runDeferredDeletes();
  EXPECT_TRUE(win.isNull());
}

TEST_F(FieldRotationTest, RunModeRefreshesWhileThePlayRuns) {
  ASSERT_TRUE(openWindow());
  EXPECT_FALSE(scope->refreshRunning());
  setFx(24, 1);
  EXPECT_TRUE(scope->refreshRunning());
  setFx(24, 0);
  EXPECT_FALSE(scope->refreshRunning());
}

// While the motion plays, a change of the radius waits for the refresh
// tick, which draws it; stopped, the change draws at once.
TEST_F(FieldRotationTest, PlayingARadiusChangeShowsAtTheNextTick) {
  const int kLong = 3600000 + 7;  // never ticks by itself; tells the timer apart
  CFrotFieldScope::setRefreshInterval(kLong);
  struct Restore {
    ~Restore() { CFrotFieldScope::setRefreshInterval(1); }
  } restore;
  ASSERT_TRUE(openWindow());
  field(20, 9);
  struct Paints : QObject {
    CFrotFieldScope* scope = nullptr;
    int count = 0, radius = -1;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++count, radius = scope->shownRadius();
      return false;
    }
  } paints;
  paints.scope = scope;
  scope->installEventFilter(&paints);
  setFx(24, 1);  // playing
  ASSERT_TRUE(scope->refreshRunning());
  QTimer* refresh = nullptr;
  for (QTimer* t : scope->findChildren<QTimer*>())
    if (t->interval() == kLong) refresh = t;
  ASSERT_TRUE(refresh);
  settle();
  paints.count = 0;
  setFx(20, 39);
  EXPECT_EQ(40, scope->shownRadius());
  settle();
  EXPECT_EQ(0, paints.count);  // not drawn before the tick
  refresh->setInterval(1);
  EXPECT_TRUE(waitFor([&] { return paints.count > 0; }));
  EXPECT_EQ(40, paints.radius);
  // Stopped: drawn without a tick.
  setFx(24, 0);
  ASSERT_FALSE(scope->refreshRunning());
  paints.count = 0;
  setFx(20, 9);
  EXPECT_TRUE(waitFor([&] { return paints.count > 0; }));
  EXPECT_EQ(10, paints.radius);
  scope->removeEventFilter(&paints);
}

// ------------------------------------------------------------------ preview

TEST_F(FieldRotationTest, PreviewOnceCycles) {
  ASSERT_TRUE(openWindow());
  CFrotPreview* p = w->prevScope;
  for (int raw : {25, 29, 33, 37}) setFx(raw, 64);  // all still
  setFx(30, 0);
  setFx(29, 80);  // radius speed 48, once
  EXPECT_TRUE(p->onceMode());
  EXPECT_EQ(75, p->period());
  setFx(29, 64);
  setFx(17, 3);  // step 6
  w->stepEditValueChangeSlot(0);
  setFx(26, 0);
  setFx(25, 67);  // degree speed 9, once
  EXPECT_EQ(407, p->period());
  // A whole cycle: period ticks, then the end tick shows the end and restarts.
  setFx(25, 64);
  setFx(29, 80);
  setFx(27, 0);
  setFx(28, 40);
  setFx(29, 64);
  setFx(29, 80);
  for (int i = 0; i < 74; ++i) p->rateTimerSlot();
  EXPECT_EQ(74 * 48, p->radiusIndex());
  p->rateTimerSlot();
  EXPECT_EQ(3599, p->radiusIndex());
  p->rateTimerSlot();  // end tick: the end shown, the cycle starts again
  EXPECT_EQ(0, p->radiusIndex());
  EXPECT_EQ(75, p->countdown());
}

TEST_F(FieldRotationTest, PreviewCirclePathThroughBothKeys) {
  ASSERT_TRUE(openWindow());
  CFrotPreview* p = w->prevScope;
  setFx(35, 63 - 30);
  setFx(36, 63);
  setFx(39, 63 + 30);
  setFx(40, 63);
  EXPECT_EQ(QPoint(-30, 0), p->circleStep(0));
  EXPECT_EQ(QPoint(0, 30), p->circleStep(900));
  EXPECT_EQ(QPoint(30, 0), p->circleStep(1800));
  EXPECT_EQ(QPoint(-30, 0), p->lineStep(0));
  EXPECT_EQ(QPoint(30, 0), p->lineStep(3599));
}

TEST_F(FieldRotationTest, PreviewDegreeSpeedStoppedAtTheTopHoldsTheIndex) {
  ASSERT_TRUE(openWindow());
  CFrotPreview* p = w->prevScope;
  for (int raw : {29, 33, 37}) setFx(raw, 64);
  setFx(26, 1);    // go and return
  setFx(25, 127);  // speed 189
  p->setDegreeMotion(3550, true, 0);
  p->rateTimerSlot();
  EXPECT_EQ(3600, p->degreeIndex());
  EXPECT_FALSE(p->degreeForward());
  setFx(25, 64);  // speed 0 at the top
  p->setDegreeMotion(3600, true, 0);
  for (int i = 0; i < 3; ++i) p->rateTimerSlot();
  EXPECT_EQ(3600, p->degreeIndex());
  p->setDegreeMotion(3600, false, 0);
  p->rateTimerSlot();
  EXPECT_EQ(3600, p->degreeIndex());
}

TEST_F(FieldRotationTest, PreviewTakesOutOfRangeValues) {
  ASSERT_TRUE(openWindow());
  CFrotPreview* p = w->prevScope;
  // A type change can leave anything in the parameters.
  for (int raw : {16, 20, 21, 22, 23, 25, 27, 28, 29, 31, 32, 33, 35, 36, 37, 39, 40, 41, 45})
    setFx(raw, 16383);
  EXPECT_LE(p->rratioKey1(), 18);
  EXPECT_LE(p->rratioKey2(), 18);
  for (int i = 0; i < 5; ++i) p->rateTimerSlot();
  const QImage img = p->lookupPixmapInCache();
  EXPECT_FALSE(img.isNull());
  EXPECT_GE(p->currentData().degree, 0);
  EXPECT_LT(p->currentData().degree, 360);
  (void)scope->grab();
  EXPECT_EQ(0, scope->caughtFailures());
}

// ------------------------------------------------------------------ faults

TEST_F(FieldRotationTest, AThrowingPaintLayerIsSkippedAndTheEditorStaysUp) {
  field(30, 9);
  ASSERT_TRUE(openWindow());
  CFrotFieldScope::setLayerProbe([](int layer) {
    if (layer == CFrotFieldScope::layerHandles) throw std::runtime_error("test failure");
  });
  QTest::ignoreMessage(QtWarningMsg, "CFrotFieldScope: layer 2 skipped: test failure");
  const QImage first = scope->grab().toImage();
  (void)scope->grab();
  CFrotFieldScope::setLayerProbe(nullptr);
  EXPECT_EQ(2, scope->caughtFailures());
  EXPECT_TRUE(w->isVisible());
  // The other layers were drawn: the ellipse's outline is there.
  EXPECT_NE(first.pixelColor(158, 118), first.pixelColor(158, 130));
}

TEST_F(FieldRotationTest, HiddenScopeStopsItsAnimations) {
  field(30, 9);
  ASSERT_TRUE(openWindow());
  mouse(QEvent::MouseMove, scope->handleCentre(5), Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(scope->hovered(5));
  EXPECT_TRUE(scope->animating());
  w->parentWidget()->hide();
  waitFor([&] { return !scope->animating(); }, 2000);
  EXPECT_FALSE(scope->animating());
}

TEST_F(FieldRotationTest, WorkerChangesReachTheViews) {
  ASSERT_TRUE(openWindow());
  std::thread worker([this] {
    for (int i = 0; i < 200; ++i)
      server->setIndParamAndDirty(87, 20, ~0, i % 63, server->dirtyAllWOsmFlags());
  });
  worker.join();
  settle();
  EXPECT_EQ(199 % 63 + 1, scope->shownRadius());
}

// The guide lines stay inside the field's area: with a radius handle hovered (the diagonals),
// an r-ratio handle hovered (the axis lines) and the degree button under the mouse (the
// protractor), no guide colour lights a pixel of the view outside the field's disc.
TEST_F(FieldRotationTest, GuideLinesStayInsideTheField) {
  field(40, 0);
  ASSERT_TRUE(openWindow());
  settle();
  const QPainterPath area = scope->fieldArea();
  ASSERT_FALSE(area.isEmpty());
  // The guide colours: yellow, the offset's (225, 225, 0) and the dim (100, 110, 50).
  const auto guide = [](QRgb c) {
    return (qRed(c) >= 220 && qGreen(c) >= 220 && qBlue(c) < 60) ||
           (qRed(c) == 100 && qGreen(c) == 110 && qBlue(c) == 50);
  };
  const auto outside = [&](const char* state) {
    const QImage shot = scope->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        n += guide(shot.pixel(x, y)) && !area.intersects(QRectF(x - 1, y - 1, 3, 3));
    EXPECT_EQ(n, 0) << state;
  };
  const auto hover = [&](int handle) {
    for (int i = 0; i < 4; ++i)
      mouse(QEvent::MouseMove, scope->handleCentre(handle) - QPoint(1, 3), Qt::NoButton,
            Qt::NoButton);
    waitFor([] { return false; }, 260);  // the lines' growing animation
    settle();
  };
  hover(0);
  outside("radius handle hovered");
  hover(5);
  outside("r-ratio handle hovered");
  scope->mOverDegBtnSlot(true);
  settle();
  outside("degree button under the mouse");
  scope->mOverDegBtnSlot(false);
}

// A key its group's frame shows in part (CAV and CLV, the radius and offset LOOP keys) draws
// its face in the columns the frame shows: every frame of its picture is clear beyond them and
// its bevel stands in the last column shown.
TEST_F(FieldRotationTest, KeysClippedByTheirGroupsShowTheirWholeBevel) {
  ASSERT_TRUE(openWindow());
  int clipped = 0;
  for (CRadioButtonImages* b : w->findChildren<CRadioButtonImages*>()) {
    const int shown = b->parentWidget()->width() - b->x();
    if (shown >= b->width()) continue;
    ++clipped;
    const QImage strip = b->image().toImage().convertToFormat(QImage::Format_ARGB32);
    const int n = qMax(1, b->nSubImages()), fh = strip.height() / n;
    for (int f = 0; f < n; ++f) {
      int beyond = 0, edge = 0;
      for (int y = f * fh; y < (f + 1) * fh; ++y) {
        for (int x = shown; x < strip.width(); ++x) beyond += qAlpha(strip.pixel(x, y)) > 0;
        edge += qAlpha(strip.pixel(shown - 1, y)) > 0;
      }
      EXPECT_EQ(0, beyond) << b->objectName().toStdString() << " frame " << f;
      EXPECT_GT(edge, fh / 2) << b->objectName().toStdString() << " frame " << f;
    }
  }
  EXPECT_EQ(4, clipped);
}

// The transport keys light the one that stands for the transport state, as the console sets it
// and as a click sets it; the others stay at rest.
TEST_F(FieldRotationTest, TransportKeysLightTheRunningState) {
  ASSERT_TRUE(openWindow());
  CRadioButtonImages* const keys[3] = {w->cRadioButtonImages16, w->cRadioButtonImages17,
                                       w->cRadioButtonImages18};
  const struct {
    int value;
    int lit;
  } cases[] = {{1, 2}, {2, 0}, {0, 1}, {1, 2}};
  for (const auto& c : cases) {
    setFx(24, c.value);
    settle();
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(k == c.lit, keys[k]->isChecked()) << c.value << " key " << k;
      EXPECT_EQ(k == c.lit, keys[k]->imageIndex() != 0) << c.value << " key " << k;
    }
  }
}
