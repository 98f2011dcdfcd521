/*
 * Runs the meter stacks of the two compressor editors. A mode button turning on, or a call to one
 * of the public slots, ends in the editor's runMode, which lets applyMode show one meter of a
 * stack and, for the VU modes, bind that meter to its address on the server. The button of the
 * mode last applied is kept in m_current. When the unit is reported usable, afterEffectCheck
 * replays that mode through the same slots.
 */
#include "windows/addons/SSComp.h"

#include <QButtonGroup>
#include <QPalette>
#include <initializer_list>

#include "controls/PixmapMeter.h"
#include "controls/RadioButton.h"
#include "server/MemAPIBasic.h"

using namespace NS_Vuze276;

namespace NS_Vuze276 {

bool applyMode(const MeterStack& stack, EMeterMode mode, TMemAPIBasic* server, int unit,
               const QString& address) {
  const bool vu = mode == eVU10 || mode == eVU20;
  // Refused before any meter is touched, so the stack keeps showing what it showed. GR and off
  // need no server and still work while the editor is unbound.
  if (vu && !server) return false;
  stack.off->setVisible(mode == eOff);
  stack.gr->setVisible(mode == eGR);
  stack.vu->setVisible(vu);
  if (vu) {
    // One VU meter serves both VU10 and VU20, whose addresses differ, so the old binding is
    // dropped and the new address set before the meter is assigned again.
    stack.vu->disconnectMemAPI();
    stack.vu->setNamedAddress(address);
    server->assignServerChannel(stack.vu, unit);
  }
  return true;
}

QString vuAddress(EMeterMode mode, int index) {
  // VU10 gives meters 1 and 2, VU20 gives 3 and 4: eVU20 with index 1 is 3 + 1, kMeterVU4. GR and
  // off also get an address here, but applyMode reads it only in a VU mode.
  const int meter = (mode == eVU20 ? 3 : 1) + (index & 1);
  return QStringLiteral("FEkMeterEffectRaw/kMeterVU%1").arg(meter);
}

}  // namespace NS_Vuze276

void vireo_vuzeReadoutPalette(QWidget& readout) {
  QPalette p = readout.palette();
  // All three groups are set so that a read-out keeps its colours when its window is inactive or
  // the label disabled.
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(g, QPalette::WindowText, QColor(255, 255, 255));
    p.setColor(g, QPalette::Window, QColor(0, 0, 0));
  }
  readout.setPalette(p);
}

// --------------------------------------------------------------------- SSComp

