#pragma once
// The image knob: a QDial bound to one parameter and drawn one frame per
// position. A drag follows the mouse's angle about the centre (waiting while
// the mouse comes back toward the pointer, ignoring jumps of more than 135
// degrees, stopping at the ends), Shift turns it at a quarter of the mouse's
// angle, the arc may run counter-clockwise, a grab opposite the pointer
// drags the pointer, four click areas choose 0-3, a second address toggles
// on a plain click, and an alternative address mode moves the binding.
// CDialSwitch adds the off detent beyond the arc.
#include <QPointF>
#include <QRect>

#include "controls/KnobBase.h"

class CDialHighPrecision : public CKnobBase {
  Q_OBJECT
  Q_PROPERTY(QRect effective READ effective WRITE setEffective)
  Q_PROPERTY(double minDegree READ minDegree WRITE setMinDegree)
  Q_PROPERTY(double maxDegree READ maxDegree WRITE setMaxDegree)
  Q_PROPERTY(bool highPrecision READ highPrecision WRITE setHighPrecision)
  Q_PROPERTY(double magnification READ magnification WRITE setMagnification)
  Q_PROPERTY(bool clockwise READ clockwise WRITE setClockwise)
  Q_PROPERTY(bool opposite READ opposite WRITE setOpposite)
  Q_PROPERTY(QRect effectivescope1 READ effectiveScope1 WRITE setEffectiveScope1)
  Q_PROPERTY(QRect effectivescope2 READ effectiveScope2 WRITE setEffectiveScope2)
  Q_PROPERTY(QRect effectivescope3 READ effectiveScope3 WRITE setEffectiveScope3)
  Q_PROPERTY(QRect effectivescope4 READ effectiveScope4 WRITE setEffectiveScope4)
 public:
  explicit CDialHighPrecision(QWidget* parent = nullptr, const char* name = nullptr);
  ~CDialHighPrecision() override;

  QRect effective() const { return m_effective; }
  double minDegree() const { return m_minDegree; }
  double maxDegree() const { return m_maxDegree; }
  bool highPrecision() const { return m_highPrecision; }
  double magnification() const { return m_magnification; }
  bool clockwise() const { return m_clockwise; }
  bool opposite() const { return m_opposite; }
  QRect effectiveScope1() const { return m_scopes[0]; }
  QRect effectiveScope2() const { return m_scopes[1]; }
  QRect effectiveScope3() const { return m_scopes[2]; }
  QRect effectiveScope4() const { return m_scopes[3]; }
  int currentImage() const { return m_currentImage; }
  bool altModeActive() const { return m_altModeActive; }
  const QList<QPixmap>& images() const { return m_images; }

  // Angles.
  static double adjustDegree(double x);
  static double adjustRadian(double x);
  static double Degree(double r);
  static double Radian(double d);
  static double CnvAngle(double a);
  double offsetDegree(double d) const;
  bool CalcAngle(double x, double y, double& out) const;
  static double CalcVectorAngle(const QPointF& u, const QPointF& v);
  // The value of a compass angle in degrees; the first value for an empty span.
  virtual int valueForAngle(double degrees) const;
  // The 31-frame attenuator lookup.
  int getAttKnobIndex(int v) const;

  // TMemProxy
  void connectMemAPI() override;
  void disconnectMemAPI() override;

  virtual double mousePressMoveStart(QMouseEvent* e, double minDeg, double maxDeg, bool absolute);
  virtual double mousePressMoveTrace(QMouseEvent* e);
  virtual int currentIndex() const;
  virtual void mousePressEventInternal(QMouseEvent* e);
  virtual void mouseReleaseEventInternal(QMouseEvent* e);
  virtual void mouseMoveEventInternal(QMouseEvent* e);

  // Publishes the value text (and writes the value when write is set).
  void emitValueChanges(bool write);
  double currentAngleDegrees() const { return Degree(m_currentAngle); }

 signals:
  void mouseEnter();
  void mouseLeave();

