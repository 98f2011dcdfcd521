#pragma once
// The room view of the room early-reflection editor: a room seen from above
// with the sound source, the listener and the start and two key positions of
// the automated one, their direction arrows, the walls with their corner
// handles, the trajectory, guide lines and circles for constrained drags and
// the crosses of the stored position marks. Every edit writes effect
// parameters of the bound unit; every change of them redraws the view.
//
// Positions are room units LR (left-right) and FR (rear-front), 0-126 with
// the centre at 63; pixels are view pixels with the drawing area
// (21, 21)-(301, 301). The console maths (angles by table, a fixed-point
// length, the forward direction follow) are the console's own integer code.
#include <QFrame>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QPolygon>
#include <QRect>
#include <QVector>
#include <array>

#include "controls/DrawnText.h"
#include "server/MemProxy.h"

class CSimpleNotifier;

class CRoomERPositionView : public QFrame, public TMemProxy, public TDrawnTextSource {
  Q_OBJECT
 public:
  enum ViewObject {
    objSource = 0,
    objListener,
    objStart,
    objKey1,
    objKey2,
    objRoomHandle,
    objTrajectoryHandle,
    objSourceGhost,
    objListenerGhost,
    objSourceArrow,
    objListenerArrow,
    objStartArrow,
    objNone
  };
  enum { kPoints = 5, kZ = 7, kFades = 6 };
  // viewFlags bits.
  enum : quint16 {
    kActive = 1 << 0,
    kMoved = 1 << 1,
    kShiftMod = 1 << 2,
    kCommandMod = 1 << 3,
    kOptionMod = 1 << 4,
    kShiftKey = 1 << 5,
    kCommandKey = 1 << 6,
    kOptionKey = 1 << 7,
    kTimerRunning = 1 << 8,
    kNotify = 1 << 9,
    kKeyEdited = 1 << 11,
    kAutoRepeat = 1 << 12
  };
  // Fade states.
  enum { kFadeIn = 0, kFadeOut = 1, kShown = 2, kHidden = 3 };

  explicit CRoomERPositionView(QWidget* parent = nullptr, const char* name = nullptr);
  ~CRoomERPositionView() override;

  // ---- binding ----
  void connectMemAPI() override;
  virtual void polish() { ensurePolished(); }
  QPixmap lookupPixmapInCache() const { return QPixmap(); }
  // Draws at once (outside a paint event Qt paints through repaint()).
  void repaintScreen() { repaint(); }

  // ---- console maths ----
  static int getDegFirmware(int a, int b);
  static int getLengthFirmware(int x, int y);
  static QPoint getRotatePoint(float a, float b, int deg);
  // Room units to view pixels, pixel deltas to unit deltas, pixels to units.
  static int unitToPixel(int v);
  static int pixelDeltaToUnits(int d);
  static int pixelToUnits(int p);
  // The room rectangle and half extents of an aspect (limited to 0-60).
  static void roomGeometry(int aspect, QRect& room, int& lrLimit, int& frLimit);
  // Metres x 100 between two unit positions at a room scale.
  static int lengthOf(int scale, int dLR, int dFR);
  static QString lengthText(int hundredths);
  static QPolygon arrowHead(int x, int y, int facing);
  static bool isCross(QPoint a, QPoint b, QPoint c, QPoint d);
  // The handle point of a straight trajectory segment (integer midpoint).
  static QPoint straightHandle(int x1, int y1, int x2, int y2) {
    return QPoint((x1 + x2) / 2, (y1 + y2) / 2);
  }
  static bool containsObject(QRect r, int x, int y);
  static bool containsArrow(QRect r, int x, int y, int facing);

  // ---- marks (the shared store) ----
  int getMarkCount(int mark) const;
  int getMarkLR(int mark, int index) const;
  int getMarkFR(int mark, int index) const;

