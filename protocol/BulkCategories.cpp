/*
 * Describes the console memory categories that are moved in bulk, and gives them one interface for
 * reading and writing. A TLibraryInfo ties a category letter to its index ranges and to an
 * accessor, which reaches a collection, a library or the plug-in card blob under the server's
 * mutex. An index is first split by arguments() into a stored or current flag and two numbers, the
 * form the accessors take. TLibraryInfo also keeps the state of an answer arriving in chunks,
 * including a finished one held back for a quiet interval. The table owns the infos, and they own
 * their accessors.
 */
#include "protocol/BulkCategories.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "model/Collection.h"
#include "model/Library.h"
#include "model/MixerMemory.h"
#include "model/SceneMemoryBase.h"
#include "server/MemAPI.h"
#include "server/StoreSeams.h"
#include "protocol/SysExProtocol.h"

namespace {

// One mask for the writes into collections, libraries and the compressed current scene.
constexpr unsigned kReceiveMask = 8159;
constexpr unsigned kPluginCardLimit = 1u << 20;  // largest plug-in card blob accepted

// Index ranges of the categories.
const TIndexRange kRowsV[] = {{0, 7, 0, 6}, {-1, 0, 0, 0}};
const TIndexRange kRowsL[] = {{0, 3, 0, 6}, {-1, 0, 0, 0}};
const TIndexRange kRowsU[] = {{0, 3, 0, 6}, {-1, 0, 0, 0}};
const TIndexRange kRowsCurrent256[] = {{256, 256, 256, 6}, {-1, 0, 0, 0}};
const TIndexRange kRowsN[] = {{0, 0, 0, 6}, {-1, 0, 0, 0}};
// A row is first, last and base, and a negative first ends the list. Indexes may have gaps: 101
// lies in no row here. A base of 256 or more marks current data, a lower one a stored entry. The
// row with last -1 cannot match as a range; rowOf() compares it with a single value.
const TIndexRange kRowsM[] = {{2, 100, 0, 2},    {102, 200, 0, 2},      {256, 256, 256, 7},
                              {8192, -1, -1, 0}, {8448, 8448, 8448, 8}, {-1, 0, 0, 0}};
// Current-data rows that start 128 apart, so (first - 8448) / 128 numbers them 0 to 4. A row whose
// last is below its first, such as 8832 to 8831, covers no index but keeps the place of its
// number.
#define MODULE_ROWS_A                                                                           \
  {8448, 8487, 8448, 8}, {8576, 8583, 8576, 8}, {8704, 8711, 8704, 8}, {8832, 8831, 8832, 8}, { \
    8960, 8961, 8960, 8                                                                         \
  }
const TIndexRange kRowsQ[] = {{41, 200, 0, 2}, {8192, -1, -1, 0}, MODULE_ROWS_A, {-1, 0, 0, 0}};
const TIndexRange kRowsG[] = {
    {5, 128, 0, 2}, {8192, -1, -1, 0}, {8448, 8487, 8448, 8}, {-1, 0, 0, 0}};
const TIndexRange kRowsY[] = {{37, 128, 0, 2}, {8192, -1, -1, 0}, MODULE_ROWS_A, {-1, 0, 0, 0}};
const TIndexRange kRowsE[] = {
    {57, 128, 0, 2}, {8192, -1, -1, 0}, {8448, 8451, 8448, 8}, {-1, 0, 0, 0}};
// Has the module rows twice, from 256 and from 8448. The second set is the first plus 8192, the
// amount getIndexForCurrentDataBulk adds for its flag.
const TIndexRange kRowsH[] = {{3, 129, 0, 2},     {8192, -1, -1, 0},  {256, 295, 256, 8},
                              {384, 391, 384, 8}, {512, 519, 512, 8}, {640, 639, 640, 8},
                              {768, 769, 768, 8}, MODULE_ROWS_A,      {-1, 0, 0, 0}};
const TIndexRange kRowsPatch[] = {
    {2, 33, 0, 2}, {256, 256, 256, 7}, {8192, -1, -1, 0}, {8448, 8448, 8448, 8}, {-1, 0, 0, 0}};
#undef MODULE_ROWS_A

// ------------------------------------------------------------- accessors

class TCollectionAccessor : public TGetSetDataInterface {
 public:
  TCollectionAccessor(TMemAPI* server, int index) : TGetSetDataInterface(server), m_index(index) {}
  // Looked up on each call, so a memory root that appears or changes later is followed. Null
  // without a root or with an index outside the table.
  CCollectionBase* col() const {
    CMixerMemory* root = m_server->memory();
    return root && m_index >= 0 && m_index < int(CMixerMemory::kNumCollections)
               ? root->GetCollectionTable()[m_index]
               : nullptr;
  }
  unsigned int getDataInfo(bool, unsigned short, unsigned short) override {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    CCollectionBase* c = col();
    return c && c->IsReady() ? c->GetDataSize() : 0;
  }
  // `length` is the buffer's capacity on entry and the bytes written on success; on an error it
  // keeps its value. A collection has one size, so `current` and `second` play no part.
  int getData(bool, unsigned short first, unsigned short, void* buffer, unsigned int& length,
              unsigned short, bool) override {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    CCollectionBase* c = col();
    if (!c || !c->IsReady()) return kMemNotAvailable;
    if (!buffer || length < c->GetDataSize()) return kMemBufferTooSmall;
    const MemStatus st = c->GetData(first, buffer, length);
    if (st == kMemNoError) length = c->GetDataSize();
    return st;
  }
  int setData(bool, unsigned short first, unsigned short, const void* data, unsigned int length,
              bool) override {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    CCollectionBase* c = col();
    if (!c || !c->IsReady()) return kMemNotAvailable;
    return c->SetData(first, data, length, kReceiveMask, 1);
  }
  // Does not ask IsReady(), so a size can be had before the data is; getDataInfo() gives 0 in that
  // state.
  unsigned int maxEntrySize() const override {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    CCollectionBase* c = col();
    return c ? c->GetDataSize() : 0;
  }

