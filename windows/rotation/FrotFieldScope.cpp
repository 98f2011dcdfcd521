// The field-rotation scope: binding, notifier slots, geometry and painting.
// Mouse and keyboard editing are in FrotFieldScopeEdit.cpp.
#include "windows/rotation/FrotFieldScope.h"

#include <QDebug>
#include <QBitmap>
#include <QPainter>
#include <cmath>
#include <exception>

#include "controls/BoundControl.h"
#include "controls/addon/AddOnEditor.h"
#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "server/ParamInfo.h"
#include "server/Utilities.h"
#include "windows/rotation/FrotTables.h"
#include "windows/rotation/OverlayAnimation.h"

using namespace NS_FrotTables;
using AutoDopplerHelpers::CLineStretchAnimation;

namespace {

constexpr int kEffectElement = 87;
// Raw parameters of the three sets: radius, r-ratio, offset X, offset Y.
constexpr int kSetRaw[3][4] = {{20, 21, 22, 23}, {27, 31, 35, 36}, {28, 32, 39, 40}};
// Raw indices go to getIndParam and setIndParam, while the notifiers use the numbers in parameter
// names: degree is raw 16 but kEffectParam1.
constexpr int kDegreeRaw = 16;
constexpr int kRotModeRaw = 45;
constexpr int kRunModeRaw = 24;
const QColor kYellow(255, 255, 0);
const QColor kCyan(0, 255, 255);
const QColor kDim(100, 110, 50);
const QColor kGuide(225, 225, 0);
// Shared by all scopes and read when a refresh timer starts, so a change does not reach a timer
// that is already running.
int g_refreshInterval = 45;
// Called ahead of each layer's drawing and inside the same try block, so an exception it throws
// counts as a failure of that layer.
void (*g_layerProbe)(int) = nullptr;

QPixmap scopeImage(const char* name) {
  return NS_Utilities::loadPixmap(QStringLiteral(":/images/FieldRotation/") + QLatin1String(name));
}

// Virtual speaker angles and the background frames (inside, outside) by
// surround mode.
struct SurroundLayout {
  int count;
  int angles[6];
  int frameInside, frameOutside;
};
// Modes 0 and 2 share the five-speaker layout and 3 has six; mode 1 and unknown modes fall to the
// four-speaker one. The frame numbers are rows of the background image, which drawBackground
// divides into six.
const SurroundLayout& layoutOf(int mode) {
  static const SurroundLayout stereo{4, {330, 30, 0, 180}, 0, 1};
  static const SurroundLayout five{5, {330, 30, 240, 120, 0}, 2, 3};
  static const SurroundLayout six{6, {330, 30, 240, 120, 0, 180}, 4, 5};
  switch (mode) {
    case 0:
    case 2:
      return five;
    case 3:
      return six;
    default:
      return stereo;
  }
}

}  // namespace

// At least 1 ms, because a zero interval would make the timer fire whenever the event loop is
// idle.
void CFrotFieldScope::setRefreshInterval(int ms) { g_refreshInterval = qMax(1, ms); }
void CFrotFieldScope::setLayerProbe(void (*probe)(int)) { g_layerProbe = probe; }

void CFrotFieldScope::createMask(QPixmap& pixmap, int x, int y) { maskKeyColour(pixmap, x, y); }

