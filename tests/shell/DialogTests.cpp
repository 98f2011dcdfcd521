// The application's dialogs on the real server: System Setup with listed
// ports (and the MIDI runtime's own), synchronisation, console setup, the
// pairing conversation, About and the legal notice. Modal runs are ended by
// a watch on the next modal widget, never left waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QFontDatabase>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include "documents/UndoStore.h"
#include "model/Element.h"
#include "model/MixerMemory.h"
#include "midi/MidiRuntime.h"
#include "resources/Resources.h"
#include "shell/Look.h"
#include "shell/MessageBox.h"
#include "shell/ShellDialogs.h"
#include "shell/dialogs/About.h"
#include "shell/dialogs/Legal.h"
#include "shell/dialogs/SelectedEffectUnit.h"
#include "shell/dialogs/SystemSetup.h"
#include "shell/dialogs/consoleSetup.h"
#include "shell/dialogs/synchronization.h"
#include "tests/shell/WindowFixture.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/VirtualMidi.h"
#include "tests/support/FontChecks.h"

namespace {

// The first and last columns of a widget's ink (every pixel not of the
// colour most of it shows), in the coordinates of `in`.
QPair<int, int> inkColumns(QWidget* w, QWidget* in) {
  // Renders the widget and counts how often each colour occurs. The commonest colour is taken as
  // the background, so no palette role has to be known, but the widget must show more background
  // than ink. Image columns are used as widget coordinates, which holds at a device pixel ratio of
  // 1.
  const QImage image = w->grab().toImage();
  QHash<QRgb, int> count;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++count[image.pixel(x, y)];
  QRgb ground = 0;
  int most = 0;
  for (auto it = count.cbegin(); it != count.cend(); ++it)
    if (it.value() > most) most = it.value(), ground = it.key();
  // The start values lie outside the image on purpose: a widget of one single colour leaves first
  // at the width and last at -1, so an empty result can be told by first being greater than last.
  int first = image.width(), last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != ground) first = qMin(first, x), last = qMax(last, x);
  // Moves the columns into the coordinates of `in`, so that widgets side by side can be compared.
  // Ink from 3 to 50 in a widget that stands at x 40 gives 43 and 90.
  const int dx = w->mapTo(in, QPoint(0, 0)).x();
  return {first + dx, last + dx};
}

// ------------------------------------------------------------ port doubles

// A port accessor with the lists the test gives.
class ListedPorts : public IMIDIPortAccessor {
 public:
  // Nothing to free: the accessor is a plain member of the test's fixture and goes away with it.
  void Release() override {}
  QUuid portIdentity(const QString&, bool) override { return QUuid(); }
  QString portName(const QUuid&) override { return QString(); }
  int numberOfPlugs(bool output) override { return map[output ? 1 : 0].size(); }
  QMap<QUuid, QString> plugs(bool output) override { return map[output ? 1 : 0]; }
  // Adds "<id>;<name>" and returns its identity.
  QUuid add(bool output, int id, const QString& name) {
    // Identities are random, and the map is ordered by them, so the order of adding is lost. The
    // lists the tests expect follow the number before the ";", which is why each port is given
    // one.
    const QUuid u = QUuid::createUuid();
    map[output ? 1 : 0].insert(u, QStringLiteral("%1;%2").arg(id).arg(name));
    return u;
  }
  // Index 0 holds the inputs and index 1 the outputs, the same numbering as the directions of
  // PortTransport.
  QMap<QUuid, QString> map[2];
};

// The server's MIDI adapter: a current port per direction and the last selection.
class PortTransport : public TMIDIProxyInOut {
 public:
  // Reports the whole length as read, and write() reports success, so the traffic of the server
  // never fails or stalls here.
  long read(int length, const void*) override { return length; }
  bool write(int, const void*) override { return true; }
  // Direction 0 is the input and 1 the output; the mask keeps the index inside the array of two.
  QUuid portIdentity(int direction) override { return current[direction & 1]; }
  // Only records the request. `current` stays as the test set it, so a selection made by the
  // dialog can be told apart from what the adapter reported before.
  void selectPorts(const QUuid& in, const QUuid& out) override {
    ++selections;
    selected[0] = in;
    selected[1] = out;
  }
  QUuid current[2];
  QUuid selected[2];
  int selections = 0;
};

struct SetupFixture : WindowFixture {
  // The server is made by the base class, so it exists by the time the transport is handed to it.
  // The fixture never deletes the transport; it keeps the bare pointer to read back what was
  // recorded.
  SetupFixture() : transport(new PortTransport) { server->assignTransport(transport); }
  TSystemPreferences& prefs() { return server->preferences(); }
  QStringList items(QComboBox* box) const {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
  }
  PortTransport* transport;
  ListedPorts ports;
};

// The two setup dialogs and the synchronisation question hold their texts in
// fixed sizes: their fonts are the form's sizes in pixels (the setup dialogs'
// 8 raised to 10 as they open), whatever the screen's dpi.
TEST(SetupDialogs, FontsAreSetInPixels) {
  SetupFixture f;
  // Held in a QPointer so that it turns null if something else deletes the dialog first; the
  // delete at the end of the test is then harmless.
  QPointer<SystemSetup> setup = f.manager.createSystemSetup();
  QPointer<consoleSetup> console = f.manager.createConsoleSetup();
  synchronization sync(nullptr, nullptr, true);
  ASSERT_TRUE(setup && console);
  // Pairs each dialog with one of its controls, because a control may carry a font of its own and
  // so differ from the dialog's.
  const struct {
    QWidget* dialog;
    QWidget* sample;
  } cases[] = {{setup, setup->cs_pc2console},
               {console, console->cs_ch_copy_aux_on},
               {&sync, sync.pc2console_item}};
  for (const auto& c : cases) {
    const QString name = QLatin1String(c.dialog->metaObject()->className());
    // The helper's result is compared with an empty string, so a failure prints what it found
    // along with the dialog's class name.
    EXPECT_EQ(fontsNotInPixels(c.dialog), QString()) << qPrintable(name);
    EXPECT_EQ(c.dialog->font().pixelSize(), 10) << qPrintable(name);
    EXPECT_EQ(c.sample->font().pixelSize(), 10) << qPrintable(name);
    // The desktop's face, at the form's size.
    EXPECT_EQ(c.dialog->font().family(), QApplication::font().family()) << qPrintable(name);
  }
  delete setup;
  delete console;
}

