#include "server/Utilities.h"

#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QMutex>
#include <QMutexLocker>
#include <QPalette>
#include <QPixmapCache>
#include <QSet>
#include <QThread>
#include <QWidget>

#include "server/Marshall.h"

namespace NS_Utilities {

const char* const kDisabledOverlayName = "1976_disabled_widget_name_1965";

void changeFontPointSize(int from, int to, QWidget* root) {
  if (to <= 0 || !root) return;
  for (QObject* child : root->children())
    if (child->isWidgetType()) changeFontPointSize(from, to, static_cast<QWidget*>(child));
  if (root->testAttribute(Qt::WA_SetFont)) {
    QFont f = root->font();
    if (from == 0 || f.pointSize() == from) {
      f.setPointSize(to);
      root->setFont(f);
    }
  }
}

bool cancelPopupWidgets() {
  if (!mainThreadRunning()) return QApplication::activePopupWidget() == nullptr;
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  return QApplication::activePopupWidget() == nullptr;
}

Qt::KeyboardModifiers modifierState() {
  const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
  return m & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
}

bool checkSystemResources() { return true; }

void hideShowWidgets(bool disable, QWidget* editor, bool destroy) {
  if (!editor) return;
  QWidget* overlay = editor->findChild<QWidget*>(QLatin1String(kDisabledOverlayName));
  if (destroy && overlay) {
    delete overlay;
    overlay = nullptr;
  }
  if (!disable) {
    if (destroy) {
      editor->show();
      return;
    }
    if (overlay) overlay->hide();
    for (QObject* c : editor->children())
      if (c->isWidgetType() && c != overlay) static_cast<QWidget*>(c)->show();
    return;
  }
  if (destroy) {
    QWidget* parent = editor->parentWidget();
    if (qobject_cast<QMdiSubWindow*>(parent))
      parent->deleteLater();
    else
      editor->deleteLater();
    return;
  }
  if (!overlay)
    overlay = new QWidget(editor);
  else if (overlay->isVisible())
    return;
  overlay->setObjectName(QLatin1String(kDisabledOverlayName));
  QPixmap grey;
  overlay->hide();
  createDisabledImage(editor, &grey);
  QPalette pal = overlay->palette();
  pal.setBrush(overlay->backgroundRole(), QBrush(grey));
  overlay->setPalette(pal);
  overlay->setAutoFillBackground(true);
  overlay->setGeometry(0, 0, editor->width(), editor->height());
  overlay->show();
  overlay->raise();
  for (QObject* c : editor->children())
    if (c->isWidgetType() && c != overlay) static_cast<QWidget*>(c)->hide();
}

void createDisabledImage(QWidget* widget, QPixmap* out) {
  if (!widget || !out) return;
  QImage img = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      QColor c = QColor::fromRgb(line[x]);
      int h, s, v;
      c.getHsv(&h, &s, &v);
      s = qBound(0, s - int(float(s) * 0.85f), 255);
      v = qBound(0, v + int(float(255 - v) * 0.65f), 255);
      QColor g = QColor::fromHsv(h, s, v);
      line[x] = qRgba(g.red(), g.green(), g.blue(), 255);
    }
  }
  *out = QPixmap::fromImage(img);
}

namespace {

// The images folder a caller names relative to the application ("./images/", "images/...") is
// the compiled-in tree ":/images/"; any other path has no counterpart there.
QString inResourceTree(const QString& path) {
  QString rest = path;
  if (rest.startsWith(QLatin1String("./"))) rest.remove(0, 2);
  if (!rest.startsWith(QLatin1String("images/"))) return QString();
  return QStringLiteral(":/") + rest;
}

// One warning per missing name for the whole run: controls reload their lists often.
void warnMissing(const QString& name, const QString& prefix) {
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
  if (p.load(name)) return p;
  const QString prefix = folder ? *folder : QStringLiteral("./images/");
  if (p.load(prefix + name)) return p;
  const QString inTree = inResourceTree(prefix + name);
  if (!inTree.isEmpty() && p.load(inTree)) return p;
  warnMissing(name, prefix);
  return QPixmap();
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