CFrotFieldScope::CFrotFieldScope(QWidget* parent, const char* name) : QWidget(parent) {
  setObjectName(QString::fromLatin1(name ? name : ""));
  setFocusPolicy(Qt::ClickFocus);
  // Without tracking, Qt delivers mouse moves only while a button is held, and hovering over a
  // handle would go unnoticed.
  setMouseTracking(true);
  setNamedAddress(QStringLiteral("FEkEffect/"));
  m_refreshTimer = new QTimer(this);
  m_refreshTimer->setSingleShot(false);
  connect(m_refreshTimer, SIGNAL(timeout()), this, SLOT(getDataTimerSlot()));
  m_background = scopeImage("frot_bak_fid.png");
  m_speakerActive = scopeImage("frot_obj_spk_act.png");
  createMask(m_speakerActive, 0, 0);
  m_speakerInactive = scopeImage("frot_obj_spk_ina.png");
  createMask(m_speakerInactive, 0, 0);
  m_handleDegree = scopeImage("frot_hnd_deg.png");
  m_handleOffset = scopeImage("frot_hnd_ofs.png");
  m_handleRadius = scopeImage("frot_hnd_rad.png");
  m_handleRatio = scopeImage("frot_hnd_rrt.png");
  for (QPixmap* p : {&m_handleDegree, &m_handleOffset, &m_handleRadius, &m_handleRatio})
    createMask(*p, 8, 10);
  m_degreeAnimation = new CCircleDegreeAnimation(this, kYellow);
  // The loop variable is a reference to the pointer, so the new objects are stored in m_lines
  // itself.
  for (auto*& line : m_lines) line = new CLineStretchAnimation(this, kYellow, 1);
}

CFrotFieldScope::~CFrotFieldScope() {
  delete m_degreeAnimation;
  for (auto* line : m_lines) delete line;
  // The timer is also a child of this widget; deleting it here removes it from the parent's list,
  // so QWidget's destructor does not delete it again.
  delete m_refreshTimer;
}

// ------------------------------------------------------------------ binding

void CFrotFieldScope::connectMemAPI() {
  // Nothing is torn down until the new binding resolves, so a failed one leaves the present
  // notifiers in place.
  if (!NS_Bound::resolved(*this)) return;
  // A rebinding replaces the notifiers of the previous one.
  for (auto& list : m_lists) {
    // The list holds QPointers, which read as null once their object is gone, so a notifier
    // destroyed elsewhere is not deleted twice.
    for (const auto& n : list) delete n.data();
    list.clear();
  }
  for (const auto& n : m_otherNotifiers) delete n.data();
  m_otherNotifiers.clear();
  TMemAPIBasic& s = *server();
  const auto make = [&](int n, const char* slot) {
    return QPointer<CSimpleNotifier>(CSimpleNotifier::Create(
        s, this, QStringLiteral("FEkEffect/kEffectParam%1").arg(n), channel(), slot));
  };
  // The order of the slots must match the columns of the number table below and of kSetRaw:
  // radius, r-ratio, offset X, offset Y.
  const char* const receivers[4] = {SLOT(setRadius(int)), SLOT(setRratio(int)),
                                    SLOT(setOffsetX(int)), SLOT(setOffsetY(int))};
  const int numbers[3][4] = {{5, 6, 7, 8}, {12, 16, 20, 21}, {13, 17, 24, 25}};
  for (int set = 0; set < 3; ++set)
    for (int q = 0; q < 4; ++q) m_lists[set] << make(numbers[set][q], receivers[q]);
  // Degree exists in the Edit set alone, so that list has five notifiers and the key sets have
  // four.
  m_lists[0] << make(1, SLOT(setDegree(int)));
  // Kept out of the set lists because process copies those, and the two modes are not part of a
  // set.
  m_otherNotifiers << make(30, SLOT(setRotMode(int))) << make(9, SLOT(setRunMode(int)));
}

// Handles copying only: the byte pointer is really a QDataStream, into which the parameters of the
// current edit set are written one after another.
void CFrotFieldScope::process(const UINT8* message, int operation, UInt32) {
  if (!NS_Bound::resolved(*this) || !mainThreadRunning()) return;
  if (operation != eProcessCopy || !message) return;
  auto* stream = reinterpret_cast<QDataStream*>(const_cast<UINT8*>(message));
  for (const auto& n : m_lists[qBound(0, m_editMode, 2)])
    if (n) TParamInfoWriter(*n, n->getValue(), stream, -1);
}

