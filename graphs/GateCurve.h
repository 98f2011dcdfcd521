#pragma once
// The static transfer curve of an input channel's gate: output against input
// level from -72 to +18 dB, one pixel per dB from the top left corner, from
// the gate's threshold, range and type (GATE or DUCKING). A display only.
#include <QWidget>

#include "server/MemProxy.h"

class CGateCurve : public QWidget, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  // Parameters of the gate element beside the bound threshold.
  enum { kType = 5, kRange = 7 };

  explicit CGateCurve(QWidget* parent = nullptr, const char* name = nullptr);
  ~CGateCurve() override;

  // TMemProxy
  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  void disconnectMemAPI() override;

  QSize sizeHint() const override;
  int threshold() const { return m_threshold; }
  int range() const { return m_range; }
  int type() const { return m_type; }

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  int m_threshold = 0, m_thresholdMin = 0, m_thresholdMax = 0;
  int m_range = 0, m_rangeMin = 0, m_rangeMax = 0;
  int m_type = 0;
};
