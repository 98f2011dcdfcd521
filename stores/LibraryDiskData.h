#pragma once
// Library document store: the in-memory "disks" behind the library window's
// file lists, one per library kind, each a fixed row of items with the file it
// was loaded from or saved to, a two-step undo history, and the library file
// format (one disk as a tagged record container).

#include "model/MemStatus.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CPakDataDecoder;
class CPakDataEncoder;
class LibraryDiskData;
class QDataStream;

// Text of an empty item: 16 characters.
extern const char defaultLibString[17];

struct LibItemData {
  std::vector<uint8_t> data;
  uint32_t length = 0;
  uint8_t valid = 0;        // the item holds an entry
  uint8_t automixForm = 0;  // the item is an automix entry

  // Default content of an empty item: the 16 characters and a zero byte, or
  // for automix a 1,024-byte header holding them as its title (bytes 40-55).
  static LibItemData empty(bool automix);
  void assign(const uint8_t* bytes, uint32_t size);
};

struct LibraryDisk {
  std::vector<LibItemData> items;
  int32_t kind = 0;
  QString fileName;     // null while the disk has no file
  QString displayName;  // "No File", or the file name after its last "/"

  uint8_t libCatId() const;
};

// Base of every undo record of the library window.
class undoObject {
 public:
  explicit undoObject(const QString& name) : mName(name) {}
  virtual ~undoObject();
  virtual void execute() {}
  const QString& name() const { return mName; }

 private:
  QString mName;
};

// The records of one step, executed as one.
class UndoMacro : public undoObject {
 public:
  explicit UndoMacro(LibraryDiskData* store);
  void execute() override;
  void add(std::unique_ptr<undoObject> record) { mRecords.push_back(std::move(record)); }
  bool isEmpty() const { return mRecords.empty(); }

 private:
  std::vector<std::unique_ptr<undoObject>> mRecords;
  LibraryDiskData* mStore;
};

// One item of the current disk as it was before a change.
class ExternalUndoObject : public undoObject {
 public:
  ExternalUndoObject(LibraryDiskData* store, const LibItemData& saved, int index);
  void execute() override;

 private:
  LibraryDiskData* mStore;
  LibItemData mSaved;
  int mIndex;
};

class LibraryDiskData : public QObject {
  Q_OBJECT
 public:
  static constexpr int maxUndoStackSize = 2;

  LibraryDiskData(int count, const int* itemCounts, const int* kinds, QObject* parent = nullptr);
  ~LibraryDiskData() override;

  static std::unique_ptr<LibraryDisk> createDiskData(int count, int kind);
  static void destroyDiskData(LibraryDisk* disk);

  int diskCount() const { return int(mDisks.size()); }
  int currentDiskIndex() const { return mCurrentIndex; }
  LibraryDisk* currentDisk() const { return mCurrent; }
  LibraryDisk* disk(int index) const;

  // Disk selection.
  void setCurrentDisk(int kind);
  void setCurrentDiskInternal(int index);
  bool setCurrentDiskByCatId(int category);
  int getCurrentNumReadOnly() const;
  void setCurrentFilename(const QString& name);
  QString getCurrentFilename() const;
  QString getCurrentDisplayName() const;

  // Items of the current disk; out of range gives null, 0 or false.
  const LibItemData* getItem(int i) const;
  const uint8_t* getItemData(int i) const;
  uint32_t getItemSize(int i) const;
  bool isValidItem(int i) const;
  void setItemData(int i, const uint8_t* data, uint32_t length);
  uint8_t* getRawItemDataForWrite(int i);
  // Lets edit change the bytes of item i in place without an undo copy (the
  // caller records its own undo), then emits dataChanged(i); false, and no
  // call, for an item out of range or without data.
  bool writeItemInPlace(int i, const std::function<void(uint8_t* bytes, uint32_t length)>& edit);
  void pushItemUndo(int i);
  void eraseCurrentDisk();

  // Undo.
  void pushUndo(std::unique_ptr<undoObject> record);
  void startUndoMacro();
  void endUndoMacro();
  void UndoCurrentDisk();
  undoObject* popUndo() const;
  bool hasUndo() const { return !mUndoStack.empty(); }
  void flushUndos();
  int undoCount() const { return int(mUndoStack.size()); }

  // Library files (format word 0x300). Writers return false when the stream
  // refused the bytes. Readers decode into a scratch copy and change the
  // disks only when every record was sound; they return:
  //   kMemNoError         read (items the file does not name keep their content);
  //   kMemWrongDataSize   unreadable stream, damaged container, or an item of
  //                       a size the library kind cannot hold;
  //   kMemDifferentKind   a file of another library kind (one-disk reads).
  bool WriteCurrentDisk(QDataStream& stream);
  bool WriteAllDisks(QDataStream& stream);
  bool encodeData(CPakDataEncoder& encoder, int category) const;
  MemStatus ReadCurrentDisk(QDataStream& stream);
  MemStatus ReadAllDisks(QDataStream& stream);
  // The largest file the readers take, from the layout of the disks: every
  // item of the disk at the largest length of its kind, each record in a
  // nested file of its own (the most a record can cost). A stream with more
  // bytes left is refused as kMemWrongDataSize before any of it is read.
  static uint64_t largestDiskFileSize(const LibraryDisk& disk);
  uint64_t largestCurrentDiskFileSize() const;
  uint64_t largestAllDisksFileSize() const;
  MemStatus decodeData(CPakDataDecoder& decoder, int category, bool allDisks);

  bool WriteCurrentDisk(QVariant& variant, int category) const;
  MemStatus ReadCurrentDisk(const QVariant& variant, int category);
  bool WriteAllDisks(QVariant& variant) const;
  MemStatus ReadAllDisks(const QVariant& variant);

 signals:
  void dataChanged(int item);

 private:
  friend class UndoMacro;
  // Item copies of the disks a read changes, by disk index.
  using Scratch = std::map<int, std::vector<LibItemData>>;

  LibItemData* itemAt(int i) const;
  QByteArray encodeDisk(const LibraryDisk& disk, int category) const;
  MemStatus decodeInto(CPakDataDecoder& decoder, int category, bool allDisks, int target,
                       Scratch& scratch) const;
  MemStatus decodeBytesInto(const QByteArray& bytes, int category, bool allDisks, int target,
                            Scratch& scratch) const;
  void commit(Scratch& scratch);
  MemStatus readStream(QDataStream& stream, uint64_t limit, int category, bool allDisks,
                       int target);

  std::vector<std::unique_ptr<LibraryDisk>> mDisks;
  LibraryDisk* mCurrent = nullptr;
  int mCurrentIndex = -1;
  std::vector<std::unique_ptr<undoObject>> mUndoStack;
  std::unique_ptr<UndoMacro> mOpenMacro;
  uint8_t mMacroOpen = 0;  // nesting depth of startUndoMacro
};
