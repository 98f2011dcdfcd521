// The window frames: the decoration panel's areas, slots and deferred
// stretch, the switch guard's sizes and anchoring, the surround panel's
// pictures and its 6.1 signal.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "controls/DecorationPanel.h"
#include "tests/controls/Controls2TestSupport.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

// Places window frame widgets in a shown 400 x 300 parent and checks their geometry, painted
// pixels and signals. Colours are read at points counted from an edge, so each check names the
// area expected there. Resizing the parent drives the layout tests: the decoration panel follows
// once events are processed, the switch guard at once. The surround panel is checked by counting
// paints, which shows when a change redraws and when it does not.
class Frames : public ::testing::Test {
 protected:
  Frames() {
    parent.resize(400, 300);
    parent.show();
  }
  QWidget parent;
};

TEST_F(Frames, PanelAreas) {
  CDecorationPanel panel(&parent, "panel");
  panel.setGeometry(0, 0, 200, 300);
  panel.show();
  const QColor main(0x52, 0x5D, 0x73), column(0x7B, 0x79, 0x7B);
  EXPECT_EQ(main, pixelOf(&panel, QPoint(50, 100)));
  EXPECT_EQ(column, pixelOf(&panel, QPoint(200 - 10, 150)));
  EXPECT_EQ(QColor(Qt::black), pixelOf(&panel, QPoint(200 - 57, 100)));
  // The two lower slots are there from the start; the store switches add two upper ones, one of
  // which covers y 90.
  EXPECT_EQ(QList<int>({190, 223}), panel.slotRows());
  EXPECT_NE(column, pixelOf(&panel, QPoint(200 - 30, 195)));  // a slot
  EXPECT_EQ(column, pixelOf(&panel, QPoint(200 - 30, 90)));   // no upper slot
  // 5 acts like true: what counts is that the value is not zero.
  panel.setStoreSwVisible(5);
  EXPECT_EQ(4, panel.slotRows().size());
  EXPECT_NE(column, pixelOf(&panel, QPoint(200 - 30, 90)));
  panel.setStoreSwHidden(true);
  EXPECT_EQ(2, panel.slotRows().size());
  // Without the column the main colour reaches the right edge's black line.
  panel.setStoreSwVisible(true);
  panel.setArea2visible(false);
  EXPECT_TRUE(panel.slotRows().isEmpty());
  EXPECT_EQ(main, pixelOf(&panel, QPoint(200 - 10, 150)));
  EXPECT_EQ(main, pixelOf(&panel, QPoint(200 - 30, 90)));
  EXPECT_EQ(QColor(Qt::black), pixelOf(&panel, QPoint(199, 150)));
  EXPECT_EQ(main, pixelOf(&panel, QPoint(198, 150)));
  // Header and footer strips are textured, not the main colour.
  EXPECT_NE(main, pixelOf(&panel, QPoint(50, 3)));
  EXPECT_NE(main, pixelOf(&panel, QPoint(50, 296)));
}

