#include "server/Utilities.h"

#include <QGuiApplication>
#include <QPixmapCache>
#include <QThread>
#include <QTransform>

namespace NS_Utilities {

Qt::KeyboardModifiers modifierState() {
  const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
  return m & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
}

bool checkSystemResources() { return true; }

QPixmap loadPixmap(const QString& name, const QString* folder) {
  QPixmap p;
  if (p.load(name)) return p;
  const QString prefix = folder ? *folder : QStringLiteral("./images/");
  p.load(prefix + name);
  return p;
}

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
