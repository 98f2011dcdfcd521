// The picture pull-down: model values in and out of the items, stepping,
// strips, the menu's choice, the popup's release rules and the item list.
#include <gtest/gtest.h>

#include <QAction>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "controls/PullDownMenu.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

// Counts the mouse releases a widget receives.
class ReleaseCounter : public QObject {
 public:
  // Returning false lets each event travel on to the watched widget, so counting doesn't change
  // how the control behaves.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease) ++releases;
    return false;
  }
  int releases = 0;
};

class PullDown : public ::testing::Test, public ControlsFixture {
 protected:
  // Item i has hue i * 60 both as a separate picture and as a 20-pixel band of the strip, so a
  // test can tell from one pixel which item is drawn: hue 120 is item 2.
  PullDown() {
    for (int i = 0; i < 4; ++i)
      solid(40, 20, QColor::fromHsv(i * 60, 255, 255))
          .save(dir.filePath(QStringLiteral("t%1.png").arg(i)));
    QPixmap strip(40, 80);
    QPainter p(&strip);
    for (int i = 0; i < 4; ++i) p.fillRect(0, i * 20, 40, 20, QColor::fromHsv(i * 60, 255, 255));
    p.end();
    strip.save(dir.filePath(QStringLiteral("strip.png")));
  }
  // Four items with a picture each, bound to the fader of strip 3.
  CPullDownMenu* make(int value = 0) {
    // The model gets its value before the control is bound to it, so the control starts on that
    // item.
    consoleWrite(27, 0, 3, value);
    auto* m = new CPullDownMenu(window.get(), "tapeType");
    m->setPathPrefix(dir.path() + QLatin1Char('/'));
    m->setImageList(QStringLiteral("t0.png;t1.png;t2.png;t3.png"));
    m->setMenuItemList(QStringLiteral("Swiss 70;Swiss 78;Swiss 85;America 70"));
    m->setNamedAddress(QStringLiteral("FEkInputFader"));
    server->assignServerChannel(m, 3);
    // Drops whatever the setup sent, so that sentChanges() counts only what the test itself
    // causes.
    midi->clear();
    return m;
  }
  // Gives the messages sent since the previous call or since make(), because taking them empties
  // the record.
  int sentChanges() {
    settle();
    return midi->take().size();
  }
  QTemporaryDir dir;
};

TEST_F(PullDown, ModelValuesInAndOutOfTheItems) {
  CPullDownMenu* m = make();
  QSignalSpy changed(m, &CPullDownMenu::valueChanged);
  // The four items stand for 0 to 3, so 7 matches none: the current item stays and no signal is
  // emitted.
  consoleWrite(27, 0, 3, 7);
  EXPECT_EQ(0, m->currentItem());
  EXPECT_EQ(0, changed.count());
  consoleWrite(27, 0, 3, 2);
  EXPECT_EQ(2, m->currentItem());
  EXPECT_EQ(2, m->checkedItem());
  EXPECT_EQ(QColor::fromHsv(120, 255, 255).rgb(), m->currentPicture().toImage().pixel(5, 5));
  ASSERT_EQ(1, changed.count());
  EXPECT_EQ(2, changed.at(0).at(0).toInt());
  // A change that came from the model must not be sent back to it.
  EXPECT_EQ(0, sentChanges());
  // An unmatched value isn't clamped either: 500 leaves item 2 current instead of moving to item
  // 3.
  consoleWrite(27, 0, 3, 500);
  EXPECT_EQ(2, m->currentItem());
}

TEST_F(PullDown, SteppingStopsAtTheEndsAndToggleWraps) {
  CPullDownMenu* m = make(3);
  QSignalSpy changed(m, &CPullDownMenu::valueChanged);
  m->incMenu();
  EXPECT_EQ(3, m->currentItem());
  EXPECT_EQ(0, changed.count());
  // Unlike incMenu(), this goes from the last item 3 round to 0 and writes the result to the
  // model.
  m->toggleImage();
  EXPECT_EQ(0, m->currentItem());
  EXPECT_EQ(0, m->checkedItem());
  EXPECT_EQ(0, model(27, 0, 3));
  changed.clear();
  m->decMenu();
  EXPECT_EQ(0, changed.count());
  m->incMenu();
  EXPECT_EQ(1, model(27, 0, 3));
  // indexChanged takes only indices of the items.
  m->indexChanged(4);
  m->indexChanged(-1);
  EXPECT_EQ(1, m->currentItem());
}

