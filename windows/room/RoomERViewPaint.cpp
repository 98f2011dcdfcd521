// The room view's painting: parent background, room, grid, bevel, rubber
// band, header, modifier indicators, trajectory with length labels, objects
// in z-order with the guide overlay, speakers and mark crosses. Nothing is
// buffered: every paint draws everything.
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "controls/BoundControl.h"
#include "shell/Fonts.h"
#include "windows/room/RoomERPositionMark.h"
#include "windows/room/RoomERPositionView.h"

namespace {
// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. Offsets to either side of a
// centre thus mirror each other, which plain trunc(v + 0.5) would not give for negative values.
int rnd(float v) { return int(v >= 0 ? std::trunc(v + 0.5f) : std::trunc(v - 0.5f)); }
const QColor kYellow(255, 255, 0);
const QColor kCyan(0, 255, 255);
}  // namespace

void CRoomERPositionView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  repaintScreenPrimitive(p);
}

// Advances the fades by one step per paint, so their speed follows the repaint rate and a repaint
// for another reason moves them on too. A fade-in from 0 needs sixteen paints: the counter climbs
// to 15, and the next step sets kShown and leaves it at 16.
void CRoomERPositionView::stepFades() {
  bool running = false;
  for (int i = 0; i < kFades; ++i) {
    int& s = m_fadeState[i];
    int& c = m_fadeCounter[i];
    if (s == kFadeIn) {
      if (c >= 15)
        s = kShown;
      else
        running = true;
      ++c;
      // Entries 3 and 4 are the guide lines and guide circles of drawGuides.
      if (i == 3 || i == 4) setGuideShrinkFromExtend();
    } else if (s == kFadeOut) {
      if (c <= 1)
        s = kHidden;
      else
        running = true;
      --c;
    }
    // drawGuides multiplies by counter / 16, so the range 0 to 16 keeps those fractions between
    // nothing and full size.
    c = qBound(0, c, 16);
  }
  // The timers may stop only when no entry is still moving; one finished fade must not freeze the
  // others.
  if (!running) stopDrawTimers();
}

