/*
 * Declares an abstract operator with two families of implementations, so that calling code can
 * hold a base pointer and leave the storage to the virtual calls. A row from the list is turned
 * into an entry number, checks and edits then run on entry numbers, and results come back as a
 * status and as row-based signals. The base pairs each optional feature with a default that
 * refuses or does nothing, and a concrete class overrides just what its library supports. The
 * server and the file store are shared state, handed in after construction. The console family
 * also keeps a job that collects entries while raw data is being replaced.
 */
#pragma once
// Library operators: the one interface through which a library list works on
// its library, in console memory (through the parameter server) or in a
// library file (the current disk of the window's library store). The base
// implements the multi-entry edits (copy, duplicate, swap, move), their
// checks and the undo grouping once, on top of the single-entry operations
// of the six concrete operators.
//
// Entries are library numbers. Console operators: number = row + 1 (entry 0
// is the console's undo buffer and has no row). File operators: number = row.
// Every operation that can fail returns a memory status (0 = done).
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <map>
#include <memory>

#include "model/MemStatus.h"

// Names are enough here because these types appear only as pointers; code that calls through such
// a pointer needs the full definition.
class CLibraryList;
class LibraryDiskData;
class TMemAPIBasic;
class TMemAPI;
class undoObject;
class CLibraryBase;
class CSceneMemory;
class CAutomixLibrary;

namespace NS_Library {
// Library titles are 16 bytes: the text as Latin-1, cut or padded with spaces.
QByteArray titleBytes(const QString& title);
// The 16 bytes of a title as text (every byte kept, so that it converts back unchanged).
QString titleText(const char* bytes16);
// The title as a row shows it: cut at the first NUL, other control bytes as spaces.
QString displayTitle(const QString& title);
}  // namespace NS_Library

// Raw entries travel through readEntry and writeEntry as byte arrays in which empty means no data.
// Bytes read from an empty entry and written to a filled one therefore clear it, instead of
// leaving the old contents behind.
class CLibOperatorBasic : public QObject {
  Q_OBJECT
 public:
  // channel << 16 | module
  typedef quint32 TTargetModule;

  CLibOperatorBasic(CLibraryList* list, unsigned kind);
  ~CLibOperatorBasic() override;

  // Only the pointer is kept, so the server must outlive its use by this operator. Until this is
  // called server() returns null.
  void setServer(TMemAPIBasic* server) { m_server = server; }
  TMemAPIBasic* server() const { return m_server; }
  void setFileData(LibraryDiskData* store) { m_store = store; }
  LibraryDiskData* fileData() const { return m_store; }
  unsigned libraryKind() const { return m_kind; }
  CLibraryList* list() const { return m_list; }
  // True for the operators on a library file.
  virtual bool isFileOperator() const { return false; }

