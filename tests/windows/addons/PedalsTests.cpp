// The modulation pedal editors (Zud100, VintagePhaser, DualPhaser) on the
// real server: the value tables and their lookups, the pop-up of every
// knob with its five connections, no pop-up on opening, the pop-ups hidden
// by every check of the unit, the vintage phaser's colour knob, and values
// outside the tables.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPointer>
#include <QTest>

#include "binding/WidgetUtilities.h"
#include "controls/strip/DialHighPrecision.h"
#include "controls/strip/Indicator.h"
#include "controls/strip/ToggleControlImages.h"
#include "server/Utilities.h"
#include "tests/windows/addons/AddonsFixture.h"
#include "windows/addons/PedalTables.h"
#include "windows/addons/Phasers.h"
#include "windows/addons/Zud100.h"

namespace {

template <typename T>
T* child(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(QLatin1String(name));
  EXPECT_TRUE(c) << name;
  return c;
}

CIndicator* pop(QWidget* w, const char* name) { return child<CIndicator>(w, name); }

// A pop-up is up when it is not explicitly hidden (its window may be).
bool isUp(const CIndicator* p) { return !p->isHidden(); }

int upCount(const PedalEditorFrame* e) {
  int n = 0;
  for (CIndicator* p : e->popups()) n += isUp(p) ? 1 : 0;
  return n;
}

// The text a pop-up shows for its current value; empty while it shows its picture.
QString shown(QWidget* w, const char* name) { return pop(w, name)->displayText(); }

struct LookupCase {
  const char* name;
  bool (*fn)(QString&, int);
  int count;
};
const LookupCase kLookups[] = {
    {"SpeedLookupFunc", SpeedLookupFunc, 252},
    {"Speed_LookupFunc", Speed_LookupFunc, 252},
    {"Manual_Depth_Feedback_Color_LookupFunc", Manual_Depth_Feedback_Color_LookupFunc, 251},
    {"Lfo1RateLookupFunc", Lfo1RateLookupFunc, 252},
    {"Lfo2RateLookupFunc", Lfo2RateLookupFunc, 252},
    {"DepthLookupFunc", DepthLookupFunc, 251},
    {"FeedbackLookupFunc", FeedbackLookupFunc, 251},
};

QString lookup(bool (*fn)(QString&, int), int value) {
  QString text = QStringLiteral("untouched");
  EXPECT_TRUE(fn(text, value)) << value;
  return text;
}

}  // namespace

// ------------------------------------------------------------------ tables

TEST(PedalTables, TellingRowsAndPadding) {
  struct Row {
    bool (*fn)(QString&, int);
    int value;
    const char* text;
  };
  const Row rows[] = {
      {SpeedLookupFunc, 0, "SYNC ON"},
      {SpeedLookupFunc, 1, "0.100"},
      {SpeedLookupFunc, 2, "0.102"},
      {SpeedLookupFunc, 3, "0.104"},
      {SpeedLookupFunc, 13, "0.125"},
      {SpeedLookupFunc, 126, "1.000"},
      {SpeedLookupFunc, 233, "7.178"},
      {SpeedLookupFunc, 249, "9.638"},
      {SpeedLookupFunc, 250, "9.817"},
      {SpeedLookupFunc, 251, "10.00"},
      {Speed_LookupFunc, 126, "1.000"},
      {Speed_LookupFunc, 251, "10.00"},
      {Manual_Depth_Feedback_Color_LookupFunc, 0, " 0.00"},
      {Manual_Depth_Feedback_Color_LookupFunc, 1, " 0.04"},
      {Manual_Depth_Feedback_Color_LookupFunc, 5, " 0.20"},
      {Manual_Depth_Feedback_Color_LookupFunc, 249, " 9.96"},
      {Manual_Depth_Feedback_Color_LookupFunc, 250, "10.00"},
      {FeedbackLookupFunc, 5, " 0.20"},
      {FeedbackLookupFunc, 250, "10.00"},
      {DepthLookupFunc, 0, " 1.00"},
      {DepthLookupFunc, 1, " 1.04"},
      {DepthLookupFunc, 2, " 1.07"},
      {DepthLookupFunc, 125, " 5.50"},
      {DepthLookupFunc, 249, " 9.96"},
      {DepthLookupFunc, 250, "10.00"},
      {Lfo1RateLookupFunc, 0, "SYNC ON"},
      {Lfo1RateLookupFunc, 1, "0.067"},
      {Lfo1RateLookupFunc, 205, "9.870"},
      {Lfo1RateLookupFunc, 206, "10.03"},
      {Lfo1RateLookupFunc, 251, "20.00"},
      {Lfo2RateLookupFunc, 1, "0.111"},
      {Lfo2RateLookupFunc, 201, "9.921"},
      {Lfo2RateLookupFunc, 202, "10.07"},
      {Lfo2RateLookupFunc, 251, "20.00"},
  };
  for (const Row& r : rows) EXPECT_EQ(lookup(r.fn, r.value), QLatin1String(r.text)) << r.value;
}

