#include "controls/LabelDisplay.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>
#include <QTimerEvent>

#include "server/Utilities.h"
#include "shell/Fonts.h"

namespace {
int g_holdMs = CLabelDisplay::kAltDisplayHoldMs;
// The advance of a space between the words of a text that does not fit with full ones: three
// clear columns more than the one between letters, so the words still read as two.
constexpr qreal kNarrowSpace = 3;
}  // namespace

void CLabelDisplay::setAltDisplayHoldForTesting(int ms) {
  g_holdMs = ms > 0 ? ms : int(kAltDisplayHoldMs);
}

CLabelDisplay::CLabelDisplay(QWidget* parent, const char* name)
    : QLabel(parent, Qt::WindowFlags()) {
  if (name) setObjectName(QString::fromLatin1(name));
  setAlignment(alignment() | Qt::AlignHCenter);
  setFocusPolicy(Qt::ClickFocus);
}

CLabelDisplay::~CLabelDisplay() { delete m_font; }

void CLabelDisplay::setText(const QString& text) {
  if (text.contains(QLatin1String(".png"))) {
    setPixmap(NS_Utilities::loadPixmap(QStringLiteral(":/images/") + text));
    return;
  }
  QString s = text;
  const int inf = s.indexOf(QLatin1String("INF"));
  // The label font draws the euro sign as the infinity glyph.
  if (inf >= 0) s.replace(inf, 3, QChar(0x20AC));
  const int i = slot();
  m_picture[i] = QPixmap();
  if (m_pictureShown || m_text[i] != s) {
    m_text[i] = s;
    QLabel::setText(s);
    update();
  }
  m_pictureShown = false;
}

void CLabelDisplay::setPixmap(const QPixmap& picture) {
  m_picture[slot()] = picture;
  QLabel::setPixmap(picture);
  update();
  m_pictureShown = true;
}

void CLabelDisplay::setTextNoUnit(const QString& text) {
  setText(text.left(qMax(0, text.size() - 2)));
}

void CLabelDisplay::altDisplayBegin() {
  ++m_depth;
  showSlot(false);
}

void CLabelDisplay::altDisplayEnd() { startTimer(g_holdMs, Qt::CoarseTimer); }

void CLabelDisplay::timerEvent(QTimerEvent* e) {
  killTimer(e->timerId());
  // Ends may come without begins (a right-button release on a slider): the
  // depth never goes below 0.
  if (m_depth > 0) --m_depth;
  showSlot(true);
}

void CLabelDisplay::showSlot(bool force) {
  const int i = slot();
  if (!m_picture[i].isNull()) {
    setPixmap(m_picture[i]);
    return;
  }
  if (force) m_pictureShown = true;
  setText(m_text[i]);
}

void CLabelDisplay::fontChange(const QFont& font) {
  setFont(font);
  update();
}

QRectF CLabelDisplay::textRect(Qt::Alignment& align) const {
  QRectF r = contentsRect();
  r.adjust(margin(), margin(), -margin(), -margin());
  align = QStyle::visualAlignment(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight,
                                  alignment());
  int m = indent();
  if (m < 0 && frameWidth()) m = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
  if (m > 0) {
    if (align & Qt::AlignLeft) r.setLeft(r.left() + m);
    if (align & Qt::AlignRight) r.setRight(r.right() - m);
    if (align & Qt::AlignTop) r.setTop(r.top() + m);
    if (align & Qt::AlignBottom) r.setBottom(r.bottom() - m);
  }
  return r;
}

void CLabelDisplay::fit() const {
  const QString t = text();
  Qt::Alignment align;
  // Where the label draws an edge (a frame or its own ground) or its face is smoothed, its text
  // keeps two clear columns from the field's edge on either side, or one where two would cost
  // the text its whole form (a unit, the space between words); a dot text over the panel may
  // use the whole field. The text's ink is centred in the field, so that what room is left
  // stands on both sides.
  const bool open = frameWidth() == 0 && !autoFillBackground() && EditorFonts::isDotFace(font());
  const int inner = int(textRect(align).width());
  if (t == m_fitText && inner == m_fitWidth && font() == m_fitFor) return;
  m_fitText = t;
  m_fitWidth = inner;
  m_fitFor = font();
  if (t.isEmpty() || t.contains(QLatin1Char('\n')) || wordWrap()) {
    m_fitted = font();
    m_fittedText = t;
    return;
  }
  if (open) {
    fitIn(inner);
    return;
  }
  for (const int keep : {4, 2}) {
    fitIn(inner - keep);
    if (m_fittedText == t && m_fitted.wordSpacing() == font().wordSpacing() &&
        EditorFonts::inkWidth(m_fitted, t) <= inner - keep)
      return;
  }
}

