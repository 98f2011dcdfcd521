// The vintage EQ editor on the real shell and server: the folding bar and the
// sub-window that follows it, the saved bar status, the outer bands' gain
// knobs per filter type, the flat button's sequence and its one undo step,
// the value texts' colours, the level meters' scale and the volume knobs'
// strip.
#include <cmath>
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "controls/PixmapMeter.h"
#include "documents/UndoStore.h"
#include "graphs/VEQParam.h"
#include "server/MemAPI.h"
#include "tests/windows/addons/AddonsFixture.h"
#include "windows/addons/VeQ.h"

namespace {

constexpr int kUnit = 1;
constexpr int kLowCut = kParam1;        // kEffectParam1: band-1 filter type
constexpr int kHighCut = kParam1 + 20;  // kEffectParam21: band-6 filter type
constexpr int kDriveClean = kParam1 + 26;
int gainParam(int band) { return kParam1 + 2 + 4 * (band - 1); }
int switchParam(int band) { return kParam1 + 3 + 4 * (band - 1); }

struct VeqFixture : AddonsFixture {
  VeqFixture() {
    VeQ::setFlatRepeatForTesting(40);
    loadType(kUnit, VeQ::kOwnType);
    eq = open<VeqHelper>(kUnit);
  }
  ~VeqFixture() { VeQ::setFlatRepeatForTesting(0); }
  void param(int p, int value) { consoleWrite(kEffectElement, p, kUnit, value); }
  int param(int p) const { return model(kEffectElement, p, kUnit); }
  int lo(int p) const { return server->getIndParamMin(kEffectElement, unsigned(p), kUnit); }
  int hi(int p) const { return server->getIndParamMax(kEffectElement, unsigned(p), kUnit); }
  int def(int p) const { return server->getIndParamDefault(kEffectElement, unsigned(p), kUnit); }
  void clickBar(int x) {
    QTest::mouseClick(eq->closeBarLabel, Qt::LeftButton, Qt::NoModifier, QPoint(x, 5));
    settle();
  }
  void utility(int value) { consoleWrite(kEffectElement, kUtilityParam, kUnit, value); }
  int undoDepth() const {
    auto* store = dynamic_cast<TUndoStore*>(server->undoStore());
    return store ? store->undoData().size() : -1;
  }
  // The 27 EQ parameters of the unit.
  QList<int> eqValues() const {
    QList<int> v;
    for (int p = kParam1; p < kParam1 + 27; ++p) v << param(p);
    return v;
  }
  // Moves every EQ parameter away from its default (and from the middle).
  void spread() {
    for (int p = kParam1; p < kParam1 + 27; ++p) {
      const int l = lo(p), h = hi(p);
      int v = h > l ? l + 1 : l;
      if (v == def(p) && h > v) ++v;
      param(p, v);
    }
  }
  VeqHelper* eq = nullptr;
};

// What a widget paints itself, on a transparent ground.
QImage ownPaint(QWidget* w) {
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  w->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  return image;
}

QImage premultiplied(const QImage& i) {
  return i.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QPoint subWindowContentSize(QWidget* w) {
  QMdiSubWindow* sub = AddonsFixture::subWindowOf(w);
  if (!sub) return QPoint(-1, -1);
  const QRect r = sub->contentsRect();
  return QPoint(r.width(), r.height());
}

// Folded, the bar covers the backdrop from its top down: every caption the
// backdrop carries above it stands whole and two clear rows above the bar
// (FLAT, below its key, was cut by the folded bar).
TEST(VeQ, FoldedBarLeavesEveryCaptionWholeAndClear) {
  VeqFixture f;
  ASSERT_TRUE(f.eq);
  VeQ* e = f.eq;
  e->setBarStatus(true);
  f.settle();
  ASSERT_EQ(e->closeBarLabel->y(), 189);
  const QImage image = e->grab().toImage();
  QStringList inked;
  for (int y = e->closeBarLabel->y() - 2; y < e->closeBarLabel->y(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) > 150 && inked.size() < 5)
        inked << QStringLiteral("%1,%2").arg(x).arg(y);
  EXPECT_EQ(inked.join(QLatin1Char(' ')).toStdString(), "");
}

}  // namespace

TEST(VeQ, OpensAsTheFormWithItsGraphBoundAndItsTextsColoured) {
  VeqFixture f;
  ASSERT_TRUE(f.eq);
  VeQ* e = f.eq;
  EXPECT_EQ(e->size(), QSize(530, 400));
  EXPECT_EQ(e->openHeight(), 400);
  EXPECT_EQ(e->closedHeight(), 208);
  EXPECT_FALSE(e->barStatus());
  EXPECT_TRUE(e->windowTitle().startsWith(QStringLiteral("Wren601 [Unit 2]")));
  EXPECT_EQ(e->memAPI(), f.server.get());
  EXPECT_EQ(e->VEQGraphBG->mappingCount(), 26);
  EXPECT_TRUE(e->VEQGraphBG->isVisible());
  EXPECT_TRUE(e->zoomInButton->isVisible());
  EXPECT_TRUE(e->zoomOutButton->isVisible());
  // Every value text, nested in the background frame, light on blue.
  const QList<CLabelDisplay*> labels = e->findChildren<CLabelDisplay*>();
  EXPECT_EQ(labels.size(), 18);
  for (CLabelDisplay* l : labels) {
    EXPECT_EQ(l->parentWidget(), e->backGround);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      EXPECT_EQ(l->palette().color(g, QPalette::WindowText), QColor(236, 236, 236))
          << l->objectName().toStdString();
      EXPECT_EQ(l->palette().color(g, QPalette::Window), QColor(59, 80, 94))
          << l->objectName().toStdString();
    }
  }
  // Each knob's value text reaches its label.
  EXPECT_FALSE(e->F3_Label->text().isEmpty());
  EXPECT_FALSE(e->volOutLabel->text().isEmpty());
}

