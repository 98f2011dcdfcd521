/*
 * Paints the static frame parts of windows and keeps two of them placed relative to their parent.
 * The panel and the guard each own a filter object that watches the parent for resizes: the guard
 * is moved inside the filter call, while the panel's stretch goes through a queued signal and runs
 * later. The surround panel has a fixed size instead; it draws the current mode's picture and
 * emits a signal from its paint handler.
 */
#include "controls/DecorationPanel.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/data/DecorationArt.h"

namespace {
std::unique_ptr<QPixmap> fromXpm(const char* const* xpm) { return std::make_unique<QPixmap>(xpm); }
}  // namespace

// --------------------------------------------------------------- TParentEater

TParentEater::TParentEater(CDecorationPanel* panel) : QObject(panel), m_panel(panel) {}

// Returning false lets the parent still handle its own event. The unique connection keeps a second
// resize that arrives before the slot has run from adding a second link.
bool TParentEater::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && m_panel && watched == m_panel->parentWidget() &&
      m_panel->alignClient()) {
    // The stretch runs from the event loop, after the parent's resize is done.
    connect(this, &TParentEater::signalParentResize, this, &TParentEater::slotParentResize,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    emit signalParentResize();
  }
  return false;
}

// Reads the parent's size now, not when the resize was seen, so the panel takes the latest one.
// Dropping the connection lets the next resize make it afresh. signalResized goes out even without
// a parent.
void TParentEater::slotParentResize() {
  if (QWidget* parent = m_panel->parentWidget()) m_panel->resize(parent->size());
  disconnect(this, &TParentEater::signalParentResize, this, &TParentEater::slotParentResize);
  emit signalResized();
}

// ----------------------------------------------------------- CDecorationPanel

CDecorationPanel::CDecorationPanel(QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  m_filter = new TParentEater(this);
  // Without a parent there is nothing to follow.
  if (parent) parent->installEventFilter(m_filter);
  connect(m_filter, &TParentEater::signalResized, this, &CDecorationPanel::signalResized);
  setFocusPolicy(Qt::NoFocus);
}

CDecorationPanel::~CDecorationPanel() {
  // m_filter is still alive here: as a child object it is deleted later, by the base class
  // destructor. The same holds in CSwGuard.
  if (parentWidget()) parentWidget()->removeEventFilter(m_filter);
}

void CDecorationPanel::setArea1BGColor(const QColor& c) {
  m_area1 = c;
  update();
}

void CDecorationPanel::setArea2BGColor(const QColor& c) {
  m_area2 = c;
  update();
}

void CDecorationPanel::setArea2visible(bool on) {
  m_area2visible = on;
  update();
}

void CDecorationPanel::setAlignClient(bool on) {
  m_alignClient = on;
  QWidget* parent = parentWidget();
  if (!on || !parent) return;
  // Aligns at once instead of waiting for a resize. Later parent resizes change only the size, so
  // the position is set here. Switching off leaves the geometry as it is.
  move(0, 0);
  resize(parent->size());
}

void CDecorationPanel::setStoreSwVisible(bool on) {
  m_storeSwVisible = on;
  update();
}

QList<int> CDecorationPanel::slotRows() const {
  if (!m_area2visible) return {};
  QList<int> rows{190, 223};
  if (m_storeSwVisible) rows << 115 << 83;
  return rows;
}

void CDecorationPanel::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit mousePressed();
}

void CDecorationPanel::paintEvent(QPaintEvent*) {
  if (!m_header) {
    m_header = fromXpm(NS_DecorationArt::kHeaderTexture);
    m_footer = fromXpm(NS_DecorationArt::kFooterTexture);
  }
  const int W = width(), H = height();
  const int T = kHeaderHeight, B = kFooterHeight;
  QPainter p(this);
  // A QRect made from two points includes both. With W = 300 and H = 200 the main area spans x 0
  // to 243 and y 8 to 190; the column begins at 244 and the footer at 191. Without the column the
  // whole widget is filled and the strips are painted over it.
  const QRect main =
      m_area2visible ? QRect(QPoint(0, T), QPoint(W - 57, H - B - 1)) : QRect(0, 0, W, H);
  p.fillRect(main, m_area1);
  p.fillRect(QRect(0, 0, W, T), QBrush(*m_header));
  // A texture brush tiles from the brush origin, so the origin moves to the footer's top;
  // otherwise the visible slice of the texture would shift with the panel's height.
  p.setBrushOrigin(0, H - B);
  p.fillRect(QRect(0, H - B, W, B), QBrush(*m_footer));
  p.setBrushOrigin(0, 0);
  p.setPen(QColor(0x42, 0x38, 0x29));
  p.drawLine(0, 0, 0, H);
  p.setPen(Qt::black);
  const int edge = m_area2visible ? W - 57 : W - 1;
  p.drawLine(edge, 0, edge, H);
  if (!m_area2visible) return;

  // The three are built together, so m_slot stands for them all; a panel that never shows its
  // column never makes them.
  if (!m_slot) {
    m_slot = fromXpm(NS_DecorationArt::kSwitchSlot);
    m_columnHeader = fromXpm(NS_DecorationArt::kColumnHeaderCorner);
    m_columnFooter = fromXpm(NS_DecorationArt::kColumnFooterCorner);
  }
  const int c = W - kColumnWidth;
  p.fillRect(QRect(QPoint(c, T), QPoint(W - 1, H - B - 1)), m_area2);
  p.drawPixmap(c, 0, *m_columnHeader);
  p.drawPixmap(c, H - B, *m_columnFooter);
  p.setPen(QColor(0x21, 0x24, 0x21));
  p.drawLine(c, T, c, H - B);
  p.drawLine(c + 1, T, c + 1, H - B);
  p.setPen(QColor(0xC6, 0xC3, 0xCE));
  p.drawLine(c + 2, T, c + 2, H - B);
  p.setPen(Qt::black);
  p.drawLine(W - 1, 0, W - 1, H);
  p.drawLine(W - 2, 0, W - 2, H);
  const QWidget* parent = parentWidget();
  // Giving the two right-hand corner pixels the parent's window colour makes those corners look
  // rounded.
  p.setPen(parent ? parent->palette().color(QPalette::Window) : palette().color(QPalette::Window));
  p.drawPoint(W - 1, 0);
  p.drawPoint(W - 1, H - 1);
  for (int row : slotRows()) p.drawPixmap(W - 54, row, *m_slot);
}

