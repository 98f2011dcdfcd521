// The application's dialogs, each built on a real server through the window
// manager as the editor shows it and grabbed at 1:1: System Setup filled
// with ports (the current input listed, the stored output absent), console
// setup as loaded and after changes, the synchronisation question and its
// progress, the pairing choice and its break question, About and the legal notice.
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "documents/SessionDocument.h"
#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "protocol/SysExProtocol.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "server/MemProxy.h"
#include "shell/EditorMdiArea.h"
#include "shell/EditorShell.h"
#include "shell/ProgressDialog.h"
#include "shell/dialogs/About.h"
#include "shell/dialogs/Legal.h"
#include "shell/dialogs/SelectedEffectUnit.h"
#include "shell/dialogs/SystemSetup.h"
#include "shell/dialogs/consoleSetup.h"
#include "shell/dialogs/synchronization.h"
#include "shell/windows/WindowManager.h"
#include "stores/SceneStores.h"

namespace gallery {

namespace {

// The server's MIDI adapter: only the current port of each direction.
class GalleryTransport : public TMIDIProxyInOut {
 public:
  // Both directions report full success without moving any data: a read claims the length asked
  // for and leaves the buffer untouched, and a write is dropped. The server can therefore run with
  // no device attached.
  long read(int length, const void*) override { return length; }
  bool write(int, const void*) override { return true; }
  // Index 0 is the input, as setupDialogs() fills it. The mask keeps any direction value inside
  // the two entries. An entry not set stays a null id.
  QUuid portIdentity(int direction) override { return current[direction & 1]; }
  // A port selection is ignored, so the current ports change only when the page assigns them.
  void selectPorts(const QUuid&, const QUuid&) override {}
  QUuid current[2];
};

// Ports listed as the MIDI runtime lists them: "<id>;<name>".
class GalleryPorts : public IMIDIPortAccessor {
 public:
  // Nothing is freed, because the object lives on the stack of setupDialogs().
  void Release() override {}
  QUuid portIdentity(const QString&, bool) override { return QUuid(); }
  QString portName(const QUuid&) override { return QString(); }
  int numberOfPlugs(bool output) override { return map[output ? 1 : 0].size(); }
  QMap<QUuid, QString> plugs(bool output) override { return map[output ? 1 : 0]; }
  // Returns the new id so that the caller can make the port the current one. The number is filled
  // in before the name, so a percent sign in a name cannot be taken for a placeholder: id 2 gives
  // "2;USB MIDI Interface<[Inp]>".
  QUuid add(bool output, int id, const QString& name) {
    const QUuid u = QUuid::createUuid();
    map[output ? 1 : 0].insert(u, QStringLiteral("%1;%2").arg(id).arg(name));
    return u;
  }
  // Inputs are in entry 0, outputs in entry 1. QMap sorts by key and the keys are random ids, so
  // the order of the entries is not the order of adding and differs between runs.
  QMap<QUuid, QString> map[2];
};

// The dialog is shown without a modal loop, so the call returns at once; processing the events
// lets layout and painting happen before the grab. Hiding it again leaves the dialog alive, so
// that it can be changed and grabbed a second time.
QImage shown(QWidget* w) {
  w->show();
  QApplication::processEvents();
  QImage picture = w->grab().toImage();
  w->hide();
  return picture;
}

QString sizeText(const QWidget* w) {
  return QStringLiteral("%1 x %2").arg(w->width()).arg(w->height());
}

void setupDialogs(TWindowManager& manager, TMemAPI& server, GalleryTransport* transport,
                  ContactSheet& sheet) {
  sheet.section(QStringLiteral("System Setup"));
  GalleryPorts ports;
  ports.add(false, 1, QStringLiteral("Tamarin MIDI 1<[Inp]>"));
  // The id of this port becomes the transport's current input, which gives the dialog a current
  // port that is also in its list.
  transport->current[0] = ports.add(false, 2, QStringLiteral("USB MIDI Interface<[Inp]>"));
  ports.add(false, 3, QStringLiteral("Midi Through Port-0"));
  ports.add(true, 1, QStringLiteral("Tamarin MIDI 1<[Out]>"));
  ports.add(true, 2, QStringLiteral("USB MIDI Interface<[Out]>"));
  // A freshly made id matches none of the ports added above, which produces the absent output. The
  // preferences are written before the dialog is created and filled.
  server.preferences().setProperty(ePrefOutputPortId, QUuid::createUuid().toString());
  server.preferences().setProperty(ePrefOutputPortName, QStringLiteral("Studio Interface Out"));
  server.preferences().setProperty(ePrefConsoleDeviceId, 2);
  if (SystemSetup* d = manager.createSystemSetup()) {
    d->fill(&ports);
    sheet.tile(shown(d), QStringLiteral("current input listed, stored output absent"), sizeText(d));
    // The dialog is deleted here, while the port list it was filled from still exists.
    delete d;
  }

  sheet.section(QStringLiteral("Console Setup"));
  if (consoleSetup* d = manager.createConsoleSetup()) {
    sheet.tile(shown(d), QStringLiteral("as loaded"), sizeText(d));
    // click() acts like a user's click and emits clicked(), whereas setChecked() changes the state
    // and emits toggled() but not clicked().
    d->cs_ch_copy_fader->click();
    d->cs_ch_copy_eq->click();
    d->cs_radio_2->setChecked(true);
    sheet.tile(shown(d), QStringLiteral("Fader and EQ copied, 5.1 surround"), sizeText(d));
    delete d;
  }
}

void questionDialogs(TWindowManager& manager, TMemAPI& server, QWidget* main, ContactSheet& sheet) {
  sheet.section(QStringLiteral("Synchronization, pairing"));
  {
    // A stack dialog with a parent is fine here: it is destroyed at the end of the block and takes
    // itself off the main window's list of children before that window goes.
    synchronization d(main, nullptr, true);
    d.setWindowTitle(QStringLiteral("Tamarin - Synchronization"));
    sheet.tile(shown(&d), QStringLiteral("Synchronization"), sizeText(&d));
    d.allLibs_item->setChecked(false);
    d.pc2console_item->setChecked(true);
    sheet.tile(shown(&d), QStringLiteral("PC -> Console, without the libraries"), sizeText(&d));
  }
  {
    // The running synchronisation's progress, a report as the task gives it.
    PrivateIMPClientProgressHandler d(main, QStringLiteral("Tamarin - Synchronization"), nullptr);
    // The text is a named variable because the report takes its address. Its 12/99 repeats the two
    // numbers passed with it.
    const QString text = QStringLiteral("Scene Library 12/99");
    d.MPProgress(nullptr, 12, 99, &text);
    sheet.tile(shown(&d), QStringLiteral("Synchronization progress"), sizeText(&d));
  }
  {
    SelectedEffectUnit d(main, nullptr, false);
    d.setWindowTitle(QStringLiteral("Tamarin - Pairing..."));
    // The button texts carry two placeholders, and the two-argument arg() fills both in one pass.
    for (QPushButton* b : {d.left2right_button, d.right2left_button})
      b->setText(b->text().arg(QStringLiteral("CH3"), QStringLiteral("CH4")));
    sheet.tile(shown(&d), QStringLiteral("Pairing, slot 3"), sizeText(&d));
    // The break question as the editor asks it, on a paired slot 0: grabbed
    // while it runs, then answered with its escape button (the pair stays).
    int kind = 0, index = 0, param = 0;
    // The names are resolved to kind, index and parameter at run time. If the lookup fails,
    // nothing is written and the channels keep their state.
    if (vireo_lookupName(QStringLiteral("kInputPair"), QStringLiteral("kPair"), kind, index,
                         param)) {
      const int element = server.translateElementIndex(kind, index);
      // Both members of the pair get the flag, and before the dialog is asked for, since the break
      // question is meant for slots that are already paired.
      for (int channel : {0, 1})
        server.setIndParam(element, param, channel, 1, server.dirtyAllFlags(), ePostNone);
    }
    // doPairingDialog() blocks while its question is open, so code after the call could not grab
    // it. The timer fires inside the question's own event loop instead, which is why it is started
    // before the call.
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&poll, &sheet] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // Until a visible message box is the active modal window, the timer just tries again. A
      // modal window of another class would not be answered here.
      if (!box || !box->isVisible()) return;
      // The timer stops before events are processed; otherwise it could fire again in there and
      // enter this function a second time.
      poll.stop();
      QApplication::processEvents();
      sheet.tile(box->grab().toImage(), QStringLiteral("Paired slot 0"), sizeText(box));
      // This comes last: it ends the question's event loop, so that doPairingDialog() can return.
      box->escapeButton()->click();
    });
    poll.start();
    manager.doPairingDialog(0, main);
  }
}

