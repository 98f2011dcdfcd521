#pragma once
// Free helpers shared by window factories, effect editors and controls.
#include <QPixmap>
#include <QString>
#include <Qt>

class QWidget;

namespace NS_Utilities {

// Name of the grey-out overlay child that hideShowWidgets manages.
extern const char* const kDisabledOverlayName;

void changeFontPointSize(int from, int to, QWidget* root);
bool cancelPopupWidgets();
// Shift, alt (option) and control only.
Qt::KeyboardModifiers modifierState();
bool checkSystemResources();
void hideShowWidgets(bool disable, QWidget* editor, bool destroy);
void createDisabledImage(QWidget* widget, QPixmap* out);
QPixmap loadPixmap(const QString& name, const QString* folder = nullptr);
void convertOnFly(QPixmap& out, const QPixmap& reference, const QPixmap& source,
                  const QString& key);
void milisecondDelay(long ms);

}  // namespace NS_Utilities
