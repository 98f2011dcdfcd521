/*
 * Couples a checkable tool button to one server parameter and draws it from a picture strip.
 * Server changes come in through process(), which reloadMemoryAPIValues() also calls with null
 * data to fetch the value afresh. State that belongs to the channel-select key lives behind m_key,
 * and the small forwarding methods do nothing, or give a neutral answer, while that pointer is
 * null. Several setters merely store their setting and neither redraw nor write to the server.
 * CCircleButton inherits binding and strip, but has its own press, release, move and leave
 * handlers and reports through signals of its own.
 */
#pragma once
// The on/off switch of the image-strip family: a checkable tool button drawn
// from one strip (off, pressed and on frames; reversible), bound to one
// parameter. Variations: a clickable rectangle, inverted logic, a value
// other than 1 for on, one bit of a link parameter (with a question before
// the link changes), switching on the press, the channel-select key that
// follows the console's selection and blinks while its pair partner is
// selected, and the refer list of a button its window manages.
// CCircleButton is the round stepping key built on it.
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QToolButton>

#include "controls/SelectKey.h"
#include "controls/strip/StripCommon.h"
#include "server/MemProxy.h"

class CSimpleNotifier;
class QTimer;

// QToolButton has to stay the first base: moc expects the QObject branch at the front when a class
// has several bases.
class COnOffButtonImages : public QToolButton, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QPixmap image READ image WRITE setImage)
  Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
  Q_PROPERTY(bool reverse READ reverse WRITE setReverse)
  Q_PROPERTY(QRect effective READ effective WRITE setEffective)
  Q_PROPERTY(bool selectMode READ selectMode WRITE setSelectMode)
  Q_PROPERTY(bool invertedLogic READ invertedLogic WRITE setInvertedLogic)
  Q_PROPERTY(int boolClipValue READ boolClipValue WRITE setBoolClipValue)
  Q_PROPERTY(int bitMask READ bitMask WRITE setBitMask)
  Q_PROPERTY(int clickDelay READ clickDelay WRITE setClickDelay)
  Q_PROPERTY(bool disabledUI READ disabledUI WRITE setDisabledUI)
  Q_PROPERTY(bool disableAutoHide READ disableAutoHide WRITE setDisableAutoHide)
  Q_PROPERTY(TOnOffStateTrigger offStateTrigger READ offStateTrigger WRITE setOffStateTrigger)
  Q_PROPERTY(TOnOffStateTrigger onStateTrigger READ onStateTrigger WRITE setOnStateTrigger)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
  Q_PROPERTY(
      QString referNamedAddressList READ referNamedAddressList WRITE setReferNamedAddressList)
 public:
  // Names the mouse edge that applies a change. On and off have separate settings, so a button can
  // switch on at the press and off at the release.
  enum TOnOffStateTrigger { buttonRelease = 0, buttonPush = 1 };
  Q_ENUM(TOnOffStateTrigger)
  explicit COnOffButtonImages(QWidget* parent = nullptr, const char* name = nullptr);
  ~COnOffButtonImages() override;

  // Returns a QPixmap by value, which is cheap because Qt shares the pixel data until one copy is
  // modified.
  QPixmap image() const { return m_image; }
  int nSubImages() const { return m_nSubImages; }
  bool reverse() const { return m_reverse; }
  QRect effective() const { return m_effective; }
  bool selectMode() const { return m_selectMode; }
  bool invertedLogic() const { return m_inverted; }
  int boolClipValue() const { return m_clip; }
  int bitMask() const { return m_bitMask; }
  int clickDelay() const { return m_clickDelay; }
  QString referNamedAddressList() const { return m_refer.text(); }
  const NS_Strip::TReferList& referList() const { return m_refer; }
  bool isPressedLook() const { return m_pressedLook; }
  // The three select-key queries can be asked of a button of any kind: without a key the answers
  // are false, false and -1, so a caller must treat -1 as no channel and not use it as an index.
  bool isBlinking() const { return m_key && m_key->isBlinking(); }
  bool isPaired() const { return m_key && m_key->isPaired(); }
  int ownChannel() const { return m_key ? m_key->ownChannel() : -1; }
  int offFrame() const { return m_offFrame; }
  int onFrame() const { return m_onFrame; }
  int pressedOnFrame() const { return m_pressedOnFrame; }
  int pressedOffFrame() const { return m_pressedOffFrame; }
  // The frame to show now.
  virtual int imageIndex() const;

  // TMemProxy
  void assignServer(TMemAPIBasic* server, int strip) override;
  void connectMemAPI() override;
  void disconnectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  bool disabledUI() const override { return TMemProxy::disabledUI(); }
  bool disableAutoHide() const override { return m_disableAutoHide; }
  // Virtual, so a subclass can impose its own trigger whatever m_onTrigger holds. Code that reads
  // the field directly would miss such an override, and the same goes for the off trigger.
  virtual TOnOffStateTrigger onStateTrigger() const { return m_onTrigger; }
  virtual TOnOffStateTrigger offStateTrigger() const { return m_offTrigger; }
  virtual void polish() { ensurePolished(); }

  // Harmless on a button that was never put into select mode, so a caller can run this over a
  // mixed set of buttons without asking first.
  void checkBlinkState() {
    if (m_key) m_key->checkBlinkState();
  }
  void stopBlinking() {
    if (m_key) m_key->stopBlinking();
  }

 signals:
  void reset2Defaults();

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override;
  // eProcessChanged carries no record, so the data pointer may be null here. Copy and paste are
  // the operations that need a stream behind it.
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  // TMemProxy cannot be a second QObject beside QToolButton, so its setters are redeclared under
  // slots here; otherwise signals and the property system could not reach them by name.
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void setReferNamedAddressList(const QString& list);
  void handleStateChanged(bool on);
  void handleStateChangedSilent(int on);
  void setReverse(bool on);
  void setImage(const QPixmap& strip);
  void setnSubImages(int n);
  void setSelectMode(bool on);
  // Takes effect the next time the state is evaluated. Changing it on a button already shown
  // leaves picture and parameter as they are until something triggers a reload.
  void setInvertedLogic(bool on) { m_inverted = on; }
  void setBoolClipValue(int v) { m_clip = v; }
  void setBitMask(int v) { m_bitMask = v; }
  void setClickDelay(int ms) { m_clickDelay = ms; }
  void setDisabledUI(bool on) override { TMemProxy::setDisabledUI(on); }
  // Stored unchecked; effectiveValid() decides whether the rectangle counts.
  void setEffective(const QRect& r) { m_effective = r; }
  void updateErasePixmapSlot();
  void process_bridge() {}
  void setDisableAutoHide(bool on) { m_disableAutoHide = on; }
  void setOnStateTrigger(TOnOffStateTrigger t) { m_onTrigger = t; }
  void setOffStateTrigger(TOnOffStateTrigger t) { m_offTrigger = t; }
  // This slot and the two after it can stay connected while m_key is null: the signal is then
  // dropped, not queued, so a key made later has missed it.
  void pairModeChanged(int v) {
    if (m_key) m_key->pairModeChanged(v);
  }
  void doBlink() {
    if (m_key) m_key->doBlink();
  }
  void channelChanged(int channel) {
    if (m_key) m_key->channelChanged(channel);
  }

 protected slots:
  void clickDelayDone();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

  // Frame table and size from strip, frame count and reverse.
  virtual void refit();
  // The look of the current frame as the background picture.
  void installLook();
  // QRect puts right at left + width - 1, so the default {0, 0, -1, -1} has right -2 and counts as
  // unset, while a 1 x 1 rectangle at 5,5 has right 5 and is valid. An empty rectangle therefore
  // switches the restriction off.
  bool effectiveValid() const {
    return m_effective.left() <= m_effective.right() && m_effective.top() <= m_effective.bottom();
  }
  bool pushApplies() const;
  // A clip value of 0 means none was set and gives 1; a clip of 4 gives 4. Zero can thus never be
  // the on value.
  int onValue() const { return m_clip ? m_clip : 1; }
  void passRelease(QMouseEvent* e);

  QPixmap m_image;
  // The frame numbers below match this default of three frames: 0 off, 1 pressed, 2 on. They are
  // derived from the strip, so a changed count needs refit() before they can be used.
  int m_nSubImages = 3;
  int m_offFrame = 0;
  int m_onFrame = 2;
  int m_pressedOnFrame = 1;
  int m_pressedOffFrame = 1;
  bool m_reverse = false;
  bool m_pressedLook = false;
  // Width and height of -1 mark the rectangle as unset, see effectiveValid().
  QRect m_effective{0, 0, -1, -1};
  bool m_selectMode = false;
  bool m_inverted = false;
  bool m_disableAutoHide = false;
  TOnOffStateTrigger m_onTrigger = buttonRelease;
  TOnOffStateTrigger m_offTrigger = buttonRelease;
  int m_clip = 0;
  int m_bitMask = 0;
  // Null until the first delayed release needs it, so test it before use.
  QTimer* m_clickTimer = nullptr;
  int m_clickDelay = 100;
  NS_Strip::TReferList m_refer;
  // The select-key state, made when select mode is first set.
  CSelectKey* m_key = nullptr;
};

