/*
 * Joins a scrolling connection grid with a column title strip above it and a row title strip to
 * its left, and keeps the three in step. They share one CPatchCommon: the title canvases supply
 * the row and column counts, the layout methods turn these into sizes, and the scroll bars drive
 * the title canvases. Keys go to the control, which moves the cursor or changes a connection
 * through the grid canvas, after a question where one is wanted. process serves copy, paste and
 * default requests for single destinations. Counts must be stored before sizes are computed, which
 * is why several methods lay out twice.
 */
#include "controls/PatchMatrix.h"

#include <QBitmap>
#include <QFont>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPolygon>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QWheelEvent>

#include "controls/BoundControl.h"
#include "controls/MatrixCanvas.h"
#include "controls/PatchQuestion.h"
#include "controls/PatchTitles.h"
#include "server/MemAPIBasic.h"
#include "server/ParamInfo.h"
#include "model/NameTable.h"

using namespace NS_PatchLayout;

namespace {
// Object names that make two sibling matrices partners. The constructor, partner and page compare
// against them, so a matrix under another name gets none of the special treatment.
const char* const kInsertOut = "cPatchMatrix3";
const char* const kInsertIn = "cPatchMatrix4";
}  // namespace

// --------------------------------------------------------------- CMatrixView

CMatrixView::CMatrixView(CPatchCommon* common, QWidget* parent)
    : QScrollArea(parent), m_common(common) {}

void CMatrixView::contentsXYMoving(int x, int y) {
  emit contentsXMoving(x);
  emit contentsYMoving(y);
}

// Keeps the title strips as wide and as tall as the visible grid, also when a scroll bar appears
// and takes space from the viewport. The control creates both title views before this view, so
// they exist when the first resize arrives.
void CMatrixView::viewportResizeEvent(QResizeEvent*) {
  CPatchMatrix* owner = m_common ? m_common->owner : nullptr;
  if (!owner) return;
  owner->colTitleView()->resize(viewport()->width(), owner->colTitleView()->height());
  owner->rowTitleView()->resize(owner->rowTitleView()->width(), viewport()->height());
}

bool CMatrixView::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::Resize) viewportResizeEvent(static_cast<QResizeEvent*>(e));
  return QScrollArea::viewportEvent(e);
}

void CMatrixView::paintEvent(QPaintEvent* e) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), palette().brush(backgroundRole()));
  // The painter must let go of the viewport before the base class handles the same paint event.
  painter.end();
  QScrollArea::paintEvent(e);
}

// --------------------------------------------------------------- TPatchEater

TPatchEater::TPatchEater(CPatchMatrix* control) : QObject(control), m_control(control) {}

// Returns false so that the parent still handles its own events; the filter just watches for
// resizes.
bool TPatchEater::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::Resize && m_control->anchor()) m_control->resizeToAncher();
  return false;
}

// -------------------------------------------------------------- CPatchMatrix

