// The tape deck editor on the real server: re-skinning per tape type, the
// record toggle's pictures and meter sources, the VU-adjust layout, the
// reels and the meters' frames.
#include <gtest/gtest.h>

#include <cmath>

#include <QHash>
#include <QImage>
#include <QMovie>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "controls/LabelDisplay.h"
#include "controls/PixmapMeter.h"
#include "controls/ToggleControl.h"
#include "server/MemProxy.h"
#include "tests/windows/addons/AddonsFixture.h"
#include "windows/addons/TapeTwin.h"

namespace {

// An index outside the list gives an empty string from value(), so a switcher with nothing valid
// to show fails the name comparison instead of crashing.
QString shownName(const CPixmapSwitcher* s) {
  return s->imageList().split(QLatin1Char(';')).value(s->shownIndex());
}

QColor textOf(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

// Loads effect type 57 on channel 1 and opens the editor there, so each test starts from a live
// editor and drives it through console writes. A test checks the tape pointer before it uses it.
struct TapeFixture : AddonsFixture {
  TapeFixture() {
    loadType(1, 57);
    tape = open<TapeTwin>(1);
  }
  // Parameter numbers count from one: param(1, v) writes kParam1 itself and param(5, v) writes
  // kParam1 + 4. The write goes to channel 1, the channel the fixture's editor is open on.
  void param(int n, int value) { consoleWrite(kEffectElement, kParam1 + n - 1, 1, value); }
  // The record state lives on the backup element, not on the effect element that param() writes
  // to.
  void record(bool on) { consoleWrite(kBackupEffectElement, kVUTypeParam, 1, on ? 1 : 0); }
  // The backup element's parameter behind the VU-adjust knob, or -1.
  static int vuAdjustParam() {
    // The lookup fills all three outputs, but only the parameter number is used. Callers assert
    // that it is not negative before they index the model with it.
    int kind = 0, index = 0, param = 0;
    return vireo_lookupName(QStringLiteral("kBackupEffect"), QStringLiteral("kEffectVUAdjust"),
                            kind, index, param)
               ? param
               : -1;
  }
  TapeTwin* tape = nullptr;
};

}  // namespace

TEST(TapeTwin, LeftTapeTypeReskinsTheLeftMachine) {
  TapeFixture f;
  ASSERT_TRUE(f.tape);
  TapeTwin* t = f.tape;
  f.param(1, 2);  // left pull-down: "Swiss 85"
  EXPECT_EQ(t->leftTapeType(), 2);
  EXPECT_EQ(shownName(t->leftPixmapSwitcher), QStringLiteral("TwSwiss85_nr_left.png"));
  // The VU-adjust knob takes the left type here because the machine is not recording; while
  // recording, the next test finds it on the right type.
  for (CDial* d : {t->farLeftDial, t->leftTopDial, t->bottomLeftDial, t->vuAdjustDial})
    EXPECT_EQ(d->currentImageCategory(), 2) << d->objectName().toStdString();
  EXPECT_EQ(t->MakeUpToggle->currentCategory(), 2);
  for (QWidget* l :
       {static_cast<QWidget*>(t->lHighDisplay), static_cast<QWidget*>(t->lHighDisplay_2),
        static_cast<QWidget*>(t->lHighDisplay_2_2), static_cast<QWidget*>(t->lHighDisplay_2_2_2)})
    EXPECT_EQ(textOf(l), QColor(255, 255, 255)) << l->objectName().toStdString();
  // All four meters share one skin, so those marked 2 follow the left type too until recording
  // starts.
  for (CPixmapMeter* m : {t->VuMeter1, t->VuMeter2, t->LevelMeter1, t->LevelMeter2})
    EXPECT_EQ(m->currentImage(), 2) << m->objectName().toStdString();
  // The right machine keeps its type.
  EXPECT_EQ(t->farRightDial->currentImageCategory(), 1);

  // Tape types outside the four leave the skin.
  t->setLeftImage(4);
  // Together with the 4 above, this tries the nearest value on either side of the valid range 0 to
  // 3. Both the stored type and the picture must stay as they were.
  t->setLeftImage(-1);
  EXPECT_EQ(t->leftTapeType(), 2);
  EXPECT_EQ(shownName(t->leftPixmapSwitcher), QStringLiteral("TwSwiss85_nr_left.png"));
}

TEST(TapeTwin, RightTapeTypeWhileRecordingColoursTheVUAdjustText) {
  TapeFixture f;
  ASSERT_TRUE(f.tape);
  TapeTwin* t = f.tape;
  // The left machine gets type 2 and the right one type 0 further down, so every number checked
  // below tells which side a part took its skin from.
  f.param(1, 2);
  f.record(true);
  ASSERT_EQ(t->recordState(), 1);
  f.param(5, 0);  // right pull-down: "Swiss 70"
  // Three of these labels are the right machine's knob read-outs; the fourth, lHighDisplay_2_2_2,
  // belongs to the VU-adjust knob.
  for (QWidget* l : {static_cast<QWidget*>(t->lHighDisplay_2_2_2_2),
                     static_cast<QWidget*>(t->lHighDisplay_2_2_2_2_2),
                     static_cast<QWidget*>(t->lHighDisplay_2_2_2_2_2_2),
                     static_cast<QWidget*>(t->lHighDisplay_2_2_2)})
    EXPECT_EQ(textOf(l), QColor(255, 0, 0)) << l->objectName().toStdString();
  // The left read-out keeps the white of type 2, so a change on the right does not spill over.
  EXPECT_EQ(textOf(t->lHighDisplay), QColor(255, 255, 255));
  EXPECT_EQ(t->vuAdjustDial->currentImageCategory(), 0);
  for (CPixmapMeter* m : {t->VuMeter1, t->VuMeter2, t->LevelMeter1, t->LevelMeter2})
    EXPECT_EQ(m->currentImage(), 0) << m->objectName().toStdString();
  EXPECT_EQ(shownName(t->rightPixmapSwitcher), QStringLiteral("TwSwiss70_r_right.png"));
}

TEST(TapeTwin, RecordSwitchesPicturesAndLevelMeterSources) {
  TapeFixture f;
  ASSERT_TRUE(f.tape);
  TapeTwin* t = f.tape;
  // Checks that the level meters read the two given sources while the VU meters stay on kMeterVU1
  // and kMeterVU2 in either state. A meter that was moved to another source must also still be
  // connected, and on the editor's channel.
  auto expectLevels = [&](const char* first, const char* second) {
    EXPECT_EQ(t->LevelMeter1->namedAddress(), QLatin1String(first));
    EXPECT_EQ(t->LevelMeter2->namedAddress(), QLatin1String(second));
    for (CPixmapMeter* m : {t->LevelMeter1, t->LevelMeter2}) {
      EXPECT_TRUE(m->isConnected());
      EXPECT_EQ(m->channel(), 1);
    }
    EXPECT_EQ(t->VuMeter1->namedAddress(), QStringLiteral("FEkMeterEffectRaw/kMeterVU1"));
    EXPECT_EQ(t->VuMeter2->namedAddress(), QStringLiteral("FEkMeterEffectRaw/kMeterVU2"));
  };
  expectLevels("FEkMeterEffectRaw/kMeterVU3", "FEkMeterEffectRaw/kMeterVU4");
  EXPECT_EQ(t->rightPixmapSwitcher->x(), 342);

  f.record(true);
  expectLevels("FEkMeterEffectRaw/kMeterVU5", "FEkMeterEffectRaw/kMeterVU6");
  EXPECT_EQ(shownName(t->leftPixmapSwitcher), QStringLiteral("TwSwiss78_r_left.png"));
  EXPECT_EQ(t->leftPixmapSwitcher->width(), 165);
  // The right picture grows to the left while its right edge stays put: 342 + 164 and 189 + 317
  // both come to 506.
  EXPECT_EQ(t->rightPixmapSwitcher->geometry(), QRect(189, 23, 317, 177));

  f.record(false);
  expectLevels("FEkMeterEffectRaw/kMeterVU3", "FEkMeterEffectRaw/kMeterVU4");
  EXPECT_EQ(t->rightPixmapSwitcher->geometry(), QRect(342, 23, 164, 177));

  // Any non-zero VU type counts as recording, also when the editor opens.
  f.record(false);
  // The value is written to channel 2 before an editor is open there, so the new editor has to
  // pick the state up on opening. Channel 1 is at 0, which means a non-zero state can only come
  // from the editor's own channel. The 3 is reported as recordState() 1.
  f.consoleWrite(kBackupEffectElement, kVUTypeParam, 2, 3);
  f.loadType(2, 57);
  TapeTwin* other = f.open<TapeTwin>(2);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->recordState(), 1);
  EXPECT_EQ(other->LevelMeter1->namedAddress(), QStringLiteral("FEkMeterEffectRaw/kMeterVU5"));
  EXPECT_EQ(other->LevelMeter1->channel(), 2);
}

