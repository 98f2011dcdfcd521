/*
 * Shows one picture of a list, or one horizontal band of the list's first picture, and lets the
 * user choose it from a drop-down menu. Menu picks, stepping calls and values arriving through
 * process all end in setCurrentImage, which hands the index to the binding, resizes, repaints and
 * signals. The menu's check mark is separate state, so callers pair setCurrentImage with check.
 * The menu keeps its owner and sends it a mouse release on closing.
 */
#include "controls/PullDownMenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/BoundControl.h"

// ---------------------------------------------------------------- CMenuObject

CMenuObject::CMenuObject(QWidget* parent, const char* name) : QMenu(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setMouseTracking(true);
}

void CMenuObject::popup(QWidget* owner) {
  m_owner = owner;
  if (!owner) return;
  // A menu is a window of its own and inherits no font: it lists the
  // choices in its owner's face, the window's dot font.
  setFont(owner->font());
  // The menu overlaps the owner's last pixel row: an owner 20 high puts its top at y 19.
  move(owner->mapToGlobal(QPoint(0, owner->height() - 1)));
  show();
  setFocus();
}

void CMenuObject::mouseReleaseEvent(QMouseEvent* e) {
  // The release that ends the press opening the menu lies outside it.
  if (rect().contains(e->pos())) QMenu::mouseReleaseEvent(e);
}

void CMenuObject::mouseMoveEvent(QMouseEvent* e) { QMenu::mouseMoveEvent(e); }

void CMenuObject::closeEvent(QCloseEvent* e) {
  e->accept();
  if (QWidget* owner = m_owner.data()) {
    // The owner sees a release for the press that opened the menu.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event may live on the stack.
    QApplication::sendEvent(owner, &release);
  }
}

// -------------------------------------------------------------- CPullDownMenu

CPullDownMenu::CPullDownMenu(QWidget* parent, const char* name) : QLabel(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  m_popup = new CMenuObject(this, "popup");
  m_popup->hide();
  connect(m_popup, &QMenu::triggered, this, &CPullDownMenu::changedTheMenu);
  setNumDefaultKind(0);
  setUndoEnable(false);
}

// Number of selectable indices: the picture count when there is one band, otherwise the band
// count, however many pictures are loaded.
int CPullDownMenu::limit() const { return bands() == 1 ? m_images.size() : bands(); }

void CPullDownMenu::setImageList(const QString& text) {
  if (text == imageList()) return;
  m_names = text.split(QLatin1Char(';'));
  reload();
}

void CPullDownMenu::setPathPrefix(const QString& prefix) {
  if (prefix == m_prefix) return;
  m_prefix = prefix;
  reload();
}

void CPullDownMenu::reload() {
  m_images = NS_Bound::loadPictures(m_names, m_prefix);
  setCurrentImage(0);
  // Needed because setCurrentImage(0) returns early when index 0 is already current, yet the
  // pictures have changed.
  update();
}

void CPullDownMenu::setMenuItemList(const QString& text) {
  if (text == menuItemList()) return;
  m_items = text.split(QLatin1Char(';'));
  m_popup->clear();
  // Clearing the menu deletes the actions it owns, so the stored pointers must go with them.
  m_actions.clear();
  for (const QString& item : m_items) {
    QAction* a = m_popup->addAction(item);
    a->setCheckable(true);
    m_actions.push_back(a);
  }
  check(0);
  setCurrentImage(0);
}

void CPullDownMenu::setnSubImages(int n) {
  if (n == m_nSubImages) return;
  m_nSubImages = n;
  refreshSize();
}

// Clears every mark before setting one, so at most one item stays checked; an index out of range
// leaves none.
void CPullDownMenu::check(int i) {
  for (QAction* a : m_actions) a->setChecked(false);
  if (i >= 0 && i < int(m_actions.size())) m_actions[size_t(i)]->setChecked(true);
}

int CPullDownMenu::checkedItem() const {
  for (size_t i = 0; i < m_actions.size(); ++i)
    if (m_actions[i]->isChecked()) return int(i);
  return -1;
}

