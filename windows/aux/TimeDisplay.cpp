#include "windows/aux/TimeDisplay.h"

#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "shell/Fonts.h"
#include "shell/Frame.h"

TimeDisplay::TimeDisplay(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  setupUi(this);
  setObjectName(QString::fromLatin1(name ? name : ""));
  // The window shows nothing but the counter and takes its font. The
  // counter's size follows that font: the form's size as pixels, the same
  // whatever the screen's dpi.
  setFont(cTimeDisplay1->font());
  EditorFonts::setFormFonts(this);
  init();
}

TimeDisplay::~TimeDisplay() = default;

void TimeDisplay::init() {
  setFixedSize(cTimeDisplay1->sizeHint());
  widgetUtl::setPaletteBackgroundColor(*cTimeDisplay1, QColor(0, 0, 0));
  cTimeDisplay1->setAutoFillBackground(true);
}

void TimeDisplay::postInitialize(TMemAPIBasic& server) {
  CSimpleNotifier::Create(server, this, QStringLiteral("00kSetupTimeReference/kTimeRefFrames"), 0,
                          SLOT(handleRefFramesChange(int)));
  // The counter has no parameter of its own, so no binding hands it the
  // server: without it the display would never ask for the counter.
  if (!cTimeDisplay1->server()) {
    cTimeDisplay1->assignServer(&server, 0);
    if (cTimeDisplay1->isVisible()) cTimeDisplay1->reqTimeCodeCounter(true);
  }
}

void TimeDisplay::handleRefFramesChange(int) { cTimeDisplay1->update(); }
