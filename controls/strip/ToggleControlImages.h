/*
 * Joins a label with the memory proxy that binds its value, and keeps the settings, the press
 * state and the two run timers. Setting the strip, the frame count or the current category redraws
 * at once, while the other look settings are only stored; a new number of categories, for one,
 * shows at the next redraw. The mouse handlers and timer slots work on the same position and
 * state, which makes the order of their calls matter.
 */
#pragma once
// The multi-state image switch: a strip of one or more animation runs from
// off to on, used as a lever dragged across its frames (horizontal or
// vertical switch), a click toggle with a frame animation, a momentary key,
// or a key that steps a multi-valued parameter through its out states.
#include <QLabel>
#include <QPixmap>
#include <QRect>

#include "server/MemProxy.h"

class QTimer;

class CToggleControlImages : public QLabel, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QPixmap image READ image WRITE setImage)
  Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
  Q_PROPERTY(QRect effective READ effective WRITE setEffective)
  Q_PROPERTY(operMode operation READ operation WRITE setOperation)
  Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
  Q_PROPERTY(int frameDelay READ frameDelay WRITE setFrameDelay)
  Q_PROPERTY(QPixmap trackingState READ trackingState WRITE setTrackingState)
  Q_PROPERTY(int trackingStateIndex READ trackingStateIndex WRITE setTrackingStateIndex)
  Q_PROPERTY(TMemLinkMode memLinkMode READ memLinkMode WRITE setMemLinkMode)
  Q_PROPERTY(int outStateNum READ outStateNum WRITE setOutStateNum)
  Q_PROPERTY(bool swReverse READ swReverse WRITE setSWReverse)
  Q_PROPERTY(bool turnoverOrder READ turnoverOrder WRITE setTurnoverOrder)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  // The two switches follow the drag. Simple and Simple2 run to the other state on release, and
  // Simple2 also runs to its tracking frame while held. Push is on only as long as the button is
  // down.
  enum operMode { HorizontalSwitch = 0, VerticalSwitch = 1, Simple = 2, Push = 3, Simple2 = 4 };
  Q_ENUM(operMode)
  enum TMemLinkMode { ButtonState = 0, OutState = 1 };
  Q_ENUM(TMemLinkMode)

  explicit CToggleControlImages(QWidget* parent = nullptr, const char* name = nullptr);
  ~CToggleControlImages() override;

  operMode operation() const { return m_operation; }
  TMemLinkMode memLinkMode() const { return m_linkMode; }
  bool swReverse() const { return m_swReverse; }
  bool turnoverOrder() const { return m_turnover; }
  int currentOutState() const { return m_outState; }
  // Counted over the whole strip, unlike position(), which counts within one run; -1 after a
  // redraw that found no full run.
  int shownFrame() const { return m_shownFrame; }
  int position() const { return m_position; }
  // Frames per run: nSubImages / nImageCategories, counting fewer than one
  // category as one; 0 when the strip has fewer frames than runs.
  int framesPerRun() const;
  // The switch region of a point (switch operations).
  int clickedRegion(const QPoint& p) const;
  bool animationRunning() const;
  bool trackingAnimationRunning() const;

  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  virtual void drawContents(QPainter* painter);
  virtual void polish() { ensurePolished(); }
  // Only notes the frame and asks for a paint; the drawing follows in paintEvent through
  // drawContents.
  virtual void repaintImage(int frame);

 signals:
  // Carries the state with the turnover applied, the same sense as the written value; a Push key
  // does not emit it.
  void stateChanged(bool);
  // Comes at the press for Simple and Simple2, at a release on the control for Push, and not for
  // the two switches.
  void pushed();
  void pressed();
  // Comes as the button goes up, when a closing run has only just started.
  void released();

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  // Acts as a change notification without a record, so the model's value is read again.
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  // Mirrors the mouse region only; the turnover below inverts the value exchanged with the model
  // and leaves the mouse alone.
  void setSWReverse(bool on) { m_swReverse = on; }
  void setTurnoverOrder(bool on) { m_turnover = on; }
  QPixmap image() const { return m_image; }
  int nSubImages() const { return m_nSubImages; }
  int nImageCategories() const { return m_categories; }
  QPixmap trackingState() const { return m_trackingPicture; }
  int frameDelay() const { return m_frameDelay; }
  int trackingStateIndex() const { return m_trackingIndex; }
  int outStateNum() const { return m_outStateNum; }
  QRect effective() const { return m_effective; }
  bool getState() const { return m_state; }
  void setImage(const QPixmap& strip);
  void setnSubImages(int n);
  void setOperation(operMode mode) { m_operation = mode; }
  void setCurrentImage(int index);
  void setnImageCategories(int num) { m_categories = num; }
  // Read when a run starts, so a run under way keeps its pace.
  void setFrameDelay(int fd) { m_frameDelay = fd; }
  void setTrackingState(const QPixmap& picture) { m_trackingPicture = picture; }
  void setTrackingStateIndex(int ti) { m_trackingIndex = ti; }
  void setState(bool enabled);
  // Switches at once, without the frame run a click gives.
  void toggleState() { setState(!m_state); }
  // The two timer slots are connected by name, so a renamed one fails only at run time.
  void animProc();
  // Stops the timer that startAnimation makes, so a run must have been started before.
  void UpdateAnim(int destFrame);
  void animProcToTrackingState();
  void UpdateAnimToTrackingState(int destFrame);
  void setStateUnderTracking(bool enabled);
  void setOutStateNum(int osn) { m_outStateNum = osn; }
  void setMemLinkMode(TMemLinkMode lnk) { m_linkMode = lnk; }
  void setCurrentOutState(int outState);
  void toggleOutState();
  void setEffective(const QRect& rect) { m_effective = rect; }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void refresh();
  bool effectiveValid() const {
    return m_effective.left() <= m_effective.right() && m_effective.top() <= m_effective.bottom();
  }
  void writeValue(int v);
  void startAnimation(bool towardsOn);
  void startTrackingAnimation();
  void showRunFrame(int pos);

  QPixmap m_image;
  // Width and height of -1 put the right and bottom edges at -2, left of and above the origin,
  // which effectiveValid rejects; the whole widget then takes the mouse.
  QRect m_effective{0, 0, -1, -1};
  // With one category this gives a run of two: frame 0 for off, frame 1 for on.
  int m_nSubImages = 2;
  int m_category = 0;
  bool m_state = false;
  bool m_tracking = false;
  operMode m_operation = HorizontalSwitch;
  int m_categories = 1;
  // The region of the last press or move; it may lie outside the run, which a drag takes as past
  // the end.
  int m_region = 0;
  QTimer* m_animTimer = nullptr;
  int m_animTarget = 0;
  // Shared by the lever and both runs; a redraw puts it back to the end that fits the state.
  int m_position = 0;
  int m_frameDelay = 50;
  QPixmap m_trackingPicture;
  int m_trackingIndex = 0;
  QTimer* m_trackTimer = nullptr;
  int m_trackTarget = 0;
  // What a Push key writes: its own 1 and 0, or the out state stepped on release. The other
  // operations ignore it.
  TMemLinkMode m_linkMode = ButtonState;
  int m_outStateNum = 2;
  int m_outState = 0;
  int m_shownFrame = 0;
  bool m_swReverse = false;
  bool m_turnover = false;
  // Cleared by a press outside the effective rectangle, which keeps a release between the ends
  // from starting a run on m_region alone.
  bool m_pressAccepted = true;
  // A Simple2 key is held: its own write of 1 at the tracking frame does not
  // switch it on before the release.
  bool m_simple2Held = false;
};
