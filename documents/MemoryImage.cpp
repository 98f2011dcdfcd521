/*
 * Saves the mixer memory as one container of records and loads it back. Saving gathers the entries
 * of each category through its accessor and writes the container bare, or behind a tag and a
 * length in a session block. Loading goes in three steps: readBytes takes the bytes within a size
 * limit, parse checks every record, and only then does apply hand them to the accessors; check
 * stops before that last step. Both directions share the category order, the id mapping and the
 * rule for which entries belong to an image.
 */
#include "documents/MemoryImage.h"

#include <QIODevice>
#include <QVariant>
#include <QtDebug>
#include <algorithm>
#include <mutex>
#include <vector>

#include "model/Collection.h"
#include "model/Library.h"
#include "model/MixerMemory.h"
#include "protocol/BulkCategories.h"
#include "server/DocuSaveLoad.h"
#include "server/MemAPI.h"
#include "protocol/MeterHub.h"
#include "documents/StreamChecks.h"
#include "protocol/SysExProtocol.h"
#include "stores/BoundedRead.h"
#include "stores/PakData.h"
#include "stores/SceneMemory.h"

namespace {

// A starting size, not a limit; assemble grows the buffer for a larger entry.
constexpr uint32_t kInitialScratch = 65536;

// Pauses the console meter requests for the lifetime of the object.
class TMeterHalt {
 public:
  // Without a console protocol or a hub there is nothing to pause. As the destructor resumes, each
  // way out of save and load restarts the requests.
  explicit TMeterHalt(TMemAPI& server) {
    TConsoleProtocol* p = TConsoleProtocol::of(&server);
    m_hub = p ? p->meterHub() : nullptr;
    if (m_hub) m_hub->halt();
  }
  ~TMeterHalt() {
    if (m_hub) m_hub->resume();
  }

 private:
  TMeterObserverProxy* m_hub = nullptr;
};

QList<TLibraryInfo*> categoriesInImageOrder(TMemAPI& server) {
  TConsoleProtocol* p = TConsoleProtocol::of(&server);
  TBulkCategoryTable* table = p ? p->libMapper(false) : nullptr;
  QList<TLibraryInfo*> list = table ? table->all() : QList<TLibraryInfo*>();
  // The stable sort keeps table order among equal imageOrder values, so the record order is
  // repeatable. Without a protocol or table the list is empty, and assemble adds no records.
  std::stable_sort(list.begin(), list.end(), [](const TLibraryInfo* a, const TLibraryInfo* b) {
    return a->imageOrder < b->imageOrder;
  });
  return list;
}

// Decides which root table a category's number indexes. entryInImage casts to CLibraryBase on the
// strength of this split, so a new collection letter has to be added here.
bool isCollectionLetter(QChar letter) { return QStringLiteral("SPCLVU").contains(letter); }

// The memory object behind a category (null for the plug-in card data).
CCollectionBase* objectOf(TMemAPI& server, const TLibraryInfo* info) {
  // Null also when there is no memory or the number lies outside its table.
  CMixerMemory* root = server.memory();
  if (!root || info->letter == QLatin1Char('N')) return nullptr;
  if (isCollectionLetter(info->letter))
    return info->number >= 0 && info->number < int(CMixerMemory::kNumCollections)
               ? root->GetCollectionTable()[info->number]
               : nullptr;
  return info->number >= 0 && info->number < int(CMixerMemory::kNumLibraries)
             ? root->GetLibraryTable()[info->number]
             : nullptr;
}

// Whether an image record for index of the category names an entry the
// memory has, with its accessor arguments.
bool entryInImage(TMemAPI& server, const TLibraryInfo* info, int index, bool& current,
                  int& first) {
  // An index inside a row needs the library flag and a row that is not kRowEntryZero; one outside
  // the rows passes from 0 to 255.
  const TIndexRange* row = info->rowOf(index);
  const bool inImage = row ? (row->flags & kRowLibrary) && row->first != kRowEntryZero
                           : index >= 0 && index <= 255;
  if (!inImage) return false;
  int second = 0;
  info->arguments(index, current, first, second);
  if (CCollectionBase* object = objectOf(server, info)) {
    // The current data exists whatever the count; a stored entry must lie below it, so a count of
    // 100 admits 0 to 99.
    if (current) return true;
    const int count = isCollectionLetter(info->letter)
                          ? object->GetNumBanks()
                          : int(static_cast<CLibraryBase*>(object)->GetNumLibrary());
    return first >= 0 && first < count;
  }
  // With no memory object behind the category, only its stored entry 0 is accepted.
  return first == 0 && !current;
}

// Returns false so that a check can give its reason and leave in one statement; why may be null.
bool fail(QString* why, const QString& text) {
  if (why) *why = text;
  return false;
}

}  // namespace

