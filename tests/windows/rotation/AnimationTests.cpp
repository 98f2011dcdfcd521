// The overlay animations: frame choice by elapsed time, turning back while
// playing, the figures' geometry, short figures, and the end of a play whose
// owner is hidden or gone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "windows/rotation/OverlayAnimation.h"

using AutoDopplerHelpers::CAnimation;
using AutoDopplerHelpers::CCircleSpreadAnimation;
using AutoDopplerHelpers::CLineStretchAnimation;

namespace {
// Widgets and painting need a QApplication before the first test body runs, and an environment's
// SetUp runs ahead of all tests.
class AnimationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // QApplication keeps references to argc and argv for its whole life, so they are static and
    // outlive this call.
    static int argc = 1;
    static char name[] = "test_windows_rotation_field";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
  }
};
// Registered during static initialisation, so no main of this test has to do it. GoogleTest owns
// and deletes the environment; the pointer itself is never read.
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new AnimationEnvironment);

// Fake clock in milliseconds, read by the animations through setClock. It stands still unless a
// test moves it, even while the event loop runs.
qint64 g_now = 0;

// An owner that draws one animation over nothing and counts its paints.
class OwnerView : public QWidget {
 public:
  CAnimation* animation = nullptr;
  int paints = 0;
  // Counts paints that began during a play, including the one that draws the last frame and ends
  // it.
  int framesDrawn = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    ++paints;
    if (!animation) return;
    QPainter p(this);
    // Read before draw(), because drawing the last frame ends the play and the flag would then
    // miss that frame.
    const bool playing = animation->isPlaying();
    animation->draw(&p);
    if (playing) ++framesDrawn;
  }
};

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Times passed to drawAt count from this value, so they equal the elapsed time only for a play
    // started before the clock moves.
    g_now = 1000;
    // The clock is static and shared by the animations, so TearDown clears it again for whatever
    // runs next.
    CAnimation::setClock([] { return g_now; });
    owner = std::make_unique<OwnerView>();
    owner->resize(64, 64);
    // The owner must be visible: a tick with a hidden owner ends the play.
    owner->show();
  }
  void TearDown() override { CAnimation::setClock(nullptr); }
  // Draws at a clock time, into an image, and returns the frame chosen (-1
  // when nothing was drawn).
  int drawAt(CAnimation& a, qint64 t) {
    g_now = 1000 + t;
    QImage image(64, 64, QImage::Format_ARGB32);
    QPainter p(&image);
    // Taken before draw() so that the closing frame is still reported, although the play is over
    // when draw() returns.
    const bool playing = a.isPlaying();
    a.draw(&p);
    return playing ? a.lastFrame() : -1;
  }
  std::unique_ptr<OwnerView> owner;
};
}  // namespace

TEST_F(AnimationTest, ForwardFramesFollowElapsedTimeAndEndAtTheLastFrame) {
  CCircleSpreadAnimation a(owner.get(), Qt::yellow, 1);
  // Radius 100 gives 100 frames over 200 ms, 2 ms each. At 150 ms that is the 75th frame, index
  // 74.
  a.play(200, QPoint(30, 30), 100, false);
  ASSERT_TRUE(a.isPlaying());
  EXPECT_EQ(a.frameCount(), 100);
  struct Step {
    qint64 t;
    int frame;
  };
  // Positions 0..2 ms show frame 0, just above 2 ms to 4 ms frame 1.
  for (const Step s : {Step{0, 0}, Step{2, 0}, Step{3, 1}, Step{4, 1}, Step{5, 2}, Step{150, 74}})
    EXPECT_EQ(drawAt(a, s.t), s.frame) << "at " << s.t << " ms";
  EXPECT_TRUE(a.isPlaying());
  // Drawing the last frame ends the play, here at 199 ms, before the full 200 ms have passed.
  EXPECT_EQ(drawAt(a, 199), 99);
  EXPECT_FALSE(a.isPlaying());
  // Idle: the owner's own drawing takes over.
  EXPECT_EQ(drawAt(a, 260), -1);
}

TEST_F(AnimationTest, ReverseFromIdleStartsAtTheFullFigure) {
  CCircleSpreadAnimation a(owner.get(), Qt::yellow, 1);
  // In reverse the position runs down from the duration: after 100 ms it is 200 - 100 = 100, which
  // is frame 49. Past zero it stays at frame 0 and stops.
  a.play(200, QPoint(30, 30), 100, true);
  EXPECT_EQ(a.position(), 200);
  EXPECT_EQ(drawAt(a, 0), 99);
  EXPECT_EQ(drawAt(a, 100), 49);
  EXPECT_TRUE(a.isPlaying());
  EXPECT_EQ(drawAt(a, 300), 0);
  EXPECT_FALSE(a.isPlaying());
}