CPatchMatrix::CPatchMatrix(QWidget* parent, const char* name) : QWidget(parent) {
  const QString given = name ? QString::fromLatin1(name) : QString();
  setObjectName(given);
  setMouseTracking(true);
  if (given == QLatin1String(kInsertOut)) {
    QWidget* w = this;
    // Climbs six parents and stops that widget from taking the focus. With fewer ancestors w ends
    // as null and nothing is changed.
    for (int i = 0; i < 6 && w; ++i) w = w->parentWidget();
    if (w) w->setFocusPolicy(Qt::NoFocus);
  }
  m_eater = new TPatchEater(this);
  if (parent) parent->installEventFilter(m_eater);
  // The matrix named kInsertIn starts with cursor column -1, that is with no cell under the
  // cursor.
  m_common = new CPatchCommon(this, given == QLatin1String(kInsertIn));
  // n keeps the name's bytes alive while the three canvases are built; the pointers taken from it
  // end with the constructor.
  const QByteArray n = given.toLatin1();
  m_colView = new CColTitleView(this);
  m_colCanvas = new CColTitleCanvas(m_common, m_colView, n.constData());
  m_rowView = new CRowTitleView(this);
  m_rowCanvas = new CRowTitleCanvas(m_common, m_rowView, n.constData());
  m_view = new CMatrixView(m_common, this);
  m_canvas = new CMatrixCanvas(m_common, m_view->viewport(), n.constData());
  m_view->setWidget(m_canvas);
  // The canvas size comes from layoutMatrixArea. A resizable widget would be stretched to the
  // viewport instead.
  m_view->setWidgetResizable(false);
  QPalette pal = palette();
  pal.setColor(QPalette::All, backgroundRole(), Qt::black);
  setPalette(pal);
  setAutoFillBackground(true);
  // Numbers and names fit the 13-pixel cells; a form may set its own font.
  QFont small = font();
  small.setPixelSize(kTitlePixelSize);
  setFont(small);

  // At this point rows is still 0, so the first row title layout has no height; layoutMatrixArea
  // then stores the count, and the layouts after setColTitles work with both counts in place.
  m_rowCanvas->setRowTitles(QStringLiteral("CH;16;NUM"));
  layoutRowTitleArea();
  layoutMatrixArea();
  update();
  setColTitles(QStringLiteral("BUS;16;NUM"));
  layoutColTitleArea();
  layoutRowTitleArea();
  layoutMatrixArea();

  connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_colCanvas,
          &CColTitleCanvas::sltHorScroll);
  connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          &CPatchMatrix::hScrollForInternal);
  connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, m_rowCanvas,
          &CRowTitleCanvas::sltVerScroll);
  connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
          &CPatchMatrix::vScrollForInternal);
  // The view must not take the focus, or the arrow keys would scroll it and not reach the
  // control's keyPressEvent.
  m_view->setFocusPolicy(Qt::NoFocus);
  setFocusPolicy(Qt::StrongFocus);
  setFocus();
  setNumDefaultKind(0);
  setUndoEnable(false);
}

// The canvases were built with a pointer to m_common, so they go before it. The filter is taken
// off the parent first, so that a resize of the parent no longer reaches a control being torn
// down.
CPatchMatrix::~CPatchMatrix() {
  if (QWidget* p = parentWidget()) p->removeEventFilter(m_eater);
  delete m_colCanvas;
  delete m_colView;
  delete m_rowCanvas;
  delete m_rowView;
  delete m_canvas;
  delete m_view;
  m_colCanvas = nullptr;
  m_rowCanvas = nullptr;
  m_canvas = nullptr;
  delete m_common;
  m_common = nullptr;
}

// ---------------------------------------------------------------- neighbours

CPatchMatrix* CPatchMatrix::partner() const {
  // Looks among the direct children of the same parent, so both insert matrices must be siblings.
  // Other matrices, and one whose partner is absent, get null.
  const QString me = objectName();
  QString other;
  if (me == QLatin1String(kInsertOut))
    other = QLatin1String(kInsertIn);
  else if (me == QLatin1String(kInsertIn))
    other = QLatin1String(kInsertOut);
  else
    return nullptr;
  QWidget* parent = parentWidget();
  if (!parent) return nullptr;
  return parent->findChild<CPatchMatrix*>(other, Qt::FindDirectChildrenOnly);
}

// The insert matrices sit one level deeper than the others, so their page is the grandparent.
QWidget* CPatchMatrix::page() const {
  const QString me = objectName();
  QWidget* p = parentWidget();
  if (p && (me == QLatin1String(kInsertOut) || me == QLatin1String(kInsertIn)))
    p = p->parentWidget();
  return p;
}

bool CPatchMatrix::pageIsCurrent() const {
  // False as well when the page does not lie directly in a QStackedWidget.
  QWidget* p = page();
  auto* stack = p ? qobject_cast<QStackedWidget*>(p->parentWidget()) : nullptr;
  return stack && stack->currentWidget() == p;
}

// -------------------------------------------------------------------- layout

void CPatchMatrix::setHorCellCount(CPatchCommon* c) { c->columns = m_colCanvas->itemCount(); }

void CPatchMatrix::setVerCellCount(CPatchCommon* c) { c->rows = m_rowCanvas->itemCount(); }

// The view is a window as tall as the grid's viewport; the canvas inside it has the full height of
// the matrix and follows the vertical scroll bar. layoutColTitleArea does the same across.
void CPatchMatrix::layoutRowTitleArea() {
  const QSize size(m_common->titleWidth(), m_common->matrixHeight());
  m_rowView->setGeometry(
      QRect(QPoint(0, m_common->titleHeight()), QSize(size.width(), m_view->viewport()->height())));
  m_rowCanvas->setGeometry(QRect(QPoint(0, 0), size));
}

