#include "controls/DrawnText.h"

#include <QPainter>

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