TEST_F(Frames, PanelPressesAndDeferredStretch) {
  auto* panel = new CDecorationPanel(&parent, "panel");
  panel->show();
  QSignalSpy pressed(panel, &CDecorationPanel::mousePressed);
  sendMouse(panel, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(0, pressed.count());
  sendMouse(panel, QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_EQ(1, pressed.count());

  panel->setGeometry(10, 10, 50, 50);
  // Aligning takes effect at once and also moves the panel from (10, 10) to the parent's corner.
  panel->setAlignClient(true);
  EXPECT_EQ(QRect(0, 0, 400, 300), panel->geometry());
  // Made after the first stretch, so the single signal counted below belongs to the parent's
  // resize.
  QSignalSpy resized(panel, &CDecorationPanel::signalResized);
  parent.resize(500, 350);
  EXPECT_EQ(QSize(400, 300), panel->size());  // not before the event loop ran
  QApplication::processEvents();
  EXPECT_EQ(QSize(500, 350), panel->size());
  EXPECT_EQ(1, resized.count());
  // Once alignment is off the panel keeps its last size, 500 x 350, although the parent shrinks.
  panel->setAlignClient(false);
  parent.resize(450, 320);
  QApplication::processEvents();
  EXPECT_EQ(QSize(500, 350), panel->size());
  // A panel without parent follows nothing and paints as any other.
  CDecorationPanel alone(nullptr, "alone");
  alone.setAlignClient(true);
  alone.resize(100, 100);
  EXPECT_EQ(QColor(Qt::black), pixelOf(&alone, QPoint(99, 50)));
}

TEST_F(Frames, GuardSizesAndAnchoring) {
  CSwGuard small(&parent, "small");
  small.show();
  small.resize(200, 40);
  // The small guard takes the requested width but keeps a height of 14; below 8 the width is
  // raised to 8.
  EXPECT_EQ(QSize(200, 14), small.size());
  small.resize(2, 3);
  EXPECT_EQ(QSize(8, 14), small.size());
  CSwGuard big(&parent, "big");
  big.show();
  big.setGuardPixType(CSwGuard::BigGuard);
  big.resize(100, 100);
  // The big guard ignores the request and keeps the size of its picture.
  EXPECT_EQ(QSize(53, 21), big.size());
  EXPECT_EQ(QSize(53, 21), big.guardPixmap().size());

  big.move(30, 40);
  big.setAnchorBottom(true);
  // Anchoring replaces y with parent height - guard height - a margin of 10, here 269, and leaves
  // x at 30.
  EXPECT_EQ(QPoint(30, 300 - 21 - 10), big.pos());
  parent.resize(500, 400);
  // No events are processed in between: the guard moves within the parent's resize.
  EXPECT_EQ(QPoint(30, 400 - 21 - 10), big.pos());
  big.setAnchorRight(true);
  big.setAnchorMarginRight(5);
  // The right anchor sets x to 442; y keeps the 369 of the bottom anchor.
  EXPECT_EQ(QPoint(500 - 53 - 5, 369), big.pos());
  big.setSwVisible(false);
  EXPECT_FALSE(big.isVisible());
  // The small guard's frame and end caps.
  small.resize(40, 14);
  EXPECT_EQ(QColor(82, 85, 82), pixelOf(&small, QPoint(10, 0)));
  EXPECT_EQ(QColor(Qt::black), pixelOf(&small, QPoint(10, 13)));
}

TEST_F(Frames, SurroundPanelPictures) {
  CSurroundPanel panel(&parent, "surround");
  panel.show();
  EXPECT_EQ(QSize(430, 482), panel.size());
  PaintCounter paints(&panel);
  QSignalSpy is61(&panel, &CSurroundPanel::is61CH);
  // Discards the paints made so far, so that later counts start at zero.
  paints.take();
  panel.setImage61(solid(430, 482, Qt::red));
  EXPECT_EQ(0, paints.take());  // mode 0 shows another picture
  panel.changeSurroundMode(3);
  EXPECT_EQ(1, paints.take());
  ASSERT_FALSE(is61.isEmpty());
  EXPECT_TRUE(is61.last().at(0).toBool());
  const int before = is61.count();
  panel.repaint();
  // Painting itself emits the signal, so a plain repaint repeats it with the mode unchanged.
  EXPECT_EQ(before + 1, is61.count());
  EXPECT_TRUE(is61.last().at(0).toBool());
  EXPECT_EQ(1, paints.take());
  panel.setImage51(solid(430, 482, Qt::blue));
  // The panel is showing the 6.1 picture, so a new 5.1 picture is stored without a redraw and
  // appears when mode 2 is chosen.
  EXPECT_EQ(0, paints.take());
  panel.changeSurroundMode(4);
  // After 4 the panel reports the 6.1 mode and still shows that picture.
  EXPECT_EQ(CSurroundPanel::T6_1Channel, panel.sorroundMode());
  EXPECT_EQ(QColor(Qt::red), pixelOf(&panel, QPoint(10, 10)));
  panel.changeSurroundMode(2);
  EXPECT_EQ(QColor(Qt::blue), pixelOf(&panel, QPoint(10, 10)));
  EXPECT_FALSE(is61.last().at(0).toBool());
}

}  // namespace
