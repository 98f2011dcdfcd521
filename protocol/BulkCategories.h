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
  // Chunks still owed by an answer whose wait ended without it (time-out or
  // cancel): entry, chunk count and the first owed index; none when
  // staleEntry is -1. Until staleUntil the first copy of each owed index
  // that arrives is taken to be the late one and dropped, so that an entry
  // is never assembled from two answers.
  int staleEntry = -1;
  int staleCount = 0;
  int staleNext = 0;
  qint64 staleUntil = 0;  // ms on the steady clock

  ~TLibraryInfo();
  // Row holding a local index (8192 only in the 8192 row); null for none.
  const TIndexRange* rowOf(int index) const;
  bool setDataCase(int index) const;
  int normalize(int index) const;
  int moduleIndex(int index) const;
  // Current-data flag and accessor arguments of a local index.
  void arguments(int index, bool& current, int& first, int& second) const;
  void resetAssembly();
  // Records a chunk of an answer as seen; true when it is a late chunk of an
  // abandoned answer and must be dropped.
  bool takeChunk(int entry, int index, int count, qint64 nowMs);
  // The wait for entry ended without its answer: the chunks of it not seen
  // yet are owed until nowMs + settleMs. Also empties the assembly.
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
