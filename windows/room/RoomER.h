#pragma once
// The room early-reflection editor (effect type 62, editor identifier 30):
// the room view, the wall character graph, the source, listener, room, wall
// and automation controls, the start, key and end time fields with
// time-code capture, and the row of position-mark buttons. It edits the
// effect parameters of one effect unit through the parameter server.
#include <QTimer>

#include "controls/addon/AddOnEditor.h"
#include "ui_RoomER.h"

class TMemAPIBasic;

class RoomER : public CAddOnEditor, public Ui_RoomER {
  Q_OBJECT
 public:
  enum { kOwnType = 62, kEditorId = 30 };

  RoomER(QWidget* parent = nullptr, const char* name = nullptr,
         Qt::WindowFlags flags = Qt::WindowFlags());
  ~RoomER() override;

  int getTimeRefFrames() const;
  int getStartFrame() const;
  bool updating() const { return m_updating; }
  bool markLight() const { return m_markLight; }
  QTimer* markTimer() const { return m_markTimer; }
  CPositionMarkButton* markButton(int n) const;  // n = 1..10

  // Value texts of the aspect and filter fields.
  static bool ratioLookupFunc(QString& text, int value);
  static bool ratioSetupFunc(QString& text, int& value);
  static bool freqLookupFunc(QString& text, int value);
  static bool freqSetupFunc(QString& text, int& value);
  static const char* const freqTexts[102];
  // The mark buttons' blink interval in ms (tests shorten it).
  static void setBlinkInterval(int ms);

 public slots:
  void surroundModeChanged();
  void timeRefFramesChanged();
  void automationChanged();
  void startPositionChanged(int value);
  void key1PositionChanged(int value);
  void key2PositionChanged(int value);
  void updateStartPosition();
  void updateKey1Position();
  void updateKey2Position();
  void reset2DefaultsStartLR();
  void reset2DefaultsStartFR();
  void reset2DefaultsKey1LR();
  void reset2DefaultsKey1FR();
  void reset2DefaultsKey2LR();
  void reset2DefaultsKey2FR();
  void startTimeOrTriggerChanged();
  void updateStartTimeOrTrigger();
  void reset2DefaultsStartTime();
  void captureStartTime();
  void key1TimeChanged();
  void updateKey1Time();
  void updateKey1DeltaTime();
  void reset2DefaultsKey1Time();
  void captureKey1Time();
  void key2TimeChanged();
  void updateKey2Time();
  void updateKey2DeltaTime();
  void reset2DefaultsKey2Time();
  void captureKey2Time();
  void endTimeChanged();
  void updateEndTime();
  void updateEndDeltaTime();
  void reset2DefaultsEndTime();
  void captureEndTime();
  void currentTimeChanged(int packed);
  void markBlinking(bool on);
  void markLightToggle();
  void mark1Toggled(bool on) { markToggled(1, on); }
  void mark1Entered(bool in) { markEntered(1, in); }
  void mark2Toggled(bool on) { markToggled(2, on); }
  void mark2Entered(bool in) { markEntered(2, in); }
  void mark3Toggled(bool on) { markToggled(3, on); }
  void mark3Entered(bool in) { markEntered(3, in); }
  void mark4Toggled(bool on) { markToggled(4, on); }
  void mark4Entered(bool in) { markEntered(4, in); }
  void mark5Toggled(bool on) { markToggled(5, on); }
  void mark5Entered(bool in) { markEntered(5, in); }
  void mark6Toggled(bool on) { markToggled(6, on); }
  void mark6Entered(bool in) { markEntered(6, in); }
  void mark7Toggled(bool on) { markToggled(7, on); }
  void mark7Entered(bool in) { markEntered(7, in); }
  void mark8Toggled(bool on) { markToggled(8, on); }
  void mark8Entered(bool in) { markEntered(8, in); }
  void mark9Toggled(bool on) { markToggled(9, on); }
  void mark9Entered(bool in) { markEntered(9, in); }
  void mark10Toggled(bool on) { markToggled(10, on); }
  void mark10Entered(bool in) { markEntered(10, in); }
  void markChanged(int mark);
  virtual void postInitialize(TMemAPIBasic& server);

 protected:
  void clearReentryGuard() override { m_updating = false; }

 private:
  void init();
  void markToggled(int n, bool on);
  void markEntered(int n, bool in);
  void fillMark(int mark);
  void positionChanged(CEditPan* lr, CEditPan* fr, int value);
  void writePosition(int raw, CEditPan* lr, CEditPan* fr);
  void resetPosition(CEditPan* field, int value);
  // Shows absolute frames in four fields and a delta in three (nulls skipped).
  void showFrames(qint64 absolute, CEditDigit* h, CEditDigit* m, CEditDigit* s, CEditDigit* f);
  void showDelta(qint64 delta, CEditDigit* m, CEditDigit* s, CEditDigit* f);
  int readRaw(int raw) const;
  // Writes a key or end time; re-shows when the model stored another value
  // (always when force is set).
  void writeTime(int raw, qint64 value, bool force = false);
  qint64 typedFrames(CEditDigit* h, CEditDigit* m, CEditDigit* s, CEditDigit* f) const;
  qint64 capturedFrames() const;
  void refreshFrom(int raw);
  void writeStart(qint64 ticks, bool trigger);

  bool m_updating = false;
  int m_currentTime[4] = {0, 0, 0, 0};
  bool m_markLight = false;
  QTimer* m_markTimer = nullptr;
  bool m_captureWarned = false;
};
