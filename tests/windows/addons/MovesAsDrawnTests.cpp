// The add-on editors' controls move the way they are drawn, in windows opened
// and bound as the window manager does: a lever switch stands at the end that
// was clicked, and a knob with click scopes points into the scope clicked.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <cmath>
#include <vector>

#include "controls/strip/DialHighPrecision.h"
#include "tests/windows/addons/AddonsFixture.h"
#include "windows/addons/Phasers.h"
#include "windows/addons/SSComp.h"
#include "windows/addons/Zud100.h"

namespace {

QWidget* openEditor(AddonsFixture& f, int type) {
  f.loadType(0, type);
  switch (type) {
    case 52:
      return f.open<SSComp>(0);
    case 53:
      return f.open<SSCompSingle>(0);
    case 65:
      return f.open<Zud100>(0);
    case 66:
      return f.open<VintagePhaser>(0);
    default:
      return f.open<DualPhaser>(0);
  }
}

bool animating(const QWidget* w) {
  for (const QTimer* t : w->findChildren<QTimer*>())
    if (t->isActive()) return true;
  return false;
}

enum End { kTop, kBottom, kUndecided };

// The end of a vertical lever picture that holds the lever: its bat and ball are the bright
// metal of the picture, counted in the upper and the lower third of the lever's box (the
// picture less the caption rows at its foot); the background, the colour of the picture's
// corner, is not metal.
End leverEnd(const QImage& shown, int captionRows) {
  const QImage img = shown.convertToFormat(QImage::Format_ARGB32);
  const QRgb bg = img.pixel(0, 0);
  const int h = img.height() - captionRows;
  int upper = 0, lower = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = img.pixel(x, y);
      const int fromBg =
          qAbs(qRed(p) - qRed(bg)) + qAbs(qGreen(p) - qGreen(bg)) + qAbs(qBlue(p) - qBlue(bg));
      if (qAlpha(p) < 128 || qGray(p) < 0xa0 || (qAlpha(bg) >= 128 && fromBg < 40)) continue;
      if (y < h / 3) ++upper;
      if (y >= h - h / 3) ++lower;
    }
  if (upper > 2 * lower + 4) return kTop;
  if (lower > 2 * upper + 4) return kBottom;
  return kUndecided;
}

struct Lever {
  const char* name;
  int param;        // kEffectParamN - 1
  int captionRows;  // the Vuze276 levers carry their caption under the lever
};
struct LeverWindow {
  int type;
  std::vector<Lever> levers;
};

// The pointer of frame k: the pixels in which picture k differs from every other picture.
QPointF pointerCentroid(const QImage (&shown)[4], int k) {
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = 0; y < shown[k].height(); ++y)
    for (int x = 0; x < shown[k].width(); ++x) {
      bool own = true;
      for (int j = 0; j < 4 && own; ++j)
        if (j != k && shown[j].pixel(x, y) == shown[k].pixel(x, y)) own = false;
      if (!own) continue;
      sx += x + 0.5;
      sy += y + 0.5;
      ++n;
    }
  return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

// True when the ray from the hub through p crosses r.
bool rayCrosses(const QPointF& hub, const QPointF& p, const QRectF& r) {
  const QPointF d = p - hub;
  const double len = std::hypot(d.x(), d.y());
  if (len < 1) return false;
  for (double t = 0; t < 200; t += 0.25)
    if (r.contains(hub + d * (t / len))) return true;
  return false;
}

}  // namespace