void CPatchMatrix::layoutColTitleArea() {
  const QSize size(m_common->matrixWidth(), m_common->titleHeight());
  m_colView->setGeometry(
      QRect(QPoint(m_common->titleWidth(), 0), QSize(m_view->viewport()->width(), size.height())));
  m_colCanvas->setGeometry(QRect(QPoint(0, 0), size));
}

// The canvas is sized with the counts already in m_common, and the new counts are stored
// afterwards. Going from 16 to 32 columns of 13 pixels, a first call still gives a width of 230
// and a second one 462, so callers either store the count beforehand or lay out twice.
void CPatchMatrix::layoutMatrixArea() {
  QPalette pal = m_view->viewport()->palette();
  pal.setColor(QPalette::All, m_view->viewport()->backgroundRole(),
               palette().color(backgroundRole()));
  m_view->viewport()->setPalette(pal);
  m_view->setFrameShape(QFrame::NoFrame);
  m_view->move(m_common->titleWidth(), m_common->titleHeight());
  m_canvas->move(0, 0);
  m_canvas->resize(m_common->matrixWidth(), m_common->matrixHeight());
  setHorCellCount(m_common);
  setVerCellCount(m_common);
}

void CPatchMatrix::fitScrollArea() {
  // A control smaller than its titles gives 0 here, not a negative size.
  m_view->resize(qMax(0, width() - m_common->titleWidth()),
                 qMax(0, height() - m_common->titleHeight()));
}

void CPatchMatrix::relayout() {
  layoutRowTitleArea();
  layoutColTitleArea();
  layoutMatrixArea();
  // The sizes just set used the counts from before.
  layoutRowTitleArea();
  layoutColTitleArea();
  layoutMatrixArea();
}

// ------------------------------------------------------------------- binding

void CPatchMatrix::setNamedAddress(const QString& address) {
  // The canvases take the address as well as the control; clearPatch, for one, tests the binding
  // of the grid canvas and not the control's.
  TMemProxy::setNamedAddress(address);
  m_colCanvas->setNamedAddress(address);
  m_rowCanvas->setNamedAddress(address);
  m_canvas->setNamedAddress(address);
}

void CPatchMatrix::connectMemAPI() {
  // Nothing is laid out until the address resolves. After that, the first two layouts bring in the
  // current counts and the next three size the parts with them.
  if (!NS_Bound::resolved(*this)) return;
  layoutRowTitleArea();
  layoutMatrixArea();
  setHorCellCount(m_common);
  layoutRowTitleArea();
  layoutColTitleArea();
  layoutMatrixArea();
  fitScrollArea();
  m_canvas->update();
  update();
}

void CPatchMatrix::process(const UINT8* data, int operation, UInt32 packed) {
  if (!NS_Bound::enterProcess(*this)) return;
  // The upper 16 bits of packed hold the destination index: 0x00050000 means destination 5. The
  // unsigned shift keeps a set top bit from making it negative.
  const int index = int(unsigned(packed) >> 16);
  int parameter = -1, channel = 0;
  const int element = m_canvas->calculateRealIndex(index, parameter, channel);
  // An index outside the segments, or one whose address did not resolve, ends here before the
  // server is asked about it.
  if (element < 0 || parameter < 0 || channel < 0) return;
  NS_LookupUtility::element_s base;
  if (!m_server->getLibBaseInfo(unsigned(element), unsigned(parameter), base)) return;
  TParamInfo record;
  record.kind = base.kind;
  record.element = qint16(base.index);
  record.param = base.param;
  record.channel = channel;
  int raw = 0;
  m_canvas->connectValueAt(index, &raw);
  record.value = raw;
  int value = raw;
  // data carries no bytes here but a QDataStream passed through the byte pointer, so a caller must
  // hand over such a stream or null. With null, copy and paste transfer nothing.
  auto* stream = reinterpret_cast<QDataStream*>(const_cast<UINT8*>(data));
  switch (operation) {
    case eProcessChanged:
      return;
    case eProcessCopy:
      if (stream) {
        // Copy and paste must set the same stream version, or the record could be read in another
        // form than it was written.
        stream->setVersion(6);
        TParamInfoWriter(record, stream);
      }
      break;
    case eProcessPaste:
      if (stream) {
        stream->setVersion(6);
        TParamInfoReader in(stream);
        // The pasted value counts only if the whole record was read and its element and parameter
        // match this control; otherwise value stays at the current connection.
        if (stream->status() == QDataStream::Ok && in.identicalElements(m_element, m_param))
          value = in.value;
      }
      break;
    case eProcessDefault:
      value = m_server->getIndParamDefault(unsigned(elementNumber()), unsigned(m_param), m_channel);
      break;
    default:
      break;
  }
  // Apart from eProcessChanged, every operation arrives here, so copy writes the current value
  // back unchanged. While the control is busy the write is left out.
  if (busy() != 0) return;
  m_server->setIndParam(element, parameter, channel, value, m_server->dirtyAllFlags(), ePostSend);
}