// Every check box and radio button of a group stands 11 pixels or more inside
// its group's frame and under its title, as the group layouts' margins give,
// in the dialog's fixed size ("Store Confirmation" and the three Enable rows
// stood 2 pixels under their frames' lines).
TEST(SystemSetup, EveryGroupsBoxesStandTheMarginClearOfItsFrameAndTitle) {
  SetupFixture f;
  QPointer<SystemSetup> d = f.manager.createSystemSetup();
  ASSERT_NE(d, nullptr);
  // The layouts place the boxes only once the dialog is shown and its events have run; the
  // geometry read before that would not be the final one.
  d->show();
  QApplication::processEvents();
  ASSERT_EQ(d->size(), QSize(501, 460));
  const QList<QGroupBox*> groups = d->findChildren<QGroupBox*>();
  ASSERT_EQ(groups.size(), 7);
  // The group's contents as the style lays them out: inside its frame, under its title.
  const auto room = [](QGroupBox* group) {
    // The option is filled by hand because QGroupBox keeps its own initStyleOption() protected.
    // The label must be among the subcontrols, or the style would not leave room for the title and
    // the check under it would be too weak.
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return group->style()
        ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, group)
        .adjusted(11, 11, -11, -11);
  };
  // The layouts run from posted events, later on a loaded machine: wait for them to place
  // every box, then name the ones that stand outside their room.
  waitFor(
      [&] {
        // findChildren() also goes into nested children, while geometry() is relative to the
        // direct parent, so the comparison needs the boxes to be direct children of their group.
        for (QGroupBox* group : groups)
          for (QAbstractButton* box : group->findChildren<QAbstractButton*>())
            if (!room(group).contains(box->geometry())) return false;
        return true;
      },
      10000);
  // The result of the wait is not looked at. If it ran out, this second pass fails once for each
  // misplaced box, with the group's title, the box's text and the rows concerned.
  for (QGroupBox* group : groups) {
    const QRect inside = room(group);
    for (QAbstractButton* box : group->findChildren<QAbstractButton*>()) {
      SCOPED_TRACE((group->title() + QStringLiteral(": ") + box->text()).toStdString());
      EXPECT_TRUE(inside.contains(box->geometry()))
          << "box at " << box->y() << " to " << box->geometry().bottom() << ", room from "
          << inside.top() << " to " << inside.bottom();
    }
  }
  delete d;
}

TEST(SystemSetup, DeviceNumberButtonsAndOutOfRangeNumbers) {
  SetupFixture f;
  // One run of the dialog: the number stored, the radio button expected to be checked, and the
  // button to pick, if any. `expected` counts only when something is picked; otherwise the number
  // must come out as it went in.
  struct Case {
    int stored;
    QString checked;  // empty: none
    int pick;         // -1: none
    int expected;
  } cases[] = {{3, QStringLiteral("radio_4"), 7, 7},
               {0, QStringLiteral("radio_1"), -1, 0},
               {9, QString(), -1, 9},
               {12, QString(), 7, 7}};
  for (const Case& c : cases) {
    f.prefs().setProperty(ePrefConsoleDeviceId, c.stored);
    // Read back instead of using c.stored, so that the last check compares with what the
    // preferences really hold after the write.
    const int stored = f.prefs().getProperty(ePrefConsoleDeviceId).toInt();
    QPointer<SystemSetup> d = f.manager.createSystemSetup();
    ASSERT_TRUE(d && d->fill(&f.ports));
    // For 9 and 12 no button is checked, so this pointer is null and the empty name stands for it.
    // Calling objectName() without the test would crash.
    QAbstractButton* checked = d->console_device_id->checkedButton();
    EXPECT_EQ(checked ? checked->objectName() : QString(), c.checked) << c.stored;
    if (c.pick >= 0) {
      QAbstractButton* pick = d->console_device_id->button(c.pick);
      // Button ids count from 0 and object names from 1: id 7 is "radio_8", just as the stored
      // number 3 shows as "radio_4".
      EXPECT_EQ(pick->objectName(), QStringLiteral("radio_%1").arg(c.pick + 1));
      pick->setChecked(true);
    }
    // With 9 stored and nothing picked, applying must leave the number alone rather than replace
    // it by 0 or by the id -1 of an absent choice.
    d->apply(QDialog::Accepted);
    EXPECT_EQ(f.prefs().getProperty(ePrefConsoleDeviceId).toInt(),
              c.pick >= 0 ? c.expected : stored)
        << c.stored;
    delete d;
  }
}

TEST(SystemSetup, ChecksFollowThePreferencesAndCancelChangesNothing) {
  SetupFixture f;
  f.prefs().setProperty(ePrefChannelSelectTx, 0);
  f.prefs().setProperty(ePrefPatchConfirmation, 1);
  f.prefs().setProperty(ePrefWindowControl, 0);
  f.prefs().setAutoSyncOnFileLoad(true);
  // Copies of the values, the flags and the meter state are taken before the dialog exists, so
  // that a write made while creating, filling or cancelling it shows up in the comparison.
  const QMap<int, QVariant> before = f.prefs().values();
  const quint8 flags = f.prefs().flags();
  const bool meter = f.server->meterState();

  QPointer<SystemSetup> d = f.manager.createSystemSetup();
  ASSERT_TRUE(d);
  // The watch must be set before execute(), which blocks in its modal loop until the lambda clicks
  // a button. An ASSERT in the lambda leaves the lambda only, not the test.
  onNextModal([&](QWidget* modal) {
    auto* setup = qobject_cast<SystemSetup*>(modal);
    ASSERT_NE(setup, nullptr);
    EXPECT_FALSE(setup->cs_pc2console->isChecked());
    EXPECT_TRUE(setup->cs_console2pc->isChecked());
    EXPECT_TRUE(setup->confirmation_patch->isChecked());
    EXPECT_TRUE(setup->confirmation_store->isChecked());
    EXPECT_FALSE(setup->confirmation_recall->isChecked());
    EXPECT_FALSE(setup->window_control_from_console->isChecked());
    EXPECT_TRUE(setup->auto_sync_on_file_load->isChecked());
    EXPECT_EQ(setup->level_meter->isChecked(), meter);
    // Everything changed, then Cancel.
    for (QCheckBox* b : setup->findChildren<QCheckBox*>()) b->toggle();
    setup->radio_6->setChecked(true);
    setup->combobox_inp_item->setCurrentIndex(setup->combobox_inp_item->count() - 1);
    setup->buttonCancel->click();
  });
  d->execute(&f.ports);
  EXPECT_EQ(f.prefs().values(), before);
  EXPECT_EQ(f.prefs().flags(), flags);
  EXPECT_EQ(f.server->meterState(), meter);
  // Cancel must not even select the same ports again, so the number of calls is checked and not
  // just the identities.
  EXPECT_EQ(f.transport->selections, 0);
  delete d;
}

TEST(SystemSetup, OkWritesEveryPreferenceAndSelectsThePorts) {
  SetupFixture f;
  // The "<[Inp]>" and "<[Out]>" endings are the marker that the dialog hides in its lists; "Port
  // D" has none, so both kinds of name are covered.
  const QUuid a = f.ports.add(false, 1, QStringLiteral("Port A<[Inp]>"));
  f.ports.add(false, 2, QStringLiteral("Port B<[Inp]>"));
  const QUuid d4 = f.ports.add(false, 4, QStringLiteral("Port D"));
  const QUuid out = f.ports.add(true, 1, QStringLiteral("Out X<[Out]>"));
  // The adapter's current input wins over the stored one.
  f.prefs().setProperty(ePrefInputPortId, a.toString());
  // Now two inputs compete: port A is the stored one and port D the adapter's current one. The
  // dialog is expected to open on port D.
  f.transport->current[0] = d4;

  QPointer<SystemSetup> d = f.manager.createSystemSetup();
  ASSERT_TRUE(d);
  onNextModal([&](QWidget*) {
    EXPECT_EQ(f.items(d->combobox_inp_item),
              QStringList({"Not Assigned", "Port A", "Port B", "Port D"}));
    EXPECT_EQ(d->combobox_inp_item->currentText(), QStringLiteral("Port D"));
    EXPECT_EQ(f.items(d->combobox_iout_tem), QStringList({"Not Assigned", "Out X"}));
    // No output is stored in this test and none is current at the adapter, so the list opens on
    // item 0, "Not Assigned".
    EXPECT_EQ(d->combobox_iout_tem->currentIndex(), 0);
    // Item 0 is "Not Assigned", so item 1 is port A in the input list and "Out X" in the output
    // list.
    d->combobox_inp_item->setCurrentIndex(1);
    d->combobox_iout_tem->setCurrentIndex(1);
    d->radio_3->setChecked(true);
    d->cs_pc2console->setChecked(false);
    d->confirmation_recall->setChecked(true);
    d->auto_sync_on_file_load->setChecked(false);
    d->buttonOk->click();
  });
  d->execute(&f.ports);
  // "radio_3" has the id 2, and the id is what gets stored.
  EXPECT_EQ(f.prefs().getProperty(ePrefConsoleDeviceId).toInt(), 2);
  EXPECT_EQ(f.prefs().getProperty(ePrefChannelSelectTx).toInt(), 0);
  EXPECT_EQ(f.prefs().getProperty(ePrefRecallConfirmation).toInt(), 1);
  EXPECT_FALSE(f.prefs().autoSyncOnFileLoad());
  // Shown without the marker, stored with it.
  EXPECT_EQ(f.prefs().getProperty(ePrefInputPortId).toString(), a.toString());
  EXPECT_EQ(f.prefs().getProperty(ePrefInputPortName).toString(), QStringLiteral("Port A<[Inp]>"));
  EXPECT_EQ(f.prefs().getProperty(ePrefOutputPortId).toString(), out.toString());
  EXPECT_EQ(f.prefs().getProperty(ePrefOutputPortName).toString(), QStringLiteral("Out X<[Out]>"));
  // Both directions go to the adapter in one call, so two changed ports still make a single
  // selection.
  EXPECT_EQ(f.transport->selections, 1);
  EXPECT_EQ(f.transport->selected[0], a);
  EXPECT_EQ(f.transport->selected[1], out);
  delete d;
}

