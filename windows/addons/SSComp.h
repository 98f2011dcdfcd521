#pragma once
// The Vuze276 compressor editors: SSComp for the two-channel type 52,
// SSCompSingle for the one-channel type 53 with left and right metering.
// Per channel five knobs (four with read-outs), two lever switches and a
// meter stack (off, VU and gain-reduction meters on one place) of which the
// channel's meter mode shows one: GR, VU10, VU20 or off, chosen by four mode
// buttons. The mode lives in the window only; every window starts in GR.
#include "ui_SSComp.h"
#include "ui_SSCompSingle.h"
#include "windows/addons/AddOnEditorFrame.h"

class CPixmapMeter;
class CRadioButton;
class QAbstractButton;
class QButtonGroup;

namespace NS_Vuze276 {
enum EMeterMode { eGR = 0, eVU10 = 1, eVU20 = 2, eOff = 3 };
// One meter stack: the three meters on one place.
struct MeterStack {
  CPixmapMeter* off;
  CPixmapMeter* vu;
  CPixmapMeter* gr;
};
// Shows the meter of the mode; VU10/VU20 bind the VU meter to vuAddress on
// the unit first. A VU mode without a server does nothing (false).
bool applyMode(const MeterStack& stack, EMeterMode mode, TMemAPIBasic* server, int unit,
               const QString& vuAddress);
// The VU meter's address of a mode for channel 1 / left (index 0) or
// channel 2 / right (index 1).
QString vuAddress(EMeterMode mode, int index);
}  // namespace NS_Vuze276

class SSComp : public AddOnEditorFrame, public Ui::SSComp {
  Q_OBJECT
 public:
  enum { kOwnType = 52 };
  explicit SSComp(QWidget* parent = nullptr, const char* name = nullptr,
                  Qt::WindowFlags flags = Qt::WindowFlags());

  virtual void init();
  // A second call with the server already held does nothing.
  void postInitialize(TMemAPIBasic& server) override;

  // The button of the mode last applied on channel 0 or 1.
  QAbstractButton* currentModeButton(int channel) const { return m_current[channel & 1]; }
  QButtonGroup* modeGroup(int channel) const { return m_groups[channel & 1]; }

 public slots:
  virtual void VU10Meter1Changed();
  virtual void VU10Meter2Changed();
  virtual void VU20Meter1Changed();
  virtual void VU20Meter2Changed();
  virtual void VUGRMeter1Changed();
  virtual void VUGRMeter2Changed();
  virtual void VUMeter1Off();
  virtual void VUMeter2Off();

 protected:
  void ownPostInitialize() override;
  void afterEffectCheck(EUnitState state) override;

 private:
  void runMode(int channel, NS_Vuze276::EMeterMode mode);
  void rerunCurrent(int channel);
  NS_Vuze276::MeterStack stack(int channel) const;
  CRadioButton* modeButton(int channel, NS_Vuze276::EMeterMode mode) const;

  QButtonGroup* m_groups[2] = {nullptr, nullptr};
  QAbstractButton* m_current[2] = {nullptr, nullptr};
};

class SSCompSingle : public AddOnEditorFrame, public Ui::SSCompSingle {
  Q_OBJECT
 public:
  enum { kOwnType = 53 };
  explicit SSCompSingle(QWidget* parent = nullptr, const char* name = nullptr,
                        Qt::WindowFlags flags = Qt::WindowFlags());

  void postInitialize(TMemAPIBasic& server) override;
  QAbstractButton* currentModeButton() const { return m_current; }

 public slots:
  virtual void VU10MeterChanged();
  virtual void VU20MeterChanged();
  virtual void VUGRMeterChanged();
  virtual void VUMeterOff();

 protected:
  void ownPostInitialize() override;
  void afterEffectCheck(EUnitState state) override;

 private:
  void init();
  void runMode(NS_Vuze276::EMeterMode mode);
  CRadioButton* modeButton(NS_Vuze276::EMeterMode mode) const;

  QAbstractButton* m_current = nullptr;
};

// The read-outs' palette of both editors: white text on black.
void vireo_vuzeReadoutPalette(QWidget& readout);
