/*
 * Derives a size hint and the picture beneath a curve from the widget's palette brush for its
 * background role.
 */
#include "graphs/CurveWidget.h"

#include <QPalette>
#include <QWidget>

namespace NS_CurveWidget {

QSize textureSizeHint(const QWidget* widget) {
  const QPixmap texture = widget->palette().brush(widget->backgroundRole()).texture();
  return texture.isNull() ? QSize(40, 30) : texture.size();
}

QPixmap captureBackground(const QWidget* widget, bool clipToGeometry) {
  const QBrush& brush = widget->palette().brush(widget->backgroundRole());
  const QPixmap texture = brush.texture();
  if (!texture.isNull()) return clipToGeometry ? texture.copy(widget->geometry()) : texture;
  // At least one pixel each way, since an empty pixmap is null and cannot be filled.
  QPixmap filled(widget->size().expandedTo(QSize(1, 1)));
  filled.fill(brush.color());
  return filled;
}

}  // namespace NS_CurveWidget
