/*
 * A button that opens a window with a grid of choices and takes the pick back as its selection.
 * Pressing it refreshes the labels and builds a CPopupItem holding one CPopupLabel per choice. A
 * click or a key leads to choose(), which may ask a question first, and customClose() then applies
 * the pick and disposes of the window. Values from the server come in through process(), which
 * moves the selection and the mark in an open window. Signals and questions can delete the button
 * or the window midway, so QPointer guards are tested after such calls.
 */
#include "controls/Popup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "binding/WidgetUtilities.h"
#include "controls/BoundControl.h"
#include "controls/HardwareWidget.h"
#include "controls/PatchNames.h"
#include "controls/PatchQuestion.h"
#include "server/MemAPIBasic.h"
#include "shell/Fonts.h"

namespace NS_Popup {

// The search starts at w itself and climbs the parents; the nearest hardware widget wins, and null
// means there is none.
CHardwareWidget* hardwareOf(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (auto* hw = qobject_cast<CHardwareWidget*>(NS_Binding::Server(p))) return hw;
  return nullptr;
}

}  // namespace NS_Popup

// --------------------------------------------------------------- CPopupLabel

namespace {
// A grid cell's text stands inside the cell's edge line and two clear columns.
constexpr int kCellInset = 3;
}  // namespace

CPopupLabel::CPopupLabel(int index, QWidget* parent) : QPushButton(parent), m_index(index) {
  setStyleSheet(QStringLiteral("border:1px solid black;"));
  // The cells take no focus, so keys reach the window, whose keyPressEvent() moves the highlight.
  setFocusPolicy(Qt::NoFocus);
}

// Derives the hover and selected looks from the settled normal palette, so it must run before one
// of them is shown. darker(200) halves the brightness of the highlight colour for the selected
// cell.
void CPopupLabel::polish() {
  ensurePolished();
  const QPalette normal = palette();
  const QPalette::ColorGroup g = normal.currentColorGroup();
  QPalette hover = normal;
  hover.setColor(QPalette::Button, normal.color(g, QPalette::Highlight));
  hover.setColor(QPalette::ButtonText, normal.color(g, QPalette::HighlightedText));
  QPalette selected = normal;
  selected.setColor(QPalette::Button, normal.color(g, QPalette::Highlight).darker(200));
  selected.setColor(QPalette::ButtonText, normal.color(g, QPalette::BrightText));
  m_palettes[eNormal] = normal;
  m_palettes[eHover] = hover;
  m_palettes[eSelected] = selected;
  m_shown = eNormal;
}

void CPopupLabel::showPalette(EPalette p) {
  if (p == eNone) return;
  m_shown = p;
  update();
}

// Remembers one palette, not a stack: a second push without a pop overwrites the first one saved.
void CPopupLabel::pushPalette(EPalette p) {
  m_previous = m_shown;
  showPalette(p);
}

// The saved palette is cleared after use, so a second pop changes nothing.
void CPopupLabel::popPalette() {
  if (m_previous == eNone) return;
  showPalette(m_previous);
  m_previous = eNone;
}

// Mouse clicks and the Enter and Space keys both end here; the cell hands itself to its window.
void CPopupLabel::customPressed() {
  if (auto* item = qobject_cast<CPopupItem*>(parentWidget())) item->choose(this);
}

void CPopupLabel::enterEvent(QEvent* e) {
  // The pointer moves the same highlight as the arrow keys, so a key pressed next goes on from
  // this cell.
  if (auto* item = qobject_cast<CPopupItem*>(parentWidget())) item->highlight(m_index);
  QPushButton::enterEvent(e);
}

void CPopupLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = paletteOf(m_shown);
  painter.fillRect(rect(), pal.color(QPalette::Active, QPalette::Button));
  painter.setPen(Qt::black);
  // A one-pixel outline extends one pixel past the given size, hence the smaller rectangle.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setPen(pal.color(QPalette::Active, QPalette::ButtonText));
  // Centred from a whole pixel: the dots stay whole.
  const QString shown = drawnText();
  painter.drawText(EditorFonts::wholePixelRect(rect(), Qt::AlignCenter, font(), shown),
                   Qt::AlignCenter, shown);
}

