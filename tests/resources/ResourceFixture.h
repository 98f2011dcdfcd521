#pragma once
// Shared pieces of the resource tests: the picture table and glyph table of the source tree,
// and a capture of Qt's warnings.
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include "resources/generator/ArtManifest.h"
#include "resources/generator/DotFont.h"

namespace restest {

const QVector<artgen::ArtRow>& manifestRows();
const artgen::GlyphTable& glyphTable();
QByteArray readSourceFile(const QString& relativePath);

// A text found in a picture: its dots, all of one colour, and their bounding box.
struct FoundText {
  QRect box;
  QRgb ink = 0;
  QVector<QPoint> dots;
};
// Where a picture shows the text as DotText draws it in the style: every dot of the text one
// colour that none of the pixels next to them has, and none in the column either side of it;
// only within the rectangle when one is given. False when no place does.
bool findText(const QImage& picture, const QString& text, const artgen::TextStyle& style,
              FoundText* found, const QRect& within = QRect());
// The WCAG contrast ratio of two colours (1 to 21).
double contrast(QRgb a, QRgb b);

// Collects the warnings Qt logs while it lives.
class WarningCapture {
 public:
  WarningCapture();
  ~WarningCapture();
  QStringList warnings;
};

}  // namespace restest