// Every value text stands two clear columns inside its plate at both ends of
// every knob's range ("1.60kHz" and "3.15kHz" touched both ends of theirs).
TEST(VeQ, ValueTextsStandTwoColumnsClearOfTheirPlates) {
  VeqFixture f;
  ASSERT_TRUE(f.eq);
  for (bool top : {false, true}) {
    for (int p = kParam1; p < kParam1 + 27; ++p) f.param(p, top ? f.hi(p) : f.lo(p));
    f.settle();
    for (CLabelDisplay* l : f.eq->findChildren<CLabelDisplay*>()) {
      if (!l->isVisible() || l->text().isEmpty()) continue;
      SCOPED_TRACE(l->objectName().toStdString() + " " + l->text().toStdString());
      const QImage img = l->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QRgb plate = QColor(59, 80, 94).rgb();
      int ink = 0, edge = 0;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
          if (img.pixel(x, y) != plate) {
            ++ink;
            edge += x < 2 || x >= img.width() - 2;
          }
      EXPECT_GT(ink, 0);
      EXPECT_EQ(edge, 0);
    }
  }
}

TEST(VeQ, BarClickFoldsTheGraphAndTheSubWindowFollows) {
  VeqFixture f;
  ASSERT_TRUE(f.eq);
  VeQ* e = f.eq;
  const QPoint openContent = subWindowContentSize(e);
  EXPECT_EQ(openContent, QPoint(530, 400));

  f.clickBar(199);  // outside the hot spot
  EXPECT_FALSE(e->barStatus());
  EXPECT_EQ(e->size(), QSize(530, 400));
  f.clickBar(328);
  EXPECT_FALSE(e->barStatus());

  f.clickBar(200);
  EXPECT_TRUE(e->barStatus());
  EXPECT_EQ(e->size(), QSize(530, 208));
  EXPECT_EQ(e->closeBarLabel->y(), 189);
  EXPECT_EQ(e->backGround->height(), 208);
  EXPECT_FALSE(e->VEQGraphBG->isVisible());
  EXPECT_FALSE(e->zoomInButton->isVisible());
  EXPECT_FALSE(e->zoomOutButton->isVisible());
  EXPECT_EQ(subWindowContentSize(e), QPoint(530, 208));

  f.clickBar(327);
  EXPECT_FALSE(e->barStatus());
  EXPECT_EQ(e->size(), QSize(530, 400));
  EXPECT_EQ(e->closeBarLabel->y(), 381);
  EXPECT_EQ(e->backGround->height(), 400);
  EXPECT_TRUE(e->VEQGraphBG->isVisible());
  EXPECT_TRUE(e->zoomInButton->isVisible());
  EXPECT_EQ(subWindowContentSize(e), openContent);
}

