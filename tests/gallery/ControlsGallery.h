#pragma once
// The gallery page of the bound controls: renders every control unbound and
// bound in representative states into PNG files of a folder.
#include <QString>
#include <QStringList>

// Writes the pictures into folder (created when missing); returns the files written.
QStringList renderControlsGallery(const QString& folder);
