// The room editor window on the real server: form and factory entry, value
// texts typed into the fields, positions, surround mode, time fields and
// capture, the mark row across windows, and the add-on skeleton's close,
// grey-out and cross-thread refresh.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <thread>

#include "binding/WidgetUtilities.h"
#include "server/Utilities.h"
#include "documents/UndoStore.h"
#include "shell/EffectChangedEvent.h"
#include "windows/room/WallCharacterGraph.h"
#include "tests/support/Contrast.h"
#include "tests/support/EventLoopWait.h"
#include "tests/windows/room/RoomFixture.h"
#include "windows/room/RoomER.h"
#include "windows/room/RoomERPositionMark.h"
#include "windows/room/RoomERPositionView.h"

namespace {

class RoomWindow : public ::testing::Test, public RoomFixture {
 protected:
  // Types text into a field's line editor and commits it with Return.
  void type(CEditSlider* e, const QString& text) {
    QApplication::setActiveWindow(e->window());
    e->setFocus();
    QTest::mouseDClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_TRUE(e->lineEditor());
    e->lineEditor()->setText(text);
    QTest::keyClick(e->lineEditor(), Qt::Key_Return);
    settle();
  }
  // A start value from its two halves.
  int startValue() const { return (fx(43) & 0x3FFF) << 14 | (fx(44) & 0x3FFF); }
  static QString hmsf(CEditDigit* h, CEditDigit* m, CEditDigit* s, CEditDigit* f) {
    return QString::asprintf("%02d:%02d:%02d:%02d", h ? h->value() : 0, m->value(), s->value(),
                             f->value());
  }
  void click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    waitFor([] { return false; }, 150);  // the buttons' click delay
    settle();
  }
};

TEST_F(RoomWindow, OpensAsEntryThirtyForItsUnit) {
  setFx(45, 8064);
  RoomER* w = open(0);
  ASSERT_TRUE(w);
  EXPECT_EQ(0, w->property("effectUnitId").toInt());
  EXPECT_EQ(QSize(867, 387), w->size());
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral(" [Unit 1]")))
      << w->windowTitle().toStdString();
  EXPECT_EQ(w, open(0));  // raised, not built again
  EXPECT_EQ(63, w->StartLR->value());
  EXPECT_EQ(63, w->StartFR->value());
  EXPECT_EQ(QRect(0, 0, 321, 323), w->RoomERPositionView->geometry());
  EXPECT_TRUE(w->RoomERPositionView->stateValid());
}

TEST_F(RoomWindow, ControlsTakeTheRoomRangesFromTheServer) {
  const struct {
    int raw, max;
  } rows[] = {{16, 126}, {18, 359}, {22, 359}, {24, 260}, {25, 60},  {26, 100}, {27, 101},
              {31, 100}, {34, 2},   {35, 2},   {33, 359}, {40, 100}, {41, 100}};
  for (const auto& r : rows) EXPECT_EQ(r.max, server->getIndParamMax(87, r.raw, 0)) << r.raw;
  RoomER* w = open(0);
  ASSERT_TRUE(w);
  EXPECT_EQ(260, w->ScaleFader->maximum());
  EXPECT_EQ(100, w->AirAbsorptionSlider->maximum());
}

TEST_F(RoomWindow, WallGraphDragWritesBothParameters) {
  setFx(26, 60);
  setFx(27, 30);
  RoomER* w = open(0);
  ASSERT_TRUE(w);
  CWallCharacterGraph* g = w->WallCharacterGraph;
  server->pushUndoObject(TUndoStore::save4undo(g, 0), true, true, false);
  const QPoint hit(30 + 12, 114 - 60);
  QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, hit);
  EXPECT_TRUE(g->dragging());
  QMouseEvent move(QEvent::MouseMove, QPointF(hit + QPoint(5, -10)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(g, &move);
  QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, hit + QPoint(5, -10));
  settle();
  EXPECT_EQ(70, fx(26));
  EXPECT_EQ(35, fx(27));
  server->performUndoRedo(true);
  settle();
  EXPECT_EQ(60, fx(26));
  EXPECT_EQ(30, fx(27));
  // Far past a limit: the server keeps the stored value inside the range.
  QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, hit);
  QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, hit + QPoint(0, -500));
  settle();
  EXPECT_EQ(100, fx(26));
}

