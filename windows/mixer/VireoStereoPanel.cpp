/*
 * Runs the master panel: sound mode and layer keys, scene display, mute and online indicators, and
 * one of four meter frames chosen by the surround mode. init prepares what needs no server, and
 * postInitialize then attaches the panel once and creates the notifiers. The surround mode drives
 * two separate paths: handle_surroundModeChanged re-addresses the bus meters and shows their
 * frame, while handleSurroundChanged swaps the surround key and falls back to stereo.
 */
#include "windows/mixer/VireoStereoPanel.h"

#include <QButtonGroup>

#include "model/ElementIds.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "server/Utilities.h"
#include "shell/Frame.h"

namespace {

enum : int {
  kSurroundModeElement = elem::kSceneSurroundMode,
  kBusAssignElement = elem::kSetupSurrBusAssign,
  kSceneElement = elem::kBackupMemoryScene,
  kMemSceneLast = 1,
  kMemSceneEditFlag = 2
};

QPixmap image(const char* name) {
  return NS_Utilities::loadPixmap(QStringLiteral(":/images/") + QLatin1String(name));
}

}  // namespace

VireoStereoPanel::VireoStereoPanel(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  setupUi(this);
  setObjectName(name ? QString::fromLatin1(name) : QString());
  init();
}

VireoStereoPanel::~VireoStereoPanel() = default;

void VireoStereoPanel::init() {
  m_server = nullptr;
  m_dspOnNotifier = nullptr;
  setWindowFlags((windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) |
                 Qt::WindowStaysOnTopHint);
  m_soundModeGroup = new QButtonGroup(this);
  m_soundModeGroup->addButton(stereoRadioButton, 0);
  m_soundModeGroup->addButton(surrRadioButton, 1);
  // The layer keys show the console's layer: each is lit exactly while the
  // layer equals its value, so none may hold its check against the model.
  m_layerGroup = new QButtonGroup(this);
  m_layerGroup->setExclusive(false);
  // Qt radio buttons under one parent exclude each other by default, so that is switched off for
  // each key besides the group. A click has already toggled the check when clicked is emitted, so
  // process runs after the toggle. layer4 stays out of the group but gets the same handler.
  for (CRadioButton* key : {layer1, layer2, layer3, layer4}) {
    key->setAutoExclusive(false);
    if (key != layer4) m_layerGroup->addButton(key);
    connect(key, &QAbstractButton::clicked, key,
            [key] { key->process(nullptr, eProcessChanged, 0); });
  }
  m_container->setPaletteBackgroundPixmap(image("Vireo-master.png"));
  StSurrMeter1->setFallbackPicture(image("Tmm_110-a.png"));
  StSurrMeter2->setFallbackPicture(image("Tmm_110-b.png"));
  StSurrMeter3->setFallbackPicture(image("Tmm_110-c.png"));
  StSurrMeter4->setFallbackPicture(image("Tmm_110-d.png"));
  widgetUtl::setPaletteForegroundColor(*scene_display, QColor(255, 85, 0));
  widgetUtl::setPaletteForegroundColor(*fader_display, QColor(165, 207, 211));
}

