// The auto-doppler field's pictures, painting and input: handle drags and
// arrow keys edit the path's origin, angle and curve; hover and press play
// the guide animations.
#include <QBitmap>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <stdexcept>

#include "server/MemAPIBasic.h"
#include "server/Utilities.h"
#include "shell/Fonts.h"
#include "windows/rotation/AutoDopplerField.h"

using AutoDopplerHelpers::NullPointerException;
using AutoDopplerHelpers::Pi;

// The pixel of a 10x10 handle picture that sits on the handle's position. An even size has no
// middle pixel, so 4 is a choice that drawPixmap relies on; halving the width would give 5.
const QPoint CAutoDopplerField::HandlePixmapCenter(4, 4);
const QPoint CAutoDopplerField::PointPixmapCenter(5, 5);
const QPoint CAutoDopplerField::UnitPixmapDrawPos(216, 268);
// Added to the pointer position before hit testing in getHandleTypeFromPos; painting does not use
// it.
const QPoint CAutoDopplerField::MacOffset(-1, -3);
const QColor CAutoDopplerField::TextColor(174, 207, 255);
const QColor CAutoDopplerField::GridColor(42, 62, 105);
const QColor CAutoDopplerField::SelectedColor(255, 255, 0);
const QColor CAutoDopplerField::ParabolaColor(175, 170, 227);
const QColor CAutoDopplerField::ParabolaColorOutside(110, 110, 180);
const QColor CAutoDopplerField::DraggingParabolaColor(0, 255, 255);
const QColor CAutoDopplerField::CurveHandleGuideColor(33, 155, 57);
const QString CAutoDopplerField::ImagePrefix = QStringLiteral(":/images/AutoDoppler/");

namespace {
// Indices for readRaw and writeRaw. The two offsets are stored as the logical coordinate plus
// 3200, so a raw 3200 means 0, level with the listener on that axis.
enum : int { kOffsetXRaw = 20, kOffsetYRaw = 21, kAngleRaw = 22, kCurveRaw = 23 };
// log10(2). Dividing a base-10 logarithm by it gives the base-2 logarithm that the curve code is
// built on.
constexpr double kLog2 = 0.3010299956639812;

// Turns a null painter or event into an exception, so that guarded() can skip the layer or handler
// instead of the code dereferencing null.
void check(const void* p) {
  if (!p) throw NullPointerException();
}
bool isCurve(int h) {
  return h == CAutoDopplerField::CurveHandle1 || h == CAutoDopplerField::CurveHandle2;
}
}  // namespace

// Catches std::exception and types derived from it; anything else passes through. The painter is
// not restored after a throw, so a pen or brush set before it stays in force, and a layer should
// set what it needs itself.
template <class F>
void CAutoDopplerField::guarded(const char* what, F&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    if (m_caughtFailures++ == 0)
      qWarning("CAutoDopplerField %s: %s (skipped; later failures are not logged)", what, e.what());
  }
}

// ------------------------------------------------------------------ pictures

void CAutoDopplerField::createBGPixmap() {
  // The sheet holds 247x239 pictures stacked downwards, the exact pixel size of DAreaRect (21 to
  // 267 and 23 to 261, both ends included). A sheet that fails to load gives an empty store, which
  // makes getBGPixmap throw and the background layer drop out.
  const QPixmap all = NS_Utilities::loadPixmap(ImagePrefix + QStringLiteral("atdp_bak_fld.png"));
  m_backgroundPixmaps.assign(size_t(all.isNull() ? 0 : all.height() / 239), QPixmap());
  for (size_t n = 0; n < m_backgroundPixmaps.size(); ++n)
    m_backgroundPixmaps[n] = all.copy(0, int(239 * n), 247, 239);
}

// Cuts a sheet of two 10x10 pictures. The upper one is stored under true (selected) and the lower
// one under false. If the sheet is missing, null pictures are stored under both keys, so
// getHandlePixmap still succeeds, drawPixmap draws nothing and hit testing falls back to a 10x10
// size.
void CAutoDopplerField::createHandlePixmap(HandleType type, const QString& name) {
  const QPixmap all = NS_Utilities::loadPixmap(ImagePrefix + name);
  for (int state = 0; state < 2; ++state) {
    QPixmap piece = all.isNull() ? QPixmap() : all.copy(0, state * 10, 10, 10);
    // The heuristic mask works inwards from the edges and makes the background colour found there
    // transparent, so the handle does not show as a square block.
    if (!piece.isNull()) piece.setMask(piece.createHeuristicMask(true));
    m_handlePixmaps[{type, state == 0}] = piece;
  }
}

