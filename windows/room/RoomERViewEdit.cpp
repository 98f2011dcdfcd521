// The room view's mouse and keyboard editing: selection and z-order, simple,
// guide-line and guide-circle drags, arrows, room handles, trajectory
// handles, the rubber band, arrow-key steps and the functional keys (Shift,
// Command = Ctrl, Option = Alt).
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

#include "server/MemAPIBasic.h"
#include "windows/room/RoomERPositionView.h"

namespace {
// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. Hit tests and rotations
// therefore behave the same on both sides of a point.
int rndf(float v) { return int(v >= 0 ? std::trunc(v + 0.5f) : std::trunc(v - 0.5f)); }
int sgn(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
double dist(int ax, int ay, int bx, int by) {
  return std::sqrt(double(ax - bx) * (ax - bx) + double(ay - by) * (ay - by));
}
// Room units run from 0 to 126 on both axes, which makes 127 steps. writePoint packs two such
// values into one number and relies on this range.
bool inUnits(int lr, int fr) { return lr >= 0 && lr <= 126 && fr >= 0 && fr <= 126; }
}  // namespace

// ------------------------------------------------------------------ helpers

void CRoomERPositionView::takeMouse(QMouseEvent* e) {
  // The previous position is kept so that the move and release handlers can tell whether the mouse
  // really moved between two events.
  m_lastEventPos = m_mousePos;
  m_mousePos = QPoint(qRound(e->localPos().x()) - 1, qRound(e->localPos().y()) - 3);
  const Qt::KeyboardModifiers mods = e->modifiers();
  // The Mod bits record which modifiers are physically held, while the Key bits (kShiftKey,
  // kCommandKey, kOptionKey) record the editing mode in force. They can differ when a key changes
  // state without this view seeing it, and mouseEnter brings them back together.
  auto set = [this](quint16 bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); };
  set(kShiftMod, mods & Qt::ShiftModifier);
  set(kCommandMod, mods & Qt::ControlModifier);
  set(kOptionMod, mods & Qt::AltModifier);
}

void CRoomERPositionView::showShiftCursor(bool on) {
  m_shiftCursor = on;
  if (on && !m_cursorShift.isNull())
    setCursor(QCursor(m_cursorShift, 0, 0));
  else
    unsetCursor();
}

void CRoomERPositionView::grabKeys(bool on) {
  if (on) {
    // A grab takes the whole display's keyboard: only while our window is
    // the active one.
    if (window()->isActiveWindow() && keyboardGrabber() != this) grabKeyboard();
  } else if (keyboardGrabber() == this) {
    releaseKeyboard();
  }
}

// Tests a 9 by 9 pixel square around each corner of the room rectangle, as 4 pixels to either side
// are accepted.
bool CRoomERPositionView::inCornerSquare(const QPoint& p) const {
  const QPoint c[4] = {m_roomRect.topLeft(), m_roomRect.topRight(), m_roomRect.bottomLeft(),
                       m_roomRect.bottomRight()};
  for (const QPoint& k : c)
    if (std::abs(p.x() - k.x()) <= 4 && std::abs(p.y() - k.y()) <= 4) return true;
  return false;
}

bool CRoomERPositionView::onArrow(int i) const {
  if (!m_visible[i]) return false;
  if (i == 0 && (m_directionCharacteristics == 0 || m_sourceDirectionMode == 2)) return false;
  if (i == 1 && m_listenerDirectionMode == 2) return false;
  if (i == 2 && !arrowExists(2)) return false;
  const float dx = float(m_mousePos.x() - m_pixelX[i]);
  const float dy = float(m_mousePos.y() - m_pixelY[i]);
  // Turns the mouse offset into the arrow's own frame, so that the two tests below work for any
  // facing. Facing 0 points down the screen, 90 left, 180 up and 270 right. With facing 0 and the
  // mouse 15 pixels below the point, along is 15 and across is 0.
  const float phi = float(double(std::atan2(-dx, -dy)) + (m_facing[i] + 180) * M_PI / 180.0);
  const float r = std::sqrt(dx * dx + dy * dy);
  const int along = rndf(std::cos(phi) * r);
  const int across = rndf(std::sin(phi) * r);
  // The hit area is a triangle that starts 10 pixels from the point, outside its disc, and ends in
  // a tip at 21. Its half width is int((21 - 10) / 2.75) = 4 at the base and 0 at the tip.
  return along >= 10 && along <= 21 && std::abs(across) <= int((21 - along) / 2.75);
}

// ------------------------------------------------------------------ hover

void CRoomERPositionView::mouseEnter() {
  // Runs at the start of the press, move and release handlers, not just on entry. It compares the
  // mode in force with the modifiers held and corrects the mode if a key press or release was
  // missed. Command is tested before Option, so it wins when both are held and neither mode is on.
  if (m_flags & kCommandKey) {
    if (!(m_flags & kCommandMod)) {
      releaseFunctionalKey(Qt::Key_Control);
      if (m_flags & kOptionMod) pressFunctionalKey(Qt::Key_Alt);
    }
  } else if (m_flags & kOptionKey) {
    if (!(m_flags & kOptionMod)) {
      releaseFunctionalKey(Qt::Key_Alt);
      if (m_flags & kCommandMod) pressFunctionalKey(Qt::Key_Control);
    }
  } else if (m_flags & kCommandMod) {
    pressFunctionalKey(Qt::Key_Control);
  } else if (m_flags & kOptionMod) {
    pressFunctionalKey(Qt::Key_Alt);
  }
  if (!(m_flags & (kCommandMod | kOptionMod))) {
    if (!(m_flags & kShiftMod)) {
      releaseFunctionalKey(Qt::Key_Shift);
    } else if (!(m_flags & (kShiftKey | kCommandKey | kOptionKey))) {
      // Shift becomes a mode only when no other mode is on, since the three modes exclude one
      // another.
      m_flags |= kShiftKey;
      showShiftCursor(true);
    }
  }
  if ((m_flags & kCommandKey) && m_selectedCount > 0) fadeIn(3);
  if ((m_flags & kOptionKey) && m_selectedCount > 0) fadeIn(4);
  if (!(m_flags & kActive)) {
    m_flags |= kActive;
    update();
    // Without focus, kAutoRepeat is cleared so that keyPressEvent drops the repeats of a key that
    // was already held down when the mouse came in. The first fresh press sets it again.
    m_flags = hasFocus() ? (m_flags | kAutoRepeat) : (m_flags & ~kAutoRepeat);
    grabKeys(true);
  }
}

