#pragma once
// Reading what is left of a device into memory, never more than the largest
// file the reader can take: a larger file is refused by its size before any
// of it is read, and a device without a size (a pipe, a character device)
// or a file that reports no size is read in steps and refused as soon as it
// passes the limit.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QFile;
class QIODevice;

// Reads the rest of device into out. False, with out empty, when more than
// limit bytes are left (tooLarge set) or the device failed (tooLarge clear).
// A buffer device hands out its own bytes without copying them.
bool readAtMost(QIODevice* device, qint64 limit, QByteArray& out, bool* tooLarge = nullptr);

// Opens file (by its file name) for reading when it is a regular file.
// Nothing waits: the path is opened without blocking and the opened file's
// own type is checked, so a named pipe, socket, device or folder, also one
// put in the path's place after a first look, is refused at once. False,
// with reason set (a sentence such as "It is a named pipe, not a file." or
// the system's error text), when it is not opened.
bool openRegularFile(QFile& file, QString* reason);
