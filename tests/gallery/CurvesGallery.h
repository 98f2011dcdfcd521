#pragma once
// The gallery page of the curve displays and meters: renders each in
// representative states into PNG files of a folder.
#include <QString>
#include <QStringList>

// Writes the pictures into folder (created when missing); returns the files written.
QStringList renderCurvesGallery(const QString& folder);