// Works as createHandlePixmap does, with 11x11 pictures: the upper one is found under true, the
// lower one under false.
void CAutoDopplerField::createPointsPixmap(PointsType type, const QString& name) {
  const QPixmap all = NS_Utilities::loadPixmap(ImagePrefix + name);
  for (int state = 0; state < 2; ++state) {
    QPixmap piece = all.isNull() ? QPixmap() : all.copy(0, state * 11, 11, 11);
    if (!piece.isNull()) piece.setMask(piece.createHeuristicMask(true));
    m_pointsPixmaps[{type, state == 0}] = piece;
  }
}

// Cuts one 51x9 label per zoom row and files it under that row's grid interval. The map finds a
// double by its exact value, so lookups must use the interval from ZoomRange, as drawUnit does,
// and not a recalculated one.
void CAutoDopplerField::createUnitPixmap() {
  const QPixmap all = NS_Utilities::loadPixmap(ImagePrefix + QStringLiteral("atdp_txt_unt.png"));
  if (all.isNull()) return;
  for (int n = 0; n < all.height() / 9 && n < 7; ++n)
    m_unitPixmaps[ZoomRange[n].gridInterval] = all.copy(0, 9 * n, 51, 9);
}

const QPixmap& CAutoDopplerField::getBGPixmap(int n) const {
  if (n < 0 || size_t(n) >= m_backgroundPixmaps.size())
    throw std::invalid_argument("Invalid pattern no.");
  return m_backgroundPixmaps[size_t(n)];
}

const QPixmap& CAutoDopplerField::getHandlePixmap(HandleType type, bool selected) const {
  auto it = m_handlePixmaps.find({type, selected});
  if (it == m_handlePixmaps.end()) throw std::invalid_argument("Invalid HandleType.");
  return it->second;
}

const QPixmap& CAutoDopplerField::getPointsPixmap(PointsType type, bool state) const {
  auto it = m_pointsPixmaps.find({type, state});
  if (it == m_pointsPixmaps.end()) throw std::invalid_argument("Invalid PointType.");
  return it->second;
}

const QPixmap& CAutoDopplerField::getUnitPixmap(double interval) const {
  auto it = m_unitPixmaps.find(interval);
  if (it == m_unitPixmaps.end()) throw std::invalid_argument("Invalid unit.");
  return it->second;
}

// Builds the hit rectangle around a handle's current position. The curve and angle handles come
// from stored points, while the origin is read afresh, so those points must be recalculated after
// the path changes. NoHandle throws.
QRect CAutoDopplerField::getHandleDeviceRect(HandleType type) const {
  Point pos;
  switch (type) {
    case CurveHandle1:
      pos = m_curveHandle1Point;
      break;
    case CurveHandle2:
      pos = m_curveHandle2Point;
      break;
    case OffsetHandle:
      pos = getOffsetPoint();
      break;
    case AngleHandle:
      pos = m_angleHandlePoint;
      break;
    default:
      throw std::invalid_argument("Invalid Handle Type.");
  }
  const QPoint d = logicalToDevice(pos);
  const QPixmap& pix = getHandlePixmap(type, false);
  const int w = pix.isNull() ? 10 : pix.width(), h = pix.isNull() ? 10 : pix.height();
  return QRect(d.x() - w / 2, d.y() - h / 2, w, h);
}

// The order of the list settles overlaps: curve handles win over the origin, and the origin wins
// over the angle handle. For a 10x10 handle at device (100, 100) the rectangle covers 95 to 104 on
// both axes; with MacOffset applied, pointer positions x 96 to 105 and y 98 to 107 hit it.
CAutoDopplerField::HandleType CAutoDopplerField::getHandleTypeFromPos(const QPoint& p) const {
  const QPoint q = p + MacOffset;
  if (!DAreaRect.contains(q)) return NoHandle;
  for (HandleType t : {CurveHandle1, CurveHandle2, OffsetHandle, AngleHandle})
    if (getHandleDeviceRect(t).contains(q)) return t;
  return NoHandle;
}