TEST(PedalTables, EveryNumberTakesFiveCellsAndRatesRise) {
  for (const LookupCase& c : kLookups) {
    const bool rate = c.count == 252;
    double last = -1;
    for (int v = rate ? 1 : 0; v < c.count; ++v) {
      const QString t = lookup(c.fn, v);
      ASSERT_EQ(t.size(), 5) << c.name << " " << v << " \"" << t.toStdString() << "\"";
      const double x = t.trimmed().toDouble();
      // The rates rise strictly; two-decimal tables never fall.
      if (rate)
        EXPECT_GT(x, last) << c.name << " " << v;
      else
        EXPECT_GE(x, last) << c.name << " " << v;
      last = x;
    }
  }
}

TEST(PedalTables, ValuesOutsideATableLeaveTheTextAlone) {
  for (const LookupCase& c : kLookups) {
    for (int v : {-1, c.count, c.count + 100, INT_MIN, INT_MAX}) {
      QString text = QStringLiteral("kept");
      EXPECT_FALSE(c.fn(text, v)) << c.name << " " << v;
      EXPECT_EQ(text, QStringLiteral("kept")) << c.name;
    }
  }
  QString text = QStringLiteral("kept");
  EXPECT_FALSE(GetVintagePhaserTableValue(text, 0, nullptr, 10));
  EXPECT_FALSE(GetDualPhaserTableValue(text, 0, nullptr, 10));
  EXPECT_EQ(text, QStringLiteral("kept"));
}

// ------------------------------------------------------------------ editors

namespace {

struct Pair {
  const char* knob;
  const char* popup;
};
struct EditorCase {
  int type;
  std::vector<Pair> pairs;
};

const EditorCase kZud{
    65,
    {{"cDialHighPrecision_MODE", "cIndicator_MODE"}, {"cDialSwitch_SPEED", "cIndicator_SPEED"}}};
const EditorCase kVintage{66,
                          {{"cDialSwitch_SPEED", "cIndicator_SPEED"},
                           {"cDialHighPrecision_MANUAL", "cIndicator_MANUAL"},
                           {"cDialHighPrecision1_DEPTH", "cIndicator_DEPTH"},
                           {"cDialHighPrecision_FEEDBACK", "cIndicator_FEEDBACK"},
                           {"cDialHighPrecision_COLOR", "cIndicator_COLOR"}}};
const EditorCase kDual{67,
                       {{"LFO1_RATE", "cIndicator_LFO1_RATE"},
                        {"LFO2_RATE", "cIndicator_LFO2_RATE"},
                        {"Phaser_A_DEPTH", "cIndicator_Phaser_A_DEPTH"},
                        {"Phaser_A_FEEDBACK", "cIndicator_Phaser_A_FEEDBACK"},
                        {"Phaser_B_DEPTH", "cIndicator_Phaser_B_DEPTH"},
                        {"Phaser_B_FEEDBACK", "cIndicator_Phaser_B_FEEDBACK"}}};

PedalEditorFrame* openPedal(AddonsFixture& f, int type, int unit = 0) {
  f.loadType(unit, type);
  switch (type) {
    case 65:
      return f.open<Zud100>(unit);
    case 66:
      return f.open<VintagePhaser>(unit);
    default:
      return f.open<DualPhaser>(unit);
  }
}

void emitSignal(QObject* o, const char* signal) {
  ASSERT_TRUE(QMetaObject::invokeMethod(o, signal, Qt::DirectConnection)) << signal;
}

class PedalEditors : public ::testing::TestWithParam<EditorCase> {};

TEST_P(PedalEditors, OpenQuietlyAndWireEveryKnobToItsOwnPopup) {
  AddonsFixture f;
  const EditorCase& c = GetParam();
  // Values on the console before the editor opens: the knobs receive them.
  for (int p = 0; p < 13; ++p) f.consoleWrite(kEffectElement, kParam1 + p, 0, 2);
  PedalEditorFrame* e = openPedal(f, c.type);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->popups().size(), int(c.pairs.size()));
  // Opening shows no pop-up though every knob received its value.
  EXPECT_EQ(upCount(e), 0);
  for (const Pair& p : c.pairs) {
    auto* knob = child<CDialHighPrecision>(e, p.knob);
    CIndicator* popup = pop(e, p.popup);
    ASSERT_TRUE(knob && popup);
    EXPECT_EQ(popup->value(), knob->value()) << p.popup;
    EXPECT_EQ(popup->value(), 2) << p.popup;
    EXPECT_FALSE(popup->isArmed()) << p.popup;
  }

