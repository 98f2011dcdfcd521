/*
 * Makes the compiled-in artwork and fonts available to the application, each at most once per
 * process. Font registration first initialises the resources, because the font files are read from
 * the ":/fonts/" tree, and then remembers its outcome under a mutex so that concurrent callers
 * share one result.
 */
#include "resources/Resources.h"

#include <QDebug>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>

// The initialiser that rcc writes for the artwork object (Q_INIT_RESOURCE needs it outside
// any namespace).
static void initArtworkResource() { Q_INIT_RESOURCE(vireo_artwork); }

namespace NS_Resources {

const char* const kWindowFontFamily = "Orrery Dot Font 1";
const char* const kDisplayFontFamily = "Orrery Dot Font 3";
const char* const kBigFontFamily = "Orrery Big Font";
const char* const kWindowNarrowFontFamily = "Orrery Dot Font 1 Narrow";
const char* const kDisplayNarrowFontFamily = "Orrery Dot Font 3 Narrow";

void initEditorArtwork() {
  // C++ runs a local static's initialiser exactly once, even with several threads arriving
  // together; the comma expression only supplies a value to store.
  static const bool done = (initArtworkResource(), true);
  Q_UNUSED(done);
}

bool registerEditorFonts() {
  static QMutex mutex;
  static int result = -1;  // -1 not yet, 0 failed, 1 registered
  QMutexLocker lock(&mutex);
  if (result >= 0) return result == 1;
  initEditorArtwork();
  if (!QGuiApplication::instance()) {
    qWarning("registerEditorFonts: no QGuiApplication yet; the fonts are not registered");
    // Leaves result at -1, so a call made after the application object exists still does the work.
    return false;
  }
  static const char* const files[] = {":/fonts/OrreryDotFont1.ttf",
                                      ":/fonts/OrreryDotFont1-Bold.ttf",
                                      ":/fonts/OrreryDotFont3.ttf",
                                      ":/fonts/OrreryDotFont3-Bold.ttf",
                                      ":/fonts/OrreryBigFont.ttf",
                                      ":/fonts/OrreryDotFont1Narrow.ttf",
                                      ":/fonts/OrreryDotFont1Narrow-Bold.ttf",
                                      ":/fonts/OrreryDotFont3Narrow.ttf",
                                      ":/fonts/OrreryDotFont3Narrow-Bold.ttf"};
  bool ok = true;
  for (const char* f : files) {
    // Qt returns -1 for a font it cannot load. The loop carries on, so each failing file gets its
    // own warning and the remaining fonts still register.
    if (QFontDatabase::addApplicationFont(QString::fromLatin1(f)) < 0) {
      qWarning("registerEditorFonts: %s does not register", f);
      ok = false;
    }
  }
  result = ok ? 1 : 0;
  return ok;
}

}  // namespace NS_Resources
