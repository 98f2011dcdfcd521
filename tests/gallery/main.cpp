// Renders the bound controls' gallery page: gallery_controls [folder].
#include <QApplication>
#include <cstdio>

#include "tests/gallery/ControlsGallery.h"

int main(int argc, char** argv) {
  // An empty or unset QT_QPA_PLATFORM becomes offscreen before QApplication loads its platform
  // plugin, so no display is needed.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const QString folder =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/gallery");
  const QStringList files = renderControlsGallery(folder);
  for (const QString& f : files) std::printf("%s\n", qPrintable(f));
  // An empty list means no picture was written: exit code 1.
  return files.isEmpty() ? 1 : 0;
}