void CRoomERPositionView::repaintScreenPrimitive(QPainter& p) {
  NS_Bound::drawParentBackground(this, p);
  // Without valid state just the parent background appears, and the fades do not advance either.
  if (!m_stateValid) return;
  // Must run before drawGuides, which reads the states and counters set here.
  stepFades();
  // QRect's right() and bottom() are the last pixels inside the rectangle, so l, t, r and b all
  // lie on the wall outline itself.
  const int l = m_roomRect.left(), t = m_roomRect.top(), r = m_roomRect.right(),
            b = m_roomRect.bottom();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(124, 127, 179));
  // Without a pen the fill stops one column and one row short of r and b; the outline drawn
  // further down covers those.
  p.drawRect(m_roomRect.adjusted(0, 0, -1, -1));
  // The bevel and wall rectangles below depend on the empty brush; a filled one would paint over
  // the grid.
  p.setBrush(Qt::NoBrush);

  // Grid: lines every gridStep pixels, the centre lines excluded.
  const QColor outside(36, 52, 97), inside(99, 105, 168);
  const float s = m_gridStep;
  // A step of zero would never move the loops below to their end.
  if (s > 0.01f) {
    // Draws one vertical line, split at the walls. Left or right of the room it runs the full 21
    // to 301 in the outside colour; within the room it has the inside colour between the walls and
    // the outside colour above and below. Exactly on a wall column just the outer stretches are
    // drawn.
    auto vertical = [&](int ix, bool left) {
      const bool out = left ? ix < l : ix > r;
      const bool in = left ? ix > l : ix < r;
      if (out) {
        p.setPen(outside);
        p.drawLine(ix, 21, ix, 301);
        return;
      }
      if (in) {
        p.setPen(inside);
        p.drawLine(ix, t + 1, ix, b - 1);
      }
      // 281 is the whole height from 21 to 301, so a room that tall leaves no outer stretch for an
      // inside line.
      if (b - t + 1 < 281 || !in) {
        p.setPen(outside);
        p.drawLine(ix, 21, ix, t - 1);
        p.drawLine(ix, b + 1, ix, 301);
      }
    };
    // The same split as for vertical lines, with rows and columns exchanged.
    auto horizontal = [&](int iy, bool up) {
      const bool out = up ? iy < t : iy > b;
      const bool in = up ? iy > t : iy < b;
      if (out) {
        p.setPen(outside);
        p.drawLine(21, iy, 301, iy);
        return;
      }
      if (in) {
        p.setPen(inside);
        p.drawLine(l + 1, iy, r - 1, iy);
      }
      if (r - l + 1 < 281 || !in) {
        p.setPen(outside);
        p.drawLine(21, iy, l - 1, iy);
        p.drawLine(r + 1, iy, 301, iy);
      }
    };
    // Starts one step from the centre 161 and works outwards. With a step of 50 the left half gets
    // 111 and 61, and stops at 11, which is below 21.
    for (float x = 161 - s; x >= 21; x -= s) vertical(int(std::trunc(x + 0.5f)), true);
    for (float x = 161 + s; x <= 301; x += s) vertical(int(std::trunc(x + 0.5f)), false);
    for (float y = 161 - s; y >= 21; y -= s) horizontal(int(std::trunc(y + 0.5f)), true);
    for (float y = 161 + s; y <= 301; y += s) horizontal(int(std::trunc(y + 0.5f)), false);
  }
  p.setPen(QColor(41, 48, 118));
  p.drawLine(l + 1, 161, r - 1, 161);
  p.drawLine(161, t + 1, 161, b - 1);

  if (m_flags & kActive) {
    const QColor bevel[6] = {{51, 56, 85},  {68, 71, 116}, {74, 78, 125},
                             {86, 91, 139}, {95, 99, 150}, {106, 110, 167}};
    // Takes two corners. A one-pixel pen outlines w + 1 pixels, so passing x2 - x1 puts the far
    // edge on x2 itself.
    auto rect = [&p](int x1, int y1, int x2, int y2) { p.drawRect(x1, y1, x2 - x1, y2 - y1); };
    p.setPen(bevel[0]);
    // The order matters, as the rectangles share edges and later ones overdraw earlier ones. The
    // top ends up with six tones and the left with five, while the right and bottom keep the last
    // three.
    rect(l + 1, t + 1, r - 1, b - 1);
    p.setPen(bevel[1]);
    p.drawLine(l + 2, t + 2, r - 1, t + 2);
    p.setPen(bevel[2]);
    rect(l + 2, t + 3, r - 1, b - 1);
    p.setPen(bevel[3]);
    rect(l + 3, t + 4, r - 1, b - 1);
    p.setPen(bevel[4]);
    rect(l + 4, t + 5, r - 2, b - 2);
    p.setPen(bevel[5]);
    rect(l + 5, t + 6, r - 3, b - 3);
  }
  if (m_selectionRect.isValid()) {
    // The stipple is anchored at the view corner and merely clipped to the band, so the pattern
    // stays still while the band changes size.
    p.setClipRect(m_selectionRect);
    p.drawPixmap(m_viewArea.topLeft(), m_stipple);
    p.setClipping(false);
  }
  p.setPen(m_current == objRoomHandle ? kCyan : QColor(255, 255, 255));
  p.drawRect(l, t, r - l, b - t);

  p.setPen(QColor(174, 207, 255));
  p.setFont(textFont());
  drawHeader(p);
  for (int i = 0; i < 3; ++i) {
    // The three modifier flags must be neighbouring bits starting at kShiftKey, in the order of
    // the m_idc pictures.
    const bool lit = m_flags & (kShiftKey << i);
    // Picks the 13-pixel row of the picture: 0 lit, 1 unlit, 2 for an inactive view. An unlit
    // indicator in an active view is copied from y = 13.
    const int cell = !(m_flags & kActive) ? 2 : lit ? 0 : 1;
    if (!m_idc[i].isNull()) p.drawPixmap(21 + 56 * i, 306, m_idc[i], 0, cell * 13, 48, 13);
  }
  // Has to come before the objects: it rebuilds the handle positions that drawObject uses for
  // objTrajectoryHandle.
  drawTrajectories(p);

  // Objects, bottom first; the guide overlay goes under the topmost
  // emphasised object and everything above it.
  auto emphasised = [this](ViewObject o) { return o <= objKey2 ? m_selected[o] : m_current == o; };
  int guideAfter = 0;
  // Index 0 is the topmost object. If the first emphasised one is at index 2, guideAfter becomes
  // 3: the guides follow object 3 and lie under 2, 1 and 0. With none found it stays 0 and the
  // guides cover the objects.
  for (int k = 1; k < kZ; ++k)
    if (emphasised(m_zOrder[k - 1])) {
      guideAfter = k;
      break;
    }
  if (guideAfter == 0 && !emphasised(m_zOrder[0])) guideAfter = 0;
  for (int k = kZ - 1; k >= 0; --k) {
    drawObject(p, m_zOrder[k]);
    if (k == guideAfter) drawGuides(p);
  }
  drawMarks(p);
}