TEST(TapeTwin, VUAdjustToggleSwapsTheLayoutAndWritesNothing) {
  TapeFixture f;
  ASSERT_TRUE(f.tape);
  TapeTwin* t = f.tape;
  const int vuAdjust = f.vuAdjustParam();
  ASSERT_GE(vuAdjust, 0);
  const int before = f.model(kBackupEffectElement, vuAdjust, 1);
  // Drops the messages sent while the editor was opened, so whatever is found at the end comes
  // from the clicks.
  f.midi->clear();
  auto click = [&] {
    QTest::mouseClick(t->vuAdjustToggle, Qt::LeftButton, Qt::NoModifier,
                      t->vuAdjustToggle->rect().center());
    f.settle();
  };
  click();
  EXPECT_TRUE(t->vuAdjustMode());
  // isVisible() is true only when the parents are shown as well, so these checks also rely on the
  // editor being on screen.
  EXPECT_TRUE(t->vuAdjustDial->isVisible());
  EXPECT_TRUE(t->vuAdjustDial->isEnabled());
  EXPECT_TRUE(t->lHighDisplay_2_2_2->isVisible());
  EXPECT_FALSE(t->LevelMeter2->isVisible());
  EXPECT_FALSE(t->VuMeter2->isVisible());
  click();
  EXPECT_FALSE(t->vuAdjustMode());
  EXPECT_FALSE(t->vuAdjustDial->isVisible());
  EXPECT_FALSE(t->vuAdjustDial->isEnabled());
  EXPECT_FALSE(t->lHighDisplay_2_2_2->isVisible());
  EXPECT_TRUE(t->LevelMeter2->isVisible());
  EXPECT_TRUE(t->VuMeter2->isVisible());
  EXPECT_EQ(f.model(kBackupEffectElement, vuAdjust, 1), before);
  // The model comparison alone would miss a write that repeats the held value; the empty message
  // list catches that too.
  EXPECT_TRUE(f.midi->messages().isEmpty());
}