// Quantity is 0 to 3 for radius, r-ratio, offset X and offset Y and is not checked; in the Key 1
// set, quantity 0 gives raw 27.
int CFrotFieldScope::rawOf(int quantity) const {
  return kSetRaw[qBound(0, m_editMode, 2)][quantity];
}

int CFrotFieldScope::read(int raw) const {
  TMemAPIBasic* s = server();
  return s ? s->getIndParam(kEffectElement, unsigned(raw), channel()) : 0;
}

void CFrotFieldScope::write(int raw, int value) {
  TMemAPIBasic* s = server();
  if (!s || channel() < 0) return;
  s->setIndParam(kEffectElement, unsigned(raw), channel(), value, s->dirtyAllFlags(), ePostSend);
}

// ------------------------------------------------------------------ notifier slots

bool CFrotFieldScope::repaintAllowed() const { return !(m_runMode == 1 && m_drag == dragNone); }

// The notifiers of all three sets arrive here, so the argument is ignored and the current set's
// value read instead; a change in another set then finds nothing new and returns.
void CFrotFieldScope::setRadius(int) {
  const int v = read(rawOf(0));
  // Raw 0 to 62 is kept as 1 to 63, so the smallest setting still draws an ellipse; values outside
  // are brought to the nearest end.
  const int shown = v < 0 ? 1 : v <= 62 ? v + 1 : 63;
  // A keyboard step carries on even when the value is unchanged, so it still gets its repaint.
  if (shown == m_radius && !m_keyStep) return;
  m_radius = shown;
  if (repaintAllowed()) update();
}

void CFrotFieldScope::setRratio(int) {
  const int v = qBound(0, read(rawOf(1)), 18);
  if (v == m_rratio && !m_keyStep) return;
  m_rratio = v;
  if (repaintAllowed()) update();
}

void CFrotFieldScope::setOffsetX(int) {
  // Raw 0 to 126 becomes -63 to 63 with 63 as the centre: raw 70 gives 7 and raw 60 gives -3.
  const int v = qBound(-63, read(rawOf(2)) - 63, 63);
  if (v == m_offsetX && !m_keyStep) return;
  m_offsetX = v;
  if (repaintAllowed()) update();
}

void CFrotFieldScope::setOffsetY(int) {
  const int v = qBound(-63, read(rawOf(3)) - 63, 63);
  if (v == m_offsetY && !m_keyStep) return;
  m_offsetY = v;
  if (repaintAllowed()) update();
}

void CFrotFieldScope::setDegree(int) {
  // The key sets have no degree of their own, so the pointer rests at 0 there whatever the
  // parameter holds.
  if (m_editMode != 0) {
    m_degree = 0;
    return;
  }
  // Values beyond a turn (a type change leaves anything there) wrap.
  const int v = wrapDegree(read(kDegreeRaw));
  if (v == m_degree && !m_keyStep) return;
  m_degree = v;
  // Repaints for a keyboard step on the degree handle, during a drag of another handle, or when
  // nothing is dragged and the motion is stopped. A plain mouse drag of the degree handle gets no
  // repaint from here.
  if ((m_drag == dragDegree && m_keyStep) || (m_drag != dragNone && m_drag != dragDegree) ||
      (m_drag == dragNone && m_runMode != 1))
    update();
}

void CFrotFieldScope::setRotMode(int) {
  m_rotMode = read(kRotModeRaw);
  update();
}

void CFrotFieldScope::setRunMode(int) {
  m_runMode = read(kRunModeRaw);
  // Starting a timer that is already active restarts it, which also picks up a new refresh
  // interval.
  if (m_runMode == 1)
    m_refreshTimer->start(g_refreshInterval);
  else
    m_refreshTimer->stop();
}

void CFrotFieldScope::setEditMode(int mode) {
  // Set before the slots are called, because they find their raw numbers through it; in the
  // opposite order they would reload the old set.
  m_editMode = qBound(0, mode, 2);
  setRadius(0);
  setRratio(0);
  setOffsetX(0);
  setOffsetY(0);
  if (m_editMode == 0)
    setDegree(0);
  else
    m_degree = 0;
  // The slots return early when both sets hold equal values, yet the degree handle appears or
  // disappears with the mode, so a repaint is requested regardless.
  update();
}

