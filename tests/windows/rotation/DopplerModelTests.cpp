// The auto-doppler proxy, field model and pitch graph on the real server:
// decoding and encoding of the path parameters, the sound-source position,
// sampling once per video frame, zoom and fit, the curve code rules, and
// the pitch of an approaching source.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "tests/support/TextFit.h"
#include "tests/windows/rotation/DopplerFixture.h"
#include "windows/rotation/AutoDoppler.h"
#include "windows/rotation/AutoDopplerField.h"
#include "windows/rotation/AutoDopplerHelpers.h"
#include "server/Utilities.h"
#include "windows/rotation/PitchGraph.h"

using AutoDopplerHelpers::Point;

namespace {

class DopplerModel : public ::testing::Test, public DopplerFixture {};

TEST_F(DopplerModel, ProxyDecodesAndWritesThePathParameters) {
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  AutoDopplerHelpers::CATDPMemProxy& p = w->proxy();
  EXPECT_EQ(0, p.getMemAPIunitNumber());
  p.setOffsetPoint(Point(-0.9, 10.7));
  settle();
  EXPECT_EQ(3199, fx(20));
  EXPECT_EQ(3210, fx(21));
  p.setAngle(-90.5);
  settle();
  EXPECT_EQ(89, fx(22));
  const struct {
    int x, y;
    Point read;
  } transits[] = {{0, 0, {0, 50}}, {0, 6500, {0, 100}}, {6500, 0, {100, 50}}};
  for (const auto& t : transits) {
    setFx(42, t.x);
    setFx(43, t.y);
    EXPECT_EQ(t.read, p.getTransitPoint()) << t.x << "," << t.y;
  }
  p.setTransitPoint(Point(0, 50));
  settle();
  EXPECT_EQ(6400, fx(42));
  EXPECT_EQ(6450, fx(43));
  setFx(22, 0);
  EXPECT_EQ(-180, p.getAngle());
}

TEST_F(DopplerModel, CurveCodesSurviveDecodeAndEncode) {
  // Decoding then truncating turned some codes into one less; every code
  // comes back unchanged.
  for (int r = 0; r <= 128; ++r)
    EXPECT_EQ(r, AutoDopplerHelpers::encodeCurve(AutoDopplerHelpers::decodeCurve(r))) << r;
  EXPECT_EQ(0, AutoDopplerHelpers::decodeCurve(64));
  EXPECT_EQ(64, AutoDopplerHelpers::encodeCurve(0));
  EXPECT_DOUBLE_EQ(-AutoDopplerHelpers::decodeCurve(63), AutoDopplerHelpers::decodeCurve(65));
  EXPECT_NEAR(-0.0025, AutoDopplerHelpers::decodeCurve(0), 1e-12);
  // Drags: inside the dead zone along the axis the stored code stays.
  for (int code : {2, 10, 12, 34, 36})
    EXPECT_EQ(code, CAutoDopplerField::curveCodeFor(1.0, 50, 1.38, code)) << code;
  EXPECT_EQ(64, CAutoDopplerField::curveCodeFor(100, 1.0, 1.38, 20));  // on the local x axis
  EXPECT_EQ(117, CAutoDopplerField::curveCodeFor(100, 10, 200 * 1.7 / 247, 64));
  EXPECT_EQ(270, CAutoDopplerField::angleCodeFor(10, 0, true));
  EXPECT_EQ(90, CAutoDopplerField::angleCodeFor(10, 0, false));
  EXPECT_EQ(180, CAutoDopplerField::angleCodeFor(0, -5, false));
  EXPECT_EQ(360, CAutoDopplerField::angleCodeFor(0, -5, true));
}

TEST_F(DopplerModel, TheServerHoldsTheEditorsRanges) {
  const struct {
    int raw, max;
  } rows[] = {{16, 127}, {18, 100}, {19, 100}, {22, 360}, {23, 128}, {28, 100}, {29, 100}};
  for (const auto& r : rows) EXPECT_EQ(r.max, server->getIndParamMax(87, r.raw, 0)) << r.raw;
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  w->proxy().setCurve(500);
  w->proxy().setAngle(400);
  settle();
  EXPECT_EQ(128, fx(23));
  EXPECT_EQ(360, fx(22));
}

TEST_F(DopplerModel, SpeedIndexIsClampedWhateverTheParameterHolds) {
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  // A type change or the console may leave any 14-bit value in raw 16.
  server->setIndParamAndDirty(87, 16, ~0, 5000, server->dirtyAllWOsmFlags());
  settle();
  EXPECT_EQ(1000, w->proxy().getSpeed());
  server->setIndParamAndDirty(87, 16, ~0, 33, server->dirtyAllWOsmFlags());
  EXPECT_EQ(42, w->proxy().getSpeed());
  EXPECT_EQ(3, AutoDopplerHelpers::speedOfIndex(-7));
  w->cAutoDopplerField1->calcFieldArea();  // samples at the clamped speed
}

TEST_F(DopplerModel, SoundSourcePointFollowsTheReportedFrame) {
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  AutoDopplerHelpers::CATDPMemProxy& p = w->proxy();
  std::deque<Point>& buffer = AutoDopplerHelpers::getSoundSourcePosBuffer(0);
  buffer.clear();
  setFx(24, 0);
  setFx(46, 3);
  EXPECT_EQ(Point(0, 0), p.getSoundSourcePoint());  // nothing sampled yet
  buffer = {Point(1, 1), Point(2, 2), Point(3, 3)};
  setFx(46, 1);
  EXPECT_EQ(Point(2, 2), p.getSoundSourcePoint());
  setFx(46, 9);  // beyond the buffer: the last sample
  EXPECT_EQ(Point(3, 3), p.getSoundSourcePoint());
  buffer[2] = Point(7, 7);  // same frame: the remembered point
  EXPECT_EQ(Point(3, 3), p.getSoundSourcePoint());
  setFx(24, 2);  // return to zero: the first sample, frame written 0
  EXPECT_EQ(Point(1, 1), p.getSoundSourcePoint());
  settle();
  EXPECT_EQ(0, fx(46));
  setFx(24, 1);  // play, waiting for the time-code trigger
  setFx(32, 0x2000);
  setFx(46, 2);
  EXPECT_EQ(Point(1, 1), p.getSoundSourcePoint());
  settle();
  EXPECT_EQ(0, fx(46));
}

TEST_F(DopplerModel, SamplingOncePerVideoFrame) {
  straightPath();
  setFx(16, 103);  // 300 km/h
  setTime(34, 6000);
  setTime(32, 6000 - 599);
  setTime(36, 6000 + 19);
  setFx(42, 6400 + 100);
  setFx(43, 6400);
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  CAutoDopplerField* f = w->cAutoDopplerField1;
  f->calcPoints();
  const std::deque<Point>& b = AutoDopplerHelpers::getSoundSourcePosBuffer(0);
  ASSERT_EQ(30u, b.size());  // ks -29, ke 0
  EXPECT_EQ(Point(100, 0), b.back());
  EXPECT_TRUE(f->endReached());
  EXPECT_TRUE(f->startReached());
  EXPECT_EQ(Point(100, 0), f->getEndPoint());
  // 300 km/h at 30 fps: 27.8 tenths of a metre per frame, toward +x.
  EXPECT_NEAR(100 - 29 * 10000.0 / 108000 * 300, b.front().x, 1.5);
  // Start = transit = end: the transit sample alone.
  setTime(32, 6000);
  setTime(36, 6000);
  f->calcPoints();
  EXPECT_EQ(1u, b.size());
  EXPECT_EQ(f->getStartPoint(), f->getEndPoint());
  // A frame setting outside 0-5 samples nothing beyond the transit.
  setTime(36, 9000);
  consoleWrite(210, 4, 0, 9);
  f->calcPoints();
  EXPECT_EQ(1u, b.size());
}

TEST_F(DopplerModel, ZoomLevelsAndFit) {
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  CAutoDopplerField* f = w->cAutoDopplerField1;
  const struct {
    double v, scale, area, grid;
    int level;
  } rows[] = {{100, 64, 200, 25, 0}, {0, 1, 12800, 1600, 6}, {50, 8, 1600, 200, 3}};
  for (const auto& r : rows) {
    f->setZoom(r.v);
    EXPECT_DOUBLE_EQ(r.scale, f->scale()) << r.v;
    EXPECT_DOUBLE_EQ(r.area, f->areaSize()) << r.v;
    EXPECT_DOUBLE_EQ(r.grid, f->gridInterval()) << r.v;
    EXPECT_EQ(r.level, f->zoomLevel()) << r.v;
  }
  setFx(42, 6400);
  setFx(43, 6450);
  f->setStartPoint(Point(-1500, 20));
  f->setEndPoint(Point(1200, 30));
  QSignalSpy spy(f, SIGNAL(setZoomSlider(int)));
  f->zoomFitAct();
  ASSERT_EQ(1, spy.count());
  EXPECT_EQ(34, spy.at(0).at(0).toInt());
  EXPECT_EQ(34, w->cFaderImages_ZOOM->value());
  EXPECT_EQ(4, f->zoomLevel());
  EXPECT_NEAR(3112.5, f->areaSize(), 0.5);
  // The listener maps to (144, 142); the origin handle is hit at (145, 145).
  straightPath();
  f->setZoom(100);
  f->calcFieldArea();
  EXPECT_EQ(QPoint(144, 142), f->logicalToDevice(Point(0, 0)));
  EXPECT_EQ(CAutoDopplerField::OffsetHandle, f->getHandleTypeFromPos(QPoint(145, 145)));
  EXPECT_EQ(CAutoDopplerField::NoHandle, f->getHandleTypeFromPos(QPoint(10, 145)));
  EXPECT_NEAR(37.25, f->curveHandle2Point().x, 0.01);
  EXPECT_FALSE(f->setAirAbsorption(101));
  EXPECT_TRUE(f->setAirAbsorption(100));
  EXPECT_EQ(10, f->getBGPatternNo());
}

TEST_F(DopplerModel, FitHoldsThePointsAtTheEndOfAFactorsRange) {
  // A factor's fader value shows a little less than the factor's range: a point there takes the
  // next wider view, and beyond the widest factor's value the fader's end.
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  CAutoDopplerField* f = w->cAutoDopplerField1;
  setFx(42, 6400);
  setFx(43, 6450);
  const struct {
    double startX;
    int value;
  } rows[] = {{-1500, 34}, {-1590, 17}, {-90, 101}, {-99, 84}, {-6300, 0}};
  for (const auto& r : rows) {
    f->setStartPoint(Point(r.startX, 20));
    f->setEndPoint(Point(60, 30));
    QSignalSpy spy(f, SIGNAL(setZoomSlider(int)));
    f->zoomFitAct();
    ASSERT_EQ(1, spy.count()) << r.startX;
    EXPECT_EQ(r.value, spy.at(0).at(0).toInt()) << r.startX;
    for (const Point& p : {f->getStartPoint(), f->getTransitPoint(), f->getEndPoint()})
      EXPECT_TRUE(CAutoDopplerField::DAreaRect.contains(f->logicalToDevice(p)))
          << r.startX << ": " << p.x << "," << p.y;
  }
}

TEST_F(DopplerModel, TransitTexts) {
  EXPECT_EQ(QStringLiteral("123.4"), CAutoDopplerField::distanceText(1234));
  EXPECT_EQ(QStringLiteral("---"), CAutoDopplerField::bearingText(45, 0));
  EXPECT_EQ(QStringLiteral("-45"), CAutoDopplerField::bearingText(-45, 141));
  setFx(42, 6400 - 100);
  setFx(43, 6400 + 100);
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  w->cAutoDopplerField1->calcFieldArea();
  EXPECT_EQ(-45, w->cAutoDopplerField1->transitBearing());
  EXPECT_EQ(141, w->cAutoDopplerField1->transitDistance());
}

// The transit's numbers at their widest (the bearing's minus and three
// digits, the farthest distance), each drawn whole beside its unit, apart
// from the picture's labels ("-179" is condensed to keep clear of
// "TRANSIT"; the distance keeps a word's gap after "DEG", whose ink ends at
// x 139, as wide as the one between the bearing and "DEG").
TEST_F(DopplerModel, TransitNumbersAreWholeAtTheirWidest) {
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  CAutoDopplerField* f = w->cAutoDopplerField1;
  const int high = server->getIndParamMax(87, 42, 0), low = server->getIndParamMin(87, 42, 0);
  QStringList shown;
  const int across[] = {low, (low + 6400) / 2, 6399, 6400, 6401, (high + 6400) / 2, high};
  for (int x : across)
    for (int y : across) {
      setFx(42, x);
      setFx(43, y);
      f->calcFieldArea();
      for (const TDrawnText& t : f->drawnTexts()) shown << t.text;
      EXPECT_EQ("", describe(textFitMisses(f)).toStdString()) << x << "," << y;
      const TDrawnText distance = f->drawnTexts().value(1);
      EXPECT_GE(inkOfDrawnText(distance.font, distance.field, distance.align, distance.text).left(),
                144)
          << distance.text.toStdString();
    }
  EXPECT_TRUE(shown.contains(QStringLiteral("-179"))) << shown.join(' ').toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("---"))) << shown.join(' ').toStdString();
}

