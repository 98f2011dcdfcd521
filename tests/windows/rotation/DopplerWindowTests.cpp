// The auto-doppler editor window on the real server: form and factory entry,
// time fields, limits and carries, captures and resets, speed texts in three
// units, the capture pictures, surround mode, handle drags with undo, and
// the views' handling of failures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QTest>

#include "documents/UndoStore.h"
#include "server/Notifiers.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/TextFit.h"
#include "tests/windows/rotation/DopplerFixture.h"
#include "windows/rotation/AutoDoppler.h"
#include "windows/rotation/AutoDopplerField.h"
#include "windows/rotation/PitchGraph.h"

namespace {

class DopplerWindow : public ::testing::Test, public DopplerFixture {
 protected:
  static QString hmsf(CEditDigit* h, CEditDigit* m, CEditDigit* s, CEditDigit* f) {
    return QString::asprintf("%02d:%02d:%02d:%02d", h->value(), m->value(), s->value(), f->value());
  }
  void move(QWidget* w, QPoint p) {
    QMouseEvent e(QEvent::MouseMove, QPointF(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
};

// Reaches the field's protected handlers with null events.
struct FieldProbe : CAutoDopplerField {
  using CAutoDopplerField::keyPressEvent;
  using CAutoDopplerField::mouseMoveEvent;
  using CAutoDopplerField::mousePressEvent;
  using CAutoDopplerField::mouseReleaseEvent;
};

TEST_F(DopplerWindow, OpensAsEntryThirtyOneForItsUnit) {
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  EXPECT_EQ(0, w->property("effectUnitId").toInt());
  EXPECT_EQ(QSize(828, 334), w->size());
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral(" [Unit 1]")));
  EXPECT_EQ(w, open(0));
  EXPECT_EQ(QRect(0, 0, 286, 282), w->cAutoDopplerField1->geometry());
  EXPECT_EQ(QRect(536, 66, 103, 78), w->PitchGraph->geometry());
  EXPECT_EQ(127, w->cFaderImages_SPEED->maximum());
  // Three standard notifiers, the time reference and frames, six time
  // halves, surround mode and 24 bus assignments, Doppler, speed, six path
  // parameters and the frame setting again.
  int notifiers = 0;
  for (QObject* c : w->children())
    if (qobject_cast<CSimpleNotifier*>(c) && !c->inherits("CCurrentTime")) ++notifiers;
  EXPECT_EQ(3 + 2 + 6 + 1 + 24 + 2 + 7, notifiers);
  // Another type in the unit closes the editor.
  loadType(0, 62);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(manager.mainWindowList().isEmpty() ||
              !qobject_cast<AutoDoppler*>(manager.editor_addon_helper(31, -1, 0)));
}

TEST_F(DopplerWindow, TimeValuesShowAndStoreTheirHalves) {
  setTime(32, 0x8000000);
  setTime(36, 51119980);
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->TCTrig->isChecked());
  EXPECT_EQ(QStringLiteral("00:00:00:00"), hmsf(w->StartH, w->StartM, w->StartS, w->StartF));
  EXPECT_EQ(8192, fx(32));
  EXPECT_EQ(0, fx(33));
  EXPECT_EQ(QStringLiteral("23:39:59:29"), hmsf(w->EndH, w->EndM, w->EndS, w->EndF));
  EXPECT_EQ(3120, fx(36));
  EXPECT_EQ(1900, fx(37));
  // The user unchecks the trigger: the start is written at once.
  w->TCTrig->setChecked(false);
  settle();
  EXPECT_EQ(0, time(32));
  // t = 599 at 30, 25 and 24 frames per second.
  setTime(34, 599);
  for (auto [setting, frames] : {std::pair{0, 29}, {4, 24}, {5, 23}}) {
    consoleWrite(210, 4, 0, setting);
    EXPECT_EQ(frames, w->TransitF->value()) << setting;
    EXPECT_EQ(0, w->TransitS->value());
  }
  EXPECT_EQ(599, time(34));  // the frame setting changes no stored value
}

TEST_F(DopplerWindow, TypedTimesAreLimitedAndCarried) {
  setTime(32, 6000);
  setTime(34, 9000);
  setTime(36, 12000);
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  w->StartS->setValue(12);
  settle();
  EXPECT_EQ(7200, time(32));
  EXPECT_EQ(10200, time(34));
  EXPECT_EQ(13200, time(36));
  // 23:59:59:29 is past the latest start.
  w->StartH->setValue(23);
  w->StartM->setValue(59);
  w->StartS->setValue(59);
  w->StartF->setValue(29);
  settle();
  EXPECT_EQ(51119980, time(32));
  EXPECT_EQ(QStringLiteral("23:39:59:29"), hmsf(w->StartH, w->StartM, w->StartS, w->StartF));
  // Start at 60 min: a transit typed at 90 min stores 80 min, an end five
  // minutes after the start stores start + 1:59:29, one before it the start.
  setTime(32, 2160000);
  setTime(34, 2160000);
  setTime(36, 2160000 + 6000);
  w->TransitM->setValue(30);
  settle();
  EXPECT_EQ(2880000, time(34));
  w->EndM->setValue(5);
  settle();
  EXPECT_EQ(2160000 + 71980, time(36));
  w->EndM->setValue(0);
  w->EndH->setValue(0);
  settle();
  EXPECT_EQ(2160000, time(36));
}

TEST_F(DopplerWindow, SumsBeyondThirtyTwoBitsClampInsteadOfWrapping) {
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  // 2,000 hours used to wrap to 11:35:21:05; it clamps to the latest start.
  w->StartH->setValue(2000);
  settle();
  EXPECT_EQ(51119980, time(32));
  EXPECT_EQ(QStringLiteral("23:39:59:29"), hmsf(w->StartH, w->StartM, w->StartS, w->StartF));
  EXPECT_FALSE(w->TCTrig->isChecked());
  // A transit and end near the 27-bit top, carried by a later start, stay
  // below the trigger bit.
  setTime(32, 0);
  setTime(34, 134217000);
  setTime(36, 134217700);
  w->StartH->setValue(1);
  settle();
  EXPECT_EQ(0x7FFFFFF, time(34));
  EXPECT_EQ(0x7FFFFFF, time(36));
  EXPECT_FALSE(fx(34) & 0x2000);
  w->reset2DefaultsTransitTime();
  settle();
  EXPECT_EQ(2160000 + 3000, time(34));
}

TEST_F(DopplerWindow, CapturesAndResets) {
  setTime(32, 6000 | 0x8000000);
  setTime(34, 9000);
  setTime(36, 12000);
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  w->reset2DefaultsTransitTime();
  w->reset2DefaultsEndTime();
  settle();
  EXPECT_EQ(9000, time(34));
  EXPECT_EQ(12000, time(36));
  w->reset2DefaultsStartTime();
  settle();
  EXPECT_EQ(0x8000000, time(32));
  EXPECT_EQ(3000, time(34));
  EXPECT_EQ(6000, time(36));
  // The running time code, bytes up to 255.
  w->currentTimeChanged(0x0001020A);  // 00:01:02:10
  w->captureTransitTime();
  settle();
  EXPECT_EQ(62 * 600 + 200, time(34));
  w->currentTimeChanged(int(0xFFFFFFFFu));
  w->captureStartTime();
  settle();
  EXPECT_EQ(51119980 | 0x8000000, time(32));
  w->captureEndTime();
  settle();
  EXPECT_EQ(51119980 + 71980, time(36));
  EXPECT_EQ(255, w->currentTime(0));
}

TEST_F(DopplerWindow, SpeedTextsInThreeUnits) {
  const struct {
    bool (*fn)(QString&, int);
    int index;
    const char* text;
  } rows[] = {
      {AutoDoppler::kmhLookupFunc, 0, "3"},       {AutoDoppler::msLookupFunc, 0, "0.83"},
      {AutoDoppler::mphLookupFunc, 0, "1.9"},     {AutoDoppler::kmhLookupFunc, 127, "1000"},
      {AutoDoppler::msLookupFunc, 127, "277.78"}, {AutoDoppler::mphLookupFunc, 127, "621.4"},
      {AutoDoppler::msLookupFunc, 33, "11.67"},   {AutoDoppler::mphLookupFunc, 33, "26.1"}};
  for (const auto& r : rows) {
    QString t;
    ASSERT_TRUE(r.fn(t, r.index));
    EXPECT_EQ(QLatin1String(r.text), t) << r.index;
  }
  QString t;
  EXPECT_FALSE(AutoDoppler::kmhLookupFunc(t, 128));
  const struct {
    bool (*fn)(QString&, int&);
    const char* text;
    bool ok;
    int index;
  } typed[] = {{AutoDoppler::kmhSetupFunc, "3.5", true, 1},
               {AutoDoppler::kmhSetupFunc, "2000", true, 127},
               {AutoDoppler::kmhSetupFunc, "0", true, 0},
               {AutoDoppler::kmhSetupFunc, "-40", true, 0},
               {AutoDoppler::kmhSetupFunc, "+42", true, 33},
               {AutoDoppler::kmhSetupFunc, "", false, -1},
               {AutoDoppler::kmhSetupFunc, "1e5", false, -1},
               {AutoDoppler::kmhSetupFunc, "fast", false, -1},
               {AutoDoppler::kmhSetupFunc, "99999999999999999999999999999999", true, 127},
               {AutoDoppler::msSetupFunc, "11.67", true, 33},
               {AutoDoppler::mphSetupFunc, "26.1", true, 33}};
  for (const auto& r : typed) {
    QString text = QLatin1String(r.text);
    int index = -1;
    EXPECT_EQ(r.ok, r.fn(text, index)) << r.text;
    if (r.ok) {
      EXPECT_EQ(r.index, index) << r.text;
    }
  }
  setFx(16, 33);
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  EXPECT_EQ(QStringLiteral("42"), w->SPEED->displayText());
  w->cComboBoxImages_SpeedUnit->setCurrentItem(1);
  w->comboChanged();
  EXPECT_EQ(QStringLiteral("11.67"), w->SPEED->displayText());
  w->cComboBoxImages_SpeedUnit->setCurrentItem(2);
  w->comboChanged();
  EXPECT_EQ(QStringLiteral("26.1"), w->SPEED->displayText());
}

// Every speed in every unit is shown whole in the speed field ("55.56" m/s
// and "124.3" mph at 200 km/h among them), and in one face: "200" km/h
// stood in the full face beside "277.78" m/s in the narrow one.
TEST_F(DopplerWindow, EverySpeedIsWholeInEveryUnit) {
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  QStringList shown;
  QSet<QString> faces;
  for (int unit = 0; unit < 3; ++unit) {
    w->cComboBoxImages_SpeedUnit->setCurrentItem(unit);
    w->comboChanged();
    for (int index = 0; index <= w->cFaderImages_SPEED->maximum(); ++index) {
      setFx(16, index);
      shown << w->SPEED->displayText();
      faces << w->SPEED->drawingFont().family();
      ASSERT_EQ("", describe(textFitMisses(w->SPEED)).toStdString())
          << "unit " << unit << " index " << index;
    }
  }
  EXPECT_TRUE(shown.contains(QStringLiteral("55.56")));
  EXPECT_TRUE(shown.contains(QStringLiteral("124.3")));
  EXPECT_EQ(faces.size(), 1) << faces.values().join(QStringLiteral(", ")).toStdString();
}

TEST_F(DopplerWindow, CapturePicturesAndSurroundMode) {
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->TimeCodeButtonStart->isEnabled());
  EXPECT_EQ(1, w->TimeCodeButtonEnd->nSubImages());
  goOnline();
  w->automationChanged();
  EXPECT_TRUE(w->TimeCodeButtonTransit->isEnabled());
  EXPECT_EQ(2, w->TimeCodeButtonStart->nSubImages());
  server->setConsolePresent(false);
  w->automationChanged();
  EXPECT_FALSE(w->TimeCodeButtonStart->isEnabled());
  consoleWrite(19, 0, 0, 3);
  EXPECT_TRUE(w->DivRDial->isVisibleTo(w));
  consoleWrite(19, 0, 0, 2);
  EXPECT_FALSE(w->SurroundLink->isVisibleTo(w));
}

