// The auxiliary windows: the time-code counter in its time-code formats and
// the undo history with done (red) and undone (blue) steps.
#include <QApplication>
#include <QWidget>

#include "controls/TimeDisplay.h"
#include "documents/SessionDocument.h"
#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "protocol/SysExProtocol.h"
#include "documents/UndoStore.h"
#include "server/MemAPI.h"
#include "server/Notifiers.h"
#include "tests/support/GraphicEqStandIn.h"
#include "windows/aux/GEQCurve.h"
#include "windows/aux/History.h"
#include "windows/aux/TimeDisplay.h"

namespace gallery {

namespace {

// Shows the widget and runs the pending events before the grab, so that layout and updates queued
// by the caller are in the picture. The widget stays shown afterwards, until its owner destroys
// it.
QImage grabbed(QWidget* w) {
  w->show();
  QApplication::processEvents();
  return w->grab().toImage();
}

// A counter message as the console sends it.
void counter(TMemAPI& server, int mode, int a, int b, int c, int d) {
  // The device number goes into the low four bits beside the fixed 0x10, so device 3 gives 0x13. A
  // number above 15 would spill into the high half.
  const quint8 dev = quint8(0x10 | server.deviceNumber());
  const quint8 m[12] = {0xF0,         0x43,      dev,       0x3E,      0x1A,      0x22,
                        quint8(mode), quint8(a), quint8(b), quint8(c), quint8(d), 0xF7};
  server.read(12, m);
}

// The undo object is pushed before the parameter is written, while the server still holds the old
// value. The control supplies the channel; element 27, parameter 0 is fixed here, so the control
// must be bound to that same parameter.
void edit(TMemAPI& server, TMemProxy& control, int value) {
  server.pushUndoObject(TUndoStore::save4undo(&control, 0), true, true, false);
  server.setIndParam(27, 0, control.channel(), value, server.dirtyAllFlags(), ePostNone);
}

}  // namespace

void renderAuxPages(GalleryContext& context) {
  CoreServices services;
  services.protocol = &TConsoleProtocol::create;
  services.documents = &TSessionDocument::create;
  gallery::PageServer pageServer(services);
  TMemAPI& server = pageServer.server();
  ContactSheet sheet(context, QStringLiteral("aux"),
                     QStringLiteral("Auxiliary windows: graphic EQ, time-code counter and undo "
                                    "history"));

  sheet.section(QStringLiteral("GEQ Editor (six stand-in units; this console has none)"));
  {
    // Declared before the services and the server that reach it by pointer, so it is destroyed
    // after them.
    GraphicEqStandIn units;
    CoreServices geqServices;
    geqServices.graphicEq = &units;
    gallery::PageServer geqPage(geqServices);
    TMemAPI& geqServer = geqPage.server();
    // Units 1 and 2 linked, so showing unit 3 hides their link buttons.
    units.store(2, 0, 3);
    units.store(2, 1, 3);
    units.store(0, 2, 1);
    const int bell[31] = {0,   10,  20, 40, 60, 90, 120, 90, 60, 30, 0,  -20, -40, -60, -80, -60,
                          -40, -20, 0,  15, 30, 45, 60,  75, 90, 75, 60, 45,  30,  15,  0};
    // Bands fill parameters 4 to 34 of a unit (band 30 lands on 4 + 30), which leaves 35 free for
    // the limit type set below. Unit numbers count from 0, so unit 2 is the window's GEQ3.
    for (int b = 0; b < 31; ++b) units.store(4 + b, 2, bell[b]);
    const int cut[31] = {-240, -200, -160, -120, -80,  -40,  0,    0,    0,   0, 0,
                         -20,  -40,  -60,  -80,  -100, -80,  -60,  -40,  -20, 0, 0,
                         0,    0,    -30,  -60,  -90,  -120, -150, -180, -210};
    for (int b = 0; b < 31; ++b) units.store(4 + b, 3, cut[b]);
    units.store(35, 3, 3);
    units.store(0, 3, 1);
    const struct {
      int unit;
      const char* caption;
      const char* detail;
    } shown[] = {{2, "GEQ3, limit type 0 (+/-15 dB)", "units 1 and 2 linked: link 1, 2 hidden"},
                 {3, "GEQ4, limit type 3 (-24 dB)", "graph scales shown"}};
    for (const auto& s : shown) {
      // The selection is stored before the window is built and initialised, so each pass opens a
      // fresh window on its own unit.
      units.storeSelectedUnit(s.unit);
      GEQCurve w(nullptr, "GEQCurve");
      enlargeFonts(&w);
      w.postInitialize(geqServer);
      sheet.tile(grabbed(&w), QLatin1String(s.caption), QLatin1String(s.detail));
    }
  }

  sheet.section(QStringLiteral("Timecode Counter"));
  const struct {
    int frames;
    const char* detail;
  } settings[] = {{0, "frame setting 0"}, {3, "frame setting 3 (drop frame)"}};
  for (const auto& s : settings) {
    // Set before the window exists, so it initialises with this frame setting; the same counter
    // message then follows in both passes.
    server.setIndParam(210, 4, 0, s.frames, server.dirtyAllFlags(), ePostNone);
    TimeDisplay w(nullptr, "TimeDisplay");
    w.postInitialize(server);
    w.show();
    counter(server, 0, 1, 2, 3, 4);
    w.cTimeDisplay1->repaint();
    sheet.tile(grabbed(&w), QStringLiteral("01:02:03.04"), QLatin1String(s.detail));
  }

  sheet.section(QStringLiteral("History"));
  {
    // Five fader edits, two of them undone.
    QWidget holder;
    // The holder owns the notifiers and is declared after the page server, so they are gone before
    // the server they are assigned to.
    CSimpleNotifier* faders[5];
    for (int i = 0; i < 5; ++i) {
      faders[i] = new CSimpleNotifier(&holder, "fader");
      faders[i]->setNamedAddress(QStringLiteral("FEkInputFader/kFader"));
      // Channels 0, 3, 6, 9 and 12: each edit touches a different fader.
      faders[i]->assignServer(&server, i * 3);
    }
    History w(nullptr, "History");
    w.setMemAPI(&server);
    w.resize(300, 240);
    // Writes 600, 640, 680, 720 and 760, one undo step each. The two undos below take back the
    // newest first, 760 and then 720.
    for (int i = 0; i < 5; ++i) edit(server, *faders[i], 600 + 40 * i);
    server.performUndoRedo(true);
    server.performUndoRedo(true);
    sheet.tile(grabbed(&w), QStringLiteral("History"), QStringLiteral("three done, two undone"));
  }
}

}  // namespace gallery
