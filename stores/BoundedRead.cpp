#include "stores/BoundedRead.h"

#include <QBuffer>
#include <QIODevice>

namespace {

// Bytes read at a time from a device without a size.
constexpr qint64 kStep = 64 * 1024;

bool refuse(QByteArray& out, bool* tooLarge, bool large) {
  out.clear();
  if (tooLarge) *tooLarge = large;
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