// Adds a button number and pointer tracking to the strip button, which keeps the parameter binding
// and the frame drawing.
class CCircleButton : public COnOffButtonImages {
  Q_OBJECT
  Q_PROPERTY(int btnStyle READ btnStyle WRITE setBtnStyle)
 public:
  explicit CCircleButton(QWidget* parent = nullptr, const char* name = nullptr);
  ~CCircleButton() override;
  int btnStyle() const { return m_style; }
  int buttonNumber() const { return m_number; }
  bool pointerOver() const { return m_over; }
  void polish() override { ensurePolished(); }
  // The sector (1 up, 2 down, 3 left, 4 right) of a compass direction, y up.
  static int sectorOf(double dx, double dyUp);

 signals:
  void buttonChanged(int btnNo);
  void mouseOn(bool onButton);
  void changeDirt(int btnNo);

 public slots:
  void setBtnStyle(int style) { m_style = style; }
  // Hides the base slot, which is not virtual: a call through a COnOffButtonImages pointer still
  // runs the base version.
  void process_bridge() {}

 protected slots:
  void handleMouseEnter();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  // Gives the position relative to the centre of the button, the form sectorOf() works on; widget
  // y grows downwards while sectorOf() wants it upwards, so mind the sign between the two.
  QPointF offsetFromCentre(const QPointF& pos) const;
  int m_style = 2;
  int m_number = 0;
  bool m_over = false;
};