  for (const Pair& p : c.pairs) {
    SCOPED_TRACE(p.knob);
    auto* knob = child<CDialHighPrecision>(e, p.knob);
    CIndicator* popup = pop(e, p.popup);
    popup->setDisplayTime(1);
    // Hover: up while the pointer is over the knob, gone on leaving.
    emitSignal(knob, "mouseEnter");
    EXPECT_TRUE(isUp(popup));
    EXPECT_EQ(upCount(e), 1);
    emitSignal(knob, "mouseLeave");
    EXPECT_FALSE(isUp(popup));
    // Held: up while held and for the display time after the release.
    emitSignal(knob, "sliderPressed");
    EXPECT_TRUE(isUp(popup));
    emitSignal(knob, "sliderReleased");
    EXPECT_TRUE(isUp(popup));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isUp(popup); }, 2000));
    // A change: the pop-up takes the knob's value.
    knob->setValue(3);
    EXPECT_EQ(popup->value(), 3);
    EXPECT_TRUE(isUp(popup));
    EXPECT_EQ(upCount(e), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isUp(popup); }, 2000));
  }
}

TEST_P(PedalEditors, EveryCheckOfTheUnitHidesThePopups) {
  AddonsFixture f;
  const EditorCase& c = GetParam();
  QPointer<PedalEditorFrame> e = openPedal(f, c.type);
  ASSERT_TRUE(e);
  // As a hover would: over the knob (again) and shown.
  auto raiseAll = [&] {
    for (CIndicator* p : e->popups()) {
      p->absDisplayEnd();
      p->absDisplayBegin();
    }
    EXPECT_EQ(upCount(e), int(c.pairs.size()));
  };
  // A plain re-check of a usable unit (the frame shows every child again).
  raiseAll();
  e->effectChanged();
  EXPECT_EQ(upCount(e), 0);
  // Utility 0 greys, back to 1 shows the controls but not the pop-ups.
  raiseAll();
  f.consoleWrite(kEffectElement, kUtilityParam, 0, 0);
  EXPECT_EQ(e->lastState(), AddOnEditorFrame::eGreyed);
  EXPECT_EQ(upCount(e), 0);
  QWidget* overlay = e->findChild<QWidget*>(QLatin1String(NS_Utilities::kDisabledOverlayName));
  ASSERT_TRUE(overlay);
  const QImage greyedWithPopupsUp = overlay->grab().toImage();
  f.consoleWrite(kEffectElement, kUtilityParam, 0, 1);
  EXPECT_EQ(e->lastState(), AddOnEditorFrame::eUsable);
  EXPECT_FALSE(child<QWidget>(e, c.pairs.front().knob)->isHidden());
  EXPECT_EQ(upCount(e), 0);
  // The greyed picture holds no pop-up: the same as one taken with none up.
  f.consoleWrite(kEffectElement, kUtilityParam, 0, 0);
  EXPECT_EQ(overlay->grab().toImage(), greyedWithPopupsUp);
  f.consoleWrite(kEffectElement, kUtilityParam, 0, 1);
  // The early return of a hidden window hides them as well.
  raiseAll();
  e->hide();
  e->effectChanged();
  EXPECT_EQ(upCount(e), 0);
  e->show();
  f.settle();
  // A type change closes the editor; the pop-ups go first.
  raiseAll();
  f.consoleWrite(kEffectElement, kTypeParam, 0, c.type == 65 ? 66 : 65);
  ASSERT_TRUE(e);
  EXPECT_EQ(upCount(e), 0);
  AddonsFixture::runDeferredDeletes();
  EXPECT_FALSE(e);
}