  virtual MemStatus recallLibrary(int entry, unsigned mask);
  virtual MemStatus storeLibrary(int entry);
  virtual MemStatus clearLibrary(int entry, bool force) = 0;
  virtual bool getProtect(int entry) = 0;
  virtual MemStatus setProtect(int entry, bool on) = 0;
  // Only the two scene operators override the four link methods. Elsewhere a link reads as 0 and a
  // write is refused, so a 0 alone does not tell whether the library has links; the status of the
  // setter does.
  virtual quint8 getPatchLinkIn(int) { return 0; }
  virtual MemStatus setPatchLinkIn(int, quint8) { return kMemNotAvailable; }
  virtual quint8 getPatchLinkOut(int) { return 0; }
  virtual MemStatus setPatchLinkOut(int, quint8) { return kMemNotAvailable; }
  // Titles are 16 characters (NS_Library::titleText); setTitle cuts or pads.
  virtual QString getTitle(int entry) = 0;
  virtual MemStatus setTitle(int entry, const QString& title) = 0;
  virtual bool hasValidData(int entry) = 0;
  virtual bool isReadOnly(int entry) = 0;
  virtual MemStatus extractIndParam(int* value, int entry, unsigned element, unsigned param,
                                    int channel) = 0;
  virtual MemStatus swapLibrary(CLibOperatorBasic* other, int a, int b);
  virtual MemStatus insertLibrary(int from, int to, int count);
  // The entry list is a non-const reference here and in the related checks, so a call may change
  // it. A caller that needs the original selection afterwards must pass a copy.
  virtual MemStatus copyLibrary(CLibOperatorBasic* source, QVector<int>& entries, int first);
  virtual MemStatus duplicateLibrary(CLibOperatorBasic* source, int entry,
                                     QVector<int>& destinations);
  // The checks return a status of their own, so an edit can be refused before any entry has
  // changed.
  virtual MemStatus checkSwapLibrary(CLibOperatorBasic* other, int a, int b);
  virtual MemStatus checkInsertLibrary(int from, int to, int count);
  // Unlike copyLibrary this gets no source operator, so the arguments describe the copy only by
  // its entry list and first destination.
  virtual MemStatus checkCopyLibrary(QVector<int>& entries, int first);
  virtual MemStatus checkROnlyOrPro(QVector<int>& entries, int first);
  // There is no return value: the outcome has to be read back from the vector, whose length may
  // differ after the call.
  virtual void limitNumCopyLibrary(QVector<int>& entries, int first);
  // Each start needs its matching end with the same partner on every path, early error returns
  // included, or the undo group stays open.
  virtual void startUndoMacroForReplaceRawData(CLibOperatorBasic* other);
  virtual void endUndoMacroForReplaceRawData(CLibOperatorBasic* other);
  // Takes ownership; without a store the record is deleted at once.
  virtual void pushUndo(undoObject* record);
  // Entry numbers belong to one operator family: row 4 is entry 5 on a console operator but entry
  // 4 on a file operator. To carry a position from one family to the other, go through the row.
  virtual int libraryRowToNumber(int row) = 0;
  virtual int libraryNumberToRow(int entry) = 0;
  // The vector is converted in place, so keep a copy if the rows are still needed.
  virtual void convertID(QVector<int>& rows);
  // The result is packed: 0x00050002 means channel 5 (value >> 16) and module 2 (value & 0xffff).
  // Each half has 16 bits, so neither part can exceed 65535.
  virtual TTargetModule targetModule();
  virtual MemStatus recallLibraryToModule(TTargetModule target, int entry, unsigned mask) = 0;
  virtual MemStatus storeLibraryFromModule(TTargetModule target, int entry) = 0;
  // Copies at most size bytes of the entry out.
  virtual MemStatus getLibData(int entry, quint8* buffer, unsigned size) = 0;
  virtual MemStatus setLibData(int entry, const quint8* data, unsigned size, bool force) = 0;
  // The size is zeroed even though the call is refused, so a caller that looks only at the size
  // finds nothing to copy. A null size pointer is accepted. The file operators keep this default.
  virtual MemStatus getCurrentData(TTargetModule, quint8*, unsigned, unsigned* size) {
    if (size) *size = 0;
    return kMemNotAvailable;
  }
  virtual MemStatus setCurrentData(TTargetModule, const quint8*, unsigned, unsigned, bool) {
    return kMemNotAvailable;
  }
  // getLibData cuts at the buffer size: with a 100-byte entry and a 40-byte buffer at most 40
  // bytes arrive. Take the buffer size from here when the whole entry is needed.
  virtual unsigned getDataSize(int entry) = 0;
  virtual unsigned getCurrentSize() = 0;
  // Empty in the base and in the file operators, so shared code can bracket a replacement on
  // either family without asking which one it has.
  virtual void replaceRawDataPre() {}
  virtual void replaceRawDataPost(bool) {}
  // The two table calls take no length, so the buffer must hold at least this many bytes. A size
  // of 0 means there is no table; only the console scene and automix operators report their own.
  virtual unsigned getLibIndexTableSize() { return 0; }
  virtual void getLibIndexTable(quint8*) {}
  virtual void setLibIndexTable(const quint8*) {}
  virtual MemStatus executeSwap(CLibOperatorBasic* other, int a, int b);
  virtual MemStatus executeInsert(int from, int to, int count);
  virtual CLibOperatorBasic* partner();
  virtual int getNumLibrary() = 0;
  virtual void emitLibraryChanged(int entry);

