#pragma once
// The small animated preview of the field-rotation editor. It draws the
// sound field as an ellipse with a direction line, the two key positions of
// the offset and the path between them, and plays the automatic motion that
// the effect parameters describe: radius, r-ratio, offset and degree each
// move at their own speed (buffer steps per tick) and in their own play mode
// (0 once, 1 go and return, 2 loop) over a buffer of 3600 steps computed in
// advance from the key values. A once motion ends with a pause on its end
// position, after which the whole preview starts again. It only reads
// parameters, never writes.
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "server/MemProxy.h"

class CSimpleNotifier;

// The frame to draw, in preview pixels.
struct AutoPrevData {
  int degree = 0;
  int radius = 0;
  double xScale = 0;
  double yScale = 0;
  int offsetX = 0;  // positive to the right
  int offsetY = 0;  // positive downwards (towards the rear)
};

class CFrotPreview : public QWidget, public TMemProxy {
  Q_OBJECT
 public:
  enum { kSteps = 3600 };
  // 63 parameter units are 41 preview pixels.
  static constexpr double kScale = 0.6507936507936508;

  CFrotPreview(QWidget* parent = nullptr, const char* name = nullptr);
  ~CFrotPreview() override;

  void connectMemAPI() override;
  virtual void polish() { ensurePolished(); }

  // The step and pause intervals (tests lengthen them and tick by hand).
  static void setIntervals(int stepMs, int pauseMs);
  static int stepInterval();
  static int pauseInterval();

  // The same drawing into a new image of the widget's size.
  QImage lookupPixmapInCache();
  // Draws a frame with the painter (the rectangle is not used).
  void repaintScreenPrimitive(QPainter& p, const QRect* r = nullptr);

  // State, for tests and benchmarks.
  const AutoPrevData& currentData() const { return *m_current; }
  bool onceMode() const { return m_onceMode; }
  int period() const { return m_period; }
  int countdown() const { return m_countdown; }
  int cycleSpeed() const { return m_cycleSpeed; }
  int radiusIndex() const { return m_radiusIndex; }
  int rratioIndex() const { return m_rratioIndex; }
  int offsetIndex() const { return m_offsetIndex; }
  int degreeIndex() const { return m_degreeIndex; }
  int degreePause() const { return m_degreePause; }
  bool degreeForward() const { return m_degreeForward; }
  int speedDegree() const { return m_spDegree; }
  int degreeStep() const { return m_degreeStep; }
  int rratioKey1() const { return m_rratioKey1; }
  int rratioKey2() const { return m_rratioKey2; }
  QPoint circleStep(int i) const { return QPoint(m_circleX[i], m_circleY[i]); }
  QPoint lineStep(int i) const { return QPoint(m_lineX[i], m_lineY[i]); }
  int radiusStep(int i) const { return m_radiusBuffer[i]; }
  int degreeStepAt(int i) const { return m_degreeBuffer[i]; }
  QTimer* rateTimer() const { return m_rateTimer; }
  int caughtFailures() const { return m_failures; }
  // For tests: places the degree motion.
  void setDegreeMotion(int index, bool forward, int pause) {
    m_degreeIndex = index;
    m_degreeForward = forward;
    m_degreePause = pause;
  }

 public slots:
  void setIpModeOffset(int);
  void setRotMode(int);
  void setRadiusKey1(int);
  void setRadiusKey2(int);
  void setRratioKey1(int);
  void setRratioKey2(int);
  void setOffsetXKey1(int);
  void setOffsetXKey2(int);
  void setOffsetYKey1(int);
  void setOffsetYKey2(int);
  void setSpRadius(int);
  void setSpRRatio(int);
  void setSpOffset(int);
  void setSpDegree(int);
  void setPbModeRadius(int);
  void setPbModeRRatio(int);
  void setPbModeOffset(int);
  void setPbModeDegree(int);
  void setRadius(int);
  void setRratio(int);
  void setOffsetX(int);
  void setOffsetY(int);
  void setDegree(int);
  void setDegreeStep(int step);
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void rateTimerSlot();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  int read(int raw) const;
  static int speedOf(int v) { return 3 * qBound(0, v, 127) - 192; }
  static int offsetOf(int v) { return qBound(-63, v - 63, 63); }
  void setAutoPrevBuffer();
  void checkOnceMode();
  void chgCurrBufIdx();
  void getCurrAutoPrevData();
  void startIndexes();
  void drawShapes(QPainter& p);
  static void advance(int& p, int s, bool& forward, int mode);

  QTimer* m_rateTimer = nullptr;
  int m_ipModeOffset = 0;
  int m_rotMode = 0;
  int m_radiusKey1 = 0, m_radiusKey2 = 0;
  int m_rratioKey1 = 0, m_rratioKey2 = 0;
  int m_offsetXKey1 = 0, m_offsetXKey2 = 0;
  int m_offsetYKey1 = 0, m_offsetYKey2 = 0;
  int m_spRadius = 0, m_spRRatio = 0, m_spOffset = 0, m_spDegree = 20;
  int m_pbModeRadius = 0, m_pbModeRRatio = 0, m_pbModeOffset = 0, m_pbModeDegree = 0;
  int m_radius = 1;
  int m_rratio = 0;
  int m_offsetX = 0, m_offsetY = 0;
  int m_degree = 0;
  int m_degreeStep = 1;
  bool m_radiusForward = true, m_rratioForward = true, m_offsetForward = true,
       m_degreeForward = true;
  bool m_onceMode = false;
  int m_countdown = 0;
  int m_period = 0;
  int m_radiusIndex = 0, m_rratioIndex = 0, m_offsetIndex = 0;
  int m_degreeIndex = 0;
  int m_degreePause = 0;
  int m_degreeBuffer[kSteps];
  int m_radiusBuffer[kSteps];
  double m_rratioX[kSteps];
  double m_rratioY[kSteps];
  int m_lineX[kSteps], m_lineY[kSteps];
  int m_circleX[kSteps], m_circleY[kSteps];
  int m_cycleSpeed = 0;
  AutoPrevData* m_current = nullptr;
  QList<QPointer<CSimpleNotifier>> m_notifiers;
  int m_failures = 0;
  bool m_logged = false;
};
