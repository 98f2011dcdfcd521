#pragma once
// The two phaser pedal editors: VintagePhaser (effect type 66) with speed,
// manual, depth, feedback and colour knobs, a mode toggle, a stage knob and
// a bypass foot switch; DualPhaser (type 67) with two LFO rate knobs, depth
// and feedback per phaser, on/off, shape and sweep toggles and a mode knob.
// Every continuous knob has a value pop-up beside it.
#include "ui_DualPhaser.h"
#include "ui_VintagePhaser.h"
#include "windows/addons/PedalCommon.h"

class VintagePhaser : public PedalEditorFrame, private Ui::VintagePhaser {
  Q_OBJECT
 public:
  enum { kOwnType = 66 };
  explicit VintagePhaser(QWidget* parent = nullptr, const char* name = nullptr,
                         Qt::WindowFlags flags = Qt::WindowFlags());

  // The colour knob works in two cases only: mode on with stage 1 or 2, or
  // mode off with stage 3. Any other stage, also one beyond 0-3 from the
  // console, leaves it inactive.
  bool IsEnableColorDial() const;

 public slots:
  // Shows the colour knob's active or inactive artwork. The knob stays bound
  // and can be turned either way; its pop-up is kept out of the swap.
  virtual void ChageColorDialImage();

 private:
  void init();
};

class DualPhaser : public PedalEditorFrame, public Ui::DualPhaser {
  Q_OBJECT
 public:
  enum { kOwnType = 67 };
  explicit DualPhaser(QWidget* parent = nullptr, const char* name = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());

 private:
  void init();
};

// The pop-ups' value texts; each writes the text of a knob value and returns
// true, or returns false (text untouched) for a value outside its table.
bool GetVintagePhaserTableValue(QString& text, int value, const char* const* table, int count);
bool GetDualPhaserTableValue(QString& text, int value, const char* const* table, int count);
bool Speed_LookupFunc(QString& text, int value);
bool Manual_Depth_Feedback_Color_LookupFunc(QString& text, int value);
bool Lfo1RateLookupFunc(QString& text, int value);
bool Lfo2RateLookupFunc(QString& text, int value);
bool DepthLookupFunc(QString& text, int value);
bool FeedbackLookupFunc(QString& text, int value);
