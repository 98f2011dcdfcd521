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

// A show as an engineer sets it: named channels patched to their inputs (showValues), faders
// around unity, pans, sends and switches in varied states.
void dress(TMemAPI& server) {
  showValues(server);
  for (int ch = 0; ch < 16; ++ch) {
    // The drums spread as the audience hears the kit, overheads wide, the rest near the centre.
    const int pans[16] = {0, -10, 18, -15, 22, -50, 50, 0, -30, 30, -12, 12, 0, -25, 25, 0};
    write(server, elem::kInputChannelPan, 0, ch, pans[ch]);
    write(server, elem::kInputChannelOn, 0, ch, ch % 5 != 3);
    write(server, elem::kInputEQ, 15, ch, ch % 2);        // kEQOn
    write(server, elem::kInputComp, 1, ch, ch % 3 == 0);  // kCompOn
    // Gates set by the source (tenths of a dB): tight on the drums, open on the pads and
    // voices; each compressor its own threshold and ratio (table index).
    const int gates[16] = {-180, -240, -300, -220, -220, -420, -420, -320,
                           -380, -380, -450, -540, -400, -360, -360, -500};
    const int compThresholds[16] = {-120, -160, -240, -200, -200, -300, -300, -140,
                                    -220, -180, -260, -320, -100, -200, -200, -250};
    const int ratios[16] = {9, 7, 5, 6, 6, 3, 3, 11, 7, 8, 4, 2, 9, 8, 8, 5};
    write(server, elem::kInputGate, 10, ch, gates[ch]);          // kGateThreshold
    write(server, elem::kInputComp, 9, ch, compThresholds[ch]);  // kCompThreshold
    write(server, elem::kInputComp, 6, ch, ratios[ch]);          // kCompRatio
    // Every strip's EQ shaped (tenths of a dB): low, low-mid, high-mid and high gains.
    const int eq[16][4] = {
        {60, -80, 40, -30}, {-40, 30, 50, 20},  {-120, 0, 20, 60},  {40, -60, 30, 0},
        {50, -60, 30, 0},   {-90, -20, 0, 40},  {-90, -20, 0, 40},  {40, -40, -30, -60},
        {-60, -30, 40, 20}, {-60, 20, 30, 30},  {-30, -40, 20, 30}, {0, -30, -20, 50},
        {-80, -30, 40, 30}, {-70, -20, 30, 40}, {-70, -20, 30, 40}, {-120, 0, 60, -40}};
    const int gainParams[4] = {3, 7, 10, 13};  // kEQLowG, kEQLowMidG, kEQHiMidG, kEQHiG
    for (int band = 0; band < 4; ++band)
      write(server, elem::kInputEQ, gainParams[band], ch, eq[ch][band]);
    // The LFE sends of the low instruments (kick, toms, bass, keys), the rest left off; the
    // kick's at its lowest step above "-INF" (steps 0 and 1), the level's widest text (-96.00dB).
    const int lfe[16] = {2, 0, 0, 150, 160, 0, 0, 210, 0, 0, 120, 0, 0, 0, 0, 0};
    write(server, elem::kInputSurround, 3, ch, lfe[ch]);  // kSurroundLFE
    // Bus assignments (kRoutingBus1-8, a bit a bus): the kit to a group on buses 1-2, bass,
    // guitars and keys to 3-4, the voices to 5-6 and the lead vocal to bus 8 as well; the pad
    // and the talkback go to the stereo mix alone.
    const unsigned buses[16] = {0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x0C,
                                0x0C, 0x0C, 0x0C, 0x00, 0xB0, 0x30, 0x30, 0x00};
    for (int bus = 0; bus < 8; ++bus)
      write(server, elem::kInputRouting, 3 + bus, ch, (buses[ch] >> bus) & 1);
    // The AUX mixes as the show names them: four wedges and the singer's in-ears fed before
    // the fader, the reverb and delay sends after it. Each mix takes the channels its listener
    // asks for (a bit a channel), between -20 dB and unity by the input law (0 dB at 823, 0.05
    // dB a step above -20 dB at 423); the others stay at -inf. A few sends are switched off.
    const unsigned mixes[8] = {0x9483,  // drummer: kick, snare, bass, keys, vocal, talkback
                               0x9183,  // bass: kick, snare, bass, guitar 1, vocal, talkback
                               0xB382,  // guitars: snare, bass, guitars, vocal, backing 1, talkback
                               0xDC81,  // keys: kick, bass, keys, pad, vocal, backing 2, talkback
                               0xF7E3,  // in-ears left and right: the band and the voices
                               0xF7E3,
                               0x7E1A,   // reverb: snare, toms, guitar 2, keys, pad, voices
                               0x1100};  // delay: guitar 1, vocal
    const int sends[] = {823, 763, 703, 623, 523, 423};
    for (int aux = 0; aux < 8; ++aux) {
      const bool in = (mixes[aux] >> ch) & 1;
      write(server, elem::kInputAUX, 3 * aux, ch, !in || (ch + aux) % 7 != 0);  // kAUXnOn
      write(server, elem::kInputAUX, 3 * aux + 1, ch, aux < 6);                 // kAUXnPre
      write(server, elem::kInputAUX, 3 * aux + 2, ch,
            in ? sends[(ch * 5 + aux * 7) % 6] : 0);  // kAUXnLevel
    }
  }
  // The kick's surround pan, left of centre and towards the front: the strips and the
  // surround editor show the one position.
  write(server, elem::kInputSurround, 5, 0, -30);  // kSurroundX
  write(server, elem::kInputSurround, 6, 0, 40);   // kSurroundY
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
  // Meter data as the console would send it: a spread of levels and peaks.
  int k = 0;
  for (CMeter* m : w->meters()) {
    const int level = 400 + (k * 977) % 3600;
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
  dress(server);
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
