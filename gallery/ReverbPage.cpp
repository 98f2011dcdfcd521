// The three reverb editors over the generated artwork, built by the real windows on a real
// server (unit 1) as the window manager opens them: each with its drawer open (as opened) and
// closed and with every value at its widest text, the hall also mid-slide, zoomed in and greyed.
#include <QApplication>
#include <QWidget>
#include <memory>

#include "controls/AnimMenu.h"
#include "controls/PixmapMeter.h"
#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "server/MemAPI.h"
#include "windows/addons/ReverbHelpers.h"

namespace gallery {

namespace {

// A reverb editor as the window manager opens it, checked and zoomed for its parameters. The
// unit holds a plausible setting first: the room at the type's base size (the reverb time then
// reads as its table says), both filters through and a moderate time.
template <typename T>
Opened<T> open(TMemAPI& server, int type, void (T::*openingZoom)()) {
  return openAddOnEditor<T>(server, type, [&server, type, openingZoom](T& w) {
    const int baseRoomSize = type == 58 ? 30 : type == 59 ? 19 : 15;
    writeEffect(server, kParam1 + 5, baseRoomSize);
    writeEffect(server, kParam1, 40);      // reverb time
    writeEffect(server, kParam1 + 8, 0);   // HPF through
    writeEffect(server, kParam1 + 9, 60);  // LPF through
    (w.*openingZoom)();
  });
}

// The meters fed once every change has reached the editor.
QImage shot(TMemAPI& server, ReverbEditor* w, int left = 3300, int right = 3600) {
  deliver(server);
  feedMeter(w->parts().meterL, left);
  feedMeter(w->parts().meterR, right);
  settle();
  return w->grab().toImage();
}

// The drawer as a saved layout with menu status 0 leaves it, and as 1 does.
void openAndClosed(ContactSheet& sheet, TMemAPI& server, ReverbEditor* w, const QString& name) {
  sheet.tile(shot(server, w), name + QStringLiteral(": drawer open"),
             QStringLiteral("as opened, span ") + ReverbEditor::zoomLabel(w->zoomStep()));
  w->setMenuStatus(0);
  sheet.tile(shot(server, w, 2600, 2400), name + QStringLiteral(": drawer closed"),
             QStringLiteral("menu status 0"));
  w->setMenuStatus(1);
}

// Every handle's value at its widest text, as the console may report it: the longest reverb
// time index (its text longer still in the largest room), the longest initial delay
// ("125.0ms"), the largest room size, decay, diffusion and ratios, and the filters at the ends
// of their rows, which the handles' fields draw condensed; the drawer's fields show the same
// texts. The editor zooms for them as it does when it opens; the
// unit's setting is restored afterwards.
template <typename T>
void widest(ContactSheet& sheet, TMemAPI& server, T* w, void (T::*openingZoom)(),
            const QString& name) {
  const int values[][2] = {{kParam1, 69},     {kParam1 + 1, 1250}, {kParam1 + 2, 9},
                           {kParam1 + 3, 13}, {kParam1 + 4, 10},   {kParam1 + 5, 31},
                           {kParam1 + 6, 63}, {kParam1 + 7, 60},   {kParam1 + 8, 60},
                           {kParam1 + 9, 59}};
  int saved[10];
  for (int i = 0; i < 10; ++i) {
    saved[i] = server.getIndParam(kEffect, unsigned(values[i][0]), 0);
    writeEffect(server, values[i][0], values[i][1]);
  }
  (w->*openingZoom)();
  sheet.tile(shot(server, w), name + QStringLiteral(": widest values"),
             QStringLiteral("every handle at its longest text, span ") +
                 ReverbEditor::zoomLabel(w->zoomStep()));
  for (int i = 0; i < 10; ++i) writeEffect(server, values[i][0], saved[i]);
  (w->*openingZoom)();
  settle();
}

}  // namespace

void renderReverbPages(GalleryContext& context) {
  gallery::PageServer pageServer;
  TMemAPI& server = pageServer.server();
  const AnyFxType anyType;
  ContactSheet sheet(
      context, QStringLiteral("reverbs"),
      QStringLiteral("Reverb editors: drawer open and closed, widest values, zoom, greyed"), 1120);
  {
    sheet.section(QStringLiteral("Lumen Hall (type 58)"));
    auto h = open<ReverbHallHelper>(server, 58, &ReverbHallHelper::HallOpeningAutoZoom);
    openAndClosed(sheet, server, h.get(), QStringLiteral("Hall"));
    widest<ReverbHallHelper>(sheet, server, h.get(), &ReverbHallHelper::HallOpeningAutoZoom,
                             QStringLiteral("Hall"));
    // Half-way through the slide: the dial's press starts it, a few steps move it.
    h->setMenuStatus(0);
    h->parts().drawer->startAnimation();
    for (int i = 0; i < 23; ++i) h->parts().drawer->animProc();
    sheet.tile(shot(server, h.get()), QStringLiteral("Hall: drawer opening"),
               QStringLiteral("half-way, fields still hidden"));
    while (h->parts().drawer->animStatus() == CAnimMenu::Opening) h->parts().drawer->animProc();
    h->parts().zoomMenu->indexChanged(1);
    sheet.tile(shot(server, h.get()), QStringLiteral("Hall: zoomed in"), QStringLiteral("span 1s"));
    sheet.tile(greyed(server, h.get()), QStringLiteral("Hall: greyed"),
               QStringLiteral("utility 0"));
  }
  {
    sheet.section(QStringLiteral("Lumen Room (type 59)"));
    auto r = open<ReverbRoomHelper>(server, 59, &ReverbRoomHelper::RoomOpeningAutoZoom);
    openAndClosed(sheet, server, r.get(), QStringLiteral("Room"));
    widest<ReverbRoomHelper>(sheet, server, r.get(), &ReverbRoomHelper::RoomOpeningAutoZoom,
                             QStringLiteral("Room"));
  }
  {
    sheet.section(QStringLiteral("Lumen Plate (type 60)"));
    auto p = open<ReverbPlateHelper>(server, 60, &ReverbPlateHelper::PlateOpeningAutoZoom);
    openAndClosed(sheet, server, p.get(), QStringLiteral("Plate"));
    widest<ReverbPlateHelper>(sheet, server, p.get(), &ReverbPlateHelper::PlateOpeningAutoZoom,
                              QStringLiteral("Plate"));
  }
  sheet.finish();
}

}  // namespace gallery
