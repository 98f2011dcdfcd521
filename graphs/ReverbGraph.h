#pragma once
// CReverbGraph: the three-dimensional picture of the hall, room and plate
// reverb editors (time to the right, frequency diagonally into the picture,
// level up): the envelope at 100 Hz, 1 kHz and 10 kHz as filled, hatched
// slices, the reverb time against frequency on the floor, the filter response
// on the left wall, and ten ReverbKnob handles that write the reverb's
// parameters. The visible time span follows nine zoom steps, by hand or
// automatically.
#include <QColor>
#include <QLine>
#include <QPixmap>
#include <QPolygon>
#include <QRegion>
#include <QWidget>
#include <memory>
#include <vector>

#include "controls/DrawnText.h"
#include "graphs/RevShape.h"
#include "graphs/ReverbUtils.h"
#include "server/MemProxy.h"

class CReverbGraph;

// One handle of the reverb graph: a child object (not a widget) bound to one
// effect parameter, drawn and driven by the graph.
class ReverbKnob : public QObject, public TMemProxy {
  Q_OBJECT
 public:
  ReverbKnob(long id, const QPoint& low, const QPoint& high, const QPoint& textPos, int textWidth,
             const QString& image, bool threeFrames, QWidget* parent, const char* name);

  // TMemProxy
  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }

  void initValue(int value);
  void GetKnobRect(QRect& r) const;
  QRect knobRect() const {
    QRect r;
    GetKnobRect(r);
    return r;
  }
  void DrawPrimitive(QPainter* p);
  bool IsEnabled() const;
  float Pos2Sec(const QPoint& p) const;
  float Pos2Freq(const QPoint& p) const;
  CReverbGraph* getParent() const;
  RevShape* getCurrentShape() const;
  int getZoom() const;
  void mousePressEvent(QMouseEvent* e);
  void mouseMoveEvent(QMouseEvent* e);
  void mouseReleaseEvent(QMouseEvent* e);

  void setRange(float low, float high) {
    m_low = low;
    m_high = high;
  }
  void setFormatter(ReverbTextFormatter f) { m_formatter = f; }
  // The handle strip (loaded by name at construction; given here by hosts
  // without the artwork). The knob is the strip's width by one frame's height.
  void setImage(const QPixmap& strip);
  QPixmap image() const { return m_image; }
  int frames() const { return m_frames; }
  long id() const { return m_id; }
  int value() const { return m_value; }
  float low() const { return m_low; }
  float high() const { return m_high; }
  QPoint pathLow() const { return m_pathLow; }
  QPoint pathHigh() const { return m_pathHigh; }
  bool isPressed() const { return m_pressed; }
  bool isDragging() const { return m_dragging; }
  int lowerLimit() const { return m_lowerLimit; }
  int upperLimit() const { return m_upperLimit; }
  // The text the knob shows: bound, the console's text of the stored value
  // the graph's value stands for, the one the editor's value field shows;
  // unbound, its formatter on the graph's value; "None" without a server.
  QString valueText() const;
  // The value text as drawn in the given face: centred in its field beside
  // the handle, in the graph's coordinates.
  TDrawnText drawnValue(const QFont& font) const;
  // The value the knob's edit writes for the console, and back.
  int toConsole(float value) const;
  float fromConsole(int value) const;

  // The zoom step the graph had when the initial-delay knob was pressed
  // (-1 for none), shared by every graph.
  static int m_sSavedZoom;

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void setValue(float value);

 private:
  friend class CReverbGraph;
  bool resolved() const { return isConnected() && isBound(); }
  void write(int consoleValue);
  float spanMs() const;
  bool isTimeKnob() const;
  bool isFrequencyKnob() const;

  long m_id;
  QPoint m_pathLow;
  QPoint m_pathHigh;
  QPoint m_textPos;
  int m_textWidth;
  QPixmap m_image;
  int m_frames;
  int m_width = 0;
  int m_height = 0;
  float m_low = 0;
  float m_high = 0;
  int m_value = 0;
  int m_lowerLimit = 0;
  int m_upperLimit = 0;
  QPoint m_pressPoint;
  QRect m_pressRect;
  bool m_dragging = false;
  bool m_pressed = false;
  ReverbTextFormatter m_formatter = nullptr;
};

class CReverbGraph : public QWidget, public TMemProxy, public TDrawnTextSource {
  Q_OBJECT
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(revType reverbType READ reverbType WRITE setReverbType)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  enum revType { Large_Hall = 0, Medium_Hall, Warm_Room, Woody_Room, Plate_1, Plate_2 };
  Q_ENUM(revType)
  enum : int { kZoomSteps = 9, kKnobs = 10, kBandPoints = 280, kCurvePoints = 90 };
  // Parameter ids shared by the graph, its knobs and the display model.
  enum Id : int {
    kNone = 0,
    kTime = 1,
    kDiffusion = 2,
    kInitialDelay = 3,
    kHPF = 4,
    kLPF = 5,
    kRoomSize = 6,
    kHighRatio = 7,
    kLowRatio = 8,
    kDecay = 9,
    kMix = 10,
    kFamily = 11,
    kLowFreq = 12,
    kLast = 13
  };

