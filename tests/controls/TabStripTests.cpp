// The tab strip: selection and its signals, titles, hit pitch, anchoring to
// the parent and of the child widget stack, painting.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "controls/OrrTabWidget.h"
#include "resources/Resources.h"
#include "tests/controls/Controls2TestSupport.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

class TabStrip : public ::testing::Test {
 protected:
  TabStrip() {
    parent.resize(700, 400);
    parent.show();
  }
  // A strip in the Library window's dot face with titles on tabs `width`
  // pixels wide.
  void libraryFace(COrrTabWidget& tabs, const QString& titles, int width) {
    ASSERT_TRUE(NS_Resources::registerEditorFonts());
    QFont f = tabs.font();
    f.setFamily(QStringLiteral("Orrery Dot Font 3"));
    tabs.setFont(f);
    tabs.setTitleString(titles);
    tabs.setTabWidth(width);
    tabs.setGeometry(0, 0, 400, 100);
  }
  QWidget parent;
};

TEST_F(TabStrip, SelectionAndSignals) {
  COrrTabWidget tabs(&parent, "tabs");
  EXPECT_EQ(5, tabs.tabBar()->count());
  EXPECT_EQ(-1, tabs.currentTab());
  EXPECT_EQ(0, tabs.tabBar()->currentIndex());
  QSignalSpy changed(&tabs, &COrrTabWidget::tabChanged);
  // The bar shows tab 0 already: a press there changes nothing, changeTab(0) selects it.
  sendMouse(tabs.tabBar(), QEvent::MouseButtonPress, QPoint(20, 10));
  EXPECT_EQ(0, changed.count());
  tabs.changeTab(0);
  ASSERT_EQ(1, changed.count());
  EXPECT_EQ(0, changed.last().at(0).toInt());
  tabs.changeTab(0);
  EXPECT_EQ(1, changed.count());
  // A saved index outside the tabs is ignored.
  tabs.changeTab(5);
  tabs.changeTab(-3);
  EXPECT_EQ(0, tabs.currentTab());
  EXPECT_EQ(1, changed.count());
  // New titles while tab 2 is selected: tab 0, announced last.
  tabs.changeTab(2);
  changed.clear();
  tabs.setTitleString(QStringLiteral("A;;C"));
  EXPECT_EQ(3, tabs.tabBar()->count());
  EXPECT_EQ(QStringList({"A", "", "C"}), tabs.tabBar()->titles());
  ASSERT_FALSE(changed.isEmpty());
  EXPECT_EQ(0, changed.last().at(0).toInt());
  EXPECT_EQ(0, tabs.currentTab());
  tabs.setTitleString(QStringLiteral("ONLY"));
  EXPECT_EQ(1, tabs.tabBar()->count());
}

TEST_F(TabStrip, HitPitch) {
  COrrTabWidget tabs(&parent, "tabs");
  tabs.resize(1100, 100);
  tabs.setTitleString(QStringLiteral("1;2;3;4;5;6;7;8"));
  struct Case {
    int x, y, tab;
  } cases[] = {{129, 10, 0}, {130, 10, 1}, {8 * 130 - 1, 19, 7}, {7 * 130, 0, 7}, {300, 5, 2}};
  for (const Case& c : cases) {
    sendMouse(tabs.tabBar(), QEvent::MouseButtonPress, QPoint(c.x, c.y), Qt::RightButton,
              Qt::RightButton);
    EXPECT_EQ(c.tab, tabs.currentTab()) << c.x;
  }
  tabs.setTabWidth(100);
  EXPECT_EQ(100, tabs.tabWidth());
  sendMouse(tabs.tabBar(), QEvent::MouseButtonPress, QPoint(150, 10));
  EXPECT_EQ(1, tabs.currentTab());
}

TEST_F(TabStrip, AnchoringFollowsTheParent) {
  COrrTabWidget tabs(&parent, "tabs");
  tabs.show();
  tabs.setGeometry(10, 30, 200, 100);
  tabs.setAnchorMarginRight(20);
  EXPECT_EQ(670, tabs.width());
  EXPECT_EQ(400 - 30 - 10, tabs.height());
  parent.resize(800, 500);
  EXPECT_EQ(670, tabs.width());
  tabs.setAnchor(true);
  parent.resize(900, 500);
  EXPECT_EQ(870, tabs.width());
  EXPECT_EQ(460, tabs.height());
  // The bar spans the strip less 10 pixels.
  EXPECT_EQ(860, tabs.tabBar()->width());
  // A strip without parent anchors nothing.
  COrrTabWidget alone(nullptr, "alone");
  alone.resize(300, 100);
  alone.setAnchor(true);
  EXPECT_EQ(QSize(300, 100), alone.size());
}

