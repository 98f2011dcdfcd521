#pragma once
// The auto-doppler field: a square plan view with the listener at its
// centre, the parabolic path of the sound source with its start, transit and
// end markers, the moving source while the console plays, and four drag
// handles (two curve handles, the origin and the angle handle) that shape the
// path. It samples the source's position once per video frame into the
// unit's sound-source buffer, which the proxy and the pitch graph read.
//
// Logical units are tenths of a metre, x to the right and y forward; the
// field area is the device rectangle (21, 23)-(267, 261).
//
// Drawing and input never let an exception out: a layer or handler that
// throws (a missing picture, a null painter or event) is skipped and the
// first such failure of the view is logged.
#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QVector>
#include <QWidget>
#include <map>
#include <utility>
#include <vector>

#include "controls/DrawnText.h"
#include "windows/rotation/AutoDopplerHelpers.h"
#include "windows/rotation/OverlayAnimation.h"

class CSimpleNotifier;
class QPainter;

class CAutoDopplerField : public QWidget,
                          public AutoDopplerHelpers::CATDPMemProxy,
                          public TDrawnTextSource {
  Q_OBJECT
 public:
  using Point = AutoDopplerHelpers::Point;
  enum HandleType {
    CurveHandle1 = 0,
    CurveHandle2 = 1,
    OffsetHandle = 2,
    AngleHandle = 3,
    NoHandle = 4
  };
  enum PointsType { ListenerPoint = 0 };

  struct LogicalRect {
    double left, top, right, bottom;
  };
  struct ZoomRow {
    double areaSize, gridInterval, polylineStep;
  };
  static const LogicalRect AreaRect;
  static const LogicalRect AreaPQRect;
  static const LogicalRect AreaCalcLimitRect;
  static const QRect DAreaRect;
  static const double ZoomMin, ZoomMax;  // 200, 12800
  static const int AirAbsorptionMin = 0, AirAbsorptionMax = 100;
  static const ZoomRow ZoomRange[7];
  static const double epsilon;      // 1.7 device pixels: curve drag dead zone
  static const double epsilon_Cur;  // 1e-05: a flatter coefficient is straight
  static const int CurveHandleGuideCircleRadius = 46;
  static const int AngleHandleGuideCircleRadius = 23;
  static const int CurveHandleGuideCircleAnimationPlayTime = 150;
  static const int AngleHandleGuideCircleAnimationPlayTime = 150;
  static const int CurveHandleGuideLineAnimationPlayTime = 150;
  static const int CurveHandleGuideLineWidth = 1, AngleHandleGuideLineWidth = 1;
  static const int GridWidth = 1, ParabolaWidth = 3, FontSize_Mac = 12;
  static const QPoint HandlePixmapCenter, PointPixmapCenter, UnitPixmapDrawPos, MacOffset;
  static const QColor TextColor, GridColor, SelectedColor, ParabolaColor, ParabolaColorOutside,
      DraggingParabolaColor, CurveHandleGuideColor;
  static const QString ImagePrefix;

  explicit CAutoDopplerField(QWidget* parent = nullptr, const char* name = nullptr);
  ~CAutoDopplerField() override;

  // ---- coordinates ----
  int logicalXToDeviceX(double x) const;
  int logicalYToDeviceY(double y) const;
  QPoint logicalToDevice(const Point& p) const;
  double deviceXToLogicalX(int dx) const;
  double deviceYToLogicalY(int dy) const;
  Point deviceToLogical(const QPoint& p) const;
  int logicalLengthToDeviceLength(double l) const;
  double deviceLengthToLogicalLength(int d) const;
  static Point parabolaFunc(double x, double angle, double a, const Point& origin);

  // ---- path ----
  void calcParabolaPos();
  void calcClossPoint();
  void calcAngPoint();
  void calcTransit();
  void calcFieldArea();
  void getAreaSize(int level);
  void getGridInterval(int level);
  int getBGPatternNo() const;
  // Half the logical width the field shows at a zoom fader value.
  static double shownHalfWidth(double zoomValue);

  // ---- texts of the transit (bearing and distance) ----
  static QString bearingText(int bearing, int distance);
  static QString distanceText(int distance);
  // The bearing and the distance as painted: each set right against the
  // picture's unit ("DEG", "m"), in the space the picture leaves between
  // its labels.
  QVector<TDrawnText> drawnTexts() const override;
  // The curve code a drag to the local point (u, v) writes, with the dead
  // zone t; inside the dead zone along the axis the stored code stays.
  static int curveCodeFor(double u, double v, double t, int storedCode);
  // The angle code a drag of the angle handle to (dx, dy) from the vertex
  // writes, for a path opening forward (code >= 64) or backward.
  static int angleCodeFor(double dx, double dy, bool opensForward);

  // ---- pictures ----
  const QPixmap& getBGPixmap(int n) const;
  const QPixmap& getHandlePixmap(HandleType type, bool selected) const;
  const QPixmap& getPointsPixmap(PointsType type, bool state) const;
  const QPixmap& getUnitPixmap(double interval) const;
  QPixmap lookupPixmapInCache() const { return QPixmap(); }
  QRect getHandleDeviceRect(HandleType type) const;
  HandleType getHandleTypeFromPos(const QPoint& p) const;
  static void drawPixmap(QPainter* painter, const QPoint& centre, const QPixmap& pixmap);
  // The picture stores, open for the tests of missing pictures.
  std::vector<QPixmap>& backgroundPixmaps() { return m_backgroundPixmaps; }
  std::map<double, QPixmap>& unitPixmaps() { return m_unitPixmaps; }

  // ---- state, for the window and tests ----
  int zoomLevel() const { return m_zoomLevel; }
  double zoomFactor() const { return m_zoomFactor; }
  double zoomValue() const { return m_zoomValue; }
  double areaSize() const { return m_areaSize; }
  double gridInterval() const { return m_gridInterval; }
  double scale() const { return m_scale; }
  int transitBearing() const { return m_transitBearing; }
  int transitDistance() const { return m_transitDistance; }
  int airAbsorption() const { return m_airAbsorption; }
  bool startReached() const { return m_startReached; }
  bool endReached() const { return m_endReached; }
  bool dragging() const { return m_dragging; }
  bool mouseInside() const { return m_mouseInside; }
  bool keyEditing() const { return m_keyEditing; }
  HandleType pressedHandle() const { return m_pressedHandle; }
  HandleType hoverHandle() const { return m_hoverHandle; }
  Point curveHandle1Point() const { return m_curveHandle1Point; }
  Point curveHandle2Point() const { return m_curveHandle2Point; }
  Point angleHandlePoint() const { return m_angleHandlePoint; }
  const QVector<QPoint>& parabolaPolyline() const { return m_parabolaPolyline; }
  QList<QPointer<CSimpleNotifier>> pathNotifiers() const { return m_pathNotifiers; }
  // Failures caught in drawing and input since construction.
  int caughtFailures() const { return m_caughtFailures; }
  AutoDopplerHelpers::CCircleSpreadAnimation& curveGuideCircleAnimation() {
    return m_curveGuideCircleAnimation;
  }
  AutoDopplerHelpers::CCircleSpreadAnimation& angleGuideCircleAnimation() {
    return m_angleGuideCircleAnimation;
  }
  AutoDopplerHelpers::CLineStretchAnimation& guideLine1Animation() { return m_guideLine1Animation; }
  AutoDopplerHelpers::CLineStretchAnimation& guideLine2Animation() { return m_guideLine2Animation; }

  void connectMemAPI() override;
  virtual void polish() { ensurePolished(); }
  virtual void repaintScreen();
  void HandleAction(const QPoint& p);

 signals:
  void setZoomSlider(int value);

 public slots:
  void process(const UINT8* message, int operation, UInt32 extra) override;
  void getZoom(double factor);
  void setZoom(int value) { setZoom(double(value)); }
  void setZoom(double value);
  void zoomFitAct();
  bool setAirAbsorption(int value);
  void setSpeed();
  void setTimeCode();
  void calcPoints();

 protected:
  // Drawing layers; each throws for a null painter or a missing picture.
  virtual void drawText(QPainter* p) const;
  virtual void drawUnit(QPainter* p) const;
  virtual void drawBackground(QPainter* p) const;
  virtual void drawListener(QPainter* p) const;
  virtual void drawGrid(QPainter* p) const;
  virtual void drawParabola(QPainter* p) const;
  virtual void drawPoints(QPainter* p);
  virtual void drawHandles(QPainter* p) const;
  virtual void drawCurveHandleGuideCircle(QPainter* p) const;
  virtual void drawAngleHandleGuideCircle(QPainter* p) const;
  virtual void drawCurveHandleGuideLine(QPainter* p) const;

  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void enterEvent(QEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void repaintScreenPrimitive(QPainter& painter, const QRect* rect);
  // Runs one drawing layer or handler body; a throw is logged (the first
  // one only) and the rest of that layer is skipped.
  template <class F>
  void guarded(const char* what, F&& body);
  void createBGPixmap();
  void createHandlePixmap(HandleType type, const QString& name);
  void createPointsPixmap(PointsType type, const QString& name);
  void createUnitPixmap();
  bool playView() const;
  int sigma() const;  // +1 when the path opens toward its axis, else -1
  void doMousePress(QMouseEvent* e);
  void doMouseMove(QMouseEvent* e);
  void doMouseRelease(QMouseEvent* e);
  void doKeyPress(QKeyEvent* e);
  void playCurveCircle(bool reverse);
  void playGuideLines(bool reverse);
  void playAngleCircle(bool reverse);

  QList<QPointer<CSimpleNotifier>> m_pathNotifiers;
  QList<QPointer<CSimpleNotifier>> m_otherNotifiers;
  HandleType m_pressedHandle = NoHandle;
  HandleType m_hoverHandle = NoHandle;
  int m_zoomLevel = 0;
  int m_transitBearing = 0;
  int m_transitDistance = 0;
  int m_airAbsorption = 0;
  // The view starts at the closest zoom (level 0, scale 64) so that it maps
  // and hit-tests sensibly before the window's first fit.
  double m_zoomFactor = 1;
  double m_zoomValue = 100;
  double m_areaSize = 200;
  double m_gridInterval = 25;
  double m_scale = 64;
  bool m_dragging = false;
  bool m_mouseInside = false;
  bool m_keyEditing = false;
  bool m_startReached = false;
  bool m_endReached = false;
  QPoint m_lastMousePos;
  Point m_curveHandle1Point, m_curveHandle2Point, m_angleHandlePoint;
  std::map<std::pair<int, bool>, QPixmap> m_handlePixmaps;
  std::map<std::pair<int, bool>, QPixmap> m_pointsPixmaps;
  std::map<double, QPixmap> m_unitPixmaps;
  std::vector<QPixmap> m_backgroundPixmaps;
  QPixmap m_startPixmap, m_endPixmap, m_transitPixmap, m_soundSourcePixmap;
  QVector<QPoint> m_parabolaPolyline;
  AutoDopplerHelpers::CCircleSpreadAnimation m_curveGuideCircleAnimation;
  AutoDopplerHelpers::CCircleSpreadAnimation m_angleGuideCircleAnimation;
  AutoDopplerHelpers::CLineStretchAnimation m_guideLine1Animation;
  AutoDopplerHelpers::CLineStretchAnimation m_guideLine2Animation;
  int m_caughtFailures = 0;
};