// ---------------------------------------------------------------- CPopupItem

CPopupItem::CPopupItem(CPopup* owner, const QStringList& texts, QWidget* parent)
    : QLabel(parent, Qt::Popup | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint),
      m_texts(texts),
      m_owner(owner) {
  setFrameStyle(QFrame::WinPanel | QFrame::Raised);
  setAlignment(Qt::AlignCenter);
  setMouseTracking(true);
  m_columns = owner ? qBound(1, owner->columnsCount(), int(CPopup::kMaxColumns)) : 1;
  if (owner) m_selected = owner->selection();
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(QMargins());
  if (owner) {
    layout->setContentsMargins(owner->cellMargin(), owner->cellMargin(), owner->cellMargin(),
                               owner->cellMargin());
    layout->setSpacing(owner->cellSpacing());
  }
  if (owner) {
    // A choice too wide for its cell even condensed widens every cell of the grid: a name is
    // fitted, never run to the cell's edge.
    m_cellSize = owner->labelSize();
    // The width only grows during the loop, so later names are fitted to the widened cell. With a
    // cell 80 wide a name has 74 pixels; one that still needs 90 after fitting widens the cells to
    // 96.
    for (const QString& text : m_texts) {
      const EditorFonts::TFittedText shown =
          EditorFonts::fitNameText(owner->font(), text, m_cellSize.width() - 2 * kCellInset);
      const int advance = QFontMetrics(shown.font).horizontalAdvance(shown.text);
      m_cellSize.setWidth(qMax(m_cellSize.width(), advance + 2 * kCellInset));
    }
  }
  initGrouping();
  const int n = m_texts.size();
  m_labels.resize(n);
  const bool grouped = owner && owner->grouping();
  int next = 0;
  for (int size : m_groups) {
    // A group of s choices takes ceil(s / columns) rows; grouped, its
    // choices are spread evenly over them, else the rows are filled.
    int rowsLeft = (size + m_columns - 1) / m_columns;
    int left = size;
    while (rowsLeft > 0 && left > 0) {
      // Five choices in 4 columns take 2 rows: grouped they stand as 3 and 2, otherwise as 4 and
      // 1.
      const int take = grouped ? qMin(m_columns, int(std::ceil(double(left) / double(rowsLeft))))
                               : qMin(m_columns, left);
      // -1 marks a place without a choice, which nextUp() and nextDown() step over.
      QVector<int> row(m_columns, -1);
      for (int c = 0; c < take; ++c) {
        row[c] = next;
        createLabel(next, m_grid.size(), c, layout);
        ++next;
      }
      // The row is added after its cells, because createLabel() was given the grid's size as the
      // number of this row.
      m_grid.push_back(row);
      left -= take;
      --rowsLeft;
    }
  }
  if (CPopupLabel* l = label(m_selected)) l->setSelectedPalette();
}

CPopupItem::~CPopupItem() = default;

void CPopupItem::createLabel(int index, int row, int column, QGridLayout* layout) {
  auto* l = new CPopupLabel(index, this);
  if (m_owner) {
    l->setFixedSize(m_cellSize);
    // A name wider than its cell is drawn condensed while its glyphs stay
    // apart, else without its spaces ("Post Fader" as "PostFader"), two
    // pixels clear of the cell's edge line on each side.
    const EditorFonts::TFittedText shown = EditorFonts::fitNameText(
        m_owner->font(), m_texts[index], m_cellSize.width() - 2 * kCellInset);
    l->setFont(shown.font);
    l->setDrawnText(shown.text);
  }
  // The full name stays as the button's text while the fitted one is drawn. A pick is found again
  // by this text, so the shortened form must not be put here.
  l->setText(m_texts[index]);
  l->polish();
  connect(l, &QPushButton::clicked, l, &CPopupLabel::customPressed);
  layout->addWidget(l, row, column);
  m_labels[index] = l;
}