void infoDialogs(QWidget* main, ContactSheet& sheet) {
  sheet.section(QStringLiteral("About, legal notice"));
  {
    About d(main, nullptr, true, TWindowManager::kDialogFlags);
    // The name and version are set from outside before the grab, so this text has to be kept up by
    // hand.
    d.showVersion(QStringLiteral("Tamarin"), QStringLiteral("V1.1.1"));
    sheet.tile(shown(&d), QStringLiteral("About"), sizeText(&d));
  }
  {
    Legal d(main, nullptr, true, TWindowManager::kDialogFlags);
    sheet.tile(shown(&d), QStringLiteral("Legal (Legal/readme.txt beside the program)"),
               sizeText(&d));
  }
}

}  // namespace

// Objects are declared in the order they depend on each other: the main window and the manager
// come before the page server that is given the manager, so they are destroyed after it.
void renderDialogsPages(GalleryContext& context) {
  // The result is not used; the call is made for its effect, ahead of installing the stores.
  CAppServer::Instance();
  mem_InstallSceneStores();
  QMainWindow main;
  // The area is a child of the main window, which deletes it.
  auto* area = new EditorMdiArea(&main);
  main.setCentralWidget(area);
  main.setWindowTitle(QStringLiteral("Tamarin"));
  main.resize(1000, 700);
  TWindowManager manager;
  gallery::PageServer pageServer(CoreServices(), &manager);
  TMemAPI* server = &pageServer.server();
  // The pointer is kept after the hand-over because setupDialogs() still has to set the current
  // input port on it.
  auto* transport = new GalleryTransport;
  server->assignTransport(transport);
  pageServer.shell().assignContext(area);
  {
    ContactSheet sheet(context, QStringLiteral("dialogs-setup"),
                       QStringLiteral("The setup dialogs, on the real server"));
    setupDialogs(manager, *server, transport, sheet);
  }
  {
    ContactSheet sheet(context, QStringLiteral("dialogs"),
                       QStringLiteral("Synchronization, pairing, About and the legal notice"));
    questionDialogs(manager, *server, &main, sheet);
    infoDialogs(&main, sheet);
  }
  // The order matters: windows close while their server is still there, and then the server is
  // reset.
  manager.window_closeAll();
  pageServer.reset();
  // Objects given to deleteLater() wait for an event loop to remove them. Sending the pending
  // deletions here, for every receiver, removes them before the manager and the main window are
  // destroyed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace gallery
