#include "server/Utilities.h"

#include <QGuiApplication>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPixmapCache>
#include <QSet>
#include <QThread>
#include <QTransform>
#include <atomic>

namespace NS_Utilities {

Qt::KeyboardModifiers modifierState() {
  const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
  return m & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
}

bool checkSystemResources() { return true; }

namespace {

// The images folder a caller names relative to the application ("./images/", "images/...") is
// the compiled-in tree ":/images/"; any other path has no counterpart there.
QString inResourceTree(const QString& path) {
  QString rest = path;
  if (rest.startsWith(QLatin1String("./"))) rest.remove(0, 2);
  if (!rest.startsWith(QLatin1String("images/"))) return QString();
  return QStringLiteral(":/") + rest;
}

std::atomic<long long> g_missingPictures{0};

// One warning per missing name for the whole run: controls reload their lists often.
void warnMissing(const QString& name, const QString& prefix) {
  g_missingPictures.fetch_add(1, std::memory_order_relaxed);
  static QMutex mutex;
  static QSet<QString> warned;
  QMutexLocker lock(&mutex);
  if (warned.contains(name)) return;
  warned.insert(name);
  qWarning("loadPixmap: no picture \"%s\" (also looked in \"%s\")", qPrintable(name),
           qPrintable(prefix));
}

}  // namespace

QPixmap loadPixmap(const QString& name, const QString* folder) {
  QPixmap p;
  if (name.isEmpty()) return p;  // lists keep empty entries; they stand for no picture
  const QString prefix = folder ? *folder : QStringLiteral("./images/");
  // Compiled-in pictures never change: once found they are kept under the
  // name and folder asked for. (QPixmap::load's own cache key asks for the
  // file's time, which costs a time-zone look-up per picture.)
  const QString key = QStringLiteral("loadPixmap\n") + prefix + QLatin1Char('\n') + name;
  if (QPixmapCache::find(key, &p)) return p;
  auto tryPath = [&](const QString& path) {
    if (!path.startsWith(QLatin1Char(':'))) return p.load(path);
    const QImage image(path);
    if (image.isNull()) return false;
    p = QPixmap::fromImage(image);
    QPixmapCache::insert(key, p);
    return true;
  };
  if (tryPath(name) || tryPath(prefix + name)) return p;
  const QString inTree = inResourceTree(prefix + name);
  if (!inTree.isEmpty() && tryPath(inTree)) return p;
  warnMissing(name, prefix);
  return QPixmap();
}

long long missingPictureCount() { return g_missingPictures.load(std::memory_order_relaxed); }

void reservePictureCache() { QPixmapCache::setCacheLimit(64 * 1024); }

void convertOnFly(QPixmap& out, const QPixmap& reference, const QPixmap& source,
                  const QString& key) {
  if (source.size() == reference.size()) {
    out = source;
    return;
  }
  QPixmap cached;
  if (QPixmapCache::find(key, &cached)) {
    out = cached;
    return;
  }
  const QPixmap& ref = reference.isNull() ? source : reference;
  const float sx = source.width() ? float(ref.width()) / float(source.width()) : 1.0f;
  const float sy = source.height() ? float(ref.height()) / float(source.height()) : 1.0f;
  out = source.transformed(QTransform::fromScale(sx, sy), Qt::FastTransformation);
  QPixmapCache::insert(key, out);
}

void milisecondDelay(long ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

}  // namespace NS_Utilities
