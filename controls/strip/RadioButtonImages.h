#pragma once
// The image-strip radio button: checked while its parameter holds onValue,
// writing onValue when the user checks it; siblings under one parent are
// exclusive. CButtonGroup moves focus among its buttons with the arrow keys.
#include <QButtonGroup>
#include <QPixmap>
#include <QRadioButton>

#include "server/MemProxy.h"

class QTimer;

class CRadioButtonImages : public QRadioButton, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QPixmap image READ image WRITE setImage)
  Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
  Q_PROPERTY(int onValue READ onValue WRITE setOnValue)
  Q_PROPERTY(int clickDelay READ clickDelay WRITE setClickDelay)
  Q_PROPERTY(bool clickFixed READ clickFixed WRITE setClickFixed)
  Q_PROPERTY(TTrigger trigger READ trigger WRITE setTrigger)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  enum TTrigger { buttonRelease = 0, buttonPush = 1 };
  Q_ENUM(TTrigger)

  explicit CRadioButtonImages(QWidget* parent = nullptr, const char* name = nullptr);
  ~CRadioButtonImages() override;

  QPixmap image() const { return m_image; }
  int nSubImages() const { return m_nSubImages; }
  int onValue() const { return m_onValue; }
  int clickDelay() const { return m_clickDelay; }
  bool clickFixed() const { return m_clickFixed; }
  TTrigger trigger() const { return m_trigger; }
  bool isPressedLook() const { return m_pressedLook; }
  // The frame to show now; -1 for none.
  int imageIndex() const;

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
  void setImage(const QPixmap& strip);
  void setnSubImages(int n);
  void setOnValue(int v) { m_onValue = v; }
  void setClickDelay(int ms) { m_clickDelay = ms; }
  void setClickFixed(bool on) { m_clickFixed = on; }
  void setTrigger(TTrigger t) { m_trigger = t; }
  void handleStateChanged(bool on);

 protected slots:
  void clickDelayDone();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  void refit();
  void installLook();

  QPixmap m_image;
  int m_nSubImages = 3;
  int m_onValue = 0;
  bool m_pressedLook = false;
  QTimer* m_clickTimer = nullptr;
  int m_clickDelay = 100;
  bool m_clickFixed = false;
  TTrigger m_trigger = buttonRelease;
  int m_offFrame = 0;
  int m_onFrame = 2;
  int m_pressedFrame = 1;
};

class CButtonGroup : public QButtonGroup {
  Q_OBJECT
 public:
  explicit CButtonGroup(QObject* parent = nullptr, const char* name = nullptr);
  // Moves focus (and the check of an exclusive set) to the nearest enabled
  // button in the direction of an arrow key; the buttons are the group's members.
  void moveFocus(int key);
};
