#pragma once
// What the two rotary knobs (CDial and the image-strip CDialHighPrecision)
// share: the properties a form sets on either (a picture list or one strip
// of frames, lookup and table choices, the alternate address), their
// signals, the proxy's pass-throughs and the frame size the pictures give.
// Each knob keeps its own binding, drawing and dragging.
#include <QDial>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include "server/MemProxy.h"
#include "server/Notifiers.h"

class CKnobBase : public QDial, public TMemProxy {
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
  // The range and value a knob holds until it is bound.
  enum : int { kPlaceholderMin = int(0xDEADBEAF), kPlaceholderMax = 0x7EADBEEF };

  explicit CKnobBase(QWidget* parent);
  ~CKnobBase() override;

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
  CSimpleNotifier* altNotifier() const { return m_altNotifier; }
  // The first picture's size (the whole strip), else 40 x 30.
  QSize sizeHint() const override;

  // TMemProxy
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  bool disableAutoHide() const override { return m_disableAutoHide; }
  virtual void polish() { ensurePolished(); }

 public slots:
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  virtual void setImageList(const QString& list) = 0;
  virtual void setAltNamedAddress(const QString& address) = 0;
  void setPathPrefix(const QString& prefix);
  void setTblLookup(int value) { m_tblLookup = value; }
  void setAltAddress(int value) { m_altAddress = value; }
  void setTableId(int value) { m_tableId = value; }
  void setImageLookup(bool on);
  void setnSubImages(int n);
  // Kept to 3 bits.
  void setnImageCategories(int n);
  void setDisabledState(const QPixmap& picture) { m_disabledState = picture; }
  void setDisableDblBuffering(bool on) { m_disableDblBuffering = on; }
  void setDisableAutoHide(bool on) { m_disableAutoHide = on; }
  // Chooses the column of a strip of several categories.
  void setCurrentImage(int column);

 signals:
  void altAddressMode(bool atMinimum);
  void memoryAPIValueChange(int value);
  void textualValueChange(const QString& text);
  void pixmapValueChange(const QPixmap& picture);

 protected:
  // Loads the pictures again and sizes the knob to one frame.
  virtual void adjustParams() = 0;

  QStringList m_imageNames;
  QString m_pathPrefix;
  QList<QPixmap> m_images;
  int m_currentImage = -1;
  int m_tblLookup = 0;
  int m_altAddress = -1;
  int m_tableId = 0;
  bool m_imageLookup = false;
  int m_nSubImages = 0;
  int m_nImageCategories = 1;
  QPixmap m_disabledState;
  bool m_disableDblBuffering = false;
  QString m_altNamedAddress;
  bool m_disableAutoHide = false;
  QPointer<CSimpleNotifier> m_altNotifier;
};
