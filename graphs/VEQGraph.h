#pragma once
// CVEQGraph: the curve editor of the six-band vintage-EQ add-on effect. It
// draws the response of every switched-on band and of the whole EQ over a
// logarithmic frequency axis, marks each band with a draggable point and
// turns drags into writes of the effect unit's parameters 16..41 (element 87).
// A QLabel whose pixmap is the background picture, bound through TMemProxy.
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <memory>
#include <vector>

#include "graphs/VEQModel.h"
#include "graphs/VEQParam.h"
#include "server/MemProxy.h"

class CVEQGraph : public QLabel, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  enum : int { kBands = 6, kMarkerFrames = 12 };
  // Parameters 17, 18, 21, ... 38: frequency and level of each band, the
  // ones reset, copy and paste act on.
  static const int kEditedParams[12];

  explicit CVEQGraph(QWidget* parent = nullptr, const char* name = nullptr);
  ~CVEQGraph() override;

  // TMemProxy
  void connectMemAPI() override;
  void disconnectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }

  // The face of the scales' labels: the editor's window face at the forms' 7 points.
  static QFont scaleFont();

  void setDefault();
  void InitialiseEffect(TMemAPIBasic& server);
  void ZoomIn();
  void ZoomOut();
  void ShiftUp();
  void ShiftDown();
  void ChangeHighFreq();
  void SetVolatileData(long id, float value);
  void GetVolatileData(long& id, float& value) const;
  void valueChanged();
  // The hit test of one band: true when it became the hit (nearest so far).
  bool SearchPoint(const QPoint& point, short band);

  static int FreqToBin(double f, double fmin, double fmax, int n);
  static double BinToFreq(int bin, double fmin, double fmax, int n);
  static int LevToBin(double lev, double top, double bottom, int n);
  static double BinToLev(int bin, double top, double bottom, int n);

  QSize sizeHint() const override;

  // Inspection and set-up.
  const CVEQ& model() const { return *m_model; }
  QRect graphRect() const { return m_rect; }
  double minFrequency() const { return m_fmin; }
  double maxFrequency() const { return m_fmax; }
  double levelTop() const { return m_top; }
  double levelBottom() const { return m_bottom; }
  short selectedBand() const { return m_selected; }
  bool bandHasGain(int band) const { return band == 1 ? m_g1 : (band == 6 ? m_g6 : true); }
  const VEQParam* mapping(int consoleIndex) const;
  int mappingCount() const { return int(m_mappings.size()); }
  // The scale labels as drawn: nine level texts top down and the frequency
  // labels with their tick columns.
  QStringList levelLabels() const;
  QList<QPair<int, QString>> frequencyLabels() const;
  // The marker strip; loaded from ":/images/VEQPointer.png", or given here.
  QPixmap markerPixmap() const { return m_marker; }
  void setMarkerPixmap(const QPixmap& strip);
  // The object the sampling-rate change arrives from (the server's rate
  // notifier), null while unbound.
  QObject* rateNotifier() const { return m_rateNotifier; }

 signals:
  void setEq1SelDisabled(bool);
  void setEq6SelDisabled(bool);

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void doFlat();
  void doDefault();
  void handle_sampleFreqChange(int);
  void doZoomIn();
  void doZoomOut();
  void setG1Status(int kind) { m_g1 = kind > 1; }
  void setG6Status(int kind) { m_g6 = kind > 1; }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  bool resolved() const;
  unsigned element() const;
  int readParam(int param) const;
  void writeParam(int param, int value);
  void registerParams(bool on);
  void readConsole();
  void drawVerticalScale(class QPainter& p) const;
  void drawHorizontalScale(class QPainter& p) const;
  void drawGraph(class QPainter& p) const;
  void drawCurve(class QPainter& p, int type, const QColor& colour, int w, int h) const;
  // The drawn level of band n: 0 for band 1 or 6 while it has no gain.
  double markerLevel(int band) const;
  int levelRow(double level, int h) const;
  // Ends a run of the graph's own writes: one re-read and one repaint.
  void endBatch();

  QRect m_rect;
  double m_fmin = 20.0;
  double m_fmax = 20000.0;
  double m_top = 18.0;
  double m_bottom = -18.0;
  short m_selected = 0;
  std::unique_ptr<CVEQ> m_model;
  bool m_g1 = true;
  bool m_g6 = true;
  QPixmap m_marker;
  std::vector<std::unique_ptr<VEQParam>> m_mappings;
  long m_pendingId = -1;
  float m_pendingValue = 0.0f;
  // Drag state.
  long m_freqId = -1, m_levelId = -1, m_qId = -1;
  float m_freqValue = 0, m_levelValue = 0, m_qValue = 0;
  bool m_vertical = false;
  bool m_dragging = false;
  int m_bestDistance = 0;
  QPoint m_pressPoint;
  double m_pressFreq = 0, m_pressLevel = 0, m_pressQ = 0;
  QPointer<QObject> m_rateNotifier;
  // While the graph writes several parameters, their echoes skip the re-read.
  bool m_batching = false;
};