  explicit CReverbGraph(QWidget* parent = nullptr, const char* name = nullptr);
  ~CReverbGraph() override;

  // TMemProxy
  TMemProxy* realMemoryProxy(QMouseEvent* e) override;
  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }

  void setDefaults(int type);
  revType reverbType() const { return m_type; }
  void OpeningAutoZoom(int unit);
  void SetParameter(long id, float value);
  int GetParameter(long id) const;
  void AutoZoom(long id);
  void drawGraph(QPainter*, QRect&) {}
  void UpdateEnvelopePoints(long band, const QPoint& start, const QPoint& end);
  void UpdateReverbTimePoints();
  void UpdateFilterPoints();

  // Inspection.
  static float zoomSpan(int step);
  static int zoomStepFor(float ms);
  static int defaultValue(int type, int id);
  int zoom() const { return m_zoom; }
  bool autoZoom() const { return m_autoZoom; }
  bool isIdle() const { return m_idle; }
  long editedId() const { return m_editedId; }
  ReverbKnob* heldKnob() const { return m_held; }
  RevShape* shape() const { return m_shape.get(); }
  const QList<ReverbKnob*>& knobs() const { return m_knobs; }
  // The face of the handles' values (the editor window's dot face, one
  // pixel a dot), and each handle's value as drawn.
  static QFont valueFont();
  QVector<TDrawnText> drawnTexts() const override;
  ReverbKnob* knob(long id) const;
  // The last knob in creation order whose rectangle holds p.
  ReverbKnob* knobAt(const QPoint& p) const;
  // The marker a dragged knob draws: its lines, its 5 x 5 squares on the
  // points of the curves its value names, and the room size's outline of the
  // vertical plane at its time; in the graph's coordinates, from the point
  // buffers of the last recomputation. The marker is drawn everywhere but in
  // keepClear: two pixels around every other knob's picture and value field
  // and around the time scale's labels, which its lines would otherwise cross.
  struct EditMarker {
    QVector<QLine> lines;
    QVector<QRect> squares;
    QPolygon outline;
    QRegion keepClear;
  };
  EditMarker editMarker(const ReverbKnob& k) const;
  QColor outlineColour(int band) const { return m_outline[band]; }
  QColor fillColour(int band) const { return m_fill[band]; }
  QPoint bandBaselineStart(int band) const;
  // The current point buffers (recomputed by a repaint).
  const QPolygon& bandPolygon(int band) const { return m_band[band]; }
  const QPolygon& reverbTimePoints() const { return m_rtPoints; }
  const QPolygon& filterPoints() const { return m_filterPoints; }
  // Recomputes what is marked, as a repaint does; markAll marks everything.
  void recompute();
  void markAll();
  // The reference points of the picture.
  const std::vector<QPoint>& timeMarks() const { return m_timeMarks; }
  const std::vector<QPoint>& levelMarks() const { return m_levelMarks; }
  const std::vector<QPoint>& frequencyMarks() const { return m_freqMarks; }

 signals:
  void zoomUpdated(int step);

 public slots:
  void setZoom(int step);
  void setReverbType(revType type);
  void setAutoZoom(bool on) { m_autoZoom = on; }
  void process(const UINT8*, int, UInt32) override {}
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  friend class ReverbKnob;
  enum Mark { kMarkBand0, kMarkBand1, kMarkBand2, kMarkTime, kMarkFilter, kMarkAny, kMarks };
  void CreateReverbTimeMemoryPoints();
  void CreateAmpMemoryPoints();
  void CreateFreqMemoryPoints();
  void markFor(long id);
  // Sets the zoom step and span, tells the editor and marks everything.
  void changeZoom(int step);
  void setEditedId(long id);
  void drawEditMarker(QPainter& p, const ReverbKnob& k) const;
  // The ink of the time scale the background picture carries under the
  // floor, each pixel grown by the marker's clearance; remembered per picture.
  QRegion scaleClearance() const;

  std::unique_ptr<RevShape> m_shape;
  revType m_type = Large_Hall;
  int m_zoom = 8;
  long m_editedId = -1;
  ReverbKnob* m_held = nullptr;
  mutable qint64 m_scaleKey = 0;
  mutable QRegion m_scaleClear;
  bool m_autoZoom = false;
  bool m_idle = true;
  QPolygon m_band[3];
  float m_levels[kBandPoints];
  QPolygon m_rtPoints;
  float m_rtValues[kCurvePoints];
  QPolygon m_filterPoints;
  float m_filterValues[kCurvePoints];
  bool m_marks[kMarks];
  QColor m_outline[3];
  QColor m_fill[3];
  QList<ReverbKnob*> m_knobs;
  std::vector<QPoint> m_timeMarks;
  std::vector<QPoint> m_levelMarks;
  std::vector<QPoint> m_freqMarks;
};
