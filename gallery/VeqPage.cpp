// The vintage EQ editor (type 56) over the generated artwork, built by the real window on a
// real server (unit 0): as opened, with spread bands, the low and high cut filters taking the
// outer gains away, the bar closed with the graph folded, greyed open and folded, and the
// flat button held.
#include <QApplication>
#include <QWidget>
#include <memory>

#include "binding/WidgetUtilities.h"
#include "controls/PixmapMeter.h"
#include "gallery/Gallery.h"
#include "model/MemUtil.h"
#include "server/MemAPI.h"
#include "windows/addons/VeQ.h"

namespace gallery {

namespace {

enum : int { kEffect = 87, kParam1 = 16, kType = 49, kUtility = 53, kAddOn = 346 };

void write(TMemAPI& server, int param, int value, int element = kEffect, int channel = ~0) {
  server.setIndParamAndDirty(unsigned(element), unsigned(param), channel, value,
                             server.dirtyAllWOsmFlags());
}

void settle() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// The editor as the window manager opens it: bound, initialised, fonts enlarged, shown.
std::unique_ptr<VeqHelper> open(TMemAPI& server) {
  write(server, 0, 1, kAddOn, ~56);
  write(server, kUtility, 1);
  write(server, kType, 56);
  auto w = std::make_unique<VeqHelper>();
  w->setWindowFlags(w->windowFlags() & ~Qt::WindowStaysOnTopHint);
  server.assignServerChannel(w.get(), 0);
  w->postInitialize(server);
  NS_Utilities::changeFontPointSize(8, 10, w.get());
  NS_Utilities::changeFontPointSize(14, 20, w.get());
  w->show();
  w->effectChanged();
  w->VEQGraphBG->doDefault();  // the type's defaults, as the unit holds them once loaded
  settle();
  return w;
}

QImage shot(VeQ* w, int level = 3300) {
  for (CPixmapMeter* m : {w->LevelMeterL, w->LevelMeterR}) {
    const UINT8 d[4] = {UINT8((level >> 7) & 0x7F), UINT8(level & 0x7F), 0, 0};
    m->process(d, eProcessChanged, 0);
    level += 250;
  }
  settle();
  return w->grab().toImage();
}

void utility(TMemAPI& server, VeQ* w, int value) {
  write(server, kUtility, value);
  w->effectChanged();
  settle();
}

// Each parameter at a fraction of its range.
void spread(TMemAPI& server) {
  const double at[27] = {0.7, 0.2, 0.8, 1,   0.5, 0.35, 0.3, 1,   0.3,  0.5, 0.75, 1,    0.6, 0.65,
                         0.4, 0,   0.2, 0.8, 0.6, 1,    0.7, 0.9, 0.25, 1,   0.6,  0.55, 1};
  for (int i = 0; i < 27; ++i) {
    const unsigned p = unsigned(kParam1 + i);
    const int lo = server.getIndParamMin(kEffect, p, 0), hi = server.getIndParamMax(kEffect, p, 0);
    write(server, int(p), lo + int((hi - lo) * at[i] + 0.5));
  }
  settle();
}

}  // namespace

void renderVeqPages(GalleryContext& context) {
  TMemAPI server(nullptr);
  const FxTypeValidityCheck check = mem_GetFxTypeValidityCheck();
  mem_SetFxTypeValidityCheck(
      [](uint32_t, uint32_t, uint32_t, uint32_t, ElementTable) { return MemStatus(kMemNoError); });
  ContactSheet sheet(context, QStringLiteral("veq"),
                     QStringLiteral("Vintage EQ (type 56): open, folded, greyed"), 1200);
  auto w = open(server);
  sheet.section(QStringLiteral("Bar open"));
  sheet.tile(shot(w.get()), QStringLiteral("as opened"), QStringLiteral("defaults"));
  spread(server);
  sheet.tile(shot(w.get(), 3700), QStringLiteral("bands spread"),
             QStringLiteral("band 1 and 6 shelves, clean"));
  write(server, kParam1, 0);
  write(server, kParam1 + 20, 1);
  settle();
  sheet.tile(shot(w.get()), QStringLiteral("low and high cut"),
             QStringLiteral("outer gains greyed, texts hidden"));
  w->flatToggle->setState(true);
  sheet.tile(shot(w.get()), QStringLiteral("flat button held"));
  w->flatToggle->setState(false);
  utility(server, w.get(), 0);
  sheet.tile(w->grab().toImage(), QStringLiteral("greyed"), QStringLiteral("utility 0"));
  utility(server, w.get(), 1);

  sheet.section(QStringLiteral("Bar closed"));
  w->ppd_load(QVariant(true));
  settle();
  sheet.tile(shot(w.get()), QStringLiteral("folded"), QStringLiteral("530 x 208"));
  utility(server, w.get(), 0);
  sheet.tile(w->grab().toImage(), QStringLiteral("folded, greyed"));
  utility(server, w.get(), 1);
  sheet.tile(shot(w.get()), QStringLiteral("folded, back"), QStringLiteral("zoom buttons hidden"));
  sheet.finish();
  w.reset();
  mem_SetFxTypeValidityCheck(check);
}

}  // namespace gallery
