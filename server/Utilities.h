#pragma once
// Free helpers shared by the server, window factories, effect editors and
// controls that make no widget (those are in binding/WidgetUtilities.h).
#include <QPixmap>
#include <QString>
#include <Qt>

namespace NS_Utilities {

// Shift, alt (option) and control only.
Qt::KeyboardModifiers modifierState();
bool checkSystemResources();
QPixmap loadPixmap(const QString& name, const QString* folder = nullptr);
void convertOnFly(QPixmap& out, const QPixmap& reference, const QPixmap& source,
                  const QString& key);
void milisecondDelay(long ms);

}  // namespace NS_Utilities
