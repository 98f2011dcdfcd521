/*
 * Draws the box's face and runs its pop-up list. Box and list each keep a copy of the current
 * item: setCurrentItem pushes it from box to list, while a choice in the list goes through
 * select() and changed() to selectedProc, which copies it back and emits activated(). The list
 * takes its row height from the owner's height and its row count from half the strip's height, so
 * the strip has to be set before the list is opened.
 */
#include "controls/strip/ComboBoxImages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "shell/Fonts.h"

namespace {
const int kRows = 3;
}

// ------------------------------------------------------------------- popup

ComboPopup::ComboPopup(QWidget* parent, int current)
    : QFrame(parent, Qt::Popup), m_current(current) {
  // Hover marking needs move events while no button is held.
  setMouseTracking(true);
  setFrameStyle(QFrame::WinPanel | QFrame::Raised);
  QPalette own = palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    own.setColor(g, QPalette::BrightText, QColor(kCurrentText));
  setPalette(own);
}

ComboPopup::~ComboPopup() = default;

QStringList ComboPopup::itemTexts() {
  return {QStringLiteral("km/h"), QStringLiteral("m/sec"), QStringLiteral("mph")};
}

QFont ComboPopup::itemFont() {
  return EditorFonts::formFont(QStringLiteral("Orrery Dot Font 3"), 10);
}

QRect ComboPopup::itemRect(int row, const QSize& owner) {
  const int h = owner.height();
  // The corners are inclusive and overlap the next row: row 1 of a 60 x 20 owner runs from (1, 20)
  // to (60, 41).
  return QRect(QPoint(1, row * h), QPoint(owner.width(), row * h + h + 1));
}

int ComboPopup::rowHeight() const { return m_ownerRect.height(); }

void ComboPopup::popup(QWidget* owner) {
  m_owner = owner;
  if (!owner) return;
  m_ownerRect = QRect(0, 0, owner->width(), owner->height());
  // Half the strip is one owner height per item: six frames of 20 pixels give 60, plus 3 for the
  // frame.
  resize(owner->width() + 3, m_strip.height() / 2 + 3);
  move(owner->mapToGlobal(QPoint(0, owner->height() - 1)));
  show();
  // A list opens without a hovered row.
  m_hover = -1;
  // Together with m_markHover this resets what the previous opening left behind, so the first
  // paint shows just the current item.
  m_lastHover = -1;
  m_markHover = false;
  update();
}

// Returns the row under p, or -1 outside the rows or while the owner's height is still zero, which
// would otherwise divide by zero.
int ComboPopup::rowAt(const QPoint& p) const {
  const int h = rowHeight();
  const int count = h > 0 ? (m_strip.height() / 2) / h : 0;
  int row = -1;
  for (int i = 0; i < count; ++i)
    if (QRect(QPoint(0, i * h), QPoint(m_ownerRect.width() - 1, i * h + h - 1)).contains(p))
      row = i;
  return row;
}

void ComboPopup::drawList(QPainter& p, bool markHover) {
  const int h = rowHeight();
  m_count = h > 0 ? (m_strip.height() / 2) / h : 0;
  p.fillRect(QRect(QPoint(1, 1), QPoint(width() - 3, height() - 4)), palette().button());
  const QFont font = itemFont();
  p.setFont(font);
  const QStringList texts = itemTexts();
  for (int i = 0; i < m_count; ++i) {
    const QRect mark(QPoint(1, i * h + 1), QPoint(m_ownerRect.width(), i * h + h - 1));
    QColor text = palette().color(QPalette::ButtonText);
    // The hovered row wins over the current one, so a row that is both gets the plain highlight.
    if (markHover && i == m_hover) {
      p.fillRect(mark, palette().highlight());
      text = palette().color(QPalette::HighlightedText);
    } else if (i == m_current) {
      p.fillRect(mark, palette().color(QPalette::Highlight).darker(200));
      text = palette().color(QPalette::BrightText);
    }
    p.setPen(text);
    // Centred from a whole pixel: the dots stay whole.
    if (i < texts.size())
      p.drawText(EditorFonts::wholePixelRect(itemRect(i, m_ownerRect.size()), Qt::AlignCenter, font,
                                             texts[i]),
                 Qt::AlignCenter, texts[i]);
  }
}

