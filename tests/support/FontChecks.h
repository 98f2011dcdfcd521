#pragma once
// Checks for the rule that window fonts are set in pixels, so that they do not
// follow the screen's dpi.
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

// The widgets of root (root included) whose font is not set in pixels, and so
// would follow the screen's dpi: "class name" each. Popup windows of its
// controls are left out: they take their owner's font as they open.
inline QString fontsNotInPixels(QWidget* root) {
  QList<QWidget*> all = root->findChildren<QWidget*>();
  all.prepend(root);
  QStringList out;
  for (const QWidget* w : all)
    if (w->window() == root->window() && w->font().pixelSize() <= 0)
      out << QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()),
                                         w->objectName());
  return out.join(QStringLiteral(", "));
}
