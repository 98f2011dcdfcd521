/*
 * Checks LibraryDiskData mostly by round trips: items go into the current disk, are written to a
 * byte stream or a QVariant, and are read back into the same store or a fresh one for comparison.
 * Item calls act on whichever disk is current, so a disk is selected by kind, category or index
 * before its items are touched. Files with chosen ids, sizes and faults come from CPakDataEncoder,
 * so the reader also meets input that the store did not write. Failed reads are judged by what
 * they leave behind as well as by their status code.
 */
#include "stores/LibraryDiskData.h"
#include "stores/LibraryKindTable.h"
#include "stores/PakData.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QSignalSpy>

#include <vector>
#include <cstring>

namespace {

using Bytes = std::vector<uint8_t>;

// Byte i is seed + 7i modulo 256, so seed 1 gives 1, 8, 15. As 7 is odd, the pattern repeats only
// after 256 bytes, and two different seeds differ at every position.
Bytes entry(uint32_t size, uint8_t seed) {
  Bytes b(size);
  for (uint32_t i = 0; i < size; ++i) b[i] = uint8_t(seed + i * 7);
  return b;
}

// The index must be within the disk: getItemData gives null past the last item, and the range
// built here needs a real pointer.
Bytes itemBytes(const LibraryDiskData& store, int i) {
  const uint8_t* p = store.getItemData(i);
  return Bytes(p, p + store.getItemSize(i));
}

// Uses EXPECT_TRUE because the ASSERT macros return without a value and cannot be used in a
// function that returns one. After a failed write the caller still gets whatever reached the
// buffer.
QByteArray writeCurrent(LibraryDiskData& store) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QDataStream out(&buffer);
  EXPECT_TRUE(store.WriteCurrentDisk(out));
  return bytes;
}

// Takes the bytes by value because QBuffer needs a non-const array to point at; the caller's copy
// stays as it was for later reads.
MemStatus readCurrent(LibraryDiskData& store, QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QDataStream in(&buffer);
  return store.ReadCurrentDisk(in);
}

// A library file of `category` holding the given (id, payload) records.
QByteArray libraryFile(uint8_t category, const std::vector<std::pair<int, Bytes>>& records) {
  CPakDataEncoder enc;
  EXPECT_TRUE(enc.Start(kPakFormatWord, category));
  for (const auto& r : records)
    EXPECT_EQ(enc.SetData(category, r.first, r.second.data(), uint32_t(r.second.size())),
              r.second.size());
  uint32_t size = 0;
  const uint8_t* p = enc.End(size);
  // Copies the encoder's output before enc goes out of scope. The explicit size matters, since the
  // file is full of zero bytes that would end a C string.
  return QByteArray(reinterpret_cast<const char*>(p), int(size));
}

// Builds one store with the disk layout of kLibraryWindowDisks, split into the parallel count and
// kind arrays that the constructor takes. The store is declared after both vectors, so it is
// destroyed before them.
struct WindowStore : testing::Test {
  WindowStore() {
    for (const LibraryDiskLayout& d : kLibraryWindowDisks) {
      counts.push_back(d.items);
      kinds.push_back(d.kind);
    }
    store.reset(new LibraryDiskData(kLibraryWindowDiskCount, counts.data(), kinds.data()));
  }
  std::vector<int> counts, kinds;
  std::unique_ptr<LibraryDiskData> store;
};

TEST_F(WindowStore, NewDiskHoldsEmptyItemsAndWritesAnEmptyContainer) {
  store->setCurrentDisk(kLibKindChannel);
  ASSERT_EQ(store->currentDisk()->items.size(), 127u);
  const Bytes empty(defaultLibString, defaultLibString + 17);
  // The channel disk has 127 items, so 126 is the last index and 127 the first one that yields
  // null. An empty item is not zero-length: it holds the 17 bytes of defaultLibString, yet
  // isValidItem reports false for it.
  EXPECT_EQ(itemBytes(*store, 126), empty);
  EXPECT_FALSE(store->isValidItem(0));
  EXPECT_EQ(store->getItemData(127), nullptr);
  const QByteArray file = writeCurrent(*store);
  // Empty items are left out of the file. What remains is 24 bytes: a record header, the info
  // block and an index header with no entries. Byte 10 is the root category.
  ASSERT_EQ(file.size(), 24);
  EXPECT_EQ(uint8_t(file[10]), 0x35);

  // release() hands the disk to the test, which therefore deletes the struct itself once
  // destroyDiskData has run.
  LibraryDisk* automix = LibraryDiskData::createDiskData(2, kLibKindAutomix).release();
  ASSERT_EQ(automix->items[1].length, 1024u);
  EXPECT_EQ(std::memcmp(automix->items[1].data.data() + 40, "[   No Data!   ]", 16), 0);
  // The label fills bytes 40 to 55, so byte 56 is the zero that ends it.
  EXPECT_EQ(automix->items[1].data[56], 0);
  LibraryDiskData::destroyDiskData(automix);
  delete automix;
}