TEST(SystemSetup, NothingCurrentNothingStoredIsNotAssigned) {
  SetupFixture f;
  f.ports.add(false, 1, QStringLiteral("Port A"));
  QPointer<SystemSetup> d = f.manager.createSystemSetup();
  // fill() and apply() are called directly, without a modal loop, so no watch is needed. apply()
  // is given the result with which the dialog would have closed.
  ASSERT_TRUE(d && d->fill(&f.ports));
  EXPECT_EQ(f.items(d->combobox_inp_item), QStringList({"Not Assigned", "Port A"}));
  EXPECT_EQ(d->combobox_inp_item->currentIndex(), 0);
  d->apply(QDialog::Accepted);
  // "Not Assigned" is stored as the text of the null identity, all zeros in braces, and not as an
  // empty string; the name beside it is empty.
  EXPECT_EQ(f.prefs().getProperty(ePrefInputPortId).toString(), QUuid().toString());
  EXPECT_EQ(f.prefs().getProperty(ePrefInputPortName).toString(), QString());
  EXPECT_EQ(f.transport->selected[0], QUuid());
  delete d;
}

TEST(SystemSetup, AnAbsentPortIsKeptAndEveryItemMapsToThePortItShows) {
  SetupFixture f;
  // Port 2's name is only the marker: it is not listed, the ports after it are.
  f.ports.add(false, 1, QStringLiteral("Port A"));
  // Sits between two ordinary ports so that item numbers and port numbers drift apart: port C has
  // the number 3 but becomes item 2.
  f.ports.add(false, 2, QStringLiteral("<[Inp]>"));
  const QUuid c = f.ports.add(false, 3, QStringLiteral("Port C"));
  const QUuid absent = QUuid::createUuid();
  f.prefs().setProperty(ePrefInputPortId, absent.toString());
  // An output identity that cannot be parsed comes with a 300-character name, to show that the
  // name alone does not bring an absent port into the list.
  f.prefs().setProperty(ePrefOutputPortId, QStringLiteral("not a uuid"));
  f.prefs().setProperty(ePrefOutputPortName, QString(300, QLatin1Char('x')));

  QPointer<SystemSetup> d = f.manager.createSystemSetup();
  ASSERT_TRUE(d && d->fill(&f.ports));
  EXPECT_EQ(f.items(d->combobox_inp_item),
            QStringList({"Not Assigned", "Port A", "Port C", "N/A - " + absent.toString()}));
  // The absent port is appended after the listed ones, as item 3, and is the current item. Without
  // it, pressing OK would replace the user's port by another one while its device is unplugged.
  EXPECT_EQ(d->combobox_inp_item->currentIndex(), 3);
  // Unparsable stored output: nothing remembered, nothing kept.
  EXPECT_EQ(f.items(d->combobox_iout_tem), QStringList({"Not Assigned"}));
  d->apply(QDialog::Accepted);
  EXPECT_EQ(f.prefs().getProperty(ePrefInputPortId).toString(), absent.toString());
  EXPECT_EQ(f.transport->selected[0], absent);
  delete d;

  // A stored name names the absent port; picking "Port C" picks port C.
  f.prefs().setProperty(ePrefInputPortName, QString(500, QLatin1Char('n')));
  d = f.manager.createSystemSetup();
  ASSERT_TRUE(d && d->fill(&f.ports));
  const QString kept = d->combobox_inp_item->itemText(3);
  EXPECT_TRUE(kept.startsWith(QStringLiteral("N/A - nnn")));
  // The 6 is the length of "N/A - "; after it come at most kMaxShownName characters and one more.
  // The 500 characters stored must therefore be cut.
  EXPECT_LE(kept.size(), 6 + SystemSetup::kMaxShownName + 1);
  // Item 2 is port C. Were the item number used to count through the unfiltered ports, it would
  // hit port 2, the one whose name is only the marker.
  d->combobox_inp_item->setCurrentIndex(2);
  d->apply(QDialog::Accepted);
  EXPECT_EQ(f.prefs().getProperty(ePrefInputPortId).toString(), c.toString());
  EXPECT_EQ(f.prefs().getProperty(ePrefInputPortName).toString(), QStringLiteral("Port C"));
  delete d;
}

TEST(SystemSetup, DuplicatedAndCutPortNames) {
  SetupFixture f;
  f.ports.add(false, 1, QStringLiteral("Dup"));
  const QUuid second = f.ports.add(false, 2, QStringLiteral("Dup"));
  // The accessor's entry becomes "3;Left;Right", so the separator between number and name occurs a
  // second time inside the name.
  f.ports.add(false, 3, QStringLiteral("Left;Right"));
  QPointer<SystemSetup> d = f.manager.createSystemSetup();
  ASSERT_TRUE(d && d->fill(&f.ports));
  // A name with ";" is cut at it in the port list.
  EXPECT_EQ(f.items(d->combobox_inp_item), QStringList({"Not Assigned", "Dup", "Dup", "Left"}));
  // Items 1 and 2 both read "Dup", so the text cannot tell them apart. The check on the selected
  // identity proves that the item carries its port along and does not look it up by name.
  d->combobox_inp_item->setCurrentIndex(2);
  d->apply(QDialog::Accepted);
  EXPECT_EQ(f.transport->selected[0], second);
  delete d;
}