TEST_F(RoomWindow, AspectAndFilterTexts) {
  RoomER* w = open(0);
  ASSERT_TRUE(w);
  const struct {
    CEditSlider* field;
    const char* text;
    int raw, value;
  } rows[] = {{w->AspectEdit, "1/2", 25, 20}, {w->AspectEdit, "1.25", 25, 32},
              {w->AspectEdit, "3/0", 25, 32}, {w->AspectEdit, "1/3.8", 25, 2},
              {w->LPF, "1k", 27, 52},         {w->LPF, "51.5", 27, 1},
              {w->LPF, "20k", 27, 100},       {w->LPF, "k", 27, 100}};
  for (const auto& r : rows) {
    type(r.field, QLatin1String(r.text));
    EXPECT_EQ(r.value, fx(r.raw)) << r.text;
  }
  setFx(25, 0);
  EXPECT_EQ(QStringLiteral("1/4.0"), w->AspectEdit->displayText());
  setFx(25, 45);
  EXPECT_EQ(QStringLiteral("2.5/1"), w->AspectEdit->displayText());
}

TEST_F(RoomWindow, PositionsAndResets) {
  setFx(45, 63 * 127 + 50);
  RoomER* w = open(0);
  ASSERT_TRUE(w);
  EXPECT_EQ(50, w->StartFR->value());
  w->StartFR->reset2defaults(0);
  settle();
  EXPECT_EQ(8097, fx(45));
  setFx(45, 63 * 127 + 40);
  w->StartLR->setValue(10);  // the pair is written from both fields
  settle();
  EXPECT_EQ(10 * 127 + 40, fx(45));
  setFx(46, 0);
  EXPECT_EQ(0, w->Key1LR->value());
  EXPECT_EQ(0, w->Key1FR->value());
}

TEST_F(RoomWindow, SurroundModeShowsTheRearKnobInSixOneOnly) {
  RoomER* w = open(0);
  ASSERT_TRUE(w);
  for (int mode : {3, 0, 1, 2, 3}) {
    consoleWrite(19, 0, 0, mode);
    EXPECT_EQ(mode == 3, w->DivRDial->isVisibleTo(w)) << mode;
    EXPECT_EQ(mode == 3, w->SurroundLink->isVisibleTo(w)) << mode;
    EXPECT_EQ(mode == 3, w->DivREdit->isVisibleTo(w)) << mode;
  }
}

TEST_F(RoomWindow, CapturePicturesFollowOnlineAndReference) {
  RoomER* w = open(0);
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->StartCapture->isEnabled());  // offline
  server->setOnline(true);
  server->setConsolePresent(true);
  setFx(34, 2);
  w->automationChanged();
  EXPECT_TRUE(w->StartCapture->isEnabled());
  EXPECT_EQ(2, w->StartCapture->nSubImages());
  server->setConsolePresent(false);
  w->automationChanged();
  EXPECT_FALSE(w->EndCapture->isEnabled());
  EXPECT_EQ(1, w->EndCapture->nSubImages());
  server->setConsolePresent(true);
  setFx(34, 7);  // no such assignment: the other branch, no picture
  w->automationChanged();
  EXPECT_TRUE(w->Key1Capture->image().isNull());
  server->setConsolePresent(false);
}

TEST_F(RoomWindow, StartTimeFieldsAndTrigger) {
  consoleWrite(210, 4, 0, 0);
  RoomER* w = open(0);
  ASSERT_TRUE(w);
  w->StartS->setValue(10);
  w->StartF->setValue(15);
  settle();
  EXPECT_EQ(6300, startValue());
  click(w->TCTrig);
  EXPECT_EQ(0x2000, fx(43));
  EXPECT_EQ(6300, fx(44));
  click(w->TCTrig);
  EXPECT_EQ(0, fx(43));

  const struct {
    int frames, fps, stored, shownFrames;
  } days[] = {{0, 30, 51839980, 29}, {4, 25, 51839976, 24}, {5, 24, 51839975, 23}};
  for (const auto& d : days) {
    consoleWrite(210, 4, 0, d.frames);
    w->StartH->setValue(0);
    w->StartH->setValue(25);
    settle();
    EXPECT_EQ(d.stored, startValue()) << d.fps;
    EXPECT_EQ(QString::asprintf("23:59:59:%02d", d.shownFrames),
              hmsf(w->StartH, w->StartM, w->StartS, w->StartF));
  }
  // Far past a day (digit fields reach 32,767 hours): clamped, never wrapped.
  consoleWrite(210, 4, 0, 0);
  for (int hours : {995, 2000, 32767}) {
    w->StartH->setValue(hours);
    settle();
    EXPECT_EQ(51839980, startValue()) << hours;
  }
  w->StartH->setValue(-32768);
  settle();
  EXPECT_EQ(0, startValue());
}

