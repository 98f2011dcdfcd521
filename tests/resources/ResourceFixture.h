#pragma once
// Shared pieces of the resource tests: the picture table and glyph table of the source tree,
// and a capture of Qt's warnings.
#include <QString>
#include <QStringList>
#include <QVector>

#include "resources/generator/ArtManifest.h"
#include "resources/generator/DotFont.h"

namespace restest {

const QVector<artgen::ArtRow>& manifestRows();
const artgen::GlyphTable& glyphTable();
QByteArray readSourceFile(const QString& relativePath);

// Collects the warnings Qt logs while it lives.
class WarningCapture {
 public:
  WarningCapture();
  ~WarningCapture();
  QStringList warnings;
};

}  // namespace restest