// Places a picture so that its anchor pixel lies on c. A null picture is skipped quietly, whereas
// a null painter throws.
void CAutoDopplerField::drawPixmap(QPainter* painter, const QPoint& c, const QPixmap& pix) {
  check(painter);
  if (pix.isNull()) return;
  QPoint corner;
  if (pix.size() == QSize(10, 10))
    corner = c - HandlePixmapCenter;
  else if (pix.size() == QSize(11, 11))
    corner = c - PointPixmapCenter;
  else
    corner = c - QPoint(pix.width() / 2, pix.height() / 2);
  painter->drawPixmap(corner, pix);
}

// ------------------------------------------------------------------ texts

QString CAutoDopplerField::bearingText(int bearing, int distance) {
  // A distance of zero means the transit lies on the listener, where no bearing exists, so dashes
  // stand in for the number.
  return distance <= 0 ? QStringLiteral("---") : QString::asprintf("%d", bearing);
}

// The distance is a whole number of tenths and must not be negative: 7 gives "0.7" and 14118 gives
// "1411.8".
QString CAutoDopplerField::distanceText(int distance) {
  return QString::asprintf("%d.%01d", distance / 10, distance % 10);
}

// ------------------------------------------------------------------ painting

void CAutoDopplerField::paintEvent(QPaintEvent*) { repaintScreen(); }

void CAutoDopplerField::resizeEvent(QResizeEvent* e) { QWidget::resizeEvent(e); }

void CAutoDopplerField::repaintScreen() {
  QPainter painter(this);
  repaintScreenPrimitive(painter, nullptr);
}

// Paints from back to front, each layer guarded on its own so that one failure does not stop those
// after it. The order matters, since later layers cover earlier ones.
void CAutoDopplerField::repaintScreenPrimitive(QPainter& painter, const QRect*) {
  QPainter* p = &painter;
  if (QWidget* parent = parentWidget()) {
    // Copies the part of the parent's background texture that lies under this widget, so the
    // surroundings of the field continue the parent's picture without a seam.
    const QPixmap texture = parent->palette().brush(parent->backgroundRole()).texture();
    if (!texture.isNull()) p->drawPixmap(QPoint(0, 0), texture, QRect(x(), y(), width(), height()));
  }
  guarded("text", [&] { drawText(p); });
  guarded("scale label", [&] { drawUnit(p); });
  guarded("background", [&] { drawBackground(p); });
  // Set after the texts and the scale label, because those lie outside the field and would be cut
  // off. It stays in force for all the layers below.
  p->setClipRect(DAreaRect);
  guarded("listener", [&] { drawListener(p); });
  guarded("grid", [&] { drawGrid(p); });
  guarded("path", [&] { drawParabola(p); });
  guarded("animations", [&] {
    m_curveGuideCircleAnimation.draw(p);
    m_angleGuideCircleAnimation.draw(p);
    m_guideLine1Animation.draw(p);
    m_guideLine2Animation.draw(p);
  });
  // The static form of each guide is held back while its animation runs; otherwise the finished
  // circle or lines would show at once and hide the movement.
  if (!m_curveGuideCircleAnimation.isPlaying())
    guarded("curve circle", [&] { drawCurveHandleGuideCircle(p); });
  if (!m_angleGuideCircleAnimation.isPlaying())
    guarded("angle circle", [&] { drawAngleHandleGuideCircle(p); });
  // Testing the first line covers both, because playGuideLines starts the two together with the
  // same play time.
  if (!m_guideLine1Animation.isPlaying())
    guarded("guide lines", [&] { drawCurveHandleGuideLine(p); });
  guarded("markers", [&] { drawPoints(p); });
  // The handles appear once the circle has finished spreading, and are hidden again while it
  // closes.
  if (!m_curveGuideCircleAnimation.isPlaying()) guarded("handles", [&] { drawHandles(p); });
}

void CAutoDopplerField::drawBackground(QPainter* p) const {
  check(p);
  p->drawPixmap(DAreaRect.topLeft(), getBGPixmap(getBGPatternNo()));
}