void CFrotFieldScope::setSurrMode(int mode) {
  m_surrMode = mode;
  update();
}
void CFrotFieldScope::virtSpViewChg(bool shown) {
  m_speakersShown = shown;
  update();
}
void CFrotFieldScope::setDegreeStep(int step) { m_degreeStep = step; }
void CFrotFieldScope::setOffsetDirt(int direction) {
  m_offsetDirt = direction;
  update();
}
void CFrotFieldScope::mOverRadiBtnSlot(bool on) {
  m_overRadiusBtn = on;
  update();
}
void CFrotFieldScope::mOverOffsBtnSlot(bool on) {
  m_overOffsetBtn = on;
  update();
}
void CFrotFieldScope::mOverDegBtnSlot(bool on) {
  m_overDegreeBtn = on;
  update();
}
void CFrotFieldScope::mOverRRatBtnSlot(bool on) {
  m_overRatioBtn = on;
  update();
}

void CFrotFieldScope::getDataTimerSlot() {
  // A drag is repainted through the notifier slots, so the timer keeps out of its way.
  if (m_drag == dragNone) update();
}

// ------------------------------------------------------------------ geometry

int CFrotFieldScope::mappedDegree(int d) const {
  // In a nonzero rotation mode the drawn angle also depends on the r-ratio; m_degree keeps the
  // plain angle.
  return m_rotMode != 0 ? clvDegree(m_rratio, d) : d;
}

CFrotFieldScope::Geometry CFrotFieldScope::fieldGeometry() const {
  Geometry g;
  // The resting centre is (158, 159). Y is subtracted because screen coordinates grow downwards
  // while a positive offset moves the ellipse up.
  g.cx = 158 + int(m_offsetX * kUnit);
  g.cy = 159 - int(m_offsetY * kUnit);
  const RratioFactor f = factorsOf(m_rratio);
  // Held to at least 1, so the integer half-axes taken from these are not zero and the square root
  // below cannot divide by zero.
  g.hx = qMax(1.0, double(f.width) * m_radius * kUnit + 0.5);
  g.hy = qMax(1.0, double(f.depth) * m_radius * kUnit + 0.5);
  g.a = int(g.hx);
  g.b = int(g.hy);
  // Distance along each axis at which the 45-degree diagonals cross the ellipse: half-axes of 80
  // and 60 give 4800 / 100 = 48, so the corner handles sit 48 pixels across and 48 up or down from
  // the centre.
  const int c = int(g.a * g.b / std::sqrt(double(g.a) * g.a + double(g.b) * g.b));
  const int cx = g.cx, cy = g.cy;
  g.handles[0] = QPoint(cx + c - 5, cy - c - 5);
  g.handles[1] = QPoint(cx - c - 5, cy - c - 5);
  g.handles[2] = QPoint(cx - c - 5, cy + c - 5);
  g.handles[3] = QPoint(cx + c - 5, cy + c - 5);
  g.handles[4] = QPoint(cx - 5, cy - 5);
  g.handles[5] = QPoint(cx + g.a - 5, cy - 5);
  g.handles[6] = QPoint(cx - g.a - 5, cy - 5);
  g.handles[7] = QPoint(cx - 5, cy + g.b - 5);
  g.handles[8] = QPoint(cx - 5, cy - g.b - 5);
  g.degreePoint = ellipsePoint(g.a, g.b, mappedDegree(m_degree));
  // The degree handle sits halfway between the centre and the point on the ellipse. The 5 taken
  // off here and above turns a handle's centre into the top-left corner of its image.
  g.handles[9] = QPoint(int(cx + g.degreePoint.x() / 2 - 5), int(cy - g.degreePoint.y() / 2 - 5));
  const int W = width(), H = height();
  // Ends 0 and 1 are horizontal, 2 and 3 vertical, and 4 to 7 diagonal; 4 with 6 and 5 with 7 form
  // the two full diagonals. With the centre at (158, 159) and a width of 316, end 4 is (316, 1).
  g.guideEnds[0] = QPoint(5, cy);
  g.guideEnds[1] = QPoint(W, cy);
  g.guideEnds[2] = QPoint(cx, 5);
  g.guideEnds[3] = QPoint(cx, H);
  g.guideEnds[4] = QPoint(W, cx + cy - W);
  g.guideEnds[5] = QPoint(0, cy - cx);
  g.guideEnds[6] = QPoint(0, cx + cy);
  g.guideEnds[7] = QPoint(W, cy + W - cx);
  return g;
}

