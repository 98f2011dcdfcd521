// vireo-artgen: draws the editor's picture tree at build time.
//   vireo-artgen --manifest resources/manifest.tsv --glyphs resources/glyphs.txt --out DIR
//       [--captions resources/captions.tsv --source-root SOURCE_DIR] [--jobs N]
// Exits 1 with a message naming the table and row when a table is malformed.
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <thread>

#include "resources/generator/ArtGenerator.h"

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  artgen::GenerateOptions o;
  o.jobs = int(qBound(1u, std::thread::hardware_concurrency(), 4u));
  for (int i = 0; i + 1 < args.size(); i += 2) {
    const QString& k = args[i];
    const QString& v = args[i + 1];
    if (k == QLatin1String("--manifest"))
      o.manifestPath = v;
    else if (k == QLatin1String("--glyphs"))
      o.glyphPath = v;
    else if (k == QLatin1String("--out"))
      o.outDir = v;
    else if (k == QLatin1String("--captions"))
      o.captionsPath = v;
    else if (k == QLatin1String("--source-root"))
      o.sourceRoot = v;
    else if (k == QLatin1String("--jobs"))
      o.jobs = v.toInt();
    else {
      std::fprintf(stderr, "vireo-artgen: unknown option %s\n", qPrintable(k));
      return 2;
    }
  }
  if (o.manifestPath.isEmpty() || o.glyphPath.isEmpty() || o.outDir.isEmpty()) {
    std::fprintf(stderr,
                 "usage: vireo-artgen --manifest FILE --glyphs FILE --out DIR "
                 "[--captions FILE --source-root DIR] [--jobs N]\n");
    return 2;
  }
  QElapsedTimer t;
  t.start();
  QString error;
  int count = 0;
  if (!artgen::generateArtwork(o, &error, &count)) {
    std::fprintf(stderr, "vireo-artgen: error: %s\n", qPrintable(error));
    return 1;
  }
  std::printf("vireo-artgen: %d pictures in %lld ms\n", count, static_cast<long long>(t.elapsed()));
  return 0;
}