TEST(SystemSetup, WithoutAdapterNothingIsCurrentAndNoPortIsSelected) {
  SetupFixture f;
  f.server->assignTransport(nullptr);
  f.ports.add(true, 1, QStringLiteral("Out"));
  QPointer<SystemSetup> d = f.manager.createSystemSetup();
  ASSERT_TRUE(d && d->fill(&f.ports));
  EXPECT_EQ(d->combobox_iout_tem->currentIndex(), 0);
  d->combobox_iout_tem->setCurrentIndex(1);
  d->apply(QDialog::Accepted);
  // The choice is stored as a preference even though there is no adapter to select the port on.
  EXPECT_EQ(f.prefs().getProperty(ePrefOutputPortName).toString(), QStringLiteral("Out"));
  delete d;
  // Without a server the dialog only closes.
  SystemSetup bare;
  // No watch is set for this part: a bare dialog that did enter a modal loop in execute() would
  // hold the test up, so returning at once is part of what is tested.
  EXPECT_FALSE(bare.fill(&f.ports));
  bare.execute(&f.ports);
  EXPECT_EQ(bare.combobox_inp_item->count(), 0);
}

TEST(SystemSetup, TheMidiRuntimesPortsAndAdapter) {
  // Declared before the runtime, so the virtual ports and the recorder outlive it: locals are
  // destroyed in reverse order.
  VirtualMidiEnvironment env;
  PacketRecorder recorder;
  for (int i = 1; i <= 3; ++i) {
    env.backend().addSource("Synth", QStringLiteral("In %1").arg(i).toUtf8().constData());
    env.backend().addDestination("Synth", QStringLiteral("Out %1").arg(i).toUtf8().constData(),
                                 recorder.receiver());
  }
  auto runtime = std::make_unique<TMidiRuntime>();
  runtime->start();
  runtime->openPorts();
  {
    // The inner scope makes the server, and the adapter it deletes, go away before the runtime is
    // shut down below.
    WindowFixture f;
    TInputOutput_Editor* adapter = runtime->adapter();
    f.server->assignTransport(adapter);
    adapter->connect(f.server.get());
    const QMap<QUuid, QString> inputs = adapter->plugs(false);
    const QMap<QUuid, QString> outputs = adapter->plugs(true);
    ASSERT_EQ(inputs.size(), 3);
    ASSERT_EQ(outputs.size(), 3);
    // Looks the identity up backwards: filter() finds the full name that contains "In 2", and
    // key() returns the identity stored under that name. The full name need not be known, as the
    // backend may add to it.
    const QUuid in2 = inputs.key(inputs.values().filter(QStringLiteral("In 2")).value(0));
    const QUuid out3 = outputs.key(outputs.values().filter(QStringLiteral("Out 3")).value(0));
    // Only the input is selected; the null output leaves the second list without a current port,
    // so the output set below can come from the dialog alone.
    adapter->selectPorts(in2, QUuid());

    QPointer<SystemSetup> d = f.manager.createSystemSetup();
    ASSERT_TRUE(d && d->fill(adapter));
    // Three ports and "Not Assigned".
    EXPECT_EQ(d->combobox_inp_item->count(), 4);
    EXPECT_TRUE(d->combobox_inp_item->currentText().contains(QStringLiteral("In 2")));
    EXPECT_FALSE(d->combobox_inp_item->currentText().contains(QStringLiteral("<[")));
    // Searches by the shown text because the position of "Out 3" is not assumed. The loop need not
    // stop at the match, as only one of the three outputs carries that text.
    for (int i = 0; i < d->combobox_iout_tem->count(); ++i)
      if (d->combobox_iout_tem->itemText(i).contains(QStringLiteral("Out 3")))
        d->combobox_iout_tem->setCurrentIndex(i);
    d->apply(QDialog::Accepted);
    // The input was not touched in the dialog, so applying must hand it over unchanged next to the
    // new output.
    EXPECT_EQ(adapter->portIdentity(0), in2);
    EXPECT_EQ(adapter->portIdentity(1), out3);
    EXPECT_EQ(f.server->preferences().getGUID(true), out3);
    delete d;
    // Input is stopped while the server and the adapter still exist, so that no incoming data can
    // reach them during their destruction at the end of the scope.
    runtime->stopInput();
  }  // the server deletes the adapter
  runtime->shutdown();
}

// ------------------------------------------------------ synchronisation

TEST(Synchronization, UntouchedOkAsksConsoleToComputerWithLibraries) {
  QApplication::processEvents();
  // Both start as the opposite of what is expected, so a dialog that returned true without writing
  // its answers would fail the checks below.
  bool toConsole = true, allLibs = false;
  onNextModal([](QWidget* modal) {
    auto* d = qobject_cast<synchronization*>(modal);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Tamarin - Synchronization"));
    EXPECT_EQ(d->size(), QSize(313, 114));
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    // Tab order: All Libs, Console -> PC, Cancel, OK.
    EXPECT_EQ(d->allLibs_item->nextInFocusChain(), d->console2pc_item);
    d->ok_item->click();
  });
  EXPECT_TRUE(runSynchronizationDialog(nullptr, QStringLiteral("Tamarin - Synchronization"),
                                       &toConsole, &allLibs));
  EXPECT_FALSE(toConsole);
  EXPECT_TRUE(allLibs);

  onNextModal([](QWidget* modal) {
    auto* d = qobject_cast<synchronization*>(modal);
    // Both answers are turned round compared with the first run, which shows that they come from
    // the controls and are not fixed.
    d->pc2console_item->setChecked(true);
    d->allLibs_item->setChecked(false);
    d->ok_item->click();
  });
  EXPECT_TRUE(runSynchronizationDialog(nullptr, QString(), &toConsole, &allLibs));
  EXPECT_TRUE(toConsole);
  EXPECT_FALSE(allLibs);

  // Cancel and the window's close button both have to give false; the two answers are not checked
  // after that, so a caller should not rely on them.
  onNextModal([](QWidget* modal) { qobject_cast<synchronization*>(modal)->cancel_item->click(); });
  EXPECT_FALSE(runSynchronizationDialog(nullptr, QString(), &toConsole, &allLibs));
  onNextModal([](QWidget* modal) { modal->close(); });  // the window's close button
  EXPECT_FALSE(runSynchronizationDialog(nullptr, QString(), &toConsole, &allLibs));
}

// ---------------------------------------------------------- console setup

struct ConsoleSetupFixture : WindowFixture {
  // Reads parameter 0 of the element, the same one that store() writes.
  int get(int element, int channel) const {
    return server->getIndParam(unsigned(element), 0, channel);
  }
  // Stores a value as a session or the console may hold it: past the rules
  // (which keep "ALL" and the single items apart) and the limits.
  // Under the server mutex, as every writer while the memory task runs.
  void store(int element, int channel, int value) {
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    server->memory()
        ->GetElement(unsigned(element))
        ->SetIndParamCoreComp(unsigned(channel), 0, value, 0);
  }
};