TEST_F(TabStrip, WidgetStackAnchoring) {
  COrrTabWidget tabs(&parent, "tabs");
  tabs.show();
  tabs.setGeometry(0, 0, 400, 300);
  auto* other = new QWidget(&tabs);
  other->setObjectName(QStringLiteral("widgetStack1"));
  other->setGeometry(5, 25, 50, 50);
  auto* stack = new QWidget(&tabs);
  stack->setObjectName(QStringLiteral("QWidgetStack"));
  stack->setGeometry(5, 25, 50, 50);
  EXPECT_EQ(stack, tabs.getChildWStack());
  tabs.setWidgetStackAnchor(true);
  EXPECT_EQ(QSize(400 - 5 - 10, 300 - 25 - 10), stack->size());
  EXPECT_EQ(QSize(50, 50), other->size());
  tabs.resize(500, 300);
  EXPECT_EQ(485, stack->width());
  tabs.setWidgetStackMarginRight(30);
  EXPECT_EQ(465, stack->width());
}

TEST_F(TabStrip, Painting) {
  COrrTabWidget tabs(&parent, "tabs");
  tabs.setGeometry(0, 0, 400, 100);
  tabs.changeTab(1);
  QPalette pal = tabs.palette();
  pal.setColor(QPalette::Window, QColor(200, 10, 10));
  tabs.setPalette(pal);
  // The bar's background, an unselected tab's fill, the selected tab opening onto the page.
  EXPECT_EQ(COrrTabWidget::bgColor(), pixelOf(tabs.tabBar(), QPoint(1, 2)));
  EXPECT_EQ(QColor(49, 48, 49), pixelOf(tabs.tabBar(), QPoint(20, 10)));
  EXPECT_EQ(QColor(200, 10, 10), pixelOf(tabs.tabBar(), QPoint(130 + 60, 19)));
  EXPECT_EQ(QColor(200, 10, 10), pixelOf(&tabs, QPoint(200, 60)));
  EXPECT_EQ(COrrTabWidget::bgColor(), pixelOf(&tabs, QPoint(0, 99)));
}

// A caption is drawn in whole dots of its colour, on the selected tab (dark
// ink on the page's grey) and on the lower ones alike: no pixel of its field
// is a blend of ink and fill, which on the light page turns the ink grey.
TEST_F(TabStrip, CaptionsAreWholeDotsOfTheirColour) {
  COrrTabWidget tabs(&parent, "tabs");
  libraryFace(tabs, QStringLiteral("Scene;Output Patch"), 78);
  QPalette pal = tabs.palette();
  pal.setColor(QPalette::Window, QColor(170, 170, 170));
  tabs.setPalette(pal);
  tabs.changeTab(0);
  COrrTabBar* bar = tabs.tabBar();
  const QImage image = bar->grab().toImage();
  const struct {
    int tab;
    bool selected;
    QColor fill, ink;
  } cases[] = {{0, true, QColor(170, 170, 170), tabs.enblFontColor()},
               {1, false, QColor(49, 48, 49), tabs.disablFontColor()}};
  for (const auto& c : cases) {
    const QRect field = bar->captionRect(c.tab, c.selected);
    int ink = 0;
    QStringList blends;
    for (int y = field.top(); y <= field.bottom(); ++y)
      for (int x = field.left(); x <= field.right(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel == c.ink)
          ++ink;
        else if (pixel != c.fill && blends.size() < 5)
          blends << QStringLiteral("%1,%2 %3").arg(x).arg(y).arg(pixel.name());
      }
    EXPECT_GT(ink, 20) << "tab " << c.tab;
    EXPECT_EQ(blends.join(QLatin1Char(' ')).toStdString(), "") << "tab " << c.tab;
  }
}

// A lower tab's caption stands two clear rows under the tab's outline and
// two over the line the tabs stand on, descenders included (the p of
// "Compressor" and "Output Patch" stood a row over that line).
TEST_F(TabStrip, LowerCaptionsStandTwoRowsClearOfTheOutlineAndTheLine) {
  COrrTabWidget tabs(&parent, "tabs");
  libraryFace(tabs, QStringLiteral("Scene;Compressor;Equalizer;Output Patch"), 78);
  tabs.changeTab(0);
  const QImage image = tabs.tabBar()->grab().toImage();
  for (int i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    int top = 20, bottom = -1;
    for (int y = 0; y < 20; ++y)
      for (int x = i * 78 + 5; x < (i + 1) * 78 - 4; ++x)
        if (image.pixelColor(x, y) == tabs.disablFontColor()) {
          top = qMin(top, y);
          bottom = qMax(bottom, y);
        }
    // The outline's top is drawn on rows 4 and 5; the line under the tabs on 18 and 19,
    // row 18 covered by the tab's fill.
    EXPECT_GE(top, 8);
    EXPECT_LE(bottom, 16);
  }
}

