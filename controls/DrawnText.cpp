#include "controls/DrawnText.h"

#include "shell/Fonts.h"

#include <QFontMetrics>
#include <QStringList>
#include <QPainter>
#include <cmath>

QRect wholePixelField(const QRect& field, int align, const QFont& font, const QString& text) {
  return EditorFonts::wholePixelRect(field, align, font, text);
}

void drawListedText(QPainter& painter, const TDrawnText& text) {
  const bool moved = !text.transform.isIdentity();
  if (moved) {
    painter.save();
    painter.setTransform(text.transform, true);
  }
  painter.setFont(text.font);
  painter.drawText(wholePixelField(text.field, text.align, text.font, text.text), text.align,
                   text.text);
  if (moved) painter.restore();
}

namespace {
// The first of f's condensed faces (a dot face's narrow face, another face
// condensed step by step, never widened) in which the whole advance of the
// text takes at most `room` pixels. A condensed advance may be fractional
// and the glyphs snap to whole pixels: the advance is rounded up.
// Condensed only while the glyphs stay apart: when no face keeps them
// apart, f itself (the field then shows a shorter form, or the check finds
// the text too wide).
QFont condensedAdvance(const QFont& f, const QString& text, int room) {
  return EditorFonts::condensedWhere(f, [&](const QFont& c) {
    return std::ceil(QFontMetricsF(c).horizontalAdvance(text)) <= room &&
           EditorFonts::glyphsApart(c, text);
  });
}
}  // namespace

QFont faceSetRightToFit(const QFont& f, const QString& text, int width) {
  // Set right, the ink starts the advance less its left bearing before the
  // field's right edge.
  const QFontMetrics fm(f);
  if (fm.horizontalAdvance(text) - fm.tightBoundingRect(text).x() <= width) return f;
  // A pixel is kept free.
  return condensedAdvance(f, text, width - 1);
}

QFont faceCentredToFit(const QFont& f, const QString& text, int width) {
  if (QFontMetrics(f).tightBoundingRect(text).width() <= width) return f;
  // Condensed, the ink may land a pixel either way of its exact place, and
  // an antialiased face spreads a pixel further: that much room is kept
  // free.
  return condensedAdvance(f, text, width - 2);
}

std::pair<QString, QFont> valueCentredToFit(const QFont& f, const QString& text, int width) {
  QStringList forms{text};
  forms << EditorFonts::shorterForms(text);
  for (const QString& form : forms) {
    const QFont face = faceCentredToFit(f, form, width);
    if (QFontMetrics(face).tightBoundingRect(form).width() <= width) return {form, face};
  }
  return {forms.last(), f};
}