void CAutoDopplerField::drawUnit(QPainter* p) const {
  check(p);
  p->drawPixmap(UnitPixmapDrawPos, getUnitPixmap(ZoomRange[m_zoomLevel].gridInterval));
}

// Builds the list that drawText paints, so the reported texts and the painted ones cannot differ.
// Both ends of each field are included: 93 to 118 gives the bearing 26 columns, and 144 to 179
// gives the distance 36.
QVector<TDrawnText> CAutoDopplerField::drawnTexts() const {
  QFont f = font();
  EditorFonts::setFormSize(f, FontSize_Mac);
  const QFontMetrics fm(f);
  // On the baseline 17, the bearing between the picture's "TRANSIT" (which
  // ends a word's gap before the widest bearing) and "DEG", the distance
  // between "DEG" and "m"; a number too wide for its space ("-179") is
  // condensed, as the console's display does.
  const int top = 17 - fm.ascent(), bottom = top + fm.height() - 1;
  auto number = [&](const QString& text, int left, int right) {
    const QRect field(QPoint(left, top), QPoint(right, bottom));
    return TDrawnText{text,
                      faceSetRightToFit(f, text, field.width()),
                      field,
                      Qt::AlignRight | Qt::AlignBottom,
                      {}};
  };
  // The distance keeps a word's gap (four clear columns, as between the
  // bearing and "DEG") after "DEG", whose ink ends at 139; the farthest,
  // "1411.8", still fits condensed with its glyphs apart.
  return {number(bearingText(m_transitBearing, m_transitDistance), 93, 118),
          number(distanceText(m_transitDistance), 144, 179)};
}

void CAutoDopplerField::drawText(QPainter* p) const {
  check(p);
  p->setPen(TextColor);
  for (const TDrawnText& t : drawnTexts()) drawListedText(*p, t);
}

void CAutoDopplerField::drawListener(QPainter* p) const {
  check(p);
  // The listener's picture changes with the pointer: the upper picture of the sheet is used while
  // it is inside the widget, the lower one otherwise.
  drawPixmap(p, logicalToDevice(Point(0, 0)), getPointsPixmap(ListenerPoint, m_mouseInside));
}

void CAutoDopplerField::drawGrid(QPainter* p) const {
  check(p);
  p->setPen(QPen(GridColor, GridWidth));
  // The fallback guarantees a positive step; with a step of zero the loops below would not end.
  const double g = m_gridInterval > 0 ? m_gridInterval : 25;
  for (double x = AreaRect.left; x < AreaRect.right; x += g) {
    // Leaves out the line through the listener. The comparison is exact, so it depends on the
    // steps from the area's edge landing precisely on 0.
    if (x == 0) continue;
    const int dx = logicalXToDeviceX(x);
    p->drawLine(dx, logicalYToDeviceY(AreaRect.top), dx, logicalYToDeviceY(AreaRect.bottom));
  }
  for (double y = AreaRect.top; y < AreaRect.bottom; y += g) {
    if (y == 0) continue;
    const int dy = logicalYToDeviceY(y);
    p->drawLine(logicalXToDeviceX(AreaRect.left), dy, logicalXToDeviceX(AreaRect.right), dy);
  }
}

// Draws the stored polyline in one of two ways. While the origin handle is hovered or dragged, the
// whole path has a single highlight colour. Otherwise the stretch from start to end is brighter
// than the rest, and the pen changes as the loop passes those two points.
void CAutoDopplerField::drawParabola(QPainter* p) const {
  check(p);
  QColor colour = ParabolaColorOutside;
  if (m_dragging)
    colour = m_pressedHandle == OffsetHandle ? DraggingParabolaColor : ParabolaColorOutside;
  else if (m_hoverHandle == OffsetHandle)
    colour = SelectedColor;
  const bool plain = colour == ParabolaColorOutside;
  auto pen = [](const QColor& c) {
    QPen pen(c, ParabolaWidth);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
  };
  p->setPen(pen(colour));
  const QPoint ds = logicalToDevice(getStartPoint()), de = logicalToDevice(getEndPoint());
  const QRect area(0, 0, width(), height());
  const int count = m_parabolaPolyline.size();
  for (int i = 0; i + 1 < count; ++i) {
    const QPoint a = m_parabolaPolyline[i], b = m_parabolaPolyline[i + 1];
    if (plain) {
      // The colour changes when a polyline point equals the converted start or end exactly, so the
      // polyline has to contain both, rounded by the same logicalToDevice. If the two fall on one
      // pixel, the end test runs last and the path stays in the outside colour.
      if (a == ds) p->setPen(pen(ParabolaColor));
      if (a == de) p->setPen(pen(ParabolaColorOutside));
    }
    // A segment is skipped when both its ends are outside the widget; the clip rectangle trims
    // those that are partly visible.
    if (area.contains(a) || area.contains(b)) p->drawLine(a - QPoint(1, 1), b - QPoint(1, 1));
  }
}

