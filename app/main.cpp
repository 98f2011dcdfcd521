// The Tamarin editor.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/EditorComposition.h"

namespace {

const char* const kVirtualDisplayHint =
    "Start it from a desktop session, or under a virtual display: xvfb-run bash scripts/run\n";

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// The value of Qt's command-line option -<name> (also given as -<name>=value
// or with two dashes), or empty.
std::string optionValue(int argc, char** argv, const std::string& name) {
  for (int i = 1; i < argc; ++i) {
    std::string arg(argv[i]);
    if (arg.rfind("--", 0) == 0) arg.erase(0, 1);
    if (arg == "-" + name) return i + 1 < argc ? std::string(argv[i + 1]) : std::string();
    if (arg.rfind("-" + name + "=", 0) == 0) return arg.substr(name.size() + 2);
  }
  return std::string();
}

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

// What the editor says when Qt's platform could not reach its display: the
// display it was to open, as the command line and environment name it.
std::string displayFailureMessage(int argc, char** argv) {
  std::string platform = optionValue(argc, argv, "platform");
  if (platform.empty()) platform = environment("QT_QPA_PLATFORM");
  platform = platform.substr(0, platform.find(':'));  // "xcb:option=..." names xcb
  std::string display;
  if (platform == "wayland" || platform.rfind("wayland-", 0) == 0) {
    display = environment("WAYLAND_DISPLAY");
    if (display.empty()) display = "wayland-0";
  } else {
    display = optionValue(argc, argv, "display");
    if (display.empty()) display = environment("DISPLAY");
    if (display.empty()) display = environment("WAYLAND_DISPLAY");
    if (display.empty())
      return "The Tamarin editor cannot open a display: DISPLAY is not set.\n" +
             std::string(kVirtualDisplayHint);
  }
  return "The Tamarin editor cannot open display " + display + ".\n" +
         std::string(kVirtualDisplayHint);
}

// Qt ends the process with a fatal message, and an abort, when its platform
// cannot start (a display nothing serves, a platform plugin that will not
// load). While the application object is made, such a failure ends the editor
// with a plain message and status 2 instead: the display it could not open
// when the platform said so, else Qt's own fatal text. Qt's own warnings still
// appear.
std::string displayMessage;  // made before Qt takes its options out of argv
bool displayRefused = false;
QtMessageHandler qtMessageHandler = nullptr;

void startUpMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    // The X11 platform's word for a display it cannot reach.
    if (text.contains(QLatin1String("could not connect to display"))) displayRefused = true;
    if (qtMessageHandler) qtMessageHandler(type, context, text);
    return;
  }
  const std::string message =
      displayRefused ? displayMessage
                     : "The Tamarin editor could not start: " + text.toStdString() + "\n";
  std::fputs(message.c_str(), stderr);
  std::fflush(stderr);
  // The half-made application object must not be torn down: end at once.
  std::_Exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (!displayAvailable(argc, argv)) {
    std::fprintf(stderr,
                 "The Tamarin editor needs a graphical display, and none was found "
                 "(DISPLAY and WAYLAND_DISPLAY are not set).\n%s",
                 kVirtualDisplayHint);
    return 2;
  }
  displayMessage = displayFailureMessage(argc, argv);
  qtMessageHandler = qInstallMessageHandler(startUpMessageHandler);
  QApplication app(argc, argv);
  qInstallMessageHandler(qtMessageHandler);
  return runComposedEditor();
}
