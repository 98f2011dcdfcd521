/*
 * Declares a slider widget that ties a value to a thumb position and to a frame of a picture
 * strip, and that is a QAbstractSlider and a memory proxy at once. The base class keeps range,
 * steps and value, while tracking, orientation and tick settings live here in separate fields.
 * Pointer, wheel and key input enters through the event handlers, memory data through process().
 * The conversions between value, position and frame are virtual, so CFaderTune changes the mapping
 * by overriding those three and inherits the input and paint handlers.
 */
#pragma once
// The image fader: every frame of one strip is a complete picture of the
// fader at one position, the frame follows the value, and an invisible
// thumb rectangle moving along a travel rectangle is what the mouse grabs.
// Shift on the thumb makes one fine step per move, the middle button jumps
// the thumb to the pointer, the right button ends a drag. CFaderTune splits
// travel and strip at a centre value.
#include <QAbstractSlider>
#include <QPixmap>
#include <QRect>

#include "controls/Slider.h"
#include "server/MemProxy.h"

// QAbstractSlider has to stay first in the base list, because moc requires the QObject-derived
// base there. Several members below reuse names of non-virtual QAbstractSlider members, so a call
// through a QAbstractSlider pointer reaches the base's version and not the one declared here.
class CFaderImages : public QAbstractSlider, public NS_Utilities::TStateCounter, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(int minValue READ minimum WRITE setMinimum)
  Q_PROPERTY(int maxValue READ maximum WRITE setMaximum)
  Q_PROPERTY(int lineStep READ singleStep WRITE setSingleStep)
  Q_PROPERTY(int pageStep READ pageStep WRITE setPageStep)
  Q_PROPERTY(int value READ value WRITE setValue)
  Q_PROPERTY(bool tracking READ tracking WRITE setTracking)
  Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)
  Q_PROPERTY(TickSetting tickmarks READ tickmarks WRITE setTickmarks)
  Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval)
  Q_PROPERTY(QPixmap thumbImage READ thumbImage WRITE setThumbImage)
  Q_PROPERTY(bool flipValues READ flipValues WRITE setFlipValues)
  Q_PROPERTY(int tableId READ tableId WRITE setTableId)
  Q_PROPERTY(QRect slider READ slider WRITE setSlider)
  Q_PROPERTY(QRect sliderRange READ sliderRange WRITE setSliderRange)
  Q_PROPERTY(bool highPrecisionFlag READ highPrecisionFlag WRITE setHighPrecisionFlag)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  // The values work as bits: Both (3) is Above (1) with Below (2). Left and Right are aliases, so
  // a vertical fader's Left compares equal to Above.
  enum TickSetting { NoMarks = 0, Above = 1, Left = Above, Below = 2, Right = Below, Both = 3 };
  Q_ENUM(TickSetting)

  explicit CFaderImages(QWidget* parent = nullptr, const char* name = nullptr);
  ~CFaderImages() override;

  bool tracking() const { return m_tracking; }
  Qt::Orientation orientation() const { return m_orientation; }
  TickSetting tickmarks() const { return m_tickmarks; }
  int tickInterval() const { return m_tickInterval; }
  QPixmap thumbImage() const { return m_thumbImage; }
  bool flipValues() const { return m_flipValues; }
  int tableId() const { return m_tableId; }
  QRect slider() const { return m_slider; }
  QRect sliderRange() const { return m_sliderRange; }
  bool highPrecisionFlag() const { return m_highPrecisionFlag; }
  int currentFrame() const { return m_currentFrame; }
  int position() const { return m_position; }
  bool isDragging() const { return m_state == 1; }
  bool fineActive() const { return m_fineActive; }
  // Frames in the strip; 0 without one.
  int frameCount() const;
  // The frame drawn for the current value; -1 for none.
  virtual int frameForValue() const;
  // The parameter value of a slider value and back (flip).
  int flip(int v) const;
  int available() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // TMemProxy
  void connectMemAPI() override;
  // The qualified call is needed here and in the similar forwards below: an unqualified one would
  // resolve to this override and recurse without end.
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }

  virtual QRect sliderRect() const;
  virtual void setOrientation(Qt::Orientation o);
  // Changes only the flag of this class; QAbstractSlider::hasTracking() reads the base's own flag
  // and does not follow it.
  virtual void setTracking(bool on) { m_tracking = on; }
  virtual void setPalette(const QPalette& p) { QWidget::setPalette(p); }
  virtual void setTickmarks(TickSetting t);
  virtual void setTickInterval(int i);
  virtual int positionFromValue(int v) const;
  virtual int getSlideLength() const;
  virtual int getSlideThickness() const;
  virtual void polish() { ensurePolished(); }
  virtual int valueFromPosition(int p) const;

 signals:
  // These declarations hide the QAbstractSlider signals of the same names, so a connection made
  // with a member pointer of this class attaches to these and not to the base's.
  void valueChanged(int);
  void sliderPressed();
  void sliderMoved(int);
  void sliderReleased();
  void alternativeDisplayBegin();
  void alternativeDisplayEnd();
  void textualValueChange(QString);
  // Overloads sliderMoved(int), so a connection by member pointer has to select the signature, for
  // example with qOverload.
  void sliderMoved(QPoint);
  void mouseEnter();
  void mouseLeave();

 public slots:
  // Virtual here but not in QAbstractSlider: subclasses can override it, yet code holding a base
  // pointer still calls the base's slot.
  virtual void setValue(int v);
  void addStep();
  void subtractStep();
  void addLine();
  void subtractLine();
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues();
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  // Like the plain setters for the rectangles, table id and precision flag, this only stores its
  // argument; no repaint is scheduled.
  void setThumbImage(const QPixmap& p) { m_thumbImage = p; }
  void setFlipValues(bool on);
  void setTableId(int id) { m_tableId = id; }
  void setSlider(const QRect& r) { m_slider = r; }
  void setSliderRange(const QRect& r) { m_sliderRange = r; }
  void setHighPrecisionFlag(bool on) { m_highPrecisionFlag = on; }

 protected:
  // QAbstractSlider calls this itself after a change of range, steps, orientation or value, so
  // changes made through base members arrive here too.
  void sliderChange(SliderChange change) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  // Picks the coordinate along the travel axis. Qt's y grows downwards, so on a vertical fader a
  // larger result means lower on the screen.
  int coordinate(const QPoint& p) const { return m_orientation == Qt::Horizontal ? p.x() : p.y(); }
  void moveSlider(int p);
  void reallyMoveSlider(int p);
  void endDrag();
  void fineStep(const QPoint& p);
  void drawFrame(QPainter& p, int frame);
  // The style's conversions, 64-bit safe for an empty or huge span.
  static int stylePosition(qint64 lo, qint64 hi, qint64 v, int span);
  // The bounds are 64-bit because the distance between two ints may not fit an int: from
  // -2147483648 to 2147483647 it is 4294967295.
  static int styleValue(qint64 lo, qint64 hi, int pos, int span);

  // Separate from the orientation kept inside QAbstractSlider; orientation() of this class reads
  // this field.
  Qt::Orientation m_orientation = Qt::Vertical;
  int m_position = 0;
  int m_lastValue = 0;
  int m_grabOffset = 0;
  // The value 1 means that a drag is running, which is what isDragging() tests; a new widget
  // starts at 0.
  int m_state = 0;
  bool m_tracking = true;
  int m_tickOffset = 0;
  TickSetting m_tickmarks = NoMarks;
  int m_tickInterval = 0;
  QPixmap m_thumbImage;
  bool m_flipValues = false;
  int m_tableId = 5;
  bool m_reloadPending = false;
  // 13 wide and 17 high. QRect's right() and bottom() are inclusive, so they give 12 and 16 for
  // this default.
  QRect m_slider{0, 0, 13, 17};
  QRect m_sliderRange;
  bool m_highPrecisionFlag = true;
  int m_currentFrame = 0;
  bool m_fineActive = false;
  int m_fineBase = 0;
  QPoint m_lastPosition;
  double m_fineValue = 0;
  bool m_pressedOnThumb = false;
  int m_thumbGrab = 0;
  bool m_pointerOnThumb = false;
};

class CFaderTune : public CFaderImages {
  Q_OBJECT
  Q_PROPERTY(int center READ centerPoint WRITE setcenterPoint)
 public:
  enum LeftRightSlider { Lower = 0, Upper = 1 };
  explicit CFaderTune(QWidget* parent = nullptr, const char* name = nullptr);
  int centerPoint() const { return m_center; }
  // Stores the centre as given: it is neither clamped to minimum and maximum nor followed by a
  // repaint.
  void setcenterPoint(int c) { m_center = c; }
  int frameForValue() const override;
  int positionFromValue(int v) const override;
  // Has to stay the inverse of positionFromValue(), apart from rounding; change one and the other
  // must follow.
  int valueFromPosition(int p) const override;
  void connectMemAPI() override { CFaderImages::connectMemAPI(); }

 private:
  // The 64-bit parameters let callers pass differences that overflow an int, such as 2147483647
  // minus a centre of -1.
  int halfPosition(qint64 x, qint64 lo, qint64 hi) const;
  int halfValue(int p, qint64 base, qint64 lo, qint64 hi) const;
  int m_center = 0;
};
