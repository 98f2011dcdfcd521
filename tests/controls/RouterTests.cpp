// The composite router: layout, picture choice in stereo and surround
// modes, clicks, bit fields and the surround notifiers.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "controls/CompositeRouter.h"
#include "server/Notifiers.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// Eight 9 x 8 pictures per list, each of its own colour, in a temporary folder.
struct PictureLists {
  PictureLists() {
    for (int list = 0; list < 6; ++list) {
      QStringList names;
      for (int i = 0; i < 8; ++i) {
        QImage image(9, 8, QImage::Format_ARGB32);
        image.fill(colour(list, i));
        const QString path = dir.filePath(QStringLiteral("p%1_%2.png").arg(list).arg(i));
        image.save(path);
        names << path;
      }
      lists[list] = names.join(QLatin1Char(';'));
    }
  }
  static QRgb colour(int list, int index) { return qRgb(20 + 30 * list, 10 + 25 * index, 99); }
  QTemporaryDir dir;
  QString lists[6];  // on, on 2, off, off 2, tracking, tracking 2
};

class Routers : public ::testing::Test, public ControlsFixture {
 protected:
  CCompositeRouter* makeRouter(int strip) {
    auto* r = new CCompositeRouter(window.get(), "routing");
    r->setNumChildren(8);
    r->setNumColumns(2);
    r->setHeaderSpace(1);
    r->setMargin(5);
    r->setPaddingH(9);
    r->setPaddingV(1);
    r->setOffImageList(pictures.lists[CCompositeRouter::eOff]);
    r->setOnImageList(pictures.lists[CCompositeRouter::eOn]);
    r->setTrackingImageList(pictures.lists[CCompositeRouter::eTracking]);
    r->setOffImageList2(pictures.lists[CCompositeRouter::eOff2]);
    r->setOnImageList2(pictures.lists[CCompositeRouter::eOn2]);
    r->setTrackingImageList2(pictures.lists[CCompositeRouter::eTracking2]);
    r->setChildNamedAddressPrefix(QStringLiteral("kRoutingBus%1"));
    r->setNamedAddress(QStringLiteral("FEkInputRouting/"));
    server->assignServerChannel(window.get(), strip);
    return r;
  }
  // Which list and index a switch state shows.
  QRgb shown(CCompositeRouter* r, bool on, int index) {
    return r->getImage(on, false, index).toImage().pixel(0, 0);
  }
  PictureLists pictures;
};

TEST_F(Routers, LayoutAndAddresses) {
  CCompositeRouter* r = makeRouter(3);
  EXPECT_EQ(QSize(37, 36), r->size());
  EXPECT_EQ(QSize(9, 8), r->childSize());
  const QList<CRouterChild*> s = r->switches();
  ASSERT_EQ(8, s.size());
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(QRect(i % 2 ? 23 : 5, 1 + 9 * (i / 2), 9, 8), s[i]->rect()) << i;
    EXPECT_EQ(3 + i, s[i]->parameter());  // kRoutingBus1..8
    EXPECT_EQ(3, s[i]->channel());
    EXPECT_EQ(0, s[i]->numDefaultKind());
  }
  EXPECT_EQ(0, r->numDefaultKind());
  EXPECT_FALSE(r->isUndoEnable());
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(23, 10), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
  EXPECT_EQ(static_cast<TMemProxy*>(s[3]), r->realMemoryProxy(&e));

  // A new child size takes effect at the next layout only.
  r->setChildSize(QSize(4, 4));
  EXPECT_EQ(QRect(5, 1, 9, 8), s[0]->rect());
  r->layout();
  EXPECT_EQ(QRect(5, 1, 4, 4), s[0]->rect());

  // The strip's names are kept byte for byte.
  r->setOnImageList2(QStringLiteral(":/images/LY_RLON.png;:/images/LY_RROn.png"));
  EXPECT_EQ(QStringLiteral(":/images/LY_RLON.png;:/images/LY_RROn.png"), r->onImageList2());

  // The 25 surround notifiers are made once.
  server->assignServerChannel(window.get(), 4);
  EXPECT_EQ(25, r->surroundNotifierCount());
  EXPECT_EQ(25, r->findChildren<CSimpleNotifier*>().size());

  CCompositeRouter* unbound = makeRouter(58);
  EXPECT_FALSE(unbound->isVisibleTo(window.get()));
}

