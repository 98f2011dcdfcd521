// The vintage EQ editor (type 56) over the generated artwork, built by the real window on a
// real server (unit 0): as opened, with spread bands, the low and high cut filters taking the
// outer gains away, the bar closed with the graph folded, greyed open and folded, and the
// flat button held.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <memory>

#include "controls/PixmapMeter.h"
#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "server/MemAPI.h"
#include "windows/addons/VeQ.h"

namespace gallery {

namespace {

// Longer than any run of the gallery.
const int kNeverMs = 24 * 3600 * 1000;

// The editor as the window manager opens it, with the type's defaults as the unit holds them
// once loaded.
Opened<VeqHelper> open(TMemAPI& server) {
  return openAddOnEditor<VeqHelper>(
      server, 56, [](VeqHelper& w) { w.VEQGraphBG->doDefault(); }, Origin::Console);
}

// The meters fed once every change has reached the editor.
QImage shot(TMemAPI& server, VeQ* w, int level = 3300) {
  deliver(server);
  for (CPixmapMeter* m : {w->LevelMeterL, w->LevelMeterR}) {
    feedMeter(m, level);
    level += 250;
  }
  settle();
  return w->grab().toImage();
}

// Each parameter at a fraction of its range.
void spread(TMemAPI& server) {
  const double at[27] = {0.7, 0.2, 0.8, 1,   0.5, 0.35, 0.3, 1,   0.3,  0.5, 0.75, 1,    0.6, 0.65,
                         0.4, 0,   0.2, 0.8, 0.6, 1,    0.7, 0.9, 0.25, 1,   0.6,  0.55, 1};
  for (int i = 0; i < 27; ++i) {
    const unsigned p = unsigned(kParam1 + i);
    const int lo = server.getIndParamMin(kEffect, p, 0), hi = server.getIndParamMax(kEffect, p, 0);
    writeEffect(server, int(p), lo + int((hi - lo) * at[i] + 0.5));
  }
  settle();
}

}  // namespace

void renderVeqPages(GalleryContext& context) {
  gallery::PageServer pageServer;
  TMemAPI& server = pageServer.server();
  const AnyFxType anyType;
  ContactSheet sheet(context, QStringLiteral("veq"),
                     QStringLiteral("Vintage EQ (type 56): open, folded, greyed"), 1200);
  auto w = open(server);
  sheet.section(QStringLiteral("Bar open"));
  sheet.tile(shot(server, w.get()), QStringLiteral("as opened"), QStringLiteral("defaults"));
  spread(server);
  sheet.tile(shot(server, w.get(), 3700), QStringLiteral("bands spread"),
             QStringLiteral("band 1 and 6 shelves, drive"));
  writeEffect(server, kParam1, 0);
  writeEffect(server, kParam1 + 20, 1);
  settle();
  sheet.tile(shot(server, w.get()), QStringLiteral("low and high cut"),
             QStringLiteral("outer gains greyed, texts hidden"));
  {
    // Held as a user holds it, within the second after which the defaults follow: the gains
    // flattened (the repeat put out of reach so that no run catches the defaults).
    VeQ::setFlatRepeatForTesting(kNeverMs);
    QWidget* flat = w->flatToggle;
    const QPoint centre = flat->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, flat->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(flat, &press);
    deliver(server);
    sheet.tile(shot(server, w.get()), QStringLiteral("flat button held"),
               QStringLiteral("gains flat, outer switches off"));
    QMouseEvent release(QEvent::MouseButtonRelease, centre, flat->mapToGlobal(centre),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(flat, &release);
    VeQ::setFlatRepeatForTesting(0);
  }
  sheet.tile(greyed(server, w.get(), Origin::Console), QStringLiteral("greyed"),
             QStringLiteral("utility 0"));

  sheet.section(QStringLiteral("Bar closed"));
  w->ppd_load(QVariant(true));
  settle();
  sheet.tile(shot(server, w.get()), QStringLiteral("folded"), QStringLiteral("530 x 208"));
  sheet.tile(greyed(server, w.get(), Origin::Console), QStringLiteral("folded, greyed"));
  sheet.tile(shot(server, w.get()), QStringLiteral("folded, back"),
             QStringLiteral("zoom buttons hidden"));
  sheet.finish();
  w.reset();
}

}  // namespace gallery