TEST_F(RoomWindow, KeyAndEndTimes) {
  consoleWrite(210, 4, 0, 0);
  setFx(43, 0);
  setFx(44, 6000);  // start 00:00:10:00, frame 300
  setFx(37, 90);
  setFx(38, 150);
  setFx(36, 239);
  RoomER* w = open(0);
  ASSERT_TRUE(w);
  EXPECT_EQ(300, w->getStartFrame());
  EXPECT_EQ(QStringLiteral("00:00:13:00"), hmsf(w->Key1H, w->Key1M, w->Key1S, w->Key1F));
  EXPECT_EQ(QStringLiteral("00:00:03:00"),
            hmsf(nullptr, w->Key1DeltaM, w->Key1DeltaS, w->Key1DeltaF));
  EXPECT_EQ(QStringLiteral("00:00:18:00"), hmsf(w->EndH, w->EndM, w->EndS, w->EndF));
  EXPECT_EQ(QStringLiteral("00:00:03:00"), hmsf(nullptr, w->EndDeltaM, w->EndDeltaS, w->EndDeltaF));
  w->Key1S->setValue(12);
  settle();
  EXPECT_EQ(60, fx(37));
  w->EndDeltaS->setValue(0);
  settle();
  EXPECT_EQ(150, fx(36));
  EXPECT_EQ(QStringLiteral("00:00:00:01"), hmsf(nullptr, w->EndDeltaM, w->EndDeltaS, w->EndDeltaF));
  // A frame rate change re-shows every field; no stored value changes.
  setFx(44, 6300);
  consoleWrite(210, 4, 0, 4);
  EXPECT_EQ(12, w->StartF->value());
  EXPECT_EQ(10, w->StartS->value());
  EXPECT_EQ(6300, fx(44));
  consoleWrite(210, 4, 0, 0);
  // The largest stored key time is kept and shown.
  setFx(44, 0);
  setFx(37, 16383);
  EXPECT_EQ(QStringLiteral("00:09:06:03"), hmsf(w->Key1H, w->Key1M, w->Key1S, w->Key1F));
  // An hour of 32,767 is far past the range: the maximum, not a wrapped 0.
  w->Key1H->setValue(32767);
  settle();
  EXPECT_EQ(16383, fx(37));
}

TEST_F(RoomWindow, CaptureTakesTheRunningTimeCode) {
  consoleWrite(210, 4, 0, 0);
  RoomER* w = open(0);
  ASSERT_TRUE(w);
  w->currentTimeChanged(1 << 24 | 2 << 16 | 3 << 8 | 12);
  EXPECT_EQ(1, w->CurrentH->value());
  EXPECT_EQ(12, w->CurrentF->value());
  // (3600 + 120 + 3) x 30 + 12 = 111,702 frames after a start at 0: more
  // than the 14-bit key time holds, so the model keeps its maximum.
  w->captureKey2Time();
  settle();
  EXPECT_EQ(16383, fx(38));
  // With the start at 01:02:00:00 the same capture is 102 frames after it.
  w->StartH->setValue(1);
  w->StartM->setValue(2);
  settle();
  w->captureKey2Time();
  settle();
  EXPECT_EQ(102, fx(38));
  // A captured start is limited like a typed one: bytes up to 255 never
  // reach the trigger bit.
  w->currentTimeChanged(int(0xFFFFFFFFu));
  w->captureStartTime();
  settle();
  EXPECT_EQ(51839980, startValue());
  EXPECT_EQ(0, fx(43) & 0x2000);
}

TEST_F(RoomWindow, StoringAMarkRefillsEveryWindow) {
  loadType(1, 62);
  RoomER* a = open(0);
  RoomER* b = open(1);
  ASSERT_TRUE(a && b);
  ASSERT_NE(a, b);
  setFx(16, 20);
  setFx(17, 100);
  a->RoomERPositionView->selectOnly({0});
  a->MarkStore->setChecked(true);
  EXPECT_TRUE(a->markButton(1)->blink());
  EXPECT_TRUE(a->markTimer()->isActive());
  click(a->Mark4);
  EXPECT_EQ(1, CRoomERPositionMark::instance().getMarkCount(3));
  EXPECT_EQ(20, CRoomERPositionMark::instance().getMarkLR(3, 0));
  EXPECT_TRUE(a->Mark4->isChecked());
  EXPECT_FALSE(a->MarkStore->isChecked());
  EXPECT_FALSE(a->markButton(4)->blink());
  EXPECT_FALSE(a->markTimer()->isActive());
  EXPECT_EQ(1, a->Mark4->markCount());
  EXPECT_EQ(1, b->Mark4->markCount());
  // A window opened later shows the marks of the run.
  b->deleteLater();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Store mode off: checking a mark lights it in the view, hovering highlights.
  a->Mark4->setChecked(false);
  EXPECT_FALSE(a->RoomERPositionView->markLit(3));
  a->mark4Entered(true);
  EXPECT_TRUE(a->RoomERPositionView->markHighlighted(3));
  a->mark4Entered(false);
  EXPECT_FALSE(a->RoomERPositionView->markLit(3));
  // A mark stored with nothing selected is cleared.
  a->RoomERPositionView->selectOnly({});
  a->MarkStore->setChecked(true);
  a->mark4Toggled(true);
  EXPECT_EQ(0, a->Mark4->markCount());
}

