// The patch editor over the generated artwork, built by the real window on a
// real server: each of its five pages with some patching in place, the
// effect page naming the loaded effects and showing the effect routing.
#include <QApplication>
#include <QWidget>
#include <memory>

#include "binding/WidgetUtilities.h"
#include "controls/OrrTabWidget.h"
#include "gallery/Gallery.h"
#include "server/MemAPI.h"
#include "windows/patch/PatchMatrix.h"

namespace gallery {

namespace {

void write(TMemAPI& server, int element, int param, int channel, int value) {
  server.setIndParamAndDirty(unsigned(element), unsigned(param), channel, value,
                             server.dirtyAllWOsmFlags());
}

void settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

}  // namespace

void renderPatchEditorPages(GalleryContext& context) {
  TMemAPI server(nullptr);
  // Some patching to see: inputs, outputs, inserts and the effect routing.
  for (int c = 0; c < 8; ++c) write(server, 105, 0, c, c + 1);
  write(server, 105, 0, 8, 121);  // unit 1 output 1 on channel 9
  write(server, 111, 0, 1, 122);  // unit 1 output 2 on bus insert 2
  write(server, 106, 0, 3, 129);  // unit 2 output 1 on channel insert 4
  for (int p = 0; p < 8; ++p) write(server, 109, p, 0, p + 1);
  write(server, 107, 0, 0, 1);  // unit 1 input 1 from AUX1
  write(server, 107, 1, 0, 2);
  write(server, 107, 0, 1, 3);
  write(server, 87, 53, 3, 0);  // unit 4 not working

  auto w = std::make_unique<PatchMatrixHelper>();
  server.assignServerChannel(w.get(), 0);
  w->postInitialize(server);
  NS_Utilities::changeFontPointSize(8, 10, w.get());
  NS_Utilities::changeFontPointSize(14, 20, w.get());
  w->show();
  w->initTabs(0);
  settle();

  ContactSheet sheet(context, QStringLiteral("patcheditor"),
                     QStringLiteral("Patch editor: the five pages"), 1560);
  const char* const titles[] = {"INPUT", "OUTPUT", "INSERT", "EFFECT", "DIRECT OUT"};
  const char* const details[] = {
      "channels 1-8 from inputs 1-8, channel 9 from FX1-1", "slot outputs 1-8 from buses 1-8",
      "output and input patch side by side", "four units, unit 4 not working",
      "direct outputs of the 32 input channels"};
  for (int tab = 0; tab < 5; ++tab) {
    if (tab % 2 == 0) sheet.section(QStringLiteral("Pages %1").arg(tab + 1));
    w->cOrrTabWidget1->changeTab(tab);
    settle();
    sheet.tile(w->grab().toImage(), QString::fromLatin1(titles[tab]),
               QString::fromLatin1(details[tab]));
  }
  // The effect page opened to the full size of the window.
  w->cOrrTabWidget1->changeTab(3);
  w->resize(900, 700);
  settle();
  sheet.section(QStringLiteral("Resized"));
  sheet.tile(w->grab().toImage(), QStringLiteral("EFFECT, 900 x 700"));
  sheet.finish();
}

}  // namespace gallery