INSTANTIATE_TEST_SUITE_P(All, PedalEditors, ::testing::Values(kZud, kVintage, kDual),
                         [](const ::testing::TestParamInfo<EditorCase>& i) {
                           return std::to_string(i.param.type);
                         });

// A knob bound to the value its form already holds emits nothing; its
// pop-up still treats that value as the binding's and shows the next change.
TEST(PedalEditorsOpening, TheFirstChangeShowsWhenTheBoundValueEqualsTheForms) {
  AddonsFixture f;
  f.loadType(0, 66);
  f.consoleWrite(kEffectElement, kParam1 + 1, 0, 0);
  QWidget* v = f.open<VintagePhaser>(0);
  ASSERT_TRUE(v);
  CIndicator* manual = pop(v, "cIndicator_MANUAL");
  ASSERT_EQ(child<CDialHighPrecision>(v, "cDialHighPrecision_MANUAL")->value(), 0);
  EXPECT_FALSE(isUp(manual));
  f.consoleWrite(kEffectElement, kParam1 + 1, 0, 5);
  EXPECT_TRUE(isUp(manual));
  EXPECT_EQ(manual->displayText(), QStringLiteral(" 0.20"));
}

TEST(PedalEditorsBare, WithoutAServerTheCheckStillHidesThePopups) {
  for (PedalEditorFrame* e :
       std::initializer_list<PedalEditorFrame*>{new Zud100, new VintagePhaser, new DualPhaser}) {
    std::unique_ptr<PedalEditorFrame> owner(e);
    e->show();
    for (CIndicator* p : e->popups()) p->absDisplayBegin();
    EXPECT_EQ(upCount(e), e->popups().size());
    e->effectChanged();
    EXPECT_EQ(upCount(e), 0);
    EXPECT_EQ(e->checkRuns(), 0);
  }
}

// ------------------------------------------------------------ what they show

