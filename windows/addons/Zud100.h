#pragma once
// The Zud100 editor (effect type 65): the single-knob modulation pedal with
// a bypass foot switch, a four-position mode knob and a speed knob of 252
// positions (tempo sync, then 0.1 Hz to 10 Hz). Each knob has a value pop-up
// that shows while the pointer is over the knob, while it is held and for a
// moment after each change.
#include "ui_Zud100.h"
#include "windows/addons/PedalCommon.h"

class Zud100 : public PedalEditorFrame, public Ui::Zud100 {
  Q_OBJECT
 public:
  enum { kOwnType = 65 };
  explicit Zud100(QWidget* parent = nullptr, const char* name = nullptr,
                  Qt::WindowFlags flags = Qt::WindowFlags());

 private:
  void init();
};

// The speed pop-up's text: "SYNC ON" for 0, the rate for 1-251 ("0.100" ..
// "10.00"); false for any other value.
bool SpeedLookupFunc(QString& text, int value);
