#pragma once
// The Rede260 compressor editors: Rede260 for the two-channel type 54,
// Rede260s for the one-channel type 55. Per channel five knobs with value
// read-outs, a knee push switch with a three-colour knee lamp, a
// gain-reduction meter and level metering; the two-channel editor adds a
// link switch and lamp on each channel row, both on one parameter. Every
// control follows its parameter through its own binding.
#include "ui_Rede260.h"
#include "ui_Rede260s.h"
#include "windows/addons/AddOnEditorFrame.h"

class Rede260 : public AddOnEditorFrame, public Ui::Rede260 {
  Q_OBJECT
 public:
  enum { kOwnType = 54 };
  explicit Rede260(QWidget* parent = nullptr, const char* name = nullptr,
                   Qt::WindowFlags flags = Qt::WindowFlags());

  virtual void init();
  bool linkFlag() const { return m_link; }

 public slots:
  // The knee and link slots: no control of the form is connected to them
  // (the switches write their parameters themselves).
  virtual void kneeButton2Pushed();
  virtual void updateKneeDisplay2(int value);
  virtual void kneeButtonPushed();
  virtual void linkButtonPushed();

 protected:
  void ownPostInitialize() override;

 private:
  bool m_link = false;
};

class Rede260s : public AddOnEditorFrame, public Ui::Rede260s {
  Q_OBJECT
 public:
  enum { kOwnType = 55 };
  explicit Rede260s(QWidget* parent = nullptr, const char* name = nullptr,
                    Qt::WindowFlags flags = Qt::WindowFlags());

  // A second call with the server already held does nothing.
  void postInitialize(TMemAPIBasic& server) override;

 public slots:
  virtual void kneeButtonPushed();
  virtual void updateKneeDisplay(int value);

 protected:
  void ownPostInitialize() override;

 private:
  void init();
};

// The read-outs' palette of both editors: white text on the panel colour.
void vireo_redeReadoutPalette(QWidget& readout);