// Chooses between the two marker sets in drawPoints. The server is tested first, so the later
// calls are not made without one.
bool CAutoDopplerField::playView() const {
  TMemAPIBasic* s = server();
  return s && s->onlineSwitch() && s->consolePresent() && getTimeReference() != 2;
}

void CAutoDopplerField::drawPoints(QPainter* p) {
  check(p);
  if (!server()) return;
  const Point t = getTransitPoint();
  // In the play view the moving source is drawn last and so lies on top of the markers. The start
  // and end markers appear once their flags are set, with no area test, since the clip rectangle
  // cuts off what falls outside.
  if (playView()) {
    if (m_startReached) drawPixmap(p, logicalToDevice(getStartPoint()), m_startPixmap);
    drawPixmap(p, logicalToDevice(t), m_transitPixmap);
    if (m_endReached) drawPixmap(p, logicalToDevice(getEndPoint()), m_endPixmap);
    drawPixmap(p, logicalToDevice(getSoundSourcePoint()), m_soundSourcePixmap);
    return;
  }
  auto inArea = [](const Point& q) {
    return q.x >= AreaRect.left && q.x <= AreaRect.right && q.y >= AreaRect.top &&
           q.y <= AreaRect.bottom;
  };
  if (m_startReached && inArea(getStartPoint()))
    drawPixmap(p, logicalToDevice(getStartPoint()), m_startPixmap);
  drawPixmap(p, logicalToDevice(t), m_transitPixmap);
  if (m_endReached && inArea(getEndPoint()))
    drawPixmap(p, logicalToDevice(getEndPoint()), m_endPixmap);
}

// Draws the circle around the origin and a radius along the path's axis, towards the side the path
// opens to. It is left out during an origin drag, when the origin itself is moving.
void CAutoDopplerField::drawCurveHandleGuideCircle(QPainter* p) const {
  check(p);
  if (!m_mouseInside || m_pressedHandle == OffsetHandle) return;
  const QPoint c = logicalToDevice(getOffsetPoint());
  p->setPen(QPen(isCurve(m_hoverHandle) ? SelectedColor : CurveHandleGuideColor, 1));
  p->setBrush(Qt::NoBrush);
  p->drawEllipse(QRect(QPoint(c.x() - 46, c.y() - 46), QPoint(c.x() + 45, c.y() + 45)));
  p->setPen(QPen(CurveHandleGuideColor, 1));
  const double theta = getAngle() * Pi / 180;
  // Codes below 64 open backwards, so the radius is turned round. Device y grows downwards, hence
  // the minus before the cosine: at angle 0 with code 64 or more the line points straight up, at
  // 90 degrees it runs 46 pixels to the right.
  const int s = getCurve() < 64 ? -1 : 1;
  p->drawLine(c, QPoint(c.x() + s * int(std::trunc(46 * std::sin(theta))),
                        c.y() + s * int(std::trunc(-46 * std::cos(theta)))));
}

void CAutoDopplerField::drawAngleHandleGuideCircle(QPainter* p) const {
  check(p);
  if (m_hoverHandle != AngleHandle) return;
  const QPoint c = logicalToDevice(getOffsetPoint());
  p->setPen(QPen(SelectedColor, 1));
  p->setBrush(Qt::NoBrush);
  p->drawEllipse(QRect(QPoint(c.x() - 23, c.y() - 23), QPoint(c.x() + 23, c.y() + 23)));
}

