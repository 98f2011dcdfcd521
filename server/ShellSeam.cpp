/*
 * Logs a message box as one warning line, marking only kBoxCritical, without waiting.
 */
#include "server/ShellSeam.h"

#include <QtDebug>

void IShellDialogs::message(QWidget*, int box, const QString& caption, const QString& text) {
  qWarning("%s: %s%s", qPrintable(caption), box == kBoxCritical ? "(critical) " : "",
           qPrintable(text));
}