TEST_F(DopplerWindow, HandleDragsWriteThePathAndUndoInOneStep) {
  straightPath();
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  CAutoDopplerField* f = w->cAutoDopplerField1;
  f->setZoom(100);
  f->calcFieldArea();
  // The curve handle at (37.25, 0) -> (190, 142), hit through (-1, -3).
  QTest::mousePress(f, Qt::LeftButton, Qt::NoModifier, QPoint(191, 145));
  EXPECT_EQ(CAutoDopplerField::CurveHandle2, f->pressedHandle());
  move(f, QPoint(268, 130));  // local (100, 10.5)
  settle();
  EXPECT_EQ(117, fx(23));
  // An arrow key steps the code and locks out further mouse edits.
  QTest::keyClick(f, Qt::Key_Up);
  settle();
  EXPECT_EQ(118, fx(23));
  move(f, QPoint(230, 100));
  settle();
  EXPECT_EQ(118, fx(23));
  QTest::mouseRelease(f, Qt::LeftButton, Qt::NoModifier, QPoint(230, 100));
  EXPECT_FALSE(f->keyEditing());
  // The shell's filter recorded the press and, apart, the arrow key.
  server->performUndoRedo(true);
  settle();
  EXPECT_EQ(117, fx(23));
  server->performUndoRedo(true);
  settle();
  EXPECT_EQ(64, fx(23));
  // The angle handle of a path opening forward, dragged right of the vertex.
  f->calcFieldArea();
  QTest::mousePress(f, Qt::LeftButton, Qt::NoModifier, QPoint(145, 123));
  EXPECT_EQ(CAutoDopplerField::AngleHandle, f->pressedHandle());
  move(f, QPoint(200, 143));
  QTest::mouseRelease(f, Qt::LeftButton, Qt::NoModifier, QPoint(200, 143));
  settle();
  EXPECT_EQ(270, fx(22));
  // ... and of a path opening backward.
  setFx(22, 180);
  setFx(23, 63);
  f->calcFieldArea();
  QTest::mousePress(f, Qt::LeftButton, Qt::NoModifier, QPoint(145, 167));
  EXPECT_EQ(CAutoDopplerField::AngleHandle, f->pressedHandle());
  move(f, QPoint(200, 143));
  QTest::mouseRelease(f, Qt::LeftButton, Qt::NoModifier, QPoint(200, 143));
  settle();
  EXPECT_EQ(90, fx(22));
  // The origin handle: the vertex jumps to the mouse; keys step 1 m.
  setFx(22, 180);
  setFx(23, 64);
  f->calcFieldArea();
  QTest::mousePress(f, Qt::LeftButton, Qt::NoModifier, QPoint(145, 145));
  EXPECT_EQ(CAutoDopplerField::OffsetHandle, f->pressedHandle());
  QTest::keyClick(f, Qt::Key_Up);
  QTest::keyClick(f, Qt::Key_Left);
  settle();
  EXPECT_EQ(3190, fx(20));
  EXPECT_EQ(3210, fx(21));
  QTest::mouseRelease(f, Qt::LeftButton, Qt::NoModifier, QPoint(145, 145));
}

