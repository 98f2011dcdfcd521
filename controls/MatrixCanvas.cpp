/*
 * Shows a patch matrix and turns clicks, cursor keys and pointer position into connection changes
 * and cursor moves. Connections live as parameters on the server: a click writes one through
 * connectionChange and setConnectValueAt, and painting reads them back through ballPosition and
 * connectValueAt. The cursor, grid size and grey cells sit in m_common, and cursor moves are
 * passed on to the owner's title canvases. The table has to be parsed before walkKeys can observe
 * its parameters; connectMemAPI keeps that order, and process then schedules repaints.
 */
#include "controls/MatrixCanvas.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QTimerEvent>

#include "controls/BoundControl.h"
#include "controls/PatchMatrix.h"
#include "controls/PatchQuestion.h"
#include "controls/PatchTitles.h"
#include "server/MemAPIBasic.h"
#include "server/Utilities.h"

namespace {
// The last global pointer position seen by any canvas (GUI thread only).
QPoint g_lastPointer(-100000, -100000);
}  // namespace

CMatrixCanvas::CMatrixCanvas(CPatchCommon* common, QWidget* parent, const char* name)
    : QWidget(parent), m_common(common) {
  setObjectName(name ? QString::fromLatin1(name) : QString());
  setMouseTracking(true);
  setNumDefaultKind(0);
  setUndoEnable(false);
  m_hoverTimer = startTimer(kHoverMs);
  m_repaint.setSingleShot(true);
  m_repaint.setInterval(kRepaintCoalesceMs);
  connect(&m_repaint, &QTimer::timeout, this, [this] { update(); });
}

CMatrixCanvas::~CMatrixCanvas() = default;

// With direction 0 the destinations are the columns and the sources the rows; otherwise they swap.
// Painting, clicking and ball lookup pick their axes by this.
bool CMatrixCanvas::vertical() const { return m_common->signalDirection == 0; }

void CMatrixCanvas::setMatrixTableId(int id) {
  if (id == m_tableId) return;
  m_tableId = id;
  if (!m_server) return;
  QStringList strings;
  if (id > 0) m_server->stringTable(id, strings);
  parseCanvasStringList(strings);
  setupDisablePatch();
}

// Keys are released while m_table still holds the old segments, because walkKeys derives them from
// there. Grey cells are not refreshed here, so a direct caller follows up with setupDisablePatch.
void CMatrixCanvas::parseCanvasStringList(const QStringList& strings) {
  if (!m_server) return;
  // Observed keys follow the segments.
  const bool wasRegistered = m_registered;
  walkKeys(false);
  m_table.parse(strings, m_server);
  if (wasRegistered) walkKeys(true);
}

void CMatrixCanvas::setupDisablePatch() { m_common->disabled = m_table.disabledCells(); }

// ------------------------------------------------------------------- binding

void CMatrixCanvas::walkKeys(bool registering) {
  if (registering == m_registered || !m_server) return;
  m_registered = registering;
  NS_Bound::TGuard guard(*this);
  for (const NS_PatchLayout::TSegment& s : m_table.segments) {
    if (s.element < 0 || s.firstChannel < 0 || s.firstParam < 0 || s.channelCount <= 0 ||
        s.paramCount <= 0)
      continue;
    // One key per channel and parameter pair: 3 channels from 2 and 4 parameters give channels 2
    // to 4 and 12 keys.
    for (int c = s.firstChannel; c < s.firstChannel + s.channelCount; ++c)
      for (int p = s.firstParam; p < s.firstParam + s.paramCount; ++p) {
        const quint32 key = buildUniqueKey(unsigned(s.element), p, unsigned(c));
        if (registering)
          m_server->registerObserver(this, key, nullptr, false);
        else
          m_server->unregisterObserver(this, key);
      }
  }
}

void CMatrixCanvas::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  if (m_tableId >= 0) {
    // A table set before the server was known is parsed now.
    const int id = m_tableId;
    // setMatrixTableId returns early on an unchanged id, so a different one is put in first. For
    // an id of 0 or more, -id - 1 is negative (0 gives -1, 5 gives -6) and cannot equal it.
    m_tableId = -id - 1;
    setMatrixTableId(id);
  }
  walkKeys(true);
}

void CMatrixCanvas::disconnectMemAPI() {
  walkKeys(false);
  setProxyFlag(kFlagConnected, false);
}