// ------------------------------------------------------------------- save

QByteArray TMemoryImage::assemble() {
  const QList<TLibraryInfo*> categories = categoriesInImageOrder(m_server);
  CPakDataEncoder writer;
  writer.Start(kPakFormatWord, 0);
  {
    // Held over the whole gathering, so that an entry cannot change, for writers taking the same
    // lock, between asking its size and copying it.
    std::lock_guard<std::recursive_mutex> g(m_server.mutex());
    std::vector<uint8_t> scratch(kInitialScratch);
    for (TLibraryInfo* info : categories) {
      if (!info->accessor) continue;
      // A negative first ends the rows. The rows skipped here are the ones entryInImage refuses on
      // reading, and the two tests must stay alike.
      for (const TIndexRange* r = info->ranges; r && r->first >= 0; ++r) {
        if (!(r->flags & kRowLibrary) || r->first == kRowEntryZero) continue;
        for (int i = r->first; i <= r->last; ++i) {
          bool current = false;
          int first = 0, second = 0;
          info->arguments(i, current, first, second);
          const unsigned size = info->accessor->getDataInfo(current, quint16(first), 0);
          if (size == 0) continue;
          if (scratch.size() < size) scratch.resize(size);
          unsigned length = size;
          if (info->accessor->getData(current, quint16(first), 0, scratch.data(), length, 0,
                                      false) != 0)
            continue;
          // parse undoes this. With an offset of 1, index 20 is stored as id 19 and read back as
          // 20, while index 300 keeps its number both ways.
          const int id = i <= 255 ? i - info->idOffset : i;
          // The image goes on without a record the writer refuses; only the log tells of it.
          if (length && writer.SetData(info->recordCategory, id, scratch.data(), length) == 0)
            qWarning("Memory image: record %c %d not written", info->letter.toLatin1(), i);
        }
      }
    }
  }
  uint32_t size = 0;
  const uint8_t* bytes = writer.End(size);
  // Copied, so the result does not depend on the encoder, which ends with this function.
  return bytes ? QByteArray(reinterpret_cast<const char*>(bytes), int(size)) : QByteArray();
}

int TMemoryImage::save(QDataStream& stream, int format) {
  // Any other format counts as done, with nothing written to the stream.
  if (format != kFormatConsoleFile && format != kFormatSessionBlock)
    return NS_Utilities::kDocSuccess;
  TMeterHalt halt(m_server);
  const QByteArray bytes = assemble();
  if (format == kFormatConsoleFile) {
    if (stream.writeRawData(bytes.constData(), bytes.size()) != bytes.size())
      return NS_Utilities::kDocFailed;
  } else {
    stream << QVariant(blockTag());
    // Puts a 32-bit length before the data, so that a reader knows where the block ends; a console
    // file goes without one. readBytes takes this length apart by hand.
    stream.writeBytes(bytes.constData(), uint(bytes.size()));
  }
  // Catches failures of the tag and the block, whose writes are not checked one by one.
  return stream.status() == QDataStream::Ok ? NS_Utilities::kDocSuccess : NS_Utilities::kDocFailed;
}

// ------------------------------------------------------------------- read

qint64 TMemoryImage::largestSize() {
  // Every entry a record may name, at its category's largest entry, each in
  // a nested file of its own: no image the reader accepts is larger.
  uint64_t size = kPakFileBytes;
  std::lock_guard<std::recursive_mutex> g(m_server.mutex());
  for (TLibraryInfo* info : categoriesInImageOrder(m_server)) {
    if (!info->accessor) continue;
    const uint64_t record = PakNestedRecordBytes(info->accessor->maxEntrySize());
    // A record's id i names index i + id offset up to id 255, else index i;
    // an index outside the rows is an entry only up to 255.
    auto named = [info](int index) {
      uint16_t stored = 0;
      // An index counts if some id leads to it and survives being stored and returned. With an
      // offset of 1, index 256 is reached both as id 255 and as id 256, and the or counts it once.
      const int low = index - info->idOffset, high = index;
      return (low >= 0 && low <= 255 && PakStoredId(info->recordCategory, low, stored) &&
              PakReturnedId(info->recordCategory, stored) == low) ||
             (high > 255 && PakStoredId(info->recordCategory, high, stored) &&
              PakReturnedId(info->recordCategory, stored) == high);
    };
    // The highest index that a low id can name: 259 for an offset of 4. Rows reaching further
    // raise it below.
    int last = 255 + std::max(info->idOffset, 1);
    for (const TIndexRange* r = info->ranges; r && r->first >= 0; ++r)
      if (r->first != kRowEntryZero) last = std::max(last, r->last);
    for (int index = 0; index <= last; ++index) {
      bool current = false;
      int first = 0;
      // Uses the same entry test as parse, so that the limit covers whatever parse accepts.
      if (named(index) && entryInImage(m_server, info, index, current, first)) size += record;
    }
  }
  return qint64(size);
}

