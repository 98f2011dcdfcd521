// Walks arbitrary buffers as record containers; every returned payload must
// lie inside the buffer.
#include "stores/PakData.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CPakDataDecoder decoder;
  if (!decoder.Start(kPakFormatWord, data, uint32_t(size), 0)) return 0;
  uint8_t category = 0;
  int32_t id = 0;
  uint32_t length = 0;
  while (const uint8_t* p = decoder.GetData(category, id, length)) {
    if (p < data || p + length > data + size) std::abort();
  }
  return 0;
}