void VireoStereoPanel::postInitialize(TMemAPIBasic& server) {
  if (m_server) return;
  m_server = &server;
  connect(HARDWARE, &CHardwareWidget::connectionChanged, this,
          &VireoStereoPanel::handleConnectionChange);
  CSimpleNotifier::Create(server, this, QStringLiteral("00kBackupMemoryScene/kMemSceneLast"), -1,
                          SLOT(handleSceneChange(int)));
  CSimpleNotifier::Create(server, this, QStringLiteral("00kBackupMemoryScene/kMemSceneEditFlag"),
                          -1, SLOT(handleSceneChange(int)));
  CSimpleNotifier::Create(server, this, QStringLiteral("00kBackupKeySelect/kKeySelectSelCh"), -1,
                          SLOT(handleSelectChange(int)));
  CSimpleNotifier::Create(server, this, QStringLiteral("00kSceneSurroundMode/kSurroundMode"), -1,
                          SLOT(handle_surroundModeChanged(int)));
  for (int i = 0; i < 8; ++i)
    for (const char* p : {"kSurr31BusAssign", "kSurr51BusAssign", "kSurr61BusAssign"})
      CSimpleNotifier::Create(
          server, this, QStringLiteral("0%1kSetupSurrBusAssign/%2").arg(i).arg(QLatin1String(p)),
          -1, SLOT(handle_SetupSurrBusAssign(int)));
  m_dspOnNotifier =
      CSimpleNotifier::Create(server, this, QStringLiteral("00kStereoChannelDSPOn/kChannelOn"), -1,
                              SLOT(handleGroupMasterMuteChanged()));
  connect(&server, &TMemAPIBasic::onlineChanged, this,
          &VireoStereoPanel::handle_onlineOfflineMenuItem);
  // clicked is used because setChecked in handleConnectionChange does not emit it, so refreshing
  // the indicator does not switch the server.
  connect(master_online_indicator, &QAbstractButton::clicked, this,
          &VireoStereoPanel::handleButtonStateChanged);
  server.assignServerChannel(this, 0);
  server.assignServerChannel(master_stereo_fader, 56);
  handleSurroundChanged(server.getIndParam(kSurroundModeElement, 0, 0));
  CSimpleNotifier::Create(server, this, QStringLiteral("00kSceneSurroundMode/kSurroundMode"), 0,
                          SLOT(handleSurroundChanged(int)));
}

// Turns the assignment, which gives the surround channel of each bus, into the bus for each meter.
// In mode 1 with buses 0 to 3 assigned to 0, 1, 3 and 2, table starts with 0, 1, 3, 2; read in the
// order 0, 2, 1, 3 it gives the meters L, C, R and S the buses 0, 3, 1 and 2.
QVector<int> VireoStereoPanel::surroundMeterBuses(int mode,
                                                  const std::function<int(int bus)>& assignment) {
  static const int kBuses[] = {4, 6, 7};
  // The surround channel each meter shows, in meter order (L, C, R, ...).
  static const QVector<int> kOrder[] = {{0, 2, 1, 3}, {0, 4, 1, 2, 3, 5}, {0, 4, 1, 2, 5, 3, 6}};
  if (mode < 1 || mode > 3) return QVector<int>();
  int table[8];
  // Starting from the identity, a channel that no bus feeds shows the bus of its own number.
  for (int s = 0; s < 8; ++s) table[s] = s;
  // The highest bus feeding a surround channel wins; values outside the
  // layout's channels index nothing.
  const int buses = kBuses[mode - 1];
  for (int k = 0; k < buses; ++k) {
    const int v = assignment(k);
    if (v >= 0 && v < buses) table[v] = k;
  }
  QVector<int> out;
  for (int s : kOrder[mode - 1]) out << table[s];
  return out;
}

void VireoStereoPanel::handle_surroundModeChanged(int mode) {
  for (QWidget* f : {StSurrMeter1, StSurrMeter2, StSurrMeter3, StSurrMeter4}) f->hide();
  // These lists must keep the order of kOrder in surroundMeterBuses, because buses and meters are
  // matched by position.
  const QList<CMeter*> meters[] = {
      {meter_3_1_L, meter_3_1_C, meter_3_1_R, meter_3_1_S},
      {meter_5_1_L, meter_5_1_C, meter_5_1_R, meter_5_1_LS, meter_5_1_RS, meter_5_1_LFE},
      {meter_6_1_L, meter_6_1_C, meter_6_1_R, meter_6_1_LS, meter_6_1_BS, meter_6_1_RS,
       meter_6_1_LFE}};
  QWidget* const frames[] = {StSurrMeter1, StSurrMeter2, StSurrMeter3, StSurrMeter4};
  TMemAPIBasic* server = m_server;
  // A mode outside 1 to 3 gives an empty list, which keeps the loop from indexing meters and
  // selects the first frame below. Without a server each bus stands for itself.
  const QVector<int> buses = surroundMeterBuses(mode, [server, mode](int bus) {
    return server ? server->getIndParam(kBusAssignElement, unsigned(mode - 1), bus) : bus;
  });
  for (int i = 0; i < buses.size(); ++i) {
    CMeter* m = meters[mode - 1][i];
    m->disconnectMemAPI();
    m->setNamedAddress(QStringLiteral("0%1kMeterBusRaw/kMeterChannel").arg(buses[i]));
    if (m_server) m_server->assignServerChannel(m, buses[i]);
  }
  frames[buses.isEmpty() ? 0 : mode]->show();
}

