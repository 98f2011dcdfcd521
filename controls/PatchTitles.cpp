#include "controls/PatchTitles.h"

#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QMutex>
#include <QPainter>
#include <QTimer>
#include <cmath>
#include <limits>
#include <vector>

#include "controls/BoundControl.h"
#include "controls/MatrixCanvas.h"
#include "controls/NameEditor.h"
#include "controls/PatchMatrix.h"
#include "server/MemAPI.h"
#include "shell/Fonts.h"

using namespace NS_PatchLayout;

// ------------------------------------------------------------ CPopUpTitleDlg

CPopUpTitleDlg::CPopUpTitleDlg(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint) {
  setModal(false);
  setWindowTitle(QString());
  m_editor = new CNameEditor(this, "titleEditor");
  m_editor->setMaxLength(16);
  m_editor->setDragEnabled(false);
  resize(120, 20);
  m_editor->resize(120, 20);
  connect(m_editor, &CNameEditor::acceptEdit, this, &CPopUpTitleDlg::fixEditedTitle_bridge);
  connect(m_editor, &CNameEditor::abortEdit, this, &CPopUpTitleDlg::abortEditedTitle_bridge);
}

CPopUpTitleDlg::~CPopUpTitleDlg() {
  // The editor's focus-out on the way down reaches nobody.
  m_editor->disconnect(this);
  delete m_editor;
}

// ---------------------------------------------------------- CTitleCanvasBase

CTitleCanvasBase::CTitleCanvasBase(CPatchCommon* common, QWidget* parent, const char* name)
    : QWidget(parent), m_common(common) {
  setObjectName(name ? QString::fromLatin1(name) : QString());
  m_dialog = new CPopUpTitleDlg(this);
  m_dialog->resize(m_common->rowTitle2Width, m_common->cellSize);
  m_dialog->editor()->resize(m_common->rowTitle2Width, m_common->cellSize);
  m_dialog->hide();
  connect(m_dialog, &CPopUpTitleDlg::titleFixed, this, &CTitleCanvasBase::fixEditedTitle);
  connect(m_dialog, &CPopUpTitleDlg::titleAborted, this, &CTitleCanvasBase::cancelEditedTitle);
  m_repaint = new QTimer(this);
  m_repaint->setSingleShot(true);
  m_repaint->setInterval(CMatrixCanvas::kRepaintCoalesceMs);
  connect(m_repaint, &QTimer::timeout, this, [this] { update(); });
}

CTitleCanvasBase::~CTitleCanvasBase() {
  // The dialog goes first and tells this half-destroyed canvas nothing.
  m_dialog->disconnect(this);
  delete m_dialog;
  m_dialog = nullptr;
}

void CTitleCanvasBase::setTableIdBase(int id) {
  if (id == m_tableId) return;
  m_tableId = id;
  if (!m_server) return;
  QStringList strings;
  if (id > 0) m_server->stringTable(id, strings);
  applyTitles(strings.join(QStringLiteral(";;")));
}

void CTitleCanvasBase::setTitlesBase(const QString& text) {
  // Observed keys follow the groups.
  const bool registered = m_registered;
  walkKeys(false);
  m_titles = text;
  m_groups = parseTitles(text, m_server);
  if (registered) walkKeys(true);
}

void CTitleCanvasBase::walkKeys(bool registering) {
  if (!m_server || registering == m_registered) return;
  m_registered = registering;
  NS_Bound::TGuard guard(*this);
  for (const TTitleGroup& g : m_groups) {
    if (g.nameElement < 0 || g.firstChannel < 0 || g.nameParam < 0) continue;
    const int n = m_server->getNumParams(unsigned(g.nameElement));
    for (int c = g.firstChannel; c < g.firstChannel + g.count; ++c) {
      const bool halved = g.nameElement == 121 || g.nameElement == 122 || g.nameElement == 127;
      const int channel = halved ? c / 2 : c;
      for (int p = 0; p < n; ++p) {
        const quint32 key = buildUniqueKey(unsigned(g.nameElement), p, unsigned(channel));
        if (registering)
          m_server->registerObserver(this, key, nullptr, false);
        else
          m_server->unregisterObserver(this, key);
      }
    }
  }
}

void CTitleCanvasBase::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  if (m_tableId >= 0) {
    const int id = m_tableId;
    m_tableId = -id - 1;
    setTableIdBase(id);
  }
  walkKeys(true);
}

