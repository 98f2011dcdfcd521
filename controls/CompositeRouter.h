/*
 * Draws many on/off switches inside a single QWidget. The switches are plain QObjects with a
 * rectangle and a memory binding of their own, so Qt sends them no mouse or paint events; the
 * router's own handlers receive those. Console values reach a switch through its process(), while
 * the router's process() is empty. The router holds what the switches share, such as pictures,
 * spacing and click delay, and remembers which one is pressed.
 */
#pragma once
// A grid of on/off routing switches in one widget. Each switch is an
// invisible child binding (CRouterChild); while the console runs a surround
// mode the switches of buses that carry surround channels show the surround
// channel's picture. The router itself binds to nothing.
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include "server/MemProxy.h"

class CCompositeRouter;
class CSimpleNotifier;
class QTimer;

// QObject must stay the first base, because moc takes the first base class to be the QObject one;
// the same goes for QWidget in CCompositeRouter. Not being a widget, a switch has no geometry or
// update() of its own, hence m_rect and repaintRouter().
class CRouterChild : public QObject, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  CRouterChild(CCompositeRouter* router, int index);
  ~CRouterChild() override;

  CCompositeRouter* composite() const;
  QRect rect() const { return m_rect; }
  // Only stores the rectangle. Nothing is repainted, so a caller that changes it on a visible
  // router must also ask for a repaint.
  void setRect(const QRect& r) { m_rect = r; }
  int index() const { return m_index; }
  bool isOn() const { return m_on; }
  bool isTracking() const { return m_tracking; }
  bool value() const { return m_value; }
  void setOn(bool on);
  void SetValue(bool value);
  // These three are ordinary methods, not overrides: QObject has no mouse handlers, so they run
  // only when called directly with the event.
  void mousePressEvent(class QMouseEvent* e);
  void mouseReleaseEvent(class QMouseEvent* e);
  void mouseMoveEvent(class QMouseEvent*) {}

  // TMemProxy
  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  // Runs the change path without new data, so process() must accept a null pointer together with
  // eProcessChanged.
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void handleStateChanged(int unused = 0);
  void clickDelayDone();

 private:
  int keyChannel() const;
  void repaintRouter();
  QRect m_rect;
  // value() reads this flag and isOn() reads m_on. The two are stored apart, so neither may be
  // taken to stand for the other.
  bool m_value = false;
  bool m_tracking = false;
  int m_index;
  bool m_on = false;
  QTimer* m_clickTimer = nullptr;
};

