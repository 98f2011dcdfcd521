/*
 * Frames a library list with its headings, title and file area, and stands between that list and
 * the window that holds the panel. The list does the library work: most setters and button
 * handlers here pass straight through to it, and its signals come back through slots of the panel.
 * Geometry runs one way: a resize of the parent reaches the event filter, which resizes an
 * anchored panel, and the panel's resize event then lays out the list. The texts around the list
 * come from one function, whose last entry paintEvent draws apart from the others.
 */
#include "windows/library/LibraryPanel.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <cstring>

#include "server/MemAPI.h"
#include "shell/MessageBox.h"
#include "windows/library/LibOperator.h"
#include "windows/library/LibraryHost.h"
#include "windows/library/LibraryList.h"

namespace {
// The file keys' slot separators: dark grey cheeks round a grey line.
const QColor kSeparatorShade(58, 58, 58);
const QColor kSeparatorLine(104, 104, 104);
}  // namespace

// ============================================================ title editor

CLibTitleEdit::CLibTitleEdit(QWidget* parent, const char* name) : CNameEditor(parent, name) {
  hide();
  setMaxLength(16);
  QPalette pal = palette();
  // The same colours go into all three groups, so the editor looks alike when its window is
  // inactive or the editor is disabled.
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(g, QPalette::Base, Qt::white);
    pal.setColor(g, QPalette::Window, Qt::white);
    pal.setColor(g, QPalette::Text, Qt::black);
    pal.setColor(g, QPalette::HighlightedText, Qt::white);
    pal.setColor(g, QPalette::Highlight, Qt::blue);
  }
  setPalette(pal);
  setFrame(false);
}

void CLibTitleEdit::keyPressEvent(QKeyEvent* e) {
  // Shift is read from the event, so the receiver can tell a backward step from a forward one. The
  // key still goes on to the base class afterwards.
  if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
    emit tabPressed(e->modifiers() & Qt::ShiftModifier);
  CNameEditor::keyPressEvent(e);
}

bool CLibTitleEdit::event(QEvent* e) {
  // QWidget's own event handling uses Tab and Backtab to move the focus and may never call
  // keyPressEvent for them. They are taken out here, and returning true ends their handling.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return CNameEditor::event(e);
}

// ============================================================ resize filter

bool TLibPnlEater::eventFilter(QObject*, QEvent* event) {
  // The parent already has its new size when this event arrives, so the panel can measure against
  // it. Returning false lets the parent handle its own resize as well.
  if (event->type() == QEvent::Resize && m_panel && m_panel->anchor()) m_panel->resizeToAncher();
  return false;
}

// ==================================================================== panel

CLibraryPanel::CLibraryPanel(QWidget* parent, const char* name) : QWidget(parent) {
  setObjectName(name ? QString::fromLatin1(name) : QString());
  m_eater = new TLibPnlEater(this);
  m_watched = parent;
  if (parent) parent->installEventFilter(m_eater);
  m_list = new CLibraryList(this, nullptr);
  // This moves and sizes the list, so the list must exist by now.
  setListY(80);
  setLibTitleString(QStringLiteral("FILE"));
  connect(m_list, &CLibraryList::getFocus, this, &CLibraryPanel::getFocusProxy);
  connect(m_list, &CLibraryList::titleChange, this, &CLibraryPanel::changeFileNamae);
  connect(m_list, &CLibraryList::protectChanged, this, &CLibraryPanel::reloadProtectStatus);
}

// The filter comes off the widget that was given at construction. Deleting the list by hand also
// removes it from the panel's children, so QWidget's destructor does not delete it again.
CLibraryPanel::~CLibraryPanel() {
  if (m_watched) m_watched->removeEventFilter(m_eater);
  delete m_list;
  m_list = nullptr;
  delete m_eater;
}

int CLibraryPanel::rowNumber() const { return m_list->rowNumber(); }
int CLibraryPanel::indexWidth() const { return m_list->indexWidth(); }
QPixmap CLibraryPanel::triMarkImg() const { return m_list->triMarkImg(); }
QPixmap CLibraryPanel::crossMarkImg() const { return m_list->crossMarkImg(); }
int CLibraryPanel::indexOrigin() const { return m_list->indexOrigin(); }