void CTitleCanvasBase::disconnectMemAPI() {
  walkKeys(false);
  setProxyFlag(kFlagConnected, false);
}

void CTitleCanvasBase::process(const UINT8*, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  if (operation == eProcessChanged && !m_repaint->isActive()) m_repaint->start();
}

int CTitleCanvasBase::itemNumber(const TTitleGroup& g, int j) const {
  if (g.pairFlag != 0 && m_server)
    if (auto* s = dynamic_cast<const TMemAPI*>(m_server))
      return s->translatePairCh(j, false, m_common->pairMode1, m_common->pairMode2) + 1;
  return j + 1;
}

namespace {
int groupNameChannel(const TTitleGroup& g, int j) {
  const int c = g.firstChannel + j;
  return g.nameElement == 121 || g.nameElement == 122 || g.nameElement == 127 ? c / 2 : c;
}

// A name stands across its plate by its ink, not by the face's line: one with a descender
// ("Keys") stands as clear of the plate's bottom as of its top (two rows each side of a 13-row
// plate, where a name of capitals only has three). Set from the top, so that no half row of
// the line's centring moves it.
TDrawnText inkCentred(TDrawnText t) {
  const QFontMetrics fm(t.font);
  const QRect ink = fm.tightBoundingRect(t.text);
  if (ink.isEmpty()) return t;
  t.field.moveTop(t.field.top() + (t.field.height() - ink.height()) / 2 - fm.ascent() - ink.top());
  t.align = (t.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
  return t;
}
}  // namespace

int CTitleCanvasBase::nameChannel(unsigned item) const {
  int j = 0;
  const TTitleGroup* g = groupOf(m_groups, int(qMin<unsigned>(item, 0x7FFFFFFF)), j);
  return g && g->hasName() && g->nameLength > 0 ? groupNameChannel(*g, j) : -1;
}

QString CTitleCanvasBase::readTitle(unsigned item, bool useFormat) const {
  int j = 0;
  const TTitleGroup* g = groupOf(m_groups, int(qMin<unsigned>(item, 0x7FFFFFFF)), j);
  if (!g) return QString();
  if (g->hasName() && g->nameLength > 0) {
    if (!m_server) return QString();
    QByteArray bytes;
    const int channel = groupNameChannel(*g, j);
    for (int k = 0; k < g->nameLength; ++k)
      bytes.append(char(
          m_server->getIndParam(unsigned(g->nameElement), unsigned(g->nameParam + k), channel) &
          0xFF));
    while (bytes.endsWith(' ')) bytes.chop(1);
    const int zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    return QString::fromUtf8(bytes);
  }
  if (useFormat && !g->format.isEmpty()) {
    QString text = g->format;
    return text.replace(QLatin1String("%n"), QString::number(j + 1));
  }
  return QString();
}

void CTitleCanvasBase::writeTitle(unsigned item, const QString& text) {
  int j = 0;
  const TTitleGroup* g = groupOf(m_groups, int(qMin<unsigned>(item, 0x7FFFFFFF)), j);
  if (!g || !g->hasName() || !m_server) return;
  const int channel = groupNameChannel(*g, j);
  for (int k = 0; k < g->nameLength; ++k) {
    int code = 32;
    if (k < text.size()) code = text[k].unicode() > 255 ? 0 : text[k].unicode();
    m_server->setIndParam(g->nameElement, g->nameParam + k, channel, code,
                          m_server->dirtyAllFlags(), ePostSend);
  }
  update();
}

QColor CTitleCanvasBase::highlightOf(const QColor& background) {
  QColor c = QColor::fromRgb(background.rgb() ^ 0xD8C8C8);
  c.setAlpha(80);
  return c;
}

void CTitleCanvasBase::reDrawTitle(int, int) { update(); }

QRect CTitleCanvasBase::visibleRect() const {
  const QWidget* view = parentWidget();
  return view ? QRect(QPoint(-x(), -y()), view->size()).intersected(rect()) : rect();
}

void CTitleCanvasBase::paintEvent(QPaintEvent*) {
  ++m_paints;
  QPainter painter(this);
  const QRect visible = visibleRect();
  painter.setClipRect(visible);
  paintTitles(painter, visible);
}

// ----------------------------------------------------------- CColTitleCanvas

CColTitleCanvas::CColTitleCanvas(CPatchCommon* common, QWidget* parent, const char* name)
    : CTitleCanvasBase(common, parent, name) {}

void CColTitleCanvas::setTextColor(const QColor& c) {
  m_text = c;
  update();
}

void CColTitleCanvas::setBackgroundColor(const QColor& c) {
  m_background = c;
  update();
}

void CColTitleCanvas::sltHorScroll(int value) {
  if (x() == -value) return;
  move(-value, 0);
  m_dialog->hide();
  // A group's label follows the part of the group in view, so the whole strip is redrawn.
  update();
}

void CColTitleCanvas::fixEditedTitle() {
  if (!m_dialog->isVisible() || m_edit < 0) return;
  const int item = m_edit;
  m_edit = -1;
  SetColTitle(unsigned(item), m_dialog->editor()->text());
  m_dialog->hide();
  update();
}

void CColTitleCanvas::cancelEditedTitle() { m_dialog->hide(); }

void CColTitleCanvas::reverseTitle(QPainter& painter, int column) {
  if (column < 0) return;
  const CPatchCommon& c = *m_common;
  const QColor h = highlightOf(m_background);
  const int l = c.cellLeft(column), cell = c.cellSize, H = c.colTitleHeight;
  painter.fillRect(QRect(QPoint(l, cell + 4), QPoint(l + cell - 1, 2 * cell + 3)), h);
  painter.fillRect(QRect(QPoint(l, 2 * cell + 6), QPoint(l + cell - 1, H + 2 * cell + 5)), h);
}

namespace {
// The narrowest run of clear columns between the ink of two neighbouring glyphs of text in f
// (none between: a large number).
int narrowestGlyphGap(const QFont& f, const QString& text) {
  int gap = std::numeric_limits<int>::max(), last = 0;
  bool inked = false;
  for (const EditorFonts::TGlyphInk& g : EditorFonts::glyphInks(f, text)) {
    if (!g.inked) continue;
    if (inked) gap = qMin(gap, g.left - last - 1);
    last = inked ? qMax(last, g.right) : g.right;
    inked = true;
  }
  return gap;
}

// A column number as its cell shows it: the face and where its line starts from the cell's
// left edge.
struct TCellNumber {
  QFont face;
  int offset = 0;
};

// The number stands two clear columns inside the separators on either side of its cell (one
// dark column between a light number and a light line reads as touching), and its digits two
// clear columns apart (a "1" a column from the "0" of "10" reads as one shape with it): the
// face, else its narrow face, with a column more between the letters. A number the cell does
// not hold so keeps the face's own spacing, in the face or the first narrower one that holds
// it. It is centred by its ink, as a single digit is, not by its advance.
TCellNumber cellNumber(const QFont& f, const QString& text, int cell) {
  static QMutex mutex;
  static QHash<EditorFonts::TFaceKey<int>, TCellNumber> known;
  const EditorFonts::TFaceKey<int> key{f, text, cell};
  {
    QMutexLocker lock(&mutex);
    auto it = known.constFind(key);
    if (it != known.constEnd()) return *it;
  }
  struct TCandidate {
    QFont face;
    int gap;  // clear columns wanted between the digits
  };
  std::vector<TCandidate> candidates;
  if (text.size() > 1) {
    QFont spaced = f;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    candidates.push_back({spaced, 2});
    const QFont narrow = EditorFonts::narrowFace(spaced);
    if (!narrow.family().isEmpty()) candidates.push_back({narrow, 2});
  }
  candidates.push_back({f, 1});
  for (const QFont& face : EditorFonts::condensedFaces(f)) candidates.push_back({face, 1});
  const int room = cell - 4;
  TCellNumber placed;
  placed.face = f;
  for (const TCandidate& c : candidates)
    if (EditorFonts::inkWidth(c.face, text) <= room && narrowestGlyphGap(c.face, text) >= c.gap) {
      placed.face = c.face;
      break;
    }
  placed.offset = EditorFonts::inkCentredOffset(cell, placed.face, text);
  QMutexLocker lock(&mutex);
  if (known.size() > 4096) known.clear();
  known.insert(key, placed);
  return placed;
}
}  // namespace

TDrawnText CColTitleCanvas::numberText(const TTitleGroup& g, int j, int i) const {
  const CPatchCommon& c = *m_common;
  const int l = c.cellLeft(i), cell = c.cellSize;
  const QString number = g.style == eStyleLR
                             ? (j % 2 == 0 ? QStringLiteral("L") : QStringLiteral("R"))
                             : QString::number(itemNumber(g, j));
  const TCellNumber placed = cellNumber(font(), number, cell);
  const int advance = qMax(1, int(std::ceil(QFontMetricsF(placed.face).horizontalAdvance(number))));
  const QRect field(l + placed.offset, cell + 4, advance, cell);
  return {number, placed.face, field, Qt::AlignLeft | Qt::AlignVCenter, {}};
}

TDrawnText CColTitleCanvas::groupText(const TTitleGroup& g, int first, int last) const {
  const CPatchCommon& c = *m_common;
  // The label is centred over the part of its group in view, so that a group scrolled half out
  // of the view still shows its name; it stays within the group when that part is narrower.
  const QRect group(QPoint(c.cellLeft(first), 2), QPoint(c.cellRight(last) - 1, c.cellSize + 1));
  const QRect visible = visibleRect();
  const int left = qMax(group.left(), visible.left()), right = qMin(group.right(), visible.right());
  QRect field = group;
  if (left <= right) {
    const int width = qMin(group.width(), QFontMetrics(font()).horizontalAdvance(g.label) + 4);
    if (right - left + 1 >= width) {
      field.setLeft(left);
      field.setRight(right);
    } else {
      const int start =
          qBound(group.left(), (left + right + 1) / 2 - width / 2, group.right() + 1 - width);
      field.setLeft(start);
      field.setRight(start + width - 1);
    }
  }
  return {g.label, font(), field, Qt::AlignCenter, {}};
}

TDrawnText CColTitleCanvas::nameText(int column) const {
  const CPatchCommon& c = *m_common;
  const int cell = c.cellSize, H = c.colTitleHeight;
  QTransform upwards;
  upwards.translate(c.cellLeft(column), H + 2 * cell + 5);
  upwards.rotate(270);
  // The name stands two clear pixels inside the band's lines; a name too long for that (sixteen
  // W's) takes the narrow face.
  const QString name = GetColTitle(unsigned(column));
  return inkCentred({name, faceCentredToFit(font(), name, H - 4), QRect(0, 0, H, cell),
                     Qt::AlignCenter, upwards});
}

QVector<TDrawnText> CColTitleCanvas::drawnTexts() const {
  QVector<TDrawnText> texts;
  int i = 0;
  for (const TTitleGroup& g : m_groups) {
    if (g.count <= 0) continue;
    const int first = i;
    for (int j = 0; j < g.count; ++j, ++i) texts << numberText(g, j, i);
    texts << groupText(g, first, i - 1);
  }
  for (int col = 0; col < m_common->columns; ++col) {
    const TDrawnText name = nameText(col);
    if (!name.text.isEmpty()) texts << name;
  }
  return texts;
}

void CColTitleCanvas::paintTitles(QPainter& painter, const QRect& visible) {
  const CPatchCommon& c = *m_common;
  const int cell = c.cellSize, H = c.colTitleHeight, mw = c.matrixWidth();
  painter.fillRect(visible, m_background);
  const QPen line(palette().color(foregroundRole()), 1);
  painter.setPen(line);
  for (int y :
       {0, 1, cell + 2, cell + 3, 2 * cell + 4, 2 * cell + 5, H + 2 * cell + 6, H + 2 * cell + 7})
    painter.drawLine(0, y, mw, y);
  int i = 0;
  for (const TTitleGroup& g : m_groups) {
    if (g.count <= 0) continue;
    const int first = i;
    for (int j = 0; j < g.count; ++j, ++i) {
      const int l = c.cellLeft(i);
      if (l > visible.right() + cell) continue;
      painter.setPen(m_text);
      drawListedText(painter, numberText(g, j, i));
      painter.setPen(line);
      const int x = c.cellRight(i);
      painter.drawLine(x, cell + 4, x, H + 2 * cell + 8);
      if (j % 2 == 1) painter.drawLine(x + 1, cell + 4, x + 1, H + 2 * cell + 8);
    }
    const int x = c.cellRight(i - 1);
    painter.drawLine(x, 2, x, 2 * cell + 4);
    if (i % 2 == 0) painter.drawLine(x + 1, 2, x + 1, 2 * cell + 4);
    painter.setPen(m_text);
    drawListedText(painter, groupText(g, first, i - 1));
  }
  // Names, reading upwards.
  painter.setPen(m_text);
  for (int col = 0; col < c.columns; ++col) {
    const int l = c.cellLeft(col);
    if (l > visible.right() || l + cell < visible.left()) continue;
    const TDrawnText name = nameText(col);
    if (name.text.isEmpty()) continue;
    drawListedText(painter, name);
  }
  reverseTitle(painter, c.cursorColumn);
}

// ----------------------------------------------------------- CRowTitleCanvas

CRowTitleCanvas::CRowTitleCanvas(CPatchCommon* common, QWidget* parent, const char* name)
    : CTitleCanvasBase(common, parent, name) {
  setNumDefaultKind(0);
}

void CRowTitleCanvas::setColor(int which, const QColor& c) {
  if (which < 0 || which > 3) return;
  m_colors[which] = c;
  update();
}

QString CRowTitleCanvas::labelText(int row) const {
  int j = 0;
  const TTitleGroup* g = groupOf(m_groups, row, j);
  return g ? rowLabel(*g, j, itemNumber(*g, j)) : QString();
}

void CRowTitleCanvas::sltVerScroll(int value) {
  if (y() == -value) return;
  move(0, -value);
  // The edit is dropped before the dialog hides, so its focus-out writes nothing.
  m_edit = -1;
  m_dialog->hide();
}

void CRowTitleCanvas::fixEditedTitle() {
  if (!m_dialog->isVisible() || m_edit < 0) return;
  const int row = m_edit;
  m_edit = -1;
  SetRowTitle(unsigned(row), m_dialog->editor()->text());
  m_dialog->hide();
  update();
}

void CRowTitleCanvas::cancelEditedTitle() {
  m_edit = -1;
  m_dialog->hide();
}

void CRowTitleCanvas::openTitleDialog(const QPoint& global) {
  const CPatchCommon& c = *m_common;
  const QPoint p = mapFromGlobal(global);
  const int w1 = c.rowTitle1Width, w2 = c.rowTitle2Width;
  QWidget* view = parentWidget();
  const int viewHeight = view ? view->height() : height();
  if (!(w1 + 2 < p.x() && p.x() < w1 + w2 + 4)) return;
  if (!(p.y() > -y() && p.y() < viewHeight - y())) return;
  const int row = c.pixelToIndexY(p.y());
  if (CPatchMatrix* owner = c.owner) owner->canvas()->moveToHLineCursor(row);
  m_edit = row;
  int j = 0;
  const TTitleGroup* g = groupOf(m_groups, row, j);
  if (!g || !g->hasName()) return;
  // The dialog is a window of its own: it takes the titles' font, and its editor reads as the
  // name it edits: the names' colours, centred; the selection is the names' colours reversed,
  // which keeps the contrast of the names themselves.
  m_dialog->setFont(font());
  CNameEditor* editor = m_dialog->editor();
  QPalette look = editor->palette();
  look.setColor(QPalette::Base, m_colors[3]);
  look.setColor(QPalette::Text, m_colors[2]);
  look.setColor(QPalette::Highlight, m_colors[2]);
  look.setColor(QPalette::HighlightedText, m_colors[3]);
  editor->setPalette(look);
  editor->setFrame(false);
  editor->setAlignment(Qt::AlignCenter);
  // A frame of one pixel in the line cursor's colour round the field: it reads as a name being
  // edited, not as a selected row.
  QPalette frame = m_dialog->palette();
  frame.setColor(QPalette::Window, CMatrixCanvas::lineCursorColor());
  m_dialog->setPalette(frame);
  m_dialog->setAutoFillBackground(true);
  m_dialog->resize(w2, c.cellSize);
  m_dialog->editor()->setGeometry(1, 1, w2 - 2, c.cellSize - 2);
  m_dialog->editor()->setText(GetRowTitle(unsigned(row)));
  m_dialog->editor()->selectAll();
  m_dialog->move(mapToGlobal(QPoint(w1 + 2, c.cellTop(row))));
  m_dialog->show();
  m_dialog->activateWindow();
  m_dialog->editor()->setFocus();
}

void CRowTitleCanvas::mousePressEvent(QMouseEvent* e) {
  openTitleDialog(e->globalPos());
  QWidget::mousePressEvent(e);
}

void CRowTitleCanvas::reverseTitle(QPainter& painter, int row) {
  if (row < 0) return;
  const CPatchCommon& c = *m_common;
  const int t = c.cellTop(row), cell = c.cellSize, w1 = c.rowTitle1Width, w2 = c.rowTitle2Width;
  painter.fillRect(QRect(QPoint(1, t), QPoint(w1, t + cell - 1)), highlightOf(m_colors[1]));
  painter.fillRect(QRect(QPoint(w1 + 2, t), QPoint(w1 + w2 + 1, t + cell - 1)),
                   highlightOf(m_colors[3]));
}

TDrawnText CRowTitleCanvas::labelTextOf(const TTitleGroup& g, int j, int i) const {
  const CPatchCommon& c = *m_common;
  const int t = c.cellTop(i);
  return {rowLabel(g, j, itemNumber(g, j)),
          font(),
          QRect(QPoint(1, t), QPoint(c.rowTitle1Width, t + c.cellSize - 1)),
          Qt::AlignCenter,
          {}};
}

TDrawnText CRowTitleCanvas::nameTextOf(int i) const {
  const CPatchCommon& c = *m_common;
  const int t = c.cellTop(i), w1 = c.rowTitle1Width;
  // Two clear pixels inside the field, as the column names; a longer name takes the narrow face.
  const QString name = GetRowTitle(unsigned(i));
  return inkCentred(
      {name,
       faceCentredToFit(font(), name, c.rowTitle2Width - 4),
       QRect(QPoint(w1 + 2, t), QPoint(w1 + c.rowTitle2Width + 1, t + c.cellSize - 1)),
       Qt::AlignCenter,
       {}});
}

QVector<TDrawnText> CRowTitleCanvas::drawnTexts() const {
  QVector<TDrawnText> texts;
  int i = 0;
  for (const TTitleGroup& g : m_groups)
    for (int j = 0; j < g.count; ++j, ++i) {
      if (m_common->rowTitle1Width > 0) texts << labelTextOf(g, j, i);
      if (g.hasName() && m_common->rowTitle2Width > 0) texts << nameTextOf(i);
    }
  return texts;
}

void CRowTitleCanvas::paintTitles(QPainter& painter, const QRect& visible) {
  const CPatchCommon& c = *m_common;
  const int w1 = c.rowTitle1Width, w2 = c.rowTitle2Width, cell = c.cellSize, h = height();
  painter.fillRect(QRect(QPoint(1, visible.top()), QPoint(w1, visible.bottom())), m_colors[1]);
  painter.fillRect(QRect(QPoint(w1 + 2, visible.top()), QPoint(w1 + w2 + 1, visible.bottom())),
                   m_colors[3]);
  const QPen line(palette().color(backgroundRole()), 1);
  painter.setPen(line);
  for (int x : {0, w1 + 1, w1 + w2 + 2, w1 + w2 + 3}) painter.drawLine(x, 0, x, h);
  int i = 0;
  for (const TTitleGroup& g : m_groups) {
    for (int j = 0; j < g.count; ++j, ++i) {
      const int t = c.cellTop(i);
      if (t > visible.bottom() || t + cell + 4 < visible.top()) continue;
      // A column of no width (rows titled by a neighbouring matrix) shows
      // no text.
      painter.setPen(m_colors[0]);
      if (w1 > 0) drawListedText(painter, labelTextOf(g, j, i));
      if (g.hasName() && w2 > 0) {
        painter.setPen(m_colors[2]);
        drawListedText(painter, nameTextOf(i));
      }
      painter.setPen(line);
      const int b = c.cellBottom(i);
      painter.drawLine(0, b, w1 + w2 + 3, b);
      painter.drawLine(0, b + 1, w1 + w2 + 3, b + 1);
      if (i % 4 == 3) {
        painter.drawLine(0, b + 2, w1 + w2 + 3, b + 2);
        painter.drawLine(0, b + 3, w1 + w2 + 3, b + 3);
      }
    }
  }
  reverseTitle(painter, c.cursorRow);
}

// ---------------------------------------------------------------- the views

namespace {
void blackBackground(QWidget* w) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::All, w->backgroundRole(), Qt::black);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}
}  // namespace

CColTitleView::CColTitleView(QWidget* parent) : QWidget(parent) { blackBackground(this); }

CRowTitleView::CRowTitleView(QWidget* parent) : QWidget(parent) { blackBackground(this); }

void CRowTitleView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(backgroundRole()));
}