class CCompositeRouter : public QWidget, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(int tableId READ tableId WRITE setTableId)
  Q_PROPERTY(int numChildren READ numChildren WRITE setNumChildren)
  Q_PROPERTY(int headerSpace READ headerSpace WRITE setHeaderSpace)
  Q_PROPERTY(int margin READ margin WRITE setMargin)
  Q_PROPERTY(int paddingH READ paddingH WRITE setPaddingH)
  Q_PROPERTY(int paddingV READ paddingV WRITE setPaddingV)
  Q_PROPERTY(int numColumns READ numColumns WRITE setNumColumns)
  Q_PROPERTY(bool selectMode READ selectMode WRITE setSelectMode)
  Q_PROPERTY(bool invertedLogic READ invertedLogic WRITE setInvertedLogic)
  Q_PROPERTY(int boolClipValue READ boolClipValue WRITE setBoolClipValue)
  Q_PROPERTY(int bitMask READ bitMask WRITE setBitMask)
  Q_PROPERTY(int clickDelay READ clickDelay WRITE setClickDelay)
  Q_PROPERTY(QString offImageList READ offImageList WRITE setOffImageList)
  Q_PROPERTY(QString onImageList READ onImageList WRITE setOnImageList)
  Q_PROPERTY(QString trackingImageList READ trackingImageList WRITE setTrackingImageList)
  Q_PROPERTY(QString offImageList2 READ offImageList2 WRITE setOffImageList2)
  Q_PROPERTY(QString onImageList2 READ onImageList2 WRITE setOnImageList2)
  Q_PROPERTY(QString trackingImageList2 READ trackingImageList2 WRITE setTrackingImageList2)
  Q_PROPERTY(QSize childSize READ childSize WRITE setChildSize)
  Q_PROPERTY(
      QString childNamedAddressPrefix READ childNamedAddressPrefix WRITE setChildNamedAddressPrefix)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  // Indexes m_names and m_pictures, so eListCount must stay last: its value, 6, is the length of
  // both arrays. A list with the suffix 2 directly follows its partner, for instance eOff = 2 and
  // eOff2 = 3.
  enum EList { eOn = 0, eOn2, eOff, eOff2, eTracking, eTracking2, eListCount };
  // The surround picture of a bus role per surround mode (3-1, 5.1, 6.1); a
  // negative entry stands for the plain picture at its absolute value.
  static int roleTable(int mode, int role);

  explicit CCompositeRouter(QWidget* parent = nullptr, const char* name = nullptr);
  ~CCompositeRouter() override;

  int tableId() const { return m_tableId; }
  int numChildren() const { return m_numChildren; }
  int headerSpace() const { return m_headerSpace; }
  int margin() const { return m_margin; }
  int paddingH() const { return m_paddingH; }
  int paddingV() const { return m_paddingV; }
  int numColumns() const { return m_numColumns; }
  bool selectMode() const { return m_selectMode; }
  bool invertedLogic() const { return m_inverted; }
  int boolClipValue() const { return m_clip; }
  int bitMask() const { return m_bitMask; }
  int clickDelay() const { return m_clickDelay; }
  // Joins the stored names back into one text, so the names a and b read back as a;b and an empty
  // list gives an empty string. The other list getters do the same with their own entry of
  // m_names.
  QString offImageList() const { return m_names[eOff].join(QLatin1Char(';')); }
  QString onImageList() const { return m_names[eOn].join(QLatin1Char(';')); }
  QString trackingImageList() const { return m_names[eTracking].join(QLatin1Char(';')); }
  QString offImageList2() const { return m_names[eOff2].join(QLatin1Char(';')); }
  QString onImageList2() const { return m_names[eOn2].join(QLatin1Char(';')); }
  QString trackingImageList2() const { return m_names[eTracking2].join(QLatin1Char(';')); }
  QSize childSize() const { return m_childSize; }
  QString childNamedAddressPrefix() const { return m_childPrefix; }
  QList<CRouterChild*> switches() const;
  // May be null: m_pressed starts empty, and QPointer clears itself when the switch it points to
  // is deleted.
  CRouterChild* pressedSwitch() const { return m_pressed; }
  int surroundNotifierCount() const { return m_surroundNotifiers; }
  // The picture of a switch state, or a null picture for the outline.
  QPixmap getImage(bool on, bool tracking, int index) const;
  CRouterChild* switchAt(const QPointF& pos) const;
  int available() const { return width(); }
  QPixmap lookupPixmapInCache() const { return QPixmap(); }

  // TMemProxy
  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  virtual void polish() { ensurePolished(); }
  TMemProxy* realMemoryProxy(QMouseEvent* e) override;

 public slots:
  // Does nothing, since the router has no value of its own; updates are handled in
  // CRouterChild::process().
  void process(const UINT8*, int, UInt32) override {}
  void setNamedAddress(const QString& address) override;
  void reloadMemoryAPIValues() {}
  void applyConnection(int strip) override;
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  // This setter and those for select mode, inverted logic, clip value, bit mask, click delay,
  // child size and child prefix only store their value. Neither layout() nor update() follows, so
  // a change made once the switches exist does not by itself move or repaint them.
  void setTableId(int value) { m_tableId = value; }
  void setNumChildren(int num);
  void setHeaderSpace(int num);
  void setMargin(int num);
  void setPaddingH(int num);
  void setPaddingV(int num);
  void setNumColumns(int num);
  void setOffImageList(const QString& list) { setList(eOff, list); }
  void setTrackingImageList(const QString& list) { setList(eTracking, list); }
  void setOnImageList(const QString& list) { setList(eOn, list); }
  void setOffImageList2(const QString& list) { setList(eOff2, list); }
  void setTrackingImageList2(const QString& list) { setList(eTracking2, list); }
  void setOnImageList2(const QString& list) { setList(eOn2, list); }
  void setSelectMode(bool value) { m_selectMode = value; }
  void setInvertedLogic(bool value) { m_inverted = value; }
  void setBoolClipValue(int value) { m_clip = value; }
  void setBitMask(int v) { m_bitMask = v; }
  void setClickDelay(int cd) { m_clickDelay = cd; }
  void setChildSize(const QSize& size) { m_childSize = size; }
  void setChildNamedAddressPrefix(const QString& s) { m_childPrefix = s; }
  void layout();
  // Both slots ignore their argument, which is there so that signals carrying an int can connect.
  // update() only schedules a paint, so several calls before the next one merge into a single
  // repaint.
  void valueChange(int) { update(); }
  void handle_surroundModeChange(int) { update(); }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  // The empty body replaces QWidget's default, which ignores the event, so mouse moves over the
  // router are not passed on to the parent.
  void mouseMoveEvent(QMouseEvent*) override {}
  void paintEvent(QPaintEvent* e) override;

 private:
  void setList(EList list, const QString& text);
  void addressSwitches();
  void subscribeSurroundBusAssign(int strip);

  int m_tableId = 5;
  int m_margin = 2;
  int m_headerSpace = 0;
  int m_paddingH = 2;
  int m_paddingV = 2;
  int m_numChildren = 0;
  int m_numColumns = 1;
  QPointer<CRouterChild> m_pressed;
  QStringList m_names[eListCount];
  QList<QPixmap> m_pictures[eListCount];
  bool m_selectMode = false;
  bool m_inverted = false;
  int m_clip = 0;
  int m_bitMask = 0;
  int m_clickDelay = 100;
  QSize m_childSize = QSize(10, 10);
  QString m_childPrefix;
  CSimpleNotifier* m_surroundNotifier = nullptr;
  int m_surroundNotifiers = 0;
};
