// The unbound picture labels: the switcher's groups, strip bands and tab
// area, the hot-spot label, and the movie widget's list, index and speed.
#include <gtest/gtest.h>

#include <QMovie>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "controls/PixmapSwitcher.h"
#include "tests/controls/Controls2TestSupport.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

// A GIF of one pixel in two frames.
const unsigned char kGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,  // header
    0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00,                                            // palette
    0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00,                                // frame 1
    0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x21,
    0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00,  // frame 2
    0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

class PictureLabels : public ::testing::Test {
 protected:
  PictureLabels() {
    for (int i = 0; i < 8; ++i)
      solid(10 + i, 20 + i, QColor::fromHsv(i * 40, 255, 255))
          .save(dir.filePath(QStringLiteral("p%1.png").arg(i)));
    QFile gif(dir.filePath(QStringLiteral("reel.gif")));
    gif.open(QIODevice::WriteOnly);
    gif.write(reinterpret_cast<const char*>(kGif), sizeof kGif);
    gif.close();
    prefix = dir.path() + QLatin1Char('/');
  }
  CPixmapSwitcher* switcher(int images) {
    auto* s = new CPixmapSwitcher(&window, "switcher");
    s->setPathPrefix(prefix);
    QStringList names;
    for (int i = 0; i < images; ++i) names << QStringLiteral("p%1.png").arg(i);
    s->setImageList(names.join(QLatin1Char(';')));
    return s;
  }
  QTemporaryDir dir;
  QString prefix;
  QWidget window;
};

TEST_F(PictureLabels, SwitcherGroups) {
  CPixmapSwitcher* s = switcher(8);
  QSignalSpy changed(s, &CPixmapSwitcher::indexChanged);
  s->setImageGroup(true);
  s->setCurrentImage(2);
  EXPECT_EQ(6, s->shownIndex());
  EXPECT_EQ(QSize(16, 26), s->size());
  ASSERT_EQ(1, changed.count());
  s->setImageGroup(false);
  s->updateDimensions();
  EXPECT_EQ(2, s->shownIndex());
  EXPECT_EQ(QSize(12, 22), s->size());
  // The same id emits nothing, also after the group changed.
  s->setCurrentImage(2);
  EXPECT_EQ(1, changed.count());
  // An id past the list does nothing; toggling on the last id wraps to 0.
  s->setCurrentImage(8);
  EXPECT_EQ(2, s->getCurrentImageID());
  s->setCurrentImage(7);
  s->toggleImage();
  EXPECT_EQ(0, s->getCurrentImageID());
  // A shown index outside the list (group 1, id 7) shows nothing, resizes nothing.
  s->setImageGroup(true);
  s->setCurrentImage(7);
  EXPECT_TRUE(s->shownImage().isNull());
  EXPECT_EQ(QSize(10, 20), s->size());
}

TEST_F(PictureLabels, SwitcherTabArea) {
  CPixmapSwitcher* s = switcher(4);
  s->setTabbed(true);
  s->setTabArea(QRect(10, 0, 100, 20));
  s->resize(120, 20);
  struct Case {
    int x, id;
  } cases[] = {{60, 2}, {10, 2}, {11, 0}, {108, 3}, {109, 3}, {36, 1}, {110, 1}};
  // Presses on the area's left and right edges and outside it choose nothing.
  for (const Case& c : cases) {
    sendMouse(s, QEvent::MouseButtonPress, QPoint(c.x, 10));
    EXPECT_EQ(c.id, s->getCurrentImageID()) << c.x;
  }
  // On the area's border (top row) nothing is chosen; untabbed, nothing either.
  sendMouse(s, QEvent::MouseButtonPress, QPoint(60, 0));
  EXPECT_EQ(1, s->getCurrentImageID());
  s->setTabbed(false);
  sendMouse(s, QEvent::MouseButtonPress, QPoint(90, 10));
  EXPECT_EQ(1, s->getCurrentImageID());
}

