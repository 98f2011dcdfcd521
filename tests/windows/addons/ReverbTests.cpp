// The three reverb editors on the real server, opened through the shell:
// starting state, zoom group and opening auto zoom, the drawer with its
// title and saved state, the room-size re-read, value fields, meters, the
// handles' values drawn whole.
#include <gtest/gtest.h>

#include <QPainter>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

#include "controls/AnimMenu.h"
#include "controls/DrawnText.h"
#include "controls/OnOffButton.h"
#include "controls/PixmapMeter.h"
#include "controls/PixmapSwitcher.h"
#include "controls/PullDownMenu.h"
#include "controls/TextSlider.h"
#include "controls/ToggleControl.h"
#include "graphs/ReverbGraph.h"
#include "resources/Resources.h"
#include "server/Notifiers.h"
#include "shell/Frame.h"
#include "tests/support/TextFit.h"
#include "tests/support/WholeDots.h"
#include "tests/windows/addons/AddonsFixture.h"
#include "windows/addons/ReverbHelpers.h"

namespace {

enum : int {
  kTimeParam = kParam1,           // kEffectParam1: reverb time
  kDelayParam = kParam1 + 1,      // kEffectParam2: initial delay
  kDiffusionParam = kParam1 + 4,  // kEffectParam5
  kRoomSizeParam = kParam1 + 5,   // kEffectParam6
  kDecayParam = kParam1 + 6       // kEffectParam7
};

// One twin: its type, starting zoom step and field colour.
struct Twin {
  int type;
  int startZoom;
  QColor text;
};
const Twin kTwins[] = {
    {58, 4, QColor(220, 221, 215)}, {59, 1, QColor(0, 204, 255)}, {60, 3, QColor(255, 0, 0)}};

const Qt::WindowFlags kEditorFlags =
    Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;

// The editor's faces, registered as the application does before any window
// draws (a face looked up before it is registered stays the stand-in).
void editorFonts() { EXPECT_TRUE(NS_Resources::registerEditorFonts()); }

ReverbEditor* makeBare(int type) {
  editorFonts();
  switch (type) {
    case 58:
      return new ReverbHallHelper(nullptr, nullptr, kEditorFlags);
    case 59:
      return new ReverbRoomHelper(nullptr, nullptr, kEditorFlags);
    default:
      return new ReverbPlateHelper(nullptr, nullptr, kEditorFlags);
  }
}

// Opens the twin of the type on the unit through the shell.
ReverbEditor* openTwin(AddonsFixture& f, int type, int unit) {
  editorFonts();
  f.loadType(unit, type);
  switch (type) {
    case 58:
      return f.open<reverbEffect>(unit);
    case 59:
      return f.open<reverbRoomEffect>(unit);
    default:
      return f.open<reverbPlateEffect>(unit);
  }
}

// A press and release inside a push button (its pushed() comes on release).
void push(QWidget* w) {
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// The console value of the initial delay that shows `tenths` tenths of a
// millisecond (the graph maps the parameter's limits onto 0-125 ms).
int delayValue(AddonsFixture& f, int unit, int tenths) {
  const int lo = f.server->getIndParamMin(kEffectElement, kDelayParam, unit);
  const int hi = f.server->getIndParamMax(kEffectElement, kDelayParam, unit);
  return lo + int(std::lround(double(tenths) * double(hi - lo) / 1250.0));
}

float reverbLength(const ReverbEditor& e) {
  const RevLine& line = e.parts().graph->shape()->line();
  return line.currentReverbTime() + line.initialDelay();
}

// Sets reverb time and room size as the console does, and the delay
// console value nearest above `delayTenths` that gives the graph the reverb
// length `length`, running the shell's opening auto zoom after each write;
// false when no value near it does.
::testing::AssertionResult openAt(AddonsFixture& f, ReverbEditor& e, int time, int room,
                                  int delayTenths, float length) {
  f.consoleWrite(kEffectElement, kTimeParam, 0, time);
  f.consoleWrite(kEffectElement, kRoomSizeParam, 0, room);
  const int first = delayValue(f, 0, delayTenths);
  for (int v = first; v <= first + 4; ++v) {
    f.consoleWrite(kEffectElement, kDelayParam, 0, v);
    f.shell->activateEffectUnitEditor(false, 0);
    f.settle();
    if (reverbLength(e) == length) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "length " << reverbLength(e) << " not " << length;
}

void expectZoom(const ReverbEditor& e, int step) {
  EXPECT_EQ(e.zoomStep(), step);
  EXPECT_EQ(e.parts().grid->getCurrentImageID(), step);
  EXPECT_EQ(e.parts().graph->zoom(), step);
}

}  // namespace

TEST(ReverbEditors, StartWithTheirOwnSpanDrawerOpenAndFieldColours) {
  AddonsFixture f;
  for (const Twin& t : kTwins) {
    SCOPED_TRACE(t.type);
    std::unique_ptr<ReverbEditor> e(makeBare(t.type));
    EXPECT_EQ(e->ownType(), t.type);
    // The flags given are replaced by the stays-on-top hint.
    EXPECT_TRUE(e->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(e->windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_EQ(e->minimumSize(), QSize(530, 450));
    EXPECT_EQ(e->maximumSize(), QSize(530, 450));
    expectZoom(*e, t.startZoom);
    EXPECT_EQ(ReverbEditor::zoomLabel(e->zoomStep()), QString::fromLatin1(t.type == 58   ? "4s"
                                                                          : t.type == 59 ? "1s"
                                                                                         : "3s"));
    EXPECT_FALSE(e->parts().autoZoom->isChecked());
    EXPECT_FALSE(e->parts().graph->autoZoom());
    EXPECT_EQ(e->menuStatus(), 1);
    EXPECT_EQ(e->parts().title->getCurrentImageID(), int(CAnimMenu::Open));
    EXPECT_FALSE(e->parts().params->isHidden());
    EXPECT_TRUE(e->parts().dial->getState());
    const QList<CTextSlider*> fields = e->parts().params->findChildren<CTextSlider*>();
    ASSERT_EQ(fields.size(), 10);
    for (CTextSlider* field : fields) {
      for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(field->palette().color(g, QPalette::WindowText), t.text);
        EXPECT_EQ(field->palette().color(g, QPalette::Window), QColor(0, 0, 0));
      }
    }
  }
}

TEST(ReverbEditors, OpeningAutoZoomTakesTheStepAtItsBoundaries) {
  AddonsFixture f;
  auto* hall = openTwin(f, 58, 0);
  ASSERT_TRUE(hall);
  EXPECT_TRUE(hall->windowTitle().startsWith(QStringLiteral("Lumen Hall [Unit 1]")));
  // The sub-window keeps the editor's stays-on-top hint and its fixed size.
  QMdiSubWindow* sub = AddonsFixture::subWindowOf(hall);
  ASSERT_TRUE(sub);
  EXPECT_TRUE(sub->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(hall->windowFlags() & Qt::WindowStaysOnTopHint);
  // 0.4 s at the hall's base room plus 75 ms: exactly 475 ms.
  ASSERT_TRUE(openAt(f, *hall, 1, 30, 750, 475.0f));
  expectZoom(*hall, 1);
  EXPECT_EQ(ReverbEditor::zoomLabel(hall->zoomStep()), QStringLiteral("1s"));
  ASSERT_TRUE(openAt(f, *hall, 1, 30, 749, 474.9f));
  expectZoom(*hall, 0);

  // The room's 19 s at room size 27 is 23703 ms; with 47 ms: exactly 23750 ms.
  f.loadType(0, 59);
  AddonsFixture::runDeferredDeletes();
  auto* room = f.open<reverbRoomEffect>(0);
  ASSERT_TRUE(room);
  ASSERT_TRUE(openAt(f, *room, 65, 27, 470, 23750.0f));
  expectZoom(*room, 8);
  EXPECT_EQ(ReverbEditor::zoomLabel(room->zoomStep()), QStringLiteral("50s"));
  ASSERT_TRUE(openAt(f, *room, 65, 27, 469, 23749.9f));
  expectZoom(*room, 7);
}

TEST(ReverbEditors, OpeningAutoZoomSetsThePullDownAlsoWhenTheGraphKeepsItsStep) {
  AddonsFixture f;
  auto* e = openTwin(f, 60, 0);
  ASSERT_TRUE(e);
  const int step = e->parts().graph->zoom();
  const int other = step == 0 ? 5 : 0;
  e->parts().zoomMenu->blockSignals(true);
  e->parts().zoomMenu->indexChanged(other);
  e->parts().zoomMenu->blockSignals(false);
  ASSERT_EQ(e->zoomStep(), other);
  QSignalSpy graphSteps(e->parts().graph, SIGNAL(zoomUpdated(int)));
  static_cast<reverbPlateEffect*>(e)->PlateOpeningAutoZoom();
  EXPECT_EQ(graphSteps.count(), 0);
  expectZoom(*e, step);

  // Before a server the slot only sets the pull-down to the graph's step.
  std::unique_ptr<reverbEffect> bare(new reverbEffect);
  bare->HallOpeningAutoZoom();
  expectZoom(*bare, 4);
}

TEST(ReverbEditors, ZoomButtonsStepThePullDownAndStopAtTheEnds) {
  AddonsFixture f;
  auto* e = openTwin(f, 58, 0);
  ASSERT_TRUE(e);
  const ReverbParts& p = e->parts();
  // The increment button is the minus picture, the decrement one the plus.
  EXPECT_TRUE(p.incZoom->imageList().startsWith(QStringLiteral("ReverbHallZoomMinusOn.png;")));
  EXPECT_TRUE(p.decZoom->imageList().startsWith(QStringLiteral("ReverbHallZoomPlusOn.png;")));
  p.zoomMenu->indexChanged(4);
  push(p.incZoom);  // minus: one span longer
  expectZoom(*e, 5);
  push(p.decZoom);  // plus: one span shorter
  push(p.decZoom);
  expectZoom(*e, 3);

  p.zoomMenu->indexChanged(0);
  QSignalSpy menuSteps(p.zoomMenu, SIGNAL(valueChanged(int)));
  QSignalSpy graphSteps(p.graph, SIGNAL(zoomUpdated(int)));
  push(p.decZoom);  // plus at "500ms"
  EXPECT_EQ(menuSteps.count(), 0);
  EXPECT_EQ(graphSteps.count(), 0);
  p.zoomMenu->indexChanged(8);
  menuSteps.clear();
  graphSteps.clear();
  push(p.incZoom);  // minus at "50s"
  EXPECT_EQ(menuSteps.count(), 0);
  EXPECT_EQ(graphSteps.count(), 0);
  expectZoom(*e, 8);
}

TEST(ReverbEditors, ZoomStepsOutsideTheNineAreClampedOrIgnored) {
  AddonsFixture f;
  auto* e = openTwin(f, 59, 0);
  ASSERT_TRUE(e);
  const ReverbParts& p = e->parts();
  struct Case {
    int asked, shown;
  };
  for (const Case c : {Case{-7, 0}, Case{42, 8}, Case{std::numeric_limits<int>::min(), 0},
                       Case{std::numeric_limits<int>::max(), 8}, Case{3, 3}}) {
    p.graph->setZoom(c.asked);
    expectZoom(*e, c.shown);
  }
  // The pull-down ignores items it does not have.
  for (int bad : {-1, 9, 1000}) {
    p.zoomMenu->indexChanged(bad);
    expectZoom(*e, 3);
  }
  EXPECT_TRUE(ReverbEditor::zoomLabel(-1).isEmpty());
  EXPECT_TRUE(ReverbEditor::zoomLabel(9).isEmpty());
}

TEST(ReverbEditors, DrawerFollowsTheSavedStateTheDialAndTheTitle) {
  AddonsFixture f;
  CAnimMenu::setStepInterval(1);
  auto* e = openTwin(f, 58, 0);
  ASSERT_TRUE(e);
  auto* persist = dynamic_cast<IPersistPrivateData*>(e);
  ASSERT_TRUE(persist);
  const ReverbParts& p = e->parts();

  persist->ppd_load(QVariant(0));
  EXPECT_EQ(p.drawer->animStatus(), CAnimMenu::Closed);
  EXPECT_TRUE(p.params->isHidden());
  EXPECT_EQ(p.title->getCurrentImageID(), 0);
  EXPECT_EQ(p.title->shownImage().toImage(),
            QPixmap(QStringLiteral(":/images/ReverbHallOpenLabel.png")).toImage());
  QVariant saved;
  persist->ppd_save(saved);
  EXPECT_EQ(saved, QVariant(0));

  // The dial opens the drawer; the fields appear when the slide ends.
  QTest::mousePress(p.dial, Qt::LeftButton);
  EXPECT_EQ(p.drawer->animStatus(), CAnimMenu::Opening);
  EXPECT_EQ(p.title->getCurrentImageID(), 1);
  EXPECT_TRUE(p.params->isHidden());
  EXPECT_EQ(e->menuStatus(), 0);
  QTest::mouseRelease(p.dial, Qt::LeftButton);
  // Pressing again while it moves changes nothing.
  QTest::mousePress(p.dial, Qt::LeftButton);
  EXPECT_EQ(p.drawer->animStatus(), CAnimMenu::Opening);
  QTest::mouseRelease(p.dial, Qt::LeftButton);
  QTRY_COMPARE(p.drawer->animStatus(), CAnimMenu::Open);
  EXPECT_FALSE(p.params->isHidden());
  EXPECT_EQ(p.title->getCurrentImageID(), 2);
  EXPECT_EQ(e->menuStatus(), 1);

  // Closing hides the fields at once and answers 0 from its start.
  QTest::mousePress(p.dial, Qt::LeftButton);
  EXPECT_EQ(p.drawer->animStatus(), CAnimMenu::Closing);
  EXPECT_TRUE(p.params->isHidden());
  EXPECT_EQ(e->menuStatus(), 0);
  EXPECT_EQ(p.title->getCurrentImageID(), 3);
  QTest::mouseRelease(p.dial, Qt::LeftButton);
  QTRY_COMPARE(p.drawer->animStatus(), CAnimMenu::Closed);
  EXPECT_EQ(p.title->getCurrentImageID(), 0);

  persist->ppd_load(QVariant(1));
  EXPECT_EQ(p.drawer->animStatus(), CAnimMenu::Open);
  EXPECT_FALSE(p.params->isHidden());
  EXPECT_EQ(p.title->getCurrentImageID(), 2);
  EXPECT_EQ(p.title->shownImage().toImage(),
            QPixmap(QStringLiteral(":/images/ReverbHallCloseLabel.png")).toImage());
  persist->ppd_save(saved);
  EXPECT_EQ(saved, QVariant(1));
  CAnimMenu::setStepInterval(20);
}

TEST(ReverbEditors, SavedMenuStatusOfAnyTypeOpensOnlyForNonZeroNumbers) {
  struct Case {
    QVariant value;
    int status;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {{QVariant(), 0},
                        {QVariant(0), 0},
                        {QVariant(1), 1},
                        {QVariant(-5), 1},
                        {QVariant(qlonglong(1) << 40), 1},
                        {QVariant(true), 1},
                        {QVariant(false), 0},
                        {QVariant(0.2), 0},
                        {QVariant(2.7), 1},
                        {QVariant(1e300), 1},
                        {QVariant(nan), 0},
                        {QVariant(inf), 0},
                        {QVariant(QStringLiteral("1")), 1},
                        {QVariant(QStringLiteral("open")), 0},
                        {QVariant(QStringLiteral("")), 0},
                        {QVariant(QVariantList{1, 2}), 0},
                        {QVariant(QByteArray("\x01\x02")), 0}};
  for (const Case& c : cases)
    EXPECT_EQ(NS_ReverbLayout::menuStatus(c.value), c.status) << c.value.toString().toStdString();

  AddonsFixture f;
  auto* e = openTwin(f, 59, 1);
  ASSERT_TRUE(e);
  auto* persist = dynamic_cast<IPersistPrivateData*>(e);
  ASSERT_TRUE(persist);
  for (const Case& c : cases) {
    persist->ppd_load(c.value);
    EXPECT_EQ(e->menuStatus(), c.status);
    EXPECT_EQ(e->parts().params->isHidden(), c.status == 0);
  }
}

TEST(ReverbEditors, RoomSizeChangeReReadsTheReverbTimeField) {
  AddonsFixture f;
  auto* e = openTwin(f, 58, 2);
  ASSERT_TRUE(e);
  CTextSlider* time = e->parts().reverbTime;
  const QString shown = time->valueText();
  ASSERT_FALSE(shown.isEmpty());
  time->setValueText(QStringLiteral("stale"));
  f.consoleWrite(kEffectElement, kDecayParam, 2, f.model(kEffectElement, kDecayParam, 2) + 1);
  EXPECT_EQ(time->valueText(), QStringLiteral("stale"));
  // The reverb time itself does not change; its field is read again, and
  // its text follows the room size (a larger room, a longer time).
  f.consoleWrite(kEffectElement, kTimeParam, 2, 40);
  f.consoleWrite(kEffectElement, kRoomSizeParam, 2, 30);
  const QString atBase = time->valueText();
  EXPECT_NE(atBase, QStringLiteral("stale"));
  time->setValueText(QStringLiteral("stale"));
  f.consoleWrite(kEffectElement, kRoomSizeParam, 2, 20);
  EXPECT_NE(time->valueText(), QStringLiteral("stale"));
  EXPECT_NE(time->valueText(), atBase);
  EXPECT_EQ(f.model(kEffectElement, kTimeParam, 2), 40);

  // A second postInitialize with the same server makes nothing new.
  CSimpleNotifier* notifier = e->roomSizeNotifier();
  const int notifiers = e->findChildren<CSimpleNotifier*>().size();
  e->postInitialize(*f.server);
  EXPECT_EQ(e->roomSizeNotifier(), notifier);
  EXPECT_EQ(e->findChildren<CSimpleNotifier*>().size(), notifiers);
}

TEST(ReverbEditors, AutoZoomMovesPullDownGridAndGraphTogether) {
  AddonsFixture f;
  auto* e = openTwin(f, 58, 0);
  ASSERT_TRUE(e);
  f.consoleWrite(kEffectElement, kRoomSizeParam, 0, 30);
  f.consoleWrite(kEffectElement, kDelayParam, 0, delayValue(f, 0, 0));
  f.consoleWrite(kEffectElement, kTimeParam, 0, 1);  // 0.4 s: "500ms"
  // Auto zoom starts off: the console's change leaves the span alone.
  const int before = e->zoomStep();
  f.consoleWrite(kEffectElement, kTimeParam, 0, 69);  // 30 s
  expectZoom(*e, before);
  QTest::mouseClick(e->parts().autoZoom, Qt::LeftButton);
  ASSERT_TRUE(e->parts().graph->autoZoom());
  f.consoleWrite(kEffectElement, kTimeParam, 0, 1);
  expectZoom(*e, 0);
  f.consoleWrite(kEffectElement, kTimeParam, 0, 69);
  expectZoom(*e, 8);
}

TEST(ReverbEditors, ValueFieldsShowTheirParametersInTheirFormats) {
  AddonsFixture f;
  auto* e = openTwin(f, 60, 3);
  ASSERT_TRUE(e);
  auto* plate = static_cast<reverbPlateEffect*>(e);
  struct Case {
    CTextSlider* field;
    int param;
  };
  for (const Case c : {Case{plate->plate1ParamDecay, kDecayParam},
                       Case{plate->plate1ParamRoomSize, kRoomSizeParam},
                       Case{plate->plate1ParamDiffusion, kDiffusionParam}}) {
    f.consoleWrite(kEffectElement, c.param, 3, 7);
    EXPECT_EQ(c.field->valueText(), QStringLiteral("  7")) << c.field->objectName().toStdString();
  }
  // The other seven show the console's own texts of the unit's effect.
  const struct {
    CTextSlider* field;
    int param;
    int value;
    const char* text;
  } tableCases[] = {
      {plate->plate1ParamInitialDelay, kDelayParam, 125, "12.5ms"},
      {plate->plate1ParamHPF, kParam1 + 8, 0, "Thru"},
      {plate->plate1ParamLPF, kParam1 + 9, 26, "Thru"},
      {plate->plate1ParamLPF, kParam1 + 9, 9, "2.80kHz"},
      {plate->plate1ParamLowFreq, kParam1 + 7, 0, "22.0 Hz"},
      {plate->plate1ParamHiRatio, kParam1 + 2, 3, "0.4"},
      {plate->plate1ParamLowRatio, kParam1 + 3, 13, "1.4"},
  };
  for (const auto& c : tableCases) {
    f.consoleWrite(kEffectElement, c.param, 3, c.value);
    EXPECT_EQ(c.field->valueText(), QString::fromLatin1(c.text))
        << c.field->objectName().toStdString();
  }
  f.consoleWrite(kEffectElement, kRoomSizeParam, 3, 15);  // the plate's base size
  f.consoleWrite(kEffectElement, kTimeParam, 3, 40);
  EXPECT_EQ(plate->plate1ParamReverbTime->valueText(), QStringLiteral("4.30s"));
  EXPECT_EQ(plate->plate1ParamHPF->namedAddress(), QStringLiteral("FEkEffect/kEffectParam9"));
  EXPECT_EQ(plate->plate1ParamHPF->channel(), 3);
  EXPECT_EQ(plate->plate1MixFader->namedAddress(), QStringLiteral("FEkEffect/kEffectMix"));
  EXPECT_EQ(plate->plate1MixFader->channel(), 3);
}

// The Lumen meters name the one registered 51-entry scale; without it they
// would never leave frame 0.
TEST(ReverbEditors, LumenMetersShowOutputsOneAndTwoOnTheirScale) {
  AddonsFixture f;
  for (const Twin& t : kTwins) {
    SCOPED_TRACE(t.type);
    ReverbEditor* e = openTwin(f, t.type, 1);
    ASSERT_TRUE(e);
    const ReverbParts& p = e->parts();
    EXPECT_EQ(p.meterL->namedAddress(), QStringLiteral("FEkMeterEffectRaw/kMeterOut1"));
    EXPECT_EQ(p.meterR->namedAddress(), QStringLiteral("FEkMeterEffectRaw/kMeterOut2"));
    for (CPixmapMeter* m : {p.meterL, p.meterR}) {
      EXPECT_TRUE(m->isConnected());
      EXPECT_EQ(m->channel(), 1);
      EXPECT_EQ(m->meterTableId(), 1140);
      for (auto [level, frame] : {std::pair{2000, 0}, {2001, 1}, {4095, 50}, {0, 0}}) {
        AddonsFixture::deliver(m, level);
        EXPECT_EQ(m->currentFrame(), frame) << level;
      }
    }
  }
}

TEST(ReverbEditors, TypeChangeClosesTheEditor) {
  AddonsFixture f;
  ASSERT_TRUE(openTwin(f, 58, 0));
  f.loadType(0, 59);
  AddonsFixture::runDeferredDeletes();
  EXPECT_EQ(f.find<reverbEffect>(0), nullptr);
  EXPECT_EQ(f.editorCount(), 0);
  // Utility 0 greys the editor; the page's controls are left as they are.
  auto* room = f.open<reverbRoomEffect>(0);
  ASSERT_TRUE(room);
  f.consoleWrite(kEffectElement, kUtilityParam, 0, 0);
  EXPECT_EQ(room->lastState(), AddOnEditorFrame::eGreyed);
  EXPECT_TRUE(room->warmRoomPage->isHidden());
  f.consoleWrite(kEffectElement, kUtilityParam, 0, 1);
  EXPECT_FALSE(room->warmRoomPage->isHidden());
  EXPECT_FALSE(room->warmRoomParams->isHidden());
}

// Every handle's value, over the handle's whole range, is drawn whole in
// its field beside the handle, in the window's dot face (or its narrow face)
// on whole pixels, as every other text of the window.
TEST(ReverbEditors, HandleValuesAreWholeOverTheirRanges) {
  AddonsFixture f;
  QSet<QString> judged;
  for (const Twin& t : kTwins) {
    SCOPED_TRACE(t.type);
    ReverbEditor* e = openTwin(f, t.type, 0);
    ASSERT_TRUE(e);
    CReverbGraph* graph = e->parts().graph;
    ASSERT_FALSE(graph->knobs().isEmpty());
    const QString face = e->font().family();
    ASSERT_TRUE(face.startsWith(QLatin1String("Orrery Dot Font 1"))) << face.toStdString();
    for (ReverbKnob* k : graph->knobs()) {
      QSet<QString> shown;
      for (int step = 0; step <= 50; ++step) {
        k->setValue(k->low() + (k->high() - k->low()) * float(step) / 50);
        f.settle();
        shown.insert(k->valueText());
        ASSERT_EQ("", describe(textFitMisses(graph)).toStdString())
            << "handle " << k->id() << " step " << step;
        // Each text as the graph draws it, alone over a clear ground: every dot whole.
        for (const TDrawnText& d : graph->drawnTexts()) {
          const QString key = d.font.key() + QLatin1Char('|') + d.text;
          if (judged.contains(key)) continue;
          judged.insert(key);
          EXPECT_TRUE(d.font.family().startsWith(face)) << d.font.family().toStdString();
          QImage image = WholeDots::clearImage(d.field.size() + QSize(8, 8));
          {
            QPainter p(&image);
            p.translate(QPoint(4, 4) - d.field.topLeft());
            p.setPen(Qt::white);
            drawListedText(p, d);
          }
          EXPECT_EQ("", WholeDots::shadeFault(image, image.rect()).toStdString())
              << d.text.toStdString();
        }
      }
      EXPECT_GT(shown.size(), 2) << "handle " << k->id();
    }
  }
}

// A dragged handle's edit marker stands on the point of the picture its value names, over
// each handle's whole range: the high- and low-pass squares on the filter curve and the
// low-shelf square on the reverb-time curve at the handle's frequency step; the squares of
// the reverb time, initial delay and decay on the three envelopes at the handle's time, the
// ratios' on the floor's back and front edges at theirs, the room size's plane at its time.
// The handles are the editor's own pictures, whose sizes place the markers.
TEST(ReverbEditors, EditMarkersStandOnTheirHandlesValues) {
  using G = CReverbGraph;
  AddonsFixture f;
  ReverbEditor* e = openTwin(f, 58, 0);
  ASSERT_TRUE(e);
  CReverbGraph* graph = e->parts().graph;
  const RevShape& shape = *graph->shape();
  const RevLine& line = shape.line();
  // The column of a time on the 280-pixel time axis, and its point of an envelope (the
  // path's end stays on the last point).
  const auto column = [&](float t) {
    const float span = G::zoomSpan(graph->zoom());
    return int(std::lround(280.0 * std::fmin(std::fmax(t, 0.0f), span) / span));
  };
  const auto envelopePoint = [&](int band, float t) {
    return graph->bandPolygon(band).point(1 + qMin(column(t), 279));
  };
  for (ReverbKnob* k : graph->knobs()) {
    if (k->id() == G::kDiffusion) continue;  // it has no marker
    SCOPED_TRACE(k->objectName().toStdString());
    const int param = kParam1 + int(graph->knobs().indexOf(k));
    const int lo = f.server->getIndParamMin(kEffectElement, unsigned(param), 0);
    const int hi = f.server->getIndParamMax(kEffectElement, unsigned(param), 0);
    int checked = 0;
    for (int step = 0; step <= 12; ++step) {
      const int v = lo + (hi - lo) * step / 12;
      SCOPED_TRACE(v);
      f.consoleWrite(kEffectElement, param, 0, v);
      // The initial delay is dragged on the 500 ms span it shows while held.
      graph->setZoom(k->id() == G::kInitialDelay ? 0 : 5);
      graph->recompute();
      if (!k->IsEnabled()) continue;
      ++checked;
      const G::EditMarker m = graph->editMarker(*k);
      const int value = graph->GetParameter(k->id());
      switch (k->id()) {
        case G::kHPF:
        case G::kLPF:
        case G::kLowFreq: {
          const double hz = ReverbUtils::freqAt(value);
          const int q = int(std::log(hz / 20.0) * 90 / 6.9077554);
          const QPoint at =
              (k->id() == G::kLowFreq ? graph->reverbTimePoints() : graph->filterPoints()).point(q);
          ASSERT_EQ(m.squares.size(), 1);
          EXPECT_EQ(m.squares[0].center().y(), at.y()) << "at frequency step " << q;
          EXPECT_LE(std::abs(m.squares[0].center().x() - at.x()), 1) << "at frequency step " << q;
          break;
        }
        case G::kTime:
        case G::kInitialDelay:
        case G::kDecay: {
          const float t = k->id() == G::kTime           ? line.GetReverbTimeEditNob()
                          : k->id() == G::kInitialDelay ? line.GetInitialDelayEditNob()
                                                        : shape.GetDecayEditNob();
          ASSERT_EQ(m.squares.size(), 3);
          for (int b = 0; b < 3; ++b) EXPECT_EQ(m.squares[b].center(), envelopePoint(b, t)) << b;
          break;
        }
        case G::kRoomSize:
          ASSERT_FALSE(m.outline.isEmpty());
          EXPECT_EQ(m.outline[1], QPoint(39 + column(line.GetIRoomSizeEditNob()), 293));
          break;
        case G::kHighRatio:
          ASSERT_EQ(m.squares.size(), 1);
          EXPECT_EQ(m.squares[0].center(), QPoint(129 + column(line.GetHighRatioNob()), 203));
          break;
        case G::kLowRatio:
          ASSERT_EQ(m.squares.size(), 1);
          EXPECT_EQ(m.squares[0].center(), QPoint(39 + column(line.GetLowRatioNob()), 293));
          break;
        default:
          ADD_FAILURE() << "a handle without a case";
      }
    }
    EXPECT_GE(checked, 6);
  }
}

// A dragged handle's marker runs its whole course but keeps two clear pixels from every other
// handle (picture and value) and from the time scale's labels under the floor that it crosses:
// the room size's plane through the reverb time's handle at the same time, the decay's line
// through the initial delay's handle beside it, the reverb time's line past the scale's label
// of its time.
TEST(ReverbEditors, EditMarkersKeepClearOfTheHandlesAndLabelsTheyCross) {
  using G = CReverbGraph;
  AddonsFixture f;
  ReverbEditor* e = openTwin(f, 58, 0);
  ASSERT_TRUE(e);
  CReverbGraph* graph = e->parts().graph;
  const QRgb marker = qRgb(204, 255, 0);
  const auto grown = [](const QRect& r) { return r.adjusted(-2, -2, 2, 2); };
  const auto field = [](const ReverbKnob* k) {
    const TDrawnText d = k->drawnValue(G::valueFont());
    return d.transform.mapRect(d.field);
  };
  const struct {
    long id;
    int time, delay;  // the console's reverb time index and initial delay
  } cases[] = {{G::kRoomSize, 26, 0}, {G::kDecay, 26, 30}, {G::kTime, 26, 0}};
  for (const auto& c : cases) {
    ReverbKnob* held = graph->knob(c.id);
    SCOPED_TRACE(held->objectName().toStdString());
    f.consoleWrite(kEffectElement, kTimeParam, 0, c.time);
    f.consoleWrite(kEffectElement, kDelayParam, 0, c.delay);
    graph->setZoom(4);
    f.settle();
    // The graph at rest: the scale's labels are the light pixels under the floor.
    const QImage rest = graph->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRegion obstacles;
    for (int y = 295; y < 317; ++y)
      for (int x = 0; x < rest.width(); ++x)
        if (qGray(rest.pixel(x, y)) > 100) obstacles += grown(QRect(x, y, 1, 1));
    for (const ReverbKnob* k : graph->knobs())
      if (k != held) {
        obstacles += grown(k->knobRect());
        obstacles += grown(field(k));
      }
    const QRect own = held->knobRect();
    const int column = own.left() + 3;
    // The case crosses something on the way from the handle to the floor's front edge.
    ASSERT_TRUE(obstacles.intersects(QRect(column, 294, 1, own.top() - 294)));
    QTest::mousePress(graph, Qt::LeftButton, Qt::NoModifier, own.center());
    const QImage shot = graph->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QTest::mouseRelease(graph, Qt::LeftButton, Qt::NoModifier, own.center());
    const QRegion mine = QRegion(grown(own)) + grown(field(held));
    int drawn = 0, near = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (shot.pixel(x, y) == marker && !mine.contains(QPoint(x, y))) {
          ++drawn;
          near += obstacles.contains(QPoint(x, y));
        }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(near, 0);
    // The line still reaches the floor's front edge.
    EXPECT_EQ(shot.pixel(column, 293), marker);
  }
}

// The value fields bound to the low ratio, diffusion, room size and decay
// stop at the tops the graph keeps its model to: a field turned to its top
// stores no value the graph would have to clamp, and the handle reads what
// is stored (the low ratio in tenths, as the high ratio and the handle's own
// format show it).
TEST(ReverbEditors, FieldsStopAtTheTopsTheGraphKeeps) {
  const char* const prefixes[] = {"largeHall", "warmRoom", "plate1"};
  const struct {
    const char* field;
    int param;
    int top;
    long knob;
    const char* text;
  } cases[] = {
      {"ParamLowRatio", kParam1 + 3, 13, CReverbGraph::kLowRatio, "1.4"},  // shown as a ratio
      {"ParamDiffusion", kDiffusionParam, 10, CReverbGraph::kDiffusion, "10"},
      {"ParamRoomSize", kRoomSizeParam, 31, CReverbGraph::kRoomSize, "31"},
      {"ParamDecay", kDecayParam, 63, CReverbGraph::kDecay, "63"},
  };
  AddonsFixture f;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kTwins[i].type);
    ReverbEditor* e = openTwin(f, kTwins[i].type, 0);
    ASSERT_TRUE(e);
    CReverbGraph* graph = e->parts().graph;
    for (const auto& c : cases) {
      const QString name = QLatin1String(prefixes[i]) + QLatin1String(c.field);
      auto* field = e->findChild<CTextSlider*>(name);
      ASSERT_TRUE(field) << name.toStdString();
      EXPECT_EQ(field->maximum(), c.top) << name.toStdString();
      f.consoleWrite(kEffectElement, c.param, 0, 0);
      field->setValue(field->maximum());
      f.settle();
      EXPECT_EQ(f.server->getIndParam(kEffectElement, c.param, 0), c.top) << name.toStdString();
      ReverbKnob* knob = nullptr;
      for (ReverbKnob* k : graph->knobs())
        if (k->id() == c.knob) knob = k;
      ASSERT_TRUE(knob);
      EXPECT_EQ(knob->valueText(), QLatin1String(c.text)) << name.toStdString();
    }
    EXPECT_EQ("", describe(textFitMisses(graph)).toStdString());
  }
}

// Each handle's value stands clear of its own tag on the graph, in every twin: a value beside
// its tag four clear columns from the tag's end (two, as wide as the gap between the value's own
// glyphs, read as one word with the tag's bracket), a value right under its tag (the filters')
// two clear rows.
TEST(ReverbEditors, EveryHandlesValueStandsTwoPixelsClearOfItsTag) {
  AddonsFixture f;
  for (const Twin& t : kTwins) {
    SCOPED_TRACE(t.type);
    ReverbEditor* e = openTwin(f, t.type, 0);
    ASSERT_TRUE(e);
    CReverbGraph* graph = e->parts().graph;
    ASSERT_FALSE(graph->knobs().isEmpty());
    for (ReverbKnob* k : graph->knobs()) {
      SCOPED_TRACE(k->objectName().toStdString());
      const QRect tag = k->knobRect();
      const QImage picture = k->image().toImage().convertToFormat(QImage::Format_ARGB32);
      ASSERT_FALSE(picture.isNull());
      // The value's dots, drawn alone as the graph draws them, in graph coordinates.
      const TDrawnText value = k->drawnValue(CReverbGraph::valueFont());
      const QRect around = tag.united(value.field).adjusted(-4, -4, 4, 4);
      QImage dots = WholeDots::clearImage(around.size());
      {
        QPainter p(&dots);
        p.translate(-around.topLeft());
        p.setPen(Qt::white);
        drawListedText(p, value);
      }
      const int clear = value.field.left() > tag.right() ? 4 : 2;
      int nearest = 99;
      for (int y = 0; y < dots.height(); ++y)
        for (int x = 0; x < dots.width(); ++x) {
          if (qAlpha(dots.pixel(x, y)) == 0) continue;
          const QPoint at = around.topLeft() + QPoint(x, y) - tag.topLeft();
          for (int dy = -clear; dy <= clear; ++dy)
            for (int dx = -clear; dx <= clear; ++dx) {
              const QPoint q = at + QPoint(dx, dy);
              if (q.x() < 0 || q.y() < 0 || q.x() >= tag.width() || q.y() >= tag.height()) continue;
              if (qAlpha(picture.pixel(q)) > 0) nearest = qMin(nearest, qMax(qAbs(dx), qAbs(dy)));
            }
        }
      EXPECT_GT(nearest, clear) << "'" << value.text.toStdString() << "'";
    }
  }
}

// The open drawer's value fields, whose texts fill their 42 x 9 boxes: in every twin, every
// dot of a field's text has only the well's black or the text's own dots within two pixels of
// it, so that it stands two clear pixels inside the well's edge.
TEST(ReverbEditors, EveryValueTextStandsTwoPixelsInsideItsWell) {
  AddonsFixture f;
  for (const Twin& t : kTwins) {
    SCOPED_TRACE(t.type);
    ReverbEditor* e = openTwin(f, t.type, 0);
    ASSERT_TRUE(e);
    f.settle();
    ASSERT_TRUE(e->parts().params->isVisible());
    const QList<QAbstractSlider*> fields = e->parts().params->findChildren<QAbstractSlider*>();
    ASSERT_EQ(fields.size(), 10);
    const QRgb black = qRgb(0, 0, 0), ink = t.text.rgb();
    // At each end of every field's range (the widest texts, such as "20.0kHz", at one of them).
    for (bool top : {false, true})
      for (QAbstractSlider* field : fields) {
        SCOPED_TRACE(field->objectName().toStdString() + (top ? " at its top" : " at its foot"));
        field->setValue(top ? field->maximum() : field->minimum());
        f.settle();
        const QImage shot = e->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect box(field->mapTo(e, QPoint(0, 0)), field->size());
        int dots = 0, near = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
          for (int x = box.left(); x <= box.right(); ++x) {
            if (shot.pixel(x, y) != ink) continue;
            ++dots;
            for (int dy = -2; dy <= 2; ++dy)
              for (int dx = -2; dx <= 2; ++dx) {
                const QRgb c = shot.pixel(x + dx, y + dy);
                near += c != black && c != ink;
              }
          }
        EXPECT_GT(dots, 0);
        EXPECT_EQ(near, 0);
      }
  }
}
