#pragma once
// The slider base of the fader: a QAbstractSlider that keeps its own thumb
// geometry, drag and paging state, wheel and keyboard handling, and leaves
// the thumb's law and picture to virtual operations of the subclass.
#include <QAbstractSlider>
#include <QPointer>

#include "server/Utilities.h"

class QTimer;

class CSlider : public QAbstractSlider, public NS_Utilities::TStateCounter {
  Q_OBJECT
  Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
  Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
  Q_PROPERTY(int lineStep READ lineStep WRITE setLineStep)
  Q_PROPERTY(int pageStep READ pageStep WRITE setPageStep)
  Q_PROPERTY(int value READ value WRITE setValue)
  Q_PROPERTY(bool tracking READ tracking WRITE setTracking)
  Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)
  Q_PROPERTY(TickSetting tickmarks READ tickmarks WRITE setTickmarks)
  Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval)
 public:
  enum TickSetting { NoMarks = 0, Above = 1, Left = 1, Below = 2, Right = 2, Both = 3 };
  Q_ENUM(TickSetting)
  enum EDragState { eIdle = 0, eDragging = 1, ePagingUp = 2, ePagingDown = 3 };
  // Paging: the first repeat after the press, then the period.
  enum { kPagingDelayMs = 300, kPagingRepeatMs = 100 };

  explicit CSlider(QWidget* parent = nullptr, const char* name = nullptr);
  CSlider(Qt::Orientation orientation, QWidget* parent = nullptr, const char* name = nullptr);
  CSlider(int minValue, int maxValue, int pageStep, int value, Qt::Orientation orientation,
          QWidget* parent = nullptr, const char* name = nullptr);
  ~CSlider() override;

  int minValue() const { return minimum(); }
  int maxValue() const { return maximum(); }
  int lineStep() const { return singleStep(); }
  int value() const { return QAbstractSlider::value(); }
  bool tracking() const { return m_tracking; }
  Qt::Orientation orientation() const { return QAbstractSlider::orientation(); }
  TickSetting tickmarks() const { return m_ticks; }
  int tickInterval() const { return m_tickInterval; }
  void setMinValue(int v) { setMinimum(v); }
  void setMaxValue(int v) { setMaximum(v); }
  void setLineStep(int v) { setSingleStep(v); }
  void setPageStep(int v) { QAbstractSlider::setPageStep(v); }

  virtual void setOrientation(Qt::Orientation orientation);
  virtual void setTracking(bool on) { m_tracking = on; }
  virtual void setPalette(const QPalette& palette) { QWidget::setPalette(palette); }
  virtual QRect sliderRect() const;
  virtual void setTickmarks(TickSetting ticks);
  virtual void setTickInterval(int interval);
  // Converts between model values and Qt values (both directions).
  virtual int applyFlipedTransformation(int value) const = 0;
  virtual int getSlideLength() const;
  virtual int getSlideThickness() const;
  virtual int available() const;
  virtual int tableId() const = 0;
  virtual int positionFromValue(int value) const;
  virtual int valueFromPosition(int position) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  int thumbPosition() const { return m_thumbPos; }
  int trackedValue() const { return m_trackedValue; }
  int dragState() const { return m_state; }
  int startValue() const { return m_startValue; }
  QTimer* repeatTimer() const { return m_repeatTimer; }
  // Whether the slider is bound to a parameter; bound sliders neither page
  // nor snap back.
  virtual bool isBoundSlider() const { return false; }
  // The pixel along the groove: x for a horizontal slider, y otherwise.
  int goodPart(const QPoint& p) const { return orientation() == Qt::Horizontal ? p.x() : p.y(); }

 public slots:
  virtual void setValue(int value);
  void addStep();
  void subtractStep();
  void addLine();
  void subtractLine();

 signals:
  void alternativeDisplayBegin();
  void alternativeDisplayEnd();

 protected:
  void sliderChange(SliderChange change) override;
  // Moves the thumb when the value's position differs (after a range change).
  void rangeChange();
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  class QStyleOptionSlider styleOption() const;
  bool rightToLeft() const;

 private slots:
  void repeatTimeout();

 private:
  void init(Qt::Orientation orientation);
  void reallyMoveSlider(int newPos);
  void moveSlider(int pos);
  void resetState();
  void updateTickOffset();

  int m_startValue = 0;
  QTimer* m_repeatTimer = nullptr;
  int m_thumbPos = 0;
  int m_trackedValue = 0;
  int m_clickOffset = 0;
  int m_state = eIdle;
  bool m_tracking = true;
  int m_tickOffset = 0;
  TickSetting m_ticks = NoMarks;
  int m_tickInterval = 0;
};
