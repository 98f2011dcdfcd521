#pragma once
// The AUX send slider: a thin horizontal bar bound to one parameter, showing
// its value by revealing a thumb picture from the left, set by pressing and
// dragging anywhere along the bar.
#include <QAbstractSlider>
#include <QPixmap>

#include "server/MemProxy.h"

namespace NS_AuxBar {
// A bar's picture as a disabled bar shows it: each pixel a dim grey of its own lightness, its
// alpha kept, so the bar still shows its level but no longer reads as live.
QPixmap greyed(const QPixmap& picture);
}  // namespace NS_AuxBar

class CAux : public QAbstractSlider, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
  Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
  Q_PROPERTY(QPixmap thumbImage READ thumbImage WRITE setThumbImage)
  Q_PROPERTY(int tableId READ tableId WRITE setTableId)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  explicit CAux(QWidget* parent = nullptr, const char* name = nullptr);
  ~CAux() override;

  int minValue() const { return minimum(); }
  int maxValue() const { return maximum(); }
  QPixmap thumbImage() const { return m_thumb; }
  int tableId() const { return m_tableId; }
  bool isDragging() const { return m_drag; }
  int available() const { return width(); }
  // The value of a bar x coordinate and the bar length of a value.
  int valueFromX(int x) const;
  int barLength(int value) const;
  QString classifyState() const;
  QPixmap lookupPixmapInCache() const;

  // TMemProxy
  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  virtual void polish() { ensurePolished(); }

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void setMinValue(int v) { setMinimum(v); }
  void setMaxValue(int v) { setMaximum(v); }
  void setThumbImage(const QPixmap& picture);
  void setTableId(int value) { m_tableId = value; }

 signals:
  void alternativeDisplayBegin();
  void alternativeDisplayEnd();
  void textualValueChange(const QString& text);
  void pixmapValueChange(const QPixmap& picture);

 protected:
  void sliderChange(SliderChange change) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void repaintScreenPrimitive(class QPainter& painter, const QRect& rect) const;
  int xOf(QMouseEvent* e) const;

  QPixmap m_thumb;
  QPixmap m_greyThumb;  // the thumb greyed, shown while the bar is disabled
  int m_tableId = 5;
  bool m_drag = false;
  bool m_text = false;
};