 private:
  int m_index;
};

class TNCAccessor : public TGetSetDataInterface {
 public:
  TNCAccessor(TMemAPI* server, int kind) : TGetSetDataInterface(server), m_kind(kind) {}
  CLibraryBase* lib() const {
    CMixerMemory* root = m_server->memory();
    return root && m_kind >= 0 && m_kind < int(CMixerMemory::kNumLibraries)
               ? root->GetLibraryTable()[m_kind]
               : nullptr;
  }
  // Current data has the library's fixed size. A stored entry reports its own size, and 0 when it
  // holds no valid data.
  unsigned int getDataInfo(bool current, unsigned short first, unsigned short) override {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    CLibraryBase* l = lib();
    if (!l || !l->IsReady()) return 0;
    if (current) return l->GetDataSize();
    if (!l->HasValidData(first)) return 0;
    const uint8_t* p = nullptr;
    uint32_t size = 0;
    return l->GetDataInfo(first, &p, &size) == kMemNoError ? size : 0;
  }
  int getData(bool current, unsigned short first, unsigned short second, void* buffer,
              unsigned int& length, unsigned short, bool) override {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    CLibraryBase* l = lib();
    if (!l || !l->IsReady()) return kMemNotAvailable;
    if (current) {
      if (!buffer || length < l->GetDataSize()) return kMemBufferTooSmall;
      const MemStatus st = l->GetCurrentData(first, second, buffer, length);
      if (st == kMemNoError) length = l->GetDataSize();
      return st;
    }
    // The entry's own size is fetched first, since it may differ from GetDataSize(), and it
    // decides whether the buffer is large enough. Nothing is written to a buffer that is too
    // small.
    const uint8_t* p = nullptr;
    uint32_t size = 0;
    MemStatus st = l->GetDataInfo(first, &p, &size);
    if (st != kMemNoError) return st;
    if (!buffer || length < size) return kMemBufferTooSmall;
    st = l->GetData(first, buffer, length);
    if (st == kMemNoError) length = size;
    return st;
  }
  int setData(bool current, unsigned short first, unsigned short second, const void* data,
              unsigned int length, bool) override {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    CLibraryBase* l = lib();
    if (!l || !l->IsReady()) return kMemNotAvailable;
    // Current data is addressed by both numbers; the stored form below needs just the entry.
    if (current) return l->SetCurrentData(first, second, kReceiveMask, data, length, 0);
    return l->SetData(first, data, length, kReceiveMask, 1);
  }
  unsigned int maxEntrySize() const override {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    CLibraryBase* l = lib();
    return l ? l->GetDataSize() : 0;
  }

