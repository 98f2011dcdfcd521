#pragma once
// The gallery page of the application's dialogs: each dialog built on a
// real server as the editor shows it, grabbed to a PNG file.
#include <QString>
#include <QStringList>

// Writes the pictures into folder (made when missing); returns the files
// written. Needs a QApplication, the application server
// (CAppServer::Instance) and the scene stores (mem_InstallSceneStores), as
// gallery_dialogs sets them up.
QStringList writeDialogsGallery(const QString& folder);
