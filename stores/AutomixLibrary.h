#pragma once
// CAutomixLibrary: the current automix (kept expanded) and 16 stored
// automixes (library numbers 1-16, kept compressed; number 0 is reserved),
// an index table like the scene memory's, and the capacity accounting that
// decides whether data fits: the editor's own 7,251,968 bytes, or while the
// console is online the figures it reports in element 343 kAutomixInfo.
//
// Automix blob: a 1,024-byte header ("AmxFile " at 4, a 0 byte at 12, body
// size at 36, title at 40-55, protect at 57) and a body. Compressed form:
// the header with the chunk count in bytes 0-3, then per 2,048 body bytes a
// 4-byte big-endian length and one LH5-layout stream.
//
// No locks: callers hold the parameter server's mutex.

#include <cstdint>
#include <vector>

#include "model/Element.h"
#include "model/MemStatus.h"

struct CAmxMemFile {
  uint32_t size = 0;  // 0 = empty
  std::vector<uint8_t> data;
  uint32_t blockSize = 1024;
  uint32_t Occupied() const { return (size + blockSize - 1) / blockSize * blockSize; }

  // Record-level access; the library works on the fields directly.
  // Copies the first `length` bytes out: -1 without a target or length,
  // -17 when empty, -6 when the record holds fewer bytes.
  MemStatus Read(uint8_t* out, uint32_t length) const;
  // Replaces the data with a copy of `length` bytes: -1 without a source or length.
  MemStatus Write(const uint8_t* source, uint32_t length);
  void Clear();
  // Copies this record into `other`: -17 when empty.
  MemStatus CopyAmxFile(CAmxMemFile& other) const;
};

class CAutomixLibrary {
 public:
  static constexpr uint32_t kNumEntries = 17;
  static constexpr uint32_t kHeaderSize = 1024;
  static constexpr uint32_t kChunkSize = 2048;
  static constexpr uint32_t kBlockSize = 1024;
  static constexpr uint32_t kLocalCapacity = 7251968;
  static constexpr uint32_t kIndexTableSize = 2 * kNumEntries;

  CAutomixLibrary();
  virtual ~CAutomixLibrary();
  CAutomixLibrary(const CAutomixLibrary&) = delete;
  CAutomixLibrary& operator=(const CAutomixLibrary&) = delete;

  void Initialize(ElementTable table);
  void SetToDefault();

  virtual MemStatus Store(uint16_t number, const uint8_t* blob, uint32_t size);
  virtual MemStatus Recall(uint16_t number);
  virtual MemStatus Clear(uint16_t number);
  virtual MemStatus ClearCurrent();
  virtual MemStatus GetData(uint16_t number, uint8_t* out, uint32_t capacity);
  virtual MemStatus SetData(uint16_t number, const uint8_t* blob, uint32_t size, uint8_t useConsole,
                            uint8_t ignoreProtect);
  virtual MemStatus GetCurrentData(uint8_t* out, uint32_t capacity);
  virtual MemStatus SetCurrentData(const uint8_t* blob, uint32_t size, uint8_t useConsole,
                                   uint8_t ignored = 0);
  // Compresses the current automix into out (capacity bytes, see CompressBound).
  virtual MemStatus GetCurrentDataWithCompress(uint8_t* out, uint32_t* outSize, uint32_t capacity);
  virtual MemStatus SetCurrentDataWithExpand(const uint8_t* blob, uint32_t size, uint8_t useConsole,
                                             uint8_t ignored = 0);
  // Expands a compressed blob into out; every chunk is checked against the
  // input left and the room left before anything is written for it.
  virtual MemStatus ExpandData(const uint8_t* blob, uint32_t size, uint8_t* out, uint32_t capacity);
  // Compresses an expanded blob; out must hold CompressBound(size) bytes
  // (capacity is checked, -16 when smaller).
  virtual MemStatus CompressData(const uint8_t* blob, uint32_t size, uint8_t* out,
                                 uint32_t* outSize, uint32_t capacity);
  static uint32_t CompressBound(uint32_t size);

  virtual uint8_t GetProtect(uint16_t number);
  virtual uint8_t GetProtectFromBuffer(const uint8_t* blob) { return blob[57]; }
  virtual MemStatus SetProtect(uint16_t number, uint8_t on);
  virtual MemStatus SetProtectToBuffer(uint8_t* blob, uint8_t on);
  virtual MemStatus GetTitle(uint16_t number, char* out);
  virtual MemStatus GetTitleFromBuffer(const uint8_t* blob, char* out);
  virtual MemStatus SetTitle(uint16_t number, const char* title);
  virtual MemStatus SetTitleToBuffer(uint8_t* blob, const char* title);