// Splits the choices into runs whose sizes add up to the list's length. Without grouping there is
// one run of everything, and an empty list has none.
void CPopupItem::initGrouping() {
  m_groups.clear();
  const int n = m_texts.size();
  if (n == 0) return;
  if (!m_owner || !m_owner->grouping()) {
    m_groups.push_back(n);
    return;
  }
  const QList<quint16>& sizes = m_owner->getGroupOverride();
  const int match = m_owner->groupMatchCnt() <= 0 ? 1 : m_owner->groupMatchCnt();
  int size = 0;
  for (int i = 0, g = 0; i < n; ++g) {
    // Past the end of the sizes the last one repeats: 2 and 3 over 9 choices give 2, 3, 3, 1. A
    // size of 0 groups by the shared first letters: with a match length of 2, "In 1", "In 2", "Out
    // 1" give 2 and 1. A run is at least 1 long, so the loop ends.
    if (g < sizes.size()) size = sizes[g];
    // A size past the choices left is cut to them.
    int s = size > 0 ? qMin(size, n - i) : qMax(1, countLabels(m_texts[i].left(match), i));
    m_groups.push_back(s);
    i += s;
  }
}

CPopupLabel* CPopupItem::label(int i) const {
  return i >= 0 && i < m_labels.size() ? m_labels[i] : nullptr;
}

// An unknown text gives the list's length, one past the last index, so the caller has to test the
// range. Of equal texts the first is found.
int CPopupItem::textToNo(const QString& text) const {
  const int i = m_texts.indexOf(text);
  return i < 0 ? m_texts.size() : i;
}

// Counts neighbours from start on and stops at the first text without the prefix; later matches
// belong to another group.
int CPopupItem::countLabels(const QString& text, int start) const {
  int n = 0;
  for (int i = qMax(0, start); i < m_texts.size() && m_texts[i].startsWith(text); ++i) ++n;
  return n;
}

void CPopupItem::findGridPos(int index, int& row, int& column) const {
  for (int r = 0; r < m_grid.size(); ++r)
    for (int c = 0; c < m_grid[r].size(); ++c)
      if (m_grid[r][c] == index) {
        row = r;
        // Rows are filled from the left with consecutive numbers, so the distance to the row's
        // first choice is the column.
        column = index - m_grid[r][0];
        return;
      }
  row = 0;
  column = 0;
}

// Left and right follow the list's order, not the row: they run on across row ends and wrap
// between the first and the last choice.
int CPopupItem::nextLeft(int c) const { return c <= 0 ? m_texts.size() - 1 : c - 1; }

int CPopupItem::nextRight(int c) const { return c < 0 || c >= m_texts.size() - 1 ? 0 : c + 1; }

// Above the top row the search goes on at the bottom of the column to the left. With 5 choices in
// rows of 4, up from 1 gives 4; up from 0 passes the empty place at the lower right and gives 3.
// If as many steps as there are rows find no choice, -1 leaves the highlight where it is.
int CPopupItem::nextUp(int c) const {
  const int rows = m_grid.size();
  if (rows == 0) return 0;
  int row = 0, col = 0;
  findGridPos(c, row, col);
  for (int tries = 0; tries < rows; ++tries) {
    if (--row < 0) {
      row = rows - 1;
      if (--col < 0) col = m_columns - 1;
    }
    const int i = m_grid[row].value(col, -1);
    if (i >= 0) return i;
  }
  return -1;
}

// The mirror of nextUp(): below the last row it goes on at the top of the column to the right. In
// the same grid, down from 4 gives 1.
int CPopupItem::nextDown(int c) const {
  const int rows = m_grid.size();
  if (rows == 0) return 0;
  int row = 0, col = 0;
  findGridPos(c, row, col);
  for (int tries = 0; tries < rows; ++tries) {
    if (++row >= rows) {
      row = 0;
      if (++col >= m_columns) col = 0;
    }
    const int i = m_grid[row].value(col, -1);
    if (i >= 0) return i;
  }
  return -1;
}