// -------------------------------------------------------------- TSwGuardEater

TSwGuardEater::TSwGuardEater(CSwGuard* guard) : QObject(guard), m_guard(guard) {}

bool TSwGuardEater::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && m_guard && watched == m_guard->parentWidget() &&
      (m_guard->anchorRight() || m_guard->anchorBottom()))
    m_guard->moveToAncher();
  return false;
}

// ------------------------------------------------------------------- CSwGuard

CSwGuard::CSwGuard(QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  m_filter = new TSwGuardEater(this);
  if (parent) parent->installEventFilter(m_filter);
  setGuardPix();
}

CSwGuard::~CSwGuard() {
  if (parentWidget()) parentWidget()->removeEventFilter(m_filter);
}

void CSwGuard::setGuardPix() {
  if (m_type == BigGuard) {
    m_image = QPixmap(NS_DecorationArt::kSwitchSlot);
    setMinimumSize(m_image.size());
    setMaximumSize(m_image.size());
  } else {
    // The height is held at 14 while the width may grow. Raising the maximum also undoes the fixed
    // width set for a BigGuard.
    m_image = QPixmap(NS_DecorationArt::kGuardEndCap);
    setMinimumSize(8, 14);
    setMaximumSize(QWIDGETSIZE_MAX, 14);
  }
}

void CSwGuard::moveToAncher() {
  const QWidget* parent = parentWidget();
  if (!parent) return;
  // With a parent 200 wide, a guard 20 wide and a margin of 10, x becomes 170. An axis that is not
  // anchored keeps its current coordinate.
  const int nx = m_anchorRight ? parent->width() - width() - m_anchorMarginRight : x();
  const int ny = m_anchorBottom ? parent->height() - height() - m_anchorMarginBottom : y();
  move(nx, ny);
}

void CSwGuard::setAnchorRight(bool on) {
  m_anchorRight = on;
  moveToAncher();
  update();
}

void CSwGuard::setAnchorBottom(bool on) {
  m_anchorBottom = on;
  moveToAncher();
  update();
}

void CSwGuard::setAnchorMarginRight(int m) {
  m_anchorMarginRight = m;
  moveToAncher();
}

void CSwGuard::setAnchorMarginBottom(int m) {
  m_anchorMarginBottom = m;
  moveToAncher();
}

void CSwGuard::setGuardPixType(SwGuardType type) {
  m_type = type;
  setGuardPix();
  update();
}

void CSwGuard::setSwVisible(bool on) {
  m_swVisible = on;
  setVisible(on);
}

void CSwGuard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (m_type == BigGuard) {
    p.drawPixmap(0, 0, m_image);
    return;
  }
  const int W = width(), H = height();
  p.setPen(QColor(82, 85, 82));
  // The four lines stop one pixel short of the corners, leaving the corner pixels unpainted.
  p.drawLine(1, 0, W - 2, 0);
  p.setPen(Qt::black);
  p.drawLine(1, H - 1, W - 2, H - 1);
  p.drawLine(0, 1, 0, H - 2);
  p.drawLine(W - 1, 1, W - 1, H - 2);
  p.drawPixmap(1, 1, m_image);
  p.drawPixmap(W - 4, 1, m_image);
}

// -------------------------------------------------------------- CSurroundPanel

CSurroundPanel::CSurroundPanel(QWidget* parent, const char* name) : QFrame(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setFrameShape(QFrame::NoFrame);
  setFixedSize(430, 482);
  setFocusPolicy(Qt::ClickFocus);
}

void CSurroundPanel::setSorroundMode(TSorroundMode mode) {
  m_mode = mode;
  update();
}

void CSurroundPanel::setImage(int mode, const QPixmap& p) {
  m_images[mode] = p;
  if (int(m_mode) == mode) update();
}

void CSurroundPanel::changeSurroundMode(int mode) {
  if (mode < 0 || mode > 3) return;
  setSorroundMode(TSorroundMode(mode));
}

void CSurroundPanel::paintEvent(QPaintEvent*) {
  const int mode = int(m_mode);
  if (mode < 0 || mode > 3) return;
  if (!m_images[mode].isNull()) {
    QPainter p(this);
    p.drawPixmap(0, 0, m_images[mode]);
  }
  // Sent on each paint with a valid mode, picture or not, so receivers must expect repeats, and a
  // hidden panel reports nothing. The painter's scope has already ended here.
  emit is61CH(mode == 3);
}
