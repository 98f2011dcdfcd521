#pragma once
// The widget side of binding that controls, window factories and effect
// editors share: the grey-out overlay of a disabled editor, font sizes of a
// widget tree, pop-up cancelling, and finding a window's hidden server
// widget.
#include <QPixmap>

class QWidget;

namespace NS_Utilities {

// Name of the grey-out overlay child that hideShowWidgets manages.
extern const char* const kDisabledOverlayName;

void changeFontPointSize(int from, int to, QWidget* root);
bool cancelPopupWidgets();
void hideShowWidgets(bool disable, QWidget* editor, bool destroy);
void createDisabledImage(QWidget* widget, QPixmap* out);

}  // namespace NS_Utilities

namespace NS_Binding {

// The first CHardwareWidget among the window's descendants (searched
// recursively), or null; it does not return the server.
QWidget* Server(QWidget* window);

}  // namespace NS_Binding
