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
// The picture of that name; failing that, the one at folder + name (folder "./images/" when
// none is given), where an images folder relative to the application means the compiled-in
// tree ":/images/". A name that loads nowhere gives a null picture and, the first time, one
// warning naming it; an empty name gives a null picture quietly.
QPixmap loadPixmap(const QString& name, const QString* folder = nullptr);
void convertOnFly(QPixmap& out, const QPixmap& reference, const QPixmap& source,
                  const QString& key);
void milisecondDelay(long ms);

}  // namespace NS_Utilities
