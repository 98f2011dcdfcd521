// vireo-gallery --out DIR [--only NAME ...] [--list] [--check | --digest]
// vireo-gallery --compare DIR1 DIR2
// Renders every registered page (GalleryPages.cpp) into DIR. Needs no display: it runs on
// Qt's offscreen platform unless another one is asked for. Every run fails naming a window a
// sheet shows that the window manager did not open; --check renders the pages for that check
// alone and writes no sheet; --digest writes each sheet's digest (<sheet>.png.digest) in
// place of the sheet. --compare checks that two renderings wrote the same sheets pixel for
// pixel (or the same digests), and names every sheet that differs and where.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <cstdio>
#include <cstdlib>

#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "resources/Resources.h"
#include "shell/Look.h"

namespace {

// The pixels of two sheets of one name: 0 when they are the same, else 1 after a line that
// says where they differ.
int comparePictures(const QString& name, const QString& first, const QString& second) {
  const QImage x = QImage(QDir(first).filePath(name)).convertToFormat(QImage::Format_ARGB32);
  const QImage y = QImage(QDir(second).filePath(name)).convertToFormat(QImage::Format_ARGB32);
  if (x.size() != y.size()) {
    std::printf("%s: %dx%d against %dx%d\n", qPrintable(name), x.width(), x.height(), y.width(),
                y.height());
    return 1;
  }
  int pixels = 0;
  QRect where;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col)
      if (p[col] != q[col]) {
        ++pixels;
        where |= QRect(col, row, 1, 1);
      }
  }
  if (pixels == 0) return 0;
  std::printf("%s: %d pixels differ within %dx%d+%d+%d\n", qPrintable(name), pixels, where.width(),
              where.height(), where.x(), where.y());
  return 1;
}

// The digests of two sheets of one name (gallery::sheetDigest): 0 when they are the same,
// else 1 after a line naming the sizes or the rows that differ.
int compareDigests(const QString& name, const QString& first, const QString& second) {
  const auto lines = [&](const QString& dir) {
    QFile f(QDir(dir).filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n') : QList<QByteArray>();
  };
  const QList<QByteArray> a = lines(first), b = lines(second);
  const QString sheet = name.chopped(int(qstrlen(".digest")));
  if (a.isEmpty() || b.isEmpty() || a.first() != b.first() || a.size() != b.size()) {
    std::printf("%s: %s against %s\n", qPrintable(sheet),
                a.isEmpty() ? "unreadable" : a.first().constData(),
                b.isEmpty() ? "unreadable" : b.first().constData());
    return 1;
  }
  int top = -1, bottom = -1;
  for (int i = 1; i < a.size(); ++i)
    if (a[i] != b[i]) {
      if (top < 0) top = (i - 1) * gallery::kDigestRows;
      bottom = i * gallery::kDigestRows - 1;
    }
  if (top < 0) return 0;
  std::printf("%s: pixels differ within rows %d-%d\n", qPrintable(sheet), top, bottom);
  return 1;
}

// Compares the sheets of two renderings: 0 when both wrote the same sheets with the same pixels.
int compareRenderings(const QString& first, const QString& second) {
  const QStringList filter{QStringLiteral("*.png"), QStringLiteral("*.png.digest")};
  const QStringList a = QDir(first).entryList(filter, QDir::Files, QDir::Name);
  const QStringList b = QDir(second).entryList(filter, QDir::Files, QDir::Name);
  int differing = 0;
  for (const QString& name : b)
    if (!a.contains(name)) {
      std::printf("%s: only in %s\n", qPrintable(name), qPrintable(second));
      ++differing;
    }
  for (const QString& name : a) {
    if (!b.contains(name)) {
      std::printf("%s: only in %s\n", qPrintable(name), qPrintable(first));
      ++differing;
    } else {
      differing += name.endsWith(QLatin1String(".digest")) ? compareDigests(name, first, second)
                                                           : comparePictures(name, first, second);
    }
  }
  if (a.isEmpty() && b.isEmpty()) {
    std::printf("no sheets in %s or %s\n", qPrintable(first), qPrintable(second));
    return 1;
  }
  std::printf("%d of %d sheets differ\n", differing, int(a.size()));
  return differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QString out = QStringLiteral("build/gallery");
  QStringList only;
  auto output = gallery::GalleryContext::Output::Png;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--out") && i + 1 < args.size()) {
      out = args[++i];
    } else if (args[i] == QLatin1String("--only") && i + 1 < args.size()) {
      only << args[++i];
    } else if (args[i] == QLatin1String("--compare") && i + 2 < args.size()) {
      return compareRenderings(args[i + 1], args[i + 2]);
    } else if (args[i] == QLatin1String("--check")) {
      output = gallery::GalleryContext::Output::None;
    } else if (args[i] == QLatin1String("--digest")) {
      output = gallery::GalleryContext::Output::Digest;
    } else if (args[i] == QLatin1String("--list")) {
      for (const gallery::GalleryPage& page : gallery::galleryPages())
        std::printf("%-12s %s\n", qPrintable(page.name), qPrintable(page.description));
      return 0;
    } else {
      std::fprintf(
          stderr,
          "usage: vireo-gallery --out DIR [--only PAGE ...] [--list] [--check | --digest]\n"
          "       vireo-gallery --compare DIR1 DIR2\n");
      return 2;
    }
  }
  if (!NS_Resources::registerEditorFonts()) return 1;
  // The windows as the editor shows them: in its one look.
  applyEditorLook(app);
  gallery::GalleryContext context(out, output);
  // Every editor window a sheet shows is opened and bound by the window manager, as the editor
  // opens it; a window made and bound by hand fails the run.
  gallery::BoundWindowsCheck bound;
  // A sheet is a picture of one state: nothing runs by the clock.
  gallery::freezeClocks();
  for (const gallery::GalleryPage& page : gallery::galleryPages()) {
    if (!only.isEmpty() && !only.contains(page.name)) continue;
    page.render(context);
  }
  if (output == gallery::GalleryContext::Output::None)
    std::printf("gallery: %d sheets rendered, none written\n", int(context.written().size()));
  else
    for (const QString& f : context.written())
      std::printf("%s\n", qPrintable(QDir::current().relativeFilePath(f)));
  for (const QString& windowClass : bound.unbound())
    std::fprintf(stderr, "gallery: a sheet shows %s not opened by the window manager\n",
                 qPrintable(windowClass));
  for (const QString& sheet : context.leftOut())
    std::fprintf(stderr,
                 "gallery: %s left out: the artwork has no picture for some of its states\n",
                 qPrintable(sheet));
  return context.written().isEmpty() || !bound.unbound().isEmpty() || !context.leftOut().isEmpty()
             ? 1
             : 0;
}