TEST(ConsoleSetup, LoadsAndWritesTheConsolesSettings) {
  ConsoleSetupFixture f;
  // The element numbers are those of the names.
  EXPECT_EQ(f.element("kSceneSurroundMode", "kSurroundMode", nullptr),
            consoleSetup::kSurroundElement);
  EXPECT_EQ(f.element("kScenePairMode", "kPairMode", nullptr), consoleSetup::kPairModeElement);
  EXPECT_EQ(f.element("kSetupPreference", "kPreference", nullptr),
            consoleSetup::kPreferenceElement);

  // Sets "ALL" (23) and the fader item (24) together, a state the server's rules would not allow.
  // The dialog is expected to show "ALL" alone, and OK then writes the cleared 24 back.
  f.store(consoleSetup::kPreferenceElement, 23, 1);
  f.store(consoleSetup::kPreferenceElement, 24, 1);
  f.store(consoleSetup::kSurroundElement, 0, 2);
  f.midi->clear();
  QPointer<consoleSetup> d = f.manager.createConsoleSetup();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->objectName(), QStringLiteral("Tamarin;0"));
  EXPECT_EQ(d->size(), QSize(500, 285));
  EXPECT_TRUE(d->cs_ch_copy_all->isChecked());
  EXPECT_FALSE(d->cs_ch_copy_fader->isChecked());
  EXPECT_TRUE(d->cs_radio_2->isChecked());
  EXPECT_TRUE(d->cs_pair_Hor->isChecked());
  EXPECT_EQ(d->cs_pair_item_Frame->title(), QStringLiteral("Pair Mode (1-32)"));
  EXPECT_EQ(d->findChild<QGroupBox*>(QStringLiteral("cs_pair_heron_Frame")), nullptr);
  EXPECT_EQ(d->cs_ch_copy_fader->focusPolicy(), Qt::NoFocus);
  // exec() blocks until the watch clicks OK, so it has to be set first. Nothing is changed in
  // between: what is written is just what was loaded.
  onNextModal([&](QWidget*) { d->ok_item->click(); });
  EXPECT_EQ(d->exec(), QDialog::Accepted);
  EXPECT_EQ(f.get(consoleSetup::kPreferenceElement, 23), 1);
  EXPECT_EQ(f.get(consoleSetup::kPreferenceElement, 24), 0);
  EXPECT_EQ(f.get(consoleSetup::kSurroundElement, 0), 2);
  delete d;
}

// The channel-copy boxes stand evenly along their row: each box two clear
// pixels or more from the text before it, the gaps between the single items
// alike (within two pixels), whatever their texts' lengths.
TEST(ConsoleSetup, TheChannelCopyBoxesStandEvenlyClearOfTheTextBeforeThem) {
  ConsoleSetupFixture f;
  QPointer<consoleSetup> d = f.manager.createConsoleSetup();
  ASSERT_NE(d, nullptr);
  d->show();
  QApplication::processEvents();
  QWidget* row = d->cs_ch_copy_Frame;
  // The order must be that along the row, because each box is measured against the next one in the
  // list.
  const QList<QCheckBox*> boxes = {d->cs_ch_copy_all,    d->cs_ch_copy_fader, d->cs_ch_copy_on,
                                   d->cs_ch_copy_pan,    d->cs_ch_copy_surr,  d->cs_ch_copy_aux,
                                   d->cs_ch_copy_aux_on, d->cs_ch_copy_eq};
  QList<int> gaps;
  for (int i = 0; i + 1 < boxes.size(); ++i) {
    // The number of clear columns between two inks: one that ends at 60 and a next one that starts
    // at 65 leave 61 to 64, so 65 - 60 - 1 = 4.
    const int gap = inkColumns(boxes[i + 1], row).first - inkColumns(boxes[i], row).second - 1;
    EXPECT_GE(gap, 2) << boxes[i]->text().toStdString() << " / "
                      << boxes[i + 1]->text().toStdString();
    if (i > 0) gaps << gap;  // "ALL : " ends in a blank
  }
  QStringList shown;
  for (int g : gaps) shown << QString::number(g);
  // Dereferencing is valid because the list cannot be empty: eight boxes have seven gaps, and all
  // but the first are kept, which makes six.
  const auto [least, most] = std::minmax_element(gaps.cbegin(), gaps.cend());
  EXPECT_LE(*most - *least, 2) << "gaps after the single items: " << shown.join(' ').toStdString();
  EXPECT_GE(inkColumns(boxes.first(), row).first, 2);
  // The row's last column is its width less 1, so ink that ends at width - 3 or before leaves two
  // clear columns, the same as is asked on the left.
  EXPECT_LE(inkColumns(boxes.last(), row).second, row->width() - 3);
  delete d;
}

TEST(ConsoleSetup, NothingChangedSendsNothingAndTheAllBoxComesBack) {
  ConsoleSetupFixture f;
  // Clears "ALL" and the seven single items, channels 23 to 30, a state in which no box at all is
  // checked.
  for (int ch = 23; ch <= 30; ++ch) f.store(consoleSetup::kPreferenceElement, ch, 0);
  f.midi->clear();
  QPointer<consoleSetup> d = f.manager.createConsoleSetup();
  ASSERT_NE(d, nullptr);
  for (QCheckBox* b : d->cs_ch_copy_Frame->findChildren<QCheckBox*>()) EXPECT_FALSE(b->isChecked());
  d->cs_ch_copy_fader->click();
  EXPECT_TRUE(d->cs_ch_copy_fader->isChecked());
  EXPECT_FALSE(d->cs_ch_copy_all->isChecked());
  // Unchecking the last single item leaves nothing chosen, and the dialog then checks "ALL" by
  // itself.
  d->cs_ch_copy_fader->click();
  EXPECT_TRUE(d->cs_ch_copy_all->isChecked());
  d->cs_ch_copy_all->click();  // clicking "ALL : " always leaves it checked
  EXPECT_TRUE(d->cs_ch_copy_all->isChecked());
  // setChecked() does not emit clicked(), so the rule that brings "ALL" back does not run and the
  // boxes can be returned to the empty state stored above.
  d->cs_ch_copy_all->setChecked(false);  // back to what the model holds
  d->handle_ok();
  // Lets queued work run first; otherwise a message still on its way would be missed and the check
  // for none would pass for the wrong reason.
  WindowFixture::settle();
  EXPECT_TRUE(f.midi->messages().isEmpty());
  delete d;
}

TEST(ConsoleSetup, ValuesOutsideTheChoicesAndCancel) {
  ConsoleSetupFixture f;
  // Values a dialog does not offer: only 1 is vertical, and a surround
  // value outside 0-3 leaves "Stereo" checked.
  f.store(consoleSetup::kPairModeElement, 0, 2);
  f.store(consoleSetup::kSurroundElement, 0, 7);
  // The values are read back, and the expectations are worked out from them, so the test holds
  // whether the element keeps 2 and 7 as stored or changes them.
  const int pair = f.get(consoleSetup::kPairModeElement, 0);
  const int surround = f.get(consoleSetup::kSurroundElement, 0);
  QPointer<consoleSetup> d = f.manager.createConsoleSetup();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->cs_pair_Ver->isChecked(), pair == 1);
  // A stored 7 lies outside 0 to 3 and so expects id 0; a value from 0 to 3 expects the button of
  // the same id.
  EXPECT_EQ(d->cs_surround_item->checkedId(), surround >= 0 && surround <= 3 ? surround : 0);
  // Cancel writes nothing, even after changes.
  d->cs_pair_Ver->setChecked(pair != 1);
  d->cs_radio_3->setChecked(true);
  d->cs_ch_copy_eq->click();
  // Cleared after the changes and before the dialog runs, so a message found later can only come
  // from running and cancelling it.
  f.midi->clear();
  onNextModal([&](QWidget*) { d->cancel_item->click(); });
  EXPECT_EQ(d->exec(), QDialog::Rejected);
  EXPECT_EQ(f.get(consoleSetup::kPairModeElement, 0), pair);
  EXPECT_EQ(f.get(consoleSetup::kSurroundElement, 0), surround);
  EXPECT_TRUE(f.midi->messages().isEmpty());
  delete d;
  // OK writes the mode shown.
  d = f.manager.createConsoleSetup();
  d->handle_ok();
  // A pair mode of 2 is shown as not vertical, so OK turns it into 0: the dialog writes what it
  // shows, not the odd value it found.
  EXPECT_EQ(f.get(consoleSetup::kPairModeElement, 0), pair == 1 ? 1 : 0);
  delete d;
  // Unbound, the handlers do nothing.
  consoleSetup bare;
  bare.cs_ch_copy_all_clicked();
  EXPECT_FALSE(bare.cs_ch_copy_all->isChecked());
  bare.handle_ok();
}

