/*
 * Shows one of a list of labels on a push button and lets the user pick another from a menu.
 * Labels come from a semicolon-separated text or a server string table, and an optional parallel
 * list gives the value behind each label. A menu choice and a model change both go through
 * setSelection; process raises m_inModelUpdate around its call, so a model change is shown and
 * signalled but neither confirmed nor written back.
 */
#include "windows/mixer/StripPopup.h"

#include <QAction>
#include <QMenu>

#include "controls/BoundControl.h"
#include "controls/HardwareWidget.h"
#include "server/MemAPIBasic.h"
#include "shell/MessageBox.h"

void TStripPopup::setButtonTextColor(const QColor& colour) {
  QPalette pal = palette();
  pal.setColor(QPalette::All, QPalette::ButtonText, colour);
  setPalette(pal);
}

// A positive id marks a table still to be loaded. Negating it, 7 to -7, records the load and keeps
// the number; without a server the table stays due.
void TStripPopup::loadTableIfDue() {
  if (m_tableId <= 0 || !m_server) return;
  QStringList labels;
  m_server->stringTable(m_tableId, labels);
  m_labels = labels;
  m_values.clear();
  m_tableId = -m_tableId;
}

TStripPopup::TStripPopup(QWidget* parent, const char* name) : QPushButton(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QPushButton::clicked, this, &TStripPopup::openList);
}

TStripPopup::~TStripPopup() { cancelOpenList(); }

void TStripPopup::setLabels(const QString& text) {
  if (text.isEmpty()) return;
  m_labels = text.split(QLatin1Char(';'));
  m_values.clear();
  m_current = -1;
}

QList<int> TStripPopup::values() const {
  // An empty value list means that each label's index is its value.
  if (!m_values.isEmpty()) return m_values;
  QList<int> identity;
  for (int i = 0; i < m_labels.size(); ++i) identity << i;
  return identity;
}

void TStripPopup::removeMenuEntry(int v) {
  if (v < 0 || v >= m_labels.size()) return;
  // The values must be written out before an entry goes, or later labels would change meaning:
  // removing 1 from three labels leaves values 0 and 2, so the last label still writes 2.
  if (m_values.isEmpty()) m_values = values();
  const int i = m_values.indexOf(v);
  if (i < 0) return;
  m_values.removeAt(i);
  m_labels.removeAt(i);
  if (m_current == i)
    m_current = -1;
  else if (m_current > i)
    --m_current;
}

// Renumbers the values within first to last consecutively from start, in list order: 0, 2, 3, 5
// with (2, 5, 1) becomes 0, 1, 2, 3.
void TStripPopup::reMapping(int first, int last, int start) {
  if (m_values.isEmpty()) m_values = values();
  int next = start;
  for (int& v : m_values) {
    if (v < first || v > last) continue;
    const int was = v;
    v = next++;
    if (was == last) break;
  }
}

int TStripPopup::calculateValueFromIndex(int i) const {
  const QList<int> v = values();
  if (v.isEmpty()) return 0;
  return (i < 0 || i >= v.size()) ? v.first() : v[i];
}

int TStripPopup::indexOfValue(int value) const {
  if (m_values.isEmpty()) return (value >= 0 && value < m_labels.size()) ? value : -1;
  return m_values.indexOf(value);
}

// Shows a value without writing it or emitting selectionChanged. A value with no label clears the
// current index but leaves the old text.
void TStripPopup::setSelectText(int value) {
  if (!isEnabled()) return;
  loadTableIfDue();
  const int i = indexOfValue(value);
  m_current = i;
  if (i >= 0 && i < m_labels.size()) setText(m_labels[i]);
}

void TStripPopup::setSelection(int index) {
  // The table has to be loaded before the range test, which depends on the number of labels.
  loadTableIfDue();
  if (!isEnabled() || index < 0 || index >= m_labels.size() || index == m_current) return;
  // With no current entry there is nothing to change from, so no question is asked. Refusing
  // returns before the index or text is touched.
  if (!m_inModelUpdate && confirmKind == kConfirmSurroundMode && m_current >= 0) {
    const QString title = m_server ? m_server->componentName() : QString();
    if (NS_Shell::messageBox(QMessageBox::Question, this, title, tr("Change Surround Mode?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes)
      return;
  }
  m_current = index;
  setText(m_labels[index]);
  if (confirmKind == kConfirmChannel) {
    if (!m_inModelUpdate && m_hardware) m_hardware->changeChannel(calculateValueFromIndex(index));
  } else if (!m_inModelUpdate) {
    NS_Bound::writeEdit(*this, calculateValueFromIndex(index));
  }
  emit selectionChanged(index);
}

void TStripPopup::openList() {
  if (m_labels.isEmpty() || isListOpen()) return;
  auto* menu = new QMenu(this);
  // popup() returns at once, so the menu must outlive this call; it deletes itself when closed.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (int i = 0; i < m_labels.size(); ++i) {
    QAction* a = menu->addAction(m_labels[i]);
    a->setCheckable(true);
    a->setChecked(i == m_current);
    connect(a, &QAction::triggered, this, [this, i] { setSelection(i); });
  }
  m_menu = menu;
  menu->popup(mapToGlobal(QPoint(0, height())));
}

void TStripPopup::cancelOpenList() {
  if (QMenu* menu = m_menu.data()) {
    m_menu.clear();
    menu->hide();
    // Deferred deletion lets a menu that is still handling an event finish first.
    menu->deleteLater();
  }
}

void TStripPopup::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_Bound::TGuard guard(*this);
  // The binding's refresh shows the value, with signals unblocked.
  NS_Bound::registerKey(*this);
}

void TStripPopup::process(const UINT8*, int operation, UInt32) {
  if (operation != eProcessChanged) return;
  if (!NS_Bound::enterProcess(*this)) return;
  // A model change takes the path of a choice (selectionChanged is
  // emitted), without writing or asking.
  m_inModelUpdate = true;
  loadTableIfDue();
  // A value with no label leaves no current index, so the next valid selection cannot be dropped
  // as unchanged.
  const int index = indexOfValue(NS_Bound::readValue(*this));
  if (index >= 0)
    setSelection(index);
  else
    m_current = -1;
  m_inModelUpdate = false;
}