TEST(Zud100, SpeedAndModePopupsFollowTheConsole) {
  AddonsFixture f;
  auto* z = static_cast<Zud100*>(openPedal(f, 65));
  ASSERT_TRUE(z);
  EXPECT_TRUE(z->windowTitle().startsWith(QStringLiteral("Zud100 [Unit 1]")));
  EXPECT_EQ(z->size(), QSize(200, 250));
  const int speed = kParam1 + 1;
  struct Step {
    int value;
    const char* text;
  };
  for (const Step& s : {Step{1, "0.100"}, Step{0, ""}, Step{13, "0.125"}, Step{126, "1.000"},
                        Step{233, "7.178"}, Step{251, "10.00"}}) {
    f.consoleWrite(kEffectElement, speed, 0, s.value);
    EXPECT_EQ(z->cDialSwitch_SPEED->value(), s.value);
    EXPECT_EQ(z->cIndicator_SPEED->value(), s.value);
    EXPECT_TRUE(isUp(z->cIndicator_SPEED)) << s.value;
    EXPECT_EQ(z->cIndicator_SPEED->displayText(), QLatin1String(s.text)) << s.value;
  }
  // Speed 0 draws the sync picture (its one frame) and no text.
  f.consoleWrite(kEffectElement, speed, 0, 0);
  const QImage zero = z->cIndicator_SPEED->grab().toImage();
  QImage expected(zero.size(), QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&expected);
    p.drawTiledPixmap(expected.rect(),
                      QPixmap(QStringLiteral(":/images/Zud100/mx1_Fontback_hz.png")));
    p.drawPixmap(0, 0, QPixmap(QStringLiteral(":/images/Zud100/mx1_Fontback_Sync.png")));
  }
  EXPECT_EQ(zero.convertToFormat(QImage::Format_RGB32),
            expected.convertToFormat(QImage::Format_RGB32));
  f.consoleWrite(kEffectElement, speed, 0, 1);
  EXPECT_NE(z->cIndicator_SPEED->grab().toImage(), zero);
  // The mode pop-up shows one frame per position and no text.
  f.consoleWrite(kEffectElement, kParam1, 0, 3);
  EXPECT_EQ(z->cIndicator_MODE->value(), 3);
  EXPECT_TRUE(z->cIndicator_MODE->displayText().isEmpty());
  // The mode knob spans the four positions, one frame each: turned to its
  // end it stores the fourth mode, not a value beyond them.
  for (int mode : {0, 1, 2, 3}) {
    f.consoleWrite(kEffectElement, kParam1, 0, mode);
    EXPECT_EQ(z->cDialHighPrecision_MODE->currentIndex(), mode);
  }
  f.consoleWrite(kEffectElement, kParam1, 0, 0);
  EXPECT_EQ(z->cDialHighPrecision_MODE->maximum(), 3);
  z->cDialHighPrecision_MODE->setValue(z->cDialHighPrecision_MODE->maximum());
  f.settle();
  EXPECT_EQ(f.server->getIndParam(kEffectElement, kParam1, 0), 3);
}

TEST(Phasers, PopupTextsFollowTheConsole) {
  AddonsFixture f;
  QWidget* v = openPedal(f, 66);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->size(), QSize(330, 250));
  EXPECT_TRUE(v->windowTitle().startsWith(QStringLiteral("Vintage Phaser [Unit 1]")));
  struct Step {
    int param;
    int value;
    const char* popup;
    const char* text;
  };
  const Step vintage[] = {
      {1, 0, "cIndicator_SPEED", ""},        {1, 126, "cIndicator_SPEED", "1.000"},
      {2, 5, "cIndicator_MANUAL", " 0.20"},  {2, 250, "cIndicator_MANUAL", "10.00"},
      {3, 125, "cIndicator_DEPTH", " 5.00"}, {4, 250, "cIndicator_FEEDBACK", "10.00"},
      {5, 1, "cIndicator_COLOR", " 0.04"}};
  for (const Step& s : vintage) {
    f.consoleWrite(kEffectElement, kParam1 + s.param - 1, 0, s.value);
    EXPECT_EQ(shown(v, s.popup), QLatin1String(s.text)) << s.popup << " " << s.value;
  }
  AddonsFixture g;
  DualPhaser* d = static_cast<DualPhaser*>(openPedal(g, 67));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->size(), QSize(530, 210));
  EXPECT_TRUE(d->windowTitle().startsWith(QStringLiteral("Dual Phaser [Unit 1]")));
  const Step dual[] = {{5, 0, "cIndicator_Phaser_A_DEPTH", " 1.00"},
                       {5, 125, "cIndicator_Phaser_A_DEPTH", " 5.50"},
                       {5, 250, "cIndicator_Phaser_A_DEPTH", "10.00"},
                       // B depth has a frame count but no picture: always text.
                       {8, 0, "cIndicator_Phaser_B_DEPTH", " 1.00"},
                       {6, 5, "cIndicator_Phaser_A_FEEDBACK", " 0.20"},
                       {9, 250, "cIndicator_Phaser_B_FEEDBACK", "10.00"},
                       {1, 206, "cIndicator_LFO1_RATE", "10.03"},
                       {3, 202, "cIndicator_LFO2_RATE", "10.07"},
                       {1, 251, "cIndicator_LFO1_RATE", "20.00"},
                       {3, 251, "cIndicator_LFO2_RATE", "20.00"},
                       {1, 0, "cIndicator_LFO1_RATE", ""},
                       {3, 0, "cIndicator_LFO2_RATE", ""}};
  for (const Step& s : dual) {
    g.consoleWrite(kEffectElement, kParam1 + s.param - 1, 0, s.value);
    EXPECT_EQ(shown(d, s.popup), QLatin1String(s.text)) << s.popup << " " << s.value;
  }
}