void CPullDownMenu::refreshSize() {
  if (m_images.isEmpty() || m_images.first().isNull()) return;
  const QPixmap& first = m_images.first();
  setFixedSize(first.width(), bands() == 1 ? first.height() : first.height() / bands());
}

// Out-of-range and unchanged indices do nothing. m_current is set before the write and the signal,
// so a nested call with the same index stops at the first line, and receivers of valueChanged
// already see the new index and size.
void CPullDownMenu::setCurrentImage(int i) {
  if (i >= limit() || i < 0 || i == m_current) return;
  m_current = i;
  NS_Bound::writeEdit(*this, i);
  refreshSize();
  update();
  emit valueChanged(i);
}

void CPullDownMenu::indexChanged(int i) {
  if (i < 0 || i >= int(m_actions.size())) return;
  setCurrentImage(i);
  check(i);
}

// Stops at the last index: with 4 choices, 3 stays 3. With none, the result is -1, which
// setCurrentImage ignores.
void CPullDownMenu::incMenu() {
  const int i = qMin(m_current + 1, limit() - 1);
  setCurrentImage(i);
  check(m_current);
}

void CPullDownMenu::decMenu() {
  const int i = qMax(m_current - 1, 0);
  setCurrentImage(i);
  check(m_current);
}

// Steps forward and wraps: with 3 choices, 2 goes to 0.
void CPullDownMenu::toggleImage() {
  setCurrentImage(m_current + 1 >= limit() ? 0 : m_current + 1);
  check(m_current);
}

void CPullDownMenu::changedTheMenu(QAction* action) {
  for (size_t i = 0; i < m_actions.size(); ++i) {
    if (m_actions[i] != action) continue;
    // Qt has already toggled the checkable action, so picking the current item again would leave
    // it unmarked without this call.
    check(int(i));
    setCurrentImage(int(i));
    return;
  }
}

QPixmap CPullDownMenu::currentPicture() const {
  if (bands() == 1)
    return m_current >= 0 && m_current < m_images.size() ? m_images[m_current] : QPixmap();
  if (m_images.isEmpty() || m_images.first().isNull()) return QPixmap();
  const QPixmap& strip = m_images.first();
  // A strip 90 high with 3 bands gives h = 30, so index 2 copies rows 60 to 89.
  const int h = strip.height() / bands();
  return strip.copy(0, m_current * h, strip.width(), h);
}

void CPullDownMenu::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (bands() == 1) {
    if (m_current >= 0 && m_current < m_images.size() && !m_images[m_current].isNull())
      painter.drawPixmap(0, 0, m_images[m_current]);
    return;
  }
  if (m_images.isEmpty() || m_images.first().isNull()) return;
  const QPixmap& strip = m_images.first();
  const int h = strip.height() / bands();
  painter.drawPixmap(QPoint(0, 0), strip, QRect(0, m_current * h, strip.width(), h));
}

void CPullDownMenu::popup() { m_popup->popup(this); }

void CPullDownMenu::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  popup();
}

// ------------------------------------------------------------------- binding

void CPullDownMenu::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_Bound::TGuard guard(*this);
  NS_Bound::registerKey(*this);
}

void CPullDownMenu::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  int value = NS_Bound::readValue(*this);
  const NS_Bound::EOutcome outcome =
      NS_Bound::applyOperation(*this, data, operation, value, NS_Bound::eAltKeepsValue);
  if (outcome == NS_Bound::eStop) return;
  // Values outside the items are ignored.
  if (value < 0 || value >= int(m_actions.size())) return;
  // Both branches make the same calls; only for eShow does the guard span them, and with them the
  // writeEdit inside setCurrentImage.
  if (outcome == NS_Bound::eShow) {
    NS_Bound::TGuard guard(*this);
    check(value);
    setCurrentImage(value);
  } else {
    check(value);
    setCurrentImage(value);
  }
}