void CRoomERPositionView::mouseLeave() {
  // Fade slots 0 to 2 belong to the arrows of source, listener and start, 3 to the guide line, 4
  // to the guide circle and 5 to the room handle. An arrow or room handle being dragged keeps its
  // slot, because the mouse may leave the view in mid-drag.
  if (m_current != objSourceArrow) fadeOut(0);
  if (m_current != objListenerArrow) fadeOut(1);
  if (m_current != objStartArrow) fadeOut(2);
  fadeOut(3);
  fadeOut(4);
  if (m_current != objRoomHandle) fadeOut(5);
  if (m_flags & kActive) {
    m_flags &= quint16(~kActive);
    update();
    grabKeys(false);
  }
}

void CRoomERPositionView::leaveEvent(QEvent*) { mouseLeave(); }

// Walks the z-order from the front and lets the first object under the mouse win; arrows and the
// room handle that lose are faded out. The result reports only a change of ghost or trajectory
// handle hover, because the others go through fadeIn and fadeOut.
bool CRoomERPositionView::mouseMoveNoDrag() {
  bool found = false;
  bool ghost[2] = {false, false};
  bool traj = false;
  for (ViewObject o : m_zOrder) {
    if (o <= objKey2) {
      const int i = o;
      if (!m_visible[i]) continue;
      if (!found) {
        // The distance is cut to a whole number before the test, so anything under 8 pixels
        // counts, the same reach as the "<= 7" used for ghosts.
        if (int(dist(m_mousePos.x(), m_mousePos.y(), m_pixelX[i], m_pixelY[i])) < 8)
          found = true;
        else if (i < 2 && int(dist(m_mousePos.x(), m_mousePos.y(), m_ghostX[i], m_ghostY[i])) <= 7)
          found = ghost[i] = true;
      }
      if (i <= 2) {
        // The arrow is tried only when neither this point nor an object in front of it has been
        // hit, so one object at most reacts to the mouse.
        if (!found && onArrow(i)) {
          found = true;
          fadeIn(i);
        } else if (m_current != ViewObject(objSourceArrow + i)) {
          fadeOut(i);
        }
      }
    } else if (o == objRoomHandle) {
      if (!found && inCornerSquare(m_mousePos)) {
        found = true;
        fadeIn(5);
      } else {
        fadeOut(5);
      }
    } else if (o == objTrajectoryHandle && !found) {
      for (int k = 0; k < m_trajectoryHandleCount; ++k) {
        const QPoint& h = m_trajectoryHandles[k];
        if (std::abs(m_mousePos.x() - h.x()) <= 4 && std::abs(m_mousePos.y() - h.y()) <= 4) {
          found = traj = true;
          break;
        }
      }
    }
  }
  const bool changed = ghost[0] != m_ghostHovered[0] || ghost[1] != m_ghostHovered[1] ||
                       traj != m_trajectoryHandleHovered;
  m_ghostHovered[0] = ghost[0];
  m_ghostHovered[1] = ghost[1];
  m_trajectoryHandleHovered = traj;
  return changed;
}

// ------------------------------------------------------------------ z-order, selection

void CRoomERPositionView::forwardViewObjectOrder(ViewObject o) {
  // Index 0 is the front, the end from which the hit tests start. The entries before o move back
  // by one and keep their relative order; an object that is not in the list changes nothing.
  int k = 0;
  while (k < kZ && m_zOrder[k] != o) ++k;
  if (k == kZ) return;
  for (; k > 0; --k) m_zOrder[k] = m_zOrder[k - 1];
  m_zOrder[0] = o;
}

void CRoomERPositionView::behindViewObjectOrder(ViewObject o) {
  int k = 0;
  while (k < kZ && m_zOrder[k] != o) ++k;
  if (k == kZ) return;
  // The mirror image of forwardViewObjectOrder: entries behind o move up by one and o takes the
  // last place.
  for (; k < kZ - 1; ++k) m_zOrder[k] = m_zOrder[k + 1];
  m_zOrder[kZ - 1] = o;
}

// Deselects the points other than keep and returns whether anything changed. The guide point is
// set again only in that case, and the guides fade out once no selected point is left.
bool CRoomERPositionView::releaseViewObjectSelect(ViewObject keep) {
  bool changed = false;
  for (int i = 0; i < kPoints; ++i)
    if (m_selected[i] && ViewObject(i) != keep) {
      m_selected[i] = false;
      --m_selectedCount;
      changed = true;
    }
  if (changed) {
    setGuidePoint(objNone);
    if (m_selectedCount <= 0) {
      fadeOut(3);
      fadeOut(4);
    }
  }
  return changed;
}

// Decides whether a press belongs to point o: o or its ghost must be within 7 pixels and no
// farther from the mouse than the other points and ghosts. It can also reorder m_zOrder, so it is
// meant for presses and not for hover tests.
bool CRoomERPositionView::withinObject(ViewObject o) {
  const int i = o;
  if (!m_visible[i]) return false;
  // m ends up as the distance to the nearest competitor. The start value of 400 stands for no
  // competitor nearby.
  double m = 400;
  for (ViewObject z : m_zOrder) {
    if (z > objKey2 || z == o) continue;
    m = qMin(m, double(int(dist(m_mousePos.x(), m_mousePos.y(), m_pixelX[z], m_pixelY[z]))));
    if (z < 2)
      m = qMin(m, double(int(dist(m_mousePos.x(), m_mousePos.y(), m_ghostX[z], m_ghostY[z]))));
  }
  double e = int(dist(m_mousePos.x(), m_mousePos.y(), m_pixelX[i], m_pixelY[i]));
  bool hit = e <= m && e <= 7;
  if (!hit && i < 2) {
    const double g = int(dist(m_mousePos.x(), m_mousePos.y(), m_ghostX[i], m_ghostY[i]));
    if (g <= m && g <= 7) {
      hit = true;
      e = g;
    }
  }
  if (!hit) return false;
  // Lets repeated clicks reach a point lying underneath. If two points are both 3 pixels away and
  // the front one is already selected, a second press without a mouse move in between sends it to
  // the back and reports no hit, so the search goes on to the other one.
  if (!(m_flags & kMoved) && m_selected[i] && e == m && m_zOrder[0] == o) {
    behindViewObjectOrder(o);
    return false;
  }
  return true;
}

