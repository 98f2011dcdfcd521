/*
 * Draws a list whose rows take their titles, protection and patch links from an operator object,
 * chosen by library kind and by whether the list is internal. Mouse, keyboard and drag handlers
 * become operator calls such as store, copy, swap and insert; their status codes come back as
 * message boxes, and the operator's signals redraw or reselect rows. Lists that are not internal
 * also act as a document over a disk store, with file names and a modified flag. setLibTitles
 * creates the operator, so before it runs row queries give empty answers. A drag is shared between
 * lists through one static flag, which each list's timer polls to place its drop marker.
 */
#include "windows/library/LibraryList.h"

#include <QApplication>
#include <QBitmap>
#include <QDataStream>
#include <QDebug>
#include <QDrag>
#include <QFocusEvent>
#include <QIODevice>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>
#include <algorithm>

#include "controls/Popup.h"
#include "server/MemAPIBasic.h"
#include "server/Utilities.h"
#include "shell/MessageBox.h"
#include "stores/LibraryDiskData.h"
#include "stores/LibraryKindTable.h"
#include "windows/library/LibOperator.h"
#include "windows/library/LibraryHost.h"
#include "windows/library/LibraryMarks.h"
#include "windows/library/LibraryPanel.h"

// The walk starts at the parent, so w itself is not considered even if it is a host. A null
// widget, or one with no host above it, gives null, and callers have to test for that.
ILibraryHost* NS_Library::libraryHostOf(const QWidget* w) {
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
    if (auto* host = dynamic_cast<ILibraryHost*>(p)) return host;
  return nullptr;
}

// The position of each text is a contract: translateErrCode, checkRecallStoreTarget and the drop
// code pass bare indices. Index 6, for example, must stay the Gate text and 7 the Comp text, so
// new messages belong at the end, together with a larger kNumMessages.
const char* const CLibraryList::libErrMessage[kNumMessages] = {
    "Read only.",
    "Selected Library is empty.",
    "Protected.",
    "Read only  or  Protected.",
    "Selected Library is empty or Read only.",
    "Different kinds of data.",
    "This channel has no Gate data.",
    "This channel has no Comp data.",
    "Effect is unavailable.",
    "Unsupported Operation : multiple selection swap.",
    "Unsupported Operation : Separated rows cannot be inserted.",
    "Insufficient memory capacity.",
    "No Data to be stored."};

// One flag for all lists, so that the list under the cursor can show a marker even when the drag
// began in another one. dragEnterFrom sets it; a drop, a release or the end of startLibraryDrag
// clears it.
bool CLibraryList::s_dragging = false;

using NS_Utilities::kDocDamaged;
using NS_Utilities::kDocFailed;
using NS_Utilities::kDocSuccess;

namespace {
const QColor kBase(29, 26, 43);
const QColor kText(165, 207, 211);

// Raises the server's open-dialog counter for its lifetime.
class DialogHold {
 public:
  // A null server is accepted and makes the object do nothing, which lets callers pass a host's
  // server without testing it first.
  explicit DialogHold(TMemAPIBasic* s) : m_server(s) {
    if (m_server) m_server->raiseWindowCommandHold();
  }
  ~DialogHold() {
    if (m_server) m_server->lowerWindowCommandHold();
  }
  // A copy would lower the counter a second time for a single raise.
  DialogHold(const DialogHold&) = delete;
  DialogHold& operator=(const DialogHold&) = delete;

 private:
  TMemAPIBasic* m_server;
};

// Takes the busy guard without waiting; released with the object.
class BusyTry {
 public:
  // tryAcquire returns at once, so an operation started while another holds the guard is dropped
  // instead of blocking the user interface thread.
  explicit BusyTry(QSemaphore& s) : m_sem(s), m_taken(s.tryAcquire()) {}
  ~BusyTry() {
    // Released only if it was taken; otherwise a failed attempt would add a permit and let two
    // operations overlap.
    if (m_taken) m_sem.release();
  }
  explicit operator bool() const { return m_taken; }
  BusyTry(const BusyTry&) = delete;
  BusyTry& operator=(const BusyTry&) = delete;

 private:
  QSemaphore& m_sem;
  bool m_taken;
};
}  // namespace

// ================================================================ list item

CLibListItem::CLibListItem(CLibraryList* list, const QString& text)
    : QListWidgetItem(list), m_owner(list), m_text(text) {}

// The title is fetched from the operator on each call; m_text is not consulted, so a change made
// in the library shows without touching the item.
QString CLibListItem::text() const {
  CLibOperatorBasic* op = m_owner ? m_owner->libOperator() : nullptr;
  if (!op) return QString();
  return op->getTitle(op->libraryRowToNumber(m_owner->row(this)));
}

// The lasting write goes through setTitle to the operator, which is where text() reads it back.
void CLibListItem::setText(const QString& text) {
  m_text = text;
  if (m_owner) m_owner->setTitle(this, text);
}

int CLibListItem::width(const QListWidget* list) const {
  return list ? list->viewport()->width() : 0;
}

// Must give the same value as CLibraryList::rowHeight(), because painting uses this one while hit
// testing and the drop marker use the other.
int CLibListItem::height(const QListWidget* list) const {
  return list ? list->fontMetrics().height() + 2 : 0;
}

// The slot is the position counted from the top of the viewport, not the row: with a height of 16,
// slot 3 starts at y = 48 whatever row is there. The result keeps a fixed order of number, title,
// then the two links if shown, and paint() relies on it by index.
QVector<TDrawnText> CLibListItem::drawnTexts(int slot) const {
  const CLibraryList* list = m_owner;
  if (!list) return {};
  CLibOperatorBasic* op = list->libOperator();
  const int row = list->row(this);
  const int h = height(list);
  const int a = slot * h;
  const int iw = list->m_indexWidth;
  const QFont font = list->font();
  // QRect built from two points includes both corners, hence the -1 terms. The extra pixel taken
  // off each side keeps the text clear of the cell's frame.
  const QRect number = QRect(QPoint(0, a), QPoint(iw - 1, a + h - 1)).adjusted(1, 1, -1, -1);
  const QRect title =
      QRect(QPoint(iw, a), QPoint(width(list) - 1, a + h - 1)).adjusted(1, 1, -1, -1);
  const int entry = op ? op->libraryRowToNumber(row) : 0;
  const QString shown = op ? NS_Library::displayTitle(op->getTitle(entry)) : QString();
  QVector<TDrawnText> texts{
      {QString::number(row + list->m_indexOrigin), font, number, Qt::AlignCenter, {}},
      {QLatin1Char(' ') + shown, font, title, Qt::AlignLeft | Qt::AlignVCenter, {}}};
  if (list->m_patchLinkShow) {
    // Link 0 means none and is shown as a dash; other values are shown one lower, so a stored 5
    // reads 4. The pop-up's labels follow the same shift.
    auto linkText = [](int k) { return k == 0 ? QStringLiteral("-") : QString::number(k - 1); };
    const int in = op ? op->getPatchLinkIn(entry) : 0;
    const int out = op ? op->getPatchLinkOut(entry) : 0;
    // The link columns sit at fixed pixels, 258 to 287 and 308 to 337. mousePressEvent tests
    // against the same positions, so moving a column means changing both places.
    texts.append(
        {linkText(in), font, QRect(QPoint(258, a), QPoint(287, a + h - 1)), Qt::AlignCenter, {}});
    texts.append(
        {linkText(out), font, QRect(QPoint(308, a), QPoint(337, a + h - 1)), Qt::AlignCenter, {}});
  }
  // The cell is as high as the font's line, whose top row (accents alone) stays blank in a
  // title: the capitals stand a clear row under the row's top line and two over its bottom
  // one, so that a row reads centred in its cell (one a row higher read as set against the
  // line above, the list's frame over the first row); a descender takes the last two.
  return texts;
}

