// The auto-doppler editor over the generated artwork, built by the real window on a real
// server: the whole window, the field at zoom levels 0, 3 and 6, hovered with the curve
// handles' guides, while the console plays (source marker), the pitch graph, and the speed
// field in its three units.
#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <memory>

#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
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

// A part after the guide animations have run to their end.
QImage settled(QWidget* w) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 200) QApplication::processEvents();
  return grabInWindow(w);
}

}  // namespace

void renderAutoDopplerPages(GalleryContext& context) {
  CoreServices services;
  TMemAPI server(nullptr, services);
  scene(server);
  ContactSheet sheet(context, QStringLiteral("autodoppler"),
                     QStringLiteral("Auto-doppler editor: window, field, pitch graph"));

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
    sheet.tile(settled(w->cAutoDopplerField1), QStringLiteral("playing"),
               QStringLiteral("online, play, frame 45: the source past the transit"));
    sheet.tile(settled(w.get()), QStringLiteral("window playing"),
               QStringLiteral("capture buttons usable"));
    writeEffect(server, 24, 0);
    server.setOnline(false);
  }

  sheet.section(QStringLiteral("Pitch graph and speed"));
  {
    auto w = openEditor<AutoDoppler>(server);
    sheet.tile(settled(w->PitchGraph), QStringLiteral("pitch"),
               QStringLiteral("approach, transit marker at 1 s, recession"));
    const char* units[] = {"km/h", "m/s", "mph"};
    for (int u = 0; u < 3; ++u) {
      w->cComboBoxImages_SpeedUnit->setCurrentItem(u);
      w->comboChanged();
      sheet.tile(settled(w->background).copy(300, 60, 230, 60), QLatin1String(units[u]),
                 QStringLiteral("speed index 93"));
    }
  }
  sheet.finish();
}

}  // namespace gallery
