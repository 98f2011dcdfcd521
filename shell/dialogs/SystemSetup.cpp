/*
 * Runs the settings dialog in two halves around the modal loop. fill() loads the widgets from the
 * server's preferences, its meter state and the two MIDI port lists; apply() writes them back on
 * acceptance and hands the chosen ports to the transport. In the arrays m_ports, m_items and
 * m_current, index 0 is input and 1 is output. The port records must stay allocated between the
 * halves, because apply() reads the identity and name of the chosen port from them.
 * postInitialize() has to come before fill().
 */
#include "shell/dialogs/SystemSetup.h"

#include <QCoreApplication>
#include <cstdlib>

#include "midi/EditorTransport.h"
#include "midi/HostUtilities.h"
#include "server/MemAPIBasic.h"
#include "shell/Fonts.h"

namespace {

// Counts the units up to the terminating zero and copies them, so the result stays valid after
// freePorts() releases the record. A null pointer gives an empty string.
QString fromUniChars(const Orr2Host::UniChar* text) {
  if (!text) return QString();
  int n = 0;
  while (text[n]) ++n;
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), n);
}

// A text of 120 characters passes unchanged; one of 121 becomes its first 120 plus the ellipsis.
QString shown(const QString& text) {
  if (text.size() <= SystemSetup::kMaxShownName) return text;
  return text.left(SystemSetup::kMaxShownName) + QChar(0x2026);
}

// Preferences of the check boxes, in the order of the form's table.
struct CheckPreference {
  // A pointer to member, so that one static table serves every dialog: fill() and apply() bind it
  // to their own object.
  QCheckBox* Ui::SystemSetup::*box;
  int preference;
};
const CheckPreference kChecks[] = {
    {&Ui::SystemSetup::cs_pc2console, ePrefChannelSelectTx},
    {&Ui::SystemSetup::cs_console2pc, ePrefChannelSelectRx},
    {&Ui::SystemSetup::ls_pc2console, ePrefLayerSelectTx},
    {&Ui::SystemSetup::ls_console2pc, ePrefLayerSelectRx},
    {&Ui::SystemSetup::confirmation_patch, ePrefPatchConfirmation},
    {&Ui::SystemSetup::confirmation_store, ePrefStoreConfirmation},
    {&Ui::SystemSetup::confirmation_recall, ePrefRecallConfirmation},
    {&Ui::SystemSetup::window_control_from_console, ePrefWindowControl},
};

}  // namespace

SystemSetup::SystemSetup(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  setObjectName(QString::fromLatin1(name ? name : ""));
  setModal(modal);
  // Its fixed size holds the form's texts at the form's sizes in pixels,
  // whatever the screen's dpi.
  EditorFonts::setFormFonts(this);
  init();
}

SystemSetup::~SystemSetup() { freePorts(); }

// The ids must be 0 to 7 in button order, because fill() looks a button up by the stored device
// number and apply() stores checkedId() as it is. A stored 0 therefore selects radio_1.
void SystemSetup::init() {
  m_server = nullptr;
  QRadioButton* radios[] = {radio_1, radio_2, radio_3, radio_4, radio_5, radio_6, radio_7, radio_8};
  for (int i = 0; i < 8; ++i) {
    console_device_id->removeButton(radios[i]);
    console_device_id->addButton(radios[i], i);
  }
}

void SystemSetup::postInitialize(TMemAPIBasic& server) {
  if (m_server) return;
  m_server = &server;
  connect(buttonHelp, &QPushButton::clicked, this, &SystemSetup::helpRequested);
}

// apply() runs whatever exec() returned, since it also frees the port lists after Cancel.
void SystemSetup::execute(IMIDIPortAccessor* accessor) {
  if (!fill(accessor)) return;
  apply(exec());
}

// m_filled is never reset, so a second call returns false and adds no duplicate items to the combo
// boxes.
bool SystemSetup::fill(IMIDIPortAccessor* accessor) {
  if (!m_server || m_filled) {
    if (!m_server) close();
    return false;
  }
  m_filled = true;
  TSystemPreferences& prefs = m_server->preferences();

  // Device number: a stored value outside the eight buttons checks none.
  bool ok = false;
  // ok keeps a value that is not a number from passing as device 0.
  const int device = prefs.getProperty(ePrefConsoleDeviceId).toInt(&ok);
  QAbstractButton* deviceButton = ok ? console_device_id->button(device) : nullptr;
  const bool exclusive = console_device_id->exclusive();
  if (deviceButton) {
    console_device_id->setExclusive(true);
    deviceButton->setChecked(true);
  } else {
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while clearing and restored below.
    console_device_id->setExclusive(false);
    for (QAbstractButton* b : console_device_id->buttons()) b->setChecked(false);
  }
  console_device_id->setExclusive(exclusive);

  // Any non-zero value shows as checked, but apply() stores only 1 or 0: a stored 5 becomes 1 on
  // acceptance.
  for (const CheckPreference& c : kChecks)
    (this->*c.box)->setChecked(prefs.getProperty(c.preference).toInt() != 0);
  auto_sync_on_file_load->setChecked(prefs.autoSyncOnFileLoad());
  level_meter->setChecked(m_server->meterState());

  TMIDITransport::MIDIPorts(accessor, false, &m_ports[0]);
  TMIDITransport::MIDIPorts(accessor, true, &m_ports[1]);

  TMIDIProxyInOut* adapter = m_server->transport();
  // The port the transport reports takes precedence; the stored preference is used only without a
  // transport or when its identity is null.
  for (int d = 0; d < 2; ++d) {
    m_current[d] = adapter ? adapter->portIdentity(d) : QUuid();
    if (m_current[d].isNull()) m_current[d] = prefs.getGUID(d == 1);
  }
  fillPorts(0, combobox_inp_item, QStringLiteral("<[Inp]>"));
  fillPorts(1, combobox_iout_tem, QStringLiteral("<[Out]>"));
  return true;
}

