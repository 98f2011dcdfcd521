#include "controls/NameEditor.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegExpValidator>

#include "shell/Fonts.h"

// Only the ASCII space among the white space: channel and effect names hold
// the characters 32 to 122, where a tab or a no-break space would be stored
// as something else.
const char* const CNameEditor::kPattern = "[A-Za-z0-9 !-/:-@\\[-`]*";

CNameEditor::CNameEditor(QWidget* parent, const char* name) : QLineEdit(parent) {
  setObjectName(name ? QString::fromLatin1(name) : QString());
  m_mode = TrancateRightSpaces;
  m_validator =
      new QRegExpValidator(QRegExp(QString::fromLatin1(kPattern), Qt::CaseSensitive), this);
  setValidator(m_validator);
  connect(this, &QLineEdit::textChanged, this, &CNameEditor::fitFace);
  // A column more inside the line edit's own margin: a name stands three pixels from its
  // field's edge, not flush against it.
  setTextMargins(kTextMargin, 0, kTextMargin, 0);
}

CNameEditor::~CNameEditor() {
  setValidator(nullptr);
  delete m_validator;
  m_validator = nullptr;
}

QString CNameEditor::trimmed(const QString& text, TrancateMode mode) {
  switch (mode) {
    case TrancateNone:
      return text;
    case TrancateLeftSpaces: {
      int i = 0;
      while (i < text.size() && text[i].isSpace()) ++i;
      return text.mid(i);
    }
    case TrancateRightSpaces: {
      int i = text.size();
      while (i > 0 && text[i - 1].isSpace()) --i;
      return text.left(i);
    }
    case TrancateBothSpaces:
      return text.trimmed();
  }
  return text;
}

void CNameEditor::setText(const QString& text) { QLineEdit::setText(trimmed(text, m_mode)); }

void CNameEditor::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
    emit acceptEdit();
  else if (e->key() == Qt::Key_Escape)
    emit abortEdit();
  QLineEdit::keyPressEvent(e);
}

void CNameEditor::focusOutEvent(QFocusEvent* e) {
  emit acceptEdit();
  QLineEdit::focusOutEvent(e);
}

void CNameEditor::changeEvent(QEvent* e) {
  QLineEdit::changeEvent(e);
  // A change of face comes back here and finds the fitting face set.
  if (e->type() == QEvent::FontChange) fitFace();
}

void CNameEditor::resizeEvent(QResizeEvent* e) {
  QLineEdit::resizeEvent(e);
  fitFace();
}

void CNameEditor::fitFace() {
  static const QString kNarrow = QStringLiteral(" Narrow");
  QFont face = font();
  if (face.family().endsWith(kNarrow)) {
    face.setFamily(face.family().chopped(kNarrow.size()));
    face.setFamilies(QStringList{face.family()});
  }
  face.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  // The line edit centres a text whose advance and one-pixel cursor fit between its two-pixel
  // margins inside the text margins; a wider one it sets left and cuts. A text too wide in the
  // form's face takes the narrow form, and one too wide in that as well one blank column less
  // after each glyph (a bold glyph keeps one).
  const int room = width() - 2 * kTextMargin - 2 * 2;
  const auto fits = [&](const QFont& f) {
    return QFontMetrics(f).horizontalAdvance(text()) + 1 <= room;
  };
  const bool dots = EditorFonts::isDotFace(face);
  if (!fits(face)) {
    const QFont narrow = EditorFonts::narrowFace(face);
    if (!narrow.family().isEmpty()) face = narrow;
    if (dots && !fits(face)) face.setLetterSpacing(QFont::AbsoluteSpacing, -1);
  }
  if (face != font()) setFont(face);
  // The advance ends in the glyph's blank columns (two after a bold dot glyph, one after a
  // regular one) and the cursor takes a column more: centred so, the ink would stand that far
  // left of the field's middle. The left margin of a centred text takes those columns where the
  // text leaves room.
  int trailing = 0;
  if (dots) trailing = (face.bold() ? 2 : 1) + (face.letterSpacing() < 0 ? -1 : 0) + 1;
  const int slack = room - (QFontMetrics(face).horizontalAdvance(text()) + 1);
  const int shift = alignment() & Qt::AlignHCenter ? qBound(0, slack, trailing) : 0;
  if (textMargins().left() != kTextMargin + shift)
    setTextMargins(kTextMargin + shift, 0, kTextMargin, 0);
}

void CNameEditor::paintEvent(QPaintEvent* e) {
  QLineEdit::paintEvent(e);
  if (!hasSelectedText()) return;
  // The selection as the line edit fills it: from the cursor's x (five columns into its
  // rectangle) over the selected text's advance, the line's height from the rectangle's top.
  const QFontMetrics metrics(font());
  const QRect cursor = cursorRect();
  const int cursorX = cursor.left() + 5;
  const int advance = metrics.horizontalAdvance(selectedText());
  const int left = cursorPosition() == selectionStart() ? cursorX : cursorX - advance;
  const QRect selection(left, cursor.top(), advance, metrics.height());
  // Two plain columns before the first glyph (the blank after the last gives one already, so
  // one more there) and a row above and below: inside the field.
  const QRect widened = selection.adjusted(-2, -1, 1, 1) & contentsRect();
  QPainter p(this);
  p.setClipRegion(QRegion(widened).subtracted(QRegion(selection)));
  p.fillRect(widened, palette().brush(QPalette::Highlight));
}