TEST_F(PictureLabels, SwitcherStripsAndPaletteMode) {
  // A strip of two bands draws its top band; a count below 1 draws it whole.
  QPixmap strip(10, 20);
  strip.fill(Qt::red);
  {
    QPainter p(&strip);
    p.fillRect(0, 10, 10, 10, Qt::blue);
  }
  strip.save(dir.filePath(QStringLiteral("strip.png")));
  CPixmapSwitcher s(nullptr, "strip");
  s.setPathPrefix(prefix);
  s.setImageList(QStringLiteral("strip.png"));
  s.resize(10, 20);
  s.setnSubImages(2);
  EXPECT_EQ(QColor(Qt::red), pixelOf(&s, QPoint(5, 5)));
  EXPECT_NE(QColor(Qt::blue), pixelOf(&s, QPoint(5, 15)));
  for (int n : {0, -3}) {
    s.setnSubImages(n);
    EXPECT_EQ(QColor(Qt::blue), pixelOf(&s, QPoint(5, 15))) << n;
  }
  // In palette mode the label never draws the image itself.
  CPixmapSwitcher* p = switcher(2);
  p->setUsesPalleteBitmap(true);
  p->resize(10, 20);
  EXPECT_NE(pixelOf(p, QPoint(5, 5)), QColor::fromHsv(0, 255, 255));
  p->setCurrentImage(1);
  EXPECT_EQ(11, p->palette().brush(p->backgroundRole()).texture().width());
}

TEST_F(PictureLabels, HotSpotClicksStrictlyInside) {
  CHotspotLabel hot(nullptr, "hot");
  hot.resize(40, 40);
  hot.setHotSpot(QRect(10, 10, 20, 20));
  QSignalSpy clicked(&hot, &CHotspotLabel::hotspotClicked);
  sendMouse(&hot, QEvent::MouseButtonPress, QPoint(20, 20));
  sendMouse(&hot, QEvent::MouseButtonPress, QPoint(10, 20));  // border
  sendMouse(&hot, QEvent::MouseButtonPress, QPoint(2, 2));
  sendMouse(&hot, QEvent::MouseButtonPress, QPoint(20, 20), Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(1, clicked.count());
}

TEST_F(PictureLabels, MovieIndexAndSpeed) {
  CMovieWidget m(nullptr, "tapeMovie");
  EXPECT_EQ(QSize(530, 37), m.sizeHint());
  m.playBackSpeed(false);
  m.setImageFileNameList(QStringLiteral("reel.gif;missing.gif"));
  EXPECT_EQ(2, m.movieCount());
  EXPECT_EQ(-1, m.currentMovie());
  m.setPathPrefix(prefix);
  // Movies built after the speed was chosen play at half speed.
  EXPECT_EQ(50, m.movieAt(0)->speed());
  EXPECT_EQ(nullptr, m.movie());
  QSignalSpy started(m.movieAt(0), &QMovie::started);
  m.init();
  EXPECT_EQ(0, m.currentMovie());
  EXPECT_EQ(m.movieAt(0), m.movie());
  EXPECT_EQ(1, started.count());
  m.movieAt(0)->jumpToFrame(1);
  m.forceMoviePlayback();
  EXPECT_EQ(0, m.movieAt(0)->currentFrameNumber());
  // A movie that cannot be loaded keeps its slot; choosing it changes the index only.
  m.toggleMovie(true);
  EXPECT_EQ(1, m.currentMovie());
  EXPECT_EQ(m.movieAt(0), m.movie());
  // Index -1 shows no new movie and keeps the label as it is.
  m.setCurrentMovie(-1);
  EXPECT_EQ(-1, m.currentMovie());
  EXPECT_EQ(m.movieAt(0), m.movie());
  m.setCurrentMovie(2);
  EXPECT_EQ(-1, m.currentMovie());
  m.playBackSpeed(true);
  EXPECT_EQ(100, m.movieAt(0)->speed());
  // Rebuilding lets go of the shown movie first.
  m.setPathPrefix(QStringLiteral("/nowhere/"));
  EXPECT_EQ(nullptr, m.movie());
  EXPECT_FALSE(m.movieAt(0)->isValid());

  CMovieWidget one(nullptr, "one");
  one.setPathPrefix(prefix);
  one.setImageFileNameList(QStringLiteral("reel.gif"));
  one.toggleMovie(true);
  EXPECT_EQ(-1, one.currentMovie());
  one.toggleMovie(false);
  EXPECT_EQ(0, one.currentMovie());
}

}  // namespace