  bool readOnlyExists(int a, int b);
  bool protectedExists(int a, int b);

 signals:
  // Carries a row, whereas emitLibraryChanged takes an entry number; on a console operator the two
  // differ by one.
  void libraryChanged(int row);
  void libraryMoved(int row, int count);

 protected:
  // The entry's bytes when it holds data of a nonzero size; empty otherwise.
  QByteArray readEntry(int entry);
  // Writes kept bytes into the entry, or clears it for empty bytes.
  MemStatus writeEntry(int entry, const QByteArray& bytes, bool force);
  // The upper bound is exclusive: with 10 entries, 0 to 9 pass while -1 and 10 fail, and an empty
  // library rejects every number. Entry 0 passes on console operators too, although it has no row
  // there, so code that must leave it out needs its own test.
  bool validEntry(int entry) { return entry >= 0 && entry < getNumLibrary(); }

  TMemAPIBasic* m_server = nullptr;
  // This and m_list have no default value, so the constructor must set them.
  unsigned m_kind;
  CLibraryList* m_list;
  LibraryDiskData* m_store = nullptr;
};

// ---- undo records --------------------------------------------------------

// The records hold their operator guarded: one that is gone does nothing.
class InternalUndoObject;
class InternalUndoPreProcObject;
class InternalUndoPostProcObject;
class LibProtectUndoObject;
class LibTitleUndoObject;
class LibLinkUndoObject;
class InternalRecallUndoObject;
class InternalLibTableUndoObject;

// ---- console operators -----------------------------------------------------

class CLibOperatorIntGen : public CLibOperatorBasic {
  Q_OBJECT
 public:
  // The codes are written out because they are not consecutive: they lie 0x20 apart in two runs,
  // one from 0x1000 and one from 0x1400. postFunction takes its code as a plain int, so the
  // compiler does not hold callers to these values.
  enum LibraryFunctionCode {
    LibFuncRecall = 0x1000,
    LibFuncStore = 0x1020,
    LibFuncTitle = 0x1040,
    LibFuncClear = 0x1060,
    LibFuncProtect = 0x1400,
    LibFuncPatchLink = 0x1420
  };
  CLibOperatorIntGen(CLibraryList* list, unsigned kind);
  ~CLibOperatorIntGen() override;

  MemStatus clearLibrary(int entry, bool force) override;
  bool getProtect(int entry) override;
  MemStatus setProtect(int entry, bool on) override;
  QString getTitle(int entry) override;
  MemStatus setTitle(int entry, const QString& title) override;
  bool hasValidData(int entry) override;
  bool isReadOnly(int entry) override;
  MemStatus extractIndParam(int* value, int entry, unsigned element, unsigned param,
                            int channel) override;
  int libraryRowToNumber(int row) override { return row + 1; }
  // Not a full inverse of libraryRowToNumber: entries 0 and 1 both give row 0, and entry 5 gives
  // row 4. The clamp keeps entry 0 from becoming row -1, but a result of 0 does not prove that
  // entry 1 was meant.
  int libraryNumberToRow(int entry) override { return entry > 0 ? entry - 1 : 0; }
  MemStatus recallLibraryToModule(TTargetModule target, int entry, unsigned mask) override;
  MemStatus storeLibraryFromModule(TTargetModule target, int entry) override;
  MemStatus getLibData(int entry, quint8* buffer, unsigned size) override;
  MemStatus setLibData(int entry, const quint8* data, unsigned size, bool force) override;
  MemStatus getCurrentData(TTargetModule target, quint8* buffer, unsigned capacity,
                           unsigned* size) override;
  MemStatus setCurrentData(TTargetModule target, const quint8* data, unsigned size, unsigned mask,
                           bool recordUndo) override;
  unsigned getDataSize(int entry) override;
  unsigned getCurrentSize() override;
  // Pre and Post belong together around a raw replacement; m_replaceDepth holds the nesting level
  // and m_bulkJob the entries collected meanwhile.
  void replaceRawDataPre() override;
  void replaceRawDataPost(bool send) override;
  int getNumLibrary() override;
  void emitLibraryChanged(int entry) override;