// Entry ids in a file start after the read-only presets. The channel library has 2 of them, so
// item 0 is written as entry 2 and entry 3 loads into item 1.
TEST_F(WindowStore, EntryIdsCountTheReadOnlyPresets) {
  store->setCurrentDisk(kLibKindChannel);
  const Bytes a = entry(200, 1), b = entry(134, 2), c = entry(200, 3);
  store->setItemData(0, a.data(), uint32_t(a.size()));
  const QByteArray file = writeCurrent(*store);
  ASSERT_GE(file.size(), 32);
  EXPECT_EQ(uint8_t(file[25]), 2) << "item 0 is entry 2 of the channel library";

  store->eraseCurrentDisk();
  EXPECT_FALSE(store->isValidItem(0));
  // Entry 1 belongs to a preset, and entry 200 would be item 198, past the last index of 126. Both
  // are skipped without turning the read into an error.
  ASSERT_EQ(readCurrent(*store, libraryFile(0x35, {{1, b}, {2, a}, {3, c}, {200, b}})),
            kMemNoError);
  EXPECT_EQ(itemBytes(*store, 0), a);
  EXPECT_EQ(itemBytes(*store, 1), c);
  EXPECT_FALSE(store->isValidItem(2));
}

// The kind is judged from the file itself, not from its records: even an EQ file without entries
// is refused. Gate has 5 presets, so entry 41 would have landed in item 36, which is why that item
// is checked.
TEST_F(WindowStore, FileOfAnotherKindChangesNothing) {
  store->setCurrentDisk(kLibKindGate);
  const Bytes g = entry(28, 9);
  store->setItemData(0, g.data(), 28);
  EXPECT_EQ(readCurrent(*store, libraryFile(0x31, {{41, entry(42, 1)}})), kMemDifferentKind);
  EXPECT_EQ(readCurrent(*store, libraryFile(0x31, {})), kMemDifferentKind);
  EXPECT_EQ(itemBytes(*store, 0), g);
  EXPECT_FALSE(store->isValidItem(36));
}

// A read must take effect completely or not at all. Entries 41, 42 and 43 map to items 0, 1 and 2,
// and several of the files hold sound records before the fault. A reader that stored items as it
// went would overwrite item 0 or fill item 1.
TEST_F(WindowStore, DamagedFilesFailAndChangeNothing) {
  store->setCurrentDisk(kLibKindEQ);
  const Bytes kept = entry(42, 5);
  store->setItemData(0, kept.data(), 42);
  const QByteArray good =
      libraryFile(0x31, {{41, entry(42, 1)}, {42, entry(42, 2)}, {43, entry(42, 3)}});
  QByteArray badLength =
      libraryFile(0x31, {{41, entry(42, 1)}, {42, entry(7, 2)}, {43, entry(42, 3)}});
  QByteArray badType = good;
  // The header and empty index take 24 bytes, the three index entries another 24, and the first
  // record 8 + 42 = 50. Offset 98 is thus where the second record begins.
  badType[24 + 24 + 50] = 2;  // the second record's type byte

  const struct {
    const char* what;
    QByteArray file;
  } cases[] = {
      {"item of an impossible size in the middle", badLength},
      {"record of the wrong type in the middle", badType},
      {"cut inside the last record", good.left(good.size() - 10)},
      {"cut inside the index", good.left(30)},
      {"empty file", QByteArray()},
      {"not a container", QByteArray(64, 'x')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readCurrent(*store, c.file), kMemWrongDataSize) << c.what;
    EXPECT_EQ(itemBytes(*store, 0), kept) << c.what;
    EXPECT_FALSE(store->isValidItem(1)) << c.what;
  }
  // The same store then accepts the undamaged file, so the failed reads have not left it in a
  // state that blocks later ones.
  EXPECT_EQ(readCurrent(*store, good), kMemNoError);
  EXPECT_EQ(itemBytes(*store, 2), entry(42, 3));
}

