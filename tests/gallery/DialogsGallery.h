#pragma once
// The gallery page of the application's dialogs: each dialog built on a
// real server as the editor shows it, grabbed to a PNG file.
#include <QString>
#include <QStringList>

// Writes the pictures into folder (made when missing); returns the files
// written. Needs a QApplication.
QStringList writeDialogsGallery(const QString& folder);