void CAutoDopplerField::drawCurveHandleGuideLine(QPainter* p) const {
  check(p);
  if (!isCurve(m_hoverHandle)) return;
  const QPoint o = logicalToDevice(getOffsetPoint());
  p->setPen(QPen(SelectedColor, 1));
  p->drawLine(o, logicalToDevice(m_curveHandle1Point));
  p->drawLine(o, logicalToDevice(m_curveHandle2Point));
}

// Shows all the handles while none is held. During a drag just the held one remains, except that
// the curve handles stay as a pair because both change with the same code. A held handle stays
// visible even when the pointer has left the widget.
void CAutoDopplerField::drawHandles(QPainter* p) const {
  check(p);
  if (!m_mouseInside && m_pressedHandle == NoHandle) return;
  const bool selected = m_pressedHandle != NoHandle && m_dragging;
  auto put = [&](HandleType t, const Point& pos) {
    drawPixmap(p, logicalToDevice(pos), getHandlePixmap(t, selected));
  };
  const bool all = m_pressedHandle == NoHandle;
  if (all || isCurve(m_pressedHandle)) {
    put(CurveHandle1, m_curveHandle1Point);
    put(CurveHandle2, m_curveHandle2Point);
  }
  if (all || m_pressedHandle == OffsetHandle) put(OffsetHandle, getOffsetPoint());
  if (all || m_pressedHandle == AngleHandle) put(AngleHandle, m_angleHandlePoint);
}

// ------------------------------------------------------------------ animations

void CAutoDopplerField::playCurveCircle(bool reverse) {
  m_curveGuideCircleAnimation.play(CurveHandleGuideCircleAnimationPlayTime,
                                   logicalToDevice(getOffsetPoint()), CurveHandleGuideCircleRadius,
                                   reverse);
}

// Starts both lines in one call from the same origin; repaintScreenPrimitive relies on this when
// it tests the first line alone.
void CAutoDopplerField::playGuideLines(bool reverse) {
  const QPoint o = logicalToDevice(getOffsetPoint());
  m_guideLine1Animation.play(CurveHandleGuideLineAnimationPlayTime, o,
                             logicalToDevice(m_curveHandle1Point), reverse);
  m_guideLine2Animation.play(CurveHandleGuideLineAnimationPlayTime, o,
                             logicalToDevice(m_curveHandle2Point), reverse);
}

void CAutoDopplerField::playAngleCircle(bool reverse) {
  m_angleGuideCircleAnimation.play(AngleHandleGuideCircleAnimationPlayTime,
                                   logicalToDevice(getOffsetPoint()), AngleHandleGuideCircleRadius,
                                   reverse);
}

// ------------------------------------------------------------------ hover and input

void CAutoDopplerField::HandleAction(const QPoint& p) {
  // The hovered handle is frozen during a drag, so a pointer that runs ahead of its handle does
  // not switch the highlight or start a guide.
  if (m_dragging) return;
  const HandleType prev = m_hoverHandle;
  m_hoverHandle = getHandleTypeFromPos(p);
  if (prev == NoHandle && isCurve(m_hoverHandle))
    playGuideLines(false);
  else if (prev == NoHandle && m_hoverHandle == AngleHandle)
    playAngleCircle(false);
  else if (isCurve(prev) && m_hoverHandle == NoHandle)
    playGuideLines(true);
  else if (prev == AngleHandle && m_hoverHandle == NoHandle)
    playAngleCircle(true);
}

// A press or a move may already have set m_mouseInside; the test keeps the circle from being
// started a second time.
void CAutoDopplerField::enterEvent(QEvent*) {
  if (m_mouseInside) return;
  m_mouseInside = true;
  playCurveCircle(false);
}

// Does not touch m_dragging or m_pressedHandle, so a drag goes on outside the widget until the
// button is released.
void CAutoDopplerField::leaveEvent(QEvent*) {
  if (!m_mouseInside) return;
  m_hoverHandle = NoHandle;
  m_mouseInside = false;
  playCurveCircle(true);
}

