#pragma once
// The response of the 31-band graphic EQ as vertical bars over a background
// picture: each band adds a stored bell, chosen by its gain, into a
// 271-point curve drawn up or down from a zero line. It copies, pastes and
// resets the 31 band gains as one control (the window's undo snapshot and its
// flat command).
#include <QPixmap>
#include <QWidget>

#include "graphs/CurveMath.h"
#include "server/MemProxy.h"

class CGEQCurve : public QWidget, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QPixmap m_imageBgnd READ backgroundPicture WRITE setBackgroundPicture)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  enum { kFirstGain = 4, kLastGain = 34, kLimitType = 35 };

  explicit CGEQCurve(QWidget* parent = nullptr, const char* name = nullptr);
  ~CGEQCurve() override;

  // TMemProxy
  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  void disconnectMemAPI() override;

  QSize sizeHint() const override;
  // The background picture; without one the widget shows its erased rectangle.
  QPixmap backgroundPicture() const { return m_imageBgnd; }
  void setBackgroundPicture(const QPixmap& picture);
  // The curve (1/512 dB) of the last drawing.
  const qint16* curve() const { return m_curve; }

  // Adds the 31 band gains into the curve within the limits; draws the bars.
  void lcd_GEQGrfGainDataAdd(int upper, int lower);
  void lcd_GEQGraphDraw(int limitType, class QPainter& painter);

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  int readParam(int param) const;

  qint16 m_curve[NS_Curves::kGeqPoints] = {};
  QPixmap m_imageBgnd;
};
