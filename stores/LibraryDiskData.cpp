/*
 * Keeps rows of library items, one row per disk, and moves them to and from pak containers held in
 * streams or variants. Item access and undo work on the current disk. A change through setItemData
 * first records a copy of the item, and replaying that copy goes through setItemData again, so an
 * undo can itself be undone. Writers turn valid items into records, and readers decode into
 * scratch copies of the rows, which commit swaps in once decoding has succeeded.
 */
#include "stores/LibraryDiskData.h"

#include "stores/BoundedRead.h"
#include "stores/LibraryKindTable.h"
#include "stores/PakData.h"

#include <QDataStream>
#include <QIODevice>
#include <QVariantMap>

#include <cstring>

const char defaultLibString[17] = "[   No Data!   ]";

namespace {

constexpr uint32_t kAutomixHeaderSize = 1024;
constexpr int kAutomixTitleOffset = 40;
constexpr int kTitleLength = 16;

// Adds the disk's valid items as records of `category`; false when the
// writer refused one.
bool addDiskRecords(CPakDataEncoder& encoder, const LibraryDisk& disk, int category) {
  // Ids below the read-only count are left free, so item 0 of a kind with 37 read-only entries is
  // written as id 37. decodeInto subtracts the same count.
  const int32_t readOnly = libraryReadOnlyCount(disk.kind);
  for (size_t i = 0; i < disk.items.size(); ++i) {
    const LibItemData& item = disk.items[i];
    if (!item.valid) continue;
    if (encoder.SetData(uint8_t(category), int32_t(i) + readOnly, item.data.data(), item.length) !=
        item.length)
      return false;
  }
  return true;
}

// Copies the finished container out of the encoder. A null result from End becomes an empty array,
// which writeRaw and the callers of encodeDisk take as failure.
QByteArray assembled(CPakDataEncoder& encoder) {
  uint32_t size = 0;
  const uint8_t* bytes = encoder.End(size);
  return bytes ? QByteArray(reinterpret_cast<const char*>(bytes), int(size)) : QByteArray();
}

bool writeRaw(QDataStream& stream, const QByteArray& bytes) {
  if (bytes.isEmpty()) return false;
  return stream.writeRawData(bytes.constData(), bytes.size()) == bytes.size() &&
         stream.status() == QDataStream::Ok;
}

}  // namespace

// --- items and disks -----------------------------------------------------------

LibItemData LibItemData::empty(bool automix) {
  LibItemData item;
  item.automixForm = automix ? 1 : 0;
  if (automix) {
    item.data.assign(kAutomixHeaderSize, 0);
    // The buffer is already zero, so copying 16 characters leaves byte 56 as the terminator.
    std::memcpy(item.data.data() + kAutomixTitleOffset, defaultLibString, kTitleLength);
  } else {
    item.data.assign(defaultLibString, defaultLibString + kTitleLength + 1);
  }
  // The length covers the default content too, so an empty item reports 17 or 1,024 bytes; only
  // valid tells whether it holds an entry.
  item.length = uint32_t(item.data.size());
  return item;
}

// Replaces the content and marks the item valid, leaving automixForm alone. bytes must not point
// into this item's own data, since a vector cannot be assigned from its own range.
void LibItemData::assign(const uint8_t* bytes, uint32_t size) {
  data.assign(bytes, bytes + size);
  length = size;
  valid = 1;
}

uint8_t LibraryDisk::libCatId() const { return libraryCategory(kind); }

// --- undo records --------------------------------------------------------------

undoObject::~undoObject() = default;

UndoMacro::UndoMacro(LibraryDiskData* store)
    : undoObject(QStringLiteral("MacroUndo")), mStore(store) {}

void UndoMacro::execute() {
  if (!mStore) return;
  // Replaying inside a macro gathers the reverse records into one new macro, so the next undo
  // reverts the whole step. That macro is a separate object, so mRecords does not change while it
  // is walked.
  mStore->startUndoMacro();
  for (const auto& record : mRecords) record->execute();
  mStore->endUndoMacro();
}

ExternalUndoObject::ExternalUndoObject(LibraryDiskData* store, const LibItemData& saved, int index)
    : undoObject(QStringLiteral("Ext_setDataUndo")), mStore(store), mSaved(saved), mIndex(index) {}