// ---------------------------------------------------------------- pairing

struct PairingFixture : WindowFixture {
  // Finds the elements by name, so that no number is written into the tests. element() also fills
  // in the parameter, except for the fader, which is looked up without a parameter name.
  PairingFixture() {
    pairElement = element("kInputPair", "kPair", &pairParam);
    faderElement = element("kInputFader", nullptr, &faderParam);
    undo = dynamic_cast<TUndoStore*>(server->undoStore());
    // With no settling time, the second emptying of the undo store, which follows a pairing, comes
    // as soon as events run. The setting is shared by the whole process, so the destructor puts it
    // back to 250.
    NS_Pairing::setUndoSettleMs(0);
  }
  ~PairingFixture() { NS_Pairing::setUndoSettleMs(250); }
  int paired(int ch) const {
    return server->getIndParam(unsigned(pairElement), unsigned(pairParam), ch);
  }
  int fader(int ch) const {
    return server->getIndParam(unsigned(faderElement), unsigned(faderParam), ch);
  }
  void setFader(int ch, int v) {
    server->setIndParam(faderElement, faderParam, ch, v, server->dirtyAllFlags(), ePostNone);
  }
  // The content of the entry does not matter; the tests only ask whether the store is empty
  // afterwards.
  void pushUndo() { server->pushUndoObject(new QBuffer, true, true, false); }
  // These initial values are set before the constructor's body runs, so they do not overwrite what
  // it looks up.
  int pairElement = -1, pairParam = 0, faderElement = -1, faderParam = 0;
  TUndoStore* undo = nullptr;
};

TEST(Pairing, HorizontalPairCopiesTheChosenSideAndEmptiesUndo) {
  PairingFixture f;
  ASSERT_GE(f.pairElement, 0);
  ASSERT_NE(f.undo, nullptr);
  // Slots count from 0 and names from 1: slots 2 and 3 are CH3 and CH4. Two different levels show
  // which side was copied.
  f.setFader(2, 100);
  f.setFader(3, 700);
  f.pushUndo();
  QString first, second, title;
  onNextModal([&](QWidget* modal) {
    auto* d = qobject_cast<SelectedEffectUnit*>(modal);
    ASSERT_NE(d, nullptr);
    first = d->left2right_button->text();
    second = d->right2left_button->text();
    title = d->windowTitle();
    d->right2left_button->click();
  });
  // Called with the second slot of the pair, yet the first button still names CH3 first: the pair
  // is the same from either of its slots.
  f.manager.doPairingDialog(3, nullptr);
  EXPECT_EQ(first, QStringLiteral("CH3 -> CH4"));
  EXPECT_EQ(second, QStringLiteral("CH4 -> CH3"));
  EXPECT_EQ(title, QStringLiteral("Tamarin - Pairing..."));
  EXPECT_EQ(f.paired(2), 1);
  EXPECT_EQ(f.paired(3), 1);
  EXPECT_EQ(f.fader(2), 700);  // odd copied to even
  EXPECT_TRUE(f.undo->undoData().isEmpty());
  // This entry is pushed after the pairing has returned and emptied the store once. It stands for
  // an entry that arrives late and must go as well.
  f.pushUndo();
  WindowFixture::settle();  // the second emptying, once the answers are in
  EXPECT_TRUE(f.undo->undoData().isEmpty());
}

TEST(Pairing, APairedSlotAsksToBreakAndNoKeepsIt) {
  PairingFixture f;
  for (int ch : {0, 1})
    f.server->setIndParam(f.pairElement, f.pairParam, ch, 1, f.server->dirtyAllFlags(), ePostNone);
  // Return answers with the default button and Escape with the escape
  // button: "No" for both, and the pair stays.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    QString text, pressed;
    onNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (!box) modal->close();  // the pair was broken: the pairing choice opened instead
      ASSERT_NE(box, nullptr);
      text = box->text();
      EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), QStringLiteral("No"));
      // The text of the button is recorded on its click, because the pair staying on would not
      // show whether the key had pressed a button or just closed the box.
      for (QAbstractButton* b : box->buttons())
        QObject::connect(b, &QAbstractButton::clicked, [&pressed, b] { pressed = b->text(); });
      QTest::keyClick(box, key);
    });
    f.manager.doPairingDialog(0, nullptr);
    EXPECT_EQ(text, QStringLiteral("Break Pair? (CH1-CH2)"));
    EXPECT_EQ(pressed, QStringLiteral("No")) << "key " << key;
    EXPECT_EQ(f.paired(0), 1);
    EXPECT_EQ(f.paired(1), 1);
  }

  f.pushUndo();
  onNextModal([](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    box->button(QMessageBox::Yes)->click();
  });
  // Asked from slot 1 this time; breaking has to clear both slots, whichever one it was called
  // with.
  f.manager.doPairingDialog(1, nullptr);
  EXPECT_EQ(f.paired(0), 0);
  EXPECT_EQ(f.paired(1), 0);
  EXPECT_TRUE(f.undo->undoData().isEmpty());
}

// Answers every box through the shell's message-box function and records
// it; a box that runs a modal loop of its own instead is closed and counted.
struct AnsweredBoxes {
  // While this object lives, the shell's message boxes get the given answer at once and nothing is
  // shown. The arguments are kept in parallel lists, where one index means one box.
  explicit AnsweredBoxes(QMessageBox::StandardButton answer) {
    previous = NS_Shell::setMessageBoxFunction(
        [this, answer](QMessageBox::Icon icon, QWidget*, const QString& title, const QString& text,
                       QMessageBox::StandardButtons buttons,
                       QMessageBox::StandardButton defaultButton,
                       QMessageBox::StandardButton escapeButton) {
          icons << icon;
          titles << title;
          texts << text;
          // Needs this-> because the lambda's parameter has the same name as the member and hides
          // it.
          this->buttons << buttons;
          defaults << defaultButton;
          escapes << escapeButton;
          return answer;
        });
    // Catches a box that does not go through the replaced function. It would block the test, so it
    // is closed, and the count tells the test about it.
    watch = onNextModal([this](QWidget* modal) {
      ++modalLoops;
      modal->close();
    });
  }
  // The watch is deleted first because it refers to this object; if it has gone already, the
  // QPointer is null and the delete does nothing. Then the previous function is put back for the
  // following tests.
  ~AnsweredBoxes() {
    delete watch.data();
    NS_Shell::setMessageBoxFunction(previous);
  }
  NS_Shell::MessageBoxFunction previous;
  QPointer<QObject> watch;
  int modalLoops = 0;
  QList<QMessageBox::Icon> icons;
  QStringList titles, texts;
  QList<QMessageBox::StandardButtons> buttons;
  QList<QMessageBox::StandardButton> defaults, escapes;
};