void CLibListItem::paint(QPainter* painter, int slot) {
  CLibraryList* list = m_owner;
  if (!list || !painter) return;
  CLibOperatorBasic* op = list->libOperator();
  const int row = list->row(this);
  const int h = height(list);
  const int w = width(list);
  const int a = slot * h;
  const int iw = list->m_indexWidth;
  const QPalette& pal = list->palette();
  painter->setFont(list->font());
  QRect number(QPoint(0, a), QPoint(iw - 1, a + h - 1));
  QRect title(QPoint(iw, a), QPoint(w - 1, a + h - 1));
  // Each cell's frame is drawn with the Window colour and filled with Base. A one pixel pen
  // extends drawRect by one pixel to the right and below, which the -1 adjustment takes back.
  painter->setPen(pal.color(QPalette::Window));
  painter->setBrush(pal.color(QPalette::Base));
  painter->drawRect(number.adjusted(0, 0, -1, -1));
  painter->drawRect(title.adjusted(0, 0, -1, -1));
  title.adjust(1, 1, -1, -1);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(pal.color(QPalette::Text));
  const QVector<TDrawnText> texts = drawnTexts(slot);
  drawListedText(*painter, texts[0]);
  drawListedText(*painter, texts[1]);
  const int entry = op ? op->libraryRowToNumber(row) : 0;
  // An empty entry gets no mark. Read-only is tested before protected, so an entry that is both
  // shows the read-only mark, in line with entryState.
  if (op && op->hasValidData(entry)) {
    if (op->isReadOnly(entry))
      painter->drawPixmap(214, a + 1, NS_Library::readOnlyMark());
    else if (op->getProtect(entry))
      painter->drawPixmap(214, a + 1, NS_Library::protectMark());
  }
  for (int i = 2; i < texts.size(); ++i) drawListedText(*painter, texts[i]);
  // The highlight is drawn only on the viewport itself, so rows painted to another device come out
  // without selection.
  if (painter->device() == list->viewport() && isSelected() && list->hasFocus()) {
    // The tint is the XOR of the text and base colours: with the constructor's palette,
    // (165,207,211) and (29,26,43) give (184,213,248). Alpha 80 of 255 leaves the title readable
    // beneath it.
    const QRgb x = pal.color(QPalette::Text).rgb() ^ pal.color(QPalette::Base).rgb();
    QColor fill(x);
    fill.setAlpha(80);
    painter->fillRect(title, fill);
  }
  if (list->m_markerShown) {
    if (list->m_insertMode) {
      painter->setPen(kText);
      // The insertion line lies between two rows, and both draw it: the lower one along its top,
      // the upper one along its bottom. When the drop index equals count() there is no lower row,
      // and the upper one alone shows the line.
      if (row == list->m_dropIndex) {
        painter->drawLine(iw, a, list->width(), a);
        painter->drawLine(iw - 4, a + 2, iw - 2, a);
        painter->drawLine(iw - 4, a + 3, iw - 1, a);
      } else if (row == list->m_dropIndex - 1) {
        const int b = a + h - 1;
        painter->drawLine(iw, b, list->width(), b);
        painter->drawLine(iw - 4, b - 2, iw - 2, b);
        painter->drawLine(iw - 4, b - 3, iw - 1, b);
      }
    } else if (row == list->m_dropIndex) {
      // A drop onto a row shows the cross for a swap and the other mark for a copy. m_swapMode
      // follows the Shift key through dragMoveFrom.
      const QPixmap& mark = list->m_swapMode ? list->m_crossMark : list->m_triMark;
      if (!mark.isNull()) {
        // The mark stands in the number's cell, in the number's colour: the cell is wiped inside
        // its lines first, else the number's strokes beside the mark merge with it into a blot.
        painter->fillRect(number.adjusted(1, 1, -1, -1), pal.color(QPalette::Base));
        // Right-aligned in the number's cell and centred in its height: a mark 8 high in a row of
        // 16 starts (16 - 2 - 8) / 2 + 1 = 4 pixels below the row's top.
        painter->drawPixmap(iw - mark.width() - 1, a + (h - 2 - mark.height()) / 2 + 1, mark);
      }
    }
  }
}

// ================================================================ the list