  // ---- state, for the window and tests ----
  bool stateValid() const { return m_stateValid; }
  quint16 viewFlags() const { return m_flags; }
  int posLR(int i) const { return m_posLR[i]; }
  int posFR(int i) const { return m_posFR[i]; }
  int pixelX(int i) const { return m_pixelX[i]; }
  int pixelY(int i) const { return m_pixelY[i]; }
  int ghostLR(int i) const { return m_ghostLR[i]; }
  int ghostFR(int i) const { return m_ghostFR[i]; }
  int facing(int i) const { return m_facing[i]; }
  bool objectVisible(int i) const { return m_visible[i]; }
  bool objectSelected(int i) const { return m_selected[i]; }
  int selectedCount() const { return m_selectedCount; }
  QRect roomRect() const { return m_roomRect; }
  int lrLimit() const { return m_lrLimit; }
  int frLimit() const { return m_frLimit; }
  float gridStep() const { return m_gridStep; }
  ViewObject currentObject() const { return m_current; }
  ViewObject zOrderAt(int k) const { return m_zOrder[k]; }
  int fadeState(int i) const { return m_fadeState[i]; }
  bool drawTimerRunning() const { return !m_drawTimers.isEmpty(); }
  int historyCount(int i) const { return m_historyCount[i]; }
  bool markLit(int m) const { return m >= 0 && m < 10 && m_markLit[m]; }
  bool markHighlighted(int m) const { return m >= 0 && m < 10 && m_markHighlighted[m]; }
  QRect selectionRect() const { return m_selectionRect; }
  // The trajectory's handles as the last paint placed them.
  int trajectoryHandleCount() const { return m_trajectoryHandleCount; }
  QPoint trajectoryHandle(int k) const { return m_trajectoryHandles[qBound(0, k, 2)]; }
  // The header's compared objects and texts (left angle, distance, right angle).
  void headerTexts(ViewObject& left, ViewObject& right, QString texts[3]) const;
  // The face of the header's and the labels' texts.
  QFont textFont() const;
  // The header's three numbers as painted, each set right in its field.
  QVector<TDrawnText> drawnTexts() const override;
  // Selects exactly the given points (gallery and tests).
  void selectOnly(const QList<int>& points);
  // Draw timer interval in ms (tests shorten it).
  static void setDrawInterval(int ms);
  static int drawInterval();

 signals:
  void markChanged(int mark);

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void markChange(int mark);
  void valueChange(bool fromView = false);
  void setMark(int mark);
  void lightsOffMark(int m);
  void lightsOnMark(int m);
  void highlightMark(int m);

