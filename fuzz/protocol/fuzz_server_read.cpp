// Arbitrary byte strings through the server's read entry, online and
// offline. Byte 0 chooses the online switch and an optional valid header so
// that the deeper paths (parameter changes, library functions, index tables,
// bulk dumps) are reached; the rest is the message body.
#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model/Element.h"
#include "model/ElementIds.h"
#include "model/MemoryRoot.h"
#include "model/MixerMemory.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "server/MemAPIInstance.h"
#include "protocol/SysExProtocol.h"

namespace {

TMemAPI* server() {
  static TMemAPI* s = [] {
    CAppServer::Instance();
    CoreServices services;
    services.protocol = &TConsoleProtocol::create;
    auto* m = MemAPIBasicInstance(nullptr, services);
    std::lock_guard<std::recursive_mutex> g(m->mutex());
    if (!m->memory()->GetLibraryTable()[0]) {
      mem_CreateStores(*m->memory());
      mem_PowerOnReset(*m->memory());
      for (uint32_t e = 0; e < m->memory()->GetNumTotalElements(); ++e)
        m->memory()->GetElement(e)->ResetAllParamDirty(8191);
    }
    return m;
  }();
  return s;
}

// Values of the parameters stay inside the element's limits.
void checkLimits(TMemAPI* s, int element) {
  if (element < 0 || element >= int(kNumElements) || element == int(elem::kEffect) ||
      element == int(elem::kGEQ))
    return;
  const int P = s->getNumParams(unsigned(element)), C = s->getNumChannels(unsigned(element));
  for (int p = 0; p < P; ++p) {
    CElement* el = s->memory()->GetElement(uint32_t(element));
    const int lo = el->GetIndParamMin(uint32_t(p));
    const int hi = el->GetIndParamMax(uint32_t(p));
    // Values of 32-bit unsigned kind are stored as they come, whatever their limits say (the
    // effect's recording timer has limits 0..262143).
    if (lo > hi || el->GetIndParamKind(uint32_t(p)) == kKindU32) continue;
    for (int c = 0; c < C; ++c) {
      const int v = s->getIndParamDirectMemAPI(unsigned(element), unsigned(p), c);
      if (v < lo || v > hi) {
        std::fprintf(stderr, "element %d param %d channel %d value %d outside %d..%d\n", element, p,
                     c, v, lo, hi);
        std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  TMemAPI* s = server();
  const uint8_t mode = data[0];
  s->setOnline(!(mode & 1));
  std::vector<uint8_t> m;
  if (mode & 2)
    m = {0xF0, 0x43, 0x10, 0x3E};
  else if (mode & 4)
    m = {0xF0, 0x43, 0x00, 0x7E};
  m.insert(m.end(), data + 1, data + size);
  if (mode & 8) m.push_back(0xF7);
  s->read(int(m.size()), m.data());
  QCoreApplication::sendPostedEvents();
  // The element a parameter change named, when one was named.
  if ((mode & 2) && m.size() > 7 && m[5] >= 1 && m[5] <= 5) {
    static const int bases[6] = {0, 0, 105, 128, 258, 415};
    int n = m[6];
    if (n == 0 && m.size() > 9) n = ((m[7] << 7) | m[8]) + 127;
    checkLimits(s, bases[m[5]] + n - 1);
  }
  return 0;
}