TEST_F(AnimationTest, TurningBackWhilePlayingShrinksFromTheReachedSize) {
  CCircleSpreadAnimation a(owner.get(), Qt::yellow, 1);
  a.play(200, QPoint(30, 30), 100, false);
  EXPECT_EQ(drawAt(a, 50), 24);
  g_now = 1050;
  // A play called during a play keeps the position, 50, and only changes direction. Ten
  // milliseconds later it is 40, frame 19.
  a.play(200, QPoint(30, 30), 100, true);  // leaving the handle 50 ms later
  EXPECT_EQ(a.position(), 50);
  EXPECT_EQ(drawAt(a, 50), 24);  // never jumps to the full figure
  EXPECT_EQ(drawAt(a, 60), 19);
  // And forward again from there.
  g_now = 1060;
  // Forward from position 40, so 10 ms later it is back at 50 and frame 24.
  a.play(200, QPoint(30, 30), 100, false);
  EXPECT_EQ(drawAt(a, 70), 24);
}

TEST_F(AnimationTest, FigureGeometry) {
  CLineStretchAnimation line(owner.get(), Qt::yellow, 1);
  // The distance is 5 (a 3-4-5 triangle), hence 5 frames; frame 0 lies on the start point and
  // frame 4 on the end point.
  line.play(200, QPoint(10, 10), QPoint(13, 14), false);
  EXPECT_EQ(line.frameCount(), 5);
  EXPECT_EQ(line.frameEnd(0), QPoint(10, 10));
  EXPECT_EQ(line.frameEnd(2), QPoint(11, 12));  // (11.5, 12): exactly .5 rounds down
  EXPECT_EQ(line.frameEnd(4), QPoint(13, 14));
  CLineStretchAnimation back(owner.get(), Qt::yellow, 1);
  back.play(200, QPoint(10, 10), QPoint(4, 10), false);  // 7 frames, t = 1/6 per frame
  EXPECT_EQ(back.frameEnd(1), QPoint(9, 10));            // 9.0
  EXPECT_EQ(back.frameEnd(2), QPoint(8, 10));            // 8.0

  CCircleSpreadAnimation circle(owner.get(), Qt::yellow, 1);
  // Frame i has radius i + 1 around the centre: frame 0 is 2 pixels wide, frame 22 is 46 wide and
  // starts at 40 - 23 = 17.
  circle.play(150, QPoint(40, 30), 23, false);
  EXPECT_EQ(circle.frameRect(0), QRect(39, 29, 2, 2));
  EXPECT_EQ(circle.frameRect(22), QRect(17, 7, 46, 46));

  CCircleDegreeAnimation degree(owner.get(), Qt::yellow);
  degree.play(200, QPoint(100, 100), 40, 20, false);
  EXPECT_EQ(degree.frameCount(), 30);
  EXPECT_EQ(degree.frameRect(29), QRect(80, 90, 40, 20));
  EXPECT_EQ(degree.frameRect(0).size(), QSize(0, 0));
  // The height is cut the same way: 20 x 15/29 = 10.3 gives 10.
  EXPECT_EQ(degree.frameRect(15).size(), QSize(20, 10));  // 40 x 15/29 = 20.7
}

TEST_F(AnimationTest, FiguresDrawInTheirColour) {
  CLineStretchAnimation line(owner.get(), QColor(255, 255, 0), 1);
  line.play(200, QPoint(5, 20), QPoint(40, 20), false);
  QImage image(64, 64, QImage::Format_ARGB32);
  image.fill(Qt::black);
  {
    // The inner scope ends the painter before the pixels are read.
    QPainter p(&image);
    line.drawFrame(&p, line.frameCount() - 1);
  }
  EXPECT_EQ(image.pixelColor(5, 20), QColor(255, 255, 0));
  EXPECT_EQ(image.pixelColor(39, 20), QColor(255, 255, 0));
  EXPECT_EQ(image.pixelColor(20, 22), QColor(Qt::black));
}

