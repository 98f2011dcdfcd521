#pragma once
// The picture toggle: an on/off control drawn from frames of an image list
// and bound to one parameter. Five modes: a horizontal or vertical switch
// that can be dragged and animates between its end frames, a click toggle
// with a pressed picture (Simple), a momentary push button (Push, or a
// cycle through out states), and a toggle that first animates to a tracking
// frame while the mouse is held (Simple2).
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QStringList>

#include "server/MemProxy.h"

class QTimer;

class CToggleControl : public QLabel, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QString imageList READ imageList WRITE setImageList)
  Q_PROPERTY(QString pathPrefix READ pathPrefix WRITE setPathPrefix)
  Q_PROPERTY(operMode operation READ operation WRITE setOperation)
  Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
  Q_PROPERTY(int frameDelay READ frameDelay WRITE setFrameDelay)
  Q_PROPERTY(QPixmap trackingState READ trackingState WRITE setTrackingState)
  Q_PROPERTY(int trackingStateIndex READ trackingStateIndex WRITE setTrackingStateIndex)
  Q_PROPERTY(TMemLinkMode memLinkMode READ memLinkMode WRITE setMemLinkMode)
  Q_PROPERTY(int outStateNum READ outStateNum WRITE setOutStateNum)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  enum operMode { HorizontalSwitch = 0, VerticalSwitch = 1, Simple = 2, Push = 3, Simple2 = 4 };
  Q_ENUM(operMode)
  enum TMemLinkMode { ButtonState = 0, OutState = 1 };
  Q_ENUM(TMemLinkMode)

  explicit CToggleControl(QWidget* parent = nullptr, const char* name = nullptr);

  QString imageList() const { return m_names.join(QLatin1Char(';')); }
  QString pathPrefix() const { return m_prefix; }
  operMode operation() const { return m_operation; }
  int nImageCategories() const { return m_nImageCategories; }
  int frameDelay() const { return m_frameDelay; }
  QPixmap trackingState() const { return m_trackingState; }
  int trackingStateIndex() const { return m_trackingStateIndex; }
  TMemLinkMode memLinkMode() const { return m_memLinkMode; }
  int outStateNum() const { return m_outStateNum; }

  bool getState() const { return m_state; }
  int currentCategory() const { return m_category; }
  int currentFrame() const { return m_frame; }
  int currentOutState() const { return m_outState; }
  // Frames per category: image count / categories (a count below 1 counts as 1).
  int framesPerCategory() const;
  bool isAnimating() const;
  bool isTracking() const;
  int clickedRegion(const QPoint& p) const;
  void updateState(int frame);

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
  void setImageList(const QString& text);
  void setPathPrefix(const QString& prefix);
  void setOperation(operMode mode) { m_operation = mode; }
  void setnImageCategories(int n) { m_nImageCategories = n; }
  void setFrameDelay(int ms) { m_frameDelay = ms; }
  void setTrackingState(const QPixmap& picture) { m_trackingState = picture; }
  void setTrackingStateIndex(int i) { m_trackingStateIndex = i; }
  void setMemLinkMode(TMemLinkMode mode) { m_memLinkMode = mode; }
  void setOutStateNum(int n) { m_outStateNum = n; }
  void setCurrentImage(int category);
  void setState(bool on);
  void toggleState() { setState(!m_state); }
  void setCurrentOutState(int v);
  void toggleOutState();
  void setStateUnderTracking(bool on);
  void animProc();
  void UpdateAnim(int target);
  void animProcToTrackingState();
  void UpdateAnimToTrackingState(int target);

 signals:
  void stateChanged(bool on);
  void pushed();
  void pressed();
  void released();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void reload();
  void refresh();
  // Shows frame f of the current category; false when there is no such picture.
  bool showFrame(int f);
  void animateTo(bool on);
  void writeOutState();

  QStringList m_names;
  QString m_prefix;
  QList<QPixmap> m_images;
  int m_category = 0;
  bool m_state = false;
  bool m_dragging = false;
  operMode m_operation = HorizontalSwitch;
  QPixmap m_trackingState;
  int m_nImageCategories = 1;
  int m_region = 0;
  QTimer* m_animTimer = nullptr;
  int m_animTarget = 0;
  int m_frame = 0;
  int m_frameDelay = 50;
  int m_trackingStateIndex = 0;
  QTimer* m_trackTimer = nullptr;
  int m_trackTarget = 0;
  TMemLinkMode m_memLinkMode = ButtonState;
  int m_outStateNum = 2;
  int m_outState = 0;
  // Simple2 held from off told the parameter "on" ahead of the state: the
  // model's echo of that write does not turn the state on before the release.
  bool m_heldOn = false;
};
