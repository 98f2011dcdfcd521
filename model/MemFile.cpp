/*
 * Stores files as chains of fixed-size sectors in one shared pool. A file record holds its first
 * sector, and the chain table gives, for each sector, the next one or a marker for free or end of
 * chain. Read and Write turn the file position into a sector and an offset, then follow the chain
 * while copying. Initialize must succeed before file calls work, and a file must be opened before
 * its position or contents are used. Sectors are claimed by AppendSectorForFile and given back by
 * SetEOF or by emptying the whole store.
 */
#include "model/MemFile.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr CMemFile::Status kOk = kMemNoError;
constexpr CMemFile::Status kAlreadyOpened = kFileAlreadyOpened;
constexpr CMemFile::Status kClosedFile = kFileClosed;
constexpr CMemFile::Status kWrongPermission = kFileWrongPermission;
constexpr CMemFile::Status kNoRoom = kFileNoRoom;
constexpr CMemFile::Status kOutOfRange = kFileOutOfRange;
constexpr CMemFile::Status kInitializedTwice = kFileInitializedTwice;
constexpr CMemFile::Status kNoData = kFileNoData;
constexpr CMemFile::Status kNotInitialized = kFileNotInitialized;
constexpr CMemFile::Status kReadOnly = kFileReadOnly;
// The room check of a write counts in units of this many bytes.
constexpr uint32_t kRoomUnit = 512;
}  // namespace

// The root pointer is only kept for GetMemoryRoot; the destructor does not free it.
CMemFile::CMemFile(CMixerMemory* root) : mRoot(root) {}

CMemFile::~CMemFile() = default;

// The sector size must be a power of two because offsets are taken with the mask size - 1: 512 &
// 511 is 0 and passes, 768 & 767 is 512 and is refused. A sector count of 0xFFFF is refused so
// that both chain markers stay above every valid sector index; the chain walks depend on this to
// stop.
CMemFile::Status CMemFile::Initialize(uint16_t sectorSize, uint16_t sectorCount, uint16_t fileCount,
                                      uint8_t clear) {
  // A second call keeps the existing geometry and ignores the new sizes. It can still empty the
  // store, even though it returns an error status.
  if (mInitialized) {
    if (clear) EmptyAll();
    return kInitializedTwice;
  }
  // A failed initialisation leaves the store uninitialised.
  if (sectorCount == 0xFFFF || sectorSize == 0 || (sectorSize & (sectorSize - 1)) != 0)
    return kOutOfRange;
  mSectorSize = sectorSize;
  mSectorCount = sectorCount;
  mFileCount = fileCount;
  mFiles.assign(fileCount, FileRecord{});
  mChain.assign(sectorCount, kFreeSector);
  mSectors.assign(size_t(sectorCount) * sectorSize, 0);
  mInitialized = 1;
  return kOk;
}

// The sizes and counts keep their last values here, so the cleared initialised flag is what makes
// CheckFile refuse access to the emptied vectors.
void CMemFile::Terminate() {
  mFiles.clear();
  mFiles.shrink_to_fit();
  mChain.clear();
  mChain.shrink_to_fit();
  mSectors.clear();
  mSectors.shrink_to_fit();
  mInitialized = 0;
}

// Resets sizes, positions, open modes and attributes and frees every chain. The sector bytes
// themselves stay as they were.
void CMemFile::EmptyAll() {
  std::fill(mFiles.begin(), mFiles.end(), FileRecord{});
  std::fill(mChain.begin(), mChain.end(), kFreeSector);
}

uint16_t CMemFile::CountFreeSectors() const {
  return uint16_t(std::count(mChain.begin(), mChain.end(), kFreeSector));
}

// Returns int so that -1 for a full pool cannot be confused with a 16-bit sector index.
int CMemFile::LowestFreeSector() const {
  auto it = std::find(mChain.begin(), mChain.end(), kFreeSector);
  return it == mChain.end() ? -1 : int(it - mChain.begin());
}

uint16_t CMemFile::ChainLength(uint16_t first) const {
  uint16_t n = 0;
  uint16_t s = first;
  // Bounded by the sector count so that no chain can loop forever.
  while (s < mSectorCount && n < mSectorCount) {
    ++n;
    s = mChain[s];
  }
  return n;
}

// Walks index links from first, so index 0 is first itself. Running off the chain gives
// kEndOfChain, whichever marker stopped the walk.
uint16_t CMemFile::SectorAt(uint16_t first, uint32_t index) const {
  uint16_t s = first;
  for (uint32_t i = 0; i < index && s < mSectorCount; ++i) s = mChain[s];
  return s < mSectorCount ? s : kEndOfChain;
}

uint32_t CMemFile::FreeMem() const {
  if (!mInitialized) return 0;
  return uint32_t(CountFreeSectors()) * mSectorSize;
}