 protected:
  int m_kind;
};

// Adds a compressed form for the current scene on top of library 0; stored scenes and uncompressed
// data go the base class's way. Without ISceneStoreOps a compressed transfer gives
// kMemNotAvailable. The server mutex is recursive, which these methods need because they call the
// base class while holding it.
class TSceneMemoryAccessor : public TNCAccessor {
 public:
  TSceneMemoryAccessor(TMemAPI* server, ISceneStoreOps* ops) : TNCAccessor(server, 0), m_ops(ops) {}
  unsigned int getDataInfo(bool current, unsigned short first, unsigned short second) override {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    if (current) {
      CLibraryBase* l = lib();
      const unsigned size = l ? l->GetDataSize() : 0;
      // The caller cannot say here which form it wants, so the answer is the larger of the two.
      return m_ops ? std::max(size, m_ops->compressedCapacity()) : size;
    }
    CLibraryBase* l = lib();
    if (!l) return 0;
    const uint8_t* p = nullptr;
    uint32_t size = 0;
    return l->GetDataInfo(first, &p, &size) == kMemNoError ? size : 0;
  }
  int getData(bool current, unsigned short first, unsigned short second, void* buffer,
              unsigned int& length, unsigned short unused, bool compressed) override {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    if (current && compressed) {
      if (!m_ops) return kMemNotAvailable;
      uint32_t n = 0;
      // The buffer goes down with its capacity, and n comes back with the bytes used; `length`
      // changes just on success.
      const MemStatus st =
          m_ops->collectCurrentCompressed(first, second, static_cast<uint8_t*>(buffer), length, &n);
      if (st == kMemNoError) length = n;
      return st;
    }
    return TNCAccessor::getData(current, first, second, buffer, length, unused, compressed);
  }
  int setData(bool current, unsigned short first, unsigned short second, const void* data,
              unsigned int length, bool compressed) override {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    if (current && compressed) {
      if (!m_ops) return kMemNotAvailable;
      return m_ops->deliverCurrentCompressed(first, second, static_cast<const uint8_t*>(data),
                                             length, kReceiveMask);
    }
    return TNCAccessor::setData(current, first, second, data, length, compressed);
  }
  unsigned int maxEntrySize() const override {
    const unsigned size = TNCAccessor::maxEntrySize();
    // Leaves room for twice the plain size plus 64 bytes, or for the compressed capacity if that
    // is larger. A plain size of 1000 gives at least 2064.
    return std::max(size * 2 + 64, m_ops ? m_ops->compressedCapacity() : 0u);
  }

 private:
  ISceneStoreOps* m_ops;
};

// Works on a byte array that the protocol object owns, so that object must outlive the accessor.
// The card has no current data: such a read gives length 0 and such a write is ignored, both
// returning 0.
class TPluginEffectCardAccessor : public TGetSetDataInterface {
 public:
  TPluginEffectCardAccessor(TMemAPI* server, QByteArray* blob)
      : TGetSetDataInterface(server), m_blob(blob) {}
  unsigned int getDataInfo(bool, unsigned short, unsigned short) override {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    return unsigned(m_blob->size());
  }
  int getData(bool current, unsigned short, unsigned short, void* buffer, unsigned int& length,
              unsigned short, bool) override {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    if (current) {
      length = 0;
      return 0;
    }
    // A null buffer asks for the size alone.
    if (buffer) {
      if (length < unsigned(m_blob->size())) return kMemBufferTooSmall;
      std::memcpy(buffer, m_blob->constData(), size_t(m_blob->size()));
    }
    length = unsigned(m_blob->size());
    return 0;
  }
  int setData(bool current, unsigned short, unsigned short, const void* data, unsigned int length,
              bool) override {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    // QByteArray copies the bytes, so the caller keeps its buffer. The new blob replaces the old
    // one whole, whatever its length was.
    if (!current) *m_blob = QByteArray(static_cast<const char*>(data), int(length));
    return 0;
  }
  bool regularCase() const override { return false; }
  unsigned int maxEntrySize() const override { return kPluginCardLimit; }

