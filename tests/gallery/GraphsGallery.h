#pragma once
// The gallery page of the EQ and reverb graphs: the vintage-EQ curve editor
// and the reverb picture with its knobs, bound to effect unit 0, in the
// states worth looking at, rendered into PNG files of a folder.
#include <QString>
#include <QStringList>

// Writes the pictures into folder (created when missing); returns the files written.
QStringList renderGraphsGallery(const QString& folder);