// ------------------------------------------------------------------ header

void CRoomERPositionView::headerTexts(ViewObject& left, ViewObject& right, QString texts[3]) const {
  left = objListener;
  right = objSource;
  if (m_current == objStartArrow) {
    if (m_automationAssign == 0) right = objStart;
    if (m_automationAssign == 2) left = objStart;
  } else if (m_selectedCount == 1) {
    for (int i = 2; i < kPoints; ++i)
      if (m_selected[i]) {
        if (m_automationAssign == 0) right = ViewObject(i);
        if (m_automationAssign == 2) left = ViewObject(i);
      }
  }
  const int d =
      lengthOf(m_roomScale, m_posLR[left] - m_posLR[right], m_posFR[left] - m_posFR[right]);
  auto angle = [&](ViewObject pObj, ViewObject q) -> QString {
    // Objects after objStart get dashes instead of an angle, and so does a pair with no distance
    // between them, where no direction exists.
    if (pObj > objStart || d <= 0) return QStringLiteral("---");
    const int bdeg = getDegFirmware(m_posFR[pObj] - m_posFR[q], m_posLR[pObj] - m_posLR[q]);
    // Normalises to 0 to 359 before the 180 is taken off, so the text runs from -180 to 179. The
    // second modulo is needed because % keeps a negative sign. With bdeg 90, a facing of 0 gives 0
    // and a facing of 30 gives 150 - 180 = -30.
    const int tt = ((630 - bdeg - m_facing[pObj]) % 360 + 360) % 360;
    return QString::asprintf("%d", tt - 180);
  };
  texts[0] = angle(left, right);
  texts[1] = lengthText(d);
  texts[2] = angle(right, left);
}

QFont CRoomERPositionView::textFont() const {
  QFont f = font();
  // Twelve form points, so the texts fit their 11-pixel rows.
  EditorFonts::setFormSize(f, 12);
  return f;
}

// drawHeader paints from this very list, so the texts reported here and those on screen cannot
// differ.
QVector<TDrawnText> CRoomERPositionView::drawnTexts() const {
  ViewObject left, right;
  QString texts[3];
  headerTexts(left, right, texts);
  const QFont f = textFont();
  const int a = Qt::AlignRight | Qt::AlignBottom;
  // Both corner points belong to the rectangle, hence 5 to 15 makes 11 rows.
  return {{texts[0], f, QRect(QPoint(64, 5), QPoint(99, 15)), a, {}},
          {texts[1], f, QRect(QPoint(129, 5), QPoint(164, 15)), a, {}},
          {texts[2], f, QRect(QPoint(173, 5), QPoint(208, 15)), a, {}}};
}

void CRoomERPositionView::drawHeader(QPainter& p) {
  ViewObject left, right;
  QString texts[3];
  headerTexts(left, right, texts);
  // The name pictures are strips of 18-pixel rows indexed by the ViewObject value, so the enum
  // order and the art must agree: value 2 is copied from y = 36.
  if (!m_names[0].isNull()) p.drawPixmap(21, 3, m_names[0], 0, 18 * left, 46, 18);
  if (!m_names[1].isNull()) p.drawPixmap(256, 3, m_names[1], 0, 18 * right, 46, 18);
  for (const TDrawnText& t : drawnTexts()) drawListedText(p, t);
}

// ------------------------------------------------------------------ objects

