#pragma once
// A column of AUX send level bars in one widget. Each bar is an invisible
// child binding (CAuxChild) for one send level, coloured by the send's on and
// pre-fader switches; the zone left of a bar toggles the send's on switch.
// The composite itself binds to nothing: it addresses, lays out, paints and
// dispatches the mouse to its bars.
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "server/MemProxy.h"

class CCompositeAux;
class CSimpleNotifier;

class CAuxChild : public QObject, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  explicit CAuxChild(CCompositeAux* composite);
  ~CAuxChild() override;

  CCompositeAux* composite() const;
  CSimpleNotifier* onSwitch() const { return m_onSwitch; }
  QRect rect() const { return m_rect; }
  void setRect(const QRect& r) { m_rect = r; }
  int value() const { return m_value; }
  int state() const { return m_state; }
  bool isTracking() const { return m_tracking; }
  void stopTracking() { m_tracking = false; }
  // 2 x (on switch & 1) + (pre switch & 1); 2 while unbound.
  int stateNumber() const;
  int ValueFromPosition(int x) const;
  int PositionFromValue(int value) const;
  void SetValue(int value);

  void mousePressEvent(class QMouseEvent* e);
  void mouseMoveEvent(class QMouseEvent* e);
  void mouseReleaseEvent(class QMouseEvent* e);
  void paintEventPrimitive(class QPainter& painter);

  // TMemProxy
  void connectMemAPI() override;
  void disconnectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  int minValue() const { return m_min; }
  int maxValue() const { return m_max; }

 private:
  int barWidth() const;
  QRect m_rect;
  int m_value = 0;
  int m_min = 0;
  int m_max = 1;
  int m_state = -1;
  bool m_tracking = false;
  CSimpleNotifier* m_onSwitch = nullptr;
};

class CCompositeAux : public QWidget, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QPixmap thumbImage READ thumbImage WRITE setThumbImage)
  Q_PROPERTY(QPixmap offPreFader READ offPreFader WRITE setOffPreFader)
  Q_PROPERTY(QPixmap onPreFader READ onPreFader WRITE setOnPreFader)
  Q_PROPERTY(QPixmap offPostFader READ offPostFader WRITE setOffPostFader)
  Q_PROPERTY(int tableId READ tableId WRITE setTableId)
  Q_PROPERTY(int numChildren READ numChildren WRITE setNumChildren)
  Q_PROPERTY(int headerSpace READ headerSpace WRITE setHeaderSpace)
  Q_PROPERTY(int separation READ separation WRITE setSeparation)
  Q_PROPERTY(int childIndexStart READ childIndexStart WRITE setChildIndexStart)
  Q_PROPERTY(QString altNamedAddress READ altNamedAddress WRITE setAltNamedAddress)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  enum { kSwitchZoneWidth = 10 };

  explicit CCompositeAux(QWidget* parent = nullptr, const char* name = nullptr);
  ~CCompositeAux() override;

  QPixmap thumbImage() const { return m_thumb; }
  QPixmap offPreFader() const { return m_offPre; }
  QPixmap onPreFader() const { return m_onPre; }
  QPixmap offPostFader() const { return m_offPost; }
  int tableId() const { return m_tableId; }
  int numChildren() const { return m_numChildren; }
  int headerSpace() const { return m_headerSpace; }
  int separation() const { return m_separation; }
  int childIndexStart() const { return m_childIndexStart; }
  QString altNamedAddress() const { return m_altNamedAddress; }
  QList<CAuxChild*> bars() const;
  CAuxChild* trackedBar() const { return m_tracked; }
  int zoneFlag() const { return m_zone; }
  // The picture of a state number (0 off/post, 1 off/pre, 2 on/post, 3 on/pre).
  QPixmap statePicture(int state) const;
  // The bar at a local position; zone receives the bar's list position (from
  // 1) when the position lies in its switch zone, else 0.
  CAuxChild* childAtPosition(const QList<QObject*>& list, const QPointF& pos, int& zone) const;
  int available() const { return width(); }
  QPixmap lookupPixmapInCache() const { return QPixmap(); }

  // TMemProxy
  void connectMemAPI() override {}
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  void parseSymbolicAddress() override;
  virtual void polish() { ensurePolished(); }
  TMemProxy* realMemoryProxy(QMouseEvent* e) override;

 public slots:
  void process(const UINT8*, int, UInt32) override {}
  void setNamedAddress(const QString& address) override;
  void reloadMemoryAPIValues() {}
  void applyConnection(int strip) override;
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void setAltNamedAddress(const QString& s) { m_altNamedAddress = s; }
  void setThumbImage(const QPixmap& pm);
  void setOffPreFader(const QPixmap& pm);
  void setOnPreFader(const QPixmap& pm);
  void setOffPostFader(const QPixmap& pm);
  void setTableId(int value) { m_tableId = value; }
  void setNumChildren(int num);
  void setHeaderSpace(int num);
  void setSeparation(int num);
  void setChildIndexStart(int num);
  void layout();
  void valueChange(int v);

 signals:
  void alternativeDisplayBegin();
  void alternativeDisplayEnd();
  void textualValueChange(const QString& text);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void repaintScreenPrimitive(class QPainter& painter, const QRect& rect);
  // Runs the hit test of a mouse position over the direct children and
  // keeps its zone result.
  CAuxChild* hitTest(QMouseEvent* e);

  QPixmap m_offPost, m_offPre, m_thumb, m_onPre;
  int m_tableId = 5;
  int m_zoneWidth = kSwitchZoneWidth;
  int m_headerSpace = 0;
  int m_separation = 8;
  int m_zone = 0;
  QPointer<CAuxChild> m_tracked;
  int m_numChildren = 0;
  int m_childIndexStart = 1;
  QString m_altNamedAddress;
  // The composite ends each alternative display it began.
  bool m_displayBegun = false;
};