TEST_F(DopplerModel, PitchOfAnApproachingSource) {
  // Straight toward the listener along +y at 1000 km/h, before the transit.
  setFx(20, 3200);
  setFx(21, 3200);
  setFx(22, 270);  // angle 90: the source moves toward -y
  setFx(23, 64);
  setFx(16, 127);
  setFx(17, 1);
  setFx(42, 6400);
  setFx(43, 6400 + 3000);
  setTime(32, 0);
  setTime(34, 3000);
  setTime(36, 3000);
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  w->callAutodopplerField();
  CPitchGraph* g = w->PitchGraph;
  for (int i = 0; i < CPitchGraph::Columns; ++i) ASSERT_EQ(4, g->row(i)) << i;
  EXPECT_EQ(103, g->transitColumn());
  // The Doppler switch off: the flat centre row.
  setFx(17, 0);
  w->callPitchGraph();
  EXPECT_EQ(32, g->row(50));
  // The window's picture marks that row with a line across the graph's face.
  const QImage face =
      NS_Utilities::loadPixmap(QStringLiteral(":/images/AutoDoppler/atdp_bak_all.png")).toImage();
  ASSERT_FALSE(face.isNull());
  for (int x : {2, 50, 100}) {
    const QPoint at = g->geometry().topLeft() + QPoint(x, g->row(50));
    EXPECT_NE(face.pixel(at), face.pixel(at - QPoint(0, 1))) << x;
    EXPECT_EQ(face.pixel(at - QPoint(0, 1)), face.pixel(at + QPoint(0, 1))) << x;
  }
  setTime(36, 6000);
  w->callPitchGraph();
  EXPECT_EQ(51, g->transitColumn());
  EXPECT_EQ(25, CPitchGraph::framesOfMovement(601, 25));
}