TEST(TapeTwin, ReelsFollowTheSpeedAndOldNewToggles) {
  TapeFixture f;
  ASSERT_TRUE(f.tape);
  TapeTwin* t = f.tape;
  // Each key shows the picture of its state, and the two pictures differ.
  const auto shows = [](const CToggleControl* key, const char* name) {
    const QImage want = QImage(QStringLiteral(":/images/") + QLatin1String(name));
    return !want.isNull() &&
           key->pixmap(Qt::ReturnByValue).toImage().convertToFormat(want.format()) == want;
  };
  EXPECT_NE(QImage(QStringLiteral(":/images/TwspeedOff.png")),
            QImage(QStringLiteral(":/images/TwspeedOn.png")));
  EXPECT_NE(QImage(QStringLiteral(":/images/TwoldNewOff.png")),
            QImage(QStringLiteral(":/images/TwoldNewOn.png")));
  f.param(9, 0);  // speed off
  EXPECT_FALSE(t->playbackSpeed());
  EXPECT_EQ(t->tapeMovie->playbackSpeed(), 50);
  EXPECT_TRUE(shows(t->speedToggleControl, "TwspeedOff.png"));
  f.param(9, 1);
  EXPECT_EQ(t->tapeMovie->playbackSpeed(), 100);
  EXPECT_TRUE(shows(t->speedToggleControl, "TwspeedOn.png"));
  f.param(10, 0);  // old reels
  EXPECT_TRUE(shows(t->oldNewToggleControl, "TwoldNewOff.png"));
  f.param(10, 1);
  EXPECT_TRUE(shows(t->oldNewToggleControl, "TwoldNewOn.png"));
  // The previous write left the key on, so this is a real change that hides the new reels before
  // they are watched.
  t->oldNewToggleControl->setState(false);  // old reels
  ASSERT_EQ(t->tapeMovie->currentMovie(), 0);
  // The new reels start from their first frame, however far they ran while
  // hidden. The frames they show are recorded, so a busy machine that lets
  // the animation run on before the check cannot hide where it started.
  QMovie* fresh = t->tapeMovie->movieAt(1);
  ASSERT_TRUE(fresh);
  // The spy must be in place before the switch, or the first frame change could go by unrecorded.
  QSignalSpy frames(fresh, &QMovie::frameChanged);
  t->oldNewToggleControl->setState(true);  // old/new on
  ASSERT_EQ(t->tapeMovie->currentMovie(), 1);
  // The movie has to be the same object as before the switch, otherwise the spy would be watching
  // the wrong one.
  EXPECT_EQ(t->tapeMovie->movieAt(1), fresh);
  EXPECT_TRUE(fresh->fileName().endsWith(QStringLiteral("tapeAnimNew.gif")));
  EXPECT_EQ(fresh->state(), QMovie::Running);
  // frameChanged carries the frame number as its first argument. With no signal recorded yet, the
  // current frame is still the one the reels started on.
  const int first = frames.isEmpty() ? fresh->currentFrameNumber() : frames.first().at(0).toInt();
  EXPECT_EQ(first, 0);
}