void CPatchMatrix::matrixChanged(int, int value) { NS_Bound::writeEdit(*this, value); }

// ------------------------------------------------------- tables and titles

int CPatchMatrix::rowTitlesTableId() const { return m_rowCanvas->tableId(); }
int CPatchMatrix::colTitlesTableId() const { return m_colCanvas->tableId(); }
int CPatchMatrix::matrixTableId() const { return m_canvas->matrixTableId(); }
QString CPatchMatrix::rowTitles() const { return m_rowCanvas->titles(); }
QString CPatchMatrix::colTitles() const { return m_colCanvas->titles(); }

void CPatchMatrix::setRowTitlesTableId(int id) {
  // Compared before the canvas takes the new id, since afterwards both would be equal. Without a
  // server no layout is done here; connectMemAPI lays out once the address resolves.
  const bool changed = id != m_rowCanvas->tableId();
  m_rowCanvas->setRowTitlesTableId(id);
  if (changed && m_server) relayout();
}

void CPatchMatrix::setColTitlesTableId(int id) {
  const bool changed = id != m_colCanvas->tableId();
  m_colCanvas->setColTitlesTableId(id);
  if (changed && m_server) relayout();
}

void CPatchMatrix::setMatrixTableId(int id) { m_canvas->setMatrixTableId(id); }

void CPatchMatrix::setColTitles(const QString& text) {
  m_colCanvas->setColTitles(text);
  // Storing the column count first lets a single layout pass use the new width.
  setHorCellCount(m_common);
  layoutRowTitleArea();
  layoutColTitleArea();
  layoutMatrixArea();
  fitScrollArea();
  m_colCanvas->update();
  m_canvas->update();
  update();
}

void CPatchMatrix::setRowTitles(const QString& text) {
  m_rowCanvas->setRowTitles(text);
  layoutRowTitleArea();
  layoutMatrixArea();
  // The canvas size used the row count from before.
  layoutRowTitleArea();
  layoutMatrixArea();
  m_rowCanvas->update();
  update();
}

// ------------------------------------------------------------------ settings

QPixmap CPatchMatrix::ballImg() const { return m_canvas->ballImage(); }

void CPatchMatrix::setBallImg(const QPixmap& picture) {
  QPixmap ball = picture;
  // The heuristic mask makes the background around the ball transparent, judged by the picture's
  // corner colour. A null picture has nothing to mask and is passed on as it is.
  if (!ball.isNull()) ball.setMask(ball.createHeuristicMask(true));
  m_canvas->setBallImage(ball);
  m_canvas->update();
}

void CPatchMatrix::setSignalDirection(ConnectDirection d) { m_common->signalDirection = int(d); }