// The data is ignored because painting reads the server again. A running timer is not restarted,
// since a steady stream of changes would then keep pushing the repaint back.
void CMatrixCanvas::process(const UINT8*, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  // Bursts of changes repaint once per coalescing period.
  if (operation == eProcessChanged && !m_repaint.isActive()) m_repaint.start();
}

// The stored parameter is one higher than the result: raw 0 means no connection and comes back as
// -1, raw 5 as 4. An index without a parameter also gives -1, with raw set to 0.
int CMatrixCanvas::connectValueAt(int index, int* raw) const {
  int parameter = -1, channel = 0;
  const int element = m_table.calculateRealIndex(index, parameter, channel);
  if (element < 0 || parameter < 0 || channel < 0 || !NS_Bound::resolved(*this)) {
    if (raw) *raw = 0;
    return -1;
  }
  const int v = m_server->getIndParam(unsigned(element), unsigned(parameter), channel);
  if (raw) *raw = v;
  return v - 1;
}

// Inverse of connectValueAt: -1 stores 0 and clears the connection, 4 stores 5. An unmapped
// destination or unresolved binding is dropped silently.
void CMatrixCanvas::setConnectValueAt(int index, int value) {
  int parameter = -1, channel = 0;
  const int element = m_table.calculateRealIndex(index, parameter, channel);
  if (element < 0 || parameter < 0 || channel < 0 || !NS_Bound::resolved(*this)) return;
  m_server->setIndParam(element, parameter, channel, value + 1, m_server->dirtyAllFlags(),
                        ePostSend);
}

int CMatrixCanvas::ballPosition(int destination) const {
  const bool v = vertical();
  const int pos = m_table.valueToPosition(destination, connectValueAt(destination), v);
  if (pos < 0) return -1;
  const int column = v ? destination : pos;
  const int row = v ? pos : destination;
  // A connection on a grey cell or outside the grid shows no ball, although its parameter keeps
  // its value.
  if (!m_common->insideGrid(column, row) || !m_common->isEnablePatch(column, row)) return -1;
  return pos;
}

void CMatrixCanvas::connectionChange(int column, int row) {
  // A cell outside the grid (the cursor beyond the last cell) is refused like a grey one.
  if (!m_common->insideGrid(column, row) || !m_common->isEnablePatch(column, row)) return;
  const bool v = vertical();
  const int destination = v ? column : row;
  const int value = m_table.positionToValue(column, row, v);
  int parameter = -1, channel = 0;
  if (m_table.calculateRealIndex(destination, parameter, channel) >= 0) {
    // A destination holds one value, so a click on another of its cells replaces the connection
    // and a click on the connected cell removes it. With value 4 set, clicking 4 stores 0 and
    // clicking 6 stores 7.
    const int current = connectValueAt(destination);
    setConnectValueAt(destination, current == value ? -1 : value);
  }
  update();
}

// -------------------------------------------------------------------- cursor

void CMatrixCanvas::cursorMoved(int oldColumn, int oldRow, bool columnTitles, bool emitRow) {
  update();
  CPatchMatrix* owner = m_common->owner;
  if (!owner) return;
  if (columnTitles) owner->colTitleCanvas()->reDrawTitle(oldColumn, m_common->cursorColumn);
  owner->rowTitleCanvas()->reDrawTitle(oldRow, m_common->cursorRow);
  if (emitRow) owner->emitLineCursorMoveSignal(m_common->cursorRow);
}

void CMatrixCanvas::moveLineCursor(int dx, int dy, bool flag) {
  // Makes hoverTick disregard a resting pointer, which would otherwise pull the cursor back to its
  // own cell at the next tick.
  m_keyboardMoved = true;
  const int oldColumn = m_common->cursorColumn, oldRow = m_common->cursorRow;
  // The lower bound comes first, so a hidden column cursor (-1) returns to column 0 even when dx
  // is 0. With no columns the upper bound wins and gives -1.
  int c = qMax(0, oldColumn + dx);
  if (c > m_common->columns - 1) c = m_common->columns - 1;
  int r = qMax(0, oldRow + dy);
  if (r > m_common->rows - 1) r = m_common->rows - 1;
  m_common->cursorColumn = c;
  m_common->cursorRow = r;
  update();
  CPatchMatrix* owner = m_common->owner;
  if (!owner) return;
  owner->colTitleCanvas()->reDrawTitle(flag ? oldColumn : -1, c);
  owner->rowTitleCanvas()->reDrawTitle(oldRow, r);
  owner->emitLineCursorMoveSignal(r);
}

