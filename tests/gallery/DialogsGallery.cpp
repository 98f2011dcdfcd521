#include "tests/gallery/DialogsGallery.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "server/MemAPI.h"
#include "shell/EditorMdiArea.h"
#include "shell/dialogs/About.h"
#include "shell/dialogs/Legal.h"
#include "shell/dialogs/SelectedEffectUnit.h"
#include "shell/dialogs/SystemSetup.h"
#include "shell/dialogs/consoleSetup.h"
#include "shell/dialogs/synchronization.h"
#include "shell/windows/WindowManager.h"
#include "tests/support/CoreComposition.h"

namespace {

// Reads report the full length without filling the buffer and writes succeed without sending, so
// the server can run with no device attached. current[0] holds the identity of the input port.
class GalleryTransport : public TMIDIProxyInOut {
 public:
  long read(int length, const void*) override { return length; }
  bool write(int, const void*) override { return true; }
  QUuid portIdentity(int direction) override { return current[direction & 1]; }
  void selectPorts(const QUuid&, const QUuid&) override {}
  QUuid current[2];
};

class GalleryPorts : public IMIDIPortAccessor {
 public:
  void Release() override {}
  QUuid portIdentity(const QString&, bool) override { return QUuid(); }
  QString portName(const QUuid&) override { return QString(); }
  int numberOfPlugs(bool output) override { return map[output ? 1 : 0].size(); }
  QMap<QUuid, QString> plugs(bool output) override { return map[output ? 1 : 0]; }
  // Stores the text as "id;name", for example "2;USB MIDI Interface<[Inp]>", and returns the
  // random key so that the caller can make this port the current one. The map sorts by key, so its
  // order is not the order of adding.
  QUuid add(bool output, int id, const QString& name) {
    const QUuid u = QUuid::createUuid();
    map[output ? 1 : 0].insert(u, QStringLiteral("%1;%2").arg(id).arg(name));
    return u;
  }
  QMap<QUuid, QString> map[2];
};

QString save(QWidget* w, const QString& folder, const QString& name) {
  w->show();
  // The events queued by show() have to run first, so that the grab sees the settled layout.
  QApplication::processEvents();
  const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
  return w->grab().save(path) ? path : QString();
}

}  // namespace

QStringList writeDialogsGallery(const QString& folder) {
  QDir().mkpath(folder);
  QStringList written;
  auto add = [&written](const QString& path) {
    if (!path.isEmpty()) written << path;
  };

  QMainWindow main;
  auto* area = new EditorMdiArea(&main);
  main.setCentralWidget(area);
  main.setWindowTitle(QStringLiteral("Tamarin"));
  main.resize(1000, 700);
  TWindowManager manager;
  CoreServices services;
  services.windows = &manager;
  auto server = std::make_unique<TMemAPI>(nullptr, withCoreParts(services));
  auto* transport = new GalleryTransport;
  server->assignTransport(transport);
  manager.setServer(server.get());
  manager.assignContext(area);

  // System Setup: three ports each way, the current input listed, the
  // stored output absent.
  GalleryPorts ports;
  ports.add(false, 1, QStringLiteral("Tamarin MIDI 1<[Inp]>"));
  transport->current[0] = ports.add(false, 2, QStringLiteral("USB MIDI Interface<[Inp]>"));
  ports.add(false, 3, QStringLiteral("Midi Through Port-0"));
  ports.add(true, 1, QStringLiteral("Tamarin MIDI 1<[Out]>"));
  ports.add(true, 2, QStringLiteral("USB MIDI Interface<[Out]>"));
  // A newly made id equals none of the ports added above, which is what makes the stored output
  // absent.
  server->preferences().setProperty(ePrefOutputPortId, QUuid::createUuid().toString());
  server->preferences().setProperty(ePrefOutputPortName, QStringLiteral("Studio Interface Out"));
  server->preferences().setProperty(ePrefConsoleDeviceId, 2);
  if (SystemSetup* d = manager.createSystemSetup()) {
    d->fill(&ports);
    add(save(d, folder, QStringLiteral("dialog_system_setup")));
    d->combobox_iout_tem->showPopup();
    delete d;
  }

  if (consoleSetup* d = manager.createConsoleSetup()) {
    add(save(d, folder, QStringLiteral("dialog_console_setup")));
    d->cs_ch_copy_fader->click();
    d->cs_ch_copy_eq->click();
    d->cs_radio_2->setChecked(true);
    add(save(d, folder, QStringLiteral("dialog_console_setup_changed")));
    delete d;
  }

  {
    // Declared after main and in a block of its own, the dialog is destroyed first and leaves its
    // parent's child list, so main does not delete it again.
    synchronization d(&main, nullptr, true);
    d.setWindowTitle(QStringLiteral("Tamarin - Synchronization"));
    add(save(&d, folder, QStringLiteral("dialog_synchronization")));
  }

  {
    SelectedEffectUnit d(&main, nullptr, false);
    d.setWindowTitle(QStringLiteral("Tamarin - Pairing..."));
    d.left2right_button->setText(
        d.left2right_button->text().arg(QStringLiteral("CH3"), QStringLiteral("CH4")));
    d.right2left_button->setText(
        d.right2left_button->text().arg(QStringLiteral("CH3"), QStringLiteral("CH4")));
    add(save(&d, folder, QStringLiteral("dialog_pairing")));
    // Shown through save() and not exec(), the box does not wait for an answer.
    QMessageBox question(QMessageBox::Question, QStringLiteral("Tamarin - Pairing..."),
                         QStringLiteral("Break Pair? (CH1-CH2)"),
                         QMessageBox::Yes | QMessageBox::Cancel, &main,
                         Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    question.button(QMessageBox::Cancel)->setText(QStringLiteral("No"));
    add(save(&question, folder, QStringLiteral("dialog_pairing_break")));
  }

  {
    About d(&main, nullptr, true, TWindowManager::kDialogFlags);
    d.showVersion(QStringLiteral("Tamarin"), QStringLiteral("V1.1.1"));
    add(save(&d, folder, QStringLiteral("dialog_about")));
  }

  {
    Legal d(&main, nullptr, true, TWindowManager::kDialogFlags);
    add(save(&d, folder, QStringLiteral("dialog_legal")));
  }

  // The windows close while their server still exists, and only then is the server destroyed. No
  // event loop runs here, so pending deleteLater() requests are delivered by hand while main and
  // manager are still alive.
  manager.window_closeAll();
  server.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return written;
}