qint64 TMemoryImage::largestBlockSize() {
  // Adds what save puts ahead of the image in a session block: the tag and the four bytes of the
  // length.
  return qint64(variantBytes(QVariant(blockTag())) + sizeof(quint32)) + largestSize();
}

qint64 TMemoryImage::variantBytes(const QVariant& value) {
  QByteArray bytes;
  QDataStream s(&bytes, QIODevice::WriteOnly);
  // The encoded size of a variant depends on the stream version, so the result holds for streams
  // set to this one.
  s.setVersion(6);
  s << value;
  return bytes.size();
}

bool TMemoryImage::readBytes(QDataStream& stream, int format, QByteArray& bytes, qint64 limit,
                             bool* tooLarge) {
  // Both results are reset first, so a failed read cannot leave those of an earlier call.
  bytes.clear();
  if (tooLarge) *tooLarge = false;
  if (format == kFormatConsoleFile) return readAtMost(stream.device(), limit, bytes, tooLarge) &&
                                           !bytes.isEmpty();
  if (format == kFormatSessionBlock) {
    QVariant tag;
    if (!NS_Utilities::readCheckedVariant(stream, tag) || tag.toString() != blockTag())
      return false;
    // The block's length is checked against the limit and the bytes left
    // before anything is reserved for it.
    quint32 length = 0;
    stream >> length;
    QIODevice* device = stream.device();
    // QDataStream writes 0xFFFFFFFF for a null byte array, so it is not taken as a length.
    if (stream.status() != QDataStream::Ok || length == 0xFFFFFFFFu) return false;
    if (qint64(length) > limit) {
      if (tooLarge) *tooLarge = true;
      return false;
    }
    // A sequential device cannot tell how much is left; there a short count from readRawData shows
    // the cut.
    if (device && !device->isSequential() && qint64(length) > device->size() - device->pos())
      return false;
    bytes.resize(int(length));
    if (stream.readRawData(bytes.data(), int(length)) != int(length)) {
      bytes.clear();
      return false;
    }
    return !bytes.isEmpty();
  }
  return false;
}

