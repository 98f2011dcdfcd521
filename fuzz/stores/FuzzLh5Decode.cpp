// Expands arbitrary streams into a bounded destination; whatever expands must
// compress and expand back to the same bytes.
#include "stores/Lh5.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int32_t kCapacity = 1 << 16;
  static std::vector<uint8_t> out(kCapacity);
  const int32_t n = mem_Lh5Decomp(data, int32_t(size), out.data(), kCapacity);
  if (n <= 0) return 0;
  if (n > kCapacity) std::abort();
  std::vector<uint8_t> stream(size_t(mem_Lh5CompBound(n)));
  const int32_t s = mem_Lh5Comp(out.data(), n, stream.data());
  if (s <= 0 || s > int32_t(stream.size())) std::abort();
  std::vector<uint8_t> back(static_cast<size_t>(n));
  if (mem_Lh5Decomp(stream.data(), s, back.data(), n) != n ||
      std::memcmp(back.data(), out.data(), size_t(n)) != 0)
    std::abort();
  return 0;
}