void CRoomERPositionView::drawObject(QPainter& p, ViewObject o) {
  const bool active = m_flags & kActive;
  // Picks the picture row. Selected points and points inside the rubber band look the same, 0 when
  // active and 1 when not; otherwise source and listener have an extra row, 4, for a hovered
  // ghost.
  auto cell = [&](int i) {
    if (m_selected[i] || m_inBand[i]) return active ? 0 : 1;
    if (i < 2) return !active ? 3 : m_ghostHovered[i] ? 4 : 2;
    return active ? 2 : 3;
  };
  // Centres a 19 x 19 cell on the point, with 9 pixels on either side; row c starts at y = 19 * c.
  auto blit = [&p](const QPixmap& pm, int x, int y, int c) {
    if (!pm.isNull()) p.drawPixmap(x - 9, y - 9, pm, 0, 19 * c, 19, 19);
  };
  auto ghostAndImage = [&](int i, const QPixmap& ghost, const QPixmap& image) {
    // The ghost shows only where it is apart from its object, and is drawn first so that the
    // object covers it where they overlap.
    if (m_ghostX[i] != m_pixelX[i] || m_ghostY[i] != m_pixelY[i])
      blit(ghost, m_ghostX[i], m_ghostY[i], active ? 0 : 1);
    blit(image, m_pixelX[i], m_pixelY[i], cell(i));
  };
  auto arrow = [&](int i, const QColor& c) {
    // Relies on the arrow enumerators following objSourceArrow in the same order as points 0, 1
    // and 2.
    const QColor col = m_current == ViewObject(objSourceArrow + i) ? kCyan : c;
    p.setPen(col);
    p.setBrush(col);
    p.drawPolygon(m_arrowHeads[i], Qt::OddEvenFill);
    p.setBrush(Qt::NoBrush);
  };
  switch (o) {
    case objSource:
      if (!m_visible[0]) return;
      ghostAndImage(0, m_sgh, m_src);
      if (m_directionCharacteristics != 0) arrow(0, QColor(2, 255, 0));
      return;
    case objListener: {
      if (!m_visible[1]) return;
      // The speakers sit well away from the listener and can cross the view edge, so they are
      // clipped; the listener picture and its arrow are drawn after the clip is lifted.
      p.setClipRect(m_viewArea);
      const int f = m_facing[1];
      const int x = m_pixelX[1], y = m_pixelY[1];
      drawSpeaker(p, x, y, f);
      drawSpeaker(p, x, y, f + 30);
      // Speakers at 0, 30 and 330 degrees from the facing are common to every mode. Modes 0 and 2
      // add two for five in total, mode 1 adds one behind for four, and mode 3 adds three for six.
      switch (m_surroundMode) {
        case 0:
        case 2:
          drawSpeaker(p, x, y, f + 120);
          drawSpeaker(p, x, y, f + 240);
          break;
        case 1:
          drawSpeaker(p, x, y, f + 180);
          break;
        case 3:
          drawSpeaker(p, x, y, f + 120);
          drawSpeaker(p, x, y, f + 180);
          drawSpeaker(p, x, y, f + 240);
          break;
        default:
          break;
      }
      drawSpeaker(p, x, y, f + 330);
      p.setClipping(false);
      ghostAndImage(1, m_lgh, m_lis);
      arrow(1, QColor(248, 139, 225));
      return;
    }
    case objStart:
    case objKey1:
    case objKey2: {
      const int i = o;
      // m_automationAssign selects the picture set, and with values other than 0 and 2 the
      // automation points are not drawn.
      if (!m_visible[i] || (m_automationAssign != 0 && m_automationAssign != 2)) return;
      blit(m_keys[m_automationAssign == 0 ? 0 : 1][i - 2], m_pixelX[i], m_pixelY[i], cell(i));
      if (i == 2 && arrowExists(2)) arrow(2, QColor(255, 255, 255));
      return;
    }
    case objRoomHandle: {
      if (!active || m_roomHandle.isNull()) return;
      const int c = m_current == objRoomHandle ? 0 : 1;
      for (const QPoint& k : {m_roomRect.topLeft(), m_roomRect.topRight(), m_roomRect.bottomLeft(),
                              m_roomRect.bottomRight()})
        p.drawPixmap(k.x() - 4, k.y() - 4, m_roomHandle, 0, 9 * c, 9, 9);
      return;
    }
    case objTrajectoryHandle: {
      // The count comes from drawTrajectories in this same paint.
      if (!active || m_trajectoryHandleCount <= 0 || m_trajHandle.isNull()) return;
      if (m_current == objTrajectoryHandle) {
        // While one handle is current the others are left out. The clamp keeps the index within
        // the three stored positions.
        const QPoint& h = m_trajectoryHandles[qBound(0, m_trajectoryHandleIndex, 2)];
        if (m_viewArea.contains(h)) p.drawPixmap(h.x() - 4, h.y() - 4, m_trajHandle, 0, 0, 9, 9);
        return;
      }
      for (int k = 0; k < m_trajectoryHandleCount; ++k) {
        const QPoint& h = m_trajectoryHandles[k];
        if (m_viewArea.contains(h)) p.drawPixmap(h.x() - 4, h.y() - 4, m_trajHandle, 0, 9, 9, 9);
      }
      return;
    }
    // The arrows are painted together with their objects and need nothing here.
    default:
      return;
  }
}

