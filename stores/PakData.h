#pragma once
// Tagged record container: the binary tree of big-endian records in which
// console files, session memory images and library files travel.
//
// A file record (type 1, 8-byte info block) is followed by an index record
// (type 2, 8 bytes per child) and then its children, each laid out in full
// before the next: data records (type 3, payload padded to even length) or,
// in a container (category 0), nested leaf files, one per run of records of
// one category. The writer lays children out contiguously in index order; the
// reader accepts exactly that layout, one level of nesting, and never reads
// outside the buffer it is given.

#include <cstdint>
#include <memory>
#include <vector>

enum : uint8_t {
  kPakFileRecord = 1,
  kPakIndexRecord = 2,
  kPakDataRecord = 3,
};

constexpr uint16_t kPakInfoVersion = 0x0100;
constexpr uint16_t kPakFormatWord = 0x300;  // the format word of every file the editor writes
constexpr uint8_t kPakContainerFlag = 0x80;
constexpr uint32_t kPakMaxEntries = 0xFFFF;  // the entry count is 16-bit

// Bytes of the layout, for the largest file a reader must accept: a file's
// record header, info block and index header; a child's index entry; a data
// record's header.
constexpr uint64_t kPakFileBytes = 24;
constexpr uint64_t kPakIndexEntryBytes = 8;
constexpr uint64_t kPakRecordHeaderBytes = 8;
// A data record of `length` payload bytes with its index entry.
constexpr uint64_t PakDataRecordBytes(uint64_t length) {
  return kPakIndexEntryBytes + kPakRecordHeaderBytes + length + (length & 1);
}
// The same record in a container, in a nested file of its own (the most a
// record can cost there: runs of one category may alternate).
constexpr uint64_t PakNestedRecordBytes(uint64_t length) {
  return kPakIndexEntryBytes + kPakFileBytes + PakDataRecordBytes(length);
}

// Category rules for entry ids.
bool PakCategoryAccepted(uint8_t category);  // a file may be started with it
// Maps a caller's id to the stored id; false when the category takes no
// records or the id is out of its range.
bool PakStoredId(uint8_t category, int32_t id, uint16_t& stored);
// Maps a stored id back to the caller's id.
int32_t PakReturnedId(uint8_t category, uint16_t stored);

// Base record: index-entry template and record-header template.
class CPakRecHdr {
 public:
  CPakRecHdr() = default;
  CPakRecHdr(const CPakRecHdr&) = delete;
  CPakRecHdr& operator=(const CPakRecHdr&) = delete;
  virtual ~CPakRecHdr();
  // Bytes this record occupies (8 for a bare header).
  virtual uint32_t GetSize() const;
  // Writes the record's index entry at entryPos and the record at pos;
  // returns the position after the record. The base writes nothing.
  virtual uint32_t Assemble(uint8_t* out, uint32_t pos, uint32_t entryPos) const;
  // Adds a data record with an already stored id; the base ignores it.
  virtual bool AddData(uint16_t storedId, const uint8_t* data, uint32_t length);

  uint16_t EntryId() const { return mEntryId; }

 protected:
  void WriteEntry(uint8_t* out, uint32_t entryPos, uint32_t pos) const;
  void WriteHeader(uint8_t* out, uint32_t pos) const;

  uint16_t mEntryId = 0;
  uint8_t mType = 0;
  uint8_t mPad = 0;
  uint32_t mLength = 0;
};

// Data record: owns a copy of the payload with the zero pad byte appended
// when its length is odd.
class CPakMemRec : public CPakRecHdr {
 public:
  CPakMemRec(uint16_t storedId, const uint8_t* data, uint32_t length);
  uint32_t GetSize() const override;
  uint32_t Assemble(uint8_t* out, uint32_t pos, uint32_t entryPos) const override;

 private:
  std::vector<uint8_t> mPayload;
};

// File record: info block, index and children.
class CPakFile : public CPakRecHdr {
 public:
  CPakFile(uint16_t format, uint8_t category);
  uint32_t GetSize() const override;
  uint32_t Assemble(uint8_t* out, uint32_t pos, uint32_t entryPos) const override;
  bool AddData(uint16_t storedId, const uint8_t* data, uint32_t length) override;
  // Adds a record of `category`: a container opens a nested file for each
  // run of one category, a leaf file refuses other categories.
  bool AddRecord(uint8_t category, uint16_t storedId, const uint8_t* data, uint32_t length);

  uint8_t Category() const { return mCategory; }
  bool IsContainer() const { return mContainerFlag == kPakContainerFlag; }
  uint16_t EntryCount() const { return mEntryCount; }

 private:
  uint16_t mVersion = kPakInfoVersion;
  uint8_t mCategory;
  uint8_t mContainerFlag;
  uint16_t mEntryCount = 0;
  uint16_t mFormat;
  uint8_t mLastCategory;
  uint64_t mSize = 24;  // this file's bytes, kept up to date as records are added
  std::vector<std::unique_ptr<CPakRecHdr>> mChildren;
};

class CPakDataEncoder {
 public:
  // Discards any earlier tree and output and starts a file of `category`;
  // false (and no tree) for a category no file may have.
  bool Start(uint16_t format, uint8_t category);
  // Adds a data record; returns the payload length when the record was
  // added, 0 when it was refused (unknown category, id out of range, a
  // category other than a leaf root's, no root, 65,535 entries already, or
  // a file that would outgrow 32-bit offsets). A record of length 0 is added
  // and also returns 0.
  uint32_t SetData(uint8_t category, int32_t id, const uint8_t* data, uint32_t length);
  // Assembles the file; `size` gets its byte count. The buffer stays owned
  // by the writer until the next Start. Null (size 0) without a root.
  const uint8_t* End(uint32_t& size);

 private:
  std::unique_ptr<CPakFile> mRoot;
  std::vector<uint8_t> mOutput;
};

class CPakDataDecoder {
 public:
  CPakDataDecoder();
  ~CPakDataDecoder();
  // Validates the file whose record header is at `offset` of the buffer
  // (borrowed; it must outlive the reader) and prepares to return its data
  // records. `format` is handed to nested readers; it is not compared.
  bool Start(uint16_t format, const uint8_t* buffer, uint32_t length, uint32_t offset);
  // The next data record's payload inside the buffer, or null when none is
  // left or the next one is malformed. `length` excludes the pad byte.
  const uint8_t* GetData(uint8_t& category, int32_t& id, uint32_t& length);
  // True when the sequence ended on a malformed record (or Start failed)
  // rather than at the end of the index.
  bool HasError() const { return mError; }
  // Category of the file started (0 for a container).
  uint8_t Category() const { return mCategory; }
  // Position right after the last record of this file once it has been
  // read to its end.
  uint64_t EndOffset() const { return mNextChild; }

 private:
  bool StartAt(uint32_t offset, int depth);
  bool OpenNested();
  const uint8_t* Fail();

  const uint8_t* mBuffer = nullptr;
  uint64_t mLength = 0;
  uint16_t mFormat = 0;
  int mDepth = 0;
  bool mStarted = false;
  bool mError = false;
  uint64_t mNextEntry = 0;  // position of the next index entry
  uint64_t mIndexEnd = 0;
  uint64_t mNextChild = 0;  // where the next child must start
  uint16_t mVersion = 0;
  uint8_t mCategory = 0;
  uint8_t mContainerFlag = 0;
  uint16_t mEntryCount = 0;
  uint16_t mFileFormat = 0;
  std::unique_ptr<CPakDataDecoder> mNested;
  bool mNestedActive = false;
};