// Unlike moveLineCursor, this neither clamps the row nor emits the owner's cursor signal, so the
// caller supplies a valid row. The same goes for moveToVLineCursor and its column.
void CMatrixCanvas::moveToHLineCursor(int row) {
  const int old = m_common->cursorRow;
  m_common->cursorRow = row;
  update();
  if (CPatchMatrix* owner = m_common->owner) owner->rowTitleCanvas()->reDrawTitle(old, row);
}

void CMatrixCanvas::moveToVLineCursor(int column) {
  const int old = m_common->cursorColumn;
  m_common->cursorColumn = column;
  update();
  if (CPatchMatrix* owner = m_common->owner) owner->colTitleCanvas()->reDrawTitle(old, column);
}

void CMatrixCanvas::moveOnlyVerticalCursor(int row) {
  const int old = m_common->cursorRow;
  m_common->cursorRow = row;
  update();
  CPatchMatrix* owner = m_common->owner;
  if (!owner) return;
  owner->rowTitleCanvas()->reDrawTitle(old, row);
  if (m_common->cursorColumn != -1) {
    owner->colTitleCanvas()->reDrawTitle(m_common->cursorColumn, -1);
    // With -1 drawLineCursor leaves out the vertical bar.
    m_common->cursorColumn = -1;
  }
}

void CMatrixCanvas::setTimerEnable(bool on) {
  m_timerEnabled = on;
  CPatchMatrix* owner = m_common->owner;
  if (!owner) return;
  // The partner's flag is set directly; calling its setTimerEnable would come back here without
  // end if the partner has this matrix as its own partner. The poll timer itself keeps running.
  if (CPatchMatrix* partner = owner->partner()) partner->canvas()->m_timerEnabled = on;
}

bool CMatrixCanvas::hoverActive() const {
  CPatchMatrix* owner = m_common->owner;
  if (!m_timerEnabled || !owner) return false;
  CPatchMatrix* partner = owner->partner();
  if (!owner->pageIsCurrent() && !(partner && partner->hasFocus())) return false;
  if (owner->colTitleCanvas()->titleDialog()->isVisible() ||
      owner->rowTitleCanvas()->titleDialog()->isVisible())
    return false;
  return true;
}

void CMatrixCanvas::hoverTick(const QPoint& global) {
  if (!hoverActive()) return;
  CPatchMatrix* owner = m_common->owner;
  QWidget* viewport = owner->view()->viewport();
  if (!viewport->rect().contains(viewport->mapFromGlobal(global))) return;
  if (m_keyboardMoved) {
    // g_lastPointer is not updated on this return, so slow drift adds up: at one pixel per tick
    // the pointer takes over on the third tick.
    if (qAbs(global.x() - g_lastPointer.x()) <= 2 && qAbs(global.y() - g_lastPointer.y()) <= 2)
      return;
    m_keyboardMoved = false;
  }
  const QPoint p = mapFromGlobal(global);
  const int column = m_common->pixelToIndexX(p.x());
  const int row = m_common->pixelToIndexY(p.y());
  if (column != m_common->cursorColumn || row != m_common->cursorRow) {
    CPatchMatrix* partner = owner->partner();
    // Focus moves when the cell changes, so a pointer at rest does not take it from the partner.
    if (partner && partner->hasFocus()) owner->setFocus(Qt::OtherFocusReason);
    const int oldColumn = m_common->cursorColumn, oldRow = m_common->cursorRow;
    m_common->cursorColumn = column;
    m_common->cursorRow = row;
    cursorMoved(oldColumn, oldRow, true, true);
  }
  g_lastPointer = global;
}

void CMatrixCanvas::timerEvent(QTimerEvent* e) {
  if (e->timerId() != m_hoverTimer) {
    QWidget::timerEvent(e);
    return;
  }
  hoverTick(QCursor::pos());
}

// --------------------------------------------------------------------- mouse

void CMatrixCanvas::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint p = e->localPos().toPoint();
  // Nothing changes on press. The release must land on the same cell, so dragging off it cancels
  // the click.
  m_pressedColumn = m_common->pixelToIndexX(p.x());
  m_pressedRow = m_common->pixelToIndexY(p.y());
}