void CPopupItem::highlight(int i) {
  CPopupLabel* next = label(i);
  if (!next) return;
  // The old cell gets its palette back before the new one changes, which also keeps the order
  // right when both are the same cell.
  if (CPopupLabel* previous = label(m_highlighted)) previous->popPalette();
  m_highlighted = i;
  next->setHoverPalette();
}

void CPopupItem::popup() {
  // The window overlaps the button's lowest pixel row, so the two stand joined.
  if (m_owner) move(m_owner->mapToGlobal(QPoint(0, m_owner->height() - 1)));
  for (int i = 0; i < m_labels.size(); ++i) {
    if (i == m_selected)
      m_labels[i]->setSelectedPalette();
    else
      m_labels[i]->setNormalPalette();
  }
  show();
  // The window's size and frame are settled once it is shown, so fitting it to the screen comes
  // last.
  adjustPositionToRect();
}

void CPopupItem::keyPressEvent(QKeyEvent* e) {
  // Keys start from the highlighted cell, or from the selected one while nothing is highlighted
  // yet. With neither, Enter chooses nothing.
  const int c = m_highlighted >= 0 ? m_highlighted : m_selected;
  int next = -1;
  bool choose = false;
  switch (e->key()) {
    case Qt::Key_Left:
      next = nextLeft(c);
      break;
    case Qt::Key_Right:
      next = nextRight(c);
      break;
    case Qt::Key_Up:
      next = nextUp(c);
      break;
    case Qt::Key_Down:
      next = nextDown(c);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      next = c;
      choose = true;
      break;
    default:
      break;
  }
  // Choosing can delete this window, so the base class gets the key only if the window still
  // exists.
  QPointer<CPopupItem> self(this);
  if (next >= 0 && next < m_texts.size()) {
    highlight(next);
    if (choose)
      if (CPopupLabel* l = label(next)) l->customPressed();
  }
  if (self) QLabel::keyPressEvent(e);
}

// Turns a choice's text into the value the owner would send; a text the owner has no entry for
// gives 0.
int CPopupItem::chosenValue(const QString& text) const {
  const int i = textToNo(text);
  if (!m_owner || i >= m_owner->count()) return 0;
  return m_owner->calculateValueFromIndex(i);
}

// Writes the question into buffer and returns true if it must be asked. The owner's
// insertOutSource, when set, supplies the current patch in place of the server.
bool CPopupItem::charInsOutPatchConfirm(QString& buffer, int channel, CPopupLabel* label,
                                        TMemAPIBasic* server) const {
  const QString text = label ? label->text() : QString();
  CPopup* owner = m_owner.data();
  if (owner && owner->insertOutSource) {
    QString currentName;
    const int current = owner->insertOutSource(chosenValue(text), currentName);
    return NS_PatchNames::insOutQuestionText(buffer, channel, text, current, currentName,
                                             m_selected);
  }
  return NS_PatchNames::insOutPatchQuestion(buffer, channel, text, chosenValue(text), m_selected,
                                            server);
}

bool CPopupItem::charFxOutPatchConfirm(QString& buffer, int outputIndex, CPopupLabel* label,
                                       TMemAPIBasic* server) const {
  const QString text = label ? label->text() : QString();
  return NS_PatchNames::fxOutPatchQuestion(buffer, outputIndex, text, chosenValue(text), m_selected,
                                           server);
}