// The bar's handle stands where a click folds the graph, and the folded bar shows it otherwise:
// right of the hot spot the bar is plain (the handle stood at its far right end), and folding
// changes pixels only inside the hot spot.
TEST(VeQ, BarHandleStandsInTheHotSpotAndShowsTheBarStatus) {
  VeqFixture f;
  ASSERT_TRUE(f.eq);
  VeQ* e = f.eq;
  auto bar = [e] { return premultiplied(e->closeBarLabel->pixmap(Qt::ReturnByValue).toImage()); };
  const QImage open = bar();
  ASSERT_EQ(open.size(), QSize(530, 19));
  const QRect spot = e->closeBarLabel->hotSpot().adjusted(1, 1, -1, -1);
  ASSERT_EQ(spot.left(), 200);
  ASSERT_EQ(spot.right(), 327);
  int stray = 0;
  for (int x = spot.right() + 2; x < open.width() - 3; ++x)
    for (int y = 0; y < open.height(); ++y)
      stray += open.pixel(x, y) != open.pixel(spot.right() + 2, y) ? 1 : 0;
  EXPECT_EQ(stray, 0) << "the bar draws something right of its hot spot";

  f.clickBar(260);
  ASSERT_TRUE(e->barStatus());
  const QImage folded = bar();
  ASSERT_EQ(folded.size(), open.size());
  int inside = 0, outside = 0;
  for (int y = 0; y < open.height(); ++y)
    for (int x = 0; x < open.width(); ++x)
      if (open.pixel(x, y) != folded.pixel(x, y))
        ++(x >= spot.left() && x <= spot.right() ? inside : outside);
  EXPECT_GT(inside, 10);
  EXPECT_EQ(outside, 0);
  f.clickBar(260);
  ASSERT_FALSE(e->barStatus());
  EXPECT_EQ(bar(), open);
}

TEST(VeQ, SavedBarStatusClosesOnceAndSurvivesTheGreyCover) {
  VeqFixture f;
  ASSERT_TRUE(f.eq);
  VeqHelper* e = f.eq;
  QVariant saved;
  e->ppd_save(saved);
  EXPECT_EQ(saved, QVariant(false));

  e->ppd_load(QVariant(true));
  EXPECT_EQ(e->size(), QSize(530, 208));
  EXPECT_EQ(e->closeBarLabel->y(), 189);
  EXPECT_FALSE(e->VEQGraphBG->isVisible());
  EXPECT_EQ(subWindowContentSize(e), QPoint(530, 208));
  // Only a change moves the bar.
  e->setBarStatus(true);
  EXPECT_EQ(e->closeBarLabel->y(), 189);
  EXPECT_EQ(e->backGround->height(), 208);
  e->ppd_save(saved);
  EXPECT_EQ(saved, QVariant(true));

  // Greyed, the cover takes the folded size; back, the zoom buttons stay
  // hidden while the bar is closed.
  f.utility(0);
  QWidget* cover = e->findChild<QWidget*>(QStringLiteral("1976_disabled_widget_name_1965"));
  ASSERT_TRUE(cover);
  EXPECT_TRUE(cover->isVisible());
  EXPECT_EQ(cover->size(), QSize(530, 208));
  EXPECT_FALSE(e->zoomInButton->isVisible());
  EXPECT_EQ(e->size(), QSize(530, 208));
  f.utility(1);
  EXPECT_FALSE(cover->isVisible());
  EXPECT_TRUE(e->backGround->isVisible());
  EXPECT_FALSE(e->zoomInButton->isVisible());
  EXPECT_FALSE(e->zoomOutButton->isVisible());
  EXPECT_EQ(e->size(), QSize(530, 208));
  EXPECT_EQ(e->closeBarLabel->y(), 189);

  // Greyed with the bar open: the zoom buttons hide with the rest.
  e->setBarStatus(false);
  f.utility(0);
  EXPECT_FALSE(e->zoomInButton->isVisible());
  EXPECT_EQ(cover->size(), QSize(530, 400));
  f.utility(1);
  EXPECT_TRUE(e->zoomInButton->isVisible());
  EXPECT_TRUE(e->VEQGraphBG->isVisible());
}