// A title wider than its tab's clear space in the regular face (the Library
// window's "Output Patch" on a tab narrower than its 78 pixels) keeps its ink
// inside that space, clear of its sides, selected and as a lower tab: the
// caption is fitted, not cut at the space's sides or run into the outline.
TEST_F(TabStrip, ATitleWiderThanItsTabKeepsInsideItsClearSpace) {
  COrrTabWidget tabs(&parent, "tabs");
  const QString title = QStringLiteral("Output Patch");
  const int width = 68;
  libraryFace(tabs, title + QLatin1Char(';') + title, width);
  tabs.changeTab(0);
  const QImage image = tabs.tabBar()->grab().toImage();
  COrrTabBar* bar = tabs.tabBar();
  const struct {
    int tab;
    bool selected;
    QColor ink;
  } cases[] = {{0, true, tabs.enblFontColor()}, {1, false, tabs.disablFontColor()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    const QRect field = bar->captionRect(c.tab, c.selected);
    ASSERT_GT(QFontMetrics(bar->captionFont()).horizontalAdvance(title), field.width());
    int inside = 0, left = field.right(), right = field.left();
    QStringList outside;
    // Above the two lines under the tabs, drawn in the bar's text colour.
    for (int y = 0; y < 18; ++y)
      for (int x = c.tab * width; x < (c.tab + 1) * width; ++x)
        if (image.pixelColor(x, y) == c.ink) {
          if (field.contains(x, y)) {
            ++inside;
            left = qMin(left, x);
            right = qMax(right, x);
          } else if (outside.size() < 5)
            outside << QStringLiteral("%1,%2").arg(x).arg(y);
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside.join(QLatin1Char(' ')).toStdString(), "");
    // Drawn whole, not cut at the space's sides: a clear column at each.
    EXPECT_GT(left, field.left());
    EXPECT_LT(right, field.right());
  }
}

// The columns of tab i's caption space that hold ink of the caption's colour.
QVector<bool> inkedColumns(COrrTabWidget& tabs, int i) {
  COrrTabBar* bar = tabs.tabBar();
  const QImage image = bar->grab().toImage();
  const QRect field = bar->captionRect(i, true);
  QVector<bool> inked(field.width(), false);
  for (int y = field.top(); y <= field.bottom(); ++y)
    for (int x = field.left(); x <= field.right(); ++x)
      if (image.pixelColor(x, y) == tabs.enblFontColor()) inked[x - field.left()] = true;
  return inked;
}

// Every caption's ink stands centred in its space, a clear column from
// either side (the Library window's "Input Patch" stood 5 pixels from one
// side and 9 from the other, "Output Patch" filled its space).
TEST_F(TabStrip, EveryCaptionsInkStandsCentredInItsSpace) {
  const QStringList sets = {QStringLiteral("INPUT;OUTPUT;INSERT;EFFECT;DIRECT OUT"),
                            QStringLiteral("Input Patch;Output Patch;Scene;Channel")};
  for (const QString& titles : sets) {
    COrrTabWidget tabs(&parent, "tabs");
    libraryFace(tabs, titles, 78);
    tabs.setGeometry(0, 0, 700, 100);
    const QStringList names = titles.split(QLatin1Char(';'));
    for (int i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i].toStdString());
      tabs.changeTab(i);
      COrrTabBar* bar = tabs.tabBar();
      const QRect field = bar->captionRect(i, true);
      const QVector<bool> inked = inkedColumns(tabs, i);
      const int first = inked.indexOf(true), last = inked.lastIndexOf(true);
      ASSERT_GE(first, 1) << "no ink, or ink at the space's edge";
      EXPECT_LE(last, field.width() - 2);
      EXPECT_LE(std::abs(first - (field.width() - 1 - last)), 1)
          << first << " columns before, " << field.width() - 1 - last << " after";
    }
  }
}

