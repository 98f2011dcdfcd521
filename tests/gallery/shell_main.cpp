// Writes the shell's gallery pictures: gallery_shell [folder]
// (default build/gallery in the working folder).
#include <QApplication>
#include <cstdio>

#include "tests/gallery/ShellGallery.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString folder =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/gallery");
  const QStringList files = renderShellGallery(folder);
  for (const QString& f : files) std::printf("%s\n", qPrintable(f));
  return files.isEmpty() ? 1 : 0;
}