TEST(Pairing, TheBreakQuestionGoesThroughTheShellsMessageBox) {
  PairingFixture f;
  for (int ch : {0, 1})
    f.server->setIndParam(f.pairElement, f.pairParam, ch, 1, f.server->dirtyAllFlags(), ePostNone);
  {
    // Lives in its own scope, so the shell's function is restored before the second set of boxes
    // replaces it again with another answer.
    AnsweredBoxes boxes(QMessageBox::Cancel);
    f.manager.doPairingDialog(0, nullptr);
    EXPECT_EQ(boxes.modalLoops, 0);
    ASSERT_EQ(boxes.texts, QStringList{QStringLiteral("Break Pair? (CH1-CH2)")});
    // value(0) gives a default when the list is empty, so a missing entry fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(boxes.icons.value(0), QMessageBox::Question);
    EXPECT_EQ(boxes.titles.value(0), QStringLiteral("Tamarin - Pairing..."));
    EXPECT_EQ(boxes.buttons.value(0), QMessageBox::Yes | QMessageBox::Cancel);
    EXPECT_EQ(boxes.defaults.value(0), QMessageBox::Cancel);
    EXPECT_EQ(boxes.escapes.value(0), QMessageBox::Cancel);
    EXPECT_EQ(f.paired(0), 1);
    EXPECT_EQ(f.paired(1), 1);
  }
  AnsweredBoxes boxes(QMessageBox::Yes);
  f.manager.doPairingDialog(1, nullptr);
  EXPECT_EQ(boxes.modalLoops, 0);
  EXPECT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(f.paired(0), 0);
  EXPECT_EQ(f.paired(1), 0);
}

TEST(Pairing, VerticalNamesCancelAndRefusedChannels) {
  PairingFixture f;
  // Pair mode 1 is vertical: the partner named for CH1 is then CH17, sixteen further on, where the
  // horizontal mode says CH2.
  f.setValue("kScenePairMode", "kPairMode", 0, 1);
  QString first;
  onNextModal([&](QWidget* modal) {
    auto* d = qobject_cast<SelectedEffectUnit*>(modal);
    first = d->left2right_button->text();
    d->cancel_button->click();
  });
  f.manager.doPairingDialog(0, nullptr);
  EXPECT_EQ(first, QStringLiteral("CH1 -> CH17"));
  EXPECT_EQ(f.paired(0), 0);
  EXPECT_EQ(f.paired(1), 0);

  // Slots past the input channels use the horizontal names in both modes
  // (the question of a pair that is on names them too).
  QString shown;
  onNextModal([&](QWidget* modal) {
    if (auto* d = qobject_cast<SelectedEffectUnit*>(modal))
      shown = d->left2right_button->text();
    else if (auto* box = qobject_cast<QMessageBox*>(modal))
      shown = box->text();
    modal->close();  // the window's close button is a cancel
  });
  // Slot 32 may already be paired, so its state is noted and compared afterwards instead of
  // expecting 0. For the same reason the watch above accepts either kind of dialog.
  const int before32 = f.paired(32);
  f.manager.doPairingDialog(32, nullptr);
  QString name1, name2;
  QPixmap pic;
  // The expected names are asked of the server, so the test does not depend on how slots 32 and 33
  // are called.
  f.server->getDisplayStringForValue(32, 50, name1, pic, 32, 0);
  f.server->getDisplayStringForValue(33, 50, name2, pic, 33, 0);
  // An empty name is contained in any text and would let the next check pass without proving
  // anything.
  EXPECT_FALSE(name1.isEmpty());
  EXPECT_TRUE(shown.contains(name1) && shown.contains(name2)) << qPrintable(shown);
  EXPECT_EQ(f.paired(32), before32);

  // Negative slots and slots past 73 ask nothing.
  bool asked = false;
  // No dialog is expected, so this watch normally never fires. It must be deleted by hand at the
  // end: left alive, it would close a dialog of a later test and write to a variable that is gone.
  QPointer<QObject> watch = onNextModal([&](QWidget* modal) {
    asked = true;
    modal->close();
  });
  // The first refused value on either side, -1 and 74, and one further out each way. Slot 73 is
  // the last one accepted.
  for (int ch : {-1, -74, 74, 1000}) f.manager.doPairingDialog(ch, nullptr);
  WindowFixture::settle();
  EXPECT_FALSE(asked);
  delete watch.data();
}

// The pairing dialog's dot-font texts are drawn in whole dots of their ink
// on the editor's dark palette, not in the dim grey of dots smaller than a
// pixel.
TEST(Pairing, TheDialogsTextsAreWholeDotsOfTheirInk) {
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  const QPalette before = QApplication::palette();
  // The palette belongs to the whole application. It is set before the dialog is made, and put
  // back after the inner scope has destroyed the dialog.
  QApplication::setPalette(editorPalette());
  {
    SelectedEffectUnit d(nullptr, "pairing", false);
    EXPECT_EQ(d.size(), QSize(287, 137));
    const QImage image = d.grab().toImage();
    const QColor title = d.palette().color(QPalette::WindowText);
    const QColor button = d.palette().color(QPalette::ButtonText);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        // Adds 1 for a pixel that has exactly one of the two text colours. Blended pixels, as
        // smoothed or too small dots give, do not match and so do not count.
        ink += pixel == title || pixel == button;
      }
    // The title and four button texts: well over a hundred dots.
    EXPECT_GE(ink, 150);
  }
  QApplication::setPalette(before);
}

TEST(Pairing, APairNotFoundInOneElementIsOfferedButNeverPaired) {
  PairingFixture f;
  // Nothing resolves; or slot 40 and its partner 41 fall in two elements.
  const struct {
    const char* address;
    int slot;
  } cases[] = {{"FEkNoSuchPair/kPair", 3},
               {"FEkInputPair/kPair;01FEkBusPair/kPair;01FEkAUXPair/kPair", 40}};
  for (const auto& c : cases) {
    // An entry is put in before each case because a pairing that went through would empty the
    // store; finding it there afterwards shows that nothing was paired.
    f.pushUndo();
    WindowFixture::settle();
    // Comes after the settling, so messages caused by the push or by the case before do not count
    // against this one.
    f.midi->clear();
    bool offered = false;
    onNextModal([&](QWidget* modal) {
      auto* d = qobject_cast<SelectedEffectUnit*>(modal);
      offered = d != nullptr;
      // A side is really chosen here, so the missing messages show that the pairing was refused
      // and not merely cancelled.
      if (d)
        d->left2right_button->click();
      else
        modal->close();
    });
    // Calls the function under the manager's method directly, since it takes the address of the
    // pair elements and can be given one that does not resolve.
    doPairingDialog(*f.server, c.slot, nullptr, QString::fromLatin1(c.address));
    WindowFixture::settle();
    EXPECT_TRUE(offered) << c.address;
    EXPECT_TRUE(f.midi->messages().isEmpty()) << c.address;
    EXPECT_FALSE(f.undo->undoData().isEmpty()) << c.address;
  }
}

// ----------------------------------------------------------- About, Legal

TEST(About, ShowsTheVersionAndClosesOnAnyPress) {
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    // A new dialog for each mouse button, so that each press closes one that has just been opened.
    About about(nullptr, nullptr, true, TWindowManager::kDialogFlags);
    about.showVersion(QStringLiteral("Tamarin"), QStringLiteral("V1.1.1"));
    EXPECT_EQ(about.VersionTextLabel->text(), QStringLiteral("Korvane Tamarin Editor V1.1.1"));
    EXPECT_EQ(about.VersionTextLabel->font().family(), QStringLiteral("Orrery Dot Font 3"));
    EXPECT_EQ(about.noticeTextLabel->font().pixelSize(), 10);
    EXPECT_TRUE(about.noticeTextLabel->text().contains(QStringLiteral("project's own")));
    // Both lines are shown whole, right edges where the form puts them.
    for (QLabel* label : {about.VersionTextLabel, about.noticeTextLabel})
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
          << qPrintable(label->text());
    // QRect::right() is the last column inside the rectangle: left edge plus width less 1, here
    // 449 + 191 - 1 = 639.
    EXPECT_EQ(about.VersionTextLabel->geometry().right(), 449 + 191 - 1);
    EXPECT_EQ(about.noticeTextLabel->geometry().right(), 306 + 336 - 1);
    EXPECT_EQ(about.size(), QSize(657, 251));
    EXPECT_EQ(about.VersionTextLabel->palette().color(QPalette::Disabled, QPalette::WindowText),
              QColor(192, 160, 85));
    onNextModal([button](QWidget* modal) {
      // The press goes to the label and not to the dialog itself, so it closes the dialog only if
      // the label does not swallow it.
      QWidget* label = modal->findChild<QLabel*>(QStringLiteral("VersionTextLabel"));
      QTest::mousePress(label, button, Qt::NoModifier, QPoint(3, 3));
    });
    EXPECT_EQ(about.exec(), QDialog::Rejected);
  }
}