// ------------------------------------------------------------------ press

void CRoomERPositionView::mousePressEvent(QMouseEvent* e) {
  takeMouse(e);
  mouseEnter();
  // While something is still held, a further press is ignored and cannot replace m_current.
  if (e->button() != Qt::LeftButton || m_current != objNone) return;
  setFocus(Qt::MouseFocusReason);
  ViewObject hit = objNone;
  int kind = -1;  // 0 point, 1 arrow, 2 room handle, 3 trajectory handle
  // A copy is walked because withinObject may move an entry to the back of m_zOrder during the
  // search, which would make the loop skip an object.
  const ViewObject order[kZ] = {m_zOrder[0], m_zOrder[1], m_zOrder[2], m_zOrder[3],
                                m_zOrder[4], m_zOrder[5], m_zOrder[6]};
  for (ViewObject o : order) {
    if (o <= objKey2) {
      if (withinObject(o)) {
        hit = o;
        kind = 0;
        break;
      }
      if (o <= objStart && onArrow(o)) {
        // Relies on the three arrow values following one another in the same order as source,
        // listener and start. Releases and drags subtract objSourceArrow again to get the index.
        hit = ViewObject(objSourceArrow + o);
        kind = 1;
        break;
      }
    } else if (o == objRoomHandle && (m_flags & kActive) && inCornerSquare(m_mousePos)) {
      hit = objRoomHandle;
      kind = 2;
      break;
    } else if (o == objTrajectoryHandle && (m_flags & kActive)) {
      for (int k = 0; k < m_trajectoryHandleCount; ++k) {
        const QPoint& h = m_trajectoryHandles[k];
        if (std::abs(m_mousePos.x() - h.x()) <= 4 && std::abs(m_mousePos.y() - h.y()) <= 4) {
          m_trajectoryHandleIndex = k;
          hit = objTrajectoryHandle;
          kind = 3;
          break;
        }
      }
      if (kind == 3) break;
    }
  }
  // The modes decide here, not the modifiers held, so with several keys down the press follows the
  // one mode in force.
  const bool shift = m_flags & kShiftKey, command = m_flags & kCommandKey,
             option = m_flags & kOptionKey;
  if (kind == 0) {
    const int i = hit;
    ViewObject pressedKind = hit;
    // The hit came from the point or from its ghost. A distance of 8 or more to the point itself
    // means it must have been the ghost.
    if (i < 2 && int(dist(m_mousePos.x(), m_mousePos.y(), m_pixelX[i], m_pixelY[i])) >= 8)
      pressedKind = i == 0 ? objSourceGhost : objListenerGhost;
    if (!m_selected[i]) {
      m_current = pressedKind;
      m_selected[i] = true;
      ++m_selectedCount;
      // Without Shift the new point replaces the selection; with Shift it is added. The point is
      // selected first and passed as keep, so the count does not drop to 0 on the way and the
      // guides are not faded out.
      if (!shift) releaseViewObjectSelect(hit);
      if (command) {
        m_dragMode = 1;
        if (setGuidePoint(hit)) {
          m_fadeCounter[3] = 0;
          m_fadeState[3] = kFadeIn;
          startDrawTimer();
        }
      } else if (option) {
        m_dragMode = 2;
        if (setGuidePoint(hit)) {
          m_fadeCounter[4] = 0;
          m_fadeState[4] = kFadeIn;
          startDrawTimer();
        }
      } else {
        m_dragMode = 0;
      }
    } else {
      if (shift) {
        // Shift on a selected point takes it out of the selection. m_current stays objNone, so
        // moving the mouse afterwards drags nothing.
        m_selected[i] = false;
        --m_selectedCount;
        if (command || option) {
          setGuidePoint(objNone);
          setStartPoint(objNone);
        }
      } else {
        m_current = pressedKind;
      }
      m_dragMode = command ? 1 : option ? 2 : 0;
    }
    setStartPoint(objNone);
    // Drags measure the mouse from m_pressPos and the points from their m_dragStart values.
    // Whenever the start point is set again, the press position has to be renewed too, or the next
    // move would apply an old distance once more.
    m_pressPos = m_mousePos;
    forwardViewObjectOrder(hit);
    // Also set when Shift has just deselected the point and m_current is objNone. The move and
    // release handlers check m_pressed in that case, so that no rubber band starts from a point.
    m_pressed = pressedKind;
    update();
  } else if (kind == 1) {
    const int i = hit - objSourceArrow;
    m_current = hit;
    fadeIn(i);
    releaseViewObjectSelect(objNone);
    forwardViewObjectOrder(ViewObject(i));
    m_pressed = hit;
    update();
  } else if (kind == 2) {
    m_current = objRoomHandle;
    m_flags &= quint16(~kKeyEdited);
    fadeIn(5);
    // Remembers which corner was taken, as seen from the centre at 161, 161. dragRoomHandle
    // multiplies by these signs, so one calculation serves the four corners.
    m_cornerSignX = m_mousePos.x() - 161 >= 0 ? 1 : -1;
    m_cornerSignY = m_mousePos.y() - 161 >= 0 ? 1 : -1;
    releaseViewObjectSelect(objNone);
    forwardViewObjectOrder(objRoomHandle);
    m_pressed = objRoomHandle;
    update();
  } else if (kind == 3) {
    m_current = objTrajectoryHandle;
    m_flags &= quint16(~kKeyEdited);
    releaseViewObjectSelect(objNone);
    // The trajectory handle moves start and both keys together, so the visible ones are selected
    // and the ordinary point drag does the rest. The release handler clears this selection again.
    for (int i = 2; i < kPoints; ++i)
      if (m_visible[i] && !m_selected[i]) {
        m_selected[i] = true;
        ++m_selectedCount;
      }
    m_dragMode = command ? 1 : option ? 2 : 0;
    if ((command || option) && setGuidePoint(objNone)) {
      const int f = command ? 3 : 4;
      // The guide is brought in only if it is hidden or on its way out; one that is already shown
      // or growing is left alone.
      if (m_fadeState[f] == kFadeOut || m_fadeState[f] == kHidden) {
        setGuideShrinkFromExtend();
        fadeIn(f);
      }
    }
    setStartPoint(objNone);
    m_pressPos = m_mousePos;
    // The object brought forward last ends in front, so the order from the front becomes handle,
    // start, key 1, key 2.
    if (m_visible[4]) forwardViewObjectOrder(objKey2);
    if (m_visible[3]) forwardViewObjectOrder(objKey1);
    if (m_visible[2]) forwardViewObjectOrder(objStart);
    forwardViewObjectOrder(objTrajectoryHandle);
    m_pressed = objTrajectoryHandle;
    update();
  } else {
    m_pressed = objNone;
    m_pressPos = m_mousePos;
    // A press on the background clears the selection unless Shift is on, in which case the rubber
    // band adds to what is already selected.
    if (!shift && releaseViewObjectSelect(objNone)) {
      fadeOut(3);
      fadeOut(4);
      update();
    }
  }
  // Cleared after the hit test, because withinObject uses the flag from before this press to
  // recognise a second click on the same spot.
  m_flags &= quint16(~kMoved);
}

