#pragma once
// The segment level meter: a bar of 12 or 32 segments cut from one picture of
// the fully lit meter, driven by the console's meter data, with a
// one-segment mark at the held peak and a gain-reduction mode that lights
// the bar from the other end. NS_MeterCommon builds rows of meters from one
// template meter a form placed.
#include <QAbstractSlider>
#include <QPixmap>
#include <atomic>

#include "server/MemProxy.h"

class TMemAPIBasic;

class CMeter : public QAbstractSlider, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QPixmap meterImage READ meterImage WRITE setMeterImage)
  Q_PROPERTY(QPixmap reductionImage READ reductionImage WRITE setReductionImage)
  Q_PROPERTY(bool reductionMode READ reductionMode WRITE setReductionMode)
  Q_PROPERTY(bool points32Mode READ points32Mode WRITE setPoints32Mode)
  Q_PROPERTY(meterChMode chMode READ chMode WRITE setChMode)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  // Which channel of a stereo pair the meter subscribes to.
  enum meterChMode { anyCh = 0, evenCh = 1, oddCh = 2 };
  Q_ENUM(meterChMode)

  // Threshold tables, each followed by one more entry 65535 no search reaches.
  static const quint16 s_db48[13];
  static const quint16 s_db72[33];
  static const quint16 s_db48gr[13];

  explicit CMeter(QWidget* parent = nullptr, const char* name = nullptr);
  ~CMeter() override;

  // TMemProxy
  void connectMemAPI() override;
  void disconnectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  virtual void polish() { ensurePolished(); }
  int meterClass() const override { return 1; }

  QPixmap meterImage() const { return m_meterImage; }
  QPixmap reductionImage() const { return m_reductionImage; }
  bool reductionMode() const { return m_reduction; }
  bool points32Mode() const { return m_points32; }
  meterChMode chMode() const { return m_chMode; }
  bool isVertical() const { return m_vertical; }
  // The active threshold table (maximum() entries searched).
  const quint16* table() const { return m_table; }
  quint16 level() const { return m_level.load(); }
  quint16 peak() const { return m_peak.load(); }
  int peakCount() const { return m_peakCount; }
  // The channel the meter subscribed to, or -1 while it holds no subscription.
  int subscribedChannel() const { return m_subscribed ? m_subChannel : -1; }
  // Length of the meter's axis in pixels.
  int available() const { return m_vertical ? height() : width(); }
  QString classifyState() const;
  // The meter's current look at its own size.
  QImage picture() const;

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void setMeterImage(const QPixmap& image);
  void setReductionImage(const QPixmap& image);
  void setReductionMode(bool on);
  void setPoints32Mode(bool on);
  void setChMode(meterChMode mode);
  void resetMeter();
  void onlineChange(bool on);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void setUpTable();
  void valueUpdate();
  void unsubscribe();
  const QPixmap& activeImage() const;
  void repaintScreenPrimitive(class QPainter& painter) const;

  // Written by the delivering thread, read by the GUI thread.
  std::atomic<quint16> m_level{0};
  std::atomic<quint16> m_peak{0};
  std::atomic<bool> m_deliveryPending{false};
  quint16 m_lookedUpPeak = 0;
  int m_peakCount = 0;
  bool m_vertical = true;
  bool m_reduction = false;
  bool m_points32 = false;
  meterChMode m_chMode = anyCh;
  QPixmap m_meterImage;
  QPixmap m_reductionImage;
  const quint16* m_table = s_db48;
  // The subscription held: global element, parameter and channel.
  bool m_subscribed = false;
  unsigned m_subElement = 0;
  unsigned m_subParam = 0;
  int m_subChannel = 0;
};

// Rows of meters built from one template meter: the template is bound to the
// first channel and cloned, side by side, for the further channels. x0 and
// y0 are the template's position in its parent and w its width; each clone is
// a new meter with the template's named address, meter and reduction images
// and size.
namespace NS_MeterCommon {
// Clone i at x0 + i (w + 6) + (i / 8) 6, bound to first + i.
void input_helper(QWidget* parent, TMemAPIBasic* server, CMeter* templ, int first, int count);
// Clone i at x0 + i (w (g / 2) + (2 when g = 2) + 2) + (i / g) (6 when g = 4, else 3).
void master_helper(QWidget* parent, TMemAPIBasic* server, CMeter* templ, int first, int count,
                   int groupSize);
// Clone i at x0 + i c (w + 7) + (i / p) 4, p = count / (d + 1) when 0 <= d < count, else 1.
void effect_ch_helper(QWidget* parent, TMemAPIBasic* server, CMeter* templ, int first, int count,
                      int columns, int groups);
// The template's named address is a pattern with "%1": the template gets the
// first index, clone i the first index + i; all are bound to channel.
void effect_index_helper(QWidget* parent, TMemAPIBasic* server, CMeter* templ, int channel,
                         int firstIndex, int count, int columns);
}  // namespace NS_MeterCommon