// Decides by the owner's confirmKind whether a question comes before the pick. Without an owner
// the window just closes; with an owner but no server the pick is applied unasked.
void CPopupItem::choose(CPopupLabel* label) {
  CPopup* owner = m_owner.data();
  TMemAPIBasic* server = owner ? owner->server() : nullptr;
  if (!owner || !server) {
    customClose(label, owner != nullptr);
    return;
  }
  const int kind = owner->confirmKind;
  const int chosen = textToNo(label->text());
  const bool confirm = NS_PatchQuestion::patchConfirmation(server);
  QString question;
  bool ask = false;
  // Kinds outside 100 to 1000 are applied unasked, among them 2000, which applyPopupItemLabel()
  // treats as a channel change.
  if (kind < 100 || kind > 1000) {
    ask = false;
  } else if (kind == 500) {
    CHardwareWidget* hw = NS_Popup::hardwareOf(owner);
    const int channel = hw ? hw->currentChannel() : -1;
    // The call stands left of the || so that it is not skipped: it fills in the question even when
    // confirm alone already decides to ask.
    ask = charInsOutPatchConfirm(question, channel, label, server) || confirm;
  } else if (kind >= 400 && kind <= 499) {
    // The kind carries the output's index: 412 stands for output 12.
    ask = charFxOutPatchConfirm(question, kind - 400, label, server) || confirm;
  } else {
    // For the remaining kinds, picking the current choice closes the window with no question and
    // no change.
    if (chosen == owner->selection()) {
      customClose(label, false);
      return;
    }
    if (kind == 1000) {
      question = QStringLiteral("Change Surround Mode?");
      // Kind 1000 asks regardless of the confirmation setting, which decides for the other kinds
      // here.
      ask = true;
    } else {
      question = QStringLiteral("Change Patch?");
      ask = confirm;
    }
  }
  if (!ask) {
    customClose(label, true);
    return;
  }
  // A console change may close this window (cancelClose), delete the
  // pressed button or the owner while the question is open.
  QPointer<CPopupItem> self(this);
  QPointer<CPopupLabel> button(label);
  QPointer<CPopup> guardOwner(owner);
  const bool yes = NS_PatchQuestion::ask(server, owner, tr(question.toUtf8().constData()));
  if (!self) return;
  // A yes counts only if the pressed button and the owner both outlived the question; otherwise
  // the window closes without a change.
  customClose(button.data(), yes && button && guardOwner);
}

void CPopupItem::applyPopupItemLabel(CPopupLabel* label) {
  if (!label) return;
  label->setSelectedPalette();
  const int index = m_texts.indexOf(label->text());
  CPopup* owner = m_owner.data();
  if (index < 0 || !owner) return;
  // Stored before the owner is told, because the owner's signals may delete this window.
  m_selected = index;
  if (owner->confirmKind == 2000) {
    // The window's channel selector moves the window's hardware widget.
    if (CHardwareWidget* hw = NS_Popup::hardwareOf(owner->parentWidget()))
      hw->changeChannel(owner->calculateValueFromIndex(index));
  } else {
    owner->setSelection(index);
  }
}

void CPopupItem::customClose(CPopupLabel* label, bool apply) {
  QPointer<CPopupItem> self(this);
  if (apply) applyPopupItemLabel(label);
  // Applying the pick runs foreign code that may have deleted this window already.
  if (!self) return;
  close();
  // Deletion waits for the event loop, since the click handler of one of this window's cells may
  // still be running.
  deleteLater();
}

// Closes without applying anything, so the owner keeps its selection.
void CPopupItem::cancelClose() {
  close();
  deleteLater();
}

void CPopupItem::setPopupParent(CPopup* owner) { m_owner = owner; }

CPopup* CPopupItem::getPopupParent() const { return m_owner.data(); }

void CPopupItem::updateSelected(int index) {
  // The old mark goes first, so an unchanged index ends up selected. An index outside the list
  // leaves no cell marked.
  if (CPopupLabel* old = label(m_selected)) old->setNormalPalette();
  if (CPopupLabel* now = label(index)) now->setSelectedPalette();
  m_selected = index;
}

