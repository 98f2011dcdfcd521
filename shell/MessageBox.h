#pragma once
// The one function through which the shell shows a message box. Tests and
// benchmarks replace it to answer boxes without a modal loop.
#include <QList>
#include <QMessageBox>
#include <QPair>
#include <functional>

namespace NS_Shell {

using MessageBoxFunction = std::function<QMessageBox::StandardButton(
    QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
    QMessageBox::StandardButton escapeButton)>;

// A modal box; the button pressed (the escape button, or NoButton when none
// is set, when the box was dismissed otherwise).
QMessageBox::StandardButton messageBox(
    QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton);

// The same box with some buttons relabelled (a "No" on the Cancel button).
// A replacement function answers by button and is not told the labels.
using ButtonTexts = QList<QPair<QMessageBox::StandardButton, QString>>;
QMessageBox::StandardButton messageBox(QMessageBox::Icon icon, QWidget* parent,
                                       const QString& title, const QString& text,
                                       QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton,
                                       QMessageBox::StandardButton escapeButton,
                                       const ButtonTexts& labels);

// Replaces the function; an empty one restores Qt's own box. Returns the
// function that was installed before.
MessageBoxFunction setMessageBoxFunction(MessageBoxFunction function);

}  // namespace NS_Shell