// ------------------------------------------------------------------ move, release

void CRoomERPositionView::mouseMoveEvent(QMouseEvent* e) {
  takeMouse(e);
  mouseEnter();
  const bool changedPos = m_mousePos != m_lastEventPos;
  // Events without the left button or without a change of position only update the hover state,
  // and that only while nothing is held.
  if (!(e->buttons() & Qt::LeftButton) || !changedPos) {
    if (m_current == objNone && mouseMoveNoDrag()) update();
    m_flags |= kMoved;
    return;
  }
  bool changed = false;
  switch (m_current) {
    case objSource:
    case objListener:
    case objStart:
    case objKey1:
    case objKey2:
    case objSourceGhost:
    case objListenerGhost:
      changed = dragObject();
      break;
    case objTrajectoryHandle:
      // Once the arrow keys have edited during this hold, the mouse no longer drags. Otherwise the
      // next small movement would overwrite the key steps with the position worked out from the
      // mouse.
      if (!(m_flags & kKeyEdited)) changed = dragObject();
      break;
    case objRoomHandle:
      if (!(m_flags & kKeyEdited)) changed = dragRoomHandle();
      break;
    case objSourceArrow:
    case objListenerArrow:
    case objStartArrow:
      changed = dragArrow();
      break;
    case objNone:
      if (m_pressed == objNone) changed = dragBackground();
      break;
  }
  if (changed) update();
  m_flags |= kMoved;
}

void CRoomERPositionView::mouseReleaseEvent(QMouseEvent* e) {
  takeMouse(e);
  mouseEnter();
  if (e->button() != Qt::LeftButton) return;
  // The last move event has normally applied this position already, so a final drag step is needed
  // only if the release came from somewhere else.
  const bool moved = m_mousePos != m_lastEventPos;
  switch (m_current) {
    case objSource:
    case objListener:
    case objStart:
    case objKey1:
    case objKey2:
    case objSourceGhost:
    case objListenerGhost: {
      const bool wrote = moved && dragObject();
      m_current = objNone;
      if (wrote) update();
      break;
    }
    case objRoomHandle:
      if (!inCornerSquare(m_mousePos)) fadeOut(5);
      if (!(m_flags & kKeyEdited) && moved) dragRoomHandle();
      m_current = objNone;
      update();
      break;
    case objTrajectoryHandle: {
      if (!(m_flags & kKeyEdited) && moved) dragObject();
      releaseViewObjectSelect(objNone);
      m_current = objNone;
      const QPoint& h = m_trajectoryHandles[qBound(0, m_trajectoryHandleIndex, 2)];
      if (std::abs(m_mousePos.x() - h.x()) > 4 || std::abs(m_mousePos.y() - h.y()) > 4)
        m_trajectoryHandleHovered = false;
      update();
      break;
    }
    case objSourceArrow:
    case objListenerArrow:
    case objStartArrow: {
      const int i = m_current - objSourceArrow;
      if (!onArrow(i)) fadeOut(i);
      if (moved) dragArrow();
      m_current = objNone;
      update();
      break;
    }
    case objNone:
      // The press hit a point and Shift took it out of the selection, so there is no rubber band
      // to finish.
      if (m_pressed != objNone) break;
      if (moved) dragBackground();
      {
        bool added = false;
        // Runs downwards so that, among the points added, the one with the lowest index is brought
        // forward last and ends in front. m_inBand is cleared for the next band.
        for (int i = 4; i >= 0; --i) {
          if (m_inBand[i] && !m_selected[i]) {
            m_selected[i] = true;
            ++m_selectedCount;
            forwardViewObjectOrder(ViewObject(i));
            added = true;
          }
          m_inBand[i] = false;
        }
        if (added) {
          setStartPoint(objNone);
          const bool guides = setGuidePoint(objNone);
          if (guides && (m_flags & kCommandKey)) fadeIn(3);
          if (guides && (m_flags & kOptionKey)) fadeIn(4);
        }
      }
      m_selectionRect = QRect();
      update();
      break;
  }
}

// ------------------------------------------------------------------ drags

bool CRoomERPositionView::dragObject() {
  // Mode 3, set by pressFunctionalKey when nothing is held, falls to the default and moves
  // nothing. A press on a point or on the trajectory handle sets a real mode.
  switch (m_dragMode) {
    case 0:
      return dragObjectSimple();
    case 1:
      return dragObjectGuideLine();
    case 2:
      return dragObjectGuideCircle();
    default:
      return false;
  }
}