void CFrotFieldScope::updateGeometry() { m_geo = fieldGeometry(); }

QPoint CFrotFieldScope::ellipseCentre() const {
  const Geometry g = fieldGeometry();
  return QPoint(g.cx, g.cy);
}
QRect CFrotFieldScope::ellipseRect() const {
  const Geometry g = fieldGeometry();
  // Built with the same expressions as drawEllipse, and the two must stay alike if this is to
  // match what is painted. QRect counts both corners, so the width is one more than their
  // distance.
  const QPoint tl(int(g.cx - g.hx), int(g.cy - g.hy));
  return QRect(tl, tl + QPoint(int(2 * g.hx), int(2 * g.hy)));
}
QPoint CFrotFieldScope::handlePosition(int h) const {
  // An index outside the handles gives the null point (0, 0) instead of reading past the array.
  return h >= 0 && h < kHandles ? fieldGeometry().handles[h] : QPoint();
}
int CFrotFieldScope::halfWidth() const { return fieldGeometry().a; }
int CFrotFieldScope::halfHeight() const { return fieldGeometry().b; }

bool CFrotFieldScope::animating() const {
  if (m_degreeAnimation->isPlaying()) return true;
  for (auto* l : m_lines)
    if (l->isPlaying()) return true;
  return false;
}

void CFrotFieldScope::playGroup(int handle, bool reverse) {
  // Uses the geometry stored by the last paint or updateGeometry call, so a caller that has just
  // moved the ellipse must refresh it first.
  const Geometry& g = m_geo;
  const QPoint centre(g.cx, g.cy);
  const auto play = [&](int line) { m_lines[line]->play(200, centre, g.guideEnds[line], reverse); };
  // Any corner handle plays all four diagonals, and the side handles play both halves of their
  // axis. The centre handle, 4, has no animation, and the degree circle plays in the Edit set
  // alone.
  if (handle >= 0 && handle <= 3) {
    for (int l = 4; l < 8; ++l) play(l);
  } else if (handle == 5 || handle == 6) {
    play(0);
    play(1);
  } else if (handle == 7 || handle == 8) {
    play(2);
    play(3);
  } else if (handle == 9 && m_editMode == 0) {
    m_degreeAnimation->play(200, centre, g.a, g.b, reverse);
  }
}

// ------------------------------------------------------------------ painting

template <typename F>
void CFrotFieldScope::layer(int id, F&& draw) {
  // Contains whatever the drawing throws, since Qt does not support exceptions leaving an event
  // handler. Returning normally also lets the caller restore its painter.
  QByteArray what;
  try {
    if (g_layerProbe) g_layerProbe(id);
    draw();
    return;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "unknown exception";
  }
  // The layer is skipped; the view and its window stay up.
  ++m_failures;
  // One bit per layer limits the warning to the first failure, while m_failures goes on counting;
  // layer 3 uses bit value 8. A layer number must stay below the bit width of unsigned.
  const unsigned bit = 1u << unsigned(id);
  if (!(m_loggedLayers & bit)) {
    m_loggedLayers |= bit;
    qWarning("CFrotFieldScope: layer %d skipped: %s", id, what.constData());
  }
}

void CFrotFieldScope::resizeEvent(QResizeEvent*) { update(); }

