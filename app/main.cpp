// The Tamarin editor.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/EditorComposition.h"

namespace {

// Qt's desktop platforms need a display; offscreen and the other headless
// platforms named in QT_QPA_PLATFORM do not.
bool displayAvailable(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "-platform" || std::string(argv[i]).rfind("-platform=", 0) == 0)
      return true;
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform) return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
  if (!displayAvailable(argc, argv)) {
    std::fprintf(stderr,
                 "The Tamarin editor needs a graphical display, and none was found "
                 "(DISPLAY and WAYLAND_DISPLAY are not set).\n"
                 "Start it from a desktop session, or under a virtual display: "
                 "xvfb-run bash scripts/run\n");
    return 2;
  }
  QApplication app(argc, argv);
  return runComposedEditor();
}