 private:
  QByteArray* m_blob;
};

// The info takes over the accessor and deletes it later; `ranges` stays a plain pointer to a
// static table. Image order and sync order start out equal.
TLibraryInfo* makeInfo(QChar letter, const char* name, int number, int position, int record,
                       int order, int idOffset, const TIndexRange* ranges,
                       TGetSetDataInterface* accessor) {
  auto* i = new TLibraryInfo;
  i->letter = letter;
  i->name = QString::fromLatin1(name);
  i->number = number;
  i->position = uint8_t(position);
  i->recordCategory = uint8_t(record);
  i->imageOrder = i->syncOrder = uint8_t(order);
  i->idOffset = idOffset;
  i->ranges = ranges;
  i->accessor = accessor;
  return i;
}

}  // namespace

// ------------------------------------------------------------ TLibraryInfo

TLibraryInfo::~TLibraryInfo() { delete accessor; }

// The first matching row wins. Null means that the index is in no row, or that the category has no
// ranges.
const TIndexRange* TLibraryInfo::rowOf(int index) const {
  for (const TIndexRange* r = ranges; r && r->first >= 0; ++r) {
    if (r->first == kRowEntryZero) {
      if (index == kRowEntryZero) return r;
    } else if (index >= r->first && index <= r->last) {
      return r;
    }
  }
  return nullptr;
}

bool TLibraryInfo::setDataCase(int index) const {
  const TIndexRange* r = rowOf(index);
  if (!r) {
    // The end row.
    r = ranges;
    while (r && r->first >= 0) ++r;
  }
  // For an index in a row this is the opposite of `current` in arguments(). An index in no row
  // takes the base of the end row, which is 0 in the tables above, and so gives true.
  return r && r->base < 256;
}

int TLibraryInfo::normalize(int index) const {
  bool current;
  int first, second;
  arguments(index, current, first, second);
  return first;
}

// Position within the row: 390 in the 'H' row that starts at 384 gives 6. An index in no row comes
// back as it is.
int TLibraryInfo::moduleIndex(int index) const {
  const TIndexRange* r = rowOf(index);
  return r ? index - r->base : index;
}

// Splits an index into what the accessors take. For 'H', 390 is in the row from 384: current,
// first = (384 - 256) >> 7 = 1, second = 390 - 384 = 6. Index 8582 is in the row from 8576 and
// gives the same 1 and 6, by (8576 - 8448) / 128. A stored entry such as 41 in 'Q' has base 0 and
// gives 41 for both. An index in no row is passed through as a stored entry.
void TLibraryInfo::arguments(int index, bool& current, int& first, int& second) const {
  const TIndexRange* r = rowOf(index);
  if (!r) {
    current = false;
    first = second = index;
    return;
  }
  current = r->base > 255;
  if (r->first == kRowEntryZero)
    first = 0;
  else if (r->first >= 256 && r->first <= 768)
    first = ((r->first - 256) >> 7) & 0x1FF;
  else if (r->first >= 8448)
    first = (r->first - 8448) / 128;
  else
    first = index - (r->base > 255 ? r->first : 0);
  second = index - r->base;
}

// Forgets the chunks collected so far, but leaves the answer counters, the held answer and the
// guard alone; takeChunk() depends on that.
void TLibraryInfo::resetAssembly() {
  assembly.clear();
  chunksReceived = 0;
  assemblyEntry = -1;
  assemblyCount = 0;
}

// Accounts for one incoming chunk and returns true when it belongs to the held entry, whose
// assembly is then reset. With false, the chunk has nothing to do with the held answer. Call it
// for chunks in arrival order, since the counters and the guard follow time.
bool TLibraryInfo::takeChunk(int entry, int index, int count, qint64 nowMs) {
  // Chunk 0, another entry or another count means that a new answer has begun.
  if (entry != answerEntry || count != answerCount || index == 0) {
    answerEntry = entry;
    answerCount = count;
    answerNext = 0;
  }
  // Follows the highest chunk seen, not how many came; abandonAnswer() uses it to tell whether the
  // answer's end was reached.
  answerNext = qMax(answerNext, index + 1);
  // An expired guard is dropped, except while an answer of the same entry is held.
  if (guardEntry >= 0 && nowMs >= guardUntil && heldEntry != guardEntry) guardEntry = -1;
  if (entry != heldEntry) return false;
  // The held answer stayed quiet for its whole interval and stands, however
  // late the task applies it; a chunk after that is of no answer waited for.
  if (!heldDiscarded && nowMs >= heldDue) {
    resetAssembly();
    return true;
  }
  // The held answer was whole: any further chunk of its entry, surplus or
  // repeated, belongs to another answer, so the held one may be a mix.
  if (!heldDiscarded) {
    // heldEntry stays set, so further chunks of this entry still return true until clearHeld() or
    // a new holdAnswer(). With an answer held at 1000 for 50 ms, a chunk at 1049 discards it and
    // one at 1050 leaves it standing.
    held.clear();
    heldDiscarded = true;
    guardEntry = entry;
    // The guard is only ever made longer here. Its span is the settle time given to the last
    // abandonAnswer() that set one.
    guardUntil = qMax(guardUntil, nowMs + guardSpan);
  }
  resetAssembly();
  return true;
}