TEST(VeQ, SavedBarStatusOfAnyTypeIsReadAsANumber) {
  VeqFixture f;
  ASSERT_TRUE(f.eq);
  struct Case {
    QVariant value;
    bool closed;
  };
  const Case cases[] = {
      {QVariant(1), true},
      {QVariant(0), false},
      {QVariant(7), true},
      {QVariant(-1), true},
      {QVariant(QStringLiteral("1")), true},
      {QVariant(QStringLiteral("closed")), false},
      {QVariant(QStringList{QStringLiteral("x")}), false},
      {QVariant(QSize(3, 4)), false},
      {QVariant(), false},
      {QVariant(true), true},
  };
  for (const Case& c : cases) {
    f.eq->setBarStatus(!c.closed);
    f.eq->ppd_load(c.value);
    EXPECT_EQ(f.eq->barStatus(), c.closed) << c.value.toString().toStdString();
    EXPECT_EQ(f.eq->height(), c.closed ? 208 : 400) << c.value.toString().toStdString();
    EXPECT_EQ(f.eq->closeBarLabel->y(), c.closed ? 189 : 381);
  }
}

TEST(VeQ, OuterBandsLoseTheirGainUpToFilterType1) {
  VeqFixture f;
  ASSERT_TRUE(f.eq);
  VeQ* e = f.eq;
  struct Band {
    int typeParam;
    CDial* gain;
    CLabelDisplay* label;
    void (VeQ::*slot)(int);
  };
  const Band bands[] = {
      {kLowCut, e->volumeDialG1, e->G1Label, &VeQ::handleChageLowFilterType},
      {kHighCut, e->volumeDialG6, e->G6Label, &VeQ::handleChangeHighFilterType},
  };
  const QPixmap disabledPicture(QStringLiteral(":/images/VEQVo_G1Disabled.png"));
  ASSERT_FALSE(disabledPicture.isNull());
  for (const Band& b : bands) {
    const std::string name = b.gain->objectName().toStdString();
    EXPECT_EQ(b.gain->disabledState().toImage(), disabledPicture.toImage()) << name;
    for (int type : {0, 1}) {
      f.param(b.typeParam, type);
      EXPECT_FALSE(b.gain->isEnabled()) << name << " type " << type;
      EXPECT_FALSE(b.label->isVisible()) << name << " type " << type;
    }
    // The knob draws its disabled picture.
    EXPECT_EQ(ownPaint(b.gain), premultiplied(disabledPicture.toImage())) << name;
    // The gain moves while hidden; at type 2 the label shows its present text.
    f.param(b.typeParam + 2, f.lo(b.typeParam + 2) + 3);
    for (int type : {2, 3}) {
      f.param(b.typeParam, type);
      EXPECT_TRUE(b.gain->isEnabled()) << name << " type " << type;
      EXPECT_TRUE(b.label->isVisible()) << name << " type " << type;
      EXPECT_TRUE(b.label->isEnabled()) << name;
    }
    QString text;
    QObject::connect(b.gain, &CKnobBase::textualValueChange, [&](const QString& t) {
      text = t;
      text.replace(QRegularExpression(QStringLiteral("([+-]) +")), QStringLiteral("\\1"));
    });
    b.gain->emitValueChanges(false);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(b.label->text(), text) << name;
    // Any value up to 1, negatives included, as the slot receives it.
    for (int type : {-100, -1, 1}) {
      (e->*b.slot)(type);
      EXPECT_FALSE(b.gain->isEnabled()) << name << " slot " << type;
      EXPECT_TRUE(b.label->isHidden()) << name << " slot " << type;
    }
    (e->*b.slot)(200);
    EXPECT_TRUE(b.gain->isEnabled());
    EXPECT_EQ(b.label->text(), text);
    EXPECT_FALSE(b.label->isHidden());
  }
}