void CPopupItem::closeEvent(QCloseEvent* e) {
  e->accept();
  if (CPopup* owner = m_owner.data()) {
    // The owner releases the button pressed to open this window.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // Delivered at once: the owner's mouseReleaseEvent() runs before this returns and emits
    // closePopup if the button is enabled.
    QApplication::sendEvent(owner, &release);
  }
}

void CPopupItem::adjustPositionToRect() {
  const QRect g = frameGeometry();
  QScreen* screen = QGuiApplication::screenAt(g.topLeft());
  if (!screen) {
    // The corner lies on no screen (the button is partly off-screen): the nearest one.
    qint64 best = -1;
    for (QScreen* s : QGuiApplication::screens()) {
      const QRect a = s->availableGeometry();
      const qint64 dx = g.left() < a.left() ? a.left() - g.left() : qMax(0, g.left() - a.right());
      const qint64 dy = g.top() < a.top() ? a.top() - g.top() : qMax(0, g.top() - a.bottom());
      // The squared distance is enough for comparing: a corner 30 pixels left of a screen and 40
      // above it gives 900 + 1600 = 2500. The 64-bit type keeps the squares from overflowing.
      const qint64 d = dx * dx + dy * dy;
      if (best < 0 || d < best) {
        best = d;
        screen = s;
      }
    }
  }
  if (!screen) return;
  const QRect a = screen->availableGeometry();
  if (a.contains(g)) return;
  // Finds the move that brings one axis inside the area: a window from 900 to 1100 in an area from
  // 0 to 1023 moves by -77. If the window is larger than the area, the low edge wins, so its top
  // left corner stays visible.
  auto shift = [](int low, int high, int areaLow, int areaHigh) {
    int s = high > areaHigh ? areaHigh - high : (low < areaLow ? areaLow - low : 0);
    if (low + s < areaLow)
      s = areaLow - low;
    else if (high + s > areaHigh)
      s = areaHigh - high;
    return s;
  };
  const int dx = shift(g.left(), g.right(), a.left(), a.right());
  const int dy = shift(g.top(), g.bottom(), a.top(), a.bottom());
  if (dx || dy) move(pos() + QPoint(dx, dy));
}

// -------------------------------------------------------------------- CPopup

CPopup::CPopup(QWidget* parent, const char* name) : QPushButton(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  // The window opens on the press, not on the completed click.
  connect(this, &QPushButton::pressed, this, &CPopup::dynamicPopup);
  setFocusPolicy(Qt::NoFocus);
  setNumDefaultKind(0);
}

// The window is normally a child of the button's parent, so it would outlive the button if not
// deleted here.
CPopup::~CPopup() { delete m_window.data(); }

void CPopup::setLabels(const QString& text) {
  if (text == labels()) return;
  m_labels = text.split(QLatin1Char(';'));
}

// At least one column is needed, because the grid divides by this number.
void CPopup::setColumnsCount(int n) { m_columns = qBound(1, n, int(kMaxColumns)); }

void CPopup::setLabelSize(const QSize& size) {
  m_labelSize = QSize(qBound(1, size.width(), int(kMaxLabelSide)),
                      qBound(1, size.height(), int(kMaxLabelSide)));
}

void CPopup::setCellMargin(int n) { m_cellMargin = qBound(0, n, int(kMaxCellGap)); }

void CPopup::setCellSpacing(int n) { m_cellSpacing = qBound(0, n, int(kMaxCellGap)); }

void CPopup::setButtonTextColor(const QColor& colour) {
  if (colour == m_textColor) return;
  m_textColor = colour;
  update();
}

void CPopup::setGroupOverride(const QString& text) {
  if (text == m_groupOverride) return;
  m_groupOverride = text;
  m_groupSizes.clear();
  // "4;x;-2;70000" gives 4, 0, 0, 65535. An empty text still has one empty part and so gives a
  // single 0.
  for (const QString& part : text.split(QLatin1Char(';'))) {
    bool ok = false;
    const int n = part.trimmed().toInt(&ok);
    // Negative or non-numeric sizes read as 0 (a group by shared prefix).
    m_groupSizes.push_back(quint16(ok && n > 0 ? qMin(n, 65535) : 0));
  }
}

