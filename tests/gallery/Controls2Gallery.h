#pragma once
// The gallery pages of the second control set: every control in the states
// its behaviour names, written as PNG files into a folder.
#include <QString>
#include <QStringList>

// Writes the pictures into folder (created when missing); returns the files written.
QStringList renderControls2Gallery(const QString& folder);
