// The Library window as the window manager builds it: on the Scene tab (a
// plain, a protected and the read-only first scene, the Protect button and
// the link columns), on each further tab as it opens, and on the Effect tab
// (read-only presets, user entries, a protected one, the unit label), plus
// its buttons' pictures at 1:1.
#include <QApplication>
#include <QScrollBar>
#include <algorithm>

#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "server/MemAPI.h"
#include "shell/WindowSeam.h"
#include "server/Utilities.h"
#include "shell/windows/WindowManager.h"
#include "windows/library/LibOperator.h"
#include "windows/library/Library.h"
#include "windows/library/LibraryList.h"
#include "windows/library/LibraryPanel.h"

namespace gallery {

namespace {

// lib_Store is given no row, so the row is first made the list's only selection; lib_SetTitle
// takes the row itself. The row must exist on the tab shown, because item(row) is dereferenced
// directly. Callers set the selection they want in the picture afterwards.
void store(CLibraryList* list, int row, const char* title) {
  list->clearSelection();
  list->item(row)->setSelected(true);
  list->lib_Store(8191);
  list->lib_SetTitle(row, QString::fromLatin1(title));
}

// Pending events run first, so that posted updates from the last edits reach the widgets before
// the picture is taken.
QImage grab(QWidget& w) {
  QApplication::processEvents();
  return w.grab().toImage();
}

}  // namespace

// One window is driven through all its states in turn, so each step starts from what the previous
// one left: stored rows, selection, size and tab. If it cannot be opened, the page ends before any
// tile is added.
void renderLibraryWindowPages(GalleryContext& context) {
  StoresServer stores;
  TMemAPI& server = stores.server();

  ContactSheet sheet(context, QStringLiteral("librarywindow"), QStringLiteral("Library window"));
  {
    auto window = openWindow<LibraryHelper>(server, eEditorSceneLibrary);
    if (!window) return;
    LibraryHelper& w = *window;
    CLibraryList* console = w.consoleList();
    store(console, 1, "Opening");
    store(console, 2, "Verse A");
    store(console, 3, "Chorus");
    store(console, 5, "Finale");
    console->clearSelection();
    console->item(2)->setSelected(true);
    // This overload names no row and works on the selection, hence row 2 is selected alone just
    // before.
    console->lib_SetProtect(true);
    console->libOperator()->setPatchLinkIn(console->libOperator()->libraryRowToNumber(3), 2);
    console->clearSelection();
    console->item(3)->setSelected(true);
    console->setFocus();
    // The selection has moved from protected row 2 to unprotected row 3, and the button is set to
    // match.
    w.protect_button->setChecked(false);
    sheet.section(QStringLiteral("Scene tab"));
    sheet.tile(grab(w), QStringLiteral("Scene"),
               QStringLiteral("row 0 read only, 2 protected, 3 selected with a patch link"));
    resizeWindow(&w, QSize(874, 310));
    sheet.tile(grab(w), QStringLiteral("Scene, minimum height"), QStringLiteral("874 x 310"));
    // Back to full height before the tab pictures, which would otherwise be taken at 310.
    resizeWindow(&w, QSize(874, 627));

    // Every other tab as it opens.
    sheet.section(QStringLiteral("Channel to Output Patch tabs"));
    const char* const tabs[] = {"Channel",   "Gate",        "Compressor",
                                "Equalizer", "Input Patch", "Output Patch"};
    // Tab 0 is the Scene tab shown above, so names are offset by one: tab 4 takes tabs[3],
    // "Equalizer".
    for (int tab = 1; tab <= 6; ++tab) {
      w.changeTab(tab);
      sheet.tile(grab(w), QString::fromLatin1(tabs[tab - 1]));
    }

    w.changeTab(7);
    // Units count from 0 here, so 1 is the caption's unit 2.
    w.handle_unitChange(1);
    // The presets are read only; the user entries follow them.
    int first = 0;
    while (first < console->count() && console->lib_IsReadOnly(first)) ++first;
    // Keeps up to six presets in view above the first user entry: with first at 40 the list
    // scrolls to 34, with first at 4 it stays at 0.
    console->verticalScrollBar()->setValue(std::max(0, first - 6));
    store(console, first, "Hall Long");
    store(console, first + 1, "Plate Bright");
    console->clearSelection();
    console->item(first + 1)->setSelected(true);
    console->lib_SetProtect(true);
    console->clearSelection();
    console->item(first)->setSelected(true);
    console->setFocus();
    sheet.section(QStringLiteral("Effect tab"));
    sheet.tile(grab(w), QStringLiteral("Effect"),
               QStringLiteral("read-only presets, a user entry, a protected one; unit 2"));
  }
  sheet.section(QStringLiteral("Pictures"));
  for (const char* name :
       {"lib_btn_open", "lib_btn_close", "lib_btn_save", "lib_btn_saveas", "lib_btn_store",
        "lib_btn_recall", "lib_btn_clear", "lib_btn_undo", "lib_btn_protect"}) {
    for (int state = 1; state <= 3; ++state) {
      QString file =
          QStringLiteral(":/images/Library/%1-%2.png").arg(QLatin1String(name)).arg(state);
      // mid(8) drops the "lib_btn_" prefix, so "lib_btn_open" in state 2 is captioned "open 2".
      sheet.tile(NS_Utilities::loadPixmap(file).toImage(),
                 QString::fromLatin1(name).mid(8) + QStringLiteral(" %1").arg(state));
    }
  }
  // The marks have a single picture each, so their file names carry no state number.
  for (const char* mark : {"lib_mark_tri", "lib_mark_cross"}) {
    QString file = QStringLiteral(":/images/Library/%1.png").arg(QLatin1String(mark));
    sheet.tile(NS_Utilities::loadPixmap(file).toImage(), QString::fromLatin1(mark));
  }
  sheet.finish();
}

}  // namespace gallery