 protected:
  bool event(QEvent* e) override;
  void timerEvent(QTimerEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  friend class RoomViewPainter;
  // model
  bool online() const;
  void followAndHistory(int i, int lr, int fr);
  bool setGuidePoint(ViewObject o);
  void setStartPoint(ViewObject o);
  void setGuideShrinkFromExtend();
  void pointPosition(int i, int& x, int& y, int& lr, int& fr) const;
  void startDrawTimer();
  void stopDrawTimers();
  void fadeIn(int i);
  void fadeOut(int i);
  bool writeParam(int raw, int value);
  void beginWrites() { m_flags &= quint16(~kNotify); }
  void endWrites() { m_flags |= kNotify; }
  bool arrowExists(int i) const;
  bool onArrow(int i) const;
  // editing
  void takeMouse(QMouseEvent* e);
  void mouseEnter();
  void mouseLeave();
  bool mouseMoveNoDrag();
  bool withinObject(ViewObject o);
  bool releaseViewObjectSelect(ViewObject keep);
  void forwardViewObjectOrder(ViewObject o);
  void behindViewObjectOrder(ViewObject o);
  bool dragObject();
  bool dragObjectSimple();
  bool dragObjectGuideLine();
  bool dragObjectGuideCircle();
  // The vector from the pivot to the dragged object's start; a source or
  // listener dragged away from its ghost first hands the drag to the ghost
  // and lets the guide points go (fade: the guide's fade slot).
  QPointF guideDragStart(int fade);
  // A selected point a guide drag moves: one that does not start on the pivot.
  bool guideMoves(int i) const;
  // After a guide move of the source or listener: the drag goes on with its
  // ghost, and the guide point goes when the point left the ghost.
  void handDragToGhost(int fade);
  bool moveObjectSimple(int dLR, int dFR);
  bool moveObjectGuideLine(float f);
  bool moveObjectGuideCircle(int n);
  bool writePoint(int i, int lr, int fr);
  bool dragArrow();
  bool dragRoomHandle();
  bool dragBackground();
  bool pressFunctionalKey(int key);
  bool releaseFunctionalKey(int key);
  bool continueDrag();
  bool inCornerSquare(const QPoint& p) const;
  QPoint guideLinePoint(int i, float f, bool& inside, int& lr, int& fr) const;
  bool circlePoint(int i, int total, int& lr, int& fr) const;
  void showShiftCursor(bool on);
  void grabKeys(bool on);
  // painting
  void repaintScreenPrimitive(QPainter& p);
  void stepFades();
  void drawObject(QPainter& p, ViewObject o);
  void drawGuides(QPainter& p);
  void drawSpeaker(QPainter& p, int x, int y, int angle);
  void drawHeader(QPainter& p);
  void drawMarks(QPainter& p);
  void drawTrajectories(QPainter& p);
  QPoint drawTrajectory(QPainter& p, int x1, int y1, int x2, int y2, bool curved, int x0, int y0,
                        int x3, int y3);
  void drawObjectLength(QPainter& p, ViewObject from, ViewObject to, const QPoint& handle,
                        ViewObject third);
  bool labelBlocked(const QRect& r) const;

  QRect m_viewArea{QPoint(21, 21), QPoint(301, 301)};
  QRect m_roomRect;
  QRect m_selectionRect;
  QPoint m_trajectoryHandles[3];
  QPoint m_mousePos;
  QPoint m_lastEventPos;
  QPoint m_pressPos;
  QPolygon m_arrowHeads[3];
  QPixmap m_src, m_lis, m_sgh, m_lgh, m_keys[2][3], m_roomHandle, m_trajHandle, m_idc[3],
      m_names[2], m_cursorShift, m_stipple;
  QList<QPointer<CSimpleNotifier>> m_copyNotifiers;
  quint16 m_flags = kNotify;
  bool m_visible[kPoints] = {true, true, false, false, false};
  bool m_selected[kPoints] = {};
  bool m_inBand[kPoints] = {};
  bool m_ghostHovered[2] = {};
  bool m_trajectoryHandleHovered = false;
  bool m_markLit[10] = {};
  bool m_markHighlighted[10] = {};
  bool m_stateValid = false;
  int m_posLR[kPoints] = {63, 63, 63, 63, 63};
  int m_posFR[kPoints] = {63, 63, 63, 63, 63};
  int m_facing[3] = {};
  int m_directionCharacteristics = 0, m_roomScale = 0, m_roomAspect = 30, m_sourceDirectionMode = 0,
      m_listenerDirectionMode = 0, m_automationAssign = 1, m_playbackMode = 0, m_key1Time = 0,
      m_key2Time = 0, m_smoothTrajectory = 0;
  int m_positionRaw[3] = {};
  int m_surroundMode = 0;
  int m_pixelX[kPoints] = {}, m_pixelY[kPoints] = {};
  int m_ghostX[2] = {}, m_ghostY[2] = {};
  int m_ghostLR[2] = {63, 63}, m_ghostFR[2] = {63, 63};
  int m_lrLimit = 0, m_frLimit = 0;
  int m_lastFunctionalKey = 0;
  int m_selectedCount = 0;
  int m_trajectoryHandleCount = 0;
  int m_fadeCounter[kFades] = {};
  int m_guideCount = 0;
  int m_guideX[kPoints] = {}, m_guideY[kPoints] = {}, m_guideLR[kPoints] = {},
      m_guideFR[kPoints] = {};
  struct Snapshot {
    int count = 0;
    int x[kPoints] = {}, y[kPoints] = {}, lr[kPoints] = {}, fr[kPoints] = {};
  } m_guideSnapshot;
  int m_cornerSignX = 1, m_cornerSignY = 1;
  int m_dragStartX[kPoints] = {}, m_dragStartY[kPoints] = {}, m_dragStartLR[kPoints] = {},
      m_dragStartFR[kPoints] = {};
  QPoint m_handleStart;
  int m_pivotX = 161, m_pivotY = 161, m_pivotLR = 63, m_pivotFR = 63;
  int m_startAngle = 0, m_currentAngle = 0;
  int m_historyCount[2] = {};
  int m_historyLR[2][4] = {}, m_historyFR[2][4] = {};
  int m_trajectoryHandleIndex = 0;
  float m_gridStep = 70.25f;
  ViewObject m_zOrder[kZ] = {objSource, objListener,   objStart,           objKey1,
                             objKey2,   objRoomHandle, objTrajectoryHandle};
  ViewObject m_pressed = objNone;
  ViewObject m_current = objNone;
  int m_fadeState[kFades] = {kHidden, kHidden, kHidden, kHidden, kHidden, kHidden};
  int m_dragMode = 3;
  QVector<int> m_drawTimers;
  bool m_shiftCursor = false;
};
