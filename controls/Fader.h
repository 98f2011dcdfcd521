#pragma once
// The channel fader: a CSlider bound to one parameter, drawn as one thumb
// picture sliding along the widget, moving with the console's fader law and
// optionally upside down (flip).
#include <QElapsedTimer>
#include <QPixmap>

#include "controls/Slider.h"
#include "server/MemProxy.h"

class CFader : public CSlider, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QPixmap thumbImage READ thumbImage WRITE setThumbImage)
  Q_PROPERTY(bool flipValues READ flipValues WRITE setFlipValues)
  Q_PROPERTY(int tableId READ tableId WRITE setTableId)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  // The placeholder range until the first refresh reads the parameter's.
  enum : int { kPlaceholderMin = int(0xDEADBEAF), kPlaceholderMax = 0x7EADBEEF };

  explicit CFader(QWidget* parent = nullptr, const char* name = nullptr);
  ~CFader() override;

  QPixmap thumbImage() const { return m_thumb; }
  bool flipValues() const { return m_flip; }

  // CSlider
  QRect sliderRect() const override;
  int applyFlipedTransformation(int value) const override;
  int getSlideLength() const override;
  int getSlideThickness() const override;
  int available() const override;
  int tableId() const override { return m_tableId; }
  int positionFromValue(int value) const override;
  int valueFromPosition(int position) const override;
  bool isBoundSlider() const override;
  QSize sizeHint() const override;

  // TMemProxy
  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  virtual void polish() { ensurePolished(); }

  // The picture of the present thumb position over the parent's background.
  QPixmap renderPicture() const;

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues();
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void setThumbImage(const QPixmap& picture) { m_thumb = picture; }
  void setFlipValues(bool on);
  void setTableId(int id) { m_tableId = id; }

 signals:
  void textualValueChange(const QString& text);

 protected:
  void sliderChange(SliderChange change) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override { CSlider::focusInEvent(e); }
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void drawLayers(class QPainter& painter) const;
  // Renders the picture of the current thumb position and installs it as the
  // palette's background brush.
  void installPicture();

  QPixmap m_thumb;
  bool m_flip = false;
  int m_tableId = 5;
  bool m_force = false;
  // A shown fader installs its picture once its value has rested for a
  // moment (kPictureRestMs), not for every value of a ride; a hidden one at once.
  // The timer runs at most once per rest: a change during a ride only notes
  // its time, and the timer waits out the rest from the last change.
  enum { kPictureRestMs = 50 };
  class QTimer* m_pictureTimer = nullptr;
  QElapsedTimer m_lastChange;
  bool m_installing = false;
};
