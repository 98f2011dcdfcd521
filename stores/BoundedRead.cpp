#include "stores/BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QIODevice>

namespace {

// Bytes read at a time from a device without a size.
constexpr qint64 kStep = 64 * 1024;

bool refuse(QByteArray& out, bool* tooLarge, bool large) {
  out.clear();
  if (tooLarge) *tooLarge = large;
  return false;
}

// Why a file of mode is not read.
QString notAFileText(mode_t mode) {
  const char* text = S_ISFIFO(mode)                   ? "It is a named pipe, not a file."
                     : S_ISSOCK(mode)                 ? "It is a socket, not a file."
                     : S_ISDIR(mode)                  ? "It is a folder, not a file."
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "It is a device, not a file."
                                                      : "It is not a regular file.";
  return QCoreApplication::translate("BoundedRead", text);
}

bool notOpened(QString* reason, const QString& text) {
  if (reason) *reason = text;
  return false;
}

}  // namespace

bool readAtMost(QIODevice* device, qint64 limit, QByteArray& out, bool* tooLarge) {
  out.clear();
  if (tooLarge) *tooLarge = false;
  if (!device || !device->isReadable() || limit < 0) return refuse(out, tooLarge, false);
  // A file that reports no size (as those of /proc) is read in steps too.
  if (!device->isSequential() && device->size() > 0) {
    const qint64 left = device->size() - device->pos();
    if (left > limit) return refuse(out, tooLarge, true);
    if (auto* buffer = qobject_cast<QBuffer*>(device)) {
      // Shares the buffer's bytes (a whole array is not copied).
      out = buffer->data().mid(int(buffer->pos()));
      buffer->seek(buffer->size());
      return true;
    }
    out = device->read(left);
    return out.size() == left ? true : refuse(out, tooLarge, false);
  }
  for (;;) {
    const qint64 room = limit + 1 - out.size();
    const QByteArray chunk = device->read(qMin(kStep, room));
    if (chunk.isEmpty()) break;
    out += chunk;
    if (out.size() > limit) return refuse(out, tooLarge, true);
  }
  return true;
}

bool openRegularFile(QFile& file, QString* reason) {
  const QByteArray name = QFile::encodeName(file.fileName());
  struct stat info {};
  // A first look names what the path holds when it is no file (a socket
  // cannot even be opened).
  if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode))
    return notOpened(reason, notAFileText(info.st_mode));
  // Opening a named pipe waits for a writer unless it is opened non-blocking.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return notOpened(reason, qt_error_string(errno));
  const bool looked = ::fstat(fd, &info) == 0;
  if (!looked || !S_ISREG(info.st_mode)) {
    const QString text = looked ? notAFileText(info.st_mode) : qt_error_string(errno);
    ::close(fd);
    return notOpened(reason, text);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return notOpened(reason, file.errorString());
  }
  return true;
}