// Draws one speaker 2.5 grid steps from (x, y), scaled with the grid. Angle 0 lies straight below
// the centre and 90 to its left, so angles run clockwise on screen.
void CRoomERPositionView::drawSpeaker(QPainter& p, int x, int y, int angle) {
  const QColor c(64, 19, 84);
  p.setPen(c);
  p.setBrush(c);
  const float u = m_gridStep / 50.0f;
  const double a = (360 - angle) * M_PI / 180.0;
  // Turns a position given as distance outwards F and sideways offset L into polar form, so that
  // adding the speaker's angle rotates it about the centre.
  auto point = [&](float F, float L) {
    const float R = std::sqrt(F * F + L * L);
    const float phi = std::atan2(L, F);
    const float ang = float(a + double(phi));
    return QPoint(x + rnd(R * std::sin(ang)), y + rnd(R * std::cos(ang)));
  };
  const float g = 2.5f * m_gridStep;
  // Below a grid step of 12.5 the cone and box would be a few pixels across, so a small ellipse
  // replaces them; a step of 10 gives u = 0.2 and a width of 4.
  if (u < 0.25f) {
    const float R = g + 8 * u;
    const int cx = int(std::trunc(float(x + rnd(R * std::sin(float(a)))) - 8 * u + 0.5f));
    const int cy = int(std::trunc(float(y + rnd(R * std::cos(float(a)))) - 8 * u + 0.5f));
    const int w = int(20 * u);
    p.drawEllipse(QRect(cx, cy, w, w));
  } else {
    const QPoint cone[4] = {point(g, 13.25f * u), point(g, -13.25f * u),
                            point(g + 8.5f * u, -5 * u), point(g + 8.5f * u, 5 * u)};
    const QPoint box[4] = {point(g + 9.5f * u, 5 * u), point(g + 9.5f * u, -5 * u),
                           point(g + 14.5f * u, -5 * u), point(g + 14.5f * u, 5 * u)};
    p.drawPolygon(cone, 4);
    p.drawPolygon(box, 4);
  }
  p.setBrush(Qt::NoBrush);
}

// ------------------------------------------------------------------ guides