// On the Library window's 78-pixel tabs every caption, selected and as a
// lower tab, is centred by its ink between the outline's inner edges (x o + 4
// and o + w - 4) with two clear columns at either side ("Output Patch" stood
// 2 columns from the left and 7 from the right, "Compressor" 1 from its edge).
TEST_F(TabStrip, EveryCaptionIsCentredInItsTabTwoColumnsClearOfTheOutline) {
  const QString titles =
      QStringLiteral("Scene;Channel;Gate;Compressor;Equalizer;Input Patch;Output Patch;Effect");
  const int w = 78;
  COrrTabWidget tabs(&parent, "tabs");
  libraryFace(tabs, titles, w);
  tabs.setGeometry(0, 0, 700, 100);
  const QStringList names = titles.split(QLatin1Char(';'));
  for (int selected : {0, 3}) {
    tabs.changeTab(selected);
    const QImage image = tabs.tabBar()->grab().toImage();
    for (int i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(QStringLiteral("%1 %2")
                       .arg(names[i])
                       .arg(i == selected ? "selected" : "lower")
                       .toStdString());
      const QColor ink = i == selected ? tabs.enblFontColor() : tabs.disablFontColor();
      const int inner = i * w + 4, innerRight = (i + 1) * w - 4;
      int first = innerRight, last = inner;
      for (int y = 0; y < 18; ++y)
        for (int x = inner; x <= innerRight; ++x)
          if (image.pixelColor(x, y) == ink) {
            first = qMin(first, x);
            last = qMax(last, x);
          }
      ASSERT_LT(first, last);
      const int before = first - inner, after = innerRight - last;
      EXPECT_GE(before, 2) << before << " columns before";
      EXPECT_GE(after, 2) << after << " columns after";
      EXPECT_LE(std::abs(before - after), 1) << before << " columns before, " << after << " after";
    }
  }
}

// The letters of every caption stand two clear columns apart ("UT" of OUTPUT
// and "CT" of DIRECT stood one apart and read as one shape) and the words of
// "DIRECT OUT" a gap wider than two letter gaps apart, on the patch editor's
// 130-pixel tabs and on the Library window's 78-pixel ones, where the spaced
// title takes the narrow face and stays whole.
TEST_F(TabStrip, CaptionLettersStandTwoColumnsApartAndWordsFurther) {
  const QString titles = QStringLiteral("INPUT;OUTPUT;INSERT;EFFECT;DIRECT OUT");
  for (int width : {130, 78}) {
    COrrTabWidget tabs(&parent, "tabs");
    libraryFace(tabs, titles, width);
    tabs.setGeometry(0, 0, 700, 100);
    const QStringList names = titles.split(QLatin1Char(';'));
    for (int i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(QStringLiteral("%1 on %2").arg(names[i]).arg(width).toStdString());
      tabs.changeTab(i);
      COrrTabBar* bar = tabs.tabBar();
      EXPECT_EQ(bar->fittedCaption(i, true).text, names[i]);
      const QVector<bool> inked = inkedColumns(tabs, i);
      // The clear runs between the letters' columns (each of these letters'
      // ink is one run of columns).
      QVector<int> gaps;
      int run = -1;
      for (int x = inked.indexOf(true); x >= 0 && x <= inked.lastIndexOf(true); ++x) {
        if (!inked[x])
          ++run;
        else if (run >= 0) {
          gaps << run + 1;
          run = -1;
        }
      }
      const int letters = QString(names[i]).remove(QLatin1Char(' ')).size();
      ASSERT_EQ(gaps.size(), letters - 1) << "letters whose ink runs together";
      const int space = names[i].indexOf(QLatin1Char(' '));
      int widestLetterGap = 0;
      for (int g = 0; g < gaps.size(); ++g) {
        if (g == space - 1) continue;
        EXPECT_GE(gaps[g], 2) << "between letters " << g << " and " << g + 1;
        widestLetterGap = qMax(widestLetterGap, gaps[g]);
      }
      if (space > 0) {
        EXPECT_GT(gaps[space - 1], 2 * widestLetterGap);
      }
    }
  }
}

// A strip is spaced alike and set in one face: where one title is held whole
// by its tab only at the face's own spacing in its narrow face (the Library
// window's "Output Patch" on 78 pixels), every caption of the strip is set
// so, not some spaced and some not, nor some wide and some narrow.
TEST_F(TabStrip, OneStripsCaptionsAreSpacedAlike) {
  COrrTabWidget tabs(&parent, "tabs");
  libraryFace(tabs, QStringLiteral("Scene;Channel;Gate;Input Patch;Output Patch"), 78);
  COrrTabBar* bar = tabs.tabBar();
  const QString face = bar->fittedCaption(4, false).font.family();
  for (int i = 0; i < bar->titles().size(); ++i) {
    const EditorFonts::TFittedText caption = bar->fittedCaption(i, i == 0);
    EXPECT_EQ(caption.text, bar->titles()[i]);
    EXPECT_EQ(caption.font.letterSpacing(), 0) << bar->titles()[i].toStdString();
    EXPECT_EQ(caption.font.family().toStdString(), face.toStdString())
        << bar->titles()[i].toStdString();
  }
}

}  // namespace