TEST(VeQ, FlatPressShortFlattensTheGainsAndOneUndoRestores) {
  VeqFixture f;
  ASSERT_TRUE(f.eq);
  VeQ* e = f.eq;
  f.spread();
  f.param(kLowCut, 1);   // band 1 a cut: its switch goes off
  f.param(kHighCut, 2);  // band 6 a shelf: its switch stays
  f.param(switchParam(1), 1);
  f.param(switchParam(6), 1);
  const QList<int> before = f.eqValues();
  const int depth = f.undoDepth();

  // Released before the first repeat: no event runs between press and release.
  VeQ::setFlatRepeatForTesting(0);
  QTest::mousePress(e->flatToggle, Qt::LeftButton, Qt::NoModifier, QPoint(9, 9));
  QTest::mouseRelease(e->flatToggle, Qt::LeftButton, Qt::NoModifier, QPoint(9, 9));
  f.settle();
  ASSERT_TRUE(e->flatTimer());
  EXPECT_FALSE(e->flatTimer()->isActive());
  EXPECT_EQ(f.undoDepth(), depth + 1);
  for (int b = 1; b <= 6; ++b) {
    const int p = gainParam(b);
    EXPECT_EQ(f.param(p), (f.hi(p) - f.lo(p)) / 2 + f.lo(p)) << "band " << b;
  }
  EXPECT_EQ(f.param(switchParam(1)), 0);
  EXPECT_EQ(f.param(switchParam(6)), 1);
  // Nothing else moved.
  for (int p = kParam1; p < kParam1 + 27; ++p) {
    bool gain = false;
    for (int b = 1; b <= 6; ++b) gain = gain || p == gainParam(b);
    if (!gain && p != switchParam(1)) {
      EXPECT_EQ(f.param(p), before[p - kParam1]) << p;
    }
  }

  f.server->performUndoRedo(true);
  f.settle();
  EXPECT_EQ(f.eqValues(), before);
}

TEST(VeQ, FlatHeldResetsToDefaultsEachRepeatAndOneUndoRestoresAll27) {
  VeqFixture f;
  ASSERT_TRUE(f.eq);
  VeQ* e = f.eq;
  f.spread();
  const QList<int> before = f.eqValues();
  QList<int> defaults;
  for (int p = kParam1; p < kParam1 + 27; ++p) defaults << f.def(p);
  ASSERT_NE(before, defaults);
  const int depth = f.undoDepth();

  QTest::mousePress(e->flatToggle, Qt::LeftButton, Qt::NoModifier, QPoint(9, 9));
  ASSERT_TRUE(e->flatTimer());
  EXPECT_TRUE(e->flatTimer()->isActive());
  EXPECT_EQ(e->flatTimer()->interval(), 40);  // 1000 ms, shortened
  QSignalSpy repeats(e->flatTimer(), &QTimer::timeout);
  ASSERT_TRUE(repeats.wait(5000));
  f.settle();
  EXPECT_EQ(f.eqValues(), defaults);
  // Moved again while held: the next repeat writes the defaults again.
  f.param(gainParam(3), f.lo(gainParam(3)));
  f.param(kDriveClean, defaults.last() == 0 ? 1 : 0);
  ASSERT_TRUE(repeats.wait(5000));
  f.settle();
  EXPECT_EQ(f.eqValues(), defaults);
  QTest::mouseRelease(e->flatToggle, Qt::LeftButton, Qt::NoModifier, QPoint(9, 9));
  EXPECT_FALSE(e->flatTimer()->isActive());
  EXPECT_EQ(f.undoDepth(), depth + 1);

  f.server->performUndoRedo(true);
  f.settle();
  EXPECT_EQ(f.eqValues(), before);

  // A second press reuses the timer.
  QTimer* timer = e->flatTimer();
  e->startFlatSeq();
  EXPECT_EQ(e->flatTimer(), timer);
  e->resetFlatTimer();
  EXPECT_FALSE(timer->isActive());
}

