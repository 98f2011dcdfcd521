// The state picture display: picture choice (boolean logic, limits), the
// kept pictures of a shorter list, repaint economy and clicks.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "controls/StateDisplayWidget.h"
#include "tests/controls/Controls2TestSupport.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

class StateDisplay : public ::testing::Test, public ControlsFixture {
 protected:
  StateDisplay() {
    // Pictures of the names the text uses, each its own colour.
    const char* names[] = {"a.png", "b.png", "c.png", "d.png", "e.png",
                           "f.png", "g.png", "h.png", "i.png"};
    for (int i = 0; i < 9; ++i)
      solid(10 + i, 10, QColor::fromHsv(i * 40, 255, 255)).save(dir.filePath(names[i]));
    prefix = dir.path() + QLatin1Char('/');
  }
  StateDisplayWidget* make() {
    auto* w = new StateDisplayWidget(window.get(), "state");
    w->setPathPrefix(prefix);
    return w;
  }
  QTemporaryDir dir;
  QString prefix;
};

TEST_F(StateDisplay, PictureForValue) {
  StateDisplayWidget* w = make();
  w->setImageList(QStringLiteral("a.png;b.png"));
  const int a = 10, b = 11;  // picture widths
  w->setBooleanLogic(true);
  struct Case {
    int value, width;  // 0: no picture
  } withLogic[] = {{0, a}, {1, b}, {7, b}, {-3, b}};
  for (const Case& c : withLogic) EXPECT_EQ(c.width, w->pixmapObject(c.value).width()) << c.value;
  w->setBooleanLogic(false);
  Case plain[] = {{-3, a}, {1, b}, {12, 0}, {8, 0}};
  for (const Case& c : plain) EXPECT_EQ(c.width, w->pixmapObject(c.value).width()) << c.value;
  // 12 shows picture 8, empty with two names: nothing is drawn.
  w->setValue(12);
  EXPECT_TRUE(w->lookupPixmapInCache().isNull());
}

TEST_F(StateDisplay, NineNamesAndShorterListsKeepLaterPictures) {
  StateDisplayWidget* w = make();
  EXPECT_EQ(QSize(15, 15), w->sizeHint());
  w->setImageList(QStringLiteral("a.png;b.png;c.png;d.png;e.png;f.png;g.png;h.png;i.png"));
  EXPECT_EQ(18, w->pixmapObject(8).width());
  EXPECT_EQ(QSize(10, 10), w->sizeHint());
  w->setImageList(QStringLiteral("b.png;a.png"));
  EXPECT_EQ(11, w->pixmapObject(0).width());
  EXPECT_EQ(10, w->pixmapObject(1).width());
  EXPECT_EQ(12, w->pixmapObject(2).width());
  EXPECT_EQ(18, w->pixmapObject(8).width());
  // A name that loads nothing empties its picture; the hint falls back to picture 1.
  w->setImageList(QStringLiteral("missing.png;c.png"));
  EXPECT_TRUE(w->pixmapObject(0).isNull());
  EXPECT_EQ(QSize(12, 10), w->sizeHint());
}

TEST_F(StateDisplay, FollowsTheModelAndWritesOnRequest) {
  StateDisplayWidget* w = make();
  w->setImageList(QStringLiteral("a.png;b.png;c.png"));
  w->setNamedAddress(QStringLiteral("FEkInputFader"));
  consoleWrite(27, 0, 4, 2);
  server->assignServerChannel(w, 4);
  EXPECT_EQ(2, w->value());
  // The picture is also the background brush.
  EXPECT_EQ(12, w->palette().brush(w->backgroundRole()).texture().width());
  consoleWrite(27, 0, 4, 700);
  EXPECT_EQ(700, w->value());
  EXPECT_TRUE(w->lookupPixmapInCache().isNull());  // state 8, no ninth name
  midi->clear();
  w->setValueFromData(1);
  EXPECT_EQ(1, model(27, 0, 4));
  EXPECT_EQ(1, w->value());
  // Copy, paste and defaults are not offered.
  w->reset2defaults(0);
  EXPECT_EQ(1, model(27, 0, 4));
}

TEST_F(StateDisplay, RepaintsOnlyForChangesAndClicksReportTheChannel) {
  StateDisplayWidget* w = make();
  w->setImageList(QStringLiteral("a.png;b.png"));
  w->setNamedAddress(QStringLiteral("FEkInputFader;08FEkBusFader"));
  server->assignServerChannel(w, 42);  // bus 3: channel 2 of the segment from strip 40
  window->show();
  PaintCounter paints(w);
  paints.take();
  w->setValue(5);
  EXPECT_EQ(1, paints.take());
  w->setValue(5);
  EXPECT_EQ(0, paints.take());

  QSignalSpy clicked(w, &StateDisplayWidget::clicked);
  sendMouse(w, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(0, clicked.count());
  sendMouse(w, QEvent::MouseButtonPress, QPoint(2, 2), Qt::RightButton, Qt::RightButton);
  sendMouse(w, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(0, clicked.count());
  click(w, QPoint(2, 2));
  ASSERT_EQ(1, clicked.count());
  EXPECT_EQ(42, clicked.at(0).at(0).toInt());
}

}  // namespace