bool CRoomERPositionView::dragObjectSimple() {
  // Screen y grows downwards and FR upwards, hence the swapped operands in the second delta.
  return moveObjectSimple(pixelDeltaToUnits(m_mousePos.x() - m_pressPos.x()),
                          pixelDeltaToUnits(m_pressPos.y() - m_mousePos.y()));
}

bool CRoomERPositionView::writePoint(int i, int lr, int fr) {
  // Drags write room positions only: 0-126 whatever was stored.
  lr = qBound(0, lr, 126);
  fr = qBound(0, fr, 126);
  if (i < 2) {
    bool wrote = false;
    // Source and listener have separate parameters for LR and FR. Comparing with the ghost values
    // avoids writing a coordinate that has not changed.
    if (lr != m_ghostLR[i]) wrote |= writeParam(i == 0 ? 16 : 20, lr);
    if (fr != m_ghostFR[i]) wrote |= writeParam(i == 0 ? 17 : 21, fr);
    return wrote;
  }
  // Start and keys carry both coordinates in one value. LR 63 and FR 63 give 63 * 127 + 63 = 8064,
  // and the largest value is 126 * 127 + 126 = 16128.
  const int raw = lr * 127 + fr;
  if (raw == m_positionRaw[i - 2]) return false;
  return writeParam(45 + i - 2, raw);
}

// Takes the whole offset from the drag start, not a step. The offset is first cut until the
// selected points all fit, then applied to them equally, which keeps their formation. With starts
// at LR 10 and 120 and an offset of 20, the second point cuts it to 6 and both move by 6.
bool CRoomERPositionView::moveObjectSimple(int dLR, int dFR) {
  if (!server()) return false;
  for (int i = 0; i < kPoints; ++i) {
    if (!m_selected[i]) continue;
    if (m_dragStartLR[i] + dLR < 0)
      dLR = -m_dragStartLR[i];
    else if (m_dragStartLR[i] + dLR > 126)
      dLR = 126 - m_dragStartLR[i];
    if (m_dragStartFR[i] + dFR < 0)
      dFR = -m_dragStartFR[i];
    else if (m_dragStartFR[i] + dFR > 126)
      dFR = 126 - m_dragStartFR[i];
  }
  bool wrote = false;
  for (int i = 0; i < kPoints; ++i)
    if (m_selected[i]) wrote |= writePoint(i, m_dragStartLR[i] + dLR, m_dragStartFR[i] + dFR);
  if (!wrote) return false;
  // After the first successful write the held object becomes the ghost, so continueDrag compares
  // the mouse with the ghost position from then on.
  if (m_current == objSource) m_current = objSourceGhost;
  if (m_current == objListener) m_current = objListenerGhost;
  valueChange(true);
  return true;
}

QPoint CRoomERPositionView::guideLinePoint(int i, float f, bool& inside, int& lr, int& fr) const {
  // Scales the point's starting offset from the pivot by f: 1 is the starting place, 0 the pivot,
  // 2 twice as far out, and a negative f lies on the opposite side. The result is given even when
  // it falls outside the room, so callers must look at inside.
  const float dx = float(m_dragStartX[i] - m_pivotX), dy = float(m_dragStartY[i] - m_pivotY);
  const float theta = float(std::atan2(double(dx), double(dy)));
  const float l = std::sqrt(dx * dx + dy * dy);
  const float s = std::sin(theta) * l, c = std::cos(theta) * l;
  const int x = int(std::trunc(double(f * s + float(m_pivotX)) + 0.5));
  const int y = int(std::trunc(double(f * c + float(m_pivotY)) + 0.5));
  lr = pixelToUnits(x);
  fr = int(std::trunc(double(float(161 - y) * 127.0f / 255.0f) + 63.5));
  inside = inUnits(lr, fr);
  return QPoint(x, y);
}

bool CRoomERPositionView::guideMoves(int i) const {
  // A point that started on the pivot has no direction or angle from it, so the guide line and
  // guide circle leave it where it is.
  return m_selected[i] && !(m_dragStartLR[i] == m_pivotLR && m_dragStartFR[i] == m_pivotFR);
}

void CRoomERPositionView::handDragToGhost(int fade) {
  if (m_current != objSource && m_current != objListener) return;
  const int i = m_current;
  // If the position and the ghost differ, the guide point is set again for the ghost that the drag
  // now follows, and a guide already shown is redrawn from there.
  if (m_posLR[i] != m_ghostLR[i] || m_posFR[i] != m_ghostFR[i]) {
    setGuidePoint(objNone);
    if (m_fadeState[fade] == kShown) setGuideShrinkFromExtend();
  }
  m_current = i == 0 ? objSourceGhost : objListenerGhost;
}

bool CRoomERPositionView::moveObjectGuideLine(float f) {
  if (!server()) return false;
  // With more than one guide the points stop at the pivot instead of passing through it.
  if (f < 0 && m_guideCount > 1) f = 0;
  for (int i = 0; i < kPoints; ++i) {
    if (!guideMoves(i)) continue;
    bool inside = false;
    int lr = 0, fr = 0;
    guideLinePoint(i, f, inside, lr, fr);
    if (inside) continue;
    const float dx = float(m_dragStartX[i] - m_pivotX), dy = float(m_dragStartY[i] - m_pivotY);
    const float l = std::sqrt(dx * dx + dy * dy);
    if (l <= 0) continue;
    const float sigma = f >= 0 ? 1.0f : -1.0f;
    // The point would leave the room at f, so its ray is followed in half-pixel steps up to the
    // last distance still inside. With l = 50 and the next step failing after j = 120, f becomes
    // 2.4. The reduced f holds for the points that follow, so one common factor remains and the
    // shape is kept.
    float j = 1.0f;
    for (int guard = 0; guard < 4096; ++guard) {
      guideLinePoint(i, (j + 0.5f) * sigma / l, inside, lr, fr);
      if (!inside) break;
      j += 0.5f;
    }
    f = j * sigma / l;
  }
  bool wrote = false;
  for (int i = 0; i < kPoints; ++i) {
    if (!guideMoves(i)) continue;
    bool inside = false;
    int lr = 0, fr = 0;
    guideLinePoint(i, f, inside, lr, fr);
    wrote |= writePoint(i, lr, fr);
  }
  if (!wrote) return false;
  handDragToGhost(3);
  valueChange(true);
  return true;
}