TEST_F(PullDown, StripBands) {
  CPullDownMenu m(window.get(), "strip");
  m.setPathPrefix(dir.path() + QLatin1Char('/'));
  m.setImageList(QStringLiteral("strip.png"));
  m.setnSubImages(4);
  EXPECT_EQ(4, m.limit());
  m.setMenuItemList(QStringLiteral("a;b;c;d"));
  m.setCurrentImage(3);
  // The strip is 40 x 80, so each of four bands is 80 / 4 = 20 high and the control takes the size
  // of one band.
  EXPECT_EQ(QSize(40, 20), m.size());
  EXPECT_EQ(QColor::fromHsv(180, 255, 255).rgb(), pixelOf(&m, QPoint(5, 5)).rgb());  // rows 60-79
  // A band count below 1 counts as 1: one item per image, one image here.
  m.setnSubImages(0);
  EXPECT_EQ(1, m.limit());
  m.setnSubImages(-4);
  EXPECT_EQ(1, m.limit());
  // With a single item the wrap leads from 0 back to 0.
  m.toggleImage();
  EXPECT_EQ(0, m.currentItem());
}

TEST_F(PullDown, ChoosingAnItemWritesOnce) {
  CPullDownMenu* m = make();
  QSignalSpy changed(m, &CPullDownMenu::valueChanged);
  m->actions()[1]->trigger();
  EXPECT_EQ(1, model(27, 0, 3));
  EXPECT_EQ(1, changed.count());
  EXPECT_EQ(1, m->checkedItem());
  EXPECT_EQ(1, sentChanges());
  // A new item list checks the first item; item 0 not current yet: written.
  m->setMenuItemList(QStringLiteral("x;y;z"));
  EXPECT_EQ(0, m->checkedItem());
  EXPECT_EQ(0, model(27, 0, 3));
  EXPECT_EQ(1, sentChanges());
  // Item 0 is already current here, so replacing the list writes nothing, unlike the change from
  // item 1 above.
  m->setMenuItemList(QStringLiteral("x;y;z;w"));
  EXPECT_EQ(0, sentChanges());
}

TEST_F(PullDown, PopupReleaseRulesAndCloseRelease) {
  CPullDownMenu* m = make();
  window->show();
  ReleaseCounter releases;
  m->installEventFilter(&releases);
  sendMouse(m, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
  EXPECT_FALSE(m->menu()->isVisible());
  sendMouse(m, QEvent::MouseButtonPress, QPoint(5, 5));
  ASSERT_TRUE(m->menu()->isVisible());
  EXPECT_EQ(m, m->menu()->owner());
  // The release of the opening press lies outside the popup: it stays open.
  sendMouse(m->menu(), QEvent::MouseButtonRelease, QPoint(-5, -10), Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(m->menu()->isVisible());
  EXPECT_EQ(0, model(27, 0, 3));
  m->menu()->close();
  EXPECT_FALSE(m->menu()->isVisible());
  // The outside release went to the popup and not to the control, yet by the time the popup has
  // closed the control has had exactly one release to match its press.
  EXPECT_EQ(1, releases.releases);
  // A release inside on an item chooses it.
  sendMouse(m, QEvent::MouseButtonPress, QPoint(5, 5));
  const QRect item = m->menu()->actionGeometry(m->actions()[2]);
  // The move comes first so that the menu has the item under the pointer active before the press
  // and release.
  sendMouse(m->menu(), QEvent::MouseMove, item.center(), Qt::NoButton, Qt::NoButton);
  sendMouse(m->menu(), QEvent::MouseButtonPress, item.center());
  sendMouse(m->menu(), QEvent::MouseButtonRelease, item.center(), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(2, model(27, 0, 3));
  EXPECT_EQ(2, m->currentItem());
}

TEST_F(PullDown, TheOpenMenuListsItsChoicesInTheWindowsFace) {
  CPullDownMenu* m = make();
  QFont face(QStringLiteral("Orrery Dot Font 1"));
  face.setPixelSize(10);
  window->setFont(face);
  window->show();
  sendMouse(m, QEvent::MouseButtonPress, QPoint(5, 5));
  ASSERT_TRUE(m->menu()->isVisible());
  // Qt hands the window's font down to child widgets but not, by default, to separate windows such
  // as a popup, so the menu has to be given the control's font.
  EXPECT_EQ(m->font(), m->menu()->font());
  EXPECT_EQ(10, m->menu()->font().pixelSize());
  m->menu()->close();
}

TEST_F(PullDown, DefaultPasteAndCopy) {
  CPullDownMenu* m = make(2);
  m->reset2defaults(0);
  EXPECT_EQ(0, model(27, 0, 3));
  EXPECT_EQ(0, m->currentItem());
  m->reset2AltDefaults(0);
  EXPECT_EQ(0, m->currentItem());
  consoleWrite(27, 0, 3, 3);
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  QDataStream out(&buffer);
  m->copyParameters(out, 0);
  // Moves the value away from the copied 3, so that only the paste can bring it back.
  m->reset2defaults(0);
  // Both streams share the buffer's position, which is at the end after writing; without the
  // rewind the paste would find no data.
  buffer.seek(0);
  QDataStream in(&buffer);
  m->pasteParameters(in, 0);
  EXPECT_EQ(3, model(27, 0, 3));
  EXPECT_EQ(3, m->currentItem());
}

}  // namespace
