// Feeds arbitrary compressed automix blobs to the automix expansion with a
// bounded destination; whatever expands must compress and expand back to the
// same body.
#include "stores/AutomixLibrary.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr uint32_t kCapacity = 1024 + 4 * 2048;
  static CAutomixLibrary library;
  static std::vector<uint8_t> out(kCapacity);
  if (size > 0xFFFFFF) return 0;
  const MemStatus st = library.ExpandData(data, uint32_t(size), out.data(), kCapacity);
  if (st) {
    // A damaged blob (not merely one larger than this destination) is
    // refused by the library's own entry point as well.
    if (st != kMemBufferTooSmall && library.SetCurrentDataWithExpand(data, uint32_t(size), 0) == 0)
      std::abort();
    return 0;
  }
  const uint32_t expanded = 1024 + ((uint32_t(out[36]) << 24) | (uint32_t(out[37]) << 16) |
                                    (uint32_t(out[38]) << 8) | out[39]);
  if (expanded > kCapacity) std::abort();
  if (expanded == 1024) return 0;
  std::vector<uint8_t> compressed(CAutomixLibrary::CompressBound(expanded));
  uint32_t n = 0;
  if (library.CompressData(out.data(), expanded, compressed.data(), &n,
                           uint32_t(compressed.size())))
    std::abort();
  std::vector<uint8_t> back(expanded);
  if (library.ExpandData(compressed.data(), n, back.data(), expanded) ||
      std::memcmp(back.data() + 1024, out.data() + 1024, expanded - 1024) != 0)
    std::abort();
  return 0;
}
