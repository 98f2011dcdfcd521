// The sliding drawer: steps, states and signals of opening and closing,
// setOpen during an animation, and painting with pictures of other sizes.
#include <gtest/gtest.h>

#include <QStringList>

#include "controls/AnimMenu.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

// Advances a CAnimMenu by hand: the tests start an animation, call animProc themselves and compare
// slide position, painted pixels and emitted signals. The three pictures have the same size but
// different colours, so one pixel tells which is showing: green open, red moving, blue closed.
// Both signals append to one log, which therefore also checks their order relative to each other.
// States are logged as numbers: 0 is Closed, 1 Opening, 2 Open, and 3 the slide back to closed.
class Drawer : public ::testing::Test {
 protected:
  Drawer() : drawer(nullptr, "drawer") {
    drawer.setOpenImage(solid(298, 40, Qt::green));
    drawer.setMoveImage(solid(298, 40, Qt::red));
    drawer.setCloseImage(solid(298, 40, Qt::blue));
    QObject::connect(&drawer, &CAnimMenu::stateChanged, [this](CAnimMenu::AnimWindowStatus s) {
      log << QStringLiteral("state %1").arg(s);
    });
    QObject::connect(&drawer, &CAnimMenu::showMenu,
                     [this](bool b) { log << QStringLiteral("menu %1").arg(b); });
  }
  // The step interval is static, so the 1 set by RunsOnItsTimer would otherwise carry over into
  // later tests.
  ~Drawer() override { CAnimMenu::setStepInterval(20); }
  // Runs animation steps until the timer stops; returns their number.
  int runSteps() {
    int steps = 0;
    // The cap of 1000 turns an animation that never ends into a wrong step count instead of a
    // hang.
    while (drawer.isAnimating() && steps < 1000) {
      drawer.animProc();
      ++steps;
    }
    return steps;
  }
  CAnimMenu drawer;
  QStringList log;
};

TEST_F(Drawer, OpensAndClosesInSteps) {
  EXPECT_EQ(QSize(298, 40), drawer.size());
  drawer.startAnimation();
  EXPECT_EQ(CAnimMenu::Opening, drawer.animStatus());
  // Each step moves 2 rows and the slide ends past the 40-row height, at 42, hence 21 steps and
  // not 20.
  EXPECT_EQ(21, runSteps());
  EXPECT_EQ(42, drawer.slidePosition());
  EXPECT_EQ(QStringList({"state 1", "state 2", "menu 1"}), log);
  EXPECT_EQ(QColor(Qt::green), pixelOf(&drawer, QPoint(5, 5)));

  log.clear();
  drawer.startAnimation();
  // Closing reports the menu as hidden at its start, while opening reports it as shown at its end.
  EXPECT_EQ(QStringList({"menu 0", "state 3"}), log);
  EXPECT_EQ(21, runSteps());
  EXPECT_EQ(0, drawer.slidePosition());
  EXPECT_EQ(QStringList({"menu 0", "state 3", "state 0"}), log);
  EXPECT_EQ(QColor(Qt::blue), pixelOf(&drawer, QPoint(5, 5)));
}

TEST_F(Drawer, SecondStartKeepsTheDirection) {
  drawer.startAnimation();
  for (int i = 0; i < 5; ++i) drawer.animProc();
  drawer.startAnimation();
  EXPECT_EQ(CAnimMenu::Opening, drawer.animStatus());
  // The five steps already made count: 5 + 16 = 21, so the second start neither restarted nor
  // reversed the slide.
  EXPECT_EQ(16, runSteps());
  EXPECT_EQ(CAnimMenu::Open, drawer.animStatus());
  EXPECT_EQ(QStringList({"state 1", "state 2", "menu 1"}), log);
}

TEST_F(Drawer, SetOpenDuringOpeningSlidesBackAndOpens) {
  drawer.startAnimation();
  for (int i = 0; i < 5; ++i) drawer.animProc();
  drawer.setOpen(true);
  EXPECT_TRUE(drawer.isAnimating());
  // Five steps had reached 10; setOpen jumps to the full 40 rows and slides down to 0 from there.
  EXPECT_EQ(40, drawer.slidePosition());
  drawer.animProc();
  EXPECT_EQ(38, drawer.slidePosition());
  // The moving picture slides back up: its bottom 38 rows at the top.
  EXPECT_EQ(QColor(Qt::red), pixelOf(&drawer, QPoint(5, 37)));
  EXPECT_EQ(QColor(Qt::blue), pixelOf(&drawer, QPoint(5, 38)));
  // 38 rows at 2 per step.
  EXPECT_EQ(19, runSteps());
  EXPECT_EQ(0, drawer.slidePosition());
  // The menu is announced twice but the Open state once.
  EXPECT_EQ(QStringList({"state 1", "state 2", "menu 1", "menu 1"}), log);
  EXPECT_EQ(QColor(Qt::green), pixelOf(&drawer, QPoint(5, 5)));

  // Without animation: straight to closed and back.
  log.clear();
  drawer.setOpen(false);
  EXPECT_EQ(QStringList({"state 0", "menu 0"}), log);
  EXPECT_EQ(CAnimMenu::Closed, drawer.animStatus());
}

TEST_F(Drawer, PicturesOfOtherSizesPaintInsideThemselves) {
  drawer.setMoveImage(solid(298, 20, Qt::red));
  drawer.setCloseImage(solid(298, 40, Qt::blue));
  EXPECT_EQ(QSize(298, 40), drawer.size());
  drawer.startAnimation();
  for (int i = 0; i < 15; ++i) drawer.animProc();  // position 30
  EXPECT_EQ(30, drawer.slidePosition());
  // The moving picture has 20 rows: row 19 is its last, rows 20 to 29 have nothing of it to show,
  // and the closed picture begins at the slide position.
  EXPECT_EQ(QColor(Qt::red), pixelOf(&drawer, QPoint(5, 19)));
  EXPECT_NE(QColor(Qt::red), pixelOf(&drawer, QPoint(5, 25)));
  EXPECT_EQ(QColor(Qt::blue), pixelOf(&drawer, QPoint(5, 30)));
  // A null open picture shows nothing once open.
  drawer.setOpenImage(QPixmap());
  runSteps();
  EXPECT_EQ(CAnimMenu::Open, drawer.animStatus());
  EXPECT_EQ(QColor(Qt::transparent), pixelOf(&drawer, QPoint(5, 5)));
}

TEST_F(Drawer, RunsOnItsTimer) {
  CAnimMenu::setStepInterval(1);
  drawer.startAnimation();
  EXPECT_TRUE(waitFor([&] { return drawer.animStatus() == CAnimMenu::Open; }));
  EXPECT_EQ(QStringList({"state 1", "state 2", "menu 1"}), log);
}

}  // namespace
