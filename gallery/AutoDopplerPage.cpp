// The auto-doppler editor over the generated artwork, built by the real window on a real
// server: the whole window, the field at zoom levels 0, 3 and 6, hovered with the curve
// handles' guides, while the console plays (source marker), the pitch graph, and the speed
// field in its three units.
#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QMouseEvent>
#include <memory>

#include "binding/WidgetUtilities.h"
#include "gallery/Gallery.h"
#include "model/MemUtil.h"
#include "server/MemAPI.h"
#include "windows/rotation/AutoDoppler.h"
#include "windows/rotation/AutoDopplerField.h"
#include "windows/rotation/PitchGraph.h"

namespace gallery {

namespace {

void fx(TMemAPI& server, int raw, int value) {
  // As the console reports it: the local refusal of type 63 does not apply.
  server.setIndParamAndDirty(87, unsigned(raw), ~0, value, server.dirtyAllWOsmFlags());
}

void time(TMemAPI& server, int highRaw, int value) {
  fx(server, highRaw + 1, value & 0x3FFF);
  fx(server, highRaw, (value >> 14) & 0x3FFF);
}

// A source at 200 km/h on a path opening forward, 15 m ahead of the listener, turned 20
// degrees, 1 s from start to transit and 1 s on to the end.
void scene(TMemAPI& server) {
  const FxTypeValidityCheck check = mem_GetFxTypeValidityCheck();
  mem_SetFxTypeValidityCheck(
      [](uint32_t, uint32_t, uint32_t, uint32_t, ElementTable) { return MemStatus(kMemNoError); });
  fx(server, 53, 1);
  fx(server, 49, 63);
  mem_SetFxTypeValidityCheck(check);
  server.setIndParamAndDirty(346, 0, 63, 1, server.dirtyAllWOsmFlags());
  const int values[][2] = {{16, 93},   {17, 1},   {18, 30},   {19, 50},   {20, 3200},
                           {21, 3350}, {22, 200}, {23, 110},  {24, 0},    {27, 20},
                           {28, 60},   {29, 40},  {42, 6400}, {43, 6550}, {46, 0}};
  for (const auto& v : values) fx(server, v[0], v[1]);
  time(server, 32, 0);
  time(server, 34, 600);
  time(server, 36, 1200);
}

std::unique_ptr<AutoDoppler> open(TMemAPI& server) {
  auto w = std::make_unique<AutoDoppler>();
  server.assignServerChannel(w.get(), 0);
  w->postInitialize(server);
  NS_Utilities::changeFontPointSize(8, 10, w.get());
  NS_Utilities::changeFontPointSize(14, 20, w.get());
  w->show();
  QApplication::processEvents();
  return w;
}

// Lets the guide animations run to their end; a part is grabbed from its window, so that
// the window's background shows through it as it does on screen.
QImage settled(QWidget* w) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 200) QApplication::processEvents();
  QWidget* top = w->window();
  if (top == w) return w->grab().toImage();
  return top->grab(QRect(w->mapTo(top, QPoint(0, 0)), w->size())).toImage();
}

void mouseMove(QWidget* view, QPoint p) {
  QMouseEvent e(QEvent::MouseMove, QPointF(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view, &e);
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
    auto w = open(server);
    sheet.tile(settled(w.get()), QStringLiteral("Auto Doppler [Unit 1]"),
               QStringLiteral("200 km/h, 1 s to the transit, fitted zoom, edit view"));
  }

  sheet.section(QStringLiteral("Field"));
  {
    auto w = open(server);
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
    const QPoint handle = f->logicalToDevice(f->curveHandle2Point()) + QPoint(1, 3);
    mouseMove(f, handle);
    sheet.tile(settled(f), QStringLiteral("hovered"),
               QStringLiteral("curve handle under the mouse: guides and handles"));
    mouseMove(f, f->logicalToDevice(f->getOffsetPoint()) + QPoint(1, 3));
    sheet.tile(settled(f), QStringLiteral("origin hovered"), QStringLiteral("the whole path lit"));
  }
  {
    server.setOnline(true);
    server.setConsolePresent(true);
    fx(server, 24, 1);
    fx(server, 46, 45);
    auto w = open(server);
    w->cFaderImages_ZOOM->setValue(50);
    sheet.tile(settled(w->cAutoDopplerField1), QStringLiteral("playing"),
               QStringLiteral("online, play, frame 45: the source past the transit"));
    sheet.tile(settled(w.get()), QStringLiteral("window playing"),
               QStringLiteral("capture buttons usable"));
    fx(server, 24, 0);
    server.setOnline(false);
  }

  sheet.section(QStringLiteral("Pitch graph and speed"));
  {
    auto w = open(server);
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