void CAutoDopplerField::mousePressEvent(QMouseEvent* e) {
  guarded("press", [&] { doMousePress(e); });
}
void CAutoDopplerField::mouseMoveEvent(QMouseEvent* e) {
  guarded("move", [&] { doMouseMove(e); });
}
void CAutoDopplerField::mouseReleaseEvent(QMouseEvent* e) {
  guarded("release", [&] { doMouseRelease(e); });
}
void CAutoDopplerField::keyPressEvent(QKeyEvent* e) {
  guarded("key", [&] { doKeyPress(e); });
}
void CAutoDopplerField::keyReleaseEvent(QKeyEvent*) {}

void CAutoDopplerField::doMousePress(QMouseEvent* e) {
  check(e);
  if (!m_mouseInside) {
    m_mouseInside = true;
    playCurveCircle(false);
  }
  if (e->button() == Qt::LeftButton) {
    // Set even when the press hits no handle; in that case moves write nothing, but hovering stays
    // frozen until the release.
    m_dragging = true;
    m_lastMousePos = e->pos();
    m_pressedHandle = getHandleTypeFromPos(e->pos());
    // If the pointer was already hovering over this handle, its guide has been played, so the
    // guide starts here just for a press that came without that hover.
    if (m_pressedHandle != m_hoverHandle) {
      if (isCurve(m_pressedHandle))
        playGuideLines(false);
      else if (m_pressedHandle == AngleHandle)
        playAngleCircle(false);
      m_hoverHandle = m_pressedHandle;
    }
  }
  update();
}

// Fits the parabola v = c * u * u through the dragged point and codes its coefficient on a base-2
// scale, eight codes for each doubling, with 64 for a straight path. For u = 100, v = 12.5 and a
// small t, c is 0.00125 and A is 0.25, two halvings below 1, so the code is 136 - 16 = 120. With v
// = -12.5 it is 16 - 8 = 8.
int CAutoDopplerField::curveCodeFor(double u, double v, double t, int stored) {
  // Near the axis the division by u * u would make tiny movements swing the curve wildly, so the
  // stored code is kept.
  if (std::fabs(u) <= t) return stored;
  double c = 0;
  if (std::fabs(v) > t) c = v / (u * u);
  // Joins up with the scale: at c = 0.00001, A is 0.002 and the formula gives about 64.3, which
  // also becomes 64. Without this test a coefficient of 0 would be left to the branches below, and
  // values close to it would run past the straight code.
  const double A = std::fabs(c) < epsilon_Cur ? 0 : 200 * c;
  double code = 64;
  if (A < 0)
    code = std::log10(-A) / -kLog2 * 8 - 8;
  else if (A > 0)
    code = std::log10(A) / kLog2 * 8 + 136;
  if (!std::isfinite(code)) return stored;
  // Cuts towards zero. The small tolerance keeps a result such as 119.9999999999 from dropping to
  // 119 through rounding in the logarithm.
  code = code >= 0 ? std::floor(code + 1e-9) : std::ceil(code - 1e-9);
  // Bounded before the conversion, because turning a double beyond the range of int into an int is
  // undefined.
  return int(qBound(-1e6, code, 1e6));
}

// First finds the bearing of the handle from the vertex, clockwise from forward, between -180 and
// 180. For a path opening backwards the handle's direction is the reverse of the axis, so the
// bearing is turned by half a circle. Adding 180 makes the code: (1, 1) has bearing 45, giving 225
// when opening forward and 45 when opening backward.
int CAutoDopplerField::angleCodeFor(double dx, double dy, bool forward) {
  double beta;
  if (dx > 0)
    beta = 90 - std::atan(dy / dx) * 180 / Pi;
  else if (dx < 0)
    beta = -(std::atan(dy / dx) * 180 / Pi + 90);
  else
    beta = dy < 0 ? 180 : 0;
  double angle = beta;
  if (!forward) {
    if (dx < 0)
      angle = beta + 180;
    else if (dx > 0)
      angle = beta - 180;
    else
      angle = dy < 0 ? 0 : -180;
  }
  return int(std::trunc(angle + 180 + 1e-9));
}

