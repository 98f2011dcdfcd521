/*
 * Walks a variant's bytes before Qt decodes them. readCheckedVariant notes the start, lets walk
 * follow the type numbers down through nested containers, then seeks back and has Qt read the same
 * bytes. Both passes share the device position and the stream status, which is why the device must
 * be seekable.
 */
#include "documents/StreamChecks.h"

#include <QIODevice>
#include <QString>
#include <QtEndian>

namespace NS_Utilities {

namespace {

// Type numbers of a version-6 (Qt 3 layout) variant stream.
enum : quint32 {
  kInvalid = 0,
  kMap = 1,
  kList = 2,
  kString = 3,
  kStringList = 4,
  kRect = 8,
  kSize = 9,
  kPoint = 14,
  kInt = 16,
  kUInt = 17,
  kBool = 18,
  kDouble = 19,
  kCString = 20,
  kDate = 26,
  kTime = 27,
  kDateTime = 28,
  kByteArray = 29,
  kLongLong = 33,
  kULongLong = 34
};

constexpr int kMaxDepth = 16;

qint64 remaining(const QDataStream& s) { return s.device()->size() - s.device()->pos(); }

bool walk(QDataStream& s, int depth);

// A text or byte array whose length prefix fits the bytes that are left
// (null: 0xFFFFFFFF), so that reading it never reserves more.
bool lengthFits(QDataStream& s) {
  quint32 n = 0;
  // Peeking leaves the prefix unread, so it still counts in remaining, hence the minus 4: with 12
  // bytes left a length of 8 fits and 9 does not.
  if (s.device()->peek(reinterpret_cast<char*>(&n), 4) == 4) {
    n = qFromBigEndian(n);
    if (n == 0xFFFFFFFFu || qint64(n) <= remaining(s) - 4) return true;
  }
  s.setStatus(QDataStream::ReadPastEnd);
  return false;
}

template <typename T>
bool readSized(QDataStream& s) {
  if (!lengthFits(s)) return false;
  T value;
  s >> value;
  return s.status() == QDataStream::Ok;
}

// minimumElement is the fewest bytes one element can take. With 40 bytes left after the count, a
// map (8: key length plus type number) may claim 5 entries, not 6.
bool walkCount(QDataStream& s, quint32& n, int minimumElement) {
  s >> n;
  return s.status() == QDataStream::Ok && qint64(n) * minimumElement <= remaining(s);
}

bool walk(QDataStream& s, int depth) {
  // The outermost value has depth 0, so depth 16 is still accepted. Qt's reader runs only after a
  // successful walk, so its recursion is bounded too.
  if (depth > kMaxDepth) return false;
  quint32 type = 0;
  s >> type;
  if (s.status() != QDataStream::Ok) return false;
  switch (type) {
    case kInvalid:
    case kString:
      return readSized<QString>(s);
    case kCString:
    case kByteArray:
      return readSized<QByteArray>(s);
    case kStringList: {
      quint32 n = 0;
      if (!walkCount(s, n, 4)) return false;
      for (quint32 i = 0; i < n; ++i)
        if (!readSized<QString>(s)) return false;
      return true;
    }
    case kList: {
      quint32 n = 0;
      if (!walkCount(s, n, 4)) return false;
      for (quint32 i = 0; i < n; ++i)
        if (!walk(s, depth + 1)) return false;
      return true;
    }
    case kMap: {
      quint32 n = 0;
      if (!walkCount(s, n, 8)) return false;
      for (quint32 i = 0; i < n; ++i)
        if (!readSized<QString>(s) || !walk(s, depth + 1)) return false;
      return true;
    }
    case kRect:
    case kSize:
    case kPoint:
    case kInt:
    case kUInt:
    case kBool:
    case kDouble:
    case kDate:
    case kTime:
    case kDateTime:
    case kLongLong:
    case kULongLong: {
      // Fixed-size values: Qt reads them without trusting any count.
      s.device()->seek(s.device()->pos() - 4);
      // The seek put the type number back, because Qt's variant reader expects it before the
      // value.
      QVariant v;
      s >> v;
      return s.status() == QDataStream::Ok;
    }
    default:
      return false;
  }
}

}  // namespace

bool readCheckedVariant(QDataStream& stream, QVariant& out) {
  out = QVariant();
  QIODevice* d = stream.device();
  if (!d || d->isSequential() || stream.status() != QDataStream::Ok) {
    stream.setStatus(QDataStream::ReadCorruptData);
    return false;
  }
  const qint64 start = d->pos();
  if (!walk(stream, 0)) {
    // Too deep a nesting, an unlisted type or an impossible count fails with the status still Ok,
    // so it is set here.
    if (stream.status() == QDataStream::Ok) stream.setStatus(QDataStream::ReadCorruptData);
    return false;
  }
  const qint64 end = d->pos();
  d->seek(start);
  stream >> out;
  // A different end position means that Qt and the walk understood the bytes differently.
  if (stream.status() != QDataStream::Ok || d->pos() != end) {
    if (stream.status() == QDataStream::Ok) stream.setStatus(QDataStream::ReadCorruptData);
    return false;
  }
  return true;
}

}  // namespace NS_Utilities