void CLabelDisplay::fitIn(int width) const {
  const QString t = m_fitText;
  const QString widest = m_widestText;
  EditorFonts::TFittedText fitted = EditorFonts::fitValueText(font(), t, width);
  // A member of a family takes the face its widest member needs, where it fits whole there.
  if (!widest.isEmpty() && widest != t) {
    const QFont face = EditorFonts::fitValueText(font(), widest, width).font;
    if (fitted.text == t && EditorFonts::inkWidth(face, t) <= width) fitted.font = face;
  }
  // A text of words and numbers that is no single value ("L30 F40", a surround position) has
  // no shorter form of a value: one that does not fit keeps its words apart by a narrower
  // space (three pixels) in the face the text without spaces fits, and only a text that does
  // not fit even so is set as a name is (without its spaces), rather than cut at both edges
  // of the field.
  if (fitted.text == t && EditorFonts::inkWidth(fitted.font, t) > width) {
    if (t.contains(QLatin1Char(' '))) {
      const QString joined = QString(t).remove(QLatin1Char(' '));
      const int spaces = t.count(QLatin1Char(' '));
      for (QFont face :
           {fitted.font, EditorFonts::fitValueText(font(), joined, width - 2 * spaces).font}) {
        face.setWordSpacing(kNarrowSpace - QFontMetricsF(face).horizontalAdvance(QLatin1Char(' ')));
        if (EditorFonts::inkWidth(face, t) <= width) {
          m_fitted = face;
          m_fittedText = t;
          return;
        }
      }
    }
    const EditorFonts::TFittedText name = EditorFonts::fitNameText(font(), t, width);
    if (EditorFonts::inkWidth(name.font, name.text) <= width) fitted = name;
  }
  m_fitted = fitted.font;
  m_fittedText = fitted.text;
}

void CLabelDisplay::setWidestText(const QString& text) {
  if (text == m_widestText) return;
  m_widestText = text;
  m_fitText.clear();
  m_fitWidth = -1;
  update();
}

QFont CLabelDisplay::drawingFont() const {
  fit();
  return m_fitted;
}

QString CLabelDisplay::drawnText() const {
  fit();
  return m_fittedText;
}

void CLabelDisplay::layOut(const QRectF& rect, Qt::Alignment align) {
  const QFont f = drawingFont();
  const QString shown = drawnText();
  if (m_layout.text() == shown && m_layoutWidth == rect.width() && m_layoutAlign == align &&
      m_layoutFont == f)
    return;
  m_layout.setText(shown);
  m_layout.setFont(f);
  m_layoutWidth = rect.width();
  m_layoutAlign = align;
  m_layoutFont = f;
  // A dot face's line is set left and placed by its alignment from a whole
  // pixel: centred on half a pixel, every dot would show as two half-bright
  // ones. Any other face takes the alignment as a label's text document does.
  const bool whole = EditorFonts::isDotFace(f);
  QTextOption option(whole ? Qt::Alignment(Qt::AlignLeft) : (align & Qt::AlignHorizontal_Mask));
  option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
  m_layout.setTextOption(option);
  m_layout.beginLayout();
  m_layoutHeight = 0;
  const int room = int(rect.width());
  for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
    line.setLineWidth(rect.width());
    // A line wider than the label widens the text document to it: the text then
    // starts at the left edge whatever its alignment.
    const qreal natural = line.naturalTextWidth();
    if (natural > rect.width()) line.setLineWidth(natural);
    // A centred line is placed by its ink, as many clear columns to either side.
    int at = 0;
    if (whole)
      at = (align & Qt::AlignHCenter) ? EditorFonts::inkCentredOffset(room, f, shown)
                                      : EditorFonts::wholePixelOffset(room, natural, int(align));
    line.setPosition(QPointF(at, m_layoutHeight));
    m_layoutHeight += line.height();
  }
  m_layout.endLayout();
}

void CLabelDisplay::paintEvent(QPaintEvent* e) {
  // Pictures, rich text, frames and a label without focus (no text
  // document) are drawn by the label itself.
  const bool richText =
      textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
  if (!pixmap(Qt::ReturnByValue).isNull() || text().isEmpty() || richText) {
    QLabel::paintEvent(e);
    return;
  }
  if (focusPolicy() == Qt::NoFocus || frameWidth() != 0 || wordWrap()) {
    const QFont fitted = drawingFont();
    if ((fitted == font() && drawnText() == text()) || wordWrap()) {
      QLabel::paintEvent(e);
      return;
    }
    // The label's own drawing with the narrower face or shorter text.
    QPainter painter(this);
    drawFrame(&painter);
    Qt::Alignment align;
    painter.setFont(fitted);
    const QString shown = drawnText();
    const QRect field = textRect(align).toAlignedRect();
    QRect at = field;
    if (EditorFonts::isDotFace(fitted)) {
      at = EditorFonts::wholePixelRect(field, int(align), fitted, shown);
      if (align & Qt::AlignHCenter)
        at.moveLeft(field.left() + EditorFonts::inkCentredOffset(field.width(), fitted, shown));
    }
    style()->drawItemText(&painter, at, int(align), palette(), isEnabled(), shown,
                          foregroundRole());
    return;
  }
  Qt::Alignment align;
  const QRectF rect = textRect(align);
  layOut(rect, align);
  // A value fits on one line; a wrapped text is left to the label.
  if (m_layout.lineCount() != 1) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter painter(this);
  qreal top = 0;
  if (align & Qt::AlignVCenter)
    top = qMax((rect.height() - m_layoutHeight) / 2, qreal(0));
  else if (align & Qt::AlignBottom)
    top = qMax(rect.height() - m_layoutHeight, qreal(0));
  const QRect area = QRectF(rect.x(), rect.y() + top, rect.width(), rect.height()).toAlignedRect();
  painter.translate(area.topLeft());
  painter.setClipRect(QRect(QPoint(0, 0), area.size()));
  painter.setPen(isEnabled() ? palette().color(foregroundRole())
                             : palette().color(QPalette::Disabled, QPalette::Text));
  m_layout.draw(&painter, QPointF(0, 0));
}