void CFrotFieldScope::paintEvent(QPaintEvent*) {
  QPainter p(this);
  NS_Bound::drawParentBackground(this, p);
  // Without a server there are no values to draw, so only the parent's background shows.
  if (!server()) return;
  m_geo = fieldGeometry();
  // A local copy, so the layers of one paint agree on the geometry even if m_geo is refreshed
  // meanwhile.
  const Geometry g = m_geo;
  const auto guarded = [&](int id, auto&& draw) {
    // Saving and restoring around the layer keeps its pen, brush or clip from reaching the next
    // one; restore is reached after a failure too, because layer swallows the exception.
    p.save();
    layer(id, draw);
    p.restore();
  };
  guarded(layerBackground, [&] { drawBackground(p); });
  guarded(layerEllipse, [&] { drawEllipse(p, g); });
  guarded(layerHandles, [&] { drawHandles(p, g); });
  guarded(layerSpeakers, [&] {
    if (m_speakersShown) drawSpeakers(p, g);
  });
  // This step is given no painter, so it needs no saved state, but it goes through layer for the
  // same protection.
  layer(layerHover, [&] { hndSenseMouse(); });
  guarded(layerAnimations, [&] {
    // The guide lines grow and shrink within the field, as they stand.
    p.save();
    const QPainterPath area = fieldArea();
    if (!area.isEmpty()) p.setClipPath(area, Qt::IntersectClip);
    for (auto* l : m_lines) l->draw(&p);
    // Lifts the clip, so the degree animation below is not cut to the field.
    p.restore();
    m_degreeAnimation->draw(&p);
  });
}

void CFrotFieldScope::drawBackground(QPainter& p) {
  if (m_background.isNull()) return;
  const SurroundLayout& l = layoutOf(m_surrMode);
  const int frame = m_inside ? l.frameInside : l.frameOutside;
  // The image is a column of six frames: the four-speaker layout with m_inside false uses frame 1,
  // whose source rectangle starts one frame height down.
  const int fw = m_background.width(), fh = m_background.height() / 6;
  p.drawPixmap(QPoint(158 - fw / 2, 159 - fh / 2), m_background, QRect(0, frame * fh, fw, fh));
}

QPainterPath CFrotFieldScope::fieldArea() const {
  QPainterPath area;
  // An empty path tells the callers that there is no field to clip to, and they then draw
  // unclipped.
  if (m_background.isNull()) return area;
  const int fw = m_background.width(), fh = m_background.height() / 6;
  // The 4-pixel inset on each side keeps the lines clear of the edge of the background frame.
  area.addEllipse(QRectF(158 - fw / 2, 159 - fh / 2, fw, fh).adjusted(4, 4, -4, -4));
  return area;
}

void CFrotFieldScope::drawGuideLine(QPainter& p, const QLineF& line) const {
  p.save();
  const QPainterPath area = fieldArea();
  if (!area.isEmpty()) p.setClipPath(area, Qt::IntersectClip);
  p.drawLine(line);
  p.restore();
}

void CFrotFieldScope::drawEllipse(QPainter& p, const Geometry& g) {
  QColor colour(175, 170, 227);
  // The order sets the priority: a pressed centre handle turns the ellipse cyan even when hovering
  // or the radius button has just made it yellow.
  if ((m_hovered[4] && m_drag == dragNone && m_inside) || m_overRadiusBtn) colour = kYellow;
  if (m_pressed[4] && m_inside) colour = kCyan;
  p.setPen(QPen(colour, 2, Qt::SolidLine));
  p.setBrush(Qt::NoBrush);
  const QPoint tl(int(g.cx - g.hx), int(g.cy - g.hy));
  p.drawEllipse(QRect(tl, tl + QPoint(int(2 * g.hx), int(2 * g.hy))));
}