// Each kind gets one disk of three items, with item 1 left empty to show that gaps survive. Disks
// are chosen here by their position in kinds, not by the kind value.
TEST(LibraryDiskData, FilesOfEveryKindSaveAndReloadByteIdentical) {
  const int kinds[] = {kLibKindScene,    kLibKindChannel, kLibKindGate,   kLibKindComp,
                       kLibKindEQ,       kLibKindGEQ,     kLibKindEffect, kLibKindInPatch,
                       kLibKindOutPatch, kLibKindAutomix};
  const int n = int(sizeof kinds / sizeof kinds[0]);
  const std::vector<int> counts(n, 3);
  LibraryDiskData source(n, counts.data(), kinds);
  for (int d = 0; d < n; ++d) {
    source.setCurrentDiskInternal(d);
    // Sizes grow with the disk index: disk 3 gets items of 34 and 36 bytes. Automix uses 1031 and
    // 1033, odd lengths that also exercise the pad byte in the file.
    const uint32_t size = kinds[d] == kLibKindAutomix ? 1031 : 28 + 2 * uint32_t(d);
    const Bytes a = entry(size, uint8_t(d)), b = entry(size + 2, uint8_t(d + 50));
    source.setItemData(0, a.data(), uint32_t(a.size()));
    source.setItemData(2, b.data(), uint32_t(b.size()));
  }
  source.setCurrentDiskInternal(0);

  for (int d = 0; d < n; ++d) {
    SCOPED_TRACE(kinds[d]);
    source.setCurrentDiskInternal(d);
    const QByteArray file = writeCurrent(source);
    LibraryDiskData copy(n, counts.data(), kinds);
    copy.setCurrentDiskInternal(d);
    ASSERT_EQ(readCurrent(copy, file), kMemNoError);
    EXPECT_EQ(writeCurrent(copy), file);
    EXPECT_EQ(itemBytes(copy, 2), itemBytes(source, 2));
    EXPECT_FALSE(copy.isValidItem(1));

    QVariant v;
    // The category id passed when writing must be passed again when reading. Writing the result
    // out as a file then allows a byte comparison between the two routes.
    ASSERT_TRUE(source.WriteCurrentDisk(v, source.currentDisk()->libCatId()));
    LibraryDiskData viaVariant(n, counts.data(), kinds);
    viaVariant.setCurrentDiskInternal(d);
    ASSERT_EQ(viaVariant.ReadCurrentDisk(v, source.currentDisk()->libCatId()), kMemNoError);
    EXPECT_EQ(writeCurrent(viaVariant), file);
  }

  // All disks, as one container and as a variant map.
  source.setCurrentDiskInternal(3);
  QByteArray all;
  {
    QBuffer buffer(&all);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    ASSERT_TRUE(source.WriteAllDisks(out));
  }
  // Writing all disks must not move the selection, so disk 3, chosen just before, is still
  // current.
  EXPECT_EQ(source.currentDiskIndex(), 3);
  LibraryDiskData copy(n, counts.data(), kinds);
  {
    QBuffer buffer(&all);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    ASSERT_EQ(copy.ReadAllDisks(in), kMemNoError);
  }
  QVariant map;
  ASSERT_TRUE(source.WriteAllDisks(map));
  LibraryDiskData viaMap(n, counts.data(), kinds);
  ASSERT_EQ(viaMap.ReadAllDisks(map), kMemNoError);
  for (int d = 0; d < n; ++d) {
    source.setCurrentDiskInternal(d);
    copy.setCurrentDiskInternal(d);
    viaMap.setCurrentDiskInternal(d);
    EXPECT_EQ(writeCurrent(copy), writeCurrent(source)) << kinds[d];
    EXPECT_EQ(writeCurrent(viaMap), writeCurrent(source)) << kinds[d];
  }

  // One damaged disk in the map changes no disk.
  QVariantMap damaged = map.toMap();
  // QVariantMap keys are strings, and insert replaces the value under an existing key. The other
  // disks' bytes stay good, yet none may be applied, so the reader has to check the whole map
  // before it changes a disk.
  damaged.insert(QStringLiteral("4"), QVariant(QByteArray(30, '\1')));
  LibraryDiskData untouched(n, counts.data(), kinds);
  EXPECT_EQ(untouched.ReadAllDisks(QVariant(damaged)), kMemWrongDataSize);
  for (int d = 0; d < n; ++d) {
    untouched.setCurrentDiskInternal(d);
    EXPECT_FALSE(untouched.isValidItem(0)) << kinds[d];
  }
}

