// The patch matrix sized exactly as its grid, as the patch editor's pages
// and the gallery size it: every pixel outside the titles and the grid,
// the corners beside and under the titles included, is the background.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>

#include "controls/MatrixCanvas.h"
#include "controls/PatchMatrix.h"
#include "controls/PatchTitles.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

struct PatchCorner : ::testing::Test, ControlsFixture {
  // A top-level matrix drawn off screen, bound and sized to its grid.
  std::unique_ptr<CPatchMatrix> make(int rows, int cols, int table,
                                     CPatchMatrix::ConnectDirection d) {
    auto m = std::make_unique<CPatchMatrix>(nullptr, "cPatchMatrix1");
    m->setSignalDirection(d);
    m->setRowTitlesTableId(rows);
    m->setColTitlesTableId(cols);
    m->setMatrixTableId(table);
    m->setBallImg(solid(7, 7, Qt::red));
    m->setNamedAddress(QStringLiteral("FEkChannelInput/kChannelIn"));
    m->setAttribute(Qt::WA_DontShowOnScreen);
    m->show();
    server->assignServerChannel(m.get(), 0);
    const CPatchCommon* c = m->common();
    m->resize(c->titleWidth() + c->matrixWidth() + 3, c->titleHeight() + c->matrixHeight() + 2);
    return m;
  }
};

// Pixels of area in image that are not colour, as "x,y" (at most a few).
std::string strayPixels(const QImage& image, const QRect& area, QRgb colour) {
  QStringList stray;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom() && stray.size() < 5; ++y)
    for (int x = inside.left(); x <= inside.right() && stray.size() < 5; ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF))
        stray << QStringLiteral("%1,%2").arg(x).arg(y);
  return stray.join(QLatin1Char(' ')).toStdString();
}

TEST_F(PatchCorner, AreasBesideTheTitlesAndTheGridAreTheBackground) {
  const struct {
    int rows, cols, table;
    CPatchMatrix::ConnectDirection d;
  } setups[] = {{140, 150, 160, CPatchMatrix::ColToRow}, {141, 151, 161, CPatchMatrix::RowToCol}};
  for (const auto& s : setups) {
    auto m = make(s.rows, s.cols, s.table, s.d);
    const CPatchCommon* c = m->common();
    // Twice: the first picture may be the first paint of a fresh backing store.
    for (int pass = 0; pass < 2; ++pass) {
      const QImage image = m->grab().toImage();
      if (qEnvironmentVariableIsSet("PATCH_CORNER_DUMP"))
        image.save(QStringLiteral("/tmp/patch_corner_%1_%2.png").arg(s.rows).arg(pass));
      ASSERT_EQ(image.size(), m->size());
      const QRgb background = m->palette().color(m->backgroundRole()).rgb();
      const QRect grid(c->titleWidth(), c->titleHeight(), m->canvas()->width(),
                       m->canvas()->height());
      // Under the row titles, beside the column titles, and the strips right
      // of and under the grid.
      const QRect areas[] = {
          QRect(QPoint(0, m->rowTitleView()->geometry().bottom() + 1),
                QPoint(c->titleWidth() - 1, m->height() - 1)),
          QRect(QPoint(m->colTitleView()->geometry().right() + 1, 0),
                QPoint(m->width() - 1, c->titleHeight() - 1)),
          QRect(QPoint(grid.right() + 1, c->titleHeight()),
                QPoint(m->width() - 1, m->height() - 1)),
          QRect(QPoint(c->titleWidth(), grid.bottom() + 1),
                QPoint(m->width() - 1, m->height() - 1)),
      };
      for (const QRect& area : areas)
        EXPECT_EQ(strayPixels(image, area, background), "")
            << s.rows << " pass " << pass << " area " << area.x() << "," << area.y() << " "
            << area.width() << "x" << area.height();
    }
  }
}

}  // namespace