QColor CPatchMatrix::colTitleFGColor() const { return m_colCanvas->textColor(); }
QColor CPatchMatrix::colTitleBGColor() const { return m_colCanvas->backgroundColor(); }
// The row canvas keeps its colours by number: 0 and 1 are text and background of the first title
// column, 2 and 3 those of the second. The setters below must use the same numbers.
QColor CPatchMatrix::rowTitle1FGColor() const { return m_rowCanvas->color(0); }
QColor CPatchMatrix::rowTitle1BGColor() const { return m_rowCanvas->color(1); }
QColor CPatchMatrix::rowTitle2FGColor() const { return m_rowCanvas->color(2); }
QColor CPatchMatrix::rowTitle2BGColor() const { return m_rowCanvas->color(3); }
void CPatchMatrix::setcolTitleFGColor(const QColor& c) { m_colCanvas->setTextColor(c); }
void CPatchMatrix::setcolTitleBGColor(const QColor& c) {
  m_colCanvas->setBackgroundColor(c);
  // The control repaints too, because its own paintEvent fills the top left corner with this
  // colour.
  update();
}
void CPatchMatrix::setRowTitle1FGColor(const QColor& c) { m_rowCanvas->setColor(0, c); }
void CPatchMatrix::setRowTitle1BGColor(const QColor& c) { m_rowCanvas->setColor(1, c); }
void CPatchMatrix::setRowTitle2FGColor(const QColor& c) { m_rowCanvas->setColor(2, c); }
void CPatchMatrix::setRowTitle2BGColor(const QColor& c) { m_rowCanvas->setColor(3, c); }

void CPatchMatrix::setCellSize(int n) {
  // The title strip holds two bands one cell high, so the cell size also moves the grid down: with
  // a colTitleHeight of 100, size 13 gives a title height of 134 and size 20 gives 148.
  m_common->cellSize = qBound(1, n, int(kMaxCellSize));
  relayout();
  repaint();
}

void CPatchMatrix::setColTitleHeight(int n) {
  m_common->colTitleHeight = qBound(0, n, int(kMaxTitleSize));
  relayout();
  update();
}

void CPatchMatrix::setRowTitle1Width(int n) {
  m_common->rowTitle1Width = qBound(0, n, int(kMaxTitleSize));
  // Comes before relayout, which reads the viewport's size to set the title views.
  fitScrollArea();
  relayout();
  m_rowCanvas->update();
  update();
}

void CPatchMatrix::setRowTitle2Width(int n) {
  m_common->rowTitle2Width = qBound(0, n, int(kMaxTitleSize));
  fitScrollArea();
  relayout();
  m_rowCanvas->update();
  update();
}

namespace {
Qt::ScrollBarPolicy policyOf(int m) {
  // 0, like any number other than 1 and 2, means bars as needed; modeOf is the inverse.
  return m == 1 ? Qt::ScrollBarAlwaysOff : m == 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
}
CPatchMatrix::ScrollBarSwMode modeOf(Qt::ScrollBarPolicy p) {
  return p == Qt::ScrollBarAlwaysOff  ? CPatchMatrix::AlwaysOff
         : p == Qt::ScrollBarAlwaysOn ? CPatchMatrix::AlwaysOn
                                      : CPatchMatrix::Auto;
}
}  // namespace

void CPatchMatrix::setVScrollBarSw(ScrollBarSwMode m) {
  // An enum value can carry any int, so one outside the three modes is ignored and the present
  // policy stays.
  if (int(m) < 0 || int(m) > 2) return;
  m_view->setVerticalScrollBarPolicy(policyOf(m));
}

void CPatchMatrix::setHScrollBarSw(ScrollBarSwMode m) {
  if (int(m) < 0 || int(m) > 2) return;
  m_view->setHorizontalScrollBarPolicy(policyOf(m));
}

CPatchMatrix::ScrollBarSwMode CPatchMatrix::vScrollBarSw() const {
  return modeOf(m_view->verticalScrollBarPolicy());
}

CPatchMatrix::ScrollBarSwMode CPatchMatrix::hScrollBarSw() const {
  return modeOf(m_view->horizontalScrollBarPolicy());
}

void CPatchMatrix::setAnchor(bool on) {
  m_anchor = on;
  if (on) resizeToAncher();
  update();
}

void CPatchMatrix::setAnchorMarginRight(int m) {
  // The margin is kept even while the anchor is off, and takes effect when setAnchor turns it on.
  m_marginRight = m;
  if (m_anchor) resizeToAncher();
}

void CPatchMatrix::setAnchorMarginBottom(int m) {
  m_marginBottom = m;
  if (m_anchor) resizeToAncher();
}

void CPatchMatrix::resizeToAncher() {
  QWidget* p = parentWidget();
  if (!p) return;
  // The position stays and the size gives way: in a parent 800 wide, a control at x 20 with a
  // right margin of 10 becomes 770 wide. A parent too small gives 0.
  resize(qMax(0, p->width() - x() - m_marginRight), qMax(0, p->height() - y() - m_marginBottom));
}

