#pragma once
// The picture radio button: drawn from an off, an on and a pressed picture
// and bound to one parameter. Several on one parameter form a choice; each
// carries the value it stands for (onValue), is checked while the parameter
// holds it and writes it when the user checks it. After a click the pressed
// picture stays for a short delay, during which presses are ignored.
#include <QPixmap>
#include <QRadioButton>

#include "server/MemProxy.h"

class QTimer;

class CRadioButton : public QRadioButton, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QPixmap offState READ offState WRITE setOffState)
  Q_PROPERTY(QPixmap trackingState READ trackingState WRITE setTrackingState)
  Q_PROPERTY(QPixmap onState READ onState WRITE setOnState)
  Q_PROPERTY(int onValue READ onValue WRITE setOnValue)
  Q_PROPERTY(int clickDelay READ clickDelay WRITE setClickDelay)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  explicit CRadioButton(QWidget* parent = nullptr, const char* name = nullptr);

  QPixmap offState() const { return m_off; }
  QPixmap trackingState() const { return m_tracking; }
  QPixmap onState() const { return m_on; }
  int onValue() const { return m_onValue; }
  int clickDelay() const { return m_clickDelay; }
  bool isPressedLook() const { return m_pressed; }
  // The picture drawn now.
  QPixmap currentPicture() const;

  // TMemProxy
  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void setOffState(const QPixmap& picture);
  void setTrackingState(const QPixmap& picture) { m_tracking = picture; }
  void setOnState(const QPixmap& picture) { m_on = picture; }
  void setOnValue(int v) { m_onValue = v; }
  void setClickDelay(int ms) { m_clickDelay = ms; }
  void handleStateChanged(bool checked);
  void clickDelayDone();

 protected:
  bool hitButton(const QPoint& pos) const override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  QPixmap m_off, m_tracking, m_on;
  int m_onValue = 0;
  bool m_pressed = false;
  QTimer* m_clickTimer = nullptr;
  int m_clickDelay = 100;
};