TEST(VeQ, TypeSwitchTogglesTheDriveCleanType) {
  VeqFixture f;
  ASSERT_TRUE(f.eq);
  VeQ* e = f.eq;
  f.param(kDriveClean, 0);
  auto click = [&] {
    QTest::mouseClick(e->typeToggle, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    f.settle();
  };
  // The lamp lit in the switch's picture: DRIVE above, CLEAN below.
  auto driveLit = [&] {
    const QImage img = e->driveCleanToggle->pixmap(Qt::ReturnByValue).toImage();
    if (img.isNull()) return -1;
    auto level = [&](QPoint at) { return qGray(img.pixel(at)); };
    return level(QPoint(9, 8)) > level(QPoint(9, 21)) ? 1 : 0;
  };
  EXPECT_EQ(driveLit(), 0);
  click();
  EXPECT_EQ(f.param(kDriveClean), 1);
  EXPECT_TRUE(e->driveCleanToggle->getState());
  EXPECT_EQ(driveLit(), 1);
  EXPECT_FALSE(e->typeToggle->getState());  // a push button at rest
  click();
  EXPECT_EQ(f.param(kDriveClean), 0);
  EXPECT_FALSE(e->driveCleanToggle->getState());
  EXPECT_EQ(driveLit(), 0);
}

TEST(VeQ, LevelMetersFollowTheTwelveStepScale) {
  VeqFixture f;
  ASSERT_TRUE(f.eq);
  struct Case {
    int level, frame;
  };
  const Case cases[] = {{0, 0},     {2817, 0},  {2818, 1},  {3074, 3},
                        {3946, 10}, {4095, 11}, {16383, 11}};
  for (CPixmapMeter* m : {f.eq->LevelMeterL, f.eq->LevelMeterR}) {
    EXPECT_EQ(m->meterTableId(), 1130);
    EXPECT_EQ(m->size(), QSize(11, 75));
    EXPECT_TRUE(m->isConnected());
    for (const Case& c : cases) {
      AddonsFixture::deliver(m, c.level);
      EXPECT_EQ(m->currentFrame(), c.frame) << m->objectName().toStdString() << " at " << c.level;
    }
  }
  EXPECT_EQ(f.eq->LevelMeterL->namedAddress(), QStringLiteral("FEkMeterEffectRaw/kMeterVU1"));
  EXPECT_EQ(f.eq->LevelMeterR->namedAddress(), QStringLiteral("FEkMeterEffectRaw/kMeterVU2"));
}

TEST(VeQ, VolumeKnobsTurnThroughFiftyOneFramesOfTheirStrip) {
  VeqFixture f;
  ASSERT_TRUE(f.eq);
  const QPixmap strip(QStringLiteral(":/images/VEQVolumeDial.png"));
  ASSERT_EQ(strip.size(), QSize(43, 51 * 43));
  for (CDial* d : {f.eq->volumeDialL, f.eq->volumeDialR}) {
    EXPECT_TRUE(d->imageLookup());
    EXPECT_EQ(d->nSubImages(), 51);
    const int p = d == f.eq->volumeDialL ? kParam1 + 24 : kParam1 + 25;
    f.param(p, f.hi(p));
    EXPECT_EQ(d->currentIndex(), 50);
    f.param(p, f.lo(p));
    EXPECT_EQ(d->currentIndex(), 0);
    // Frame 0 of the strip is what shows.
    EXPECT_EQ(ownPaint(d), premultiplied(strip.toImage().copy(0, 0, 43, 43)));
  }
}

// The type's defaults (its factory preset) are the EQ model's defaults as the
// graph's mappings store them over each parameter's range: bands at 100, 200,
// 400, 800, 1600 and 3200 Hz (the nearest entries of the frequency table) with
// Q 1, levels and gains 0 dB, switches on.
TEST(VeQ, DefaultsAreTheModelDefaultsThroughTheGraphsMappings) {
  VeqFixture f;
  TMemAPI& s = *f.server;
  for (int i = 0; i < NS_VEQ::kConsoleParams; ++i) {
    const unsigned param = unsigned(kParam1 + i);
    const int model = NS_VEQ::memAPI2Effect(i);
    const NS_VEQ::RangeRow* row = NS_VEQ::rangeRow(model);
    ASSERT_TRUE(row) << i;
    const auto mapping = VEQParam::createParam(
        row->kind, s.getIndParamMin(kEffectElement, param, kUnit),
        s.getIndParamMax(kEffectElement, param, kUnit), row->minValue, row->maxValue);
    ASSERT_TRUE(mapping) << i;
    const int stored = s.getIndParamDefault(kEffectElement, param, kUnit);
    const float wanted = NS_VEQ::kModelDefault[model];
    if (row->kind != VEQParam::kFreqTable) {
      EXPECT_EQ(stored, mapping->valueToInt(wanted)) << "parameter " << i + 1;
      continue;
    }
    // A frequency is stored as the table entry nearest to it, so that the band reads its
    // default (200 Hz, not the 211 Hz of the first entry above it).
    const auto distance = [&](int index) {
      return std::abs(std::log(mapping->intToValue(index) / wanted));
    };
    EXPECT_LE(distance(stored), distance(stored - 1)) << "parameter " << i + 1;
    EXPECT_LE(distance(stored), distance(stored + 1)) << "parameter " << i + 1;
  }
}

TEST(VeQ, ClosesWhenTheUnitLoadsAnotherType) {
  VeqFixture f;
  ASSERT_TRUE(f.eq);
  f.consoleWrite(kEffectElement, kTypeParam, kUnit, 57);
  AddonsFixture::runDeferredDeletes();
  EXPECT_EQ(f.find<VeQ>(kUnit), nullptr);
}

TEST(VeQ, OpensWithTheOuterGainsTheHeldFilterTypesAllow) {
  VeqFixture f;
  f.loadType(2, VeQ::kOwnType);
  for (int type : {0, 3}) {
    f.consoleWrite(kEffectElement, kLowCut, 2, type);
    f.consoleWrite(kEffectElement, kHighCut, 2, 3 - type);
    VeqHelper* e = f.open<VeqHelper>(2);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->volumeDialG1->isEnabled(), type > 1) << type;
    EXPECT_EQ(e->G1Label->isVisible(), type > 1) << type;
    EXPECT_EQ(e->VEQGraphBG->bandHasGain(1), type > 1) << type;
    EXPECT_EQ(e->volumeDialG6->isEnabled(), type <= 1) << type;
    EXPECT_EQ(e->G6Label->isVisible(), type <= 1) << type;
    EXPECT_EQ(e->VEQGraphBG->bandHasGain(6), type <= 1) << type;
    delete AddonsFixture::subWindowOf(e);
  }
}