void CMatrixCanvas::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint p = e->localPos().toPoint();
  const int column = m_common->pixelToIndexX(p.x());
  const int row = m_common->pixelToIndexY(p.y());
  if (column != m_pressedColumn || row != m_pressedRow) return;
  if (!m_common->insideGrid(column, row) || !m_common->isEnablePatch(column, row)) return;
  // The confirmation, the event filter and the signal can run code that deletes this canvas, so
  // self is tested after each before a member is touched.
  QPointer<CMatrixCanvas> self(this);
  CPatchMatrix* owner = m_common->owner;
  if (NS_PatchQuestion::patchConfirmation(m_server)) {
    if (!owner || !owner->askChangePatch(true) || !self) return;
  }
  const bool v = vertical();
  // The destination goes in the upper 16 bits and the source in the lower: column 3, row 5 packs
  // to 196613 when vertical and to 327683 otherwise.
  const unsigned packed =
      v ? unsigned(row) | (unsigned(column) << 16) : unsigned(column) | (unsigned(row) << 16);
  bool consumed = false;
  if (m_server && owner) consumed = m_server->doEventFilter(owner, e, packed);
  if (!self) return;
  emit mousePress();
  if (!self) return;
  if (!consumed) connectionChange(column, row);
  if (owner && !owner->hasFocus()) {
    m_common->savedCursorColumn = column;
    owner->setFocus(Qt::OtherFocusReason);
  }
}

void CMatrixCanvas::mouseMoveEvent(QMouseEvent*) { update(); }

// ------------------------------------------------------------------ painting

void CMatrixCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawCanvas(painter);
}

void CMatrixCanvas::drawLineCursor(QPainter& painter) {
  // The bar covers about the middle third of the cell. QRect corner points are inclusive, so cell
  // size 15 gives t = 5 and a rectangle 6 pixels thick.
  const int t = m_common->cellSize / 3;
  const int w = width(), h = height();
  painter.save();
  painter.setPen(lineCursorColor());
  painter.setBrush(lineCursorColor());
  const int top = m_common->cellTop(m_common->cursorRow) + t;
  painter.drawRect(QRect(QPoint(0, top), QPoint(w - 1, top + t)));
  if (m_common->cursorColumn >= 0) {
    const int left = m_common->cellLeft(m_common->cursorColumn) + t;
    painter.drawRect(QRect(QPoint(left, 0), QPoint(left + t, h - 1)));
  }
  painter.restore();
}

void CMatrixCanvas::drawCanvas(QPainter& painter) {
  ++m_paints;
  const CPatchCommon& c = *m_common;
  const int w = width(), h = height();
  painter.fillRect(rect(), Qt::white);
  // Drawn before the separators, grey cells and balls, so that these cover the cursor and not the
  // reverse.
  drawLineCursor(painter);
  painter.setPen(QPen(palette().color(backgroundRole()), 1));
  QVector<QLine> lines;
  lines.reserve(c.rows * 4 + c.columns * 2);
  for (int r = 0; r < c.rows; ++r) {
    const int y = c.cellBottom(r);
    lines << QLine(0, y, w, y) << QLine(0, y + 1, w, y + 1);
    // A row ends in two separator lines and a fourth row in four, which sets off groups of four: 8
    // rows give 20 lines.
    if (r % 4 == 3) lines << QLine(0, y + 2, w, y + 2) << QLine(0, y + 3, w, y + 3);
  }
  for (int col = 0; col < c.columns; ++col) {
    const int x = c.cellRight(col);
    lines << QLine(x, 0, x, h);
    if (col % 2 == 1) lines << QLine(x + 1, 0, x + 1, h);
  }
  painter.drawLines(lines);
  const QColor grey(190, 190, 190);
  painter.setPen(Qt::black);
  for (const QPoint& p : c.disabled) {
    if (!c.insideGrid(p.x(), p.y())) continue;
    const int l = c.cellLeft(p.x()), t = c.cellTop(p.y());
    painter.fillRect(QRect(l, t, c.cellSize, c.cellSize), grey);
    painter.drawLine(c.cellRight(p.x()) - 1, t, l, c.cellBottom(p.y()) - 1);
  }
  if (m_ball.isNull()) return;
  const bool v = vertical();
  const int destinations = v ? c.columns : c.rows;
  for (int d = 0; d < destinations; ++d) {
    const int pos = ballPosition(d);
    if (pos < 0) continue;
    const int col = v ? d : pos, row = v ? pos : d;
    // Centres the ball on the cell: edges 20 and 36 with a ball 10 wide give x = 23.
    const int x = (c.cellLeft(col) + c.cellRight(col)) / 2 - m_ball.width() / 2;
    const int y = (c.cellTop(row) + c.cellBottom(row)) / 2 - m_ball.height() / 2;
    painter.drawPixmap(x, y, m_ball);
  }
}