// Such a figure has no steps to spread over time, so the first draw must show it at full size and
// finish, in reverse too.
TEST_F(AnimationTest, FiguresOfFewerThanTwoFramesDrawWholeAndStop) {
  struct Case {
    const char* what;
    std::function<void(CLineStretchAnimation&)> play;
    QPoint end;
  };
  const Case cases[] = {
      {"one pixel",
       [](CLineStretchAnimation& l) {
         l.play(150, {5, 5}, {6, 5}, false);
       },
       {6, 5}},
      {"no length",
       [](CLineStretchAnimation& l) {
         l.play(150, {5, 5}, {5, 5}, false);
       },
       {5, 5}},
      {"reverse",
       [](CLineStretchAnimation& l) {
         l.play(150, {5, 5}, {6, 6}, true);
       },
       {6, 6}},
      {"no time",
       [](CLineStretchAnimation& l) {
         l.play(0, {5, 5}, {30, 5}, false);
       },
       {30, 5}},
  };
  for (const Case& c : cases) {
    CLineStretchAnimation line(owner.get(), Qt::yellow, 1);
    c.play(line);
    // Even a line without length starts playing; only the draw ends it. Otherwise drawAt would
    // return -1, which is no frame for frameEnd.
    ASSERT_TRUE(line.isPlaying()) << c.what;
    const int frame = drawAt(line, 0);
    EXPECT_EQ(line.frameEnd(frame), c.end) << c.what;
    EXPECT_FALSE(line.isPlaying()) << c.what;
  }
  CCircleDegreeAnimation small(owner.get(), Qt::yellow);
  small.play(200, QPoint(10, 10), 2, 1, false);  // 1.5 -> 1 frame
  drawAt(small, 0);
  EXPECT_EQ(small.frameRect(small.lastFrame()).size(), QSize(2, 1));
  EXPECT_FALSE(small.isPlaying());
}

TEST_F(AnimationTest, AHiddenOrDeletedOwnerEndsThePlay) {
  CCircleSpreadAnimation a(owner.get(), Qt::yellow, 1);
  a.play(200, QPoint(30, 30), 23, false);
  a.requestDraw();  // a tick while shown keeps playing
  EXPECT_TRUE(a.isPlaying());
  owner->hide();
  a.requestDraw();
  EXPECT_FALSE(a.isPlaying());
  owner->show();
  EXPECT_EQ(drawAt(a, 10), -1);  // nothing left over when shown again

  // The real 1 ms timer reaches the same end.
  a.play(200, QPoint(30, 30), 23, true);
  // The fake clock stands still and this owner draws no animation, so only the timer noticing the
  // hidden owner can end this play.
  owner->hide();
  QTRY_VERIFY_WITH_TIMEOUT(!a.isPlaying(), 5000);

  // A raw pointer, so the owner can be destroyed in the middle of a play; the next tick must
  // notice this without touching the dead widget.
  auto* gone = new QWidget;
  gone->show();
  CLineStretchAnimation line(gone, Qt::yellow, 1);
  line.play(150, QPoint(0, 0), QPoint(20, 0), false);
  delete gone;
  line.requestDraw();
  EXPECT_FALSE(line.isPlaying());
}

TEST_F(AnimationTest, OwnerIsRepaintedUntilTheEndThenOnceWithoutTheFigure) {
  CCircleSpreadAnimation a(owner.get(), Qt::yellow, 1);
  owner->animation = &a;
  EXPECT_TRUE(QTest::qWaitForWindowExposed(owner.get()));
  // Flushes the paints caused by showing the window, so that they are not counted below.
  QCoreApplication::processEvents();
  owner->paints = 0;
  a.play(150, QPoint(30, 30), 10, false);
  // The clock is frozen, so the play cannot run out before the timer's repaint request has reached
  // paintEvent.
  QTRY_VERIFY_WITH_TIMEOUT(owner->framesDrawn > 0, 5000);
  g_now += 1000;  // past the end
  QTRY_VERIFY_WITH_TIMEOUT(!a.isPlaying(), 5000);
  QTest::qWait(20);  // the closing repaint, without the figure
  // Snapshot after the closing repaint; both counters must be unchanged after another 20 ms of
  // event loop.
  const int drawn = owner->framesDrawn;
  const int paints = owner->paints;
  QTest::qWait(20);
  // Idle costs nothing: no more repaint requests.
  EXPECT_EQ(owner->framesDrawn, drawn);
  EXPECT_EQ(owner->paints, paints);
  // The animation is a local and dies before the owner, whose paintEvent would otherwise follow a
  // dangling pointer.
  owner->animation = nullptr;
}