CLibraryList::CLibraryList(QWidget* parent, const char* name) : QListWidget(parent) {
  setObjectName(name ? QString::fromLatin1(name) : QString());
  // Registers the extension that tabChanged later replaces, at index 0, with the one for the
  // current kind.
  RegisterExtension(QStringLiteral(".HRL"), QStringLiteral("Lib File"));
  // The keyboard state is read through a function object, so that setModifierSource can substitute
  // another source without touching the handlers.
  m_modifierSource = [] { return NS_Utilities::modifierState(); };

  // The editor is a child of the viewport because enterTitleEdit places it with visualItemRect,
  // which answers in viewport coordinates.
  m_titleEdit = new CLibTitleEdit(viewport(), nullptr);
  m_titleEdit->hide();
  resizeTitleEdit();

  QPalette pal = palette();
  pal.setColor(QPalette::Active, QPalette::Base, kBase);
  pal.setColor(QPalette::Active, QPalette::Text, kText);
  pal.setColor(QPalette::Active, QPalette::Highlight, kText);
  pal.setColor(QPalette::Active, QPalette::HighlightedText, kBase);
  pal.setColor(QPalette::Active, QPalette::Window, Qt::black);
  pal.setColor(QPalette::Inactive, QPalette::Base, kBase);
  pal.setColor(QPalette::Inactive, QPalette::Text, kText);
  pal.setColor(QPalette::Inactive, QPalette::Window, Qt::black);
  setPalette(pal);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setAcceptDrops(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Scrolling by item makes the scroll bar's value the number of the top row. rowAtViewport,
  // paintEvent, the pop-up's position and the drop marker all add or subtract it as a row count,
  // so pixel scrolling would break them.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setUniformItemSizes(true);
  // Runs before the pop-up exists; updateItemSizes tests m_popup for that reason.
  setRowNumber(20);

  m_popup = new CPopup(this, nullptr);
  // A label's index is the link value itself: 0 is the dash and index 5 is the label 4. With 34
  // labels the choices cover link values 0 to 33.
  m_popup->setLabels(
      QStringLiteral("-;0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25;26;27;"
                     "28;29;30;31;32"));
  m_popup->setColumnsCount(6);
  m_popup->setLabelSize(QSize(44, 15));
  m_popup->setFlat(true);
  QPalette pp = m_popup->palette();
  pp.setColor(QPalette::Button, kText);
  pp.setColor(QPalette::Window, kText);
  pp.setColor(QPalette::ButtonText, kBase);
  m_popup->setPalette(pp);
  m_popup->setButtonTextColor(kBase);
  m_popup->resize(30, rowHeight());
  m_popup->move(259, 2);
  m_popup->hide();

  // The timer runs for the list's whole life. It is needed in a drag because the marker and the
  // scrolling depend on the cursor's position even when it is outside the list and no drag events
  // arrive here.
  m_timerId = startTimer(kTimerMs);
  connect(m_titleEdit, &CNameEditor::acceptEdit, this, &CLibraryList::editCREnter);
  connect(m_titleEdit, &CNameEditor::abortEdit, this, &CLibraryList::editFocusOut);
  connect(m_popup, QOverload<int>::of(&CPopup::selectionChanged), this,
          &CLibraryList::patchSelected);
  connect(m_popup, &CPopup::closePopup, this, &CLibraryList::closedPatchPopup);
  setFocusPolicy(Qt::ClickFocus);
}

CLibraryList::~CLibraryList() {
  if (m_timerId) killTimer(m_timerId);
}

ILibraryHost* CLibraryList::host() const { return NS_Library::libraryHostOf(this); }

// Uses the component name when a host with a server interface is found, otherwise the title of the
// top-level window.
QString CLibraryList::boxTitle() const {
  ILibraryHost* h = host();
  if (h && h->memAPI()) return h->memAPI()->componentName();
  return window() ? window()->windowTitle() : QString();
}

int CLibraryList::rowHeight() const { return fontMetrics().height() + 2; }

// Adds the top row's number to the slot under the point: with the scroll bar at 5, rows 16 high
// and y = 40, the answer is 5 + 2 = 7. Points outside the viewport and the blank area below the
// last row give -1.
int CLibraryList::rowAtViewport(const QPoint& p) const {
  if (p.y() < 0 || p.x() < 0 || p.x() >= viewport()->width() || p.y() >= viewport()->height())
    return -1;
  const int row = verticalScrollBar()->value() + p.y() / rowHeight();
  return row < count() ? row : -1;
}

// An empty function restores the default source, so modifiers() has something to call.
void CLibraryList::setModifierSource(std::function<Qt::KeyboardModifiers()> source) {
  m_modifierSource = source ? std::move(source) : [] { return NS_Utilities::modifierState(); };
}

Qt::KeyboardModifiers CLibraryList::modifiers() const { return m_modifierSource(); }

void CLibraryList::updateItemSizes() {
  // The width is kept at 1 or more, so that a viewport not yet laid out does not yield an empty
  // size hint.
  const QSize size(std::max(1, viewport()->width()), rowHeight());
  for (int i = 0; i < count(); ++i) item(i)->setSizeHint(size);
  // The patch pop-up covers one row: its height follows the row's, which follows the list's
  // font (set in pixels once the window opens).
  if (m_popup) m_popup->resize(m_popup->width(), rowHeight());
}

// Rebuilds every row; n is held between 0 and 10000. Existing selection and item pointers do not
// survive the call.
void CLibraryList::setRowNumber(int n) {
  n = std::max(0, std::min(n, 10000));
  m_rowNumber = n;
  // Both pointers refer to items that clear() deletes, so they are dropped first.
  m_clicked = nullptr;
  m_previousSelected = nullptr;
  clear();
  // The item's constructor hands the list to QListWidgetItem, which appends the item and gives the
  // list ownership.
  for (int i = 0; i < n; ++i) new CLibListItem(this, QString());
  updateItemSizes();
  if (n > 0) {
    m_clicked = item(0);
    setCurrentRow(0);
  }
}

void CLibraryList::setIndexWidth(int w) {
  m_indexWidth = std::max(0, w);
  viewport()->repaint();
}

void CLibraryList::setIndexOrigin(int o) {
  m_indexOrigin = o;
  viewport()->repaint();
}

void CLibraryList::setTriMarkImg(const QPixmap& p) {
  m_triMark = p;
  // The mask is derived from the image itself, treating the colour at its edges as background, so
  // that only the figure is painted. A null pixmap is left alone and paint() then skips the mark.
  if (!m_triMark.isNull()) m_triMark.setMask(m_triMark.createHeuristicMask(true));
}

void CLibraryList::setCrossMarkImg(const QPixmap& p) {
  m_crossMark = p;
  if (!m_crossMark.isNull()) m_crossMark.setMask(m_crossMark.createHeuristicMask(true));
}

void CLibraryList::setServer(TMemAPIBasic* server) {
  m_server = server;
  // Passes the server on to an operator that already exists; setLibTitles does the same for one
  // created later, so the two calls may come in either order.
  if (m_operator) m_operator->setServer(server);
}

void CLibraryList::setFileData(LibraryDiskData* store) {
  // The old store is disconnected first, otherwise its later changes would still mark this
  // document as modified. It also prevents a double connection when the same store is set again.
  if (m_store) disconnect(m_store, nullptr, this, nullptr);
  m_store = store;
  if (m_operator) m_operator->setFileData(store);
  if (m_store) connect(m_store, &LibraryDiskData::dataChanged, this, &CLibraryList::dirtyDocument);
}

// Replaces the operator for the new kind and wires it to the current server and store. Kinds 1 to
// 8 share one operator class, 11 and 0 have their own, and another kind such as 9 leaves the list
// without one, so its rows draw without titles. m_internal is read here, so it must be set before
// the call.
void CLibraryList::setLibTitles(int kind) {
  m_kind = kind;
  m_operator.reset();
  CLibOperatorBasic* op = nullptr;
  if (kind >= 1 && kind <= 8)
    op = m_internal ? static_cast<CLibOperatorBasic*>(new CLibOperatorIntGen(this, unsigned(kind)))
                    : new CLibOperatorFileGen(this, unsigned(kind));
  else if (kind == 11)
    op = m_internal ? static_cast<CLibOperatorBasic*>(new CLibOperatorIntAmx(this, 11))
                    : new CLibOperatorFileAmx(this, 11);
  else if (kind == 0)
    op = m_internal ? static_cast<CLibOperatorBasic*>(new CLibOperatorIntScene(this, 0))
                    : new CLibOperatorFileScene(this, 0);
  if (op) {
    m_operator.reset(op);
    op->setServer(m_server);
    op->setFileData(m_store);
    connect(op, &CLibOperatorBasic::libraryChanged, this, &CLibraryList::redrawLibrary);
    connect(op, &CLibOperatorBasic::libraryMoved, this, &CLibraryList::updateSelection);
  }
  tabChanged();
}

// Kinds without a case of their own, for example 5 and 11, get a bare dot.
QString CLibraryList::extensionOf(int kind) {
  switch (kind) {
    case 0:
      return QStringLiteral(".HRL");
    case 1:
      return QStringLiteral(".HRH");
    case 2:
      return QStringLiteral(".HRG");
    case 3:
      return QStringLiteral(".HRY");
    case 4:
      return QStringLiteral(".HRQ");
    case 6:
      return QStringLiteral(".HRE");
    case 7:
      return QStringLiteral(".VNR");
    case 8:
      return QStringLiteral(".VNO");
    default:
      return QStringLiteral(".");
  }
}

void CLibraryList::tabChanged() {
  editFocusOut();
  if (!m_internal && m_store) {
    // Makes the disk of this kind the current one; the name, load, save and erase calls on the
    // store that follow all act on the current disk.
    m_store->setCurrentDisk(m_kind);
    ReplaceExtension(0, extensionOf(m_kind));
    newSession();
    emit titleChange(m_store->getCurrentDisplayName());
    // The document takes the disk's file name; its bits stay.
    const bool modified = isModified();
    const bool named = docFlags() & kFlagNamed;
    // Calls the base version by name: the override in this class would write the name back to the
    // store and emit titleChange a second time. The two flags are saved before and restored after,
    // since switching tabs is neither an edit nor a save.
    TDocuSaveLoad::updateDocumentStatus(m_store->getCurrentFilename());
    setModified(modified);
    setNamed(named);
  }
  viewport()->update();
  emit protectChanged();
}

// ---------------------------------------------------------------- per row

bool CLibraryList::lib_HasValidData(int row) {
  // Without an operator, or with a row that validRow turns down, the answer is false. Rows are
  // translated to entry numbers before the operator sees them, here and in the functions below;
  // the two must not be mixed.
  return m_operator && validRow(row) &&
         m_operator->hasValidData(m_operator->libraryRowToNumber(row));
}
bool CLibraryList::lib_IsReadOnly(int row) {
  return m_operator && validRow(row) && m_operator->isReadOnly(m_operator->libraryRowToNumber(row));
}
bool CLibraryList::lib_GetProtect(int row) {
  return m_operator && validRow(row) && m_operator->getProtect(m_operator->libraryRowToNumber(row));
}
QString CLibraryList::lib_GetTitle(int row) {
  if (!m_operator || !validRow(row)) return QString();
  return m_operator->getTitle(m_operator->libraryRowToNumber(row));
}
// A return of 0 stands for success and also for a call that had no operator or no valid row, so it
// does not prove that anything was written.
int CLibraryList::lib_SetTitle(int row, const QString& title) {
  if (!m_operator || !validRow(row)) return 0;
  // The title is brought to exactly 16 characters: a 4 character title gains 12 spaces, and one of
  // 20 loses its last 4.
  return m_operator->setTitle(m_operator->libraryRowToNumber(row),
                              title.leftJustified(16, ' ', true));
}
int CLibraryList::lib_Clear(int row) {
  if (!m_operator || !validRow(row)) return 0;
  return m_operator->clearLibrary(m_operator->libraryRowToNumber(row), false);
}
int CLibraryList::lib_SetProtect(int row, bool on) {
  if (!m_operator || !validRow(row)) return 0;
  return m_operator->setProtect(m_operator->libraryRowToNumber(row), on);
}
int CLibraryList::lib_Store(int row, unsigned) {
  if (!m_operator || !validRow(row)) return 0;
  return m_operator->storeLibrary(m_operator->libraryRowToNumber(row));
}

QString CLibraryList::getTitle(QListWidgetItem* item) {
  // A null item is turned into row -1 and left to the row check; the other item-based functions do
  // the same.
  return lib_GetTitle(item ? row(item) : -1);
}
void CLibraryList::setTitle(QListWidgetItem* item, const QString& title) {
  lib_SetTitle(item ? row(item) : -1, title);
}

// Sums up an entry as 0 for empty, 1 for writable, 2 for protected and 3 for read-only. The order
// of tests matters: emptiness comes first, and an entry both read-only and protected reports 3.
int CLibraryList::entryState(int r) {
  if (!m_operator || !validRow(r)) return 0;
  const int e = m_operator->libraryRowToNumber(r);
  if (!m_operator->hasValidData(e)) return 0;
  if (m_operator->isReadOnly(e)) return 3;
  if (m_operator->getProtect(e)) return 2;
  return 1;
}

int CLibraryList::getItemType(QListWidgetItem* item) { return entryState(item ? row(item) : -1); }

int CLibraryList::getPatchLinkIn(QListWidgetItem* item) {
  const int r = item ? row(item) : -1;
  return m_operator && validRow(r) ? m_operator->getPatchLinkIn(m_operator->libraryRowToNumber(r))
                                   : 0;
}
int CLibraryList::getPatchLinkOut(QListWidgetItem* item) {
  const int r = item ? row(item) : -1;
  return m_operator && validRow(r) ? m_operator->getPatchLinkOut(m_operator->libraryRowToNumber(r))
                                   : 0;
}
// Values outside 0 to 255 are ignored, because the operator takes a quint8 and the conversion
// would otherwise turn 256 into 0.
void CLibraryList::setPatchLinkIn(QListWidgetItem* item, int value) {
  const int r = item ? row(item) : -1;
  if (m_operator && validRow(r) && value >= 0 && value <= 255)
    m_operator->setPatchLinkIn(m_operator->libraryRowToNumber(r), quint8(value));
}
void CLibraryList::setPatchLinkOut(QListWidgetItem* item, int value) {
  const int r = item ? row(item) : -1;
  if (m_operator && validRow(r) && value >= 0 && value <= 255)
    m_operator->setPatchLinkOut(m_operator->libraryRowToNumber(r), quint8(value));
}

// Tells the user why a row cannot be changed, so it suits a direct user action. isTitleEdited
// makes the same decision without a message box.
bool CLibraryList::isEnableChange(QListWidgetItem* item) {
  if (!m_operator) {
    showLibErrMessage(1);
    return false;
  }
  switch (getItemType(item)) {
    case 0:
      showLibErrMessage(1);
      return false;
    case 3:
      showLibErrMessage(0);
      return false;
    case 2:
      showLibErrMessage(2);
      return false;
    default:
      return true;
  }
}

bool CLibraryList::isTitleEdited(QListWidgetItem* item) { return getItemType(item) == 1; }

// ----------------------------------------------------------- selection

void CLibraryList::selectedIndices(const CLibraryList* list, QVector<int>& out) {
  // Appends rows in ascending order without clearing the output. Callers depend on that order when
  // they take first() as the topmost row and last() as the lowest.
  if (!list) return;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) out << i;
}

