// The mixer windows over the generated artwork: the mixer layer window on the
// input, master and remote layers, in surround and with collapsed sections;
// the master section in stereo and 5.1; the meter window's five pages; the
// surround editor in each surround mode.
#include <QCoreApplication>
#include <QWidget>
#include <memory>

#include "shell/EditorShell.h"
#include "shell/WindowSeam.h"
#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "model/ElementIds.h"
#include "server/MemAPI.h"
#include "windows/mixer/MainMixerLayerWindow.h"
#include "windows/mixer/StereoTool.h"
#include "windows/mixer/SurroundEditor.h"
#include "windows/mixer/VireoMeterWindow.h"

namespace gallery {

namespace {

void write(TMemAPI& server, int element, int param, int channel, int value) {
  server.setIndParam(element, param, channel, value, server.dirtyAllFlags(), ePostNone);
}

void drain() {
  for (int i = 0; i < 8; ++i) QCoreApplication::sendPostedEvents();
}

QImage grabbed(QWidget* w) { return w->grab().toImage(); }

void mixerPage(GalleryContext& context, PageServer& page) {
  TMemAPI& server = page.server();
  ContactSheet sheet(context, QStringLiteral("mixer-layer"),
                     QStringLiteral("Mixer layer window: 20 strips (1:1)"), 1560);
  auto w = openWindow<MainMixerLayerWindow>(server, eEditorMixerLayer);
  if (!w) return;
  drain();
  // Opened to its full size, as a user drags its sub-window open.
  if (QWidget* sub = w->parentWidget()) sub->resize(sub->size() + (w->maximumSize() - w->size()));
  drain();
  const struct {
    int layer;
    const char* caption;
  } layers[] = {{0, "Layer 1-16"}, {1, "Layer 17-32"}, {2, "Master layer (AUX, buses)"}};
  for (const auto& l : layers) {
    sheet.section(QLatin1String(l.caption));
    w->setLayer(l.layer);
    drain();
    // The window with its frame: the last strip's meter ends at the group's edge.
    const QImage picture = grabbed(w.get());
    sheet.tile(picture, QLatin1String(l.caption));
    // Each state also on its own, to look at without the sheet's scaling.
    context.save(picture, QStringLiteral("mixer-layer-%1.png").arg(l.layer));
  }
  sheet.section(QStringLiteral("Remote layer, target DAW"));
  write(server, elem::kSetupRemote, 0, 0, 2);
  w->setLayer(3);
  drain();
  const QImage remote = grabbed(w.get());
  sheet.tile(remote, QStringLiteral("Remote layer"), QStringLiteral("DAW names"));
  context.save(remote, QStringLiteral("mixer-layer-3.png"));
  sheet.section(QStringLiteral("Surround panners, sections collapsed"));
  write(server, elem::kSceneSurroundMode, 0, 0, 2);
  w->setLayer(0);
  page.shell().setSoundMode(eSoundSurround);
  drain();
  const QImage surround = grabbed(w.get());
  sheet.tile(surround, QStringLiteral("Surround 5.1"), QStringLiteral("pan pads, LFE"));
  context.save(surround, QStringLiteral("mixer-layer-surround.png"));
  w->ppd_load(QVariant(0x0000033Cu));
  drain();
  sheet.tile(grabbed(w->group()), QStringLiteral("Collapsed"),
             QStringLiteral("phase, insert, gate, comp, AUX hidden"));
  write(server, elem::kSceneSurroundMode, 0, 0, 0);
  page.shell().setSoundMode(eSoundStereo);
}

// The master section in each surround mode, the editor's sound mode following it (stereo, or
// surround for the surround modes).
void masterPage(ContactSheet& sheet, PageServer& page) {
  TMemAPI& server = page.server();
  sheet.section(QStringLiteral("Master section"));
  const struct {
    int mode;
    const char* caption;
  } modes[] = {{0, "Stereo"}, {1, "3-1"}, {2, "5.1"}, {3, "6.1"}};
  for (const auto& m : modes) {
    write(server, elem::kSceneSurroundMode, 0, 0, m.mode);
    page.shell().setSoundMode(m.mode == 0 ? eSoundStereo : eSoundSurround);
    auto tool = openWindow<StereoTool>(server, eEditorMaster);
    if (!tool) continue;
    drain();
    sheet.tile(grabbed(tool.get()), QLatin1String(m.caption));
  }
  write(server, elem::kSceneSurroundMode, 0, 0, 0);
  page.shell().setSoundMode(eSoundStereo);
}

void meterPage(GalleryContext& context, TMemAPI& server) {
  ContactSheet sheet(context, QStringLiteral("mixer-meters"),
                     QStringLiteral("Meter window: the five pages"));
  // The console's peak hold on, so that the held peaks the data carry are
  // the ones its PEAK HOLD keys say are held.
  write(server, elem::kSetupMeterSetup, 6, 0, 1);
  auto w = openWindow<VireoMeterWindow>(server, eEditorMeter);
  if (!w) return;
  drain();
  // Meter data as the console would send it: a spread of levels and peaks over the channels,
  // the stereo mix as loud as its loudest sources (they sum there), and the gain-reduction
  // meters a few segments down, as compressors working on such a mix read.
  int k = 0;
  for (CMeter* m : w->meters()) {
    int level = 400 + (k * 977) % 3600;
    if (m->reductionMode())
      level = 3600 - (k % 3) * 250;
    else if (m->objectName().contains(QLatin1String("stereo"), Qt::CaseInsensitive))
      level = 3720 - (k % 2) * 90;
    const UINT8 d[4] = {UINT8((level >> 7) & 0x7F), UINT8(level & 0x7F),
                        UINT8(((level + 300) >> 7) & 0x7F), UINT8((level + 300) & 0x7F)};
    m->process(d, eProcessChanged, 0);
    ++k;
  }
  drain();
  const char* tabs[] = {"CH1-32", "ST IN", "MASTER", "EFFECT1-4", "STEREO"};
  for (int t = 0; t < 5; ++t) {
    w->tabChanged(t);
    drain();
    sheet.tile(grabbed(w.get()), QLatin1String(tabs[t]));
  }
}

void surroundPage(ContactSheet& sheet, TMemAPI& server) {
  sheet.section(QStringLiteral("Surround editor"));
  const char* modes[] = {"Stereo", "3-1", "5.1", "6.1"};
  for (int m = 0; m < 4; ++m) {
    write(server, elem::kSceneSurroundMode, 0, 0, m);
    auto editor = openWindow<SurroundEditor>(server, eEditorSurround);
    if (!editor) continue;
    drain();
    sheet.tile(grabbed(editor.get()), QLatin1String(modes[m]));
  }
  write(server, elem::kSceneSurroundMode, 0, 0, 0);
}

}  // namespace

void renderMixerPages(GalleryContext& context) {
  gallery::PageServer pageServer;
  TMemAPI& server = pageServer.server();
  dressShow(server);
  mixerPage(context, pageServer);
  {
    ContactSheet sheet(context, QStringLiteral("mixer-master-surround"),
                       QStringLiteral("Master section and surround editor"), 2000);
    masterPage(sheet, pageServer);
    surroundPage(sheet, server);
  }
  meterPage(context, server);
}

}  // namespace gallery
