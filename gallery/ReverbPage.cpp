// The three reverb editors over the generated artwork, built by the real windows on a real
// server (unit 1) as the window manager opens them: each with its drawer open (as opened) and
// closed, the hall also mid-slide, zoomed in and greyed.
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
std::unique_ptr<T> open(TMemAPI& server, int type, void (T::*openingZoom)()) {
  return openAddOnEditor<T>(server, type, [&server, type, openingZoom](T& w) {
    const int baseRoomSize = type == 58 ? 30 : type == 59 ? 19 : 15;
    writeEffect(server, kParam1 + 5, baseRoomSize);
    writeEffect(server, kParam1, 40);      // reverb time
    writeEffect(server, kParam1 + 8, 0);   // HPF through
    writeEffect(server, kParam1 + 9, 60);  // LPF through
    (w.*openingZoom)();
  });
}

QImage shot(ReverbEditor* w, int left = 3300, int right = 3600) {
  feedMeter(w->parts().meterL, left);
  feedMeter(w->parts().meterR, right);
  settle();
  return w->grab().toImage();
}

// The drawer as a saved layout with menu status 0 leaves it, and as 1 does.
void openAndClosed(ContactSheet& sheet, ReverbEditor* w, const QString& name) {
  sheet.tile(shot(w), name + QStringLiteral(": drawer open"),
             QStringLiteral("as opened, span ") + ReverbEditor::zoomLabel(w->zoomStep()));
  w->setMenuStatus(0);
  sheet.tile(shot(w, 2600, 2400), name + QStringLiteral(": drawer closed"),
             QStringLiteral("menu status 0"));
  w->setMenuStatus(1);
}

}  // namespace

void renderReverbPages(GalleryContext& context) {
  TMemAPI server(nullptr);
  const AnyFxType anyType;
  ContactSheet sheet(context, QStringLiteral("reverbs"),
                     QStringLiteral("Reverb editors: drawer open and closed, zoom, greyed"), 1120);
  {
    sheet.section(QStringLiteral("Lumen Hall (type 58)"));
    auto h = open(server, 58, &ReverbHallHelper::HallOpeningAutoZoom);
    openAndClosed(sheet, h.get(), QStringLiteral("Hall"));
    // Half-way through the slide: the dial's press starts it, a few steps move it.
    h->setMenuStatus(0);
    h->parts().drawer->startAnimation();
    for (int i = 0; i < 23; ++i) h->parts().drawer->animProc();
    sheet.tile(shot(h.get()), QStringLiteral("Hall: drawer opening"),
               QStringLiteral("half-way, fields still hidden"));
    while (h->parts().drawer->animStatus() == CAnimMenu::Opening) h->parts().drawer->animProc();
    h->parts().zoomMenu->indexChanged(1);
    sheet.tile(shot(h.get()), QStringLiteral("Hall: zoomed in"), QStringLiteral("span 1s"));
    sheet.tile(greyed(server, h.get()), QStringLiteral("Hall: greyed"),
               QStringLiteral("utility 0"));
  }
  {
    sheet.section(QStringLiteral("Lumen Room (type 59)"));
    auto r = open(server, 59, &ReverbRoomHelper::RoomOpeningAutoZoom);
    openAndClosed(sheet, r.get(), QStringLiteral("Room"));
  }
  {
    sheet.section(QStringLiteral("Lumen Plate (type 60)"));
    auto p = open(server, 60, &ReverbPlateHelper::PlateOpeningAutoZoom);
    openAndClosed(sheet, p.get(), QStringLiteral("Plate"));
  }
  sheet.finish();
}

}  // namespace gallery
