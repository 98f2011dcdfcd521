// The auto-doppler editor over the generated artwork, built by the real window on a real
// server: the whole window, the field at zoom levels 0, 3 and 6, hovered with the curve
// handles' guides, while the console plays (source marker), the pitch graph, the speed field in
// its three units, and the widest texts: speeds of 100 m/s and more, the transit's "-179" and
// the farthest distance the console gives it.
#include <QApplication>
#include <QEnterEvent>
#include <memory>

#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "protocol/SysExProtocol.h"
#include "server/MemAPI.h"
#include "windows/rotation/AutoDoppler.h"
#include "windows/rotation/AutoDopplerField.h"
#include "windows/rotation/PitchGraph.h"

namespace gallery {

namespace {

void time(TMemAPI& server, int highRaw, int value) {
  writeEffect(server, highRaw + 1, value & 0x3FFF);
  writeEffect(server, highRaw, (value >> 14) & 0x3FFF);
}

// A source at 200 km/h on a path opening forward, 15 m ahead of the listener, turned 20
// degrees, 1 s from start to transit and 1 s on to the end.
void scene(TMemAPI& server) {
  reportEffectType(server, 63);
  const int values[][2] = {{16, 93},   {17, 1},   {18, 30},   {19, 50},   {20, 3200},
                           {21, 3350}, {22, 200}, {23, 110},  {24, 0},    {27, 20},
                           {28, 60},   {29, 40},  {42, 6400}, {43, 6550}, {46, 0}};
  for (const auto& v : values) writeEffect(server, v[0], v[1]);
  time(server, 32, 0);
  time(server, 34, 600);
  time(server, 36, 1200);
}

// A part once the guide animations have run to their end (off the clock, an animation ends at
// its first paint, and the next paint is the window's own) and the digit displays show the
// values they hold.
QImage settled(QWidget* w) {
  settle();
  refreshDigits(w->window());
  grabInWindow(w);
  return grabInWindow(w);
}

// The speed block of the window: the "SPEED" caption above the fader down to "UNIT" below the
// unit key.
const QRect kSpeedBlock(300, 48, 230, 78);

}  // namespace

void renderAutoDopplerPages(GalleryContext& context) {
  CoreServices services;
  gallery::PageServer pageServer(services);
  TMemAPI& server = pageServer.server();
  scene(server);
  ContactSheet sheet(
      context, QStringLiteral("autodoppler"),
      QStringLiteral("Auto-doppler editor: window, field, pitch graph, widest texts"));

  sheet.section(QStringLiteral("AutoDoppler window"));
  {
    auto w = openEditor<AutoDoppler>(server);
    sheet.tile(settled(w.get()), QStringLiteral("Auto Doppler [Unit 1]"),
               QStringLiteral("200 km/h, 1 s to the transit, fitted zoom, edit view"));
  }

  sheet.section(QStringLiteral("Field"));
  {
    auto w = openEditor<AutoDoppler>(server);
    CAutoDopplerField* f = w->cAutoDopplerField1;
    const struct {
      int value;
      const char* title;
    } zooms[] = {{100, "zoom level 0"}, {50, "zoom level 3"}, {0, "zoom level 6"}};
    for (const auto& z : zooms) {
      w->cFaderImages_ZOOM->setValue(z.value);
      sheet.tile(
          settled(f), QLatin1String(z.title),
          QStringLiteral("zoom fader %1, grid %2 m").arg(z.value).arg(f->gridInterval() / 10.0));
    }
    w->cFaderImages_ZOOM->setValue(50);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(f, &enter);
    mouseAt(f, QEvent::MouseMove, f->logicalToDevice(f->curveHandle2Point()), Qt::NoButton);
    sheet.tile(settled(f), QStringLiteral("hovered"),
               QStringLiteral("curve handle under the mouse: guides and handles"));
    mouseAt(f, QEvent::MouseMove, f->logicalToDevice(f->getOffsetPoint()), Qt::NoButton);
    sheet.tile(settled(f), QStringLiteral("origin hovered"), QStringLiteral("the whole path lit"));
  }
  {
    server.setOnline(true);
    server.setConsolePresent(true);
    writeEffect(server, 24, 1);
    writeEffect(server, 46, 45);
    auto w = openEditor<AutoDoppler>(server);
    w->cFaderImages_ZOOM->setValue(50);
    // The console's running time code as it reports it, at the frame the effect plays: 45
    // frames at 30 a second past the start, 00:00:01:15.
    const UINT8 timeCode[12] = {
        0xF0, 0x43, UINT8(0x10 | (server.deviceNumber() & 0x0F)), 0x3E, 0x1A, 0x22, 0, 0, 0, 1,
        15,   0xF7};
    if (TConsoleProtocol* protocol = TConsoleProtocol::of(&server))
      protocol->read(int(sizeof timeCode), timeCode);
    sheet.tile(settled(w->cAutoDopplerField1), QStringLiteral("playing"),
               QStringLiteral("online, play, frame 45: the source past the transit"));
    sheet.tile(settled(w.get()), QStringLiteral("window playing"),
               QStringLiteral("capture buttons usable, time code 00:00:01:15"));
    writeEffect(server, 24, 0);
    server.setOnline(false);
  }

  sheet.section(QStringLiteral("Pitch graph and speed"));
  {
    auto w = openEditor<AutoDoppler>(server);
    sheet.tile(settled(w->PitchGraph), QStringLiteral("pitch"),
               QStringLiteral("marker at the transit (1 s); the turned path comes nearest "
                              "(14.2 m, pitch centre) 3 frames later"));
    const char* units[] = {"km/h", "m/s", "mph"};
    for (int u = 0; u < 3; ++u) {
      w->cComboBoxImages_SpeedUnit->setCurrentItem(u);
      w->comboChanged();
      sheet.tile(settled(w->background).copy(kSpeedBlock), QLatin1String(units[u]),
                 QStringLiteral("speed index 93"));
    }
  }

  // The texts too wide for their fields, drawn condensed: speeds of 100 m/s and more (the m/s
  // field's six characters), beside the same speeds in the other units, and the transit
  // bearing's minus and three digits between "TRANSIT" and "DEG".
  sheet.section(QStringLiteral("Widest texts"));
  {
    auto w = openEditor<AutoDoppler>(server);
    const int speeds[] = {106, 127};
    const char* units[] = {"km/h", "m/s", "mph"};
    for (int index : speeds) {
      writeEffect(server, 16, index);
      for (int u = 0; u < 3; ++u) {
        w->cComboBoxImages_SpeedUnit->setCurrentItem(u);
        w->comboChanged();
        const QImage speed = settled(w->background).copy(kSpeedBlock);
        sheet.tile(speed, QStringLiteral("%1 %2").arg(w->SPEED->displayText(), units[u]),
                   QStringLiteral("speed index %1").arg(index));
      }
    }
    writeEffect(server, 16, 93);
    w->cComboBoxImages_SpeedUnit->setCurrentItem(0);
    w->comboChanged();
  }
  {
    // The transit read-out at its widest, on paths whose transit point is the one the console
    // keeps: the path's point nearest the listener. Each path opens away from the listener,
    // so that point is its vertex, and the picture can be checked against the grid (160 m a
    // square): first the vertex a hair left of the listener and as far behind as it goes (the
    // bearing reads "-179", 320 m, two squares below the listener); then at the field's far
    // corner, the farthest distance the console gives (45 degrees, 452.5 m, two squares right
    // and two up). The read-out of any stored transit, however far, is fitted in unit tests.
    const struct { int x, y, angle; } vertices[] = {{3199, 0, 0}, {6400, 6400, 225}};
    for (const auto& v : vertices) {
      writeEffect(server, 20, v.x);
      writeEffect(server, 21, v.y);
      writeEffect(server, 22, v.angle);
      writeEffect(server, 42, v.x + 3200);
      writeEffect(server, 43, v.y + 3200);
      auto w = openEditor<AutoDoppler>(server);
      CAutoDopplerField* f = w->cAutoDopplerField1;
      sheet.tile(settled(f),
                 QStringLiteral("transit %1 DEG %2 m")
                     .arg(CAutoDopplerField::bearingText(f->transitBearing(), f->transitDistance()),
                          CAutoDopplerField::distanceText(f->transitDistance())),
                 QStringLiteral("vertex (%1, %2) m, opening away")
                     .arg((v.x - 3200) / 10.0)
                     .arg((v.y - 3200) / 10.0));
    }
    writeEffect(server, 20, 3200);
    writeEffect(server, 21, 3350);
    writeEffect(server, 22, 200);
    writeEffect(server, 42, 6400);
    writeEffect(server, 43, 6550);
  }
  sheet.finish();
}

}  // namespace gallery