  // The bulk job: the entries touched while a raw replacement is open.
  void initBulkJob();
  void abandonBulkJob();
  void pushBulkJob(int entry);
  void executeBulkJob();
  // Module and channel are separate ints here, module first, while a TTargetModule has the channel
  // in its upper half. Swapped arguments would still compile.
  void txCurrentDataBulk(int module, int channel, bool flag);
  int replaceDepth() const { return m_replaceDepth; }
  // Tests whether a job exists, not whether it has entries: an open job with an empty map also
  // gives true.
  bool bulkJobOpen() const { return bool(m_bulkJob); }

 protected:
  TMemAPI* api() const;
  // The console library of the kind (null: none, or the kind is 11).
  virtual CLibraryBase* library() const;
  bool online() const;
  void postFunction(int module, int channel, int entry, int code);
  void postIndexTable();
  void markSessionModified();
  void wakeMemoryTask();

  // Eight bits wide, so 255 is the deepest level it can hold; one more increment would wrap to 0
  // and look like no open replacement.
  quint8 m_replaceDepth = 0;
  // Null means no job is open, which is distinct from an open job without entries. The map holds
  // an entry number once however often it is touched, and iterates in ascending order.
  std::unique_ptr<std::map<int, bool>> m_bulkJob;
};

// Adds patch links and an index table to the general console operator and replaces the swap and
// insert steps. Titles, protection, raw entry access and the bulk job are inherited, so changes to
// those in CLibOperatorIntGen take effect here as well.
class CLibOperatorIntScene : public CLibOperatorIntGen {
  Q_OBJECT
 public:
  using CLibOperatorIntGen::CLibOperatorIntGen;
  MemStatus getCurrentData(TTargetModule target, quint8* buffer, unsigned capacity,
                           unsigned* size) override;
  MemStatus setCurrentData(TTargetModule target, const quint8* data, unsigned size, unsigned mask,
                           bool recordUndo) override;
  unsigned getDataSize(int entry) override;
  quint8 getPatchLinkIn(int entry) override;
  MemStatus setPatchLinkIn(int entry, quint8 value) override;
  quint8 getPatchLinkOut(int entry) override;
  MemStatus setPatchLinkOut(int entry, quint8 value) override;
  unsigned getLibIndexTableSize() override;
  void getLibIndexTable(quint8* table) override;
  void setLibIndexTable(const quint8* table) override;
  MemStatus executeSwap(CLibOperatorBasic* other, int a, int b) override;
  MemStatus executeInsert(int from, int to, int count) override;

 protected:
  CSceneMemory* scenes() const;
  // The link is selected by an int here but by a bool in CLibOperatorFileScene, so do not carry a
  // literal selector from one to the other.
  MemStatus setLink(int entry, quint8 value, int which);
};

// Works on the automix library instead of a CLibraryBase, which is why most per-entry methods are
// overridden. Those that are not, setLibData among them, run the general console code, for which
// library() gives null.
class CLibOperatorIntAmx : public CLibOperatorIntGen {
  Q_OBJECT
 public:
  using CLibOperatorIntGen::CLibOperatorIntGen;
  MemStatus clearLibrary(int entry, bool force) override;
  bool getProtect(int entry) override;
  MemStatus setProtect(int entry, bool on) override;
  QString getTitle(int entry) override;
  MemStatus setTitle(int entry, const QString& title) override;
  bool hasValidData(int entry) override;
  bool isReadOnly(int) override { return false; }
  // The output is set to 0 before the refusal, so the caller's variable is defined even if the
  // status is ignored; a null pointer is accepted.
  MemStatus extractIndParam(int* value, int, unsigned, unsigned, int) override {
    if (value) *value = 0;
    return kMemNotAvailable;
  }
  MemStatus recallLibraryToModule(TTargetModule target, int entry, unsigned mask) override;
  MemStatus storeLibraryFromModule(TTargetModule target, int entry) override;
  MemStatus getLibData(int entry, quint8* buffer, unsigned size) override;
  MemStatus getCurrentData(TTargetModule target, quint8* buffer, unsigned capacity,
                           unsigned* size) override;
  MemStatus setCurrentData(TTargetModule target, const quint8* data, unsigned size, unsigned mask,
                           bool recordUndo) override;
  unsigned getDataSize(int entry) override;
  unsigned getCurrentSize() override;
  unsigned getLibIndexTableSize() override;
  void getLibIndexTable(quint8* table) override;
  void setLibIndexTable(const quint8* table) override;
  MemStatus executeSwap(CLibOperatorBasic* other, int a, int b) override;
  MemStatus executeInsert(int from, int to, int count) override;
  int getNumLibrary() override;