  virtual void LibIndexTableInitialize();
  virtual uint32_t GetLibIndexTableSize() const { return kIndexTableSize; }
  virtual void GetLibIndexTable(uint8_t* out) const;
  // Accepts only a permutation of 0-16 that keeps number 0 in place; -1
  // otherwise, the table unchanged.
  virtual MemStatus SetLibIndexTable(const uint8_t* table);
  virtual MemStatus InsertLibrary(uint16_t from, uint16_t to, uint16_t count, uint32_t mask);
  virtual MemStatus SwapLibrary(uint16_t a, uint16_t b, uint16_t count, uint32_t mask);

  virtual void SetOnLine(uint8_t on) { mOnLine = on; }
  virtual MemStatus CheckRemoteMemCapacity();
  virtual uint32_t GetFreeMemSizeOverwriteLibrary(uint16_t number, uint8_t useConsole);
  virtual bool HasValidData(uint16_t number);
  virtual uint32_t GetDataSize(uint16_t number);
  virtual uint32_t GetCurrentDataSize() const;
  virtual uint32_t GetOrgDataSize(uint16_t number);
  virtual uint32_t GetOrgDataSizeFromBuffer(const uint8_t* blob) const;
  virtual uint32_t GetAutomixHeaderSize() const { return kHeaderSize; }

  uint32_t GetNumLibrary() const { return kNumEntries; }
  bool IsReadOnly(uint16_t number) const {
    return number >= mReadOnlyFirst && number <= mReadOnlyLast;
  }
  MemStatus Undo() { return kMemNoError; }
  CAmxMemFile* GetFile(uint16_t number);
  MemStatus CheckDataCompatibility(const uint8_t* blob) const;
  // Expands entry `number` into the record that number 0 maps to: -1 out of
  // range or number 0, -17 without data, else the expansion's status.
  MemStatus ExpandCopyToUndo(uint16_t number);
  // The codec of the chunks.
  static int32_t DeCompress(const uint8_t* source, int32_t sourceLength, uint8_t* destination,
                            int32_t capacity);
  static int32_t Compress(const uint8_t* source, int32_t length, uint8_t* destination);
  void GetCurrentHeader(uint8_t* out) const;
  void SetCurrentHeader(const uint8_t* header);
  uint32_t GetCurrentDataRawSize() const { return mCurrentSize; }
  uint32_t GetBlockSize(uint16_t number);
  uint32_t GetCurrentBlockSizeLocal() const;
  uint32_t GetCurrentBlockSizeRemote() const;
  uint32_t GetTotalMemSizeLocal() const { return mCapacity; }
  uint32_t GetTotalMemSizeRemote() const;
  uint32_t GetFreeMemSizeRemote() const;
  uint32_t GetUsedMemSize();
  uint32_t GetFreeMemSizeLocal();
  uint32_t GetFreeMemSizeOverwriteCurrent(uint8_t useConsole);
  uint8_t IsOnLine() const { return mOnLine; }

 private:
  // Range and read-only check of an insert or swap of slots.
  MemStatus CheckMove(uint16_t from, uint16_t to, uint16_t count, bool isSwap) const;
  // Checks a stored-form blob (size, signature, room for its expanded size)
  // and expands it into image.
  MemStatus ExpandChecked(const uint8_t* blob, uint32_t size, uint8_t useConsole,
                          std::vector<uint8_t>* image);
  uint32_t ConsoleFigure(uint32_t param) const;
  uint32_t CurrentRoom();
  bool HasSignature(const uint8_t* blob, uint32_t size) const;

  CAmxMemFile mEntries[kNumEntries];
  uint32_t mCurrentSize = 0;
  std::vector<uint8_t> mCurrentBody;
  uint8_t mCurrentHeader[kHeaderSize] = {};
  uint8_t mIndexTable[kIndexTableSize] = {};
  ElementTable mTable = nullptr;
  uint8_t mOnLine = 0;
  uint16_t mReadOnlyFirst = 0;
  uint16_t mReadOnlyLast = 0;
  uint32_t mCapacity = kLocalCapacity;
};

// A library for `table`, initialised and cleared; amx_TerminateAmxLibrary deletes it.
CAutomixLibrary* amx_InitAmxLibrary(ElementTable table);
void amx_TerminateAmxLibrary(CAutomixLibrary* library);
