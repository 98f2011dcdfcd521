/*
 * Joins a Qt button to a memory proxy, so one object is both the widget and the binding. Values
 * come in through process and toggles go out through handleStateChanged. Several setters only
 * store their value, which is read at the next press, release or process call. Select mode is also
 * read in connectMemAPI, so it has to be set before connecting for the key to be bound.
 */
#pragma once
// The picture button: a checkable QToolButton bound to one parameter and
// drawn from an off, an on and a pressed picture. Variations: one bit of a
// link parameter (with a question before the link changes), inverted logic,
// switching on the press instead of the release, and the channel-select key
// that follows the console's selection and blinks while its pair partner is
// selected.
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <functional>

#include "controls/SelectKey.h"
#include "server/MemProxy.h"
#include "server/Notifiers.h"
class QTimer;

// QToolButton has to stay the first base, since moc expects the QObject side there. The button
// owns m_key and m_clickTimer and deletes both.
class COnOffButton : public QToolButton, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QPixmap offState READ offState WRITE setOffState)
  Q_PROPERTY(QPixmap trackingState READ trackingState WRITE setTrackingState)
  Q_PROPERTY(QPixmap onState READ onState WRITE setOnState)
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
 public:
  // Says which half of a click changes the state, separately for each direction. With the on
  // trigger at buttonPush and the off trigger at buttonRelease, a press lights the button at once,
  // while putting it out waits for the release.
  enum TOnOffStateTrigger { buttonRelease = 0, buttonPush = 1 };
  Q_ENUM(TOnOffStateTrigger)
  explicit COnOffButton(QWidget* parent = nullptr, const char* name = nullptr);
  ~COnOffButton() override;

  QPixmap offState() const { return m_off; }
  // Once an off picture is set, this and onState return the picture stretched to its size, not the
  // one handed in.
  QPixmap trackingState() const { return m_tracking; }
  QPixmap onState() const { return m_on; }
  bool selectMode() const { return m_selectMode; }
  bool invertedLogic() const { return m_inverted; }
  int boolClipValue() const { return m_clip; }
  int bitMask() const { return m_bitMask; }
  int clickDelay() const { return m_clickDelay; }
  // Not the same as isDown(): it stays true through the click delay after a release, and is
  // already false again when a press has changed the state.
  bool isPressedLook() const { return m_pressed; }
  bool isBlinking() const { return m_key && m_key->isBlinking(); }
  bool isPaired() const { return m_key && m_key->isPaired(); }
  // -1 stands for no key, that is, select mode has never been set.
  int selectedModeChannel() const { return m_key ? m_key->ownChannel() : -1; }
  // Null until select mode is first set, so callers have to check it.
  CSimpleNotifier* pairNotifier() const { return m_key ? m_key->pairNotifier() : nullptr; }
  // The picture drawn now.
  QPixmap currentPicture() const;
  // The console's selected channel as a select key reads it; stereoKey: the
  // read of the stereo output's keys (channels 56 and 57) on a toggle.
  int selectedChannel(bool stereoKey = false) const;

  // TMemProxy
  void assignServer(TMemAPIBasic* server, int strip) override;
  void connectMemAPI() override;
  void disconnectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  bool disabledUI() const override { return TMemProxy::disabledUI(); }
  bool disableAutoHide() const override { return m_disableAutoHide; }
  virtual TOnOffStateTrigger onStateTrigger() const { return m_onTrigger; }
  virtual TOnOffStateTrigger offStateTrigger() const { return m_offTrigger; }
  virtual void polish() { ensurePolished(); }

  void stopBlinking();
  QPixmap staticPixmap() const { return currentPicture(); }
  // Despite the name nothing is looked up: the picture is chosen anew from the present state at
  // each call.
  QPixmap lookupPixmapInCache() const { return currentPicture(); }

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override;
  // Null data is enough here, because process reads the present value itself before it applies the
  // operation.
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void handleStateChanged(bool on);
  // Any nonzero v counts as on; it is not compared with the clip value.
  void handleStateChangedSilent(int v);
  void setOffState(const QPixmap& picture);
  void setTrackingState(const QPixmap& picture);
  void setOnState(const QPixmap& picture);
  void setSelectMode(bool value);
  // Only stored: a value already shown keeps its picture until the next process or toggle, which
  // reloadMemoryAPIValues can bring about.
  void setInvertedLogic(bool value) { m_inverted = value; }
  void setBoolClipValue(int value) { m_clip = value; }
  // A nonzero mask also makes a delayed release inside the button ask the link question first.
  void setBitMask(int v) { m_bitMask = v; }
  void setClickDelay(int cd) { m_clickDelay = cd; }
  void setDisabledUI(bool v) override { TMemProxy::setDisabledUI(v); }
  void updateErasePixmapSlot();
  void process_bridge() {}
  void setDisableAutoHide(bool tf) { m_disableAutoHide = tf; }
  void setOnStateTrigger(TOnOffStateTrigger mode) { m_onTrigger = mode; }
  void setOffStateTrigger(TOnOffStateTrigger mode) { m_offTrigger = mode; }
  // This slot and the two after it pass the call to the select key and drop it while there is
  // none.
  void pairModeChanged(int v) {
    if (m_key) m_key->pairModeChanged(v);
  }
  void doBlink() {
    if (m_key) m_key->doBlink();
  }
  void channelChanged(int v) {
    if (m_key) m_key->channelChanged(v);
  }

 protected slots:
  // Connected by its name in a SLOT string, as handleStateChanged is, so a renamed slot fails at
  // run time and not in the build.
  void clickDelayDone();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void reAdjust();
  void refreshBackground();
  bool pushApplies() const;
  // The value that means on: a clip value of 0 gives 1, any other stands for itself, so 64 gives
  // 64.
  int onValue() const { return m_clip ? m_clip : 1; }
  void runToolButtonRelease(QMouseEvent* e);
  void drawButton(class QPainter* painter) const;

  // A null m_tracking also changes the timing: the release then ends the pressed look without
  // starting the timer.
  QPixmap m_off, m_tracking, m_on;
  bool m_selectMode = false;
  bool m_inverted = false;
  // Chooses the tracking picture and also blocks a further press while it is set.
  bool m_pressed = false;
  bool m_disableAutoHide = false;
  TOnOffStateTrigger m_onTrigger = buttonRelease;
  TOnOffStateTrigger m_offTrigger = buttonRelease;
  int m_clip = 0;
  int m_bitMask = 0;
  // Made at the first delayed release and restarted for later ones.
  QTimer* m_clickTimer = nullptr;
  // In milliseconds, read at each delayed release; a timer already running keeps its old delay.
  int m_clickDelay = 100;
  // The select-key state, made when select mode is first set.
  CSelectKey* m_key = nullptr;
};
