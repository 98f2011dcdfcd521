#pragma once
// A meter shown as one frame of an image strip: the level picks the frame
// through level thresholds, from the control's own boundList (hexadecimal
// levels) or from one of the server's meter tables. Several strips can be
// loaded; a window switches between them to change the meter's look.
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <memory>
#include <vector>

#include "server/MemProxy.h"

class CPixmapMeter : public QWidget, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QString imageList READ imageList WRITE setImageList)
  Q_PROPERTY(QString pathPrefix READ pathPrefix WRITE setPathPrefix)
  Q_PROPERTY(SubDirection subDirection READ subDirection WRITE setSubDirection)
  Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
  Q_PROPERTY(QString boundList READ boundList WRITE setBoundList)
  Q_PROPERTY(int meterTableId READ meterTableId WRITE setMeterTableId)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  // How the frames stand in a strip: top to bottom, or left to right.
  enum SubDirection { ColImages = 0, RowImages = 1 };
  Q_ENUM(SubDirection)
  // More frames than 16-bit levels could never all be reached.
  enum { kMaxSubImages = 65536 };

  explicit CPixmapMeter(QWidget* parent = nullptr, const char* name = nullptr);
  ~CPixmapMeter() override;

  // TMemProxy
  void connectMemAPI() override;
  void disconnectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  virtual void polish() { ensurePolished(); }

  QString imageList() const { return m_names.join(QLatin1Char(';')); }
  QString pathPrefix() const { return m_prefix; }
  SubDirection subDirection() const { return m_direction; }
  int nSubImages() const { return m_nSubImages; }
  QString boundList() const { return m_boundText; }
  int meterTableId() const { return m_tableId; }
  const QList<QPixmap>& images() const { return m_images; }
  const std::vector<quint16>& boundTable() const { return m_bound; }
  // The thresholds the level is looked up in now.
  std::vector<quint16> searchTable() const;
  int currentImage() const { return m_currentImage; }
  int currentFrame() const { return m_currentFrame.load(); }
  int levelIndex() const { return m_levelIndex.load(); }
  QString classifyState() const;
  // The meter's current look at its own size.
  QImage picture() const;

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void setCurrentImage(int id);
  virtual void resetMeter();
  virtual void onlineChange(bool on);
  void setImageList(const QString& list);
  void setPathPrefix(const QString& prefix);
  void setBoundList(const QString& text);
  void setMeterTableId(int value);
  void setSubDirection(SubDirection value);
  void setnSubImages(int value);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  // The thresholds searched, replaced whole so a delivery on another thread
  // always sees one consistent set.
  typedef std::vector<quint16> TThresholds;
  void adjustParams();
  void parseBoundList();
  void rebuildSearch();
  void unsubscribe();
  void repaintScreenPrimitive(class QPainter& painter) const;

  std::shared_ptr<const TThresholds> m_search;
  QStringList m_names;
  QString m_prefix;
  QString m_boundText;
  QList<QPixmap> m_images;
  std::vector<quint16> m_bound{0};
  std::atomic<int> m_levelIndex{0};
  int m_currentImage = 0;
  std::atomic<int> m_currentFrame{0};
  int m_nSubImages = 1;
  int m_tableId = 0;
  SubDirection m_direction = ColImages;
  bool m_subscribed = false;
  unsigned m_subElement = 0;
  unsigned m_subParam = 0;
  int m_subChannel = 0;
};