int CLibraryList::numSelected() const {
  QVector<int> rows;
  selectedIndices(this, rows);
  return rows.size();
}

bool CLibraryList::containsReadableLibrary() {
  QVector<int> rows;
  selectedIndices(this, rows);
  // One row with data is enough. If all selected rows are empty, or none is selected, the user is
  // told that the library is empty.
  for (int r : rows)
    if (entryState(r) != 0) return true;
  showLibErrMessage(1);
  return false;
}

bool CLibraryList::containsReadOnlyLibrary() {
  QVector<int> rows;
  selectedIndices(this, rows);
  // Stops at the first read-only row, so a selection with several of them raises a single box.
  for (int r : rows)
    if (entryState(r) == 3) {
      showLibErrMessage(0);
      return true;
    }
  return false;
}

bool CLibraryList::containsProtectedLibrary() {
  QVector<int> rows;
  selectedIndices(this, rows);
  for (int r : rows)
    if (entryState(r) == 2) {
      showLibErrMessage(2);
      return true;
    }
  return false;
}

// Protection is checked first and ends the test, so a selection holding both kinds of row shows
// one message, not two. Empty rows do not stand in the way.
bool CLibraryList::allOverwritableLibrary() {
  if (containsProtectedLibrary()) return false;
  return !containsReadOnlyLibrary();
}

bool CLibraryList::ensureSingleSelect() {
  // No selection at all passes too; callers that need a row must check for it themselves.
  if (numSelected() <= 1) return true;
  NS_Shell::messageBox(QMessageBox::Critical, this, boxTitle(),
                       QStringLiteral("This operation requires single selection."), QMessageBox::Ok,
                       QMessageBox::Ok);
  return false;
}

bool CLibraryList::getProtectState() {
  QVector<int> rows;
  selectedIndices(this, rows);
  for (int r : rows) {
    const int s = entryState(r);
    // The first selected row that holds data decides for the whole selection: rows that are empty,
    // protected and writable, in that order, give true.
    if (s != 0) return s == 2;
  }
  return false;
}

bool CLibraryList::isContinuouslySelected() const {
  if (count() == 0) return true;
  QVector<int> rows;
  selectedIndices(this, rows);
  if (rows.isEmpty()) return false;
  // The rows are sorted and distinct, so they are gapless exactly when their span equals their
  // number: 3, 4, 5 span 3 and number 3, while 3 and 5 span 3 but number 2.
  return rows.last() - rows.first() + 1 == rows.size();
}

// --------------------------------------------------------------- messages

int CLibraryList::translateErrCode(int status, bool store) {
  // Turns an operator status into an index for libErrMessage. Zero means success and gives no
  // message.
  switch (status) {
    case 0:
      return kNoMessage;
    case kMemNoData:
      // The same status reads differently by direction: when storing there was nothing to store,
      // when recalling the chosen library is empty.
      return store ? 12 : 1;
    case kMemNoRoom:
      return 11;
    case kEffAddOnNotEnabled:
    case kEffNotAvailable:
      return 8;
    case kMemProtected:
      return 2;
    case kMemDifferentKind:
    // Data the console import refuses (checksum, size, version) is named as such.
    case kMemInvalidCheckSum:
    case kMemWrongDataSize:
    case kMemWrongVersion:
      return 5;
    case kMemReadOnly:
      return 0;
    // An unlisted status leaves only a debug line, so a new code needs a case here before the user
    // can see it.
    default:
      qDebug() << "An error occurred by this library operation";
      return kNoMessage;
  }
}

void CLibraryList::showLibErrMessage(int index) {
  // An index outside the table shows nothing, which lets callers pass on a translated status
  // without testing it.
  if (index < 0 || index >= kNumMessages) return;
  NS_Shell::messageBox(QMessageBox::Critical, this, boxTitle(),
                       QString::fromLatin1(libErrMessage[index]), QMessageBox::Ok, QMessageBox::Ok);
}

// Checks that the target has the data the kind needs, returning a message index or kNoMessage.
// Kinds other than 2 and 3 are not restricted here.
int CLibraryList::checkRecallStoreTarget() {
  if (!m_operator || !m_server) return kNoMessage;
  const quint32 t = m_operator->targetModule();
  // The target packs the module in the low 16 bits and the channel in the high 16: 0x00050000 is
  // module 0, channel 5.
  const int module = int(t & 0xFFFF), channel = int(t >> 16);
  // Kind 2 accepts module 0 alone, whereas kind 3 has its channel checked only within module 0 and
  // passes for other modules.
  if (m_kind == 2 && (module != 0 || channel >= m_server->getNumChannels(29))) return 6;
  if (m_kind == 3 && module == 0 && channel >= m_server->getNumChannels(30)) return 7;
  return kNoMessage;
}

