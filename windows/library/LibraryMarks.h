#pragma once
// The row marks of the library lists: an 11 x 13 padlock for a protected
// entry and a capital R for a read-only one, in the two list colours.
#include <QPixmap>

namespace NS_Library {
const QPixmap& protectMark();
const QPixmap& readOnlyMark();
// The drop marks a list shows when its form gives none: a triangle (11 x 11)
// and a cross (12 x 11).
QPixmap triangleMark();
QPixmap crossMark();
}  // namespace NS_Library