// The end is exclusive: a guard set at 2000 for 300 ms covers 2299 but not 2300.
bool TLibraryInfo::guarded(int entry, qint64 nowMs) const {
  return guardEntry >= 0 && entry == guardEntry && nowMs < guardUntil;
}

// Keeps a complete answer until heldDue, to see whether more chunks of its entry follow. A
// negative quiet time counts as 0, which makes it due at once.
void TLibraryInfo::holdAnswer(int entry, const QByteArray& data, qint64 nowMs, int quietMs) {
  heldEntry = entry;
  held = data;
  heldDue = nowMs + qMax(0, quietMs);
  heldDiscarded = false;
}

void TLibraryInfo::clearHeld() {
  heldEntry = -1;
  held.clear();
  heldDue = 0;
  heldDiscarded = false;
}

void TLibraryInfo::abandonAnswer(int entry, qint64 nowMs, int settleMs) {
  // An answer of which nothing arrived owes nothing: a late one restarts the
  // assembly with its chunk 0, and a silent console's entry is asked again
  // at once.
  if (answerEntry == entry && answerNext > 0 && answerNext < answerCount) {
    guardEntry = entry;
    guardSpan = qMax(0, settleMs);
    guardUntil = nowMs + guardSpan;
  }
  answerEntry = -1;
  answerCount = answerNext = 0;
  // Happens whichever entry was named, so the assembly and the held answer are gone in each case.
  resetAssembly();
  clearHeld();
}

// -------------------------------------------------------------- numbering

static bool oneBasedLetter(QChar letter) { return QStringLiteral("EGHJKOQRYam").contains(letter); }

// For the listed letters the wire counts from 0 and local numbers from 1: wire 40 of 'Q' is local
// 41. Values from 255 up, among them the current-data indexes, are left unchanged, as are other
// letters.
int localFromWire(QChar letter, int wire) {
  return oneBasedLetter(letter) && wire <= 254 ? wire + 1 : wire;
}

// Takes local 1 to 255 back to wire 0 to 254. Indexes from 256 up stay as they are, so current
// data has the same index on both sides.
int wireFromLocal(QChar letter, int local) {
  return oneBasedLetter(letter) && local < 256 ? local - 1 : local;
}

// A kind from 1 to 11 picks its letter by position, so 1 gives 'H' and 4 gives 'Q'; a kind outside
// that range gives 'm', as 5 does.
QChar getBulkCategoryID(int kind) {
  static const char kLetters[] = "HGYQmEROJKa";
  return kind >= 1 && kind <= 11 ? QChar::fromLatin1(kLetters[kind - 1]) : QChar::fromLatin1('m');
}

// Builds the index that arguments() takes apart. Kind 1, module 1, channel 6 gives 256 + 128 + 6 =
// 390, or 8582 with the flag. Kinds 5 and 6 use the channel alone, and kind 11 ignores the flag
// too. The channel must stay below 128 for kinds 1 to 4, or it runs into the next module.
int getIndexForCurrentDataBulk(int kind, unsigned short module, unsigned short channel, bool flag) {
  const int f = flag ? 8192 : 0;
  if (kind >= 1 && kind <= 4) return f + 256 + module * 128 + channel;
  if (kind == 5 || kind == 6) return f + 256 + channel;
  if (kind == 11) return 256;
  return f + 256;
}

// -------------------------------------------------------------- the table

