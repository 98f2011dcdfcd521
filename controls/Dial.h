#pragma once
// The rotary knob: a QDial bound to one parameter, drawn from a list of
// pictures or one frame of an image strip, turned around its centre over 270
// degrees. Variations: lookup tables that reorder a few parameters on the
// sweep, an alternate parameter used while the alternate-address mode is on,
// and an alternate named address (bound to the selected channel) that a
// click toggles.
#include <QDial>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include "server/MemProxy.h"

#include "server/Notifiers.h"

class CDial : public QDial, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QString imageList READ imageList WRITE setImageList)
  Q_PROPERTY(QString pathPrefix READ pathPrefix WRITE setPathPrefix)
  Q_PROPERTY(int tblLookup READ tblLookup WRITE setTblLookup)
  Q_PROPERTY(int altAddress READ altAddress WRITE setAltAddress)
  Q_PROPERTY(int tableId READ tableId WRITE setTableId)
  Q_PROPERTY(bool imageLookup READ imageLookup WRITE setImageLookup)
  Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
  Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
  Q_PROPERTY(QPixmap disabledState READ disabledState WRITE setDisabledState)
  Q_PROPERTY(bool disableDblBuffering READ disableDblBuffering WRITE setDisableDblBuffering)
  Q_PROPERTY(QString altNamedAddress READ altNamedAddress WRITE setAltNamedAddress)
  Q_PROPERTY(bool disableAutoHide READ disableAutoHide WRITE setDisableAutoHide)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  enum : int { kPlaceholderMin = int(0xDEADBEAF), kPlaceholderMax = 0x7EADBEEF };
  enum ELookup { eNoTable = 0, eTable1 = 1, eTable2 = 2 };
  // Entries of a lookup table: 45 forward (model value - minimum -> position),
  // then the reverse part from entry 45 (position -> model value).
  enum { kForwardEntries = 45, kTableEntries = 92 };

  explicit CDial(QWidget* parent = nullptr, const char* name = nullptr);
  ~CDial() override;

  QString imageList() const { return m_imageNames.join(QLatin1Char(';')); }
  QString pathPrefix() const { return m_pathPrefix; }
  int tblLookup() const { return m_tblLookup; }
  int altAddress() const { return m_altAddress; }
  int tableId() const { return m_tableId; }
  bool imageLookup() const { return m_imageLookup; }
  int nSubImages() const { return m_nSubImages; }
  int nImageCategories() const { return m_nImageCategories; }
  QPixmap disabledState() const { return m_disabledState; }
  bool disableDblBuffering() const { return m_disableDblBuffering; }
  QString altNamedAddress() const { return m_altNamedAddress; }
  bool disableAutoHide() const override { return m_disableAutoHide; }
  int currentImageCategory() const { return m_category; }
  bool altAddressModeOn() const { return m_altMode; }
  const QList<QPixmap>& pictures() const { return m_pictures; }
  CSimpleNotifier* altNotifier() const { return m_altNotifier; }
  // The parameter the knob observes and writes now (-1 before connecting).
  int boundParameter() const { return m_boundParam; }
  int secondParameter() const { return m_secondParam; }
  int subAddressOffset() const { return m_subOffset; }
  ELookup lookupInUse() const { return m_lookup; }

  // The picture index of the present value: the row of the strip or the
  // picture of the list; -1 when the knob has no frames.
  int currentIndex() const;
  // The attenuator picture (0-30) of a value.
  int getAttKnobIndex(int value) const;
  // Angles in degrees, clockwise from straight up.
  double angleOfValue(int value) const;
  int valueOfAngle(double degrees) const;
  static int lookupEntry(ELookup table, int index);

  // Publishes the value (model value, text, alternate-address mode); with
  // write, also writes it when the guard is down.
  void emitValueChanges(bool write);

  QSize sizeHint() const override;

  // TMemProxy
  void connectMemAPI() override;
  void disconnectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  virtual void polish() { ensurePolished(); }

 public slots:
  void addLine();
  void subtractLine();
  void addPage();
  void subtractPage();
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues();
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void setAltNamedAddress(const QString& s);
  void handle_changeAltNamedValue(int value);
  void setImageList(const QString& list);
  void setPathPrefix(const QString& prefix);
  void setTblLookup(int value) { m_tblLookup = value; }
  void setAltAddress(int value) { m_altAddress = value; }
  void setTableId(int value) { m_tableId = value; }
  void setImageLookup(bool value);
  void setnSubImages(int value);
  void setnImageCategories(int value);
  void setDisabledState(const QPixmap& picture) { m_disabledState = picture; }
  void setDisableDblBuffering(bool value) { m_disableDblBuffering = value; }
  void changeAltAddressMode(bool on);
  void setDisableAutoHide(bool tf) { m_disableAutoHide = tf; }
  void setSubAddressOffset(int value) { m_subOffset = value; }
  void setCurrentImage(int id);

 signals:
  void altAddressMode(bool atMinimum);
  void memoryAPIValueChange(int value);
  void textualValueChange(const QString& text);
  void pixmapValueChange(const QPixmap& picture);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void sliderChange(SliderChange change) override;

 private:
  void adjustParams();
  void stepBy(int step);
  void mousePressMoveStart(const QPointF& global);
  double mousePressMoveTrace(const QPointF& global);
  void setValueFromAngle(double degrees);

  QString m_altNamedAddress;
  QPointer<CSimpleNotifier> m_altNotifier;
  int m_boundParam = -1;
  int m_secondParam = -1;
  int m_subOffset = 0;
  QStringList m_imageNames;
  QString m_pathPrefix;
  QList<QPixmap> m_pictures;
  int m_category = -1;
  int m_tblLookup = 0;
  ELookup m_lookup = eNoTable;
  int m_altAddress = -1;
  int m_tableId = 0;
  bool m_altMode = false;
  bool m_reemit = false;
  bool m_imageLookup = false;
  bool m_disableDblBuffering = false;
  bool m_pressPending = false;
  bool m_disableAutoHide = false;
  int m_nSubImages = 0;
  int m_nImageCategories = 1;  // kept to 3 bits
  bool m_tracking = false;
  QPixmap m_disabledState;
  bool m_force = false;

  // Drag geometry in global pixels and radians.
  double m_cx = 0, m_cy = 0;
  double m_lower = 0, m_upper = 0;
  double m_angle = 0;
  double m_kx = 0, m_ky = 0;
  double m_lx = 0, m_ly = 0;
  bool m_reference = false;
};
