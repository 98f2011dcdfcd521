// vireo-gallery --out DIR [--only NAME ...] [--list] [--check]
// Renders every registered page (GalleryPages.cpp) into DIR. Needs no display: it runs on
// Qt's offscreen platform unless another one is asked for. --check renders the pages but
// writes no sheet: it only checks that every window a sheet shows was opened by the window
// manager (CI runs it so).
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "resources/Resources.h"
#include "shell/Look.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QString out = QStringLiteral("build/gallery");
  QStringList only;
  bool check = false;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--out") && i + 1 < args.size()) {
      out = args[++i];
    } else if (args[i] == QLatin1String("--only") && i + 1 < args.size()) {
      only << args[++i];
    } else if (args[i] == QLatin1String("--check")) {
      check = true;
    } else if (args[i] == QLatin1String("--list")) {
      for (const gallery::GalleryPage& page : gallery::galleryPages())
        std::printf("%-12s %s\n", qPrintable(page.name), qPrintable(page.description));
      return 0;
    } else {
      std::fprintf(stderr, "usage: vireo-gallery --out DIR [--only PAGE ...] [--list] [--check]\n");
      return 2;
    }
  }
  if (!NS_Resources::registerEditorFonts()) return 1;
  // The windows as the editor shows them: in its one look.
  applyEditorLook(app);
  gallery::GalleryContext context(out, !check);
  // Every editor window a sheet shows is opened and bound by the window manager, as the editor
  // opens it; a window made and bound by hand fails the run.
  gallery::BoundWindowsCheck bound;
  for (const gallery::GalleryPage& page : gallery::galleryPages()) {
    if (!only.isEmpty() && !only.contains(page.name)) continue;
    page.render(context);
  }
  if (check)
    std::printf("gallery: %d sheets rendered, none written\n", int(context.written().size()));
  else
    for (const QString& f : context.written())
      std::printf("%s\n", qPrintable(QDir::current().relativeFilePath(f)));
  for (const QString& windowClass : bound.unbound())
    std::fprintf(stderr, "gallery: a sheet shows %s not opened by the window manager\n",
                 qPrintable(windowClass));
  return context.written().isEmpty() || !bound.unbound().isEmpty() ? 1 : 0;
}