void CRoomERPositionView::drawGuides(QPainter& p) {
  // Partly faded lines are drawn at full length and cut by this box, so their pixels do not shift
  // as they grow. normalized() is needed since the second point may lie above or left of the
  // first.
  auto boxClip = [&](QPoint a, QPoint b) {
    p.setClipRect(QRect(a, b).normalized().intersected(m_viewArea));
  };
  // Facing rays.
  for (int i = 0; i < 3; ++i) {
    const int s = m_fadeState[i];
    if (s == kHidden || !m_visible[i]) continue;
    const double a = (360 - m_facing[i]) * M_PI / 180.0;
    const int x = m_pixelX[i], y = m_pixelY[i];
    const QPoint in(x + rnd(float(22 * std::sin(a))), y + rnd(float(22 * std::cos(a))));
    // 400 exceeds the diagonal of the 281-pixel grid square, about 397, so the ray reaches the
    // edge from any point in it.
    const QPoint out(x + rnd(float(400 * std::sin(a))), y + rnd(float(400 * std::cos(a))));
    p.setPen(i == 0 ? QColor(72, 255, 109) : kYellow);
    if (s == kShown) {
      p.setClipRect(m_viewArea);
    } else {
      const double len = 40.0 * m_fadeCounter[i];
      const QPoint e(x + rnd(float(len * std::sin(a))), y + rnd(float(len * std::cos(a))));
      boxClip(in, e);
      // Once the tip has left the view, further growth would be invisible, so the fade-in ends
      // here. The counter keeps its value.
      if (s == kFadeIn && !m_viewArea.contains(e)) m_fadeState[i] = kShown;
    }
    p.drawLine(out, in);
    p.setClipping(false);
  }
  // Guide lines.
  const int ls = m_fadeState[3];
  if (ls != kHidden) {
    const bool live = ls != kFadeOut;
    // A fade-out reads the snapshot, so changes to the live guide set do not disturb the vanishing
    // lines. The pivot is the live one in both cases.
    const int n = live ? m_guideCount : m_guideSnapshot.count;
    const int* gx = live ? m_guideX : m_guideSnapshot.x;
    const int* gy = live ? m_guideY : m_guideSnapshot.y;
    p.setPen(kYellow);
    bool anyInside = false;
    for (int j = 0; j < n && j < kPoints; ++j) {
      // A point on the pivot gives no direction to draw in.
      if (gx[j] == m_pivotX && gy[j] == m_pivotY) continue;
      // atan2 gets x first, which matches the sine for x and cosine for y used below.
      const float th = float(std::atan2(double(gx[j] - m_pivotX), double(gy[j] - m_pivotY)));
      const double sn = std::sin(th), cs = std::cos(th);
      auto at = [&](double d) {
        return QPoint(int(std::trunc(m_pivotX + d * sn + 0.5)),
                      int(std::trunc(m_pivotY + d * cs + 0.5)));
      };
      const QPoint far = at(400), back = at(-400), pv(m_pivotX, m_pivotY);
      if (ls == kShown) {
        p.setClipRect(m_viewArea);
      } else {
        // The revealed length grows by 21.875 pixels a step: counter 8 gives 175, and 16 would
        // give 350.
        const double len = 350 * 0.0625 * m_fadeCounter[3];
        // A single guide point makes a line through the pivot to both sides; several points make
        // rays that start at the pivot.
        if (n == 1) {
          boxClip(at(-len), at(len));
          anyInside |= m_viewArea.contains(at(len)) || m_viewArea.contains(at(-len));
        } else {
          boxClip(pv, at(len));
          anyInside |= m_viewArea.contains(at(len));
        }
      }
      if (n == 1)
        p.drawLine(back, far);
      else
        p.drawLine(pv, far);
      p.setClipping(false);
    }
    // Ends the fade-in only when no line's tip is still inside the view, because the lines share
    // one counter.
    if (ls == kFadeIn && !anyInside && n > 0) m_fadeState[3] = kShown;
  }
  // Guide circles.
  const int cs = m_fadeState[4];
  if (cs != kHidden) {
    const bool live = cs != kFadeOut;
    const int n = live ? m_guideCount : m_guideSnapshot.count;
    const int* glr = live ? m_guideLR : m_guideSnapshot.lr;
    const int* gfr = live ? m_guideFR : m_guideSnapshot.fr;
    p.setPen(kYellow);
    p.setBrush(Qt::NoBrush);
    p.setClipRect(m_viewArea);
    for (int j = 0; j < n && j < kPoints; ++j) {
      const int dlr = glr[j] - m_pivotLR, dfr = gfr[j] - m_pivotFR;
      if (dlr == 0 && dfr == 0) continue;
      // Turns a distance in position units into pixels at 255 / 127 per unit. Offsets of 30 and 40
      // give 12750 / 127 = 100.4, so a shown circle has radius 100, and at counter 8 it has 50.
      const float r0 =
          float(int(std::sqrt(double(255 * dlr) * (255 * dlr) + double(255 * dfr) * (255 * dfr)))) /
          127.0f;
      const int rr = cs == kShown ? int(r0 + 0.5f)
                                  : int(std::trunc(float(m_fadeCounter[4]) * r0 * 0.0625f + 0.5f));
      p.drawEllipse(
          QRect(QPoint(m_pivotX - rr, m_pivotY - rr), QPoint(m_pivotX + rr, m_pivotY + rr)));
    }
    p.setClipping(false);
  }
  // Room diagonals.
  const int ds = m_fadeState[5];
  if (ds != kHidden) {
    const int l = m_roomRect.left(), t = m_roomRect.top(), r = m_roomRect.right(),
              b = m_roomRect.bottom();
    p.setPen(kYellow);
    if (ds != kShown) {
      // Insets the clip on each side by h / 32 of the room, opening it from the centre. At counter
      // 8 h is 8, so a quarter is cut from each side and the middle half shows.
      const int h = 16 - m_fadeCounter[5];
      const int dx = (r - l) * h / 32, dy = (b - t) * h / 32;
      p.setClipRect(QRect(QPoint(l + dx, t + dy), QPoint(r - dx, b - dy)));
    }
    p.drawLine(l, t, r, b);
    p.drawLine(r, t, l, b);
    p.setClipping(false);
  }
}

// ------------------------------------------------------------------ marks