void CLibraryPanel::setFileInfoShow(bool on) {
  m_fileInfoShow = on;
  update();
}
void CLibraryPanel::setProtectShow(bool on) {
  m_protectShow = on;
  update();
}
void CLibraryPanel::setPatchLinkShow(bool on) {
  m_patchLinkShow = on;
  m_list->setPatchLinkShow(on);
  // The list's setter only stores the flag, so its rows must be repainted from here.
  m_list->viewport()->update();
  update();
}
void CLibraryPanel::setListY(int y) {
  m_listY = std::max(0, y);
  m_list->move(3, m_listY);
  // A lower top leaves fewer pixels for the list, so its height is worked out again.
  layoutList();
  repaint();
}
void CLibraryPanel::setLibTitleHeight(int h) {
  m_titleHeight = std::max(0, h);
  layoutList();
  update();
}
void CLibraryPanel::setLibTitleString(QString text) {
  m_title = text;
  update();
}
void CLibraryPanel::setAnchor(bool on) {
  m_anchor = on;
  // Turning the anchor off leaves the panel at its present size. Margins set while it is off are
  // kept and take effect here.
  if (on) resizeToAncher();
}
void CLibraryPanel::setAnchorMarginRight(int m) {
  m_marginRight = m;
  if (m_anchor) resizeToAncher();
}
void CLibraryPanel::setAnchorMarginBottom(int m) {
  m_marginBottom = m;
  if (m_anchor) resizeToAncher();
}
void CLibraryPanel::setRowNumber(int n) { m_list->setRowNumber(n); }
void CLibraryPanel::setIndexWidth(int w) { m_list->setIndexWidth(w); }
void CLibraryPanel::setTriMarkImg(const QPixmap& p) { m_list->setTriMarkImg(p); }
void CLibraryPanel::setCrossMarkImg(const QPixmap& p) { m_list->setCrossMarkImg(p); }
void CLibraryPanel::setIndexOrigin(int o) { m_list->setIndexOrigin(o); }

void CLibraryPanel::layoutList() {
  // Three pixels stay free at either side. A panel of 358 x 300 with the list at 80 and a title
  // height of 16 gives a list of 352 x 204.
  m_list->resize(std::max(0, width() - 6), std::max(0, height() - m_listY - m_titleHeight));
}

void CLibraryPanel::resizeToAncher() {
  QWidget* p = parentWidget();
  if (!p) return;
  // The top left corner stays put and only the size follows the parent: with a parent 800 wide,
  // the panel at x 10 and a margin of 5, the width becomes 785.
  resize(std::max(0, p->width() - x() - m_marginRight),
         std::max(0, p->height() - y() - m_marginBottom));
}

void CLibraryPanel::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  layoutList();
}

void CLibraryPanel::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit mousePressed();
  QWidget::mousePressEvent(e);
}

void CLibraryPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height();
  if (w < 6 || h < 6) return;
  const QColor outside = parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                        : palette().color(QPalette::Window);
  p.setPen(QColor("#B5B2B5"));
  p.drawRect(0, 0, w - 1, h - 1);
  // The four corner pixels take the parent's background colour, which makes the frame look
  // rounded.
  p.setPen(outside);
  p.drawPoint(0, 0);
  p.drawPoint(w - 1, 0);
  p.drawPoint(0, h - 1);
  p.drawPoint(w - 1, h - 1);
  p.setPen(QColor("#6B7594"));
  p.drawRect(1, 1, w - 3, h - 3);
  p.fillRect(2, 2, w - 4, h - 4, Qt::black);
  p.setPen(QColor("#525D73"));
  p.drawPoint(2, 2);
  p.drawPoint(2, h - 3);
  p.drawPoint(w - 3, 2);

  p.setPen(Qt::white);
  const QVector<TDrawnText> texts = drawnTexts();
  // The loop stops one short: the last text is the library's title, drawn after the file area.
  for (int i = 0; i + 1 < texts.size(); ++i) drawListedText(p, texts[i]);
  if (m_fileInfoShow) {
    // Both corners are inclusive, so 4 to 205 is 202 pixels wide.
    auto box = [](int x0, int y0, int x1, int y1) { return QRect(QPoint(x0, y0), QPoint(x1, y1)); };
    p.fillRect(box(4, 4, 205, 45), QColor("#524D4A"));
    p.setPen(Qt::white);
    p.drawPoint(4, 4);
    p.setPen(Qt::black);
    p.drawPoint(205, 4);
    p.drawPoint(4, 45);
    p.drawPoint(205, 45);
    p.fillRect(box(8, 9, 200, 22), Qt::white);
    // The grey separators that frame the four button slots: a groove sunk into the area, a
    // grey line between two dark ones, quieter than the keys beside it (a light bar at either
    // side of a key reads as a handle of its own).
    for (int x : {8, 51, 57, 100, 106, 149, 155, 198}) {
      // Each separator is 3 pixels wide, so the pair at 8 and 51 leaves a slot from 11 to 50, 40
      // pixels; the other three pairs leave the same.
      p.fillRect(x, 28, 3, 12, kSeparatorShade);
      p.fillRect(x + 1, 28, 1, 12, kSeparatorLine);
    }
  }
  p.setPen(Qt::white);
  drawListedText(p, texts.last());
}