// Each end of each lever switch clicked, from either state: the shown picture
// holds the lever at the clicked end, and the two ends write different values.
TEST(MovesAsDrawn, LeverSwitchesStandAtTheEndClicked) {
  const LeverWindow windows[] = {
      {52,
       {{"sscmp_autoToggle_1", 5, 11},
        {"sscmp_sideToggle_1", 6, 11},
        {"sscmp_autoToggle_2", 12, 11},
        {"sscmp_sideToggle_2", 13, 11}}},
      {53, {{"sscmp_autoToggle", 5, 11}, {"sscmp_sideToggle", 6, 11}}},
      {67,
       {{"Phaser_A_ON_OFF", 6, 0},
        {"Phaser_B_ON_OFF", 9, 0},
        {"LFO1_SHAPE", 1, 0},
        {"LFO2_SHAPE", 3, 0},
        {"Phaser_B_SWEEP_LFO_LFO2", 10, 0},
        {"Phaser_B_SWEEP_NORM_REV", 11, 0}}},
  };
  for (const LeverWindow& lw : windows) {
    AddonsFixture f;
    QWidget* e = openEditor(f, lw.type);
    ASSERT_TRUE(e) << lw.type;
    for (const Lever& l : lw.levers) {
      SCOPED_TRACE(l.name);
      auto* w = e->findChild<QWidget*>(QLatin1String(l.name));
      ASSERT_TRUE(w);
      w->setProperty("frameDelay", 1);
      int written[2] = {-1, -1};
      for (End end : {kTop, kBottom}) {
        for (int start : {0, 1}) {
          f.consoleWrite(kEffectElement, kParam1 + l.param, 0, start);
          const int sixth = w->height() / 6;
          const QPoint at(w->width() / 2, end == kTop ? sixth : w->height() - 1 - sixth);
          QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
          ASSERT_TRUE(QTest::qWaitFor([&] { return !animating(w); }, 2000));
          f.settle();
          EXPECT_EQ(leverEnd(w->grab().toImage(), l.captionRows), end)
              << (end == kTop ? "top" : "bottom") << " clicked, from " << start;
          written[end] = f.model(kEffectElement, kParam1 + l.param, 0);
        }
      }
      EXPECT_NE(written[kTop], written[kBottom]);
    }
  }
}

// For each click scope k of a knob: a click in it sets the knob's k-th value,
// writes it, and the picture shown then points into that scope (the ray from
// the point the knob turns about through its pointer).
TEST(MovesAsDrawn, ScopedKnobsPointIntoTheScopeClicked) {
  const struct {
    int type;
    const char* name;
    int param;
  } dials[] = {{66, "cDialHighPrecision_STAGE", 6},
               {65, "cDialHighPrecision_MODE", 0},
               {67, "ModeDial", 12}};
  for (const auto& c : dials) {
    SCOPED_TRACE(c.name);
    AddonsFixture f;
    QWidget* e = openEditor(f, c.type);
    ASSERT_TRUE(e);
    auto* knob = e->findChild<CDialHighPrecision*>(QLatin1String(c.name));
    ASSERT_TRUE(knob);
    EXPECT_EQ(knob->minimum(), 0);
    EXPECT_EQ(knob->maximum(), 3);
    QRect scopes[4];
    QImage shown[4];
    for (int k = 0; k < 4; ++k) {
      scopes[k] = knob->property(qPrintable(QStringLiteral("effectivescope%1").arg(k + 1)))
                      .toRect()
                      .translated(-knob->pos());
      // Start from another value, so that the click has something to change.
      f.consoleWrite(kEffectElement, kParam1 + c.param, 0, (k + 2) % 4);
      QTest::mouseClick(knob, Qt::LeftButton, Qt::NoModifier, scopes[k].center());
      f.settle();
      EXPECT_EQ(knob->value(), k);
      EXPECT_EQ(f.model(kEffectElement, kParam1 + c.param, 0), k);
      shown[k] = knob->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // The pixel the knob turns about: the middle of its active area.
    const QRect active = knob->property("effective").toRect();
    ASSERT_TRUE(active.isValid());
    const QPointF hub(active.x() + active.width() / 2 + 0.5,
                      active.y() + active.height() / 2 + 0.5);
    for (int k = 0; k < 4; ++k)
      EXPECT_TRUE(rayCrosses(hub, pointerCentroid(shown, k), QRectF(scopes[k])))
          << "scope " << k + 1 << ": pointer at " << pointerCentroid(shown, k).x() << ", "
          << pointerCentroid(shown, k).y();
  }
}
