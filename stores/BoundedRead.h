#pragma once
// Reading what is left of a device into memory, never more than the largest
// file the reader can take: a larger file is refused by its size before any
// of it is read, and a device without a size (a pipe, a character device)
// or a file that reports no size is read in steps and refused as soon as it
// passes the limit.
#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// Reads the rest of device into out. False, with out empty, when more than
// limit bytes are left (tooLarge set) or the device failed (tooLarge clear).
// A buffer device hands out its own bytes without copying them.
bool readAtMost(QIODevice* device, qint64 limit, QByteArray& out, bool* tooLarge = nullptr);
