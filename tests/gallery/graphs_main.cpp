// Renders the graphs' gallery page: gallery_graphs [folder].
#include <QApplication>
#include <cstdio>

#include "server/Marshall.h"
#include "tests/gallery/GraphsGallery.h"

// Renders off screen unless QT_QPA_PLATFORM names a platform, prints each written file's path and
// exits with 1 when there is none.
int main(int argc, char** argv) {
  // Must come before QApplication, which reads the variable when constructed.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  CAppServer::Instance();
  const QString folder =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/gallery");
  const QStringList files = renderGraphsGallery(folder);
  for (const QString& f : files) std::printf("%s\n", qPrintable(f));
  return files.isEmpty() ? 1 : 0;
}