SSComp::SSComp(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : AddOnEditorFrame(kOwnType, parent, flags) {
  setupUi(this);
  setObjectName(name ? QString::fromLatin1(name) : QString());
  init();
}

CRadioButton* SSComp::modeButton(int channel, EMeterMode mode) const {
  // Columns follow the values of EMeterMode, so a change to the enum's order must be made here
  // too: channel 1 with eVU20 picks row 1, column 2, sscmp_Push_20Radio_2. The channel is masked
  // but the mode is not; it must lie in 0 to 3.
  static CRadioButton* Ui::SSComp::*const kButtons[2][4] = {
      {&Ui::SSComp::sscmp_GRRadio_1, &Ui::SSComp::sscmp_Push_10Radio_1,
       &Ui::SSComp::sscmp_Push_20Radio_1, &Ui::SSComp::sscmp_OffRadio_1},
      {&Ui::SSComp::sscmp_GRRadio_2, &Ui::SSComp::sscmp_Push_10Radio_2,
       &Ui::SSComp::sscmp_Push_20Radio_2, &Ui::SSComp::sscmp_OffRadio_2}};
  return this->*kButtons[channel & 1][mode];
}

MeterStack SSComp::stack(int channel) const {
  // The order must match MeterStack's fields (off, VU, GR); all three are the same pointer type,
  // so the compiler would accept a swap.
  if (channel == 0) return {sscmp_OffMeter_1, sscmp_VUMeter_1, sscmp_GRMeter_1};
  return {sscmp_OffMeter_2, sscmp_VUMeter_2, sscmp_GRMeter_2};
}

void SSComp::init() {
  clearServer();
  const QPixmap back(QStringLiteral(":/images/SSCompback_mono.png"));
  background->setPixmap(back);
  background_2->setPixmap(back);
  for (QWidget* w : std::initializer_list<QWidget*>{
           sscmp_inputLabel_1, sscmp_attackLabel_1, sscmp_outputLabel_1, sscmp_releaseLabel_1,
           sscmp_inputLabel_2, sscmp_attackLabel_2, sscmp_outputLabel_2, sscmp_releaseLabel_2})
    vireo_vuzeReadoutPalette(*w);
  for (int ch = 0; ch < 2; ++ch) {
    m_groups[ch] = new QButtonGroup(this);
    m_groups[ch]->setExclusive(true);
    for (int m = eGR; m <= eOff; ++m) {
      CRadioButton* b = modeButton(ch, EMeterMode(m));
      // The mode doubles as the button's id, which rerunCurrent reads back.
      m_groups[ch]->addButton(b, m);
      connect(b, &QAbstractButton::toggled, this, [this, ch, m](bool on) {
        // A switch also toggles the old button off; only the one turning on runs a mode.
        if (on) runMode(ch, EMeterMode(m));
      });
    }
  }
  setStaysOnTopAlone();
  fixToSize(width(), height());
  for (int ch = 0; ch < 2; ++ch) {
    m_current[ch] = modeButton(ch, eGR);
    const bool exclusive = m_groups[ch]->exclusive();
    m_groups[ch]->setExclusive(true);
    m_current[ch]->setChecked(true);
    m_groups[ch]->setExclusive(exclusive);
  }
  // Checking a button that is already checked emits no toggled signal, so GR is applied explicitly
  // as well.
  VUGRMeter1Changed();
  VUGRMeter2Changed();
}

void SSComp::postInitialize(TMemAPIBasic& s) {
  if (server() == &s) return;
  AddOnEditorFrame::postInitialize(s);
}

void SSComp::ownPostInitialize() {
  // Only the GR meters are bound here; a VU meter's address depends on the mode, so applyMode
  // binds it.
  server()->assignServerChannel(sscmp_GRMeter_1, unit());
  server()->assignServerChannel(sscmp_GRMeter_2, unit());
}

void SSComp::runMode(int channel, EMeterMode mode) {
  if (!applyMode(stack(channel), mode, server(), unit(), vuAddress(mode, channel))) return;
  // Reached only once the mode is applied: a VU mode refused for want of a server leaves the
  // previous button here, and that one is replayed later.
  m_current[channel & 1] = modeButton(channel, mode);
}

// Goes through the virtual slots rather than runMode, so a subclass's override takes part in the
// replay. A button the group doesn't know has id -1 and falls to GR.
void SSComp::rerunCurrent(int channel) {
  const int id = m_groups[channel]->id(m_current[channel]);
  switch (id) {
    case eVU10:
      channel == 0 ? VU10Meter1Changed() : VU10Meter2Changed();
      break;
    case eVU20:
      channel == 0 ? VU20Meter1Changed() : VU20Meter2Changed();
      break;
    case eOff:
      channel == 0 ? VUMeter1Off() : VUMeter2Off();
      break;
    default:
      channel == 0 ? VUGRMeter1Changed() : VUGRMeter2Changed();
      break;
  }
}

void SSComp::afterEffectCheck(EUnitState state) {
  // The replay hides the stack's other meters again and, in a VU mode, rebinds the VU meter with
  // the present unit().
  if (state != eUsable) return;
  rerunCurrent(0);
  rerunCurrent(1);
}

void SSComp::VU10Meter1Changed() { runMode(0, eVU10); }
void SSComp::VU10Meter2Changed() { runMode(1, eVU10); }
void SSComp::VU20Meter1Changed() { runMode(0, eVU20); }
void SSComp::VU20Meter2Changed() { runMode(1, eVU20); }
void SSComp::VUGRMeter1Changed() { runMode(0, eGR); }
void SSComp::VUGRMeter2Changed() { runMode(1, eGR); }
void SSComp::VUMeter1Off() { runMode(0, eOff); }
void SSComp::VUMeter2Off() { runMode(1, eOff); }

// --------------------------------------------------------------- SSCompSingle

SSCompSingle::SSCompSingle(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : AddOnEditorFrame(kOwnType, parent, flags) {
  setupUi(this);
  setObjectName(name ? QString::fromLatin1(name) : QString());
  init();
}

CRadioButton* SSCompSingle::modeButton(EMeterMode mode) const {
  switch (mode) {
    case eVU10:
      return sscmp_Push_10Radio;
    case eVU20:
      return sscmp_Push_20Radio;
    case eOff:
      return sscmp_OffRadio;
    default:
      return sscmp_GRRadio;
  }
}

void SSCompSingle::init() {
  clearServer();
  setStaysOnTopAlone();
  background->setPixmap(QPixmap(QStringLiteral(":/images/SSCompback_stereo.png")));
  for (QWidget* w : std::initializer_list<QWidget*>{sscmp_inputLabel, sscmp_attackLabel,
                                                    sscmp_releaseLabel, sscmp_outputLabel})
    vireo_vuzeReadoutPalette(*w);
  fixToSize(width(), height());
  // The four buttons share one parent frame, which makes them exclusive.
  for (int m = eGR; m <= eOff; ++m)
    connect(modeButton(EMeterMode(m)), &QAbstractButton::toggled, this, [this, m](bool on) {
      if (on) runMode(EMeterMode(m));
    });
  // Set before the button is checked, since checking it can run the GR mode at once through the
  // connection above.
  m_current = sscmp_GRRadio;
  sscmp_GRRadio->setChecked(true);
  VUGRMeterChanged();
}

void SSCompSingle::postInitialize(TMemAPIBasic& s) {
  if (server() == &s) return;
  AddOnEditorFrame::postInitialize(s);
}

void SSCompSingle::ownPostInitialize() {
  server()->assignServerChannel(sscmp_GRMeter_L, unit());
  server()->assignServerChannel(sscmp_GRMeter_R, unit());
}

void SSCompSingle::runMode(EMeterMode mode) {
  const MeterStack left{sscmp_OffMeter_L, sscmp_VUMeter_L, sscmp_GRMeter_L};
  const MeterStack right{sscmp_OffMeter_R, sscmp_VUMeter_R, sscmp_GRMeter_R};
  // Both sides get the same mode and server, so the left result decides for both. With eVU20 the
  // left meter reads kMeterVU3 and the right kMeterVU4.
  if (!applyMode(left, mode, server(), unit(), vuAddress(mode, 0))) return;
  applyMode(right, mode, server(), unit(), vuAddress(mode, 1));
  m_current = modeButton(mode);
}

void SSCompSingle::afterEffectCheck(EUnitState state) {
  if (state != eUsable) return;
  // There is no button group to ask for an id here, so the button itself identifies the mode;
  // anything but the three tested buttons means GR.
  if (m_current == sscmp_Push_10Radio)
    VU10MeterChanged();
  else if (m_current == sscmp_Push_20Radio)
    VU20MeterChanged();
  else if (m_current == sscmp_OffRadio)
    VUMeterOff();
  else
    VUGRMeterChanged();
}

void SSCompSingle::VU10MeterChanged() { runMode(eVU10); }
void SSCompSingle::VU20MeterChanged() { runMode(eVU20); }
void SSCompSingle::VUGRMeterChanged() { runMode(eGR); }
void SSCompSingle::VUMeterOff() { runMode(eOff); }
