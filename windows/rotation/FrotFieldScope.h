#pragma once
// The field-rotation scope: the large round view of the field-rotation
// editor. It shows the listener's speaker field from above with the rotating
// sound field as an ellipse (radius, r-ratio, offset of its centre, turning
// degree) and its virtual speakers, and edits those quantities by dragging
// ten handles on the ellipse or by arrow keys while a handle is held. It
// edits one of three parameter sets of the effect unit: Edit (0), Key 1 (1)
// or Key 2 (2), chosen by the window; it follows every change of them and
// repaints every 45 ms while the automatic motion plays.
//
// Mouse positions are the event position rounded to whole pixels minus
// (1, 3); the field's centre (the listener) is (158, 159); one parameter
// unit is 4/3 pixels.
#include <QList>
#include <QPainterPath>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include "server/MemProxy.h"

class CSimpleNotifier;
class CCircleDegreeAnimation;
namespace AutoDopplerHelpers {
class CLineStretchAnimation;
}

class CFrotFieldScope : public QWidget, public TMemProxy {
  Q_OBJECT
 public:
  enum { kHandles = 10 };
  enum DragKind { dragNone = 0, dragRadius, dragRatioX, dragRatioY, dragOffset, dragDegree };
  // Paint layers, each drawn on its own so a failing one is skipped alone.
  enum Layer {
    layerBackground = 0,
    layerEllipse,
    layerHandles,
    layerSpeakers,
    layerHover,
    layerAnimations,
    layerCount
  };

  CFrotFieldScope(QWidget* parent = nullptr, const char* name = nullptr);
  ~CFrotFieldScope() override;

  void connectMemAPI() override;
  virtual void polish() { ensurePolished(); }

  // Builds the transparency mask: every pixel of the colour at (x, y) is
  // transparent (opaque black outside the image).
  static void createMask(QPixmap& pixmap, int x, int y);

  // The refresh interval of the run mode (tests shorten it).
  static void setRefreshInterval(int ms);
  // Called at the start of each paint layer (tests make a layer fail).
  static void setLayerProbe(void (*probe)(int layer));

  // State, for the window and for tests.
  int editMode() const { return m_editMode; }
  int shownRadius() const { return m_radius; }
  int rratio() const { return m_rratio; }
  int shownOffsetX() const { return m_offsetX; }
  int shownOffsetY() const { return m_offsetY; }
  int shownDegree() const { return m_degree; }
  int rotMode() const { return m_rotMode; }
  int runMode() const { return m_runMode; }
  int surrMode() const { return m_surrMode; }
  int degreeStep() const { return m_degreeStep; }
  int dragKind() const { return m_drag; }
  bool keyStepped() const { return m_keyStep; }
  bool mouseInside() const { return m_inside; }
  bool hovered(int h) const { return h >= 0 && h < kHandles && m_hovered[h]; }
  bool pressed(int h) const { return h >= 0 && h < kHandles && m_pressed[h]; }
  bool refreshRunning() const { return m_refreshTimer->isActive(); }
  int ratioKeyCount() const { return m_ratioCount; }
  // Geometry of the current values (as the next paint computes it).
  QPoint ellipseCentre() const;
  QRect ellipseRect() const;
  QPoint handlePosition(int h) const;  // top-left of the 11 x 11 hit square
  QPoint handleCentre(int h) const { return handlePosition(h) + QPoint(5, 5); }
  // The field's area: the disc of the background picture (centred at (158, 159), its rim
  // four pixels inside the picture's edges), to which the guide lines are clipped; empty
  // without the picture.
  QPainterPath fieldArea() const;
  int halfWidth() const;   // a
  int halfHeight() const;  // b
  // The number of layer failures caught so far.
  int caughtFailures() const { return m_failures; }
  // Whether any overlay animation plays.
  bool animating() const;

