#pragma once
// Reading variants from documents that come from outside. Qt's own variant
// reader trusts the element counts of lists and would reserve whatever a
// damaged file claims; this reader first walks the variant on a seekable
// device, accepting only plain value types and lists, string lists and maps
// whose counts fit the bytes that are left, and only then lets Qt read it.
#include <QDataStream>
#include <QVariant>

namespace NS_Utilities {

// Reads one variant of a version-6 stream. False, with the stream's status
// set to ReadCorruptData or ReadPastEnd, for a variant that is not accepted;
// the device then stands after what was examined.
bool readCheckedVariant(QDataStream& stream, QVariant& out);

}  // namespace NS_Utilities