TEST(Phasers, ColourKnobArtworkFollowsModeAndStage) {
  AddonsFixture f;
  auto* v = static_cast<VintagePhaser*>(openPedal(f, 66));
  ASSERT_TRUE(v);
  auto* colour = child<CDialHighPrecision>(v, "cDialHighPrecision_COLOR");
  auto* stage = child<CDialHighPrecision>(v, "cDialHighPrecision_STAGE");
  auto* mode = child<CToggleControlImages>(v, "cToggleControlImages_MODE");
  CIndicator* colourPop = pop(v, "cIndicator_COLOR");
  const int modeParam = kParam1 + 5, stageParam = kParam1 + 6;
  // Arm the colour pop-up and let it go: a later refresh would show it.
  colourPop->setDisplayTime(1);
  f.consoleWrite(kEffectElement, kParam1 + 4, 0, 10);
  f.consoleWrite(kEffectElement, kParam1 + 4, 0, 20);
  ASSERT_TRUE(colourPop->isArmed());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !isUp(colourPop); }, 2000));

  struct Case {
    int mode, stage;
    bool active;
  };
  const Case cases[] = {{1, 0, false}, {1, 1, true},  {1, 2, true},  {1, 3, false},
                        {0, 0, false}, {0, 1, false}, {0, 2, false}, {0, 3, true}};
  for (const Case& c : cases) {
    f.consoleWrite(kEffectElement, modeParam, 0, c.mode);
    f.consoleWrite(kEffectElement, stageParam, 0, c.stage);
    ASSERT_EQ(mode->getState(), c.mode != 0);
    ASSERT_EQ(stage->value(), c.stage);
    EXPECT_EQ(v->IsEnableColorDial(), c.active) << c.mode << "/" << c.stage;
    EXPECT_EQ(colour->imageList(), c.active ? QStringLiteral("vph_Vo_Color.png")
                                            : QStringLiteral("vph_Vo_Color_dis.png"))
        << c.mode << "/" << c.stage;
    // The swap shows no colour pop-up, leaves it enabled and the knob bound and usable.
    EXPECT_FALSE(isUp(colourPop)) << c.mode << "/" << c.stage;
    EXPECT_TRUE(colourPop->isEnabled());
    EXPECT_TRUE(colour->isEnabled());
  }
  colour->setValue(40);
  EXPECT_TRUE(isUp(colourPop));
  f.settle();
  EXPECT_EQ(f.model(kEffectElement, kParam1 + 4, 0), 40);
}

// ------------------------------------------------------------------ bad input

TEST(PedalBadInput, PopupValuesOutsideTheirTablesShowTheScaledValue) {
  AddonsFixture f;
  for (int type : {65, 66, 67}) {
    PedalEditorFrame* e = openPedal(f, type, type - 65);
    ASSERT_TRUE(e);
    for (CIndicator* p : e->popups()) {
      if (p->objectName() == QLatin1String("cIndicator_MODE")) continue;  // frames only
      for (int v : {-25, -1, 252, 300, 5000}) {
        p->setValue(v);
        EXPECT_EQ(p->displayText(), QString::asprintf("%5.2f", v / 25.0))
            << p->objectName().toStdString() << " " << v;
        p->grab();  // drawn without touching the font strip beyond its cells
      }
      // The two-decimal tables end at 250: 251 is outside as well.
      if (e->knobOf(p)->maximum() == 250) {
        p->setValue(251);
        EXPECT_EQ(p->displayText(), QStringLiteral("10.04")) << p->objectName().toStdString();
      }
    }
    // The mode pop-up beyond its four frames shows the plain value.
    if (CIndicator* mode = e->findChild<CIndicator*>(QStringLiteral("cIndicator_MODE"))) {
      mode->setValue(4);
      EXPECT_EQ(mode->displayText(), QStringLiteral("4"));
    }
  }
}

