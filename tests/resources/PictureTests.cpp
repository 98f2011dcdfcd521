// Every picture the windows ask for is in the compiled-in tree with its size and frames, and
// the loader finds it from the paths the windows use.
#include <gtest/gtest.h>

#include <QMovie>
#include <QPixmap>
#include <map>

#include "model/MixerMemory.h"
#include "resources/generator/ArtCaptions.h"
#include "rules/fx/EffectDisp.h"
#include "rules/fx/EffectMemory.h"
#include "rules/fx/EffectTables.h"
#include "server/MemAPI.h"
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
    // The tape runs from pack to pack at the foot of the reels and guides and across the heads'
    // faces: its edge rows, found where it runs alone, are tape at the reels' and guides'
    // centres and at the heads (not a roller threaded on it).
    const QImage f = first.convertToFormat(QImage::Format_ARGB32);
    const QRgb ground = f.pixel(165, 1);
    int top = -1, bottom = -1;
    for (int y = 1; y < f.height() - 1; ++y)
      if (f.pixel(165, y) != ground) {
        if (top < 0) top = y;
        bottom = y;
      }
    ASSERT_GE(top, 0);
    for (int x : {30, 120, 220, 262, 410, 500}) {
      EXPECT_EQ(f.pixel(x, top), f.pixel(165, top)) << "x " << x;
      EXPECT_EQ(f.pixel(x, bottom), f.pixel(165, bottom)) << "x " << x;
    }
  }
  EXPECT_EQ(animations, 2);
}

TEST(Pictures, EveryValuePictureTheEffectTablesNameIsDrawnAtTheValueLabelsSize) {
  // Every effect type on one unit, every display position and every value of its range: the
  // positions the display library marks as note or image values name their pictures the way
  // the server does.
  CMixerMemory memory;
  memory.Initialize();
  memory.PowerOnReset();
  const ElementTable table = memory.GetElementTable();
  CEffectDisp display(table);
  std::map<QString, QString> named;  // picture name -> the first type and position naming it
  for (int type = 0; type < fx::kNumTypes; ++type) {
    table[elem::kEffect]->SetIndParam(0, fx::kPrmEffectType, type, kDirtyAll);
    ASSERT_EQ(table[elem::kEffect]->GetIndParam(0, fx::kPrmEffectType), type);
    for (int pos = 0; pos < 256; ++pos) {
      FX_PRMINFO info{};
      const int r = display.GetParam(0, pos, &info, kFxValue | kFxMax | kFxMin | kFxText);
      if (!(r & 0xE0)) continue;
      ASSERT_LT(info.max, 100) << "type " << type << " position " << pos;
      for (int v = int(info.min); v <= int(info.max); ++v)
        named.emplace(TMemAPI::effectValuePictureName(r, v, info.min, info.max),
                      QStringLiteral("type %1 position %2 value %3").arg(type).arg(pos).arg(v));
    }
  }
  // Delay notes, modulation notes and ratios.
  for (const char* name : {"000.png", "014.png", "100.png", "112.png", "200.png", "215.png"})
    EXPECT_EQ(named.count(QLatin1String(name)), 1u) << name;

  // The generic effect editor shows them in its value labels.
  QHash<QString, QRect> rects;
  QString error;
  ASSERT_TRUE(
      artgen::formRects(restest::readSourceFile(QStringLiteral("windows/effects/genericEditor.ui")),
                        QStringLiteral("valueLabel_1"), &rects, &error))
      << error.toStdString();
  const QSize labelSize = rects.value(QStringLiteral("valueLabel_1")).size();
  ASSERT_FALSE(labelSize.isEmpty());
  for (auto it = rects.cbegin(); it != rects.cend(); ++it) {
    if (it.key().startsWith(QLatin1String("valueLabel_"))) {
      EXPECT_EQ(it.value().size(), labelSize) << it.key().toStdString();
    }
  }

  QHash<QString, const artgen::ArtRow*> rows;
  for (const artgen::ArtRow& row : manifestRows()) rows.insert(row.name, &row);
  const QString folder = QStringLiteral("images/");
  for (const auto& [name, where] : named) {
    SCOPED_TRACE((name + QStringLiteral(" of ") + where).toStdString());
    const artgen::ArtRow* row = rows.value(name);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role, QStringLiteral("value-picture"));
    const QPixmap pm = NS_Utilities::loadPixmap(name, &folder);
    ASSERT_FALSE(pm.isNull());
    EXPECT_EQ(pm.size(), labelSize);
  }
}
