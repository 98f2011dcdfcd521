/*
 * Binds the level meters of five tabbed pages to their console channels and changes what they show
 * when the console's meter mode changes. postInitialize first has the helpers assign the meters,
 * then sets m_server, then applies the current modes; meterModeChange and pairChannelChange return
 * without m_server, so this order matters. Later mode changes arrive through notifiers and
 * re-address the meters of one frame in place.
 */
#include "windows/mixer/VireoMeterWindow.h"

#include "controls/BoundControl.h"
#include "server/MemAPI.h"
#include "server/Notifiers.h"
#include "server/Utilities.h"

namespace {

// The level and compressor sets name the same five modules in the same order and differ in the
// parameter; kGateGR names the input module alone. The literals break inside an address, so no
// semicolon belongs at the break.
const char* const kLevel =
    "FEkMeterInputRaw/kMeterChannel;08FEkMeterBusRaw/kMeterChannel;08FEkMeterAUXRaw/"
    "kMeterChannel;00FEkMeterMatrixRaw/kMeterChannel;02FEkMeterStereoRaw/kMeterChannel";
const char* const kCompGR =
    "FEkMeterInputRaw/kMeterCompGR;08FEkMeterBusRaw/kMeterCompGR;08FEkMeterAUXRaw/"
    "kMeterCompGR;00FEkMeterMatrixRaw/kMeterCompGR;02FEkMeterStereoRaw/kMeterCompGR";
const char* const kGateGR = "FEkMeterInputRaw/kMeterGateGR";

QPixmap image(const char* name) {
  return NS_Utilities::loadPixmap(QStringLiteral(":/images/") + QLatin1String(name));
}

}  // namespace

VireoMeterWindow::VireoMeterWindow(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  setupUi(this);
  setObjectName(name ? QString::fromLatin1(name) : QString());
  // init is virtual, but called from the constructor it runs this class's version even for a
  // derived window.
  init();
}

VireoMeterWindow::~VireoMeterWindow() = default;

void VireoMeterWindow::init() {
  // -1 matches no tab, so the first tabChanged(0) is not dismissed as a repeat.
  m_currentTab = -1;
  setFixedSize(size());
  m_tabPages.clear();
  // Maps tab numbers to stack indexes, so the tabs keep this order whatever the order of the pages
  // in the stack.
  for (QWidget* page : {WPageInputCH, WPageStIn, WPageMaster, WPageEffect1_2, WPageStereo})
    m_tabPages << meterWidgetStack->indexOf(page);
  m_lastPairMode = 0;
  gateGRButton2->hide();
  gateGRButton2_2->hide();
  compGRButton2_2->hide();
  input_meter_frame->setPaletteBackgroundPixmap(image("MeterVireoInputCH.png"));
  stIn_meter_frame->setPaletteBackgroundPixmap(image("MeterVireoST_IN.png"));
  master_meter_frame->setPaletteBackgroundPixmap(image("MeterShrikeMaster_2.png"));
  effectInOut1_4_frame->setPaletteBackgroundPixmap(image("MeterVireoEffect1-4.png"));
  frame4->setPaletteBackgroundPixmap(image("Meter_Stereo.png"));
  QPalette pal = cPopup1->palette();
  pal.setBrush(QPalette::All, cPopup1->foregroundRole(), QColor(165, 207, 211));
  pal.setBrush(QPalette::All, cPopup1->backgroundRole(), QColor(49, 50, 119));
  for (CPopup* p : {cPopup1, cPopup1_2, cPopup1_3}) {
    p->setPalette(pal);
    p->setLabels(QStringLiteral("Pre EQ;Pre Fader;Post Fader"));
  }
}

QList<CMeter*> VireoMeterWindow::meters() const { return findChildren<CMeter*>(); }

void VireoMeterWindow::tabChanged(int newTab) {
  if (newTab < 0 || newTab == m_currentTab || newTab >= m_tabPages.size()) return;
  m_currentTab = newTab;
  meterWidgetStack->setCurrentIndex(m_tabPages[newTab]);
  emit changeTab(m_currentTab);
}

