// The picture toggle in its five modes: switch regions and animation, the
// Simple pressed picture, Push with button and out states, Simple2's
// tracking animation, categories, and what the model may and may not cause.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "controls/ToggleControl.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

class Toggle : public ::testing::Test, public ControlsFixture {
 protected:
  // n pictures of the given size; picture i has hue 30 i.
  QString pictures(int n, QSize size, bool growing = false) {
    QStringList names;
    for (int i = 0; i < n; ++i) {
      const QString name = QStringLiteral("f%1_%2x%3_%4.png")
                               .arg(i)
                               .arg(size.width())
                               .arg(size.height())
                               .arg(growing);
      solid(size.width() + (growing ? i : 0), size.height(), QColor::fromHsv(i * 30, 255, 255))
          .save(dir.filePath(name));
      names << name;
    }
    return names.join(QLatin1Char(';'));
  }
  CToggleControl* make(CToggleControl::operMode mode, const QString& list, int strip = 2) {
    consoleWrite(25, 0, strip, 0);
    auto* t = new CToggleControl(window.get(), "toggle");
    t->setPathPrefix(dir.path() + QLatin1Char('/'));
    t->setOperation(mode);
    t->setImageList(list);
    t->setNamedAddress(QStringLiteral("FEkInputChannelOn"));  // 0..1
    server->assignServerChannel(t, strip);
    midi->clear();
    return t;
  }
  // Hue of the picture shown now, as the index of the picture.
  static int shown(CToggleControl* t) {
    const QPixmap p = t->pixmap(Qt::ReturnByValue);
    if (p.isNull()) return -1;
    return (p.toImage().pixelColor(0, 0).hsvHue() + 15) / 30;
  }
  int sentChanges() {
    settle();
    return midi->take().size();
  }
  QTemporaryDir dir;
};

TEST_F(Toggle, CategoriesAndMissingFrames) {
  CToggleControl* t = make(CToggleControl::Simple, pictures(8, QSize(10, 10), true));
  t->setnImageCategories(4);
  t->setCurrentImage(2);
  EXPECT_EQ(4, shown(t));
  EXPECT_EQ(QSize(14, 10), t->size());
  t->setState(true);
  EXPECT_EQ(5, shown(t));
  EXPECT_EQ(QSize(15, 10), t->size());
  // Fewer images than categories: no frames, nothing changes.
  t->setnImageCategories(9);
  t->setCurrentImage(0);
  EXPECT_EQ(5, shown(t));
  EXPECT_EQ(QSize(15, 10), t->size());
  t->setState(false);
  EXPECT_EQ(QSize(15, 10), t->size());
  // A category count below 1 counts as 1.
  t->setnImageCategories(0);
  EXPECT_EQ(8, t->framesPerCategory());
}