 protected:
  // Null tells the inherited console code that there is no general library behind this operator;
  // any inherited method that uses library() has to allow for it.
  CLibraryBase* library() const override { return nullptr; }
  CAutomixLibrary* automix() const;
};

// ---- file operators ------------------------------------------------------------

class CLibOperatorFileGen : public CLibOperatorBasic {
  Q_OBJECT
 public:
  using CLibOperatorBasic::CLibOperatorBasic;
  // Both derived file classes inherit this answer, so one test on a base pointer covers the whole
  // family.
  bool isFileOperator() const override { return true; }
  MemStatus clearLibrary(int entry, bool force) override;
  bool getProtect(int entry) override;
  MemStatus setProtect(int entry, bool on) override;
  QString getTitle(int entry) override;
  MemStatus setTitle(int entry, const QString& title) override;
  bool hasValidData(int entry) override;
  // Read-only and protected are separate states: an entry can still report protection through
  // getProtect.
  bool isReadOnly(int) override { return false; }
  MemStatus extractIndParam(int* value, int entry, unsigned element, unsigned param,
                            int channel) override;
  // Row 0 is entry 0, an ordinary entry here, unlike on the console.
  int libraryRowToNumber(int row) override { return row; }
  int libraryNumberToRow(int entry) override { return entry; }
  MemStatus recallLibraryToModule(TTargetModule target, int entry, unsigned mask) override;
  MemStatus storeLibraryFromModule(TTargetModule target, int entry) override;
  MemStatus getLibData(int entry, quint8* buffer, unsigned size) override;
  MemStatus setLibData(int entry, const quint8* data, unsigned size, bool force) override;
  unsigned getDataSize(int entry) override;
  // Consistent with the inherited getCurrentData, which reports size 0 and kMemNotAvailable: a
  // library file has entries but no current data.
  unsigned getCurrentSize() override { return 0; }
  int getNumLibrary() override;

 protected:
  // Not virtual, unlike its console counterpart, so a derived class cannot redirect the inherited
  // methods by redefining it; it must override the methods themselves.
  CLibraryBase* library() const;
};

// Adds patch links and its own title writing to the general file operator. Unlike the console
// scene operator it has no index table, so the size stays 0.
class CLibOperatorFileScene : public CLibOperatorFileGen {
  Q_OBJECT
 public:
  using CLibOperatorFileGen::CLibOperatorFileGen;
  quint8 getPatchLinkIn(int entry) override;
  MemStatus setPatchLinkIn(int entry, quint8 value) override;
  quint8 getPatchLinkOut(int entry) override;
  MemStatus setPatchLinkOut(int entry, quint8 value) override;
  MemStatus setTitle(int entry, const QString& title) override;

 protected:
  CSceneMemory* scenes() const;
  MemStatus setLink(int entry, quint8 value, bool input);
};

// Overrides only protection, titles and storing from a module. Clearing, raw data access, sizes
// and the entry count come from CLibOperatorFileGen, so a change there also affects automix files.
class CLibOperatorFileAmx : public CLibOperatorFileGen {
  Q_OBJECT
 public:
  using CLibOperatorFileGen::CLibOperatorFileGen;
  bool getProtect(int entry) override;
  MemStatus setProtect(int entry, bool on) override;
  QString getTitle(int entry) override;
  MemStatus setTitle(int entry, const QString& title) override;
  MemStatus storeLibraryFromModule(TTargetModule target, int entry) override;

 protected:
  CAutomixLibrary* automix() const;
};