// ---------------------------------------------------------------- operations

bool CPatchMatrix::askChangePatch(bool holdTimer) {
  // The control may be destroyed while the question is open. The guarded pointer then turns null,
  // the timer is left alone and the answer becomes no, so callers holding their own guard can
  // leave without touching members.
  QPointer<CMatrixCanvas> canvas(m_canvas);
  if (holdTimer) canvas->setTimerEnable(false);
  const bool yes = NS_PatchQuestion::ask(m_server, this, tr("Change Patch?"));
  if (holdTimer && canvas) canvas->setTimerEnable(true);
  return yes && canvas;
}

void CPatchMatrix::clearPatch() {
  if (!m_server || !NS_Bound::resolved(*m_canvas)) return;
  QPointer<CPatchMatrix> self(this);
  if (askChangePatch(false)) {
    if (!self) return;
    // Counts the destinations: the columns when the signal runs from row to column, otherwise the
    // rows. Each gets -1, the value val2pos reads as not connected.
    const int n = m_common->signalDirection != RowToCol ? m_common->rows : m_common->columns;
    for (int i = 0; i < n; ++i) m_canvas->setConnectValueAt(i, -1);
    update();
    m_canvas->update();
  }
  // The question can take the keyboard focus away, so it is fetched back whatever the answer was.
  if (self && !hasFocus()) setFocus(Qt::OtherFocusReason);
}

void CPatchMatrix::handlePairModeChange(int first, int second) {
  m_common->pairMode1 = first;
  m_common->pairMode2 = second;
  // Both title canvases read the pair modes from the shared state, so both are repainted; the grid
  // is not.
  m_colCanvas->update();
  m_rowCanvas->update();
}

void CPatchMatrix::openInPatchLib() {
  if (m_server) m_server->editor_InPatchLibrary_helper(-1);
}

void CPatchMatrix::openOutPatchLib() {
  if (m_server) m_server->editor_OutPatchLibrary_helper(-1);
}

void CPatchMatrix::setVScroll(int v) { m_view->verticalScrollBar()->setValue(v); }

void CPatchMatrix::setHScroll(int v) { m_view->horizontalScrollBar()->setValue(v); }

void CPatchMatrix::moveVerticalCursor(int row) { m_canvas->moveOnlyVerticalCursor(row); }

void CPatchMatrix::h_vc(int) { m_canvas->update(); }

// -------------------------------------------------------------------- events

void CPatchMatrix::ensureCursorVisible(int x, int y) { m_view->ensureVisible(x, y, 50, 50); }

void CPatchMatrix::keyPressEvent(QKeyEvent* e) {
  const CPatchCommon& c = *m_common;
  switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // Holding the key down would otherwise ask or change the connection again with each repeat.
      if (e->isAutoRepeat()) return;
      QPointer<CPatchMatrix> self(this);
      bool yes = true;
      if (NS_PatchQuestion::patchConfirmation(m_server)) yes = askChangePatch(true);
      // c refers to state the control owns, so it must not be read once the control is gone.
      if (!self) return;
      // With cursor column -1 no cell is chosen and the key changes nothing.
      if (yes && c.cursorColumn >= 0) m_canvas->connectionChange(c.cursorColumn, c.cursorRow);
      if (!hasFocus()) setFocus(Qt::OtherFocusReason);
      return;
    }
    case Qt::Key_Backtab:
      if (CPatchMatrix* other = partner()) other->setFocus(Qt::BacktabFocusReason);
      return;
    case Qt::Key_Left:
      m_canvas->moveLineCursor(-1, 0, true);
      // c refers to the shared state, so it shows where moveLineCursor has left the cursor. Right
      // passes the cell's right edge and Down its bottom edge, so that the side the cursor moves
      // towards comes into view.
      ensureCursorVisible(c.cellLeft(c.cursorColumn), c.cellTop(c.cursorRow));
      return;
    case Qt::Key_Up:
      m_canvas->moveLineCursor(0, -1, true);
      ensureCursorVisible(c.cellLeft(c.cursorColumn), c.cellTop(c.cursorRow));
      return;
    case Qt::Key_Right:
      m_canvas->moveLineCursor(1, 0, true);
      ensureCursorVisible(c.cellRight(c.cursorColumn), c.cellTop(c.cursorRow));
      return;
    case Qt::Key_Down:
      m_canvas->moveLineCursor(0, 1, true);
      ensureCursorVisible(c.cellLeft(c.cursorColumn), c.cellBottom(c.cursorRow));
      return;
    default:
      // Ignored keys travel on to the parent widget.
      e->ignore();
      return;
  }
}

