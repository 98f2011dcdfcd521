/*
 * Greys out, restores or closes an editor, changes font sizes through a widget tree, closes
 * pop-ups and looks up a window's hardware widget. hideShowWidgets keeps no state of its own: it
 * finds its overlay child again by object name. createDisabledImage supplies the dimmed picture
 * for that overlay, and it has to run while the editor's children are still visible, because they
 * are hidden afterwards.
 */
#include "binding/WidgetUtilities.h"

#include <QApplication>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QMdiSubWindow>
#include <QPalette>
#include <QWidget>

#include "server/Marshall.h"

namespace NS_Utilities {

const char* const kDisabledOverlayName = "1976_disabled_widget_name_1965";

// Works depth first, so a child's inherited size is compared before its parent's change can reach
// it. Only widgets with a font of their own are changed, the rest inherit; from == 0 matches every
// size.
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

// True means that no pop-up is left. Off the main thread nothing is closed, only reported.
bool cancelPopupWidgets() {
  if (!mainThreadRunning()) return QApplication::activePopupWidget() == nullptr;
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  return QApplication::activePopupWidget() == nullptr;
}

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
  // A visible overlay means the editor is already grey; a second grab would dim the dimmed picture
  // again.
  if (!overlay)
    overlay = new QWidget(editor);
  else if (overlay->isVisible())
    return;
  overlay->setObjectName(QLatin1String(kDisabledOverlayName));
  QPixmap grey;
  // Hidden so that the grab does not contain the overlay itself.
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
  // Pictures repeat their colours: each distinct colour is converted once.
  QHash<QRgb, QRgb> converted;
  // Neighbouring pixels often match, so the last result is tried before the hash. haveLast is
  // needed because 0 is also a possible pixel value.
  QRgb lastIn = 0, lastOut = 0;
  bool haveLast = false;
  for (int y = 0; y < img.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb in = line[x];
      if (haveLast && in == lastIn) {
        line[x] = lastOut;
        continue;
      }
      auto found = converted.constFind(in);
      QRgb result;
      if (found != converted.constEnd()) {
        result = found.value();
      } else {
        int h, s, v;
        QColor::fromRgb(in).getHsv(&h, &s, &v);
        // Takes away 85% of the saturation and moves the brightness 65% of the way to 255: s 210
        // becomes 210 - 178 = 32, v 100 becomes 100 + 100 = 200.
        s = qBound(0, s - int(float(s) * 0.85f), 255);
        v = qBound(0, v + int(float(255 - v) * 0.65f), 255);
        const QColor g = QColor::fromHsv(h, s, v);
        result = qRgba(g.red(), g.green(), g.blue(), 255);
        converted.insert(in, result);
      }
      lastIn = in;
      lastOut = result;
      haveLast = true;
      line[x] = result;
    }
  }
  *out = QPixmap::fromImage(img);
}

}  // namespace NS_Utilities

namespace NS_Binding {

namespace {
// Depth first: a match deep under an earlier child wins over a later direct child.
QObject* findHardwareWidget(QObject* o) {
  for (QObject* c : o->children()) {
    if (c->inherits("CHardwareWidget")) return c;
    if (QObject* f = findHardwareWidget(c)) return f;
  }
  return nullptr;
}
}  // namespace

QWidget* Server(QWidget* window) {
  if (!window) return nullptr;
  return qobject_cast<QWidget*>(findHardwareWidget(window));
}

}  // namespace NS_Binding