// A stage the console holds beyond the knob's four (the row's maximum is 3)
// is kept as sent: the knob shows it at its end, the fourth position, and the
// colour knob follows the stage the knob shows.
TEST(PedalBadInput, StagesBeyondTheFourPositionsShowAtTheKnobsEnd) {
  AddonsFixture f;
  auto* v = static_cast<VintagePhaser*>(openPedal(f, 66));
  ASSERT_TRUE(v);
  auto* colour = child<CDialHighPrecision>(v, "cDialHighPrecision_COLOR");
  auto* stage = child<CDialHighPrecision>(v, "cDialHighPrecision_STAGE");
  const int modeParam = kParam1 + 5, stageParam = kParam1 + 6;
  EXPECT_EQ(stage->maximum(), 3);
  f.midi->clear();
  for (int mode : {1, 0}) {
    f.consoleWrite(kEffectElement, modeParam, 0, mode);
    for (int s : {4, 5, 6, 300}) {
      f.consoleWrite(kEffectElement, stageParam, 0, 0);
      f.consoleWrite(kEffectElement, stageParam, 0, s);
      EXPECT_EQ(f.model(kEffectElement, stageParam, 0), s) << mode << "/" << s;
      EXPECT_EQ(stage->value(), 3) << mode << "/" << s;
      EXPECT_EQ(stage->currentIndex(), 3) << mode << "/" << s;
      EXPECT_EQ(v->IsEnableColorDial(), mode == 0) << mode << "/" << s;
      EXPECT_EQ(colour->imageList(), mode == 0 ? QStringLiteral("vph_Vo_Color.png")
                                               : QStringLiteral("vph_Vo_Color_dis.png"))
          << mode << "/" << s;
    }
  }
  EXPECT_TRUE(f.midi->messages().isEmpty());  // nothing written back to the console
}

// The "Hz" a speed pop-up's backdrop carries stands two clear columns after
// the five cells the pop-up sets its value in (from its font offset, each
// its font strip's width), so that a value filling them ("10.03") does not
// run into it ("10.03Hz"), and inside the backdrop's right edge.
TEST(PedalPopups, TheBackdropsUnitStandsClearOfTheValuesCells) {
  const struct {
    int type;
    const char* popup;
    const char* backdrop;
  } cases[] = {{65, "cIndicator_SPEED", ":/images/Zud100/mx1_Fontback_hz.png"},
               {66, "cIndicator_SPEED", ":/images/VintagePhaser/vph_Fontback_hz.png"},
               {67, "cIndicator_LFO1_RATE", ":/images/DualPhaser/dph_Fontback_hz_1.png"},
               {67, "cIndicator_LFO2_RATE", ":/images/DualPhaser/dph_Fontback_hz_2.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.backdrop);
    AddonsFixture f;
    PedalEditorFrame* e = openPedal(f, c.type);
    ASSERT_TRUE(e);
    CIndicator* popup = pop(e, c.popup);
    ASSERT_TRUE(popup);
    ASSERT_FALSE(popup->fontImage().isNull());
    const int cellsEnd = popup->fontOffset().x() + 5 * popup->fontImage().width();
    const QImage back = NS_Utilities::loadPixmap(QString::fromLatin1(c.backdrop)).toImage();
    ASSERT_EQ(back.size(), popup->size());
    // The unit's dots: far brighter than the backdrop's unlit ones.
    int first = -1, last = -1;
    for (int x = 0; x < back.width(); ++x)
      for (int y = 0; y < back.height(); ++y)
        if (qRed(back.pixel(x, y)) > 100) {
          if (first < 0) first = x;
          last = x;
        }
    ASSERT_GE(first, 0) << "no unit drawn";
    EXPECT_GE(first, cellsEnd + 2) << "the value's cells end at column " << cellsEnd - 1;
    EXPECT_LE(last, back.width() - 3);
  }
}

}  // namespace