bool CPatchMatrix::focusNextPrevChild(bool next) {
  // Shift+Tab reaches keyPressEvent: the partner switch of the insert
  // matrices, nothing for the others.
  if (!next) return false;
  return QWidget::focusNextPrevChild(next);
}

void CPatchMatrix::focusInEvent(QFocusEvent* e) {
  // Takes back the column saved when the focus was lost. The saved column starts at 0, so a matrix
  // that began without a cursor column gets column 0 at its first focus.
  m_common->cursorColumn = m_common->savedCursorColumn;
  m_canvas->moveLineCursor(0, 0, false);
  QWidget::focusInEvent(e);
}

void CPatchMatrix::focusOutEvent(QFocusEvent* e) {
  m_common->savedCursorColumn = m_common->cursorColumn;
  QWidget::focusOutEvent(e);
}

void CPatchMatrix::wheelEvent(QWheelEvent* e) {
  // Over the titles and the corner: both scroll bars follow the wheel.
  const QPoint d = e->angleDelta();
  QScrollBar* h = m_view->horizontalScrollBar();
  QScrollBar* v = m_view->verticalScrollBar();
  // One row with its usual gap. A wheel notch of 120 then moves 120 * 15 / 40 = 45 pixels, three
  // rows of 13-pixel cells. Multiplying before dividing keeps the small deltas of fine wheels from
  // vanishing.
  const int step = m_common->cellSize + 2;
  if (d.y() != 0 && !(e->modifiers() & Qt::ShiftModifier))
    v->setValue(v->value() - d.y() * step / 40);
  else if (d.y() != 0)
    h->setValue(h->value() - d.y() * step / 40);
  if (d.x() != 0) h->setValue(h->value() - d.x() * step / 40);
  e->accept();
}

void CPatchMatrix::resizeEvent(QResizeEvent* e) {
  const CPatchCommon& c = *m_common;
  // The new size reaches the viewport, whose own resize then fits the title views through
  // viewportResizeEvent.
  m_view->resize(qMax(0, width() - (c.rowTitle1Width + c.rowTitle2Width + 7)),
                 qMax(0, height() - (c.colTitleHeight + 2 * c.cellSize + 10)));
  QWidget::resizeEvent(e);
}

void CPatchMatrix::paintEvent(QPaintEvent*) {
  const CPatchCommon& c = *m_common;
  QPainter painter(this);
  const QColor background = palette().color(backgroundRole());
  // Everything the titles and the grid leave free, the corners beside the
  // scroll bars included, is the background.
  painter.fillRect(rect(), background);
  const int w = c.rowTitle1Width + c.rowTitle2Width, cell = c.cellSize, H = c.colTitleHeight;
  painter.setPen(background);
  painter.setBrush(m_colCanvas->backgroundColor());
  painter.drawRect(QRect(QPoint(0, 0), QPoint(w + 3, H + 2 * cell + 7)));
  painter.drawRect(QRect(QPoint(0, 1), QPoint(w + 2, H + 2 * cell + 6)));
  // These lines fill the two-pixel gaps between the title bands and continue them into the corner:
  // 15, 16 and 30, 31 with 13-pixel cells, just after colTitleBottom of bands 0 and 1.
  for (int y : {cell + 2, cell + 3, 2 * cell + 4, 2 * cell + 5}) painter.drawLine(0, y, w + 4, y);
  painter.setBrush(background);
  // Covers the lower left half of the corner with the background, leaving the title colour and the
  // lines in the upper right triangle. It must come last, or the lines would cross the empty half.
  painter.drawPolygon(
      QPolygon({QPoint(1, 1), QPoint(1, H + 2 * cell + 6), QPoint(w + 4, H + 2 * cell + 6)}));
}