// Headings are placed upwards from the list's top: with the list at 80 they fill rows 66 to 79,
// and the patch link heading 52 to 65. The title must stay the last entry, and it is present even
// when the optional headings are off, so paintEvent can rely on it.
QVector<TDrawnText> CLibraryPanel::drawnTexts() const {
  const int Y = m_listY;
  const QFont f = font();
  auto text = [&](int x0, int y0, int x1, int y1, const QString& t) {
    return TDrawnText{t, f, QRect(QPoint(x0, y0), QPoint(x1, y1)), Qt::AlignCenter, {}};
  };
  // "No." stands on the other headings' rows: two rows higher it read as another line.
  QVector<TDrawnText> texts{text(5, Y - 14, 22, Y - 1, QStringLiteral("No.")),
                            text(25, Y - 14, 159, Y - 1, QStringLiteral("TITLE"))};
  if (m_protectShow) texts << text(197, Y - 14, 251, Y - 1, QStringLiteral("PROTECT"));
  if (m_patchLinkShow) {
    texts << text(253, Y - 14, 302, Y - 1, QStringLiteral("INPUT"))
          << text(304, Y - 14, 353, Y - 1, QStringLiteral("OUTPUT"))
          << text(253, Y - 28, 353, Y - 15, QStringLiteral("PATCH LINK"));
  }
  // The library's title under the list, last.
  const int bottom = m_list->geometry().bottom() + 1;
  // With a title height of 0 the list reaches the panel's bottom edge and this rectangle has no
  // height.
  texts << text(2, bottom, width() + 1, height() - 1, m_title);
  return texts;
}

// ---------------------------------------------------------- protect state

void CLibraryPanel::newItemSelect() {
  // A list without the keyboard focus reports nothing, so its changes do not reach the protect
  // control.
  if (m_list->hasFocus()) emit updateProtectControl(m_list->getProtectState());
}

void CLibraryPanel::reloadProtectStatus() { newItemSelect(); }

void CLibraryPanel::getFocusProxy(bool on) {
  // The protect state goes out before the focus signal.
  newItemSelect();
  emit getFocus(on);
}

void CLibraryPanel::clickedProtect() {
  // This runs ahead of the checks, so it happens even when the click is then refused.
  m_list->editFocusOut();
  if (!m_list->hasFocus() || !m_server || !m_server->actionPossible()) return;
  if (!m_list->containsReadableLibrary()) return;
  if (m_list->containsReadOnlyLibrary()) return;
  // The new state is the opposite of the one the list reports now, so repeated clicks toggle it.
  m_list->lib_SetProtect(!m_list->getProtectState());
}

void CLibraryPanel::btnOpenClick() { m_list->openBtnClick(); }
void CLibraryPanel::btnCloseClick() { m_list->closeBtnClick(); }
void CLibraryPanel::btnSaveClick() { m_list->saveBtnClick(); }
void CLibraryPanel::btnSaveAsClick() { m_list->saveasBtnClick(); }
void CLibraryPanel::changeFileNamae(QString name) { emit titleChange(name); }
void CLibraryPanel::fixTitle() { m_list->editCREnter(); }

// ------------------------------------------------------ effect sacrifice

bool CLibraryPanel::showEffSacrificeConfirmation(int row) {
  // True means the caller may go on. Whatever prevents the check, such as a server of another
  // type, a missing operator, a row outside the list or a failed read, also gives true; only the
  // answer No gives false.
  auto* api = dynamic_cast<TMemAPI*>(m_server);
  CLibOperatorBasic* op = m_list->libOperator();
  if (!api || !op || row < 0 || row >= m_list->count()) return true;
  int type = 0;
  // The effect type is read from the stored entry, by its library number and not its row. The
  // types it is compared with further down come from the console's current state.
  if (op->extractIndParam(&type, op->libraryRowToNumber(row), 87, 49, 0) != kMemNoError)
    return true;
  const int unit = api->selectedEffectUnit();
  // The question is asked for an effect this console cannot hold beside the
  // others (huge-effect test 1) when the effect rules want a confirmation (2).
  if (api->chkHugeFxType(unit, type) != 1) return true;
  const int type1 = api->getIndParam(87, 49, 0);
  const int type2 = api->getIndParam(87, 49, 1);
  char name[16];
  std::memset(name, 0, sizeof name);
  if (api->getFxConfirm(unit, type, type1, type2, name) != 2) return true;
  // The length is capped at the buffer's size, so a name that fills all 16 characters needs no
  // terminating zero.
  int length = 0;
  while (length < 16 && name[length]) ++length;
  // The name goes in after translation, so a translated text must keep the %s.
  const QString text = QCoreApplication::translate("CLibraryPanel", "Sacrifice %s?")
                           .replace(QStringLiteral("%s"), QString::fromLatin1(name, length));
  const auto answer =
      NS_Shell::messageBox(QMessageBox::Question, this, api->componentName(), text,
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No);
  return answer != QMessageBox::No;
}
