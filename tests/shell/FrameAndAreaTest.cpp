// The frame widget and palette helpers, the document area's tiling and
// wheel rule, the fitting sub-window and the window commands that need no
// window factory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QWheelEvent>

#include "shell/EditorMdiArea.h"
#include "shell/EditorMdiSubWindow.h"
#include "shell/Frame.h"
#include "shell/WindowSeam.h"

namespace {

// Renders with DrawChildren alone, leaving out DrawWindowBackground, so a pixel the widget does
// not paint itself keeps alpha 0. The tests below read that alpha as "nothing drawn here".
QImage render(QWidget& w) {
  QImage image(w.size(), QImage::Format_ARGB32);
  // A new QImage holds uninitialised memory; without this fill the alpha checks would read
  // garbage.
  image.fill(Qt::transparent);
  w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

TEST(Frame, DrawsARoundedRectangleOrItsPictureOnly) {
  CFrame frame(nullptr);
  frame.setAttribute(Qt::WA_NoSystemBackground);
  frame.resize(100, 60);
  EXPECT_EQ(frame.xRnd(), 25u);
  EXPECT_EQ(frame.yRnd(), 25u);
  frame.setinsideColor(QColor(200, 30, 40));
  QImage img = render(frame);
  // Filled in the middle and along the straight edges, the corners left out.
  EXPECT_EQ(img.pixelColor(50, 30), QColor(200, 30, 40));
  // One pixel below the top edge and halfway along it, clear of the rounding at both ends.
  EXPECT_EQ(img.pixelColor(50, 1), QColor(200, 30, 40));
  EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0);
  EXPECT_EQ(img.pixelColor(99, 59).alpha(), 0);

  // 100 and more are ignored; 0 and 0 draw nothing at all.
  frame.setxRnd(100);
  // A value out of range is dropped, not clamped: the earlier 25 stays.
  EXPECT_EQ(frame.xRnd(), 25u);
  frame.setxRnd(0);
  frame.setyRnd(0);
  img = render(frame);
  EXPECT_EQ(img.pixelColor(50, 30).alpha(), 0);

  // A picture is drawn at (0, 0), at its own size, whatever the colour.
  QPixmap picture(40, 20);
  picture.fill(QColor(10, 120, 10));
  // One rounding above zero ends the draw-nothing case, so the clear pixel at (60, 40), outside
  // the 40 by 20 picture, shows that the picture replaces the fill. Its solid (0, 0) shows that
  // the corners are not cut from it.
  frame.setxRnd(25);
  frame.setPaletteBackgroundPixmap(picture);
  img = render(frame);
  EXPECT_EQ(img.pixelColor(0, 0), QColor(10, 120, 10));
  EXPECT_EQ(img.pixelColor(39, 19), QColor(10, 120, 10));
  EXPECT_EQ(img.pixelColor(60, 40).alpha(), 0);

  frame.show();
  frame.setShown(false);
  EXPECT_TRUE(frame.isHidden());
  frame.setShown(true);
  EXPECT_FALSE(frame.isHidden());
  // The forms set them as properties.
  EXPECT_TRUE(frame.setProperty("yRnd", 40u));
  // yRnd was last set to 0, so 40 can only come from the property write reaching the setter.
  EXPECT_EQ(frame.yRnd(), 40u);
}

TEST(Frame, PaletteHelpersSetEveryColourGroup) {
  QLabel label(QStringLiteral("x"));
  widgetUtl::setPaletteForegroundColor(label, QColor(1, 2, 3));
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    EXPECT_EQ(label.palette().color(g, label.foregroundRole()), QColor(1, 2, 3));
  widgetUtl::setPaletteBackgroundColor(label, QColor(4, 5, 6));
  EXPECT_EQ(label.palette().color(QPalette::Disabled, label.backgroundRole()), QColor(4, 5, 6));
  // A picture becomes the background brush; a null one keeps the palette.
  QPixmap picture(8, 8);
  picture.fill(Qt::blue);
  // The null picture has to come before the real one: the colour set above is what shows that the
  // palette was kept.
  widgetUtl::setPaletteBackgroundPixmap(label, QPixmap());
  EXPECT_EQ(label.palette().brush(label.backgroundRole()).color(), QColor(4, 5, 6));
  widgetUtl::setPaletteBackgroundPixmap(label, picture);
  EXPECT_FALSE(
      label.palette().brush(QPalette::Inactive, label.backgroundRole()).texture().isNull());
  // Without auto-fill a child widget does not paint its own background brush, and the picture
  // would stay unseen.
  EXPECT_TRUE(label.autoFillBackground());
}

// ------------------------------------------------------------------ tiling

class Area : public ::testing::Test {
 protected:
  // The tiling tests compute their cells from this size. The area is shown because a sub-window
  // counts as visible only when its parents are.
  void SetUp() override {
    area.resize(1000, 700);
    area.show();
  }
  // The default QSize is invalid, so no minimum is set. The area owns the sub-window, which owns
  // the widget; tests delete neither.
  QMdiSubWindow* add(QSize minimum = QSize()) {
    auto* w = new QWidget;
    if (minimum.isValid()) w->setMinimumSize(minimum);
    QMdiSubWindow* sub = area.addSubWindow(w);
    sub->show();
    return sub;
  }
  EditorMdiArea area;
};

// Sizes read as columns by rows. A column is added first, then a row: 2 windows take 2x1, 3 take
// 2x2, 5 take 3x2, 7 take 3x3. No windows still give 1x1, never a zero.
TEST(TileGrid, ColumnsAndRowsGrowInTurn) {
  const QList<QPair<int, QSize>> rows = {{0, {1, 1}}, {1, {1, 1}},  {2, {2, 1}}, {3, {2, 2}},
                                         {4, {2, 2}}, {5, {3, 2}},  {6, {3, 2}}, {7, {3, 3}},
                                         {9, {3, 3}}, {10, {4, 3}}, {12, {4, 3}}};
  for (const auto& r : rows) EXPECT_EQ(EditorMdiArea::tileGrid(r.first), r.second) << r.first;
}

TEST_F(Area, FiveWindowsTileThreeByTwoAndHiddenOnesKeepTheirPlace) {
  QList<QMdiSubWindow*> subs;
  // Seven are made but only five count once one is minimised and one hidden: a 3x2 grid with cells
  // of 1000 / 3 = 333 by 700 / 2 = 350. Counting all seven would give three rows.
  for (int i = 0; i < 7; ++i) subs << add();
  subs[5]->showMinimized();
  subs[6]->hide();
  const QRect minimizedBefore = subs[5]->geometry();
  const QRect hiddenBefore = subs[6]->geometry();
  area.specificTileSubWindows();
  const QList<QPoint> at = {{0, 0}, {333, 0}, {666, 0}, {0, 350}, {333, 350}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(subs[i]->pos(), at[i]) << i;
    EXPECT_EQ(subs[i]->size(), QSize(333, 350)) << i;
  }
  EXPECT_EQ(area.activeSubWindow(), subs[4]);
  EXPECT_EQ(subs[5]->geometry(), minimizedBefore);
  EXPECT_EQ(subs[6]->geometry(), hiddenBefore);
}

TEST_F(Area, SmallAreasGiveCellsOfAtLeastAHundredAndMinimumsHold) {
  // Four windows make a 2x2 grid with steps of 150 / 2 = 75. Positions keep that step while sizes
  // are raised to 100, so neighbours overlap by 25 pixels.
  area.resize(150, 150);
  QList<QMdiSubWindow*> subs;
  for (int i = 0; i < 3; ++i) subs << add();
  subs << add();
  // This minimum exceeds even the raised cell, so the window outgrows it but still starts at its
  // grid position.
  subs[3]->setMinimumSize(180, 120);
  area.specificTileSubWindows();
  EXPECT_EQ(subs[0]->geometry(), QRect(0, 0, 100, 100));
  EXPECT_EQ(subs[1]->geometry(), QRect(75, 0, 100, 100));
  EXPECT_EQ(subs[2]->geometry(), QRect(0, 75, 100, 100));
  EXPECT_EQ(subs[3]->pos(), QPoint(75, 75));
  EXPECT_GE(subs[3]->width(), 180);
  EXPECT_GE(subs[3]->height(), 120);
}

TEST_F(Area, TheWheelScrollsOnlyOverTheBackground) {
  // QMdiArea keeps its scroll bars off by default; the window placed at y 2000 then gives the bar
  // a range.
  area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QMdiSubWindow* sub = add();
  sub->setGeometry(0, 0, 300, 300);
  QMdiSubWindow* far = add();
  far->setGeometry(0, 2000, 200, 200);
  QApplication::processEvents();
  QScrollBar* bar = area.verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  // Wheel events arrive at the widget under the pointer and travel up to
  // the area when nobody takes them.
  auto wheel = [&](QWidget* target, QPoint areaPos) {
    const QPoint global = area.mapToGlobal(areaPos);
    // An angle delta of -120 is one wheel notch down, which raises a vertical bar's value. The bar
    // therefore starts at 0, where it has room to move.
    QWheelEvent e(QPointF(target->mapFromGlobal(global)), QPointF(global), QPoint(),
                  QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
  };
  bar->setValue(0);
  wheel(sub->widget(), QPoint(100, 100));  // over the editor window
  EXPECT_EQ(bar->value(), 0);
  wheel(area.viewport(), QPoint(600, 400));  // over the empty background
  EXPECT_GT(bar->value(), 0);
}

// -------------------------------------------------------------- maximising

TEST_F(Area, MaximizeFitsTheWindowInsteadOfFillingTheArea) {
  auto* sub = new EditorMdiSubWindow(nullptr, Qt::WindowFlags());
  auto* editor = new QWidget;
  editor->setFixedSize(800, 600);
  sub->setWidget(editor);
  area.addSubWindow(sub);
  sub->show();
  sub->setFixedSize(800, 600);
  sub->move(50, 40);
  sub->showMaximized();
  EXPECT_FALSE(sub->isMaximized());
  // From (50, 40) the window ends at 850 by 640, inside the 1000 by 700 area, so it need not move.
  EXPECT_EQ(sub->geometry(), QRect(50, 40, 800, 600));

  area.resize(700, 500);
  sub->showMaximized();
  // The fixed size now exceeds the area both ways; the size holds and the position falls back to
  // the origin.
  EXPECT_EQ(sub->geometry(), QRect(0, 0, 800, 600));

  // A resizable window grows to its maximum or the area, not below its minimum.
  auto* grow = new EditorMdiSubWindow(nullptr, Qt::WindowFlags());
  grow->setWidget(new QWidget);
  area.addSubWindow(grow);
  grow->show();
  grow->setMinimumSize(200, 520);
  grow->setMaximumSize(600, 900);
  grow->move(30, 30);
  grow->showMaximized();
  // In the 700 by 500 area the width stops at the maximum, 600, and 30 + 600 still fits, so x
  // stays. The height would be the area's 500 but the minimum raises it to 520, which no longer
  // fits below y 30, so y becomes 0.
  EXPECT_EQ(grow->geometry(), QRect(30, 0, 600, 520));
}

TEST_F(Area, ResizeSubWindowFitsTheFrameAroundTheEditor) {
  EXPECT_FALSE(resizeSubWindow(nullptr));
  QWidget loose;
  // A widget that sits in no sub-window is refused just as null is.
  EXPECT_FALSE(resizeSubWindow(&loose));

  auto* fixed = new QWidget;
  fixed->setFixedSize(300, 200);
  QMdiSubWindow* sub = area.addSubWindow(fixed);
  sub->show();
  ASSERT_TRUE(resizeSubWindow(fixed));
  // The sub-window's margins hold its frame and title bar, so the editor's limits plus these
  // margins are the limits of the whole window.
  const QMargins m = sub->contentsMargins();
  const QSize framed(300 + m.left() + m.right(), 200 + m.top() + m.bottom());
  EXPECT_EQ(sub->minimumSize(), framed);
  EXPECT_EQ(sub->maximumSize(), framed);

  auto* free = new QWidget;
  free->setMinimumSize(100, 80);
  free->setMaximumSize(500, 400);
  QMdiSubWindow* sub2 = area.addSubWindow(free);
  sub2->show();
  // A size strictly between the limits, so the check on sub2's size can tell the editor's current
  // size from its minimum and maximum.
  free->resize(250, 150);
  ASSERT_TRUE(resizeSubWindow(free));
  const QMargins m2 = sub2->contentsMargins();
  const QSize extra(m2.left() + m2.right(), m2.top() + m2.bottom());
  EXPECT_EQ(sub2->minimumSize(), QSize(100, 80) + extra);
  EXPECT_EQ(sub2->maximumSize(), QSize(500, 400) + extra);
  EXPECT_EQ(sub2->size(), QSize(250, 150) + extra);
  EXPECT_TRUE(free->isEnabled());
}

// ------------------------------------------------- commands of the seam

TEST_F(Area, WindowCommandsWorkWithNothingBuilt) {
  IEditorWindows windows;
  for (int id : {0, 1, 11, 21, 23, 35, 36}) EXPECT_FALSE(windows.isBuilt(id)) << id;
  EXPECT_EQ(windows.editor_mixer_helper(-1, nullptr), nullptr);
  EXPECT_EQ(windows.open_any_editor(23, QRect(), -1), nullptr);
  // Without a document area every command is refused.
  add();
  windows.window_closeAll();
  EXPECT_EQ(area.subWindowList().size(), 1);

  // From here the commands have an area to act on; the window added earlier is still in it, so the
  // next four make five.
  windows.assignContext(&area);
  for (int i = 0; i < 4; ++i) add();
  windows.doTile();
  EXPECT_EQ(area.subWindowList().first()->pos(), QPoint(0, 0));
  windows.doCascade();
  windows.window_close();
  // Lets events posted by the close run before the windows are counted: five less the one closed
  // leaves four.
  QApplication::processEvents();
  EXPECT_EQ(area.subWindowList().size(), 4);
  windows.window_closeAll();
  QApplication::processEvents();
  EXPECT_TRUE(area.subWindowList().isEmpty());
  // The suppression count must be back at zero once the commands are done.
  EXPECT_EQ(windows.windowCommandSuppression(), 0);
  EXPECT_EQ(windows.pinnedEffectUnit(), -1);
}

}  // namespace