void CAutoDopplerField::doMouseMove(QMouseEvent* e) {
  check(e);
  const double theta = getAngle() * Pi / 180;
  m_lastMousePos = e->pos();
  if (!m_mouseInside) m_mouseInside = true;
  // Once an arrow key has been used in a drag, pointer movement is ignored until the release, so
  // that it does not overwrite the value set by key.
  if (m_keyEditing) return;
  if (m_dragging && server()) {
    const Point m = deviceToLogical(e->pos());
    const Point o = getOffsetPoint();
    const double c = std::cos(theta), s = std::sin(theta);
    switch (m_pressedHandle) {
      case CurveHandle1:
      case CurveHandle2: {
        // Turns the pointer into the path's own axes: u runs across the axis and v along it. At
        // angle 0 these are simply the x and y distances from the origin. Both curve handles can
        // share this case because u is squared later, so its sign does not matter.
        const double u = (m.x - o.x) * c - (m.y - o.y) * s;
        const double v = (m.x - o.x) * s + (m.y - o.y) * c;
        // Converts the dead zone from device pixels to logical units over the 247-pixel field:
        // with an area of 200 it is 200 * 1.7 / 247, about 1.38.
        const double t = m_areaSize * epsilon / 247;
        writeRaw(kCurveRaw, curveCodeFor(u, v, t, getCurve()));
        break;
      }
      case AngleHandle:
        writeRaw(kAngleRaw, angleCodeFor(m.x - o.x, m.y - o.y, getCurve() >= 64));
        break;
      case OffsetHandle:
        // Logical -50.5 is stored as 3149. The wide bounds merely keep the conversion to int
        // defined for extreme positions.
        writeRaw(kOffsetXRaw, int(qBound(-1e9, std::trunc(m.x + 3200), 1e9)));
        writeRaw(kOffsetYRaw, int(qBound(-1e9, std::trunc(m.y + 3200), 1e9)));
        break;
      default:
        break;
    }
    // Runs after the write, since the field is to be worked out from the new path values.
    if (m_pressedHandle != NoHandle) calcFieldArea();
  }
  HandleAction(m_lastMousePos);
  update();
}

void CAutoDopplerField::doMouseRelease(QMouseEvent* e) {
  check(e);
  m_lastMousePos = e->pos();
  // Taken from the release position, because the pointer may have left the widget during the drag.
  m_mouseInside = rect().contains(e->pos());
  m_dragging = false;
  m_pressedHandle = NoHandle;
  m_keyEditing = false;
  // Compared with the old hover state before that is replaced: the guide is played backwards if
  // the drag ended away from every handle.
  const HandleType under = getHandleTypeFromPos(e->pos());
  if (under == NoHandle) {
    if (isCurve(m_hoverHandle))
      playGuideLines(true);
    else if (m_hoverHandle == AngleHandle)
      playAngleCircle(true);
  }
  m_hoverHandle = under;
  update();
}

// Arrow keys fine-tune the held handle, so keys have no effect unless the left button is down.
void CAutoDopplerField::doKeyPress(QKeyEvent* e) {
  check(e);
  if (!m_dragging) return;
  const int key = e->key();
  const bool arrow =
      key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
  if (arrow) m_keyEditing = true;
  if (arrow && m_pressedHandle != NoHandle) {
    const bool up = key == Qt::Key_Up, down = key == Qt::Key_Down;
    const bool left = key == Qt::Key_Left, right = key == Qt::Key_Right;
    if (isCurve(m_pressedHandle)) {
      // Left and right do nothing for a curve handle; one step of the code changes the coefficient
      // by a factor of 2 to the power 1/8, about 9 percent.
      if (up || down) writeRaw(kCurveRaw, getCurve() + (up ? 1 : -1));
    } else if (m_pressedHandle == OffsetHandle) {
      if (left || right)
        writeRaw(kOffsetXRaw, readRaw(kOffsetXRaw) + (right ? 10 : -10));
      else
        writeRaw(kOffsetYRaw, readRaw(kOffsetYRaw) + (up ? 10 : -10));
    } else if (m_pressedHandle == AngleHandle) {
      int v = readRaw(kAngleRaw);
      if (left || down) {
        if (--v <= 0) v = 359;
      } else if (++v >= 359) {
        v = 0;
      }
      writeRaw(kAngleRaw, v);
    }
  }
  calcFieldArea();
  update();
}
