#pragma once
// Writes an endlessly looping GIF animation with giflib.
#include <QImage>
#include <QString>
#include <QVector>

namespace artgen {

// All frames must have the same size. Colours beyond 256 are mapped to a fixed colour cube.
// delayCentiseconds is the time each frame stays up. Returns false with a message on failure.
bool writeGif(const QString& path, const QVector<QImage>& frames, int delayCentiseconds,
              QString* error);

}  // namespace artgen