void CRoomERPositionView::drawMarks(QPainter& p) {
  const CRoomERPositionMark& store = CRoomERPositionMark::instance();
  // Two passes put the highlighted yellow crosses over the black ones where they overlap.
  for (int pass = 0; pass < 2; ++pass) {
    p.setPen(pass == 0 ? QColor(0, 0, 0) : kYellow);
    for (int m = 0; m < 10; ++m) {
      if (!m_markLit[m] || m_markHighlighted[m] != (pass == 1)) continue;
      for (int i = 0; i < store.getMarkCount(m); ++i) {
        const int x = unitToPixel(store.getMarkLR(m, i));
        // The FR axis is mirrored before conversion: 0 becomes 126 and 126 becomes 0.
        const int y = unitToPixel(126 - store.getMarkFR(m, i));
        p.drawLine(x - 5, y, x + 5, y);
        p.drawLine(x, y - 5, x, y + 5);
      }
    }
  }
}

// ------------------------------------------------------------------ trajectory

void CRoomERPositionView::drawTrajectories(QPainter& p) {
  // Reset ahead of the early return, so that drawObject finds no stale handles when there is no
  // trajectory.
  m_trajectoryHandleCount = 0;
  const bool k1 = m_visible[3], k2 = m_visible[4];
  if (!m_visible[2] || (!k1 && !k2)) return;
  const bool curved = m_smoothTrajectory != 0;
  auto X = [this](int i) { return m_pixelX[i]; };
  auto Y = [this](int i) { return m_pixelY[i]; };
  // Draws the stretch from a to b. c0 and c3 are the points before and after it that bend the
  // curve, and third is the point its label should keep away from.
  auto segment = [&](int a, int b, int c0, int c3, bool curve, int third) {
    const QPoint h = drawTrajectory(p, X(a), Y(a), X(b), Y(b), curve, X(c0), Y(c0), X(c3), Y(c3));
    if (m_trajectoryHandleCount < 3) m_trajectoryHandles[m_trajectoryHandleCount++] = h;
    if (m_selected[a] || m_selected[b])
      drawObjectLength(p, ViewObject(a), ViewObject(b), h, ViewObject(third));
  };
  // With one key there are no neighbours to bend the line, so it is straight even in smooth mode.
  if (!k1 || !k2) {
    const int key = k1 ? 3 : 4;
    segment(2, key, 2, key, false, objNone);
  } else if (m_playbackMode == 2) {
    segment(2, 3, 4, 4, curved, 4);
    segment(3, 4, 2, 2, curved, 2);
    segment(4, 2, 3, 3, curved, 3);
  } else {
    // An open path has no point before the start or after the last key, so point 3 serves as the
    // missing neighbour in both stretches.
    segment(2, 3, 3, 4, curved, 4);
    segment(3, 4, 2, 3, curved, 2);
  }
}

// Draws one stretch from point 1 to point 2 and returns the place for its handle. Cyan means the
// start and each visible key are selected, the paler blue that one of them is not; yellow for the
// handle overrides both.
QPoint CRoomERPositionView::drawTrajectory(QPainter& p, int x1, int y1, int x2, int y2, bool curved,
                                           int x0, int y0, int x3, int y3) {
  QColor c(0, 255, 255);
  if (m_current == objTrajectoryHandle || ((m_flags & kActive) && m_trajectoryHandleHovered))
    c = kYellow;
  else if (!m_selected[2] || (m_visible[3] && !m_selected[3]) || (m_visible[4] && !m_selected[4]))
    c = QColor(150, 176, 253);
  p.setPen(c);
  p.setClipRect(m_viewArea);
  QPoint handle;
  if (!curved) {
    p.drawLine(x1, y1, x2, y2);
    handle = straightHandle(x1, y1, x2, y2);
  } else {
    const int n = int(std::sqrt(double(x2 - x1) * (x2 - x1) + double(y2 - y1) * (y2 - y1)) / 10);
    // Two steps per ten pixels of straight distance, held between 2 and 50: 120 pixels give n = 12
    // and 24 steps.
    const int B = n <= 0 ? 2 : n > 25 ? 50 : 2 * n;
    QVector<QPoint> pts;
    pts.reserve(B);
    QPointF mid;
    for (int i = 0; i < B; ++i) {
      const float t = float(i) / float(B);
      // Catmull-Rom weights: the curve passes through points 1 and 2, while 0 and 3 only set its
      // slope there. At t = 0.5 the weights are -0.0625, 0.5625, 0.5625 and -0.0625.
      const float w0 = -0.5f * t * (t - 1) * (t - 1);
      const float w1 = 0.5f * (3 * t * t - 2 * t - 2) * (t - 1);
      const float w2 = 0.5f * t * (4 * t + 1 - 3 * t * t);
      const float w3 = 0.5f * t * t * (t - 1);
      const float sx = w0 * x0 + w1 * x1 + w2 * x2 + w3 * x3;
      const float sy = w0 * y0 + w1 * y1 + w2 * y2 + w3 * y3;
      pts << QPoint(int(std::trunc(sx + 0.5f)), int(std::trunc(sy + 0.5f)));
      // B is even in each case, so this step falls exactly on t = 0.5.
      if (i == B / 2) mid = QPointF(sx, sy);
    }
    for (int i = 0; i + 1 < B; ++i) p.drawLine(pts[i], pts[i + 1]);
    // t stops short of 1, so the last piece is joined to the exact end point.
    p.drawLine(pts[B - 1], QPoint(x2, y2));
    handle = QPoint(int(mid.x()), int(mid.y()));
  }
  p.setClipping(false);
  return handle;
}

