// The room early-reflection editor over the generated artwork, built by the real window on a
// real server: the whole window, the room view idle, active with guide lines and circles, with
// a rubber band, with a looped curved trajectory and with lit marks, and the wall graph.
#include <QApplication>
#include <memory>

#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "server/MemAPI.h"
#include "windows/room/RoomER.h"
#include "windows/room/RoomERPositionMark.h"
#include "windows/room/RoomERPositionView.h"
#include "windows/room/WallCharacterGraph.h"

namespace gallery {

namespace {

// The scene every tile starts from: the type loaded as the console reports a recall of its
// preset, then the source automated along start, key 1 and key 2.
void scene(TMemAPI& server) {
  {
    const AnyFxType anyType;
    loadAddOn(server, 62, Origin::Console);
  }
  const int values[][2] = {{16, 40},
                           {17, 90},
                           {18, 200},
                           {19, 1},
                           {20, 70},
                           {21, 50},
                           {22, 170},
                           {24, 60},
                           {25, 30},
                           {26, 80},
                           {27, 60},
                           {28, 1},
                           {34, 0},
                           {35, 0},
                           {37, 90},
                           {38, 180},
                           {36, 300},
                           {39, 0},
                           {33, 150},
                           {44, 6000},
                           {45, 30 * 127 + 30},
                           {46, 90 * 127 + 40},
                           {47, 100 * 127 + 100}};
  for (const auto& v : values) writeEffect(server, v[0], v[1]);
}

// A part after every fade has run to its end.
QImage settled(QWidget* w) {
  refreshDigits(w->window());
  for (int i = 0; i < 20; ++i) w->repaint();
  return grabInWindow(w);
}

}  // namespace

void renderRoomPages(GalleryContext& context) {
  CoreServices services;
  gallery::PageServer pageServer(services);
  TMemAPI& server = pageServer.server();
  CRoomERPositionMark::instance().clearAll();
  scene(server);
  ContactSheet sheet(
      context, QStringLiteral("room"),
      QStringLiteral("Room early-reflection editor: window, room view and wall graph"));

  sheet.section(QStringLiteral("RoomER window"));
  {
    auto w = openEditor<RoomER>(server);
    sheet.tile(settled(w.get()), QStringLiteral("RoomER [Unit 1]"),
               QStringLiteral("source automated, three keys, 5.1 off"));
  }

  sheet.section(QStringLiteral("Room view"));
  {
    auto w = openEditor<RoomER>(server);
    CRoomERPositionView* v = w->RoomERPositionView;
    sheet.tile(settled(v), QStringLiteral("idle"), QStringLiteral("not active"));

    v->selectOnly({2, 3});
    mouseAt(v, QEvent::MouseMove, QPoint(250, 250), Qt::NoButton, Qt::ControlModifier);
    sheet.tile(settled(v), QStringLiteral("active, guide lines"),
               QStringLiteral("start and key 1 selected, Ctrl held"));
    mouseAt(v, QEvent::MouseMove, QPoint(250, 250), Qt::NoButton, Qt::AltModifier);
    sheet.tile(settled(v), QStringLiteral("active, guide circles"), QStringLiteral("Alt held"));
    mouseAt(v, QEvent::MouseMove, QPoint(250, 250), Qt::NoButton);
    v->selectOnly({});

    mouseAt(v, QEvent::MouseButtonPress, QPoint(60, 200), Qt::LeftButton);
    mouseAt(v, QEvent::MouseMove, QPoint(200, 290), Qt::LeftButton);
    sheet.tile(settled(v), QStringLiteral("rubber band"), QStringLiteral("background drag"));
    mouseAt(v, QEvent::MouseButtonRelease, QPoint(200, 290), Qt::NoButton);
  }
  {
    writeEffect(server, 35, 2);
    writeEffect(server, 39, 1);
    writeEffect(server, 25, 20);
    // The keys inside the shallower room's walls (front-rear 35..91 at this aspect).
    writeEffect(server, 45, 30 * 127 + 44);
    writeEffect(server, 46, 90 * 127 + 50);
    writeEffect(server, 47, 100 * 127 + 84);
    auto w = openEditor<RoomER>(server);
    CRoomERPositionView* v = w->RoomERPositionView;
    v->selectOnly({2, 3, 4});
    mouseAt(v, QEvent::MouseMove, QPoint(300, 20), Qt::NoButton);
    sheet.tile(settled(v), QStringLiteral("loop trajectory"),
               QStringLiteral("smooth, all keys selected, aspect 1/2.0 (twice as wide as deep)"));
    writeEffect(server, 35, 0);
    writeEffect(server, 39, 0);
    writeEffect(server, 25, 30);
    writeEffect(server, 45, 30 * 127 + 30);
    writeEffect(server, 46, 90 * 127 + 40);
    writeEffect(server, 47, 100 * 127 + 100);
  }
  {
    CRoomERPositionMark& store = CRoomERPositionMark::instance();
    store.setMark(0, 20, 20);
    store.setMark(0, 40, 30);
    store.setMark(1, 100, 110);
    store.setMark(1, 110, 60);
    auto w = openEditor<RoomER>(server);
    CRoomERPositionView* v = w->RoomERPositionView;
    // As a user shows them: both mark keys checked, then the mouse on the second, which
    // highlights its mark (checking a key the mouse is not on shows its mark plain).
    w->Mark1->setChecked(true);
    w->Mark2->setChecked(true);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w->Mark2, &enter);
    sheet.tile(settled(v), QStringLiteral("marks"),
               QStringLiteral("mark 1 lit, mark 2 highlighted"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w->Mark2, &leave);
    sheet.tile(settled(w->background).copy(0, 330, 340, 45), QStringLiteral("mark row"),
               QStringLiteral("marks 1 and 2 stored"));
    store.clearAll();
  }

  sheet.section(QStringLiteral("Wall character graph"));
  {
    auto w = openEditor<RoomER>(server);
    CWallCharacterGraph* g = w->WallCharacterGraph;
    sheet.tile(settled(g), QStringLiteral("R 80, L 60"), QStringLiteral("idle"));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(g, &enter);
    sheet.tile(settled(g), QStringLiteral("hovered"), QStringLiteral("handle shown"));
  }
  sheet.finish();
}

}  // namespace gallery
