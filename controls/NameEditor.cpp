#include "controls/NameEditor.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegExpValidator>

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
  // A column more inside the line edit's own margin: a name stands three pixels from its
  // field's edge, not flush against it.
  setTextMargins(1, 0, 1, 0);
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