void ComboPopup::redrawing(bool markHover) {
  m_markHover = markHover;
  // Paints at once rather than queuing, because paintEvent sets m_markHover back to true after
  // each paint.
  repaint();
}

// The inner block ends the painter before QFrame::paintEvent opens its own on the same widget; two
// active painters on one widget are not allowed.
void ComboPopup::paintEvent(QPaintEvent* e) {
  {
    QPainter p(this);
    drawList(p, m_markHover);
  }
  m_markHover = true;
  QFrame::paintEvent(e);
}

void ComboPopup::mouseMoveEvent(QMouseEvent* e) {
  m_hover = rowAt(e->pos());
  if (m_hover != m_lastHover) redrawing(true);
  m_lastHover = m_hover;
}

// A row outside 0..2, such as the -1 of a press beside the rows, keeps the current item but still
// emits changed() and closes the list. The owner is checked because it is null until popup() has
// run and after the owner is destroyed.
void ComboPopup::select(int row) {
  // The current item stays one of the items.
  if (row >= 0 && row < kRows) m_current = row;
  if (m_owner) m_owner->update();
  emit changed();
  hide();
  if (m_owner) m_owner->setFocus();
}

void ComboPopup::mousePressEvent(QMouseEvent* e) {
  const int row = rowAt(e->pos());
  if (e->button() == Qt::RightButton) {
    // A right press closes the list beside the rows and does nothing on a row.
    if (row < 0) hide();
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  select(row);
}

void ComboPopup::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape:
      hide();
      return;
    case Qt::Key_Up: {
      const int before = m_hover;
      // Wraps around, also from no hover: at -1, Up goes to row 2 and Down to row 0.
      m_hover = m_hover <= 0 ? kRows - 1 : m_hover - 1;
      if (m_hover != before) redrawing(true);
      return;
    }
    case Qt::Key_Down: {
      const int before = m_hover;
      m_hover = m_hover >= kRows - 1 ? 0 : m_hover + 1;
      if (m_hover != before) redrawing(true);
      return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Without a hovered row the current item stays.
      select(m_hover);
      return;
    default:
      QFrame::keyPressEvent(e);
  }
}

// --------------------------------------------------------------- combo box

CComboBoxImages::CComboBoxImages(QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  // Keys reach the box after a click has given it the focus; Tab does not stop here.
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
  m_popup = new ComboPopup(this, m_current);
  connect(m_popup, SIGNAL(changed()), this, SLOT(selectedProc()));
}

CComboBoxImages::~CComboBoxImages() = default;

void CComboBoxImages::setItemImage(const QPixmap& strip) {
  m_itemImage = strip;
  m_popup->setItemStrip(strip);
}

void CComboBoxImages::setCurrentItem(int item) {
  m_current = item;
  m_popup->setCurrent(item);
  // Only changed() is sent here; activated() is kept for a choice made in the list.
  emit changed();
}

void CComboBoxImages::selectedProc() {
  m_current = m_popup->current();
  emit changed();
  emit activated(m_current);
  update();
}

void CComboBoxImages::paintEvent(QPaintEvent*) {
  if (m_itemImage.isNull()) return;
  QPainter p(this);
  // The widget has to be as high as one frame: item 1 shows frame 3, which at height 20 starts at
  // y = 60.
  p.drawPixmap(0, 0, m_itemImage, 0, faceFrame() * height(), width(), height());
}

void CComboBoxImages::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->pos())) m_popup->popup(this);
}

void CComboBoxImages::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      m_popup->popup(this);
      return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      const int step = e->key() == Qt::Key_Up ? -1 : 1;
      // Unlike the open list, the closed box stops at the ends: Up on item 0 gives qBound(0, -1,
      // 2) = 0.
      const int item = qBound(0, m_popup->current() + step, kRows - 1);
      m_popup->setCurrent(item);
      if (m_popup->owner()) m_popup->select(item);
      return;
    }
    default:
      QWidget::keyPressEvent(e);
  }
}