// An item that was empty when saved is restored by passing null, which makes setItemData rebuild
// the default content; passing its bytes would mark it valid.
void ExternalUndoObject::execute() {
  if (mStore)
    mStore->setItemData(mIndex, mSaved.valid ? mSaved.data.data() : nullptr, mSaved.length);
}

// --- store ---------------------------------------------------------------------

LibraryDiskData::LibraryDiskData(int count, const int* itemCounts, const int* kinds,
                                 QObject* parent)
    : QObject(parent) {
  for (int i = 0; i < count; ++i) mDisks.push_back(createDiskData(itemCounts[i], kinds[i]));
  // mCurrent and mCurrentIndex change together: item access uses the pointer, decoding the index.
  // A store without disks keeps null and -1.
  if (!mDisks.empty()) {
    mCurrent = mDisks.front().get();
    mCurrentIndex = 0;
  }
}

LibraryDiskData::~LibraryDiskData() {
  mOpenMacro.reset();
  mUndoStack.clear();
}

std::unique_ptr<LibraryDisk> LibraryDiskData::createDiskData(int count, int kind) {
  std::unique_ptr<LibraryDisk> disk(new LibraryDisk);
  disk->kind = kind;
  disk->displayName = QStringLiteral("No File");
  disk->items.assign(size_t(count > 0 ? count : 0), LibItemData::empty(kind == kLibKindAutomix));
  return disk;
}

void LibraryDiskData::destroyDiskData(LibraryDisk* disk) {
  if (disk) disk->items.clear();
}

LibraryDisk* LibraryDiskData::disk(int index) const {
  return index >= 0 && index < diskCount() ? mDisks[size_t(index)].get() : nullptr;
}

void LibraryDiskData::setCurrentDisk(int kind) {
  // Undo records hold an item index but no disk and replay on whichever disk is current, so the
  // history goes before the switch. It is cleared even when no disk has this kind.
  flushUndos();
  for (int i = 0; i < diskCount(); ++i) {
    if (mDisks[size_t(i)]->kind == kind) {
      mCurrent = mDisks[size_t(i)].get();
      mCurrentIndex = i;
      return;
    }
  }
}

void LibraryDiskData::setCurrentDiskInternal(int index) {
  if (index >= 0 && index < diskCount() && index != mCurrentIndex) {
    mCurrent = mDisks[size_t(index)].get();
    mCurrentIndex = index;
  }
}

bool LibraryDiskData::setCurrentDiskByCatId(int category) {
  for (int i = 0; i < diskCount(); ++i) {
    if (mDisks[size_t(i)]->libCatId() == category) {
      mCurrent = mDisks[size_t(i)].get();
      mCurrentIndex = i;
      return true;
    }
  }
  return false;
}

int LibraryDiskData::getCurrentNumReadOnly() const {
  return mCurrent ? libraryReadOnlyCount(mCurrent->kind) : 0;
}

