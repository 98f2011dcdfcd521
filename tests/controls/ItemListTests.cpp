// The titled item list: which press opens the choice menu for which item,
// and what a choice changes.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "controls/PatchEffect.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

// The menu runner is a plain function with no fixture to reach, so the count of opened menus and
// the text to choose pass through these two globals.
int g_opened = 0;
QString g_choice;
// Stands in for the modal menu: picks g_choice when set.
void pick(QMenu* menu, const QPoint&) {
  ++g_opened;
  // The matching action is triggered before the runner returns, so a test can check the list right
  // after sendMouse.
  for (QAction* a : menu->actions())
    if (a->text() == g_choice) a->trigger();
}

class ItemList : public ::testing::Test {
 protected:
  ItemList() {
    g_opened = 0;
    g_choice.clear();
    CPatchEffect::setMenuRunner(pick);
    list.resize(120, 100);
  }
  // The runner is set for the class, not for one list, so it is taken out again and pick does not
  // serve later tests.
  ~ItemList() override { CPatchEffect::setMenuRunner(nullptr); }
  CPatchEffect list{nullptr, "items"};
};

TEST_F(ItemList, PressesChooseRows) {
  // Rows 17 to 29 are item 0 and row 30 already belongs to item 1. Row 90 is past item 4, and
  // column 14 is left of the cells, which start at 15.
  struct Case {
    QPoint at;
    int item;
  } cases[] = {{{30, 29}, 0},  {{30, 30}, 1},  {{30, 89}, 4},     {{30, 16}, -1},
               {{30, 90}, -1}, {{14, 40}, -1}, {{15, 40}, 0 + 1}, {{5, 5}, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.item, list.itemAt(c.at)) << c.at.x() << "," << c.at.y();
    const int before = g_opened;
    sendMouse(&list, QEvent::MouseButtonPress, c.at);
    EXPECT_EQ(c.item >= 0 ? before + 1 : before, g_opened);
    if (c.item >= 0) {
      EXPECT_EQ(c.item, list.currentItem());
    }
  }
  sendMouse(&list, QEvent::MouseButtonPress, QPoint(30, 40), Qt::RightButton, Qt::RightButton);
  // Four of the eight presses above hit an item, so a count of 4 means the right button opened
  // nothing.
  EXPECT_EQ(4, g_opened);
}

TEST_F(ItemList, ChoiceReplacesTheItemOnly) {
  list.setMenuString(QStringLiteral("CH1;CH2;ST"));
  g_choice = QStringLiteral("ST");
  sendMouse(&list, QEvent::MouseButtonPress, QPoint(30, 50));  // item 2
  EXPECT_EQ(QStringLiteral("ST"), list.items()[2]);
  EXPECT_EQ(QStringLiteral("item 1;item 2;item 3;item 4;item 5"), list.itemsString());
  // An empty text is one empty item.
  list.setItemsString(QString());
  EXPECT_EQ(QStringList({QString()}), list.items());
  EXPECT_EQ(0, list.itemAt(QPoint(30, 20)));
  EXPECT_EQ(-1, list.itemAt(QPoint(30, 30)));
}

TEST_F(ItemList, Geometry) {
  EXPECT_EQ(15, list.cellLeft());
  EXPECT_EQ(117, list.cellRight());
  // Both edges belong to the cell: 117 - 15 + 1 = 103.
  EXPECT_EQ(103, list.cellWidth());
  EXPECT_EQ(17, list.cellTop(0));
  EXPECT_EQ(29, list.cellBottom(0));
  EXPECT_EQ(QColor(24, 28, 33), pixelOf(&list, QPoint(100, 20)));
  EXPECT_EQ(QColor(57, 56, 57), pixelOf(&list, QPoint(5, 20)));
}

}  // namespace
