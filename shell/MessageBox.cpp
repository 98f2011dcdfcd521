/*
 * Shows a modal message box and returns the standard button that answers it. Both messageBox
 * overloads first look at the function held in installed(): if one is set it gives the answer and
 * no Qt box is made, otherwise qtMessageBox builds, runs and deletes a QMessageBox.
 * setMessageBoxFunction swaps that one shared function, which no lock guards, so it must be called
 * on the thread that shows the boxes.
 */
#include "shell/MessageBox.h"

#include <QPointer>
#include <QPushButton>

namespace NS_Shell {

namespace {

QMessageBox::StandardButton qtMessageBox(QMessageBox::Icon icon, QWidget* parent,
                                         const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton,
                                         QMessageBox::StandardButton escapeButton,
                                         const ButtonTexts& labels = ButtonTexts()) {
  // On the heap and guarded: the parent may be destroyed while the box runs
  // (it then takes the box with it, and the answer is the escape button).
  QPointer<QMessageBox> box = new QMessageBox(icon, title, text, buttons, parent);
  // With NoButton the setter is not called, and Qt chooses the default or escape button by its own
  // rules.
  if (defaultButton != QMessageBox::NoButton) box->setDefaultButton(defaultButton);
  if (escapeButton != QMessageBox::NoButton) box->setEscapeButton(escapeButton);
  // button() gives null for a standard button the box does not have, so a label for such a button
  // is skipped.
  for (const auto& label : labels)
    if (QAbstractButton* b = box->button(label.first)) b->setText(label.second);
  const int r = box->exec();
  if (!box) return escapeButton;
  QMessageBox::StandardButton answer = escapeButton;
  // The clicked button belongs to the box, so it is turned into a plain value before the delete.
  // Without a clicked button the answer stays the caller's escape button.
  if (r != -1 && box->clickedButton()) answer = box->standardButton(box->clickedButton());
  delete box.data();
  return answer;
}

// Built empty on first use, so it is ready even while other statics are being initialised.
MessageBoxFunction& installed() {
  static MessageBoxFunction f;
  return f;
}

}  // namespace

QMessageBox::StandardButton messageBox(QMessageBox::Icon icon, QWidget* parent,
                                       const QString& title, const QString& text,
                                       QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton,
                                       QMessageBox::StandardButton escapeButton) {
  const MessageBoxFunction& f = installed();
  if (f) return f(icon, parent, title, text, buttons, defaultButton, escapeButton);
  return qtMessageBox(icon, parent, title, text, buttons, defaultButton, escapeButton);
}

QMessageBox::StandardButton messageBox(QMessageBox::Icon icon, QWidget* parent,
                                       const QString& title, const QString& text,
                                       QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton,
                                       QMessageBox::StandardButton escapeButton,
                                       const ButtonTexts& labels) {
  const MessageBoxFunction& f = installed();
  if (f) return f(icon, parent, title, text, buttons, defaultButton, escapeButton);
  return qtMessageBox(icon, parent, title, text, buttons, defaultButton, escapeButton, labels);
}

MessageBoxFunction setMessageBoxFunction(MessageBoxFunction function) {
  // A moved-from std::function has an unspecified value, so the assignment below must follow even
  // when the new function is empty.
  MessageBoxFunction previous = std::move(installed());
  installed() = std::move(function);
  return previous;
}

}  // namespace NS_Shell