 public slots:
  // Every value the knob takes (drag, keys, wheel, scopes, model) goes
  // through this; the switch knob overrides it.
  virtual void setValue(int v);
  virtual void addLine();
  virtual void subtractLine();
  virtual void addPage();
  virtual void subtractPage();
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void reloadMemoryAPIValues();
  void setAltNamedAddress(const QString& address) override;
  void handle_changeAltNamedValue(int);
  void setImageList(const QString& list) override;
  void setMinDegree(double d) { m_minDegree = adjustDegree(d); }
  void setMaxDegree(double d) { m_maxDegree = adjustDegree(d); }
  void setHighPrecision(bool on) { m_highPrecision = on; }
  void setMagnification(double m) { m_magnification = m; }
  void setClockwise(bool on) { m_clockwise = on; }
  void setOpposite(bool on) { m_opposite = on; }
  void setEffective(const QRect& r) { m_effective = r; }
  void setEffectiveScope1(const QRect& r) { m_scopes[0] = r; }
  void setEffectiveScope2(const QRect& r) { m_scopes[1] = r; }
  void setEffectiveScope3(const QRect& r) { m_scopes[2] = r; }
  void setEffectiveScope4(const QRect& r) { m_scopes[3] = r; }
  void changeAltAddressMode(bool on);
  void setSubAddressOffset(int offset) { m_subAddressOffset = offset; }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void sliderChange(SliderChange change) override;

  bool isClickScale(QMouseEvent* e);
  void adjustParams() override;
  static QPointF roundedGlobal(QMouseEvent* e);
  // Steps of a time in samples, in tenths of a millisecond (tableId -7).
  int sampleStep(int steps) const;
  void step(int delta, bool page);
  bool effectiveValid() const {
    return m_effective.left() <= m_effective.right() && m_effective.top() <= m_effective.bottom();
  }

  QRect m_effective;
  double m_minDegree = -135;
  double m_maxDegree = 135;
  bool m_highPrecision = false;
  double m_magnification = 0.25;
  bool m_clockwise = true;
  bool m_opposite = false;
  QRect m_scopes[4];

  int m_ownParameter = -1;
  int m_secondParameter = -1;
  int m_subAddressOffset = 0;
  const int* m_forward = nullptr;  // value table: parameter offset -> position (45 entries)
  const int* m_reverse = nullptr;  // position -> parameter value (43 entries)
  bool m_altModeActive = false;
  bool m_altModeChanged = false;
  bool m_armed = false;
  bool m_tracking = false;
  bool m_pressed = false;
  bool m_fineActive = false;
  bool m_mirroredGrab = false;
  bool m_mouseInside = false;
  bool m_refreshPending = false;

  QPointF m_centre;
  double m_minAngle = 0, m_maxAngle = 0, m_startAngle = 0, m_grabOffset = 0, m_currentAngle = 0;
  QPointF m_lastPoint, m_pointerTip, m_previousPoint;
  bool m_absoluteTracking = false;
};

class CDialSwitch : public CDialHighPrecision {
  Q_OBJECT
  Q_PROPERTY(double offDegree READ offDegree WRITE setOffDegree)
  Q_PROPERTY(int offValue READ offValue WRITE setOffValue)
  Q_PROPERTY(int minIndex READ minIndex WRITE setMinIndex)
 public:
  explicit CDialSwitch(QWidget* parent = nullptr, const char* name = nullptr);
  double offDegree() const { return m_offDegree; }
  int offValue() const { return m_offValue; }
  int minIndex() const { return m_minIndex; }
  bool isOff() const { return m_isOff; }
  // offValue while off, else the slider value.
  int value() const { return m_isOff ? m_offValue : QDial::value(); }
  int regularSteps() const;
  int firstRegular() const;
  int valueForAngle(double degrees) const override;
  int currentIndex() const override;
  double mousePressMoveStart(QMouseEvent* e, double minDeg, double maxDeg, bool absolute) override;
  void mousePressEventInternal(QMouseEvent* e) override;
  void mouseMoveEventInternal(QMouseEvent* e) override;

 public slots:
  void setValue(int v) override;
  void addLine() override;
  void subtractLine() override;
  void addPage() override;
  void subtractPage() override;
  void setOffDegree(double d) { m_offDegree = adjustDegree(d); }
  void setOffValue(int v) { m_offValue = v; }
  void setMinIndex(int i) { m_minIndex = i; }

 protected:
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  bool offBelow() const { return m_minDegree > m_offDegree; }
  bool offAbove() const { return m_offDegree > m_maxDegree; }
  void stepUp(int size);
  void stepDown(int size);
  double m_offDegree = -145;
  int m_offValue = 0;
  int m_minIndex = 4;
  bool m_isOff = false;
};