 public slots:
  void process(const UINT8* message, int operation, UInt32 extra) override;
  void setRadius(int);
  void setRratio(int);
  void setOffsetX(int);
  void setOffsetY(int);
  void setDegree(int);
  void setRotMode(int);
  void setRunMode(int);
  void setEditMode(int mode);
  void setSurrMode(int mode);
  void virtSpViewChg(bool shown);
  void setDegreeStep(int step);
  void setOffsetDirt(int direction);
  void mOverRadiBtnSlot(bool on);
  void mOverOffsBtnSlot(bool on);
  void mOverDegBtnSlot(bool on);
  void mOverRRatBtnSlot(bool on);
  void getDataTimerSlot();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void leaveEvent(QEvent* e) override;

 public:
  // Drag steps, by the shifted mouse position.
  void mouseMoveRadius(const QPoint& p);
  void mouseMoveOffset(const QPoint& p);
  void mouseKeyRRatioX(const QPoint& p);
  void mouseKeyRRatioY(const QPoint& p);
  void mouseMoveDegree(const QPoint& p);
  bool keyAdjustRRatio(int key);
  // Hover sensing over the handles at the current mouse position.
  void hndSenseMouse();

 private:
  // Shows radius (1-63) and r-ratio index from a handle drag and writes
  // those that differ from the model.
  void applyRatioFit(int radius, int index);
  struct Geometry {
    int cx = 158, cy = 159;
    double hx = 1, hy = 1;
    int a = 1, b = 1;
    QPoint handles[kHandles];
    QPointF degreePoint;  // (px, py) on the ellipse, y up
    QPoint guideEnds[8];  // 0,1 r-ratio X; 2,3 r-ratio Y; 4..7 radius
  };
  Geometry fieldGeometry() const;
  void updateGeometry();
  int rawOf(int quantity) const;  // 0 radius, 1 r-ratio, 2 offset X, 3 offset Y
  int read(int raw) const;
  void write(int raw, int value);
  bool repaintAllowed() const;
  int mappedDegree(int d) const;  // CLV-mapped in CLV mode
  static QPoint mousePoint(const QPointF& pos);
  void updateInside(const QPointF& pos);
  void playGroup(int handle, bool reverse);
  template <typename F>
  void layer(int id, F&& draw);
  void drawBackground(QPainter& p);
  // The line drawn within the field's area only.
  void drawGuideLine(QPainter& p, const QLineF& line) const;
  void drawEllipse(QPainter& p, const Geometry& g);
  void drawHandles(QPainter& p, const Geometry& g);
  void drawSpeakers(QPainter& p, const Geometry& g);
  void drawHandleImage(QPainter& p, const QPixmap& image, const QPoint& at, bool pressed);
  bool radiusDragged() const { return m_drag == dragRadius; }

  int m_editMode = 0;
  int m_radius = 1;
  int m_rratio = 0;
  int m_offsetX = 0, m_offsetY = 0;
  int m_degree = 0;
  int m_rotMode = 0;
  int m_runMode = 0;
  int m_surrMode = 0;
  bool m_speakersShown = true;
  int m_degreeStep = 1;
  int m_offsetDirt = 1;
  bool m_overRadiusBtn = false, m_overOffsetBtn = false, m_overDegreeBtn = false,
       m_overRatioBtn = false;
  bool m_inside = false;
  bool m_hovered[kHandles] = {};
  bool m_pressed[kHandles] = {};
  int m_drag = dragNone;
  QPoint m_mouse{298, 298};
  QPoint m_press;
  int m_start1 = 0, m_start2 = 0;
  bool m_keyStep = false;
  int m_ratioCount = 0, m_ratioSaved = 0, m_ratioLastKey = 0;
  Geometry m_geo;

  QList<QPointer<CSimpleNotifier>> m_lists[3];
  QList<QPointer<CSimpleNotifier>> m_otherNotifiers;
  QTimer* m_refreshTimer = nullptr;
  CCircleDegreeAnimation* m_degreeAnimation = nullptr;
  AutoDopplerHelpers::CLineStretchAnimation* m_lines[8] = {};

  QPixmap m_background, m_speakerActive, m_speakerInactive;
  QPixmap m_handleDegree, m_handleOffset, m_handleRadius, m_handleRatio;

  int m_failures = 0;
  unsigned m_loggedLayers = 0;
};
