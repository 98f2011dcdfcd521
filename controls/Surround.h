#pragma once
// The surround panner: a marker dragged over a square field; its position
// (X, Y), each -63..63, lives in two parameters of the bound element and is
// written as one batch while the marker moves. Publishes the position as a
// point and as a short text ("L20 C") for a label beside it.
#include <QBasicTimer>
#include <QPixmap>
#include <QVector>
#include <QWidget>

#include "server/MemProxy.h"

class CSurround : public QWidget, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QPixmap pixmapBgnd READ pixmapBgnd WRITE setPixmapBgnd)
  Q_PROPERTY(QPixmap pixmapMain READ pixmapMain WRITE setPixmapMain)
  Q_PROPERTY(QPixmap pixmapGhst READ pixmapGhst WRITE setPixmapGhst)
  Q_PROPERTY(surrKind surroundKind READ surroundKind WRITE setSurroundKind)
  Q_PROPERTY(int ghosts READ ghosts WRITE setGhosts)
  Q_PROPERTY(int interval READ interval WRITE setInterval)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  // InChSurr: parameters 5 (X) and 6 (front-positive Y); FxSurr: the bound
  // parameter n (X + 63) and n + 1 (Y + 63).
  enum surrKind { InChSurr = 0, FxSurr = 1 };
  Q_ENUM(surrKind)
  enum { kLimit = 63, kMaxGhosts = 31 };

  explicit CSurround(QWidget* parent = nullptr, const char* name = nullptr);

  QPixmap pixmapBgnd() const { return m_imageBgnd; }
  QPixmap pixmapMain() const { return m_imageMain; }
  QPixmap pixmapGhst() const { return m_imageGhst; }
  surrKind surroundKind() const { return m_kind; }
  int ghosts() const { return m_maxGhosts; }
  int interval() const { return m_interval; }

  // The current position and the trail (newest last).
  QPoint position() const { return m_points[0]; }
  QVector<QPoint> trail() const { return m_points.mid(1, m_trailCount); }
  bool isDragging() const { return m_dragging; }
  QSize travelRange() const { return m_travel; }
  // Logical units per pixel; 0 on an axis without travel.
  double scaleX() const { return m_scaleX; }
  double scaleY() const { return m_scaleY; }
  // The parameters that hold X and Y for the binding.
  int xParam() const { return m_kind == FxSurr ? int(m_param) : 5; }
  int yParam() const { return m_kind == FxSurr ? int(m_param) + 1 : 6; }

  QPoint translateToUIspace(const QPoint& logical) const;
  QPoint translateFromUIspace(int a, int b) const;
  QPoint calcOrigin(int i) const;
  QPoint scrnPos2LogicalPos(const QPoint& screen) const;
  // The text published for a position: "L20 C", "C C", "R5 F63".
  static QString positionText(const QPoint& p);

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
  // Publishes the current position again (point and text) without writing it.
  void emitValueChanges();
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void setPixmapBgnd(const QPixmap& picture);
  void setPixmapMain(const QPixmap& picture);
  void setPixmapGhst(const QPixmap& picture);
  void setGhosts(int n);
  void setInterval(int ms) { m_interval = ms; }
  void setSurroundKind(surrKind kind) { m_kind = kind; }
  virtual void hide() { QWidget::hide(); }
  void setVisible(bool visible) override { QWidget::setVisible(visible); }

 signals:
  void positionChange(const QPoint& position);
  void textualPositionChange(const QString& text);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

 private:
  void reAdjust();
  QPoint positionAt(const QPointF& mouse) const;
  void moveTo(const QPoint& p);
  void emitValueChanged();
  void writeBatch(int xValue, int yValue);
  void feedTrail();
  QSize markerSize() const;

  QPixmap m_imageBgnd, m_imageMain, m_imageGhst;
  surrKind m_kind = InChSurr;
  int m_maxGhosts = 0;
  int m_interval = 50;
  // Point 0 is the position; 1..m_trailCount the trail, oldest first.
  QVector<QPoint> m_points{QPoint(0, 0)};
  int m_trailCount = 0;
  int m_countdown = 0;
  QBasicTimer m_trailTimer;
  QSize m_half{0, 0};
  QSize m_travel{15, 15};
  double m_scaleX = 127.0 / 15;
  double m_scaleY = 127.0 / 15;
  bool m_dragging = false;
};