TEST_F(Routers, PicturesFollowTheSurroundMode) {
  CCompositeRouter* r = makeRouter(2);
  const int on = CCompositeRouter::eOn, on2 = CCompositeRouter::eOn2;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(PictureLists::colour(on, i), shown(r, true, i));

  consoleWrite(19, 0, 0, 2);   // 5.1
  consoleWrite(219, 1, 2, 2);  // bus 3 carries Ls
  EXPECT_EQ(PictureLists::colour(on2, 2), shown(r, true, 2));
  EXPECT_EQ(PictureLists::colour(CCompositeRouter::eOff2, 2), shown(r, false, 2));
  EXPECT_EQ(PictureLists::colour(on, 6), shown(r, true, 6));  // bus 7: beyond six buses

  consoleWrite(19, 0, 0, 1);   // 3-1
  consoleWrite(219, 0, 0, 2);  // role 2: C
  consoleWrite(219, 0, 1, 3);  // role 3: S
  EXPECT_EQ(PictureLists::colour(on2, 4), shown(r, true, 0));
  EXPECT_EQ(PictureLists::colour(on2, 7), shown(r, true, 1));
  EXPECT_EQ(PictureLists::colour(on, 5), shown(r, true, 5));  // beyond four buses
  // Roles the 3-1 layout does not carry stand for plain pictures.
  EXPECT_EQ(-4, CCompositeRouter::roleTable(1, 4));

  for (int role = 0; role < 8; ++role)
    EXPECT_EQ(role == 7 ? -7 : role, CCompositeRouter::roleTable(3, role));
  EXPECT_EQ(0, CCompositeRouter::roleTable(4, 1));
  EXPECT_EQ(0, CCompositeRouter::roleTable(2, 9));
}

TEST_F(Routers, ClicksAndTheirPressedLook) {
  CCompositeRouter* r = makeRouter(5);
  CRouterChild* bus2 = r->switches()[1];
  r->setClickDelay(20);
  click(r, QPoint(25, 3));
  EXPECT_EQ(1, model(33, 4, 5));
  EXPECT_TRUE(bus2->isOn());
  EXPECT_TRUE(bus2->isTracking());
  // A press while the pressed look shows is ignored.
  click(r, QPoint(25, 3));
  EXPECT_EQ(1, model(33, 4, 5));
  EXPECT_TRUE(waitFor([&] { return !bus2->isTracking(); }));
  click(r, QPoint(25, 3));
  EXPECT_EQ(0, model(33, 4, 5));

  // Without a pressed picture the look ends at the release.
  r->setTrackingImageList(QStringLiteral("none.png"));
  EXPECT_TRUE(waitFor([&] { return !bus2->isTracking(); }));
  click(r, QPoint(25, 3));
  EXPECT_FALSE(bus2->isTracking());
  EXPECT_EQ(1, model(33, 4, 5));

  // Inverted logic: on writes 0 and a model value of the clip value shows off.
  r->setInvertedLogic(true);
  consoleWrite(33, 3, 5, 1);
  server->assignServerChannel(window.get(), 5);
  EXPECT_FALSE(r->switches()[0]->isOn());
  click(r, QPoint(7, 3));
  EXPECT_EQ(0, model(33, 3, 5));

  // Right presses and presses between switches do nothing.
  sendMouse(r, QEvent::MouseButtonPress, QPoint(25, 12), Qt::RightButton, Qt::RightButton);
  click(r, QPoint(17, 3));
  EXPECT_EQ(0, model(33, 5, 5));
}

TEST_F(Routers, BitFieldsUseTheChannelModulo32) {
  auto* r = new CCompositeRouter(window.get(), "bits");
  r->setNumChildren(1);
  r->setBitMask(4);
  r->setNamedAddress(QStringLiteral("FEkInputFader"));
  server->assignServerChannel(r, 33);
  consoleWrite(27, 0, 33, 16);
  click(r, QPoint(3, 3));
  EXPECT_EQ(16 | 4 | 2, model(27, 0, 33));
  EXPECT_TRUE(r->switches()[0]->isOn());
}

}  // namespace