TEST(TapeTwin, MetersPickTheirFramesFromTheirScales) {
  TapeFixture f;
  ASSERT_TRUE(f.tape);
  struct Case {
    CPixmapMeter* meter;
    int level, frame;
  };
  // The pairs 958/959 and 2715/2714 sit on either side of the step from frame 0 to frame 1. The
  // high levels show the scales running out: the VU meter stays on 59 from 8191 up to 16383, the
  // level meter on 17 from 4095.
  const Case cases[] = {
      {f.tape->VuMeter1, 958, 0},       {f.tape->VuMeter1, 959, 1},
      {f.tape->VuMeter1, 4095, 58},     {f.tape->VuMeter1, 8191, 59},
      {f.tape->VuMeter1, 16383, 59},    {f.tape->LevelMeter1, 2714, 0},
      {f.tape->LevelMeter1, 2715, 1},   {f.tape->LevelMeter1, 4095, 17},
      {f.tape->LevelMeter1, 16383, 17},
  };
  for (const Case& c : cases) {
    AddonsFixture::deliver(c.meter, c.level);
    EXPECT_EQ(c.meter->currentFrame(), c.frame)
        << c.meter->objectName().toStdString() << " at " << c.level;
  }
}

TEST(TapeTwin, AChosenTapeTypeFollowsWhatTheModelKeeps) {
  TapeFixture f;
  ASSERT_TRUE(f.tape);
  TapeTwin* t = f.tape;
  // A choice in the menu writes the type at once; the skin ends on the value
  // the model holds, whatever its limits let through.
  t->leftPullDownMenu->indexChanged(2);
  f.settle();
  // The expected type is read back from the model rather than taken to be 2, so the menu, the
  // stored type and the knob skin are compared with what was really kept.
  const int held = f.model(kEffectElement, kParam1, 1);
  EXPECT_EQ(t->leftPullDownMenu->currentItem(), held);
  EXPECT_EQ(t->leftTapeType(), held);
  EXPECT_EQ(t->leftTopDial->currentImageCategory(), held);
  t->setRightImage(3);  // from code: the same path through the right pull-down
  f.settle();
  EXPECT_EQ(t->rightTapeType(), f.model(kEffectElement, kParam1 + 4, 1));
}