TEST_F(DopplerModel, AfterTransitSamplingAndPolylineMarkers) {
  straightPath();
  setFx(16, 103);  // 300 km/h: 27.8 tenths of a metre per frame at 30 fps
  setFx(42, 6400);
  setFx(43, 6400);
  setTime(34, 0);
  setTime(32, 600);   // start 30 frames after the transit
  setTime(36, 1200);  // end 60 frames after it
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  CAutoDopplerField* f = w->cAutoDopplerField1;
  f->setZoom(0.0);
  f->calcFieldArea();
  const std::deque<Point>& b = AutoDopplerHelpers::getSoundSourcePosBuffer(0);
  EXPECT_EQ(31u, b.size());  // frames 30..60
  EXPECT_TRUE(f->startReached());
  EXPECT_TRUE(f->endReached());
  EXPECT_NEAR(30 * 10000.0 / 108000 * 300, b.front().x, 1.5);
  EXPECT_LT(b.front().x, b.back().x);
  // The start and end markers are vertices of the drawn path.
  const QVector<QPoint>& line = f->parabolaPolyline();
  EXPECT_TRUE(line.contains(f->logicalToDevice(f->getStartPoint())));
  EXPECT_TRUE(line.contains(f->logicalToDevice(f->getEndPoint())));
  EXPECT_LE(line.size(), 28000 / 50 + 2);
}

TEST_F(DopplerModel, TwoMinuteSpanRuleOfTransitAndEnd) {
  straightPath();
  setTime(32, 0);
  setTime(34, 3000);
  setTime(36, 72000);
  AutoDoppler* w = open(0);
  ASSERT_TRUE(w);
  std::deque<Point>& b = AutoDopplerHelpers::getSoundSourcePosBuffer(0);
  b.clear();
  w->transitTimeChanged();  // span of exactly 72,000: no recomputation
  EXPECT_TRUE(b.empty());
  w->endTimeChanged();  // ... but the end recomputes at 72,000
  EXPECT_FALSE(b.empty());
}

}  // namespace
