#pragma once
// The frequency response of a channel's 4-band parametric EQ as 128 points of
// whole dB from -25 to +25, built from stored band shapes. A left press picks
// the band whose frequency is nearest; dragging writes its frequency
// (horizontally) and gain (vertically). Copies, pastes and resets all 15 EQ
// parameters; a run of model changes redraws once.
#include <QPixmap>
#include <QWidget>

#include "graphs/CurveMath.h"
#include "server/MemProxy.h"

class CEqCurve : public QWidget, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  // EQ element parameters: 0 mode, then per band Q, F, G (1-3, 5-7, 8-10,
  // 11-13), 4 high-pass on, 14 low-pass on.
  enum { kMode = 0, kHighPassOn = 4, kLowPassOn = 14, kParameters = 15 };
  static int qParam(int band);
  static int fParam(int band) { return qParam(band) + 1; }
  static int gParam(int band) { return qParam(band) + 2; }

  explicit CEqCurve(QWidget* parent = nullptr, const char* name = nullptr);
  ~CEqCurve() override;

  // TMemProxy
  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  void disconnectMemAPI() override;
  virtual void polish() { ensurePolished(); }

  QSize sizeHint() const override;
  void adjustParams() { setFixedSize(sizeHint()); }
  QString classifyState() const;
  // The picture under the curve. A window may set one; without it the first
  // drawing captures the widget's background.
  QPixmap backgroundPicture() const { return m_background; }
  void setBackgroundPicture(const QPixmap& picture);

  // The display curve (whole dB) and a band's response row (1/512 dB) of the last drawing.
  const qint8* display() const { return m_display; }
  const qint16* response(int band) const { return m_rows[qBound(0, band, 3)]; }
  // The picture of the last drawing.
  QPixmap picture() const { return m_picture; }
  int rebuildCount() const { return m_rebuilds; }
  bool refreshPending() const { return m_refreshPending; }
  bool isDragging() const { return m_drag; }
  int selectedBand() const { return m_band; }
  // The gain value that brings the curve to target dB at the selected band's frequency.
  int getGainFromEq(int target) const;
  // Reads the values (when bound), draws the curve into the picture and repaints.
  void rebuild();

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  static void ForceUpdateRecalc_bridge(QObject* object);
  void scheduleRefresh();
  void readValues();
  void redraw();
  void repaintScreenPrimitive(class QPainter& painter);

  bool m_drag = false;
  QPoint m_press;
  int m_band = 0;
  int m_pressF = 0;
  int m_pressValue = 0;
  qint16 m_rows[NS_Curves::kEqBands][NS_Curves::kEqPoints] = {};
  qint8 m_display[NS_Curves::kEqPoints] = {};
  int m_q[NS_Curves::kEqBands] = {}, m_f[NS_Curves::kEqBands] = {}, m_g[NS_Curves::kEqBands] = {};
  int m_freqMin = 0, m_freqMax = 0, m_gainMin = 0, m_gainMax = 0;
  int m_flags = 0;
  int m_mode = 0;
  QPixmap m_background;
  QPixmap m_picture;
  bool m_refreshPending = false;
  int m_rebuilds = 0;
  quint64 m_instance;
};
