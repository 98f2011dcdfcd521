#pragma once
// The gallery page of the application shell: the main window with its menu
// bar, each menu open, and the frame widget in four states, as PNG files.
#include <QString>
#include <QStringList>

// Writes the pictures into folder (made when missing); returns the files
// written. Needs a QApplication and a parameter server's first thread.
QStringList renderShellGallery(const QString& folder);