// Success is 0 and failures are nonzero, which lets callers write if (Status st = CheckFile(file))
// return st. The initialised test comes first.
CMemFile::Status CMemFile::CheckFile(uint16_t file) const {
  if (!mInitialized) return kNotInitialized;
  if (file >= mFileCount) return kOutOfRange;
  return kOk;
}

// Only kRead and kWrite are accepted, and an open file must be closed before it can change mode.
// Each successful open starts again at position 0.
CMemFile::Status CMemFile::Open(uint16_t file, uint8_t mode) {
  if (Status st = CheckFile(file)) return st;
  FileRecord& f = mFiles[file];
  if (mode == kWrite && (f.attribute & kAttrReadOnly)) return kReadOnly;
  if (mode != kRead && mode != kWrite) return kOutOfRange;
  if (f.mode != kClosed) return kAlreadyOpened;
  f.position = 0;
  f.mode = mode;
  return kOk;
}

CMemFile::Status CMemFile::Close(uint16_t file) {
  if (Status st = CheckFile(file)) return st;
  mFiles[file].position = 0;
  mFiles[file].mode = kClosed;
  return kOk;
}

CMemFile::Status CMemFile::SetFPos(uint16_t file, uint32_t position) {
  if (Status st = CheckFile(file)) return st;
  FileRecord& f = mFiles[file];
  if (f.mode == kClosed) return kClosedFile;
  // The position may equal the size, which is where an appending write starts, but may not go
  // beyond it.
  if (position > f.size) return kOutOfRange;
  f.position = position;
  return kOk;
}

CMemFile::Status CMemFile::GetFPos(uint16_t file, uint32_t& position) const {
  if (Status st = CheckFile(file)) return st;
  const FileRecord& f = mFiles[file];
  if (f.mode == kClosed) return kClosedFile;
  position = f.position;
  return kOk;
}

CMemFile::Status CMemFile::GetEOF(uint16_t file, uint32_t& size, uint8_t roundToSectors) const {
  if (Status st = CheckFile(file)) return st;
  size = mFiles[file].size;
  // Rounds up to whole sectors with the power-of-two mask: with 512-byte sectors, 513 becomes 1024
  // and 0 stays 0.
  if (roundToSectors) size = (size + mSectorSize - 1) & ~uint32_t(mSectorSize - 1);
  return kOk;
}

CMemFile::Status CMemFile::Read(uint16_t file, uint32_t& length, void* out) {
  if (Status st = CheckFile(file)) return st;
  FileRecord& f = mFiles[file];
  if (f.mode == kClosed) return kClosedFile;
  if (f.mode == kWrite) return kWrongPermission;
  if (f.position > f.size) return kOutOfRange;
  if (!out && length) return kOutOfRange;
  const uint32_t wanted = length;
  uint32_t todo = std::min(wanted, f.size - f.position);
  uint8_t* dst = static_cast<uint8_t*>(out);
  uint32_t done = 0;
  // With the position at the end of a file that fills its last sector, no sector is found and the
  // copy loop does not run.
  uint16_t s = SectorAt(f.firstSector, f.position / mSectorSize);
  uint32_t offset = f.position & (mSectorSize - 1);
  while (done < todo && s < mSectorCount) {
    uint32_t n = std::min<uint32_t>(todo - done, mSectorSize - offset);
    std::memcpy(dst + done, &mSectors[size_t(s) * mSectorSize + offset], n);
    done += n;
    // Only the first sector can be entered midway; later ones are copied from their start.
    offset = 0;
    s = mChain[s];
  }
  f.position += done;
  length = done;
  // Asking for more than the file holds is reported after reading what is there.
  return done == wanted ? kOk : kOutOfRange;
}

CMemFile::Status CMemFile::Write(uint16_t file, uint32_t& length, const void* data) {
  if (Status st = CheckFile(file)) return st;
  // Rounds the length up to whole room units, so 600 bytes count as 1024. Free memory must be
  // larger than that, even when the write only replaces bytes in sectors the file already owns.
  const uint32_t rounded = (uint64_t(length) + kRoomUnit - 1) / kRoomUnit * kRoomUnit;
  if (FreeMem() <= rounded) return kNoRoom;
  FileRecord& f = mFiles[file];
  if (f.mode == kClosed) return kClosedFile;
  if (f.mode == kRead) return kWrongPermission;
  if (f.attribute & kAttrReadOnly) return kReadOnly;
  if (length == 0) return kOk;
  if (!data) return kOutOfRange;

  // Work out every sector needed before touching the chain, so that a write
  // that cannot complete changes nothing.
  const uint16_t have = f.firstSector < mSectorCount ? ChainLength(f.firstSector) : 0;
  // With 512-byte sectors, one sector owned, position 500 and length 600, the end is 1100, three
  // sectors are needed and two are appended. The copy then runs in pieces of 12, 512 and 76 bytes.
  const uint64_t end = uint64_t(f.position) + length;
  const uint64_t needTotal = (end + mSectorSize - 1) / mSectorSize;
  const uint64_t extra = needTotal > have ? needTotal - have : 0;
  if (extra > CountFreeSectors()) return kNoRoom;
  for (uint64_t i = 0; i < extra; ++i) AppendSectorForFile(file);

  const uint8_t* src = static_cast<const uint8_t*>(data);
  uint32_t done = 0;
  uint16_t s = SectorAt(f.firstSector, f.position / mSectorSize);
  uint32_t offset = f.position & (mSectorSize - 1);
  while (done < length && s < mSectorCount) {
    uint32_t n = std::min<uint32_t>(length - done, mSectorSize - offset);
    std::memcpy(&mSectors[size_t(s) * mSectorSize + offset], src + done, n);
    done += n;
    offset = 0;
    s = mChain[s];
  }
  f.position += done;
  // Overwriting inside the file leaves its size alone; only a write past the old end raises it.
  f.size = std::max(f.size, f.position);
  return kOk;
}