namespace {
struct Vec {
  double x, y;
};
Vec toVec(const QPointF& p) { return {p.x(), p.y()}; }
}  // namespace

QPointF CRoomERPositionView::guideDragStart(int fade) {
  if (m_current <= objKey2) {
    const int i = m_current;
    // v is copied before the calls below set the start and guide points again, so the current
    // event still works with the offset the drag began from.
    const QPointF v(double(m_dragStartX[i] - m_pivotX), double(m_dragStartY[i] - m_pivotY));
    if (i < 2 && (m_posLR[i] != m_ghostLR[i] || m_posFR[i] != m_ghostFR[i])) {
      setStartPoint(objNone);
      setGuidePoint(objNone);
      if (m_fadeState[fade] == kShown) setGuideShrinkFromExtend();
      m_current = i == 0 ? objSourceGhost : objListenerGhost;
    }
    return v;
  }
  if (m_current == objTrajectoryHandle)
    return QPointF(double(m_handleStart.x() - m_pivotX), double(m_handleStart.y() - m_pivotY));
  const int i = m_current == objSourceGhost ? 0 : 1;
  return QPointF(double(m_dragStartX[i] - m_pivotX), double(m_dragStartY[i] - m_pivotY));
}

bool CRoomERPositionView::dragObjectGuideLine() {
  const Vec v = toVec(guideDragStart(3));
  const double lv = std::sqrt(v.x * v.x + v.y * v.y);
  // Closer than 10 pixels to the pivot, a small mouse movement would turn into a huge factor, so
  // nothing is moved.
  if (int(lv) < 10) return false;
  const Vec w{v.x + (m_mousePos.x() - m_pressPos.x()), v.y + (m_mousePos.y() - m_pressPos.y())};
  const double lw = std::sqrt(w.x * w.x + w.y * w.y);
  // Projects the mouse position onto the line from pivot to drag start and divides by the starting
  // length. With v = (0, -50) and the mouse 10 right and 20 up from the press, w is (10, -70) and
  // f = 70 / 50 = 1.4. Movement across the line has no effect.
  const float f = float(lw * std::cos(std::atan2(v.x, -v.y) - std::atan2(w.x, -w.y)) / lv);
  return moveObjectGuideLine(f);
}

bool CRoomERPositionView::circlePoint(int i, int total, int& lr, int& fr) const {
  // Turns the starting offset about the pivot by total degrees, in room units. Working from the
  // start each time keeps rounding errors from adding up. A positive total turns counterclockwise
  // on screen: a point 10 above the pivot goes 10 to its left at 90 and 10 to its right at -90.
  const float a = float(m_dragStartLR[i] - m_pivotLR);
  const float b = float(m_pivotFR - m_dragStartFR[i]);
  const float r = std::sqrt(a * a + b * b);
  const float phi = float(double(std::atan2(-a, -b)) + (360 + total) * M_PI / 180.0);
  lr = m_pivotLR - rndf(std::sin(phi) * r);
  fr = m_pivotFR + rndf(std::cos(phi) * r);
  return inUnits(lr, fr);
}

bool CRoomERPositionView::moveObjectGuideCircle(int n) {
  if (n == 0 || !server()) return false;
  const int sign = n > 0 ? 1 : -1;
  int done = n;
  // Advances one degree at a time and stops before the first angle at which a moving point would
  // leave the room. If n is 5 and the third degree fails, done is 2. Testing only the final angle
  // could let points jump across a stretch outside the room.
  for (int k = 1; k <= std::abs(n); ++k) {
    bool fits = true;
    for (int i = 0; i < kPoints && fits; ++i) {
      int lr = 0, fr = 0;
      if (guideMoves(i)) fits = circlePoint(i, m_startAngle - m_currentAngle - k * sign, lr, fr);
    }
    if (!fits) {
      done = (k - 1) * sign;
      break;
    }
  }
  bool wrote = false;
  for (int i = 0; i < kPoints; ++i) {
    if (!guideMoves(i)) continue;
    int lr = 0, fr = 0;
    circlePoint(i, m_startAngle - (m_currentAngle + done), lr, fr);
    wrote |= writePoint(i, lr, fr);
  }
  if (!wrote) return false;
  handDragToGhost(4);
  // Keeps the angle between -180 and 179. From 170, a turn of 20 gives 730 % 360 - 180 = -170.
  m_currentAngle = (done + m_currentAngle + 540) % 360 - 180;
  valueChange(true);
  return true;
}

bool CRoomERPositionView::dragObjectGuideCircle() {
  const Vec v = toVec(guideDragStart(4));
  if (int(std::sqrt(v.x * v.x + v.y * v.y)) < 10) return false;
  const Vec w{v.x + (m_mousePos.x() - m_pressPos.x()), v.y + (m_mousePos.y() - m_pressPos.y())};
  const int a = int(std::trunc(std::atan2(w.x, -w.y) * 180.0 / M_PI + 0.5));
  // The difference between mouse angle and current angle is wrapped so that the turn takes the
  // shorter way. At 170 with the mouse at -170 this gives 200 - 180 = 20 degrees, not -340.
  return moveObjectGuideCircle((540 - m_currentAngle + a) % 360 - 180);
}

bool CRoomERPositionView::dragArrow() {
  if (!server()) return false;
  const int i = m_current - objSourceArrow;
  if (i < 0 || i > 2) return false;
  // Inverts the facing used by onArrow. With the mouse directly right of the point, deg is -90,
  // the truncated sum is 90 and the facing becomes 270.
  const double deg =
      std::atan2(double(m_pixelX[i] - m_mousePos.x()), double(m_pixelY[i] - m_mousePos.y())) *
      180.0 / M_PI;
  // Written modulo 360: straight below the point gives 360 otherwise.
  const int facing = (360 - int(std::trunc(deg + 180.5))) % 360;
  if (facing == m_facing[i]) return false;
  writeParam(i == 0 ? 18 : i == 1 ? 22 : 33, facing);
  valueChange(true);
  return true;
}