// With two mark keys checked and the mouse on the second, the view draws the first mark's
// crosses black and the highlighted second one's yellow, over whatever lies under them.
TEST_F(RoomWindow, TheMarkUnderTheMouseDrawsYellowCrossesTheLitOnesBlack) {
  CRoomERPositionMark& store = CRoomERPositionMark::instance();
  store.clearAll();
  store.setMark(0, 20, 20);
  store.setMark(0, 40, 30);
  store.setMark(1, 100, 110);
  store.setMark(1, 110, 60);
  RoomER* w = open(0);
  ASSERT_TRUE(w);
  w->Mark1->setChecked(true);
  w->Mark2->setChecked(true);
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(w->Mark2, &enter);
  settle();
  CRoomERPositionView* v = w->RoomERPositionView;
  EXPECT_TRUE(v->markLit(0) && !v->markHighlighted(0));
  EXPECT_TRUE(v->markHighlighted(1));
  const QImage shot = v->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (int m = 0; m < 2; ++m)
    for (int i = 0; i < store.getMarkCount(m); ++i) {
      SCOPED_TRACE(QStringLiteral("mark %1 pair %2").arg(m).arg(i).toStdString());
      const int x = CRoomERPositionView::unitToPixel(store.getMarkLR(m, i));
      const int y = CRoomERPositionView::unitToPixel(126 - store.getMarkFR(m, i));
      const QRgb ink = m == 1 ? qRgb(255, 255, 0) : qRgb(0, 0, 0);
      int inked = 0;
      for (int d = -5; d <= 5; ++d)
        inked += (shot.pixel(x + d, y) == ink) + (shot.pixel(x, y + d) == ink);
      EXPECT_GE(inked, 20);  // of the cross's 22 pixels (its centre twice)
    }
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(w->Mark2, &leave);
  store.clearAll();
}

// Each value field of the window is named on the backdrop right beside it: on its row to its
// left, or in its column just below, as the panel's other fields are (a name above a fader
// with its field off to one side reads as the fader's, not the number's).
TEST_F(RoomWindow, EveryValueFieldIsNamedBesideIt) {
  RoomER* w = open(0);
  ASSERT_TRUE(w);
  const QImage back = NS_Utilities::loadPixmap(QStringLiteral(":/images/RoomER/rmer_bak_all.png"))
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(back.isNull());
  // The caption's ink in a band beside the field: pixels well above the band's face.
  auto inked = [&](const QRect& band) {
    QVector<int> grey;
    for (int y = band.top(); y <= band.bottom(); ++y)
      for (int x = band.left(); x <= band.right(); ++x) grey.append(qGray(back.pixel(x, y)));
    std::sort(grey.begin(), grey.end());
    const int face = grey.value(grey.size() / 4);
    return std::count_if(grey.cbegin(), grey.cend(), [&](int g) { return g > face + 60; });
  };
  const struct {
    QWidget* field;
    bool left;  // named on its row to its left, else in its column below
  } fields[] = {{w->SourceDeg, true},  {w->LisDeg, true},     {w->REF, true},
                {w->LPF, true},        {w->StartDeg, true},   {w->AirAbsorptionEdit, true},
                {w->ScaleEdit, false}, {w->AspectEdit, false}};
  for (const auto& f : fields) {
    SCOPED_TRACE(f.field->objectName().toStdString());
    const QRect r(f.field->mapTo(w->background, QPoint(0, 0)), f.field->size());
    const QRect band = f.left ? QRect(r.left() - 20, r.top(), 20, r.height())
                              : QRect(r.left(), r.bottom() + 1, r.width(), 12);
    EXPECT_GE(inked(band), 6);
  }
}

