#pragma once
// The static transfer curve of a channel's dynamics processor (compressor,
// expander and the two compander types): output against input level from
// -72 to +18 dB on both axes, from the threshold, gain, knee, ratio and type
// of one compressor element. A display only: it never writes.
#include <QPixmap>
#include <QWidget>

#include "graphs/CurveMath.h"
#include "server/MemProxy.h"

class CCompCurve : public QWidget, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  // Parameters of the compressor element beside the bound threshold.
  enum { kType = 3, kRatio = 6, kGain = 7, kKnee = 8 };

  explicit CCompCurve(QWidget* parent = nullptr, const char* name = nullptr);
  ~CCompCurve() override;

  // TMemProxy
  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  void disconnectMemAPI() override;
  virtual void polish() { ensurePolished(); }

  QSize sizeHint() const override;
  QString classifyState() const;
  const NS_Curves::TCompValues& values() const { return m_values; }
  // The picture under the curve. A window may set one; without it the first
  // drawing captures the widget's background.
  QPixmap backgroundPicture() const { return m_background; }
  void setBackgroundPicture(const QPixmap& picture);
  // The current look, rebuilt when a value or the size changed since the last one.
  QPixmap picture();
  // How many times the look was rebuilt.
  int rebuildCount() const { return m_rebuilds; }

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void repaintScreenPrimitive(class QPainter& painter);
  void invalidate();

  NS_Curves::TCompValues m_values;
  QPixmap m_background;
  QPixmap m_picture;
  bool m_stale = true;
  int m_rebuilds = 0;
};