// Callers compare the result with QMessageBox::Yes, so another answer counts as a refusal.
int CLibraryList::question(const QString& text) {
  return NS_Shell::messageBox(QMessageBox::Question, this, boxTitle(), text,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                              QMessageBox::No);
}

// -------------------------------------------------------------- operations

void CLibraryList::lib_Store(unsigned) {
  CLibOperatorBasic* op = m_operator.get();
  if (!op) return;
  QVector<int> rows;
  selectedIndices(this, rows);
  if (rows.isEmpty()) return;
  const int refusal = checkRecallStoreTarget();
  if (refusal != kNoMessage) {
    showLibErrMessage(refusal);
    return;
  }
  // Taken after the refusal test, so that the guard is not held while that message box is open.
  BusyTry busy(m_busy);
  if (!busy) return;
  // Changes the list in place from rows to entry numbers, so later uses of rows must not translate
  // them again.
  op->convertID(rows);
  // The macro spans the store and the duplication, so that they form one undo step.
  op->startUndoMacroForReplaceRawData(nullptr);
  int st = op->storeLibrary(rows.first());
  // The data is stored once, into the first entry, and the others are filled from it: for entries
  // 2, 3 and 7, entry 2 is stored and then duplicated. A failed store skips this, since there
  // would be nothing right to spread.
  if (st == 0 && rows.size() >= 2) st = op->duplicateLibrary(op, rows.first(), rows);
  op->endUndoMacroForReplaceRawData(nullptr);
  viewport()->update();
  if (st) showLibErrMessage(translateErrCode(st, true));
}

// Works on the given row, not on the selection. The mask goes to the operator unchanged.
void CLibraryList::lib_Recall(int row, unsigned mask) {
  CLibOperatorBasic* op = m_operator.get();
  if (!op || !validRow(row)) return;
  const int refusal = checkRecallStoreTarget();
  if (refusal != kNoMessage) {
    showLibErrMessage(refusal);
    return;
  }
  BusyTry busy(m_busy);
  if (!busy) return;
  const int st = op->recallLibrary(op->libraryRowToNumber(row), mask);
  if (st) showLibErrMessage(translateErrCode(st, false));
}

void CLibraryList::lib_Clear() {
  CLibOperatorBasic* op = m_operator.get();
  if (!op) return;
  BusyTry busy(m_busy);
  if (!busy) return;
  QVector<int> rows;
  selectedIndices(this, rows);
  op->startUndoMacroForReplaceRawData(nullptr);
  // The status of each clear is not examined, so a failure on one entry does not stop the rest and
  // raises no message.
  for (int r : rows) op->clearLibrary(op->libraryRowToNumber(r), false);
  op->endUndoMacroForReplaceRawData(nullptr);
  viewport()->update();
}

void CLibraryList::lib_SetProtect(bool on) {
  CLibOperatorBasic* op = m_operator.get();
  if (!op) return;
  BusyTry busy(m_busy);
  if (!busy) return;
  QVector<int> rows;
  selectedIndices(this, rows);
  // Protection changes are grouped by the store's own macro, not the operator's. Without a store
  // they are still applied, just not grouped.
  if (m_store) m_store->startUndoMacro();
  for (int r : rows) op->setProtect(op->libraryRowToNumber(r), on);
  if (m_store) m_store->endUndoMacro();
  viewport()->update();
}

void CLibraryList::lib_Undo() {
  // Tested before the guard is taken, so a call with nothing to undo leaves both lists alone.
  if (!m_store || !m_store->hasUndo()) return;
  BusyTry busy(m_busy);
  if (!busy) return;
  m_store->UndoCurrentDisk();
  viewport()->update();
  if (CLibraryList* p = partner()) p->viewport()->update();
}

// ------------------------------------------------------------ title editing

void CLibraryList::resizeTitleEdit() {
  m_titleEdit->resize(std::max(0, viewport()->width() - m_indexWidth - 2), fontMetrics().height());
}

void CLibraryList::enterTitleEdit(QListWidgetItem* it) {
  ILibraryHost* h = host();
  // The server interface can rule out actions for the moment; the editor then does not open and
  // the click has no further effect.
  if (!h || !h->memAPI() || !h->memAPI()->actionPossible()) return;
  if (!dynamic_cast<CLibListItem*>(it)) return;
  const QRect r = visualItemRect(it);
  m_titleEdit->resize(r.size());
  m_titleEdit->move(r.left() + m_indexWidth + 2, r.top() + 2);
  m_titleEdit->show();
  // Filled with the same display form that paint() draws, so the text does not change as the
  // editor opens.
  m_titleEdit->setText(NS_Library::displayTitle(getTitle(it)));
  m_titleEdit->selectAll();
  m_titleEdit->setFocus();
}

void CLibraryList::focusOut(QListWidgetItem* it) {
  // Hiding the editor takes its focus away, which can lead back into this function. The property
  // marks that the ending is in progress, so the title is not written twice.
  if (!m_titleEdit->isVisible() || m_titleEdit->property("ending").toBool()) return;
  m_titleEdit->setProperty("ending", true);
  if (it && currentRow() >= 0) static_cast<CLibListItem*>(it)->setText(m_titleEdit->text());
  // Read before hide(), which drops the focus. The list takes focus back only from its own editor,
  // so a click on another control keeps the focus there.
  const bool hadFocus = m_titleEdit->hasFocus();
  m_titleEdit->hide();
  if (hadFocus) setFocus();
  m_titleEdit->setProperty("ending", false);
  viewport()->update();
}

// m_clicked is the row on which mouseReleaseEvent opened the editor.
void CLibraryList::editCREnter() { focusOut(m_clicked); }

void CLibraryList::editFocusOut() {
  QVector<int> rows;
  selectedIndices(this, rows);
  if (!rows.isEmpty()) focusOut(item(rows.first()));
}

// -------------------------------------------------------------- popup

void CLibraryList::patchSelected(int value) {
  if (!m_clicked) return;
  // mousePressEvent recorded in m_popupInput which column was pressed; the pop-up itself serves
  // both.
  if (m_popupInput)
    setPatchLinkIn(m_clicked, value);
  else
    setPatchLinkOut(m_clicked, value);
  viewport()->update();
}

void CLibraryList::closedPatchPopup() {
  if (m_popup->isVisible()) m_popup->hide();
}

// --------------------------------------------------- reactions to the operator

void CLibraryList::redrawLibrary(int r) {
  // The protect state shown elsewhere depends on the current row, so changes to other rows need
  // just the repaint.
  if (r == currentRow()) emit protectChanged();
  viewport()->update();
}

// Selects n rows from r and leaves the last one current. The partner's selection is cleared too,
// so that one list of the pair at most holds a selection.
void CLibraryList::updateSelection(int r, int n) {
  if (!validRow(r) || n <= 0) return;
  // Cut to the rows that exist: with 20 rows, r = 18 and n = 5 select two.
  n = std::min(n, count() - r);
  if (CLibraryList* p = partner()) p->clearSelection();
  clearSelection();
  // NoUpdate moves the current index without altering the selection, which the loop below builds
  // row by row.
  selectionModel()->setCurrentIndex(model()->index(r, 0), QItemSelectionModel::NoUpdate);
  for (int i = r; i < r + n; ++i) item(i)->setSelected(true);
  selectionModel()->setCurrentIndex(model()->index(r + n - 1, 0), QItemSelectionModel::NoUpdate);
  setFocus();
  viewport()->update();
}

// ------------------------------------------------------------------- events