void CPopup::createDynamicStringList() {
  // The signal goes out before the test, so a table id changed by its receiver is loaded in this
  // same call.
  emit updateTableId(m_tableId);
  if (m_tableId > 0 && m_server) {
    QStringList texts;
    m_server->stringTable(m_tableId, texts);
    m_labels = texts;
    // The negative id marks the table as loaded, so the texts are fetched once. Without a server
    // the id stays positive and the next call tries again.
    m_tableId = -m_tableId;
  }
}

// An index outside the list counts as entry 0. With the mapping 0, 1, 3 index 2 gives 3; without a
// mapping the index is the value.
int CPopup::calculateValueFromIndex(int index) const {
  if (m_labels.isEmpty()) return 0;
  if (index < 0 || index >= m_labels.size()) index = 0;
  if (!m_hasMapping) return index;
  if (m_mapping.isEmpty()) return 0;
  if (index >= m_mapping.size()) index = 0;
  return m_mapping[index];
}

// A value missing from the mapping gives -1, and without a mapping the value comes back unchecked,
// so callers must test the range.
int CPopup::indexOfValue(int value) const {
  return m_hasMapping ? m_mapping.indexOf(value) : value;
}

void CPopup::setSelection(int index) {
  // The labels are brought up to date first, because the index is checked against them.
  createDynamicStringList();
  if (index < 0 || index >= m_labels.size() || index == m_selection || !isEnabled()) {
    update();
    return;
  }
  // Stored before the channel changes: the hardware widget's channelChanged signal comes back to
  // this method, and the equal index ends the loop.
  m_selection = index;
  setText(m_labels[index]);
  if (CHardwareWidget* hw = m_hardware.data()) {
    hw->changeChannel(index);
  } else {
    NS_Bound::writeEdit(*this, calculateValueFromIndex(m_selection));
  }
  emit selectionChanged(m_selection);
  emit selectionChanged(m_selection, this);
  update();
}

// Takes a value, not an index, and shows it without writing to the server or sending signals. A
// value without a label leaves the old text standing.
void CPopup::setSelectText(int value) {
  if (!isEnabled()) return;
  m_selection = indexOfValue(value);
  createDynamicStringList();
  if (m_selection >= 0 && m_selection < m_labels.size()) setText(m_labels[m_selection]);
}

void CPopup::removeMenuEntry(int position) {
  createDynamicStringList();
  if (position < 0 || position >= m_labels.size()) return;
  // The first removal starts from a mapping of each index to itself, so the entries left keep
  // their values: of four entries, removing position 1 leaves 0, 2, 3.
  if (!m_hasMapping) {
    m_mapping.clear();
    for (int i = 0; i < m_labels.size(); ++i) m_mapping.push_back(i);
    m_hasMapping = true;
  }
  // The mapping may be shorter than the list (labels set or reloaded since).
  if (position >= m_mapping.size() || !m_mapping.contains(position)) return;
  const int entry = m_mapping[position];
  const QString text = m_labels[position];
  m_mapping.removeOne(entry);
  m_labels.removeOne(text);
}

// Renumbers the mapped values between from and to in list order, starting at base: 0, 2, 3, 5 with
// from 2, to 5, base 10 becomes 0, 10, 11, 12. The labels stay as they are.
void CPopup::reMapping(int from, int to, int base) {
  if (!m_hasMapping || from >= to) return;
  int k = 0;
  for (int i = 0; i < m_mapping.size(); ++i) {
    const int v = m_mapping[i];
    if (v < from || v > to) continue;
    m_mapping[i] = base + k++;
    if (v >= to) break;
  }
}

void CPopup::mappingsDelete() {
  m_hasMapping = false;
  m_mapping.clear();
}