TEST_F(RoomWindow, CloseGreyAndRestore) {
  QPointer<RoomER> w = open(0);
  ASSERT_TRUE(w);
  setFx(53, 0);
  QWidget* overlay = w->findChild<QWidget*>(QLatin1String(NS_Utilities::kDisabledOverlayName));
  ASSERT_TRUE(overlay);
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_FALSE(w->background->isVisible());
  EXPECT_FALSE(w->RoomERPositionView->isVisible());
  setFx(53, 1);
  EXPECT_FALSE(overlay->isVisible());
  EXPECT_TRUE(w->background->isVisible());
  // The add-on disabled for the type closes the editor, as another type does.
  consoleWrite(346, 0, 62, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
  consoleWrite(346, 0, 62, 1);
  w = open(0);
  ASSERT_TRUE(w);
  loadType(0, 61);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

TEST_F(RoomWindow, EffectChangedFromAnotherThreadRunsOnTheWindow) {
  RoomER* w = open(0);
  ASSERT_TRUE(w);
  struct Counter : QObject {
    int seen = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Type(EffectChangedEvent::kType)) ++seen;
      return false;
    }
  } counter;
  w->installEventFilter(&counter);
  std::thread worker([w] { w->effectChanged(); });
  worker.join();
  EXPECT_EQ(0, counter.seen);
  // The server's signal reaches the window the same way from any thread.
  std::thread loader([this] { emit server->effectLoaded(); });
  loader.join();
  QCoreApplication::sendPostedEvents(w, EffectChangedEvent::kType);
  EXPECT_EQ(2, counter.seen);
  EXPECT_TRUE(w->background->isVisible());
  w->removeEventFilter(&counter);
}

// A minimised editor checks nothing while hidden; restored, it checks the
// unit again: another type or the add-on disabled closes it, the utility
// off greys it, so it never comes back editable over another effect.
TEST_F(RoomWindow, AMinimisedEditorChecksAgainWhenRestored) {
  const struct {
    const char* what;
    int element, param, channel, value;
    bool closed, greyed;
  } cases[] = {
      {"another type", 87, 49, 0, 61, true, false},
      {"the add-on disabled", 346, 0, 62, 0, true, false},
      {"the utility off", 87, 53, 0, 0, false, true},  // last: the window stays
  };
  for (const auto& c : cases) {
    consoleWrite(346, 0, 62, 1);
    loadType(0, 62);
    QPointer<RoomER> w = open(0);
    ASSERT_TRUE(w) << c.what;
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_TRUE(sub) << c.what;
    sub->showMinimized();
    settle();
    ASSERT_FALSE(w->isVisible()) << c.what;
    if (c.element == 87 && c.param == 49)
      loadType(0, c.value);
    else
      consoleWrite(c.element, c.param, c.channel, c.value);
    runDeferredDeletes();
    ASSERT_TRUE(w) << c.what;  // hidden: nothing checked yet
    sub->showNormal();
    settle();
    runDeferredDeletes();
    EXPECT_EQ(c.closed, w.isNull()) << c.what;
    if (!w) continue;
    QWidget* overlay = w->findChild<QWidget*>(QLatin1String(NS_Utilities::kDisabledOverlayName));
    EXPECT_EQ(c.greyed, overlay && overlay->isVisible()) << c.what;
    EXPECT_EQ(!c.greyed, w->RoomERPositionView->isVisible()) << c.what;
  }
}

}  // namespace

// The wall graph draws its purple knee line straight on the backdrop: the backdrop gives it a
// well no lighter than the room view's field beside it (a pale well stood out as the one light
// surface of the window), on which the purple still reads at 3:1, the grid's lines at 2.5:1.
TEST(RoomWindowPicture, TheWallGraphsWellIsNoLighterThanTheRoomViewAndThePurpleReadsOnIt) {
  const QImage back = NS_Utilities::loadPixmap(QStringLiteral(":/images/RoomER/rmer_bak_all.png"))
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(back.isNull());
  const QColor pen(108, 13, 107), roomField(160, 160, 192);
  const QRect graph = QRect(532, 63, 116, 114).adjusted(1, 1, -1, -1);  // inside its bevel
  QHash<QRgb, int> count;
  double worst = 21;
  for (int y = graph.top(); y <= graph.bottom(); ++y)
    for (int x = graph.left(); x <= graph.right(); ++x) {
      ++count[back.pixel(x, y)];
      worst = std::min(worst, contrastRatio(pen, back.pixel(x, y)));
    }
  QRgb face = 0;
  for (auto it = count.cbegin(); it != count.cend(); ++it)
    if (it.value() > count.value(face)) face = it.key();
  EXPECT_LE(qGray(face), qGray(roomField.rgb()));
  EXPECT_GE(contrastRatio(pen, face), 3.0);
  EXPECT_GE(worst, 2.5);
}
