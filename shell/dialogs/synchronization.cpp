/*
 * Asks for a copy direction in a modal dialog and returns the answer through optional output
 * pointers.
 */
#include "shell/dialogs/synchronization.h"

#include <QPointer>

#include "shell/Fonts.h"

synchronization::synchronization(QWidget* parent, const char* name, bool modal,
                                 Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  setObjectName(QString::fromLatin1(name ? name : ""));
  setModal(modal);
  // Its fixed size holds the form's texts at the form's sizes in pixels,
  // whatever the screen's dpi.
  EditorFonts::setFormFonts(this);
  init();
}

synchronization::~synchronization() = default;

void synchronization::init() {
  setFixedSize(size());
  direction_item->setId(console2pc_item, kConsoleToComputer);
  direction_item->setId(pc2console_item, kComputerToConsole);
}

bool runSynchronizationDialog(QWidget* parent, const QString& title, bool* toConsole,
                              bool* allLibs) {
  // exec() runs an event loop in which the dialog may be destroyed, for instance with its parent.
  // QPointer then becomes null, so the check below fails and the delete does nothing.
  QPointer<synchronization> dialog = new synchronization(parent, nullptr, true);
  dialog->setWindowTitle(title);
  const int result = dialog->exec();
  bool accepted = false;
  // checkedId() is -1 when no direction is checked; the outputs then stay untouched, as after
  // Cancel.
  if (dialog && result == QDialog::Accepted && dialog->direction_item->checkedId() >= 0) {
    if (toConsole) *toConsole = dialog->toConsole();
    if (allLibs) *allLibs = dialog->allLibs();
    accepted = true;
  }
  delete dialog;
  return accepted;
}