void CFrotFieldScope::drawHandleImage(QPainter& p, const QPixmap& image, const QPoint& at,
                                      bool pressedLook) {
  if (image.isNull()) return;
  // The image holds two looks stacked: the upper half is the pressed one, the lower half the
  // normal one.
  const int fh = image.height() / 2;
  p.drawPixmap(at, image, QRect(0, pressedLook ? 0 : fh, image.width(), fh));
}

void CFrotFieldScope::drawHandles(QPainter& p, const Geometry& g) {
  const int cx = g.cx, cy = g.cy, a = g.a, b = g.b;
  const int W = width(), H = height();
  QColor guide = kYellow;
  const auto pen1 = [&](const QColor& c) { p.setPen(QPen(c, 1, Qt::SolidLine)); };
  // While the pointer is over the offset button, lines run from the ellipse centre to the field's
  // resting axes at y 159 and x 158, so their lengths show the offset. The direction in
  // m_offsetDirt is bright, the other dim.
  if (m_overOffsetBtn) {
    pen1(m_offsetDirt == 1 ? kGuide : kDim);
    p.drawLine(cx, cy, cx, 159);
    pen1(m_offsetDirt == 2 ? kGuide : kDim);
    p.drawLine(cx, cy, 158, cy);
    guide = kGuide;
  }
  pen1(guide);
  // Handles show together while nothing is dragged; during a drag only the group being dragged
  // stays.
  const bool free = m_drag == dragNone;
  if (m_inside && (free || m_drag == dragOffset))
    drawHandleImage(p, m_handleOffset, g.handles[4], m_pressed[4]);

  // Radius.
  if (m_inside && (free || radiusDragged())) {
    const bool hover = m_hovered[0] || m_hovered[1] || m_hovered[2] || m_hovered[3];
    bool lineAnim = false;
    for (int l = 4; l < 8; ++l) lineAnim = lineAnim || m_lines[l]->isPlaying();
    // The fixed diagonals wait while the animated ones are still moving, since both would cover
    // the same path; a drag shows them at once.
    if ((hover || radiusDragged()) && !(lineAnim && !radiusDragged())) {
      pen1(guide);
      drawGuideLine(p, QLineF(g.guideEnds[4], g.guideEnds[6]));
      drawGuideLine(p, QLineF(g.guideEnds[5], g.guideEnds[7]));
    }
    for (int h = 0; h < 4; ++h) drawHandleImage(p, m_handleRadius, g.handles[h], radiusDragged());
  }

  // R-ratio X and Y.
  for (int axis = 0; axis < 2; ++axis) {
    const int kind = axis == 0 ? dragRatioX : dragRatioY;
    const int h0 = axis == 0 ? 5 : 7;
    const bool dragging = m_drag == kind;
    const bool hover = (m_hovered[h0] || m_hovered[h0 + 1]) && (free || dragging);
    if (hover || dragging || m_overRatioBtn) {
      pen1(guide);
      // Hovering over the button marks just the ellipse's own diameter, whereas hovering over or
      // dragging a handle draws a guide across the whole field.
      if (m_overRatioBtn) {
        if (axis == 0)
          p.drawLine(cx - a, cy, cx + a - 1, cy);
        else
          p.drawLine(cx, cy - b, cx, cy + b - 1);
      } else {
        const bool anim = m_lines[axis * 2]->isPlaying() || m_lines[axis * 2 + 1]->isPlaying();
        if (!(anim && !dragging)) {
          if (axis == 0)
            drawGuideLine(p, QLineF(5, cy, W, cy));
          else
            drawGuideLine(p, QLineF(cx, 5, cx, H));
        }
      }
    }
    if (m_inside && (free || dragging)) {
      drawHandleImage(p, m_handleRatio, g.handles[h0], dragging);
      drawHandleImage(p, m_handleRatio, g.handles[h0 + 1], dragging);
    }
  }

  // Degree pointer or protractor.
  const int shown = mappedDegree(m_degree);
  QColor pointer(174, 199, 255);
  if (m_hovered[4] && free && m_inside) pointer = kYellow;
  if (m_pressed[4] && m_inside) pointer = kCyan;
  // The protractor replaces the pointer only in the Edit set, since the key sets have no degree to
  // measure.
  if (!m_overDegreeBtn || m_editMode != 0) {
    p.setPen(QPen(pointer, 2, Qt::SolidLine));
    // The half-axes are reduced by one so the 2-pixel pen ends within the outline. An ellipse too
    // small for that uses the full-size point instead.
    if (a >= 2 && b >= 2) {
      QPointF q = ellipsePoint(a - 1, b - 1, shown);
      if (m_degree == 180) q.ry() += 1;
      // The two halves of the turn start one pixel apart.
      if (m_degree >= 181 && m_degree <= 359)
        p.drawLine(cx, cy - 1, int(q.x() + cx), int(cy - q.y()));
      else
        p.drawLine(cx - 1, cy - 1, int(q.x() + cx - 1), int(cy - q.y()));
    } else {
      p.drawLine(cx - 1, cy - 1, int(g.degreePoint.x() + cx - 1), int(cy - g.degreePoint.y()));
    }
  } else {
    const double rad = shown * kPi / 180.0;
    pen1(guide);
    // Zero points straight up and angles run clockwise: 90 ends 420 pixels to the right of the
    // centre. The length is cut back by the clip in drawGuideLine.
    drawGuideLine(p, QLineF(cx, cy, cx + 420 * std::sin(rad), cy - 420 * std::cos(rad)));
    pen1(kDim);
    drawGuideLine(p, QLineF(cx, cy, cx, 0));
    const int m = qMin(a, b);
    // Qt measures arcs in sixteenths of a degree, with negative spans running clockwise: 1424 is
    // 89 degrees, next to the vertical, and a shown angle of 90 gives a span of -1440.
    p.drawArc(QRect(cx - m / 2, cy - m / 2, m, m), 1424, -16 * shown);
  }

  // Degree circle and handle.
  if (m_inside && (free || m_drag == dragDegree) && m_editMode == 0) {
    // As with the guide lines, the fixed circle waits for its animation unless the handle is being
    // dragged. Its half-axes are half the ellipse's, so it passes through the degree handle.
    if ((m_hovered[9] || m_pressed[9]) &&
        !(m_degreeAnimation->isPlaying() && m_drag != dragDegree)) {
      pen1(kYellow);
      p.drawEllipse(QRect(cx - a / 2, cy - b / 2, a, b));
    }
    drawHandleImage(
        p, m_handleDegree,
        QPoint(int(cx + g.degreePoint.x() / 2 - 5), int(cy - g.degreePoint.y() / 2 - 4)),
        m_pressed[9]);
  }
}