TEST_F(DopplerWindow, CopyRecordsTheFourPathParameters) {
  straightPath();
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  CAutoDopplerField* f = w->cAutoDopplerField1;
  ASSERT_EQ(4, f->pathNotifiers().size());
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  f->copyParameters(out, 0);
  EXPECT_EQ(4 * (4 + 1 + 2 + 1 + 4), bytes.size());
  // A second binding replaces the notifiers instead of adding a set.
  const int before = f->findChildren<CSimpleNotifier*>().size();
  f->connectMemAPI();
  EXPECT_EQ(before, f->findChildren<CSimpleNotifier*>().size());
}

TEST_F(DopplerWindow, FailuresInDrawingAndInputAreCaught) {
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  CAutoDopplerField* f = w->cAutoDopplerField1;
  // No background patterns and no scale labels: those layers throw and are
  // skipped; the rest is drawn and the editor stays up.
  f->backgroundPixmaps().clear();
  f->unitPixmaps().clear();
  QImage image(f->size(), QImage::Format_ARGB32);
  f->render(&image);
  EXPECT_GE(f->caughtFailures(), 2);
  EXPECT_TRUE(w->isVisible());
  FieldProbe probe;
  probe.mousePressEvent(nullptr);
  probe.mouseMoveEvent(nullptr);
  probe.mouseReleaseEvent(nullptr);
  probe.keyPressEvent(nullptr);
  EXPECT_EQ(4, probe.caughtFailures());
  EXPECT_THROW(probe.getBGPixmap(11), std::invalid_argument);
  EXPECT_THROW(probe.getHandleDeviceRect(CAutoDopplerField::NoHandle), std::invalid_argument);
}

}  // namespace