bool CRoomERPositionView::dragRoomHandle() {
  if (!server()) return false;
  const int ex = (m_mousePos.x() - 161) * m_cornerSignX;
  const int ey = (m_mousePos.y() - 161) * m_cornerSignY;
  // Near the centre, or past it, the ratio below would explode, divide by zero or turn negative,
  // so the last aspect is kept.
  if (ex < 11 || ey < 11) return false;
  int aspect = 0;
  // Both branches meet at 30 for a square. Twice as wide as deep gives 40 - 20 = 20, twice as deep
  // as wide gives 20 + 20 = 40, and ratios of 4 to 1 reach the limits 0 and 60.
  if (ex > ey)
    aspect = 40 - int(std::trunc(double(float(ex) / float(ey) * 10.0f) + 0.5));
  else
    aspect = int(std::trunc(double(float(ey) / float(ex) * 10.0f) + 0.5)) + 20;
  aspect = qBound(0, aspect, 60);
  if (aspect == m_roomAspect) return false;
  writeParam(25, aspect);
  valueChange(true);
  return true;
}

bool CRoomERPositionView::dragBackground() {
  // normalized() allows the band to be drawn in any direction, and the intersection keeps it
  // inside the view area.
  const QRect band = QRect(m_pressPos, m_mousePos).normalized().intersected(m_viewArea);
  for (int i = 0; i < kPoints; ++i) {
    if (!m_visible[i]) continue;
    // A point is caught by its own position, its ghost or its arrow. The result stays in m_inBand
    // until the release turns it into a selection.
    bool in = containsObject(band, m_pixelX[i], m_pixelY[i]);
    if (!in && i < 2) in = containsObject(band, m_ghostX[i], m_ghostY[i]);
    if (!in && i <= 2 && arrowExists(i))
      in = containsArrow(band, m_pixelX[i], m_pixelY[i], m_facing[i]);
    m_inBand[i] = in;
  }
  if (band == m_selectionRect) return false;
  m_selectionRect = band;
  return true;
}

// Called when a mode ends in mid-drag. A point, ghost or trajectory handle stays held only if it
// is still under the mouse; otherwise the hold is dropped. Arrows and the room handle stay held
// regardless.
bool CRoomERPositionView::continueDrag() {
  if (m_current <= objKey2 || m_current == objSourceGhost || m_current == objListenerGhost) {
    int x = 0, y = 0;
    if (m_current == objSourceGhost || m_current == objListenerGhost) {
      const int i = m_current == objSourceGhost ? 0 : 1;
      x = m_ghostX[i];
      y = m_ghostY[i];
    } else {
      x = m_pixelX[m_current];
      y = m_pixelY[m_current];
    }
    if (dist(m_mousePos.x(), m_mousePos.y(), x, y) < 8) return true;
    m_current = objNone;
    return false;
  }
  if (m_current == objTrajectoryHandle) {
    const QPoint& h = m_trajectoryHandles[qBound(0, m_trajectoryHandleIndex, 2)];
    if (std::abs(m_mousePos.x() - h.x()) <= 4 && std::abs(m_mousePos.y() - h.y()) <= 4) return true;
    m_trajectoryHandleHovered = false;
    m_current = objNone;
    return false;
  }
  return m_current != objNone;
}

// ------------------------------------------------------------------ functional keys

bool CRoomERPositionView::pressFunctionalKey(int key) {
  if (key == Qt::Key_Alt || key == Qt::Key_Control) {
    const bool option = key == Qt::Key_Alt;
    const quint16 bit = option ? kOptionKey : kCommandKey;
    if (m_flags & bit) return false;
    // Must be stored before the releases below, since releasing Shift reads it to decide which
    // mode to start.
    m_lastFunctionalKey = key;
    if (m_flags & kShiftKey) releaseFunctionalKey(Qt::Key_Shift);
    if (m_flags & (option ? kCommandKey : kOptionKey))
      releaseFunctionalKey(option ? Qt::Key_Control : Qt::Key_Alt);
    m_flags |= bit;
    // A drag under way switches to the guide circle or guide line at once; with nothing held, mode
    // 3 waits for a press.
    m_dragMode = m_current != objNone ? (option ? 2 : 1) : 3;
    if (setGuidePoint(objNone) && (m_flags & kActive)) fadeIn(option ? 4 : 3);
    setStartPoint(objNone);
    m_pressPos = m_mousePos;
    return true;
  }
  if (key == Qt::Key_Shift) {
    // Shift yields to Command and Option. If it is still held when they end, releaseFunctionalKey
    // turns it on then.
    if (m_flags & (kShiftKey | kCommandKey | kOptionKey)) return false;
    m_flags |= kShiftKey;
    showShiftCursor(true);
    return true;
  }
  return false;
}

bool CRoomERPositionView::releaseFunctionalKey(int key) {
  if (key == Qt::Key_Alt || key == Qt::Key_Control) {
    const bool option = key == Qt::Key_Alt;
    const quint16 bit = option ? kOptionKey : kCommandKey;
    if (!(m_flags & bit)) return false;
    m_flags &= quint16(~bit);
    m_dragMode = 0;
    setGuidePoint(objNone);
    fadeOut(option ? 4 : 3);
    setStartPoint(objNone);
    m_pressPos = m_mousePos;
    continueDrag();
    const quint16 otherMod = option ? kCommandMod : kOptionMod;
    // The other modifier may have been held all along without its mode being on. It takes over
    // now, and Shift gets its turn only if no other mode applies.
    if (m_flags & otherMod) {
      pressFunctionalKey(option ? Qt::Key_Control : Qt::Key_Alt);
    } else if ((m_flags & (kShiftMod | kShiftKey | kCommandKey | kOptionKey)) == kShiftMod) {
      m_flags |= kShiftKey;
      showShiftCursor(true);
    }
    return true;
  }
  if (key == Qt::Key_Shift) {
    if (!(m_flags & kShiftKey)) return false;
    m_flags &= quint16(~kShiftKey);
    showShiftCursor(false);
    // Command or Option still held takes over from Shift, and the one pressed last is chosen.
    if ((m_flags & (kCommandMod | kOptionMod)) && m_lastFunctionalKey)
      pressFunctionalKey(m_lastFunctionalKey);
    return true;
  }
  return false;
}

