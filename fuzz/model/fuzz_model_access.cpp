// Element reads and writes and name lookups driven by arbitrary addresses,
// values and names, as they arrive from the console, documents and typed text.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/MixerMemory.h"
#include "model/NameTable.h"

namespace {

// Built at the first call and kept for the whole process, so values written by one input are still
// there for the next.
CMixerMemory& Memory() {
  static CMixerMemory* memory = [] {
    auto* m = new CMixerMemory;
    m->Initialize();
    m->PowerOnReset();
    NS_LookupUtility::AddRef();
    return m;
  }();
  return *memory;
}

// Reads big-endian numbers and supplies zeros past the end, so an operation cut short still runs.
// Bytes 01 02 give 258 for take(2); a lone last 01 gives 256.
struct Reader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool more() const { return pos < size; }
  uint32_t take(size_t bytes) {
    uint32_t v = 0;
    for (size_t i = 0; i < bytes; ++i) v = (v << 8) | (pos < size ? data[pos++] : 0);
    return v;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMixerMemory& memory = Memory();
  static std::vector<uint8_t> image(memory.GetMemorySize(0));
  Reader in{data, size};
  while (in.more()) {
    // Each operation takes the same 11 bytes whether it uses them all or not; only case 7 takes
    // more.
    const uint32_t op = in.take(1) % 9;
    const uint32_t element = in.take(2) % 430;  // a few past the last element
    const uint32_t channel = in.take(1);
    const uint32_t param = in.take(1);
    const int32_t value = int32_t(in.take(4));
    const uint32_t mask = in.take(2) & 0x1FFF;
    CElement* e = memory.GetElement(element);
    // Element 0 serves as the object to call when the target is passed as a number, so numbers
    // past the last element reach the called method itself.
    CElement* any = memory.GetElement(0);
    switch (op) {
      case 0:
        if (e) e->SetIndParamAndDirty(channel, param, value, mask);
        break;
      case 1:
        if (e) (void)e->GetIndParam(channel, param);
        break;
      case 2:
        any->SetRelatedParam(element, channel, param, value, mask);
        break;
      case 3:
        if (e) {
          (void)e->GetIndParamDirty(channel, param, mask, uint8_t(value & 1));
          e->ResetIndParamDirty(channel, param, mask);
          e->SetAllParamDirty(mask);
        }
        break;
      case 4:
        if (e) {
          uint8_t buffer[256];
          // The length may not exceed the buffer: 257 to 299 become 256, and a value of 300 wraps
          // to 0.
          e->GetIndParamBlock(param, uint32_t(value) % 300 > 256 ? 256 : uint32_t(value) % 300,
                              buffer);
        }
        break;
      case 5:
        any->CopyIndParamBlock(element, param, uint32_t(value) % 430, channel);
        break;
      case 6:
        // Switches between the image and no image each time it runs.
        memory.SetSceneImageInUse(memory.IsSceneRedirected() ? nullptr : image.data());
        break;
      case 7: {
        // At most 39 bytes, and no more than are left: a channel of 45 asks for 5, but gets 2 when
        // only 2 remain.
        const size_t length = std::min<size_t>(channel % 40, size - std::min(size, in.pos));
        std::string name(reinterpret_cast<const char*>(data + in.pos), length);
        in.pos += length;
        NS_LookupUtility::element_s r;
        // An odd param passes the second half of the name as another name, "def" for "abcdef".
        // Both end at the first zero byte.
        NS_LookupUtility::lookup(r, name.c_str(),
                                 param & 1 ? name.c_str() + name.size() / 2 : nullptr);
        break;
      }
      case 8: {
        NS_LookupUtility::element_s a;
        a.kind = uint8_t(channel);
        a.index = uint16_t(element);
        a.param = uint8_t(param);
        QString en, pn;
        NS_LookupUtility::reverselookup(a, en, pn);
        break;
      }
    }
  }
  // The memory outlives this input, so the next one must start without the image.
  memory.SetSceneImageInUse(nullptr);
  return 0;
}
