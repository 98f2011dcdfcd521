// The add-on effect editors over the generated artwork, built by the real windows on a real
// server (unit 1): each editor usable and greyed, the tape deck per tape type, recording and
// with its VU-adjust knob, and the Vuze276 editors in each meter mode.
#include <QApplication>
#include <QWidget>
#include <memory>

#include "controls/PixmapMeter.h"
#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "server/MemAPI.h"
#include "windows/addons/Rede260.h"
#include "windows/addons/SSComp.h"
#include "windows/addons/TapeTwin.h"

namespace gallery {

namespace {

// The compressors' programme (level 3500, frame 15 of the level table, well over THRE -20 dB)
// reduced by three lamps of the gain-reduction scale: frame 16 of the same table, counted
// down from the rest at 19.
constexpr int kRedeReduction = 3690;

// Programme levels spread over a window's level meters. The gain-reduction meters show what
// the hub settled them at, no reduction, unless a reduction level is given (raw, as the
// console sends it: lower is more reduction).
void feed(TMemAPI& server, QWidget* w, int level, int reduction) {
  for (CPixmapMeter* m : w->findChildren<CPixmapMeter*>()) {
    if (!showsReduction(server, m))
      feedMeter(m, level);
    else if (reduction >= 0)
      feedMeter(m, reduction);
    level += 97;
  }
}

// Fed once every change has reached the editor (a meter mode's change rebinds its meters) and
// the hub has shown each meter its rest, the tape reels at their first frame.
QImage shot(TMemAPI& server, QWidget* w, int level = 3500, int reduction = -1) {
  deliver(server);
  settleMeters(server);
  stillMovies(w);
  feed(server, w, level, reduction);
  settle();
  return w->grab().toImage();
}

// The tape deck's meters as one signal shows on them: the needles near -3 VU, the LED rows,
// which hold peaks, a few dB higher, up to their 0 dB dot. The needles' scale (meter table
// 1121) reads one raw level some 13 dB higher than the LED rows' (1120), so each meter is fed
// the level its own scale needs for the frame.
QImage tapeShot(TMemAPI& server, TapeTwin* t) {
  deliver(server);
  stillMovies(t);
  const auto levelFor = [&](int table, int frame) {
    int n = 0;
    const unsigned short* v = server.meterTable(table, n);
    return v && frame > 0 && frame <= n ? int(v[frame - 1]) : 0;
  };
  feedMeter(t->VuMeter1, levelFor(1121, 27));     // -3 VU
  feedMeter(t->VuMeter2, levelFor(1121, 24));     // -4 VU
  feedMeter(t->LevelMeter1, levelFor(1120, 15));  // through the 0 dB dot
  feedMeter(t->LevelMeter2, levelFor(1120, 14));  // one dot below it
  settle();
  return t->grab().toImage();
}

}  // namespace

void renderAddonsPages(GalleryContext& context) {
  gallery::PageServer pageServer;
  TMemAPI& server = pageServer.server();
  const AnyFxType anyType;
  ContactSheet sheet(context, QStringLiteral("addons"),
                     QStringLiteral("Add-on effect editors: usable, greyed and their modes"), 1200);

  {
    sheet.section(QStringLiteral("TapeTwin (type 57)"));
    auto t = openAddOnEditor<TapeTwin>(server, 57);
    sheet.tile(tapeShot(server, t.get()), QStringLiteral("usable"),
               QStringLiteral("both Swiss 78, no record"));
    // The tape types as the console reports them (~unit: from the console).
    write(server, kEffect, kParam1, ~0, 2);
    write(server, kEffect, kParam1 + 4, ~0, 0);
    // The transport keys in their other states: the reels at half speed, the old tape.
    write(server, kEffect, kParam1 + 8, ~0, 0);
    write(server, kEffect, kParam1 + 9, ~0, 0);
    settle();
    sheet.tile(tapeShot(server, t.get()), QStringLiteral("left Swiss 85, right Swiss 70"),
               QStringLiteral("half speed, old tape"));
    t->recordToggleControl->setState(true);
    write(server, kEffect, kParam1 + 4, ~0, 3);
    settle();
    sheet.tile(tapeShot(server, t.get()), QStringLiteral("recording"),
               QStringLiteral("right America 70"));
    // The VU trim (backup element 302, parameter 46) turns 0-20 from its lowest: turned up, as
    // an engineer matches the meters.
    write(server, 302, 46, ~0, 12);
    t->doVUChange();
    settle();
    sheet.tile(tapeShot(server, t.get()), QStringLiteral("recording, adjusting VU"),
               QStringLiteral("VU ADJ 12 of 0-20"));
    t->doVUChange();
    write(server, 302, 46, ~0, 0);
    t->recordToggleControl->setState(false);
    sheet.tile(greyed(server, t.get()), QStringLiteral("greyed"), QStringLiteral("utility 0"));
  }
  {
    sheet.section(QStringLiteral("Rede260 (type 54) and Rede260s (type 55)"));
    auto r = openAddOnEditor<Rede260>(server, 54);
    // The preset links the channels; unlinked, each keeps its own knee, and the link copies
    // channel 1 to channel 2 when it goes on.
    write(server, kEffect, kParam1 + 12, 0, 0);
    write(server, kEffect, kParam1 + 1, 0, 1);
    write(server, kEffect, kParam1 + 7, 0, 2);
    settle();
    sheet.tile(shot(server, r.get(), 3500, kRedeReduction), QStringLiteral("Rede260 usable"),
               QStringLiteral("knees 1 and 2, unlinked"));
    write(server, kEffect, kParam1 + 12, 0, 1);
    settle();
    sheet.tile(shot(server, r.get(), 3500, kRedeReduction), QStringLiteral("Rede260 linked"),
               QStringLiteral("channel 1 copied to 2"));
    sheet.tile(greyed(server, r.get()), QStringLiteral("Rede260 greyed"));
    r.reset();
    auto s = openAddOnEditor<Rede260s>(server, 55);
    sheet.tile(shot(server, s.get(), 3500, kRedeReduction), QStringLiteral("Rede260s usable"));
    sheet.tile(greyed(server, s.get()), QStringLiteral("Rede260s greyed"));
  }
  {
    sheet.section(QStringLiteral("Vuze276 (type 52): meter modes per channel"));
    auto v = openAddOnEditor<SSComp>(server, 52);
    sheet.tile(shot(server, v.get()), QStringLiteral("GR / GR"), QStringLiteral("as opened"));
    v->sscmp_Push_10Radio_1->setChecked(true);
    v->sscmp_Push_20Radio_2->setChecked(true);
    sheet.tile(shot(server, v.get()), QStringLiteral("VU10 / VU20"));
    v->sscmp_OffRadio_1->setChecked(true);
    v->sscmp_GRRadio_2->setChecked(true);
    sheet.tile(shot(server, v.get()), QStringLiteral("off / GR"));
    sheet.tile(greyed(server, v.get()), QStringLiteral("greyed"));
  }
  {
    sheet.section(QStringLiteral("Vuze276s (type 53): meter modes"));
    auto v = openAddOnEditor<SSCompSingle>(server, 53);
    sheet.tile(shot(server, v.get()), QStringLiteral("GR"), QStringLiteral("as opened"));
    v->sscmp_Push_10Radio->setChecked(true);
    sheet.tile(shot(server, v.get()), QStringLiteral("VU10"));
    v->sscmp_Push_20Radio->setChecked(true);
    sheet.tile(shot(server, v.get(), 3900), QStringLiteral("VU20"));
    v->sscmp_OffRadio->setChecked(true);
    sheet.tile(shot(server, v.get()), QStringLiteral("off"));
    sheet.tile(greyed(server, v.get()), QStringLiteral("greyed"));
  }
  sheet.finish();
}

}  // namespace gallery