class LegalNotice : public ::testing::Test {
 protected:
  // The path is static and outlives the test, while the temporary directory is removed with it.
  // Without the reset a later test would look for a file that is gone.
  void TearDown() override { Legal::setNoticePath(QString()); }
  // The file is closed and flushed by its destructor when the function returns, so the path handed
  // back can be read at once.
  QString write(const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
  }
  QTemporaryDir dir;
};

TEST_F(LegalNotice, EveryLineEndsWithCrLf) {
  // A last line without an end, one with "\n" and a text that already has "\r\n": the missing end
  // must be added and the existing "\r" must not be doubled, so the three give the same text.
  for (const QByteArray& bytes : {QByteArray("a\nb"), QByteArray("a\nb\n"), QByteArray("a\r\nb")}) {
    Legal::setNoticePath(write("readme.txt", bytes));
    Legal legal(nullptr, nullptr, true);
    EXPECT_TRUE(legal.loaded());
    EXPECT_EQ(legal.documentText(), QStringLiteral("a\r\nb\r\n")) << bytes.constData();
    EXPECT_TRUE(legal.textArea()->isReadOnly());
    EXPECT_EQ(legal.textArea()->font().family(), QStringLiteral("Sans Serif"));
    EXPECT_EQ(legal.textArea()->font().pixelSize(), 12);
    EXPECT_EQ(legal.size(), QSize(635, 489));
  }
}

TEST_F(LegalNotice, AnEmptyFileGivesAnEmptyTextAndNoWarning) {
  Legal::setNoticePath(write("empty.txt", QByteArray()));
  bool warned = false;
  // Set before the dialog is made, because the file is read, and a warning would be shown, inside
  // the constructor.
  QPointer<QObject> watch = onNextModal([&](QWidget* modal) {
    warned = true;
    modal->close();
  });
  Legal legal(nullptr, nullptr, true);
  delete watch.data();
  EXPECT_FALSE(warned);
  // An empty file counts as loaded; the flag is what separates it from a missing one, as the text
  // area is empty in both cases.
  EXPECT_TRUE(legal.loaded());
  EXPECT_TRUE(legal.textArea()->toPlainText().isEmpty());
}

TEST_F(LegalNotice, AMissingFileWarnsWithThePathAndTheError) {
  // Neither the directory "missing" nor the file exists, so opening fails with a system error, the
  // text of which is looked for below.
  const QString path = dir.filePath(QStringLiteral("missing/readme.txt"));
  Legal::setNoticePath(path);
  QString title, text;
  // The warning runs its modal loop inside the constructor of Legal, so the constructor returns
  // only after the watch has pressed OK.
  onNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  Legal legal(nullptr, nullptr, true);
  EXPECT_EQ(title, QStringLiteral("Tamarin"));
  EXPECT_TRUE(
      text.startsWith(QStringLiteral("Failed to load \"") + path + QStringLiteral("\"\n\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("No such file")));
  EXPECT_FALSE(legal.loaded());
  EXPECT_TRUE(legal.textArea()->toPlainText().isEmpty());
}

TEST_F(LegalNotice, TheWarningGoesThroughTheShellsMessageBox) {
  const QString path = dir.filePath(QStringLiteral("missing/readme.txt"));
  Legal::setNoticePath(path);
  // Must exist before Legal is made, since the constructor is what asks for the warning.
  AnsweredBoxes boxes(QMessageBox::Ok);
  Legal legal(nullptr, nullptr, true);
  EXPECT_EQ(boxes.modalLoops, 0);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.icons.value(0), QMessageBox::Warning);
  EXPECT_EQ(boxes.titles.value(0), QStringLiteral("Tamarin"));
  EXPECT_EQ(boxes.buttons.value(0), QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_TRUE(boxes.texts.value(0).startsWith(QStringLiteral("Failed to load \"") + path));
  EXPECT_FALSE(legal.loaded());
}

TEST_F(LegalNotice, TheBuiltNoticeIsPlainTextWithTheLicences) {
  // The path of the notice is supplied by the build as a macro, so the file tested is the
  // generated one and not a copy made by the test.
  QFile file(QStringLiteral(VIREO_BUILT_LEGAL_NOTICE));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  const QString text = QString::fromUtf8(file.readAll());
  // A widget that guesses the format of its text would take the notice for HTML if this were true,
  // and would lose its line breaks.
  EXPECT_FALSE(Qt::mightBeRichText(text));
  EXPECT_TRUE(text.contains(QStringLiteral("MIT License")));
  EXPECT_TRUE(text.contains(QStringLiteral("GNU Lesser General Public License version 3")));
  EXPECT_TRUE(text.contains(QStringLiteral("project's own")));
}

// ------------------------------------------------------------ file dialogs

// Qt's save dialog as the editor shows it: accepting the name of a file that
// exists does not make the dialog ask, because the file written may carry
// another extension; the document base asks about that file.
TEST(FileDialogs, TheSaveDialogLeavesTheReplaceQuestionToItsCaller) {
  QTemporaryDir dir;
  const QString existing = dir.filePath(QStringLiteral("show.VRX"));
  {
    QFile f(existing);
    // The file must really exist, or the dialog would have no reason to ask about replacing it and
    // the test would prove nothing.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kept");
  }
  QStringList boxes;
  bool accepted = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // Looks for a message box before the file dialog on every tick. A question found is noted,
    // answered with No and ends the tick, so the test cannot hang on it.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (box && box->isVisible()) {
        boxes << box->text();
        box->done(QMessageBox::No);
        return;
      }
    }
    if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      // Reached when the dialog is still open after it was accepted, as it is after a question
      // answered with No. Rejecting it ends the modal loop, and the checks below then fail.
      if (accepted) {
        files->reject();
        return;
      }
      accepted = true;
      // The dialog's own accept, as its Save button; outside this slot, so
      // that the watch goes on while a question of the dialog is open.
      QTimer::singleShot(0, files, [files] { static_cast<QDialog*>(files)->accept(); });
    }
  });
  // Started before getSaveFileName(), which blocks; the timer goes on firing inside the dialog's
  // modal loop.
  poll.start(5);
  TShellDialogs dialogs;
  QString filter = QStringLiteral("Editor File( *.VRX)");
  const QString chosen =
      dialogs.getSaveFileName(QStringLiteral("Choose a filename to save under"), existing,
                              QStringLiteral("Editor File( *.VRX);;Console File( *.TMF)"), &filter);
  poll.stop();
  // The name comes back as it was given: the file exists, and accepting it raised no question.
  EXPECT_EQ(chosen, existing);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