TBulkCategoryTable::TBulkCategoryTable(TMemAPI* server) {
  // Both the protocol and what it supplies may be null: without a card the 'N' category is left
  // out, and without scene operations compressed scenes are refused.
  TConsoleProtocol* protocol = TConsoleProtocol::of(server);
  QByteArray* card = protocol ? protocol->pluginCardData() : nullptr;
  ISceneStoreOps* sceneOps = protocol ? protocol->sceneOps() : nullptr;
  // Apart from 'N', the number is also the accessor's index into the collection or library table.
  // Those are two tables, so numbers repeat: 8 is both 'V' and 'O'. The letter is the unique key.
  m_list << makeInfo('V', "User Define Keys", 8, 0xFF, 0x43, 14, 0, kRowsV,
                     new TCollectionAccessor(server, 8))
         << makeInfo('L', "User Define Layer", 6, 0xFF, 0x41, 12, 0, kRowsL,
                     new TCollectionAccessor(server, 6))
         << makeInfo('U', "User Assignable Layer", 11, 0xFF, 0x44, 15, 0, kRowsU,
                     new TCollectionAccessor(server, 11))
         << makeInfo('S', "Setup Memory", 9, 0xFF, 0x50, 0, 0, kRowsCurrent256,
                     new TCollectionAccessor(server, 9))
         << makeInfo('C', "Control Collection", 5, 0xFF, 0x70, 17, 0, kRowsCurrent256,
                     new TCollectionAccessor(server, 5))
         << makeInfo('P', "Program Collection", 4, 0xFF, 0x60, 16, 0, kRowsCurrent256,
                     new TCollectionAccessor(server, 4));
  if (card)
    m_list << makeInfo('N', "Plug-in effect card data", 12, 0xFF, 0xF0, 18, 0, kRowsN,
                       new TPluginEffectCardAccessor(server, card));
  m_list << makeInfo('m', "Scene Memory Library", 0, 0, 0x10, 1, 1, kRowsM,
                     new TSceneMemoryAccessor(server, sceneOps))
         << makeInfo('Q', "EQ Library", 4, 1, 0x31, 2, 0, kRowsQ, new TNCAccessor(server, 4))
         << makeInfo('G', "Gate Library", 2, 2, 0x32, 3, 0, kRowsG, new TNCAccessor(server, 2))
         << makeInfo('Y', "Comp Library", 3, 3, 0x33, 4, 0, kRowsY, new TNCAccessor(server, 3))
         << makeInfo('E', "Effect Library", 6, 4, 0x34, 6, 0, kRowsE, new TNCAccessor(server, 6))
         << makeInfo('H', "Channel Library", 1, 6, 0x35, 5, 1, kRowsH, new TNCAccessor(server, 1))
         << makeInfo('R', "Input Patch Library", 7, 7, 0x37, 9, 1, kRowsPatch,
                     new TNCAccessor(server, 7))
         << makeInfo('O', "Output Patch Library", 8, 8, 0x38, 10, 1, kRowsPatch,
                     new TNCAccessor(server, 8));
}

TBulkCategoryTable::~TBulkCategoryTable() { qDeleteAll(m_list); }

// Null for a letter not in the table, which includes 'N' when there is no card.
TLibraryInfo* TBulkCategoryTable::find(QChar letter) const {
  for (TLibraryInfo* i : m_list)
    if (i->letter == letter) return i;
  return nullptr;
}

// Sorts a copy, so m_list keeps its order. The pointers still belong to the table.
QList<TLibraryInfo*> TBulkCategoryTable::ordered() const {
  QList<TLibraryInfo*> l = m_list;
  std::stable_sort(l.begin(), l.end(),
                   [](TLibraryInfo* a, TLibraryInfo* b) { return a->syncOrder < b->syncOrder; });
  return l;
}

// Drops half-collected answers in each category; held answers and guards stay.
void TBulkCategoryTable::resetAssemblies() {
  for (TLibraryInfo* i : m_list) i->resetAssembly();
}

// Takes ownership in either case: with an unknown letter the new accessor is deleted at once. It
// must not be the one already installed, since that one is deleted first.
void TBulkCategoryTable::replaceAccessor(QChar letter, TGetSetDataInterface* accessor) {
  TLibraryInfo* i = find(letter);
  if (!i) {
    delete accessor;
    return;
  }
  delete i->accessor;
  i->accessor = accessor;
}