// Only shortens a file. With 512-byte sectors, cutting 1500 bytes to 600 keeps two sectors and
// frees the third. Sectors appended beyond the old size are freed as well.
CMemFile::Status CMemFile::SetEOF(uint16_t file, uint32_t size) {
  if (Status st = CheckFile(file)) return st;
  FileRecord& f = mFiles[file];
  if (f.mode == kClosed) return kClosedFile;
  if (f.mode == kRead) return kWrongPermission;
  if (f.attribute & kAttrReadOnly) return kReadOnly;
  if (f.size == 0) return kNoData;
  if (size > f.size) return kOutOfRange;
  const uint32_t keep = (size + mSectorSize - 1) / mSectorSize;
  uint16_t s = f.firstSector;
  if (keep == 0) {
    f.firstSector = kEndOfChain;
  } else {
    s = SectorAt(f.firstSector, keep - 1);
    if (s < mSectorCount) {
      // The next link must be saved before the end marker overwrites it, or the tail could no
      // longer be found and freed.
      uint16_t next = mChain[s];
      mChain[s] = kEndOfChain;
      s = next;
    }
  }
  for (uint16_t guard = 0; s < mSectorCount && guard < mSectorCount; ++guard) {
    uint16_t next = mChain[s];
    mChain[s] = kFreeSector;
    s = next;
  }
  f.size = size;
  // Pulls the position back so that it never lies beyond the new size.
  f.position = std::min(f.position, size);
  return kOk;
}

// Works on closed files too. Sector 0 and offset 0 with success is also the answer when the
// position has no sector.
CMemFile::Status CMemFile::GetSectorFromFilePosition(uint16_t file, uint16_t& sector,
                                                     uint16_t& offset) const {
  if (Status st = CheckFile(file)) return st;
  const FileRecord& f = mFiles[file];
  sector = 0;
  offset = 0;
  if (f.firstSector >= mSectorCount) return kOk;
  uint16_t s = SectorAt(f.firstSector, f.position / mSectorSize);
  if (s < mSectorCount) {
    sector = s;
    offset = uint16_t(f.position & (mSectorSize - 1));
  }
  return kOk;
}

CMemFile::Status CMemFile::GetNumSectorsForFile(uint16_t file, uint16_t& count) const {
  if (Status st = CheckFile(file)) return st;
  const FileRecord& f = mFiles[file];
  count = f.firstSector < mSectorCount ? ChainLength(f.firstSector) : 0;
  return kOk;
}

// Adds the lowest free sector to the end of the chain. Size and position do not change, so a chain
// can be longer than the file's contents need.
CMemFile::Status CMemFile::AppendSectorForFile(uint16_t file) {
  if (Status st = CheckFile(file)) return st;
  int freeSector = LowestFreeSector();
  if (freeSector < 0) return kNoRoom;
  FileRecord& f = mFiles[file];
  // Marking the sector as the end takes it out of the free count and terminates the chain it is
  // about to join.
  mChain[freeSector] = kEndOfChain;
  if (f.firstSector >= mSectorCount) {
    f.firstSector = uint16_t(freeSector);
    return kOk;
  }
  uint16_t s = f.firstSector;
  for (uint16_t guard = 0; mChain[s] < mSectorCount && guard < mSectorCount; ++guard) s = mChain[s];
  mChain[s] = uint16_t(freeSector);
  return kOk;
}

// The new value replaces the whole attribute byte. Write and SetEOF test the read-only bit on each
// call, so setting it also stops a file that is already open for writing.
CMemFile::Status CMemFile::SetAttribute(uint16_t file, uint8_t attribute) {
  if (Status st = CheckFile(file)) return st;
  mFiles[file].attribute = attribute;
  return kOk;
}

CMemFile::Status CMemFile::GetAttribute(uint16_t file, uint8_t& attribute) const {
  if (Status st = CheckFile(file)) return st;
  attribute = mFiles[file].attribute;
  return kOk;
}
