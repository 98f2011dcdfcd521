// The Selected Channel window over the generated artwork, built by the real
// window on a real server: the main view on each channel type, pinned views,
// the six states of an AUX send row and the grey on button.
#include <QApplication>
#include <QWidget>
#include <memory>

#include "controls/HardwareWidget.h"
#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "model/ElementIds.h"
#include "server/MemAPI.h"
#include "shell/WindowSeam.h"
#include "server/MemProxy.h"
#include "windows/channel/SelectedChannel.h"

namespace gallery {

namespace {

void write(TMemAPI& server, const char* element, const char* param, int channel, int value) {
  int kind = 0, index = 0, p = 0;
  if (!vireo_lookupName(QString::fromLatin1(element), QString::fromLatin1(param), kind, index, p))
    return;
  server.setIndParam(server.translateElementIndex(kind, index), p, channel, value,
                     server.dirtyAllFlags(), ePostNone);
}

// The window as the window manager opens it: the main view on the console's selected channel,
// or a view pinned to a channel.
Opened<SelectedChannel> open(TMemAPI& server, int channel, bool pinned) {
  if (!pinned) server.setCurrentChannel(channel);
  auto w = openWindow<SelectedChannel>(server, eEditorSelectedChannel, pinned ? channel : -1);
  settle(4);
  return w;
}

QImage shot(TMemAPI& server, QWidget* w) {
  deliver(server);
  return w->grab().toImage();
}

}  // namespace

void renderChannelPages(GalleryContext& context) {
  gallery::PageServer pageServer;
  TMemAPI& server = pageServer.server();
  showValues(server);
  ContactSheet sheet(
      context, QStringLiteral("channel"),
      QStringLiteral("Selected Channel window: channel types, pinned views, AUX rows"), 1500);

  sheet.section(
      QStringLiteral("Main view, following the console's selection: one per channel type"));
  const struct {
    int channel;
    const char* caption;
    const char* detail;
  } types[] = {
      {4, "input 5", "every section usable, 720 x 578"},
      {32, "ST IN 1L", "gate, compressor, gain/mix, delay, insert, A-P pair, direct out covered"},
      {40, "AUX 1", "614 wide, grey small panel, output groups Q-X"},
      {48, "bus 1", "bus-to-stereo panel: level, pan and on"},
      {56, "stereo L", "balance panel; solo, pair and link covered"},
      {58, "remote 1", "the remote frame only, 193 x 561"},
  };
  // Bus 1 feeds the stereo bus, as a subgroup does.
  write(server, "kBusToStereo", "kBusToStereoOn", 0, 1);
  for (const auto& t : types) {
    auto w = open(server, t.channel, false);
    if (w->shownChannel() != t.channel) {
      // The console's selection holds no remote channel: the channel popup's way.
      w->handleChannelChange(t.channel);
      w->handleChannelAssignment();
    }
    sheet.tile(shot(server, w.get()), QString::fromLatin1(t.caption),
               QString::fromLatin1(t.detail));
  }

  sheet.section(QStringLiteral("Pinned views (\" [Locked]\"): library buttons give way to labels"));
  for (int channel : {12, 50}) {
    auto w = open(server, channel, true);
    sheet.tile(shot(server, w.get()), QStringLiteral("pinned on channel %1").arg(channel),
               QStringLiteral("channelId %1").arg(w->property("channelId").toInt()));
  }

  sheet.section(QStringLiteral("AUX send rows (fader panel of input 1)"));
  const struct {
    int type1, type2, pair;
    const char* caption;
  } rows[] = {
      {0, 0, 0, "AUX 1 and 2 variable, not paired"},
      {1, 1, 0, "AUX 1 and 2 fixed, not paired"},
      {0, 0, 1, "AUX 1-2 paired, AUX 2 variable: pan"},
      {1, 1, 1, "AUX 1-2 paired, AUX 2 fixed: pan and on"},
  };
  {
    auto w = open(server, 0, false);
    write(server, "kInputAUX", "kAUX3On", 0, 0);
    for (const auto& r : rows) {
      write(server, "kAUXType", "", 0, r.type1);
      write(server, "kAUXType", "", 1, r.type2);
      write(server, "kAUXPair", "kPair", 1, r.pair);
      // AUX 1 on, AUX 2 off (on with AUX 1 when paired), once the console's rules have followed
      // the type and the pair: a fixed send shows which it is on its key and its dial.
      deliver(server);
      write(server, "kInputAUX", "kAUX1On", 0, 1);
      write(server, "kInputAUX", "kAUX2On", 0, r.pair ? 1 : 0);
      deliver(server);
      w->handle_auxSendObjChanged(0);
      sheet.tile(shot(server, w->faderPanel), QString::fromLatin1(r.caption),
                 r.pair ? QStringLiteral("AUX 1-2 on, AUX 3 off (\"Off\")")
                        : QStringLiteral("AUX 1 on, AUX 2 and 3 off (AUX 3: \"Off\")"));
    }
  }

  sheet.section(QStringLiteral("On button grey while another channel is soloed"));
  {
    auto w = open(server, 0, false);
    write(server, "kInputChannelOn", "", 0, 0);
    write(server, "kInputChannelOn", "", 0, 1);
    write(server, "kSetupSolo", "kSoloStatus", 0, 1);
    write(server, "kBackupSolo", "kSoloInOutGlobal", 0, 0);
    write(server, "kBackupSolo", "kSoloGlobal", 0, 1);
    w->handle_soloStatusChanged();
    sheet.tile(shot(server, w->faderPanel), QStringLiteral("input 1, solo elsewhere"),
               QStringLiteral("grey on picture"));
    write(server, "kSetupSoloChOn", "kSoloChSafe", 0, 1);
    w->handle_soloStatusChanged();
    sheet.tile(shot(server, w->faderPanel), QStringLiteral("input 1 solo-safe"),
               QStringLiteral("normal on picture"));
  }
  sheet.finish();
}

}  // namespace gallery