// ------------------------------------------------------------------ keyboard

bool CRoomERPositionView::event(QEvent* e) {
  // Key events are handled here and reported as done instead of going to the base class. In Qt the
  // base handler would use Tab and Backtab to move the focus.
  if (e->type() == QEvent::KeyPress) {
    QWidget* before = focusWidget();
    keyPressEvent(static_cast<QKeyEvent*>(e));
    // If handling the key moved the focus to a widget other than this view, the hover state ends
    // and the keyboard grab is given back.
    if (before && !before->hasFocus() && !hasFocus()) mouseLeave();
    return true;
  }
  if (e->type() == QEvent::KeyRelease) {
    keyReleaseEvent(static_cast<QKeyEvent*>(e));
    return true;
  }
  return QFrame::event(e);
}

void CRoomERPositionView::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt) {
    m_flags |= key == Qt::Key_Shift ? kShiftMod : key == Qt::Key_Control ? kCommandMod : kOptionMod;
    if (pressFunctionalKey(key)) update();
  }
  // Mode keys are taken in above even when the view is not active; editing by arrow keys needs the
  // mouse over the view.
  if (!(m_flags & kActive)) return;
  if (!(m_flags & kAutoRepeat) && e->isAutoRepeat()) return;
  m_flags |= kAutoRepeat;
  const bool arrow =
      key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
  if (m_current == objRoomHandle) {
    if (!arrow || !server()) return;
    m_roomAspect += (key == Qt::Key_Up || key == Qt::Key_Right) ? 1 : -1;
    writeParam(25, m_roomAspect);
    valueChange(true);
    m_flags |= kKeyEdited;
    return;
  }
  int p = -1;
  // The frontmost selected point leads: the step is worked out for it, and the other selected
  // points follow through the shared move functions.
  for (ViewObject o : m_zOrder)
    if (o <= objKey2 && m_selected[o]) {
      p = o;
      break;
    }
  if (p < 0 || !arrow) return;
  setFocus(Qt::OtherFocusReason);
  // Source and listener are stepped from their ghost, the value writePoint compares with, and the
  // others from their position.
  const int curLR = p < 2 ? m_ghostLR[p] : m_posLR[p];
  const int curFR = p < 2 ? m_ghostFR[p] : m_posFR[p];
  if (m_flags & kCommandKey) {
    const int a = m_dragStartLR[p] - m_pivotLR, b = m_dragStartFR[p] - m_pivotFR;
    if (a == 0 && b == 0) return;
    int dir = 0;
    // dir is 1 away from the pivot and -1 towards it, on the side where the point started. With
    // the start right of the pivot, Right gives 1 and Left -1; with it on the left the two swap. A
    // key at right angles to the line does nothing.
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
      if (a == 0) return;
      dir = ((key == Qt::Key_Right) == (a > 0)) ? 1 : -1;
    } else {
      if (b == 0) return;
      dir = ((key == Qt::Key_Up) == (b > 0)) ? 1 : -1;
    }
    const int cLR = curLR - m_pivotLR, cFR = curFR - m_pivotFR;
    // Tells whether the point is now on the side it started from (1), on the opposite side (-1) or
    // on the pivot (0). This gives the distance below a sign that matches f.
    int side = 0;
    if (cLR != 0 && a != 0)
      side = sgn(cLR) * sgn(a);
    else if (cFR != 0 && b != 0)
      side = sgn(cFR) * sgn(b);
    double target = std::sqrt(double(cLR) * cLR + double(cFR) * cFR) * side + dir;
    const double len = std::sqrt(double(a) * a + double(b) * b);
    // On a slanted line one unit of distance may round to the same coordinates, so the target
    // moves on by half units until the position really changes. If that first new position is
    // outside the room, nothing moves.
    for (int guard = 0; guard < 1024; ++guard) {
      bool inside = false;
      int lr = 0, fr = 0;
      guideLinePoint(p, float(target / len), inside, lr, fr);
      if (lr != curLR || fr != curFR) {
        if (inside) moveObjectGuideLine(float(target / len));
        break;
      }
      target += 0.5 * dir;
    }
  } else if (m_flags & kOptionKey) {
    const double da = curLR - m_pivotLR, db = curFR - m_pivotFR;
    const int r = int(std::sqrt(da * da + db * db));
    if (r == 0) return;
    // Picks an angle that gives about two units of arc, and at least one degree. For r = 20 this
    // is 360 / 62.8 = 5.7, rounded to 6 degrees; for large radii it stays at 1.
    const float s = qMax(1.0f, 360.0f / (float(r) * float(M_PI)));
    const int n = int(std::trunc(s + 0.5f));
    moveObjectGuideCircle(key == Qt::Key_Up || key == Qt::Key_Right ? n : -n);
  } else {
    // moveObjectSimple expects the offset from the drag start, so the distance already covered is
    // included. A point that started at 60 and stands at 63 gets 4 for Right, not 1.
    int dLR = curLR - m_dragStartLR[p], dFR = curFR - m_dragStartFR[p];
    if (key == Qt::Key_Left) --dLR;
    if (key == Qt::Key_Right) ++dLR;
    if (key == Qt::Key_Up) ++dFR;
    if (key == Qt::Key_Down) --dFR;
    moveObjectSimple(dLR, dFR);
  }
  // Tells the mouse handlers that the keys have taken over a held trajectory handle until the next
  // press.
  m_flags |= kKeyEdited;
}

void CRoomERPositionView::keyReleaseEvent(QKeyEvent* e) {
  const int key = e->key();
  if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt) return;
  // The modifier bit is cleared even if its mode was not on. With Command in force and Option also
  // held, letting go of Option must be recorded here, or the later release of Command would start
  // the Option mode.
  m_flags &= quint16(~(key == Qt::Key_Shift     ? kShiftMod
                       : key == Qt::Key_Control ? kCommandMod
                                                : kOptionMod));
  if (releaseFunctionalKey(key)) update();
}
