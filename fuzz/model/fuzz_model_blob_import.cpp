// Arbitrary blobs handed to the imports of every collection and library kind.
// Byte 0 picks the target and whether the checksum is made valid (so that the
// layout walk and conversion are reached), byte 1 the entry, bank or module,
// byte 2 optionally the version; the rest is the blob.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/Collection.h"
#include "model/CollectionKinds.h"
#include "model/Library.h"
#include "model/MemUtil.h"
#include "model/MixerMemory.h"

namespace {
CMixerMemory* Root() {
  static CMixerMemory* root = [] {
    auto* r = new CMixerMemory;
    r->Initialize();
    r->PowerOnReset();
    return r;
  }();
  return root;
}

const uint8_t kLibraries[] = {1, 2, 3, 4, 6, 7, 8};
const uint8_t kCollections[] = {4, 5, 6, 8, 9, 11};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 20000) return 0;
  CMixerMemory* root = Root();
  const uint8_t select = data[0];
  const uint8_t arg = data[1];
  const uint8_t versionHint = data[2];
  std::vector<uint8_t> blob(data + 3, data + size);
  if ((select & 0x40) && blob.size() >= 18) mem_PutBE16(blob.data() + 16, versionHint & 7);
  if ((select & 0x80) && blob.size() >= 2) mem_BlobSetCheckSum(blob.data(), uint32_t(blob.size()));
  const std::vector<uint8_t> original = blob;
  const uint32_t length = uint32_t(blob.size());

  const uint8_t which = select & 0x1F;
  if (which < sizeof kCollections) {
    CCollectionBase* c = root->GetCollectionTable()[kCollections[which]];
    c->SetData(arg % 9, blob.data(), length, kDirtyAll, 0);
  } else if (which < sizeof kCollections + sizeof kLibraries) {
    CLibraryBase* lib = root->GetLibraryTable()[kLibraries[which - sizeof kCollections]];
    const uint32_t entries = lib->GetNumLibrary();
    const uint16_t entry = uint16_t(entries ? (arg % entries) : 0);
    if (select & 0x20)
      lib->SetCurrentData(arg % 6, arg % 41, kDirtyAll, blob.data(), length, arg & 1);
    else if (lib->SetData(entry, blob.data(), length, kDirtyAll, 1) == 0)
      lib->Recall(arg % 5, arg % 8, entry, kDirtyAll);
  } else {
    CCollectionBase* c = root->GetCollectionTable()[kCollections[which % sizeof kCollections]];
    std::vector<uint8_t> out(c->GetWorkSize());
    uint8_t converted = 0;
    c->ImportData(blob.data(), length, out.data(), uint32_t(out.size()), 0, &converted);
  }
  // The caller's blob is never written.
  if (blob != original) __builtin_trap();
  return 0;
}
