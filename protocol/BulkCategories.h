#pragma once
// Bulk categories: the letters that name one kind of console memory in bulk
// dumps, the entry numbers each accepts, and the data accessors through which
// an entry is read out of the model or a received one written into it.
#include <QByteArray>
#include <QChar>
#include <QMap>
#include <QString>
#include <cstdint>

class TMemAPI;
class CCollectionBase;
class CLibraryBase;
class ISceneStoreOps;

struct TIndexRange {
  int first;
  int last;
  int base;
  int flags;
};

enum : int {
  kRowAlways = 6,   // bits 1 and 2: in every synchronisation
  kRowLibrary = 2,  // bit 1: the image mark; alone: entries moved with "All Libs"
  kRowCurrent = 8,  // current data of one module channel: only selectively
  kRowEntryZero = 8192
};

// Accessor base: reads and writes one category's entries. Every call takes
// the server mutex; writes use mask 8159 so received data is never sent back.
class TGetSetDataInterface {
 public:
  explicit TGetSetDataInterface(TMemAPI* server) : m_server(server) {}
  virtual ~TGetSetDataInterface() = default;
  // length: the buffer's size in, the bytes written out.
  virtual int getData(bool current, unsigned short first, unsigned short second, void* buffer,
                      unsigned int& length, unsigned short unused, bool compressed) = 0;
  virtual unsigned int getDataInfo(bool current, unsigned short first, unsigned short second) {
    (void)current, (void)first, (void)second;
    return 0;
  }
  virtual int setData(bool current, unsigned short first, unsigned short second, const void* data,
                      unsigned int length, bool compressed) = 0;
  // True: an empty dump clears the entry.
  virtual bool regularCase() const { return true; }
  // Largest entry a received dump may carry.
  virtual unsigned int maxEntrySize() const = 0;

 protected:
  TMemAPI* m_server;
};

struct TLibraryInfo {
  int number = -1;
  uint8_t position = 0xFF;
  uint8_t recordCategory = 0;
  uint8_t imageOrder = 0;
  uint8_t syncOrder = 0;
  int idOffset = 0;
  const TIndexRange* ranges = nullptr;  // ends with a row whose first is negative
  TGetSetDataInterface* accessor = nullptr;
  QString name;
  QChar letter;
  int timeout = 5000;

  // Assembly of a multi-chunk dump being received.
  QByteArray assembly;
  int chunksReceived = 0;
  int assemblyEntry = -1;
  int assemblyCount = 0;

  // The answer being received: entry, chunk count and one past the highest
  // chunk index seen of it (assembled or dropped).
  int answerEntry = -1;
  int answerCount = 0;
  int answerNext = 0;
  // An entry whose wait ended while its answer still owed chunks (time-out
  // or cancel): until guardUntil those chunks may still arrive late, so an
  // answer of that entry is held whole after its last chunk and applied only
  // once it stayed quiet; a further chunk of the entry in that interval shows
  // that two answers met. -1: none.
  int guardEntry = -1;
  qint64 guardUntil = 0;  // ms on the steady clock
  int guardSpan = 0;      // the settle interval the guard was set with
  // The answer held for its quiet interval: entry (-1 none), bytes, when it
  // may be applied, and whether a further chunk discarded it.
  int heldEntry = -1;
  QByteArray held;
  qint64 heldDue = 0;
  bool heldDiscarded = false;

  ~TLibraryInfo();
  // Row holding a local index (8192 only in the 8192 row); null for none.
  const TIndexRange* rowOf(int index) const;
  bool setDataCase(int index) const;
  int normalize(int index) const;
  int moduleIndex(int index) const;
  // Current-data flag and accessor arguments of a local index.
  void arguments(int index, bool& current, int& first, int& second) const;
  void resetAssembly();
  // Records a chunk of an answer as seen; true when it must be dropped: a
  // chunk of the entry whose answer is held (which discards that answer when
  // it comes before the answer's quiet interval ended).
  bool takeChunk(int entry, int index, int count, qint64 nowMs);
  // True while chunks an abandoned answer of entry owed may still arrive.
  bool guarded(int entry, qint64 nowMs) const;
  // Holds a whole answer of a guarded entry until nowMs + quietMs.
  void holdAnswer(int entry, const QByteArray& data, qint64 nowMs, int quietMs);
  void clearHeld();
  // The wait for entry ended without its answer: when chunks of it are
  // still owed, the entry is guarded until nowMs + settleMs. Also empties
  // the assembly and drops a held answer.
  void abandonAnswer(int entry, qint64 nowMs, int settleMs);
};

// Local index of a wire entry number and back.
int localFromWire(QChar letter, int wire);
int wireFromLocal(QChar letter, int local);

// The category table of one server, in the order it is built.
class TBulkCategoryTable {
 public:
  explicit TBulkCategoryTable(TMemAPI* server);
  ~TBulkCategoryTable();
  TLibraryInfo* find(QChar letter) const;
  // Categories by synchronisation order.
  QList<TLibraryInfo*> ordered() const;
  QList<TLibraryInfo*> all() const { return m_list; }
  void resetAssemblies();
  // Replaces a category's accessor (takes ownership; for test doubles).
  void replaceAccessor(QChar letter, TGetSetDataInterface* accessor);

 private:
  QList<TLibraryInfo*> m_list;
};

// Letter of a library kind: 1 H, 2 G, 3 Y, 4 Q, 5 m, 6 E, 7 R, 8 O, 9 J, 10 K, 11 a; "m" otherwise.
QChar getBulkCategoryID(int kind);
int getIndexForCurrentDataBulk(int kind, unsigned short module, unsigned short channel, bool flag);
