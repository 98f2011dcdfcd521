#pragma once
// Sector file store: a fixed number of files whose contents live in fixed-size
// sectors chained through one table. The scene memory keeps its compressed
// scenes here so that scenes of any compressed size share one pool.

#include <cstdint>
#include <vector>

#include "model/MemStatus.h"

class CMixerMemory;

class CMemFile {
 public:
  using Status = MemStatus;

  // Open modes of a file record.
  enum : uint8_t { kClosed = 0, kRead = 1, kWrite = 2, kReadWrite = 3 };
  // Chain table markers.
  static constexpr uint16_t kFreeSector = 0xFFFF;
  static constexpr uint16_t kEndOfChain = 0xFFFE;
  // File attribute bit: the file may not be written.
  static constexpr uint8_t kAttrReadOnly = 1;

  explicit CMemFile(CMixerMemory* root = nullptr);
  virtual ~CMemFile();

  Status Initialize(uint16_t sectorSize, uint16_t sectorCount, uint16_t fileCount, uint8_t clear);
  void Terminate();
  uint32_t FreeMem() const;

  Status Open(uint16_t file, uint8_t mode);
  Status Close(uint16_t file);
  Status SetFPos(uint16_t file, uint32_t position);
  Status GetFPos(uint16_t file, uint32_t& position) const;
  Status SetEOF(uint16_t file, uint32_t size);
  Status GetEOF(uint16_t file, uint32_t& size, uint8_t roundToSectors) const;
  // Reads at most `length` bytes from the file position; `length` returns
  // the count read. Reading stops at the end of the file.
  Status Read(uint16_t file, uint32_t& length, void* out);
  Status Write(uint16_t file, uint32_t& length, const void* data);
  Status GetSectorFromFilePosition(uint16_t file, uint16_t& sector, uint16_t& offset) const;
  Status GetNumSectorsForFile(uint16_t file, uint16_t& count) const;
  Status AppendSectorForFile(uint16_t file);
  Status SetAttribute(uint16_t file, uint8_t attribute);
  Status GetAttribute(uint16_t file, uint8_t& attribute) const;

  bool IsInitialized() const { return mInitialized != 0; }
  uint16_t SectorSize() const { return mSectorSize; }
  uint16_t SectorCount() const { return mSectorCount; }
  uint16_t FileCount() const { return mFileCount; }
  CMixerMemory* GetMemoryRoot() const { return mRoot; }

 private:
  struct FileRecord {
    uint32_t size = 0;
    uint32_t position = 0;
    uint16_t firstSector = kEndOfChain;
    uint8_t mode = kClosed;
    uint8_t attribute = 0;
  };

  Status CheckFile(uint16_t file) const;
  void EmptyAll();
  uint16_t CountFreeSectors() const;
  int LowestFreeSector() const;
  uint16_t ChainLength(uint16_t first) const;
  uint16_t SectorAt(uint16_t first, uint32_t index) const;

  CMixerMemory* mRoot;
  uint16_t mFileCount = 0;
  uint16_t mSectorSize = 0;
  uint16_t mSectorCount = 0;
  std::vector<FileRecord> mFiles;
  std::vector<uint16_t> mChain;
  std::vector<uint8_t> mSectors;  // sectorCount buffers of sectorSize bytes, back to back
  uint8_t mInitialized = 0;
};
