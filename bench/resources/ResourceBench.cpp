// Speed of the artwork: drawing the whole picture tree (the build step), loading every
// picture the way the windows do, and registering the fonts.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPixmap>
#include <QPixmapCache>
#include <QTemporaryDir>

#include "resources/Resources.h"
#include "resources/generator/ArtGenerator.h"
#include "resources/generator/ArtManifest.h"
#include "server/Utilities.h"

namespace {

QGuiApplication* app() {
  static int argc = 1;
  static char name[] = "bench_resources";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* a = [] {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  return a;
}

QStringList pictureNames() {
  QFile f(QStringLiteral(VIREO_SOURCE_DIR "/resources/manifest.tsv"));
  QVector<artgen::ArtRow> rows;
  QString error;
  QStringList names;
  if (f.open(QIODevice::ReadOnly) &&
      artgen::parseManifest(f.readAll(), QStringLiteral("manifest.tsv"), &rows, &error))
    for (const artgen::ArtRow& r : rows) names << QStringLiteral(":/images/") + r.name;
  return names;
}

// The build step: every picture drawn and written, on the given number of threads.
void BM_GenerateWholeTree(benchmark::State& state) {
  QTemporaryDir dir;
  artgen::GenerateOptions o;
  o.manifestPath = QStringLiteral(VIREO_SOURCE_DIR "/resources/manifest.tsv");
  o.glyphPath = QStringLiteral(VIREO_SOURCE_DIR "/resources/glyphs.txt");
  o.jobs = int(state.range(0));
  int count = 0;
  for (auto _ : state) {
    // A fresh folder each time, so every file is written as in a clean build.
    state.PauseTiming();
    QTemporaryDir out(dir.filePath(QStringLiteral("run-XXXXXX")));
    o.outDir = out.path();
    state.ResumeTiming();
    QString error;
    if (!artgen::generateArtwork(o, &error, &count)) state.SkipWithError(qPrintable(error));
  }
  state.counters["pictures"] = count;
}
BENCHMARK(BM_GenerateWholeTree)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Every picture through NS_Utilities::loadPixmap, with Qt's pixmap cache emptied first, as
// when the windows open for the first time.
void BM_LoadEveryPicture(benchmark::State& state) {
  app();
  NS_Resources::initEditorArtwork();
  const QStringList names = pictureNames();
  for (auto _ : state) {
    QPixmapCache::clear();
    qint64 pixels = 0;
    for (const QString& n : names) pixels += NS_Utilities::loadPixmap(n).width();
    benchmark::DoNotOptimize(pixels);
  }
  state.counters["pictures"] = names.size();
}
BENCHMARK(BM_LoadEveryPicture)->Unit(benchmark::kMillisecond);

// Registering the four font files from the tree.
void BM_RegisterFonts(benchmark::State& state) {
  app();
  NS_Resources::initEditorArtwork();
  const char* const files[] = {":/fonts/OrreryDotFont1.ttf", ":/fonts/OrreryDotFont3.ttf",
                               ":/fonts/OrreryDotFont3-Bold.ttf", ":/fonts/OrreryBigFont.ttf"};
  for (auto _ : state) {
    for (const char* f : files)
      benchmark::DoNotOptimize(QFontDatabase::addApplicationFont(QString::fromLatin1(f)));
    state.PauseTiming();
    QFontDatabase::removeAllApplicationFonts();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RegisterFonts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