TEST(TapeTwin, ValueLabelsShowTheirKnobsValues) {
  TapeFixture f;
  ASSERT_TRUE(f.tape);
  TapeTwin* t = f.tape;
  const int vuAdjust = f.vuAdjustParam();
  ASSERT_GE(vuAdjust, 0);
  struct Case {
    CDial* knob;
    CLabelDisplay* label;
    bool withUnit;
  };
  const Case cases[] = {
      {t->farLeftDial, t->lHighDisplay_2_2, false},
      {t->leftTopDial, t->lHighDisplay, false},
      {t->bottomLeftDial, t->lHighDisplay_2, true},
      {t->farRightDial, t->lHighDisplay_2_2_2_2_2_2, false},
      {t->rightTopDial, t->lHighDisplay_2_2_2_2_2, false},
      {t->lowDial, t->lHighDisplay_2_2_2_2, false},
  };
  // Each knob a value of its own, halfway up its range.
  for (const Case& c : cases)
    f.consoleWrite(kEffectElement, c.knob->parameter(), 1, (c.knob->maximum() + 1) / 2);
  f.consoleWrite(kBackupEffectElement, vuAdjust, 1, 7);
  for (const Case& c : cases) {
    QString text;
    QPixmap picture;
    // The expected text comes from the server for the knob's current value, so no wording is fixed
    // in the test.
    f.server->getDisplayStringForEffectValue(
        unsigned(kEffectElement), unsigned(c.knob->parameter()), 1, text, picture, c.knob->value());
    // The levels without their unit, and without the blank after the sign.
    QString expected = c.withUnit ? text : text.chopped(2);
    if (!c.withUnit) expected.remove(QRegularExpression(QStringLiteral("(?<=[+-]) +")));
    // Without this, an empty server text and an empty label would match and pass.
    EXPECT_FALSE(expected.isEmpty()) << c.knob->objectName().toStdString();
    EXPECT_EQ(c.label->normalText().toStdString(), expected.toStdString())
        << c.label->objectName().toStdString();
  }
  // The VU-adjust value has no effect text: its label shows the number.
  EXPECT_EQ(t->lHighDisplay_2_2_2->normalText().toStdString(), "7");
}

// Every knob's read-out reads on the face behind it in every tape type, recording or not: its
// text colour against the ground it stands on (the colour most of its box shows) keeps a
// contrast of 4.5 or more.
TEST(TapeTwin, EveryReadoutReadsOnItsGroundInEveryTapeType) {
  TapeFixture f;
  ASSERT_TRUE(f.tape);
  TapeTwin* t = f.tape;
  t->show();
  // Relative luminance from linearised sRGB channels: the weights add up to 1, so black gives 0
  // and white gives 1.
  auto luminance = [](QRgb c) {
    auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
  };
  // Sorting the two luminances makes the order of the colours irrelevant. Black against white
  // gives 1.05 / 0.05 = 21, and equal colours give 1.
  auto contrast = [&](QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
  };
  const CLabelDisplay* readouts[] = {t->lHighDisplay,           t->lHighDisplay_2,
                                     t->lHighDisplay_2_2,       t->lHighDisplay_2_2_2_2,
                                     t->lHighDisplay_2_2_2_2_2, t->lHighDisplay_2_2_2_2_2_2};
  for (bool rec : {false, true}) {
    f.record(rec);
    for (int type = 0; type < 4; ++type) {
      SCOPED_TRACE(testing::Message() << "type " << type << (rec ? ", recording" : ""));
      f.param(1, type);
      f.param(5, type);
      // RGB32 pixels read back with full alpha, so equal colours share one key in the count below.
      const QImage shot = t->grab().toImage().convertToFormat(QImage::Format_RGB32);
      for (const CLabelDisplay* l : readouts) {
        SCOPED_TRACE(l->objectName().toStdString());
        const QRect box(l->mapTo(t, QPoint(0, 0)), l->size());
        QHash<QRgb, int> seen;
        // QRect's bottom() and right() are the last row and column inside the box, hence the
        // inclusive bounds.
        for (int y = box.top(); y <= box.bottom(); ++y)
          for (int x = box.left(); x <= box.right(); ++x) ++seen[shot.pixel(x, y)];
        // Zero has no alpha and so is never a counted pixel; its count reads as 0 and the first
        // colour met replaces it. On a tie the colour found first stays.
        QRgb ground = 0;
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
          if (it.value() > seen.value(ground)) ground = it.key();
        EXPECT_GE(contrast(ground, textOf(l).rgb()), 4.5)
            << qRed(ground) << "," << qGreen(ground) << "," << qBlue(ground);
      }
    }
  }
}
