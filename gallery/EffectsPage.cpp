// The generic effect editor over the generated artwork, built by the real window on a real
// server: a following window and pinned windows on the built-in types with special groups
// (reverb, delay, freeze, 5.1 reverb, auto-pan, compressor, 5.1 compressor, Wren601, field
// rotation), each loaded with its factory preset as a library recall loads it, and the two
// messages of an unusable unit.
#include <QApplication>
#include <QHash>
#include <QWidget>
#include <memory>

#include "controls/Meter.h"
#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "server/MemAPI.h"
#include "shell/WindowSeam.h"
#include "windows/effects/genericEditor.h"

namespace gallery {

namespace {

enum : int { kBackupEffect = 302 };

void title(TMemAPI& server, int unit, const char* text) {
  for (int i = 0; i < 16; ++i) {
    const char c = i < int(qstrlen(text)) ? text[i] : ' ';
    write(server, kEffect, i, unit, c);
  }
}

// Meter data as the console delivers it: level and held peak.
void feed(CMeter* meter, int level) {
  const UINT8 d[4] = {UINT8((level >> 7) & 0x7F), UINT8(level & 0x7F), UINT8((level >> 7) & 0x7F),
                      UINT8(level & 0x7F)};
  meter->process(d, eProcessChanged, 0);
}

// The window as the window manager opens it: following the console's selected unit (unit -1),
// or pinned to a unit.
Opened<genericEditor> open(TMemAPI& server, int unit) {
  return openWindow<genericEditor>(server, eEditorGeneric, unit);
}

// Silent: every meter at rest (level 0, no gain reduction), so only the panels' beds show. The
// meters are fed once every change has reached the window (a change of the meter position
// rebinds them).
QImage shot(TMemAPI& server, genericEditor* w, bool silent = false) {
  deliver(server);
  // Programme levels between -18 and -6 dB, one per source: meters reading
  // the same channel show the same level.
  static const int kLevels[] = {3436, 3585, 3329, 3691, 3500, 3640};
  QHash<QString, int> bySource;
  // The console sends no signal on a channel the unit lacks (the second input of a one-input
  // type): a meter past the channels its label names rests.
  const int channels =
      w->FxChInfoLabel_s->text().split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
  const QList<CMeter*> meters = w->levelMeters();
  for (int i = 0; i < meters.size(); ++i) {
    CMeter* m = meters[i];
    const QString source = m->namedAddress() + QLatin1Char('/') + QString::number(m->channel());
    const int level = bySource.value(source, kLevels[bySource.size() % 6]);
    bySource.insert(source, level);
    const bool present = (i < 8 ? i : i - 8) < channels;
    feed(m, silent || !present ? 0 : level);
  }
  // A few dB of gain reduction, most in the low band.
  const int reductions[] = {3883, 3969, 4055};
  int band = 0;
  for (CMeter* m : {w->effect_GR_meter_1, w->effect_GR_meter_2, w->effect_GR_meter_3,
                    w->effect_GR51_meter_1, w->effect_GR51_meter_2, w->effect_GR51_meter_3})
    feed(m, silent ? 4095 : reductions[band++ % 3]);
  settle();
  return w->grab().toImage();
}

}  // namespace

void renderEffectsPages(GalleryContext& context) {
  gallery::PageServer pageServer;
  TMemAPI& server = pageServer.server();
  // The console may hold types this editor never loads itself (the 5.1 and
  // surround types): the page shows them all.
  const AnyFxType anyType;
  for (int unit = 0; unit < 4; ++unit) write(server, kEffect, kUtility, unit, 1);
  ContactSheet sheet(context, QStringLiteral("effects"),
                     QStringLiteral("Generic effect editor: types, modes and messages"), 1700);

  sheet.section(QStringLiteral("Following window (unit 1, the console's selection)"));
  write(server, kEffect, kType, 0, 0);
  recallPreset(server, 0);
  title(server, 0, "Big Hall");
  {
    auto w = open(server, -1);
    QCoreApplication::sendPostedEvents();
    sheet.tile(shot(server, w.get()), QStringLiteral("type 0 REVERB HALL, following"),
               QStringLiteral("library button offered; meters on the outputs"));
    write(server, kBackupEffect, 10, 0, 0);
    w->handle_FxMeterInOutChanged(0);
    sheet.tile(shot(server, w.get()), QStringLiteral("type 0, meters on the inputs"),
               QStringLiteral("In selected: one input channel label"));
    sheet.tile(shot(server, w.get(), true), QStringLiteral("type 0, silence"),
               QStringLiteral("meters at rest: beds and scale"));
  }

  // The types a console alone brings (the 5.1 and surround-field types) have no preset here and
  // their own editors elsewhere: they are not shown in this window.
  sheet.section(QStringLiteral("Pinned windows (\" [Locked]\"): one per type"));
  const struct {
    int type;
    const char* name;
    const char* title;  // the title a recall of the type's preset writes
  } types[] = {{7, "type 7", "Mono Delay"},
               {41, "type 41 FREEZE", "Freeze"},
               {49, "type 49", "M.Band Dyna."},
               {56, "type 56 WREN601", "Wren601"}};
  auto w = open(server, 1);
  if (!w) return;
  for (const auto& t : types) {
    // The console loads the type into unit 2, and a recall its preset.
    write(server, kEffect, kType, ~1, t.type);
    recallPreset(server, 1);
    title(server, 1, t.title);
    write(server, kAddOn, 0, t.type, 1);
    write(server, kBackupEffect, 10, 1, 1);
    w->buildUI(1);
    QCoreApplication::sendPostedEvents();
    sheet.tile(shot(server, w.get()),
               QString::fromLatin1(t.name) + QStringLiteral(", pinned to unit 2"),
               w->effectLabel1->text() + QStringLiteral("  ") + w->effectLabel2->text());
    if (t.type == 49)
      sheet.tile(shot(server, w.get(), true),
                 QString::fromLatin1(t.name) + QStringLiteral(", silence"),
                 QStringLiteral("level and gain-reduction meters at rest"));
  }

  sheet.section(QStringLiteral("Messages of an unusable unit"));
  write(server, kEffect, kType, 1, 3);
  write(server, kEffect, kUtility, 1, 0);
  w->buildUI(1);
  sheet.tile(shot(server, w.get()), QStringLiteral("utility flag 0"),
             QStringLiteral("no knob, no meter"));
  write(server, kEffect, kUtility, 1, 1);
  write(server, kEffect, kType, 1, 57);
  write(server, kAddOn, 0, 57, 0);
  w->buildUI(1);
  sheet.tile(shot(server, w.get()), QStringLiteral("type 57, add-on not available"), QString());
  sheet.finish();
}

}  // namespace gallery
