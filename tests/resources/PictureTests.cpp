// Every picture the windows ask for is in the compiled-in tree with its size and frames, and
// the loader finds it from the paths the windows use.
#include <gtest/gtest.h>

#include <QMovie>
#include <QPixmap>

#include "server/Utilities.h"
#include "tests/resources/ResourceFixture.h"

using restest::manifestRows;

TEST(Pictures, EveryNameLoadsWithItsSizeAndItsFramesMove) {
  const auto& rows = manifestRows();
  ASSERT_FALSE(rows.isEmpty());
  for (const artgen::ArtRow& row : rows) {
    SCOPED_TRACE(row.name.toStdString());
    const QPixmap pm = NS_Utilities::loadPixmap(QStringLiteral(":/images/") + row.name);
    ASSERT_FALSE(pm.isNull());
    EXPECT_EQ(pm.width(), row.width);
    EXPECT_EQ(pm.height(), row.height);
    if (row.frames < 2 || row.isGif()) continue;
    // The frames tile the file exactly, and a strip changes from its first frame to its last
    // (a knob turns, a meter lights, a button changes state).
    EXPECT_EQ(row.frameWidth() * row.columns(), row.width);
    EXPECT_EQ(row.frameHeight() * row.rows(), row.height);
    const QImage img = pm.toImage();
    EXPECT_NE(img.copy(row.frameRect(0)), img.copy(row.frameRect(row.frames - 1)));
  }
}

TEST(Pictures, TheLoaderFindsPicturesByTheFoldersTheWindowsName) {
  // The effect value pictures are asked for in "images/", the default folder is "./images/";
  // both mean the compiled-in tree.
  const QString images = QStringLiteral("images/");
  EXPECT_EQ(NS_Utilities::loadPixmap(QStringLiteral("105.png"), &images).size(), QSize(44, 13));
  EXPECT_EQ(NS_Utilities::loadPixmap(QStringLiteral("About_Tamarin.png")).size(), QSize(657, 251));
  const QString roomEr = QStringLiteral(":/images/RoomER/");
  EXPECT_EQ(NS_Utilities::loadPixmap(QStringLiteral("rmer_psw_tcs_dis.png"), &roomEr).size(),
            QSize(17, 17));
  EXPECT_FALSE(
      NS_Utilities::loadPixmap(QStringLiteral(":/images/AutoDoppler/atdp_bak_fld.png")).isNull());
}

TEST(Pictures, AMissingNameGivesANullPictureAndOneWarningNamingIt) {
  restest::WarningCapture capture;
  EXPECT_TRUE(NS_Utilities::loadPixmap(QStringLiteral("NoSuchPicture_4711.png")).isNull());
  ASSERT_EQ(capture.warnings.size(), 1);
  EXPECT_TRUE(capture.warnings.first().contains(QLatin1String("NoSuchPicture_4711.png")));
  // Asked again (controls reload their lists), it stays null without a second warning.
  const QString tree = QStringLiteral(":/images/");
  EXPECT_TRUE(NS_Utilities::loadPixmap(QStringLiteral("NoSuchPicture_4711.png"), &tree).isNull());
  EXPECT_EQ(capture.warnings.size(), 1);
  // An empty entry of a list is no picture, quietly.
  EXPECT_TRUE(NS_Utilities::loadPixmap(QString()).isNull());
  EXPECT_EQ(capture.warnings.size(), 1);
}

TEST(Pictures, TheTapeAnimationsPlayInAMovie) {
  int animations = 0;
  for (const artgen::ArtRow& row : manifestRows()) {
    if (!row.isGif()) continue;
    ++animations;
    SCOPED_TRACE(row.name.toStdString());
    QMovie movie(QStringLiteral(":/images/") + row.name);
    ASSERT_TRUE(movie.isValid());
    EXPECT_EQ(movie.frameCount(), row.frames);
    EXPECT_GT(movie.frameCount(), 1);
    EXPECT_EQ(movie.loopCount(), -1);  // runs for ever
    ASSERT_TRUE(movie.jumpToFrame(0));
    const QImage first = movie.currentImage();
    EXPECT_EQ(first.size(), QSize(row.width, row.height));
    ASSERT_TRUE(movie.jumpToFrame(1));
    EXPECT_NE(movie.currentImage(), first);
  }
  EXPECT_EQ(animations, 2);
}
