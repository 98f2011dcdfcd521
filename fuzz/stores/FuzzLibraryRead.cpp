// Reads arbitrary bytes as a library file into one disk and as an all-disks
// file; a read that fails must leave every disk as it was.
#include "stores/LibraryDiskData.h"
#include "stores/LibraryKindTable.h"

#include <QBuffer>
#include <QDataStream>

#include <cstdlib>

namespace {

QByteArray snapshot(LibraryDiskData& store) {
  QVariant all;
  store.WriteAllDisks(all);
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << all;
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  int counts[kLibraryWindowDiskCount];
  int kinds[kLibraryWindowDiskCount];
  for (int i = 0; i < kLibraryWindowDiskCount; ++i) {
    counts[i] = kLibraryWindowDisks[i].items;
    kinds[i] = kLibraryWindowDisks[i].kind;
  }
  LibraryDiskData store(kLibraryWindowDiskCount, counts, kinds);
  store.setCurrentDiskInternal(data[0] % kLibraryWindowDiskCount);
  const uint8_t seed[42] = {'S', 'e', 'e', 'd'};
  store.setItemData(1, seed, sizeof seed);

  QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
  for (bool all : {false, true}) {
    const QByteArray before = snapshot(store);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    const MemStatus status = all ? store.ReadAllDisks(in) : store.ReadCurrentDisk(in);
    if (status != kMemNoError && snapshot(store) != before) std::abort();
  }
  return 0;
}
