// The patch editor over the generated artwork, built by the real window on a
// real server: each of its five pages with some patching in place, the
// effect page naming the loaded effects and showing the effect routing; the
// input and output pages with the longest names.
#include <QApplication>
#include <QWidget>
#include <memory>

#include "controls/OrrTabWidget.h"
#include "controls/PatchTitles.h"
#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "model/ElementIds.h"
#include "server/MemAPI.h"
#include "shell/WindowSeam.h"
#include "windows/patch/PatchMatrix.h"

namespace gallery {

void renderPatchEditorPages(GalleryContext& context) {
  gallery::PageServer pageServer;
  TMemAPI& server = pageServer.server();
  showValues(server);
  // The show patches channels 1-16 to inputs 1-16 and returns effect units 1 and 2 in stereo on
  // the ST IN pairs, as a desk returns them; the outputs and the effect routing to see here.
  for (int p = 0; p < 8; ++p) write(server, 109, p, 0, p + 1);
  write(server, 107, 0, 0, 1);  // unit 1 input 1 from AUX1
  write(server, 107, 1, 0, 2);
  write(server, 107, 0, 1, 3);
  write(server, 87, 53, 3, 0);  // unit 4 not working
  // The stereo output named as the show names it (long name from parameter 4); its L and R rows
  // both read the one name.
  static const char kMainMix[] = "Main Mix";
  for (int k = 0; k < 16; ++k)
    write(server, elem::kStereoOutModuleName, 4 + k, 0,
          k < int(sizeof kMainMix) - 1 ? kMainMix[k] : ' ');

  auto w = openWindow<PatchMatrixHelper>(server, eEditorPatch);
  if (!w) return;
  settle(3);

  ContactSheet sheet(context, QStringLiteral("patcheditor"),
                     QStringLiteral("Patch editor: the five pages"), 1560);
  const char* const titles[] = {"INPUT", "OUTPUT", "INSERT", "EFFECT", "DIRECT OUT"};
  const char* const details[] = {
      "channels 1-16 from inputs 1-16, reverbs on ST IN 1 and 2", "slot outputs 1-8 from buses 1-8",
      "output and input patch side by side", "four units, unit 4 not working",
      "direct outputs of the 32 input channels"};
  for (int tab = 0; tab < 5; ++tab) {
    if (tab % 2 == 0) sheet.section(QStringLiteral("Pages %1").arg(tab + 1));
    w->cOrrTabWidget1->changeTab(tab);
    settle(3);
    sheet.tile(w->grab().toImage(), QString::fromLatin1(titles[tab]),
               QString::fromLatin1(details[tab]));
  }
  // The first name of every named title group (port names above the grids,
  // channel, bus and output names beside them) at its full sixteen characters.
  for (CTitleCanvasBase* t : w->findChildren<CTitleCanvasBase*>()) {
    int item = 0;
    for (const NS_PatchLayout::TTitleGroup& g : t->groups()) {
      const int channel = t->nameChannel(unsigned(item));
      static const char kLongName[] = "Drum Overheads L";
      for (int k = 0; channel >= 0 && k < g.nameLength; ++k)
        write(server, g.nameElement, g.nameParam + k, channel,
              k < int(sizeof kLongName) - 1 ? kLongName[k] : ' ');
      item += g.count;
    }
  }
  sheet.section(QStringLiteral("Longest names"));
  for (int tab : {0, 1}) {
    w->cOrrTabWidget1->changeTab(tab);
    settle(3);
    sheet.tile(w->grab().toImage(), QString::fromLatin1(titles[tab]),
               QStringLiteral("the first name of each group at sixteen characters"));
  }
  // The effect page opened to the full size of the window.
  w->cOrrTabWidget1->changeTab(3);
  resizeWindow(w.get(), QSize(900, 700));
  settle(3);
  sheet.section(QStringLiteral("Resized"));
  sheet.tile(w->grab().toImage(), QStringLiteral("EFFECT, 900 x 700"));
  sheet.finish();
}

}  // namespace gallery
