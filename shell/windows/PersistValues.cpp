/*
 * Converts between a window's saved variant and plain numbers, and writes no output until the
 * range check has passed.
 */
#include "shell/windows/PersistValues.h"

namespace NS_PersistValues {

bool checkedInt(const QVariant& value, int first, int last, int* out) {
  const int v = value.toInt();
  if (v < first || v > last) return false;
  if (out) *out = v;
  return true;
}

bool checkedBool(const QVariant& value) { return value.toInt() != 0; }

bool mixerValue(const QVariant& value, unsigned* sectionState, int* layer) {
  const unsigned v = value.toUInt();
  // 0x02000005 gives layer 2 and section state 5; 0x04000000 gives layer 4 and is refused.
  const int l = int((v >> 24) & 15);
  if (l > kLastMixerLayer) return false;
  if (sectionState) *sectionState = v & 0xFFFFFF;
  if (layer) *layer = l;
  return true;
}

QVariant makeMixerValue(unsigned sectionState, int layer) {
  return QVariant(uint((sectionState & 0xFFFFFF) | (unsigned(layer & 15) << 24)));
}

}  // namespace NS_PersistValues