void VireoMeterWindow::postInitialize(TMemAPIBasic& server) {
  if (m_server) return;
  TMemAPIBasic* s = &server;
  // The number pairs are a first channel and a count, and the runs join up: 0 to 31 for the
  // inputs, 32 to 39 for the stereo inputs, 40 to 47 for AUX, 48 to 55 for the buses, then 56 and
  // 57 for stereo.
  NS_MeterCommon::input_helper(input_meter_frame, s, meter_01, 0, 16);
  NS_MeterCommon::input_helper(input_meter_frame, s, meter_25, 16, 16);
  NS_MeterCommon::input_helper(stIn_meter_frame, s, meter_49_2, 32, 8);
  NS_MeterCommon::master_helper(master_meter_frame, s, meter_AUX_1, 40, 8, 4);
  NS_MeterCommon::master_helper(master_meter_frame, s, meter_bus_1, 48, 8, 4);
  NS_MeterCommon::master_helper(master_meter_frame, s, meter_stereo_l, 56, 1, 4);
  NS_MeterCommon::master_helper(master_meter_frame, s, meter_stereo_r, 57, 1, 4);
  server.assignServerChannel(stereo_meterL, 56);
  server.assignServerChannel(stereo_meterR, 57);
  // The two channels of each unit interleave: 28 pixels per unit, no group gap.
  for (CMeter* m : {effect_1_input, effect_2_input, effect_1_output, effect_2_output})
    NS_MeterCommon::effect_ch_helper(effectInOut1_4_frame, s, m, 0, 4, 2, 0);
  m_server = s;

  // Each notifier is created without a slot, its present value is applied by a direct call, and
  // the signal is connected last, so the first state does not depend on a change being reported.
  CSimpleNotifier* input = CSimpleNotifier::Create(
      server, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupModeInput"), 0, nullptr);
  handle_meterModeInputChange(input->getValue());
  connect(input, SIGNAL(valueChanged(int)), this, SLOT(handle_meterModeInputChange(int)));
  // This page is set to level once; the input mode handler touches only input_meter_frame.
  meterModeChange(stIn_meter_frame, 0);
  CSimpleNotifier* master = CSimpleNotifier::Create(
      server, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupModeMaster"), 0, nullptr);
  handle_meterModeMasterChange(master->getValue());
  connect(master, SIGNAL(valueChanged(int)), this, SLOT(handle_meterModeMasterChange(int)));
  CSimpleNotifier* pair = CSimpleNotifier::Create(
      server, this, QStringLiteral("00kScenePairMode/kPairMode"), 0, nullptr);
  handle_pairModeChange(pair->getValue(), pair);
  connect(pair, SIGNAL(valueChangedObj(int, CSimpleNotifier*)), this,
          SLOT(handle_pairModeChange(int, CSimpleNotifier*)));
}

void VireoMeterWindow::meterModeChange(QWidget* context, int value) {
  if (!context || !m_server) return;
  const char* address = value == 2 ? kGateGR : value == 1 ? kCompGR : kLevel;
  const bool reduction = value == 1 || value == 2;
  for (QAbstractSlider* slider : context->findChildren<QAbstractSlider*>()) {
    auto* meter = qobject_cast<CMeter*>(slider);
    if (!meter || !meter->isBound()) continue;
    // The strip is read while the meter is still bound, because the meter must be disconnected for
    // the new address and then assigned to the same strip. With value 1 a meter on strip 5 changes
    // from kLevel to kCompGR and returns to strip 5; without the last call it would stay
    // disconnected.
    const int strip = NS_Bound::absoluteChannel(*meter);
    meter->disconnectMemAPI();
    meter->setNamedAddress(QLatin1String(address));
    meter->setReductionMode(reduction);
    m_server->assignServerChannel(meter, strip);
  }
}

void VireoMeterWindow::handle_meterModeInputChange(int value) {
  meterModeChange(input_meter_frame, value);
  input_meter_frame->setPaletteBackgroundPixmap(
      image(value ? "MeterVireoInputCHGR.png" : "MeterVireoInputCH.png"));
}

void VireoMeterWindow::handle_meterModeMasterChange(int value) {
  meterModeChange(master_meter_frame, value);
  master_meter_frame->setPaletteBackgroundPixmap(
      image(value ? "MeterShrikeMasterGR_2.png" : "MeterShrikeMaster_2.png"));
}

void VireoMeterWindow::handle_pairModeChange(int value, CSimpleNotifier* self) {
  // self tells which channel the value belongs to, and only channel 0 counts. m_lastPairMode
  // starts at 0, so an initial value of 0 changes nothing.
  if (!self || !self->isBound() || NS_Bound::absoluteChannel(*self) != 0) return;
  if (value == m_lastPairMode) return;
  pairChannelChange(input_meter_frame, 0, 32, value != 0);
  m_lastPairMode = value;
}

void VireoMeterWindow::pairChannelChange(QWidget* context, unsigned short start, unsigned short end,
                                         bool vertical) {
  // translatePairCh is called through TMemAPI, so with another kind of server the method ends
  // here.
  auto* server = dynamic_cast<TMemAPI*>(m_server);
  if (!context || !server) return;
  // Selected by object name: no meter of this window carries it, so the
  // meters keep the channels drawn on the page in both pair modes.
  for (CMeter* meter : context->findChildren<CMeter*>(QStringLiteral("CMeter"))) {
    if (!meter->isBound()) continue;
    const int s = NS_Bound::absoluteChannel(*meter);
    if (s < start || s >= end) continue;
    meter->disconnectMemAPI();
    server->assignServerChannel(meter, server->translatePairCh(s, vertical, 1, 1));
  }
}
