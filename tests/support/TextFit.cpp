#include "tests/support/TextFit.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>

#include "controls/LabelDisplay.h"
#include "controls/TextSlider.h"

namespace {

// The ink of a text as the raster engine draws it, relative to the start of
// its baseline: the box of the pixels it covers (faint antialiasing fringes
// below a quarter of full cover do not count).
QRect rasterInk(const QFont& font, const QString& text) {
  const QFontMetrics fm(font);
  const int pad = fm.height() + 4;
  QImage image(fm.horizontalAdvance(text) + 2 * pad, fm.height() + 2 * pad,
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPoint(pad, pad + fm.ascent()), text);
  }
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(line[x]) < 64) continue;
      left = qMin(left, x);
      right = qMax(right, x);
      top = qMin(top, y);
      bottom = qMax(bottom, y);
    }
  }
  if (right < 0) return QRect();
  return QRect(QPoint(left, top), QPoint(right, bottom)).translated(-pad, -pad - fm.ascent());
}

QString pathOf(const QWidget* w, const QWidget* root) {
  QStringList parts;
  for (const QWidget* p = w; p && p != root; p = p->parentWidget())
    parts.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                            : p->objectName());
  return parts.join(QLatin1Char('/'));
}

bool oneLine(const QString& text) {
  return !text.isEmpty() && !text.contains(QLatin1Char('\n')) && !Qt::mightBeRichText(text);
}

// The rectangle a QLabel draws its text into (QLabel's own arithmetic).
QRect labelField(const QLabel& l, Qt::Alignment& align) {
  QRect r = l.contentsRect().adjusted(l.margin(), l.margin(), -l.margin(), -l.margin());
  align = QStyle::visualAlignment(l.layoutDirection(), l.alignment());
  int m = l.indent();
  if (m < 0 && l.frameWidth())
    m = l.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - l.margin();
  if (m > 0) {
    if (align & Qt::AlignLeft) r.setLeft(r.left() + m);
    if (align & Qt::AlignRight) r.setRight(r.right() - m);
    if (align & Qt::AlignTop) r.setTop(r.top() + m);
    if (align & Qt::AlignBottom) r.setBottom(r.bottom() - m);
  }
  return r;
}

// CLabelDisplay's own drawing of a one-line value: a text layout as wide as
// the field, at the top when the line is taller than the field, clipped to
// the field moved down by the centring.
bool labelDisplayInk(const CLabelDisplay& l, QRect& field, QRect& ink) {
  if (l.focusPolicy() == Qt::NoFocus || l.frameWidth() != 0 || l.wordWrap()) return false;
  if (l.text().isEmpty()) return false;
  Qt::Alignment align;
  const QRect r = labelField(l, align);
  QTextLayout layout(l.text(), l.drawingFont());
  QTextOption option(align & Qt::AlignHorizontal_Mask);
  option.setWrapMode(QTextOption::ManualWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) return false;
  line.setLineWidth(r.width());
  if (line.naturalTextWidth() > r.width()) line.setLineWidth(line.naturalTextWidth());
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  qreal top = 0;
  if (align & Qt::AlignVCenter)
    top = qMax((r.height() - line.height()) / 2, qreal(0));
  else if (align & Qt::AlignBottom)
    top = qMax(r.height() - line.height(), qreal(0));
  field = QRectF(r.x(), r.y() + top, r.width(), r.height()).toAlignedRect() & l.rect();
  const QPoint origin(field.x() + qRound(line.x() + line.cursorToX(0)),
                      field.y() + qRound(line.ascent()));
  ink = rasterInk(l.drawingFont(), l.text()).translated(origin);
  return true;
}

void check(QWidget* w, QWidget* root, std::vector<TextFitMiss>& out) {
  if (!w->isVisibleTo(root) && w != root) return;
  QRect field, ink;
  QString text;
  if (auto* display = qobject_cast<CLabelDisplay*>(w)) {
    text = display->text();
    if (oneLine(text) && display->pixmap(Qt::ReturnByValue).isNull() &&
        !labelDisplayInk(*display, field, ink)) {
      Qt::Alignment align;
      field = labelField(*display, align) & display->rect();
      ink = inkOfDrawnText(display->drawingFont(), labelField(*display, align), int(align), text);
    }
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    text = label->text();
    if (oneLine(text) && label->pixmap(Qt::ReturnByValue).isNull() && !label->wordWrap()) {
      Qt::Alignment align;
      const QRect r = labelField(*label, align);
      field = r & label->rect();
      ink = inkOfDrawnText(label->font(), r, int(align), text);
    }
  } else if (auto* slider = qobject_cast<CTextSlider*>(w)) {
    text = slider->valueText();
    if (oneLine(text)) {
      field = slider->rect();
      ink = inkOfDrawnText(slider->font(), field, Qt::AlignCenter, text);
    }
  }
  if (!ink.isNull() && !field.contains(ink)) out.push_back({pathOf(w, root), text, field, ink});
  for (QObject* c : w->children())
    if (c->isWidgetType()) check(static_cast<QWidget*>(c), root, out);
}

QString rectText(const QRect& r) {
  return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

QRect inkOfDrawnText(const QFont& font, const QRect& field, int align, const QString& text) {
  const QFontMetrics fm(font);
  // Where drawText lays the line out (QStyle::itemTextRect is that layout).
  const QRect laid = fm.boundingRect(field, align, text);
  return rasterInk(font, text).translated(laid.left(), laid.top() + fm.ascent());
}

bool inkFits(const QFont& font, const QRect& field, int align, const QString& text) {
  return field.contains(inkOfDrawnText(font, field, align, text));
}

std::vector<TextFitMiss> textFitMisses(QWidget* root) {
  std::vector<TextFitMiss> out;
  if (root) check(root, root, out);
  return out;
}

QString describe(const std::vector<TextFitMiss>& misses) {
  QStringList lines;
  for (const TextFitMiss& m : misses)
    lines << QStringLiteral("%1 '%2' ink %3 outside field %4")
                 .arg(m.widget, m.text, rectText(m.ink), rectText(m.field));
  return lines.join(QLatin1Char('\n'));
}