// The argument is an assignment and not a mode, so the mode is read again before the meters are
// rebuilt.
void VireoStereoPanel::handle_SetupSurrBusAssign(int) {
  if (m_server) handle_surroundModeChanged(m_server->getIndParam(kSurroundModeElement, 0, 0));
}

// last is one above the number shown, and 0 shows Ud instead: 1 gives 00, 10 gives 09 and 11 gives
// 10. An edited scene ends in a full stop where an unedited one ends in a space, so the mark does
// not change the text's length.
QString VireoStereoPanel::sceneText(int last, int edited) {
  if (last > 0)
    return QStringLiteral(" %1%2%3")
        .arg(last < 11 ? QStringLiteral("0") : QString())
        .arg(last - 1)
        .arg(edited ? QLatin1Char('.') : QLatin1Char(' '));
  return QStringLiteral(" Ud%1").arg(edited ? QLatin1Char('.') : QLatin1Char(' '));
}

void VireoStereoPanel::handleSceneChange(int) {
  if (!m_server) return;
  // Two notifiers share this slot and the argument does not tell which one fired, so both values
  // are read.
  const int edited = m_server->getIndParam(kSceneElement, kMemSceneEditFlag, 0);
  const int last = m_server->getIndParam(kSceneElement, kMemSceneLast, 0);
  scene_display->setText(sceneText(last, edited));
}

void VireoStereoPanel::handleSelectChange(int channel) {
  if (channel == 56 || channel == 57) master_select->handleStateChangedSilent(channel);
}

void VireoStereoPanel::setSoundModeOfEditor(int mode) {
  if (!m_server) return;
  if (IShellState* state = m_server->services().state) state->setSoundMode(mode);
}

void VireoStereoPanel::setSurroundMode() { setSoundModeOfEditor(eSoundSurround); }

void VireoStereoPanel::setStereoMode() { setSoundModeOfEditor(eSoundStereo); }

void VireoStereoPanel::handleConnectionChange(int connected) {
  // All conditions must hold together, so pressing the indicator while HARDWARE is not online
  // unchecks it again at once.
  const bool lit = connected != 0 && HARDWARE->isOnline() && m_server && m_server->onlineSwitch();
  master_online_indicator->setChecked(lit);
}

void VireoStereoPanel::handle_onlineOfflineMenuItem(bool on) {
  if (!m_server) return;
  // The switch is set first because handleConnectionChange reads it back.
  m_server->setOnline(on);
  handleConnectionChange(on);
}

void VireoStereoPanel::handleButtonStateChanged() {
  handle_onlineOfflineMenuItem(master_online_indicator->isChecked());
}

void VireoStereoPanel::handleGroupMasterMuteChanged() {
  // The pointer is still null if the slot runs while the notifier is being created; onGray shows
  // then.
  const bool lit = m_dspOnNotifier && m_dspOnNotifier->getValue() != 0;
  on->setVisible(lit);
  onGray->setVisible(!lit);
}

void VireoStereoPanel::handleSurroundChanged(int mode) {
  surrRadioButton->setVisible(mode != 0);
  surrRadioButtonDisable->setVisible(mode == 0);
  // With mode 0 the surround key has just been hidden, so the editor is moved to stereo. Another
  // mode only offers the key and does not switch to surround.
  if (mode == 0) setStereoMode();
}
