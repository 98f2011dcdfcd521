// Writes the dialogs' gallery page: gallery_dialogs [folder]
// (default: gallery/dialogs below the working folder).
#include <QApplication>
#include <cstdio>

#include "server/Marshall.h"
#include "shell/Fonts.h"
#include "stores/SceneStores.h"
#include "tests/gallery/DialogsGallery.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  CAppServer::Instance();
  mem_InstallSceneStores();
  registerEditorFonts();
  const QString folder =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery/dialogs");
  const QStringList files = writeDialogsGallery(folder);
  for (const QString& f : files) std::printf("%s\n", qPrintable(f));
  return files.isEmpty() ? 1 : 0;
}