bool TMemoryImage::parse(const QByteArray& bytes, QVector<TItem>& items, QString* why) {
  // On failure the list may hold the records read so far, so it is to be used only after true.
  items.clear();
  if (bytes.isEmpty()) return fail(why, QStringLiteral("no data"));
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
  CPakDataDecoder reader;
  if (!reader.Start(kPakFormatWord, data, uint32_t(bytes.size()), 0) || reader.Category() != 0)
    return fail(why, QStringLiteral("not a record container"));

  const QList<TLibraryInfo*> categories = categoriesInImageOrder(m_server);
  std::lock_guard<std::recursive_mutex> g(m_server.mutex());
  std::vector<uint8_t> scratch;
  CSceneMemory* scenes = nullptr;
  // Stays null if the first library is not a CSceneMemory, and then no scene is checked through
  // it.
  if (CMixerMemory* root = m_server.memory())
    scenes = dynamic_cast<CSceneMemory*>(root->GetLibraryTable()[0]);

  uint8_t category = 0;
  int32_t id = 0;
  uint32_t length = 0;
  while (const uint8_t* payload = reader.GetData(category, id, length)) {
    TLibraryInfo* info = nullptr;
    for (TLibraryInfo* c : categories)
      if (c->recordCategory == category) info = c;
    if (!info || !info->accessor)
      return fail(
          why,
          QStringLiteral("record of unknown category 0x%1").arg(category, 2, 16, QLatin1Char('0')));
    const int index = id <= 255 ? id + info->idOffset : id;
    TItem item;
    item.info = info;
    item.index = index;
    if (!entryInImage(m_server, info, index, item.current, item.first))
      return fail(why, QStringLiteral("record %1 %2: no such entry").arg(info->letter).arg(id));
    // A pointer, not a copy: the byte array has to stay alive and unchanged until apply is done.
    item.data = payload;
    item.length = length;
    // A record may be a bare header: for the plug-in card data that is an
    // empty card, which is stored like any other; no memory blob is empty.
    const bool card = info->letter == QLatin1Char('N');
    // largestSize reckons with the same maximum per entry, so the two limits have to change
    // together.
    if ((length == 0 && !card) || length > info->accessor->maxEntrySize())
      return fail(why,
                  QStringLiteral("record %1 %2: size %3").arg(info->letter).arg(id).arg(length));

    // The payload itself: a memory blob must be one that the memory would take.
    if (CCollectionBase* object = objectOf(m_server, info)) {
      const bool library = !isCollectionLetter(info->letter);
      // Room for the larger of the two sizes, as the trial conversions below write here. Their
      // output is dropped; only the status counts, and apply later hands on the payload itself.
      scratch.resize(std::max(object->GetWorkSize(), object->GetDataSize()));
      MemStatus st = kMemNoError;
      if (object == scenes && !item.current)
        st = scenes->ExpandConvertSceneToBuffer(payload, length, scratch.data(),
                                                uint32_t(scratch.size()), nullptr);
      else if (item.current || object != m_server.memory()->GetLibraryTable()[0])
        st = object->ImportData(payload, length, scratch.data(), uint32_t(scratch.size()),
                                library ? 0 : quint16(item.first), nullptr);
      // (A stored scene without the scene store is left to the accessor.)
      if (st != kMemNoError)
        return fail(
            why, QStringLiteral("record %1 %2: bad data (%3)").arg(info->letter).arg(id).arg(st));
    }
    items.append(item);
  }
  // GetData returns null at the end and at a malformed record alike; only the error flag tells
  // them apart.
  if (reader.HasError())
    return fail(why, QStringLiteral("malformed record after %1 good ones").arg(items.size()));
  return true;
}

int TMemoryImage::apply(const QVector<TItem>& items) {
  int refused = 0;
  // Held across all items, so that others taking this lock do not meet a half-loaded memory.
  std::lock_guard<std::recursive_mutex> g(m_server.mutex());
  for (const TItem& item : items) {
    const int st = item.info->accessor->setData(item.current, quint16(item.first), 0, item.data,
                                                item.length, false);
    // One refused entry does not stop the rest; the caller gets the count.
    if (st != 0) {
      ++refused;
      qWarning("Memory image: %s entry %d not taken (%d)", qPrintable(item.info->name), item.index,
               st);
    }
  }
  return refused;
}

// Takes the same steps as load without storing anything, and reports damage where load reports
// failure. The stream is read on, so loading from it afterwards needs its position set back.
int TMemoryImage::check(QDataStream& stream, int format) {
  if (format != kFormatConsoleFile && format != kFormatSessionBlock)
    return NS_Utilities::kDocSuccess;
  QByteArray bytes;
  QVector<TItem> items;
  QString why;
  if (!readBytes(stream, format, bytes, largestSize()) || !parse(bytes, items, &why)) {
    // A failed readBytes gives no reason of its own, hence the fallback text.
    qWarning("Memory image refused: %s",
             qPrintable(why.isEmpty() ? QStringLiteral("cut short or too large") : why));
    return NS_Utilities::kDocDamaged;
  }
  return NS_Utilities::kDocSuccess;
}

int TMemoryImage::load(QDataStream& stream, int format) {
  if (format != kFormatConsoleFile && format != kFormatSessionBlock)
    return NS_Utilities::kDocSuccess;
  TMeterHalt halt(m_server);
  QByteArray bytes;
  QVector<TItem> items;
  QString why;
  // parse runs only on bytes read in full, and either failure leaves before apply, so a refused
  // image changes no entry.
  if (!readBytes(stream, format, bytes, largestSize()) || !parse(bytes, items, &why)) {
    qWarning("Memory image refused: %s",
             qPrintable(why.isEmpty() ? QStringLiteral("cut short or too large") : why));
    return NS_Utilities::kDocFailed;
  }
  // Entries refused at this point are logged and do not change the result.
  apply(items);
  return NS_Utilities::kDocSuccess;
}
