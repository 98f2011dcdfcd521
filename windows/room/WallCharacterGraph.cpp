/*
 * Draws a level line and a falling slope from two server parameters, and lets a drag of the knee
 * between them change both. Painting reads the values from the server afresh, and the notifiers
 * made in connectMemAPI trigger it through valueChange. A press loads the values into running
 * sums; moves and the release add the mouse travel and write the sums back.
 */
#include "windows/room/WallCharacterGraph.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "controls/BoundControl.h"
#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "server/ParamInfo.h"
#include "server/Utilities.h"

namespace {
constexpr int kEffectElement = 87;

// The sums of a drag are unbounded; what reaches the server stays an int.
int clampToInt(qint64 v) { return int(qBound<qint64>(INT_MIN, v, INT_MAX)); }
}  // namespace

CWallCharacterGraph::CWallCharacterGraph(QWidget* parent, const char* name) : QFrame(parent) {
  setObjectName(QString::fromLatin1(name ? name : ""));
  setFocusPolicy(Qt::ClickFocus);
  setNamedAddress(QStringLiteral("FEkEffect/"));
  const QPixmap art = NS_Utilities::loadPixmap(QStringLiteral(":/images/RoomER/rmer_hnd_wal.png"));
  if (!art.isNull()) {
    m_dragHandle = art.copy(0, 0, 9, 9);
    m_hoverHandle = art.copy(0, 9, 9, 9);
    m_hoverHandle.setMask(m_hoverHandle.createHeuristicMask(true));
  }
}

CWallCharacterGraph::~CWallCharacterGraph() = default;

void CWallCharacterGraph::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  m_notifiers.clear();
  for (const char* address : {"FEkEffect/kEffectParam11", "FEkEffect/kEffectParam12"})
    m_notifiers << CSimpleNotifier::Create(*server(), this, QLatin1String(address), channel(),
                                           SLOT(valueChange()));
}

void CWallCharacterGraph::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::resolved(*this) || !mainThreadRunning()) return;
  if (operation != eProcessCopy || !data) return;
  // For a copy operation the byte pointer really carries a QDataStream.
  auto* stream = reinterpret_cast<QDataStream*>(const_cast<UINT8*>(data));
  for (const QPointer<CSimpleNotifier>& n : m_notifiers)
    if (n) TParamInfoWriter(*n, n->getValue(), stream, -1);
}

void CWallCharacterGraph::valueChange() {
  if (m_repaintOnChange) update();
}

int CWallCharacterGraph::read(int param) const {
  return server() ? server()->getIndParam(kEffectElement, unsigned(param), channel(), 0) : 0;
}

QLine CWallCharacterGraph::levelLine(int r, int l) { return QLine(7, 107 - r, l + 7, 107 - r); }

// Falls 1.5 pixels per pixel to the right. For r 60 and l 20 it reaches the base line at x = 67.
// For r 90 and l 80 it would pass the right edge, so it is cut at x = 108, y = 48.
QLine CWallCharacterGraph::slopeLine(int r, int l) {
  const QPoint knee(l + 7, 107 - r);
  const double d = double(float(r)) / 1.5;
  if (l + d > 101) return QLine(knee, QPoint(108, 107 - r + int(std::trunc(float(101 - l) * 1.5))));
  return QLine(knee, QPoint(l + 7 + int(std::trunc(d)), 107));
}

QRect CWallCharacterGraph::liveSquare(int r, int l) { return QRect(l + 4, 106 - r, 9, 9); }

void CWallCharacterGraph::enterEvent(QEvent*) {
  if (m_hovered) return;
  m_hovered = true;
  update();
}

void CWallCharacterGraph::leaveEvent(QEvent*) {
  if (!m_hovered) return;
  m_hovered = false;
  update();
}

void CWallCharacterGraph::mousePressEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton) || m_dragging || !server()) return;
  // Read before the hit test, which must use the knee's present position.
  m_dragRef = read(kReflectionParam);
  m_dragLpf = read(kHighCutParam);
  const QPoint p = e->localPos().toPoint();
  if (!liveSquare(int(m_dragRef), int(m_dragLpf)).contains(p)) return;
  m_dragging = true;
  m_lastMouse = p;
  update();
}

void CWallCharacterGraph::write() {
  TMemAPIBasic* s = server();
  if (!s) return;
  s->setIndParam(kEffectElement, kReflectionParam, channel(), clampToInt(m_dragRef),
                 s->dirtyAllFlags(), ePostSend);
  s->setIndParam(kEffectElement, kHighCutParam, channel(), clampToInt(m_dragLpf),
                 s->dirtyAllFlags(), ePostSend);
}

// One pixel is one unit. Up raises the reflection, as y grows downwards, and right raises the high
// cut. The sums are not limited to the parameter ranges, so they stay in step with the mouse
// beyond them.
void CWallCharacterGraph::step(const QPoint& to) {
  m_dragRef += m_lastMouse.y() - to.y();
  m_dragLpf += to.x() - m_lastMouse.x();
}

void CWallCharacterGraph::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton) || !m_dragging) return;
  const QPoint p = e->localPos().toPoint();
  step(p);
  // Mutes valueChange during the two writes, so that a half-updated pair is not repainted; the
  // update() below covers both.
  m_repaintOnChange = false;
  write();
  m_repaintOnChange = true;
  update();
  m_lastMouse = p;
}

void CWallCharacterGraph::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !m_dragging) return;
  step(e->localPos().toPoint());
  write();
  m_dragging = false;
  update();
}

void CWallCharacterGraph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (QWidget* parent = parentWidget()) {
    const QBrush b = parent->palette().brush(parent->backgroundRole());
    // Offsetting by pos() lines the texture up with the parent's own.
    if (!b.texture().isNull()) p.drawTiledPixmap(rect(), b.texture(), pos());
  }
  if (!server()) return;
  const int r = read(kReflectionParam);
  const int l = read(kHighCutParam);
  p.setPen(QColor(108, 13, 107));
  p.drawLine(levelLine(r, l));
  p.drawLine(slopeLine(r, l));
  if (m_hovered) {
    const QPixmap& h = m_dragging ? m_dragHandle : m_hoverHandle;
    // Centres the 9 x 9 picture on the knee at (l + 7, 107 - r).
    if (!h.isNull()) p.drawPixmap(l + 3, 103 - r, h);
  }
}
