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
  // A pixel is kept free: a dot face's advance already ends in the clear
  // column after its last glyph.
  return condensedAdvance(f, text, EditorFonts::isDotFace(f) ? width : width - 1);
}

namespace {
// Whether the ink of a text, centred across a field `width` pixels wide as
// drawListedText sets it (from a whole pixel, so that a dot face's ink may
// stand half a pixel right of the exact centre), lies inside the field. A
// face other than the dot faces keeps a pixel free on either side: its
// antialiasing spreads a pixel further.
bool centredInkFits(const QFont& face, const QString& text, int width) {
  const QRect placed = wholePixelField(QRect(0, 0, width, 1), Qt::AlignHCenter, face, text);
  const QRect ink = QFontMetrics(face).tightBoundingRect(text).translated(placed.left(), 0);
  const int spare = EditorFonts::isDotFace(face) ? 0 : 1;
  return ink.left() >= spare && ink.right() <= width - 1 - spare;
}
}  // namespace

QFont faceCentredToFit(const QFont& f, const QString& text, int width) {
  if (centredInkFits(f, text, width)) return f;
  return EditorFonts::condensedWhere(f, [&](const QFont& c) {
    return centredInkFits(c, text, width) && EditorFonts::glyphsApart(c, text);
  });
}

std::pair<QString, QFont> valueCentredToFit(const QFont& f, const QString& text, int width) {
  QStringList forms{text};
  forms << EditorFonts::shorterForms(text);
  for (const QString& form : forms) {
    const QFont face = faceCentredToFit(f, form, width);
    if (centredInkFits(face, form, width)) return {form, face};
  }
  return {forms.last(), f};
}
