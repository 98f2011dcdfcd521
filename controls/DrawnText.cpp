#include "controls/DrawnText.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

void drawListedText(QPainter& painter, const TDrawnText& text) {
  const bool moved = !text.transform.isIdentity();
  if (moved) {
    painter.save();
    painter.setTransform(text.transform, true);
  }
  painter.setFont(text.font);
  painter.drawText(text.field, text.align, text.text);
  if (moved) painter.restore();
}

QFont faceSetRightToFit(const QFont& f, const QString& text, int width) {
  // Set right, the ink starts the advance less its left bearing before the
  // field's right edge.
  const QFontMetrics fm(f);
  if (fm.horizontalAdvance(text) - fm.tightBoundingRect(text).x() <= width) return f;
  // Condensed (never widened) until the whole advance fits, in the steps
  // of EditorFonts::stretchToFit and down to its floor (60 percent).
  const int own = f.stretch() > 0 ? qMin(f.stretch(), 100) : 100;
  QFont g = f;
  for (int stretch = own - 2; stretch >= qMin(60, own); stretch -= 2) {
    g.setStretch(stretch);
    // A condensed advance is fractional, and the glyphs snap to whole
    // pixels: a pixel is kept free.
    if (std::ceil(QFontMetricsF(g).horizontalAdvance(text)) < width) return g;
  }
  return g;
}
