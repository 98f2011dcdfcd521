#pragma once
// The tape-deck editor (effect type 57): two tape machines side by side.
// The left machine edits effect parameters 1-4, the right one 5-8; each
// tape-type pull-down re-skins its machine (picture, knobs, pull-down, value
// text colour, and on the left the make-up toggle). Between them sit two VU
// meters and two level meters, the record toggle (which switches the picture
// set and the level meters' sources) and the VU-adjust knob, which can take
// the place of the right-hand meters. The reel animation below follows the
// old/new and speed toggles.
//
// The knobs' value texts are the unit's effect value texts of their display
// positions (table id -101 - position); the five level labels show them
// without the unit and without the blank after the sign. The VU-adjust
// knob's backup value has no display position and no text of the console's:
// its label shows the plain number (table id -10).
#include "ui_TapeTwin.h"
#include "windows/addons/AddOnEditorFrame.h"

class TapeTwin : public AddOnEditorFrame, public Ui::TapeTwin {
  Q_OBJECT
 public:
  enum { kOwnType = 57 };
  // The flags are ignored: the tape deck's window sets none.
  explicit TapeTwin(QWidget* parent = nullptr, const char* name = nullptr,
                    Qt::WindowFlags flags = Qt::WindowFlags());

  int recordState() const { return m_record; }
  bool vuAdjustMode() const { return m_vuAdjust; }
  int leftTapeType() const { return m_leftType; }
  int rightTapeType() const { return m_rightType; }
  // The text colour of a side for a tape type: red for 0 and 1, else white.
  static QColor textColour(int tapeType);

  virtual bool playbackSpeed() const;

 public slots:
  // Every re-skinned control shows the tape type; returns true.
  virtual bool setCurrentImage(int index);
  virtual void setLeftImage(int index);
  virtual void setRightImage(int index);
  virtual void handleRecord(bool on);
  virtual void doVUChange();
  virtual void updateVUControls();
  virtual void setLeftFontColor(int index);
  virtual void setRightFontColor(int index);
  virtual void meterModeChange(int mode);
  virtual void setPlaybackSpeed(bool on);
  virtual void init();

 signals:
  void updateLeftView(int index);
  void updateRightView(int index);

 protected:
  void ownPostInitialize() override;
  void afterEffectCheck(EUnitState state) override;

 private:
  // Step 1 of updateVUControls: the VU-adjust knob or the right-hand meters.
  void applyVULayout();
  static bool validTapeType(int index) { return index >= 0 && index <= 3; }

  int m_record = 0;
  bool m_vuAdjust = false;
  int m_leftType = 1;
  int m_rightType = 1;
  bool m_reskinning = false;
};
