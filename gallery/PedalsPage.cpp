// The modulation pedal editors over the generated artwork, built by the real windows on a real
// server (unit 1): each pedal with its value pop-ups up (rates, sync picture, two-decimal
// values, mode frames), the vintage phaser's colour knob active and inactive, and each greyed.
#include <QApplication>
#include <QWidget>
#include <memory>

#include "controls/strip/Indicator.h"
#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "server/MemAPI.h"
#include "windows/addons/Phasers.h"
#include "windows/addons/Zud100.h"

namespace gallery {

namespace {

// Sets knob parameters (1-based effect parameter, value), then shows the named pop-ups as a
// hover would and grabs the editor.
QImage withPopups(TMemAPI& server, PedalEditorFrame* w,
                  std::initializer_list<std::pair<int, int>> values,
                  std::initializer_list<const char*> popups) {
  for (const auto& v : values) writeEffect(server, kParam1 + v.first - 1, v.second, Origin::Editor);
  // Every change reaches the editor before it hides its pop-ups for the new values, so that no
  // pop-up a later change would show for a moment is on the sheet.
  deliver(server);
  w->effectChanged();
  for (const char* name : popups)
    if (CIndicator* p = w->findChild<CIndicator*>(QLatin1String(name))) p->absDisplayBegin();
  settle();
  const QImage out = w->grab().toImage();
  for (const char* name : popups)
    if (CIndicator* p = w->findChild<CIndicator*>(QLatin1String(name))) p->absDisplayEnd();
  return out;
}

}  // namespace

void renderPedalsPages(GalleryContext& context) {
  gallery::PageServer pageServer;
  TMemAPI& server = pageServer.server();
  const AnyFxType anyType;
  ContactSheet sheet(context, QStringLiteral("pedals"),
                     QStringLiteral("Modulation pedals: value pop-ups, colour knob, greyed"), 1200);
  {
    sheet.section(QStringLiteral("Zud100 (type 65)"));
    auto z = openAddOnEditor<Zud100>(server, 65);
    sheet.tile(
        withPopups(server, z.get(), {{1, 1}, {2, 126}}, {"cIndicator_SPEED", "cIndicator_MODE"}),
        QStringLiteral("speed 126, mode knob at 1"),
        QStringLiteral("\"1.000\" Hz, second mode frame"));
    sheet.tile(
        withPopups(server, z.get(), {{1, 3}, {2, 233}}, {"cIndicator_SPEED", "cIndicator_MODE"}),
        QStringLiteral("speed 233, mode knob at 3"),
        QStringLiteral("\"7.178\" Hz, fourth mode frame"));
    sheet.tile(
        withPopups(server, z.get(), {{1, 0}, {2, 0}}, {"cIndicator_SPEED", "cIndicator_MODE"}),
        QStringLiteral("speed 0, mode knob at 0"),
        QStringLiteral("sync picture, first mode frame"));
    sheet.tile(withPopups(server, z.get(), {{2, 251}}, {"cIndicator_SPEED"}),
               QStringLiteral("speed 251"), QStringLiteral("\"10.00\" Hz"));
    sheet.tile(greyed(server, z.get()), QStringLiteral("greyed"), QStringLiteral("utility 0"));
  }
  {
    sheet.section(QStringLiteral("Vintage Phaser (type 66)"));
    auto v = openAddOnEditor<VintagePhaser>(server, 66);
    sheet.tile(
        withPopups(server, v.get(), {{1, 126}, {2, 5}, {3, 125}, {4, 250}, {5, 60}, {6, 1}, {7, 1}},
                   {"cIndicator_SPEED", "cIndicator_MANUAL", "cIndicator_DEPTH",
                    "cIndicator_FEEDBACK", "cIndicator_COLOR"}),
        QStringLiteral("every pop-up, mode on, stage 1"), QStringLiteral("colour knob active"));
    sheet.tile(withPopups(server, v.get(), {{1, 0}, {6, 1}, {7, 3}},
                          {"cIndicator_SPEED", "cIndicator_COLOR"}),
               QStringLiteral("speed 0, mode on, stage 3"),
               QStringLiteral("sync picture, colour knob inactive"));
    sheet.tile(withPopups(server, v.get(), {{6, 0}, {7, 3}}, {}),
               QStringLiteral("mode off, stage 3"), QStringLiteral("colour knob active"));
    sheet.tile(greyed(server, v.get()), QStringLiteral("greyed"), QStringLiteral("utility 0"));
  }
  {
    sheet.section(QStringLiteral("Dual Phaser (type 67)"));
    auto d = openAddOnEditor<DualPhaser>(server, 67);
    sheet.tile(withPopups(server, d.get(),
                          {{1, 206}, {3, 202}, {5, 125}, {6, 5}, {8, 0}, {9, 250}, {13, 2}},
                          {"cIndicator_LFO1_RATE", "cIndicator_LFO2_RATE",
                           "cIndicator_Phaser_A_DEPTH", "cIndicator_Phaser_A_FEEDBACK",
                           "cIndicator_Phaser_B_DEPTH", "cIndicator_Phaser_B_FEEDBACK"}),
               QStringLiteral("every pop-up"), QStringLiteral("LFO 1 \"10.03\", LFO 2 \"10.07\""));
    sheet.tile(withPopups(server, d.get(), {{1, 0}, {3, 251}, {7, 1}, {2, 1}, {11, 1}},
                          {"cIndicator_LFO1_RATE", "cIndicator_LFO2_RATE"}),
               QStringLiteral("LFO 1 sync, LFO 2 251"), QStringLiteral("switches moved"));
    sheet.tile(greyed(server, d.get()), QStringLiteral("greyed"), QStringLiteral("utility 0"));
  }
  sheet.finish();
}

}  // namespace gallery