// Every level knob's text is the level the EQ graph applies: the model maps
// the row's limits linearly onto -18 .. +18 dB, so both ends and the middle
// read the same in the label, with no blank after the sign so that two-digit
// levels fit.
TEST(VeQ, LevelTextsAgreeWithTheGraphsDecibels) {
  VeqFixture f;
  ASSERT_TRUE(f.eq);
  VeQ* e = f.eq;
  f.param(kLowCut, 2);
  f.param(kHighCut, 2);
  const struct {
    int param;
    CLabelDisplay* label;
  } rows[] = {{gainParam(1), e->G1Label},    {gainParam(2), e->G2Label},
              {gainParam(3), e->G3Label},    {gainParam(4), e->G4Label},
              {gainParam(5), e->G5Label},    {gainParam(6), e->G6Label},
              {kParam1 + 24, e->volInLabel}, {kParam1 + 25, e->volOutLabel}};
  for (const auto& r : rows) {
    const int l = f.lo(r.param), h = f.hi(r.param);
    const struct {
      int value;
      const char* text;
    } cases[] = {{l, "-18.0dB"}, {(l + h) / 2, "0.0dB"}, {h, "+18.0dB"}, {l + 13, "-11.5dB"}};
    for (const auto& c : cases) {
      f.param(r.param, c.value);
      EXPECT_EQ(r.label->text().trimmed(), QString::fromLatin1(c.text))
          << r.label->objectName().toStdString() << " at " << c.value;
    }
    EXPECT_EQ(f.def(r.param), (l + h) / 2) << r.label->objectName().toStdString();
  }
}
