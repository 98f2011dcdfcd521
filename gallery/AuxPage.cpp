// The auxiliary windows: the time-code counter in its time-code formats and
// the undo history with done (red) and undone (blue) steps.
#include <QApplication>
#include <QWidget>

#include "controls/TimeDisplay.h"
#include "documents/SessionDocument.h"
#include "gallery/Gallery.h"
#include "protocol/SysExProtocol.h"
#include "documents/UndoStore.h"
#include "server/MemAPI.h"
#include "server/Notifiers.h"
#include "windows/aux/History.h"
#include "windows/aux/TimeDisplay.h"

namespace gallery {

namespace {

QImage grabbed(QWidget* w) {
  w->show();
  QApplication::processEvents();
  return w->grab().toImage();
}

// A counter message as the console sends it.
void counter(TMemAPI& server, int mode, int a, int b, int c, int d) {
  const quint8 dev = quint8(0x10 | server.deviceNumber());
  const quint8 m[12] = {0xF0,         0x43,      dev,       0x3E,      0x1A,      0x22,
                        quint8(mode), quint8(a), quint8(b), quint8(c), quint8(d), 0xF7};
  server.read(12, m);
}

void edit(TMemAPI& server, TMemProxy& control, int value) {
  server.pushUndoObject(TUndoStore::save4undo(&control, 0), true, true, false);
  server.setIndParam(27, 0, control.channel(), value, server.dirtyAllFlags(), ePostNone);
}

}  // namespace

void renderAuxPages(GalleryContext& context) {
  CoreServices services;
  services.protocol = &TConsoleProtocol::create;
  services.documents = &TSessionDocument::create;
  TMemAPI server(nullptr, services);
  ContactSheet sheet(context, QStringLiteral("aux"),
                     QStringLiteral("Auxiliary windows: time-code counter and undo history"));

  sheet.section(QStringLiteral("Timecode Counter"));
  const struct {
    int frames;
    const char* detail;
  } settings[] = {{0, "frame setting 0"}, {3, "frame setting 3 (drop frame)"}};
  for (const auto& s : settings) {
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
    CSimpleNotifier* faders[5];
    for (int i = 0; i < 5; ++i) {
      faders[i] = new CSimpleNotifier(&holder, "fader");
      faders[i]->setNamedAddress(QStringLiteral("FEkInputFader/kFader"));
      faders[i]->assignServer(&server, i * 3);
    }
    History w(nullptr, "History");
    w.setMemAPI(&server);
    w.resize(300, 240);
    for (int i = 0; i < 5; ++i) edit(server, *faders[i], 600 + 40 * i);
    server.performUndoRedo(true);
    server.performUndoRedo(true);
    sheet.tile(grabbed(&w), QStringLiteral("History"), QStringLiteral("three done, two undone"));
  }
}

}  // namespace gallery
