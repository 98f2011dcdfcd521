/*
 * Translates between element numbers and (kind, index) pairs through one range table, and indexes
 * the packed description stream. The parser walks the variable-length descriptions once, recording
 * word offsets so later lookups need no scan. Views it returns point into the caller's data, which
 * must outlive them.
 */
#include "model/ElementDesc.h"

namespace {
struct KindRange {
  uint32_t base;
  uint32_t count;
};
// Memory kinds 1-5.
constexpr KindRange kKinds[6] = {{0, 0}, {0, 105}, {105, 23}, {128, 130}, {258, 157}, {415, 1}};
}  // namespace

uint32_t mem_KindBase(uint32_t kind) {
  return (kind >= 1 && kind <= 5) ? kKinds[kind].base : 0xFFFFFFFFu;
}

uint32_t mem_KindCount(uint32_t kind) { return (kind >= 1 && kind <= 5) ? kKinds[kind].count : 0; }

uint32_t mem_ElementFromKind(uint32_t kind, uint32_t index) {
  if (kind < 1 || kind > 5 || index >= kKinds[kind].count) return 0xFFFFFFFFu;
  return kKinds[kind].base + index;
}

// Element 130 falls in 128-257, giving kind 3, index 2; on false the outputs stay untouched.
bool mem_KindFromElement(uint32_t element, uint8_t* kind, uint16_t* index) {
  for (uint32_t k = 1; k <= 5; ++k) {
    if (element >= kKinds[k].base && element < kKinds[k].base + kKinds[k].count) {
      if (kind) *kind = uint8_t(k);
      if (index) *index = uint16_t(element - kKinds[k].base);
      return true;
    }
  }
  return false;
}

CElementDescParser::CElementDescParser(const uint32_t* data, uint32_t dataWords) : mData(data) {
  if (!data || dataWords == 0) return;
  const uint32_t declared = data[0];
  mOffsets = new uint32_t[declared ? declared : 1];
  uint32_t offset = 1;
  // Stop at the first description that would not fit inside the data.
  for (uint32_t i = 0; i < declared; ++i) {
    // The size comes from the third word, so three words must exist before it is read.
    if (offset + 3 > dataWords) break;
    const uint32_t size = ElementDesc(data + offset).SizeInWords();
    if (offset + size > dataWords) break;
    mOffsets[mCount++] = offset;
    offset += size;
  }
  mEnd = offset;
}

CElementDescParser::~CElementDescParser() { delete[] mOffsets; }

ElementDesc CElementDescParser::GetIndElementDescPtr(uint32_t index) const {
  // This view holds a null pointer; check IsValid() before using its accessors.
  if (mCount == 0) return ElementDesc();
  if (index >= mCount) index = 0;
  return ElementDesc(mData + mOffsets[index]);
}

uint32_t CElementDescParser::GetDescOffset(uint32_t index) const {
  // Zero is unambiguous as failure, since word 0 holds the count.
  return index < mCount ? mOffsets[index] : 0;
}

const CElementDescParser& mem_ElementDescriptions() {
  static const CElementDescParser parser;
  return parser;
}
