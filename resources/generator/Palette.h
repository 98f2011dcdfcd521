#pragma once
// Reduces a picture to at most 256 colours, so that it is written as a palette PNG: a quarter
// of the pixel data to inflate when the windows load it. Exact when the picture has 256
// colours or fewer; otherwise a median cut over alpha, red, green and blue, deterministic.
#include <QImage>

namespace artgen {

QImage toPalette(const QImage& picture);

}  // namespace artgen