// Keeps m_items[d] parallel to the box, which must start empty. With three ports of which the
// second is skipped, the list becomes -1, 0, 2, so box index 2 leads to record 2 and not to record
// 1.
void SystemSetup::fillPorts(int d, QComboBox* box, const QString& marker) {
  box->addItem(QCoreApplication::translate("SystemSetup", "Not Assigned"));
  box->setCurrentIndex(0);
  m_items[d] = {kItemNotAssigned};
  bool matched = false;
  const Orr2Host::tagMPPORTDATA& list = m_ports[d];
  for (int i = 0; list.ports && i < int(list.count); ++i) {
    QString name = fromUniChars(list.ports[i].name);
    name.remove(marker, Qt::CaseSensitive);
    // A port whose name is only the marker is not listed; the ports after it are.
    if (name.isEmpty()) continue;
    box->addItem(shown(name));
    m_items[d] << i;
    // With duplicate identities the first listed port is selected.
    if (!matched && Orr2Host::fromUUIDBytes(list.ports[i].identity) == m_current[d]) {
      box->setCurrentIndex(box->count() - 1);
      matched = true;
    }
  }
  // The current port is not in the list. It gets an extra, selected item marked kItemKept, so
  // accepting the dialog does not drop the assignment; without a stored name its identity is
  // shown.
  if (matched || m_current[d].isNull()) return;
  const QVariant stored =
      m_server->preferences().getProperty(d == 0 ? ePrefInputPortName : ePrefOutputPortName);
  const QString name = stored.toString().isEmpty() ? m_current[d].toString() : stored.toString();
  box->addItem(QCoreApplication::translate("SystemSetup", "N/A - ") + shown(name));
  box->setCurrentIndex(box->count() - 1);
  m_items[d] << kItemKept;
}

void SystemSetup::apply(int result) {
  // Without a completed fill() the boxes hold no loaded values, so nothing is written.
  if (m_server && m_filled && result == QDialog::Accepted) {
    TSystemPreferences& prefs = m_server->preferences();
    // No button picked (a stored number outside 1-8): the stored number stays.
    const int device = console_device_id->checkedId();
    if (device >= 0) prefs.setProperty(ePrefConsoleDeviceId, device);
    for (const CheckPreference& c : kChecks)
      prefs.setProperty(c.preference, (this->*c.box)->isChecked() ? 1 : 0);
    prefs.setAutoSyncOnFileLoad(auto_sync_on_file_load->isChecked());
    m_server->setMeterState(level_meter->isChecked());

    QUuid chosen[2];
    QComboBox* boxes[2] = {combobox_inp_item, combobox_iout_tem};
    for (int d = 0; d < 2; ++d) {
      const int nameId = d == 0 ? ePrefInputPortName : ePrefOutputPortName;
      // An index outside the list, such as -1 for no selection, counts as kItemKept and leaves the
      // port as it was.
      const int item = m_items[d].value(boxes[d]->currentIndex(), kItemKept);
      if (item == kItemKept) {
        chosen[d] = m_current[d];
      } else if (item == kItemNotAssigned) {
        chosen[d] = QUuid();
        prefs.setProperty(nameId, QString(""));
      } else {
        const Orr2Host::tagMPPORTENTRY& port = m_ports[d].ports[item];
        chosen[d] = Orr2Host::fromUUIDBytes(port.identity);
        prefs.setProperty(nameId, fromUniChars(port.name));
      }
      // Written in all three cases; a kept port has its identity stored again while its stored
      // name stays untouched.
      prefs.setProperty(d == 0 ? ePrefInputPortId : ePrefOutputPortId, chosen[d].toString());
    }
    if (TMIDIProxyInOut* adapter = m_server->transport())
      adapter->selectPorts(chosen[0], chosen[1]);
  }
  freePorts();
}

// The names are freed before the array that holds their pointers. Each record is then reset, so
// the destructor's call after apply() frees nothing twice.
void SystemSetup::freePorts() {
  for (Orr2Host::tagMPPORTDATA& list : m_ports) {
    for (int i = 0; list.ports && i < int(list.count); ++i) std::free(list.ports[i].name);
    std::free(list.ports);
    list = Orr2Host::tagMPPORTDATA();
  }
}