void CLibraryList::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !viewport()->rect().contains(e->pos())) {
    QListWidget::mousePressEvent(e);
    return;
  }
  // A press only arms a possible drag; mouseMoveEvent decides whether it becomes one, and
  // mouseReleaseEvent treats it as a click if it did not.
  m_pressPending = true;
  m_pressPos = e->pos();
  if (m_patchLinkShow) {
    const int r = rowAtViewport(e->pos());
    if (r < 0) return;
    m_clicked = item(r);
    const int x = e->pos().x();
    // Presses from x = 258 on belong to the link columns. For a row that cannot be changed
    // isEnableChange shows the reason, and the press then goes on as an ordinary one.
    if (x >= 258 && isEnableChange(m_clicked)) {
      // 297 lies midway between the end of the first column at 287 and the start of the second at
      // 308, so the gap is shared between them.
      m_popupInput = x <= 297;
      const int top = (r - verticalScrollBar()->value()) * rowHeight();
      m_popup->move(m_popupInput ? 259 : 309, top + 2);
      m_popup->resize(m_popup->width(), rowHeight());
      const int link = m_popupInput ? getPatchLinkIn(m_clicked) : getPatchLinkOut(m_clicked);
      // A stored link may exceed the labels: 40 against 34 labels selects -1, meaning no label.
      m_popup->setSelectText(link < m_popup->count() ? link : -1);
      m_popup->show();
      m_popup->dynamicPopup();
      if (!m_popupInput) {
        // The press in the second column is completed at once with a release built from the same
        // event. This clears m_pressPending, so that moving over the open pop-up does not start a
        // drag.
        QMouseEvent release(QEvent::MouseButtonRelease, e->localPos(), e->windowPos(),
                            e->screenPos(), Qt::LeftButton, Qt::NoButton, e->modifiers());
        mouseReleaseEvent(&release);
        return;
      }
    }
  }
  QListWidget::mousePressEvent(e);
}

void CLibraryList::mouseReleaseEvent(QMouseEvent* e) {
  // A release counts as a click only if a press is still pending; after a drag or a double click
  // it goes straight to the base class.
  if (e->button() != Qt::LeftButton || !viewport()->rect().contains(e->pos()) || !m_pressPending) {
    QListWidget::mouseReleaseEvent(e);
    return;
  }
  m_pressPending = false;
  s_dragging = false;
  const int r = rowAtViewport(e->pos());
  if (r < 0) return;
  m_clicked = item(r);
  const Qt::KeyboardModifiers mods = modifiers();
  // The title editor opens on the second click: the first click's release stores the row in
  // m_previousSelected, and a later one on the same row finds it there. It also needs a single
  // selection, no Shift or Ctrl, a place left of the link columns and a writable entry.
  if (numSelected() == 1 && (!m_patchLinkShow || e->pos().x() < 258) &&
      m_clicked == m_previousSelected && !(mods & (Qt::ShiftModifier | Qt::ControlModifier)) &&
      isTitleEdited(m_clicked))
    enterTitleEdit(m_clicked);
  m_previousSelected = m_clicked->isSelected() ? m_clicked : nullptr;
  QListWidget::mouseReleaseEvent(e);
}

void CLibraryList::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && viewport()->rect().contains(e->pos())) {
    // Disarms the press, so that the release ending a double click does not open the title editor.
    m_pressPending = false;
    s_dragging = false;
  }
  QListWidget::mouseDoubleClickEvent(e);
}

void CLibraryList::mouseMoveEvent(QMouseEvent* e) {
  if (m_pressPending) {
    const QPoint d = e->pos() - m_pressPos;
    // Movement of 3 pixels in either direction starts the drag; 2 is still taken as a click.
    if (std::abs(d.x()) > 2 || std::abs(d.y()) >= 3) startLibraryDrag();
    // While a press is pending the base class does not see the movement, which keeps it from
    // extending the selection by dragging.
    return;
  }
  QListWidget::mouseMoveEvent(e);
}

void CLibraryList::startLibraryDrag() {
  ILibraryHost* h = host();
  {
    // The hold covers the drag alone; the inner block ends it before the flags are reset.
    DialogHold hold(h ? h->memAPI() : nullptr);
    // A runner, if set, takes the place of Qt's drag loop.
    if (m_dragRunner) {
      m_dragRunner(this);
    } else {
      auto* drag = new QDrag(this);
      auto* data = new QMimeData;
      data->setText(QString(""));
      drag->setMimeData(data);
      // exec() returns once the drag has ended, with or without a drop.
      drag->exec(Qt::MoveAction);
    }
  }
  // Cleared here as well because a drag that ends outside the lists brings no dropFrom call, and
  // the timers would go on showing markers.
  s_dragging = false;
  m_pressPending = false;
}

void CLibraryList::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    // Swallowed, so that the base class does not change the selection with the space bar.
    case Qt::Key_Space:
      return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
      // With two lists in a pair, left and right both lead to the other one. The key is consumed
      // even when there is no partner.
      if (CLibraryList* p = partner()) p->setFocus(Qt::OtherFocusReason);
      return;
    default:
      QListWidget::keyPressEvent(e);
  }
}