void CFrotFieldScope::drawSpeakers(QPainter& p, const Geometry& g) {
  const QPixmap& image = m_inside ? m_speakerActive : m_speakerInactive;
  if (image.isNull()) return;
  // The image is a column of 360 frames, one for each degree of facing.
  const int fh = image.height() / 360;
  const SurroundLayout& l = layoutOf(m_surrMode);
  for (int i = 0; i < l.count; ++i) {
    // The rotation is added before the angle is mapped, so in the nonzero rotation mode each
    // speaker is mapped from its own position. With a degree of 40, the speaker at 330 comes to
    // 370 and wraps to 10.
    int v = l.angles[i] + m_degree;
    if (v > 359) v -= 360;
    const int at = mappedDegree(v);
    // The speakers lie on an ellipse 9 pixels outside the drawn one; the 12 taken off below shifts
    // from the speaker's point to the image corner.
    const QPointF pt = ellipsePoint(g.hx + 9, g.hy + 9, at);
    // The frame is half a turn from the position: a speaker at 30 uses frame 210, and one at 210
    // uses frame 30.
    const int frame = at < 180 ? at + 180 : at - 180;
    p.drawPixmap(QPoint(int(pt.x() + g.cx - 12), int(g.cy - pt.y() - 12)), image,
                 QRect(0, frame * fh, image.width(), fh));
  }
}
