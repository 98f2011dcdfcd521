#pragma once
// Draws the whole picture tree from the picture table and the glyph table.
#include <QString>
#include <QStringList>

namespace artgen {

struct GenerateOptions {
  QString manifestPath;
  QString glyphPath;
  QString outDir;  // receives images/<name> and images.qrc
  int jobs = 1;    // drawing threads
  // The caption table and the folder its forms are named below; no captions when empty.
  QString captionsPath;
  QString sourceRoot;
};

// Checks both tables first and draws nothing when either is malformed. On success the tree
// holds one file per row and images.qrc lists them under the prefix "/images".
bool generateArtwork(const GenerateOptions& options, QString* error, int* count = nullptr);

// The resource file text for a list of picture names (sorted, so the file is stable).
QByteArray resourceFileText(QStringList names);

}  // namespace artgen