bool CLibraryList::event(QEvent* e) {
  // Tab goes to the partner list, not along the focus chain.
  if (e->type() == QEvent::KeyPress) {
    // QWidget::event uses Tab to move the focus before keyPressEvent would see it, so the key has
    // to be caught at this level.
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QListWidget::event(e);
}

void CLibraryList::focusInEvent(QFocusEvent* e) {
  emit getFocus(true);
  QListWidget::focusInEvent(e);
}

void CLibraryList::focusOutEvent(QFocusEvent* e) {
  emit getFocus(false);
  QListWidget::focusOutEvent(e);
}

void CLibraryList::paintEvent(QPaintEvent*) {
  QVector<int> rows;
  selectedIndices(this, rows);
  if (!rows.isEmpty() && hasFocus()) {
    // Only the list in the right-hand panel drives the protect control, and only while it has the
    // focus. The first selected row decides the state.
    auto* panel = qobject_cast<CLibraryPanel*>(parentWidget());
    if (panel && panel->objectName() == QLatin1String("librarypanel_right"))
      panel->emitUpdateProtectControl(entryState(rows.first()) == 2);
  }
  QPainter painter(viewport());
  const int v = std::max(0, verticalScrollBar()->value());
  const int h = rowHeight();
  const int bottom = viewport()->height();
  // A row cut off at the bottom is painted too: with a height of 100 and rows of 16, slot 6 starts
  // at 96 and is drawn, making 7 rows.
  for (int j = 0; v + j < count() && j * h < bottom; ++j)
    static_cast<CLibListItem*>(item(v + j))->paint(&painter, j);
}

QVector<TDrawnText> CLibraryList::drawnTexts() const {
  // The rows the viewport shows whole, in the list's coordinates.
  QVector<TDrawnText> texts;
  const int v = std::max(0, verticalScrollBar()->value());
  const int h = rowHeight();
  // The rows' texts are in viewport coordinates; this shift adds the viewport's offset inside the
  // list's frame.
  const QTransform toList = QTransform::fromTranslate(viewport()->x(), viewport()->y());
  // Counts whole rows only, unlike paintEvent: a height of 100 with rows of 16 gives 6 rows.
  for (int j = 0; v + j < count() && (j + 1) * h <= viewport()->height(); ++j)
    for (TDrawnText t : static_cast<const CLibListItem*>(item(v + j))->drawnTexts(j)) {
      t.transform = toList;
      texts << t;
    }
  return texts;
}

void CLibraryList::resizeEvent(QResizeEvent* e) {
  viewport()->update();
  QListWidget::resizeEvent(e);
  updateItemSizes();
  resizeTitleEdit();
  viewport()->update();
}

void CLibraryList::timerEvent(QTimerEvent* e) {
  // Other timers belong to the base class and must reach it.
  if (e->timerId() != m_timerId) {
    QListWidget::timerEvent(e);
    return;
  }
  if (!s_dragging) {
    m_markerShown = false;
    return;
  }
  timerTick(mapFromGlobal(QCursor::pos()));
}

// Takes the cursor in the list's coordinates, not the viewport's. It finds the drop row and mode,
// which paint() uses for the marker and dropFrom for the drop.
void CLibraryList::timerTick(const QPoint& pos) {
  if (!s_dragging) {
    m_markerShown = false;
    return;
  }
  const QPoint vp = viewport()->mapFrom(this, pos);
  const int r = rowAtViewport(vp);
  if (r < 0) {
    if (m_markerShown) {
      viewport()->update();
      m_markerShown = false;
      // No row has this index, so the next tick over a row counts as a change and draws the marker
      // again.
      m_prevDropIndex = -1;
    }
  } else if (viewport()->rect().contains(vp)) {
    m_dropIndex = r;
    const int state = entryState(r);
    const bool allowed = state != 3;
    const int h = rowHeight();
    const int top = (r - verticalScrollBar()->value()) * h;
    m_insertMode = false;
    // Inserting is offered only within the same list. In a row 16 high, offsets 0 to 2 insert
    // above it, 13 to 15 below it, and 3 to 12 mean a drop onto the row.
    if (m_ownDrop) {
      if (vp.y() - top < 3) {
        m_insertMode = true;
      } else if (top + h - 1 - vp.y() <= 2) {
        m_insertMode = true;
        // Below the last row this becomes count(), a valid insertion point though not a valid row.
        m_dropIndex = r + 1;
      }
    }
    // Repaints only when the mode or the place has changed, not on each tick.
    if (m_insertMode != m_prevInsertMode || m_dropIndex != m_prevDropIndex) {
      m_markerShown = false;
      viewport()->update();
      // Read-only rows show no marker. Protected rows show one only for an insertion, which goes
      // beside the row and not over it.
      if (allowed && (state != 2 || m_insertMode)) {
        m_markerShown = true;
        viewport()->update();
      }
      m_prevInsertMode = m_insertMode;
      m_prevDropIndex = m_dropIndex;
    }
  }
  QScrollBar* bar = verticalScrollBar();
  // With the cursor above or below the list but within its width, each tick scrolls by one step,
  // which lets a drag reach hidden rows.
  if (bar->isVisible() && pos.x() > 0 && pos.x() < width() - 1) {
    if (pos.y() < 0)
      bar->setValue(bar->value() - bar->singleStep());
    else if (pos.y() > height() - 1)
      bar->setValue(bar->value() + bar->singleStep());
  }
}

void CLibraryList::eraseInsMark() {
  m_pressPending = false;
  m_markerShown = false;
  m_prevDropIndex = -1;
}

bool CLibraryList::acceptsDragFrom(const QWidget* source, const QPoint& pos) const {
  // A source is accepted when its grandparent widget is this list's too, so lists in sibling
  // panels can exchange rows and a list accepts its own drag. Missing parents mean refusal.
  if (!source || !source->parentWidget() || !parentWidget()) return false;
  const QWidget* g = parentWidget()->parentWidget();
  return g && source->parentWidget()->parentWidget() == g && viewport()->rect().contains(pos);
}

bool CLibraryList::dragEnterFrom(QWidget* source, const QPoint& pos) {
  if (!acceptsDragFrom(source, pos)) return false;
  m_ownDrop = source == this;
  s_dragging = true;
  return true;
}

bool CLibraryList::dragMoveFrom(QWidget* source, const QPoint& pos) {
  if (!acceptsDragFrom(source, pos)) {
    m_markerShown = false;
    return false;
  }
  m_ownDrop = source == this;
  // Read again on each move, so Shift may be pressed or let go during the drag; the state at the
  // last move applies to the drop.
  m_swapMode = modifiers() & Qt::ShiftModifier;
  return true;
}

void CLibraryList::dragLeave() { eraseInsMark(); }

void CLibraryList::dropFrom(QWidget* source, const QPoint& pos) {
  // The marker state is cleared before the checks, so that a refused drop leaves no trace.
  // m_insertMode and m_dropIndex are kept, because the drop below still needs them.
  m_ownDrop = source == this;
  m_pressPending = false;
  m_markerShown = false;
  m_prevDropIndex = -1;
  s_dragging = false;
  viewport()->update();
  if (!source || !source->parentWidget() || !parentWidget() || !parentWidget()->parentWidget() ||
      source->parentWidget()->parentWidget() != parentWidget()->parentWidget())
    return;
  const int target = rowAtViewport(pos);
  if (target < 0) return;
  BusyTry busy(m_busy);
  if (!busy) return;
  // The mode comes from the last timer tick, while the target row of a copy or swap comes from the
  // drop position.
  if (m_insertMode)
    dropInsert();
  else
    dropSwapCopy(qobject_cast<CLibraryList*>(source), target);
}

void CLibraryList::dropInsert() {
  if (!m_ownDrop || !m_operator) return;
  ILibraryHost* h = host();
  if (!h || !h->memAPI() || !h->memAPI()->actionPossible()) return;
  // The operator moves one block given by its start and length, which a selection with gaps cannot
  // be expressed as.
  if (!isContinuouslySelected()) {
    showLibErrMessage(10);
    return;
  }
  QVector<int> rows;
  selectedIndices(this, rows);
  if (rows.isEmpty()) return;
  const int f = rows.first(), n = rows.size();
  // Dropping the block on itself or at either edge would change nothing: rows 4 to 6 ignore drop
  // indices 4 to 7.
  if (m_dropIndex >= f && m_dropIndex <= f + n) return;
  if (m_dropIndex < 0 || m_dropIndex > count()) return;
  const int from = m_operator->libraryRowToNumber(f);
  // m_dropIndex may equal count(), so the operator must be able to translate one row past the end.
  const int to = m_operator->libraryRowToNumber(m_dropIndex);
  if (m_operator->checkInsertLibrary(from, to, n) != 0) {
    showLibErrMessage(0);
    return;
  }
  m_operator->insertLibrary(from, to, n);
  viewport()->update();
}

void CLibraryList::dropSwapCopy(CLibraryList* source, int t) {
  CLibraryList* src = m_ownDrop ? this : partner();
  // A source that is not a CLibraryList arrives here as null and is not compared; a list other
  // than the expected one is turned away.
  if (!src || (source && source != src)) return;
  ILibraryHost* h = host();
  if (!h || !h->memAPI() || !h->memAPI()->actionPossible()) return;
  CLibOperatorBasic* op = m_operator.get();
  CLibOperatorBasic* srcOp = src->libOperator();
  if (!op || !srcOp) return;
  const int target = op->libraryRowToNumber(t);
  QVector<int> srcRows;
  selectedIndices(src, srcRows);
  // The rows are kept beside the converted entries, because the comparison with t below is between
  // rows. The source's own operator does the conversion, as its numbering applies.
  QVector<int> entries = srcRows;
  srcOp->convertID(entries);
  int check;
  if (m_swapMode) {
    if (srcRows.size() != 1) {
      showLibErrMessage(9);
      return;
    }
    // Dropping on the selected row itself would swap an entry with itself.
    if (m_ownDrop && srcRows.first() == t) return;
    check = op->checkSwapLibrary(srcOp, entries.first(), target);
  } else {
    if (srcRows.isEmpty()) return;
    if (m_ownDrop && srcRows.first() == t) return;
    check = op->checkCopyLibrary(entries, target);
  }
  switch (check) {
    case 0:
      // Copies alone are confirmed, and only if this preference is not zero; a swap goes ahead
      // without a question.
      if (!m_swapMode && m_server && m_server->preferences().getProperty(7).toInt() != 0 &&
          question(QStringLiteral("Storing - Are you sure ?")) != QMessageBox::Yes)
        return;
      break;
    // The answer for more entries than fit from the target on. The user may go ahead with a
    // shortened list.
    case -1: {
      if (question(QStringLiteral("Too many rows are selected. - Storing anyway ?")) !=
          QMessageBox::Yes)
        return;
      // The first check answered -1 and so did not report on protection, which is why it is tested
      // separately before anything is written.
      const int again = op->checkROnlyOrPro(entries, target);
      if (again == kMemReadOnly || again == kMemProtected) {
        showLibErrMessage(3);
        return;
      }
      op->limitNumCopyLibrary(entries, target);
      break;
    }
    case kMemReadOnly:
    case kMemProtected:
    case kMemNoRoom:
      showLibErrMessage(translateErrCode(check, false));
      return;
    // Other codes end the drop without a message.
    default:
      return;
  }
  const int st = m_swapMode ? op->swapLibrary(srcOp, entries.first(), target)
                            : op->copyLibrary(srcOp, entries, target);
  viewport()->update();
  // The source may be the partner list, and a swap changes its entries too.
  src->viewport()->update();
  if (st) showLibErrMessage(translateErrCode(st, false));
}

void CLibraryList::dragEnterEvent(QDragEnterEvent* e) {
  QWidget* source = qobject_cast<QWidget*>(e->source());
  // dragEnterFrom stands first because it also sets m_ownDrop and s_dragging, which must happen
  // whatever the mime data holds.
  if (dragEnterFrom(source, e->pos()) && e->mimeData()->hasText()) e->acceptProposedAction();
}

void CLibraryList::dragMoveEvent(QDragMoveEvent* e) {
  QWidget* source = qobject_cast<QWidget*>(e->source());
  if (dragMoveFrom(source, e->pos()) && e->mimeData()->hasText())
    e->acceptProposedAction();
  else
    e->ignore();
}

void CLibraryList::dragLeaveEvent(QDragLeaveEvent*) { dragLeave(); }

void CLibraryList::dropEvent(QDropEvent* e) {
  dropFrom(qobject_cast<QWidget*>(e->source()), e->pos());
  e->acceptProposedAction();
}

// --------------------------------------------------------------- document

void CLibraryList::dirtyDocument(int) { setModified(true); }

IShellDialogs* CLibraryList::shellDialogs() const {
  return m_server ? m_server->services().dialogs : nullptr;
}

int CLibraryList::saveViaStream(QDataStream& stream, int format) {
  // Format 0 is the one handled here; others report success with nothing written.
  if (format != 0) return kDocSuccess;
  if (!m_store) return kDocFailed;
  return m_store->WriteCurrentDisk(stream) ? kDocSuccess : kDocFailed;
}

namespace {

// "Scene", "Channel", ... as the dialog captions name the kinds.
QString kindName(int kind) { return NS_Utilities::TDocuSaveLoad::captionSuffix(kind + 2).mid(3); }

}  // namespace

QString CLibraryList::differentKindText(int fileKind, int kind) {
  // Builds one sentence pair: the mismatch text without its full stop, the file's kind, the kind
  // this tab holds, then the advice. The advice starts a sentence, hence the capital, and the
  // emptiness test protects the access to its first character.
  QString advice = NS_Utilities::editorFileAdvice(fileKind);
  if (!advice.isEmpty()) advice[0] = advice[0].toUpper();
  QString text = QString::fromLatin1(libErrMessage[5]);
  text.chop(1);  // the full stop
  return text + QStringLiteral(": ") + NS_Utilities::editorFileKindName(fileKind) +
         QStringLiteral("; this tab holds ") + kindName(kind) + QStringLiteral(" libraries. ") +
         advice + QLatin1Char('.');
}

NS_Utilities::TFileLimit CLibraryList::fileLimit(int format) {
  NS_Utilities::TFileLimit limit;
  // Without a current disk, or for another format, the limit is returned as constructed.
  if (format != 0 || !m_store || !m_store->currentDisk()) return limit;
  limit.bytes = qint64(m_store->largestCurrentDiskFileSize());
  limit.kind = kindName(m_store->currentDisk()->kind) + QStringLiteral(" library");
  return limit;
}

int CLibraryList::checkViaStream(QDataStream& stream, int format) {
  if (format != 0) return kDocSuccess;
  if (!m_store || !m_store->currentDisk()) return kDocDamaged;
  // Decoded into a scratch one-disk store: a refused file changes nothing.
  // A sound file of another kind is refused too (read into this disk it
  // would change nothing, and the next Save would empty that file); the
  // document base names its kind.
  const int items = int(m_store->currentDisk()->items.size());
  const int kind = m_store->currentDisk()->kind;
  // The scratch store has the same item count and kind as the current disk, so the file is judged
  // by the conditions the real load will meet.
  LibraryDiskData scratch(1, &items, &kind);
  return scratch.ReadCurrentDisk(stream) == kMemNoError ? kDocSuccess : kDocDamaged;
}

int CLibraryList::fileKindOf(int format) {
  return format == 0 && m_store && m_store->currentDisk() ? m_store->currentDisk()->kind
                                                          : NS_Utilities::kNoEditorFile;
}

void CLibraryList::reportOtherKind(QWidget* parent, int captionIndex, const QString& path,
                                   int fileKind, int format) {
  (void)format;
  dialogs().message(parent, IShellDialogs::kBoxCritical, makeDialogCaption(parent, captionIndex),
                    QStringLiteral("Could not open '%1' for reading: %2")
                        .arg(path, differentKindText(fileKind, m_kind)));
}

int CLibraryList::loadViaStream(QDataStream& stream, int format) {
  if (format != 0) return kDocSuccess;
  if (!m_store) return kDocFailed;
  const MemStatus st = m_store->ReadCurrentDisk(stream);
  // The view and the protect state are refreshed whatever the status, so that they show what the
  // store holds after the read.
  viewport()->update();
  emit protectChanged();
  return st == kMemNoError ? kDocSuccess : kDocFailed;
}

// Keeps the store's file name in step with the document's and announces the new title. tabChanged
// and eraseCurrentDocument bypass this by calling the base version.
void CLibraryList::updateDocumentStatus(const QString& name) {
  TDocuSaveLoad::updateDocumentStatus(name);
  if (m_store) {
    m_store->setCurrentFilename(name);
    emit titleChange(m_store->getCurrentDisplayName());
  }
}

bool CLibraryList::documentSaved() const {
  // Both are needed: a file name on the current disk and the document's named flag.
  return m_store && !m_store->getCurrentFilename().isNull() && (docFlags() & kFlagNamed);
}

void CLibraryList::eraseCurrentDocument() {
  if (m_store) m_store->eraseCurrentDisk();
  TDocuSaveLoad::updateDocumentStatus(QString());
  // Comes after the erase, because a dataChanged signal from the store sets the modified flag
  // through dirtyDocument.
  setModified(false);
  setNamed(false);
  if (m_store) {
    m_store->setCurrentFilename(QString());
    emit titleChange(m_store->getCurrentDisplayName());
  }
  viewport()->update();
}

void CLibraryList::openBtnClick() {
  {
    // The hold is taken only when a host is present, and the inner block releases it before the
    // repaint.
    DialogHold hold(host() ? m_server : nullptr);
    // The caption index is the kind plus 2, as in kindName, so kind 0 uses index 2.
    load(this, m_kind + 2);
  }
  viewport()->repaint();
}

void CLibraryList::saveBtnClick() {
  DialogHold hold(host() ? m_server : nullptr);
  save(this, m_kind + 2);
}

void CLibraryList::saveasBtnClick() {
  DialogHold hold(host() ? m_server : nullptr);
  saveAs(this, m_kind + 2);
}

void CLibraryList::closeBtnClick() {
  // An internal list, or one without a host, has no document to ask about and is erased straight
  // away. Otherwise a non-zero answer keeps the contents.
  if (host() && !m_internal) {
    DialogHold hold(m_server);
    if (discardCurrentDocument(this, m_kind + 2, false) != 0) return;
  }
  eraseCurrentDocument();
  emit protectChanged();
}

// True tells the caller to stop what it was about to do. Internal lists and those without a host
// do not object.
bool CLibraryList::checkForFileAbort(bool insist) {
  if (!host() || m_internal) return false;
  DialogHold hold(m_server);
  return discardCurrentDocument(this, m_kind + 2, insist) != 0;
}

void CLibraryList::thisWindowClose() {
  if (!host() || m_internal) return;
  DialogHold hold(m_server);
  // The result is not used, so unlike checkForFileAbort this cannot hold up the closing.
  discardCurrentDocument(this, m_kind + 2, true);
}
