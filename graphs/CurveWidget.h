#pragma once
// What the curve displays share beside the bound-control skeleton: the size
// hint from the background texture and the background they draw under a curve.
#include <QPixmap>
#include <QSize>

class QWidget;

namespace NS_CurveWidget {

// The size of the palette's background texture (current colour group,
// background role), 40 x 30 when there is none.
QSize textureSizeHint(const QWidget* widget);

// The widget's background as a picture: the texture of its palette's
// background brush, or a picture of its size filled with the brush's colour.
// With clipToGeometry the part of the texture at the widget's place in its
// parent is taken, so that a window's background picture shows through.
QPixmap captureBackground(const QWidget* widget, bool clipToGeometry);

}  // namespace NS_CurveWidget
