// The patch matrix and the grid popup selector, real controls over a parameter server: the
// five matrices of the patch editor with connections, line cursor, highlights and grey cells,
// one with its row-name editor open; each popup once, closed over its open list (a string table
// of 251 choices, and 57 choices grouped "1;32;8"); the two patch questions.
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "controls/MatrixCanvas.h"
#include "controls/NameEditor.h"
#include "controls/PatchMatrix.h"
#include "controls/PatchNames.h"
#include "controls/PatchTitles.h"
#include "controls/Popup.h"
#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "model/ElementIds.h"
#include "server/MemAPI.h"
#include "shell/WindowSeam.h"
#include "windows/patch/PatchMatrix.h"
#include "windows/patch/VireoPatchEffect.h"

namespace gallery {

namespace {

void writeName(TMemAPI& server, int element, int firstParam, int channel, const QString& name) {
  for (int k = 0; k < 16; ++k)
    server.setIndParam(element, firstParam + k, channel, k < name.size() ? name[k].unicode() : 32,
                       server.dirtyAllFlags(), ePostNone);
}

struct TMatrixSetup {
  const char* title;
  int rows, cols, table;
};

const TMatrixSetup kSetups[] = {
    {"Input patch", 140, 150, 160},    {"Output patch", 141, 151, 161},
    {"Insert outputs", 142, 152, 162}, {"Insert inputs", 142, 153, 163},
    {"Direct outputs", 144, 151, 164},
};

QImage grabbed(QWidget* w) { return w->grab().toImage(); }

// The matrix of the patch editor that shows table, brought to the front on its page.
CPatchMatrix* showMatrix(PatchMatrix& editor, int table) {
  for (int tab = 0; tab < 5; ++tab) {  // the editor's five pages
    editor.cOrrTabWidget1->changeTab(tab);
    settle(3);
    for (CPatchMatrix* m : editor.matrices())
      if (m->matrixTableId() == table && m->isVisible()) return m;
  }
  return nullptr;
}

// Connections on a diagonal, made as a user clicks them (the input patch keeps the show's own:
// each channel from its input), and the line cursor at (column, row), its column only on a
// matrix that draws one.
void patch(CPatchMatrix* m, int column, int row) {
  CPatchCommon* c = m->common();
  // A matrix that starts without a column cursor (the insert inputs) shows only the row's.
  if (c->cursorColumn < 0) column = -1;
  if (m->matrixTableId() == kSetups[0].table) {
    c->cursorColumn = column;
    c->cursorRow = row;
    m->update();
    settle(2);
    return;
  }
  CMatrixCanvas* canvas = m->canvas();
  const bool vertical = m->signalDirection() == CPatchMatrix::RowToCol;
  const int destinations = vertical ? c->columns : c->rows;
  const int sources = vertical ? c->rows : c->columns;
  // The output patch, the insert outputs and the direct outputs feed the same output ports, and
  // a port takes one feed: each takes every third port, so that each sheet keeps its own
  // connections.
  const int table = m->matrixTableId();
  const int share = table == kSetups[1].table ? 0 : table == kSetups[2].table ? 1 : -1;
  const bool direct = table == kSetups[4].table;
  for (int d = 0; d < destinations; d += 1) {
    if (share >= 0 && d % 3 != share) continue;
    const int source = (direct ? 3 * d + 2 : share >= 0 ? d / 3 : d * 5 / 3) % qMax(1, sources);
    const int col = vertical ? d : source, r = vertical ? source : d;
    if (canvas->ballPosition(d) < 0) canvas->connectionChange(col, r);
  }
  c->cursorColumn = column;
  c->cursorRow = row;
  m->update();
  settle(2);
}

// The part of a matrix's grid its view shows, in the grid's coordinates.
QRect inView(CPatchMatrix* m) {
  QWidget* port = m->view()->viewport();
  return QRect(m->canvas()->mapFrom(port, QPoint(0, 0)), port->size());
}

// What a matrix's tile shows, read from its staged state rather than told: the line cursor (its
// column only where the matrix draws one in view) and the blank cells, when any lies in view.
QString shownState(CPatchMatrix* m) {
  const CPatchCommon& c = *m->common();
  const QRect view = inView(m);
  const bool column = c.cursorColumn >= 0 && c.cellRight(c.cursorColumn) > view.left() &&
                      c.cellLeft(c.cursorColumn) <= view.right();
  QString text = column ? QStringLiteral("line cursor at column %1, row %2")
                              .arg(c.cursorColumn + 1)
                              .arg(c.cursorRow + 1)
                        : QStringLiteral("line cursor on row %1 only").arg(c.cursorRow + 1);
  for (const QPoint& p : c.disabled)
    if (c.insideGrid(p.x(), p.y()) &&
        view.intersects(QRect(c.cellLeft(p.x()), c.cellTop(p.y()), c.cellSize, c.cellSize))) {
      text += QStringLiteral("; grey cells are blanks");
      break;
    }
  return text;
}

// A matrix with the row titles that name its rows. The insert inputs have none of their own:
// they continue the rows of the insert outputs beside them, whose titles (and the corner above
// them) stand to their left as on the INSERT page.
QImage withRowTitles(CPatchMatrix* m) {
  const QImage own = grabInWindow(m);
  CPatchMatrix* titled = m->partner();
  if (m->rowTitle1Width() + m->rowTitle2Width() > 0 || !titled || !titled->isVisible()) return own;
  // The titles run from the matrix's left edge to its grid.
  const int width = titled->view()->mapTo(titled, QPoint(0, 0)).x();
  const QImage titles = grabInWindow(titled).copy(0, 0, width, titled->height());
  const int top =
      m->mapTo(m->window(), QPoint(0, 0)).y() - titled->mapTo(titled->window(), QPoint(0, 0)).y();
  QImage both(titles.width() + own.width(), qMax(titles.height(), own.height() + top),
              QImage::Format_ARGB32_Premultiplied);
  both.fill(Qt::transparent);
  QPainter p(&both);
  p.drawImage(0, 0, titles);
  p.drawImage(titles.width(), top, own);
  return both;
}

// Each matrix as the patch editor shows it: its own size, fonts and scroll bars.
void matrices(PatchMatrix& editor, GalleryContext& context) {
  // Every matrix is patched before any is shown, so that a page showing two matrices shows
  // both as their own sheets do.
  for (const TMatrixSetup& s : kSetups)
    if (CPatchMatrix* m = showMatrix(editor, s.table)) patch(m, 5, 3);
  int i = 0;
  for (const TMatrixSetup& s : kSetups) {
    ++i;
    CPatchMatrix* m = showMatrix(editor, s.table);
    if (!m) continue;
    ContactSheet sheet(context, QStringLiteral("patch-matrix-%1").arg(i),
                       QStringLiteral("Patch matrix: %1").arg(QLatin1String(s.title)), 1400);
    sheet.section(QStringLiteral("%1 (tables %2, %3, %4), in the patch editor")
                      .arg(QLatin1String(s.title))
                      .arg(s.rows)
                      .arg(s.cols)
                      .arg(s.table));
    sheet.tile(withRowTitles(m), QLatin1String(s.title), shownState(m));
    // The insert outputs have no vertical bar of their own: the insert inputs beside them
    // carry it and scroll the rows of both.
    CPatchMatrix* partner = m->partner();
    if (m->vScrollBarSw() == CPatchMatrix::AlwaysOff && partner && partner->isVisible()) {
      // The cursor row is shared, as a move of the cursor makes it.
      partner->canvas()->moveOnlyVerticalCursor(m->common()->cursorRow);
      settle(2);
      sheet.tile(grabInWindow(m->parentWidget()), QStringLiteral("With the insert inputs"),
                 QStringLiteral("the INSERT page, one bar for both; outputs: %1; inputs: %2")
                     .arg(shownState(m), shownState(partner)));
    }
  }
}

void titleDialog(PatchMatrix& editor, ContactSheet& sheet) {
  CPatchMatrix* m = showMatrix(editor, kSetups[0].table);
  if (!m) return;
  CRowTitleCanvas* rows = m->rowTitleCanvas();
  const CPatchCommon* c = m->common();
  // The row's name as the console holds it; a click on it opens the editor
  // with the name selected, as the user finds it.
  const QString before = rows->GetRowTitle(2);
  rows->SetRowTitle(2, QStringLiteral("VOCAL LEAD"));
  rows->openTitleDialog(rows->mapToGlobal(QPoint(c->rowTitle1Width + 20, c->cellTop(2) + 4)));
  CPopUpTitleDlg* dialog = rows->titleDialog();
  QImage picture = grabbed(&editor);
  if (dialog->isVisible()) {
    QPainter p(&picture);
    p.drawImage(editor.mapFromGlobal(dialog->pos()), grabbed(dialog));
  }
  sheet.tile(picture, QStringLiteral("Row name editor open"),
             QStringLiteral("input patch, row CH3, in the patch editor"));
  rows->cancelEditedTitle();
  rows->SetRowTitle(2, before);
}

std::unique_ptr<CPopup> popup(TMemAPI& server, QWidget* parent, int table, const QString& labels,
                              int selection) {
  auto p = std::make_unique<CPopup>(parent, "popup");
  QPalette pal = p->palette();
  pal.setColor(QPalette::Button, QColor(0x18, 0x1C, 0x21));
  p->setPalette(pal);
  // The forms give their popups the dot face at 8 points; the choices use it too.
  QFont font = p->font();
  font.setFamily(QStringLiteral("Orrery Dot Font 1"));
  font.setPointSize(8);
  p->setFont(font);
  p->resize(70, 17);
  if (table > 0) {
    p->assignServer(&server, 0);
    p->setTableId(table);
  } else {
    p->setLabels(labels);
  }
  p->setSelection(selection);
  return p;
}

// A popup as the user meets it: the closed key and, under it, the list it opens.
QImage closedAndOpen(CPopup& popup, int hover) {
  const QImage closed = grabbed(&popup);
  popup.dynamicPopup();
  CPopupItem* item = popup.popupWindow();
  if (!item) return closed;
  if (hover >= 0) item->highlight(hover);
  const QImage open = grabbed(item);
  item->cancelClose();
  const int gap = 6;
  QImage both(qMax(closed.width(), open.width()), closed.height() + gap + open.height(),
              QImage::Format_ARGB32_Premultiplied);
  both.fill(Qt::transparent);
  QPainter p(&both);
  p.drawImage(0, 0, closed);
  p.drawImage(0, closed.height() + gap, open);
  return both;
}

void popups(TMemAPI& server, GalleryContext& context) {
  ContactSheet sheet(context, QStringLiteral("patch-popups"),
                     QStringLiteral("Grid popup selector and patch questions"));
  QWidget host;
  host.resize(1200, 900);
  host.setAttribute(Qt::WA_DontShowOnScreen);
  host.show();
  sheet.section(QStringLiteral("Popups, closed and open"));
  auto a = popup(server, &host, 2100, QString(), 5);
  a->setLabelSize(QSize(44, 15));  // the channel strip's cells, columns and spacing
  a->setColumnsCount(13);
  a->setCellMargin(2);
  a->setCellSpacing(1);
  // As the effect page shows it: without what this console lacks.
  VireoPatchEffect::delAllEntriesOuts(0, 0, a.get());
  sheet.tile(closedAndOpen(*a, 40),
             QStringLiteral("table 2100 as the effect page lists it, %1 choices").arg(a->count()),
             QStringLiteral("13 columns, cells of 44 x 15 widened to the longest name; CH5 "
                            "selected, hover on STIN4R"));
  QStringList many;
  many << QStringLiteral("NONE");
  for (int i = 1; i <= 32; ++i) many << QStringLiteral("CH%1").arg(i);
  for (int i = 1; i <= 8; ++i) many << QStringLiteral("BUS%1").arg(i);
  for (int i = 1; i <= 8; ++i) many << QStringLiteral("AUX%1").arg(i);
  for (int i = 1; i <= 8; ++i) many << QStringLiteral("MTX%1").arg(i);
  auto b = popup(server, &host, 0, many.join(QLatin1Char(';')), 12);
  b->setColumnsCount(8);
  b->setGrouping(true);
  b->setGroupOverride(QStringLiteral("1;32;8"));
  b->setLabelSize(QSize(60, 20));  // the effect page's cells
  sheet.tile(closedAndOpen(*b, -1), QStringLiteral("57 choices, grouped \"1;32;8\""),
             QStringLiteral("8 columns of 60 x 20; CH12 selected"));
  sheet.section(QStringLiteral("Questions"));
  server.setIndParam(109, 2, 0, 31, server.dirtyAllFlags(), ePostNone);
  QString insOut, fxOut;
  NS_PatchNames::insOutPatchQuestion(insOut, 56, QStringLiteral("SLOT1-3"), 3, 4, &server);
  server.setIndParam(105, 0, 0, 5, server.dirtyAllFlags(), ePostNone);
  NS_PatchNames::fxOutPatchQuestion(fxOut, 11, QStringLiteral("CH1"), 1, 0, &server);
  const struct {
    const QString& text;
    const char* caption;
  } questions[] = {{insOut, "insert-out question"}, {fxOut, "effect-output question"}};
  for (const auto& q : questions) {
    QMessageBox box(QMessageBox::Question, server.componentName(), q.text,
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    // The keys as the patch questions label them.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Yes"));
    box.button(QMessageBox::No)->setText(QStringLiteral("No"));
    box.setAttribute(Qt::WA_DontShowOnScreen);
    box.show();
    sheet.tile(grabbed(&box), QString::fromLatin1(q.caption));
  }
}

}  // namespace

void renderPatchPages(GalleryContext& context) {
  gallery::PageServer pageServer;
  TMemAPI& server = pageServer.server();
  writeName(server, 155, 4, 0, QStringLiteral("MIC KICK"));
  writeName(server, 155, 4, 1, QStringLiteral("MIC SNARE"));
  showValues(server);
  // The stereo output named as the show names it; its L and R rows both read the one name.
  writeName(server, elem::kStereoOutModuleName, 4, 0, QStringLiteral("Main Mix"));
  if (auto editor = openWindow<PatchMatrixHelper>(server, eEditorPatch)) {
    // The show's patching reaches the matrices before more is patched by hand.
    deliver(server);
    matrices(*editor, context);
    ContactSheet sheet(context, QStringLiteral("patch-title-editor"),
                       QStringLiteral("Patch matrix: row name editor"));
    titleDialog(*editor, sheet);
  }
  popups(server, context);
}

}  // namespace gallery