// Undo has no separate redo. The first call removes item 4 again and the second brings it back,
// because undoing also keeps the state it replaced.
TEST_F(WindowStore, UndoTogglesBetweenTheLastTwoStates) {
  store->setCurrentDisk(kLibKindEQ);
  QSignalSpy changed(store.get(), &LibraryDiskData::dataChanged);
  const Bytes a = entry(42, 1), b = entry(42, 2);
  store->setItemData(3, a.data(), 42);
  store->setItemData(4, b.data(), 42);
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(changed.at(1).at(0).toInt(), 4);
  EXPECT_EQ(store->undoCount(), 2);

  store->UndoCurrentDisk();
  EXPECT_FALSE(store->isValidItem(4));
  EXPECT_TRUE(store->isValidItem(3));
  EXPECT_EQ(store->undoCount(), 2) << "never more than two records";
  store->UndoCurrentDisk();
  EXPECT_EQ(itemBytes(*store, 4), b);
  ASSERT_NE(store->popUndo(), nullptr);
  EXPECT_EQ(store->popUndo()->name(), QStringLiteral("Ext_setDataUndo"));

  // A macro is one step; an empty one is not pushed.
  store->flushUndos();
  // The history was just flushed, so hasUndo would reveal a record pushed by the empty macro.
  store->startUndoMacro();
  store->endUndoMacro();
  EXPECT_FALSE(store->hasUndo());
  store->startUndoMacro();
  store->setItemData(3, b.data(), 42);
  store->setItemData(5, a.data(), 42);
  store->endUndoMacro();
  ASSERT_EQ(store->undoCount(), 1);
  // Looking at the record through popUndo does not use it up: the UndoCurrentDisk that follows
  // still reverts both items of the macro in one step.
  EXPECT_EQ(store->popUndo()->name(), QStringLiteral("MacroUndo"));
  store->UndoCurrentDisk();
  EXPECT_EQ(itemBytes(*store, 3), a);
  EXPECT_FALSE(store->isValidItem(5));
  store->UndoCurrentDisk();
  EXPECT_EQ(itemBytes(*store, 3), b);
  EXPECT_EQ(itemBytes(*store, 5), a);

  // Choosing a disk by kind forgets the history; by category keeps it.
  EXPECT_TRUE(store->setCurrentDiskByCatId(0x32));
  EXPECT_TRUE(store->hasUndo());
  // A category that no disk has returns false.
  EXPECT_FALSE(store->setCurrentDiskByCatId(0x99));
  store->setCurrentDisk(kLibKindGate);
  EXPECT_FALSE(store->hasUndo());
}

TEST_F(WindowStore, NamesAndReadOnlyCounts) {
  // The placeholder exists only in the display name; the stored filename is still null. With a
  // path set, the display name is the part after the last slash.
  EXPECT_EQ(store->getCurrentDisplayName(), QStringLiteral("No File"));
  EXPECT_TRUE(store->getCurrentFilename().isNull());
  store->setCurrentFilename(QStringLiteral("/Users/a/show"));
  EXPECT_EQ(store->getCurrentDisplayName(), QStringLiteral("show"));
  store->setCurrentFilename(QStringLiteral("plain"));
  EXPECT_EQ(store->getCurrentDisplayName(), QStringLiteral("plain"));

  // Pairs of kind and preset count. The count is the offset between item index and entry id, so EQ
  // item 0 is entry 41.
  const int expected[][2] = {{kLibKindScene, 1},   {kLibKindChannel, 2}, {kLibKindGate, 5},
                             {kLibKindComp, 37},   {kLibKindEQ, 41},     {kLibKindEffect, 45},
                             {kLibKindInPatch, 1}, {kLibKindAutomix, 1}};
  for (const auto& e : expected) {
    store->setCurrentDisk(e[0]);
    EXPECT_EQ(store->getCurrentNumReadOnly(), e[1]) << e[0];
  }
}

}  // namespace