void CPopup::setHardwareProxy(CHardwareWidget* proxy) {
  if (proxy == m_hardware.data()) return;
  // The old widget is disconnected first, so that a single one drives the selection.
  if (CHardwareWidget* old = m_hardware.data())
    disconnect(old, &CHardwareWidget::channelChanged, this, &CPopup::setSelection);
  m_hardware = proxy;
  if (proxy) connect(proxy, &CHardwareWidget::channelChanged, this, &CPopup::setSelection);
}

CHardwareWidget* CPopup::hardwareProxy() const { return m_hardware.data(); }

void CPopup::enabledChange(bool disabled) {
  // The selection itself is kept while the dashes are shown, so enabling brings its label back, or
  // the first label if the selection is outside the list.
  if (disabled) {
    setText(QStringLiteral("---"));
  } else {
    const int i = m_selection >= 0 && m_selection < m_labels.size() ? m_selection : 0;
    setText(i < m_labels.size() ? m_labels[i] : QString());
  }
  update();
}

void CPopup::updateErasePixmapBridge(QPixmap* picture) {
  // The pointer value 1 is a marker for the cached picture, not an address; it must be replaced
  // before the pointer is used.
  if (picture == reinterpret_cast<QPixmap*>(1)) picture = &m_cachedPicture;
  if (picture) {
    NS_Bound::installBackground(this, *picture);
    return;
  }
  // Without a picture the button itself becomes the background texture.
  NS_Bound::installBackground(this, grab());
}

void CPopup::dynamicPopup() {
  // A window still open is removed first, so the button has at most one.
  delete m_window.data();
  createDynamicStringList();
  auto* item = new CPopupItem(this, m_labels, parentWidget() ? parentWidget() : this);
  m_window = item;
  item->setSelectedItem(m_selection);
  item->popup();
}

// Runs for a real release and for the one sent by the closing window, so closePopup can come from
// either.
void CPopup::mouseReleaseEvent(QMouseEvent* e) {
  if (isEnabled()) emit closePopup();
  QPushButton::mouseReleaseEvent(e);
}

// Uses the same width as drawnText() and paintEvent(); all three must agree, or the reported font
// would differ from the painted one.
QFont CPopup::drawingFont() const {
  // A pixel kept free on each side: the text is centred by its advance.
  return EditorFonts::fitNameText(font(), text(), width() - 2).font;
}

QString CPopup::drawnText() const {
  return EditorFonts::fitNameText(font(), text(), width() - 2).text;
}

void CPopup::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const EditorFonts::TFittedText shown = EditorFonts::fitNameText(font(), text(), width() - 2);
  painter.setFont(shown.font);
  painter.fillRect(rect(), palette().brush(palette().currentColorGroup(), backgroundRole()));
  painter.setPen(m_textColor);
  painter.drawText(EditorFonts::wholePixelRect(rect(), Qt::AlignCenter, shown.font, shown.text),
                   Qt::AlignCenter | Qt::TextSingleLine, shown.text);
}

// ------------------------------------------------------------------- binding

void CPopup::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_Bound::TGuard guard(*this);
  NS_Bound::registerKey(*this);
}

void CPopup::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  // With a hardware widget attached its channel drives the selection, so server values are
  // ignored.
  if (m_hardware) return;
  int value = NS_Bound::readValue(*this);
  const NS_Bound::EOutcome outcome =
      NS_Bound::applyOperation(*this, data, operation, value, NS_Bound::eAltKeepsValue);
  if (outcome == NS_Bound::eStop) return;
  QPointer<CPopup> self(this);
  // The server deals in values and the list in indexes; a value the mapping lacks becomes -1,
  // which setSelection() rejects.
  const int index = indexOfValue(value);
  if (outcome == NS_Bound::eShow) {
    NS_Bound::TGuard guard(*this);
    setSelection(index);
  } else {
    setSelection(index);
  }
  // Receivers of the selection signals may have deleted this button, and m_window with it.
  if (!self) return;
  if (CPopupItem* item = m_window.data()) item->updateSelected(index);
}
