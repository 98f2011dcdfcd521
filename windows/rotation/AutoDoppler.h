#pragma once
// The auto-doppler editor (effect type 63, editor identifier 31): the field
// view with the source's parabolic path, the pitch graph, speed, fade time,
// distance and air-absorption controls, the surround divergence panel, the
// start, transit and end times with time-code capture and trigger, the
// automation buttons and the console's running time code. It edits the
// effect parameters of one effect unit through the parameter server.
#include "controls/addon/AddOnEditor.h"
#include "ui_AutoDoppler.h"
#include "windows/rotation/AutoDopplerHelpers.h"

class TMemAPIBasic;

class AutoDoppler : public CAddOnEditor, public Ui_AutoDoppler {
  Q_OBJECT
 public:
  enum { kOwnType = 63, kEditorId = 31 };

  AutoDoppler(QWidget* parent = nullptr, const char* name = nullptr,
              Qt::WindowFlags flags = Qt::WindowFlags());
  ~AutoDoppler() override;

  int getTimeRefFrames() const;
  bool updating() const { return m_updating; }
  AutoDopplerHelpers::CATDPMemProxy& proxy() { return m_proxy; }
  int currentTime(int i) const { return m_currentTime[qBound(0, i, 3)]; }

  // Speed texts of an index (0-127) in km/h, m/s and mph, and the index of a
  // typed speed in each unit (false for an empty or non-numeric text).
  static bool kmhLookupFunc(QString& text, int index);
  static bool msLookupFunc(QString& text, int index);
  static bool mphLookupFunc(QString& text, int index);
  static bool kmhSetupFunc(QString& text, int& index);
  static bool msSetupFunc(QString& text, int& index);
  static bool mphSetupFunc(QString& text, int& index);

  // Time limits in ticks at fps.
  static qint64 latestStart(int fps);
  static qint64 latestEnd(int fps);
  static qint64 endWindow(int fps);  // after the start

 public slots:
  virtual void postInitialize(TMemAPIBasic& server);
  void comboChanged();
  void currentTimeChanged(int packed);
  void updateStartTimeOrTrigger();
  void startTimeOrTriggerChanged();
  void updateTransitTime();
  void transitTimeChanged();
  void updateEndTime();
  void endTimeChanged();
  void timeRefFramesChanged();
  void captureStartTime();
  void captureTransitTime();
  void captureEndTime();
  void surroundModeChanged();
  void automationChanged();
  void callPitchGraph();
  void callAutodopplerField();
  void callSetSpeed();
  void reset2DefaultsStartTime();
  void reset2DefaultsTransitTime();
  void reset2DefaultsEndTime();

 protected:
  // Runs when postInitialize stores a new server, before the notifiers: the
  // proxy follows the same server and unit.
  void clearReentryGuard() override;
  void changeEvent(QEvent* e) override;

 private:
  void init();
  // Sets the speed field in the one face every speed of every unit fits.
  void fitSpeedFace();
  bool m_formBuilt = false;  // the form's widgets exist (font changes come before them)
  qint64 fieldTicks(CEditDigit* h, CEditDigit* m, CEditDigit* s, CEditDigit* f) const;
  qint64 capturedTicks() const;
  void showTime(int value, CEditDigit* h, CEditDigit* m, CEditDigit* s, CEditDigit* f);
  // Moves the start to t (trigger as checked), carrying transit and end.
  void moveStart(qint64 t);
  void writeTransit(qint64 t);
  void writeEnd(qint64 t);
  qint64 limitTransit(qint64 t) const;
  qint64 limitEnd(qint64 t) const;
  void recompute();

  AutoDopplerHelpers::CATDPMemProxy m_proxy;
  bool m_updating = false;
  int m_currentTime[4] = {0, 0, 0, 0};
};
