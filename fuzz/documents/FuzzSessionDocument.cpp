// Arbitrary bytes as a session document: checked, and loaded only when good.
#include "fuzz/documents/FuzzDocuments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzLoad(data, size, 0);
  return 0;
}
