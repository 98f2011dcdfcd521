#pragma once
// Checked reading of the private values a saved layout hands back to a
// window (IPersistPrivateData::ppd_load). A session file is outside input:
// a value of another type reads as 0, as the variant's integer conversion
// gives it, and a value outside the window's range changes nothing.
#include <QVariant>

namespace NS_PersistValues {

// An integer value inside first..last; false (out untouched) outside.
bool checkedInt(const QVariant& value, int first, int last, int* out);
// A boolean value (any non-zero integer is true).
bool checkedBool(const QVariant& value);

// The mixer layer window's value: bits 0-23 the section state of its
// strips, bits 24-27 the layer. False (nothing to apply) when the layer is
// outside 0-3.
bool mixerValue(const QVariant& value, unsigned* sectionState, int* layer);
QVariant makeMixerValue(unsigned sectionState, int layer);

// Ranges of the windows that keep one.
enum { kLastLibraryTab = 7, kLastMeterPage = 4, kLastMixerLayer = 3 };

}  // namespace NS_PersistValues