// Tells whether a label rectangle would touch a visible point, the ghost of the source or
// listener, or an existing direction arrow.
bool CRoomERPositionView::labelBlocked(const QRect& r) const {
  for (int i = 0; i < kPoints; ++i) {
    if (!m_visible[i]) continue;
    if (containsObject(r, m_pixelX[i], m_pixelY[i])) return true;
    if (i < 2 && containsObject(r, m_ghostX[i], m_ghostY[i])) return true;
    if (i <= 2 && arrowExists(i) && containsArrow(r, m_pixelX[i], m_pixelY[i], m_facing[i]))
      return true;
  }
  return false;
}

void CRoomERPositionView::drawObjectLength(QPainter& p, ViewObject from, ViewObject to,
                                           const QPoint& handle, ViewObject third) {
  p.setPen(kYellow);
  const int len = lengthOf(m_roomScale, m_posLR[to] - m_posLR[from], m_posFR[to] - m_posFR[from]);
  const QString text = lengthText(len);
  const int bdeg = getDegFirmware(m_posFR[to] - m_posFR[from], m_posLR[to] - m_posLR[from]);
  const float br = float(bdeg * M_PI / 180.0);
  const float sb = std::sin(br), cb = std::cos(br);
  // A and B lie opposite each other across the handle. The sideways offset reaches 22 but the
  // vertical one 12, because the label is 25 wide and 11 high.
  const QPoint A(handle.x() + rnd(12 * sb) + rnd(10 * sb), handle.y() + rnd(12 * cb));
  const QPoint B(handle.x() - rnd(12 * sb) - rnd(10 * sb), handle.y() - rnd(12 * cb));
  bool preferA = false;
  if (third == objNone) {
    preferA = bdeg > 90 && bdeg <= 270;
  } else {
    const float dx3 = float(m_pixelX[third] - m_pixelX[from]);
    const float dy3 = float(m_pixelY[third] - m_pixelY[from]);
    // A negative dot product means the third point lies on B's side, so the label goes to A.
    preferA = dx3 * sb + dy3 * cb <= -0.5f;
  }
  auto rectOf = [](const QPoint& c) {
    return QRect(QPoint(c.x() - 12, c.y() - 5), QPoint(c.x() + 12, c.y() + 5));
  };
  const QPoint pref = preferA ? A : B, other = preferA ? B : A;
  QPoint chosen = pref;
  // The other side is used if the preferred one leaves the view, or if it is blocked and the other
  // is free. When both are blocked the preferred side stays.
  if (!m_viewArea.contains(rectOf(pref)))
    chosen = other;
  else if (labelBlocked(rectOf(pref)) && !labelBlocked(rectOf(other)))
    chosen = other;
  int x = chosen.x(), y = chosen.y();
  const int x1 = m_viewArea.left(), y1 = m_viewArea.top(), x2 = m_viewArea.right(),
            y2 = m_viewArea.bottom();
  // The other side was not tested against the view, so the centre is moved in until the whole
  // rectangle fits: 4 pixels from the left edge becomes 12.
  if (x - 12 < x1)
    x = x1 + 12;
  else if (x + 12 > x2)
    x = x2 - 12;
  if (y - 5 < y1)
    y = y1 + 5;
  else if (y + 5 > y2)
    y = y2 - 5;
  p.setClipRect(m_viewArea);
  p.drawText(rectOf(QPoint(x, y)), Qt::AlignCenter, text);
  p.setClipping(false);
}