TEST_F(Toggle, HorizontalSwitchAnimatesFromItsRegions) {
  CToggleControl* t = make(CToggleControl::HorizontalSwitch, pictures(5, QSize(100, 20)));
  EXPECT_EQ(QSize(100, 20), t->size());
  QSignalSpy changed(t, &CToggleControl::stateChanged);
  click(t, QPoint(10, 5));  // region 0 while off
  EXPECT_FALSE(t->isAnimating());
  click(t, QPoint(90, 5));  // region 4 while off: animate on
  ASSERT_TRUE(t->isAnimating());
  QList<int> frames;
  while (t->isAnimating()) {
    t->animProc();
    frames << shown(t);
  }
  EXPECT_EQ(QList<int>({1, 2, 3, 4}), frames);
  EXPECT_TRUE(t->getState());
  EXPECT_EQ(1, model(25, 0, 2));
  EXPECT_EQ(1, sentChanges());
  EXPECT_EQ(1, changed.count());
  // A middle region animates to the opposite state; a second click during
  // the animation does not restart it.
  click(t, QPoint(50, 5));
  t->animProc();
  EXPECT_EQ(3, t->currentFrame());
  click(t, QPoint(90, 5));
  frames.clear();
  while (t->isAnimating()) {
    t->animProc();
    frames << shown(t);
  }
  EXPECT_EQ(QList<int>({2, 1, 0}), frames);
  EXPECT_FALSE(t->getState());
  // Dragging shows the frame under the pointer and switches at the ends.
  sendMouse(t, QEvent::MouseButtonPress, QPoint(10, 5));
  sendMouse(t, QEvent::MouseMove, QPoint(50, 5), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(2, shown(t));
  EXPECT_FALSE(t->getState());
  sendMouse(t, QEvent::MouseMove, QPoint(99, 5), Qt::NoButton, Qt::LeftButton);
  EXPECT_TRUE(t->getState());
  sendMouse(t, QEvent::MouseButtonRelease, QPoint(99, 5), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(t->isAnimating());
}

TEST_F(Toggle, VerticalSwitchHasOnAtTheTop) {
  CToggleControl* t = make(CToggleControl::VerticalSwitch, pictures(2, QSize(20, 40)));
  click(t, QPoint(5, 5));
  t->animProc();
  EXPECT_TRUE(t->getState());
  click(t, QPoint(5, 35));
  t->animProc();
  EXPECT_FALSE(t->getState());
  EXPECT_EQ(0, model(25, 0, 2));
}

TEST_F(Toggle, RightButtonDoesNothing) {
  CToggleControl* t = make(CToggleControl::Push, pictures(2, QSize(20, 20)));
  QSignalSpy pressed(t, &CToggleControl::pressed);
  sendMouse(t, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
  sendMouse(t, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(0, pressed.count());
  EXPECT_FALSE(t->getState());
  EXPECT_EQ(0, sentChanges());
}

TEST_F(Toggle, SimpleShowsThePressedPicture) {
  CToggleControl* t = make(CToggleControl::Simple, pictures(2, QSize(20, 20)));
  t->setTrackingState(solid(10, 10, QColor::fromHsv(300, 255, 255)));
  QSignalSpy pushed(t, &CToggleControl::pushed);
  sendMouse(t, QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_EQ(10, shown(t));
  EXPECT_EQ(QSize(20, 20), t->size());
  EXPECT_EQ(1, pushed.count());
  sendMouse(t, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
  t->animProc();
  EXPECT_TRUE(t->getState());
  EXPECT_EQ(1, shown(t));
}

TEST_F(Toggle, PushWithButtonState) {
  CToggleControl* t = make(CToggleControl::Push, pictures(2, QSize(20, 20)));
  QSignalSpy changed(t, &CToggleControl::stateChanged);
  QSignalSpy pushed(t, &CToggleControl::pushed);
  sendMouse(t, QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_EQ(1, model(25, 0, 2));
  sendMouse(t, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(0, model(25, 0, 2));
  EXPECT_EQ(1, pushed.count());
  sendMouse(t, QEvent::MouseButtonPress, QPoint(5, 5));
  sendMouse(t, QEvent::MouseButtonRelease, QPoint(50, 5), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(1, pushed.count());
  EXPECT_EQ(0, changed.count());
}

TEST_F(Toggle, PushWithOutStates) {
  consoleWrite(27, 0, 4, 0);
  auto* t = new CToggleControl(window.get(), "outState");
  t->setPathPrefix(dir.path() + QLatin1Char('/'));
  t->setImageList(pictures(2, QSize(20, 20)));
  t->setOperation(CToggleControl::Push);
  t->setMemLinkMode(CToggleControl::OutState);
  t->setOutStateNum(3);
  t->setNamedAddress(QStringLiteral("FEkInputFader"));
  server->assignServerChannel(t, 4);
  QList<int> written;
  for (int i = 0; i < 3; ++i) {
    click(t, QPoint(5, 5));
    written << model(27, 0, 4);
  }
  EXPECT_EQ(QList<int>({1, 2, 0}), written);
  // The picture shows the press only, never the out state.
  EXPECT_FALSE(t->getState());
  midi->clear();
  consoleWrite(27, 0, 4, 7);
  EXPECT_EQ(2, t->currentOutState());
  EXPECT_EQ(7, model(27, 0, 4));
  EXPECT_EQ(0, sentChanges());
  // A pasted 7 is written back as 2.
  consoleWrite(27, 0, 4, 0);
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  QDataStream out(&buffer);
  consoleWrite(27, 0, 4, 7);
  t->copyParameters(out, 0);
  consoleWrite(27, 0, 4, 0);
  buffer.seek(0);
  QDataStream in(&buffer);
  t->pasteParameters(in, 0);
  EXPECT_EQ(2, model(27, 0, 4));
  EXPECT_EQ(2, t->currentOutState());
  // An out-state count below 1 counts as 1: the only out state is 0.
  t->setOutStateNum(0);
  t->toggleOutState();
  EXPECT_EQ(0, t->currentOutState());
  t->setCurrentOutState(5);
  EXPECT_EQ(0, t->currentOutState());
}

TEST_F(Toggle, Simple2TracksWhileHeld) {
  CToggleControl* t = make(CToggleControl::Simple2, pictures(5, QSize(20, 20)));
  t->setTrackingStateIndex(9);  // clamped to the last frame
  sendMouse(t, QEvent::MouseButtonPress, QPoint(5, 5));
  ASSERT_TRUE(t->isTracking());
  QList<int> frames;
  while (t->isTracking()) {
    t->animProcToTrackingState();
    frames << shown(t);
  }
  EXPECT_EQ(QList<int>({1, 2, 3, 4}), frames);
  // The parameter heard "on"; the state changes at the release, also when
  // the model's echo of the write arrives meanwhile.
  EXPECT_EQ(1, model(25, 0, 2));
  settle();
  EXPECT_FALSE(t->getState());
  sendMouse(t, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
  while (t->isAnimating()) t->animProc();
  EXPECT_TRUE(t->getState());
  EXPECT_EQ(1, model(25, 0, 2));
  // Held from on, the tracking writes nothing; the release turns it off.
  t->setTrackingStateIndex(2);
  sendMouse(t, QEvent::MouseButtonPress, QPoint(5, 5));
  while (t->isTracking()) t->animProcToTrackingState();
  EXPECT_EQ(2, shown(t));
  EXPECT_EQ(1, model(25, 0, 2));
  sendMouse(t, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
  while (t->isAnimating()) t->animProc();
  EXPECT_FALSE(t->getState());
  EXPECT_EQ(0, model(25, 0, 2));
}

TEST_F(Toggle, ModelChangesAreShownNotWritten) {
  CToggleControl* t = make(CToggleControl::Simple, pictures(2, QSize(20, 20)));
  QSignalSpy changed(t, &CToggleControl::stateChanged);
  consoleWrite(25, 0, 2, 1);
  EXPECT_TRUE(t->getState());
  EXPECT_EQ(1, changed.count());
  EXPECT_EQ(0, sentChanges());
  // Defaults reach the parameter; the alternate default is not offered.
  consoleWrite(25, 0, 2, 0);
  t->reset2defaults(0);
  EXPECT_EQ(1, server->getIndParamDefault(25, 0, 2));
  EXPECT_EQ(1, model(25, 0, 2));
  EXPECT_TRUE(t->getState());
  consoleWrite(25, 0, 2, 0);
  t->reset2AltDefaults(0);
  EXPECT_FALSE(t->getState());
}

TEST_F(Toggle, RunsOnItsTimer) {
  CToggleControl* t = make(CToggleControl::Simple, pictures(5, QSize(20, 20)));
  t->setFrameDelay(1);
  click(t, QPoint(5, 5));
  EXPECT_TRUE(waitFor([&] { return t->getState(); }));
  EXPECT_EQ(1, model(25, 0, 2));
}

}  // namespace