void LibraryDiskData::setCurrentFilename(const QString& name) {
  if (!mCurrent) return;
  mCurrent->fileName = name;
  // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole name; for "a/b.lib" it gives 1
  // and mid(2) leaves "b.lib".
  mCurrent->displayName =
      name.isNull() ? QStringLiteral("No File") : name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

QString LibraryDiskData::getCurrentFilename() const {
  return mCurrent ? mCurrent->fileName : QString();
}

QString LibraryDiskData::getCurrentDisplayName() const {
  return mCurrent ? mCurrent->displayName : QString();
}

// Bounds check shared by the item methods. The pointer refers into the current disk's row and must
// not be kept across a commit, which replaces that row.
LibItemData* LibraryDiskData::itemAt(int i) const {
  if (!mCurrent || i < 0 || size_t(i) >= mCurrent->items.size()) return nullptr;
  return &mCurrent->items[size_t(i)];
}

const LibItemData* LibraryDiskData::getItem(int i) const { return itemAt(i); }

const uint8_t* LibraryDiskData::getItemData(int i) const {
  const LibItemData* item = itemAt(i);
  return item ? item->data.data() : nullptr;
}

uint32_t LibraryDiskData::getItemSize(int i) const {
  const LibItemData* item = itemAt(i);
  return item ? item->length : 0;
}

bool LibraryDiskData::isValidItem(int i) const {
  const LibItemData* item = itemAt(i);
  return item && item->valid;
}

void LibraryDiskData::setItemData(int i, const uint8_t* data, uint32_t length) {
  LibItemData* item = itemAt(i);
  if (!item) return;
  // The record copies the item, so it must be pushed before the content changes. During an undo,
  // data points into a record on the stack, which has to survive this push.
  pushUndo(std::unique_ptr<undoObject>(new ExternalUndoObject(this, *item, i)));
  if (data) {
    item->assign(data, length);
  } else {
    *item = LibItemData::empty(item->automixForm != 0);
  }
  emit dataChanged(i);
}

uint8_t* LibraryDiskData::getRawItemDataForWrite(int i) {
  LibItemData* item = itemAt(i);
  if (!item) return nullptr;
  // The caller writes through the returned pointer later, so the undo copy has to be taken here.
  // The write must stay within the item's current size.
  pushUndo(std::unique_ptr<undoObject>(new ExternalUndoObject(this, *item, i)));
  emit dataChanged(i);
  return item->data.data();
}

bool LibraryDiskData::writeItemInPlace(
    int i, const std::function<void(uint8_t* bytes, uint32_t length)>& edit) {
  LibItemData* item = itemAt(i);
  if (!item || !item->valid || !edit) return false;
  edit(item->data.data(), uint32_t(item->data.size()));
  emit dataChanged(i);
  return true;
}

// Goes with writeItemInPlace, which records nothing itself; call this before the edit, as it
// copies the item's present state.
void LibraryDiskData::pushItemUndo(int i) {
  if (const LibItemData* item = itemAt(i))
    pushUndo(std::unique_ptr<undoObject>(new ExternalUndoObject(this, *item, i)));
}

// Resets the items that hold an entry, without pushing undo records or emitting dataChanged.
void LibraryDiskData::eraseCurrentDisk() {
  if (!mCurrent) return;
  for (LibItemData& item : mCurrent->items)
    if (item.valid) item = LibItemData::empty(item.automixForm != 0);
}

// --- undo ------------------------------------------------------------------------

void LibraryDiskData::pushUndo(std::unique_ptr<undoObject> record) {
  if (!record) return;
  // Records collected in an open macro do not count towards the stack limit; the macro takes a
  // single place once it closes.
  if (mOpenMacro) {
    mOpenMacro->add(std::move(record));
    return;
  }
  // The record being executed is always the newest, so dropping the
  // oldest never deletes it.
  if (mUndoStack.size() >= size_t(maxUndoStackSize)) mUndoStack.erase(mUndoStack.begin());
  mUndoStack.push_back(std::move(record));
}

void LibraryDiskData::startUndoMacro() {
  if (mMacroOpen++ == 0) mOpenMacro.reset(new UndoMacro(this));
}

void LibraryDiskData::endUndoMacro() {
  if (mMacroOpen == 0 || --mMacroOpen > 0) return;
  // Moving the macro out leaves mOpenMacro null, so pushUndo puts it on the stack instead of
  // adding it to itself. A macro without records is dropped.
  std::unique_ptr<UndoMacro> macro = std::move(mOpenMacro);
  if (!macro->isEmpty()) pushUndo(std::move(macro));
}

// Runs the newest record without removing it. When it restores an item, the reverse record lands
// on top: from A the stack becomes A, B; the next undo runs B, drops A and leaves B, C. Repeated
// undos thus switch between two states. The limit must stay at 2 or more, or the push would delete
// the running record.
void LibraryDiskData::UndoCurrentDisk() {
  if (!mUndoStack.empty()) mUndoStack.back()->execute();
}

// The record stays on the stack, which still owns it, so the pointer is good only until the record
// is dropped or flushed.
undoObject* LibraryDiskData::popUndo() const {
  return mUndoStack.empty() ? nullptr : mUndoStack.back().get();
}

void LibraryDiskData::flushUndos() { mUndoStack.clear(); }

// --- files -------------------------------------------------------------------------

QByteArray LibraryDiskData::encodeDisk(const LibraryDisk& disk, int category) const {
  CPakDataEncoder encoder;
  if (!encoder.Start(kPakFormatWord, uint8_t(category)) || !addDiskRecords(encoder, disk, category))
    return QByteArray();
  return assembled(encoder);
}

bool LibraryDiskData::encodeData(CPakDataEncoder& encoder, int category) const {
  return mCurrent && addDiskRecords(encoder, *mCurrent, category);
}

bool LibraryDiskData::WriteCurrentDisk(QDataStream& stream) {
  return mCurrent && writeRaw(stream, encodeDisk(*mCurrent, mCurrent->libCatId()));
}

bool LibraryDiskData::WriteAllDisks(QDataStream& stream) {
  CPakDataEncoder encoder;
  // The file category is 0 because the records carry their own. Disks without a category are left
  // out, as decodeInto could not match their records to a disk.
  if (!encoder.Start(kPakFormatWord, 0)) return false;
  for (const auto& disk : mDisks)
    if (disk->libCatId() != 0 && !addDiskRecords(encoder, *disk, disk->libCatId())) return false;
  return writeRaw(stream, assembled(encoder));
}

MemStatus LibraryDiskData::decodeInto(CPakDataDecoder& decoder, int category, bool allDisks,
                                      int target, Scratch& scratch) const {
  // A file category of 0 passes, since WriteAllDisks writes it for streams; the records are then
  // checked one by one.
  if (!allDisks && decoder.Category() != 0 && decoder.Category() != category)
    return kMemDifferentKind;
  int read = 0;
  uint8_t recordCategory = 0;
  int32_t id = 0;
  uint32_t length = 0;
  while (const uint8_t* payload = decoder.GetData(recordCategory, id, length)) {
    int index = -1;
    if (allDisks) {
      for (int i = 0; i < diskCount() && index < 0; ++i)
        if (recordCategory != 0 && mDisks[size_t(i)]->libCatId() == recordCategory) index = i;
      if (index < 0) continue;  // no disk of this category
    } else {
      // As the first record, a foreign one means a file of another kind; after an own record it
      // ends the read with success and the rest is not looked at. In a file of several categories,
      // this disk's records must therefore come first.
      if (recordCategory != category)
        return read ? kMemNoError : kMemDifferentKind;  // ends the reading
      index = target;
    }
    const LibraryDisk& disk = *mDisks[size_t(index)];
    // The size is checked before the id, so a badly sized record fails the whole read even if its
    // id names no item here.
    if (!libraryItemLengthValid(disk.kind, length)) return kMemWrongDataSize;
    ++read;
    // With 37 read-only entries, id 37 is item 0, while id 36 gives -1 and is skipped.
    const int32_t item = id - libraryReadOnlyCount(disk.kind);
    if (item < 0 || size_t(item) >= disk.items.size()) continue;  // not an entry of this disk
    // The row is copied at its first accepted record, so items the input does not name keep their
    // content. A repeated id overwrites the earlier record.
    auto it = scratch.find(index);
    if (it == scratch.end()) it = scratch.emplace(index, disk.items).first;
    it->second[size_t(item)].assign(payload, length);
  }
  // GetData gives null at the end and on damage alike; HasError tells them apart. A sound
  // container without records succeeds and changes nothing.
  return decoder.HasError() ? kMemWrongDataSize : kMemNoError;
}

MemStatus LibraryDiskData::decodeBytesInto(const QByteArray& bytes, int category, bool allDisks,
                                           int target, Scratch& scratch) const {
  CPakDataDecoder decoder;
  if (!decoder.Start(kPakFormatWord, reinterpret_cast<const uint8_t*>(bytes.constData()),
                     uint32_t(bytes.size()), 0))
    return kMemWrongDataSize;
  return decodeInto(decoder, category, allDisks, target, scratch);
}

// Swapping rows copies no items, and the old rows are freed with scratch, so pointers taken
// earlier from getItem or getItemData dangle. Item counts stay the same, as each scratch row began
// as a copy of its disk's row.
void LibraryDiskData::commit(Scratch& scratch) {
  for (auto& entry : scratch) mDisks[size_t(entry.first)]->items.swap(entry.second);
  scratch.clear();
}

MemStatus LibraryDiskData::decodeData(CPakDataDecoder& decoder, int category, bool allDisks) {
  if (!mCurrent && !allDisks) return kMemNotAvailable;
  Scratch scratch;
  const MemStatus status = decodeInto(decoder, category, allDisks, mCurrentIndex, scratch);
  if (status == kMemNoError) commit(scratch);
  return status;
}

uint64_t LibraryDiskData::largestDiskFileSize(const LibraryDisk& disk) {
  // For a non-automix disk of 99 items the content alone accounts for 99 x 12,032 = 1,191,168
  // bytes.
  return disk.items.size() * PakNestedRecordBytes(libraryItemMaxLength(disk.kind));
}

uint64_t LibraryDiskData::largestCurrentDiskFileSize() const {
  return kPakFileBytes + (mCurrent ? largestDiskFileSize(*mCurrent) : 0);
}

uint64_t LibraryDiskData::largestAllDisksFileSize() const {
  uint64_t size = kPakFileBytes;
  for (const auto& disk : mDisks) size += largestDiskFileSize(*disk);
  return size;
}

MemStatus LibraryDiskData::readStream(QDataStream& stream, uint64_t limit, int category,
                                      bool allDisks, int target) {
  QByteArray bytes;
  if (!readAtMost(stream.device(), qint64(limit), bytes)) return kMemWrongDataSize;
  Scratch scratch;
  const MemStatus status = decodeBytesInto(bytes, category, allDisks, target, scratch);
  if (status == kMemNoError) commit(scratch);
  return status;
}

MemStatus LibraryDiskData::ReadCurrentDisk(QDataStream& stream) {
  if (!mCurrent) return kMemNotAvailable;
  return readStream(stream, largestCurrentDiskFileSize(), mCurrent->libCatId(), false,
                    mCurrentIndex);
}

MemStatus LibraryDiskData::ReadAllDisks(QDataStream& stream) {
  // With allDisks set, decodeInto uses neither category nor target, so the -1 does not become an
  // index.
  return readStream(stream, largestAllDisksFileSize(), mCurrent ? mCurrent->libCatId() : 0, true,
                    -1);
}

bool LibraryDiskData::WriteCurrentDisk(QVariant& variant, int category) const {
  if (!mCurrent) return false;
  // The category goes into the file and its records, so ReadCurrentDisk must be given the same
  // one. On failure the variant still changes, to an empty array.
  const QByteArray bytes = encodeDisk(*mCurrent, category);
  variant = QVariant(bytes);
  return !bytes.isEmpty();
}

MemStatus LibraryDiskData::ReadCurrentDisk(const QVariant& variant, int category) {
  if (!mCurrent) return kMemNotAvailable;
  if (variant.type() != QVariant::ByteArray) return kMemWrongDataSize;
  Scratch scratch;
  const MemStatus status =
      decodeBytesInto(variant.toByteArray(), category, false, mCurrentIndex, scratch);
  if (status == kMemNoError) commit(scratch);
  return status;
}

bool LibraryDiskData::WriteAllDisks(QVariant& variant) const {
  QVariantMap map;
  for (int i = 0; i < diskCount(); ++i) {
    const LibraryDisk& d = *mDisks[size_t(i)];
    if (d.libCatId() == 0) continue;
    const QByteArray bytes = encodeDisk(d, d.libCatId());
    if (bytes.isEmpty()) return false;
    // The key is the disk's index in decimal, so ReadAllDisks finds the disk by position, not by
    // category.
    map.insert(QString::number(i), QVariant(bytes));
  }
  variant = map;
  return true;
}

MemStatus LibraryDiskData::ReadAllDisks(const QVariant& variant) {
  if (variant.type() != QVariant::Map) return kMemWrongDataSize;
  const QVariantMap map = variant.toMap();
  // One scratch serves all entries, so a failure in a later one leaves the disks of earlier ones
  // unchanged too.
  Scratch scratch;
  for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
    bool ok = false;
    const int index = it.key().toInt(&ok);
    if (!ok || !disk(index)) continue;  // names no disk of this store
    if (it.value().type() != QVariant::ByteArray) return kMemWrongDataSize;
    // Each entry is read as a one-disk file, so one written for a category other than that of the
    // disk at this index fails with kMemDifferentKind.
    const MemStatus status =
        decodeBytesInto(it.value().toByteArray(), disk(index)->libCatId(), false, index, scratch);
    if (status != kMemNoError) return status;
  }
  commit(scratch);
  return kMemNoError;
}
